// The end-of-mesh check: fans of generated polygons and quarter discs pass, and each kind of
// fault (flat, turned over, overlapping, a notch, a middle node on the chord) is named.
#include "felib/mesh_check.hpp"
#include "felib/mesh_curves_surfaces.hpp"
#include "felib/mesh_volumes.hpp"
#include "mesh_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using korvid::felib::check_plane_mesh;
using korvid::felib::CheckedElement;
using korvid::felib::PlaneRegion;
using korvid::felib::RegionCurve;

struct Mesh {
    std::vector<float> x, y;
    std::vector<CheckedElement> e;
    int32_t node(double px, double py) {
        x.push_back(float(px)), y.push_back(float(py));
        return int32_t(x.size());
    }
    void element(std::initializer_list<int32_t> nodes) {
        CheckedElement c;
        c.number = int32_t(e.size()) + 1;
        c.count = int32_t(nodes.size());
        int32_t k = 0;
        for (int32_t n : nodes) c.node[size_t(k++)] = n;
        e.push_back(c);
    }
    std::string check(const PlaneRegion& r) const {
        return check_plane_mesh(x.data(), y.data(), int32_t(x.size()), e, r);
    }
};

RegionCurve line(double ax, double ay, double bx, double by) {
    RegionCurve c;
    c.x[0] = ax, c.y[0] = ay, c.x[1] = bx, c.y[1] = by;
    return c;
}

PlaneRegion polygon(const std::vector<std::pair<double, double>>& p) {
    PlaneRegion r;
    r.contours.emplace_back();
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        r.contours[0].push_back(line(a.first, a.second, b.first, b.second));
    }
    return r;
}

// A star-shaped polygon about its centre, fanned into 3-node triangles (and into 6-node ones
// with their middle nodes at the sides' middles), at a scale and offset: every such mesh is
// whole, at 1E-5 as at 1E5 from the origin.
TEST(MeshCheck, FansOfGeneratedStarsPass) {
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> u(0.3, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 3 + trial % 9;
        const double scale = trial % 3 == 0 ? 1e-5 : trial % 3 == 1 ? 1.0 : 1e5;
        const double off = trial % 4 == 0 ? 100 * scale : 0;
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n, r = u(rng) * scale;
            p.push_back({off + r * std::cos(a), off + r * std::sin(a)});
        }
        for (int order : {3, 6}) {
            Mesh m;
            const int32_t c = m.node(off, off);
            std::vector<int32_t> rim;
            for (const auto& q : p) rim.push_back(m.node(q.first, q.second));
            std::vector<int32_t> spoke, side;
            for (int k = 0; k < n; ++k) {
                spoke.push_back(
                    m.node((off + p[size_t(k)].first) / 2, (off + p[size_t(k)].second) / 2));
                const auto& a = p[size_t(k)];
                const auto& b = p[size_t((k + 1) % n)];
                side.push_back(m.node((a.first + b.first) / 2, (a.second + b.second) / 2));
            }
            for (int k = 0; k < n; ++k) {
                const int32_t a = rim[size_t(k)], b = rim[size_t((k + 1) % n)];
                if (order == 3)
                    m.element({c, a, b});
                else
                    m.element(
                        {c, a, b, spoke[size_t(k)], side[size_t(k)], spoke[size_t((k + 1) % n)]});
            }
            EXPECT_EQ(m.check(polygon(p)), "") << "trial " << trial << " order " << order;
        }
    }
}

// The unit square as two triangles with one fault each; the message names the fault.
TEST(MeshCheck, EachFaultIsNamed) {
    const PlaneRegion square = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> nodes;
        std::vector<std::vector<int32_t>> elements;
        const char* said;
    };
    const Case cases[] = {
        {"whole", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3}, {1, 3, 4}}, ""},
        {"quadrilateral", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3, 4}}, ""},
        {"turned over", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 3, 2}, {1, 3, 4}}, "turned over"},
        {"flat",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}},
         {{1, 5, 2}, {1, 2, 3}, {1, 3, 4}},
         "flat"},
        {"a notch", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3}}, "leaves part of the region out"},
        {"overlap",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{1, 2, 3}, {1, 3, 4}, {1, 2, 3}},
         "3 elements"},
        {"a node inside",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.4, 0.5}},
         {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}},
         "does not lie on the region's boundary"},
    };
    for (const Case& c : cases) {
        Mesh m;
        for (const auto& [x, y] : c.nodes) m.node(x, y);
        for (const auto& e : c.elements) {
            CheckedElement k;
            k.number = int32_t(m.e.size()) + 1;
            k.count = int32_t(e.size());
            for (size_t j = 0; j < e.size(); ++j) k.node[j] = e[j];
            m.e.push_back(k);
        }
        const std::string said = m.check(square);
        if (*c.said == 0)
            EXPECT_EQ(said, "") << c.what;
        else
            EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
}

