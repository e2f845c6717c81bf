// Prompt sets of node generation, element groups, material properties, real constants, and the
// heat-exchanger, pump and duct commands.
#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "platform/fio/format.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"

#include <algorithm>
#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// An empty caption keeps a slot in a table whose real caption depends on later input. For EGROUP
// and RCONST, build_typed_kind_fields redefines the slot when group and kind are already on the
// line.
constexpr FieldDef kPlaceholder{""};

constexpr std::array<FieldDef, 0> kNd{};
constexpr std::array<FieldDef, 3> kEgroup{
    {{"Egroup no."}, name_or_number("Element name or index", 56), kPlaceholder}};
constexpr std::array<FieldDef, 3> kMprop{
    {{"MPROP group no."}, name_or_number("Element name", 56), kPlaceholder}};
constexpr std::array<FieldDef, 3> kRconst{
    {{"RCONST group no."}, name_or_number("Element name", 56), kPlaceholder}};
constexpr std::array<FieldDef, 3> kRchex{{{"RC group for Heat exchanger"},
                                          {"Heat transfer area to unit length of pipe"},
                                          {"Heat transfer coefficient"}}};
constexpr std::array<FieldDef, 3> kRcross{{{"RCONST group no."}, {"A-width"}, {"B-height"}}};
constexpr std::array<FieldDef, 3> kGroupPair{{{"EGROUP no."}, {"RCONST group no."}, kPlaceholder}};
constexpr std::array<FieldDef, 2> kElement2{{{"Element no.", PickElement}, kPlaceholder}};
constexpr std::array<FieldDef, 3> kElement3{
    {{"Element no.", PickElement}, kPlaceholder, kPlaceholder}};

// The current element kind brought into 1..19 and stored back; the kind field offers it.
void kind_defaults(int32_t IKEY) {
    // The clamp comes before both the store and the name lookup, so the stored kind, the number in
    // field 2 and the offered name agree. A stored 0 becomes 1, and 25 becomes 19.
    const int32_t kind = std::clamp(core::ProposedKind(), 1, kElementKinds);
    core::ProposedKind = kind;
    PromptTable& t = prompt_table();
    t.field(1).value = float(IKEY);
    t.field(2).value = float(kind);
    t.set_default_text(2, kind_name(kind));
}

// The fields of the kind and group typed as items 1 and 2, from the first field not on the
// line. `first` is the field of list position 1 (2 for E-groups, 3 for real constants).
void build_typed_kind_fields(bool egroup) {
    // With fewer than two items there is no typed kind to look up, so the table keeps the fields
    // it already has.
    if (ItemCount() < 2) return;
    PromptTable& t = prompt_table();
    // A kind beyond the tables' 19 rows is taken as the last one, so nothing is read past them.
    const int32_t kind = std::clamp(ItemInt(2), 1, kElementKinds);
    // A group number outside the table reads the nearest row: 0 offers the values of group 1.
    const int32_t group = std::clamp(ItemInt(1), 1, egroup ? kMaxEGroups : kMaxRcGroups);
    const int32_t first = egroup ? 2 : 3;
    const int32_t count = egroup ? NEGK(kind) : NRCK(kind);
    const int32_t capacity = egroup ? 20 : 30;
    // The fields ahead of list position 1 are added to the kind's parameter count: 8 parameters
    // give 8 + 2 - 1 = 9 fields for an E-group and 8 + 3 - 1 = 10 for real constants.
    t.fieldCount = std::clamp(count + first - 1, 0, kMaxFields);
    for (int32_t f = ItemCount() + 1; f <= t.fieldCount; ++f) {
        // Turns the field number back into a list position. With two items typed the loop starts
        // at field 3, which is position 2 of the E-group list, where position 1 is the kind
        // itself, but position 1 of the real-constant list.
        const int32_t p = f - first + 1;
        const int32_t j = egroup ? LEGK(kind, p) : LRCK(kind, p);
        // A column code outside the value table is skipped before EGTAB or RCTAB is read. The
        // field still counts towards fieldCount and keeps the definition it had.
        if (j < 1 || j > capacity) continue;
        if (egroup) {
            t.define(f, eg_caption(j), float(EGTAB(group, j)));
        } else {
            float v = RCTAB(group, j);
            // Column 2 is offered as at least 0.001, so a stored 0 shows as 0.001. The floor works
            // on the local copy, and RCTAB keeps its value.
            if (j == 2) v = std::max(v, 0.001f);
            t.define(f, rc_caption(j), v);
        }
    }
}

