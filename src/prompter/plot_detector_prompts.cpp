// Prompt sets of the response and marker plots, the detectors, picking, scale and grid.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "graphics/plot_state.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/graph_fields.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "shell/status_window.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Limits the detector number in detector_parameters and also sizes the label array there, which is
// indexed by parameter. Raising it for more detectors would therefore add empty label slots as
// well.
constexpr int32_t kDetectors = 10;
constexpr std::string_view kDofLabel = "DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,..";
constexpr std::string_view kZoneLabel = "Zone 1-Bound.Cond.,2-Result,3-Init.Cond.";
constexpr std::string_view kCurveLabel = "Select curve (2,3,...,10)";

// One count followed by ten curve indexes, matched by position with the eleven values in
// gtc_defaults.
constexpr std::array<FieldDef, 11> kGtc{{{"Number of curves for plotting"},
                                         {"Index of curve 1"},
                                         {"Index of curve 2"},
                                         {"Index of curve 3"},
                                         {"Index of curve 4"},
                                         {"Index of curve 5"},
                                         {"Index of curve 6"},
                                         {"Index of curve 7"},
                                         {"Index of curve 8"},
                                         {"Index of curve 9"},
                                         {"Index of curve 10"}}};
// The DOF field stands at position 4, and nfplot_defaults passes that number to dof_field. Moving
// the field means changing the call; the same tie holds for position 2 in PFPLOT and NID and
// position 1 in DETDOF.
constexpr std::array<FieldDef, 4> kNfplot{
    {{"first node", PickNode}, {"last node", PickNode}, {"increment"}, name_or_number(kDofLabel)}};
constexpr std::array<FieldDef, 3> kPfplot{
    {{kZoneLabel}, name_or_number(kDofLabel), {"Size (0-3)"}}};
constexpr std::array<FieldDef, 3> kTcp{{{kCurveLabel, PickTimeCurveColumn},
                                        {"0-line, <10-points, >10-line+points"},
                                        {"Color (0-black)"}}};

// The blank second field is a slot that detector_parameters redefines once the detector number is
// known.
constexpr std::array<FieldDef, 2> kDetdef{{{"Detector no."}, {""}}};
constexpr std::array<FieldDef, 6> kDetdof{{name_or_number("Source TEMP,CN,CD,CA"),
                                           {"Attenuation of media"},
                                           {"Attenuation multiplied by function"},
                                           {"Algorithm (1,2-VF,3,4-SR,5,6-TR)"},
                                           {"No.of detectors"},
                                           {""}}};
// Differs from kDetdof in field 1 alone, a function number in place of a DOF name or number. The
// next four fields must stay in the same order in both tables, because detector_shared fills them
// for both.
constexpr std::array<FieldDef, 6> kDetfun{{{"Response to a FUNCT no."},
                                           {"Attenuation of media"},
                                           {"Attenuation multiplied by function"},
                                           {"Algorithm (1,2-VF,3,4-SR,5,6-TR)"},
                                           {"No.of detectors"},
                                           {""}}};
constexpr std::array<FieldDef, 3> kDetplo{{{"Detector no."}, {"Last detector"}, {"step"}}};

// Serves both TCL and TCF, which ask for the same single curve.
constexpr std::array<FieldDef, 1> kTcl{{{kCurveLabel, PickTimeCurveColumn}}};
constexpr std::array<FieldDef, 2> kTclear{{{"First deleted column"}, {"Last deleted column"}}};
constexpr std::array<FieldDef, 3> kTcpxy{{{"Column of time (1,2,...,10)"},
                                          {"Column of value (1,2,...,10)"},
                                          {"0-line, <10-points, >10-line+points"}}};
constexpr std::array<FieldDef, 3> kTcpxym{{{"Column of time (1,2,...,10)"},
                                           {"Column of value (1,2,...,10)"},
                                           {"Column of marks (1,2,...,10)"}}};
constexpr std::array<FieldDef, 1> kEid{{{"1-Egroup,2-Rconst,3-Mprop,4-EPAR,5-geom,6-modify"}}};
constexpr std::array<FieldDef, 2> kNid{{{kZoneLabel}, name_or_number(kDofLabel)}};
// The axis labels are free text, so scale_defaults gives them default text and not a number.
constexpr std::array<FieldDef, 6> kScale{
    {{"xmin"}, {"xmax"}, {"ymin"}, {"ymax"}, free_text("Label X"), free_text("Label Y")}};
