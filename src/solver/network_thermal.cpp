// HEXC, the network thermal element of the standard pipe method: convection, Taylor dispersion
// and wall exchange along a pipe or tank, conduction along a bar, the growing fouling layer,
// and the four-node exchanger that couples two pipes through a wall.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/axial_dispersion.hpp"
#include "solver/network_elements.hpp"
#include "solver/network_model.hpp"
#include "solver/network_transport.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;
using core::CURFUN;

namespace {

[[noreturn]] void stop_listed(std::string_view text, int32_t ie) {
    const std::string line = fio::listed(text, ie);
    journal(line);
    network_stop(line);
}

// The four-node exchanger: heat flows between the streams of pipes E1 and E2 in proportion to
// the difference of their temperatures, through the wall, the boundary layers and the fouling.
void hexc_four_node(int32_t IE, int32_t NEQE, double* ESTIF, double* ERHS, const Groups& g) {
    const int32_t pipe[2] = {exchanger_pipe(IE, g.kind, kE1PIPE, " HEXC"),
                             exchanger_pipe(IE, g.kind, kE2PIPE, " HEXC")};
    const double alpha = rcp(g.rc, kRcALPHA), area = rcp(g.rc, kRcAREA);
    if (alpha <= 0 || area <= 0)
        console(fio::fmt("(A,I6)", " HEXC: Zero ALPHA or AREA in 4-node element", IE));
    zero_element(NEQE, ESTIF, ERHS);

    double rt = 1.0 / std::max(alpha, 1e-5);
    double rf2 = 0;
    for (int32_t k = 0; k < 2; ++k) {
        const Groups p = groups_of(pipe[k]);
        TEMP = epar_get(pipe[k], p.kind, kETMEAN);
        const double kx = mpv(p.mp, kMpKX);
        const double rf = epar_get(pipe[k], p.kind, kEFOUL);
        rt += BL * std::fabs(epar_get(pipe[k], p.kind, kEQZ)) / kx + rf;
        if (k == 1) rf2 = rf;
    }
    const double ka = area / rt;
    epar_at(IE, 7) = 1.0 / rt;
    epar_at(IE, 8) = rf2;

    const ElementMatrix S{ESTIF, NEQE};
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t e = pipe[k];
        const Groups p = groups_of(e);
        double ak = std::fabs(rcp(p.rc, kRcAREA));
        const double dd = rcp(p.rc, kRcDD);
        if (ak == 0) ak = 3.14159 * dd * dd / 4;
        TEMP = epar_get(e, p.kind, kETMEAN);
        const double kx = mpv(p.mp, kMpKX), cp = mpv(p.mp, kMpCP), dens = mpv(p.mp, kMpDENS);
        const int32_t na = node_of(e, 1), nb = node_of(e, 2);
        const double lk = distance(node_xyz(na), node_xyz(nb));
        const double t1 = dofv(4, kTEMP, na), t2 = dofv(4, kTEMP, nb);
        const double v = epar_get(e, p.kind, kEQ) / ak;
        double de, pe;
        int32_t ireg;
        AXDISP(kx / (dens * cp), dd, std::fabs(epar_get(e, p.kind, kERE)), std::fabs(v), TAUD, de,
               ireg);
        const double w = upwind_shift(v, lk, de, pe);
        if (v == 0) console(fio::fmt("(A,I3)", " HEXC: Zero flowrate in 4-node PIPE", e));
        const double gk = std::fabs(v) * ak * dens * cp;
        if (gk > 0) {
            epar_at(IE, 1 + k) = gk * std::fabs(t1 - t2);
            epar_at(IE, 3 + k) = ka / gk;
            epar_at(IE, 5 + k) = std::fabs(v) * ak;
            epar_at(IE, 9 + k) = t1;
            epar_at(IE, 11 + k) = t2;
        }
        double c = ka * lk;
        if (odd(egp(g.eg, kEgTrans))) c *= core::DT;
        const double pw[2] = {0.5 - w / lk, 0.5 + w / lk};
        const int32_t own = 2 * k, other = 2 - 2 * k;
        for (int32_t i = 1; i <= 2; ++i)
            for (int32_t j = 1; j <= 2; ++j) {
                S(own + i, own + j) = c * pw[i - 1] * 0.5;
                S(own + i, other + j) = -c * pw[i - 1] * 0.5;
            }
    }
}

} // namespace

