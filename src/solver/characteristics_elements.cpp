// BHEXC and BRTD, the network elements of the characteristics method: convection is done by the
// backtracking step, so a pipe assembles only dispersion, wall exchange, Joule heat or decay and
// the time term; a tank takes one implicit mixing step; an exchanger couples two pipes.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/axial_dispersion.hpp"
#include "solver/network_elements.hpp"
#include "solver/network_model.hpp"
#include "solver/network_transport.hpp"
#include "solver/run_control.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;

namespace {

[[noreturn]] void stop_journal(const std::string& line) {
    network::journal(line);
    network_stop(line);
}

// Section of the characteristics elements: the given area and perimeter when both are set,
// otherwise a circle of diameter DD.
bool circle_or_given(int32_t rc, double& area, double& perim, double& R) {
    area = std::fabs(rcp(rc, kRcAREA));
    perim = rcp(rc, kRcPERIM);
    if (area > 0 && perim > 0) {
        R = 2 * area / perim;
        return true;
    }
    R = rcp(rc, kRcDD) / 2;
    area = 3.14159 * R * R;
    perim = 6.2832 * R;
    return R > 0;
}

// Linear two-node element of dispersion and a uniform exchange or decay term.
void dispersion_matrices(double L, double cap, double cde, double uniform, double k[2][2],
                         double m[2][2]) {
    const double dn[2] = {-1 / L, 1 / L};
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j) {
            k[i][j] = (cde * dn[i] * dn[j] + uniform / 4) * L;
            m[i][j] = cap * (L / 6) * (i == j ? 2.0 : 1.0);
        }
}

// The backtracking step convects over a time step; a steady element has none, and without a
// convective term of its own its equations would only disperse and exchange: a pipe in steady
// flow would lose its inlet value along its length. A steady element therefore carries its flow
// w (signed, positive from node 1 to node 2) into its downstream node's row as w (T_down - T_up),
// which at a node where several elements end mixes their inflows and needs no outlet booking.
void steady_convection(int32_t trans, double w, double k[2][2]) {
    if (odd(trans) || w == 0) return;
    const int32_t down = w > 0 ? 1 : 0, up = 1 - down;
    k[down][down] += std::fabs(w);
    k[down][up] -= std::fabs(w);
}

// The share of the temperature span the split may put wrong while it stays accurate.
constexpr double kSplitShare = 0.02;

// A transient exchanger of this method moves its streams over a step and then exchanges them
// at rest for the whole step. Exact, each parcel exchanges along its way: its temperature falls
// by (G/C) x (difference of the streams) over time, G the exchange per length and C its heat
// capacity per length. The split takes the difference at the end of the step's travel, not
// along it: a step errs by at most x_s x (change of the difference within the step), x_s =
// G DT / C_s, and over a parcel's passage those changes add up to at most the span. At rest
// the difference relaxes by the share x / (1 + THETA x) of it in place of 1 - exp(-x), x =
// G DT (1/C1 + 1/C2): the exchanged heat is off by that ratio, and what a stream exchanges in
// all is at most the span. So the outlets are off by at most x_s + |1 - x / ((1 + THETA x)
// (1 - exp(-x)))| of the span, x_s of the smaller capacity; x is the sum over the two pipes
// of each element's NTU times the time step over its transit time.
double split_bound(double x_s, double x) {
    if (!(x > 0)) return 0;
    const double stepped = x / (1 + double(THETA) * x), exact = -std::expm1(-x);
    return std::min(1.0, x_s + std::fabs(1 - stepped / exact));
}

