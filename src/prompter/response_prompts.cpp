// Prompt sets of the response operations on the observation matrix: moments, normalisation,
// tank series, comparison, copying, joining, editing, smoothing, input, column functions, noise,
// decay and column headers.
#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "prompter/response_families.hpp"
#include "rtd/mop.hpp"
#include "shell/status_window.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// COMPAR has three fixed fields and three more per pair, so five pairs take the field numbers up
// to 3 + 3 * 5 = 18. Raising this value needs that much more room in the prompt table and in the
// comparison table.
constexpr int32_t kComparedPairs = 5;

// In these arrays the position gives the field number, starting from 1. The defaults functions
// below list their values in the same order, so a field inserted or moved here must be moved there
// too, and in the command's row of remembered items if it has one.
constexpr std::array<FieldDef, 1> kMoment{{{"Index of curve (=2,3,...)"}}};
constexpr std::array<FieldDef, 2> kFmom{{{"Index of curve (=2,3,...)", PickTimeCurveColumn},
                                         {"Point separating tail", PickTimeCurveRow}}};
constexpr std::array<FieldDef, 3> kNorm{
    {{"Index of source curve (=2,3,...)", PickTimeCurveColumn},
     {"Index of normalised curve (=2,3,...)", PickTimeCurveColumn},
     {"0-unit area,1-unit mean time"}}};
constexpr std::array<FieldDef, 2> kTcint{{{"Index of source curve (=2,3,...)", PickTimeCurveColumn},
                                          {"Index of integrated F-curve (=2,3,...)"}}};
constexpr std::array<FieldDef, 3> kIdmser{
    {{"Index of new curve (=2,3,...)"}, {"No.of mixers (can be real!)"}, {"Mean residence time"}}};
constexpr std::array<FieldDef, 1> kCriter{{{"Criterion for TC comparison"}}};
constexpr std::array<FieldDef, 2> kCopyto{
    {{"Copy FROM (curve index 2,3...)"}, {"TO (curve index 2,3,...)"}}};
constexpr std::array<FieldDef, 3> kTcjoin{{{"Basic source curve", PickTimeCurveColumn},
                                           {"Resulting composed curve"},
                                           {"Inserted curve", PickTimeCurveColumn}}};
constexpr std::array<FieldDef, 3> kTcsub{{{"Basic source curve", PickTimeCurveColumn},
                                          {"Resulting curve"},
                                          {"Subtracted curve", PickTimeCurveColumn}}};
constexpr std::array<FieldDef, 6> kPaseri{{{"Index of new curve (=2,3,...)"},
                                           {"No.of mixers 1.serie"},
                                           {"No.of mixers 2.serie"},
                                           {"f=Q1/Q flowrate ratio"},
                                           {"alfa=t2/t1 residence times ratio"},
                                           {"Mean residence time"}}};
constexpr std::array<FieldDef, 3> kSmooth{
    {{"Index of source curve (=2,3,...)", PickTimeCurveColumn},
     {"Smoothed curve index (=2,3,...)"},
     {"Method 0-linear,>0-quadratic,<0-median"}}};
constexpr std::array<FieldDef, 2> kTcedit{
    {{"Index of edited curve (=2,3,...)", PickTimeCurveColumn}, {"Editing mode (0-7)"}}};
constexpr std::array<FieldDef, 2> kTcinp{
    {{"Index of column in observation matrix"}, {"First row of data to be read from keyboard"}}};
constexpr std::array<FieldDef, 2> kTclist{
    {{"First row to be displayed"}, {"Format (1-G9.4, 2-E9.2)"}}};
constexpr std::array<FieldDef, 2> kWmodif{{{"Column index of weights"}, {"Multiply weigths by"}}};
// The answer is a formula, not a number, so the default is set as text in tcfun_defaults.
constexpr std::array<FieldDef, 1> kTcfun{{free_text("Assign Ck=...")}};
constexpr std::array<FieldDef, 3> kTcfr{{{"First row"}, {"Last row"}, free_text("Assign Ck=...")}};
constexpr std::array<FieldDef, 4> kTcrnd{{{"Index of SOURCE curve", PickTimeCurveColumn},
                                          {"NOISED curve index"},
                                          {"Noise 0-absolute,1-relative"},
                                          {"Value of mean amplitude"}}};
