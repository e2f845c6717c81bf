// The families of prompt definitions and dependent-field steps that exist, one list per source
// file, gathered by the catalogue, and the helpers the definitions share.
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

// Every family of definitions, in no particular order (the catalogue's names fix the order).
std::vector<std::span<const PromptSet>> definition_families();
std::vector<std::span<const DependentSet>> dependent_step_families();

// The families.
std::span<const PromptSet> delete_view_sets();
std::span<const DependentSet> delete_view_steps();
std::span<const PromptSet> file_session_sets();
std::span<const PromptSet> point_curve_sets();
std::span<const PromptSet> surface_volume_sets();
std::span<const PromptSet> group_constant_sets();
std::span<const PromptSet> function_integral_sets();
std::span<const PromptSet> meshing_sets();
std::span<const PromptSet> element_edit_sets();
std::span<const DependentSet> element_edit_steps();
std::span<const PromptSet> boundary_sets();
std::span<const DependentSet> file_choice_steps();
std::span<const DependentSet> entity_preview_steps();
std::span<const DependentSet> group_table_steps();
std::span<const DependentSet> pump_duct_steps();
std::span<const DependentSet> surface_mesh_steps();
std::span<const DependentSet> exchanger_steps();
std::span<const DependentSet> function_integral_steps();
std::span<const PromptSet> response_sets();
std::span<const DependentSet> response_steps();
std::span<const PromptSet> graph_sets();
std::span<const DependentSet> graph_steps();
std::span<const PromptSet> rtd_model_sets();
std::span<const DependentSet> rtd_model_steps();
std::span<const PromptSet> solver_sets();
std::span<const DependentSet> solver_steps();

} // namespace korvid::prompter
