// The four-node heat exchanger of the enthalpy-balancing method: thermal effectiveness from the
// overall conductance, the capacity flows and the flow arrangement, booked as the heat the two
// streams exchange at their outlet nodes.
#include "solver/enthalpy_exchanger.hpp"

#include "platform/fio/format.hpp"
#include "solver/exchanger_correlations.hpp"
#include "solver/network_model.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;

namespace {

[[noreturn]] void stop_passes() {
    const std::string line = fio::listed("HPIPE:WRONG INPUT NCH");
    console(line);
    network_stop(line);
}

// One shell pass and three tube passes, two of them counter-current.
double three_passes(double ntu, double r) {
    const double third = 0.6666667 * 0.5;
    if (r == 1) {
        const double q = 1 / (std::exp(-ntu) - 1), u = 1 / (1 + std::exp(ntu * third));
        return 1 / (1 + 1 / (ntu * 0.1111111 - 0.8888888 / (q + u)));
    }
    const double a = ntu * (1 - r / 2 * 5.9604645e-8);
    const double s0 = (1 - r) * r * ntu * ntu * 0.1111111;
    const double sigma = std::sqrt(a * a / 4 - s0);
    // The exponents are the roots of l^2 + a l + s0 = 0, both at or below zero.
    const double l1 = -a / 2 - sigma, l2 = -a / 2 + sigma;
    const double e1 = std::exp(l1), e2 = std::exp(l2), e3 = std::exp(r * ntu * third);
    const double m1 = (e1 + e3) * l1, m2 = (e2 + e3) * l2;
    const double t1 = (e2 - 1) * m1, t2 = (1 - e1) * m2, t3 = (1 - r) * ntu * (e2 - e1);
    const double t4 = (1 + e3) * t3;
    const double u1 = (r * e2 - 1) * m1, u2 = (1 - r * e1) * m2, u3 = (1 + r * e3) * t3;
    return (t1 + t2 + t4) / (u1 + u2 + u3);
}

// Streams of an exchanger between the two pipes it names: capacity flows from the pipes' flows,
// the pipes' fouling as stream resistances, the element's ALPHA as overall coefficient and its
// AREA, an area per length of pipe, over the length of the first pipe as the area. Taken as the
// element's area, an exchanger of many short elements exchanged as if each were a metre long.
void pipe_streams(int32_t ie, const Groups& g, double R[2], double W[2], double& A, double& KW) {
    const int32_t pipe[2] = {exchanger_pipe(ie, g.kind, kE1PIPE, " HHEXC"),
                             exchanger_pipe(ie, g.kind, kE2PIPE, " HHEXC")};
    const double alpha = rcp(g.rc, kRcALPHA), area = rcp(g.rc, kRcAREA);
    if (alpha <= 0 || area <= 0)
        console(fio::fmt("(A,I6)", " ZERO ALPHA OR AREA IN HEXCH ELEMENT", ie));
    for (int32_t s = 0; s < 2; ++s) {
        const Groups p = groups_of(pipe[s]);
        TEMP = epar_get(pipe[s], p.kind, kETMEAN);
        W[s] = mpv(p.mp, kMpDENS) * epar_get(pipe[s], p.kind, kEQ) * mpv(p.mp, kMpCP);
        R[s] = epar_get(pipe[s], p.kind, kEFOUL);
    }
    const double length = distance(node_xyz(node_of(pipe[0], 1)), node_xyz(node_of(pipe[0], 2)));
    A = std::fabs(area) * length;
    KW = std::max(alpha, 1e-5);
}

} // namespace

double exchanger_effectiveness(int32_t passes, double ntu, double r, bool counter) {
    switch (passes) {
    case 1:
        if (counter) {
            if (r == 1) return ntu / (1 + ntu);
            const double e = std::exp(-(1 - r) * ntu);
            return (1 - e) / (1 - r * e);
        } else {
            const double e = std::exp(-(1 + r) * ntu);
            return (1 - e) / (1 + r);
        }
    case 2: {
        const double s = std::sqrt(1 + r * r);
        return 2 / (1 + r + s / std::tanh(s * ntu / 2));
    }
    case 3:
        return three_passes(ntu, r);
    case 4: {
        const double d = std::sqrt(r * r + 4);
        return 4 / (2 * (1 + r) + d / std::tanh(d * ntu / 4) + r * std::tanh(r * ntu / 4));
    }
    default:
        stop_passes();
    }
}