// Said once a run, at the first transient exchanger beyond the range.
void warn_split(int32_t IE, double G, const int32_t pipe[2]) {
    static bool warned = false;
    if (warned || !(G > 0) || !(core::DT > 0)) return;
    double inv_c = 0, max_inv_c = 0, tau = 0;
    for (int32_t i = 0; i < 2; ++i) {
        const Groups p = groups_of(pipe[i]);
        double area, perim, R;
        if (!circle_or_given(p.rc, area, perim, R)) return;
        TEMP = epar_get(pipe[i], p.kind, kETMEAN);
        const double c = area * mpv(p.mp, kMpDENS) * mpv(p.mp, kMpCP);
        const double v = std::fabs(epar_get(pipe[i], p.kind, kEQ)) / area;
        const double L = distance(node_xyz(node_of(pipe[i], 1)), node_xyz(node_of(pipe[i], 2)));
        if (!(c > 0) || !(v > 0) || !(L > 0)) return;
        inv_c += 1 / c;
        max_inv_c = std::max(max_inv_c, 1 / c);
        const double t = L / v;
        if (tau == 0 || t < tau) tau = t;
    }
    const auto bound = [&](double dt) { return split_bound(G * dt * max_inv_c, G * dt * inv_c); };
    const double share = bound(core::DT);
    if (!(share > kSplitShare)) return;
    warned = true;
    // The bound grows with the time step: halve to find the largest step within range.
    double lo = 0, hi = core::DT;
    for (int32_t k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        (bound(mid) > kSplitShare ? hi : lo) = mid;
    }
    report_line(fio::fmt("(' WARNING HEXC element',I7,': the time step',E10.3,' is',E10.3,"
                         "' transit times of its faster stream; exchanged at rest over the step, "
                         "the temperatures may be off by up to',F7.3,' of their span')",
                         IE, float(core::DT), float(core::DT / tau), float(share)));
    report_line(fio::fmt("('    A time step of at most',E10.3,' (',E10.3,' transit times) keeps "
                         "that below',F7.3,' of the span.')",
                         float(lo), float(lo / tau), float(kSplitShare)));
}

// The four-node exchanger: the heat G L (mean of stream 1 - mean of stream 2) leaves the
// nodes of stream 1 and enters those of stream 2 by halves.
void bhexc_four_node(int32_t IE, int32_t NEQE, double* ESTIF, double* ERHS, const Groups& g) {
    const int32_t pipe[2] = {exchanger_pipe(IE, g.kind, kE1PIPE, " BHEXC"),
                             exchanger_pipe(IE, g.kind, kE2PIPE, " BHEXC")};
    const double alpha = rcp(g.rc, kRcALPHA), area = std::fabs(rcp(g.rc, kRcAREA));
    if (alpha <= 0 || area <= 0)
        console(fio::fmt("(A,I6)", " ZERO ALPHA OR AREA IN HEXCH ELEMENT", IE));
    double rw = 1 / std::max(alpha, 1e-5);
    for (int32_t e : pipe) {
        const Groups p = groups_of(e);
        TEMP = epar_get(e, p.kind, kETMEAN);
        rw += BL * std::fabs(epar_get(e, p.kind, kEQZ)) / mpv(p.mp, kMpKX) +
              epar_get(e, p.kind, kEFOUL);
    }
    const double G = area / rw;
    zero_element(NEQE, ESTIF, ERHS);
    const double L = distance(node_xyz(node_of(pipe[1], 1)), node_xyz(node_of(pipe[1], 2)));
    double f = G * L;
    if (odd(egp(g.eg, kEgTrans))) {
        f *= core::DT;
        warn_split(IE, G, pipe);
    }
    const double c = f / 4;
    const ElementMatrix S{ESTIF, NEQE};
    for (int32_t i = 1; i <= 4; ++i)
        for (int32_t j = 1; j <= 4; ++j) S(i, j) = (i <= 2) == (j <= 2) ? c : -c;
}

} // namespace

void BHEXC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return;
    const Groups g = groups_of(IE);
    if (NNE == 4) {
        bhexc_four_node(IE, NEQE, ESTIF, ERHS, g);
        return;
    }
    if (NNE != 2) return;
    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_journal(fio::listed(" BHEXC: Zero length of element", IE));
    const double tm = (dofv(4, kTEMP, n1) + dofv(4, kTEMP, n2)) / 2;
    epar_put(IE, g.kind, kETMEAN, tm);
    double area, perim, R;
    const bool section = circle_or_given(g.rc, area, perim, R);
    // Joule heat per length, as the assembly takes it.
    auto joule = [&] {
        if (OHMI == 0) return 0.0;
        const double e = (dofv(3, kVOLT, n2) - dofv(3, kVOLT, n1)) / L;
        const double dudy = rcp(g.rc, kRcDUDY);
        return mpv(g.mp, kMpKAPPA) * (e * e + dudy * dudy) * area;
    };
    if (MODE != 0) {
        grow_fouling(IE, g.kind, tm);
        // The heat the element gives; only the assembly stops on a missing section.
        TEMP = tm;
        if (section) POWERT = POWERT + joule() * L;
        return;
    }

    TEMP = tm;
    const double kx = mpv(g.mp, kMpKX), cp = mpv(g.mp, kMpCP), dens = mpv(g.mp, kMpDENS);
    if (!section) stop_journal(fio::listed(" Zero cross section in element", IE));
    const double qj = joule();
    const double a = kx / (dens * cp);
    // The boundary layer weighs BL, as in the other pipe methods: a model that leaves it out
    // (BL 0) exchanges as much by every method.
    const double up = perim / (BL * std::max<double>(epar_get(IE, g.kind, kEQZ), 0.0) / kx +
                               1 / std::max<double>(rcp(g.rc, kRcALPHA), 1e-5) +
                               std::max<double>(epar_get(IE, g.kind, kEFOUL), 0.0));
    const double v = std::fabs(epar_get(IE, g.kind, kEQ) / area);
    if (v <= 1e-10) console(fio::fmt("(A,I6)", " BHEXC: Zero Flowrate in Element", IE));
    double de;
    int32_t ireg;
    AXDISP(a, 2 * R, std::fabs(epar_get(IE, g.kind, kERE)), v, TAUD, de, ireg);
    if (de <= 0) stop_journal(" BHEXC: Zero thermal dispersion coefficient");
    const double C = area * dens * cp;
    double k[2][2], m[2][2];
    dispersion_matrices(L, C, C * de, up, k, m);
    steady_convection(egp(g.eg, kEgTrans), C * epar_get(IE, g.kind, kEQ) / area, k);
    const double load = (up * rcp(g.rc, kRcTE) + qj) * L / 2;
    const double f[2] = {load, load};
    const double told[2] = {dofv(3, kTEMP, n1), dofv(3, kTEMP, n2)};
    assemble_theta(k, m, f, egp(g.eg, kEgTrans), told, NEQE, ESTIF, ERHS);
}

