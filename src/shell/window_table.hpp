// Where each child window of kvd sits, its size, font, colours and title: the table that the
// window configuration file fills and the window opener reads.
#pragma once

#include "core/unit_numbers.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::shell {

inline constexpr int kWindowRows = 50;
inline constexpr int kWindowListLength = 10;

// Standard units of kvd's windows.
using core::units::kConsole;
using core::units::kInfo;
using core::units::kListingWindow;
using core::units::kMessages;
using core::units::kModelWindow;
using core::units::kPictureWindow;
using core::units::kSearchWindow;
using core::units::kStatusWindow;

struct WindowRow {
    int32_t x = 0, y = 0;    // position in the frame, character cells
    int32_t pixel_width = 0; // virtual drawing area
    int32_t pixel_height = 0;
    int32_t text_rows = 0, text_cols = 0;
    int32_t font_kind = 0; // 1 Times .. 9 Symbol; others Times New Roman
    int32_t font_height = 0;
    int32_t cursor = 0; // 1 shown
    std::array<int32_t, 3> text_rgb{255, 255, 255};
    std::array<int32_t, 3> back_rgb{0, 0, 0};
    std::string title;         // up to 200 characters
    std::string style = "   "; // 3 letters: B bold, I italic, D third attribute
};

struct WindowTable {
    int32_t current_unit = 0;
    std::array<int32_t, kWindowListLength> list{10, 11, 20, 30, 22, 21, 40, 0, 0, 0};
    int32_t mode = 1; // 1 native fonts and screen-fraction layout, 0 the table's
    std::array<WindowRow, kWindowRows + 1> rows{}; // rows[u] for unit u = 1..50; rows[0] unused

    WindowRow& row(int32_t unit) { return rows[unit >= 1 && unit <= kWindowRows ? unit : 0]; }
    const WindowRow& row(int32_t unit) const {
        return rows[unit >= 1 && unit <= kWindowRows ? unit : 0];
    }
};

// The one table of the running kvd.
WindowTable& window_table();

// Opens (or re-opens) a child window from its row of the table with the given window mode word;
// the file unit of that number writes into the window unless something is open on it already
// (closing the unit, as the problem opening does with the search window's, ends that).
void open_table_window(int32_t unit, int32_t mode);
// The same with another title than the row's.
void open_table_window(int32_t unit, int32_t mode, std::string_view title);
inline void open_table_window(int32_t unit) { open_table_window(unit, window_table().mode); }

// Binds a file unit (the list-directed console too) to a window, unless something is open on
// the unit: lines written to it appear in the window, a read takes a line from the line editor.
void bind_window_unit(int32_t unit, int32_t window);

// What the console window (10) shows is handed to the transcript too, as it is written (text
// that does not end its line is followed by more of the same line): kvd's standard output in a
// batch. It is called under the unit table's lock and must not write to a unit.
using ConsoleTranscript = void (*)(std::string_view text, bool end_line);
void set_console_transcript(ConsoleTranscript transcript);

} // namespace korvid::shell
