// The families of prompt definitions and dependent-field steps that exist, one list per source
// file, gathered by the catalogue, and the helpers the definitions share.
#pragma once

#include "prompter/prompt_sets.hpp"

#include <span>
#include <vector>

namespace korvid::prompter {

// Every family of definitions, in no particular order (the catalogue's names fix the order).
std::vector<std::span<const PromptSet>> definition_families();
std::vector<std::span<const DependentSet>> dependent_step_families();

// The families.
std::span<const PromptSet> delete_view_sets();
std::span<const DependentSet> delete_view_steps();

} // namespace korvid::prompter
