// Element panels of the identification: hand the element's values over, store the edits back.
#include "graphics/element_panels.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "graphics/picking_links.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::graphics {

using namespace korvid::core;

namespace {

// Panel arguments by position: args[k] is argument k (k = 2..count; the status is argument 1).
class Args {
  public:
    explicit Args(int32_t count) : w_(size_t(count) + 1) {}
    void i(int32_t k, int32_t v) { w_[size_t(k)].i = v; }
    void r(int32_t k, float v) { w_[size_t(k)].r = v; }
    int32_t i(int32_t k) const { return w_[size_t(k)].i; }
    float r(int32_t k) const { return w_[size_t(k)].r; }
    std::span<Word> span() { return w_; }

  private:
    std::vector<Word> w_;
};

// Runs a panel; an unset one behaves as its dialog missing: the exchanger panels report -1,
// the others leave the status as it was.
void run(const PanelHook& hook, int32_t& STATUS, Args& a, bool minus_one_when_missing) {
    if (hook) {
        hook(STATUS, a.span());
    } else if (minus_one_when_missing) {
        STATUS = -1;
    }
}

// Arguments 2..4 and the connected nodes, as every exchanger panel gets them.
void exchanger_head(const PickedElement& e, Args& a) {
    a.i(2, e.IE);
    a.i(3, e.IEG);
    a.i(4, e.IRC);
    a.i(5, e.eg(kEgGauss));
    a.i(6, e.eg(kEgAxis));
    for (int32_t k = 0; k < 4; ++k) a.i(7 + k, e.N[k]);
}

// Arguments 2..7 of the tank, pump and pipe panels: element, its groups, its two nodes.
void group_head(const PickedElement& e, Args& a) {
    a.i(2, e.IE);
    a.i(3, e.IEG);
    a.i(4, e.IRC);
    a.i(5, e.IMP);
    a.i(6, e.N[0]);
    a.i(7, e.N[1]);
}

void fluid_in(const PickedElement& e, Args& a, int32_t first) {
    a.r(first, e.mp(kMpDENS));
    a.r(first + 1, e.mp(kMpVISC));
    a.r(first + 2, e.mp(kMpCP));
    a.r(first + 3, e.mp(kMpKX));
}
void fluid_out(const PickedElement& e, const Args& a, int32_t first) {
    e.mp(kMpDENS) = a.r(first);
    e.mp(kMpVISC) = a.r(first + 1);
    e.mp(kMpCP) = a.r(first + 2);
    e.mp(kMpKX) = a.r(first + 3);
}

// Moves the element to real-constant group g and keeps NRC covering it.
void move_to_rc_group(int32_t IE, int32_t g) {
    IRCE(IE) = g;
    NRC = std::min(kMaxRcGroups, std::max<int32_t>(NRC, g));
}

} // namespace

void chevron_panel(const PickedElement& e, int32_t& STATUS) {
    Args a(24);
    exchanger_head(e, a);
    a.i(11, e.eg(kEgHydr));
    const int32_t rc[] = {kRcPE, kRcAREA, kRcALPHA, kRcDD, kRcPERIM, kRcVOL, kRcHH};
    for (int32_t k = 0; k < 7; ++k) a.r(12 + k, e.rc(rc[k]));
    a.r(19, e.epar(11));
    a.r(20, e.epar(12));
    a.r(21, e.epar(9));
    a.r(22, e.epar(10));
    a.r(23, std::abs(e.P[0] - e.P[1]));
    a.r(24, std::abs(e.P[2] - e.P[3]));
    run(panel_links().DCHEV, STATUS, a, true);
    if (STATUS != 0) return;
    e.eg(kEgHydr) = a.i(11);
    for (int32_t k = 0; k < 7; ++k) e.rc(rc[k]) = a.r(12 + k);
}

void shell_tube_panel(const PickedElement& e, int32_t& STATUS) {
    Args a(33);
    exchanger_head(e, a);
    const int32_t rc[] = {kRcDUDY, kRcHH,   kRcZETA, kRcJZ, kRcPERIM, kRcDD,
                          kRcAREA, kRcPERM, kRcCEN,  kRcKN, kRcRA};
    for (int32_t k = 0; k < 11; ++k) a.r(11 + k, e.rc(rc[k]));
    a.i(22, e.eg(kEgStress));
    a.i(23, e.eg(kEgHydr));
    a.i(24, e.eg(kEgTrans));
    a.r(25, e.rc(kRcPE));
    a.r(26, e.rc(kRcRA));
    a.r(27, e.rc(kRcALPHA));
    a.r(28, e.epar(11));
    a.r(29, e.result(kEDuty));
    a.r(30, e.epar(9));
    a.r(31, e.epar(10));
    a.r(32, std::abs(e.P[0] - e.P[1]));
    a.r(33, std::abs(e.P[2] - e.P[3]));
    run(panel_links().DSTUB, STATUS, a, true);
    if (STATUS != 0) return;
    // Both RA fields are stored; the tube spacing (argument 21) is stored last and wins.
    e.rc(kRcRA) = a.r(26);
    for (int32_t k = 0; k < 11; ++k) e.rc(rc[k]) = a.r(11 + k);
    e.eg(kEgStress) = a.i(22);
    e.eg(kEgHydr) = a.i(23);
    e.eg(kEgTrans) = a.i(24);
    e.rc(kRcPE) = a.r(25);
    e.rc(kRcALPHA) = a.r(27);
}

