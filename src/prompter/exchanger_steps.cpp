// Dependent fields of the plate and shell-and-tube heat-exchanger commands: the exchanger's
// fields offering what its E-group and RC group hold now.
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "prompter/answer_conversion.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <span>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// Where a field's default lies: an E-group parameter or an RC constant, by its number.
enum Source : int8_t { Eg, Rc };
struct ExchangerField {
    std::string_view label;
    Source source;
    int8_t index;
    int8_t picture = 0;
};

// The fields' E-group parameters and RC constants by their columns' names. The tube passes
// have a parameter of their own: TRANS says whether the group is transient.

constexpr ExchangerField kChevron[] = {
    {"Stream 1 (material prop)", Eg, kEgGauss},
    {"Stream 2 (material prop)", Eg, kEgAxis},
    {"No.of parallel channels", Eg, kEgHydr},
    {"Plate thickness [m]", Rc, kRcHH},
    {"Hydraulic diameter De [m]", Rc, kRcDD},
    {"Chevron angle (deg)", Rc, kRcPE},
    {"Thermal cond.of plate [W/m/K]", Rc, kRcALPHA},
    {"Heat transf.surface of plate", Rc, kRcAREA},
    {"Plate width [m]", Rc, kRcPERIM},
    {"Plate height [m]", Rc, kRcVOL},
};

// The segmental set; the picture of the wall roughness is 6 under RCSTUB only.
constexpr ExchangerField kSegmental[] = {
    {"Stream shell (material prop)", Eg, kEgGauss},
    {"Stream tubes (material prop)", Eg, kEgAxis},
    {"No.of passes in tube section", Eg, kEgPasses, 9},
    {"No.of tubes", Eg, kEgStress, 10},
    {"No.of baffles", Eg, kEgHydr, 11},
    {"Tube outer diameter d2 [m]", Rc, kRcDD, 12},
    {"Tube thickness st [m]", Rc, kRcHH, 13},
    {"Tube length ltc [m]", Rc, kRcPERM, 14},
    {"Tube bundle diameter Ds [m]", Rc, kRcAREA, 15},
    {"Shell inner diamater D1 [m]", Rc, kRcPERIM, 16},
    {"Baffle distance tp [m]", Rc, kRcZETA, 17},
    {"Baffle thickness sp [m]", Rc, kRcKN, 18},
    {"Baffle height hp [m]", Rc, kRcCEN, 19},
    {"Clearance between tube and baffle stp [m]", Rc, kRcDUDY},
    {"Clearance between shell and baffle sps[m]", Rc, kRcJZ},
    {"Layout angle (30,45,60,90) [deg]", Rc, kRcPE, 7},
    {"Tubes spacing tt [m]", Rc, kRcRA, 20},
    {"Wall roughness (inner,tube) [m]", Rc, kRcTE, 6},
    {"Thermal cond.of tube [W/m/K]", Rc, kRcALPHA, 8},
};

// The helical set; pictures go by field number (5 to 19 for both commands), set apart.
constexpr ExchangerField kHelical[] = {
    {"Stream 1 (material prop)", Eg, kEgGauss},
    {"Stream 2 (material prop)", Eg, kEgAxis},
    {"No.of baffles", Eg, kEgHydr},
    {"No.of paths in tube section", Eg, kEgPasses},
    {"No.of tubes", Eg, kEgStress},
    {"No.of pairs of sealing bars", Eg, kEgHeat},
    {"Tube thickness [m]", Rc, kRcHH},
    {"Tube outer diameter[m]", Rc, kRcDD},
    {"Layout angle (30,45,60,90) [deg]", Rc, kRcPE},
    {"Thermal cond.of tube [W/m/K]", Rc, kRcALPHA},
    {"Tube bundle diameter [m]", Rc, kRcAREA},
    {"Shell inner diamater [m]", Rc, kRcPERIM},
    {"Tube length without baffle [m]", Rc, kRcVOL},
    {"Middle tube diameter [m]", Rc, kRcZETA},
    {"Baffle thicknes [m]", Rc, kRcKN},
    {"Lead of helix angle (0-45)[deg]", Rc, kRcCEN},
    {"Tubes distance [m]", Rc, kRcPERM},
    {"Tube length [m]", Rc, kRcRA},
    {"Wall roughness (inner,tube) [m]", Rc, kRcTE},
    {"Clearance between tube and baffle [m]", Rc, kRcDUDY},
    {"Clearance between shell and baffle [m]", Rc, kRcJZ},
};
// Picture codes of fields 5 to 19 of the helical set.
constexpr int32_t kHelicalPictures[15] = {9, 6, 0, 0, 0, 7, 6, 0, 0, 8, 6, 0, 0, 0, 10};

