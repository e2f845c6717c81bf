// The hit list's panel at the bottom of the main window: it draws the list the searches fill.
#pragma once

#include "help-authoring/build/occurrence_lists.hpp"

class QWidget;

namespace korvid::quendel {

// The list's panel (heading, close button, rows, Hide/Refresh pop-up) drawing `list` below
// `top`, the two parted by a splitter; it sets the list's `changed` hook and is hidden while
// the list is. Returns the splitter.
QWidget* makeHitListPanel(HitList& list, QWidget* top, QWidget* parent);

} // namespace korvid::quendel
