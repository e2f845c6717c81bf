// Element DOF index: element kinds against analysis phases.
#include "core/element_dofs.hpp"

#include "core/dof_kinds.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"

#include <cstdlib>
#include <initializer_list>

namespace korvid::core {

namespace {

using Kinds = std::initializer_list<int32_t>;

struct Fill {
    const int32_t* nodes;
    int32_t* ndofn;
    int32_t* idof;
    int32_t iact = 0;

    // Node i carries the given DOF kinds in this order.
    void node(int32_t i, Kinds kinds) { nodes_range(i, i, kinds); }
    // Nodes first..last each carry the given kinds. The kinds' offsets are read once for all
    // the nodes.
    void nodes_range(int32_t first, int32_t last, Kinds kinds) {
        if (last < first) return;
        int32_t offset[kEdofPerNode];
        int32_t j = 0;
        for (int32_t k : kinds) offset[j++] = LPU(k);
        for (int32_t i = first; i <= last; ++i) {
            const int32_t n = std::abs(nodes[i - 1]);
            for (int32_t c = 0; c < j; ++c) idof[idof_at(i, c + 1)] = n + offset[c];
            ndofn[i - 1] = j;
        }
        iact += j * (last - first + 1);
    }
};

// Concentration DOF of phases 4, 5 and 6.
int32_t concentration(int32_t phase) { return phase == 4 ? kCN : phase == 5 ? kCD : kCA; }

// One DOF per node for the scalar phases of the field elements (VOLT, TEMP, CN, CD, CA).
bool scalar_phase(Fill& f, int32_t phase, int32_t n) {
    if (phase == 1)
        f.nodes_range(1, n, {kVOLT});
    else if (phase == 3)
        f.nodes_range(1, n, {kTEMP});
    else if (phase >= 4 && phase <= 6)
        f.nodes_range(1, n, {concentration(phase)});
    else
        return false;
    return true;
}

void line_element(Fill& f, int32_t kind, int32_t phase) {
    const bool network =
        kind == kPIPE2D || kind == kCSTR || kind == kPUMP || kind == kVALVE || kind == kPIPE3D;
    if (phase == 7) {
        switch (kind) {
        case kPIPE3D:
        case kBEAM3D:
            f.nodes_range(1, 2, {kUX, kUY, kUZ, kRX, kRY, kRZ});
            break;
        case kTRUSS2D:
            f.nodes_range(1, 2, {kUX, kUY});
            break;
        case kTRUSS3D:
            f.nodes_range(1, 2, {kUX, kUY, kUZ});
            break;
        default:
            f.nodes_range(1, 2, {kUX, kUY, kRZ});
            break;
        }
        return;
    }
    if (kind == kSHELLAX) return;
    if (phase == 1)
        f.nodes_range(1, 2, {kVOLT});
    else if (phase == 3)
        f.nodes_range(1, 2, {kTEMP});
    else if (network && phase == 2)
        f.nodes_range(1, 2, {kPRES});
    else if (network && phase >= 4 && phase <= 6)
        f.nodes_range(1, 2, {concentration(phase)});
}

// FLOW2D in the flow phase: the layout follows the group's formulation and the node count.
void flow2d_flow(Fill& f, int32_t type, int32_t nc, int32_t nne) {
    if (type >= 1 && type <= 3) {
        if (nc == 3) {
            f.nodes_range(1, 3, {kVX, kVY});
            f.node(4, {kPRES});
        } else if (nne == 5) {
            f.nodes_range(1, 4, {kVX, kVY});
            f.node(5, {kPRES});
        } else if (nne >= 6 && nne <= 9) {
            const int32_t corners = nne <= 7 ? 3 : 4;
            f.nodes_range(1, corners, {kVX, kVY, kPRES});
            f.nodes_range(corners + 1, nne, {kVX, kVY});
        }
        return;
    }
    const bool t3q4t6q8 = nne == 3 || nne == 4 || nne == 6 || nne == 8;
    if ((type == 4 || type == 5) && t3q4t6q8)
        f.nodes_range(1, nne, {kVX, kVY});
    else if ((type == 6 || type == 8) && nne == 3)
        f.nodes_range(1, 3, {kPS, kPSX, kPSY});
    else if ((type == 9 || type == 10) && t3q4t6q8)
        f.nodes_range(1, nne, {kOMG, kPS});
}

} // namespace

void EDOF(int32_t ie, int32_t phase, int32_t& nne, int32_t nodes[kEdofNodes], int32_t& iact,
          int32_t ndofn[kEdofNodes], int32_t idof[kEdofNodes * kEdofPerNode]) {
    nne = 0;
    iact = 0;
    if (ie < 1 || ie > kMaxElements) return;

    // Connectivity as stored; an element never presents more than the 20 rows of the tables.
    const int32_t lue = LUE(ie);
    const int32_t count = std::abs(MUE(ie));
    const int32_t stored = count < kEdofNodes ? count : kEdofNodes;
    int32_t i = 0;
    for (; i < stored; ++i) nodes[i] = iue_at(lue + i + 1);
    for (; i < kEdofNodes; ++i) nodes[i] = 0;
    int32_t nc = count - MUX(ie);
    if (nc < 0) nc = 0;
    if (nc > stored) nc = stored;

    const int32_t group = egroup_of(ie);
    const int32_t kind = EGTAB(group, kEgEname);
    const int32_t type = EGTAB(group, kEgType);

    Fill f{nodes, ndofn, idof};
    if (kind >= kPIPE2D && kind <= kSHELLAX) {
        nne = 2;
        line_element(f, kind, phase);
    } else if (kind == kHEXC) {
        nne = 4;
        if (phase == 2 && type > 10)
            f.nodes_range(1, 4, {kPRES});
        else if (phase == 3)
            f.nodes_range(1, 4, {kTEMP});
    } else if (kind == kPLANE2D) {
        nne = nc;
        if (phase == 3 && PHASE == 1)
            f.nodes_range(1, nc, {kTEMP, kHT});
        else if (phase == 7)
            f.nodes_range(1, nc, {kUX, kUY});
        else if (phase != 2)
            scalar_phase(f, phase, nc);
    } else if (kind == kFLOW2D) {
        nne = (phase == 2 || phase == 7) ? stored : nc;
        // Outside the flow phase a flow element is a plane field element: the enthalpy form of
        // phase change fills two rows a node for it as for PLANE2D.
        if (phase == 2)
            flow2d_flow(f, type, nc, nne);
        else if (phase == 3 && PHASE == 1)
            f.nodes_range(1, nc, {kTEMP, kHT});
        else if (phase != 7)
            scalar_phase(f, phase, nc);
    } else {
        nne = stored;
        if (kind == kFLOW3D) {
            // The flow element is a tetrahedron or a brick: its form is its node count, not
            // the group's TYPE (whose values 4 and 8 name plane formulations). A tetrahedron's
            // face nodes after its corners are not geometric: it presents its corners only.
            nne = nc;
            if (phase == 2 && (nne == 4 || nne == 8))
                f.nodes_range(1, nne, {kVX, kVY, kVZ});
            else if (phase != 2)
                scalar_phase(f, phase, nne);
        } else if (kind == kUSER) {
            if (phase == 2)
                f.nodes_range(1, nne, {kPRES});
            else if (phase == 7)
                f.nodes_range(1, nne, {kUX, kUY});
            else
                scalar_phase(f, phase, nne);
        } else if (kind == kSOLID) {
            // The face nodes of a tetrahedron after its four corners are not geometric: the
            // element presents its corners only, as a plane element does.
            nne = nc;
            scalar_phase(f, phase, nne);
        }
    }
    iact = f.iact;
    if (iact > 0) NELEQ = NELEQ + 1;
}

} // namespace korvid::core
