// Hydraulic law of pipes, valves, stirred tanks and packed beds, and the flow element PIPE2.
#include "solver/pipe_hydraulics.hpp"

#include "core/model_area.hpp"
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/network_elements.hpp"
#include "solver/network_model.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver {

using namespace network;
using core::CURFUN;

namespace {

// Apparent viscosity of a temperature- and shear-dependent fluid in a pipe whose wall loses
// heat through a boundary layer: the Newtonian viscosity that passes the same flow. Tw is the
// wall temperature of the radial profile.
float apparent_viscosity(int32_t ie, int32_t kind, int32_t irc, int32_t imp, int32_t nf, float visc,
                         float tm, float r, float tauw, float dp, float& tw) {
    // delta is the layer thickness relative to the radius, capped at 1 so that s, the edge of the
    // uniform core, cannot fall below 0.
    const float delta = std::min(epar_get(ie, kind, kEQZ) / r, 1.0f);
    const float bi = rcp(irc, kRcALPHA) * r / mpraw(imp, kMpKX);
    const float s = 1.0f - delta;
    const float s2 = s * s, s3 = s2 * s, s4 = s2 * s2, s5 = s4 * s;
    // Integrals of the parabolic flow weight (1 - x^2) x: a over the core 0..s, e over the layer
    // s..1, c over the layer with one more factor x. They make tm the flow-weighted mean of a core
    // at tc and a linear fall to tw. With delta = 0, a is 1/4 and c and e are 0, so tw = tm.
    const float a = s2 / 2 - s4 / 4;
    const float c = (1 - s3) / 3 - (1 - s5) / 5;
    const float e = (1 - s2) / 2 - (1 - s4) / 4;
    const float h = (1 + bi) * e + (1 + bi * delta) * a - bi * c;
    const float te = rcp(irc, kRcTE);
    tw = (tm / 4 + bi * te * (delta * a + e - c)) / h;
    const float tc = tw + bi * delta * (tw - te);
    float sum = 0;
    // Trapezoidal rule for the integral of tau^3 / viscosity from 0 to tauw: interior points count
    // twice, the end once, and the axis adds nothing because tau is 0 there. Stress grows linearly
    // with radius, so one index serves both. When delta is 0, TEMP keeps the tm the caller set.
    for (int32_t i = 1; i <= 100; ++i) {
        const float tau = float(i) * tauw / 100.0f;
        const float rr = float(i) / 100.0f;
        if (delta > 0) TEMP = rr <= s ? tc : tc + (rr - s) * (tw - tc) / delta;
        TAU = tau;
        float f = CURFUN(nf);
        if (f <= 1e-10f) {
            journal(" PIPE2: Viscosity function too small");
            f = 1e-10f;
        }
        const float g = std::max(0.0f, tau * tau * tau / (visc * f));
        sum += i == 100 ? g : 2 * g;
    }
    const float integral = tauw / 200.0f * sum;
    TEMP = tm;
    // A constant viscosity mu gives integral = tauw^4 / (4 mu); inverting that yields the
    // equivalent value. Without a pressure difference there is no shear and visc is returned as it
    // is.
    if (std::fabs(dp) != 0 && integral != 0) return tauw * tauw * tauw * tauw / (4 * integral);
    return visc;
}

// Cross-section of a pump for its velocity: from its volume, its area or its diameter.
float pump_area(int32_t irc, float length) {
    const float vol = rcp(irc, kRcVOL), area = std::fabs(rcp(irc, kRcAREA)), dd = rcp(irc, kRcDD);
    if (vol > 0 && length > 0) return vol / length;
    if (area > 0) return area;
    return dd > 0 ? 3.14159f * dd * dd / 4 : 0.0f;
}

} // namespace

float churchill_friction(float re, float rr, float root) {
    // re must be above 0. At low re the first term rules: with root = 1/12, re = 1000 gives 8 *
    // 8/1000 = 0.064, which is 64/re.
    const float a =
        std::pow(2.457f * std::log(1.0f / (std::pow(7.0f / re, 0.9f) + 0.27f * rr)), 16.0f);
    const float b = std::pow(37530.0f / re, 16.0f);
    return 8.0f * std::pow(std::pow(8.0f / re, 12.0f) + std::pow(a + b, -1.5f), root);
}