constexpr std::array<FieldDef, 3> kMagnif{
    {{"Scale (relative)"}, {"move horizontal (relative)"}, {"move vertical (relative)"}}};
constexpr std::array<FieldDef, 4> kGridon{
    {{"Origin X"}, {"Origin Y"}, {"Increment DX"}, {"Increment DY"}}};

void show_columns() { shell::SHOWTC(cmdline::kConsoleUnit); }

// Help lines, then the picture (none when empty), then the column list when asked for.
template <const std::string_view* Lines, size_t N, const std::string_view* Picture,
          bool Columns = false>
DefinitionEnd help(int32_t) {
    // Works as a template so that each command has its own function for the FieldTable, with its
    // text, picture and column option fixed at compile time. The column list comes last, directly
    // ahead of the prompt.
    for (size_t i = 0; i < N; ++i) hint(Lines[i]);
    if (!Picture->empty()) prompter_services().DIAGRA(*Picture);
    if (Columns) show_columns();
    return DefinitionEnd::Prompt;
}

constexpr std::string_view kNoPicture = "", kMeter = "$METER.BMP", kDetect = "$DETECT.BMP",
                           kDetrec = "$DETREC.BMP";
constexpr std::string_view kPfplotHelp[] = {
    " Calculates min/max values of selected DOF and displays it graphically in points PT",
    " Analog devices are attached to points connected with nodes by operation NMERGE."};
constexpr std::string_view kTcpHelp[] = {" Plot a time curve (add into existing graph)"};
constexpr std::string_view kDetdefHelp[] = {" Specify parameters for a collimated detector"};
constexpr std::string_view kDetdofHelp[] = {
    " Calculate responses of collimated detectors (integral of DOF across all elements).",
    " Attenuation is described as a user function. Results are in MOP.",
    " Algorithms View Factor, Single and Triple Ray can be selected",
    " (without and with the near source correction)."};
constexpr std::string_view kDetfunHelp[] = {
    " Calculate responses of collimated detectors (integral of specified FUNCTION).",
    " Attenuation is described as a user function. Results are in MOP.",
    " Algorithms View Factor, Single and Triple Ray can be selected."};
constexpr std::string_view kDetploHelp[] = {" Plot detectors"};
constexpr std::string_view kTclHelp[] = {" Plot intensity function Lambda(t)"};
constexpr std::string_view kTcfHelp[] = {" Plot integral distribution F(t)"};
constexpr std::string_view kTclearHelp[] = {" Delete selected columns of MOP"};
constexpr std::string_view kTcpxyHelp[] = {" Plot XY curve. X,Y are arbitrary selected columnsof "
                                           "observation points matrix. Use CLS to rescale."};
constexpr std::string_view kEidHelp[] = {
    " Information on elements selected by mouse (R-click terminates the operation)"};
constexpr std::string_view kNidHelp[] = {
    " Information on Nodes selected by mouse (R-click terminates the operation)"};
constexpr std::string_view kScaleHelp[] = {" Set range of X,Y in the window MODEL"};
constexpr std::string_view kMagnifHelp[] = {
    " Magnify and move range of X,Y in the window MODEL",
    " SCALE>1 increases range of axis (model appears smaller)",
    " MOVE>0 moves objects to the right or up"};
constexpr std::string_view kGridonHelp[] = {" Grid for PT/ND definition using mouse (GRIDOF ends)"};

#define KORVID_HELP(lines, picture) help<lines, std::size(lines), &picture>
// Passes kNoPicture, so a command that lists the columns through this macro shows no picture.
#define KORVID_HELP_COLUMNS(lines) help<lines, std::size(lines), &kNoPicture, true>

void gtc_defaults(int32_t) {
    // Offers ten curves with indexes 1 to 10 in order, so the count in field 1 agrees with the
    // number of indexes filled in.
    set_values({10.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f});
}
DefinitionEnd gtc_help(int32_t) {
    // The upper limit is formatted in two columns and completes the text as "i=2,...10".
    hint(" Time curves - automatic scale according to selected curves for plotting i=2,..." +
         fio::fmt("(I2)", 10));
    show_columns();
    return DefinitionEnd::Prompt;
}
// Here IKEY is the last node, not the first: an IKEY of 50 offers nodes 1 to 50 in steps of 1.
void nfplot_defaults(int32_t IKEY) {
    set_values({1.0f, float(IKEY), 1.0f});
    dof_field(4, clamped_remembered_dof());
}
void pfplot_defaults(int32_t IKEY) {
    // The 0 in the second place only holds the position so that 1 reaches the size field.
    // dof_field has to run after set_values, or this 0 would replace the remembered DOF.
    set_values({float(IKEY), 0.0f, 1.0f});
    dof_field(2, clamped_remembered_dof());
}
// Fields 2 and 3 start at 0, which their captions give as a line and the color black.
void first_curve(int32_t) { set_values({float(remembered().SourceCurve), 0.0f, 0.0f}); }

