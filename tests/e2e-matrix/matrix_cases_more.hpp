// More cases of the verification matrix: the network's tanks, pumps and valves carrying heat
// and concentrations. Each is the pipe's case of matrix_cases.hpp, its line made of the pair's
// kind, against the closed form of what that kind is.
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
    const double N = 10, De = 0.004, W = 0.2, Lp = 0.5, rho = 998, eta = 0.001;
    const double phi = 30 * 3.14159 / 180, c = 0.045 * std::tan(phi) + 0.09 * std::sin(phi);
    ChevronStream s{0, 0, 0};
    const auto law = [&](double q) {
        s.re = std::max(2 * q / (N * De * W) * De * rho / eta, 1e-3);
        const bool laminar = s.re <= 2000;
        const double f0 = laminar ? 16 / s.re : std::pow(1.56 * std::log(s.re) - 3, -2);
        const double f1 = laminar ? 149 / s.re + 0.9625 : 9.75 / std::pow(s.re, 0.289);
        const double g = std::cos(phi) / std::sqrt(c + f0 / std::cos(phi)) +
                         (1 - std::cos(phi)) / std::sqrt(3.8 * f1);
        s.f = 1 / (g * g);
        return N * W * std::pow(De, 1.5) * g * std::sqrt(dp / (8 * Lp * rho));
    };
    double lo = 1e-12, hi = 1;
    for (int32_t k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        (law(mid) > mid ? lo : hi) = mid;
    }
    s.q = lo;
    law(s.q);
    return s;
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

inline std::optional<Case> more_case(const Pair& p) {
    const std::string& r = p.routine;
    const bool heat = r == "HEXC" || r == "HHEXC" || r == "BHEXC";
    const bool conc = r == "RTD" || r == "HRTD" || r == "BRTD";
    if ((heat && (p.kind == kCSTR || p.kind == kPUMP)) ||
        (conc && (p.kind == kCSTR || p.kind == kPUMP || p.kind == kVALVE)))
        return tank_case(p);
    // Enthalpy balancing takes the plate and shell-and-tube correlations' streams of TYPE 11
    // to 13; the other methods, and TYPE 0, the pipes'.
    if (r == "SHELAX") return shell_case(p);
    if (p.kind == kHEXC && p.type == 11 && (r == "HPIPE" || r == "HHEXC")) return chevron_case(p);
    if (p.kind == kHEXC && heat && (p.type == 0 || r != "HHEXC")) return exchanger_case(p);
    return std::nullopt;
}

} // namespace korvid::matrix::detail
