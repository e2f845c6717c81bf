// Generated regions on the user's road: stars, combs with narrow slots, holes, discs and rings
// of 3-point arcs, slivers, at 1E-5 and 1E5, their curves reversed and shuffled, meshed in kvd
// by MRG, MCT and MSF with 3-, 6- and 8-node elements. Each mesh is judged from the files
// WRITE makes (area, shared sides, boundary nodes on the curves, Jacobians) and by the patch
// test: T = a + bx + cy held on every boundary curve comes back at every node.
#include "../read_model_file.hpp"
#include "kvd_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string number(double v) {
    std::ostringstream o;
    o.precision(10);
    o << v;
    return o.str();
}

// A region of the model's geometry: points, curves (straight, or the parabola through start,
// middle and end at u = 0, 1/2, 1) and contours of curve numbers, the first the outside.
struct Region {
    std::string name;
    std::vector<std::array<double, 2>> pts;
    struct Curve {
        int n;
        int p[3]; // start, end, middle (point numbers from 1)
    };
    std::vector<Curve> curves;
    std::vector<std::vector<int>> contours;
    double grid_step = 0; // the grid spacing that resolves the region's narrowest part
    bool curved = false;
    double exact = -1; // the area, taken before the curves were reversed and shuffled

    int point(double x, double y) {
        pts.push_back({x, y});
        return int(pts.size());
    }
    std::array<double, 2> at(const Curve& c, double u) const {
        const auto& a = pts[size_t(c.p[0] - 1)];
        const auto& b = pts[size_t(c.p[1] - 1)];
        if (c.n == 2) return {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])};
        const auto& m = pts[size_t(c.p[2] - 1)];
        const double n1 = (1 - u) * (1 - 2 * u), n2 = u * (2 * u - 1), n3 = 4 * u * (1 - u);
        return {n1 * a[0] + n2 * b[0] + n3 * m[0], n1 * a[1] + n2 * b[1] + n3 * m[1]};
    }
    // The closed polygon as one contour; reversed runs it the other way.
    void polygon(const std::vector<std::array<double, 2>>& corners) {
        std::vector<int> ps, cs;
        for (const auto& c : corners) ps.push_back(point(c[0], c[1]));
        for (size_t i = 0; i < ps.size(); ++i) {
            curves.push_back({2, {ps[i], ps[(i + 1) % ps.size()], 0}});
            cs.push_back(int(curves.size()));
        }
        contours.push_back(cs);
    }
    // A disc of four 3-point arcs about (cx, cy).
    void disc(double cx, double cy, double r) {
        curved = true;
        std::vector<int> ends, mids, cs;
        for (int k = 0; k < 4; ++k) {
            const double a = M_PI / 2 * k, b = a + M_PI / 4;
            ends.push_back(point(cx + r * std::cos(a), cy + r * std::sin(a)));
            mids.push_back(point(cx + r * std::cos(b), cy + r * std::sin(b)));
        }
        for (int k = 0; k < 4; ++k) {
            curves.push_back({3, {ends[size_t(k)], ends[size_t((k + 1) % 4)], mids[size_t(k)]}});
            cs.push_back(int(curves.size()));
        }
        contours.push_back(cs);
    }
    // Integral of x dy along curve c (Simpson is exact for the cubic integrand).
    double x_dy(const Curve& c) const {
        const auto a = at(c, 0), m = at(c, 0.5), b = at(c, 1);
        const auto q = at(c, 0.25), r = at(c, 0.75);
        (void)q, (void)r;
        // y'(u) of the parabola through a, m, b at u = 0, 1/2, 1.
        const double d0 = -3 * a[1] + 4 * m[1] - b[1], dm = b[1] - a[1],
                     d1 = a[1] - 4 * m[1] + 3 * b[1];
        return (a[0] * d0 + 4 * m[0] * dm + b[0] * d1) / 6;
    }
    double area() const {
        if (exact >= 0) return exact;
        double total = 0;
        for (size_t k = 0; k < contours.size(); ++k) {
            double a = 0;
            for (int c : contours[k]) a += x_dy(curves[size_t(c - 1)]);
            total += k == 0 ? std::fabs(a) : -std::fabs(a);
        }
        return total;
    }
    // Distance from (x, y) to the nearest curve of the boundary.
    double off_boundary(double x, double y) const {
        double best = INFINITY;
        for (const Curve& c : curves) {
            double u0 = 0, d0 = INFINITY;
            for (int k = 0; k <= 200; ++k) {
                const auto p = at(c, k / 200.0);
                const double d = std::hypot(p[0] - x, p[1] - y);
                if (d < d0) d0 = d, u0 = k / 200.0;
            }
            double lo = std::max(0.0, u0 - 0.005), hi = std::min(1.0, u0 + 0.005);
            for (int it = 0; it < 60; ++it) {
                const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
                const auto pa = at(c, a), pb = at(c, b);
                if (std::hypot(pa[0] - x, pa[1] - y) < std::hypot(pb[0] - x, pb[1] - y))
                    hi = b;
                else
                    lo = a;
            }
            const auto p = at(c, (lo + hi) / 2);
            best = std::min({best, d0, std::hypot(p[0] - x, p[1] - y)});
        }
        return best;
    }
    double extent() const {
        double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
        for (const auto& p : pts)
            xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]), ymin = std::min(ymin, p[1]),
            ymax = std::max(ymax, p[1]);
        return std::max(xmax - xmin, ymax - ymin);
    }
};

