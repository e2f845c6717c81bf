// More cases of the verification matrix: the network's tanks, pumps and valves carrying heat
// and concentrations, each the pipe's case of matrix_cases.hpp, its line made of the pair's
// kind, against the closed form of what that kind is; the four-node exchangers, against their
// effectiveness and their correlations computed apart; the axisymmetric shell.
#pragma once

#include "matrix_cases.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>
#include <stdexcept>
#include <string>

namespace korvid::matrix::detail {

// s with its first `from` made `to`; a case whose text lacks it is no case (the test fails).
inline std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    if (at == std::string::npos) throw std::logic_error("no \"" + from + "\" in the case");
    return s.replace(at, from.size(), to);
}

// A tank (CSTR), a pump, or (backtracked) a valve: a well-mixed volume whose outlet is its
// content. The pipe's line of n elements becomes n tanks in series, each of its segment's
// volume: steady, what leaves them is the inlet's value over (1 + r / n)^n, r the pipe's
// exponent (plug flow's limit), exactly. The pumps move a flow of their own (3.93E-5 m^3/s,
// the pipe's), every node's pressure held. Backtracking carries heat through a tank as
// through a pipe, at its order; a valve carries a concentration as a pipe does, but for the
// backtracking, which mixes it.
inline Case tank_case(const Pair& p) {
    const bool traced = p.hepi == 2, pump = p.kind == kPUMP;
    const bool mixed = p.kind != kVALVE ? !(traced && p.phase == 3) : traced;
    Case c = network_case(p);
    if (mixed) {
        c.reference = "well-mixed tanks in series";
        c.order = 0;
        c.tolerance = 1e-5;
    }
    const std::function<std::string(int32_t)> pipe = c.commands;
    c.commands = [p, pipe, traced, pump, mixed](int32_t level) {
        const std::string trans = std::to_string(p.trans);
        std::string cmd = pipe(level);
        const int32_t n = (traced && p.trans == 1 ? 10 : 5) << (level - 1);
        cmd = replaced(cmd, "EGROUP 1,1," + trans + "\n",
                       "EGROUP 1," + std::to_string(p.kind) + "," + trans +
                           (pump ? ",0,1\nFUNDEF 1,3.93E-5\n" : "\n"));
        cmd = replaced(cmd, "TAUD:=0\n",
                       "TAUD:=0\nAREA(1):=3.14159265E-4\nVOL(1):=" + num(3.14159265E-3 / n) + "\n");
        if (pump)
            cmd = replaced(cmd, "NFPT 1,12,-1,1E5\nNFPT 2,12,-1,0\n",
                           "I:=0\n#LOOP PRES ND\nI:=I+1\nNF I,12,-1,0\n#LABEL PRES\n");
        // The boxes are the plane elements' way to their characteristics; a network's are
        // walked along its elements, and valves give the boxes no size.
        if (p.kind == kVALVE && traced) cmd = replaced(cmd, "BOX 0.3\n", "");
        if (!mixed) return cmd;
        // Each tank's share of the exponent; backtracked tanks step implicitly to steady.
        if (traced && p.trans == 1)
            cmd = replaced(cmd, "SOLVE 0," + std::to_string(4 * n) + "," + num(64.0 / n) + ",",
                           "SOLVE 0,200,10,");
        cmd = replaced(cmd, "*EXP(-(", "*EXP(-N*LOG(1+(");
        return replaced(replaced(cmd, ")*10/Q)\n", ")*10/(N*Q)))\n"),
                        "F:=", "N:=" + std::to_string(n) + "\nF:=");
    };
    return c;
}

