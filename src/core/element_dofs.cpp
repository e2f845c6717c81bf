// Element DOF index: element kinds against analysis phases.
#include "core/element_dofs.hpp"

#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"

#include <cstdlib>
#include <initializer_list>

namespace korvid::core {

namespace {

// DOF kinds by their codes.
constexpr int32_t TEMP_ = 1, UX_ = 2, UY_ = 3, UZ_ = 4, RX_ = 5, RY_ = 6, RZ_ = 7, VOLT_ = 8,
                  VX_ = 9, VY_ = 10, VZ_ = 11, PRES_ = 12, OMG_ = 13, PS_ = 14, PSX_ = 15,
                  PSY_ = 16, CN_ = 21, CD_ = 22, CA_ = 23, HT_ = 24;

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
int32_t concentration(int32_t phase) { return phase == 4 ? CN_ : phase == 5 ? CD_ : CA_; }

// One DOF per node for the scalar phases of the field elements (VOLT, TEMP, CN, CD, CA).
bool scalar_phase(Fill& f, int32_t phase, int32_t n) {
    if (phase == 1)
        f.nodes_range(1, n, {VOLT_});
    else if (phase == 3)
        f.nodes_range(1, n, {TEMP_});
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
            f.nodes_range(1, 2, {UX_, UY_, UZ_, RX_, RY_, RZ_});
            break;
        case kTRUSS2D:
            f.nodes_range(1, 2, {UX_, UY_});
            break;
        case kTRUSS3D:
            f.nodes_range(1, 2, {UX_, UY_, UZ_});
            break;
        default:
            f.nodes_range(1, 2, {UX_, UY_, RZ_});
            break;
        }
        return;
    }
    if (kind == kSHELLAX) return;
    if (phase == 1)
        f.nodes_range(1, 2, {VOLT_});
    else if (phase == 3)
        f.nodes_range(1, 2, {TEMP_});
    else if (network && phase == 2)
        f.nodes_range(1, 2, {PRES_});
    else if (network && phase >= 4 && phase <= 6)
        f.nodes_range(1, 2, {concentration(phase)});
}

// FLOW2D in the flow phase: the layout follows the group's formulation and the node count.
void flow2d_flow(Fill& f, int32_t type, int32_t nc, int32_t nne) {
    if (type >= 1 && type <= 3) {
        if (nc == 3) {
            f.nodes_range(1, 3, {VX_, VY_});
            f.node(4, {PRES_});
        } else if (nne == 5) {
            f.nodes_range(1, 4, {VX_, VY_});
            f.node(5, {PRES_});
        } else if (nne >= 6 && nne <= 9) {
            const int32_t corners = nne <= 7 ? 3 : 4;
            f.nodes_range(1, corners, {VX_, VY_, PRES_});
            f.nodes_range(corners + 1, nne, {VX_, VY_});
        }
        return;
    }
    const bool t3q4t6q8 = nne == 3 || nne == 4 || nne == 6 || nne == 8;
    if ((type == 4 || type == 5) && t3q4t6q8)
        f.nodes_range(1, nne, {VX_, VY_});
    else if ((type == 6 || type == 8) && nne == 3)
        f.nodes_range(1, 3, {PS_, PSX_, PSY_});
    else if ((type == 9 || type == 10) && t3q4t6q8)
        f.nodes_range(1, nne, {OMG_, PS_});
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
            f.nodes_range(1, 4, {PRES_});
        else if (phase == 3)
            f.nodes_range(1, 4, {TEMP_});
    } else if (kind == kPLANE2D) {
        nne = nc;
        if (phase == 3 && PHASE == 1)
            f.nodes_range(1, nc, {TEMP_, HT_});
        else if (phase == 7)
            f.nodes_range(1, nc, {UX_, UY_});
        else if (phase != 2)
            scalar_phase(f, phase, nc);
    } else if (kind == kFLOW2D) {
        nne = (phase == 2 || phase == 7) ? stored : nc;
        // Outside the flow phase a flow element is a plane field element: the enthalpy form of
        // phase change fills two rows a node for it as for PLANE2D.
        if (phase == 2)
            flow2d_flow(f, type, nc, nne);
        else if (phase == 3 && PHASE == 1)
            f.nodes_range(1, nc, {TEMP_, HT_});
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
                f.nodes_range(1, nne, {VX_, VY_, VZ_});
            else if (phase != 2)
                scalar_phase(f, phase, nne);
        } else if (kind == kUSER) {
            if (phase == 2)
                f.nodes_range(1, nne, {PRES_});
            else if (phase == 7)
                f.nodes_range(1, nne, {UX_, UY_});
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
