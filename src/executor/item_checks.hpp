// What a command's items name and what the command needs, checked before its body runs: a line
// whose item names nothing the command can use (a node, a curve, a model, a file to read, an
// expression that does not read), or that comes before what the command works on (a mesh), is
// refused whole, said by the one road of the command faults, and changes nothing. Items beyond
// those the command uses are left alone as its rules say, and said once for the line.
#pragma once

#include "executor/keyword_table.hpp"

#include <span>
#include <string_view>

namespace korvid::executor {

// The checks of the body's row, on the items of the line just split; true when one failed (it
// has been said) and the line must not run. A line that passes has its unused items said
// (counted in the `line` itself where the body reads texts that hold blanks).
bool refuse_before_body(Body body, std::string_view line = {});

// A line typed at kvd's prompt, checked before its command draws, picks or asks for what was
// left out: the items typed (only those) against the declaration of its command (the
// executor's keyword, else `group`, the first form of its group of kvd's loop) and what the
// command needs first. True when one failed: it has been said, and the person types again.
bool refuse_typed_items(std::string_view group);
// The same for a line typed for the group of kvd's loop of these forms: the executor's record
// holds when the group is the one of the keyword's body (it names the body's first form), else
// the group's own (a group "F" runs a command file, not the body of the keyword F).
bool refuse_typed_items(std::span<const std::string_view> forms);

// The answers a prompt just filled in for `command` (the prompt's name, a keyword of the
// executor or the first form of a group of kvd's loop), checked as the items they are before
// the command picks, draws or records anything: said with the command's name, true when one
// failed. A menu pick's prompt is checked so too, whatever line was typed before.
bool refuse_prompted_items(std::string_view command);

} // namespace korvid::executor
