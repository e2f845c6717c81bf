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
#include <filesystem>
#include <limits>
#include <string>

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
std::string g_fault; // what is wrong with the box file, after a lookup that found it damaged

// Records the box file holds; -1 when its size cannot be had.
int64_t file_records() {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(kBoxFile, ec);
    return ec ? -1 : int64_t(bytes / kBoxRecordBytes);
}

// The box file cannot give record r of the grid, or gives a word no element of the model has:
// what is wrong with the file, for the caller to say instead of "no element holds the point".
void box_file_damaged(int64_t r, int64_t word, bool read) {
    const int64_t nx = BOXGRID(4), ny = BOXGRID(8), nz = BOXGRID(12);
    const int64_t records = file_records();
    g_last = BoxLookup::Unreadable;
    if (read) {
        g_fault = fio::fmt("('$BRAXEL.BIN is damaged: box',I11,' names element',I11,', and the "
                           "model has',I7,'; run BOX again')",
                           r, word, NE());
    } else if (records >= 0 && records < nx * ny * nz) {
        g_fault = fio::fmt("('$BRAXEL.BIN is damaged: it holds',I11,' boxes of the',I11,' of its "
                           "grid (',I6,' x',I6,' x',I6,'); run BOX again')",
                           records, nx * ny * nz, nx, ny, nz);
    } else {
        g_fault = fio::fmt("('$BRAXEL.BIN cannot be read at box',I11,' of its grid; run BOX "
                           "again')",
                           r);
    }
}

// Element number of box (i, j, k) of the grid; 0 outside the grid, -1 where the file cannot
// give it (g_fault says why).
int32_t box_record(int64_t i, int64_t j, int64_t k) {
    const int64_t nx = BOXGRID(4), ny = BOXGRID(8), nz = BOXGRID(12);
    if (i < 1 || j < 1 || k < 1 || i > nx || j > ny || k > nz) return 0;
    const int64_t r = ((k - 1) * ny + (j - 1)) * nx + i;
    if (r > std::numeric_limits<int32_t>::max()) return 0;
    int32_t word = 0;
    if (!fio::read_record(kBoxUnit, int32_t(r), std::span<int32_t>(&word, 1)).ok()) {
        box_file_damaged(r, 0, false);
        return -1;
    }
    if (word < 0 || word > NE() || word > kMaxElements) {
        box_file_damaged(r, word, true);
        return -1;
    }
    return word;
}

