// The families of prompt definitions and dependent-field steps built so far.
#include "prompter/definitions.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

namespace korvid::prompter {

std::vector<std::span<const PromptSet>> definition_families() {
    return {delete_view_sets(),    file_session_sets(),   point_curve_sets(),
            surface_volume_sets(), group_constant_sets(), function_integral_sets(),
            meshing_sets(),        element_edit_sets(),   boundary_sets(),
            solver_sets(),         rtd_model_sets(),      graph_sets(),
            response_sets()};
}

std::vector<std::span<const DependentSet>> dependent_step_families() {
    return {delete_view_steps(), function_integral_steps(), element_edit_steps(),
            file_choice_steps(), entity_preview_steps(),    group_table_steps(),
            pump_duct_steps(),   surface_mesh_steps(),      exchanger_steps(),
            solver_steps(),      rtd_model_steps(),         graph_steps(),
            response_steps()};
}

void hint(std::string_view line) { (void)fio::write_line(shell::kConsoleUnit, line); }

void set_values(std::initializer_list<float> values) {
    int32_t k = 0;
    for (float v : values) prompt_table().field(++k).value = v;
}

bool preview_and_hint(int32_t mode, std::string_view line) {
    if (core::ItemCount() >= prompt_table().fieldCount) return false;
    prompter_services().DRAWE(mode);
    hint(line);
    return true;
}

} // namespace korvid::prompter