constexpr std::array<FieldDef, 3> kTcdec{
    {{"Index of SOURCE curve", PickTimeCurveColumn}, {"Corrected curve"}, {"T1/2 [hours]"}}};
constexpr std::array<FieldDef, 3> kTcset{{{"Index of observ. matrix column (=2,3,...)"},
                                          {"Type (1-t,2-KVD,3-Exp,4-X,5-Y,6-R,7-V)"},
                                          free_text("Label (max.8 characters)")}};

// Field values are floats, so the remembered integer index is converted. The index is the one
// stored after commands such as MOMENT, NORM or TCJOIN, so a curve given to one of them is offered
// by the next.
float first_curve() { return float(remembered().SourceCurve); }
float second_curve() { return float(remembered().TargetCurve); }
float third_curve() { return float(remembered().SecondSourceCurve); }

// The column list of the observation matrix on the console, with the graph of its curves.
void show_columns() { shell::SHOWTC(cmdline::kConsoleUnit); }

std::string moment_line() {
    return " Calculate moments (area, center, variance) of a time curve (max.index" +
           fio::fmt("(I2)", rtd::kMopColumns) + ")";
}

// The time step and step count of the model, as the tank-series hints show them.
std::string time_steps() {
    // The formats bring their own leading blanks: 0.5 in E9.2 takes eight characters and is padded
    // to nine. That is why the callers' texts end without a blank.
    return fio::fmt("(E9.2)", DT()) + " and" + fio::fmt("(I4)", STEP()) + " points";
}

// The unnamed argument is there for the signature that the defaults functions share; none of them
// depends on it.
void one_curve_defaults(int32_t) { set_values({first_curve()}); }
void two_curve_defaults(int32_t) { set_values({first_curve(), second_curve()}); }
void three_curve_defaults(int32_t) { set_values({first_curve(), second_curve(), third_curve()}); }
void fmom_defaults(int32_t) { set_values({first_curve(), 1.0f}); }
// Offers unit area, the choice that leaves the time vector C1 unchanged.
void norm_defaults(int32_t) { set_values({first_curve(), second_curve(), 0.0f}); }
// Both mixer values are shared with PASERI, which stores its first series and mean residence time
// in the same variables, so each command offers what the other was last given.
void idmser_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({first_curve(), m.MixersFirstSeries, m.MeanResidenceTime});
}
// The criterion comes from the comparison's own state and not from the remembered values, so the
// prompt shows the one in force.
void criter_defaults(int32_t) { set_values({float(rtd::KCOMP())}); }
void paseri_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    set_values({first_curve(), m.MixersFirstSeries, m.MixersSecondSeries, m.FlowRateRatio,
                m.ResidenceTimeRatio, m.MeanResidenceTime});
}
// By the field's label a positive method means quadratic, so 1 offers the quadratic spline with
// one neighbouring point.
void smooth_defaults(int32_t) { set_values({first_curve(), second_curve(), 1.0f}); }
void first_curve_and_one(int32_t) { set_values({first_curve(), 1.0f}); }
void tclist_defaults(int32_t) { set_values({1.0f, 1.0f}); }
void wmodif_defaults(int32_t) { set_values({2.0f, 1.0f}); }
void tcfun_defaults(int32_t) { prompt_table().set_default_text(1, "C1=0"); }
// The range offered is the whole data set: with 50 points the fields show 1 and 50. set_values
// carries numbers only, so the formula of field 3 is set separately.
void tcfr_defaults(int32_t) {
    set_values({1.0f, float(NTC())});
    prompt_table().set_default_text(3, "C1=0");
}
// Offers relative noise with a mean amplitude of 0.1.
void tcrnd_defaults(int32_t) { set_values({first_curve(), second_curve(), 1.0f, 0.1f}); }
void tcdec_defaults(int32_t) { set_values({first_curve(), second_curve(), 0.0f}); }
// Only two of the three fields get a default here. The label depends on the type answered in field
// 2, so tcset_label supplies it later.
void tcset_defaults(int32_t) { set_values({first_curve(), 1.0f}); }

