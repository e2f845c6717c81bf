// Element panels of the identification: hand the element's values over, store the edits back.
#include "graphics/element_panels.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "graphics/panel_arguments.hpp"
#include "graphics/picking_links.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::graphics {

using namespace korvid::core;

namespace {

// Opens a panel on the values v through its arguments (args[k] is argument k, the status
// argument 1) and takes every argument back into v. An unset panel behaves as its dialog
// missing: the exchanger panels report -1, the others leave the status as it was; v then keeps
// what it held.
template <class V>
void run(const PanelHook& hook, const PanelArguments<V>& t, int32_t& STATUS, V& v,
         bool minus_one_when_missing) {
    // The extra word lets argument numbers, which start at 1, index the vector directly: 12
    // arguments need 13 words.
    std::vector<Word> args(size_t(t.count) + 1);
    hand_over(t, v, args);
    if (hook) {
        hook(STATUS, args);
    } else if (minus_one_when_missing) {
        STATUS = -1;
    }
    // Runs whatever the status is, so v can hold edits from a panel that did not succeed. Callers
    // therefore test STATUS before they store, except where a panel is meant to keep its values.
    take_over(t, std::span<const Word>(args), v);
}

// The element, its groups and the connected nodes, as every exchanger panel gets them.
void exchanger_ids(const PickedElement& e, ExchangerIds& v) {
    v.element = e.IE;
    v.egroup = e.IEG;
    v.rcgroup = e.IRC;
    v.node1 = e.N[0];
    v.node2 = e.N[1];
    v.node3 = e.N[2];
    v.node4 = e.N[3];
}

// The element, its groups and its two nodes, as the tank, pump and pipe panels get them.
void group_ids(const PickedElement& e, PanelIds& v) {
    v.element = e.IE;
    v.egroup = e.IEG;
    v.rcgroup = e.IRC;
    v.mpgroup = e.IMP;
    v.node1 = e.N[0];
    v.node2 = e.N[1];
}

// Loads the four fluid properties from the element's material group; fluid_out writes the same
// four back, so a property added to one belongs in the other as well.
void fluid_in(const PickedElement& e, PanelFluid& v) {
    v.density = e.mp(kMpDENS);
    v.viscosity = e.mp(kMpVISC);
    v.heat_capacity = e.mp(kMpCP);
    v.heat_conductivity = e.mp(kMpKX);
}
// e.mp gives a writable reference into the model, so the const on e does not stop these
// assignments from changing it.
void fluid_out(const PickedElement& e, const PanelFluid& v) {
    e.mp(kMpDENS) = v.density;
    e.mp(kMpVISC) = v.viscosity;
    e.mp(kMpCP) = v.heat_capacity;
    e.mp(kMpKX) = v.heat_conductivity;
}

// Moves the element to real-constant group g and keeps NRC covering it.
void move_to_rc_group(int32_t IE, int32_t g) {
    // Expects g in 1..kMaxRcGroups, which both callers check first.
    IRCE(IE) = g;
    // The count only grows: with NRC 5, group 8 raises it to 8 and group 3 leaves it at 5.
    NRC = std::min(kMaxRcGroups, std::max<int32_t>(NRC, g));
}

// A REAL member and the real constant it carries.
template <class V> struct RcMember {
    // A table of these pairs drives both the loading and the storing loop of a panel, so the two
    // directions cannot drift apart.
    float V::*m;
    int32_t p;
};

} // namespace

// Only HYDR and the constants listed in rc go back to the model. Whatever the panel does to gauss,
// axis, the ep values or the pressure drops is discarded.
void chevron_panel(const PickedElement& e, int32_t& STATUS) {
    using V = ChevronValues;
    V v;
    exchanger_ids(e, v);
    v.gauss = e.eg(kEgGauss);
    v.axis = e.eg(kEgAxis);
    v.HYDR = e.eg(kEgHydr);
    const RcMember<V> rc[] = {{&V::PE, kRcPE}, {&V::AREA, kRcAREA},   {&V::ALPHA, kRcALPHA},
                              {&V::DD, kRcDD}, {&V::PERIM, kRcPERIM}, {&V::VOL, kRcVOL},
                              {&V::HH, kRcHH}};
    for (const auto& x : rc) v.*x.m = e.rc(x.p);
    v.ep11 = e.epar(11);
    v.ep12 = e.epar(12);
    v.ep9 = e.epar(9);
    v.ep10 = e.epar(10);
    // Nodes 1 and 2 bound one stream, nodes 3 and 4 the other. The absolute value makes the drop
    // independent of node order: pressures 2.5 and 3.0 give 0.5.
    v.dp1 = std::abs(e.P[0] - e.P[1]);
    v.dp2 = std::abs(e.P[2] - e.P[3]);
    run(panel_links().DCHEV, kChevronArguments, STATUS, v, true);
    if (STATUS != 0) return;
    e.eg(kEgHydr) = v.HYDR;
    for (const auto& x : rc) e.rc(x.p) = v.*x.m;
}