// A quarter disc of radius R bounded by two radii and a 3-point arc, as one 6-node triangle
// per sector: with the arc's middle nodes on the arc the mesh passes and its area is the
// parabola-bounded region's; with them on the chord the check names the node off the curve.
// With 3-node sectors the chords' cut-off is allowed for, and the region's area is the exact
// area inside the parabola (the closed form of a parabolic segment, 2/3 of chord times sagitta).
TEST(MeshCheck, MiddleNodesOnTheArcAndChordsAllowedFor) {
    const double R = 2.0, h = R / std::sqrt(2.0);
    PlaneRegion r;
    r.contours.emplace_back();
    r.contours[0].push_back(line(0, 0, R, 0));
    RegionCurve arc;
    arc.n = 3;
    arc.x[0] = R, arc.y[0] = 0, arc.x[1] = 0, arc.y[1] = R, arc.x[2] = h, arc.y[2] = h;
    // Given end to start, as a contour may hold it.
    r.contours[0].push_back(line(0, R, 0, 0));
    r.contours[0].push_back(arc);
    // The parabola through the arc's points cuts 2/3 chord x sagitta beyond the chord.
    const double chord = R * std::sqrt(2.0), sag = h - R / 2;
    EXPECT_NEAR(r.area(), R * R / 2 + 2.0 / 3 * chord * std::sqrt(2.0) * sag, 1e-12);
    for (int sectors : {2, 4, 8}) {
        for (bool on_arc : {true, false}) {
            Mesh m;
            const int32_t c = m.node(0, 0);
            std::vector<int32_t> rim, spoke, side;
            for (int k = 0; k <= sectors; ++k) {
                const double u = double(k) / sectors;
                rim.push_back(m.node(arc.px(u), arc.py(u)));
                spoke.push_back(m.node(arc.px(u) / 2, arc.py(u) / 2));
            }
            for (int k = 0; k < sectors; ++k) {
                const double u = (k + 0.5) / sectors;
                const double mx =
                    on_arc ? arc.px(u)
                           : (arc.px(double(k) / sectors) + arc.px(double(k + 1) / sectors)) / 2;
                const double my =
                    on_arc ? arc.py(u)
                           : (arc.py(double(k) / sectors) + arc.py(double(k + 1) / sectors)) / 2;
                side.push_back(m.node(mx, my));
            }
            for (int k = 0; k < sectors; ++k)
                m.element({c, rim[size_t(k)], rim[size_t(k + 1)], spoke[size_t(k)], side[size_t(k)],
                           spoke[size_t(k + 1)]});
            const std::string said = m.check(r);
            if (on_arc)
                EXPECT_EQ(said, "") << sectors;
            else
                EXPECT_NE(said.find("off the boundary curve"), std::string::npos) << said;
        }
        Mesh lin;
        const int32_t c = lin.node(0, 0);
        std::vector<int32_t> rim;
        for (int k = 0; k <= sectors; ++k)
            rim.push_back(lin.node(arc.px(double(k) / sectors), arc.py(double(k) / sectors)));
        for (int k = 0; k < sectors; ++k) lin.element({c, rim[size_t(k)], rim[size_t(k + 1)]});
        EXPECT_EQ(lin.check(r), "") << sectors;
    }
}

} // namespace

// ---- curves and surfaces out of a plane --------------------------------------------------------

