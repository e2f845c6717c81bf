// Prompt sets of the response operations, result loading, file commands and journal exports.
#include "prompter/definitions.hpp"

namespace korvid::prompter {

std::span<const PromptSet> response_sets() { return {}; }
std::span<const DependentSet> response_steps() { return {}; }

} // namespace korvid::prompter