void detdef_defaults(int32_t IKEY) { set_values({float(IKEY)}); }
// The ten parameters of the detector named in field 1.
StepEnd detector_parameters(int32_t&) {
    static constexpr std::string_view kLabels[kDetectors] = {
        "Front X",   "Front Y",          "Front Z",       "Back X",
        "Back Y",    "Back Z",           "Apperture [m]", "View angle [degree]",
        "Range [m]", "Attenuation [1/m]"};
    PromptTable& t = prompt_table();
    const int32_t n = t.selectorValue;
    // A number above ten has no row to offer, so the step leaves the fields as they are and the
    // prompt goes on.
    if (n > kDetectors) return StepEnd::Continue;
    t.fieldCount = 11;
    // Parameter j goes into field j + 1, since field 1 holds the detector number. For detector 3,
    // field 2 offers Front X from DETTAB(3, 1) and field 11 offers Attenuation from DETTAB(3, 10);
    // hence the field count of 11.
    for (int32_t j = 1; j <= 10; ++j) t.define(j + 1, kLabels[j - 1], DETTAB(n, j));
    return StepEnd::Continue;
}

// Fills the first five fields that DETDOF and DETFUN have in common. The caller supplies field 1,
// a DOF or a function number, and the rest comes from the remembered detector settings. The blank
// sixth field gets no value.
void detector_shared(int32_t first) {
    const RememberedDefaults& m = remembered();
    set_values({float(first), m.DetectorAttenuation, float(m.DetectorAttenuationFunction),
                float(m.DetectorAlgorithm), float(m.DetectorCount)});
}
void detdof_defaults(int32_t) {
    const int32_t dof = clamped_remembered_dof();
    // The shared values go in first and dof_field then sets field 1 from the same DOF number, so
    // the two calls cannot disagree about the default.
    detector_shared(dof);
    dof_field(1, dof);
}
void detfun_defaults(int32_t) { detector_shared(remembered().FunctionIndex); }
// Offers the detectors from IKEY up to 10 in steps of 1; an IKEY of 4 covers detectors 4 to 10.
void detplo_defaults(int32_t IKEY) { set_values({float(IKEY), 10.0f, 1.0f}); }

void tcl_defaults(int32_t) { set_values({float(remembered().SourceCurve)}); }
// Accepting both defaults names the columns from IKEY through 10 for deletion, not a single
// column.
void tclear_defaults(int32_t IKEY) { set_values({float(IKEY), 10.0f}); }
// Pairs a time column with the one after it: an IKEY of 1 offers columns 1 and 2. The 0 in field 3
// selects a plain line.
void tcpxy_defaults(int32_t IKEY) { set_values({float(IKEY), float(IKEY + 1), 0.0f}); }
// Field 3 is a column of marks here, not a line style as in TCPXY, so its default is column 1 and
// not 0.
void tcpxym_defaults(int32_t IKEY) { set_values({float(IKEY), float(IKEY + 1), 1.0f}); }
void ikey_first(int32_t IKEY) { set_values({float(IKEY)}); }
void nid_defaults(int32_t IKEY) {
    // Only the zone is set here; the DOF in field 2 comes from dof_field, as in PFPLOT.
    set_values({float(IKEY)});
    dof_field(2, clamped_remembered_dof());
}
// The current view's range with margins of one per cent.
void scale_defaults(int32_t) {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // GRANGE returns the range through its last four arguments, in the order that set_values and
    // the first four captions use.
    graphics::GRANGE(0, 1, 1, xmin, xmax, ymin, ymax);
    set_values({xmin, xmax, ymin, ymax});
    PromptTable& t = prompt_table();
    t.set_default_text(5, "X");
    t.set_default_text(6, "Y");
}
// Scale 1 with no movement is the neutral setting, so accepting the defaults asks for no change of
// the range.
void magnif_defaults(int32_t) { set_values({1.0f, 0.0f, 0.0f}); }
void gridon_defaults(int32_t) { set_values({0.0f, 0.0f, 0.1f, 0.1f}); }
// Gives NFPLOT and TCPXYM a callback that goes straight to the prompt without any text.
DefinitionEnd no_help(int32_t) { return DefinitionEnd::Prompt; }