namespace {

using korvid::felib::SpaceCurve;

// The elements the generator appended, as the checks take them (at most `most` nodes each).
std::vector<CheckedElement> appended(const korvid::felib::testing::Tables& t, int32_t ne,
                                     int32_t most) {
    std::vector<CheckedElement> els;
    for (int32_t e = 1; e <= ne; ++e) {
        const std::vector<int32_t> n = t.nodes(e);
        CheckedElement c;
        c.number = e;
        c.count = std::min<int32_t>(int32_t(n.size()), most);
        for (int32_t k = 0; k < c.count; ++k) c.node[size_t(k)] = n[size_t(k)];
        els.push_back(c);
    }
    return els;
}

SpaceCurve space(const float* x, const float* y, const float* z, int32_t a, int32_t b, int32_t m) {
    SpaceCurve c;
    c.n = m >= 0 ? 3 : 2;
    for (int32_t k = 0; k < c.n; ++k) {
        const int32_t i = k == 0 ? a : k == 1 ? b : m;
        c.x[k] = x[i], c.y[k] = y[i], c.z[k] = z[i];
    }
    return c;
}

} // namespace

// Generated space curves, straight and bent, at 1E-5 to 1E5 and far from the origin, graded,
// meshed with 2- and 3-node elements: every mesh passes, and each fault made in it (ends that
// coincide, a node moved off the curve) is named.
TEST(CurveMeshCheck, GeneratedCurvesPassAndFaultsAreNamed) {
    using namespace korvid::felib;
    std::mt19937 rng(4401);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 24; ++trial) {
        const double scale = std::pow(10.0, 5 * u(rng)), off = 10 * scale;
        const int32_t np = trial % 2 ? 3 : 2;
        float x[3], y[3], z[3];
        for (int k = 0; k < 3; ++k)
            x[k] = float(off + scale * u(rng)), y[k] = float(scale * u(rng)),
            z[k] = float(scale * u(rng));
        // A middle point near the chord's middle, so that the parabola does not fold back.
        x[2] = (x[0] + x[1]) / 2 + float(0.2 * scale * u(rng));
        y[2] = (y[0] + y[1]) / 2 + float(0.2 * scale * u(rng));
        const int32_t nnode = trial % 4 < 2 ? 2 : 3, nx = 1 + int32_t(trial * 5 % 40);
        const float q = trial % 3 == 0 ? 1.0f : float(std::exp(u(rng)));
        korvid::felib::testing::Tables t;
        int32_t nd = 0, ne = 0;
        ASSERT_EQ(FMMCRE(x, y, z, np, nx, q, nnode, nnode - 2, t.view(), 0, nd, 0, ne),
                  MeshStatus::Completed);
        const SpaceCurve c = space(x, y, z, 0, 1, np == 3 ? 2 : -1);
        const std::vector<CheckedElement> els = appended(t, ne, 3);
        EXPECT_EQ(check_curve_mesh(t.x.data(), t.y.data(), t.z.data(), nd, els, c), "")
            << "trial " << trial;
        // An element whose ends coincide.
        std::vector<CheckedElement> flat = els;
        flat.back().node[1] = flat.back().node[0];
        EXPECT_NE(
            check_curve_mesh(t.x.data(), t.y.data(), t.z.data(), nd, flat, c).find("has no length"),
            std::string::npos)
            << "trial " << trial;
        // A node moved a hundredth of the curve's extent off it, across the curve.
        std::vector<float> moved = t.z;
        moved[size_t(els[0].node[size_t(nnode - 1)] - 1)] += float(0.01 * scale + 1e-3 * off);
        EXPECT_NE(check_curve_mesh(t.x.data(), t.y.data(), moved.data(), nd, els, c)
                      .find("off its curve"),
                  std::string::npos)
            << "trial " << trial;
    }
}