// A counter-flow exchanger: two pipes 10 long of DD 0.02 side by side in laminar flow
// (viscosity 1), the hot one from x = 0 (1E5 Pa across it, water at 90), the cold one back from
// x = 10 (5E4 Pa, at 10), coupled by 4-node elements of 262 over 0.0628318 a metre (NTU 2 on
// the cold side, capacity ratio 1/2); 5, 10 and 20 elements along them. The hot outlet against
// the effectiveness of its NTU, (1 - e) / (1 - Cr e), e = exp(-NTU (1 - Cr)), from the capacity
// flows the network carries; E its error in units of the inlets' difference. Galerkin's
// pipes fall at h^2; enthalpy balancing books each element as an exchanger of its own NTU,
// which in counter-flow compose to the whole one's exactly; the characteristics at h.
// Transient, from 0 over 200 steps of 10 (25 transits of the slower stream); backtracked, the
// step falls with the mesh, 0.8 of an element's passage of the hot stream, over 16 of them.
inline Case exchanger_case(const Pair& p) {
    Case c;
    const bool traced = p.hepi == 2;
    c.reference = "the counter-flow exchanger's effectiveness of its NTU";
    c.order = p.hepi == 1 ? 0 : traced ? 1 : 2;
    c.tolerance = p.hepi == 1 ? 1e-5 : 0.3;
    c.commands = [p, traced](int32_t level) {
        const int32_t n = 5 << (level - 1);
        const std::string trans = std::to_string(p.trans);
        std::string cmd = "ANALYS 1\nEGROUP 1,1," + trans + "\nEGROUP 2,11," + trans +
                          "\nTYPE(2):=" + std::to_string(p.type) +
                          "\nRCONST 1,1,0.02,1E-5\nRCHEX 3,0.0628318,262\nKX(1):=0.6\n"
                          "CP(1):=4200\nDENS(1):=998\nVISC(1):=1\nBL:=0\nTAUD:=0\nTHETA:=1\n"
                          "HEPI:=" +
                          std::to_string(p.hepi) +
                          "\nPT 1,0,0\nPT 2,10,0\nPT 3,0,0.1\nPT 4,10,0.1\nCR2PT 1,1,2\n"
                          "CR2PT 2,3,4\nMCR2 1,2," +
                          std::to_string(n) +
                          ",1,1,1,1,3,1,2\n"
                          "NFPT 1,12,-1,1E5\nNFPT 2,12,-1,0\nNFPT 4,12,-1,5E4\nNFPT 3,12,-1,0\n"
                          "NFPT 1,1,-1,90\nNFPT 4,1,-1,10\nNFPT 2,1,21,0\nNFPT 3,1,21,0\n";
        const std::string steps = p.trans != 1 ? "2,0"
                                  : traced     ? std::to_string(16 * n) + "," + num(64.0 / n)
                                               : "200,10";
        cmd += "SOLVE 0," + steps +
               ",0,0,30,10\nQ:=ABS(E1(IEP(EQ,1)))\nR:=ABS(E1(IEP(EQ,2)))\n"
               "H:=0\nI:=0\n#LOOP OUT ND\nI:=I+1\n#IF ABS(XND(I)-10)+ABS(YND(I))<1E-4\n"
               "H:=V2(LPU(TEMP)+I)\n#ENDIF\n#LABEL OUT\n";
        return cmd + "A:=998*4200*Q\nB:=998*4200*R\nM:=MIN(A,B)\nZ:=M/MAX(A,B)\n"
                     "N:=262*0.0628318*10/M\nG:=EXP(-N*(1-Z))\nF:=90-(1-G)/(1-Z*G)*M*80/A\n"
                     "E:=ABS(H-F)/80\nDISP E\n";
    };
    return c;
}

// A long cylinder of the axisymmetric shell, radius 1, wall 0.1, 3 long (twelve decay lengths),
// under an inner pressure of 1E6, clamped at x = 0 (UX, UY and RZ held) and free at the other
// end, of 16, 32 and 64 elements: the shell with transverse shear (5/6) gives
//   w = w0 (1 - e^(-a x) (cos(b x) + B sin(b x))),  w0 = p r^2 / (E t),
// -a +- i b the decaying roots of l^4 - (K/S) l^2 + K/D, K = E t / r^2, S the shear and D the
// bending stiffness, B holding the rotation at 0 at the clamp (the thin shell's a = b and B = 1
// bar the shear). E the largest error of UY at the nodes in units of w0; linear elements, h^2.
inline Case shell_case(const Pair& p) {
    const double E = 2.1E11, nu = 0.3, t = 0.1, pr = 1E6;
    const double S = 5 * E * t / (12 * (1 + nu)), D = E * t * t * t / (12 * (1 - nu * nu)),
                 K = E * t;
    const double a = std::sqrt((std::sqrt(K / D) + K / (2 * S)) / 2);
    const double b = std::sqrt((std::sqrt(K / D) - K / (2 * S)) / 2);
    // The rotation of e^(l x): -S l / (D l^2 - S) times the displacement's.
    const std::complex<double> l(-a, b), rot = -S * l / (D * l * l - S);
    const double B = -rot.real() / rot.imag();
    Case c;
    c.reference = "the clamped cylinder's edge zone, shell with transverse shear";
    c.order = 2;
    c.tolerance = 0.3;
    c.commands = [p, E, nu, t, pr, K, a, b, B](int32_t level) {
        const std::string n = std::to_string(8 << level), w0 = num(pr / K);
        const std::string w = w0 + "*(1-EXP(-" + num(a) + "*XND(I))*(COS(" + num(b) + "*XND(I))+" +
                              num(B) + "*SIN(" + num(b) + "*XND(I))))";
        return "ANALYS 1\nEGROUP 1," + std::to_string(p.kind) +
               (p.trans >= 0 ? "," + std::to_string(p.trans) : std::string()) +
               "\nEX(1):=" + num(E) + "\nMI(1):=" + num(nu) + "\nHH(1):=" + num(t) +
               "\nPE(1):=" + num(pr) + "\nPT 1,0,1\nPT 2,3,1\nCR2PT 1,1,2\nMCR 1," + n +
               ",1,2,1\nNFPT 1,2,-1,0\nNFPT 1,3,-1,0\nNFPT 1,7,-1,0\n"
               "SOLVE 0,1,0,0,0,0,0,0,0,0,1\n" +
               largest_over_nodes("(V2(LPU(UY)+I)-" + w + ")/" + w0);
    };
    return c;
}

// A stream's flow and Reynolds number: the root of Q = F(Re(Q)) sqrt(dp), F its flow
// coefficient of the Reynolds number at Q through `area`, of length `len`, of water (or a
// liquid of water's density and viscosity eta).
struct StreamRoot {
    double q, re;
};
template <class Law>
StreamRoot coefficient_root(double dp, double area, double len, const Law& law,
                            double eta = 0.001) {
    StreamRoot s{0, 0};
    const auto flow = [&](double q) {
        s.re = std::max(q / area * len * 998 / eta, 1e-3);
        return law(s.re) * std::sqrt(dp);
    };
    double lo = 1e-12, hi = 1;
    for (int32_t k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        (flow(mid) > mid ? lo : hi) = mid;
    }
    s.q = lo;
    flow(s.q);
    return s;
}