const FieldTable kGtcSet{kGtc, 2, gtc_defaults, gtc_help};
const FieldTable kNfplotSet{kNfplot, 2, nfplot_defaults, no_help};
const FieldTable kPfplotSet{kPfplot, 2, pfplot_defaults, KORVID_HELP(kPfplotHelp, kMeter)};
const FieldTable kTcpSet{kTcp, 2, first_curve, KORVID_HELP_COLUMNS(kTcpHelp)};
const FieldTable kDetdefSet{kDetdef, 2, detdef_defaults, KORVID_HELP(kDetdefHelp, kDetect)};
const FieldTable kDetdofSet{kDetdof, 6, detdof_defaults, KORVID_HELP(kDetdofHelp, kDetrec)};
const FieldTable kDetfunSet{kDetfun, 6, detfun_defaults, KORVID_HELP(kDetfunHelp, kDetrec)};
const FieldTable kDetploSet{kDetplo, 2, detplo_defaults, KORVID_HELP(kDetploHelp, kNoPicture)};
const FieldTable kTclSet{kTcl, 2, tcl_defaults, KORVID_HELP_COLUMNS(kTclHelp)};
// Shares captions and defaults with TCL; the help text is the only difference between the two
// tables.
const FieldTable kTcfSet{kTcl, 2, tcl_defaults, KORVID_HELP_COLUMNS(kTcfHelp)};
const FieldTable kTclearSet{kTclear, 2, tclear_defaults, KORVID_HELP(kTclearHelp, kNoPicture)};
const FieldTable kTcpxySet{kTcpxy, 2, tcpxy_defaults, KORVID_HELP_COLUMNS(kTcpxyHelp)};
const FieldTable kTcpxymSet{kTcpxym, 2, tcpxym_defaults, no_help};
const FieldTable kEidSet{kEid, 2, ikey_first, KORVID_HELP(kEidHelp, kNoPicture)};
const FieldTable kNidSet{kNid, 2, nid_defaults, KORVID_HELP(kNidHelp, kNoPicture)};
const FieldTable kScaleSet{kScale, 2, scale_defaults, KORVID_HELP(kScaleHelp, kNoPicture)};
const FieldTable kMagnifSet{kMagnif, 2, magnif_defaults, KORVID_HELP(kMagnifHelp, kNoPicture)};
const FieldTable kGridonSet{kGridon, 2, gridon_defaults, KORVID_HELP(kGridonHelp, kNoPicture)};

#undef KORVID_HELP
#undef KORVID_HELP_COLUMNS

// DETDEF is listed here for its first field and again in kSteps for the ten parameters that
// follow. The command word must be spelled the same in both lists for the two stages to belong
// together.
const PromptSet kSets[] = {
    {"GTC", &kGtcSet},       {"NFPLOT", &kNfplotSet}, {"PFPLOT", &kPfplotSet},
    {"TCP", &kTcpSet},       {"DETDEF", &kDetdefSet}, {"DETDOF", &kDetdofSet},
    {"DETFUN", &kDetfunSet}, {"DETPLO", &kDetploSet}, {"TCL", &kTclSet},
    {"TCF", &kTcfSet},       {"TCLEAR", &kTclearSet}, {"TCPXY", &kTcpxySet},
    {"TCPXYM", &kTcpxymSet}, {"EID", &kEidSet},       {"NID", &kNidSet},
    {"SCALE", &kScaleSet},   {"MAGNIF", &kMagnifSet}, {"GRIDON", &kGridonSet},
};
// The counted steps of GTC, DETDOF and DETFUN are the counted-field family's.
const DependentSet kSteps[] = {
    {"DETDEF", detector_parameters},
};

} // namespace

std::span<const PromptSet> plot_detector_sets() { return kSets; }
// Returned separately from the sets because these functions run after a selector field has a
// value, whereas the sets describe the fields known from the start.
std::span<const DependentSet> plot_detector_steps() { return kSteps; }

} // namespace korvid::prompter
