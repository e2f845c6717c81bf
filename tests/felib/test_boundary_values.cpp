// Boundary values at the nodes on a curve or a surface, current and earlier generations.
#include "core/model_area.hpp"
#include "felib/boundary_values.hpp"
#include "felib/boundary_values_legacy.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace korvid::felib;

namespace {

// DOF tables with kind 3 active at offset 100 and every other kind inactive.
struct Dofs {
    std::vector<int32_t> lpu = std::vector<int32_t>(30, -1), ipu = std::vector<int32_t>(300, 0);
    std::vector<float> v1 = std::vector<float>(300, -9);
    Dofs() { lpu[2] = 100; }
    DofTables view() {
        DofTables d;
        d.LPU = lpu.data(), d.IPU = ipu.data(), d.V1 = v1.data();
        d.capacity = static_cast<int32_t>(ipu.size());
        return d;
    }
};

struct Nodes {
    std::vector<float> x, y, z;
    void add(float a, float b, float c) { x.push_back(a), y.push_back(b), z.push_back(c); }
    int32_t count() const { return static_cast<int32_t>(x.size()); }
};

} // namespace

TEST(BoundaryValues, CurveNodesWithinTheRelativeTolerance) {
    const float X[3] = {0, 1, 0}, Y[3] = {}, Z[3] = {}, P[3] = {10, 20, 0};
    Nodes n;
    n.add(0.25f, 0.0005f, 0); // beside the line, within 0.001 of length 1: 12.5
    n.add(0.25f, 0.002f, 0);  // too far
    n.add(1.000005f, 0, 0);   // just past the end: taken
    n.add(1.00002f, 0, 0);    // beyond 1.00001: not
    Dofs d;
    FMND3CR(X, Y, Z, P, 2, 3, -1, n.x.data(), n.y.data(), n.z.data(), n.count(), d.view(), 0.001f);
    EXPECT_EQ(d.ipu[100], -1);
    EXPECT_NEAR(d.v1[100], 12.5f, 1e-4f);
    EXPECT_EQ(d.ipu[101], 0);
    EXPECT_EQ(d.v1[101], -9);
    EXPECT_EQ(d.ipu[102], -1);
    EXPECT_NEAR(d.v1[102], 20, 1e-3f);
    EXPECT_EQ(d.ipu[103], 0);

    // Three points 0, 0 and middle 1: 0.75 at a quarter; a second call overwrites the status.
    const float X3[3] = {0, 4, 2}, P3[3] = {0, 0, 1};
    Nodes m;
    m.add(1, 0, 0);
    FMND3CR(X3, Y, Z, P3, 3, 3, 5, m.x.data(), m.y.data(), m.z.data(), 1, d.view(), 0.001f);
    EXPECT_EQ(d.ipu[100], 5);
    EXPECT_NEAR(d.v1[100], 0.75f, 1e-5f);
}

