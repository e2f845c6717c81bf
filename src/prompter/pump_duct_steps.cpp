// Dependent fields of the pump, rectangular duct and tubular exchanger commands: the words that
// the groups already hold offered as the defaults.
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "felib/transforms.hpp"
#include "platform/fio/format.hpp"
#include "prompter/answer_conversion.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// The pump's fields: kind, nozzle diameter, flow rate and discharge height.
constexpr int32_t kPumpFields = 4;

bool groups_in_range(int32_t g, int32_t r) {
    return g >= 1 && g <= kMaxEGroups && r >= 1 && r <= kMaxRcGroups;
}

// Pump kind, nozzle diameter, flow rate and discharge height from fields `first` on.
void pump_fields(int32_t first, int32_t g, int32_t r, std::string_view kind_label) {
    hint(" Rewriting parameters of EGROUP " + fio::fmt("(I2)", g) + " and RCONST" +
         fio::fmt("(I2)", r));
    PromptTable& t = prompt_table();
    t.fieldCount = first + kPumpFields - 1;
    t.define(first, kind_label, float(EGTAB(g, kEgAxis)));
    t.define(first + 1, "Nozzle diameter [m]", RCTAB(r, kRcDD));
    t.define(first + 2, "Estimated flowrate [m^3/s]", RCTAB(r, kRcPE));
    t.define(first + 3, "Estimated discharge height [m]", RCTAB(r, kRcHH));
}

StepEnd rcpump_fields(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t g = round_half_up(t.field(1).value), r = t.selectorValue;
    if (!groups_in_range(g, r)) return StepEnd::EndAsking;
    pump_fields(3, g, r, "Pump 0-any,1-milk,2-waterworks,...");
    return StepEnd::Continue;
}

StepEnd rcepum_fields(int32_t&) {
    const int32_t e = prompt_table().selectorValue;
    if (e > NE() || e > kMaxElements) return StepEnd::Continue;
    const int32_t g = IEGE(e), r = IRCE(e);
    if (!groups_in_range(g, r)) return StepEnd::EndAsking;
    pump_fields(2, g, r, "Pump 1-milk,2-water,3-slurry,...");
    return StepEnd::Continue;
}

// The sides A and B that give back the group's diameter and area. A square's diameter and area
// come back from the stored reals with the diameter's square a few units of the last place
// above the area (0.2 by 0.2: DD 0.2 and AREA 0.04 in single precision); no rectangle has a
// diameter whose square is above its area, so such a group is the square of that area.
StepEnd rcross_sides(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t r = t.selectorValue;
    if (r > kMaxRcGroups) return StepEnd::Continue;
    hint(" Rewriting parameters of RCONST " + fio::fmt("(I2)", r));
    const float D = RCTAB(r, kRcDD), S = std::fabs(RCTAB(r, kRcAREA));
    constexpr float kRounding = 8 * std::numeric_limits<float>::epsilon();
    if (D > 0.0f && D * D > S && D * D <= S * (1 + kRounding)) {
        t.field(2).value = t.field(3).value = std::sqrt(S);
        return StepEnd::Continue;
    }
    felib::RECTAB(RCTAB(r, kRcDD), RCTAB(r, kRcAREA), t.field(2).value, t.field(3).value);
    return StepEnd::Continue;
}

// A group beyond the table's 15 installs nothing, as for the duct.
StepEnd rchex_values(int32_t&) {
    PromptTable& t = prompt_table();
    const int32_t r = t.selectorValue;
    if (r > kMaxRcGroups) return StepEnd::Continue;
    t.field(2).value = RCTAB(r, kRcAREA);
    t.field(3).value = RCTAB(r, kRcALPHA);
    return StepEnd::Continue;
}

const DependentSet kSteps[] = {
    {"RCPUMP", rcpump_fields, 3 + kPumpFields - 1},
    {"RCEPUM", rcepum_fields, 2 + kPumpFields - 1},
    {"RCROSS", rcross_sides, 3},
    {"RCHEX", rchex_values, 3},
};

} // namespace

std::span<const DependentSet> pump_duct_steps() { return kSteps; }

} // namespace korvid::prompter