// The seeded generator: a shape of unit size, then rotated, scaled to 1E-5, 1 or 1E5 and moved
// away from the origin; curves reversed and the curves of each contour shuffled at random.
Region generated(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<double> u(0, 1);
    Region r;
    switch (kind % 6) {
    case 0: { // a star
        const int n = 5 + int(u(rng) * 4);
        std::vector<std::array<double, 2>> c;
        for (int k = 0; k < 2 * n; ++k) {
            const double a = M_PI * k / n, rad = k % 2 ? 0.45 + 0.1 * u(rng) : 1.0;
            c.push_back({rad * std::cos(a), rad * std::sin(a)});
        }
        r.polygon(c);
        r.name = "star";
        r.grid_step = 0.08;
        break;
    }
    case 1: { // a comb with narrow slots
        const int teeth = 3 + int(u(rng) * 2);
        const double slot = 0.06, width = 0.25;
        std::vector<std::array<double, 2>> c = {{0, 0}, {teeth * width + slot * (teeth - 1), 0}};
        double x = c[1][0];
        for (int t = teeth - 1; t >= 0; --t) {
            x = t * (width + slot) + width;
            c.push_back({x, 1.0});
            c.push_back({x - width, 1.0});
            if (t > 0) c.push_back({x - width, 0.3}), c.push_back({x - width - slot, 0.3});
        }
        r.polygon(c);
        r.name = "comb";
        r.grid_step = slot / 3;
        break;
    }
    case 2: { // a square with holes: small discs and a square
        r.polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        r.disc(0.3, 0.3, 0.1 + 0.05 * u(rng));
        r.disc(0.72, 0.7, 0.06 + 0.04 * u(rng));
        r.polygon({{0.6, 0.2}, {0.6, 0.35}, {0.8, 0.35}, {0.8, 0.2}});
        r.name = "holes";
        r.grid_step = 0.025;
        break;
    }
    case 3: { // a ring
        r.disc(0, 0, 1);
        r.disc(0.1 * u(rng), 0.1 * u(rng), 0.35 + 0.2 * u(rng));
        r.name = "ring";
        r.grid_step = 0.06;
        break;
    }
    case 4: { // a disc
        r.disc(0, 0, 1);
        r.name = "disc";
        r.grid_step = 0.12;
        break;
    }
    default: { // a sliver, 1:20
        r.polygon({{0, 0}, {1, 0}, {1, 0.05}, {0, 0.05}});
        r.name = "sliver";
        r.grid_step = 0.05 / 4;
        break;
    }
    }
    const double turn = u(rng) * 2 * M_PI;
    const double scale = kind % 3 == 0 ? 1e-5 : kind % 3 == 1 ? 1.0 : 1e5;
    r.exact = r.area() * scale * scale;
    const double ox = (u(rng) - 0.5) * 20 * scale, oy = (u(rng) - 0.5) * 20 * scale;
    for (auto& p : r.pts) {
        const double x = p[0] * std::cos(turn) - p[1] * std::sin(turn);
        const double y = p[0] * std::sin(turn) + p[1] * std::cos(turn);
        p = {ox + scale * x, oy + scale * y};
    }
    r.grid_step *= scale;
    for (auto& c : r.curves)
        if (u(rng) < 0.4) std::swap(c.p[0], c.p[1]);
    for (auto& ct : r.contours) std::shuffle(ct.begin(), ct.end(), rng);
    r.name += "/" + number(scale);
    return r;
}