// Geometry, driving pressure, viscosity and conductance follow in that order, each needing the
// ones before. K is flow over pressure difference at the given end pressures, so it holds only for
// those. Derived AREA, VOL and DD are written back to property group IRC, where later calls find
// them.
PipeFlow PIPHYD(int32_t IE, const PipeEnds& in) {
    PipeFlow out{};
    const float *X = in.X, *Y = in.Y, *Z = in.Z, *T = in.T, *P = in.P;
    const int32_t IRC = in.IRC, IMP = in.IMP, IEG = in.IEG;
    float &K = out.K, &G = out.G, &L1 = out.L1, &L2 = out.L2, &RHO = out.RHO, &V = out.V;
    float &REY = out.REY, &Q = out.Q, &TAUW = out.TAUW, &PW = out.PW;
    const int32_t kind = egp(IEG, kEgEname);
    METH = egp(IEG, kEgType);
    L1 = L2 = TAUW = 0;
    const float dx = X[1] - X[0], dy = Y[1] - Y[0], dz = Z[1] - Z[0];
    const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (kind == kPUMP) {
        PUMPCH(IE, in, out);
        // A pump moves the fluid through its own cross-section and dissipates nothing.
        const float a = pump_area(IRC, L);
        V = a > 0 ? Q / a : 0.0f;
        REY = 0;
        PW = 0;
        return out;
    }
    if (kind != kPIPE2D && kind != kCSTR && kind != kVALVE) {
        K = G = RHO = V = REY = Q = PW = 0;
        return out;
    }

    // Pumps have already returned, so their nodes may coincide; the kinds below divide by L.
    if (!(L > 0)) {
        const std::string text =
            fio::fmt("(A,3E10.3)", " PIPE2: Zero length of pipe at xyz:", X[0], Y[0], Z[0]);
        journal(text);
        network_stop(text);
    }
    const float tm = (T[0] + T[1]) / 2;
    float& rc_area = rcp(IRC, kRcAREA);
    float area = std::fabs(rc_area);
    float perim = rcp(IRC, kRcPERIM);
    float zeta = rcp(IRC, kRcZETA);
    float R, D;
    if (kind == kCSTR) {
        float vol = rcp(IRC, kRcVOL);
        if (area == 0 && vol > 0) area = vol / L;
        if (vol <= 0 && area > 0) vol = area * L;
        rcp(IRC, kRcVOL) = vol;
        R = std::sqrt(area / 3.141593f);
        // A loss coefficient given for a pipe of diameter DD refers to the tank's section.
        const float dd = rcp(IRC, kRcDD);
        // Velocity goes with 1 / diameter^2 and the loss with its square: a pipe of 0.1 on a tank
        // of diameter 1 multiplies zeta by 10^4.
        if (dd > 0) zeta *= std::pow(2 * R / dd, 4.0f);
        D = 2 * R;
    } else {
        TEMP = tm;
        float dd = rcp(IRC, kRcDD);
        // An elastic wall widens the pipe by p d^2 / (2 h E) at the mean pressure p: dd = 0.1, hh
        // = 0.01, ex = 1e9 and 1e5 at both ends add 5e-5.
        const float hh = rcp(IRC, kRcHH), ex = mpv(IMP, kMpEX);
        if (hh > 0 && ex > 1000)
            dd += (std::fabs(P[0]) + std::fabs(P[1])) * dd * dd / (4 * hh * ex);
        D = dd;
        R = D / 2;
        if (perim > 0 && R <= 0 && area > 0) {
            // Hydraulic radius of a non-circular duct: a 1 by 1 square has R = 2 * 1 / 4 = 0.5 and
            // D = 1.
            R = 2 * area / perim;
            D = 2 * R;
            rcp(IRC, kRcDD) = D;
        }
        if (area <= 0 && R > 0) area = 3.141593f * R * R;
        // A negative perimeter switches off the wall leakage at the end; zero stands for the full
        // circumference.
        if (perim < 0)
            perim = 0;
        else if (perim == 0)
            perim = 3.141593f * D;
    }
    if (rc_area == 0) rc_area = area;
    if (area <= 0 || R <= 0) {
        const std::string text = fio::listed(" PIPE2: Zero cross section in RCgroup", IRC);
        journal(text);
        network_stop(text);
    }

    TEMP = tm;
    RHO = mpv(IMP, kMpDENS);
    const float lift = GX * dx + GY * dy + GZ * dz;
    float B = 0;
    // B is the pressure gravity adds from node 1 to node 2. In mode 2 only the departure from TREF
    // counts: GZ = -9.81, dz = 1, RHO = 1000, BETA = 2e-4 and 10 degrees above TREF give B =
    // +19.6, driving warm fluid upwards.
    if (BUOY == 1)
        B = RHO * lift;
    else if (BUOY == 2)
        B = -RHO * mpraw(IMP, kMpBETA) * (tm - TREF) * lift;

    // The finite test ends the scaling loop for an infinite dp, which division would never shrink.
    float dp = P[0] - P[1] + B;
    while (std::isfinite(dp) && std::fabs(dp) > 1e15f) dp /= 10;
    float adp = std::fabs(dp);
    TAUW = adp * R / (2 * L);

    // Viscosity: constant, a function of temperature only, or the apparent viscosity of a
    // shear-dependent fluid across the pipe's temperature profile.
    const float visc = mpraw(IMP, kMpVISC);
    const int32_t nf = mpfun(IMP, kMpVISC);
    float mu = visc, tw = tm;
    bool shear_dependent = false, profile = false;
    if (nf != 0) {
        // Two probes at far apart stresses and the same temperature tell whether the function
        // depends on shear.
        TAU = 1;
        const float s1 = CURFUN(nf);
        TAU = 100000;
        const float s2 = CURFUN(nf);
        shear_dependent = s1 != s2;
        if (nf < 10 && !shear_dependent) {
            mu = visc * s2;
        } else {
            profile = true;
            mu = apparent_viscosity(IE, kind, IRC, IMP, nf, visc, tm, R, TAUW, dp, tw);
        }
    }
    if (mu <= 0) {
        const std::string text = fio::listed(" PIPE2: Zero viscosity in pipe", IE);
        journal(text);
        network_stop(text);
    }
    // What this column receives is a temperature: the wall value if a profile was computed, else
    // the mean.
    if (const int32_t c = epacol(kPIPE2D, kENU); c > 0) epar_at(IE, c) = profile ? tw : tm;

    const float eps = rcp(IRC, kRcEPS);
    bool packed = false;
    if (eps > 0.001f && eps <= 0.99f) {
        packed = true;
        // The floor keeps re and the divisor of K above zero when the bed has no pressure
        // difference.
        adp = std::max(adp, 1.0f);
        const float db = rcp(IRC, kRcDB);
        const float w = eps / (1 - eps), w3 = w * w * w;
        const float m = db * db * db * adp * RHO;
        // The start value is the creeping limit, with 160 / re as the whole friction term; five
        // substitutions then bring in the 3.1 / re^0.1 part.
        float re = m * w3 / (160 * mu * mu * L);
        for (int32_t i = 0; i < 5; ++i)
            re = std::sqrt(m * w3 / ((160 / re + 3.1f / std::pow(re, 0.1f)) * L * mu * mu));
        REY = re;
        K = (1 - eps) * 3.141593f * D * D * mu * re / (4 * adp * db * RHO);
    } else {
        // Reynolds number that laminar flow would have at this pressure difference; it picks the
        // start formula for K.
        REY = R * R * R * adp * RHO / (4 * mu * mu * L);
        if (REY <= 2300) {
            K = 3.14159f * R * R * R * R / (8 * mu * L);
        } else {
            K = 3.14159f * std::pow(0.558f / L, 4.0f / 7.0f) * std::pow(D, 19.0f / 7.0f) /
                (std::pow(mu, 1.0f / 7.0f) * std::pow(adp * RHO, 3.0f / 7.0f));
        }
        Q = dp * K;
        V = Q / area;
        REY = RHO * std::fabs(V) * D / mu;
        // At zero pressure difference K stays at its laminar start value, so the element still
        // couples its nodes. A shear-dependent fluid below 2300 also keeps its start value, since
        // mu already carries the profile.
        if (adp > 0 && (REY >= 2300 || !shear_dependent)) {
            const float pi2 = 3.14159f * 3.14159f;
            const float rough = rcp(IRC, kRcRA) / D;
            for (int32_t pass = 0; pass < 30; ++pass) {
                // Laminar friction 64/Re is written out in the pressure loss, so creeping flow
                // keeps the Hagen-Poiseuille conductance down to Re -> 0 and a vanishing flow
                // leaves no division by zero.
                const float friction =
                    REY <= 2300
                        ? 64 * mu * area * L / (D * D)
                        : RHO * churchill_friction(REY, rough, 1.0f / 12.0f) * L / D * std::fabs(Q);
                // For a quadratic loss c varies as 1/K, and plain substitution would swing between
                // two values: with c = 4/K, K = 1 gives 4, then 1 again. The 0.6/0.4 mix gives
                // 2.2, then 2.05, closing on 2.
                const float c = pi2 * D * D * D * D / (8 * (friction + RHO * zeta * std::fabs(Q)));
                K = 0.6f * K + 0.4f * c;
                Q = dp * K;
                V = Q / area;
                REY = RHO * std::fabs(V) * D / mu;
                if (std::fabs(K - c) <= 0.0002f * K) break;
            }
        }
    }
    if (const int32_t hydr = egp(IEG, kEgHydr); hydr > 0) {
        // The function's inputs must be set before the call; DE receives the radius.
        DP = adp;
        RE = REY;
        DE = R;
        HE = L;
        K *= CURFUN(hydr);
    }
    Q = dp * K;
    PW = std::fabs(adp * Q);
    // dp already contains B, so Q is the whole flow. G is its gravity part, kept apart because the
    // element matrix multiplies the nodal pressures alone.
    G = B * K;
    // A packed bed reports its superficial velocity.
    if (packed) V = Q / area;

    const float hh = rcp(IRC, kRcHH), perm = rcp(IRC, kRcPERM);
    if (hh > 0 && perm > 0) {
        // Each node takes half the wall area; a positive L1 or L2 is fluid leaving through the
        // wall.
        const float kw = L * perim * perm / (2 * mu * hh);
        const float pe = rcp(IRC, kRcPE);
        L1 = (P[0] - pe) * kw;
        L2 = (P[1] - pe) * kw;
    }
    return out;
}

