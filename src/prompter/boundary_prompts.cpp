// Prompt sets of DOF values and loads at nodes, inlets, walls, initial conditions, element means
// of a DOF and the cartesian boxing.
#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/model_words.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <algorithm>
#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Builds the prompts for DOF values and loads, inlets, walls, initial conditions, element means
// and boxing. Each command joins a constant field list, a defaults function and a hint function in
// a FieldTable, and kSets gives that table its command name. Defaults write into the shared prompt
// table by field number, so their order must match the labels. DOF kind, function index and test
// point come from the remembered defaults, and dof_field also writes the DOF kind back.
constexpr FieldDef kDof = name_or_number("DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,..");
constexpr FieldDef kStatus{"status (<0-Boundary Condition,>0-load)"};

// The five nodal sets all begin with index, DOF and status, because nodal_defaults fills fields 1
// to 3 by position; what follows from field 4 on is values.
constexpr std::array<FieldDef, 6> kNfcr{
    {{"CR index", PickCurve}, kDof, kStatus, {"P1(left)"}, {"P2(right)"}, {"P3(midpoint)"}}};
constexpr std::array<FieldDef, 4> kNfct{
    {{"CT contour index"}, kDof, kStatus, {"DOF value along contour"}}};
// Eleven fields, so P1 to P8m sit in fields 4 to 11 and nodal_defaults offers LoadP[1] to LoadP[8]
// for them.
constexpr std::array<FieldDef, 11> kNfsf{{{"SF index"},
                                          kDof,
                                          kStatus,
                                          {"P1"},
                                          {"P2"},
                                          {"P3"},
                                          {"P4"},
                                          {"P5m"},
                                          {"P6m"},
                                          {"P7m"},
                                          {"P8m"}}};
constexpr std::array<FieldDef, 4> kNf{{{"ND index", PickNode}, kDof, kStatus, {"Value"}}};
constexpr std::array<FieldDef, 4> kNfpt{{{"PT index", PickKeypoint}, kDof, kStatus, {"DOF value"}}};
constexpr std::array<FieldDef, 4> kInlet{{{"CR index", PickCurve},
                                          {"status (<0-fixed values)"},
                                          {"u-mean [m/s]"},
                                          {"type (0-slit,1-circ.,2,3-flat)", 0, 90}}};
constexpr std::array<FieldDef, 2> kWall{
    {{"CR index", PickCurve}, {"status (<0-fixed ZERO values)"}}};
constexpr std::array<FieldDef, 2> kInitia{{kDof, {"Function (-10:50),(101:105),(-105:-101)"}}};
constexpr std::array<FieldDef, 2> kMofe{
    {{"DOF:TEMP,UX,UY,..."}, {"Mean DOF transferred into EPAR(1:5)"}}};
constexpr std::array<FieldDef, 1> kBox{{{"Box size (0.01-1)"}}};
constexpr std::array<FieldDef, 5> kBoxtes{{{"X"}, {"Y"}, {"Z"}, {"DOF"}, {"Zone [1-4]"}}};

// The DOF field k: the kept DOF kind brought into 1..30 (and kept so), shown by its name.
void dof_field(int32_t k) {
    RememberedDefaults& m = remembered();
    // The clamped kind is written back, so a kept 0 becomes 1 for later prompts too, and the name
    // lookup below gets an index within the slots.
    m.CurrentDof = std::clamp(m.CurrentDof, 1, kDofSlots);
    prompt_table().field(k).value = float(m.CurrentDof);
    // The field is answered by name or number, so it needs a text default beside the numeric one
    // set above.
    prompt_table().set_default_text(k, dof_name(m.CurrentDof));
}
// Field 1 IKEY, the DOF field, status -1, then the kept values P1, P2, ...
void nodal_defaults(int32_t IKEY) {
    PromptTable& t = prompt_table();
    dof_field(2);
    t.field(1).value = float(IKEY);
    t.field(3).value = -1.0f;
    // The loop ends at the table's field count, which must therefore be set before this runs.
    // Field k takes LoadP[k - 3]: a four-field set reads only LoadP[1], and slot 0 is not used
    // here.
    for (int32_t k = 4; k <= t.fieldCount; ++k) t.field(k).value = t.LoadP[size_t(k - 3)];
}
// In label order: the curve IKEY, status -1 for fixed values, mean velocity 1 m/s and type 0, the
// slit profile.
void inlet_defaults(int32_t IKEY) { set_values({float(IKEY), -1.0f, 1.0f, 0.0f}); }
void wall_defaults(int32_t IKEY) { set_values({float(IKEY), -1.0f}); }
void initia_defaults(int32_t) {
    dof_field(1);
    prompt_table().field(2).value = float(remembered().FunctionIndex);
}
void mofe_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f}); }
void box_defaults(int32_t) { set_values({BOXRATIO()}); }
void boxtes_defaults(int32_t) {
    const RememberedDefaults& m = remembered();
    // The DOF goes in as a plain number without a name, since this set's DOF field is an ordinary
    // numeric one.
    set_values({m.PointX, m.PointY, m.PointZ, float(m.CurrentDof), float(m.ValueZone)});
}

// True while the command has fewer items than the prompt has fields. With the four fields of NF,
// three items still ask and a fourth makes this false, which suppresses the hints that test it.
bool asking() { return ItemCount() < prompt_table().fieldCount; }

