// Dependent-field steps that shape a prompt by a count answered before: detector pairs, model
// inputs and outputs, parameter names and plotted curves.
#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/response_families.hpp"

#include <algorithm>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

constexpr int32_t kMaxDetectors = 10;
constexpr int32_t kLastMopColumn = 10;
constexpr int32_t kModelPorts = 5;
constexpr int32_t kMaxParameters = 20;
constexpr int32_t kMaxPlottedCurves = 10;

// A pair of fields per detector (its number, the column of its response), then the time step.
// More detectors than the table holds keep the six fields of the definition.
StepEnd detector_pairs(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t n = t.selectorValue;
    if (n > kMaxDetectors) return StepEnd::Continue;
    t.fieldCount = 2 * n + 6;
    for (int32_t i = 1; i <= n; ++i) {
        const std::string number = fio::fmt("(I3)", i);
        t.define(2 * i + 4, number + ". detector no.", float(i));
        // The matrix has response columns 2..10 only: the tenth detector is offered the last.
        t.define(2 * i + 5, number + ". response in column",
                 float(std::min(i + 1, kLastMopColumn)));
    }
    t.define(2 * n + 6, "time step (row of MOP)", 0.0f);
    return StepEnd::Continue;
}

// The model has five inputs and five outputs, labelled in fields 2..6: no more are asked.
StepEnd model_ports(int32_t&) {
    PromptTable& t = prompt_table();
    t.fieldCount = std::min(t.selectorValue, kModelPorts) + 1;
    return StepEnd::Continue;
}

// One name field per parameter, offering the name the parameter table holds (20 at most).
StepEnd parameter_names(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t n = std::min(t.selectorValue, kMaxParameters);
    t.fieldCount = n + 1;
    for (int32_t i = 1; i <= n; ++i) {
        t.set_default_text(i + 1, ParamName.view(i));
        t.field(i + 1).freeText = true;
        t.set_label(i + 1, fio::fmt("(I2)", i) + "-parameter name");
    }
    return StepEnd::Continue;
}

// Curves to plot; all ten prepared curves are taken without asking.
StepEnd plotted_curves(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t n = std::min(t.selectorValue, kMaxPlottedCurves);
    t.fieldCount = n + 1;
    if (n == kMaxPlottedCurves) t.interactive = false;
    return StepEnd::Continue;
}

const DependentSet kSteps[] = {
    {"DETDOF", detector_pairs}, {"DETFUN", detector_pairs},  {"INPUT", model_ports},
    {"OUTPUT", model_ports},    {"PARDEF", parameter_names}, {"GTC", plotted_curves},
};

} // namespace

std::span<const DependentSet> counted_field_steps() { return kSteps; }

} // namespace korvid::prompter
