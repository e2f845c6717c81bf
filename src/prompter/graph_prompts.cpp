// Prompt sets of the list commands, graphs, response plots, detectors, picking, scale and grid.
#include "prompter/definitions.hpp"

namespace korvid::prompter {

std::span<const PromptSet> graph_sets() { return {}; }
std::span<const DependentSet> graph_steps() { return {}; }

} // namespace korvid::prompter
