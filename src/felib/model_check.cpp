// Check of the finite-element model before a solution, with its report.
#include "felib/model_check.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/dof_kinds.hpp"
#include "core/element_dofs.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "core/solution_methods.hpp"
#include "felib/gauss.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::felib {

using namespace core;
using core::words::BUOY;
using core::words::CONV;
using core::words::GX;
using core::words::GY;
using core::words::GZ;
using core::words::HEPI;
using core::words::MassMatrix;
using core::words::NDELAYW;
using core::words::OHMI;
using core::words::PHASEIT;
using core::words::RUPW;
using core::words::UPW;
using core::words::VOLFLOW;

namespace {

// Entries 0..ND of a table by node number.
size_t model_nodes() { return size_t(std::clamp(ND(), 0, kMaxNodes)) + 1; }

// The E-group's function numbers, from the hydraulic characteristic to the last sink.
constexpr int32_t kEgFunctionFirst = kEgHydr, kEgFunctionLast = kEgCaSink;
// Reaction coefficients of the concentrations CN, CD, CA (phases 4 to 6); each phase's sink
// function follows its source function in the E-group.
constexpr int32_t kMpReaction[3] = {kMpAN, kMpAD, kMpAA};

constexpr int32_t kFormulations = kSolutionMethods;

constexpr const char* kFormulationText[kFormulations] = {
    "VX,VY,PRES (T6,T4 triangles)  ", "VX,VY,PRES (T6,T4 triangles)  ",
    "VX,VY,PRES (T6,T4 triangles)  ", "VX,VY  (T3,T6, Q4,Q8 elements)",
    "VX,VY  (T3,T6, Q4,Q8 elements)", "PS,PSX,PSY (T3 triangles)     ",
    "PS,PSX,PSY,PSXX,PSYY,PSXY (T3)", "PS,PSX,PSY (T3 triangles)     ",
    "OMG,PS (T3,T6, Q4,Q8)         ", "OMG,PS (T3,T6, Q4,Q8)         ",
    "PLATE HEAT EXCHANGER CHEVRON  ", "SHELL AND TUBE HEAT ECHANGER  ",
    "HAIRPIN HEAT ECHANGER         "};

struct Counters {
    int32_t kind[kElementKinds + 1][5] = {}; // count, 2-, 3-, 4-, >4-node
    int32_t formulation[kFormulations + 1] = {};
    int32_t rc[kMaxRcGroups + 1] = {};
    int32_t trans = 0, axis = 0, hydr = 0, heat = 0, cn = 0, cd = 0, ca = 0;
    int32_t exchangers = 0;
    bool plane_or_flow = false;
    bool flow_buoyancy = false; // a flow element's material has a BETA, and gravity acts
};

bool is_pipe_like(int32_t k) {
    return k == kPIPE2D || k == kPIPE3D || k == kCSTR || k == kPUMP || k == kVALVE;
}
// The kinds whose two-node elements carry a network's flow from node to node.
bool carries_flow(int32_t k) { return is_pipe_like(k); }
bool is_line_structure(int32_t k) {
    return k == kTRUSS2D || k == kTRUSS3D || k == kBEAM2D || k == kBEAM3D || k == kSHELLAX;
}

// Kind checks of step 5; returns the error code (0 when the element passes).
int32_t kind_check(int32_t k, int32_t nn, int32_t ie, int32_t r, int32_t IUERR) {
    const char* suffix = nullptr;
    int32_t code = 0;
    if (is_pipe_like(k) && nn != 2) suffix = " (PIPE,CSTR,PUMP)", code = 20;
    if (is_line_structure(k) && nn != 2) suffix = " (TRUSS,BEAM,SHELLAX)", code = 22;
    if (k == kHEXC && nn != 4) suffix = " (HEXC)", code = 21;
    if ((k == kPLANE2D || k == kFLOW2D) && nn < 3) suffix = " (PLANE,FLOW2D)", code = 23;
    if (code != 0) {
        (void)fio::write_fmt(IUERR, "(' ERROR number of nodes',I2,' in E',I6,A)", nn, ie, suffix);
        return code;
    }
    if (is_pipe_like(k) && RCTAB(r, kRcDD) <= 0.0f) {
        (void)fio::write_fmt(IUERR, "(' ERROR parameter in RCONs group',I3,' PIPE,CSTR,PUMP (D)')",
                             r);
        return 31;
    }
    if (k == kHEXC && (RCTAB(r, kRcALPHA) <= 0.0f || RCTAB(r, kRcAREA) <= 0.0f)) {
        (void)fio::write_fmt(IUERR, "(' ERROR parameter in RCONS group',I3,' HEXC (area,alpha)')",
                             r);
        return 30;
    }
    return 0;
}

// The plane elasticity element takes 3-node triangles and 4- and 8-node quadrilaterals; any
// other form of a PLANE2D element adds nothing to the stress phase, and its displacements would
// be held by nothing (before: "An equation has no coefficients" from the solver). Returns the
// error code, 25 (0 when the element passes).
int32_t stress_form_check(int32_t k, int32_t g, int32_t nn, int32_t ie, int32_t IUERR) {
    if (k != kPLANE2D || PHASEIT(7) < 1) return 0;
    // The element computes plane stress or plane strain of a body of unit thickness: an
    // axisymmetric body, or a switch it does not know, would get the plane answer, or none.
    if (const int32_t axis = EGTAB(g, kEgAxis); axis != 0) {
        (void)fio::write_fmt(IUERR,
                             "(' ERROR E',I6,' has AXIS=',I2,' (E-group',I2,'): the stress phase',"
                             "' has no axisymmetric form')",
                             ie, axis, g);
        (void)fio::write_line(IUERR, "  it computes plane stress or plane strain only; set AXIS=0"
                                     " for a plane body");
        return 27;
    }
    if (const int32_t stress = EGTAB(g, kEgStress); stress != 0 && stress != 1) {
        (void)fio::write_fmt(IUERR,
                             "(' ERROR E',I6,' has STRESS=',I2,' (E-group',I2,'): the stress',"
                             "' phase has no such form')",
                             ie, stress, g);
        (void)fio::write_line(IUERR, "  set STRESS=0 (plane stress) or STRESS=1 (plane strain)");
        return 28;
    }
    if (nn == 3 || nn == 4 || nn == 8) return 0;
    const char* form = nn == 6 || nn == 7 ? "triangle" : nn == 9 ? "quadrilateral" : "element";
    (void)fio::write_fmt(IUERR,
                         "(' ERROR',I2,'-node ',A,' E',I6,' adds nothing to the stress phase')", nn,
                         form, ie);
    (void)fio::write_line(IUERR, "  mesh with 3-node triangles or 4- or 8-node quadrilaterals");
    return 25;
}

// Whether the command being checked is a solve, whose items give the start time and time step.
bool is_solve(std::string_view keyword) {
    return keyword == "SOLVE " || keyword == "DSOLVE" || keyword == "PSOLVE";
}

// The time settings of a solve: a start time or a time step that is not a number (or not
// finite) makes every step's time one, and the transient terms with it. Returns the error code,
// 6 (0 when they pass, and for the commands that are not solves).
int32_t time_check(int32_t IUERR) {
    const std::string_view keyword = Keyword.view();
    if (!is_solve(keyword)) return 0;
    const char* names[2] = {"start time", "time step"};
    const float values[2] = {ItemReal(1), ItemReal(3)};
    for (int32_t i = 0; i < 2; ++i)
        if (!std::isfinite(values[i])) {
            (void)fio::write_fmt(
                IUERR, "(' ERROR the ',A,' of ',A,' is',E10.3,', not a finite number')", names[i],
                keyword.substr(0, keyword.find_last_not_of(' ') + 1), values[i]);
            return 6;
        }
    return 0;
}

// The least-kinetic-energy formulation (FLOW2D TYPE 3) on 6-node triangles couples continuity to
// the velocities through the time step: a solve with a time step of 0 leaves its velocities no
// constraint, and the solver stops on a singular system. Any time step gives the same velocities
// (the pressure scales with 1/DT). Returns the error code, 26 (0 when the element passes).
int32_t continuity_check(int32_t k, int32_t g, int32_t nn, int32_t ie, int32_t IUERR) {
    if (k != kFLOW2D || EGTAB(g, kEgType) != 3 || nn != 6 || PHASEIT(2) < 1) return 0;
    if (!is_solve(Keyword.view()) || ItemReal(3) != 0.0f) return 0;
    (void)fio::write_fmt(IUERR,
                         "(' ERROR DT=0 leaves TYPE=3 (MIKE) 6-node E',I6,' no continuity; use',"
                         "' DT>0 (velocities do not depend on it)')",
                         ie);
    return 26;
}

// Material checks of step 6; the last one that fires gives the code.
int32_t material_check(int32_t m, int32_t IUERR) {
    struct Rule {
        int32_t property, phase;
        const char* suffix;
        int32_t code;
    };
    static constexpr Rule kRules[] = {{kMpKAPPA, 1, " KAPPA (Electric)", 110},
                                      {kMpVISC, 2, " VISC (Flow)", 111},
                                      {kMpKX, 3, " KX (Thermal)", 112},
                                      {kMpDN, 4, " DN (Concentration)", 113},
                                      {kMpEX, 7, " EX (Stress anal.)", 114}};
    int32_t code = 0;
    for (const Rule& rule : kRules) {
        if (!(MPTAB(m, rule.property) <= 0.0f && PHASEIT(rule.phase) > 0)) continue;
        if (rule.code == 113 && HEPI() > 1) continue;
        (void)fio::write_fmt(IUERR, "(' ERROR parameter in MPROP group',I3,A)", m, rule.suffix);
        code = rule.code;
    }
    return code;
}

// Whether function number f names a defined user function (a program or a table), or an
// output of the compartment model when the model has its procedure.
bool function_defined(int32_t f) {
    constexpr int32_t kPrograms = 9, kTables = 9;
    if (f >= capacity::kFunctionFirst && f <= capacity::kFunctionLast) {
        const int32_t p = IFUN(f);
        return (p >= 1 && p <= std::min(NFUN(), kPrograms)) ||
               (p < 0 && -p <= std::min(NTAB(), kTables));
    }
    return std::abs(f) >= 101 && std::abs(f) <= 105 && INIPROGLEN() > 0;
}

// The exchanger forms keep counts in E-group parameters that name functions elsewhere: the
// parallel channels of a chevron plate (TYPE 11) and the baffles of a shell and tube (TYPE 12,
// 13) in HYDR, the pairs of sealing bars of helical baffles (TYPE 13) in HEAT.
struct ExchangerCount {
    int32_t type, parameter;
};
constexpr ExchangerCount kExchangerCounts[] = {
    {11, kEgHydr}, {12, kEgHydr}, {13, kEgHydr}, {13, kEgHeat}};

bool holds_count(int32_t g, int32_t parameter) {
    if (EGTAB(g, kEgEname) != kHEXC) return false;
    for (const ExchangerCount& c : kExchangerCounts)
        if (c.type == EGTAB(g, kEgType) && c.parameter == parameter) return true;
    return false;
}

// A function number that names nothing makes its value 1 wherever it is used: the property,
// source or characteristic is taken as it stands, with no word. The functions of the element's
// material group and E-group must be defined. Returns the error code, 34 (0 when they are).
// The first of the functions of material group m and E-group g that `pick` takes, as its use
// ("KX of MPROP group 1", "HYDR of E-group 2") with its number in f; empty when it takes none.
template <class Pick> std::string group_function(int32_t g, int32_t m, Pick pick, int32_t& f) {
    static constexpr const char* kProperty[26] = {
        "KX", "CP", "DENS", "KAPPA", "EX", "MI", "VISC", "BETA",   "DN",  "HN", "AN", "DD", "HD",
        "AD", "DA", "HA",   "AA",    "",   "TM", "HM",   "KAPPAF", "KXF", "KY", "KZ", "EY", "EZ"};
    static constexpr const char* kEgFunction[kEgFunctionLast - kEgFunctionFirst + 1] = {
        "HYDR", "HEAT", "HSINK", "CNSRC", "CNSINK", "CDSRC", "CDSINK", "CASRC", "CASINK"};
    for (int32_t p = 1; p <= 26; ++p)
        if (f = MPFUN(m, p); f != 0 && pick(f))
            return (p == 18 ? std::string("property 18") : std::string(kProperty[p - 1])) +
                   fio::fmt("(' of MPROP group',I2)", m);
    for (int32_t s = kEgFunctionFirst; s <= kEgFunctionLast; ++s)
        if (f = EGTAB(g, s); f != 0 && !holds_count(g, s) && pick(f))
            return std::string(kEgFunction[s - kEgFunctionFirst]) +
                   fio::fmt("(' of E-group',I2)", g);
    return {};
}

int32_t group_function_check(int32_t g, int32_t m, int32_t ie, int32_t IUERR) {
    int32_t f = 0;
    const std::string what = group_function(
        g, m, [](int32_t n) { return !function_defined(n); }, f);
    if (what.empty()) return 0;
    (void)fio::write_fmt(
        IUERR, "(' ERROR E',I6,': ',A,' names function',I8,', which is not defined')", ie, what, f);
    (void)fio::write_line(IUERR, "  define it (FUNDEF or CURDEF, numbers -10 to 50) or give 0 for"
                                 " no function");
    return 34;
}

// Points of the rule that a given Gauss order selects for a field element of nc geometric
// nodes; 0 when nc is no form of the kind.
int32_t rule_points(int32_t k, int32_t nc, int32_t gauss) {
    float a[27], b[27], t[27], w[27], xg[4], wg[4];
    int32_t n = gauss, points = 0;
    if (k == kPLANE2D || k == kFLOW2D) {
        if (nc == 3 || nc == 6)
            TGAUS(n, points, a, b, w);
        else if (nc == 4 || nc == 8 || nc == 9)
            QGAUS(n, points, a, b, w);
    } else if (nc == 4) {
        VGAUS(n, points, a, b, t, w);
    } else if (nc == 8 || nc == 20) {
        SGAUS(n, points, a, b, t, w, xg, wg);
    }
    return points;
}

// A Gauss order given for a field element must integrate its gradient terms: with fewer
// point values of the gradient than the element has independent shapes, its matrix is
// singular and the solution is wrong without any sign. An order below 1 leaves the choice to
// the element. Returns the error code (0 when the rule suffices).
int32_t gauss_check(int32_t k, int32_t g, int32_t ie, int32_t IUERR) {
    const bool plane = k == kPLANE2D || k == kFLOW2D, solid = k == kSOLID || k == kFLOW3D;
    const int32_t gauss = EGTAB(g, kEgGauss);
    if ((!plane && !solid) || gauss < 1) return 0;
    const int32_t nc = std::abs(MUE(ie)) - MUX(ie);
    const int32_t points = rule_points(k, nc, gauss);
    if (points == 0 || points * (plane ? 2 : 3) >= nc - 1) return 0;
    (void)fio::write_fmt(IUERR,
                         "(' ERROR Gauss rule',I3,' of E-group',I2,' too coarse for the',I3,"
                         "'-node element',I6)",
                         gauss, g, nc, ie);
    return 24;
}

// Whether a solve asks for no phase at all. The particle solver still moves its particles
// through the flow field the model holds, so that is a run of its own there.
bool no_phase() {
    const std::string_view keyword = Keyword.view();
    if (keyword != "SOLVE " && keyword != "DSOLVE") return false;
    for (int32_t phase = 1; phase <= 7; ++phase)
        if (PHASEIT(phase) >= 1) return false;
    return true;
}

// Whether phases are asked for and no element brings equations into any of them.
bool nothing_to_solve(int32_t ne) {
    const int32_t counted = NELEQ; // EDOF counts; the check leaves the model as it was
    bool asked = false, found = false;
    for (int32_t phase = 1; phase <= 7 && !found; ++phase) {
        if (PHASEIT(phase) < 1) continue;
        asked = true;
        for (int32_t ie = 1; ie <= ne && !found; ++ie) {
            int32_t nne = 0, iact = 0, nodes[kEdofNodes], ndofn[kEdofNodes];
            int32_t idof[kEdofNodes * kEdofPerNode];
            EDOF(ie, phase, nne, nodes, iact, ndofn, idof);
            found = iact > 0;
        }
    }
    NELEQ = counted;
    return asked && !found;
}

// Whether the steady equations that element ie brings into phase `phase` are held by a term of
// their own (a sink, a face exchange, a time step), or come from an element routine whose
// equations this check does not know; only the others need a fixed or transfer DOF.
bool holds_itself(int32_t ie, int32_t phase) {
    const int32_t g = IEGE(ie), r = IRCE(ie), m = IMPE(ie);
    if (g < 1 || g > kMaxEGroups || r < 1 || r > kMaxRcGroups || m < 1 || m > kMaxMpGroups)
        return true;
    const int32_t k = EGTAB(g, kEgEname);
    const bool plane = k == kPLANE2D || k == kFLOW2D;
    const int32_t axis = EGTAB(g, kEgAxis);
    switch (phase) {
    case 1: // the conduction of the potential alone
        return !plane;
    case 2: // the conductances of a network's pipes hold no level of its pressures
        return !(k == kPIPE2D || k == kPIPE3D || k == kVALVE);
    case 3: // conduction and convection of THER
        if (!plane || PHASE() != 0 || HEPI() >= 2) return true;
        if (EGTAB(g, kEgTrans) == 1 || EGTAB(g, kEgHsink) != 0) return true;
        return axis == 0 ? RCTAB(r, kRcALPHA) != 0.0f : axis != 1;
    case 4:
    case 5:
    case 6: { // diffusion and convection of CONC2D
        if (!plane || HEPI() >= 2 || EGTAB(g, kEgTrans) == 1) return true;
        const int32_t sink = EGTAB(g, kEgCnSrc + 2 * (phase - 4) + 1);
        return OHMI() != 0 && (MPTAB(m, kMpReaction[phase - 4]) != 0.0f || sink != 0);
    }
    case 7: // plane elasticity
        return k != kPLANE2D;
    default:
        return true;
    }
}

// The first element of a part of the model (elements joined through their nodes) whose steady
// equations in an enabled phase nothing holds: no fixed or transfer DOF (status below 0 or
// above 20), no element term of its own. Such equations have no unique solution: a solve gives
// any values, or rounding noise, with no word. 0 when every part is held; `phase` is set.
int32_t loose_part(int32_t ne, int32_t& phase) {
    const int32_t counted = NELEQ; // EDOF counts; the check leaves the model as it was
    // The nodes' parts sized to the model's nodes, grown to any node an element names beyond.
    std::vector<int32_t> up(model_nodes()), first(size_t(ne) + 1, 0);
    std::vector<char> held(up.size()), holding(size_t(ne) + 1);
    std::vector<int32_t> node_of(size_t(ne) + 1);
    const auto reach = [&up, &held](int32_t n) {
        for (size_t m = up.size(); m <= size_t(n); ++m) up.push_back(int32_t(m)), held.push_back(0);
    };
    const auto root = [&up](int32_t n) {
        while (up[size_t(n)] != n) n = up[size_t(n)] = up[size_t(up[size_t(n)])];
        return n;
    };
    int32_t found = 0;
    // A pump drives a flow fixed from the pressures and adds no conductance between its two
    // nodes: each of them belongs to the part on its side, which must hold a pressure of its own
    // (a pump into a dead end holds none).
    struct PumpNode {
        int32_t ie, node;
        bool holds;
    };
    std::vector<PumpNode> pump_nodes;
    for (phase = 1; phase <= 7 && found == 0; ++phase) {
        if (PHASEIT(phase) < 1) continue;
        for (size_t n = 0; n < up.size(); ++n) up[n] = int32_t(n), held[n] = 0;
        pump_nodes.clear();
        int32_t nne = 0, iact = 0, nodes[kEdofNodes], ndofn[kEdofNodes];
        int32_t idof[kEdofNodes * kEdofPerNode];
        // First the parts, and what each element brings to hold its part: a node of the element
        // (0: none to join) and whether it holds; then, with the parts known, what holds each
        // of them.
        for (int32_t ie = 1; ie <= ne; ++ie) {
            node_of[size_t(ie)] = 0;
            EDOF(ie, phase, nne, nodes, iact, ndofn, idof);
            if (iact <= 0) continue;
            const int32_t g = IEGE(ie);
            if (phase == 2 && g >= 1 && g <= kMaxEGroups && EGTAB(g, kEgEname) == kPUMP) {
                for (int32_t i = 0; i < std::min(nne, kEdofNodes); ++i) {
                    const int32_t n = std::abs(nodes[i]);
                    if (n < 1 || n > kMaxNodes || ndofn[i] < 1) continue;
                    reach(n);
                    const int32_t code = IPU.in_range(idof[i]) ? IPU(idof[i]) : 0;
                    pump_nodes.push_back({ie, n, code < 0 || code > 20});
                }
                continue;
            }
            int32_t a = 0;
            bool holds = holds_itself(ie, phase);
            int32_t dofs = 0;
            for (int32_t i = 0; i < std::min(nne, kEdofNodes); ++i) {
                const int32_t n = std::abs(nodes[i]);
                if (n < 1 || n > kMaxNodes) continue;
                reach(n);
                const int32_t b = root(n);
                if (a == 0) {
                    a = b;
                    node_of[size_t(ie)] = n;
                } else if (b != a) {
                    up[size_t(b)] = a;
                }
                for (int32_t d = 0; d < std::min(ndofn[i], kEdofPerNode); ++d) {
                    const int32_t code =
                        IPU.in_range(idof[i + kEdofNodes * d]) ? IPU(idof[i + kEdofNodes * d]) : 0;
                    holds = holds || code < 0 || code > 20;
                    ++dofs;
                }
            }
            // An element without equations has nothing to hold.
            holding[size_t(ie)] = holds || dofs == 0;
        }
        for (int32_t ie = 1; ie <= ne; ++ie) {
            if (node_of[size_t(ie)] == 0) continue;
            const int32_t a = root(node_of[size_t(ie)]);
            if (holding[size_t(ie)]) held[size_t(a)] = 1;
            first[size_t(ie)] = a;
        }
        for (const PumpNode& p : pump_nodes)
            if (p.holds) held[size_t(root(p.node))] = 1;
        for (int32_t ie = 1; ie <= ne && found == 0; ++ie)
            if (first[size_t(ie)] != 0 && !held[size_t(first[size_t(ie)])]) found = ie;
        for (size_t i = 0; i < pump_nodes.size() && found == 0; ++i)
            if (!held[size_t(root(pump_nodes[i].node))]) found = pump_nodes[i].ie;
        std::fill(first.begin(), first.end(), 0);
        if (found != 0) break;
    }
    NELEQ = counted;
    return found;
}

// The DOF kind of status word idof (an index LPU(kind) + node), 0 when no active kind has it.
int32_t kind_of(int32_t idof) {
    for (int32_t j = 1; j <= std::min(NJ(), kMaxActiveDof); ++j) {
        const int32_t kind = JPU(j);
        const int32_t first = dof_index(kind, 1);
        if (first != 0 && idof >= first && idof < first + kMaxNodes) return kind;
    }
    return 0;
}

// A status that names a function makes the held value or the load follow it; one that names
// no function keeps the value as given, whatever the user meant (status -2 where only function
// 2 is defined). Held and loaded values without a function are -1 and 1; codes above 20 are
// read by the elements. Returns the error code, 33 (0 when every status of the phases to solve
// names a function or needs none).
int32_t status_function_check(int32_t ne, int32_t IUERR) {
    const int32_t counted = NELEQ; // EDOF counts; the check leaves the model as it was
    int32_t nne = 0, iact = 0, nodes[kEdofNodes], ndofn[kEdofNodes];
    int32_t idof[kEdofNodes * kEdofPerNode];
    int32_t code = 0, at = 0;
    for (int32_t phase = 1; phase <= 7 && at == 0; ++phase) {
        if (PHASEIT(phase) < 1) continue;
        for (int32_t ie = 1; ie <= ne && at == 0; ++ie) {
            EDOF(ie, phase, nne, nodes, iact, ndofn, idof);
            if (iact <= 0) continue;
            for (int32_t i = 0; i < std::min(nne, kEdofNodes) && at == 0; ++i)
                for (int32_t d = 0; d < std::min(ndofn[i], kEdofPerNode) && at == 0; ++d) {
                    const int32_t w = idof[i + kEdofNodes * d];
                    const int32_t c = IPU.in_range(w) ? IPU(w) : 0;
                    if (c != 0 && c != 1 && c != -1 && c <= 20 && !function_defined(c))
                        code = c, at = w;
                }
        }
    }
    NELEQ = counted;
    if (at == 0) return 0;
    const int32_t kind = kind_of(at);
    const int32_t node = kind != 0 ? at - dof_index(kind, 1) + 1 : 0;
    (void)fio::write_fmt(IUERR,
                         "(' ERROR ',A,' status',I4,' of node',I7,' names function',I4,"
                         "', which is not defined')",
                         kind != 0 ? dof_name(kind) : std::string_view("DOF"), code, node, code);
    (void)fio::write_fmt(IUERR,
                         "('  define function',I4,' (FUNDEF or CURDEF), or give the status ',A)",
                         code, code < 0 ? "-1 (held as given)" : "1 (loaded as given)");
    return 33;
}

// With enthalpy balancing (HEPI=1) a network element books the outflow that leaves the network
// only at a node whose status is above 20: at an end of the network with a free status the
// inflow has nowhere to go, and the temperature or concentration there grows without bound.
// Every end of the network (a node of one element that carries its flow) must be held or have a
// status above 20. A heat exchanger's four nodes lie on the pipes it couples and carry no flow
// of their own: counted as network elements they made every pipe end look shared. Returns the
// error code, 32 (0 when every end is).
int32_t outlet_check(int32_t ne, int32_t IUERR) {
    if (HEPI() != 1) return 0;
    const int32_t counted = NELEQ; // EDOF counts; the check leaves the model as it was
    // Sized to the model's nodes, grown to any node an element names beyond.
    std::vector<int32_t> ends(model_nodes()), by(ends.size());
    int32_t nne = 0, iact = 0, nodes[kEdofNodes], ndofn[kEdofNodes];
    int32_t idof[kEdofNodes * kEdofPerNode];
    int32_t found = 0, element = 0, phase = 3;
    for (; phase <= 6 && found == 0; ++phase) {
        if (PHASEIT(phase) < 1) continue;
        std::fill(ends.begin(), ends.end(), 0);
        for (int32_t ie = 1; ie <= ne; ++ie) {
            const int32_t g = IEGE(ie);
            if (g < 1 || g > kMaxEGroups) continue;
            const int32_t k = EGTAB(g, kEgEname);
            if (!carries_flow(k)) continue;
            EDOF(ie, phase, nne, nodes, iact, ndofn, idof);
            if (iact <= 0 || nne != 2) continue;
            for (int32_t i = 0; i < std::min(nne, kEdofNodes); ++i) {
                const int32_t n = std::abs(nodes[i]);
                if (n < 1 || n > kMaxNodes || ndofn[i] < 1) continue;
                if (size_t(n) >= ends.size()) ends.resize(size_t(n) + 1), by.resize(size_t(n) + 1);
                ++ends[size_t(n)];
                by[size_t(n)] = ie;
            }
        }
        for (int32_t ie = 1; ie <= ne && found == 0; ++ie) {
            const int32_t g = IEGE(ie);
            if (g < 1 || g > kMaxEGroups) continue;
            const int32_t k = EGTAB(g, kEgEname);
            if (!carries_flow(k)) continue;
            EDOF(ie, phase, nne, nodes, iact, ndofn, idof);
            if (iact <= 0 || nne != 2) continue;
            for (int32_t i = 0; i < std::min(nne, kEdofNodes) && found == 0; ++i) {
                const int32_t n = std::abs(nodes[i]);
                if (n < 1 || n > kMaxNodes || ndofn[i] < 1 || size_t(n) >= ends.size() ||
                    ends[size_t(n)] != 1)
                    continue;
                const int32_t w = idof[i];
                const int32_t c = IPU.in_range(w) ? IPU(w) : 0;
                if (c >= 0 && c <= 20) found = n, element = by[size_t(n)];
            }
        }
        if (found != 0) break;
    }
    NELEQ = counted;
    if (found == 0) return 0;
    const std::string_view name = dof_kind_name(phase == 3   ? kTEMP
                                                : phase == 4 ? kCN
                                                : phase == 5 ? kCD
                                                             : kCA);
    (void)fio::write_fmt(IUERR,
                         "(' ERROR node',I7,' ends the network at E',I6,': HEPI=1 books no',"
                         "' outflow there (',A,' status 0 to 20)')",
                         found, element, name);
    (void)fio::write_fmt(IUERR,
                         "('  give an outlet a ',A,' status of 21 or more, or hold the value of',"
                         "' an inlet')",
                         name);
    return 32;
}

// A transient element brings its equations over a time step, theta DT times its steady ones
// with its storage; a steady element brings them once. In one phase the two are weighed 1/DT
// apart, and the steady elements count for too little or too much without a word. Returns the
// error code, 36 (0 when the elements of every phase are alike, or the solve has no time step).
int32_t time_form_check(int32_t ne, int32_t IUERR) {
    if (!is_solve(Keyword.view()) || ItemReal(3) == 0.0f) return 0;
    const int32_t counted = NELEQ; // EDOF counts; the check leaves the model as it was
    int32_t nne = 0, iact = 0, nodes[kEdofNodes], ndofn[kEdofNodes];
    int32_t idof[kEdofNodes * kEdofPerNode];
    int32_t phase = 1, first[2] = {0, 0}; // the first steady and transient element
    for (; phase <= 6; ++phase) {
        if (PHASEIT(phase) < 1) continue;
        first[0] = first[1] = 0;
        for (int32_t ie = 1; ie <= ne && (first[0] == 0 || first[1] == 0); ++ie) {
            const int32_t g = IEGE(ie);
            if (g < 1 || g > kMaxEGroups) continue;
            EDOF(ie, phase, nne, nodes, iact, ndofn, idof);
            if (iact <= 0) continue;
            int32_t& at = first[EGTAB(g, kEgTrans) % 2 != 0 ? 1 : 0];
            if (at == 0) at = ie;
        }
        if (first[0] != 0 && first[1] != 0) break;
    }
    NELEQ = counted;
    if (phase > 6) return 0;
    (void)fio::write_fmt(IUERR,
                         "(' ERROR ',A,': steady E',I6,' (E-group',I2,') and transient E',I6,"
                         "' (E-group',I2,') weigh 1/DT apart')",
                         phase_name(phase), first[0], IEGE(first[0]), first[1], IEGE(first[1]));
    (void)fio::write_line(IUERR, "  give every E-group of the phase the same TRANS (odd: "
                                 "transient, even: steady)");
    return 36;
}

// Convection by characteristics finds the foot of every characteristic through the box grid;
// without one no foot is found and nothing is convected. Returns the error code, 35 (0 when the
// model has a grid, or does not convect by characteristics).
int32_t box_grid_check(bool planes, int32_t IUERR) {
    if (!planes || HEPI() < 2 || (PHASEIT(3) < 1 && PHASEIT(4) < 1)) return 0;
    if (BOXGRID(4) >= 1 && BOXGRID(8) >= 1) return 0; // the boxes along x and y
    (void)fio::write_fmt(IUERR,
                         "(' ERROR HEPI=',I2,' convects by characteristics, and the model has no',"
                         "' box grid to locate their feet')",
                         HEPI());
    (void)fio::write_line(IUERR, "  make the grid with BOX before the solve, or set HEPI=0");
    return 35;
}

void count_element(Counters& c, int32_t g, int32_t k, int32_t nn) {
    if (EGTAB(g, kEgTrans) > 0) ++c.trans;
    if (EGTAB(g, kEgAxis) > 0) ++c.axis;
    if (EGTAB(g, kEgHydr) > 0 && !holds_count(g, kEgHydr)) ++c.hydr;
    if (EGTAB(g, kEgHeat) > 0 && !holds_count(g, kEgHeat)) ++c.heat;
    if (EGTAB(g, kEgCnSrc) > 0) ++c.cn;
    if (EGTAB(g, kEgCdSrc) > 0) ++c.cd;
    if (EGTAB(g, kEgCaSrc) > 0) ++c.ca;
    // A kind beyond the catalogue has no row in the statistics.
    if (k < 1 || k > kElementKinds) return;
    ++c.kind[k][0];
    if (nn >= 2) ++c.kind[k][std::min(nn, 5) - 1];
}

void write_switches(const Counters& c, bool pipes, bool flow, int32_t IUREP) {
    const int32_t hepi = HEPI();
    auto line = [IUREP](const std::string& s) { (void)fio::write_line(IUREP, s); };
    line(MassMatrix != 0 ? " Mass matrix enabled" : " Mass matrix disabled");
    line(CONV() > 0 ? " Convection enabled (CONV>0)" : " Convection disabled (CONV=0)");
    // The plane flow formulations take the buoyancy of the Boussinesq force from BETA and the
    // gravity, whatever BUOY says (BUOY switches it for the pipes): with BUOY=0 the line says
    // "disabled" while buoyancy drives the flow.
    if (flow && !pipes && c.flow_buoyancy && BUOY() == 0)
        line(fio::fmt("(' Natural convection (BETA) enabled Gx=',F6.2,' Gy=',F6.2,' Gz=',F6.2)",
                      GX(), GY(), GZ()));
    else if (flow || pipes) {
        if (BUOY() != 0)
            line(fio::fmt("(' Natural convection (BUOY=',I1,') enabled Gx=',F6.2,' Gy=',F6.2,"
                          "' Gz=',F6.2)",
                          BUOY(), GX(), GY(), GZ()));
        else
            line(" Natural convection (BUOY=0) disabled");
    }
    line(std::string(OHMI() > 0 ? " Sources enabled (OHMI>0) HEAT="
                                : " Sources disabled (OHMI=0) HEAT=") +
         fio::fmt("(I5,' Cn=',I4,' Cd=',I4,' Ca=',I4)", c.heat, c.cn, c.cd, c.ca));
    line(UPW() != 0 ? fio::fmt("(' Upwind enabled Correct=',F8.2)", RUPW())
                    : std::string(" Upwind disabled (UPW=0)"));
    if (pipes) {
        std::string s = hepi == 1   ? " Enthalpy balancig for PIPEs"
                        : hepi == 2 ? " Method of characteristics for PIPEs"
                                    : " Standard MWR for PIPEs";
        s += VOLFLOW() == 0 ? " (mass flowrate balancing in nodes)"
                            : " (volumetric flow balancing in nodes)";
        line(s);
    } else if (hepi >= 2) {
        line(
            fio::fmt("(' Method of characteristics for 2D enabled using',I3,' increments')", hepi));
    }
}

void write_report(const Counters& c, bool pipes, bool flow, int32_t IUREP) {
    auto line = [IUREP](const std::string& s) { (void)fio::write_line(IUREP, s); };
    (void)fio::write_fmt(IUREP, "(' Elimination treshold=',I2,' RELFAKT=',F5.2)", NDELAYW(),
                         RELFAKT());
    if (NDELAYW() <= 1) line(" PLEASE INCREASE THE ELIMINATION TRESHOLD!!!");
    if (CONV() != 0 || BUOY() != 0) write_switches(c, pipes, flow, IUREP);

    std::string ops = " Operats: ";
    for (int32_t p = 1; p <= 7; ++p) ops += fio::fmt("(A4,I2,',')", phase_name(p), PHASEIT(p));
    line(ops);

    line(" E-NAME   number 2-NODE 3-NODE 4-NODE >4 NODES");
    for (int32_t k = 1; k <= kElementKinds; ++k)
        if (c.kind[k][0] > 0)
            line(fio::fmt("(1X,A8,5I7)", kind_name(k), c.kind[k][0], c.kind[k][1], c.kind[k][2],
                          c.kind[k][3], c.kind[k][4]));

    if (c.trans == 0)
        line(" All elements calculated at STEADY state");
    else
        line(fio::fmt("(' Elements calculated as transient',I8)", c.trans));

    if (c.plane_or_flow) {
        if (c.kind[kFLOW2D][0] > 0 && PHASEIT(2) > 0)
            for (int32_t f = 1; f <= kFormulations; ++f)
                if (c.formulation[f] > 0)
                    line(fio::fmt("(' Method ',A,I6,2X,A)", method_name(f), c.formulation[f],
                                  kFormulationText[f - 1]));
        if (!pipes) {
            if (c.axis == 0)
                line(" All elements calculated at XY-Cartesian");
            else
                line(fio::fmt("(' Elements calculated in XR-Cylindr.',I8)", c.axis));
        }
    }
    if (pipes) {
        if (c.hydr == 0)
            line(" No elements with user defined hydr.charact.");
        else
            line(fio::fmt("(' Elements with hydraulic charact.',I8)", c.hydr));
    }

    const int32_t nd = std::clamp(ND(), 0, kMaxNodes);
    for (int32_t j = 1; j <= std::min(NJ(), kMaxActiveDof); ++j) {
        const int32_t kind = JPU(j);
        int32_t fixed = 0, loaded = 0;
        // The nodes whose DOF of this kind has a word in the table, counted along it.
        if (dof_index(kind, 1) != 0) {
            const int64_t base = LPU(kind);
            const int64_t lo = std::max<int64_t>(1, 1 - base);
            const int64_t hi = std::min<int64_t>(nd, kValueSetWords - base);
            const int32_t* codes = lo <= hi ? &IPU(int32_t(base + lo)) : nullptr;
            for (int64_t k = 0; k <= hi - lo; ++k) {
                fixed += codes[k] < 0;
                loaded += codes[k] > 0;
            }
        }
        if (fixed > 0)
            line(fio::fmt("(' DOF fixed=',I6.3,' loaded=',I6.3,2X,A)", fixed, loaded,
                          dof_name(kind)));
    }

    std::string rc = " Real constants ";
    for (int32_t r = 1; r <= std::min(NRC(), kMaxRcGroups); ++r)
        rc += fio::fmt("(' RC',I1,I5)", r, c.rc[r]);
    line(rc);
    (void)fio::write_fmt(IUREP, "(/,1X,30('-'),'CHECK ENDS')");
}

} // namespace

