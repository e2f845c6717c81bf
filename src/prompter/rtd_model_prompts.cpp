// Prompt sets of the regressions, optimisers and model plot, and the gathering of the RTD model
// families (tube and foam models in their own files).
#include "prompter/rtd_model_prompts.hpp"

#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"
#include "shell/messages.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace korvid::prompter {

namespace {

// Supplies the prompts for regressions, optimisers and the model plot, and joins them with the
// tube and foam model sets into one list. Each command pairs its fields with a function that takes
// defaults from remembered(), rtd settings or constants, and a context function that prints hints.
// The optimiser contexts also report missing comparison columns through model_hint. That function
// passes its text to the watcher held in this function-local static if one is set, and otherwise
// to shell::HELPC.
std::function<void(int32_t, std::string_view)>& hint_watcher() {
    static std::function<void(int32_t, std::string_view)> w;
    return w;
}

// ---- regressions -----------------------------------------------------------------------------

constexpr std::string_view kSigma = "Column of sigma (>0)";
// Used by both LINREG and LAGREG, so its labels must suit polynomial and Laguerre regression
// alike.
constexpr std::array<FieldDef, 5> kLinreg{{{"Degree of polynomial"},
                                           {"Column of X"},
                                           {"Column of Y"},
                                           {"Column of prediction"},
                                           {kSigma}}};
// The model list is longer than a label holds: it stands cut to 48 characters.
constexpr std::array<FieldDef, 5> kNelreg{{{"Model (0-unknown,1-exp,2-double exp,3-Gauss,4-.."},
                                           {"Column of X"},
                                           {"Column of Y"},
                                           {"Column of prediction"},
                                           {kSigma}}};
constexpr std::array<FieldDef, 6> kNlr2{{{"Model (0-unknown,1-linear,2-expon,3-power,...)"},
                                         {"Column of X1"},
                                         {"Column of X2"},
                                         {"Column of Y"},
                                         {"Column of prediction"},
                                         {"Column of weights (>0)"}}};

// Serves LINREG, LAGREG and NELREG, whose fields run in the same order. The first value means
// different things: a RegressionModel of 3 is offered as degree 3 in LINREG and as model 3, Gauss,
// in NELREG.
void regression_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({float(m.RegressionModel), float(m.ColumnX), float(m.ColumnY),
                float(m.PredictionColumn), float(m.WeightColumn)});
}
// Differs from regression_defaults by the second X column, which must stand between X and Y to
// match kNlr2.
void nlr2_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({float(m.RegressionModel), float(m.ColumnX), float(m.ColumnX2), float(m.ColumnY),
                float(m.PredictionColumn), float(m.WeightColumn)});
}

constexpr std::string_view kSigmaHint = " High sigma decreases weights of corresponding points.";

DefinitionEnd linreg_context(int32_t) {
    hint(" Linear polynomial regression (data from observation matrix)");
    hint(kSigmaHint);
    return DefinitionEnd::Prompt;
}
DefinitionEnd lagreg_context(int32_t) {
    hint(" Laguerre function regression (data from observation matrix)");
    hint(kSigmaHint);
    return DefinitionEnd::Prompt;
}
// Spells out the model codes, because the label in kNelreg is cut short after the first few.
DefinitionEnd nelreg_context(int32_t) {
    hint(" Nonlinear regression (data from observation matrix)");
    hint(" MODEL=0 best model selection, =1 exponential, =2 two exponentials, =3 Gauss");
    hint(" =4 rational, =5 logistics, =6 series, =7 axial dispersion I., =8 axial disp.II "
         "(t^3/2),");
    hint(" =9 sin, =10 sin+linear, =11 sin+sin, =12 power law, ...");
    prompter_services().DIAGRA("$NELREG.BMP");
    return DefinitionEnd::Prompt;
}
// These codes are separate from those of NELREG: 4 is exponential here but rational there,
// although both commands take their default from the same RegressionModel.
DefinitionEnd nlr2_context(int32_t) {
    hint(" Nonlinear regression with two independent variables,e.g. Y=a1+a2*x1^a3*x2^a4");
    hint(" Data are in the observation matrix (X1,X2,Y,Yprediction,Sigma)");
    hint(" MODEL=0 best model selection, =1 linear, =2 bilinear, =3 quadratic,");
    hint(" =4 exponential, =5,6 power law, =7 rational, =8,9 power-exp, =10,11 Gauss");
    prompter_services().DIAGRA("$NLR2.BMP");
    return DefinitionEnd::Prompt;
}

// ---- optimisers ------------------------------------------------------------------------------

constexpr std::string_view kModel = "Model (=0,1,2 ODE, =3,... file)";
// Only the label is shared. The number that goes with it belongs to the table: 81 in kOptima, 85
// in kSoma, and none in kNelder and kRandom.
constexpr std::string_view kIterations = "No of iterations";

