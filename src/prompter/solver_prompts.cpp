// Prompt sets of the solver options, solve, truss, time axis, parameter table and compartment-model settings.
#include "prompter/definitions.hpp"

namespace korvid::prompter {

std::span<const PromptSet> solver_sets() { return {}; }
std::span<const DependentSet> solver_steps() { return {}; }

} // namespace korvid::prompter
