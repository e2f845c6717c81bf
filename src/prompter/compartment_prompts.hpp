// Prompt sets of the parameter table and of the compartment-model settings, with their
// dependent-field steps; the solver family lists them.
#pragma once

#include "prompter/prompt_sets.hpp"

#include <span>

namespace korvid::prompter {

std::span<const PromptSet> compartment_sets();
std::span<const DependentSet> compartment_steps();

} // namespace korvid::prompter
