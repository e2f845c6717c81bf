// Result values at an arbitrary point, the element taken from the box file $BRAXEL.BIN.
#include "felib/box_values.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/messages.hpp"
#include "felib/integrals.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvid::felib {

using namespace core;

namespace {

// Messages of one routine about boxing, limited per run.
struct BoxMessages {
    const char* name;
    int32_t boxing = 0, missing_file = 0;
};
constexpr int32_t kMessageLimit = 11;
BoxMessages g_dofinv{"DOFINV"}, g_dofint{"DOFINT"}, g_epaint{"EPAINT"};

float grid_real(int32_t k) { return getr(BOXGRID.word(k)); }

int32_t box_index(float p, float lo, float size, int32_t count) {
    // Kept in REAL until clamped, so that a far point cannot overflow the conversion.
    const float i = std::trunc((p - lo) / size) + 1;
    return i >= float(count) ? count : static_cast<int32_t>(i);
}

// The element of the box that holds the point; false when there is none to use.
bool box_element(BoxMessages& who, float XP, float YP, float ZP, int32_t& IEL) {
    IEL = 0;
    const float dx = grid_real(3), dy = grid_real(7), dz = grid_real(11);
    // A grid without a box along an axis was never built either: its records cannot be found.
    const bool no_boxes = BOXGRID(4) < 1 || BOXGRID(8) < 1 || BOXGRID(12) < 1;
    if (!(dx > 0.0f) || !(dy > 0.0f) || !(dz > 0.0f) || no_boxes) {
        if (who.boxing < kMessageLimit) {
            ++who.boxing;
            message(kMsgError, std::string(" ") + who.name + " cartesian boxing must be performed");
            message(kMsgError, fio::fmt("(' DX=',E10.3,' DY=',E10.3,' DZ=',E10.3)", dx, dy, dz));
        }
        return false;
    }
    const float p[3] = {XP, YP, ZP};
    int32_t idx[3];
    for (int32_t a = 0; a < 3; ++a) {
        const float lo = grid_real(4 * a + 1), hi = grid_real(4 * a + 2);
        if (!(p[a] >= lo && p[a] <= hi)) return false;
        idx[a] = box_index(p[a], lo, grid_real(4 * a + 3), BOXGRID(4 * a + 4));
    }
    const int64_t nx = BOXGRID(4), ny = BOXGRID(8);
    const int64_t r = ((int64_t(idx[2]) - 1) * ny + (idx[1] - 1)) * nx + idx[0];
    if (&who == &g_dofint && !fio::is_open(kBoxUnit)) {
        if (who.missing_file < kMessageLimit) {
            ++who.missing_file;
            message(kMsgError, "  Warning: DOF function needs $BRAXEL.BIN opened");
        }
        (void)open_box_file(kBoxUnit);
    }
    // A grid whose counts do not match its file gives records that cannot be read.
    if (r < 1 || r > std::numeric_limits<int32_t>::max()) return false;
    int32_t word = 0;
    if (!fio::read_record(kBoxUnit, int32_t(r), std::span<int32_t>(&word, 1)).ok()) return false;
    IEL = word;
    if (IEL < 1 || IEL > NE() || IEL > kMaxElements) {
        message(kMsgError, " DOF not defined, use command ANALYS");
        return false;
    }
    return true;
}

// Value of DOF kind k at node n in set s; 0 for an inactive kind or a set outside 1..4.
float node_value(int32_t s, int32_t k, int32_t n) {
    if (s < 1 || s > 4) return 0.0f;
    const int32_t i = dof_index(k, n);
    return i > 0 ? value_set(s, i) : 0.0f;
}

bool active(int32_t s, int32_t k) { return s >= 1 && s <= 4 && dof_index(k, 1) > 0; }

// Node numbers and coordinates of an element (all its nodes).
struct Element {
    int32_t n = 0, node[kMaxNodesPerElement];
    float x[kMaxNodesPerElement], y[kMaxNodesPerElement], z[kMaxNodesPerElement];
    explicit Element(int32_t ie) {
        const int32_t count = std::min(std::abs(MUE(ie)), kMaxNodesPerElement);
        for (int32_t j = 1; j <= count; ++j) {
            const int32_t nd = std::abs(iue_at(std::abs(LUE(ie)) + j));
            if (nd < 1 || nd > kMaxNodes) continue;
            node[n] = nd;
            x[n] = XND(nd), y[n] = YND(nd), z[n] = ZND(nd);
            ++n;
        }
    }
};

// Inverse-distance weighting of the kinds over the element's nodes, distances scaled by the
// element's extents.
void inverse_distance(const Element& e, int32_t ndof, const int32_t* kinds, int32_t set, float XP,
                      float YP, float ZP, float* VAL) {
    if (e.n == 0) return;
    float ext[3];
    const float* c[3] = {e.x, e.y, e.z};
    for (int32_t a = 0; a < 3; ++a) {
        const auto [lo, hi] = std::minmax_element(c[a], c[a] + e.n);
        ext[a] = *hi - *lo;
        if (!(ext[a] > 0.0f)) ext[a] = 1.0f;
    }
    float wsum = 0.0f;
    for (int32_t j = 0; j < e.n; ++j) {
        const float u = (XP - e.x[j]) / ext[0], v = (YP - e.y[j]) / ext[1];
        const float w = (ZP - e.z[j]) / ext[2];
        const float d = std::sqrt(u * u + v * v + w * w);
        if (d < 1.0E-10f) {
            for (int32_t q = 0; q < ndof; ++q) VAL[q] = node_value(set, kinds[q], e.node[j]);
            return;
        }
        for (int32_t q = 0; q < ndof; ++q)
            if (active(set, kinds[q])) VAL[q] += node_value(set, kinds[q], e.node[j]) / d;
        wsum += 1 / d;
    }
    for (int32_t q = 0; q < ndof; ++q) VAL[q] = VAL[q] / wsum;
}

} // namespace

void DOFINV(int32_t NDOF, const int32_t* IDOF, int32_t ISET, float XP, float YP, float ZP,
            int32_t& IEL, float* VAL) {
    for (int32_t q = 0; q < NDOF; ++q) VAL[q] = 0.0f;
    if (!box_element(g_dofinv, XP, YP, ZP, IEL)) return;
    inverse_distance(Element(IEL), NDOF, IDOF, ISET, XP, YP, ZP, VAL);
}

void DOFINT(int32_t IDOF, int32_t ISET, float XP, float YP, float ZP, int32_t& IEL, float& VAL) {
    VAL = 0.0f;
    if (!box_element(g_dofint, XP, YP, ZP, IEL)) return;
    if (!active(ISET, IDOF)) return;
    const Element e(IEL);
    if (std::abs(MUE(IEL)) == 3 && e.n == 3) {
        float v[3], vx, vy;
        for (int32_t j = 0; j < 3; ++j) v[j] = node_value(ISET, IDOF, e.node[j]);
        FTLINT(e.x, e.y, v, XP, YP, VAL, vx, vy);
        return;
    }
    inverse_distance(e, 1, &IDOF, ISET, XP, YP, ZP, &VAL);
}

void EPAINT(int32_t IQ, float XP, float YP, float ZP, int32_t& IEL, float& VAL) {
    VAL = 0.0f;
    if (!box_element(g_epaint, XP, YP, ZP, IEL)) return;
    const int32_t g = IEGE(IEL);
    if (g < 1 || g > kMaxEGroups) return;
    const int32_t c = epar_column(EGTAB(g, kEgEname), IQ);
    if (c > 0 && c <= kEparColumns) VAL = EPAR(IEL, c);
}

} // namespace korvid::felib
