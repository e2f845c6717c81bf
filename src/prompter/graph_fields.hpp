// Field helpers shared by the graph, plot and detector prompt sets, and the second family of
// those sets.
#pragma once

#include "prompter/prompt_sets.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvid::prompter {

// Field k offers DOF kind (or element parameter) `index` with its name as the text default.
void dof_field(int32_t k, int32_t index);
void epar_field(int32_t k, int32_t index);
// The remembered DOF index brought into 1..30 and kept so, even when the prompt is cancelled.
int32_t clamped_remembered_dof();
// The job name without its trailing blanks, then the extension.
std::string job_file(std::string_view extension);

// The response plots, picking, scale, grid and detector commands.
std::span<const PromptSet> plot_detector_sets();
std::span<const DependentSet> plot_detector_steps();

} // namespace korvid::prompter
