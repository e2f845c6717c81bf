// Prompt sets of the parameter table (PARDEF, PARLIM, PARFIT, PARLAB, PARSET) and of the
// compartment-model settings (METHOD, INPUT, OUTPUT), with their dependent-field steps.
#include "prompter/compartment_prompts.hpp"

#include "cmdline/command_items.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "rtd/compartment_model.hpp"
#include "shell/status_window.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;
using namespace korvid::rtd;

namespace {

// Entries of the parameter table that may be read (a stored count is kept within the table).
int32_t entries() { return std::clamp(NP(), 0, kMaxParameters); }

// PARFIT asks three fields per entry, so the 46 fields of a prompt hold 15 entries.
constexpr int32_t kFitEntries = kMaxFields / 3;

std::string name_of(int32_t i) { return ParamName.trimmed(i); }

// Name, separator and description; the prompt table cuts it at 48 characters.
std::string name_and_description(int32_t i, std::string_view separator) {
    return name_of(i) + std::string(separator) + ParamText.trimmed(i);
}

// Whether the entry is bound to a word of the model area.
bool bound(int32_t i) { return PLOC(i) > 0 && PLOC(i) <= kAreaWords; }

// The bound word's value: REAL for a real entry, else read as INTEGER.
float bound_value(int32_t i) {
    const int32_t w = PLOC(i);
    return PTYPE(i) == 1 ? getr(w) : float(geti(w));
}

// The current value of entry i as field k (only for a bound entry: otherwise the field keeps the
// blank label and the value the table holds).
void define_value_field(int32_t k, int32_t i) {
    if (bound(i)) prompt_table().define(k, name_and_description(i, " "), bound_value(i));
}

DefinitionEnd pardef(int32_t) {
    PromptTable& t = prompt_table();
    t.fieldCount = std::max(2, entries() + 1);
    t.define(1, "Number of model parameters", float(NP()));
    hint(" Specify number and location of parameters which are to be optimised by OPTIMA or "
         "SOMA.");
    hint(" Location is specified by name of system variables, e.g. A,B,...,-user variables,");
    hint(" XPT(2)-coord.of points, VISC(1)-material params, RP(1),IP(2)-parameters of RTD "
         "models...");
    hint(" Hint: You can see the list of system variables by pressing [F2].");
    return DefinitionEnd::Prompt;
}

DefinitionEnd parlim(int32_t) {
    PromptTable& t = prompt_table();
    const int32_t n = entries();
    t.fieldCount = 2 * n;
    for (int32_t i = 1; i <= n; ++i) {
        t.define(2 * i - 1, name_and_description(i, " MIN "), PMIN(i));
        t.define(2 * i, name_and_description(i, " MAX "), PMAX(i));
    }
    hint(" Set lower and upper bound of parameters (number of parameters=" +
         fio::fmt("(I2)", NP()));
    return DefinitionEnd::Prompt;
}

DefinitionEnd parfit(int32_t) {
    PromptTable& t = prompt_table();
    const int32_t n = std::min(entries(), kFitEntries);
    t.fieldCount = 3 * n;
    for (int32_t i = 1; i <= n; ++i) {
        define_value_field(3 * i - 2, i);
        t.define(3 * i - 1, "0-fixed,1-linear,2-Marquardt,3-Golden sect,>3 st", float(REGR(i)));
        t.define(3 * i, "Relaxation param.(0,1)", 1.0f);
    }
    hint(" Set default values of model parameters and requirement for params.optimisation:");
    hint(" 0-fixed parameter, 1-linear parameter, 2-nonlinear, 3-line search (nonderivative).");
    hint(" Relaxation parameter multiplies calculated parameter increment.");
    if (entries() > kFitEntries)
        hint(fio::fmt("(A,I2,A)", " Only parameters 1 to", kFitEntries,
                      " fit in one PARFIT command; set the others by PARSET."));
    return DefinitionEnd::Prompt;
}

DefinitionEnd parlab(int32_t) {
    PromptTable& t = prompt_table();
    const int32_t n = entries();
    t.fieldCount = n;
    for (int32_t i = 1; i <= n; ++i) {
        t.set_label(i, name_of(i));
        t.set_default_text(i, ParamText.view(i).substr(0, kDefaultTextLength));
        t.field(i).nameOrNumber = true;
        t.field(i).freeText = true;
    }
    hint(" Describe previously defined model parameters as a  text");
    return DefinitionEnd::Prompt;
}

DefinitionEnd parset(int32_t) {
    const int32_t n = entries();
    prompt_table().fieldCount = n;
    for (int32_t i = 1; i <= n; ++i) define_value_field(i, i);
    hint(" Set default values of model parameters (starting values for OPTIMA or SOMA");
    hint(" or new values for IMPULS, CONVOL, INTEGR)");
    return DefinitionEnd::Prompt;
}

constexpr std::array<FieldDef, 4> kMethod{{{"M: 0-Euler,>0-RK fix.dt,<0-variab.step"},
                                           {"no.of equations"},
                                           {"no.of basic time steps"},
                                           {"basic time step"}}};
constexpr std::array<FieldDef, 6> kInput{{{"Number of stimulus functions X"},
                                          {"Index of TC as input X1"},
                                          {"Index of TC as input X2"},
                                          {"Index of TC as input X3"},
                                          {"Index of TC as input X4"},
                                          {"Index of TC as input X5"}}};
constexpr std::array<FieldDef, 6> kOutput{{{"Number of response functions Y"},
                                           {"Index of TC as response Y1"},
                                           {"Index of TC as response Y2"},
                                           {"Index of TC as response Y3"},
                                           {"Index of TC as response Y4"},
                                           {"Index of TC as response Y5"}}};

void method_defaults(int32_t) { set_values({float(METH()), float(NEQ()), float(STEP()), DT()}); }
DefinitionEnd method_hint(int32_t) {
    prompter_services().DIAGRA("$RESPON.BMP");
    hint(" Method of integration (dif.eqs.model), specified by parameter M: Euler for basic time");
    hint(" step (M=0), Runge Kutta with step DT/M (for M>0), or variable time step "
         "(eps=10**M).");
    hint(" Time step DT=0 preserves predefined times ti in the first column of MOP (C1).");
    return DefinitionEnd::Prompt;
}

// The count offered in field 1 and the columns of the five ports; the fields asked follow the
// count, which the model holds for at most five ports.
void port_defaults(int32_t count, int32_t first_column_word) {
    PromptTable& t = prompt_table();
    t.fieldCount = std::clamp(count, 0, kMaxPorts) + 1;
    t.field(1).value = float(count);
    for (int32_t i = 1; i <= kMaxPorts; ++i)
        t.field(i + 1).value = float(geti(first_column_word + i - 1));
}
void input_defaults(int32_t) { port_defaults(NINP(), VINP.word(1)); }
void output_defaults(int32_t) { port_defaults(NOUT(), VOUT.word(1)); }

// The line, always naming five ports, then the responses the observation matrix holds.
void port_hint(std::string_view line) {
    hint(std::string(line) + fio::fmt("(I2)", kMaxPorts));
    shell::SHOWTC(cmdline::kConsoleUnit);
}
DefinitionEnd input_hint(int32_t) {
    port_hint(" Select TC-curves as input functions X(i,t), i=1,...");
    return DefinitionEnd::Prompt;
}
DefinitionEnd output_hint(int32_t) {
    port_hint(" Select TC functions as responses Y(i,t), i=1,...");
    return DefinitionEnd::Prompt;
}

const FieldTable kMethodSet{kMethod, 2, method_defaults, method_hint};
const FieldTable kInputSet{kInput, 2, input_defaults, input_hint};
const FieldTable kOutputSet{kOutput, 2, output_defaults, output_hint};

const PromptSet kSets[] = {
    {"PARDEF", nullptr, pardef}, {"PARLIM", nullptr, parlim}, {"PARFIT", nullptr, parfit},
    {"PARLAB", nullptr, parlab}, {"PARSET", nullptr, parset}, {"METHOD", &kMethodSet},
    {"INPUT", &kInputSet},       {"OUTPUT", &kOutputSet},
};

} // namespace

std::span<const PromptSet> compartment_sets() { return kSets; }
// The counted steps of PARDEF, INPUT and OUTPUT are the counted-field family's.
std::span<const DependentSet> compartment_steps() { return {}; }

} // namespace korvid::prompter