// A chevron plate exchanger (TYPE 11) of enthalpy balancing: 10 channels of De 0.004 and width
// 0.2, plates 0.5 high at 30 degrees, 0.001 thick of conductivity 15, 2 of surface, water of
// viscosity 0.001 in both streams, 1000 Pa across the hot one (entering at 90 at x = 0) and 500
// across the cold one (at 10 from x = 1): its flows are the roots of Q = N W De^1.5 / sqrt(f)
// sqrt(dp / (8 Lp rho)), f Martin's friction factor of the Reynolds number of Q; the streams'
// resistances De / (Nu lambda), Nu = 0.205 Pr^0.333 (f Re^2 sin 2 phi)^0.374, with the plate's
// give the NTU of the counter-flow effectiveness. As 1, 2 and 4 exchangers in series of a share
// of the plates' height and surface each, the same flows and, in counter-flow, the same
// outlets. E the flows' error relative to them (HPIPE), or the hot outlet's in units of the
// inlets' difference (HHEXC).
struct ChevronStream {
    double q, f, re;
};
inline ChevronStream chevron_stream(double dp) {
    const double N = 10, De = 0.004, W = 0.2, Lp = 0.5, rho = 998;
    const double phi = 30 * 3.14159 / 180, c = 0.045 * std::tan(phi) + 0.09 * std::sin(phi);
    double f = 0;
    // The channel's gap is half its hydraulic diameter.
    const StreamRoot s = coefficient_root(dp, N * De * W / 2, De, [&](double re) {
        const bool laminar = re <= 2000;
        const double f0 = laminar ? 16 / re : std::pow(1.56 * std::log(re) - 3, -2);
        const double f1 = laminar ? 149 / re + 0.9625 : 9.75 / std::pow(re, 0.289);
        const double g = std::cos(phi) / std::sqrt(c + f0 / std::cos(phi)) +
                         (1 - std::cos(phi)) / std::sqrt(3.8 * f1);
        f = 1 / (g * g);
        return N * W * std::pow(De, 1.5) * g / std::sqrt(8 * Lp * rho);
    });
    return {s.q, f, s.re};
}

inline Case chevron_case(const Pair& p) {
    const bool heat = p.phase == 3;
    const ChevronStream hot = chevron_stream(1000), cold = chevron_stream(500);
    // The streams' resistances and the plate's conductance, and the outlet of the hot stream.
    const double pr = 4200 * 0.001 / 0.6, sin2 = std::sin(2 * 30 * 3.14159 / 180);
    const auto resistance = [pr, sin2](const ChevronStream& s) {
        return 0.004 /
               (0.205 * std::pow(pr, 0.333) * std::pow(s.f * s.re * s.re * sin2, 0.374) * 0.6);
    };
    const double u = 1 / (0.001 / 15 + resistance(hot) + resistance(cold));
    const double wh = 998 * 4200 * hot.q, wc = 998 * 4200 * cold.q;
    const double cmin = std::min(wh, wc), cr = cmin / std::max(wh, wc), ntu = u * 2 / cmin;
    const double e = std::exp(-ntu * (1 - cr));
    const double outlet = 90 - (1 - e) / (1 - cr * e) * cmin * 80 / wh;
    Case c;
    c.reference = heat ? "the plate exchanger's effectiveness, its correlations computed apart"
                       : "the plate exchanger's flows by its friction law, computed apart";
    c.order = 0;
    c.tolerance = 1e-5;
    c.commands = [p, heat, hot, cold, outlet](int32_t level) {
        const int32_t n = 1 << (level - 1);
        std::string cmd = "ANALYS 1\nEGROUP 1,11," + std::to_string(p.trans) +
                          "\nTYPE(1):=11\nGAUSS(1):=1\nAXIS(1):=1\nHYDR(1):=10\nKX(1):=0.6\n"
                          "CP(1):=4200\nDENS(1):=998\nVISC(1):=0.001\nHH(1):=0.001\nDD(1):=0.004\n"
                          "PE(1):=30\nALPHA(1):=15\nAREA(1):=" +
                          num(2.0 / n) +
                          "\nPERIM(1):=0.2\n"
                          "VOL(1):=" +
                          num(0.5 / n) + "\nHEPI:=1\n";
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i <= n; ++i)
                cmd += "ND " + num(double(i) / n) + (s ? ",0.1\n" : ",0\n");
        const int32_t b = n + 2; // the first node of the cold stream
        for (int32_t i = 1; i <= n; ++i)
            cmd += "E 4," + std::to_string(i) + "," + std::to_string(i + 1) + "," +
                   std::to_string(b + i - 1) + "," + std::to_string(b + i) + "\n";
        const std::string last = std::to_string(n + 1), cin = std::to_string(b + n);
        cmd += "NF 1,12,-1,1000\nNF " + last + ",12,-1,0\nNF " + cin + ",12,-1,500\nNF " +
               std::to_string(b) + ",12,-1,0\nNF 1,1,-1,90\nNF " + cin + ",1,-1,10\nNF " + last +
               ",1,21,0\nNF " + std::to_string(b) + ",1,21,0\n";
        cmd += std::string("SOLVE 0,") + (p.trans == 1 ? "5,1" : "2,0") + ",0,0,30," +
               (heat ? "10" : "0") + "\n";
        if (heat)
            return cmd + "E:=ABS(V2(LPU(TEMP)+" + last + ")-" + num(outlet) + ")/80\nDISP E\n";
        return cmd + "E:=MAX(ABS(E1(IEP(ENA,1))/" + num(hot.q) + "-1),ABS(E1(IEP(ENB,1))/" +
               num(-cold.q) + "-1))\nDISP E\n";
    };
    return c;
}