bool groups_in_range(int32_t g, int32_t r) {
    return g >= 1 && g <= kMaxEGroups && r >= 1 && r <= kMaxRcGroups;
}

// Writes the rewriting note and the set from field `first` on; the field count ends the set.
void install(std::span<const ExchangerField> set, int32_t first, int32_t g, int32_t r,
             bool pictures) {
    hint(" Rewriting parameters of EGROUP " + fio::fmt("(I2)", g) + " and RCONST" +
         fio::fmt("(I2)", r));
    PromptTable& t = prompt_table();
    t.fieldCount = first + int32_t(set.size()) - 1;
    int32_t f = first;
    for (const ExchangerField& x : set) {
        const float v = x.source == Eg ? float(EGTAB(g, x.index)) : RCTAB(r, x.index);
        t.define(f, x.label, v);
        if (pictures) t.field(f).pictureCode = x.picture;
        ++f;
    }
}

// The helical pictures stand on fields 5 to 19 whatever the set's first field; their limits,
// meant for the fields of the segmental set, are not applied.
void helical_pictures() {
    PromptTable& t = prompt_table();
    for (int32_t f = 5; f <= 19; ++f) t.field(f).pictureCode = kHelicalPictures[f - 5];
    t.pictureLimits = false;
}

// The groups named in fields 1 and 2 (the selector is the RC group).
template <int Kind> StepEnd named_groups(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t g = round_half_up(t.field(1).value), r = t.selectorValue;
    if (!groups_in_range(g, r)) return StepEnd::EndAsking;
    if constexpr (Kind == 0) install(kChevron, 3, g, r, false);
    if constexpr (Kind == 1) install(kSegmental, 3, g, r, true);
    if constexpr (Kind == 2) {
        install(kHelical, 3, g, r, false);
        helical_pictures();
    }
    return StepEnd::Continue;
}

// The groups of the element named in field 1 (the selector); an element past NE installs
// nothing.
template <int Kind> StepEnd element_groups(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t e = t.selectorValue;
    if (e > NE() || e > kMaxElements) return StepEnd::Continue;
    const int32_t g = IEGE(e), r = IRCE(e);
    if (!groups_in_range(g, r)) return StepEnd::EndAsking;
    if constexpr (Kind == 0) install(kChevron, 2, g, r, false);
    if constexpr (Kind == 1) {
        install(kSegmental, 3, g, r, true);
        t.field(20).pictureCode = 0;
    }
    if constexpr (Kind == 2) {
        install(kHelical, 2, g, r, false);
        t.set_label(5, "No.of passes in tube section");
        t.set_label(17, "Lead of helix angel (0-45)[deg]");
        helical_pictures();
    }
    return StepEnd::Continue;
}

// The last field of a set installed from `first` on.
constexpr int32_t last_of(std::span<const ExchangerField> set, int32_t first) {
    return first + int32_t(set.size()) - 1;
}

// RCESTU and RCESTH fill no fields typed past the element: their answers are recorded as the
// RCSTUB or RCSTH line of the element's groups (menus/element_exchanger_items.cpp), and no line
// of their own is ever run.
const DependentSet kSteps[] = {
    {"RCHEV", named_groups<0>, last_of(kChevron, 3)},
    {"RCEHEV", element_groups<0>, last_of(kChevron, 2)},
    {"RCSTUB", named_groups<1>, last_of(kSegmental, 3)},
    {"RCSTH", named_groups<2>, last_of(kHelical, 3)},
    {"RCESTU", element_groups<1>},
    {"RCESTH", element_groups<2>},
};

} // namespace

std::span<const DependentSet> exchanger_steps() { return kSteps; }

} // namespace korvid::prompter
