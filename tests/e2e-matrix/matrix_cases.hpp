// The cases of the verification matrix: for a pair, the command files of three meshes, each of
// which shows E, the error of kvd's answer against a solution known apart, and the order at
// which E falls as the mesh is halved (0: the answer is exact on every mesh, E within the
// tolerance).
#pragma once

#include "verification_matrix.hpp"

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace korvid::matrix {

struct Case {
    std::string reference;                              // the solution known apart
    std::function<std::string(int32_t level)> commands; // level 1, 2, 3: the mesh halved
    double order = 0;                                   // E falls as h^order; 0: exact
    double tolerance = 0;                               // exact: E below it; an order: within it
    std::string said; // a line the listing must hold (what the run says of the pair)
};

inline bool is_line_kind(int32_t k) {
    return k == kTRUSS2D || k == kTRUSS3D || k == kBEAM2D || k == kBEAM3D || k == kSHELLAX;
}

namespace detail {

inline std::string num(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

// The DOF kind and its name in the command language of a scalar phase.
struct Scalar {
    int32_t dof;
    const char* name;
};
inline Scalar scalar_of(int32_t phase) {
    switch (phase) {
    case 1:
        return {8, "VOLT"};
    case 3:
        return {1, "TEMP"};
    case 4:
        return {21, "CN"};
    case 5:
        return {22, "CD"};
    default:
        return {23, "CA"};
    }
}

// An MPROP line of material group 1 for a field kind: the conductivities, diffusivities, heat
// capacity and density 1, no latent heat, a melting point far above the fields; the others 0.
// (The property names of the assignments are not all free: DD names a pipe's diameter.)
inline std::string mprop_line(int32_t kind) {
    // Property numbers in the order MPROP takes them, and the value given to each.
    static const int32_t plane[] = {1, 2, 3, 4, 5, 6, 18, 19, 20, 9, 12, 15, 11, 14, 17};
    static const int32_t flow[] = {1, 2, 3, 4, 7, 8, 19, 20, 9, 12, 15, 11, 14, 17};
    static const int32_t solid[] = {1, 2, 3, 4, 5, 6, 18, 9, 11};
    const int32_t* list = kind == kPLANE2D ? plane : kind == kFLOW2D ? flow : solid;
    const size_t n = kind == kPLANE2D  ? std::size(plane)
                     : kind == kFLOW2D ? std::size(flow)
                                       : std::size(solid);
    std::string line = "MPROP 1," + std::to_string(kind);
    for (size_t i = 0; i < n; ++i) {
        const int32_t q = list[i];
        const bool one =
            q == 1 || q == 2 || q == 3 || q == 4 || q == 7 || q == 9 || q == 12 || q == 15;
        line += q == 19 ? ",100,0" : one ? ",1,0" : ",0,0";
    }
    return line + "\n";
}

// Whether the field of a pair convects: by characteristics (HEPI 2) only TEMP and CN, in a
// transient group; a steady one, and CD and CA, have no convection at all (and the run says so).
inline bool convects(const Pair& p) {
    return p.conv == 1 && (p.hepi < 2 || (p.trans == 1 && p.phase <= 4));
}

// The field of a plane scalar case on x in [0, 1], y (the radius with AXIS 1) in [1, 2]: it
// solves -div(k grad T) + u dT/dx = 0 with k = 1 and u = 2 where the field convects:
// e^x cos(y - 3/2), ln y about the axis, and (e^(2x) - 1) / (e^2 - 1), which convection adds;
// none below 0, where a concentration is not.
inline std::string plane_field(const Pair& p) {
    std::string f;
    if (convects(p)) f = "(EXP(2*XND(I))-1)/(EXP(2)-1)";
    if (p.axis == 1)
        f += (f.empty() ? "" : "+") + std::string("LOG(YND(I))");
    else if (!convects(p))
        f = "EXP(XND(I))*COS(YND(I)-1.5)";
    return f;
}

// A plane scalar field on 4-node quadrilaterals of 4, 8 and 16 divisions a side, held at the
// field on the whole boundary (and, transient, started from it: 20 steps of 0.1 take it to its
// steady state); E is the largest difference at the nodes.
inline Case plane_scalar(const Pair& p) {
    const Scalar s = scalar_of(p.phase);
    Case c;
    c.reference = convects(p)   ? "the exponential profile of convection and diffusion"
                  : p.axis == 1 ? "ln r about the axis"
                                : "the harmonic e^x cos y";
    // Bilinear elements: h^2 between the nodes; characteristics along a time step that falls
    // with the mesh: h.
    c.order = p.hepi >= 2 && convects(p) ? 1 : 2;
    c.tolerance = 0.3;
    // Convection asked for and not given by characteristics is said.
    if (p.conv == 1 && !convects(p))
        c.said = p.phase >= 5 ? "convects by characteristics TEMP and CN only"
                              : "convects by characteristics over a time step: steady element";
    c.commands = [p, s](int32_t level) {
        const int32_t n = 2 << level; // 4, 8, 16
        std::string cmd = "ANALYS 2\nEGROUP 1," + std::to_string(p.kind) + "," +
                          std::to_string(p.trans) + ",0," + std::to_string(p.axis) + "," +
                          std::to_string(p.type) + "\n";
        cmd += mprop_line(p.kind);
        if (p.phase_change >= 0) cmd += "PHASE:=" + std::to_string(p.phase_change) + "\n";
        if (p.hepi >= 2) cmd += "HEPI:=" + std::to_string(p.hepi) + "\n";
        if (p.conv == 1) cmd += "CONV:=1\nUPW:=1\n";
        cmd += "PT 1,0,1\nPT 2,1,1\nPT 3,1,2\nPT 4,0,2\nSF4PT 1,1,2,3,4\nMSF 1," +
               std::to_string(n) + "," + std::to_string(n) + ",1,1,4,0\n";
        const std::string f = plane_field(p);
        cmd += "I:=0\n#LOOP SET ND\nI:=I+1\nF:=" + f + "\n";
        cmd += "V3(LPU(" + std::string(s.name) + ")+I):=F\nV2(LPU(" + s.name + ")+I):=F\n";
        if (p.conv == 1) cmd += "V3(LPU(VX)+I):=2\nV2(LPU(VX)+I):=2\nV1(LPU(VX)+I):=2\n";
        cmd += "B:=MIN(XND(I),1-XND(I),YND(I)-1,2-YND(I))\n#IF B<1E-5\nNF I," +
               std::to_string(s.dof) + ",-1,F\n#ENDIF\n#LABEL SET\n";
        if (p.hepi >= 2) cmd += "BOX 0.3\n";
        std::string its; // the iteration counts of phases 1 to 6
        for (int32_t k = 1; k <= 6; ++k) its += k == p.phase ? ",10" : ",0";
        // Characteristics convect along the time step: it falls with the mesh (DT 0.4 h/0.25,
        // up to time 4); the others take 20 steps of 0.1 to the steady state.
        const bool traced = p.hepi >= 2 && p.conv == 1;
        const std::string steps = traced ? std::to_string(10 * n) + "," + num(0.4 / n) : "20,0.1";
        cmd += p.trans == 1 ? "SOLVE 0," + steps + ",0" + its + "\n" : "SOLVE 0,1,0,0" + its + "\n";
        cmd += "E:=0\nI:=0\n#LOOP ERR ND\nI:=I+1\nF:=" + f + "\nE:=MAX(E,ABS(V2(LPU(" + s.name +
               ")+I)-F))\n#LABEL ERR\nDISP E\n";
        return cmd;
    };
    return c;
}

// A scalar field in the unit cube of 8-node bricks of 2, 4 and 8 divisions an edge: the
// harmonic e^x cos y held on the faces, the inside started from 0 (transient, 20 steps of 0.1
// settle it); E is the largest difference at the nodes. (The material is given by the plane
// element's list: the brick's own takes no diffusivity of CD or CA.)
inline Case volume_scalar(const Pair& p) {
    const Scalar s = scalar_of(p.phase);
    Case c;
    c.reference = "the harmonic e^x cos y";
    c.order = 2;
    c.tolerance = 0.3;
    c.commands = [p, s](int32_t level) {
        const std::string n = std::to_string(1 << level); // 2, 4, 8
        const std::string f = "EXP(XND(I))*COS(YND(I))";
        std::string cmd = "ANALYS 2\nEGROUP 1," + std::to_string(p.kind) + "," +
                          std::to_string(p.trans) + "\n" + mprop_line(kPLANE2D);
        cmd += "PT 1,0,0,0\nPT 2,1,0,0\nPT 3,1,1,0\nPT 4,0,1,0\nPT 5,0,0,1\nPT 6,1,0,1\n"
               "PT 7,1,1,1\nPT 8,0,1,1\nVL8PT 1,1,2,3,4,5,6,7,8\nMVL 1," +
               n + "," + n + "," + n + ",1,1,1,8\nNMERGE\n";
        cmd += "I:=0\n#LOOP SET ND\nI:=I+1\nF:=" + f + "\n";
        cmd += "B:=MIN(XND(I),1-XND(I),YND(I),1-YND(I),ZND(I),1-ZND(I))\n#IF B<1E-5\nNF I," +
               std::to_string(s.dof) + ",-1,F\n#ENDIF\n#LABEL SET\n";
        std::string its;
        for (int32_t k = 1; k <= 6; ++k) its += k == p.phase ? ",10" : ",0";
        cmd += p.trans == 1 ? "SOLVE 0,20,0.1,0" + its + "\n" : "SOLVE 0,1,0,0" + its + "\n";
        cmd += "E:=0\nI:=0\n#LOOP ERR ND\nI:=I+1\nF:=" + f + "\nE:=MAX(E,ABS(V2(LPU(" + s.name +
               ")+I)-F))\n#LABEL ERR\nDISP E\n";
        return cmd;
    };
    return c;
}

// Fully developed viscous flow through the unit square, held at the closed form on the whole
// boundary and started from rest (transient, 20 steps of 0.1 settle it): between plates y = 0
// and 1, u = 4 y (1 - y); about the axis, in the annulus of radii 1 to 2, u = 4 - r^2, which
// solves the axisymmetric equations with a pressure falling as 4 x. Convection adds nothing to
// it. The stream-function formulations hold psi (with its derivatives, or the vorticity
// du/dr), the others the velocities and, where the pressure is a DOF, its value at the first
// corner. The least kinetic energy, a potential flow, takes a stream that its volume source
// BETA / DT (0.05 / 0.1) swells along x, u = 1 + 0.5 x, which its equations hold on any mesh:
// the default BETA, a thermal expansion of 5E-4, is such a source too, and with u held at 1 on
// the whole boundary no field meets both. The least dissipation drops its density term (rho 0),
// which is no part of viscous flow. E is the largest difference of VX, or of PS, at the nodes.
inline Case flow_case(const Pair& p) {
    const int32_t t = p.type;
    const bool stream = t == 6 || t == 8, vorticity = t == 9 || t == 10, axi = p.axis == 1;
    Case c;
    c.reference = t == 3 ? "a stream swelled by its source, u = 1 + 0.5 x"
                  : axi  ? "Poiseuille flow in an annulus, u = 4 - r^2"
                         : "Poiseuille flow between plates, u = 4 y (1 - y)";
    // Quadratic velocities (and the penalty and least dissipation alike) hold the profile at
    // the nodes; psi of the plates is exact in quadratic vorticity elements, and about the axis
    // (a quartic) falls at h^3 there; the nine-function cubic triangle falls at h^2.
    c.order = stream ? 2 : vorticity && axi ? 3 : 0;
    c.tolerance = c.order > 0 ? 0.3 : 1e-5;
    c.commands = [p, t, stream, vorticity, axi](int32_t level) {
        const int32_t n = stream ? 2 << level : 1 << level;
        const std::string u = t == 3 ? "1+0.5*XND(I)"
                              : axi  ? "4-YND(I)*YND(I)"
                                     : "4*YND(I)*(1-YND(I))";
        const std::string ps = axi ? "2*YND(I)*YND(I)-YND(I)*YND(I)*YND(I)*YND(I)/4"
                                   : "2*YND(I)*YND(I)-4*YND(I)*YND(I)*YND(I)/3";
        const std::string psy = axi ? "YND(I)*(4-YND(I)*YND(I))" : u;
        const std::string omg = axi ? "-2*YND(I)" : "4-8*YND(I)";
        const int32_t nodes = t == 6 || t == 8 ? 3 : t == 3 || t == 5 || vorticity ? 6 : 8;
        const std::string y0 = axi ? "1" : "0", y1 = axi ? "2" : "1";
        std::string cmd = std::string("ANALYS ") + (stream || vorticity ? "3" : "2") +
                          "\nEGROUP 1,13," + std::to_string(p.trans) + ",0," +
                          std::to_string(p.axis) + "," + std::to_string(t) +
                          "\nVISC(1):=1\nDENS(1):=" + (t == 5 ? "0" : "1") + "\n";
        if (t == 3) cmd += "BETA(1):=0.05\n";
        if (t == 4 || t == 5) cmd += "LAMBDA:=1E6\n";
        if (vorticity) cmd += "GAUSS(1):=7\n";
        if (p.conv == 1) cmd += "CONV:=1\nUPW:=1\n";
        cmd += "PT 1,0," + y0 + "\nPT 2,1," + y0 + "\nPT 3,1," + y1 + "\nPT 4,0," + y1 +
               "\nSF4PT 1,1,2,3,4\nMSF 1," + std::to_string(n) + "," + std::to_string(n) + ",1,1," +
               std::to_string(nodes) + ",0\n";
        cmd += "I:=0\n#LOOP BC ND\nI:=I+1\nB:=MIN(XND(I),1-XND(I),YND(I)-" + y0 + "," + y1 +
               "-YND(I))\n#IF B<1E-5\n";
        if (stream)
            cmd += "NF I,14,-1," + ps + "\nNF I,15,-1,0\nNF I,16,-1," + psy + "\n";
        else if (vorticity)
            cmd += "NF I,13,-1," + omg + "\nNF I,14,-1," + ps + "\n";
        else
            cmd += "NF I,9,-1," + u + "\nNF I,10,-1,0\n";
        cmd += "#ENDIF\n#LABEL BC\n";
        if (t <= 3) cmd += "NFPT 1,12,-1,0\n";
        // The least kinetic energy scales its continuity by the time step, the stream function
        // alone is always transient: both take one.
        const std::string steps = p.trans == 1 ? "20,0.1"
                                  : t == 3     ? "1,0.1"
                                  : t == 6     ? "2,1E4"
                                               : "1,0";
        cmd += "SOLVE 0," + steps + ",0,0,10,0\n";
        const std::string f = stream || vorticity ? ps : u;
        const int32_t dof = stream || vorticity ? 14 : 9;
        cmd += "I:=0\nE:=0\n#LOOP ERR ND\nI:=I+1\nE:=MAX(E,ABS(V2(LPU(" + std::to_string(dof) +
               ")+I)-(" + f + ")))\n#LABEL ERR\nDISP E\n";
        return cmd;
    };
    return c;
}

// A line of n elements along x from 0 to L, as MCR makes it, in the plane or in space.
inline std::string line_mesh(int32_t n, const char* L, bool space = false) {
    const std::string z = space ? ",0" : "";
    return "PT 1,0,0" + z + "\nPT 2," + L + ",0" + z + "\nCR2PT 1,1,2\nMCR 1," + std::to_string(n) +
           ",1,2,1\n";
}

// E shown after a loop over the nodes: the largest of |expr| (expr of the node I).
inline std::string largest_over_nodes(const std::string& expr) {
    return "E:=0\nI:=0\n#LOOP ERR ND\nI:=I+1\nE:=MAX(E,ABS(" + expr + "))\n#LABEL ERR\nDISP E\n";
}

// Creeping flow in the unit cube of 8-node bricks of 2, 4 and 8 divisions an edge: Poiseuille's
// profile between the faces z = 0 and 1, VX = 4 z (1 - z), held on every face (the inside
// started from rest, transient: 20 steps of 0.1 settle it), with a pressure falling along x.
// The trilinear velocities hold the profile at the nodes, to the compression the penalty
// (LAMBDA 1E6) leaves; E is the largest difference of VX, VY or VZ at the nodes.
inline Case volume_flow(const Pair& p) {
    Case c;
    c.reference = "Poiseuille flow between plates, u = 4 z (1 - z)";
    c.tolerance = 1e-5;
    c.commands = [p](int32_t level) {
        const std::string n = std::to_string(1 << level); // 2, 4, 8
        const std::string u = "4*ZND(I)*(1-ZND(I))";
        std::string cmd = "ANALYS 2\nEGROUP 1," + std::to_string(p.kind) + "," +
                          std::to_string(p.trans) + "\nVISC(1):=1\nDENS(1):=1\nLAMBDA:=1E6\n";
        cmd += "PT 1,0,0,0\nPT 2,1,0,0\nPT 3,1,1,0\nPT 4,0,1,0\nPT 5,0,0,1\nPT 6,1,0,1\n"
               "PT 7,1,1,1\nPT 8,0,1,1\nVL8PT 1,1,2,3,4,5,6,7,8\nMVL 1," +
               n + "," + n + "," + n + ",1,1,1,8\nNMERGE\n";
        cmd += "I:=0\n#LOOP SET ND\nI:=I+1\n"
               "B:=MIN(XND(I),1-XND(I),YND(I),1-YND(I),ZND(I),1-ZND(I))\n#IF B<1E-5\nNF I,9,-1," +
               u + "\nNF I,10,-1,0\nNF I,11,-1,0\n#ENDIF\n#LABEL SET\n";
        cmd += p.trans == 1 ? "SOLVE 0,20,0.1,0,0,1,0\n" : "SOLVE 0,1,0,0,0,1,0\n";
        return cmd + largest_over_nodes("MAX(ABS(V2(LPU(9)+I)-" + u +
                                        "),ABS(V2(LPU(10)+I)),ABS(V2(LPU(11)+I)))");
    };
    return c;
}

// The line elements' cases, each against beam, bar or fin theory:
//   - the frames (PIPE2D's routine for every plane kind, PIPE3D's in space): a cantilever 2 long,
//     E 2.1E11, clamped at x = 0, 1000 down at its tip: P L^3 / (3 E I), which the cubic beam
//     functions hold on any mesh, with AREA and JZ given (a pipe takes the tube of DD 0.1 and
//     wall HH 0.005); E the tip's error relative to it;
//   - the truss: bars along x pulled by 1000 at the tip: u = P x / (E A) at every node;
//   - the wire (ELE1): a potential held at 0 and 1 at the ends is linear between;
//   - the fin (HEXC on bars): conduction along a bar exchanging with TE 0 through its perimeter,
//     k A = PERIM ALPHA, held at cosh x at both ends of x in [0, 2]: cosh x, h^2 in linear
//     elements (transient: 20 steps of 0.5 from 0 settle it).
inline Case line_case(const Pair& p) {
    Case c;
    const std::string& r = p.routine;
    const bool frame = r == "PIPE2D" || r == "PIPE3D", fin = r == "HEXC";
    c.reference = frame         ? "the cantilever's P L^3 / (3 E I)"
                  : fin         ? "the fin's cosh x"
                  : r == "ELE1" ? "a linear potential"
                                : "the bar's P x / (E A)";
    c.order = fin ? 2 : 0;
    c.tolerance = fin ? 0.3 : 1e-4;
    c.commands = [p, frame](int32_t level) {
        const std::string& r = p.routine;
        const bool space = r == "PIPE3D";
        std::string cmd = "ANALYS 1\nEGROUP 1," + std::to_string(p.kind) +
                          (p.trans >= 0 ? "," + std::to_string(p.trans) : std::string()) + "\n";
        if (frame || r == "TRUS2D") {
            const int32_t n = 1 << level;
            cmd += "EX(1):=2.1E11\nAREA(1):=0.01\nJZ(1):=8.333E-6\nDD(1):=0.1\nHH(1):=0.005\n" +
                   line_mesh(n, "2", space);
            if (r == "TRUS2D") {
                cmd += "NFPT 1,2,-1,0\nI:=0\n#LOOP FIX ND\nI:=I+1\nNF I,3,-1,0\n#LABEL FIX\n"
                       "NFPT 2,2,1,1000\nSOLVE 0,1,0,0,0,0,0,0,0,0,1\n";
                // In units of the tip's displacement.
                return cmd + largest_over_nodes("(V2(LPU(UX)+I)-1000*XND(I)/(2.1E11*0.01))/"
                                                "(1000*2/(2.1E11*0.01))");
            }
            const char* held = space ? "2,3,4,5,6,7" : "2,3,7";
            for (const char* d = held; *d; ++d)
                if (*d != ',') cmd += std::string("NFPT 1,") + *d + ",-1,0\n";
            cmd += "NFPT 2,3,1,-1000\nSOLVE 0,1,0,0,0,0,0,0,0,0,1\nD:=0\nI:=0\n#LOOP TIP ND\n"
                   "I:=I+1\n#IF ABS(XND(I)-2)<1E-4\nD:=V2(LPU(UY)+I)\n#ENDIF\n#LABEL TIP\n";
            // The tube's second moment from its inner diameter and wall.
            cmd += p.kind == kPIPE2D || p.kind == kPIPE3D
                       ? "O:=0.1+2*0.005\nJ:=3.14159*(O*O*O*O-0.1*0.1*0.1*0.1)/64\n"
                       : "J:=8.333E-6\n";
            return cmd + "F:=-1000*8/(3*2.1E11*J)\nE:=ABS(D/F-1)\nDISP E\n";
        }
        if (r == "ELE1") {
            cmd += "KAPPA(1):=1\nAREA(1):=1\nDD(1):=1\nCP(1):=1\nDENS(1):=1\n" +
                   line_mesh(1 << level, "2") + "NFPT 1,8,-1,0\nNFPT 2,8,-1,1\n";
            cmd += p.trans == 1 ? "SOLVE 0,20,0.5,0,1\n" : "SOLVE 0,1,0,0,1\n";
            return cmd + largest_over_nodes("V2(LPU(VOLT)+I)-XND(I)/2");
        }
        // The fin.
        cmd += "KX(1):=1\nCP(1):=1\nDENS(1):=1\nAREA(1):=1\nPERIM(1):=1\nALPHA(1):=1\nTE(1):=0\n" +
               line_mesh(2 << level, "2") + "NFPT 1,1,-1,1\nNFPT 2,1,-1,(EXP(2)+EXP(-2))/2\n";
        cmd += p.trans == 1 ? "SOLVE 0,20,0.5,0,0,0,1\n" : "SOLVE 0,1,0,0,0,0,1\n";
        return cmd + largest_over_nodes("V2(LPU(TEMP)+I)-(EXP(XND(I))+EXP(-XND(I)))/2");
    };
    return c;
}

// Plane elasticity in pure bending: u = k x y, v = -k (x^2 + nu y^2) / 2 (a stress E k y along
// x, none else, no body force), held on the boundary of the unit square of 4-node elements of
// 4, 8 and 16 divisions, k 1E-3, nu 0.25; E the largest error of UY in units of k. A uniform
// mesh of bilinear elements holds a quadratic field at its nodes.
inline Case bending_case(const Pair&) {
    Case c;
    c.reference = "pure bending, u = k x y, v = -k (x^2 + nu y^2) / 2";
    c.order = 0;
    c.tolerance = 1e-5;
    c.commands = [](int32_t level) {
        const std::string n = std::to_string(2 << level);
        return "ANALYS 1\nEGROUP 1,12\nEX(1):=2E5\nMI(1):=0.25\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\n"
               "PT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1," +
               n + "," + n +
               ",1,1,4,0\n"
               "I:=0\n#LOOP BC ND\nI:=I+1\nB:=MIN(XND(I),1-XND(I),YND(I),1-YND(I))\n"
               "#IF B<1E-5\nNF I,2,-1,1E-3*XND(I)*YND(I)\n"
               "NF I,3,-1,-1E-3*(XND(I)*XND(I)+0.25*YND(I)*YND(I))/2\n#ENDIF\n#LABEL BC\n"
               "SOLVE 0,1,0,0,0,0,0,0,0,0,1\n" +
               largest_over_nodes("(V2(LPU(UY)+I)+1E-3*(XND(I)*XND(I)+0.25*YND(I)*YND(I))/2)"
                                  "/1E-3");
    };
    return c;
}

// Laminar flow through a line 10 long of 2, 4 and 8 elements of the pair's kind (a pipe of DD
// 0.02, a valve of no loss, a tank of the same cross-section), 1000 Pa across it, viscosity 1:
// Hagen-Poiseuille's Q = pi D^4 dp / (128 mu L), which the laminar law holds on any number of
// elements; E the flow's error relative to it.
inline Case laminar_case(const Pair& p) {
    Case c;
    c.reference = "Hagen-Poiseuille flow";
    c.order = 0;
    c.tolerance = 1e-5;
    c.commands = [p](int32_t level) {
        std::string cmd = "ANALYS 1\nEGROUP 1," + std::to_string(p.kind) + "," +
                          std::to_string(p.trans) +
                          "\nDD(1):=0.02\nAREA(1):=3.14159265E-4\nVOL(1):=3.14159265E-3\n"
                          "KX(1):=0.6\nCP(1):=4200\nDENS(1):=998\nVISC(1):=1\n";
        if (p.hepi == 1) cmd += "HEPI:=1\n";
        cmd += line_mesh(1 << level, "10") +
               "NFPT 1,12,-1,1000\nNFPT 2,12,-1,0\nNFPT 1,1,-1,20\nNFPT 2,1,21,0\n";
        cmd += p.trans == 1 ? "SOLVE 0,5,1,0,0,30\n" : "SOLVE 0,1,0,0,0,30\n";
        return cmd + "Q:=E1(IEP(EQ,1))\nF:=3.14159265*0.02*0.02*0.02*0.02*1000/(128*10)\n"
                     "E:=ABS(Q/F-1)\nDISP E\n";
    };
    return c;
}

// A pipe 10 long of DD 0.02 in laminar flow (1E5 Pa across it, viscosity 1: 3.93E-5 m^3/s),
// the inlet held at 20 (heat) or 1 (a concentration), the outlet marked: the heat it loses
// through its wall (ALPHA 262, TE 0), or what a concentration loses to a first-order decay
// (0.0125/s) and through its wall (1E-4 to 0), falls exponentially along it, plug flow's
// closed form where the dispersion (TAUD 0, molecular only) is nil; E the outlet's error
// relative to it. The methods of characteristics move the old values and take no wall exchange
// of a concentration; their steps fall with the mesh (0.8 of an element's passage).
inline Case network_case(const Pair& p) {
    Case c;
    const bool traced = p.hepi == 2, heat = p.phase == 3;
    c.reference =
        heat ? "plug flow losing heat through the wall" : "plug flow of a decaying concentration";
    c.order = traced ? 1 : 2;
    c.tolerance = 0.3;
    c.commands = [p, traced, heat](int32_t level) {
        // Characteristics over steps that fall with the mesh reach their order later.
        const int32_t n = (traced && p.trans == 1 ? 10 : 5) << (level - 1);
        const Scalar s = heat ? Scalar{1, "TEMP"} : scalar_of(p.phase);
        std::string cmd = "ANALYS 1\nEGROUP 1,1," + std::to_string(p.trans) +
                          "\nRCONST 1,1,0.02,1E-5,0,0,262,0,0,0.0628318,0,0,0,1E-4,0,1E-4,0,"
                          "1E-4,0\nMPROP 1,1,0.6,0,4200,0,998,0,0,0,0,0,0,0,1,0,0,0,1E-9,0,"
                          "1E-9,0,1E-9,0,0.0125,0,0.0125,0,0.0125,0,0,0\nBL:=0\nTAUD:=0\n"
                          "OHMI:=1\nTHETA:=1\nHEPI:=" +
                          std::to_string(p.hepi) + "\n" + line_mesh(n, "10") +
                          "NFPT 1,12,-1,1E5\nNFPT 2,12,-1,0\nNFPT 1," + std::to_string(s.dof) +
                          ",-1," + (heat ? "20" : "1") + "\nNFPT 2," + std::to_string(s.dof) +
                          ",21,0\n";
        if (traced) cmd += "BOX 0.3\n";
        std::string its;
        for (int32_t k = 1; k <= 6; ++k) its += k == 2 ? ",30" : k == p.phase ? ",10" : ",0";
        const std::string steps = p.trans != 1 ? "1,0"
                                  : traced     ? std::to_string(4 * n) + "," + num(64.0 / n)
                                               : "200,10";
        cmd += "SOLVE 0," + steps + ",0" + its +
               "\nQ:=ABS(E1(IEP(EQ,1)))\nC:=0\nI:=0\n"
               "#LOOP OUT ND\nI:=I+1\n#IF ABS(XND(I)-10)<1E-4\nC:=V2(LPU(" +
               s.name + ")+I)\n#ENDIF\n#LABEL OUT\n";
        // The exponent's rate per length over the flow: the wall's conductance per length
        // (perimeter times coefficient; heat over the capacity flow), the decay over the section.
        const std::string rate = heat     ? "262*0.0628318/(998*4200)"
                                 : traced ? "0.0125*3.141593E-4"
                                          : "0.0125*3.141593E-4+0.0628318*1E-4";
        cmd += "F:=" + std::string(heat ? "20" : "1") + "*EXP(-(" + rate + ")*10/Q)\n";
        return cmd + "E:=ABS(C/F-1)\nDISP E\n";
    };
    return c;
}

} // namespace detail

// The pairs the matrix checks through tests of their own, each against a solution known apart
// on the mesh it names: a routine and the tests (suite and name, in the tests' sources) that
// hold it. These are checked on one mesh, not three: the plate and shell-and-tube exchangers
// outside enthalpy balancing, whose streams have no flow law there and whose run says so; and
// the user's element, which has no equations of its own to converge: its tests hold the
// arguments the dispatcher passes and what the user's routine returns.
struct Reference {
    const char* routine;
    const char* tests;
};
inline const Reference* reference_for(const Pair& p) {
    static const Reference kReferences[] = {
        {"PIPE2", "NetworkExamples.PumpRunsAtTheOperatingPointOfTheNetwork "
                  "CombinationRows.PumpIterationsThatDoNotSettleFailTheRun"},
        {"HPIPE", "PipeMethodRoad.DoublePipeExchangerGivesTheEffectivenessOfItsNtu"},
        {"HEXC", "NetworkExamples.CounterFlowExchangerHasTheEffectivenessOfItsNtu "
                 "NetworkThermal.PipeCoolsAlongTheFlowExponentially"},
        {"HHEXC", "PipeMethodRoad.DoublePipeExchangerGivesTheEffectivenessOfItsNtu "
                  "PipeMethodRoad.AdiabaticPipeKeepsItsInletTemperature"},
        {"BHEXC", "PipeMethodRoad.CharacteristicsExchangerAtLongStepsIsRightOrWarnedWithABound"},
        {"RTD", "NetworkThermal.ConcentrationElementCoefficients"},
        {"HRTD", "Enthalpy.FoulingAndConcentrationVariants"},
        {"BRTD", "CharacteristicsElements.DispersingPipe"},
        {"SHELAX", "StressElements.ShellCylinderUnderPressure"},
        {"USEREL", "Dispatcher.CallFormsPassTheirArguments"},
    };
    static const Reference kStreamsWithoutFlow = {
        "PIPE2", "CombinationRows.PlateExchangerStreamsOutsideEnthalpyBalancingAreSaid"};
    if (p.routine == "PIPE2" && p.kind == kHEXC && p.type >= 11) return &kStreamsWithoutFlow;
    for (const Reference& r : kReferences)
        if (p.routine == r.routine) return &r;
    return nullptr;
}

// Pairs whose case shows a fault not mended yet: the pair and what the case found.
inline const char* open_fault(const Pair& p) {
    if (p.routine == "BRTD" && p.kind == kPIPE2D && p.phase >= 5 && p.trans == 1)
        return "a transient pipe's CD and CA are not carried by the flow under backtracking "
               "(HEPI 2), which moves TEMP and CN alone: E 1.0 on 10, 20, 40 elements; the run "
               "says so";
    return nullptr;
}

namespace detail {
std::optional<Case> more_case(const Pair& p);
}

// The case of a pair; none where the matrix has none.
inline std::optional<Case> case_for(const Pair& p) {
    if (open_fault(p)) return std::nullopt;
    const std::string& r = p.routine;
    if (plane_kind(p.kind) && (r == "ELEC" || r == "THER" || r == "HTHER" || r == "CONC2D" ||
                               r == "BTHER" || r == "BCONC"))
        return detail::plane_scalar(p);
    if (p.kind == kSOLID && (r == "ELEC3D" || r == "THER3D" || r == "CONC3D"))
        return detail::volume_scalar(p);
    if (p.kind == kFLOW2D && p.phase == 2 && r.rfind("FL", 0) == 0) return detail::flow_case(p);
    if (p.kind == kFLOW3D && r == "FL3D") return detail::volume_flow(p);
    const bool bar = p.kind == kTRUSS2D || p.kind == kBEAM2D;
    if (r == "PIPE2D" || r == "PIPE3D" || r == "TRUS2D" || r == "ELE1" || (r == "HEXC" && bar))
        return detail::line_case(p);
    if (r == "ELAS2D" && p.axis == 0) return detail::bending_case(p);
    if ((r == "PIPE2" || r == "HPIPE") &&
        (p.kind == kPIPE2D || p.kind == kCSTR || p.kind == kVALVE))
        return detail::laminar_case(p);
    if (p.kind == kPIPE2D &&
        (r == "HEXC" || r == "HHEXC" || r == "BHEXC" || r == "RTD" || r == "HRTD" || r == "BRTD"))
        return detail::network_case(p);
    if (auto c = detail::more_case(p)) return c;
    return std::nullopt;
}

} // namespace korvid::matrix
