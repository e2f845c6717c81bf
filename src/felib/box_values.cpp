// Result values at an arbitrary point, the element taken from the box file $BRAXEL.BIN.
#include "felib/box_values.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/messages.hpp"
#include "felib/shape_at_point.hpp"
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

BoxLookup g_last = BoxLookup::Unboxed;

bool area_kind(int32_t e) {
    const int32_t g = IEGE(e) >= 1 && IEGE(e) <= kMaxEGroups ? IEGE(e) : 1;
    const int32_t k = EGTAB(g, kEgEname);
    return (k == 12 || k == 13) && EGTAB(g, kEgAxis) != 1;
}

// The outline of a plane element in the x-y plane: its nodes around it, corners and the
// midside nodes between them; 0 points for other forms.
int32_t outline(int32_t e, float* x, float* y) {
    static constexpr int32_t kTri6[6] = {1, 4, 2, 5, 3, 6}, kQuad8[8] = {1, 5, 2, 6, 3, 7, 4, 8};
    const int32_t n = std::abs(MUE(e)) - std::abs(MUX(e));
    const int32_t* order = nullptr;
    int32_t count = 0;
    static constexpr int32_t kPlain[4] = {1, 2, 3, 4};
    if (n == 3 || n == 4) order = kPlain, count = n;
    if (n == 6 || n == 7) order = kTri6, count = 6;
    if (n == 8 || n == 9) order = kQuad8, count = 8;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t nd = std::abs(iue_at(std::abs(LUE(e)) + order[i]));
        if (nd < 1 || nd > kMaxNodes) return 0;
        x[i] = XND(nd), y[i] = YND(nd);
    }
    return count;
}

// Distance in the x-y plane from the point to the outline of plane element e, 0 inside it;
// infinite for an element without one.
double outline_distance(int32_t e, double px, double py) {
    float x[8], y[8];
    const int32_t n = area_kind(e) ? outline(e, x, y) : 0;
    if (n < 3) return std::numeric_limits<double>::infinity();
    bool inside = false;
    double d2 = std::numeric_limits<double>::infinity();
    for (int32_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = x[i], yi = y[i], xj = x[j], yj = y[j];
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        const double ex = xj - xi, ey = yj - yi, len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? ((px - xi) * ex + (py - yi) * ey) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = xi + t * ex - px, dy = yi + t * ey - py;
        d2 = std::min(d2, dx * dx + dy * dy);
    }
    return inside ? 0.0 : std::sqrt(d2);
}

// Element number of box (i, j, k) of the grid; 0 outside the grid or where it cannot be read.
int32_t box_record(int64_t i, int64_t j, int64_t k) {
    const int64_t nx = BOXGRID(4), ny = BOXGRID(8), nz = BOXGRID(12);
    if (i < 1 || j < 1 || k < 1 || i > nx || j > ny || k > nz) return 0;
    const int64_t r = ((k - 1) * ny + (j - 1)) * nx + i;
    if (r > std::numeric_limits<int32_t>::max()) return 0;
    int32_t word = 0;
    if (!fio::read_record(kBoxUnit, int32_t(r), std::span<int32_t>(&word, 1)).ok()) return 0;
    return word >= 1 && word <= NE() && word <= kMaxElements ? word : 0;
}

// A point in a box whose centre lies in no element: the plane element of the boxes around it
// whose outline the point lies on or in, within 1E-4 of the mesh's extent in x and y (the
// grid's span less its margins): rounding, and the chords of curved sides, leave points of the
// model's boundary a little outside its elements. Boxes are at most a third of the smallest
// element across, so the element that holds a point holds the centre of a box next to the
// point's. 0 when none does.
int32_t element_near(float XP, float YP, const int32_t (&idx)[3]) {
    double extent = 0;
    for (int32_t a = 0; a < 2; ++a) {
        const double span = double(grid_real(4 * a + 2)) - double(grid_real(4 * a + 1));
        if (span < 1.0e9) extent = std::max(extent, span / 1.002);
    }
    const double tol = 1e-4 * extent;
    int32_t best = 0;
    double best_d = tol;
    for (int32_t dk = -1; dk <= 1; ++dk)
        for (int32_t dj = -1; dj <= 1; ++dj)
            for (int32_t di = -1; di <= 1; ++di) {
                const int32_t e = box_record(idx[0] + di, idx[1] + dj, idx[2] + dk);
                if (e == 0 || e == best) continue;
                const double d = outline_distance(e, XP, YP);
                if (d <= best_d && (best == 0 || d < best_d)) best = e, best_d = d;
            }
    return best;
}

