// The picture step of a prompt field: its help picture, the refresh of the status window, and
// the limits that keep the shell-and-tube exchanger's defaults consistent.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvid::prompter {

// The field values of the prompt table, element 1 first (element 0 unused).
using FieldValues = std::array<float, 47>;

// Shows the help picture of CODE (1..100) and applies its limit to VALUES; other codes do
// nothing.
void DIGR(int32_t CODE, FieldValues& VALUES);

// The picture step without the limits: the help picture (or the status window) of CODE.
void show_field_picture(int32_t CODE);

// The picture file of a code; empty when the code has none.
std::string_view picture_of(int32_t code);

} // namespace korvid::prompter