// A shell-and-tube exchanger of enthalpy balancing, segmental (TYPE 12) or helical (TYPE 13)
// baffles: the hot stream (water at 90, 2000 Pa across it) in the shell, the cold one (at 10,
// 1000 Pa) back through the tubes, 0.02 wide with walls of 0.002, on a 30-degree layout of
// pitch 0.025 in a bundle of 0.3 that stands 0.07 clear of its shell of 0.44, so that the
// bypass stream counts. Each stream's flow is the root of Q = F(Re(Q)) sqrt(dp), F the flow
// coefficient of its side: the tubes' friction with the losses of their passes and returns;
// the segmental shell by the Bell-Delaware method (the ideal bank's friction, its bypass,
// leakage, end zones and windows), the helical shell by the same bank along the helix with its
// angle's factors. Their Nusselt laws give the streams' resistances, with the tube wall's the
// NTU, and the effectiveness of one shell pass and the tube passes the hot outlet. In series,
// shares of the exchanger would not give the whole one (the passes' and the end zones' losses
// do not share out by length); as 1, 2 and 4 exchangers side by side between the same nodes,
// each carries the same flows, and the outlets are the same. E the flows' error relative to them
// (HPIPE), or the hot outlet's in units of the inlets' difference (HHEXC).
struct ShellTube {
    bool helical;
    int32_t passes, baffles, bars;
    double eta; // the liquid's viscosity; water's density, heat capacity and conductivity
    double d2, st, length, ds, d1, tp, sp, hp, stp, sps, theta, tt, rough, wall, beta, bare;
};

inline double sind(double a) { return std::sin(a * 3.14159 / 180); }
inline double cosd(double a) { return std::cos(a * 3.14159 / 180); }
inline double acosd(double x) { return std::acos(x) * 180 / 3.14159; }

// The ideal tube bank's friction factor of the published Bell-Delaware method for the layout
// nearest the angle: its coefficients b1, b2 by band of the Reynolds number (below 10, to 100,
// to 1000, to 10000, above), b3 and b4 of the layout.
inline double bank_friction(double theta, double d2, double tt, double re) {
    static const double b1[3][5] = {{48.0, 45.1, 4.57, 0.486, 0.372},
                                    {32.0, 26.2, 3.5, 0.333, 0.303},
                                    {35.0, 32.1, 6.09, 0.0815, 0.391}};
    static const double b2[3][5] = {{-1.0, -0.973, -0.476, -0.152, -0.123},
                                    {-1.0, -0.913, -0.476, -0.136, -0.126},
                                    {-1.0, -0.963, -0.602, 0.022, -0.148}};
    static const double b3[3] = {7.0, 6.59, 6.3}, b4[3] = {0.5, 0.52, 0.378};
    const int32_t l = theta <= 38 ? 0 : theta <= 68 ? 1 : 2;
    const int32_t band = re < 10 ? 0 : re < 100 ? 1 : re < 1000 ? 2 : re < 10000 ? 3 : 4;
    const double b = b3[l] / (1 + 0.14 * std::pow(re, b4[l]));
    return b1[l][band] * std::pow(1.33 * d2 / tt, b) * std::pow(re, b2[l][band]);
}

// What both sides share: the tubes (computed from the bundle), the window's, the helix's.
struct ShellGeometry {
    double f1, d1t;         // layout factor, the tubes' inner diameter
    int32_t tubes, window;  // tubes, tubes in one window (segmental)
    double cross, flow_len; // the shell stream's area and length of its Reynolds number
    double lead, free_lead, dx, width;
};
inline ShellGeometry shell_geometry(const ShellTube& x) {
    ShellGeometry g{};
    g.f1 = x.theta > 25 && x.theta <= 35 ? 0.866 : 1.0;
    g.d1t = x.d2 - 2 * x.st;
    g.tubes = int32_t(3.14159 / 4 * (x.ds - x.d2) * (x.ds - x.d2) / (x.tt * x.tt * g.f1));
    const double gamma = 2 * acosd((x.hp - x.d1 / 2) / ((x.ds - x.d2) / 2));
    g.window = int32_t(std::lround((gamma * 3.14159 / 180 - sind(gamma)) * (x.ds - x.d2) *
                                   (x.ds - x.d2) / (8 * x.tt * x.tt * g.f1)));
    g.flow_len = 3.14159 * x.d2 / 2;
    if (!x.helical) {
        const double m = (x.theta > 25 && x.theta < 35) || (x.theta > 85 && x.theta <= 90) ? 1 : 2;
        g.cross = (x.tp - x.sp) *
                  (x.d1 - x.ds + m * (x.ds - x.d2) * (x.tt - x.d2) / (2 * x.tt * sind(x.theta)));
        return g;
    }
    const bool f2 = (x.theta > 25 && x.theta <= 35) || (x.theta > 50 && x.theta <= 70);
    g.lead = 3.14159 * x.d1 * std::tan(x.beta * 3.14159 / 180);
    g.free_lead = g.lead - x.sp / cosd(x.beta);
    g.dx = x.ds - x.d2;
    g.width =
        (x.d1 - x.ds) / 2 + (x.tt - x.d2) * (1 / (f2 ? 0.866 : 0.707) + 1) * g.dx / (4 * x.tt);
    g.cross = g.free_lead * g.width;
    return g;
}