std::string geometry_commands(const Region& r) {
    std::string c;
    for (size_t i = 0; i < r.pts.size(); ++i)
        c += "PT " + std::to_string(i + 1) + "," + number(r.pts[i][0]) + "," + number(r.pts[i][1]) +
             "\n";
    for (size_t i = 0; i < r.curves.size(); ++i) {
        const auto& k = r.curves[i];
        c += k.n == 2 ? "CR2PT " + std::to_string(i + 1) + "," + std::to_string(k.p[0]) + "," +
                            std::to_string(k.p[1]) + "\n"
                      : "CR3PT " + std::to_string(i + 1) + "," + std::to_string(k.p[0]) + "," +
                            std::to_string(k.p[1]) + "," + std::to_string(k.p[2]) + "\n";
    }
    for (size_t k = 0; k < r.contours.size(); ++k) {
        c += "CTR " + std::to_string(k + 1) + "," + std::to_string(r.contours[k].size());
        for (int cr : r.contours[k]) c += "," + std::to_string(cr);
        c += "\n";
    }
    return c;
}

// The patch field's coefficients about the region's first point, and its span over the region.
struct Patch {
    double x0, y0, a, b, c, span;
    double at(double x, double y) const { return a + b * (x - x0) + c * (y - y0); }
};

// Heat conduction with T held along every curve (its values at start, end and middle), then
// the largest difference at the nodes shown as E.
std::string patch_commands(const Region& r, const Patch& p, int label) {
    std::string c = "ANALYS 1\nEGROUP 1,12\n";
    for (size_t i = 0; i < r.curves.size(); ++i) {
        const auto& k = r.curves[i];
        const auto s = r.at(k, 0), e = r.at(k, 1), m = r.at(k, 0.5);
        c += "NFCR " + std::to_string(i + 1) + ",1,-1," + number(p.at(s[0], s[1])) + "," +
             number(p.at(e[0], e[1])) + "," + number(p.at(m[0], m[1])) + "\n";
    }
    const std::string l = "P" + std::to_string(label);
    return c + "SOLVE 0,1,0,0,0,0,1\nE:=0\nI:=0\n#LOOP " + l +
           " ND\nI:=I+1\nE:=MAX(E,ABS(V2(LPU(1)+I)-(" + number(p.a) + "+" + number(p.b) +
           "*(XND(I)-" + number(p.x0) + ")+" + number(p.c) + "*(YND(I)-" + number(p.y0) +
           "))))\n#LABEL " + l + "\nDISP E\n";
}

