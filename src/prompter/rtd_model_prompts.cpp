// Prompt sets of the regressions, optimisers, model plot, tube and foam models.
#include "prompter/definitions.hpp"

namespace korvid::prompter {

std::span<const PromptSet> rtd_model_sets() { return {}; }
std::span<const DependentSet> rtd_model_steps() { return {}; }

} // namespace korvid::prompter