void hhexc_exchanger(int32_t MODE, int32_t IE, int32_t NEQE, double* ESTIF, double* ERHS) {
    const Groups g = groups_of(IE);
    const int32_t type = egp(g.eg, kEgType);
    int32_t node[4];
    double T[4];
    for (int32_t i = 0; i < 4; ++i) {
        node[i] = node_of(IE, i + 1);
        T[i] = dofv(4, kTEMP, node[i]);
    }
    double R[2] = {0, 0}, W[2] = {0, 0}, A = 0, KW = 0;
    int32_t passes = 1;
    // The exchanger correlations work on the model's REAL data.
    const float Tf[4] = {float(T[0]), float(T[1]), float(T[2]), float(T[3])};
    float Rf[2] = {0, 0}, Wf[2] = {0, 0}, Af = 0, KWf = 0;
    if (type == 11)
        HCHEV(IE, Tf, g.rc, g.eg, Rf, Wf, Af, KWf);
    else if (type == 12)
        HSTUBE(IE, Tf, g.rc, g.eg, Rf, Wf, Af, KWf, passes);
    else if (type == 13)
        HSTH(IE, Tf, g.rc, g.eg, Rf, Wf, Af, KWf, passes);
    if (type >= 11 && type <= 13) {
        R[0] = Rf[0], R[1] = Rf[1], W[0] = Wf[0], W[1] = Wf[1], A = Af, KW = KWf;
    } else if (type >= 0 && type <= 2) {
        pipe_streams(IE, g, R, W, A, KW);
    } else {
        // An exchanger of another type defines no streams; it adds nothing.
        if (MODE == 0) zero_element(NEQE, ESTIF, ERHS);
        return;
    }
    if (passes < 1 || passes > 4) stop_passes();

    const double u = 1 / (1 / KW + R[0] + R[1]);
    const double ntu = u * A / std::fabs(W[0]), r = std::fabs(W[0] / W[1]);
    // Without one of the streams nothing is exchanged.
    const bool flowing = W[0] != 0 && W[1] != 0;
    const double P = flowing ? exchanger_effectiveness(passes, ntu, r, W[0] * W[1] < 0) : 0.0;
    epar_at(IE, 9) = W[0];
    epar_at(IE, 10) = W[1];
    epar_at(IE, 11) = P;
    epar_put(IE, g.kind, kEPOWER, std::fabs(W[0] * (T[0] - T[1])));

    zero_element(NEQE, ESTIF, ERHS);
    if (!flowing) return;
    // The heat P |W1| (T1in - T2in) that stream 1 gives off is what stream 2 takes up.
    const double X = std::fabs(W[0]) * P;
    const double c[2] = {METH == 0 ? 0.0 : std::fabs(W[0]), METH == 0 ? 0.0 : std::fabs(W[1])};
    const int32_t in[2] = {W[0] > 0 ? 1 : 2, W[1] > 0 ? 3 : 4};
    const int32_t out[2] = {W[0] > 0 ? 2 : 1, W[1] > 0 ? 4 : 3};
    const ElementMatrix S{ESTIF, NEQE};
    for (int32_t s = 0; s < 2; ++s) {
        S(in[s], in[s]) = -c[s];
        S(out[s], in[s]) = c[s] - X;
        S(out[s], in[1 - s]) = X;
        if (dofstat(kTEMP, node[out[s] - 1]) > 20) S(out[s], out[s]) = -c[s];
    }
    // In a transient exchanger the pipes' equations are those of a time step, theta DT times
    // the steady ones with the storage: the exchange, which stores nothing, takes the same
    // weight, or it would pass 1/DT of its heat.
    if (odd(egp(g.eg, kEgTrans))) {
        const double dt = core::DT, th = THETA;
        double T0[4];
        for (int32_t i = 0; i < 4; ++i) T0[i] = dofv(3, kTEMP, node[i]);
        for (int32_t i = 1; i <= 4; ++i) {
            double old = 0;
            for (int32_t j = 1; j <= 4; ++j) {
                old += S(i, j) * T0[j - 1];
                S(i, j) *= th * dt;
            }
            ERHS[i - 1] = -(1 - th) * dt * old;
        }
    }
}

} // namespace korvid::solver