class KvdMeshRegions : public korvid::e2e::KvdFolder {
  protected:
    // The mesh of the model file WRITEB made judged against the region: empty when whole,
    // else what is wrong.
    std::string judged(const std::string& name, const Region& r, int order) {
        if (!korvid::test::read_model_file((dir_ / (name + ".BIN")).string())) return "no elements";
        namespace core = korvid::core;
        struct Side {
            int uses = 0, mid = 0;
        };
        std::map<std::pair<int, int>, Side> sides;
        std::vector<double> jmin;
        double area = 0;
        int elements = 0;
        for (int32_t e = 1; e <= core::NE; ++e) {
            std::vector<int> v(size_t(std::abs(core::MUE(e))));
            for (size_t k = 0; k < v.size(); ++k) v[k] = core::IUE(core::LUE(e) + int32_t(k) + 1);
            if (int(v.size()) < order) return "element " + std::to_string(e) + " has too few nodes";
            const int corners = order == 4 || order == 8 ? 4 : 3;
            std::vector<std::array<double, 2>> c(v.size());
            for (size_t k = 0; k < v.size(); ++k) c[k] = {core::XND(v[k]), core::YND(v[k])};
            ++elements;
            // The sides: the area by x dy along each (a parabola through its middle node for
            // quadratic elements), the smallest corner turn as the Jacobian's sample.
            double a = 0, smallest = INFINITY;
            for (int k = 0; k < corners; ++k) {
                const int k1 = (k + 1) % corners, km = (k + corners - 1) % corners;
                const auto p = c[size_t(k)], q = c[size_t(k1)];
                if (order >= 6) {
                    const auto m = c[size_t(corners + k)];
                    const double d0 = -3 * p[1] + 4 * m[1] - q[1], dm = q[1] - p[1],
                                 d1 = p[1] - 4 * m[1] + 3 * q[1];
                    a += (p[0] * d0 + 4 * m[0] * dm + q[0] * d1) / 6;
                } else {
                    a += (p[0] + q[0]) / 2 * (q[1] - p[1]);
                }
                const auto o = c[size_t(km)];
                smallest = std::min(smallest,
                                    (q[0] - p[0]) * (o[1] - p[1]) - (q[1] - p[1]) * (o[0] - p[0]));
                auto& s = sides[{std::min(v[size_t(k)], v[size_t(k1)]),
                                 std::max(v[size_t(k)], v[size_t(k1)])}];
                ++s.uses;
                s.mid = order >= 6 ? v[size_t(corners + k)] : 0;
            }
            area += a;
            jmin.push_back(smallest);
        }
        const auto xy = [](int n) {
            return std::array<double, 2>{korvid::core::XND(n), korvid::core::YND(n)};
        };
        if (elements == 0) return "no elements";
        const double mean = 2 * area / elements;
        for (size_t k = 0; k < jmin.size(); ++k)
            if (!(jmin[k] >= 1e-6 * mean))
                return "element " + std::to_string(k + 1) +
                       " flat or turned over: " + number(jmin[k]) + " against " + number(mean);
        const double L = r.extent();
        const double big = std::max(std::fabs(r.pts[0][0]), std::fabs(r.pts[0][1])) + L;
        const double tol = std::max(1e-5 * L, 1e-6 * big);
        (void)order;
        for (const auto& [k, s] : sides) {
            if (s.uses > 2) return "a side used by " + std::to_string(s.uses) + " elements";
            if (s.uses == 2) continue;
            for (int n : {k.first, k.second, s.mid}) {
                if (n == 0) continue;
                const double d = r.off_boundary(xy(n)[0], xy(n)[1]);
                if (d > tol)
                    return "node " + std::to_string(n) + " of a side of one element lies " +
                           number(d / L) + " of the extent off the boundary";
            }
        }
        const double want = r.area();
        // Straight sides along the arcs cut off their segments (a few per cent on the coarsest
        // discs); everything else tiles the region to single precision.
        const double allowed = (r.curved && order < 6 ? 0.03 : 2e-5) * want;
        if (std::fabs(area - want) > allowed)
            return "area " + number(area) + " against the region's " + number(want);
        return {};
    }
};