std::string function_use(int32_t ie, int32_t f) {
    if (ie < 1 || ie > std::clamp(NE(), 0, kMaxElements)) return {};
    const int32_t g = IEGE(ie), m = IMPE(ie);
    if (g < 1 || g > kMaxEGroups || m < 1 || m > kMaxMpGroups) return {};
    int32_t found = 0;
    return group_function(
        g, m, [f](int32_t n) { return n == f; }, found);
}

void CHECK(int32_t& IERR, int32_t IUREP, int32_t IUERR, int32_t& IPIC) {
    for (int32_t f = 1; f <= kFormulations; ++f) TYPNAM.set(solution_method_name(f), f);
    (void)fio::write_fmt(IUREP, "(/,1X,30('-'),'CHECK SOLVE')");
    IERR = 0;
    Counters c;
    const int32_t ne = std::clamp(NE(), 0, kMaxElements);
    struct Passed {
        int32_t g = 0, r = 0, m = 0, mue = 0, mux = 0;
        bool operator==(const Passed&) const = default;
    } passed;
    for (int32_t ie = 1; ie <= ne; ++ie) {
        const int32_t nn = std::abs(MUE(ie));
        const int32_t g = IEGE(ie), r = IRCE(ie), m = IMPE(ie);
        if (LUE(ie) >= 0 && nn >= 1) {
            const int32_t first = std::abs(iue_at(LUE(ie) + 1));
            bool equal = true;
            for (int32_t j = 2; j <= nn && equal; ++j)
                equal = std::abs(iue_at(LUE(ie) + j)) == first;
            if (equal) (void)fio::write_fmt(IUREP, "(' EQUAL NODES IN ELEMENT',I7)", ie);
        }
        if (r >= 1 && r <= NRC() && r <= kMaxRcGroups) ++c.rc[r];
        // A group number beyond its table would read other groups' words as this one's.
        if (m < 1 || g < 1 || r < 1 || m > kMaxMpGroups || g > kMaxEGroups || r > kMaxRcGroups) {
            if (IERR == 0) {
                (void)fio::write_fmt(
                    IUERR, "(' ERROR in Egroup,Rconst or Mprop index of element',I6)", ie);
                IERR = 1;
            }
            continue;
        }
        const int32_t k = EGTAB(g, kEgEname);
        count_element(c, g, k, nn);
        // The checks read the element's groups and node counts only: an element like the last
        // one that passed them passes them too.
        const Passed like{g, r, m, MUE(ie), MUX(ie)};
        const bool again = IERR == 0 && like == passed;
        if (IERR == 0 && !again) IERR = kind_check(k, nn, ie, r, IUERR);
        if (IERR == 0 && !again) IERR = stress_form_check(k, g, nn, ie, IUERR);
        if (IERR == 0 && !again) IERR = gauss_check(k, g, ie, IUERR);
        if (IERR == 0 && !again) IERR = continuity_check(k, g, nn, ie, IUERR);
        if (k == kHEXC && (EGTAB(g, kEgType) == 11 || EGTAB(g, kEgType) == 12)) ++c.exchangers;
        if (k == kPLANE2D || k == kFLOW2D) c.plane_or_flow = true;
        if ((k == kFLOW2D || k == kFLOW3D) &&
            (MPTAB(m, kMpBETA) != 0.0f || MPFUN(m, kMpBETA) != 0) &&
            (GX() != 0.0f || GY() != 0.0f || GZ() != 0.0f))
            c.flow_buoyancy = true;
        if (IERR == 0 && !again) IERR = material_check(m, IUERR);
        if (IERR == 0 && !again) IERR = group_function_check(g, m, ie, IUERR);
        if (IERR == 0) passed = like;
        const int32_t type = EGTAB(g, kEgType);
        if (k == kFLOW2D && type >= 1 && type <= kFormulations) ++c.formulation[type];
    }
    // PHASE names the method of phase change: 0 none, 1 the enthalpy form, 2 to 5 the
    // estimates of the apparent heat capacity. Any other value would be solved as one of them
    // without a word.
    const int32_t phase = PHASE();
    if (IERR == 0 && c.plane_or_flow && PHASEIT(3) > 0 && (phase < 0 || phase > 5)) {
        (void)fio::write_fmt(IUERR, "(' ERROR PHASE=',I3,' names no method of phase change')",
                             phase);
        (void)fio::write_line(IUERR, "  give 0 (none), 1 (enthalpy) or 2 to 5 (apparent heat"
                                     " capacity)");
        IERR = 40;
    }
    if (IERR == 0) IERR = time_check(IUERR);
    // A solve of a model without elements, or whose elements take part in none of the phases
    // it asks for, would compute nothing and report success.
    if (IERR == 0 && ne == 0) {
        (void)fio::write_line(IUERR, " ERROR no elements in the model");
        IERR = 2;
    } else if (IERR == 0 && no_phase()) {
        (void)fio::write_line(IUERR, " ERROR no phase to solve: every iteration count is 0");
        IERR = 4;
    } else if (IERR == 0 && nothing_to_solve(ne)) {
        (void)fio::write_line(IUERR, " ERROR no element takes part in the phases to solve");
        IERR = 3;
    } else if (int32_t phase = 0; IERR == 0) {
        if (const int32_t ie = loose_part(ne, phase); ie != 0) {
            const int32_t g = IEGE(ie);
            const int32_t k = g >= 1 && g <= kMaxEGroups ? EGTAB(g, kEgEname) : 0;
            if (phase == 2 && (carries_flow(k) || k == kHEXC)) {
                (void)fio::write_fmt(
                    IUERR,
                    "(' ERROR ',A,': no pressure is held on the part of the',"
                    "' network with element',I6,' (',A,')')",
                    phase_name(phase), ie,
                    kind_name(k).substr(0, kind_name(k).find_last_not_of(' ') + 1));
                (void)fio::write_line(IUERR, "  hold the pressure of a node of it (PRES status "
                                             "-1); a pump joins no pressures across it");
            } else {
                (void)fio::write_fmt(IUERR,
                                     "(' ERROR ',A,' steady: no fixed or transfer DOF on the',"
                                     "' part of the model with element',I6)",
                                     phase_name(phase), ie);
            }
            IERR = 5;
        }
    }

    if (IERR == 0) IERR = status_function_check(ne, IUERR);
    if (IERR == 0) IERR = outlet_check(ne, IUERR);
    if (IERR == 0) IERR = box_grid_check(c.plane_or_flow, IUERR);
    if (IERR == 0) IERR = time_form_check(ne, IUERR);

    const bool pipes = c.kind[kPIPE2D][0] > 0 || c.kind[kHEXC][0] > 0;
    const bool plane = c.kind[kPLANE2D][0] > 0, flow = c.kind[kFLOW2D][0] > 0;
    if (pipes) {
        IPIC = c.exchangers > 0 ? 1 : 2;
        if (HEPI() > 1) IPIC = 3;
    }
    if (plane) IPIC = 4;
    if (flow) IPIC = HEPI() > 1 ? 5 : 6;

    write_report(c, pipes, flow, IUREP);
}

} // namespace korvid::felib