void HEXC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return;
    const Groups g = groups_of(IE);
    if (NNE == 4) {
        hexc_four_node(IE, NEQE, ESTIF, ERHS, g);
        return;
    }
    if (NNE != 2) return;

    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_listed(" HEXC: Zero length of element", IE);
    const double told[2] = {dofv(3, kTEMP, n1), dofv(3, kTEMP, n2)};
    const double h[2] = {transfer_coefficient(kTEMP, n1), transfer_coefficient(kTEMP, n2)};
    const double tm = (dofv(4, kTEMP, n1) + dofv(4, kTEMP, n2)) / 2;
    epar_put(IE, g.kind, kETMEAN, tm);
    TEMP = tm;
    set_element_variables(IE, g.kind, n1, n2, 3);
    const double kx = mpv(g.mp, kMpKX), cp = mpv(g.mp, kMpCP), dens = mpv(g.mp, kMpDENS);
    const double kappa = mpv(g.mp, kMpKAPPA);

    const bool mixed = g.kind == kCSTR || g.kind == kPUMP;
    Section sec;
    if (!pipe_section(g.kind, g.rc, L, 3.141593, 3.14159, true, sec))
        stop_listed(" HEXC: Zero cross section in pipe element", IE);
    const double area = sec.area, R = sec.R, perim = sec.perim;

    double q = 0, qs = 0;
    if (OHMI != 0) {
        const double e = (dofv(3, kVOLT, n2) - dofv(3, kVOLT, n1)) / L;
        const double dudy = rcp(g.rc, kRcDUDY);
        q = kappa * (e * e + dudy * dudy);
        if (const int32_t f = egp(g.eg, kEgHeat); f != 0) q += CURFUN(f);
        if (const int32_t f = egp(g.eg, kEgHsink); f != 0) qs = CURFUN(f);
    }
    const int32_t trans = egp(g.eg, kEgTrans);
    const double te = rcp(g.rc, kRcTE), alpha = rcp(g.rc, kRcALPHA);

    if (MODE != 0) {
        if (trans > 0) grow_fouling(IE, g.kind, tm);
        POWERT = POWERT + q * area * L;
        return;
    }

    const double a = kx / (dens * cp);
    TwoNodeTransport t;
    t.L = L;
    t.mixed = mixed;
    double kl;
    const bool bar = g.kind == kTRUSS2D || g.kind == kBEAM2D || g.kind == 4 || g.kind == 6;
    if (bar) {
        t.De = a;
        kl = perim * alpha;
    } else {
        const double x = BL * epar_get(IE, g.kind, kEQZ) / kx;
        if (x > 0) epar_put(IE, g.kind, kEALPHA, 1.0 / x);
        kl = perim / (1.0 / std::max(alpha, 1e-10) + epar_get(IE, g.kind, kEFOUL) + x);
        t.v = epar_get(IE, g.kind, kEQ) / area;
        if (std::fabs(t.v) <= 1e-10)
            console(fio::fmt("(A,I6)", " HEXC: Zero Flowrate in Element", IE));
        int32_t ireg;
        AXDISP(a, 2 * R, std::fabs(epar_get(IE, g.kind, kERE)), std::fabs(t.v), TAUD, t.De, ireg);
        if (t.De <= 0) {
            journal(" HEXC: Zero thermal dispersion coefficient");
            network_stop(" HEXC: Zero thermal dispersion coefficient");
        }
        if (UPW != 0 && t.v != 0) {
            double pe;
            t.W = upwind_shift(t.v, L, t.De, pe);
            static const char* const regime[4] = {
                "", " Taylor-LAMINAR ae/a=", " Taylor-modified ae/a=", " Taylor-TURBULENT ae/a="};
            if (DEBUG != 0 && NELEQ % 10 == 1 && ireg >= 1 && ireg <= 3)
                console(fio::fmt("(A,I3.3,A,E9.2,A,E9.2)", " HEXC: E", IE, regime[ireg], t.De / a,
                                 " Pe=", pe));
        }
    }
    t.C = area * dens * cp;
    t.S = area * qs + kl;
    t.F = area * q + kl * te;
    t.area = area;
    t.ext = te;
    t.h[0] = h[0];
    t.h[1] = h[1];
    assemble_two_node(t, trans, told, NEQE, ESTIF, ERHS);
}

} // namespace korvid::solver