// Each generated region, meshed by MRG and MCT with 3- and 6-node elements (and once with a
// refinement pass): every mesh is whole and the linear field comes back at every node.
TEST_F(KvdMeshRegions, GeneratedRegionsMeshWholeAndPassThePatchTest) {
    std::mt19937 rng(4343);
    int meshes = 0, refused = 0;
    for (int kind = 0; kind < 12; ++kind) {
        const Region r = generated(rng, kind);
        std::uniform_real_distribution<double> u(-1, 1);
        const double L = r.extent();
        Patch p{r.pts[0][0], r.pts[0][1], 10, 100 * u(rng) / L, 100 * u(rng) / L, 0};
        p.span = (std::fabs(p.b) + std::fabs(p.c)) * L;
        std::string cmd = geometry_commands(r);
        struct Run {
            std::string line;
            int order;
        };
        std::vector<Run> runs;
        const int g = std::clamp(int(std::ceil(L / r.grid_step)) + 1, 8, 60);
        const std::string nct = std::to_string(r.contours.size());
        const std::string grid = std::to_string(g) + "," + std::to_string(g);
        for (int order : {3, 6}) {
            const std::string o = std::to_string(order);
            runs.push_back({"MRG " + nct + "," + grid + "," + o + ",0,3,0,2,1", order});
            runs.push_back({"MCT " + nct + "," + grid + "," + o + ",0", order});
        }
        // Refined once, on half the grid: the mesh program's 10,000 points hold the result.
        const std::string half =
            std::to_string(std::max(g / 2, 6)) + "," + std::to_string(std::max(g / 2, 6));
        runs.push_back({"MRG " + nct + "," + half + ",6,0,-2,1,2,1", 6});
        for (size_t k = 0; k < runs.size(); ++k) {
            const std::string name = "M" + std::to_string(k + 1);
            cmd += "INIKVD\n" + runs[k].line + "\nWRITEB " + name + ",0\n";
            cmd += patch_commands(r, p, int(k + 1));
        }
        put("REG.CMD", cmd);
        const int rc = kvd("REG REG.CMD");
        const std::vector<std::string> es = lines_with("REG.DBG", " E = ");
        ASSERT_EQ(es.size(), runs.size()) << r.name << "\n" << text("kvd.log");
        for (size_t k = 0; k < runs.size(); ++k) {
            const std::string what = r.name + ": " + runs[k].line;
            const std::string name = "M" + std::to_string(k + 1);
            // A refusal is said in the listing and fails the batch; the region is then left
            // unmeshed, which the generator's grids are chosen to make rare.
            const std::string fault = judged(name, r, runs[k].order);
            if (fault.find("no elements") != std::string::npos) {
                ++refused;
                EXPECT_NE(rc, 0) << what;
                EXPECT_TRUE(holds("REG.DBG", " ERROR: nothing meshed: ")) << what;
                continue;
            }
            ++meshes;
            EXPECT_EQ(fault, "") << what;
            const double e = std::strtod(es[k].c_str() + 5, nullptr);
            EXPECT_LE(e, 1e-5 * p.span)
                << what << ": patch field off by " << e << " on a span of " << p.span;
        }
    }
    // Quadratic elements along the small holes, where a middle node on the arc would turn a
    // thin element over, are refused with that reason; the rest mesh.
    EXPECT_LE(refused * 5, meshes + refused) << refused << " of " << meshes + refused << " refused";
}