// Generated surfaces out of a plane (twisted quadrilaterals of 4 and 8 points, bent triangles
// of 6), meshed by the generators with 3-, 4-, 6- and 8-node elements: every mesh passes; an
// element collapsed to a line and a boundary node moved off the surface's edges are named.
TEST(SpaceSurfaceMeshCheck, GeneratedSurfacesPassAndFaultsAreNamed) {
    using namespace korvid::felib;
    std::mt19937 rng(4402);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 20; ++trial) {
        const bool tri = trial % 4 == 3;
        const double scale = std::pow(10.0, 10 * u(rng) - 5);
        const int32_t nps = tri ? (trial % 2 ? 6 : 3) : (trial % 2 ? 8 : 4);
        const int32_t corners = tri ? 3 : 4;
        double cx[4][3] = {{0, 0, 0}, {1, 0, 0.3}, {1, 1, 0}, {0, 1, 0.3}};
        if (tri) cx[2][0] = 0.3, cx[2][2] = -0.4;
        float x[8], y[8], z[8];
        for (int32_t k = 0; k < corners; ++k)
            x[k] = float(scale * (cx[k][0] + 0.1 * u(rng))),
            y[k] = float(scale * (cx[k][1] + 0.1 * u(rng))),
            z[k] = float(scale * (cx[k][2] + 0.1 * u(rng)));
        for (int32_t k = 0; k < corners; ++k) {
            const int32_t a = k, b = (k + 1) % corners;
            x[corners + k] = (x[a] + x[b]) / 2 + float(0.05 * scale * (u(rng) - 0.5));
            y[corners + k] = (y[a] + y[b]) / 2 + float(0.05 * scale * (u(rng) - 0.5));
            z[corners + k] = (z[a] + z[b]) / 2 + float(0.2 * scale * (u(rng) - 0.5));
        }
        const int32_t orders[4][2] = {{3, 6}, {4, 8}, {6, 3}, {8, 4}};
        int32_t nnode = orders[trial % 4][trial / 4 % 2];
        if (tri && nnode > 6) nnode = 6;
        if (tri && nnode == 4) nnode = 3;
        korvid::felib::testing::Tables t;
        int32_t nd = 0, ne = 0;
        const MeshStatus done =
            tri ? FMMSFTE(x, y, z, nps, 3 + trial % 5, 1, nnode, 0, t.view(), 0, nd, 0, ne)
                : FMMSFE(x, y, z, nps, 3 + trial % 5, 2 + trial % 3, 1.2f, 0.9f, nnode, 0, t.view(),
                         0, nd, 0, ne);
        ASSERT_EQ(done, MeshStatus::Completed) << "trial " << trial;
        std::vector<SpaceCurve> sides;
        for (int32_t k = 0; k < corners; ++k)
            sides.push_back(space(x, y, z, k, (k + 1) % corners, nps > 4 ? corners + k : -1));
        const std::vector<CheckedElement> els = appended(t, ne, 9);
        EXPECT_EQ(check_space_surface_mesh(t.x.data(), t.y.data(), t.z.data(), nd, els, sides), "")
            << "trial " << trial << ", " << nnode << " nodes";
        // The first element's third corner put on its first: no area.
        std::vector<float> fx = t.x, fy = t.y, fz = t.z;
        const int32_t a = els[0].node[0] - 1, c = els[0].node[2] - 1;
        fx[size_t(c)] = fx[size_t(a)], fy[size_t(c)] = fy[size_t(a)], fz[size_t(c)] = fz[size_t(a)];
        if (corners == 4 || els[0].count == 4) {
            const int32_t d = els[0].node[1] - 1;
            fx[size_t(d)] = fx[size_t(a)], fy[size_t(d)] = fy[size_t(a)],
            fz[size_t(d)] = fz[size_t(a)];
        }
        const std::string flat =
            check_space_surface_mesh(fx.data(), fy.data(), fz.data(), nd, els, sides);
        EXPECT_NE(flat.find("element 1 is flat"), std::string::npos)
            << "trial " << trial << ": " << flat;
        // A corner of the first element (on the surface's edge at P1) lifted off the surface.
        std::vector<float> lz = t.z;
        lz[size_t(a)] += float(0.05 * scale);
        EXPECT_NE(check_space_surface_mesh(t.x.data(), t.y.data(), lz.data(), nd, els, sides)
                      .find("does not lie on an edge of the surface"),
                  std::string::npos)
            << "trial " << trial;
    }
}