DefinitionEnd nfcr_hint(int32_t) {
    if (!asking()) return DefinitionEnd::Prompt;
    prompter_services().DIAGRA("$NFCR.BMP");
    hint(" Specify DOF or LOAD in nodes on a curve");
    return DefinitionEnd::Prompt;
}
DefinitionEnd nfct_hint(int32_t) {
    if (asking()) hint(" Specify DOF or LOAD in nodes on a curve");
    return DefinitionEnd::Prompt;
}
// The result of preview_and_hint is not needed, because no second line depends on it.
DefinitionEnd nfsf_hint(int32_t) {
    preview_and_hint(3, " Specify DOF or LOAD in nodes inside surface");
    return DefinitionEnd::Prompt;
}
// The texts come in as addresses because a string_view cannot itself be a template argument. Each
// instantiation is then an ordinary function that fits the hint slot of a FieldTable.
template <const std::string_view* Line, const std::string_view* Picture>
DefinitionEnd line_then_picture(int32_t) {
    if (!asking()) return DefinitionEnd::Prompt;
    hint(*Line);
    prompter_services().DIAGRA(*Picture);
    return DefinitionEnd::Prompt;
}
// These must stay at namespace scope: their addresses are template arguments and so need static
// storage.
constexpr std::string_view kNfLine = " Specify DOF or LOAD in a node", kNfPicture = "$NF.BMP";
constexpr std::string_view kNfptLine = " Specify DOF or LOAD in a point",
                           kNfptPicture = "$NFPT.BMP";

// Ten columns wide, so 2.5 gives a leading blank and 0.250E+01. The inlet and wall hints both
// append it to their second line.
std::string pswall() { return fio::fmt("(E10.3)", PSWALL()); }
// The second line depends on the result of preview_and_hint, so the preview and both lines appear
// together or not at all.
DefinitionEnd inlet_hint(int32_t) {
    if (preview_and_hint(2, " Specify velocity profile (VX,VY,PS,PSX,PSY,OMG) at inlet nodes."))
        hint(" Laminar or uniform velocity profile. Stream function begins at PSWALL=" + pswall());
    return DefinitionEnd::Prompt;
}
DefinitionEnd wall_hint(int32_t) {
    if (preview_and_hint(2, " Specify velocities and stream function at wall (zero velocities)."))
        hint(" Stream function is system variable PSWALL=" + pswall());
    return DefinitionEnd::Prompt;
}
// One test guards all four lines, so a fully typed command writes none of them.
DefinitionEnd initia_hint(int32_t) {
    if (!asking()) return DefinitionEnd::Prompt;
    hint(" Assignment of initial conditions using specified function.");
    hint(" It is possible to use simple functions within the range of indices -10:50 "
         "(DUNDEF,CURDEF)");
    hint(" or more complicated functions, identified by indices 101:105, which are to be defined");
    hint(" as an active model (the command RM reads the model from a script file *.MDT).");
    return DefinitionEnd::Prompt;
}
// There is no asking() test here, so these lines are written whenever the hint runs, even if no
// field is left to ask. The two boxing hints behave the same way.
DefinitionEnd mofe_hint(int32_t) {
    hint(" Mean values of a selected DOF are calculated in each element and transfered into");
    hint(" selected column of EPAR (matrix of element parameters)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd box_hint(int32_t) {
    hint(" Cartesian boxing. File $BRAXEL.BIN will be created.");
    hint(" This file assigns index of element to voxels dx,dy,dz and therefore enables to identify "
         "an element");
    hint(" containing arbitrary point x,y,z.");
    prompter_services().DIAGRA("$BOX.BMP");
    return DefinitionEnd::Prompt;
}
// Each 2E12.5 call prints the minimum and maximum of one axis in 24 columns; only axes 1 and 2 are
// shown.
DefinitionEnd boxtes_hint(int32_t) {
    hint(" Testing $BRAXEL.BIN. Range X(" + fio::fmt("(2E12.5)", box_grid_min(1), box_grid_max(1)) +
         ")  Y(" + fio::fmt("(2E12.5)", box_grid_min(2), box_grid_max(2)) + ")");
    return DefinitionEnd::Prompt;
}

// The first five tables share nodal_defaults and differ only in fields and hint. A new nodal set
// can reuse it if it keeps index, DOF and status in fields 1 to 3.
const FieldTable kNfcrSet{kNfcr, 2, nodal_defaults, nfcr_hint};
const FieldTable kNfctSet{kNfct, 2, nodal_defaults, nfct_hint};
const FieldTable kNfsfSet{kNfsf, 2, nodal_defaults, nfsf_hint};
const FieldTable kNfSet{kNf, 2, nodal_defaults, line_then_picture<&kNfLine, &kNfPicture>};
const FieldTable kNfptSet{kNfpt, 2, nodal_defaults, line_then_picture<&kNfptLine, &kNfptPicture>};
const FieldTable kInletSet{kInlet, 2, inlet_defaults, inlet_hint};
const FieldTable kWallSet{kWall, 2, wall_defaults, wall_hint};
const FieldTable kInitiaSet{kInitia, 2, initia_defaults, initia_hint};
const FieldTable kMofeSet{kMofe, 2, mofe_defaults, mofe_hint};
const FieldTable kBoxSet{kBox, 2, box_defaults, box_hint};
const FieldTable kBoxtesSet{kBoxtes, 2, boxtes_defaults, boxtes_hint};

const PromptSet kSets[] = {
    {"NFCR", &kNfcrSet}, {"NFCT", &kNfctSet},   {"NFSF", &kNfsfSet},     {"NF", &kNfSet},
    {"NFPT", &kNfptSet}, {"INLET", &kInletSet}, {"WALL", &kWallSet},     {"INITIA", &kInitiaSet},
    {"MOFE", &kMofeSet}, {"BOX", &kBoxSet},     {"BOXTES", &kBoxtesSet},
};

} // namespace

// The span points into the static array above, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const PromptSet> boundary_sets() { return kSets; }

} // namespace korvid::prompter
