// The helpers the prompt definitions and dependent-field steps share (the families themselves
// are declared with the catalogue that gathers them, prompt_sets.hpp).
#pragma once

#include "prompter/prompt_sets.hpp"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace korvid::prompter {

// Fields answered by a text, and by a name or a number.
constexpr FieldDef free_text(std::string_view label) { return {label, 0, 0, false, true}; }
constexpr FieldDef name_or_number(std::string_view label, int32_t picture = 0) {
    return {label, 0, picture, true, false};
}

// A hint line on the console window.
void hint(std::string_view line);
// Numeric defaults of fields 1, 2, ... in order.
void set_values(std::initializer_list<float> values);
// The geometry preview of a mode and a hint line, only while fields remain to be asked (the
// item count below the field count); true when they were shown.
bool preview_and_hint(int32_t mode, std::string_view line);

} // namespace korvid::prompter