// The tubes' flow coefficient: Darcy's friction (Churchill's above 2320) with 0.7 a pass and
// 0.4 a return.
inline double tube_coefficient(const ShellTube& x, const ShellGeometry& g, double re) {
    double f = 64 / re;
    if (re > 2320) {
        const double A =
            std::pow(2.457 * std::log(1 / (std::pow(7 / re, 0.9) + 0.27 * x.rough / g.d1t)), 16);
        const double B = std::pow(37530 / re, 16);
        f = 8 * std::pow(std::pow(8 / re, 12) + std::pow(A + B, -1.5), 1.0 / 12);
    }
    const double np = x.passes;
    return g.tubes * 3.14159 * g.d1t * g.d1t / np /
           std::sqrt(8 * 998 * (0.4 * (np - 1) + f * np * x.length / g.d1t + 0.7 * np));
}

// The segmental shell by Bell-Delaware (no sealing strips); to a Reynolds number of 100 the
// windows' laminar loss of the flow Q.
inline double segmental_coefficient(const ShellTube& x, const ShellGeometry& g, double re) {
    const double fi = bank_friction(x.theta, x.d2, x.tt, re);
    const double ae = g.cross;
    const double ab = ((x.d1 - x.ds) - (x.tt - x.d2)) * (x.tp - x.sp);
    const int32_t nc = int32_t((2 * x.hp - x.d1) / (x.tt * cosd(x.theta)));
    const bool slow = re < 100;
    double rb = x.tt - x.d2 >= x.d1 - x.ds || nc <= 0 ? 1 : std::exp(-(slow ? 4.5 : 3.7) * ab / ae);
    if (ab / ae <= 0.5) rb = 1;
    const double ast = (g.tubes - g.window / 2.0) * 3.14159 *
                       ((x.d2 + 2 * x.stp) * (x.d2 + 2 * x.stp) - x.d2 * x.d2) / 4;
    const double tb = 2 * acosd(2 * x.hp / x.d1 - 1);
    const double asb =
        (360 - tb) * (x.d1 * x.d1 - (x.d1 - 2 * x.sps) * (x.d1 - 2 * x.sps)) * 0.785398 / 360;
    const double rs = asb / (asb + ast), rlm = (asb + ast) / ae;
    const double rl = std::exp(-1.33 * (1 + rs) * std::pow(rlm, 0.8 - 0.15 * (1 + rs)));
    const double le = 2 * (x.length - (x.baffles - 1) * x.tp);
    const double rend = 2 * std::pow(2 * x.tp / le, 2 - (slow ? 1 : 0.2));
    const double aw = (tb / 360 - sind(tb) / (2 * 3.14159)) * 3.14159 * x.d1 * x.d1 / 4;
    const double awn = aw - g.window * 3.14159 * x.d2 * x.d2 / 4;
    const int32_t ncw =
        int32_t(std::lround(0.8 * ((x.d1 + x.ds - x.d2) / 2 - x.hp) / (x.tt * cosd(x.theta))));
    const double K =
        fi * nc * (x.baffles - 1) * rb * rl / (ae * ae) + fi * (nc + ncw) * rb * rend / (ae * ae);
    if (re > 100)
        return 1 / std::sqrt(998 * (2 * K + x.baffles * rl * (2 + 0.6 * ncw) / (2 * ae * awn)));
    const double q = std::max(re * ae * x.eta / (g.flow_len * 998), 1e-8);
    const double dw = 4 * awn / (3.14159 * x.d1 * tb / 360 + g.window * 3.14159 * x.d2);
    const double S =
        13 * x.eta * std::sqrt(awn * ae) / (998 * q) * (ncw / (x.tt - x.d2) + x.tp / (dw * dw)) +
        0.5;
    return 1 / std::sqrt(2 * 998 * (K + x.baffles * rl * S / (ae * awn)));
}