// Arcs of a circle as three-point curves, at every size and place, ending where their tangent
// runs along an axis or across it: the nodes on an arc, its two ends among them, are held with
// the values of their place, also with TOL = 0; the nodes twice TOL beside it and those a mesh
// step beyond its ends (on the circle it belongs to) are not.
TEST(BoundaryValues, ArcNodesAreHeldToTheirEndsAtEverySizeAndPlace) {
    struct Arc {
        double radius, cx, cy, from, span; // centre, start angle and sweep in degrees
    };
    const Arc arcs[] = {
        {0.15, 0, 0, 45, 45},    {0.05, 0, 0, 225, 45},    {50, 0, 0, 45, 45},
        {150, 0, 0, 180, -90},   {0.05, 0, 0, 0, 90},      {5e4, 0, 0, 90, 45},
        {0.5, 3, -7, 270, 22.5}, {0.002, 0.2, 0.1, 0, 45}, {2, 1e3, 0, 135, 45},
    };
    const double kPi = std::acos(-1.0);
    for (const Arc& a : arcs) {
        const auto at = [&](double deg, double r, float& x, float& y) {
            x = float(a.cx + r * std::cos(deg * kPi / 180));
            y = float(a.cy + r * std::sin(deg * kPi / 180));
        };
        float X[3], Y[3];
        const float Z[3] = {0, 0, 0}, P[3] = {10, 20, 40};
        at(a.from, a.radius, X[0], Y[0]);
        at(a.from + a.span, a.radius, X[1], Y[1]);
        at(a.from + a.span / 2, a.radius, X[2], Y[2]);
        const double chord = std::hypot(double(X[1]) - X[0], double(Y[1]) - Y[0]);
        const double bx = 2.0 * (double(X[0]) + X[1]) - 4.0 * X[2],
                     ax = 4.0 * X[2] - 3.0 * X[0] - X[1];
        const double by = 2.0 * (double(Y[0]) + Y[1]) - 4.0 * Y[2],
                     ay = 4.0 * Y[2] - 3.0 * Y[0] - Y[1];
        Nodes on, off;
        std::vector<double> t_on;
        for (const double t : {0.0, 1.0, 0.5, 0.001, 0.999, 0.3}) {
            const double x = X[0] + ax * t + bx * t * t, y = Y[0] + ay * t + by * t * t;
            on.add(float(x), float(y), 0);
            t_on.push_back(t);
            // Twice TOL from the curve, along its normal.
            const double tx = ax + 2 * bx * t, ty = ay + 2 * by * t, tl = std::hypot(tx, ty);
            const double gap = 2 * 0.0002 * chord;
            off.add(float(x - gap * ty / tl), float(y + gap * tx / tl), 0);
        }
        // A twentieth of the arc beyond either end, on the circle.
        float bx0, by0, bx1, by1;
        at(a.from - a.span / 20, a.radius, bx0, by0);
        at(a.from + a.span * 21 / 20, a.radius, bx1, by1);
        off.add(bx0, by0, 0);
        off.add(bx1, by1, 0);
        const std::string what = "arc of radius " + std::to_string(a.radius) + " from " +
                                 std::to_string(a.from) + " degrees";
        for (const float tol : {0.0002f, 0.0f}) {
            Dofs d;
            FMND3CR(X, Y, Z, P, 3, 3, -1, on.x.data(), on.y.data(), on.z.data(), on.count(),
                    d.view(), tol);
            for (int i = 0; i < on.count(); ++i) {
                EXPECT_EQ(d.ipu[100 + i], -1) << what << ", t = " << t_on[i] << ", TOL " << tol;
                EXPECT_NEAR(d.v1[100 + i], curve_value(P, 3, float(t_on[i])), 1e-3f) << what;
            }
        }
        Dofs d;
        FMND3CR(X, Y, Z, P, 3, 3, -1, off.x.data(), off.y.data(), off.z.data(), off.count(),
                d.view(), 0.0002f);
        for (int i = 0; i < off.count(); ++i) EXPECT_EQ(d.ipu[100 + i], 0) << what << ", " << i;
    }
}

TEST(BoundaryValues, InactiveKindsAndTableEndsWriteNothing) {
    const float X[3] = {0, 1, 0}, Y[3] = {}, Z[3] = {}, P[3] = {1, 1, 1};
    Nodes n;
    for (int k = 0; k < 250; ++k) n.add(0.5f, 0, 0);
    for (const int32_t kind : {0, 1, 31}) {
        Dofs d;
        FMND3CR(X, Y, Z, P, 2, kind, -1, n.x.data(), n.y.data(), n.z.data(), n.count(), d.view(),
                0.01f);
        EXPECT_EQ(d.ipu, std::vector<int32_t>(300, 0));
    }
    Dofs d;
    FMND3CR(X, Y, Z, P, 2, 3, -1, n.x.data(), n.y.data(), n.z.data(), n.count(), d.view(), 0.01f);
    EXPECT_EQ(d.ipu[299], -1); // entries up to the table's end, none past it
    EXPECT_EQ(d.ipu[99], 0);
}

