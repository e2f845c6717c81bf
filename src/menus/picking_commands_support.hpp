#include "core/unit_numbers.hpp"
// Small helpers shared by the mouse handlers: item texts in the recorded formats, the grid
// snap, the MODEL window's set-up and the pieces of the observation matrix they draw.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::menus::mouse {

using core::units::kInfo;
using core::units::kListing;
using core::units::kModelWindow;

// Item k := an integer in I4 / a coordinate in E10.3 / a given text / blank.
void item_int(int32_t k, int32_t value);
void item_real(int32_t k, float value);
void item_text(int32_t k, std::string_view text, float value);
void item_blank(int32_t k);

// Position snapped to the mouse-entry grid when it is on.
void snap(float& x, float& y);
// GMFSWC(1, view, GWIN).
void switch_view(int32_t view);
// Unit 20 active (and focused).
void activate_model();
void focus_model();
void focus_console();

void console(std::string_view line);
// HELPC through the frame's message service.
void hint(std::string_view text);
// GRAFTC(1, column) through the frame's graph service.
void column_graph(int32_t column);

// Rows of the observation matrix, and whether row r / column c are valid for drawing.
int32_t rows();
bool valid_row(int32_t r);
// Column c of all rows drawn in colour (nothing for a column outside 1..10).
void draw_column(int32_t c, int32_t colour);
float time_at(int32_t r);
float value_at(int32_t r, int32_t c);

// What each family of handlers remembers between calls, forgotten (tests).
void reset_identification();
void reset_geometry();
void reset_curve_edits();

} // namespace korvid::menus::mouse
