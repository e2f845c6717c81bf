// Prompt sets of surfaces and volumes.
#include "core/model_area.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <array>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Adds PickKeypoint to a label, so that the tables of keypoints below need not repeat it. The
// label is a view, so it should be a string literal or other text that lives as long as the table.
constexpr FieldDef point(std::string_view label) { return {label, PickKeypoint}; }

constexpr std::array<FieldDef, 5> kSf4pt{
    {{"SF index"}, point("PT1"), point("PT2"), point("PT3"), point("PT4")}};
constexpr std::array<FieldDef, 9> kSf8pt{{{"SF index"},
                                          point("PT1"),
                                          point("PT2"),
                                          point("PT3"),
                                          point("PT4"),
                                          point("pt5"),
                                          point("pt6"),
                                          point("pt7"),
                                          point("pt8")}};
constexpr std::array<FieldDef, 4> kSf3pt{{{"SF index"}, point("PT1"), point("PT2"), point("PT3")}};
// The hint asks for 3 vertices and 3 mid-points: the capital labels number the first three points,
// the small ones the rest.
constexpr std::array<FieldDef, 7> kSf6pt{{{"SF index"},
                                          point("PT1"),
                                          point("PT2"),
                                          point("PT3"),
                                          point("pt4"),
                                          point("pt5"),
                                          point("pt6")}};
constexpr std::array<FieldDef, 9> kVl8pt{{{"VL index"},
                                          point("PT1 first side"),
                                          point("PT2 first side"),
                                          point("PT3 first side"),
                                          point("PT4 first side"),
                                          point("PT5 second side"),
                                          point("PT6 second side"),
                                          point("PT7 second side"),
                                          point("PT8 second side")}};
// The two sides are existing curves, hence PickCurve in place of the keypoint kind.
constexpr std::array<FieldDef, 3> kSfcr{{{"SF index"}, {"CR1", PickCurve}, {"CR2", PickCurve}}};
constexpr std::array<FieldDef, 5> kSfextr{
    {{"VL index"}, {"Extruded surface SF"}, {"shift X"}, {"shift Y"}, {"shift Z"}}};
constexpr std::array<FieldDef, 3> kVlsf{{{"VL index"}, {"Surface SF1"}, {"Surface SF2"}}};

// The entity number IKEY, then the keypoints (or entities) 1, 2, ... in order.
void numbered(int32_t IKEY) {
    // The number of fields is taken from the prompt table, so it must already be set for the
    // current command. That lets one function serve tables of 3 to 9 fields: with IKEY 7, SF4PT
    // gets 7, 1, 2, 3, 4 and SFCR gets 7, 1, 2.
    PromptTable& t = prompt_table();
    t.field(1).value = float(IKEY);
    for (int32_t k = 2; k <= t.fieldCount; ++k) t.field(k).value = float(k - 1);
}
// The running numbers of numbered() would put 2, 3 and 4 into the shifts, so this set has its own
// defaults: NSF() as the surface to extrude and no shift.
void sfextr_defaults(int32_t IKEY) { set_values({float(IKEY), float(NSF()), 0.0f, 0.0f, 0.0f}); }

DefinitionEnd sf4pt_hint(int32_t) {
    // The sets built from keypoints pass 1 to preview_and_hint; SFCR, built from curves, passes 2.
    preview_and_hint(1, " Define Surface by 4 corner points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd sf8pt_hint(int32_t) {
    preview_and_hint(1, " Define curved surface by 8 points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd sf3pt_hint(int32_t) {
    preview_and_hint(1, " Define triangular Surface by 3 points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd sf6pt_hint(int32_t) {
    preview_and_hint(1, " Define triangular Surface by 3 vertices and 3 mid-points ");
    return DefinitionEnd::Prompt;
}
DefinitionEnd vl8pt_hint(int32_t) {
    preview_and_hint(1, " Define volume by 8 corner points");
    return DefinitionEnd::Prompt;
}
DefinitionEnd sfcr_hint(int32_t) {
    preview_and_hint(2,
                     " Define new surface by selecting 2 existing sides (all 4 curves must exist)");
    return DefinitionEnd::Prompt;
}
DefinitionEnd sfextr_hint(int32_t) {
    // The two volumes made from surfaces write their hint without a preview, unlike VL8PT, which
    // is made from keypoints.
    hint(" Volume created by a surface extrusion");
    return DefinitionEnd::Prompt;
}
DefinitionEnd vlsf_hint(int32_t) {
    hint(" Volume created from two opposite surfaces");
    return DefinitionEnd::Prompt;
}

// All but SFEXTR share numbered() for their defaults. It relies on field 1 being the entity's own
// index and on the fields after it being entity numbers, so a new table with another kind of field
// needs its own function.
const FieldTable kSf4ptSet{kSf4pt, 2, numbered, sf4pt_hint};
const FieldTable kSf8ptSet{kSf8pt, 2, numbered, sf8pt_hint};
const FieldTable kSf3ptSet{kSf3pt, 2, numbered, sf3pt_hint};
const FieldTable kSf6ptSet{kSf6pt, 2, numbered, sf6pt_hint};
const FieldTable kSfcrSet{kSfcr, 2, numbered, sfcr_hint};
const FieldTable kVl8ptSet{kVl8pt, 2, numbered, vl8pt_hint};
const FieldTable kSfextrSet{kSfextr, 2, sfextr_defaults, sfextr_hint};
const FieldTable kVlsfSet{kVlsf, 2, numbered, vlsf_hint};

// Each name carries the pointer to its table, so the order here need not follow the order of the
// definitions above.
const PromptSet kSets[] = {
    {"SF4PT", &kSf4ptSet}, {"SF8PT", &kSf8ptSet}, {"SF3PT", &kSf3ptSet},   {"SF6PT", &kSf6ptSet},
    {"SFCR", &kSfcrSet},   {"VL8PT", &kVl8ptSet}, {"SFEXTR", &kSfextrSet}, {"VLSF", &kVlsfSet},
};

} // namespace

// Returns a view of the static array itself; nothing is copied, and it stays valid while the
// program runs.
std::span<const PromptSet> surface_volume_sets() { return kSets; }

} // namespace korvid::prompter