// The element of the box that holds the point; false when there is none to use. Where `near`
// is asked, a point in a box whose centre lies outside the mesh is looked for in the elements of
// the boxes around it.
bool box_element(BoxMessages& who, float XP, float YP, float ZP, int32_t& IEL, bool near) {
    IEL = 0;
    g_last = BoxLookup::Unboxed;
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
    g_last = BoxLookup::Outside;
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
    g_last = BoxLookup::Unreadable;
    if (r < 1 || r > std::numeric_limits<int32_t>::max()) return false;
    int32_t word = 0;
    if (!fio::read_record(kBoxUnit, int32_t(r), std::span<int32_t>(&word, 1)).ok()) return false;
    IEL = word;
    g_last = BoxLookup::Holds;
    if (IEL == 0 && near) {
        IEL = element_near(XP, YP, idx);
        g_last = BoxLookup::Near;
    }
    if (IEL < 1 || IEL > NE() || IEL > kMaxElements) {
        g_last = IEL == 0 ? BoxLookup::NoElement : BoxLookup::Unreadable;
        message(kMsgError, " DOF not defined, use command ANALYS");
        if (IEL == 0)
            message(kMsgError,
                    fio::fmt("(' No element holds the point',3(1X,ES11.4))", XP, YP, ZP));
        return false;
    }
    return true;
}

} // namespace

BoxLookup last_box_lookup() { return g_last; }

namespace {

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
    if (!box_element(g_dofinv, XP, YP, ZP, IEL, false)) return;
    inverse_distance(Element(IEL), NDOF, IDOF, ISET, XP, YP, ZP, VAL);
}

namespace {

// The value of kind k of set `set` at the point by element ie's own shape functions over its
// geometric nodes, the ones before the nodes it carries inside (a pressure node, a centre), and
// how far outside the element the point lies in its local coordinates; false for a form without
// them (VAL and `outside` then as they were).
bool own_value(int32_t ie, int32_t set, int32_t k, float XP, float YP, float ZP, float& VAL,
               double& outside) {
    const Element e(ie);
    const int32_t ng = std::abs(MUE(ie)) - std::abs(MUX(ie));
    // The midpoint-triangle form (MUE -4) is no triangle of its first three nodes.
    if (MUE(ie) < 0 || e.n != std::abs(MUE(ie)) || ng < 3 || ng > e.n) return false;
    double x[kMaxNodesPerElement], y[kMaxNodesPerElement], z[kMaxNodesPerElement];
    double w[kMaxNodesPerElement];
    bool flat = true;
    for (int32_t j = 0; j < ng; ++j) {
        x[j] = e.x[j], y[j] = e.y[j], z[j] = e.z[j];
        flat = flat && e.z[j] == e.z[0];
    }
    // A plane element lies in one z; an element of the same count that does not is a volume.
    if (!shape_at_point(!flat, ng, x, y, z, XP, YP, ZP, w, &outside)) return false;
    double v = 0;
    for (int32_t j = 0; j < ng; ++j) v += w[j] * node_value(set, k, e.node[j]);
    VAL = float(v);
    return true;
}

// The elements of the boxes around the point's box, without repeats.
int32_t elements_around(float XP, float YP, float ZP, int32_t (&out)[27]) {
    const float p[3] = {XP, YP, ZP};
    int32_t idx[3];
    for (int32_t a = 0; a < 3; ++a)
        idx[a] = box_index(p[a], grid_real(4 * a + 1), grid_real(4 * a + 3), BOXGRID(4 * a + 4));
    int32_t n = 0;
    for (int32_t dk = -1; dk <= 1; ++dk)
        for (int32_t dj = -1; dj <= 1; ++dj)
            for (int32_t di = -1; di <= 1; ++di) {
                const int32_t e = box_record(idx[0] + di, idx[1] + dj, idx[2] + dk);
                if (e != 0 && std::find(out, out + n, e) == out + n) out[n++] = e;
            }
    return n;
}

} // namespace

void DOFINT(int32_t IDOF, int32_t ISET, float XP, float YP, float ZP, int32_t& IEL, float& VAL) {
    VAL = 0.0f;
    if (!box_element(g_dofint, XP, YP, ZP, IEL, true)) return;
    if (!active(ISET, IDOF)) return;
    // The element that holds the point interpolates it: the box's element holds its box's
    // centre, and a point of the box near its edge may lie in a neighbour of it; where none
    // holds it (a point a little outside the mesh), the nearest one's continuation.
    double outside = 0;
    if (own_value(IEL, ISET, IDOF, XP, YP, ZP, VAL, outside) && outside <= 1e-6) return;
    bool found = outside > 0; // the box's element has a value, the point outside it
    if (!found) outside = HUGE_VAL;
    int32_t around[27];
    const int32_t n = elements_around(XP, YP, ZP, around);
    for (int32_t i = 0; i < n && outside > 1e-6; ++i) {
        float v = 0;
        double off = 0;
        if (around[i] != IEL && own_value(around[i], ISET, IDOF, XP, YP, ZP, v, off) &&
            off < outside)
            VAL = v, outside = off, IEL = around[i], found = true;
    }
    if (found) return;
    inverse_distance(Element(IEL), 1, &IDOF, ISET, XP, YP, ZP, &VAL);
}

void EPAINT(int32_t IQ, float XP, float YP, float ZP, int32_t& IEL, float& VAL) {
    VAL = 0.0f;
    if (!box_element(g_epaint, XP, YP, ZP, IEL, true)) return;
    const int32_t g = IEGE(IEL);
    if (g < 1 || g > kMaxEGroups) return;
    const int32_t c = epar_column(EGTAB(g, kEgEname), IQ);
    if (c > 0 && c <= kEparColumns) VAL = EPAR(IEL, c);
}

} // namespace korvid::felib