// Works like the chevron panel with a longer list of constants. STRESS, HYDR and TRANS belong to
// the element group and are stored separately from the rc loop; EPOWER, the ep values and the
// pressure drops are handed over but not stored.
void shell_tube_panel(const PickedElement& e, int32_t& STATUS) {
    using V = ShellTubeValues;
    V v;
    exchanger_ids(e, v);
    v.gauss = e.eg(kEgGauss);
    v.axis = e.eg(kEgAxis);
    const RcMember<V> rc[] = {{&V::DUDY, kRcDUDY}, {&V::HH, kRcHH},        {&V::ZETA, kRcZETA},
                              {&V::JZ, kRcJZ},     {&V::PERIM, kRcPERIM},  {&V::DD, kRcDD},
                              {&V::AREA, kRcAREA}, {&V::PERM, kRcPERM},    {&V::CEN, kRcCEN},
                              {&V::KN, kRcKN},     {&V::RA_spacing, kRcRA}};
    for (const auto& x : rc) v.*x.m = e.rc(x.p);
    v.STRESS = e.eg(kEgStress);
    v.HYDR = e.eg(kEgHydr);
    v.TRANS = e.eg(kEgTrans);
    v.PE = e.rc(kRcPE);
    // The same word also feeds RA_spacing through the rc table, so both fields open with one
    // value. If the panel returns roughness 0.1 and spacing 0.4, the model ends up with 0.4.
    v.RA_roughness = e.rc(kRcRA);
    v.ALPHA = e.rc(kRcALPHA);
    v.ep11 = e.epar(11);
    v.EPOWER = e.result(kEPOWER);
    v.ep9 = e.epar(9);
    v.ep10 = e.epar(10);
    v.dp1 = std::abs(e.P[0] - e.P[1]);
    v.dp2 = std::abs(e.P[2] - e.P[3]);
    run(panel_links().DSTUB, kShellTubeArguments, STATUS, v, true);
    if (STATUS != 0) return;
    // Both RA fields are stored; the tube spacing is stored last and wins.
    e.rc(kRcRA) = v.RA_roughness;
    for (const auto& x : rc) e.rc(x.p) = v.*x.m;
    e.eg(kEgStress) = v.STRESS;
    e.eg(kEgHydr) = v.HYDR;
    e.eg(kEgTrans) = v.TRANS;
    e.rc(kRcPE) = v.PE;
    e.rc(kRcALPHA) = v.ALPHA;
}