void PIPE2(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return;
    if (NNE != 2) {
        // A four-node exchanger has no flow law here; it must not assemble stale entries.
        if (MODE == 0) zero_element(NEQE, ESTIF, ERHS);
        return;
    }
    const Groups g = groups_of(IE);
    // Parallel pipes scale only the assembled equations; the stored results are those of one pipe.
    const int32_t np = std::max(1, egp(g.eg, kEgPipes));
    PipeEnds e{};
    float *X = e.X, *Y = e.Y, *Z = e.Z, *T = e.T, *P = e.P, cn = 0, cd = 0, ca = 0;
    int32_t status[2];
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t n = node_of(IE, i + 1);
        const Point p = node_xyz(n);
        X[i] = p.x;
        Y[i] = p.y;
        Z[i] = p.z;
        T[i] = dofv(3, kTEMP, n);
        P[i] = dofv(4, kPRES, n);
        // A NaN would otherwise spread through tm and dp into K and the whole element.
        if (std::isnan(T[i])) T[i] = 0;
        if (std::isnan(P[i])) P[i] = 0;
        status[i] = dofstat(kPRES, n);
        cn += dofv(3, kCN, n);
        cd += dofv(3, kCD, n);
        ca += dofv(3, kCA, n);
    }
    // Set ahead of PIPHYD so that the means are current during its CURFUN calls.
    CN = cn / 2;
    CD = cd / 2;
    CA = ca / 2;
    e.IRC = g.rc, e.IMP = g.mp, e.IEG = g.eg;
    const PipeFlow f = PIPHYD(IE, e);
    if (MODE == 0) {
        assemble_flow(double(np), f, NEQE, ESTIF, ERHS);
        // This must follow assemble_flow, which overwrites both loads; the matrix rows stay as
        // assembled.
        for (int32_t i = 0; i < 2; ++i)
            if (status[i] > 0) ERHS[i] = 0;
        return;
    }
    store_flow_results(IE, g.kind, f, true);
}

