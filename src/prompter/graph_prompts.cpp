// Prompt sets of the list commands and of the curve, surface, element, pipe, field, grid,
// function and time-history graphs.
#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "prompter/definitions.hpp"
#include "prompter/graph_fields.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace korvid::prompter {

using namespace korvid::core;

void dof_field(int32_t k, int32_t index) {
    PromptTable& t = prompt_table();
    // The number is stored as given and only the name below is limited. Index 45 keeps the value
    // 45 but shows name 30, and index 0 shows name 1.
    t.field(k).value = float(index);
    // The names stop at 30: a larger index shows the last one rather than reading past them.
    t.set_default_text(k, dof_name(std::clamp(index, 1, 30)));
}

void epar_field(int32_t k, int32_t index) {
    PromptTable& t = prompt_table();
    t.field(k).value = float(index);
    // Same split as in dof_field: the value keeps the caller's index, while the name lookup stays
    // within 1 to kEparNames.
    t.set_default_text(k, epar_name(std::clamp(index, 1, kEparNames)));
}

int32_t clamped_remembered_dof() {
    // This must be a reference. With a copy, the clamp below would correct only the returned
    // number and the remembered index would stay out of range.
    int32_t& d = remembered().CurrentDof;
    d = std::clamp(d, 1, 30);
    return d;
}

std::string job_file(std::string_view extension) {
    // Trimming comes first, or blanks padding the name would end up between it and the extension.
    return ProblemName.trimmed() + std::string(extension);
}