void double_pipe_panel(const PickedElement& e, int32_t& STATUS) {
    // The two stream elements, stored as integers in the exchanger's parameter columns.
    const auto stream = [&](int32_t q) {
        const int32_t c = std::clamp(epar_column(e.kind, q), 1, 15);
        const int32_t n = word_ref<int32_t>(EPAR.word(e.IE, c));
        return n >= 1 && n <= kMaxElements ? n : 1;
    };
    const int32_t I[2] = {stream(kEStream1), stream(kEStream2)};
    const int32_t E[2] = {egroup_of(I[0]), egroup_of(I[1])};
    const int32_t R[2] = {rcgroup_of(I[0]), rcgroup_of(I[1])};
    const int32_t M[2] = {mpgroup_of(I[0]), mpgroup_of(I[1])};
    Args a(44);
    exchanger_head(e, a);
    a.r(11, e.rc(kRcAREA));
    a.r(12, e.rc(kRcALPHA));
    for (int32_t s = 0; s < 2; ++s) {
        a.i(13 + s, I[s]);
        a.r(15 + s, MPTAB(M[s], kMpDENS));
        a.r(17 + s, MPTAB(M[s], kMpVISC));
        a.r(19 + s, MPTAB(M[s], kMpCP));
        a.r(21 + s, MPTAB(M[s], kMpKX));
        a.r(23 + s, RCTAB(R[s], kRcDD));
        a.r(25 + s, RCTAB(R[s], kRcAREA));
        a.r(27 + s, RCTAB(R[s], kRcPERIM));
        a.r(29 + s, RCTAB(R[s], kRcALPHA));
        a.i(31 + s, EGTAB(E[s], kEgHeat));
        a.r(33 + s, RCTAB(R[s], kRcDUDY));
        a.r(35 + s, element_result(I[s], kETAU));
        a.r(37 + s, element_result(I[s], kEFOUL));
        a.r(39 + s, element_result(I[s], kEQZ));
    }
    a.r(41, e.epar(1));
    a.r(42, e.epar(2));
    a.r(43, e.epar(9));
    a.r(44, e.epar(10));
    run(panel_links().DEPIPE, STATUS, a, true);
    if (STATUS != 0) return;
    e.rc(kRcAREA) = a.r(11);
    e.rc(kRcALPHA) = a.r(12);
    for (int32_t s = 0; s < 2; ++s) { // the second stream last: it wins in a shared group
        MPTAB(M[s], kMpDENS) = a.r(15 + s);
        MPTAB(M[s], kMpVISC) = a.r(17 + s);
        MPTAB(M[s], kMpCP) = a.r(19 + s);
        MPTAB(M[s], kMpKX) = a.r(21 + s);
        RCTAB(R[s], kRcDD) = a.r(23 + s);
        RCTAB(R[s], kRcAREA) = a.r(25 + s);
        RCTAB(R[s], kRcPERIM) = a.r(27 + s);
        RCTAB(R[s], kRcALPHA) = a.r(29 + s);
        EGTAB(E[s], kEgHeat) = a.i(31 + s);
        RCTAB(R[s], kRcDUDY) = a.r(33 + s);
    }
}

void cstr_panel(const PickedElement& e, int32_t& STATUS) {
    Args a(18);
    group_head(e, a);
    a.r(8, e.rc(kRcDD));
    a.r(9, e.rc(kRcAREA));
    a.r(10, e.rc(kRcVOL));
    a.r(11, e.result(kEQ));
    a.r(12, e.P[0] - e.P[1]);
    a.r(13, e.C);
    a.r(14, e.Tflow);
    fluid_in(e, a, 15);
    run(panel_links().DIACSTR, STATUS, a, false);
    if (STATUS != 0) return;
    const int32_t g = a.i(4);
    if (e.IMP <= 0 || g <= 0 || g > kMaxRcGroups) return;
    move_to_rc_group(e.IE, g);
    RCTAB(g, kRcDD) = a.r(8);
    RCTAB(g, kRcAREA) = a.r(9);
    RCTAB(g, kRcVOL) = a.r(10);
    fluid_out(e, a, 15);
}