// Generated plane surfaces meshed by MSF: convex quadrilaterals of 4 points and of 8 points
// with bent sides, graded, with 3-, 4-, 6-, 8- and 9-node elements, and triangles of 3 and 6
// points with 3- and 6-node elements; each mesh whole and the patch field exact at every
// node. Surfaces MSF cannot mesh as asked (a graded triangle, the crossed pattern, a surface
// that is not convex) are refused by name and add nothing.
TEST_F(KvdMeshRegions, GeneratedSurfacesMeshWholeOrAreRefusedByName) {
    std::mt19937 rng(4345);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 8; ++trial) {
        Region r;
        const bool tri = trial % 4 == 3;
        const bool bent = trial % 2 == 1;
        const double scale = trial % 3 == 0 ? 1e-5 : trial % 3 == 1 ? 1.0 : 1e5;
        const double ox = (u(rng) - 0.5) * 10 * scale, oy = (u(rng) - 0.5) * 10 * scale;
        std::vector<std::array<double, 2>> c;
        if (tri)
            c = {{0, 0}, {1 + 0.3 * u(rng), 0.1 * u(rng)}, {0.2 * u(rng), 1 + 0.3 * u(rng)}};
        else
            c = {{0.1 * u(rng), 0.1 * u(rng)},
                 {1 + 0.2 * u(rng), 0.1 * u(rng)},
                 {1 + 0.2 * u(rng), 1 + 0.2 * u(rng)},
                 {0.1 * u(rng), 1 + 0.1 * u(rng)}};
        const size_t n = c.size();
        for (const auto& q : c) r.point(ox + scale * q[0], oy + scale * q[1]);
        for (size_t k = 0; k < n; ++k) {
            // A side's middle point, moved off the chord by up to 8% of the side when bent.
            const auto& a = c[k];
            const auto& b = c[(k + 1) % n];
            const double bow = bent ? 0.08 * (2 * u(rng) - 1) : 0.0;
            const double mx = (a[0] + b[0]) / 2 - bow * (b[1] - a[1]),
                         my = (a[1] + b[1]) / 2 + bow * (b[0] - a[0]);
            r.point(ox + scale * mx, oy + scale * my);
        }
        r.curved = bent;
        std::vector<int> cs;
        for (size_t k = 0; k < n; ++k) {
            r.curves.push_back({bent ? 3 : 2, {int(k + 1), int((k + 1) % n + 1), int(n + k + 1)}});
            cs.push_back(int(k + 1));
        }
        r.contours.push_back(cs);
        std::string geometry = geometry_commands(r);
        // The surface's points: corners first (SF4PT/SF3PT), or corners and middles (SF8PT/SF6PT),
        // P1-P2 first for the 8 points with P5 on it.
        std::string sf;
        if (tri)
            sf = bent ? "SF6PT 1,1,2,3,4,5,6\n" : "SF3PT 1,1,2,3\n";
        else
            sf = bent ? "SF8PT 1,1,4,3,2,8,7,6,5\n" : "SF4PT 1,1,4,3,2\n";
        const double L = r.extent();
        Patch p{r.pts[0][0],
                r.pts[0][1],
                10,
                100 * (2 * u(rng) - 1) / L,
                100 * (2 * u(rng) - 1) / L,
                0};
        p.span = (std::fabs(p.b) + std::fabs(p.c)) * L;
        struct Run {
            std::string line;
            int order;
        };
        std::vector<Run> runs;
        if (tri)
            for (int order : {3, 6})
                runs.push_back({"MSF 1,6,1," + std::to_string(order) + ",0", order});
        else
            for (int order : {3, 4, 6, 8, 9})
                runs.push_back(
                    {"MSF 1,5,7,1.3,0.8," + std::to_string(order) + "," + (order == 9 ? "1" : "0"),
                     order == 9 ? 8 : order});
        std::string cmd = geometry + sf;
        for (size_t k = 0; k < runs.size(); ++k) {
            const std::string name = "S" + std::to_string(k + 1);
            cmd += "INIKVD\n" + runs[k].line + "\nWRITEB " + name + ",0\n";
            cmd += patch_commands(r, p, int(k + 1));
        }
        put("SRF.CMD", cmd);
        EXPECT_EQ(kvd("SRF SRF.CMD"), 0) << text("kvd.log");
        const std::vector<std::string> es = lines_with("SRF.DBG", " E = ");
        ASSERT_EQ(es.size(), runs.size()) << text("kvd.log");
        for (size_t k = 0; k < runs.size(); ++k) {
            const std::string what = "surface " + std::to_string(trial) + ": " + runs[k].line;
            EXPECT_EQ(judged("S" + std::to_string(k + 1), r, runs[k].order), "") << what;
            const double e = std::strtod(es[k].c_str() + 5, nullptr);
            EXPECT_LE(e, 1e-5 * p.span) << what << ": patch field off by " << e << " on " << p.span;
        }
    }
    // The refusals: each names what to do, and the model gets no node.
    const struct {
        const char* geometry;
        const char* line;
        const char* said;
    } refused[] = {
        {"PT 1,0,0\nPT 2,1,0\nPT 3,0,1\nSF3PT 1,1,2,3\n", "MSF 1,6,1.5,3,0", "grading 1 only"},
        {"PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,4,3,2\n", "MSF 1,4,4,1,1,-3,0",
         "crossed pattern"},
        {"PT 1,0,0\nPT 2,1,0\nPT 3,0.2,0.2\nPT 4,0,1\nSF4PT 1,1,4,3,2\n", "MSF 1,8,8,1,1,4,0",
         "convex"},
    };
    for (const auto& c : refused) {
        put("BAD.CMD", std::string(c.geometry) + c.line + "\nDISP ND,NE\n");
        EXPECT_NE(kvd("BAD BAD.CMD"), 0) << c.line;
        EXPECT_TRUE(holds("BAD.DBG", c.said)) << c.line << "\n" << text("BAD.DBG");
        EXPECT_TRUE(holds("BAD.DBG", " ND =   0")) << c.line << "\n" << text("BAD.DBG");
    }
}