// The exchanger only refers to two pipe elements, so most values shown here are read from, and
// stored into, the groups of those pipes and not those of the picked element.
void double_pipe_panel(const PickedElement& e, int32_t& STATUS) {
    using V = DoublePipeValues;
    // The two stream elements, stored as integers in the exchanger's parameter columns.
    const auto stream = [&](int32_t q) {
        const int32_t c = std::clamp(epar_column(e.kind, q), 1, kEparColumns);
        // Reads the stored word as an integer; taking it as a REAL would give a meaningless
        // element number.
        const int32_t n = word_ref<int32_t>(EPAR.word(e.IE, c));
        // A number outside the element table falls back to element 1, which keeps the group and
        // result lookups below within their tables.
        return n >= 1 && n <= kMaxElements ? n : 1;
    };
    const int32_t I[2] = {stream(kE1PIPE), stream(kE2PIPE)};
    // The groups are looked up once, before the panel opens. Changing pipe1 or pipe2 in the panel
    // does not redirect the stores.
    const int32_t E[2] = {egroup_of(I[0]), egroup_of(I[1])};
    const int32_t R[2] = {rcgroup_of(I[0]), rcgroup_of(I[1])};
    const int32_t M[2] = {mpgroup_of(I[0]), mpgroup_of(I[1])};
    // Each stream's members.
    struct Stream {
        int32_t V::*pipe;
        float V::*dens, V::*visc, V::*cp, V::*kx, V::*dd, V::*area, V::*perim, V::*alpha;
        int32_t V::*heat;
        float V::*dudy, V::*etau, V::*efoul, V::*eqz;
    };
    // Initialised by position, so the order has to follow the members of Stream. Two swapped float
    // members would still compile and would silently exchange their values.
    const Stream S[2] = {
        {&V::pipe1, &V::DENS1, &V::VISC1, &V::CP1, &V::KX1, &V::DD1, &V::AREA1, &V::PERIM1,
         &V::ALPHA1, &V::HEAT1, &V::DUDY1, &V::ETAU1, &V::EFOUL1, &V::EQZ1},
        {&V::pipe2, &V::DENS2, &V::VISC2, &V::CP2, &V::KX2, &V::DD2, &V::AREA2, &V::PERIM2,
         &V::ALPHA2, &V::HEAT2, &V::DUDY2, &V::ETAU2, &V::EFOUL2, &V::EQZ2}};
    V v;
    exchanger_ids(e, v);
    v.m1 = e.eg(kEgGauss);
    v.m2 = e.eg(kEgAxis);
    v.AREA = e.rc(kRcAREA);
    v.ALPHA = e.rc(kRcALPHA);
    for (int32_t s = 0; s < 2; ++s) {
        const Stream& m = S[s];
        v.*m.pipe = I[s];
        v.*m.dens = MPTAB(M[s], kMpDENS);
        v.*m.visc = MPTAB(M[s], kMpVISC);
        v.*m.cp = MPTAB(M[s], kMpCP);
        v.*m.kx = MPTAB(M[s], kMpKX);
        v.*m.dd = RCTAB(R[s], kRcDD);
        v.*m.area = RCTAB(R[s], kRcAREA);
        v.*m.perim = RCTAB(R[s], kRcPERIM);
        v.*m.alpha = RCTAB(R[s], kRcALPHA);
        v.*m.heat = EGTAB(E[s], kEgHeat);
        v.*m.dudy = RCTAB(R[s], kRcDUDY);
        // ETAU, EFOUL and EQZ are computed results: they are handed to the panel but have no
        // counterpart in the storing loop.
        v.*m.etau = element_result(I[s], kETAU);
        v.*m.efoul = element_result(I[s], kEFOUL);
        v.*m.eqz = element_result(I[s], kEQZ);
    }
    v.power1 = e.epar(1);
    v.power2 = e.epar(2);
    v.EQ1 = e.epar(9);
    v.EQ2 = e.epar(10);
    run(panel_links().DEPIPE, kDoublePipeArguments, STATUS, v, true);
    if (STATUS != 0) return;
    // The exchanger's own constants go first, so a stream that shares its real-constant group
    // overwrites them.
    e.rc(kRcAREA) = v.AREA;
    e.rc(kRcALPHA) = v.ALPHA;
    for (int32_t s = 0; s < 2; ++s) { // the second stream last: it wins in a shared group
        const Stream& m = S[s];
        MPTAB(M[s], kMpDENS) = v.*m.dens;
        MPTAB(M[s], kMpVISC) = v.*m.visc;
        MPTAB(M[s], kMpCP) = v.*m.cp;
        MPTAB(M[s], kMpKX) = v.*m.kx;
        RCTAB(R[s], kRcDD) = v.*m.dd;
        RCTAB(R[s], kRcAREA) = v.*m.area;
        RCTAB(R[s], kRcPERIM) = v.*m.perim;
        RCTAB(R[s], kRcALPHA) = v.*m.alpha;
        EGTAB(E[s], kEgHeat) = v.*m.heat;
        RCTAB(R[s], kRcDUDY) = v.*m.dudy;
    }
}

// The panel may choose another real-constant group, so the constants are stored through the
// returned group number and not through e.rc.
void cstr_panel(const PickedElement& e, int32_t& STATUS) {
    StirredTankValues v;
    group_ids(e, v);
    v.DD = e.rc(kRcDD);
    v.AREA = e.rc(kRcAREA);
    v.VOL = e.rc(kRcVOL);
    v.EQ = e.result(kEQ);
    v.dp = e.P[0] - e.P[1];
    v.CN = e.C;
    v.T = e.Tflow;
    fluid_in(e, v);
    run(panel_links().DIACSTR, kStirredTankArguments, STATUS, v, false);
    if (STATUS != 0) return;
    const int32_t g = v.rcgroup;
    // Without a material group or with a group number out of range nothing is stored, not even the
    // fluid, although the status was 0. The test has to precede the move, which uses g as it
    // stands.
    if (e.IMP <= 0 || g <= 0 || g > kMaxRcGroups) return;
    // If the element was in group 2 and the panel returns 5, the element moves to 5 and the three
    // constants are written there, while group 2 keeps its values.
    move_to_rc_group(e.IE, g);
    RCTAB(g, kRcDD) = v.DD;
    RCTAB(g, kRcAREA) = v.AREA;
    RCTAB(g, kRcVOL) = v.VOL;
    fluid_out(e, v);
}