namespace {

constexpr std::string_view kLabelX = "Label X", kLabelY = "Label Y";
// Shared by GPIPE, GRAPH and GVEL, so the choices read the same in all three.
constexpr std::string_view kValueSet = "1-Bound.Cond.,2-result,3-Init.Cond.";

// The first two fields can be picked as elements; the last takes either an index or a parameter
// name.
constexpr std::array<FieldDef, 4> kEplist{{{"first element", PickElement},
                                           {"last element", PickElement},
                                           {"increment"},
                                           name_or_number("index/name of parameter")}};
constexpr std::array<FieldDef, 1> kDoflis{{{"1-Bound.Cond.,2-result,3-Init.Cond.,4-temporary"}}};
constexpr std::array<FieldDef, 1> kVarl{{{"Only list of variabs=0, with comments =1"}}};
constexpr std::array<FieldDef, 4> kGcr{{{"Curve"},
                                        name_or_number("DOF:TEMP,PRES,..."),
                                        {"1-Bound.Cond.,2-Result,3-Init.Cond."},
                                        {"Font height (pix)"}}};
constexpr std::array<FieldDef, 3> kGfcr{{{"Curve"}, {"Index of function"}, {"Font height (pix)"}}};
constexpr std::array<FieldDef, 4> kGfsf{
    {{"Surface"}, {"Index of function"}, {"Minimum"}, {"Maximum"}}};
constexpr std::array<FieldDef, 5> kGe{
    {name_or_number("Element parameter (name)"), {"Xmin"}, {"Xmax"}, {"Ymin"}, {"Ymax"}}};
// Four value fields come first and the two axis labels last, so gpipe_defaults passes four numbers
// and then sets the texts of fields 5 and 6.
constexpr std::array<FieldDef, 6> kGpipe{{name_or_number("DOF:Temp,Pres,Cn,Ux,Uy,Rz,Volt"),
                                          {kValueSet},
                                          {"Thickness [1-4]"},
                                          {"Font height (pix)"},
                                          free_text(kLabelX),
                                          free_text(kLabelY)}};
// The axis labels are fields 11 and 12 here; graph_defaults uses those numbers directly, so a
// field added before them has to shift both.
constexpr std::array<FieldDef, 12> kGraph{
    {name_or_number("DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,.."),
     {kValueSet},
     {"Xmin"},
     {"Xmax"},
     {"Ymin"},
     {"Ymax"},
     {"Plot Mesh (>0)"},
     {"Value-min"},
     {"Value-max"},
     {"Font height [pixels]"},
     free_text(kLabelX),
     free_text(kLabelY)}};
// There is no DOF field at the front and no value range, so the axis labels move up to fields 9
// and 10.
constexpr std::array<FieldDef, 10> kGvel{{{kValueSet},
                                          {"Xmin"},
                                          {"Xmax"},
                                          {"Ymin"},
                                          {"Ymax"},
                                          {"Plot Mesh (>0)"},
                                          {"Step"},
                                          {"Font height (pixels)"},
                                          free_text(kLabelX),
                                          free_text(kLabelY)}};
// STREAMN uses all five fields and STREAM only the first two, so the node fields must stay at the
// end.
constexpr std::array<FieldDef, 5> kStream{
    {{"Time step"}, {"No of time steps"}, {"First node"}, {"Last node"}, {"step node"}}};
constexpr std::array<FieldDef, 1> kTgrid{{{"Index of time step"}}};
constexpr std::array<FieldDef, 4> kAgrid{{{"Index of FIRST time step"},
                                          {"Index of LAST time step"},
                                          {"minimum value"},
                                          {"maximum value"}}};
constexpr std::array<FieldDef, 4> kGrafun{
    {{"Index of function (-10:50)"}, {"Range X from"}, {"to"}, {"Font height (pix)"}}};
constexpr std::array<FieldDef, 1> kGratim{{name_or_number("Recorded parameter TEMP,UX,...")}};
constexpr std::array<FieldDef, 1> kGratel{{name_or_number("Recorded parameter ENA,ERE,...")}};

// The time-history tables: field 1 and 2, then nine pairs built by the definition.
constexpr FieldDef kPair{""};
// N is the full field count. Two fields are named here and the other N - 2 get an empty label
// until history_pairs writes them; with N = 20 that leaves 18 fields, or nine pairs.
template <size_t N> constexpr std::array<FieldDef, N> history(FieldDef first, FieldDef second) {
    std::array<FieldDef, N> a{};
    // The fill has to come before the two assignments, or it would wipe the named fields.
    a.fill(kPair);
    a[0] = first;
    a[1] = second;
    return a;
}
// The size 20 matches history_pairs, whose last pair ends at field 2 * 9 + 2. The two numbers must
// change together.
constexpr auto kCtn =
    history<20>(name_or_number("Recorded parameter TEMP,UX,..."), {"Number of nodes"});
constexpr auto kCte =
    history<20>(name_or_number("Recorded parameter ETX,..."), {"Number of elements"});

// Preview and help lines only when the typed line leaves fields to ask.
void preview_and_hints(int32_t mode, std::initializer_list<std::string_view> lines) {
    // The count is compared with the table in use, so that table must already be loaded. A count
    // equal to the field count is enough to skip both the drawing and the hints.
    if (ItemCount() >= prompt_table().fieldCount) return;
    prompter_services().DRAWE(mode);
    // The lines are only viewed during this call; nothing is kept from the list.
    for (std::string_view l : lines) hint(l);
}

void eplist_defaults(int32_t IKEY) {
    set_values({1.0f, float(IKEY), 1.0f});
    // A stored parameter of 0 or less becomes 1 before it is offered. This cannot be left to
    // epar_field, which limits the name but not the number.
    epar_field(4, std::max(prompt_table().GraphElementParameter, 1));
}
DefinitionEnd eplist_hint(int32_t) {
    hint(" Element parameter list (EQ-flowrate,ERE-Re,ETAU-stress,EII-invariant,EFOUL-fouling,"
         "EPOWER,");
    hint(" ENA-alpha stress,ENB-beta stress,EMA-alpha moment,EMISE-von Mises...)");
    return DefinitionEnd::Prompt;
}
// By the label, 2 selects the results.
void doflis_defaults(int32_t) { set_values({2.0f}); }
DefinitionEnd doflis_hint(int32_t) {
    hint(" Calculate and display min/max DOF-values");
    return DefinitionEnd::Prompt;
}
// Used by VARL and TGRID, whose single field takes IKEY unchanged, zero included.
void ikey_first(int32_t IKEY) { set_values({float(IKEY)}); }

void gcr_defaults(int32_t IKEY) {
    // An IKEY below 1 is offered as curve 1. The 0 in second place only holds the position of the
    // DOF field, which the next line fills.
    set_values({float(std::max(IKEY, 1)), 0.0f, 2.0f, 12.0f});
    // Must follow set_values, which would otherwise put the 0 over the DOF index. The clamp keeps
    // number and name in step, since the index is already within 1 to 30.
    dof_field(2, clamped_remembered_dof());
}
DefinitionEnd gcr_hint(int32_t) {
    preview_and_hints(2, {" Graph XY - selected DOF along selected CURVE"});
    return DefinitionEnd::Prompt;
}
void gfcr_defaults(int32_t IKEY) {
    // IKEY goes in as it is, without the lower limit of 1 that gcr_defaults applies.
    set_values({float(IKEY), float(remembered().FunctionIndex), 12.0f});
}
DefinitionEnd gfcr_hint(int32_t) {
    preview_and_hints(2, {" Graph XY - user function along selected CURVE. You can use function",
                          " DOF(name,zone,x,y,z) or EPA(name,x,y,z) in expression, if the BOX "
                          "operation has been done."});
    return DefinitionEnd::Prompt;
}
void gfsf_defaults(int32_t IKEY) {
    // The range of values for the isolines starts as 0 to 1.
    set_values({float(IKEY), float(remembered().FunctionIndex), 0.0f, 1.0f});
}
DefinitionEnd gfsf_hint(int32_t) {
    // Surface graphs ask for preview mode 3, while the two curve graphs use mode 2.
    preview_and_hints(3, {" Isolines of user function on selected SURFACE. You can use function",
                          " DOF(name,zone,x,y,z) or EPA(name,x,y,z) in expression, if the BOX "
                          "operation has been done."});
    return DefinitionEnd::Prompt;
}

void ge_defaults(int32_t) {
    // The leading 0 is again a place for the parameter, written by the next line; the zeros for
    // the X and Y limits remain.
    set_values({0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    epar_field(1, std::max(prompt_table().GraphElementParameter, 1));
}
// The calculated parameters of every kind on one line; a name that several kinds have is
// listed once for each.
DefinitionEnd ge_hint(int32_t) {
    (void)fio::write_text(cmdline::kConsoleUnit, " Graph of element parameters:");
    // Counts names over all element kinds, so the closing message depends on the whole listing and
    // not on the last kind.
    int32_t written = 0;
    for (int32_t kind = 1; kind <= kElementKinds; ++kind) {
        // The stored count is limited before it bounds the loop. A negative count gives 0 and
        // skips the kind, and one above kEparColumns is cut so that KEPF and the name lookup are
        // not asked for a column beyond the last.
        const int32_t count = std::clamp(NEPK(kind), 0, kEparColumns);
        for (int32_t c = 1; c <= count; ++c) {
            // Only columns with a positive entry are listed; the others are passed over without a
            // gap in the output.
            if (KEPF(kind, c) <= 0) continue;
            const std::string name(epar_column_name(kind, c));
            (void)fio::write_text(cmdline::kConsoleUnit, " " + name + " ");
            ++written;
        }
    }
    (void)fio::write_line(cmdline::kConsoleUnit,
                          written == 0 ? " Sorry no paramater has been calculated." : "");
    // The names were written as text without ending the line, so the write_line above closes it:
    // with an empty string when names were listed, or with the message when there were none.
    return DefinitionEnd::Prompt;
}

void gpipe_defaults(int32_t IKEY) {
    // The second value is the remembered choice of value set, also used by GRAPH and GVEL.
    // Thickness starts at 2 and font height at 12.
    set_values({0.0f, float(remembered().ValueZone), 2.0f, 12.0f});
    // IKEY is a DOF index here, not a curve or element. It is raised to at least 1, and it
    // replaces the 0 set just before.
    dof_field(1, std::max(IKEY, 1));
    PromptTable& t = prompt_table();
    t.set_default_text(5, "X [m]");
    t.set_default_text(6, "Y [m]");
}
DefinitionEnd gpipe_hint(int32_t) {
    hint(" Graph 1D (Pipes,Heat exchangers,Shells)- selected degree of freedom visualised in "
         "colours.");
    prompter_services().DIAGRA("$GD1.BMP");
    return DefinitionEnd::Prompt;
}

void graph_defaults(int32_t IKEY) {
    // Ten numbers are given for twelve fields, since the last two are texts and get their defaults
    // below.
    set_values({0.0f, float(remembered().ValueZone), 0, 0, 0, 0, 0, 0, 0, 0});
    dof_field(1, std::max(IKEY, 1));
    PromptTable& t = prompt_table();
    t.set_default_text(11, "X-or axis");
    t.set_default_text(12, "Y-or radius");
}
DefinitionEnd graph_hint(int32_t) {
    hint(" Graph 2D - contours of selected degree of freedom");
    prompter_services().DIAGRA("$GD2.BMP");
    return DefinitionEnd::Prompt;
}
void gvel_defaults(int32_t) {
    // Eight numbers fill the value fields, ending with step 3 and font height 12; fields 9 and 10
    // are texts.
    set_values({float(remembered().ValueZone), 0, 0, 0, 0, 0, 3.0f, 12.0f});
    PromptTable& t = prompt_table();
    t.set_default_text(9, "X-or axis");
    t.set_default_text(10, "Y-or radius");
}
DefinitionEnd gvel_hint(int32_t) {
    hint(" Velocities Vx,Vx - arrows");
    return DefinitionEnd::Prompt;
}
void stream_defaults(int32_t) {
    // The step is a tenth of DT() and the count ten times STEP(), so the product stays DT() times
    // STEP(). With DT 0.5 and STEP 20 the set offers 200 steps of 0.05, a total of 10. The last
    // three values cover all nodes from 1 to ND() and matter to STREAMN, because the STREAM table
    // has no node fields.
    set_values({DT() / 10.0f, float(10 * STEP()), 1.0f, float(ND()), 1.0f});
}
// Kept in one place because both streamline commands print it after their own line.
constexpr std::string_view kBoxReminder =
    " Do not forget the BOX command, hich has had to be executed previously.";
DefinitionEnd stream_hint(int32_t) {
    hint(" Plot streamlines starting from points specified by mouse (L-click, R-click ends).");
    hint(kBoxReminder);
    return DefinitionEnd::Prompt;
}
DefinitionEnd streamn_hint(int32_t) {
    hint(" Plot streamlines starting from selected nodes.");
    hint(kBoxReminder);
    return DefinitionEnd::Prompt;
}

DefinitionEnd tgrid_hint(int32_t) {
    hint(" TGRID-Contours of results calculated on an auxilliary rectangular grid");
    hint(" Data from file $T000i.OUT.");
    return DefinitionEnd::Prompt;
}
// First and last step are both 1, so accepting the defaults covers a single time step, with values
// from 0 to 300.
void agrid_defaults(int32_t) { set_values({1.0f, 1.0f, 0.0f, 300.0f}); }
DefinitionEnd agrid_hint(int32_t) {
    hint(" AGRID-animated results calculated by ADI method on an auxilliary rectangular grid");
    hint(" Data from $Txxxx.OUT.");
    return DefinitionEnd::Prompt;
}
// Offers function -1 over X from 0 to 1 with font height 12; neither IKEY nor the remembered
// function index is used.
void grafun_defaults(int32_t) { set_values({-1.0f, 0.0f, 1.0f, 12.0f}); }
DefinitionEnd grafun_hint(int32_t) {
    hint(" Plot a function defined by FUNDEF or CURDEF in aspecified range of X. The variable X "
         "is");
    hint(" simultaneously TIME,XX,YY,ZZ,II,DP,RE,TEMP,UX,...RX,...VOLT,VX,...PRES,PS,OMG,...");
    return DefinitionEnd::Prompt;
}

// Field 1 offers IKEY itself with the name of entry max(1, IKEY).
void gratim_defaults(int32_t IKEY) {
    dof_field(1, std::max(IKEY, 1));
    // Must come after dof_field, which has just stored the raised index. With IKEY 0 the field
    // shows the name of entry 1 but holds the value 0.
    prompt_table().field(1).value = float(IKEY);
}
// The counterpart of gratim_defaults for element parameters, with the same order: first the name,
// then the number put back to IKEY.
void gratel_defaults(int32_t IKEY) {
    epar_field(1, std::max(IKEY, 1));
    prompt_table().field(1).value = float(IKEY);
}
DefinitionEnd gratim_hint(int32_t) {
    // The file name is built when the hint is printed, so it follows the current job name.
    hint(" Time course of DOF in picked nodes (L-click select, R-click end) from " +
         job_file(".OUT"));
    return DefinitionEnd::Prompt;
}
DefinitionEnd gratel_hint(int32_t) {
    hint(" Time course of EPAR in picked elements (L-click select, R-click end) from " +
         job_file(".TEP"));
    return DefinitionEnd::Prompt;
}

// The nine index/column pairs of the time-history commands.
void history_pairs(std::string_view index_text, std::string_view column_text, int32_t pick) {
    PromptTable& t = prompt_table();
    for (int32_t n = 1; n <= 9; ++n) {
        // I2 gives a width of two, so 1 becomes a blank and 1, and the nine labels line up.
        const std::string number = fio::fmt("(I2)", n);
        // Pair 1 fills field 3 with index 1 and field 4 with column 2; pair 9 fills fields 19 and
        // 20 with index 9 and column 10. The defaults thus leave column 1 free, where CTTN expects
        // its times.
        t.define(2 * n + 1, number + std::string(index_text), float(n));
        // Only the index field gets a pick kind, a node for CTN and CTTN or an element for CTE;
        // the column field is given none here.
        t.field(2 * n + 1).pickKind = pick;
        t.define(2 * n + 2, number + std::string(column_text), float(n + 1));
    }
}
void ctn_defaults(int32_t IKEY) {
    // Field 1 behaves exactly as in GRATIM, so a change there also reaches CTN and CTTN.
    gratim_defaults(IKEY);
    // Offers a single node, although defaults for all nine pairs are prepared below.
    prompt_table().field(2).value = 1.0f;
    history_pairs(". node index (; quit)", ". node DOF into column", PickNode);
}
void cte_defaults(int32_t IKEY) {
    // Reuses the GRATEL default for field 1, so CTE offers an element parameter name where CTN
    // offers a DOF.
    gratel_defaults(IKEY);
    prompt_table().field(2).value = 1.0f;
    history_pairs(". element index", ". element EPAR to column", PickElement);
}
// Common to CTN and CTTN, which differ in their hints only by the extra line about times.
void ctn_lines() {
    hint(" Time course of DOF of specified nodes transferred to specified columns of MOP.");
    hint(" Data are read from " + job_file(".OUT"));
}
DefinitionEnd ctn_hint(int32_t) {
    ctn_lines();
    return DefinitionEnd::Prompt;
}
DefinitionEnd cttn_hint(int32_t) {
    ctn_lines();
    hint(" Only data at time t specified in the 1st columns of MOP are saved");
    return DefinitionEnd::Prompt;
}
DefinitionEnd cte_hint(int32_t) {
    hint(" Time course of EPAR of specified elements transferred to columns of MOP.");
    hint(" Data are read from " + job_file(".TEP"));
    return DefinitionEnd::Prompt;
}

const FieldTable kEplistSet{kEplist, 2, eplist_defaults, eplist_hint};
const FieldTable kDoflisSet{kDoflis, 2, doflis_defaults, doflis_hint};
const FieldTable kVarlSet{kVarl, 2, ikey_first};
const FieldTable kGcrSet{kGcr, 2, gcr_defaults, gcr_hint};
const FieldTable kGfcrSet{kGfcr, 2, gfcr_defaults, gfcr_hint};
const FieldTable kGfsfSet{kGfsf, 2, gfsf_defaults, gfsf_hint};
const FieldTable kGeSet{kGe, 2, ge_defaults, ge_hint};
const FieldTable kGpipeSet{kGpipe, 2, gpipe_defaults, gpipe_hint};
const FieldTable kGraphSet{kGraph, 2, graph_defaults, graph_hint};
const FieldTable kGvelSet{kGvel, 2, gvel_defaults, gvel_hint};
// A view of the first two entries of kStream, not a second array, so a label changed there changes
// in both commands.
const FieldTable kStreamSet{std::span(kStream).first(2), 2, stream_defaults, stream_hint};
const FieldTable kStreamnSet{kStream, 2, stream_defaults, streamn_hint};
const FieldTable kTgridSet{kTgrid, 2, ikey_first, tgrid_hint};
const FieldTable kAgridSet{kAgrid, 2, agrid_defaults, agrid_hint};
const FieldTable kGrafunSet{kGrafun, 2, grafun_defaults, grafun_hint};
const FieldTable kGratimSet{kGratim, 2, gratim_defaults, gratim_hint};
const FieldTable kGratelSet{kGratel, 2, gratel_defaults, gratel_hint};
const FieldTable kCtnSet{kCtn, 2, ctn_defaults, ctn_hint};
// Same labels and defaults as CTN; only the hint function sets this table apart.
const FieldTable kCttnSet{kCtn, 2, ctn_defaults, cttn_hint};
const FieldTable kCteSet{kCte, 2, cte_defaults, cte_hint};

// Only the sets built in this file are listed; graph_sets appends the others.
const PromptSet kSets[] = {
    {"EPLIST", &kEplistSet}, {"DOFLIS", &kDoflisSet}, {"VARL", &kVarlSet},
    {"GCR", &kGcrSet},       {"GFCR", &kGfcrSet},     {"GFSF", &kGfsfSet},
    {"GE", &kGeSet},         {"GPIPE", &kGpipeSet},   {"GRAPH", &kGraphSet},
    {"GVEL", &kGvelSet},     {"STREAM", &kStreamSet}, {"STREAMN", &kStreamnSet},
    {"TGRID", &kTgridSet},   {"AGRID", &kAgridSet},   {"GRAFUN", &kGrafunSet},
    {"GRATIM", &kGratimSet}, {"GRATEL", &kGratelSet}, {"CTN", &kCtnSet},
    {"CTTN", &kCttnSet},     {"CTE", &kCteSet},
};

} // namespace

std::span<const PromptSet> graph_sets() {
    // Built once, on the first call, and not changed afterwards, so spans returned earlier stay
    // valid. Building it inside the function also means that it does not depend on the order in
    // which static data of different source files is set up.
    static const std::vector<PromptSet> all = [] {
        std::vector<PromptSet> v(std::begin(kSets), std::end(kSets));
        // Copies the rows, not the tables they point to, so those tables must outlive this list.
        // The appended sets come after the ones of this file.
        for (const PromptSet& p : plot_detector_sets()) v.push_back(p);
        return v;
    }();
    return all;
}
// No set in this file has a dependent step, so the list of the plot and detector sets is passed on
// as it is.
std::span<const DependentSet> graph_steps() { return plot_detector_steps(); }

} // namespace korvid::prompter