void first_key(int32_t IKEY) { prompt_table().field(1).value = float(IKEY); }
void new_groups(int32_t) {
    // Offers the number after the current count for both group types: with NEG 4 and NRC 6 the
    // fields show 5 and 7. Once a table is full, the cap holds the offer at its last row.
    set_values({float(std::min(NEG() + 1, kMaxEGroups)), float(std::min(NRC() + 1, kMaxRcGroups))});
}
void active_groups(int32_t) {
    // The floor of 1 turns an active index of 0 into a group number that exists in the tables.
    set_values({float(std::max(executor::IEGACT(), 1)), float(std::max(executor::IRCACT(), 1))});
}

DefinitionEnd nd_hint(int32_t) {
    hint(" Define new nodes starting from index" + fio::fmt("(I7)", ND() + 1));
    return DefinitionEnd::Prompt;
}
DefinitionEnd egroup_hint(int32_t) {
    hint(" Specify ALGORITHMS for an element group (E-name, Static/Transient,...)");
    // When group and kind are already typed, the hint callback also defines the fields that depend
    // on the kind. The argument true selects the E-group tables; rconst_hint passes false for the
    // real-constant ones.
    build_typed_kind_fields(true);
    return DefinitionEnd::Prompt;
}
DefinitionEnd mprop_hint(int32_t) {
    hint(" Specify MATERIAL PROPERTIES of element group");
    return DefinitionEnd::Prompt;
}
DefinitionEnd rconst_hint(int32_t) {
    hint(" Specify Real CONSTants for an element group");
    build_typed_kind_fields(false);
    return DefinitionEnd::Prompt;
}

// Hint lines, then the command's picture.
template <const std::string_view* Lines, size_t N, const std::string_view* Picture>
DefinitionEnd hints_and_picture(int32_t) {
    // The text, its length and the picture are template arguments, so each command gets a separate
    // function with the plain signature that a FieldTable stores. The arrays must stay at
    // namespace scope, because their addresses are part of the function's type arguments.
    for (size_t i = 0; i < N; ++i) hint(Lines[i]);
    // An empty picture name means text only; RCROSS uses this through kNoPicture.
    if (!Picture->empty()) prompter_services().DIAGRA(*Picture);
    return DefinitionEnd::Prompt;
}

constexpr std::string_view kNoPicture = "";
constexpr std::string_view kHexc = "$HEXC.BMP", kChevron = "$CHEVRON.BMP", kStube = "$STUBE.BMP",
                           kStubeh = "$STUBEH.BMP", kPump = "$PUMP.BMP";
constexpr std::string_view kRchexHint[] = {" Specify Real CONSTants for heat exchanger"};
constexpr std::string_view kRchevHint[] = {
    " Specify parameters for a new CHEVRON-type heat exchanger"};
constexpr std::string_view kRcehevHint[] = {
    " Specify parameters for CHEVRON-type heat exchanger selected by mouse"};
constexpr std::string_view kRcstubHint[] = {
    " Specify parameters for a new shell and tube heatexchanger"};
constexpr std::string_view kRcsthHint[] = {
    " Specify parameters for a new shell and tube heatexchanger with helical baffles"};
constexpr std::string_view kRcestuHint[] = {
    " Update parameters of existing shell and tube heat exchanger"};