// Lines that cannot mesh or read as asked are refused by name in the listing, fail the batch
// and leave the model without a node or element of theirs.
TEST_F(KvdMeshRegions, WhatCannotBeMeshedOrReadIsRefusedByName) {
    const std::string square = "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nCR2PT 1,1,2\nCR2PT 2,2,3\n"
                               "CR2PT 3,3,4\nCR2PT 4,4,1\nCTR 1,4,1,2,3,4\n";
    put("LINE.NOD", "4\n0 0 0 0\n1 1 0 0\n2 2 0 0\n3 3 0 0\n");
    put("NAN.NOD", "2\n0 0 0 0\nNaN 1 0 0\n");
    put("SHUF.MOD", " N, 1, 0, 0, 0\n N, 2, 1, 0, 0\n N, 3, 1, 1, 0\n N, 4, 0, 1, 0\n"
                    " E, 2, 1, 3, 4\n E, 1, 1, 2, 3\n");
    const struct {
        std::string lines, said;
    } cases[] = {
        {square + "MRG 2,10,10,3,0,0,0,2,1\n", "contour 2 does not exist"},
        {square + "MCT 2,10,10,3,0\n", "contour 2 does not exist"},
        {"READ 1,LINE.NOD\nMND 1,4,1,3,0,1\n", "lie on one line"},
        {"READ 1,NAN.NOD\n",
         "line 3 of NAN.NOD: node 2: x NaN is not a finite number"},
        {"READ 9,SHUF.MOD\n",
         "follows           0, nothing imported: number the file's elements in order"},
        {square + "SF4PT 1,1,4,3,2\nMSF 1,38,152,1,1,8,0\n", "1 to 149 for quadratic elements"},
        // A 1:200 sliver at 3E5 from the origin, where single precision keeps a tenth of a
        // unit: its triangles are flattened by the rounding of their own coordinates.
        {"PT 1,300000,300000\nPT 2,300200,300000\nPT 3,300200,300001\nPT 4,300000,300001\n"
         "CR2PT 1,1,2\nCR2PT 2,2,3\nCR2PT 3,3,4\nCR2PT 4,4,1\nCTR 1,4,1,2,3,4\n"
         "MRG 1,12,12,3,0,0,0,2,1\n",
         "units of the last place of its coordinates, single precision at"},
    };
    for (const auto& c : cases) {
        put("BAD.CMD", c.lines + "DISP NE\n");
        EXPECT_NE(kvd("BAD BAD.CMD"), 0) << c.lines;
        EXPECT_TRUE(holds("BAD.DBG", c.said)) << c.lines << "\n" << text("BAD.DBG");
        EXPECT_TRUE(holds("BAD.DBG", " NE =   0")) << c.lines << "\n" << text("BAD.DBG");
    }
}

} // namespace