// The helical shell: the bank's friction over the baffled turns and the end zones, at the
// speed along the helix.
inline double helical_coefficient(const ShellTube& x, const ShellGeometry& g, double re) {
    const double fi = bank_friction(x.theta, x.d2, x.tt, re);
    const bool narrow = (x.theta > 25 && x.theta <= 35) || (x.theta > 50 && x.theta <= 70);
    const double c = narrow ? 2.1547 : 2.4142;
    const double ae = ((x.d1 - x.ds) + c * g.dx * (x.tt - x.d2) / (2 * x.tt)) * g.free_lead / 2;
    const double ab = ((x.d1 - x.ds) - (x.tt - x.d2)) * g.free_lead / 2;
    const int32_t n3 = x.bars * x.bars * x.bars;
    double rb = x.tt - x.d2 >= x.d1 - x.ds || x.bars >= x.d1 / (6 * x.tt)
                    ? 1
                    : std::exp(-(re < 100 ? 4.5 : 3.7) * ab / ae *
                               (1 - std::cbrt(2 * n3 * x.tt / (3.14159 * x.d1))));
    if (ab / ae <= 0.5) rb = 1;
    const double H = g.lead, L = x.length, Lb = x.length - x.bare;
    const double rend = std::pow(2 * H / (H + L + Lb), 2 - (re < 100 ? 1 : 0.2));
    const double zh = 0.3614 * std::exp(-0.478 * std::pow((90 - x.beta) * 0.0174533, -1.733));
    const double G = 0.3848 * x.beta - 5.589 - 0.004044 * x.beta * x.beta;
    const double z7 =
        re <= 100 ? 1 : std::max(re >= 5000 ? G : 1 + (G - 1) * (re - 100) / 4900, 1.0);
    const double rows = 3.14159 * x.ds / (x.tt * (narrow ? 1.366 : 1.707));
    return cosd(x.beta) * g.cross / std::sqrt((Lb / H + rend) * 2 * fi * rows * 998 * rb * zh * z7);
}

// The rows factor of the shell's Nusselt number for n rows crossed.
inline double rows_factor(int32_t n, double re) {
    const double f = 1.51 / std::pow(double(n), 0.18);
    return re <= 20 ? f : re >= 100 ? 1 : f + (20 - re) / 80 * (f - 1);
}

// The streams' resistances, on the tubes' outer surface: the tubes' laminar entrance law or
// Gnielinski's; the shell's laminar and turbulent bundle law with the factors of its layout,
// rows, windows, leakage, bypass and end zones (segmental) or layout, rows, bypass, end zones
// and helix angle (helical).
inline double tube_resistance(const ShellTube& x, const ShellGeometry& g, double re) {
    const double pr = 4200 * x.eta / 0.6;
    double nu;
    if (re <= 2320) {
        const double z = re * pr * g.d1t / x.length;
        nu = 3.65 + 0.19 * std::pow(z, 0.8) / (1 + 0.117 * std::pow(z, 0.467));
    } else {
        const double xi = std::pow(1.82 * std::log10(re) - 1.64, -2);
        nu = xi / 8 * (re - 1000) * pr /
             (1 + 12.7 * std::sqrt(xi / 8) * (std::pow(pr, 0.666) - 1)) *
             (1 + std::pow(g.d1t / x.length, 0.666));
    }
    return g.d1t / (nu * 0.6) * (x.d2 / g.d1t);
}

inline double shell_resistance(const ShellTube& x, const ShellGeometry& g, double re) {
    const double pr = 4200 * x.eta / 0.6;
    const double lam = 0.664 * std::sqrt(re) * std::pow(pr, 0.333);
    const double turb = 0.037 * std::pow(re, x.helical ? 0.7 : 0.8) * pr /
                        (1 + 2.443 * std::pow(re, -0.1) * (std::pow(pr, 0.666) - 1));
    const double nu0 = 0.3 + std::sqrt(lam * lam + turb * turb);
    const double beta_b = re < 100 ? 1.5 : 1.35, mm = re > 100 ? 0.6 : 0.33;
    double nu;
    if (!x.helical) {
        const double b = x.tt * cosd(x.theta) / x.d2;
        const double fa = 1 + 2 / (3 * b); // staggered
        const int32_t nmr = int32_t((2 * x.hp - x.d1) / (x.tt * cosd(x.theta)));
        const int32_t n = (x.baffles - 1) * nmr;
        const double rg = double(g.window) / g.tubes;
        const double fw = rg > 0.8 || x.tp / x.d1 < 0.2 || x.tp / x.d1 > 1
                              ? 1
                              : 1 - rg + 0.524 * std::pow(rg, 0.32);
        const double ast = (g.tubes - g.window / 2.0) * 3.14159 *
                           ((x.d2 + 2 * x.stp) * (x.d2 + 2 * x.stp) - x.d2 * x.d2) / 4;
        const double asb = (360 - 2 * acosd(2 * x.hp / x.d1 - 1)) *
                           (x.d1 * x.d1 - (x.d1 - 2 * x.sps) * (x.d1 - 2 * x.sps)) * (3.14159 / 4) /
                           360;
        const double al = asb + ast, ae = g.cross;
        const double fl =
            al / ae <= 0.8 ? 0.4 * ast / al + (1 - 0.4 * ast / al) * std::exp(-1.5 * al / ae) : 1;
        const double ab = ((x.d1 - x.ds) - (x.tt - x.d2)) * (x.tp - x.sp);
        const double fb = x.tt - x.d2 >= x.d1 - x.ds || nmr / 2 <= 0 || ab / ae <= 0.5
                              ? 1
                              : std::exp(-beta_b * ab / ae);
        const double xe = (x.length - (x.baffles - 1) * x.tp) / x.tp;
        const double fe = (2 * std::pow(xe, 1 - mm) + (x.baffles - 1)) / (2 * xe + (x.baffles - 1));
        // Outside the bundle law's range only the layout and rows count.
        const bool outside = n < 10 || pr > 1000 || pr < 0.6 || re < 10 || re > 1e7;
        nu = nu0 * fa * rows_factor(n, re) * (outside ? 1 : fw * fl * fb * fe);
    } else {
        const bool narrow = (x.theta > 25 && x.theta < 35) || (x.theta > 55 && x.theta < 65);
        const double fa = 1 + 2 / (3 * (narrow ? 0.683 : 0.854) * x.tt / x.d2);
        const double H = g.lead, Lb = x.length - x.bare;
        const double kr = 3.14159 * x.ds / (narrow ? 1.366 : 1.708);
        const int32_t n = int32_t(kr / x.tt * Lb / H);
        const double ae =
            ((narrow ? 1.0774 : 1.2071) / x.tt * g.dx * (x.tt - x.d2) + (x.d1 - x.ds)) *
            g.free_lead / 2;
        const double ab = ((x.d1 - x.ds) - (x.tt - x.d2)) * g.free_lead / 2;
        const int32_t n3 = x.bars * x.bars * x.bars;
        double fb =
            x.tt - x.d2 >= x.d1 - x.ds || x.bars >= x.d1 / (6 * x.tt)
                ? 1
                : std::exp(-beta_b * ab / ae * (1 - std::cbrt(2 * n3 * x.tt / (3.14159 * x.d1))));
        if (ab / g.cross <= 0.5) fb = 1;
        const double xh = (x.length - Lb) / (2 * H);
        const double fe = (2 * std::pow(xh, 1 - mm) + Lb / H) / (x.length / H);
        const double fh = 0.974 + 0.004415 * x.beta - 0.0001786 * x.beta * x.beta;
        const double peak = 0.6726 * std::exp(-0.01443 * (x.beta - 42.59) * (x.beta - 42.59));
        const double fx = re <= 100 ? 1 : re >= 5000 ? 1 + peak : 1 + peak * (re - 100) / 4900;
        nu = nu0 * 0.62 * fa * rows_factor(n, re) * fb * fe * fh * fx;
    }
    return g.flow_len / (nu * 0.6);
}

