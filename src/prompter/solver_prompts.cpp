// Prompt sets of the solver options, the tolerances, solve, truss and the time axis.
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "platform/fio/format.hpp"
#include "prompter/compartment_prompts.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

namespace korvid::prompter {

using namespace korvid::core;
using namespace core::words;

namespace {

// Where a field's default lives: a word of the integer or of the real run settings.
struct Setting {
    // True when the word is read with geti and converted to float, false when it is read with
    // getr. The choice is made once per table entry, so the loop that fills the fields needs no
    // cases.
    bool integer;
    int32_t word;
};
// Takes the kind and the word number from the type of the named scalar itself, so an entry cannot
// disagree with its declaration. Only int32_t counts as integer; a scalar of another type is read
// as real.
template <typename T, int32_t W> constexpr Setting S(core::Scalar<T, W>) {
    return {std::is_same_v<T, int32_t>, W};
}
constexpr Setting I(int32_t word) { return {true, word}; }
constexpr Setting R(int32_t word) { return {false, word}; }

// Prompt fields hold floats, so an integer setting is converted here; whole numbers up to 16777216
// survive that exactly.
float setting_value(Setting s) { return s.integer ? float(geti(s.word)) : getr(s.word); }

// The labels pair with kOptionSettings purely by position, so a field inserted, removed or moved
// here needs the same change there. Field 18, the temperature residual, takes RESTOL word 1, field
// 19 takes word 5, and fields 20 to 26 take PHASEIT words 1 to 7.
constexpr std::array<FieldDef, 27> kOption{{
    {"gx [m/s^2]"},
    {"gy [m/s^2]"},
    {"gz [m/s^2]"},
    {"Source, e.g.ohmic (0-supressed)", 0, 21},
    {"Upwind factor (0-1)", 0, 22},
    {"Fouling (1-Ebert,>1 user function)", 0, 23},
    {"MWR (0), Enthalpy (1), Convect.(2)", 0, 24},
    {"Elimination treshold 5-50", 0, 25},
    {"Minimum pivot for elimination", 0, 26},
    {"Underrelaxation factor (0-1)", 0, 27},
    {"Lambda for penalty method", 0, 28},
    {"Theta (1-implicit,0-explicit)", 0, 29},
    {"Tau-time constant of dispersion", 0, 30},
    {"Boundary layer reduction coeff.", 0, 31},
    {"Buoyancy (0-no,1-dens.,2-Boussin.)", 0, 32},
    {"Phase change (0-cp(T),1-enthalpy)", 0, 33},
    {"Mass (0), volumetric (1) flowrates", 0, 34},
    {"Residuals for temperature", 0, 35},
    {"Residuals for velocities"},
    {"ELEC iter.voltage"},
    {"FLOW iter.flow"},
    {"THER iter.temperature"},
    {"CONC iter.concentration"},
    {"COND iter.concentration"},
    {"CONA iter.concentration"},
    {"STAT iter.stress"},
    {"Function called at time step"},
}};
// The settings the OPTION fields offer, field 1 first (gz is not the word after gy).
// clang-format off
constexpr std::array<Setting, 27> kOptionSettings{
    S(GX), S(GY), S(GZ), S(OHMI), S(RUPW), S(RT), S(HEPI), S(NDELAYW), S(PIVOT), S(RELFAKT),
    S(LAMBDA), S(THETA), S(TAUD), S(BL), S(BUOY), S(PHASE), S(VOLFLOW),
    R(RESTOL.word(1)), R(RESTOL.word(5)), // the residuals of temperature and velocities
    I(PHASEIT.word(1)), I(PHASEIT.word(2)), I(PHASEIT.word(3)), I(PHASEIT.word(4)),
    I(PHASEIT.word(5)), I(PHASEIT.word(6)), I(PHASEIT.word(7)), S(PHASEFUN)};
// clang-format on

constexpr std::array<FieldDef, 10> kAccura{{{"EPS temperature"},
                                            {"EPS displacement"},
                                            {"EPS  rotation"},
                                            {"EPS voltage"},
                                            {"EPS velocity"},
                                            {"EPS pressure"},
                                            {"EPS omega"},
                                            {"EPS stream function"},
                                            {"EPS stream f.derivative"},
                                            {"EPS cn"}}};

// The first four fields take single settings and the last seven the iteration counts of the
// phases, in the phase order of OPTION fields 20 to 26. "Iter concentration CN", field 8, thus
// shows PHASEIT(4), the same setting as "CONC iter.concentration".
constexpr std::array<FieldDef, 11> kSolve{{{"Initial Time"},
                                           {"No. of time steps"},
                                           {"dt [s]"},
                                           {"Append (0-clear EPA,1-old EPA,2-continue)"},
                                           {"Iter voltage"},
                                           {"Iter flow"},
                                           {"Iter thermal"},
                                           {"Iter concentration CN"},
                                           {"Iter concentration CD"},
                                           {"Iter concentration CA"},
                                           {"Iter stress"}}};

constexpr std::array<FieldDef, 2> kTruss{{{"Number of random trials"}, {"Increment U"}}};
constexpr std::array<FieldDef, 2> kTstep{{{"No. of time steps"}, {"Time step dt [s]"}}};
// The three tables that follow ask for one value each, so their defaults set field 1 alone.
constexpr std::array<FieldDef, 1> kTmax{{{"t-max"}}};
constexpr std::array<FieldDef, 1> kTcnt{{{"New number of points"}}};
constexpr std::array<FieldDef, 1> kTcdt{{{"New time step"}}};

// Reads the settings anew on each call, so the prompt offers the values in force at that moment.
// Fields count from 1 and the array from 0, hence the k - 1.
void option_defaults(int32_t) {
    for (int32_t k = 1; k <= int32_t(kOptionSettings.size()); ++k)
        prompt_table().field(k).value = setting_value(kOptionSettings[size_t(k - 1)]);
}
DefinitionEnd option_hint(int32_t) {
    hint(" Specify parameters for SOLUTION. These parameters are also in the dialog "
         "SOLUTION->OPTION.");
    hint(" Most of parametersare defined as simple variables, e.g. GY-gravity,");
    hint(" and therefore you can change or check their values by GY=9.81 or DISP GY.");
    hint(" The names of variables will be shown in the window DIALOG.");
    return DefinitionEnd::Prompt;
}

// Field k shows RESTOL(k) directly, so the label order of kAccura must stay the index order of
// RESTOL. Fields 1 and 5 are the same two residuals that OPTION offers as fields 18 and 19. The
// bound 10 is the size of kAccura and has to follow it.
void accura_defaults(int32_t) {
    for (int32_t k = 1; k <= 10; ++k) prompt_table().field(k).value = RESTOL(k);
}
DefinitionEnd accura_hint(int32_t) {
    hint(" Relative accuracy tested in iteration loops in each time step");
    return DefinitionEnd::Prompt;
}

// Field 4 + k belongs to analysis phase k, as in the solver's phase loop.
void solve_defaults(int32_t) {
    PromptTable& t = prompt_table();
    // Fills fields 1 to 4 in label order; the loop below carries on from field 5, so a value added
    // here would collide with the count of phase 1.
    set_values({TIME(), float(STEP()), DT(), float(remembered().SolveResultMode)});
    for (int32_t k = 1; k <= 7; ++k) t.field(4 + k).value = float(PHASEIT(k));
}
DefinitionEnd solve_hint(int32_t) {
    const std::string job = ProblemName.trimmed();
    hint(" KVD solution in defined time steps (voltage,flow,temperature,concentration,stress)");
    hint(" Option APPEND defines initial actions (concerns files " + job + ".OUT " + job +
         ".TEP):");
    hint(" (0) Open new OUT-file (DOF), new TEP-file (EPARameters) and clear EPARameter matrix");
    hint(" (1) Open new OUT-file,new TEP-file but old EPARameters are preserved");
    hint(" (2) Continuation of old OUT-file and TEP-file.");
    return DefinitionEnd::Prompt;
}

// Here the argument is itself a default: it is offered as the number of trials, with the current
// DT as the increment.
void truss_defaults(int32_t IKEY) { set_values({float(IKEY), DT()}); }

// The rows of the observation matrix that may be read (a stored count beyond the matrix is
// taken as its capacity).
int32_t rows() { return std::min(NTC(), MOP.rows); }
// Column 1 of the observation matrix holds the times. The caller must pass a row from 1 to
// MOP.rows.
float row_time(int32_t row) { return MOP(row, 1); }

void tstep_defaults(int32_t) {
    // The limited count is used wherever rows are read; the plain NTC() below is only offered as a
    // number.
    const int32_t n = rows();
    // The first positive one of STEP and NTC wins, and 1 is the last resort, so the prompt does
    // not offer zero steps.
    const float steps = STEP() > 0 ? float(STEP()) : NTC() > 0 ? float(NTC()) : 1.0f;
    // Without a positive DT the mean spacing of the observed times is offered: n rows span n - 1
    // intervals, so 11 rows from 0 to 5 s give 0.5 s. The test n > 1 keeps the divisor from being
    // zero.
    const float dt = DT() > 0.0f ? DT() : n > 1 ? (row_time(n) - row_time(1)) / float(n - 1) : 1.0f;
    set_values({steps, dt});
}
void tmax_defaults(int32_t) {
    // Unlike tstep_defaults this takes the count unlimited: a count of zero or one beyond the
    // matrix gives 1.0, not the time of the last row that can be read.
    const int32_t n = NTC();
    set_values({n >= 1 && n <= MOP.rows ? row_time(n) : 1.0f});
}
// Offers half the present rows, rounded up by integer division before the conversion: 101 rows
// give 51, 100 give 50, and none give 0.
void tcnt_defaults(int32_t) { set_values({float((NTC() + 1) / 2)}); }
DefinitionEnd tcnt_hint(int32_t) {
    hint(" Recalculate columns C2,C3,...C10 to a new number of rows, with a constant time step.");
    hint(" New time step will be calculated as the difference (tmax-tmin)/n. Current n=" +
         fio::fmt("(I4)", NTC()));
    return DefinitionEnd::Prompt;
}
void tcdt_defaults(int32_t) { set_values({DT()}); }
DefinitionEnd tcdt_hint(int32_t) {
    hint(" Recalculate columns C2,C3,...C10 to a new time step.  Number of rows will be adjusted");
    hint(" so that the time range would be preserved. Current time step=" +
         fio::fmt("(E10.3)", DT()));
    return DefinitionEnd::Prompt;
}

// Each table joins the labels with the function that fills the defaults and, where there is one,
// the function that writes the hints. TRUSS, TSTEP and TMAX have no hints and leave that last
// member at its default.
const FieldTable kOptionSet{kOption, 2, option_defaults, option_hint};
const FieldTable kAccuraSet{kAccura, 2, accura_defaults, accura_hint};
const FieldTable kSolveSet{kSolve, 2, solve_defaults, solve_hint};
const FieldTable kTrussSet{kTruss, 2, truss_defaults};
const FieldTable kTstepSet{kTstep, 2, tstep_defaults};
const FieldTable kTmaxSet{kTmax, 2, tmax_defaults};
const FieldTable kTcntSet{kTcnt, 2, tcnt_defaults, tcnt_hint};
const FieldTable kTcdtSet{kTcdt, 2, tcdt_defaults, tcdt_hint};

const PromptSet kSets[] = {
    {"OPTION", &kOptionSet}, {"ACCURA", &kAccuraSet}, {"SOLVE", &kSolveSet}, {"TRUSS", &kTrussSet},
    {"TSTEP", &kTstepSet},   {"TMAX", &kTmaxSet},     {"TCNT", &kTcntSet},   {"TCDT", &kTcdtSet},
};

// Copies both lists, those of a first, so the result does not depend on the lifetime of the spans
// passed in. The entries are copied as they are, and the tables they point to must outlive the
// result.
template <class T> std::vector<T> joined(std::span<const T> a, std::span<const T> b) {
    std::vector<T> v(a.begin(), a.end());
    v.insert(v.end(), b.begin(), b.end());
    return v;
}

} // namespace

std::span<const PromptSet> solver_sets() {
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    // Waiting for that call also avoids relying on the order in which static objects of different
    // source files are initialised.
    static const std::vector<PromptSet> all = joined<PromptSet>(kSets, compartment_sets());
    return all;
}
// The sets defined here have no dependent fields, so the compartment steps are passed on alone.
std::span<const DependentSet> solver_steps() { return compartment_steps(); }

} // namespace korvid::prompter
