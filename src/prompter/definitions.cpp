// The families of prompt definitions and dependent-field steps built so far.
#include "prompter/definitions.hpp"

namespace korvid::prompter {

std::vector<std::span<const PromptSet>> definition_families() {
    return {delete_view_sets(), file_session_sets()};
}

std::vector<std::span<const DependentSet>> dependent_step_families() {
    return {delete_view_steps()};
}

} // namespace korvid::prompter