// An exchanger's flows (the tubes' stream signed as it runs, back) and its hot outlet.
struct ShellTubeRun {
    double shell, tube, outlet;
};
inline ShellTubeRun shell_tube_run(const ShellTube& x, double dp_shell, double dp_tube) {
    const ShellGeometry g = shell_geometry(x);
    const double tube_area = g.tubes * 3.14159 * g.d1t * g.d1t / (4 * x.passes);
    const StreamRoot shell = coefficient_root(
        dp_shell, g.cross, g.flow_len,
        [&x, &g](double re) {
            return x.helical ? helical_coefficient(x, g, re) : segmental_coefficient(x, g, re);
        },
        x.eta);
    const StreamRoot tube = coefficient_root(
        dp_tube, tube_area, g.d1t, [&x, &g](double re) { return tube_coefficient(x, g, re); },
        x.eta);
    const double kw = 2 * x.wall / (x.d2 * std::log(x.d2 / g.d1t));
    const double u =
        1 / (1 / kw + shell_resistance(x, g, shell.re) + tube_resistance(x, g, tube.re));
    // The segmental exchanger's surface counts its passes, the helical one's not.
    const double area = (x.helical ? 1 : x.passes) * g.tubes * 3.14159 * x.d2 * x.length;
    const double w1 = 998 * 4200 * shell.q, w2 = 998 * 4200 * tube.q;
    const double ntu = u * area / w1, r = w1 / w2;
    // One shell pass and one (counter-current), two or four tube passes.
    double effectiveness;
    if (x.passes == 1) {
        const double e = std::exp(-ntu * (1 - r));
        effectiveness = (1 - e) / (1 - r * e);
    } else if (x.passes == 2) {
        const double s = std::sqrt(1 + r * r);
        effectiveness = 2 / (1 + r + s / std::tanh(s * ntu / 2));
    } else {
        const double d = std::sqrt(r * r + 4);
        effectiveness = 4 / (2 * (1 + r) + d / std::tanh(d * ntu / 4) + r * std::tanh(r * ntu / 4));
    }
    return {shell.q, -tube.q, 90 - 80 * effectiveness};
}

// The data line of exchanger groups k (E-group, RC group and the streams' material group).
inline std::string shell_tube_line(const ShellTube& x, int32_t k) {
    const std::string g = std::to_string(k);
    const std::string groups = g + "," + g + "," + g + "," + g + ",";
    if (!x.helical)
        return "RCSTUB " + groups + std::to_string(x.passes) + ",0," + std::to_string(x.baffles) +
               "," + num(x.d2) + "," + num(x.st) + "," + num(x.length) + "," + num(x.ds) + "," +
               num(x.d1) + "," + num(x.tp) + "," + num(x.sp) + "," + num(x.hp) + "," + num(x.stp) +
               "," + num(x.sps) + "," + num(x.theta) + "," + num(x.tt) + "," + num(x.rough) + "," +
               num(x.wall) + "\n";
    return "RCSTH " + groups + std::to_string(x.baffles) + "," + std::to_string(x.passes) + ",0," +
           std::to_string(x.bars) + "," + num(x.st) + "," + num(x.d2) + "," + num(x.theta) + "," +
           num(x.wall) + "," + num(x.ds) + "," + num(x.d1) + "," + num(x.bare) + ",0," + num(x.sp) +
           "," + num(x.beta) + "," + num(x.tt) + "," + num(x.length) + "," + num(x.rough) + "," +
           num(x.stp) + "," + num(x.sps) + "\n";
}