// The box of the point: false when there is none to use (boxing not done, said; the point
// outside the grid; the file damaged, g_fault), else its indices.
bool point_box(BoxMessages& who, float XP, float YP, float ZP, int32_t (&idx)[3]) {
    g_last = BoxLookup::Unboxed;
    g_fault.clear();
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
    for (int32_t a = 0; a < 3; ++a) {
        const float lo = grid_real(4 * a + 1), hi = grid_real(4 * a + 2);
        if (!(p[a] >= lo && p[a] <= hi)) return false;
        idx[a] = box_index(p[a], lo, grid_real(4 * a + 3), BOXGRID(4 * a + 4));
    }
    if (&who == &g_dofint && !fio::is_open(kBoxUnit)) {
        if (who.missing_file < kMessageLimit) {
            ++who.missing_file;
            message(kMsgError, "  Warning: DOF function needs $BRAXEL.BIN opened");
        }
        (void)open_box_file(kBoxUnit);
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

namespace {

// Element ie's geometric nodes (those before the nodes it carries inside: a pressure node, a
// centre) as its own map takes them, and whether it is a volume; false for a form without such
// a map (a line, the midpoint-triangle form MUE -4, a wedge).
struct OwnMap {
    int32_t ng = 0;
    bool solid = false;
    double x[kMaxNodesPerElement], y[kMaxNodesPerElement], z[kMaxNodesPerElement];
};
bool own_map(const Element& e, int32_t ie, OwnMap& m) {
    const int32_t ng = std::abs(MUE(ie)) - std::abs(MUX(ie));
    if (MUE(ie) < 0 || e.n != std::abs(MUE(ie)) || ng < 3 || ng > e.n) return false;
    bool flat = true;
    for (int32_t j = 0; j < ng; ++j) {
        m.x[j] = e.x[j], m.y[j] = e.y[j], m.z[j] = e.z[j];
        flat = flat && e.z[j] == e.z[0];
    }
    // A plane element lies in one z; an element of the same count that does not is a volume.
    m.ng = ng, m.solid = !flat;
    const bool plane = ng == 3 || ng == 4 || ng == 6 || ng == 8 || ng == 9;
    const bool volume = ng == 4 || ng == 8 || ng == 20;
    return m.solid ? volume : plane;
}

// The point in the plane of an element's map: an axisymmetric element's section holds (x, r).
void section_point(int32_t ie, float XP, float YP, float ZP, double& x, double& y) {
    const int32_t g = IEGE(ie) >= 1 && IEGE(ie) <= kMaxEGroups ? IEGE(ie) : 1;
    x = XP, y = YP;
    if (EGTAB(g, kEgAxis) == 1 && ZP != 0.0f) y = std::hypot(double(YP), double(ZP));
}

// A point lies in an element when its own map reaches it within this of the element's local
// coordinates, whatever the element's or the boxes' size: a point stored on a side (rounded to
// single precision) is in the element, one farther out is not.
constexpr double kInside = 1e-5;

// How far outside element ie the point lies in its local coordinates (0 inside), its shape
// functions there in w; infinite where its map does not reach the point or it has none.
double outside_of(int32_t ie, float XP, float YP, float ZP, double* w) {
    const Element e(ie);
    OwnMap m;
    if (!own_map(e, ie, m)) return HUGE_VAL;
    double x = XP, y = YP;
    if (!m.solid) section_point(ie, XP, YP, ZP, x, y);
    double outside = 0;
    if (!shape_at_point(m.solid, m.ng, m.x, m.y, m.z, x, y, ZP, w, &outside)) return HUGE_VAL;
    return outside;
}

// Whether the point can lie in element ie: within its nodes' box widened by half its size, which
// holds its curved sides.
bool near_element(int32_t ie, float XP, float YP, float ZP) {
    const Element e(ie);
    if (e.n == 0) return false;
    const float* c[3] = {e.x, e.y, e.z};
    double xy[3] = {XP, YP, ZP};
    section_point(ie, XP, YP, ZP, xy[0], xy[1]);
    bool plane = true;
    for (int32_t j = 1; j < e.n; ++j) plane = plane && e.z[j] == e.z[0];
    for (int32_t a = 0; a < (plane ? 2 : 3); ++a) {
        const auto [lo, hi] = std::minmax_element(c[a], c[a] + e.n);
        const double slack = 0.5 * (double(*hi) - double(*lo)) + 1e-6 * std::fabs(double(*hi));
        if (xy[a] < *lo - slack || xy[a] > *hi + slack) return false;
    }
    return true;
}

// The element that holds the point, found by inverting the elements' own maps: those of the
// point's box and the boxes around it first, then, where none of them holds it, every element of
// the mesh (a box's centre may lie in an element other than the point's, or in none, near a
// curved side, and the grid, sized by the elements' corners, may not reach its curved sides).
// 0 when no element holds the point. `box` is the element of the point's own box, idx its
// indices (null: the point lies outside the grid).
int32_t element_holding(int32_t box, const int32_t (*idx)[3], float XP, float YP, float ZP) {
    double w[kMaxNodesPerElement];
    int32_t best = 0;
    double best_off = kInside;
    auto consider = [&](int32_t ie) {
        if (ie < 1 || ie == best) return;
        const double off = outside_of(ie, XP, YP, ZP, w);
        if (off <= best_off && (best == 0 || off < best_off)) best = ie, best_off = off;
    };
    if (idx) {
        consider(box);
        if (best != 0 && best_off == 0) return best;
        for (int32_t dk = -1; dk <= 1; ++dk)
            for (int32_t dj = -1; dj <= 1; ++dj)
                for (int32_t di = -1; di <= 1; ++di) {
                    const int32_t e = box_record((*idx)[0] + di, (*idx)[1] + dj, (*idx)[2] + dk);
                    if (e > 0) consider(e);
                }
        if (best != 0) return best;
    }
    const int32_t ne = std::min(NE(), kMaxElements);
    for (int32_t ie = 1; ie <= ne; ++ie)
        if (near_element(ie, XP, YP, ZP)) consider(ie);
    return best;
}

// The element of the point for DOFINT and EPAINT: the element whose own map holds it; where the
// box's element has no such map (a pipe, a wedge), the box's element. false when there is none
// to use: boxing not done, the file damaged, or no element holding the point (said, with it).
bool located_element(BoxMessages& who, float XP, float YP, float ZP, int32_t& IEL) {
    IEL = 0;
    int32_t idx[3];
    const bool in_grid = point_box(who, XP, YP, ZP, idx);
    if (!in_grid && g_last != BoxLookup::Outside) return false;
    int32_t box = 0;
    if (in_grid) {
        box = box_record(idx[0], idx[1], idx[2]);
        if (box < 0) return false;
        if (box > 0) {
            OwnMap m;
            if (!own_map(Element(box), box, m)) {
                IEL = box;
                g_last = BoxLookup::Holds;
                return true;
            }
        }
    }
    IEL = element_holding(box, in_grid ? &idx : nullptr, XP, YP, ZP);
    if (!g_fault.empty()) return IEL = 0, false;
    if (IEL != 0) {
        g_last = IEL == box ? BoxLookup::Holds : BoxLookup::Near;
        return true;
    }
    g_last = BoxLookup::NoElement;
    message(kMsgError, fio::fmt("(' No element holds the point',3(1X,ES11.4))", XP, YP, ZP));
    return false;
}

} // namespace

std::string box_fault() { return g_fault; }

namespace {

// The kinds at the point in element IEL: by its own shape functions where its map holds the
// point, by inverse distance over its nodes where it has no such map.
void interpolate(int32_t IEL, int32_t NDOF, const int32_t* IDOF, int32_t ISET, float XP,
                 float YP, float ZP, float* VAL) {
    double w[kMaxNodesPerElement];
    if (outside_of(IEL, XP, YP, ZP, w) <= kInside) {
        const Element e(IEL);
        for (int32_t q = 0; q < NDOF; ++q) {
            if (!active(ISET, IDOF[q])) continue;
            double v = 0;
            for (int32_t j = 0; j < std::abs(MUE(IEL)) - std::abs(MUX(IEL)); ++j)
                v += w[j] * node_value(ISET, IDOF[q], e.node[j]);
            VAL[q] = float(v);
        }
        return;
    }
    inverse_distance(Element(IEL), NDOF, IDOF, ISET, XP, YP, ZP, VAL);
}

} // namespace

// The box's element is not taken as it is: the box centre may lie in another element than the
// point, or in none (the boxes of a body of revolution lie across its section), and a point the
// box file does not place would leave the mesh for the characteristics that trace it.
void DOFINV(int32_t NDOF, const int32_t* IDOF, int32_t ISET, float XP, float YP, float ZP,
            int32_t& IEL, float* VAL) {
    for (int32_t q = 0; q < NDOF; ++q) VAL[q] = 0.0f;
    if (!located_element(g_dofinv, XP, YP, ZP, IEL)) return;
    interpolate(IEL, NDOF, IDOF, ISET, XP, YP, ZP, VAL);
}

void DOFINT(int32_t IDOF, int32_t ISET, float XP, float YP, float ZP, int32_t& IEL, float& VAL) {
    VAL = 0.0f;
    if (!located_element(g_dofint, XP, YP, ZP, IEL)) return;
    if (!active(ISET, IDOF)) return;
    interpolate(IEL, 1, &IDOF, ISET, XP, YP, ZP, &VAL);
}

void EPAINT(int32_t IQ, float XP, float YP, float ZP, int32_t& IEL, float& VAL) {
    VAL = 0.0f;
    if (!located_element(g_epaint, XP, YP, ZP, IEL)) return;
    const int32_t g = IEGE(IEL);
    if (g < 1 || g > kMaxEGroups) return;
    const int32_t c = epar_column(EGTAB(g, kEgEname), IQ);
    if (c > 0 && c <= kEparColumns) VAL = EPAR(IEL, c);
}

} // namespace korvid::felib
