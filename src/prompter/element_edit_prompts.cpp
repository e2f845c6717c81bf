// Prompt sets of single elements, regrouping of elements, node merging and attaching nodes to
// curves.
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Prepares the prompts that define an element, regroup elements, merge nodes and move nodes onto a
// curve. Each command joins a field list, a defaults function and a hint function in a FieldTable,
// which kSets names. Defaults fill the shared prompt table by position, and the regrouping
// commands offer the executor's active group numbers. The element command also has a dependent
// step, which needs the answered node count to fit the number of node fields.
constexpr FieldDef node(std::string_view label) { return {label, PickNode}; }
constexpr std::array<FieldDef, 9> kE{{{"Number of nodes"},
                                      node(" 1. node index"),
                                      node(" 2. node index"),
                                      node(" 3. node index"),
                                      node(" 4. node index"),
                                      node(" 5. node index"),
                                      node(" 6. node index"),
                                      node(" 7. node index"),
                                      node(" 8. node index")}};
// The last three fields must keep the order EGROUP, RCONST, MPROP, in which the defaults supply
// the active numbers.
constexpr std::array<FieldDef, 4> kErmsf{{{"Surface no."}, {"EGROUP"}, {"RCONST"}, {"MPROP"}}};
constexpr std::array<FieldDef, 6> kErmod{{{"Sphere(0)/Box(1)"},
                                          {"Center point", PickKeypoint},
                                          {"Radius [m]"},
                                          {"EGROUP"},
                                          {"RCONST"},
                                          {"MPROP"}}};
constexpr std::array<FieldDef, 4> kErmel{
    {{"Element no.", PickElement}, {"EGROUP"}, {"RCONST"}, {"MPROP"}}};
constexpr std::array<FieldDef, 6> kNmergs{
    {{"Xmin"}, {"Xmax"}, {"Ymin"}, {"Ymax"}, {"Zmin"}, {"Zmax"}}};
constexpr std::array<FieldDef, 2> kAttach{{{"Index of curve"}, {"maximum distance"}}};

// The element kind of the active E-group; 0 when the group is none of the 8.
int32_t active_kind() {
    // The range test comes before the table lookup, so an active group outside 1 to kMaxEGroups
    // never indexes EGTAB. The 0 returned instead makes e_hint leave out its element-type line.
    const int32_t g = executor::IEGACT();
    return g >= 1 && g <= kMaxEGroups ? EGTAB(g, kEgEname) : 0;
}

void e_defaults(int32_t IKEY) {
    PromptTable& t = prompt_table();
    t.field(1).value = float(IKEY);
    // Node i sits in field i + 1, so field 2 offers 1 and field 9 offers 8; the bound 9 matches
    // the nine fields of kE.
    for (int32_t k = 2; k <= 9; ++k) t.field(k).value = float(k - 1);
}
// These return float because set_values takes a braced list of floats, where a non-constant
// integer would be a narrowing error.
float active_eg() { return float(executor::IEGACT()); }
float active_rc() { return float(executor::IRCACT()); }
float active_mp() { return float(executor::IMPACT()); }
void ermsf_defaults(int32_t IKEY) {
    set_values({float(IKEY), active_eg(), active_rc(), active_mp()});
}
void ermod_defaults(int32_t IKEY) {
    // After the shape from IKEY (0 sphere, 1 box) come centre point 1 and radius 1 m, then the
    // three active numbers.
    set_values({float(IKEY), 1, 1, active_eg(), active_rc(), active_mp()});
}
// X and Y start with zero width and have to be answered to enclose an area, while Z spans a
// million either way and so hardly limits the selection.
void nmergs_defaults(int32_t) { set_values({0, 0, 0, 0, -1000000.0f, 1000000.0f}); }
void attach_defaults(int32_t IKEY) { set_values({float(IKEY), remembered().AttachMaxDistance}); }

DefinitionEnd e_hint(int32_t) {
    // I6 pads to six columns, so an NE() of 120 is shown as 121 with three blanks before it.
    hint(" Define new element number [" + fio::fmt("(I6)", NE() + 1) + "],from existing nodes.");
    hint(" Parameters EGROUP=" + fio::fmt("(I2)", executor::IEGACT()) + " RC=" +
         fio::fmt("(I2)", executor::IRCACT()) + " MPROP=" + fio::fmt("(I2)", executor::IMPACT()) +
         ". Analysis type=" + fio::fmt("(I2)", AnalysisKind()) + ".");
    // A kind of 0 skips the line. The clamp keeps the name lookup inside the table if the stored
    // kind is above kElementKinds.
    if (const int32_t kind = active_kind(); kind > 0)
        hint(" Egroup corresponds to the element type:" +
             std::string(KINDNAM.view(std::clamp(kind, 1, kElementKinds))));
    return DefinitionEnd::Prompt;
}
DefinitionEnd ermsf_hint(int32_t) {
    hint(" Change group numbers of elements inside a surface");
    return DefinitionEnd::Prompt;
}
DefinitionEnd ermod_hint(int32_t) {
    hint(" Change group numbers of elements inside a SPHERE or a CUBE");
    prompter_services().DIAGRA("$ERMOD.BMP");
    return DefinitionEnd::Prompt;
}
DefinitionEnd ermel_hint(int32_t) {
    hint(" Change group numbers of selected element");
    return DefinitionEnd::Prompt;
}
DefinitionEnd nmergs_hint(int32_t) {
    hint(" Merge nodes inside a rectangular box.");
    return DefinitionEnd::Prompt;
}
DefinitionEnd attach_hint(int32_t) {
    hint(" Move nodes, having distance from a selected curve less than the prescribed tolerance");
    hint(" to the curve.");
    return DefinitionEnd::Prompt;
}

// The node fields follow the number of nodes (within the table's 46 fields); a 4-node element
// of a heat-exchanger group shows its picture with the first node.
StepEnd element_nodes(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t n = t.selectorValue;
    // One field for the count plus one for each node: 4 nodes give 5 fields, while 50 nodes would
    // need 51 and are cut to 46.
    t.fieldCount = std::min(n + 1, kMaxFields);
    // Field 2 is the first node. The kind is read from the group active at this moment, not from
    // an answer in the prompt.
    if (n == 4 && active_kind() == kHEXC) t.field(2).pictureCode = 5;
    return StepEnd::Continue;
}

const FieldTable kESet{kE, 2, e_defaults, e_hint};
const FieldTable kErmsfSet{kErmsf, 2, ermsf_defaults, ermsf_hint};
const FieldTable kErmodSet{kErmod, 2, ermod_defaults, ermod_hint};
// ERMEL reuses the defaults of ERMSF because both ask an index followed by the same three group
// fields; changing the order in one list means changing the other.
const FieldTable kErmelSet{kErmel, 2, ermsf_defaults, ermel_hint};
const FieldTable kNmergsSet{kNmergs, 2, nmergs_defaults, nmergs_hint};
const FieldTable kAttachSet{kAttach, 2, attach_defaults, attach_hint};

const PromptSet kSets[] = {
    {"E", &kESet},         {"ERMSF", &kErmsfSet},   {"ERMOD", &kErmodSet},
    {"ERMEL", &kErmelSet}, {"NMERGS", &kNmergsSet}, {"ATTACH", &kAttachSet},
};
// Only the element command changes its fields after an answer; the other five keep their fixed
// lists.
const DependentSet kSteps[] = {{"E", element_nodes}};

} // namespace

std::span<const PromptSet> element_edit_sets() { return kSets; }
std::span<const DependentSet> element_edit_steps() { return kSteps; }

} // namespace korvid::prompter