void BRTD(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
          double* ERHS) {
    if (NNE != 2 || MODE != 0) return;
    const Species sp = species_of(A);
    const Groups g = groups_of(IE);
    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_journal(fio::listed(" BRTD: Zero length of element", IE));
    const double c4[2] = {std::max<double>(dofv(4, sp.dof, n1), 0.0),
                          std::max<double>(dofv(4, sp.dof, n2), 0.0)};
    const double c3[2] = {std::max<double>(dofv(3, sp.dof, n1), 0.0),
                          std::max<double>(dofv(3, sp.dof, n2), 0.0)};
    double area, perim, R;
    if (!circle_or_given(g.rc, area, perim, R))
        stop_journal(fio::listed(" Zero cross section in element", IE));
    TEMP = (dofv(3, kTEMP, n1) + dofv(3, kTEMP, n2)) / 2;
    const double D = mpv(g.mp, sp.mp_d), kr = mpv(g.mp, sp.mp_a);
    const double Q = epar_get(IE, g.kind, kEQ);
    const double v = std::fabs(Q / area);

    if (g.kind == kPIPE2D) {
        double de;
        int32_t ireg;
        AXDISP(D, 2 * R, std::fabs(epar_get(IE, g.kind, kERE)), v, TAUD, de, ireg);
        if (de <= 0) stop_journal(" BRTD: Zero dispersion coefficient");
        double k[2][2], m[2][2];
        dispersion_matrices(L, 1.0, de, kr, k, m);
        steady_convection(egp(g.eg, kEgTrans), Q / area, k);
        const double f[2] = {0, 0};
        assemble_theta(k, m, f, egp(g.eg, kEgTrans), c3, NEQE, ESTIF, ERHS);
        return;
    }
    zero_element(NEQE, ESTIF, ERHS);
    if (g.kind != kCSTR && g.kind != kPUMP && g.kind != kVALVE) return;
    const double vol = rcp(g.rc, kRcVOL);
    if (vol <= 0) stop_journal(fio::fmt("(A,I6)", "ZERO VOLUME OF CSTR ELEMENT=", IE));
    const int32_t o = Q > 0 ? 2 : 1, i = 3 - o;
    const ElementMatrix S{ESTIF, NEQE};
    // A steady tank is its balance, (|Q| + kr VOL) c_out = |Q| c_in: a step of the time step
    // would leave it at its old value in a steady run without one (DT 0), and part way there
    // in one that solves once. Scaled by the volume, as the step's row is.
    if (!odd(egp(g.eg, kEgTrans)) && (Q != 0 || kr > 0)) {
        S(o, o) = (std::fabs(Q) + kr * vol) / vol;
        S(o, i) = -std::fabs(Q) / vol;
        return;
    }
    // One implicit step of the mixed volume: (1 + a + kd) c_out = c_out' + a c_in.
    const double a = std::fabs(Q) * core::DT / vol, kd = kr * core::DT;
    S(o, o) = 1 + a + kd;
    S(o, i) = -a;
    ERHS[o - 1] = c4[o - 1];
}

} // namespace korvid::solver
