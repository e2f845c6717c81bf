// Prompt sets of the foam (waffle expansion) models: the model's time step, the shared remembered
// foam parameters and the fixed corrections and columns.
#include "core/model_area.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/rtd_model_prompts.hpp"

#include <array>

namespace korvid::prompter {

namespace {

// The order of the labels is a contract with foam_defaults, which passes bare values by position:
// eleven model parameters, four corrections and three columns, 18 in all. A label moved or
// inserted here needs the same change there, and in foams_defaults, because kFoams is built from
// this array.
constexpr std::array<FieldDef, 18> kFoam{{{"Time step [s]"},
                                          {"Thickness H [m]"},
                                          {"Mass [kg]"},
                                          {"Omega water [-]"},
                                          {"T0"},
                                          {"Vexpansion"},
                                          {"ALPHA crust"},
                                          {"PSI-permeability (0-constrained)"},
                                          {"Consistency preexp"},
                                          {"Bubble radius [m]"},
                                          {"time max [s]"},
                                          {"Alfa correction (1.phase)"},
                                          {"Alfa correction (foam phase)"},
                                          {"Alfa correction (free water phase)"},
                                          {"Alfa correction (bound water phase)"},
                                          {"col T"},
                                          {"col p"},
                                          {"col eps"}}};
// The power-law model differs in fields 6, 7, 9 and 10 (field 8 keeps its label).
constexpr std::array<FieldDef, 18> kFoams = [] {
    // Works on a copy, so kFoam keeps its own labels. Array indices start at 0 while prompt fields
    // start at 1, so f[5] is field 6 and f[8] is field 9. A row inserted near the top of kFoam
    // would make these four lines relabel the wrong fields.
    std::array<FieldDef, 18> f = kFoam;
    f[5] = {"EPS-final"};
    f[6] = {"K (eps=K.dpm)"};
    f[8] = {"M-exponent eps"};
    f[9] = {"N-exponent flowrate"};
    return f;
}();
// This set has no time step, corrections or columns. It opens with three evaporation fields and
// then repeats seven of the power-law labels, so its positions do not match those of kFoams.
constexpr std::array<FieldDef, 10> kFoamse{{{"T-evaporation [C]"},
                                            {"time-evaporation [s]"},
                                            {"time to 100C"},
                                            {"Thickness H [m]"},
                                            {"Mass [kg]"},
                                            {"Omega water [-]"},
                                            {"T0"},
                                            {"EPS-final"},
                                            {"M-exponent eps"},
                                            {"N-exponent flowrate"}}};
// Compared with kFoam this set has no T0, expansion or column fields, but adds a final bubble
// radius, a porosity and a transition temperature. That makes twelve parameters and three
// corrections, 15 fields.
constexpr std::array<FieldDef, 15> kFoamv{{{"Time step [s]"},
                                           {"Thickness H [m]"},
                                           {"Mass [kg]"},
                                           {"Omega water [-]"},
                                           {"ALPHA<0 crust suppressed)"},
                                           {"PSI-permeability"},
                                           {"Consistency preexp"},
                                           {"Bubble radius initial [m]"},
                                           {"Bubble radius final [m]"},
                                           {"Porosity"},
                                           {"Transition T [C]"},
                                           {"time max [s]"},
                                           {"Alfa correction (I.phase)"},
                                           {"Alfa correction (II.phase)"},
                                           {"Alfa correction (bound water phase)"}}};

// The evaporation temperature, evaporation time and time to 100 C are offered but stored by
// no command.
constexpr float kEvaporationTemperature = 110.0f, kEvaporationTime = 200.0f, kTimeTo100 = 30.0f;

void foam_defaults(int32_t) {
    // A const reference is enough, since the defaults are only read here; offering them changes
    // nothing that is remembered.
    const RememberedDefaults& m = remembered();
    // The time step comes from the current model through DT(), the other ten parameters from the
    // remembered values. The literals fill fields 12 to 18: each correction is offered as 1, and
    // T, p and eps are offered in columns 2, 3 and 4.
    set_values({core::DT(), m.FoamThickness, m.FoamMass, m.FoamWaterFraction,
                m.FoamInitialTemperature, m.FoamExpansion, m.FoamCrustAlpha, m.FoamPermeability,
                m.FoamConsistency, m.FoamBubbleRadius, m.FoamTimeMax, 1, 1, 1, 1, 2, 3, 4});
}
void foams_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    // Fields 6 to 10 follow the changed labels of kFoams. Permeability is read from
    // FoamsPermeability, a member apart from the one used by FOAM and FOAMV, so the two defaults
    // can differ. Thickness, mass and water fraction are common to all four sets.
    set_values({core::DT(), m.FoamThickness, m.FoamMass, m.FoamWaterFraction,
                m.FoamInitialTemperature, m.FoamFinalPorosity, m.FoamEpsFactor, m.FoamsPermeability,
                m.FoamEpsExponent, m.FoamFlowExponent, m.FoamTimeMax, 1, 1, 1, 1, 2, 3, 4});
}
void foamse_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    // The first three values are the constants above, so they are the same at each prompt. The
    // other seven come from members that FOAMS also reads, so both commands offer the same final
    // porosity and exponents.
    set_values({kEvaporationTemperature, kEvaporationTime, kTimeTo100, m.FoamThickness, m.FoamMass,
                m.FoamWaterFraction, m.FoamInitialTemperature, m.FoamFinalPorosity,
                m.FoamEpsExponent, m.FoamFlowExponent});
}
void foamv_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    // Initial and final bubble radius come from two members; the initial one is also the radius
    // offered by FOAM. The final porosity is the one shared with FOAMS and FOAMSE. The three
    // literals at the end are the corrections in fields 13 to 15.
    set_values({core::DT(), m.FoamThickness, m.FoamMass, m.FoamWaterFraction, m.FoamCrustAlpha,
                m.FoamPermeability, m.FoamConsistency, m.FoamBubbleRadius, m.FoamFinalBubbleRadius,
                m.FoamFinalPorosity, m.FoamTransitionTemperature, m.FoamTimeMax, 1, 1, 1});
}

DefinitionEnd foam_context(int32_t) {
    hint(" Expansion of waffle (integral foam, Crust)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd foams_context(int32_t) {
    hint(" Expansion of waffle (empirical power law model)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd foamse_context(int32_t) {
    hint(" ESTIMATE PARAMETERS OF EXPONENTIAL MODEL");
    return DefinitionEnd::Prompt;
}
DefinitionEnd foamv_context(int32_t) {
    hint(" Expansion of waffle (smooth II+III transition)");
    return DefinitionEnd::Prompt;
}

const FieldTable kFoamSet{kFoam, 2, foam_defaults, foam_context};
// FOAMS needs its own defaults function as well as its own labels, because the relabelled fields
// read other remembered members.
const FieldTable kFoamsSet{kFoams, 2, foams_defaults, foams_context};
const FieldTable kFoamseSet{kFoamse, 2, foamse_defaults, foamse_context};
const FieldTable kFoamvSet{kFoamv, 2, foamv_defaults, foamv_context};

// The names are the keys of the sets, and the rows point to the static tables above rather than
// copying them.
const PromptSet kSets[] = {
    {"FOAM", &kFoamSet},
    {"FOAMS", &kFoamsSet},
    {"FOAMSE", &kFoamseSet},
    {"FOAMV", &kFoamvSet},
};

} // namespace

// Returns a view of static data, so the caller may keep the span but must not expect to own it.
std::span<const PromptSet> foam_model_sets() { return kSets; }

} // namespace korvid::prompter
