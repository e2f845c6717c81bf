// The box file $BRAXEL.BIN, shared by the boxing program that writes it and every reader that
// locates a point through it (kvd, the solver programs, the detector programs): one layout,
// opened only here.
#pragma once
#include "platform/fio/io_status.hpp"

#include <cstdint>

namespace korvid::core {

// Direct access, one record per box of the grid in the order r = ((k - 1) NY + (j - 1)) NX + i:
// four 32-bit words, the element that contains the box centre in the first (0: none), zeros
// after it.
inline constexpr int32_t kBoxUnit = 6;
inline constexpr const char* kBoxFile = "$BRAXEL.BIN";
inline constexpr int32_t kBoxRecordWords = 4;
inline constexpr int32_t kBoxRecordBytes = 4 * kBoxRecordWords;

// Opens the box file of the current folder on `unit` for reading.
[[nodiscard]] fio::IoStatus open_box_file(int32_t unit = kBoxUnit);

// Opens a new box file on `unit` for the boxing program. It is written whole: the file takes
// its place when the unit is closed; a run that stops first leaves the old one.
[[nodiscard]] fio::IoStatus create_box_file(int32_t unit = kBoxUnit);

} // namespace korvid::core