// Returning Prompt lets DIAP go on to the field loop; Cancel or Return would end the command
// before a field is asked.
DefinitionEnd moment_hint(int32_t) {
    hint(moment_line());
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd fmom_hint(int32_t) {
    // The picture goes through a replaceable hook whose default does nothing, so the text hints
    // have to be enough on their own.
    prompter_services().DIAGRA("$FMOM.BMP");
    hint(moment_line());
    hint(" This operation assumes, that the tail should be moved left (FFT periodicity).");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd norm_hint(int32_t) {
    hint(" Normalize a time curve to area or mean time (source & resulting curves may be "
         "identical).");
    hint(" Be carefull when selecting mean time normalisation (time vector C1 would be changed).");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcint_hint(int32_t) {
    hint(" Integrate a time curve (F-distribution) in the matrix of observation points.");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd idmser_hint(int32_t) {
    hint(" Impulse response of a series of mixers for timestep" + time_steps());
    hint(" Calculated response will be located in a specified column of MOP.");
    return DefinitionEnd::Prompt;
}

// COMPAR: the row range and all five pairs are prepared from the comparison table; which pairs
// are asked is decided when field 2 comes up.
DefinitionEnd compar_define(int32_t) {
    PromptTable& t = prompt_table();
    // Only the fixed fields count at this point. Fields 4 to 18 are defined below but stay outside
    // the count until compar_pairs raises it.
    t.fieldCount = 3;
    // With no pairs in the comparison table NCOMP is 0, and the lower bound then offers one pair.
    t.define(1, "Number of TC pairs (max.5)", float(std::max(rtd::NCOMP(), 1)));
    t.define(2, "First row of observation matrix", float(std::max(rtd::IROW1(), 1)));
    // The stored last row may lie beyond the present data: 200 with 50 points loaded is offered as
    // 50.
    t.define(3, "Last row of observation matrix", float(std::min(rtd::IROW2(), NTC())));
    for (int32_t k = 1; k <= kComparedPairs; ++k) {
        // f is the last of pair k's three entries in the comparison table and also the field just
        // before the pair's first. For k = 2 it is 6: fields 7, 8 and 9 take ICOMP(4), ICOMP(5)
        // and ICOMP(6).
        const int32_t f = 3 * k;
        const std::string digit = fio::fmt("(I1)", k);
        // An unset entry is raised to 2, the lowest column that the label allows.
        t.define(f + 1, digit + "-pair. Model prediction (2,...10)",
                 float(std::max(rtd::ICOMP(f - 2), 2)));
        t.define(f + 2, digit + "-pair. Experimental data(2,...10)",
                 float(std::max(rtd::ICOMP(f - 1), 2)));
        // No lower bound here, unlike the two columns above: 0 is a valid answer and means unit
        // weights.
        t.define(f + 3, digit + "-pair. Weighting coeffs.(2,...10)", float(rtd::ICOMP(f)));
    }
    hint(" Select TC curves for comparison (difference norm calculation) in a specified time "
         "range.");
    hint(" Column of weights can be associated to compared pairs (if zero, unit weights are "
         "assumed).");
    hint(" Maximum number of compared TC pairs is 5.");
    return DefinitionEnd::Prompt;
}

// The pairs answered in field 1 are asked after the row range; a count above five asks the five
// pairs that have labels and defaults, the comparison table having room for no more.
StepEnd compar_pairs(int32_t&) {
    PromptTable& t = prompt_table();
    // Two pairs give 3 + 3 * 2 = 9 fields and seven are cut to five, giving 18. A count of 0
    // leaves the three fixed fields and asks for no pair. The labels and defaults are already in
    // place from compar_define, so changing the count is enough.
    t.fieldCount = 3 + 3 * std::min(t.selectorValue, kComparedPairs);
    return StepEnd::Continue;
}

DefinitionEnd criter_hint(int32_t) {
    hint(" Select criterion for evaluation of distance between pair of TC curves.");
    hint(" 0-absolute,1-relative,2-sum of squares,3-sum of squares relative,4-integral abs,...");
    return DefinitionEnd::Prompt;
}
DefinitionEnd copyto_hint(int32_t) {
    hint(" Copy a time curve in the matrix of observation points (rewrite old time curve).");
    hint(" Current indices are:");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcjoin_hint(int32_t) {
    hint(" Create time curve as a composition of two curves. A selected interval <t1,t2>");
    hint(" of the basic curve is replaced by a corresponding part of the second curve.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcsub_hint(int32_t) {
    hint(" Create a time curve by subtracting a curve from the basic time curve.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd paseri_hint(int32_t) {
    hint(" Impulse response of two parallel series of mixers for time step" + time_steps());
    hint(" Calculated response will be located in a specified column of MOP.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd smooth_hint(int32_t) {
    hint(" Smoothing a part of time curve using linear/quadratic splines or median filter.");
    hint(" Method of smoothing is selected by a parameter: Positive value means quadratic");
    hint(" regression spline, negative value median method.");
    hint(" Absolute value of parameter is number of neighbouring points used in local "
         "regression.");
    show_columns();
    prompter_services().DIAGRA("$smooth.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcedit_hint(int32_t) {
    // The two texts below describe the mode as independent choices: 2, 3, 6 and 7 search by time
    // and the others by distance, while odd modes change only the C-value. Mode 3 thus takes the
    // point nearest in time and leaves its time alone; the default 1 does the same with the
    // nearest distance.
    hint(" Edit TC-points using mouse. Parameter MODE specifies selection of point:");
    hint(" 0,1,4,5-nearest distance, 2,3,6,7-nearest time.");
    hint(" for 0,2,4,6 both time and C-value, while for 1,3,5,7 only C-values will be changed.");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcinp_hint(int32_t) {
    hint(" Input values from keyboard into specified column of observation matrix.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd wmodif_hint(int32_t) {
    hint(" Change weights in a specified range of points.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcfun_hint(int32_t) {
    // The number of points is read when the hint is shown, so it follows the data loaded at that
    // moment.
    hint(" Loop over" + fio::fmt("(I4)", NTC()) +
         " data points. Loop variable i can be used as index of C1(i),...,C10(i).");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcfr_hint(int32_t) {
    hint(" Loop over specified data points. Loop variable i  can be an index of "
         "C1(i),...,C10(i).");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcrnd_hint(int32_t) {
    hint(" Randomising time curve by superposition of noise (absolute/relative,Gauss "
         "distribution)");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcdec_hint(int32_t) {
    hint(" Half time decay correction of a response.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcset_hint(int32_t) {
    hint(" Specify type of Column.");
    hint(" 1-time,2-nodal values,3-exper.,4-X,5-Y,6-regres.model,7-std.dev.,8-E(t),9-Rxy,10...19-"
         "user");
    hint(" (time is usually the first column of observation matrix). NDAT=" +
         fio::fmt("(I4)", NTC()) + ", list of columns used:");
    show_columns();
    return DefinitionEnd::Prompt;
}

// Only the user kinds 10..19 are renamed: a built-in kind ends the asking before the label, a
// user kind offers its present name.
StepEnd tcset_label(int32_t&) {
    // The selector holds the type answered in field 2, so this step has to run after that answer
    // and before the label is asked.
    PromptTable& t = prompt_table();
    const int32_t kind = t.selectorValue;
    // Zero and negative types end here too, as the test has no lower bound.
    if (kind <= 9) return StepEnd::EndAsking;
    // Type 12 offers the present name of kind 12. Above 19 no name is looked up: the label is
    // still asked, but this step sets no default for it.
    if (kind <= 19) t.set_default_text(3, column_kind_name(kind));
    return StepEnd::Continue;
}

// Each table ties a field array to its defaults and its hint function, and the defaults must fit
// the array beside them. Tables may share a defaults function when their fields begin alike, as
// TCEDIT and TCINP do.
const FieldTable kMomentSet{kMoment, 2, one_curve_defaults, moment_hint};
const FieldTable kFmomSet{kFmom, 2, fmom_defaults, fmom_hint};
const FieldTable kNormSet{kNorm, 2, norm_defaults, norm_hint};
const FieldTable kTcintSet{kTcint, 2, two_curve_defaults, tcint_hint};
const FieldTable kIdmserSet{kIdmser, 2, idmser_defaults, idmser_hint};
const FieldTable kCriterSet{kCriter, 2, criter_defaults, criter_hint};
const FieldTable kCopytoSet{kCopyto, 2, two_curve_defaults, copyto_hint};
const FieldTable kTcjoinSet{kTcjoin, 2, three_curve_defaults, tcjoin_hint};
const FieldTable kTcsubSet{kTcsub, 2, three_curve_defaults, tcsub_hint};
const FieldTable kPaseriSet{kPaseri, 2, paseri_defaults, paseri_hint};
const FieldTable kSmoothSet{kSmooth, 2, smooth_defaults, smooth_hint};
const FieldTable kTceditSet{kTcedit, 2, first_curve_and_one, tcedit_hint};
const FieldTable kTcinpSet{kTcinp, 2, first_curve_and_one, tcinp_hint};
// TCLIST has no hint function; the last member is left out and the fields are asked without an
// introduction.
const FieldTable kTclistSet{kTclist, 2, tclist_defaults};
const FieldTable kWmodifSet{kWmodif, 2, wmodif_defaults, wmodif_hint};
const FieldTable kTcfunSet{kTcfun, 2, tcfun_defaults, tcfun_hint};
const FieldTable kTcfrSet{kTcfr, 2, tcfr_defaults, tcfr_hint};
const FieldTable kTcrndSet{kTcrnd, 2, tcrnd_defaults, tcrnd_hint};
const FieldTable kTcdecSet{kTcdec, 2, tcdec_defaults, tcdec_hint};
// This number is 3 where the tables above have 2, because the dependent field is the label and its
// step needs the answer of field 2 first.
const FieldTable kTcsetSet{kTcset, 3, tcset_defaults, tcset_hint};

// A set has either a field table or a define function. COMPAR alone uses the function, because its
// labels and limits are worked out for each pair when the prompt starts.
const PromptSet kSets[] = {
    {"MOMENT", &kMomentSet}, {"FMOM", &kFmomSet},     {"NORM", &kNormSet},
    {"TCINT", &kTcintSet},   {"IDMSER", &kIdmserSet}, {"COMPAR", nullptr, compar_define},
    {"CRITER", &kCriterSet}, {"COPYTO", &kCopytoSet}, {"TCJOIN", &kTcjoinSet},
    {"TCSUB", &kTcsubSet},   {"PASERI", &kPaseriSet}, {"SMOOTH", &kSmoothSet},
    {"TCEDIT", &kTceditSet}, {"TCINP", &kTcinpSet},   {"TCLIST", &kTclistSet},
    {"WMODIF", &kWmodifSet}, {"TCFUN", &kTcfunSet},   {"TCFR", &kTcfrSet},
    {"TCRND", &kTcrndSet},   {"TCDEC", &kTcdecSet},   {"TCSET", &kTcsetSet},
};

// The steps are tied to their sets by name, so the spelling must match the entry in kSets. The
// other sets in that list have no step in this array.
const DependentSet kSteps[] = {{"COMPAR", compar_pairs}, {"TCSET", tcset_label}};

// The response families in one list each.
template <class T> std::vector<T> joined(std::initializer_list<std::span<const T>> families) {
    // Copies the entries family by family and keeps their order. The callers name T explicitly,
    // since it cannot be deduced from a braced list that mixes arrays and spans.
    std::vector<T> all;
    for (std::span<const T> f : families) all.insert(all.end(), f.begin(), f.end());
    return all;
}

} // namespace

std::span<const PromptSet> response_sets() {
    // The returned span points into this vector, so it has to be static; a plain local would be
    // destroyed on return. It is filled on the first call, and later calls return the same
    // entries.
    static const std::vector<PromptSet> all =
        joined<PromptSet>({kSets, result_shift_sets(), file_command_sets()});
    return all;
}
std::span<const DependentSet> response_steps() {
    // One family more than in response_sets: counted_field_steps contributes steps only and has no
    // list of sets beside it there.
    static const std::vector<DependentSet> all = joined<DependentSet>(
        {kSteps, result_shift_steps(), file_command_steps(), counted_field_steps()});
    return all;
}

} // namespace korvid::prompter