void centrifugal_pump_panel(const PickedElement& e, int32_t& STATUS) {
    Args a(22);
    group_head(e, a);
    const int32_t rc[] = {kRcEPS, kRcDB, kRcR3, kRcR3 + 1, kRcR3 + 2, kRcR3 + 3, kRcR3 + 4};
    for (int32_t k = 0; k < 7; ++k) a.r(8 + k, e.rc(rc[k]));
    a.r(15, e.result(kEQ));
    a.r(16, e.P[0]);
    a.r(17, e.P[1]);
    a.r(18, e.Tmean);
    fluid_in(e, a, 19);
    run(panel_links().DIAPUMC, STATUS, a, false);
    // The coefficients are the model's own words: what the panel left in them stands.
    for (int32_t k = 0; k < 7; ++k) e.rc(rc[k]) = a.r(8 + k);
    if (STATUS != 0) return;
    fluid_out(e, a, 19);
}

void displacement_pump_panel(const PickedElement& e, int32_t& STATUS) {
    Args a(18);
    group_head(e, a);
    a.i(8, e.eg(kEgHydr));
    a.r(9, e.rc(kRcDD));
    a.r(10, e.rc(kRcVOL));
    a.r(11, e.result(kEQ));
    a.r(12, e.P[0]);
    a.r(13, e.P[1]);
    a.r(14, e.Tmean);
    fluid_in(e, a, 15);
    run(panel_links().DIAPUMD, STATUS, a, false);
    if (STATUS != 0) return;
    e.eg(kEgHydr) = a.i(8);
    e.rc(kRcDD) = a.r(9);
    e.rc(kRcVOL) = a.r(10);
    fluid_out(e, a, 15);
}

void pipe_panel(const PickedElement& e, int32_t& STATUS) {
    Args a(44);
    group_head(e, a);
    a.i(8, e.eg(kEgHeat));
    a.i(9, e.eg(kEgPipes));
    a.r(10, e.rc(kRcDD));
    a.r(11, e.result(kEQ));
    a.r(12, e.result(kEQZ));
    a.r(13, e.rc(kRcALPHA));
    a.r(14, e.rc(kRcZETA));
    a.r(15, e.Pmean);
    a.r(16, e.Tmean);
    a.r(17, e.result(kEWall));
    a.r(18, e.rc(kRcTE));
    a.r(19, e.result(kEVX));
    a.r(20, e.result(kERE));
    a.r(21, e.result(kETAU));
    a.r(22, e.result(kEFOUL));
    a.r(23, e.rc(kRcDUDY));
    a.r(24, e.rc(kRcAREA));
    a.r(25, e.rc(kRcPERIM));
    a.r(26, e.rc(kRcHH));
    a.r(27, e.rc(kRcRA));
    fluid_in(e, a, 28);
    a.r(32, e.mp(kMpALFA));
    a.r(33, e.mp(kMpEX));
    a.r(34, e.mp(kMpMI));
    a.r(35, e.rc(kRcPERM));
    a.r(36, e.result(kENA));
    a.r(37, e.result(kENB));
    a.r(38, e.result(kEMA));
    a.r(39, e.result(kEMB));
    a.r(40, e.SIGMA);
    a.r(41, e.result(kEMISE));
    a.r(42, e.rc(kRcEPS));
    a.r(43, e.rc(kRcDB));
    a.i(44, e.kind);
    run(panel_links().DIAPIPE, STATUS, a, false);
    if (STATUS != 0) return;
    int32_t g = e.IRC;
    if (a.i(4) >= 1 && a.i(4) <= kMaxRcGroups) {
        g = a.i(4);
        move_to_rc_group(e.IE, g);
    }
    e.eg(kEgHeat) = a.i(8);
    e.eg(kEgPipes) = a.i(9);
    const struct {
        int32_t arg, p;
    } rc[] = {{10, kRcDD},   {13, kRcALPHA}, {14, kRcZETA},  {18, kRcTE},
              {23, kRcDUDY}, {24, kRcAREA},  {25, kRcPERIM}, {26, kRcHH},
              {27, kRcRA},   {35, kRcPERM},  {42, kRcEPS},   {43, kRcDB}};
    for (const auto& x : rc) RCTAB(g, x.p) = a.r(x.arg);
    fluid_out(e, a, 28);
}

} // namespace korvid::graphics