// Generated volumes (distorted boxes of 8 points, of 20 with bent edges, at 1E-5 to 1E5, some
// given mirrored) meshed into 8- and 20-node bricks and into tetrahedra: every mesh passes; a
// corner pushed through its element is named as turned over.
TEST(VolumeMeshCheck, GeneratedVolumesPassAndAFoldedElementIsNamed) {
    using namespace korvid::felib;
    std::mt19937 rng(4403);
    std::uniform_real_distribution<double> u(0, 1);
    static constexpr double kCube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    static constexpr int32_t kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int trial = 0; trial < 18; ++trial) {
        const double scale = std::pow(10.0, 10 * u(rng) - 5);
        const bool mirrored = trial % 5 == 2;
        const int32_t npv = trial % 2 ? 20 : 8;
        float x[20], y[20], z[20];
        for (int32_t k = 0; k < 8; ++k) {
            x[k] = float(scale * ((mirrored ? -1 : 1) * kCube[k][0] + 0.15 * u(rng)));
            y[k] = float(scale * (kCube[k][1] + 0.15 * u(rng)));
            z[k] = float(scale * (kCube[k][2] + 0.15 * u(rng)));
        }
        for (int32_t k = 0; k < 12; ++k) {
            const int32_t a = kEdges[k][0], b = kEdges[k][1];
            x[8 + k] = (x[a] + x[b]) / 2 + float(0.04 * scale * (u(rng) - 0.5));
            y[8 + k] = (y[a] + y[b]) / 2 + float(0.04 * scale * (u(rng) - 0.5));
            z[8 + k] = (z[a] + z[b]) / 2 + float(0.04 * scale * (u(rng) - 0.5));
        }
        const bool tetra = trial % 3 == 1;
        const int32_t nnode = tetra ? 8 : trial % 3 == 0 ? 8 : 20;
        korvid::felib::testing::Tables t(20000, 20000, 200000);
        int32_t nd = 0, ne = 0;
        const auto mesher = tetra ? FMM4VL : FMMVLE;
        ASSERT_EQ(mesher(x, y, z, npv, 2 + trial % 3, 3, 2, 1.1f, 1, 0.8f, nnode, 0, t.view(), 0,
                         nd, 0, ne),
                  MeshStatus::Completed)
            << "trial " << trial;
        const std::vector<CheckedElement> els = appended(t, ne, 9);
        EXPECT_EQ(check_volume_mesh(t.x.data(), t.y.data(), t.z.data(), nd, els, tetra), "")
            << "trial " << trial << ", " << nnode << " nodes" << (tetra ? " tetrahedra" : "");
        // The first element's first corner pushed through to the far side of its second and
        // fourth corners' mid-point, past the element.
        std::vector<float> fx = t.x, fy = t.y, fz = t.z;
        const int32_t a = els[0].node[0] - 1, far = els[0].node[tetra ? 3 : 6] - 1;
        fx[size_t(a)] = 2 * fx[size_t(far)] - fx[size_t(a)];
        fy[size_t(a)] = 2 * fy[size_t(far)] - fy[size_t(a)];
        fz[size_t(a)] = 2 * fz[size_t(far)] - fz[size_t(a)];
        const std::string folded =
            check_volume_mesh(fx.data(), fy.data(), fz.data(), nd, els, tetra);
        EXPECT_NE(folded.find("element 1 is turned over"), std::string::npos)
            << "trial " << trial << ": " << folded;
    }
}

// Grids of quadrilaterals with copies of some of their elements laid over them: the check names a
// side used more than twice with the number of elements that use it, counted here from the
// elements themselves, or two elements on the same side of a side.
TEST(MeshCheck, ASideOfManyElementsIsNamedWithItsCount) {
    std::mt19937 rng(71);
    for (int trial = 0; trial < 60; ++trial) {
        const int nx = 1 + int(rng() % 7), ny = 1 + int(rng() % 7);
        Mesh m;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) m.node(double(i) / nx, double(j) / ny);
        const auto at = [nx](int i, int j) { return int32_t(j * (nx + 1) + i + 1); };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                m.element({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        const size_t grid = m.e.size();
        for (int copies = 1 + int(rng() % 4); copies > 0; --copies) {
            CheckedElement c = m.e[rng() % grid];
            c.number = int32_t(m.e.size()) + 1;
            m.e.push_back(c);
        }
        const std::string said = m.check(polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        int a = 0, b = 0, n = 0;
        if (std::sscanf(said.c_str(), "the side of nodes %d and %d is used by %d elements", &a, &b,
                        &n) == 3) {
            int uses = 0;
            for (const CheckedElement& e : m.e)
                for (int k = 0; k < 4; ++k) {
                    const int32_t p = e.node[size_t(k)], q = e.node[size_t((k + 1) % 4)];
                    uses += (p == a && q == b) || (p == b && q == a);
                }
            EXPECT_GT(n, 2) << said;
            EXPECT_EQ(n, uses) << said;
        } else {
            EXPECT_NE(said.find("lie on the same side of their side"), std::string::npos) << said;
        }
    }
}
