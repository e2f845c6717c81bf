// Dependent fields of the commands that name a surface or a curve in their first field: the
// entity drawn alone in the preview, and the point values it cannot have dropped.
#include "core/model_area.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// A surface of four keypoints has no mid-side values P5m to P8m. A number beyond the surface
// table reads no kind and keeps the fields.
StepEnd surface_values(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t s = t.selectorValue;
    prompter_services().PLDSF(s);
    if (NSFP.in_range(s) && NSFP(s) == 4) t.fieldCount = 7;
    return StepEnd::Continue;
}

// A straight curve (two keypoints) has no midpoint value.
StepEnd curve_values(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t c = t.selectorValue;
    prompter_services().PLDCR(c);
    if (NCRP.in_range(c) && NCRP(c) == 2) t.fieldCount = 5;
    return StepEnd::Continue;
}

StepEnd curve_preview(int32_t&) {
    prompter_services().PLDCR(prompt_table().selectorValue);
    return StepEnd::Continue;
}

const DependentSet kSteps[] = {
    {"NFSF", surface_values},
    {"NFCR", curve_values},
    {"MCR", curve_preview},
};

} // namespace

std::span<const DependentSet> entity_preview_steps() { return kSteps; }

} // namespace korvid::prompter