constexpr std::string_view kRcesthHint[] = {
    " Update parameters of existing shell and tube heat exchanger with helical baffles"};
constexpr std::string_view kRcpumpHint[] = {
    " Selection RC and EG parameters of a pump from SIGMA catalogue. Kind of pump:",
    " 0-any, 1-milk, 2-water treatment,3-feeding, 4-water, 5-food SPB, 6-screw pump",
    " All specifications in basic SI units."};
constexpr std::string_view kRcepumHint[] = {
    " Selection a pump from SIGMA catalogue for existing element."};
constexpr std::string_view kRcrossHint[] = {
    " Define hydraulic diameter and cross section of a pipe, specifying dimensions of",
    " rectangular cross-section A x B. If the pipe is defined in XY plane,",
    " dimension A is in the Z-direction and B is in the plane XY.",
    " Remark: calculated parameter AREA can be negative-the sign of AREA is used for resolving",
    " ambiguity between B x A and A x B."};

// Takes the line count from the array itself, so a hint line can be added or removed without
// touching the tables below.
#define KORVID_HINTS(lines, picture) hints_and_picture<lines, std::size(lines), &picture>

const FieldTable kNdSet{kNd, 2, nullptr, nd_hint};
const FieldTable kEgroupSet{kEgroup, 2, kind_defaults, egroup_hint};
const FieldTable kMpropSet{kMprop, 2, kind_defaults, mprop_hint};
const FieldTable kRconstSet{kRconst, 2, kind_defaults, rconst_hint};
const FieldTable kRchexSet{kRchex, 2, first_key, KORVID_HINTS(kRchexHint, kHexc)};
const FieldTable kRchevSet{kGroupPair, 3, new_groups, KORVID_HINTS(kRchevHint, kChevron)};
const FieldTable kRcehevSet{kElement2, 2, first_key, KORVID_HINTS(kRcehevHint, kChevron)};
const FieldTable kRcstubSet{kGroupPair, 3, new_groups, KORVID_HINTS(kRcstubHint, kStube)};
const FieldTable kRcsthSet{kGroupPair, 3, new_groups, KORVID_HINTS(kRcsthHint, kStubeh)};
const FieldTable kRcestuSet{kElement3, 2, first_key, KORVID_HINTS(kRcestuHint, kStube)};
const FieldTable kRcesthSet{kElement3, 2, first_key, KORVID_HINTS(kRcesthHint, kStubeh)};
// RCPUMP shares its two-group captions with RCHEV, RCSTUB and RCSTH but offers the active groups,
// where those three offer new numbers.
const FieldTable kRcpumpSet{kGroupPair, 3, active_groups, KORVID_HINTS(kRcpumpHint, kPump)};
const FieldTable kRcepumSet{kElement2, 2, first_key, KORVID_HINTS(kRcepumHint, kPump)};
const FieldTable kRcrossSet{kRcross, 2, first_key, KORVID_HINTS(kRcrossHint, kNoPicture)};

#undef KORVID_HINTS

// Ties a command word to its captions, defaults and hints. A new FieldTable has no effect on this
// list until it gets a row here.
const PromptSet kSets[] = {
    {"ND", &kNdSet},         {"EGROUP", &kEgroupSet}, {"MPROP", &kMpropSet},
    {"RCONST", &kRconstSet}, {"RCHEX", &kRchexSet},   {"RCHEV", &kRchevSet},
    {"RCEHEV", &kRcehevSet}, {"RCSTUB", &kRcstubSet}, {"RCSTH", &kRcsthSet},
    {"RCESTU", &kRcestuSet}, {"RCESTH", &kRcesthSet}, {"RCPUMP", &kRcpumpSet},
    {"RCEPUM", &kRcepumSet}, {"RCROSS", &kRcrossSet},
};

} // namespace

std::span<const PromptSet> group_constant_sets() { return kSets; }

} // namespace korvid::prompter