TEST(BoundaryValues, SurfaceNodesByProjection) {
    // A curved 8-point surface over the square [0,2]^2 at z = 0.1 (x^2 - ...); values = x + 10 y.
    const float X[8] = {0, 2, 2, 0, 1, 2, 1, 0}, Y[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    float Z[8], P[8];
    for (int k = 0; k < 8; ++k) Z[k] = 0.1f * X[k] * X[k], P[k] = X[k] + 10 * Y[k];
    Nodes n;
    n.add(0.7f, 1.3f, 0.1f * 0.49f); // on the surface
    n.add(0, 0, 0);                  // on a corner
    n.add(2, 2, 0.4f);               // the opposite corner
    n.add(0.7f, 1.3f, 0.2f);         // 0.15 above it
    n.add(2.02f, 1, 0.4f);           // past the edge by 0.01 in local coordinates
    Dofs d;
    FMND3SF(X, Y, Z, P, 8, 3, -2, n.x.data(), n.y.data(), n.z.data(), n.count(), d.view(), 0.05f);
    EXPECT_EQ(d.ipu[100], -2);
    EXPECT_NEAR(d.v1[100], 13.7f, 1e-3f);
    EXPECT_EQ(d.ipu[101], -2);
    EXPECT_NEAR(d.v1[101], 0, 1e-4f);
    EXPECT_EQ(d.ipu[102], -2);
    EXPECT_EQ(d.ipu[103], 0);
    EXPECT_EQ(d.ipu[104], 0);
}

// The curved surface of SurfaceNodesByProjection grown to kilometres and moved far from the
// origin: the nodes on it, its corners among them, are held with the values of their place,
// whatever part of the model's absolute TOL the rounding of their coordinates takes; a node
// beside it by more than that rounding is not.
TEST(BoundaryValues, SurfaceNodesAreHeldAtEverySizeAndPlace) {
    const float U[8] = {0, 2, 2, 0, 1, 2, 1, 0}, V[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    struct Place {
        double scale, x0, y0, z0;
    };
    for (const Place pl : {Place{1, 0, 0, 0}, Place{50, 0, 0, 0}, Place{5e3, 2e3, 0, -1e3},
                           Place{0.01, 0.3, 0.4, 0}, Place{1e5, 0, 0, 0}}) {
        float X[8], Y[8], Z[8], P[8];
        const auto place = [&](double u, double v, float& x, float& y, float& z) {
            x = float(pl.x0 + pl.scale * u);
            y = float(pl.y0 + pl.scale * v);
            z = float(pl.z0 + pl.scale * 0.1 * u * u);
        };
        for (int k = 0; k < 8; ++k) place(U[k], V[k], X[k], Y[k], Z[k]), P[k] = U[k] + 10 * V[k];
        Nodes n;
        const double uv[][2] = {{0.7, 1.3}, {0, 0}, {2, 2}, {2, 0.4}, {1.9, 1.9}};
        for (const auto& p : uv) {
            float x, y, z;
            place(p[0], p[1], x, y, z);
            n.add(x, y, z);
        }
        // Above the first node by a thousandth of the surface's size and at least 1 mm.
        n.add(n.x[0], n.y[0], n.z[0] + float(std::max(0.001, 0.002 * pl.scale)));
        Dofs d;
        FMND3SF(X, Y, Z, P, 8, 3, -2, n.x.data(), n.y.data(), n.z.data(), n.count(), d.view(),
                0.0002f);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(d.ipu[100 + i], -2) << pl.scale << ": node " << i;
            EXPECT_NEAR(d.v1[100 + i], uv[i][0] + 10 * uv[i][1], 2e-3f) << pl.scale << ": " << i;
        }
        EXPECT_EQ(d.ipu[105], 0) << pl.scale;
    }
}

TEST(BoundaryValues, TriangularSurfaces) {
    // The triangle (0,0,0), (3,0,0), (0,3,3) with values 0, 3, 6 at its corners.
    const float X[6] = {0, 3, 0, 1.5f, 1.5f, 0}, Y[6] = {0, 0, 3, 0, 1.5f, 1.5f};
    const float Z[6] = {0, 0, 3, 0, 1.5f, 1.5f}, P[6] = {0, 3, 6, 1.5f, 4.5f, 3};
    Nodes n;
    n.add(1, 1, 1);    // inside
    n.add(2, 2, 2);    // beyond side 2-3
    n.add(0, 3, 3);    // corner 3
    n.add(1, 1, 1.5f); // off the plane
    for (const int32_t nps : {3, 6}) {
        Dofs d;
        FMND3SF(X, Y, Z, P, nps, 3, 1, n.x.data(), n.y.data(), n.z.data(), n.count(), d.view(),
                0.01f);
        EXPECT_EQ(d.ipu[100], 1) << nps;
        EXPECT_NEAR(d.v1[100], 3, 1e-4f) << nps;
        EXPECT_EQ(d.ipu[101], 0) << nps;
        EXPECT_EQ(d.ipu[102], 1) << nps;
        EXPECT_NEAR(d.v1[102], 6, 1e-4f) << nps;
        EXPECT_EQ(d.ipu[103], 0) << nps;
    }
}

TEST(EarlierBoundaryValues, PlaneCurveTests) {
    std::vector<int32_t> ist(20, 0);
    std::vector<float> val(20, -9);
    // Chord (0,0)-(10,0), factor 0.002: |cross| below 0.02.
    const float X[3] = {0, 10, 0}, Y[3] = {0, 0, 0}, P[3] = {1, 3, 0};
    const float xn[2] = {5, 5}, yn[2] = {0.0015f, 0.003f};
    FFNDCR(X, Y, P, 2, 2, -1, xn, yn, 2, ist.data(), val.data(), 5, 20);
    EXPECT_EQ(ist[5], -1); // (K-1) STRIDE + n = 6
    EXPECT_NEAR(val[5], 2, 1e-5f);
    EXPECT_EQ(ist[6], 0);

    // A three-point curve (0,0), (2,0) with middle (1,1): inverted in y.
    const int32_t L[3] = {0, 2, 4}, NDFN[2] = {2, 2}, DOFL[4] = {7, 9, 9, 7};
    const float X3[3] = {0, 2, 1}, Y3[3] = {0, 0, 1}, P3[3] = {1, 2, 5};
    const float xm[2] = {1, 0.5f}, ym[2] = {1, 0.75f};
    std::fill(ist.begin(), ist.end(), 0);
    FTNDCR(X3, Y3, P3, 3, 9, 4, xm, ym, 2, L, NDFN, ist.data(), DOFL, val.data(), 0.001f, 20);
    EXPECT_EQ(ist[1], 4); // node 1's DOF 9 is its second entry
    EXPECT_NEAR(val[1], 5, 1e-5f);
    EXPECT_EQ(ist[2], 4); // node 2's DOF 9 is its first: s = -0.5
    EXPECT_NEAR(val[2], 0.75f * 5 + (-0.25f) * (0.5f * 2 - 1.5f * 1), 1e-4f);

    // Generation E skips a node whose block is too short for position k.
    const int32_t LE[3] = {0, 2, 5};
    const float xe[2] = {5, 5}, ye[2] = {0, 0};
    std::fill(ist.begin(), ist.end(), 0);
    FENDCR(X, Y, P, 2, 3, 8, xe, ye, 2, LE, ist.data(), val.data(), 20);
    EXPECT_EQ(ist[2], 0);
    EXPECT_EQ(ist[4], 8); // node 2: L(2) + 3 = 5 <= L(3)
}

TEST(EarlierBoundaryValues, SurfacesAcceptByLocalCoordinatesOnly) {
    const int32_t L[3] = {0, 1, 2}, NDFN[2] = {1, 1}, DOFL[2] = {4, 4};
    std::vector<int32_t> ist(4, 0);
    std::vector<float> val(4, -9);
    const float X[4] = {-1, 1, 1, -1}, Y[4] = {-1, -1, 1, 1}, Z[4] = {}, P[4] = {1, 2, 3, 4};
    const float xn[2] = {1, 0}, yn[2] = {0, 0}, zn[2] = {0, 5};
    FTNDSF(X, Y, P, 4, 4, -1, xn, yn, 1, L, NDFN, ist.data(), DOFL, val.data(), 0, 4);
    EXPECT_EQ(ist[0], 0); // on the edge R = 1: outside the open square
    FTNDSF(X, Y, P, 4, 4, -1, xn, yn, 1, L, NDFN, ist.data(), DOFL, val.data(), -0.01f, 4);
    EXPECT_EQ(ist[0], -1);
    EXPECT_NEAR(val[0], 2.5f, 1e-5f);
    // 5 units above the middle of the flat surface: taken, whatever its distance.
    FTND3SF(X, Y, Z, P, 4, 4, 3, xn, yn, zn, 2, L, NDFN, ist.data(), DOFL, val.data(), 0, 4);
    EXPECT_EQ(ist[1], 3);
    EXPECT_NEAR(val[1], 2.5f, 1e-5f);
    // A node without the DOF code gets nothing.
    const int32_t other[2] = {5, 5};
    std::fill(ist.begin(), ist.end(), 0);
    const float Xc[3] = {0, 2, 0}, Yc[3] = {}, Zc[3] = {};
    FTND3CR(Xc, Yc, Zc, P, 2, 4, 3, xn, yn, yn, 1, L, NDFN, ist.data(), other, val.data(), 0.01f,
            4);
    EXPECT_EQ(ist[0], 0);
    FTND3CR(Xc, Yc, Zc, P, 2, 4, 3, xn, yn, yn, 1, L, NDFN, ist.data(), DOFL, val.data(), 0.01f, 4);
    EXPECT_EQ(ist[0], 3);
    EXPECT_NEAR(val[0], 1.5f, 1e-5f);
}

TEST(BoundaryValues, ModelTables) {
    using namespace korvid::core;
    clear_area();
    for (int k = 1; k <= 30; ++k) LPU(k) = -1;
    LPU(4) = 40000; // kind 4 in the second slot
    const float X[3] = {0, 2, 0}, Y[3] = {}, Z[3] = {}, P[3] = {1, 3, 0};
    const float xn[2] = {1, 1}, yn[2] = {0, 1}, zn[2] = {};
    FMND3CR(X, Y, Z, P, 2, 4, -1, xn, yn, zn, 2, model_dof_tables(), 0.01f);
    EXPECT_EQ(IPU(40001), -1);
    EXPECT_FLOAT_EQ(V1(40001), 2);
    EXPECT_EQ(IPU(40002), 0);
    EXPECT_EQ(IPU(1), 0);
}
