// The end-of-mesh check: fans of generated polygons and quarter discs pass, and each kind of
// fault (flat, turned over, overlapping, a notch, a middle node on the chord) is named.
#include "felib/mesh_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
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
