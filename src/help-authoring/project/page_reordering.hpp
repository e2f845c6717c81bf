// Moves the pages into the order of the Page Organizer's list and renumbers their topic ids.
#pragma once

#include "help-authoring/project/project_model.hpp"

#include <functional>
#include <string>
#include <vector>

namespace korvid::quendel {

struct ProgramState;

// Waits `ms` milliseconds while the windows keep repainting; tests replace it.
extern std::function<void(ProgramState&, int ms)> pageMovePause;

// Makes the page items of `items` match the pages one to one: items with an index out of range
// or already seen are dropped, pages without an item are appended. Headings stay. True when
// anything had to change.
bool repairPageItems(std::vector<OrganizerItem>& items, const HelpProject& project);

// OK in the Page Organizer after a change of order: every page goes to the position of its
// item, every item's pageIndex becomes that position, and the topic ids in all page texts are
// renumbered so that every link still reaches the page it reached before.
void movePages(ProgramState& st);

} // namespace korvid::quendel