constexpr std::array<FieldDef, 5> kOptima{{{kModel, 0, 82},
                                           {kIterations, 0, 81},
                                           {"parameter scaling [1]", 0, 84},
                                           {"lambda increase [>1]", 0, 83},
                                           {"lambda decrease [<1]"}}};
constexpr std::array<FieldDef, 7> kSoma{{{kModel, 0, 82},
                                         {kIterations, 0, 85},
                                         {"Specimens (>2)"},
                                         {"Perturb (0,1)", 0, 86},
                                         {"Step (0.11 - .9)", 0, 87},
                                         {"MASS (1.1-3)", 0, 88},
                                         {"Weight of initial estimate (0,1)"}}};
constexpr std::array<FieldDef, 6> kNelder{{{kModel, 0, 82},
                                           {kIterations},
                                           {"No of steps in 1D optimisation"},
                                           {"Expansion (>1)", 0, 91},
                                           {"Contraction (0,1)", 0, 92},
                                           {"Simplex reduction (0-1)", 0, 93}}};
constexpr std::array<FieldDef, 2> kRandom{{{kModel}, {kIterations}}};

// Scaling and the two lambda factors are read from the rtd settings in force, so the prompt shows
// what the optimiser currently holds rather than fixed starting values.
void optima_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({float(m.ModelKindOrUnit), float(m.OptimiserIterations), float(rtd::ScaleSwitch()),
                rtd::LambdaUp(), rtd::LambdaDown()});
}
// Beyond the model and iterations the values are constants that keep within the ranges in the
// labels: 3 specimens (>2), perturbation 0.9, step 0.3, mass 2.5 and weight 0.8. Keep them inside
// if either side changes.
void soma_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values(
        {float(m.ModelKindOrUnit), float(m.OptimiserIterations), 3.0f, 0.9f, 0.3f, 2.5f, 0.8f});
}
// The constants are one step in the 1D search, expansion 1.8 (above 1), and contraction and
// reduction 0.3 (between 0 and 1).
void nelder_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({float(m.ModelKindOrUnit), float(m.OptimiserIterations), 1.0f, 1.8f, 0.3f, 0.3f});
}
void random_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({float(m.ModelKindOrUnit), float(m.OptimiserIterations)});
}

// Entries of the parameter table that a listing may read (a model file may hold any count).
int32_t listed_parameters(int32_t at_most) { return std::clamp(rtd::NP(), 0, at_most); }

// The first n characters of parameter entry i's name, blank-filled to n.
std::string parameter_name(int32_t i, size_t n) {
    // substr cuts to n but adds no blanks, so the fill comes from the entry's own width. A view
    // shorter than n would give a shorter name and upset the columns of the listings.
    return std::string(core::ParamName.view(i).substr(0, n));
}

// What is minimised, over which model, and with which parameters (the tables as they stand).
void optimisation_explanation() {
    hint(" Minimisation sum of squares in" + fio::fmt("(I2)", rtd::NCOMP()) +
         " pairs of columns of observation matrix (" +
         fio::fmt("(2I3)", rtd::ICOMP(1), rtd::ICOMP(2)) + ").");
    hint(" Optimised model can be either system of ordinary differential equations (MOD-file)");
    hint(" or any sequence of KVD calculations described in a SESion-file.");
    // Prints NP as it stands, while the loop below uses the limited count, so the number can
    // exceed the names listed.
    std::string line = " Total number of model parameters is" + fio::fmt("(I2)", rtd::NP()) + ":";
    const int32_t n = listed_parameters(rtd::kMaxParameters);
    for (int32_t i = 1; i <= n; ++i) {
        // Ten names to a record; the format starts again on the next one.
        if (i == 11) {
            // With 12 parameters the first line holds the heading and names 1 to 10, and the
            // second holds names 11 and 12. Clearing the line keeps the first ten from being
            // printed twice.
            hint(line);
            line.clear();
        }
        line += parameter_name(i, 6) + " ";
    }
    // Prints whatever is still pending: the last names, or the heading alone when there are no
    // parameters.
    hint(line);
}

// Warns when no pair is defined or the second column of the first pair is unset; NCOMP of 1 with
// ICOMP(2) of 0 still warns. It only informs, and the callers go on to prompt.
void comparison_hint(std::string_view text) {
    if (rtd::NCOMP() <= 0 || rtd::ICOMP(2) <= 0) model_hint(4, text);
}

constexpr std::string_view kCompareHint = "Use COMPAR, CRITER to define compared columns";

