// The models of every analysis kind grown towards the program's node and element capacity, as
// command files a user runs with kvd: each knows its exact answer, which the elements reproduce,
// and ends by showing E, the largest difference from it over the nodes, with ND and NE.
#pragma once

#include <string>

namespace korvid::capacity {

enum class Kind { Heat4, Heat8, Flow6, Stress8, Brick };

inline const char* kind_name(Kind k) {
    switch (k) {
    case Kind::Heat4:
        return "heat, 4-node square";
    case Kind::Heat8:
        return "heat, 8-node square";
    case Kind::Flow6:
        return "6-node u-v-p flow";
    case Kind::Stress8:
        return "plane stress 8-node";
    case Kind::Brick:
        return "3-D brick heat";
    }
    return "";
}

// The problem name a kind's runs use.
inline const char* problem_name(Kind k) {
    switch (k) {
    case Kind::Heat4:
        return "HEATQ";
    case Kind::Heat8:
        return "HEATS";
    case Kind::Flow6:
        return "COUETTE";
    case Kind::Stress8:
        return "TENSION";
    case Kind::Brick:
        return "BRICK";
    }
    return "";
}

// The nodes of n x n cells (n x n x n for the brick) as each kind meshes them.
inline long nodes_of(Kind k, long n) {
    switch (k) {
    case Kind::Heat4:
        return (n + 1) * (n + 1);
    case Kind::Heat8:
    case Kind::Stress8:
        return 3 * n * n + 4 * n + 1;
    case Kind::Flow6:
        return (2 * n + 1) * (2 * n + 1);
    case Kind::Brick:
        return (n + 1) * (n + 1) * (n + 1);
    }
    return 0;
}

namespace detail {
inline const char* kSquare = "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n";

// Lines that set and show `into` as the largest |V2 of DOF kind `dof` - exact| over the nodes.
inline std::string largest_error(const std::string& into, int dof, const std::string& exact,
                                 const std::string& label) {
    return "I:=0\n" + into + ":=0\n#LOOP " + label + " ND\nI:=I+1\n" + into + ":=MAX(" + into +
           ",ABS(V2(LPU(" + std::to_string(dof) + ")+I)-(" + exact + ")))\n#LABEL " + label + "\n";
}
} // namespace detail

// The command file of kind `k` on n cells a side, solved by `solve` (SOLVE or DSOLVE).
//   heat: the unit square held at 0 on x = 0 and 100 on x = 1: T = 100 x;
//   flow: Couette flow in the unit square, creeping (density 0), the velocity held on the
//     boundary to VX = y, VY = 0, the pressure at node 1: VX = y everywhere;
//   plane stress: the unit square stretched by 0.001 along x (E 2E5, nu 0.25), free sideways but
//     at its corner (0, 0): UX = 0.001 x and UY = -0.00025 y, E the larger of both errors;
//   brick: the unit cube of 8-node bricks held at 0 on x = 0 and 100 on x = 1: T = 100 x.
inline std::string commands(Kind k, int n, const std::string& solve) {
    using detail::largest_error;
    const std::string m = std::to_string(n);
    std::string c;
    switch (k) {
    case Kind::Heat4:
    case Kind::Heat8:
        c = "ANALYS 1\nEGROUP 1,12\n" + std::string(detail::kSquare) + "MSF 1," + m + "," + m +
            ",1,1," + (k == Kind::Heat4 ? "4" : "8") +
            ",0\nNFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,100,100,100\n" + solve + " 0,1,0,0,0,0,1\n" +
            largest_error("E", 1, "100*XND(I)", "ERR");
        break;
    case Kind::Flow6:
        c = "ANALYS 2\nEGROUP 1,13,0,0,0,1\nVISC(1):=1\nDENS(1):=0\n" +
            std::string(detail::kSquare) + "MSF 1," + m + "," + m +
            ",1,1,6,0\n"
            "I:=0\n#LOOP BC ND\nI:=I+1\nB:=MIN(XND(I),1-XND(I),YND(I),1-YND(I))\n"
            "#IF B<1E-6\nNF I,9,-1,YND(I)\nNF I,10,-1,0\n#ENDIF\n#LABEL BC\nNF 1,12,-1,0\n" +
            solve + " 0,1,0,0,0,1,0\n" + largest_error("E", 9, "YND(I)", "ERR");
        break;
    case Kind::Stress8:
        c = "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,0,0.25,0\n" +
            std::string(detail::kSquare) + "MSF 1," + m + "," + m +
            ",1,1,8,0\nNFCR 4,2,-1,0,0,0\nNFCR 2,2,-1,0.001,0.001,0.001\n"
            "I:=0\n#LOOP BC ND\nI:=I+1\n#IF XND(I)+YND(I)<1E-6\nNF I,3,-1,0\n#ENDIF\n#LABEL BC\n" +
            solve + " 0,1,0,0,0,0,0,0,0,0,1\n" + largest_error("E", 2, "0.001*XND(I)", "ERX") +
            largest_error("F", 3, "-0.00025*YND(I)", "ERY") + "E:=MAX(E,F)\n";
        break;
    case Kind::Brick:
        c = "ANALYS 1\nEGROUP 1,17\nPT 1,0,0,0\nPT 2,1,0,0\nPT 3,1,1,0\nPT 4,0,1,0\n"
            "PT 5,0,0,1\nPT 6,1,0,1\nPT 7,1,1,1\nPT 8,0,1,1\nVL8PT 1,1,2,3,4,5,6,7,8\nMVL 1," +
            m + "," + m + "," + m +
            ",1,1,1,8\nNMERGE\n"
            "I:=0\n#LOOP BC ND\nI:=I+1\n#IF XND(I)<1E-6\nNF I,1,-1,0\n#ENDIF\n"
            "#IF XND(I)>0.999999\nNF I,1,-1,100\n#ENDIF\n#LABEL BC\n" +
            solve + " 0,1,0,0,0,0,1\n" + largest_error("E", 1, "100*XND(I)", "ERR");
        break;
    }
    return c + "DISP E,ND,NE\n";
}

// The largest value of each kind's field (the scale its error is measured against).
inline double field_scale(Kind k) {
    switch (k) {
    case Kind::Flow6:
        return 1.0;
    case Kind::Stress8:
        return 0.001;
    default:
        return 100.0;
    }
}

} // namespace korvid::capacity
