// Prompt sets of user functions and tables, function values, contours, curve meshing settings
// and integrals.
#include "core/model_area.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <algorithm>
#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

constexpr std::array<FieldDef, 2> kFundef{
    {{"Index of Function (-10:50)", 0, 75}, {"f(TIME,TEMP,XX,YY,UX,UY)", 0, 73}}};
// Three leading fields are followed by eight x,y pairs. Point i has its x in field 2i + 2 and its
// y in field 2i + 3, so x1 is field 4 and y8 is field 19. curdef_points relies on this layout to
// cut the table after a whole pair.
constexpr std::array<FieldDef, 19> kCurdef{{{"Index of function (-10:50)", 0, 75},
                                            {"0-time,1-x,2-y,3-z,4-temp,5-ux", 0, 74},
                                            {"No of points (max 8)"},
                                            {"x1"},
                                            {"y1"},
                                            {"x2"},
                                            {"y2"},
                                            {"x3"},
                                            {"y3"},
                                            {"x4"},
                                            {"y4"},
                                            {"x5"},
                                            {"y5"},
                                            {"x6"},
                                            {"y6"},
                                            {"x7"},
                                            {"y7"},
                                            {"x8"},
                                            {"y8"}}};
constexpr std::array<FieldDef, 2> kFunval{{name_or_number("Variable"), {"Index of function"}}};
constexpr std::array<FieldDef, 1> kCtr{{{"Index of CONTOUR"}}};
constexpr std::array<FieldDef, 3> kCrn{
    {{"Index of curve", PickCurve}, {"Nx"}, {"Last/First (+-)"}}};
constexpr std::array<FieldDef, 2> kIntgcr{{{"Curve number"}, {"Index of function"}}};
constexpr std::array<FieldDef, 2> kIntgsf{{{"Surface number"}, {"Index of function"}}};
constexpr std::array<FieldDef, 5> kIntel{
    {{"DOF-variable"}, {"multiplied by function"}, {"first element"}, {"last element"}, {"step"}}};

// The index is the remembered one; field 2 takes an expression, but its default is the plain
// number 1.
void fundef_defaults(int32_t) { set_values({float(remembered().FunctionIndex), 1.0f}); }
void curdef_defaults(int32_t) {
    PromptTable& t = prompt_table();
    // The index comes from FunctionIndex, which FUNDEF and the integral sets read too, and not
    // from the stored curve values.
    t.field(1).value = float(remembered().FunctionIndex);
    // The stored values are indexed by field number without an offset: entry 2 goes to field 2 and
    // entry 19 to y8. The array therefore needs at least 20 entries, and entries 0 and 1 are not
    // read here.
    for (int32_t k = 2; k <= 19; ++k)
        t.field(k).value = remembered().CurveDefinitionValues[size_t(k)];
}
void funval_defaults(int32_t) {
    // Field 2 takes a number and field 1 a variable name, so the two defaults are set by different
    // calls.
    prompt_table().field(2).value = 1.0f;
    prompt_table().set_default_text(1, "A");
}
void ctr_defaults(int32_t IKEY) { set_values({float(IKEY)}); }
// The curve is IKEY, with 5 offered for Nx and a last/first ratio of 1.
void crn_defaults(int32_t IKEY) { set_values({float(IKEY), 5.0f, 1.0f}); }
// Serves INTGCR and INTGSF alike, so IKEY is a curve number in one and a surface number in the
// other.
void integral_defaults(int32_t IKEY) {
    set_values({float(IKEY), float(remembered().FunctionIndex)});
}
void intel_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    // The range 1 to NE() with step 1 covers all elements of the current model.
    set_values({float(m.CurrentDof), float(m.FunctionIndex), 1.0f, float(NE()), 1.0f});
}

DefinitionEnd fundef_hint(int32_t) {
    hint(" Define function as an expression, e.g. 2*XX*TIME. The function will be refered by "
         "INDEX.");
    hint(" This index can be within the range -10:50, negative values are used for variable");
    hint(" boundary conditions, while positive values usually define initial conditions,");
    hint(" variable material properties, hydraulic characteristics, variable loads etc.");
    return DefinitionEnd::Prompt;
}
// Turns a fixed line into a function of the type a FieldTable expects. The line is a template
// argument, so each set gets its own instance without any stored state. Only objects with static
// storage can be named this way, which is why the texts below are namespace constants and not
// locals.
template <const std::string_view* Line> DefinitionEnd one_hint(int32_t) {
    hint(*Line);
    return DefinitionEnd::Prompt;
}
constexpr std::string_view kCurdefHint = " Define table specifying x,y points (max.8)";
constexpr std::string_view kFunvalHint = " Assignment Variable:=user defined function.";
constexpr std::string_view kCtrHint =
    " Define CONTOUR as a list of curves (max.50). Use mouse (left-click)";
constexpr std::string_view kCrnHint = " Predefine parameters for meshing on a curve";
constexpr std::string_view kIntgcrHint =
    " Integrate selected function along a curve. Result will be in the variable INTEGRAL.";
constexpr std::string_view kIntgsfHint =
    " Integrate selected function on a surface. Resultwill be in the variable INTEGRAL.";
constexpr std::string_view kIntelHint =
    " Integrate DOF*selected function in elements. Result will be in the variable INTEGRAL.";

// The table's points follow the number of points: 2n + 3 fields, at least 7, at most 19.
StepEnd curdef_points(int32_t&) {
    PromptTable& t = prompt_table();
    // Three points give 9 fields, which ends at y3. One point would give 5 and is raised to 7, so
    // two points are always asked for; 20 points would give 43 and are cut to 19, the size of
    // kCurdef.
    t.fieldCount = std::clamp(2 * t.selectorValue + 3, 7, 19);
    return StepEnd::Continue;
}

const FieldTable kFundefSet{kFundef, 2, fundef_defaults, fundef_hint};
// The table is declared with all 19 fields; the step in kSteps later sets how many are in use.
const FieldTable kCurdefSet{kCurdef, 4, curdef_defaults, one_hint<&kCurdefHint>};
const FieldTable kFunvalSet{kFunval, 2, funval_defaults, one_hint<&kFunvalHint>};
const FieldTable kCtrSet{kCtr, 2, ctr_defaults, one_hint<&kCtrHint>};
const FieldTable kCrnSet{kCrn, 2, crn_defaults, one_hint<&kCrnHint>};
const FieldTable kIntgcrSet{kIntgcr, 2, integral_defaults, one_hint<&kIntgcrHint>};
const FieldTable kIntgsfSet{kIntgsf, 2, integral_defaults, one_hint<&kIntgsfHint>};
const FieldTable kIntelSet{kIntel, 2, intel_defaults, one_hint<&kIntelHint>};

const PromptSet kSets[] = {
    {"FUNDEF", &kFundefSet}, {"CURDEF", &kCurdefSet}, {"FUNVAL", &kFunvalSet},
    {"CTR", &kCtrSet},       {"CRN", &kCrnSet},       {"INTGCR", &kIntgcrSet},
    {"INTGSF", &kIntgsfSet}, {"INTEL", &kIntelSet},
};
// The step is tied to its set by name alone, so this key must stay equal to the CURDEF key in
// kSets.
const DependentSet kSteps[] = {{"CURDEF", curdef_points}};

} // namespace

std::span<const PromptSet> function_integral_sets() { return kSets; }
// Handed out apart from the sets, since CURDEF is the only one here whose field count depends on
// an answer.
std::span<const DependentSet> function_integral_steps() { return kSteps; }

} // namespace korvid::prompter
