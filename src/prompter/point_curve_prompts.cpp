// Prompt sets of the Z plane, keypoints and curves.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "platform/fio/units.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Describes ten commands as data: a constexpr field list, a function that sets the default values
// and, for all but ZDEF, a function that shows hint lines. A FieldTable ties the pieces together
// and kSets maps the command name to it. run_definition copies the field list into the prompt
// table first, then calls the defaults with IKEY, then the hints. Default values stand in the
// order of the field list, so the two must be changed together. All hint functions here return
// DefinitionEnd::Prompt, so none of them refuses its command.
constexpr std::array<FieldDef, 1> kZdef{{{"Z-coordinate for following definitions"}}};
constexpr std::array<FieldDef, 1> kPt{{{"PT index"}}};
constexpr std::array<FieldDef, 4> kPtxyz{{{"PT index"}, {"X"}, {"Y"}, {"Z"}}};
// Both fields take PickCurve, so they can be answered with the mouse. Fields that give only a
// label, in this and the other lists, keep the default PickNone.
constexpr std::array<FieldDef, 2> kPtcr2{{{"First curve", PickCurve}, {"Second curve", PickCurve}}};
constexpr std::array<FieldDef, 3> kCrspol{
    {{"PT index (first point)"}, {"CR index (first curve)"}, {"Contour number"}}};
constexpr std::array<FieldDef, 3> kCr2pt{
    {{"CR index"}, {"PT1", PickKeypoint}, {"PT2", PickKeypoint}}};
constexpr std::array<FieldDef, 4> kCr3pt{{{"CR index"},
                                          {"PT1(left)", PickKeypoint},
                                          {"PT2(right)", PickKeypoint},
                                          {"PT3(mid)", PickKeypoint}}};
constexpr std::array<FieldDef, 3> kCrnpt{
    {{"CR first"}, {"PT first", PickKeypoint}, {"PT last", PickKeypoint}}};
constexpr std::array<FieldDef, 5> kCircle{{{"CR first"},
                                           {"PT-center", PickKeypoint},
                                           {"PT-zero deg", PickKeypoint},
                                           {"No.of segments"},
                                           {"Index of contour"}}};
constexpr std::array<FieldDef, 5> kArc{{{"CR first curve to be created"},
                                        {"PT-center", PickKeypoint},
                                        {"PT-zero deg", PickKeypoint},
                                        {"Angle (deg)"},
                                        {"No.of segments"}}};

// Offers the same ZPTDEF() value that pt_hint prints as the plane for mouse points.
void zdef_defaults(int32_t) { set_values({executor::ZPTDEF()}); }
void pt_defaults(int32_t IKEY) { set_values({float(IKEY)}); }
// X, Y and Z come from the remembered answers, which start at 0, and only the point index follows
// IKEY.
void ptxyz_defaults(int32_t IKEY) {
    const RememberedDefaults& m = remembered();
    set_values({float(IKEY), m.PointX, m.PointY, m.PointZ});
}
// Ignores IKEY and offers the last two curve numbers: with NCR() at 5 the defaults are 4 and 5.
void ptcr2_defaults(int32_t) { set_values({float(NCR() - 1), float(NCR())}); }
// Offers the numbers after the present counts, not IKEY: with NPT() at 8 and NCR() at 5 the
// defaults are point 9, curve 6 and contour 0.
void crspol_defaults(int32_t) { set_values({float(NPT() + 1), float(NCR() + 1), 0.0f}); }
void cr2pt_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f, 2.0f}); }
void cr3pt_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f, 2.0f, 3.0f}); }
// The point range defaults to everything from 1 to NPT(): IKEY 3 with NPT() at 10 gives 3, 1, 10.
void crnpt_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f, float(NPT())}); }
void circle_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f, 2.0f, 4.0f, 0.0f}); }
// Point 1 is the default centre and point 2 the zero-degree point, with an angle of 30 degrees in
// one segment.
void arc_defaults(int32_t IKEY) { set_values({float(IKEY), 1.0f, 2.0f, 30.0f, 1.0f}); }

DefinitionEnd pt_hint(int32_t) {
    // The mouse hint is left out once ItemCount() reaches 3; the fields are prompted in either
    // case.
    if (ItemCount() < 3)
        hint(" Define points using mouse (L-click create PT, R-click quit) at plane Z=" +
             fio::fmt("(E9.2)", executor::ZPTDEF()));
    return DefinitionEnd::Prompt;
}
DefinitionEnd ptxyz_hint(int32_t) {
    hint(" Define coordinates X,Y,Z of points PT");
    return DefinitionEnd::Prompt;
}
DefinitionEnd crspol_hint(int32_t) {
    hint(" Define points and curves using mouse (L-click create PT and CR, R-click quit)");
    hint(" It is possible to define quadratic curves specifying mid-point by Ctrl+[L-click].");
    prompter_services().DIAGRA("$CRSPOL.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd ptcr2_hint(int32_t) {
    preview_and_hint(2, " Points as intersections of two curves.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd cr2pt_hint(int32_t) {
    preview_and_hint(1, " Define CuRve (line) from 2 points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd cr3pt_hint(int32_t) {
    preview_and_hint(1, " Define quadratic CuRve from 3 points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd crnpt_hint(int32_t) {
    preview_and_hint(1, " Define sequence of curves from N-points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd circle_hint(int32_t) {
    preview_and_hint(
        1, " Define Circle from 2 points (center and one point at perimeter) in the XY plane");
    return DefinitionEnd::Prompt;
}
DefinitionEnd arc_hint(int32_t) {
    preview_and_hint(1, " Define Arc from 2 points (center and one point at perimeter), and angle");
    return DefinitionEnd::Prompt;
}

// No context function is given, so run_definition goes straight on with DefinitionEnd::Prompt. The
// 2 becomes firstDependentField, but none of the names in kSets is listed in kDependentNames.
const FieldTable kZdefSet{kZdef, 2, zdef_defaults};
const FieldTable kPtSet{kPt, 2, pt_defaults, pt_hint};
const FieldTable kPtxyzSet{kPtxyz, 2, ptxyz_defaults, ptxyz_hint};
const FieldTable kPtcr2Set{kPtcr2, 2, ptcr2_defaults, ptcr2_hint};
const FieldTable kCrspolSet{kCrspol, 2, crspol_defaults, crspol_hint};
const FieldTable kCr2ptSet{kCr2pt, 2, cr2pt_defaults, cr2pt_hint};
const FieldTable kCr3ptSet{kCr3pt, 2, cr3pt_defaults, cr3pt_hint};
const FieldTable kCrnptSet{kCrnpt, 2, crnpt_defaults, crnpt_hint};
const FieldTable kCircleSet{kCircle, 2, circle_defaults, circle_hint};
const FieldTable kArcSet{kArc, 2, arc_defaults, arc_hint};

// The entries leave `define` null, which is allowed because run_definition uses it only when
// `table` is null. They point at the static tables above, so copies of the entries stay valid for
// the whole run.
const PromptSet kSets[] = {
    {"ZDEF", &kZdefSet},     {"PT", &kPtSet},       {"PTXYZ", &kPtxyzSet}, {"PTCR2", &kPtcr2Set},
    {"CRSPOL", &kCrspolSet}, {"CR2PT", &kCr2ptSet}, {"CR3PT", &kCr3ptSet}, {"CRNPT", &kCrnptSet},
    {"CIRCLE", &kCircleSet}, {"ARC", &kArcSet},
};

} // namespace

std::span<const PromptSet> point_curve_sets() { return kSets; }

} // namespace korvid::prompter