void centrifugal_pump_panel(const PickedElement& e, int32_t& STATUS) {
    using V = PumpCentrifugalValues;
    V v;
    group_ids(e, v);
    // Seven coefficients; the last five occupy consecutive constants starting at kRcR3.
    const RcMember<V> rc[] = {{&V::a, kRcEPS},       {&V::b, kRcDB},     {&V::c, kRcR3},
                              {&V::e, kRcR3 + 1},    {&V::f, kRcR3 + 2}, {&V::dpmin, kRcR3 + 3},
                              {&V::dpmax, kRcR3 + 4}};
    for (const auto& x : rc) v.*x.m = e.rc(x.p);
    v.Q = e.result(kEQ);
    v.p1 = e.P[0];
    v.p2 = e.P[1];
    v.T = e.Tmean;
    fluid_in(e, v);
    run(panel_links().DIAPUMC, kCentrifugalArguments, STATUS, v, false);
    // The coefficients are the model's own words: what the panel left in them stands.
    for (const auto& x : rc) e.rc(x.p) = v.*x.m;
    if (STATUS != 0) return;
    fluid_out(e, v);
}

void displacement_pump_panel(const PickedElement& e, int32_t& STATUS) {
    PumpDisplacementValues v;
    group_ids(e, v);
    // The element-group word kEgHydr carries the pump's function number here, and it is written
    // back to the same word.
    v.function = e.eg(kEgHydr);
    v.diameter = e.rc(kRcDD);
    v.volume = e.rc(kRcVOL);
    v.Q = e.result(kEQ);
    v.p1 = e.P[0];
    v.p2 = e.P[1];
    v.T = e.Tmean;
    fluid_in(e, v);
    run(panel_links().DIAPUMD, kDisplacementArguments, STATUS, v, false);
    if (STATUS != 0) return;
    e.eg(kEgHydr) = v.function;
    e.rc(kRcDD) = v.diameter;
    e.rc(kRcVOL) = v.volume;
    fluid_out(e, v);
}

// Hands over far more than it stores. Results, stresses, expansion, EX and MI are for display;
// heat, parallel, the listed constants and the four fluid properties return to the model.
void pipe_panel(const PickedElement& e, int32_t& STATUS) {
    using V = PipeValues;
    V v;
    group_ids(e, v);
    v.heat = e.eg(kEgHeat);
    v.parallel = e.eg(kEgPipes);
    const RcMember<V> rc[] = {{&V::DD, kRcDD},       {&V::ALPHA, kRcALPHA}, {&V::ZETA, kRcZETA},
                              {&V::TE, kRcTE},       {&V::DUDY, kRcDUDY},   {&V::AREA, kRcAREA},
                              {&V::PERIM, kRcPERIM}, {&V::HH, kRcHH},       {&V::RA, kRcRA},
                              {&V::PERM, kRcPERM},   {&V::EPS, kRcEPS},     {&V::Db, kRcDB}};
    for (const auto& x : rc) v.*x.m = e.rc(x.p);
    v.EQ = e.result(kEQ);
    v.EQZ = e.result(kEQZ);
    v.pressure = e.Pmean;
    v.fluid_temperature = e.Tmean;
    v.wall_temperature = e.result(kENU);
    v.EVX = e.result(kEVX);
    v.ERE = e.result(kERE);
    v.ETAU = e.result(kETAU);
    v.EFOUL = e.result(kEFOUL);
    fluid_in(e, v);
    v.expansion = e.mp(kMpALFA);
    v.EX = e.mp(kMpEX);
    v.MI = e.mp(kMpMI);
    v.ENA = e.result(kENA);
    v.ENB = e.result(kENB);
    v.EMA = e.result(kEMA);
    v.EMB = e.result(kEMB);
    v.tangential_stress = e.SIGMA;
    v.EMISE = e.result(kEMISE);
    v.kind = e.kind;
    run(panel_links().DIAPIPE, kPipeArguments, STATUS, v, false);
    if (STATUS != 0) return;
    // An invalid group number from the panel leaves the element in its own group and the edits are
    // still stored there, unlike the stirred tank, which then stores nothing.
    int32_t g = e.IRC;
    if (v.rcgroup >= 1 && v.rcgroup <= kMaxRcGroups) {
        g = v.rcgroup;
        move_to_rc_group(e.IE, g);
    }
    e.eg(kEgHeat) = v.heat;
    e.eg(kEgPipes) = v.parallel;
    // Goes through g because the element may just have moved; all twelve constants of the chosen
    // group are overwritten, which other elements of that group then share.
    for (const auto& x : rc) RCTAB(g, x.p) = v.*x.m;
    fluid_out(e, v);
}

} // namespace korvid::graphics
