// The console the structural routines report on: kvd's console window (unit 10), or a console
// program's standard output, where that unit is not bound.
#pragma once
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"

#include <string_view>

namespace korvid::structural {

using core::units::kConsole;

inline void console_line(std::string_view text) { (void)fio::write_line(kConsole, text); }

} // namespace korvid::structural
