// Analysis kind, active groups, E-groups, real constants and material properties.
#include "executor/analysis_commands.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/model_reset.hpp"
#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/pumps.hpp"
#include "core/text_utils.hpp"
#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::kConsoleUnit;
using cmdline::trim_right;
using geometry::item_int;
using geometry::item_real;

namespace {

bool element_kind(int32_t k) { return k >= 1 && k <= kElementKinds; }
bool egroup(int32_t g) { return g >= 1 && g <= kMaxEGroups; }
bool rcgroup(int32_t g) { return g >= 1 && g <= kMaxRcGroups; }
// Count of a per-kind table entry, cut to the slots that exist.
int32_t used(int32_t n, int32_t slots) { return std::clamp(n, 0, slots); }

// Whether group item k (value g) names one of groups 1..capacity; said when not. taken: the
// group the command takes instead (the last one, for a number above the table), 0 for none.
bool names_group(int32_t k, int32_t g, int32_t capacity, std::string_view what, int32_t taken = 0) {
    const std::string instead = taken > 0
                                    ? std::string(what) + " " + std::to_string(taken) + " is taken"
                                    : std::string("nothing is defined");
    return geometry::names_in_range(k, g, 1, capacity, what, instead);
}
bool names_kind(int32_t k) {
    return geometry::names_in_range(k, item_int(k), 1, kElementKinds, "element kind",
                                    "nothing is defined");
}

// A kind above 4 is taken as 4 (FLUENT), one below 1 leaves the active DOF kinds as they are.
void analys(std::string_view, int32_t) {
    const int32_t kind = item_int(1);
    geometry::names_in_range(1, kind, 1, 4, "analysis kind",
                             kind > 4 ? "kind 4 (FLUENT) is taken"
                                      : "the active DOF kinds stay as they are");
    cmdline::ANASET(kind);
}

void actset(std::string_view, int32_t) {
    const int32_t n = std::max(1, item_int(2));
    static constexpr struct {
        const char* group;
        int32_t capacity;
    } kGroups[] = {
        {"E-group", kMaxEGroups}, {"MP-group", kMaxMpGroups}, {"RC-group", kMaxRcGroups}};
    const int32_t kind = item_int(1);
    if (!geometry::names_in_range(1, kind, 1, 3, "group kind",
                                  "1 E-groups, 2 MP-groups, 3 RC-groups: nothing is set"))
        return;
    const auto& g = kGroups[kind - 1];
    names_group(2, item_int(2), g.capacity, g.group, std::min(g.capacity, n));
    switch (kind) {
    case 1:
        IEGACT = std::min(kMaxEGroups, n);
        break;
    case 2:
        IMPACT = std::min(kMaxMpGroups, n);
        break;
    case 3:
        IRCACT = std::min(kMaxRcGroups, n);
        break;
    default:
        break;
    }
}

// A number above the table writes no group: the last group is no stand-in for another one,
// whose parameters it would lose.
void egroup_body(std::string_view, int32_t) {
    const int32_t g = std::min(kMaxEGroups, item_int(1)), k = item_int(2);
    // A refused line leaves the current group and kind as they were.
    if (element_kind(k) && g >= 1 && item_int(1) <= kMaxEGroups) {
        IEGACT = g;
        ProposedKind = k;
    }
    if (!element_kind(k) || g < 1) {
        fio::write_line(kConsoleUnit, " ERROR in element group parameter");
        names_group(1, item_int(1), kMaxEGroups, "E-group");
        names_kind(2);
        return;
    }
    if (!names_group(1, item_int(1), kMaxEGroups, "E-group")) return;
    NEG = std::max<int32_t>(NEG, g);
    EGTAB(g, kEgEname) = k;
    for (int32_t j = 2; j <= used(NEGK(k), 20); ++j) {
        const int32_t s = LEGK(k, j);
        if (s >= 1 && s <= 20) EGTAB(g, s) = item_int(j + 1);
    }
    fio::write_fmt(kConsoleUnit, "(' E-group has been defined for elements ',A)", kind_name(k));
}

void rconst(std::string_view, int32_t) {
    IRCACT = std::min(kMaxRcGroups, item_int(1));
    ProposedKind = item_int(2);
    const int32_t g = IRCACT, k = ProposedKind;
    if (!element_kind(k) || g < 1) {
        fio::write_line(kConsoleUnit, " ERROR in real const group parameter");
        names_group(1, item_int(1), kMaxRcGroups, "RC-group");
        names_kind(2);
        return;
    }
    if (!names_group(1, item_int(1), kMaxRcGroups, "RC-group")) return;
    NRC = std::max<int32_t>(NRC, g);
    for (int32_t j = 1; j <= used(NRCK(k), 30); ++j) {
        const int32_t s = LRCK(k, j);
        if (s >= 1 && s <= 30) RCTAB(g, s) = item_real(j + 2);
    }
    fio::write_fmt(kConsoleUnit, "(' RC-group has been defined for elements ',A)", kind_name(k));
}

// The material properties an analysis of a kind reads whatever its options: KX, CP, DENS,
// KAPPA, EX, MI and VISC. For the others (expansion, melting, reactions, fouling, anisotropy)
// 0 means that the option is not used.
constexpr int32_t kBaseProperties = 7;

// The name a material property goes by: its caption up to the dash ("KX-heat conductivity").
std::string property_name(int32_t slot) {
    const std::string_view caption = mp_caption(slot);
    std::string name(caption.substr(0, caption.find_first_of("-[ ")));
    TUPC(static_cast<int32_t>(name.size()), name.data(), name.data());
    return name;
}

void mprop(std::string_view, int32_t) {
    ProposedKind = item_int(2);
    const int32_t g = item_int(1), k = ProposedKind;
    if (!element_kind(k) || g < 1 || g > kMaxMpGroups) {
        fio::write_line(kConsoleUnit, " ERROR in material properties parameter");
        names_group(1, g, kMaxMpGroups, "MP-group");
        names_kind(2);
        return;
    }
    NMP = std::max<int32_t>(NMP, g);
    std::string left;
    for (int32_t j = 1; j <= used(NMPK(k), 26); ++j) {
        const int32_t s = LMPK(k, j);
        if (s < 1 || s > 26) continue;
        MPTAB(g, s) = item_real(2 * j + 1);
        MPFUN(g, s) = item_int(2 * j + 2);
        if (2 * j + 1 > ItemCount && s <= kBaseProperties)
            left += (left.empty() ? "" : ", ") + property_name(s);
    }
    IMPACT = g;
    // A line that stops early leaves the rest at 0, which a solve takes as the value given: the
    // run goes on, and the user hears which of the properties the analyses read always are 0.
    if (!left.empty())
        core::report_warning(" WARNING MPROP: the line ends before " + left + " of MP-group " +
                             std::to_string(g) + " (" + std::string(trim_right(kind_name(k))) +
                             "); they are 0");
}

void rchex(std::string_view, int32_t) {
    IRCACT = std::min(kMaxRcGroups, item_int(1));
    const int32_t g = IRCACT;
    names_group(1, item_int(1), kMaxRcGroups, "RC-group", std::max(g, 0));
    if (g < 1) return;
    NRC = std::max<int32_t>(NRC, g);
    RCTAB(g, kRcAREA) = item_real(2);
    RCTAB(g, kRcALPHA) = item_real(3);
}

void rcpump(std::string_view, int32_t) {
    IEGACT = std::min(kMaxEGroups, item_int(1));
    IRCACT = std::min(kMaxRcGroups, item_int(2));
    const bool both = IEGACT >= 1 && IRCACT >= 1;
    names_group(1, item_int(1), kMaxEGroups, "E-group", both ? IEGACT() : 0);
    names_group(2, item_int(2), kMaxRcGroups, "RC-group", both ? IRCACT() : 0);
    if (both) DEFPUM(IEGACT, IRCACT, item_int(3), item_real(4), item_real(5), item_real(6));
}

void rcepum(std::string_view, int32_t) {
    const int32_t e = item_int(1);
    if (!geometry::names_one_of(1, e, std::min<int32_t>(NE, kMaxElements), "element")) return;
    IEGACT = IEGE(e);
    IRCACT = IRCE(e);
    if (rcgroup(IRCACT) && egroup(IEGACT))
        DEFPUM(IEGACT, IRCACT, item_int(2), item_real(3), item_real(4), item_real(5));
}

// ---- heat exchangers: fixed sets of E-group parameters and real constants ---------------

struct SlotItem {
    int32_t slot, item;
};
struct ExchangerForm {
    int32_t type;
    std::span<const SlotItem> parameters, constants;
};

constexpr SlotItem kChevronParameters[] = {{kEgGauss, 3}, {kEgAxis, 4}, {kEgHydr, 5}};
constexpr SlotItem kChevronConstants[] = {{kRcHH, 6},    {kRcDD, 7},     {kRcPE, 8},  {kRcALPHA, 9},
                                          {kRcAREA, 10}, {kRcPERIM, 11}, {kRcVOL, 12}};
constexpr SlotItem kStubParameters[] = {
    {kEgGauss, 3}, {kEgAxis, 4}, {kEgPasses, 5}, {kEgStress, 6}, {kEgHydr, 7}};
constexpr SlotItem kStubConstants[] = {{kRcDD, 8},     {kRcHH, 9},    {kRcPERM, 10}, {kRcAREA, 11},
                                       {kRcPERIM, 12}, {kRcZETA, 13}, {kRcKN, 14},   {kRcCEN, 15},
                                       {kRcDUDY, 16},  {kRcJZ, 17},   {kRcPE, 18},   {kRcRA, 19},
                                       {kRcTE, 20},    {kRcALPHA, 21}};
constexpr SlotItem kHairpinParameters[] = {{kEgGauss, 3},  {kEgAxis, 4},   {kEgHydr, 5},
                                           {kEgPasses, 6}, {kEgStress, 7}, {kEgHeat, 8}};
constexpr SlotItem kHairpinConstants[] = {
    {kRcHH, 9},     {kRcDD, 10},  {kRcPE, 11},   {kRcALPHA, 12}, {kRcAREA, 13},
    {kRcPERIM, 14}, {kRcVOL, 15}, {kRcZETA, 16}, {kRcKN, 17},    {kRcCEN, 18},
    {kRcPERM, 19},  {kRcRA, 20},  {kRcTE, 21},   {kRcDUDY, 22},  {kRcJZ, 23}};

constexpr ExchangerForm kChevron{11, kChevronParameters, kChevronConstants};
constexpr ExchangerForm kStub{12, kStubParameters, kStubConstants};
constexpr ExchangerForm kHairpin{13, kHairpinParameters, kHairpinConstants};

// Makes groups e and r active and, when both exist, a heat exchanger of the form with the
// items moved by `shift` (the element form reads one item less before them). The stub and
// hairpin forms make the groups active even when they are then refused.
void exchanger(const ExchangerForm& form, int32_t e, int32_t r, int32_t shift,
               bool activate_refused) {
    if (activate_refused) IEGACT = e, IRCACT = r;
    if (!egroup(e) || !rcgroup(r)) return;
    IEGACT = e;
    IRCACT = r;
    NEG = std::max<int32_t>(NEG, e);
    NRC = std::max<int32_t>(NRC, r);
    EGTAB(e, kEgEname) = kHEXC;
    EGTAB(e, kEgType) = form.type;
    for (const SlotItem& p : form.parameters) EGTAB(e, p.slot) = item_int(p.item + shift);
    for (const SlotItem& c : form.constants) RCTAB(r, c.slot) = item_real(c.item + shift);
}

// A group beyond the tables names none: the line changes no group, as RCSTUB's does not (the
// last group taken instead would have its words written over with another exchanger's).
void rchev(std::string_view, int32_t) {
    const bool e = geometry::names_in_range(1, item_int(1), 1, kMaxEGroups, "E-group",
                                            "nothing is done");
    const bool r = geometry::names_in_range(2, item_int(2), 1, kMaxRcGroups, "RC-group",
                                            "nothing is done");
    if (e && r) exchanger(kChevron, item_int(1), item_int(2), 0, false);
}

void rcehev(std::string_view, int32_t) {
    const int32_t el = item_int(1);
    if (!geometry::names_one_of(1, el, std::min<int32_t>(NE, kMaxElements), "element")) return;
    exchanger(kChevron, IEGE(el), IRCE(el), -1, false);
}

// The stub and hairpin forms take their group numbers as they stand.
void unclamped_exchanger(const ExchangerForm& form) {
    names_group(1, item_int(1), kMaxEGroups, "E-group");
    names_group(2, item_int(2), kMaxRcGroups, "RC-group");
    exchanger(form, item_int(1), item_int(2), 0, true);
}
void rcstub(std::string_view, int32_t) { unclamped_exchanger(kStub); }
void rcsth(std::string_view, int32_t) { unclamped_exchanger(kHairpin); }

// A rectangular channel: hydraulic diameter, and an area whose sign tells the longer side.
void rcross(std::string_view, int32_t) {
    IRCACT = item_int(1);
    const int32_t g = IRCACT;
    if (!names_group(1, g, kMaxRcGroups, "RC-group")) return;
    const float a = item_real(2), b = item_real(3);
    // A channel without width has no diameter: the group keeps its constants, and it is said.
    if (!(a > 0.0f && b > 0.0f)) {
        core::report_fault(" RCROSS: item " + std::string(a > 0.0f ? "3" : "2") + " (" +
                           std::string(cmdline::trim_right(item_text(a > 0.0f ? 3 : 2))) +
                           ") is out of range: side " + (a > 0.0f ? "b" : "a") +
                           " above 0; RC-group " + std::to_string(g) + " keeps its constants");
        return;
    }
    RCTAB(g, kRcDD) = 2.0f * a * b / (a + b);
    RCTAB(g, kRcAREA) = a <= b ? a * b : -(a * b);
}

} // namespace

void register_analysis_bodies() {
    set_body(Body::ANALYS, analys);
    set_body(Body::ACTSET, actset);
    set_body(Body::MPROP, mprop);
    set_body(Body::EGROUP, egroup_body);
    set_body(Body::RCONST, rconst);
    set_body(Body::RCHEX, rchex);
    set_body(Body::RCPUMP, rcpump);
    set_body(Body::RCEPUM, rcepum);
    set_body(Body::RCHEV, rchev);
    set_body(Body::RCEHEV, rcehev);
    set_body(Body::RCSTUB, rcstub);
    set_body(Body::RCSTH, rcsth);
    set_body(Body::RCROSS, rcross);
}

} // namespace korvid::executor