// Two such exchangers in one model: of water, its shell and tubes turbulent; and of a liquid
// 120 times as viscous (Prandtl number 840) with 200 Pa across its shell, whose shell runs below
// a Reynolds number of 100 (the segmental one below 10, out of the bundle law's range) and whose
// tubes are laminar, in twice the passes.
inline Case shell_tube_case(const Pair& p) {
    const bool heat = p.phase == 3, helical = p.type == 13;
    // Segmental: two tube passes, 10 baffles 0.25 apart cut at 0.3; helical: one pass, a helix
    // of 40 degrees over 2.5 of the tubes' 3, one pair of sealing bars. (The four passes' law
    // is that of the exchanger's equations, solved apart to 1e-14.)
    ShellTube water{};
    water.helical = helical, water.passes = helical ? 1 : 2, water.baffles = helical ? 4 : 10;
    water.bars = helical ? 1 : 0, water.eta = 0.001, water.d2 = 0.02, water.st = 0.002;
    water.length = 3, water.ds = 0.3, water.d1 = 0.44, water.tp = 0.25, water.sp = 0.005;
    water.hp = 0.3, water.stp = 0.0004, water.sps = 0.002, water.theta = 30, water.tt = 0.025;
    water.rough = 1e-5, water.wall = 50, water.beta = 40, water.bare = 0.5;
    ShellTube oil = water;
    oil.eta = 0.12, oil.passes = helical ? 2 : 4;
    const ShellTube x[2] = {water, oil};
    const ShellTubeRun run[2] = {shell_tube_run(water, 2000, 1000), shell_tube_run(oil, 200, 1000)};
    Case c;
    c.reference =
        heat ? "the shell-and-tube exchanger's effectiveness, its correlations computed apart"
             : "the shell-and-tube exchanger's flows by its friction laws, computed apart";
    c.order = 0;
    c.tolerance = 1e-5;
    c.commands = [p, x, heat, run](int32_t level) {
        const int32_t n = 1 << (level - 1);
        std::string cmd = "ANALYS 1\nHEPI:=1\n", e = "E:=0\n";
        for (int32_t k = 0; k < 2; ++k) {
            const std::string g = std::to_string(k + 1);
            const auto node = [k](int32_t i) { return std::to_string(4 * k + i); };
            cmd += "EGROUP " + g + ",11," + std::to_string(p.trans) + "\n" +
                   shell_tube_line(x[k], k + 1) + "KX(" + g + "):=0.6\nCP(" + g + "):=4200\nDENS(" +
                   g + "):=998\nVISC(" + g + "):=" + num(x[k].eta) + "\n";
            cmd += "ND 0," + g + "\nND 1," + g + "\nND 0," + g + ".1\nND 1," + g + ".1\n";
            for (int32_t i = 0; i < n; ++i)
                cmd += "E 4," + node(1) + "," + node(2) + "," + node(3) + "," + node(4) + "\n";
            cmd += "NF " + node(1) + ",12,-1," + std::to_string(k ? 200 : 2000) + "\nNF " +
                   node(2) + ",12,-1,0\nNF " + node(4) + ",12,-1,1000\nNF " + node(3) +
                   ",12,-1,0\nNF " + node(1) + ",1,-1,90\nNF " + node(4) + ",1,-1,10\nNF " +
                   node(2) + ",1,21,0\nNF " + node(3) + ",1,21,0\n";
            // The first and the last of the exchangers side by side.
            if (heat)
                e += "E:=MAX(E,ABS(V2(LPU(TEMP)+" + node(2) + ")-" + num(run[k].outlet) + ")/80)\n";
            for (int32_t el : {k * n + 1, (k + 1) * n})
                if (!heat)
                    e += "E:=MAX(E,ABS(E1(IEP(ENA," + std::to_string(el) + "))/" +
                         num(run[k].shell) + "-1),ABS(E1(IEP(ENB," + std::to_string(el) + "))/" +
                         num(run[k].tube) + "-1))\n";
        }
        cmd += std::string("SOLVE 0,") + (p.trans == 1 ? "5,1" : "2,0") + ",0,0,30," +
               (heat ? "10" : "0") + "\n";
        return cmd + e + "DISP E\n";
    };
    return c;
}

inline std::optional<Case> more_case(const Pair& p) {
    const std::string& r = p.routine;
    const bool heat = r == "HEXC" || r == "HHEXC" || r == "BHEXC";
    const bool conc = r == "RTD" || r == "HRTD" || r == "BRTD";
    if ((heat && (p.kind == kCSTR || p.kind == kPUMP)) ||
        (conc && (p.kind == kCSTR || p.kind == kPUMP || p.kind == kVALVE)))
        return tank_case(p);
    if (r == "SHELAX") return shell_case(p);
    // Enthalpy balancing takes the plate and shell-and-tube correlations' streams of TYPE 11
    // to 13; the other methods, and TYPE 0, the pipes'.
    if (p.kind == kHEXC && p.type == 11 && (r == "HPIPE" || r == "HHEXC")) return chevron_case(p);
    if (p.kind == kHEXC && p.type >= 12 && (r == "HPIPE" || r == "HHEXC"))
        return shell_tube_case(p);
    if (p.kind == kHEXC && heat && (p.type == 0 || r != "HHEXC")) return exchanger_case(p);
    return std::nullopt;
}

} // namespace korvid::matrix::detail
