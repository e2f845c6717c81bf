// Element and mesh commands: single elements, structured meshes of curves, surfaces and
// volumes, heat exchangers between curves, mesh programs, particles and node attachment.
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "executor/geometric_model.hpp"
#include "executor/hexc_elements.hpp"
#include "executor/keyword_table.hpp"
#include "executor/mesh_bodies.hpp"
#include "executor/mesh_views.hpp"
#include "executor/plot_requests.hpp"

#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/particles.hpp"
#include "felib/mesh_check.hpp"
#include "felib/mesh_curves_surfaces.hpp"
#include "felib/mesh_volumes.hpp"
#include "felib/node_attach.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace korvid::executor {

using namespace core;
using felib::MeshStatus;

namespace {

// ---- common frame of the generator commands -----------------------------------------------

// The generator's counts are the model's only when it completed. A generator that refused or
// stopped adds nothing, and says so as a fault of the line: its own line goes to standard
// output, which the user of kvd does not see.
struct Counts {
    int32_t nd = 0, ne = 0;
};
void take(MeshStatus status, const Counts& c) {
    switch (status) {
    case MeshStatus::Completed:
        ND = c.nd;
        NE = c.ne;
        return;
    case MeshStatus::Stopped:
        // The caller that can say the mesh's size says it itself (capacity_fault).
        report_fault(fio::fmt("(' Nothing meshed: the mesh would pass the capacity of the model "
                              "(',I6,' nodes,',I6,' elements,',I7,' element nodes)')",
                              kMaxNodes, kMaxElements, kMaxConnectivity));
        return;
    case MeshStatus::Refused:
        // The items a short line left out read as 0, which is no division count.
        report_fault(" Nothing meshed: divisions (1 to 299 for linear elements, 1 to 149 for "
                     "quadratic elements) or nodes per element out of range (" +
                     std::string(cmdline::trim_right(Keyword.view())) + " has " +
                     std::to_string(ItemCount) + " items)");
        return;
    }
}

// A generator's run into the given tables from node and element counts nd and ne.
using Generate = std::function<MeshStatus(const felib::MeshTables&, int32_t nd, int32_t& nd_out,
                                          int32_t ne, int32_t& ne_out)>;

// The fault of a generator the model had no room for: the mesh is made once more into tables
// of its own, as if the model were empty, so that the fault can name the capacity it passes,
// the mesh's own size and what asked for it (`asked`: the command's items in words).
void capacity_fault(const Generate& generate, const std::string& asked) {
    constexpr int32_t kNodes = 200000, kElements = 200000, kEntries = 27 * kElements;
    std::vector<float> x(kNodes), y(kNodes), z(kNodes);
    std::vector<int32_t> ie(kEntries), le(kElements + 1, 0), me(kElements), ke(kElements);
    felib::MeshTables t;
    t.XN = x.data(), t.YN = y.data(), t.ZN = z.data();
    t.IE = ie.data(), t.LE = le.data(), t.ME = me.data(), t.KE = ke.data();
    t.max_nodes = kNodes, t.max_elements = kElements, t.max_connectivity = kEntries;
    Counts size;
    const bool known = generate(t, 0, size.nd, 0, size.ne) == MeshStatus::Completed;
    const int64_t entries = known ? le[size_t(size.ne)] : 0;
    const int64_t nd = node_total(), ne = element_total(), used = LUE(int32_t(ne) + 1);
    std::string passes;
    const auto capacity = [&](int64_t need, int64_t taken, int64_t limit, const char* noun) {
        if (!known || taken + need <= limit || !passes.empty()) return;
        passes = "the model's " + std::to_string(limit) + " " + noun + " (" +
                 std::to_string(taken) + " taken)";
    };
    capacity(size.nd, nd, kMaxNodes, "nodes");
    capacity(size.ne, ne, kMaxElements, "elements");
    capacity(entries, used, kMaxConnectivity, "element nodes");
    if (!known || passes.empty()) {
        take(MeshStatus::Stopped, {});
        return;
    }
    report_fault(" Nothing meshed: the mesh of " + asked + " needs " + std::to_string(size.nd) +
                 " nodes, " + std::to_string(size.ne) + " elements and " + std::to_string(entries) +
                 " element nodes, more than " + passes +
                 " allow; mesh it with fewer divisions or in parts");
}

// New elements ne0 + 1 .. NE receive the active groups (rc for the RC-group) and are drawn.
void give_groups(int32_t ne0, int32_t rc) {
    for (int32_t e = std::max(ne0, 0) + 1; e <= element_total(); ++e) {
        IEGE(e) = IEGACT;
        IMPE(e) = IMPACT;
        IRCE(e) = rc;
        request_plot("PLOTEL", e, 0);
    }
}

// Item range first, first + step, ... up to max(first, item `last`), step at least 1.
// visit(n) is called for each number of the range; a false return ends the walk.
template <typename Visit> void walk_item_range(int32_t last_item, int32_t step_item, Visit visit) {
    const int32_t first = item_whole(1), last = std::max(item_whole(1), item_whole(last_item));
    const int32_t step = std::max(1, item_whole(step_item));
    const int32_t count = (last - first + step) / step;
    for (int32_t i = 0; i < count; ++i)
        if (!visit(first + i * step)) return;
}

// ---- bodies --------------------------------------------------------------------------------

// E n, node 1, ..., node n: node numbers are stored as given.
void body_e(std::string_view, int32_t) {
    const int32_t n = item_whole(1);
    // At most 45 node numbers follow the count on a line.
    if (!geometry::names_in_range(1, n, 1, kMaxItems - 1, "node count", "no element is made"))
        return;
    // A node the model does not have is said; the element keeps the number as given.
    for (int32_t j = 1; j <= n; ++j)
        geometry::names_one_of(j + 1, std::abs(item_whole(j + 1)), std::min<int32_t>(ND, kMaxNodes),
                               "node");
    const int32_t ne = NE;
    if (ne < 0 || ne >= kMaxElements) {
        geometry::capacity_reached("ELEMENTS", kMaxElements);
        return;
    }
    const int32_t e = ne + 1;
    if (LUE(e) < 0 || LUE(e) + n > kMaxConnectivity) {
        geometry::capacity_reached("CONNECTIVITY", kMaxConnectivity);
        return;
    }
    NE = e;
    LUE(e + 1) = LUE(e) + n;
    for (int32_t j = 1; j <= n; ++j) IUE(LUE(e) + j) = item_whole(j + 1);
    MUE(e) = n;
    IEGE(e) = IEGACT;
    IRCE(e) = IRCACT;
    IMPE(e) = IMPACT;
    request_plot("PLOTEL", e, 0);
}

// The new elements ne0 + 1..ne as the checks take them: at most `most` nodes of each.
std::vector<felib::CheckedElement> new_elements(int32_t ne0, int32_t ne, int32_t most,
                                                bool less_inner) {
    std::vector<felib::CheckedElement> els;
    els.reserve(size_t(std::max(0, ne - ne0)));
    for (int32_t e = ne0 + 1; e <= ne; ++e) {
        felib::CheckedElement c;
        c.number = e;
        c.count = std::clamp(std::abs(MUE(e)) - (less_inner ? MUX(e) : 0), 0, most);
        for (int32_t k = 0; k < c.count; ++k) c.node[size_t(k)] = IUE(LUE(e) + k + 1);
        els.push_back(c);
    }
    return els;
}

felib::SpaceCurve space_curve(const EntityPoints& p, int32_t a, int32_t b, int32_t m) {
    felib::SpaceCurve c;
    c.n = m >= 0 ? 3 : 2;
    for (int32_t k = 0; k < c.n; ++k) {
        const int32_t i = k == 0 ? a : k == 1 ? b : m;
        c.x[k] = p.X[i], c.y[k] = p.Y[i], c.z[k] = p.Z[i];
    }
    return c;
}

// The check of a curve's new elements; the fault, or empty.
std::string curve_mesh_fault(const EntityPoints& p, int32_t np, int32_t ne0, int32_t ne,
                             int32_t nd) {
    const std::vector<felib::CheckedElement> els = new_elements(ne0, ne, 3, false);
    if (els.empty()) return {};
    return felib::check_curve_mesh(&XND(1), &YND(1), &ZND(1), nd, els,
                                   space_curve(p, 0, 1, np == 3 ? 2 : -1));
}

// MCR first, divisions, grading, nodes per element, RC-group, last, step.
void body_mcr(std::string_view, int32_t) {
    const int32_t rc = item_whole(5) >= 1 && item_whole(5) <= kMaxRcGroups ? item_whole(5) : IRCACT;
    walk_item_range(6, 7, [rc](int32_t c) {
        // The first curve out of range ends the whole command.
        if (c < 1 || c > NCR) {
            if (c == item_whole(1)) geometry::names_one_of(1, c, NCR, "curve", "nothing is meshed");
            return false;
        }
        const EntityPoints p = curve_points(c);
        request_plot("PLOTCR", c, 2);
        const int32_t ne0 = NE;
        Counts out;
        const MeshStatus status = felib::FMMCRE(
            p.X, p.Y, p.Z, NCRP(c), item_whole(2), item_value(3), item_whole(4), item_whole(4) - 2,
            felib::model_mesh_tables(), node_total(), out.nd, element_total(), out.ne);
        // The curve's elements are checked before the model takes them: a refused curve adds
        // nothing, and ends the command as a fault of its line.
        if (status == MeshStatus::Completed) {
            const std::string fault =
                curve_mesh_fault(p, NCRP(c), std::max(ne0, 0), out.ne, out.nd);
            if (!fault.empty()) {
                report_fault(" Nothing meshed: curve " + std::to_string(c) + ": " + fault);
                return false;
            }
        }
        take(status, out);
        give_groups(ne0, rc);
        return true;
    });
}

// Division count and grading of a surface's side curve, the grading inverted when the curve
// runs against the side and the grading is a ratio.
void record_side(int32_t c, bool against_when_negative, int32_t n, float q) {
    if (c == 0 || std::abs(c) > kMaxCurves) return;
    const bool against = against_when_negative ? c < 0 : c > 0;
    NCRDIV(std::abs(c)) = n;
    CRGRAD(std::abs(c)) = (q > 0.0f && against) ? 1.0f / q : q;
}

// Whether the surface lies in a plane z = const and its points circle clockwise there (the
// boundary polygon: corners with the side midpoints between them).
bool clockwise_in_plane(const EntityPoints& p, int32_t kind) {
    static constexpr int8_t kQuad8[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    static constexpr int8_t kTri6[6] = {0, 3, 1, 4, 2, 5};
    static constexpr int8_t kInOrder[4] = {0, 1, 2, 3};
    const int8_t* order = kind == 8 ? kQuad8 : kind == 6 ? kTri6 : kInOrder;
    float zmin = p.Z[0], zmax = p.Z[0], xmin = p.X[0], xmax = p.X[0], ymin = p.Y[0], ymax = p.Y[0];
    for (int32_t k = 1; k < kind; ++k) {
        zmin = std::min(zmin, p.Z[k]), zmax = std::max(zmax, p.Z[k]);
        xmin = std::min(xmin, p.X[k]), xmax = std::max(xmax, p.X[k]);
        ymin = std::min(ymin, p.Y[k]), ymax = std::max(ymax, p.Y[k]);
    }
    if (zmax - zmin > 1.0e-6f * std::max(xmax - xmin, ymax - ymin)) return false;
    double twice_area = 0.0;
    for (int32_t k = 0; k < kind; ++k) {
        const int32_t a = order[k], b = order[(k + 1) % kind];
        twice_area += double(p.X[a]) * p.Y[b] - double(p.X[b]) * p.Y[a];
    }
    return twice_area < 0.0;
}

// The same surface with its points in the other circulation: P1 stays, the sides through it
// change places (so do their division counts and gradings, which keep their directions).
EntityPoints reversed(const EntityPoints& p, int32_t kind) {
    static constexpr int8_t kQuad[8] = {0, 3, 2, 1, 7, 6, 5, 4};
    static constexpr int8_t kTri[6] = {0, 2, 1, 5, 4, 3};
    const int8_t* from = kind == 4 || kind == 8 ? kQuad : kTri;
    EntityPoints r = p;
    for (int32_t k = 0; k < kind; ++k) {
        r.X[k] = p.X[from[k]], r.Y[k] = p.Y[from[k]], r.Z[k] = p.Z[from[k]];
    }
    return r;
}

// The plane surface's boundary: its sides, each straight or through its middle point.
felib::PlaneRegion surface_region(const EntityPoints& p, int32_t kind) {
    const bool tri = kind == 3 || kind == 6;
    const int32_t corners = tri ? 3 : 4;
    const bool curved = kind == 6 || kind == 8;
    std::vector<felib::RegionCurve> cs;
    for (int32_t k = 0; k < corners; ++k) {
        felib::RegionCurve c;
        const int32_t a = k, b = (k + 1) % corners, m = corners + k;
        c.n = curved ? 3 : 2;
        c.x[0] = p.X[a], c.y[0] = p.Y[a], c.x[1] = p.X[b], c.y[1] = p.Y[b];
        if (curved) c.x[2] = p.X[m], c.y[2] = p.Y[m];
        cs.push_back(c);
    }
    felib::PlaneRegion r;
    r.contours.push_back(std::move(cs));
    return r;
}

// A surface's mesh of nodes only: refused, since the nodes would belong to no element.
std::string no_elements(int32_t nnode, int32_t ninner) {
    return " ERROR: nothing meshed: " + std::to_string(nnode) + " nodes per element with " +
           std::to_string(ninner) +
           " inner make no element; give 3, 4, 6 or 8 nodes besides the inner ones";
}

// A check's fault that already says its cause needs no advice about the surface's shape.
bool gives_its_cause(const std::string& fault) {
    for (const char* cause : {"beyond the quarters of their sides", "too thin for single precision",
                              "; mesh coarser"})
        if (fault.find(cause) != std::string::npos) return true;
    return false;
}

// The end-of-mesh check of a plane surface's new elements ne0 + 1..ne over nodes 1..nd; the
// fault with what to do, or empty.
std::string surface_mesh_fault(const EntityPoints& p, int32_t kind, int32_t ne0, int32_t ne,
                               int32_t nd, int32_t nnode, int32_t ninner, float grading) {
    std::vector<felib::CheckedElement> els;
    els.reserve(size_t(std::max(0, ne - ne0)));
    for (int32_t e = ne0 + 1; e <= ne; ++e) {
        felib::CheckedElement c;
        c.number = e;
        c.count = std::clamp(std::abs(MUE(e)) - MUX(e), 0, 9);
        for (int32_t k = 0; k < c.count; ++k) c.node[size_t(k)] = IUE(LUE(e) + k + 1);
        els.push_back(c);
    }
    // A node form that makes no element (5 or 7 boundary nodes) would leave nodes of no element.
    if (els.empty()) return no_elements(nnode, ninner);
    const std::string fault =
        felib::check_plane_mesh(&XND(1), &YND(1), nd, els, surface_region(p, kind));
    if (fault.empty()) return {};
    const bool tri = kind == 3 || kind == 6;
    const char* advice = nnode < 0 ? "the crossed pattern does not cover the surface: use 3 or "
                                     "6 nodes per element"
                         : tri && grading != 1.0f && grading != 0.0f
                             ? "a triangular surface is meshed with grading 1 only: grade a "
                               "quadrilateral surface instead"
                             : "the surface's shape cannot be mapped: split it into convex "
                               "surfaces, or move its middle points";
    return " ERROR: nothing meshed: " + fault + (gives_its_cause(fault) ? "" : "; " + std::string(advice));
}

// The check of a surface out of a plane; the fault with what to do, or empty.
std::string space_surface_mesh_fault(const EntityPoints& p, int32_t kind, int32_t ne0, int32_t ne,
                                     int32_t nd, int32_t nnode, int32_t ninner) {
    const std::vector<felib::CheckedElement> els = new_elements(ne0, ne, 9, true);
    if (els.empty()) return no_elements(nnode, ninner);
    const int32_t corners = kind == 3 || kind == 6 ? 3 : 4;
    std::vector<felib::SpaceCurve> sides;
    for (int32_t k = 0; k < corners; ++k)
        sides.push_back(space_curve(p, k, (k + 1) % corners, kind > 4 ? corners + k : -1));
    const std::string fault =
        felib::check_space_surface_mesh(&XND(1), &YND(1), &ZND(1), nd, els, sides);
    if (fault.empty()) return {};
    return " ERROR: nothing meshed: " + fault +
           (gives_its_cause(fault)
                ? ""
                : "; the surface's shape cannot be mapped: split it, or move its middle points");
}

// MSF surface, then N1, N2, Q1, Q2, nodes, inner nodes (quadrilaterals) or N, Q, nodes, inner
// nodes (triangles). The generators make elements that circle as the surface's points do; a
// plane surface made clockwise (points given so, or two curves joined the other way) is meshed
// in the other circulation, since the plane elements of a model must all have positive area.
void body_msf(std::string_view, int32_t) {
    const int32_t s = item_whole(1);
    if (!geometry::names_one_of(1, s, std::min<int32_t>(NSF, kMaxSurfaces), "surface",
                                "nothing is meshed"))
        return;
    const EntityPoints p = surface_points(s);
    request_plot("PLOTSF", s, 1);
    const int32_t ne0 = NE;
    int32_t side[4] = {0, 0, 0, 0};
    SFCRID(s, side[0], side[1], side[2], side[3]);
    const int32_t kind = NSFP(s);
    const bool known = kind == 3 || kind == 4 || kind == 6 || kind == 8;
    const bool turn = known && clockwise_in_plane(p, kind);
    const EntityPoints g = turn ? reversed(p, kind) : p;
    // A plane surface's mesh is checked before the model takes it: a refused one adds nothing.
    const bool plane = turn || (known && clockwise_in_plane(reversed(p, kind), kind));
    Counts out;
    Generate again;
    std::string asked;
    // False when the mesh was refused by the check (then nothing is recorded either).
    const auto take_checked = [&](MeshStatus status, int32_t nnode, int32_t ninner, float grading) {
        if (status == MeshStatus::Stopped && again) {
            capacity_fault(again, asked);
            return false;
        }
        if (status == MeshStatus::Completed) {
            const std::string fault =
                plane
                    ? surface_mesh_fault(g, kind, std::max(ne0, 0), out.ne, out.nd, nnode, ninner,
                                         grading)
                    : space_surface_mesh_fault(g, kind, std::max(ne0, 0), out.ne, out.nd, nnode,
                                               ninner);
            if (!fault.empty()) {
                report_fault(fault);
                return false;
            }
        }
        take(status, out);
        return true;
    };
    if (kind == 4 || kind == 8) {
        const int32_t n1 = item_whole(2), n2 = item_whole(3);
        const float q1 = item_value(4), q2 = item_value(5);
        const int32_t nnode = item_whole(6), ninner = item_whole(7);
        again = [&](const felib::MeshTables& t, int32_t nd, int32_t& ndo, int32_t ne,
                    int32_t& neo) {
            return felib::FMMSFE(g.X, g.Y, g.Z, kind, turn ? n2 : n1, turn ? n1 : n2,
                                 turn ? q2 : q1, turn ? q1 : q2, nnode, ninner, t, nd, ndo, ne,
                                 neo);
        };
        asked = "surface " + std::to_string(s) + " in " + std::to_string(n1) + " x " +
                std::to_string(n2) + " divisions of " + std::to_string(nnode) + "-node elements";
        if (!take_checked(
                again(felib::model_mesh_tables(), node_total(), out.nd, element_total(), out.ne),
                nnode, ninner, 1.0f))
            return;
        record_side(side[0], true, n1, q1);
        record_side(side[1], true, n2, q2);
        record_side(side[2], false, n1, q1);
        record_side(side[3], false, n2, q2);
    } else if (kind == 3 || kind == 6) {
        const int32_t n = item_whole(2);
        const float q = item_value(3);
        const int32_t nnode = item_whole(4), ninner = item_whole(5);
        again = [&](const felib::MeshTables& t, int32_t nd, int32_t& ndo, int32_t ne,
                    int32_t& neo) {
            return felib::FMMSFTE(g.X, g.Y, g.Z, kind, n, q, nnode, ninner, t, nd, ndo, ne, neo);
        };
        asked = "surface " + std::to_string(s) + " in " + std::to_string(n) + " divisions of " +
                std::to_string(nnode) + "-node elements";
        if (!take_checked(
                again(felib::model_mesh_tables(), node_total(), out.nd, element_total(), out.ne),
                nnode, ninner, q))
            return;
        for (int k = 0; k < 3; ++k) record_side(side[k], true, n, q);
    }
    give_groups(ne0, IRCACT);
}

// MVL first, NX, NY, NZ, QX, QY, QZ, nodes per element, last, step, inner nodes.
void body_mvl(std::string_view, int32_t) {
    walk_item_range(9, 10, [](int32_t v) {
        // A volume out of range is skipped.
        if (v < 1 || v > NVL) {
            if (v == item_whole(1)) geometry::names_one_of(1, v, NVL, "volume", "it is skipped");
            return true;
        }
        const EntityPoints p = volume_points(v);
        request_plot("PLOTVL", v, 1);
        const int32_t ne0 = NE;
        const int32_t kind = NVLP(v);
        if (kind == 8 || kind == 20) {
            // The tetrahedral generator takes 8 nodes per element: 4 corners, 4 inner nodes.
            const bool tetrahedra = item_whole(11) == 4 || item_whole(8) == 4;
            const auto generator = tetrahedra ? felib::FMM4VL : felib::FMMVLE;
            Counts out;
            const Generate again = [&](const felib::MeshTables& t, int32_t nd, int32_t& ndo,
                                       int32_t ne, int32_t& neo) {
                return generator(p.X, p.Y, p.Z, kind, item_whole(2), item_whole(3), item_whole(4),
                                 item_value(5), item_value(6), item_value(7), item_whole(8), item_whole(11), t,
                                 nd, ndo, ne, neo);
            };
            const MeshStatus status =
                again(felib::model_mesh_tables(), node_total(), out.nd, element_total(), out.ne);
            if (status == MeshStatus::Stopped) {
                capacity_fault(again, "volume " + std::to_string(v) + " in " +
                                          std::to_string(item_whole(2)) + " x " +
                                          std::to_string(item_whole(3)) + " x " +
                                          std::to_string(item_whole(4)) + " divisions of " +
                                          std::to_string(item_whole(8)) + "-node elements");
                return true;
            }
            // A volume whose elements are flat or turned over adds nothing and ends the command
            // as a fault of its line.
            if (status == MeshStatus::Completed) {
                const std::vector<felib::CheckedElement> els =
                    new_elements(std::max(ne0, 0), out.ne, 9, false);
                const std::string fault = els.empty()
                                              ? std::string()
                                              : felib::check_volume_mesh(&XND(1), &YND(1), &ZND(1),
                                                                         out.nd, els, tetrahedra);
                if (!fault.empty()) {
                    report_fault(" Nothing meshed: volume " + std::to_string(v) + ": " + fault +
                                 "; move its points so that it does not fold");
                    return false;
                }
            }
            take(status, out);
        }
        give_groups(ne0, IRCACT);
        return true;
    });
}

bool curve_exists(int32_t c) { return c >= 1 && c <= NCR; }

// Whether curve items 1 and 2 name curves and the E-group items (a number above the table; 0
// is the generators' own refusal) name E-groups; said when not.
bool curves_and_groups(std::initializer_list<int32_t> egroup_items) {
    const int32_t curves = std::min<int32_t>(NCR, kMaxCurves);
    bool named = geometry::names_one_of(1, item_whole(1), curves, "curve", "nothing is made");
    named = geometry::names_one_of(2, item_whole(2), curves, "curve", "nothing is made") && named;
    for (int32_t k : egroup_items)
        if (item_whole(k) > kMaxEGroups)
            named = geometry::names_in_range(k, item_whole(k), 1, kMaxEGroups, "E-group",
                                             "nothing is made") &&
                    named;
    return named;
}

void draw_new(int32_t ne0) {
    for (int32_t e = std::max(ne0, 0) + 1; e <= element_total(); ++e) request_plot("PLOTEL", e, 0);
}

// MCR2 C1, C2, N, MP1, MP2, RC1, RC2, RCX, EGP, EGX.
void body_mcr2(std::string_view, int32_t) {
    const int32_t ne0 = NE;
    if (!curve_exists(item_whole(1)) || !curve_exists(item_whole(2)))
        message(kMsgInfo, "Error in CR-number");
    if (!curves_and_groups({9, 10})) return;
    FTMCR2(item_whole(1), item_whole(2), item_whole(3), item_whole(6), item_whole(7), item_whole(4), item_whole(5),
           item_whole(8), item_whole(9), item_whole(10));
    draw_new(ne0);
}

// MCR4 C1, C2, RCX, EGX.
void body_mcr4(std::string_view, int32_t) {
    const int32_t ne0 = NE;
    if (!curves_and_groups({4})) return;
    FTMHEX(item_whole(1), item_whole(2), item_whole(4), item_whole(3));
    draw_new(ne0);
}

// MCT, MPT, MND, MRG: the items travel to the mesh program inside the model.
void body_mct(std::string_view, int32_t) { cmdline::MOBREX(); }

// Particles at points first, first + step, ... up to last: the points must be the model's.
void body_ppt(std::string_view, int32_t) {
    const int32_t points = std::min<int32_t>(NPT, kMaxPoints);
    if (!geometry::names_one_of(1, item_whole(1), points, "point", "no particle is made") ||
        !geometry::names_one_of(2, item_whole(2), points, "point", "no particle is made"))
        return;
    PARGEN1(item_whole(1), item_whole(2), item_whole(3));
}

// Particles first .. last as numbered before the command: from the highest down, since each
// deletion closes its gap.
void body_pardel(std::string_view, int32_t) {
    const int32_t particles = std::clamp<int32_t>(NPARTE, 0, kMaxElements);
    if (!geometry::names_range(1, particles, "particle", "nothing is deleted")) return;
    const int32_t first = std::max(item_whole(1), 1);
    for (int32_t k = std::min<int32_t>(item_whole(2), NPARTE); k >= first; --k) PARDEL(k);
}

void body_attach(std::string_view, int32_t) {
    geometry::names_one_of(1, item_whole(1), std::min<int32_t>(NCR, kMaxCurves), "curve",
                           "no node is moved");
    felib::ATTACH(item_whole(1), item_value(2));
}

} // namespace

void install_mesh_command_bodies() {
    set_body(Body::E, body_e);
    set_body(Body::MCR, body_mcr);
    set_body(Body::MSF, body_msf);
    set_body(Body::MVL, body_mvl);
    set_body(Body::MCR2, body_mcr2);
    set_body(Body::MCR4, body_mcr4);
    set_body(Body::MCT, body_mct);
    set_body(Body::PPT, body_ppt);
    set_body(Body::PARDEL, body_pardel);
    set_body(Body::ATTACH, body_attach);
}

} // namespace korvid::executor
