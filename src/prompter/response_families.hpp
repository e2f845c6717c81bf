// The families of response prompt sets that response_sets() and response_steps() gather.
#pragma once

#include "prompter/prompt_sets.hpp"

#include <span>

namespace korvid::prompter {

std::span<const PromptSet> result_shift_sets();
std::span<const DependentSet> result_shift_steps();
std::span<const PromptSet> file_command_sets();
std::span<const DependentSet> file_command_steps();
std::span<const DependentSet> counted_field_steps();

} // namespace korvid::prompter
