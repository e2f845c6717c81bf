// Prompt sets of result loading, response shifts, time range, FFT operations and the tail,
// regression, clipping, zeroing and background corrections of a response.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "core/unit_numbers.hpp"
#include "graphics/axes.hpp"
#include "graphics/picture_switching.hpp"
#include "platform/fio/format.hpp"
#include "platform/winshell/winshell.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "prompter/response_hooks.hpp"
#include "shell/status_window.hpp"

#include <array>

namespace korvid::prompter {

using namespace korvid::core;

// Supplies the prompts for commands that load results and shift, filter or correct response
// curves. kSets ties each command name to a FieldTable, which joins the field labels with one
// function that fills in default values and one that prints hints. Curve numbers come from
// remembered(), so the curve commands offer the same source and target. Only TCFFT has a further
// step: tcfft_operation redefines the remaining fields in the shared prompt table once the
// operation is known. The replaceable hooks live in one function-local static, built on the first
// call; of these, TCYSHF reads GtdAverageLevel.
ResponseHooks& response_hooks() {
    static ResponseHooks hooks = [] {
        ResponseHooks h;
        h.GtdAverageLevel = [] { return 0.0f; };
        h.ReadFileName = [] { return std::string(); };
        return h;
    }();
    return hooks;
}

// Assigns into the existing object, so a reference taken earlier from response_hooks() stays valid
// and sees the defaults again. With the level back at 0, TCYSHF offers a zero increment.
void reset_response_hooks() {
    response_hooks().GtdAverageLevel = [] { return 0.0f; };
    response_hooks().ReadFileName = [] { return std::string(); };
}

namespace {

using core::units::kModelWindow;

constexpr std::array<FieldDef, 1> kLoadTime{{{"Results from time [s]"}}};
// The source field carries PickTimeCurveColumn and the modified field does not. Both definitions
// are shared by the three shift tables, so a change here reaches TCYSHF, TCXSHF and TCOSHF alike.
constexpr FieldDef kSourceCurve{"Index of source curve (2,3,...)", PickTimeCurveColumn};
constexpr FieldDef kModifiedCurve{"Index of modified curve (2,3,...)"};
constexpr std::array<FieldDef, 3> kTcyshf{
    {kSourceCurve, kModifiedCurve, {"Shift vertically by increment"}}};
constexpr std::array<FieldDef, 3> kTcxshf{
    {kSourceCurve, kModifiedCurve, {"Time Shift by increment"}}};
constexpr std::array<FieldDef, 4> kTcoshf{
    {kSourceCurve, kModifiedCurve, {"Time shift"}, {"Vertical Shift"}}};
constexpr std::array<FieldDef, 2> kTcend{
    {{"Initial time for all curves"}, {"Maximum time for all curves"}}};
// Fields 2 to 7 have blank labels because their meaning depends on the operation entered in field
// 1; tcfft_operation fills them in. Seven is the size of the largest case, operation 1. Fields 2
// to 4 hold curve columns in each operation, so the picker can be fixed here.
constexpr std::array<FieldDef, 7> kTcfft{{{"E=Y/X (1),Y=E*X (2),Rxy=x*y (3), Filter(4)"},
                                          {"", PickTimeCurveColumn},
                                          {"", PickTimeCurveColumn},
                                          {"", PickTimeCurveColumn},
                                          {""},
                                          {""},
                                          {""}}};

constexpr FieldDef kSelectSource{"Select source curve (=2,3,...)", PickTimeCurveColumn};
constexpr FieldDef kCorrected{"Corrected curve (=2,3,...)"};
constexpr FieldDef kCurve{"Index of curve (=2,3,...)", PickTimeCurveColumn};
constexpr FieldDef kBgrSource{"Source curve (curve index 2,3,...)", PickTimeCurveColumn};
constexpr FieldDef kBgrCorrected{"corrected curve (index 2,3,...)"};
constexpr std::array<FieldDef, 3> kTail{
    {kSelectSource, kCorrected, {"Tail: 1-exp(t), 2-t.exp(t), 3-A/t^3"}}};
// The label names codes 0 to 2 only; tcreg_context prints the longer list of functions.
constexpr std::array<FieldDef, 3> kTcreg{
    {kSelectSource, kCorrected, {"Regr.funct.: 0-any, 1-exp, 2-doubl.exp"}}};
constexpr std::array<FieldDef, 1> kTclip{{kCurve}};
constexpr std::array<FieldDef, 2> kTczeri{{kCurve, {"Time of first nonzero value"}}};
constexpr std::array<FieldDef, 2> kTcbgr{{kBgrSource, kBgrCorrected}};
constexpr std::array<FieldDef, 5> kTrcor{{kBgrSource,
                                          kBgrCorrected,
                                          {"RC or volume of detector"},
                                          {"No.of Laguerre functions in serie"},
                                          {"noise filtering (1), without filter (0)"}}};

// Curve numbers are remembered as integers but set_values is given floats, hence the conversion
// here and in second_curve.
float first_curve() { return float(remembered().SourceCurve); }
float second_curve() { return float(remembered().TargetCurve); }
void show_columns() { shell::SHOWTC(cmdline::kConsoleUnit); }

void time_default(int32_t) { set_values({TIME()}); }
// Sets the first three fields in table order: source, corrected or modified curve, then the value
// that differs between commands.
void two_curves_and(float third) { set_values({first_curve(), second_curve(), third}); }
// The default increment is the negated level, so that adding it brings that level to zero: a level
// of 0.25 gives -0.25. A zero level is handled apart, since negating it would give a negative
// zero.
void tcyshf_defaults(int32_t) {
    const float level = response_hooks().GtdAverageLevel();
    two_curves_and(level != 0.0f ? -level : 0.0f);
}
// Serves TCXSHF, with three fields, and TCOSHF, with four; the last value has a field only in
// TCOSHF. For TCXSHF the zero shift is also the value that its hint describes as asking for the
// mouse.
void shift_defaults(int32_t) { set_values({first_curve(), second_curve(), 0.0f, 0.0f}); }
// Equal times are the mouse case described in tcend_hint, so accepting both zeros selects the
// range by mouse.
void tcend_defaults(int32_t) { set_values({0.0f, 0.0f}); }
// Only field 1 gets a value here. The defaults of the later fields depend on the operation and are
// passed to define in tcfft_operation.
void tcfft_defaults(int32_t) { set_values({float(remembered().TcfftOperation)}); }
// Code 1 is the exponential tail with the background subtracted automatically, as tail_hint
// explains; the negative codes are for data already freed of background.
void tail_defaults(int32_t) { two_curves_and(1.0f); }
void tcreg_defaults(int32_t) { two_curves_and(0.0f); }
void one_curve_defaults(int32_t) { set_values({first_curve()}); }
// Zero as the time stands for picking it by mouse, as tczeri_hint tells the user.
void tczeri_defaults(int32_t) { set_values({first_curve(), 0.0f}); }
void tcbgr_defaults(int32_t) { set_values({first_curve(), second_curve()}); }
// Values follow the order of kTrcor: two curves, RC or volume 0, 20 Laguerre functions, and noise
// filtering off.
void trcor_defaults(int32_t) { set_values({first_curve(), second_curve(), 0.0f, 20.0f, 0.0f}); }

// The history file named while nothing is typed yet.
void history_hint(std::string_view tail) {
    // Items are compared with the fields of the current table: with fieldCount 1, an ItemCount()
    // of 0 prints the line and 1 suppresses it. The problem name is trimmed so that the suffix
    // joins it without blanks, for example RUN1.OUT.
    if (ItemCount() < prompt_table().fieldCount)
        hint(" Read data from " + ProblemName.trimmed() + std::string(tail));
}
DefinitionEnd ltn_hint(int32_t) {
    history_hint(".OUT file (time history DOF)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd lte_hint(int32_t) {
    history_hint(".TEP file (time history of element parameters)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcyshf_hint(int32_t) {
    // The hook is asked again here, separately from tcyshf_defaults. Both use the same test
    // against zero, and they must stay in step, or the text would describe a default other than
    // the one in the field.
    const float level = response_hooks().GtdAverageLevel();
    hint(" Vertical shift of a time curve by a specified increment.");
    if (level != 0.0f) {
        hint(" New zero level can be located by mouse, if the INCREMENT=0.");
        hint(" Default increment has been calculated by GTD operation." +
             fio::fmt("(E11.3)", level));
    } else {
        hint(" New zero level can be located by mouse, if the INCREMENT=0 (default).");
    }
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcxshf_hint(int32_t) {
    hint(" Time shift of a time curve by a specified increment.");
    hint(" New time origin can be located by mouse, if the INCREMENT=0.");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcoshf_hint(int32_t) {
    hint(" New origin of a time curve (vertical and horizontal shifts).");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcend_hint(int32_t) {
    hint(" New time range for observation matrix.");
    hint(" If the initial and final times equals (e.g.zero), mouse is activated.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcfft_hint(int32_t) {
    hint(" FFT: Noise filtering,deconvolution (Y/X),convolution (E*X) or cross-correlation "
         "(X*Y).");
    hint(" No.of Fourier coefficients is given by number of points (" + fio::fmt("(I4)", NTC()) +
         ") and will be rounded to");
    hint(" nearest power of two. Smoothing is ensured by erasing Fourier coefs of high "
         "frequencies.");
    show_columns();
    return DefinitionEnd::Prompt;
}

// The fields of the operation chosen in field 1, from the remembered columns.
StepEnd tcfft_operation(int32_t&) {
    // This is the live table, so changes to fieldCount and the labels take effect in place.
    PromptTable& t = prompt_table();
    const RememberedDefaults& m = remembered();
    // The three columns are roles, not positions. With X=2, Y=3 and E=4, operation 1 offers 2, 3,
    // 4, while operation 2 offers 2, 4, 3, because there E is an input and Y the result.
    const float x = float(m.ColumnX), y = float(m.ColumnY), e = float(m.ColumnE);
    constexpr std::string_view kSmoothing = "High frequencies supression (0 - 1)";
    switch (t.selectorValue) {
    // Operation 1 uses all seven fields and sets no fieldCount, so it relies on the count of
    // kTcfft still being in place.
    case 1:
        t.define(2, "Stimulus function X (2,..,10)", x);
        t.define(3, "Response function Y (2,..,10)", y);
        t.define(4, "Resulting impulse response E=Y/X (2,..,10)", e);
        t.define(5, kSmoothing, m.TcfftSmoothing);
        t.define(6, "Assumed impulse response (N-mix)", float(m.TcfftAssumedMixers));
        t.define(7, "Weight of assumed model (>0)", m.TcfftModelWeight);
        break;
    case 2:
        // Drops fields 6 and 7, which describe the assumed model and belong to operation 1 only.
        t.fieldCount = 5;
        t.define(2, "Stimulus function X (2,..,10)", x);
        t.define(3, "Impulse response  E (2,..,10)", e);
        t.define(4, "Resulting response Y=E*X (2,..,10)", y);
        t.define(5, kSmoothing, m.TcfftSmoothing);
        break;
    case 3:
        t.fieldCount = 5;
        t.define(2, "Function X (2,3,...,10)", x);
        t.define(3, "Function Y (2,3,...,10)", y);
        t.define(4, "Cross-correlation Rxy=X*Y (2,..,10)", e);
        t.define(5, kSmoothing, m.TcfftSmoothing);
        break;
    // Takes operation 4 and also every number outside 1 to 3, so an unexpected entry is prompted
    // as filtering.
    default:
        t.fieldCount = 4;
        t.define(2, "Noised function X (2,3,...,10)", x);
        t.define(3, "Filtered function Y (2,3,...,10)", e);
        // The smoothing value moves up to field 4, since filtering has one input and one output
        // column. Its label has a wider range than kSmoothing because negative levels select the
        // Wiener filter.
        t.define(4, "Smoothing level (-1 Wiener,...,1)", m.TcfftSmoothing);
        hint(" Smoothing level <0 activate Wiener filter, value 1 activates interactive PSD "
             "cutoff");
        break;
    }
    return StepEnd::Continue;
}

DefinitionEnd tail_hint(int32_t) {
    hint(" Replace tail of a time curve by exponential or power function.");
    hint(" Parametr Tail -1,-2,-3 assumes that the background has been subtracted,");
    hint(" while the parameter Tail=1,2,3 subtracts the background automatically.");
    hint(" Range of points used for function approximation is specified by mouse (R-click "
         "quits).");
    show_columns();
    prompter_services().DIAGRA("$tail.BMP");
    return DefinitionEnd::Prompt;
}
// The regression's points are picked in the MODEL window, so its axes and picture are drawn
// first.
DefinitionEnd tcreg_context(int32_t) {
    // The window is made active before the drawing calls, which are given no window themselves.
    // Unlike the plain hint functions, this one changes the active window and redraws the picture
    // each time it runs.
    winshell::set_active(kModelWindow);
    graphics::GMFAXE(1, 7, 15);
    graphics::PLOTAL();
    hint(" Nonlinear regression of a part of time curve. Regression functions: 0-any,");
    hint(" 1-exp,2-double exp,3-Gauss,4-rational,6-series,7-ADM(open-open),8-ADM(close-open).");
    hint(" Range of points used for function approximation is specified by mouse (R-click "
         "quits).");
    prompter_services().DIAGRA("$TCREG.BMP");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tclip_hint(int32_t) {
    hint(" Clipping a time curve to positive values only");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tczeri_hint(int32_t) {
    hint(" Fill zero values into initial part of a time curve up to a specified time.");
    hint(" If you specify zero as an initial time,mouse will be activated for the time "
         "specification.");
    show_columns();
    return DefinitionEnd::Prompt;
}
DefinitionEnd tcbgr_hint(int32_t) {
    hint(" Raising background subtraction. This correction finds the initial and ");
    hint(" the final level automatically and calculates undisturbed response by iterative "
         "solution");
    hint(" of integral equation. Check convergency in the window LIST.");
    show_columns();
    prompter_services().DIAGRA("$tcbgr.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd trcor_hint(int32_t) {
    hint(" Correction to integration constant RC of integrator, or to a finite");
    hint(" volume od detector. The correction makes use of Laguerre functions expansion");
    hint(" which can be used for noise filtering too (optionally),");
    show_columns();
    prompter_services().DIAGRA("$trcor.BMP");
    return DefinitionEnd::Prompt;
}

// LTN and LTE share the field and the TIME() default and differ only in the history file that
// their hint names.
const FieldTable kLtnSet{kLoadTime, 2, time_default, ltn_hint};
const FieldTable kLteSet{kLoadTime, 2, time_default, lte_hint};
const FieldTable kTcyshfSet{kTcyshf, 2, tcyshf_defaults, tcyshf_hint};
const FieldTable kTcxshfSet{kTcxshf, 2, shift_defaults, tcxshf_hint};
const FieldTable kTcoshfSet{kTcoshf, 2, shift_defaults, tcoshf_hint};
const FieldTable kTcendSet{kTcend, 2, tcend_defaults, tcend_hint};
const FieldTable kTcfftSet{kTcfft, 2, tcfft_defaults, tcfft_hint};
const FieldTable kTailSet{kTail, 2, tail_defaults, tail_hint};
const FieldTable kTcregSet{kTcreg, 2, tcreg_defaults, tcreg_context};
const FieldTable kTclipSet{kTclip, 2, one_curve_defaults, tclip_hint};
const FieldTable kTczeriSet{kTczeri, 2, tczeri_defaults, tczeri_hint};
const FieldTable kTcbgrSet{kTcbgr, 2, tcbgr_defaults, tcbgr_hint};
const FieldTable kTrcorSet{kTrcor, 2, trcor_defaults, trcor_hint};

// A command is found through its name here, so a new FieldTable needs an entry as well. The
// entries point at the tables above, which live as long as the program.
const PromptSet kSets[] = {
    {"LTN", &kLtnSet},       {"LTE", &kLteSet},       {"TCYSHF", &kTcyshfSet},
    {"TCXSHF", &kTcxshfSet}, {"TCOSHF", &kTcoshfSet}, {"TCEND", &kTcendSet},
    {"TCFFT", &kTcfftSet},   {"TAIL", &kTailSet},     {"TCREG", &kTcregSet},
    {"TCLIP", &kTclipSet},   {"TCZERI", &kTczeriSet}, {"TCBGR", &kTcbgrSet},
    {"TRCOR", &kTrcorSet},
};

// The name must match the TCFFT entry in kSets, as it is what links the step to its command.
const DependentSet kSteps[] = {{"TCFFT", tcfft_operation}};

} // namespace

// Both spans view static arrays, so callers may keep them without copying.
std::span<const PromptSet> result_shift_sets() { return kSets; }
std::span<const DependentSet> result_shift_steps() { return kSteps; }

} // namespace korvid::prompter
