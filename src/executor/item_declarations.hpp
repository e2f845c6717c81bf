// The check of a line against its command's record (command_records.hpp): what each item is
// and what the command needs first, in a command file and at the prompt alike. The tests make
// their mistakes from the same records.
#pragma once

#include "executor/command_records.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::executor {

// The checks of the record on the items of the line just split, under the command's keyword
// as the messages say it. typed: a line typed at the prompt before its prompt fills what was
// left out (only the items given are checked). True when one failed (it has been said) and the
// line must not run.
bool refuse_by_record(const CommandRecord& record, bool typed = false);

// The declared name of a command: the body's name.
std::string_view declared_name(Body body);

// Whether a whole number's item holds a whole number an item can hold; said when not.
bool whole_number_fits(int32_t k, std::string_view what);

} // namespace korvid::executor
