// The identification's element panels linked to their dialogs. The identification hands each
// panel its arguments by position (the status first, then the element's values); the dialogs
// take named values. Each table below binds a position to its value, INTEGER or REAL, and
// marks the values the panel returns: those go back into their words after the panel closes,
// the others stay as handed over.
#include "menus/element_panel_links.hpp"

#include "cmdline/command_files.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "dialogs/element_panels.hpp"
#include "graphics/picking_links.hpp"
#include "menus/picking_commands_support.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace korvid::menus {

namespace {

using core::Word;
namespace dlg = korvid::dialogs;

void record_group_move(int32_t element, int32_t eg, int32_t rc, int32_t mp) {
    mouse::item_int(1, element);
    mouse::item_int(2, eg);
    mouse::item_int(3, rc);
    mouse::item_int(4, mp);
    core::ItemCount = 4;
    cmdline::WRITEL("ERMEL");
}

GroupMoveRecorder g_record_move = record_group_move;

// Argument k bound to an INTEGER (i) or REAL (r) member of the panel's values.
template <class V> struct Arg {
    int32_t k;
    int32_t V::*i;
    float V::*r;
    bool returned;
};

// (argument, REAL member) rows of a table.
template <class V> using Pairs = std::initializer_list<std::pair<int32_t, float V::*>>;

template <class V> struct Bind {
    static Arg<V> shown(int32_t k, int32_t V::*m) { return {k, m, nullptr, false}; }
    static Arg<V> shown(int32_t k, float V::*m) { return {k, nullptr, m, false}; }
    static Arg<V> back(int32_t k, int32_t V::*m) { return {k, m, nullptr, true}; }
    static Arg<V> back(int32_t k, float V::*m) { return {k, nullptr, m, true}; }
};

// Arguments 2..7 of the tank, pump and pipe panels: element, its groups, its two nodes.
template <class V> std::vector<Arg<V>> group_ids(bool rcgroup_returned) {
    using B = Bind<V>;
    return {B::shown(2, &V::element),
            B::shown(3, &V::egroup),
            rcgroup_returned ? B::back(4, &V::rcgroup) : B::shown(4, &V::rcgroup),
            B::shown(5, &V::mpgroup),
            B::shown(6, &V::node1),
            B::shown(7, &V::node2)};
}

// Density, viscosity, heat capacity and conductivity from argument `first` on, returned.
template <class V> void add_fluid(std::vector<Arg<V>>& t, int32_t first) {
    using B = Bind<V>;
    t.push_back(B::back(first, &V::density));
    t.push_back(B::back(first + 1, &V::viscosity));
    t.push_back(B::back(first + 2, &V::heat_capacity));
    t.push_back(B::back(first + 3, &V::heat_conductivity));
}

// Arguments 2..10 of the exchanger panels except the streams' MP groups (5 and 6).
template <class V> void add_exchanger_ids(std::vector<Arg<V>>& t) {
    using B = Bind<V>;
    t.push_back(B::shown(2, &V::element));
    t.push_back(B::shown(3, &V::egroup));
    t.push_back(B::shown(4, &V::rcgroup));
    t.push_back(B::shown(7, &V::node1));
    t.push_back(B::shown(8, &V::node2));
    t.push_back(B::shown(9, &V::node3));
    t.push_back(B::shown(10, &V::node4));
}

std::vector<Arg<dlg::PumpCentrifugalValues>> centrifugal_args() {
    using V = dlg::PumpCentrifugalValues;
    using B = Bind<V>;
    std::vector<Arg<V>> t = group_ids<V>(false);
    // The coefficients are the model's own words: what the panel leaves in them stands.
    for (auto [k, m] : Pairs<V>{{8, &V::a},
                                {9, &V::b},
                                {10, &V::c},
                                {11, &V::e},
                                {12, &V::f},
                                {13, &V::dpmin},
                                {14, &V::dpmax}})
        t.push_back(B::back(k, m));
    t.push_back(B::shown(15, &V::Q));
    t.push_back(B::shown(16, &V::p1));
    t.push_back(B::shown(17, &V::p2));
    t.push_back(B::shown(18, &V::T));
    add_fluid(t, 19);
    return t;
}

std::vector<Arg<dlg::PumpDisplacementValues>> displacement_args() {
    using V = dlg::PumpDisplacementValues;
    using B = Bind<V>;
    std::vector<Arg<V>> t = group_ids<V>(false);
    t.push_back(B::back(8, &V::function));
    t.push_back(B::back(9, &V::diameter));
    t.push_back(B::back(10, &V::volume));
    t.push_back(B::shown(11, &V::Q));
    t.push_back(B::shown(12, &V::p1));
    t.push_back(B::shown(13, &V::p2));
    t.push_back(B::shown(14, &V::T));
    add_fluid(t, 15);
    return t;
}

std::vector<Arg<dlg::PipeValues>> pipe_args() {
    using V = dlg::PipeValues;
    using B = Bind<V>;
    // The RC group comes back as the panel took it: a typed 1..15, else the one handed over.
    std::vector<Arg<V>> t = group_ids<V>(true);
    t.push_back(B::back(8, &V::heat));
    t.push_back(B::back(9, &V::parallel));
    t.push_back(B::back(10, &V::DD));
    t.push_back(B::shown(11, &V::EQ));
    t.push_back(B::shown(12, &V::EQZ));
    t.push_back(B::back(13, &V::ALPHA));
    t.push_back(B::back(14, &V::ZETA));
    t.push_back(B::shown(15, &V::pressure));
    t.push_back(B::shown(16, &V::fluid_temperature));
    t.push_back(B::shown(17, &V::wall_temperature));
    t.push_back(B::back(18, &V::TE));
    t.push_back(B::shown(19, &V::EVX));
    t.push_back(B::shown(20, &V::ERE));
    t.push_back(B::shown(21, &V::ETAU));
    t.push_back(B::shown(22, &V::EFOUL));
    t.push_back(B::back(23, &V::DUDY));
    t.push_back(B::back(24, &V::AREA));
    t.push_back(B::back(25, &V::PERIM));
    t.push_back(B::back(26, &V::HH));
    t.push_back(B::back(27, &V::RA));
    add_fluid(t, 28);
    t.push_back(B::shown(32, &V::expansion));
    t.push_back(B::shown(33, &V::EX));
    t.push_back(B::shown(34, &V::MI));
    t.push_back(B::back(35, &V::PERM));
    t.push_back(B::shown(36, &V::ENA));
    t.push_back(B::shown(37, &V::ENB));
    t.push_back(B::shown(38, &V::EMA));
    t.push_back(B::shown(39, &V::EMB));
    t.push_back(B::shown(40, &V::tangential_stress));
    t.push_back(B::shown(41, &V::EMISE));
    t.push_back(B::back(42, &V::EPS));
    t.push_back(B::back(43, &V::Db));
    t.push_back(B::shown(44, &V::kind));
    return t;
}

std::vector<Arg<dlg::ChevronValues>> chevron_args() {
    using V = dlg::ChevronValues;
    using B = Bind<V>;
    std::vector<Arg<V>> t;
    add_exchanger_ids(t);
    t.push_back(B::back(5, &V::gauss)); // into the caller's copies, which it does not store
    t.push_back(B::back(6, &V::axis));
    t.push_back(B::back(11, &V::HYDR));
    for (auto [k, m] : Pairs<V>{{12, &V::PE},
                                {13, &V::AREA},
                                {14, &V::ALPHA},
                                {15, &V::DD},
                                {16, &V::PERIM},
                                {17, &V::VOL},
                                {18, &V::HH}})
        t.push_back(B::back(k, m));
    for (auto [k, m] : Pairs<V>{{19, &V::ep11},
                                {20, &V::ep12},
                                {21, &V::ep9},
                                {22, &V::ep10},
                                {23, &V::dp1},
                                {24, &V::dp2}})
        t.push_back(B::shown(k, m));
    return t;
}

std::vector<Arg<dlg::ShellTubeValues>> shell_tube_args() {
    using V = dlg::ShellTubeValues;
    using B = Bind<V>;
    std::vector<Arg<V>> t;
    add_exchanger_ids(t);
    t.push_back(B::shown(5, &V::gauss));
    t.push_back(B::shown(6, &V::axis));
    for (auto [k, m] : Pairs<V>{{11, &V::DUDY},
                                {12, &V::HH},
                                {13, &V::ZETA},
                                {14, &V::JZ},
                                {15, &V::PERIM},
                                {16, &V::DD},
                                {17, &V::AREA},
                                {18, &V::PERM},
                                {19, &V::CEN},
                                {20, &V::KN},
                                {21, &V::RA_spacing},
                                {25, &V::PE},
                                {26, &V::RA_roughness},
                                {27, &V::ALPHA}})
        t.push_back(B::back(k, m));
    t.push_back(B::back(22, &V::STRESS));
    t.push_back(B::back(23, &V::HYDR));
    t.push_back(B::back(24, &V::TRANS));
    for (auto [k, m] : Pairs<V>{{28, &V::ep11},
                                {29, &V::EPOWER},
                                {30, &V::ep9},
                                {31, &V::ep10},
                                {32, &V::dp1},
                                {33, &V::dp2}})
        t.push_back(B::shown(k, m));
    return t;
}

std::vector<Arg<dlg::DoublePipeValues>> double_pipe_args() {
    using V = dlg::DoublePipeValues;
    using B = Bind<V>;
    std::vector<Arg<V>> t;
    add_exchanger_ids(t);
    // The streams' MP groups count as returned; the panel only shows them, so they come back
    // as handed over.
    t.push_back(B::back(5, &V::m1));
    t.push_back(B::back(6, &V::m2));
    t.push_back(B::back(11, &V::AREA));
    t.push_back(B::back(12, &V::ALPHA));
    t.push_back(B::shown(13, &V::pipe1));
    t.push_back(B::shown(14, &V::pipe2));
    // Pairs (stream 1, stream 2) from argument 15 on.
    const std::pair<float V::*, float V::*> edited[] = {
        {&V::DENS1, &V::DENS2},   {&V::VISC1, &V::VISC2},  {&V::CP1, &V::CP2},
        {&V::KX1, &V::KX2},       {&V::DD1, &V::DD2},      {&V::AREA1, &V::AREA2},
        {&V::PERIM1, &V::PERIM2}, {&V::ALPHA1, &V::ALPHA2}};
    int32_t k = 15;
    for (const auto& [s1, s2] : edited) {
        t.push_back(B::back(k++, s1));
        t.push_back(B::back(k++, s2));
    }
    t.push_back(B::back(31, &V::HEAT1));
    t.push_back(B::back(32, &V::HEAT2));
    t.push_back(B::back(33, &V::DUDY1));
    t.push_back(B::back(34, &V::DUDY2));
    const std::pair<float V::*, float V::*> shown[] = {{&V::ETAU1, &V::ETAU2},
                                                       {&V::EFOUL1, &V::EFOUL2},
                                                       {&V::EQZ1, &V::EQZ2},
                                                       {&V::power1, &V::power2},
                                                       {&V::EQ1, &V::EQ2}};
    k = 35;
    for (const auto& [s1, s2] : shown) {
        t.push_back(B::shown(k++, s1));
        t.push_back(B::shown(k++, s2));
    }
    return t;
}

std::vector<Arg<dlg::StirredTankValues>> stirred_tank_args() {
    using V = dlg::StirredTankValues;
    using B = Bind<V>;
    // The RC group comes back as typed when 15 or less (0 or less tells the caller to store
    // nothing), else as handed over.
    std::vector<Arg<V>> t = group_ids<V>(true);
    t.push_back(B::back(8, &V::DD));
    t.push_back(B::back(9, &V::AREA));
    t.push_back(B::back(10, &V::VOL));
    t.push_back(B::shown(11, &V::EQ));
    t.push_back(B::shown(12, &V::dp));
    t.push_back(B::shown(13, &V::CN));
    t.push_back(B::shown(14, &V::T));
    add_fluid(t, 15);
    return t;
}

// The hook of one panel. The exchanger panels report -1 unless their dialog ran (they set 0
// on every close), so a dialog that cannot open stores nothing; the others leave the status
// as it came in that case.
template <class V>
graphics::PanelHook link(void (*panel)(int32_t&, V&), std::vector<Arg<V>> table,
                         bool minus_one_unless_run, bool needs_mp = false) {
    int32_t last = 0;
    for (const Arg<V>& a : table) last = std::max(last, a.k);
    last = std::max(last, 5); // the element and its groups are read for a move
    return [panel, table = std::move(table), last, minus_one_unless_run,
            needs_mp](int32_t& ISTAT, std::span<Word> args) {
        // Fewer words than the panel has arguments: the panel is not opened.
        if (args.size() <= size_t(last)) return;
        V v;
        for (const Arg<V>& a : table) {
            if (a.i) v.*a.i = args[size_t(a.k)].i;
            if (a.r) v.*a.r = args[size_t(a.k)].r;
        }
        if (minus_one_unless_run) ISTAT = -1;
        const int32_t rc_before = args[4].i;
        panel(ISTAT, v);
        bool rc_returned = false;
        for (const Arg<V>& a : table) {
            if (!a.returned) continue;
            rc_returned = rc_returned || a.k == 4;
            if (a.i) args[size_t(a.k)].i = v.*a.i;
            if (a.r) args[size_t(a.k)].r = v.*a.r;
        }
        // The identification moves the element to a returned group of 1..15 (the tank's only
        // when it has an MP group).
        const int32_t rc = args[4].i, mp = args[5].i;
        if (ISTAT == 0 && rc_returned && rc != rc_before && rc >= 1 && rc <= core::kMaxRcGroups &&
            (!needs_mp || mp > 0))
            g_record_move(args[2].i, args[3].i, rc, mp);
    };
}

} // namespace

void install_element_panel_links() {
    graphics::PanelLinks& l = graphics::panel_links();
    l.DIAPUMC = link(&dlg::DIAPUMC, centrifugal_args(), false);
    l.DIAPUMD = link(&dlg::DIAPUMD, displacement_args(), false);
    l.DIAPIPE = link(&dlg::DIAPIPE, pipe_args(), false);
    l.DCHEV = link(&dlg::DCHEV, chevron_args(), true);
    l.DSTUB = link(&dlg::DSTUB, shell_tube_args(), true);
    l.DEPIPE = link(&dlg::DEPIPE, double_pipe_args(), true);
    l.DIACSTR = link(&dlg::DIACSTR, stirred_tank_args(), false, true);
}

void set_group_move_recorder(GroupMoveRecorder recorder) {
    g_record_move = recorder ? recorder : record_group_move;
}

} // namespace korvid::menus
