// How a finished prompt field becomes its command item, and the number forms of the prompt line
// and of the item texts.
#pragma once

#include "prompter/prompt_table.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::prompter {

// floor(v + 0.5): halves go up. NaN gives 0; values beyond the INTEGER range are clamped to it.
int32_t round_half_up(double v);

// v in the exponent form E10.3 (" 0.250E+01", "-0.700E-03").
std::string e10_3(float v);

// The text an item takes from a numeric default: I5 when |d| < 10000 and d is whole, else E10.3.
std::string item_number_text(float d);

// The prompt line of field f (without the pick hint): text form for a text field; the integer
// form when |value| < 1000 and value equals r (the rounded value taken before the picture step);
// otherwise the exponent form.
std::string prompt_line(const PromptTable& t, int32_t k, int32_t r);

// Stores field k into command item k. s: 0 when the field was not shown or the answer was empty,
// else the item parser's status (> 0 translated, < 0 refused); d the field's value, text its
// default text, text_field whether it is a name-or-number or free-text field.
void store_field(int32_t k, int32_t s, float d, std::string_view text, bool text_field);

} // namespace korvid::prompter