// The explanation may run before any parameters exist, since the listing then prints no names.
// Both warnings can appear together, and neither prevents the prompt.
DefinitionEnd optima_context(int32_t) {
    optimisation_explanation();
    if (rtd::NP() <= 0) model_hint(4, "Use PARDEF to define optimised parameters");
    comparison_hint("Use COMPAR,CRITER to define compared columns");
    return DefinitionEnd::Prompt;
}
DefinitionEnd soma_context(int32_t) {
    hint(" SOMA migration algorithm for optimisation.");
    optimisation_explanation();
    comparison_hint(kCompareHint);
    return DefinitionEnd::Prompt;
}
DefinitionEnd nelder_context(int32_t) {
    hint(" NELDER MEAD algorithm for optimisation.");
    optimisation_explanation();
    comparison_hint(kCompareHint);
    return DefinitionEnd::Prompt;
}
// Prints no listing of parameters, only its title and the check on the compared columns.
DefinitionEnd random_context(int32_t) {
    hint(" RANDOM search.");
    comparison_hint(kCompareHint);
    return DefinitionEnd::Prompt;
}

// ---- model plot ------------------------------------------------------------------------------

constexpr std::array<FieldDef, 7> kGmod{{{kModel},
                                         {"Index of changed parameter"},
                                         {"Pmin"},
                                         {"Pmax"},
                                         {"No of changes"},
                                         {"Column of MOP"},
                                         {"Colour"}}};

// Model, parameter index, limits and column are remembered; five changes and colour 0 are fixed.
// The MOP column starts from the same PredictionColumn that the regressions use.
void gmod_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({float(m.ModelKindOrUnit), float(m.GmodParameterIndex), m.GmodParameterMin,
                m.GmodParameterMax, 5.0f, float(m.PredictionColumn), 0.0f});
}

DefinitionEnd gmod_context(int32_t) {
    hint(" Graph of model prediction. Select one of the following parameters which is to be "
         "changed:");
    std::string list;
    // Nine is the limit, so each index has one digit and each entry takes seven characters: two
    // for the index, a blank and four for the name. No separator follows the name; the leading
    // blank of the next index does that job.
    for (int32_t i = 1; i <= listed_parameters(9); ++i)
        list += fio::fmt("(I2)", i) + " " + parameter_name(i, 4);
    hint(list);
    hint(" Sensitivity of prediction d(deltaY/Y)/d(deltaP/P) to the parameter relative changes is "
         "calculated.");
    return DefinitionEnd::Prompt;
}

// LINREG and LAGREG differ only in their context function, so a change to the shared fields or
// defaults affects both.
const FieldTable kLinregSet{kLinreg, 2, regression_defaults, linreg_context};
const FieldTable kLagregSet{kLinreg, 2, regression_defaults, lagreg_context};
const FieldTable kNelregSet{kNelreg, 2, regression_defaults, nelreg_context};
const FieldTable kNlr2Set{kNlr2, 2, nlr2_defaults, nlr2_context};
const FieldTable kOptimaSet{kOptima, 2, optima_defaults, optima_context};
const FieldTable kSomaSet{kSoma, 2, soma_defaults, soma_context};
const FieldTable kNelderSet{kNelder, 2, nelder_defaults, nelder_context};
const FieldTable kRandomSet{kRandom, 2, random_defaults, random_context};
const FieldTable kGmodSet{kGmod, 2, gmod_defaults, gmod_context};

const PromptSet kSets[] = {
    {"LINREG", &kLinregSet}, {"LAGREG", &kLagregSet}, {"NELREG", &kNelregSet},
    {"NLR2", &kNlr2Set},     {"OPTIMA", &kOptimaSet}, {"SOMA", &kSomaSet},
    {"NELDER", &kNelderSet}, {"RANDOM", &kRandomSet}, {"GMOD", &kGmodSet},
};

} // namespace

// A watcher replaces the shell output rather than adding to it, so nothing reaches HELPC while one
// is set. Lines printed with hint do not pass through here.
void model_hint(int32_t mode, std::string_view text) {
    if (hint_watcher()) return hint_watcher()(mode, text);
    shell::HELPC(mode, text);
}

std::span<const PromptSet> rtd_model_sets() {
    // Built on the first call and kept, because the returned span points into the vector's
    // storage; it must not be resized afterwards. Sets added to a family after that call would not
    // appear.
    static const std::vector<PromptSet> all = [] {
        std::vector<PromptSet> v(std::begin(kSets), std::end(kSets));
        // Copies the PromptSet entries, which refer to their field tables by pointer, and keeps
        // the order: this file's sets, then tube, then foam.
        for (std::span<const PromptSet> f : {tube_model_sets(), foam_model_sets()})
            v.insert(v.end(), f.begin(), f.end());
        return v;
    }();
    return all;
}

// Hands on the tube steps alone; the commands defined here have their fields fixed from the start.
std::span<const DependentSet> rtd_model_steps() { return tube_model_steps(); }

namespace testing {
// The watcher stays until it is replaced. Passing an empty function restores output to the shell,
// which a test should do before anything its watcher captured by reference goes out of scope.
void set_model_hint_watcher(std::function<void(int32_t, std::string_view)> watcher) {
    hint_watcher() = std::move(watcher);
}
} // namespace testing

} // namespace korvid::prompter
