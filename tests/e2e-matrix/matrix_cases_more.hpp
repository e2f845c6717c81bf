// More cases of the verification matrix: the network's tanks, pumps and valves carrying heat
// and concentrations. Each is the pipe's case of matrix_cases.hpp, its line made of the pair's
// kind, against the closed form of what that kind is.
#pragma once

#include "matrix_cases.hpp"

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
        return replaced(replaced(cmd, ")*10/Q)\n", ")*10/(N*Q)))\n"), "F:=",
                        "N:=" + std::to_string(n) + "\nF:=");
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
    return std::nullopt;
}

} // namespace korvid::matrix::detail
