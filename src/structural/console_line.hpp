// The console the structural routines report on: kvd's console window (unit 10), or a console
// program's standard output, where that unit is not bound.
#pragma once
#include "platform/fio/units.hpp"

#include <string_view>

namespace korvid::structural {

inline constexpr int kConsoleWindow = 10;

inline void console_line(std::string_view text) { (void)fio::write_line(kConsoleWindow, text); }

} // namespace korvid::structural
