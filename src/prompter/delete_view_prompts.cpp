// Prompt sets of the delete commands, the graph window and the 3D projection.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// A range of entities from 1 to the current count.
template <int32_t (*Count)()> void range_defaults(int32_t) {
    // Accepting both defaults selects the whole range. The count is read when the defaults run, so
    // it follows the current model; a count of 0 offers the empty range 1 to 0.
    PromptTable& t = prompt_table();
    t.field(1).value = 1.0f;
    t.field(2).value = float(Count());
}
// These wrappers give each count the exact int32_t() form that the template parameter of
// range_defaults requires.
int32_t nodes() { return ND(); }
int32_t elements() { return NE(); }
int32_t curves() { return NCR(); }
int32_t surfaces() { return NSF(); }
int32_t points() { return NPT(); }

constexpr std::array<FieldDef, 2> kNdel{
    {{"First node to delete", PickNode}, {"...up to node", PickNode}}};
constexpr std::array<FieldDef, 2> kEdel{
    {{"First element to delete", PickElement}, {"...up to element", PickElement}}};
constexpr std::array<FieldDef, 2> kCrdel{
    {{"First curve to delete", PickCurve}, {"...up to the curve", PickCurve}}};
// The only range set whose fields carry no pick code; its bounds are plain numbers.
constexpr std::array<FieldDef, 2> kSfdel{{{"First surface to delete"}, {"...up to the surface"}}};
constexpr std::array<FieldDef, 2> kPtdel{
    {{"First point to delete", PickKeypoint}, {"...up to the point", PickKeypoint}}};
constexpr std::array<FieldDef, 1> kWindow{{{"Window for graphs (20,21,40)"}}};
// The labels of fields 2 to 4 describe the rotation case; view_eye_point replaces them for
// axonometry.
constexpr std::array<FieldDef, 4> kView{{{"Projection: 0-rotation,1-axonometry"},
                                         {"Rotation X (deg)"},
                                         {"Rotation Y (deg)"},
                                         {"Rotation Z (deg)"}}};

// The warning is written whenever the hint runs, without checking whether fields remain to be
// asked.
DefinitionEnd node_hint(int32_t) {
    hint(" Deleting nodes. Elements associated with these nodes will be erased too.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd point_hint(int32_t) {
    hint(" Deleting points. Curves and surfaces associated with these points will be erased "
         "too!");
    return DefinitionEnd::Prompt;
}

// The caller's proposal is offered as the window number.
void window_defaults(int32_t IKEY) { prompt_table().field(1).value = float(IKEY); }

void view_defaults(int32_t) {
    PromptTable& t = prompt_table();
    const RememberedDefaults& m = remembered();
    // The kept angles are offered whatever the mode is. If axonometry is chosen, the dependent
    // step overwrites fields 2 to 4, so the angles never stand as eye coordinates.
    t.field(1).value = float(VIEWMODE());
    t.field(2).value = m.ViewRotationX;
    t.field(3).value = m.ViewRotationY;
    t.field(4).value = m.ViewRotationZ;
}
DefinitionEnd view_hint(int32_t) {
    hint(" Select projection method for 3D graphics.");
    hint(" Option 0 - rotation of coord.system. What you see is X-Y plane in rotated "
         "coord.system");
    hint(" Option 1 - axonometry. Observers eye coordinates are specified.");
    return DefinitionEnd::Prompt;
}

// Axonometry: the eye point replaces the rotation angles.
StepEnd view_eye_point(int32_t&) {
    // The step does not test the projection itself, so it must run only once axonometry has been
    // chosen. It redefines label and default of fields 2 to 4, putting the eye at (100, 100, 100),
    // and leaves the field count at four.
    PromptTable& t = prompt_table();
    t.define(2, "X-eye", 100.0f);
    t.define(3, "Y-eye", 100.0f);
    t.define(4, "Z-eye", 100.0f);
    return StepEnd::Continue;
}

// A set with nullptr in the last place has no hint function; here those are elements, curves,
// surfaces and the graph window.
const FieldTable kNdelSet{kNdel, 2, range_defaults<nodes>, node_hint};
const FieldTable kEdelSet{kEdel, 2, range_defaults<elements>, nullptr};
const FieldTable kCrdelSet{kCrdel, 2, range_defaults<curves>, nullptr};
const FieldTable kSfdelSet{kSfdel, 2, range_defaults<surfaces>, nullptr};
const FieldTable kPtdelSet{kPtdel, 2, range_defaults<points>, point_hint};
const FieldTable kWindowSet{kWindow, 2, window_defaults, nullptr};
const FieldTable kViewSet{kView, 2, view_defaults, view_hint};

const PromptSet kSets[] = {
    {"NDEL", &kNdelSet},   {"EDEL", &kEdelSet},     {"CRDEL", &kCrdelSet}, {"SFDEL", &kSfdelSet},
    {"PTDEL", &kPtdelSet}, {"WINDOW", &kWindowSet}, {"VIEW", &kViewSet},
};
// The name must equal that of the prompt set above, since it is what ties the step to its command.
const DependentSet kSteps[] = {{"VIEW", view_eye_point}};

} // namespace

// Both spans refer to static arrays and stay valid for the whole run.
std::span<const PromptSet> delete_view_sets() { return kSets; }
std::span<const DependentSet> delete_view_steps() { return kSteps; }

} // namespace korvid::prompter