void assemble_flow(double np, const PipeFlow& f, int32_t NEQE, double* ESTIF, double* ERHS) {
    const double K = f.K, G = f.G, L1 = f.L1, L2 = f.L2, RHO = f.RHO;
    // The equations balance mass when VOLFLOW is 0 and volume otherwise.
    const double rho = VOLFLOW == 0 ? RHO : 1.0;
    const double k = np * K * rho;
    const ElementMatrix S{ESTIF, NEQE};
    S(1, 1) = S(2, 2) = k;
    S(1, 2) = S(2, 1) = -k;
    // Row 1 states K (P1 - P2) + G + L1 = 0 and row 2 the inflow less L2. The matrix rows cancel,
    // so the two loads add up to minus the total leakage.
    ERHS[0] = -np * (G + L1) * rho;
    ERHS[1] = np * (G - L2) * rho;
}

void store_flow_results(int32_t ie, int32_t kind, const PipeFlow& f, bool list_velocity) {
    // This accumulates, so storing an element twice would count its power twice.
    POWERF = POWERF + f.PW;
    const int32_t q[4] = {kEQ, kERE, kETAU, kEVX};
    const float v[4] = {f.Q, f.REY, f.TAUW, f.V};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t c = std::max(epacol(kind, q[i]), 1);
        // The velocity is stored in either case; the flag decides only whether its column is
        // listed.
        if (i < 3 || list_velocity) list_column(kind, c);
        epar_at(ie, c) = v[i];
    }
}

} // namespace korvid::solver
