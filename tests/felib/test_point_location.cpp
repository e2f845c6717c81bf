// Point location on curves, on quadrilateral surface elements and in tetrahedra.
#include "felib/point_location.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace korvid::felib;

namespace {

struct Curve {
    float x[3], y[3], z[3];
    int n;
    // Point at parameter t of the parabola through start, end and middle.
    void at(float t, float& px, float& py, float& pz) const {
        const float* c[3] = {x, y, z};
        float* p[3] = {&px, &py, &pz};
        for (int k = 0; k < 3; ++k) {
            const float a = 4 * c[k][2] - 3 * c[k][0] - c[k][1];
            const float b = 2 * (c[k][0] + c[k][1]) - 4 * c[k][2];
            *p[k] = c[k][0] + a * t + b * t * t;
        }
    }
};

} // namespace

TEST(CurveLocation, SegmentAcceptsPointsWithinTheRelativeTolerance) {
    const Curve seg{{0, 2}, {0, 0}, {0, 0}, 2};
    struct Case {
        float px, py, pz, tol, t;
    };
    const Case cases[] = {
        {1, 0.01f, 0, 0.01f, 0.5f},
        {1, 0.03f, 0, 0.01f, -1}, // beside, beyond TOL
        {2.00001f, 0, 0, 0.01f, 1.000005f},
        {2.1f, 0, 0, 0.01f, -1}, // past the end
        {0, 0, 0, 0.0f, 0.0f},
        {-0.1f, 0, 0, 0.1f, -1}, // on / before the start
        {0.5f, 0, 0.019f, 0.01f, 0.25f},
    };
    for (const Case& c : cases) {
        float t = 99;
        FTN3CR(seg.x, seg.y, seg.z, 2, c.px, c.py, c.pz, c.tol, t);
        EXPECT_NEAR(t, c.t, 1e-6f) << c.px << "," << c.py << "," << c.pz;
    }
}

TEST(CurveLocation, ThreePointCurvesReturnTheParameterOfTheirPoints) {
    const Curve curves[] = {
        {{0, 2, 1}, {0, 0, 1}, {0, 0, 0}, 3},       // arc in x-y: solved in y, two roots
        {{0, 0, 1}, {0, 2, 1}, {0, 1, 0.4f}, 3},    // spatial, solved in x
        {{0, 0, 0}, {1, 1, 0.5f}, {0, 2, 1.3f}, 3}, // solved in z
        {{0, 4, 2}, {0, 2, 1}, {0, 0, 0}, 3},       // straight, middle at the middle
    };
    for (const Curve& c : curves)
        for (float t0 : {0.0f, 0.1f, 0.25f, 0.37f, 0.5f, 0.8f, 1.0f}) {
            float px, py, pz, t = 99;
            c.at(t0, px, py, pz);
            FTN3CR(c.x, c.y, c.z, 3, px, py, pz, 0.001f, t);
            EXPECT_NEAR(t, t0, 2e-5f) << "curve from " << c.x[0] << "," << c.y[0] << " t=" << t0;
        }
    float t;
    const Curve& arc = curves[0];
    FTN3CR(arc.x, arc.y, arc.z, 3, 1, 2, 0, 0.01f, t); // above the apex: no real root
    EXPECT_EQ(t, -1.0f);
    FTN3CR(arc.x, arc.y, arc.z, 3, 0.5f, 0.8f, 0, 0.01f, t); // below the arc, beyond TOL
    EXPECT_EQ(t, -1.0f);
    FTN3CR(arc.x, arc.y, arc.z, 3, 2.5f, -1.25f, 0, 0.01f, t); // on the parabola past t = 1
    EXPECT_EQ(t, -1.0f);
}

// A curve whose ends coincide has no chord: the point is not on it (never a NaN parameter).
TEST(CurveLocation, CoincidentEndsLocateNothing) {
    const float x[3] = {1, 1, 2}, y[3] = {1, 1, 3}, z[3] = {0, 0, 0};
    for (int n : {2, 3}) {
        float t = 99;
        FTN3CR(x, y, z, n, 1, 1, 0, 0.01f, t);
        EXPECT_EQ(t, -1.0f) << n;
    }
}

// A point within the reach of some point of the curve is always found, however far from the
// origin the curve lies and however it bends; many points on one curve searched at once give
// what FTN3CR gives for each of them.
TEST(CurveLocation, EveryPointWithinTheReachIsFound) {
    std::mt19937 rng(32);
    std::uniform_real_distribution<double> unit(-1, 1), t01(0, 1);
    for (int curve = 0; curve < 400; ++curve) {
        const double offset = curve % 4 == 0 ? 0 : std::pow(10.0, curve % 4) * unit(rng);
        const double scale = std::pow(10.0, int(curve % 5) - 2);
        Curve c{};
        c.n = curve % 2 == 0 ? 2 : 3;
        for (int k = 0; k < 3; ++k) {
            float* coord = k == 0 ? c.x : k == 1 ? c.y : c.z;
            for (int i = 0; i < 3; ++i) coord[i] = float(offset + scale * unit(rng));
            if (c.n == 2) coord[2] = 0.5f * (coord[0] + coord[1]);
        }
        const float tol = curve % 3 == 0 ? 0.001f : curve % 3 == 1 ? 0.01f : 0.1f;
        const double chord =
            std::hypot(double(c.x[1]) - c.x[0], double(c.y[1]) - c.y[0], double(c.z[1]) - c.z[0]);
        const double reach =
            std::max(double(tol) * chord, single_precision_reach(c.x, c.y, c.z, 3));
        const CurveSearch search(c.x, c.y, c.z, c.n, tol);
        for (int p = 0; p < 50; ++p) {
            // A point of the curve and a step from it across the curve, in any direction
            // square to its tangent there: that point of the curve is a candidate of the
            // search, at the step's distance.
            const double t = t01(rng);
            double at[3], tangent[3];
            const float* coord[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; ++k) {
                const double a = 4.0 * coord[k][2] - 3.0 * coord[k][0] - coord[k][1];
                const double b = 2.0 * (double(coord[k][0]) + coord[k][1]) - 4.0 * coord[k][2];
                at[k] = coord[k][0] + a * t + b * t * t;
                tangent[k] = a + 2 * b * t;
            }
            double u[3] = {unit(rng), unit(rng), unit(rng)};
            const double along =
                (u[0] * tangent[0] + u[1] * tangent[1] + u[2] * tangent[2]) /
                (tangent[0] * tangent[0] + tangent[1] * tangent[1] + tangent[2] * tangent[2]);
            for (int k = 0; k < 3; ++k) u[k] -= along * tangent[k];
            const double len = std::hypot(u[0], u[1], u[2]);
            const double r = (p % 2 == 0 ? 0.5 : 3.0 * (1 + p)) * reach / len;
            const float px = float(at[0] + r * u[0]), py = float(at[1] + r * u[1]),
                        pz = float(at[2] + r * u[2]);
            float T = 0;
            FTN3CR(c.x, c.y, c.z, c.n, px, py, pz, tol, T);
            EXPECT_EQ(search.find(px, py, pz), T);
            if (p % 2 == 0) {
                EXPECT_GT(T, -0.1f) << "curve " << curve << " point " << p;
            }
        }
    }
}

TEST(SurfaceLocation, ProjectionInsideTheShrunkElement) {
    const float X[8] = {0, 2, 2, 0, 1, 2, 1, 0}, Y[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    const float Z[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        int n;
        float px, py, pz, tol;
        int inside;
    };
    const Case cases[] = {
        {4, 1.99f, 1, 0, 0, 1},  {4, 1.99f, 1, 0, 0.05f, 0},     {4, 1, 1, 0.5f, 0, 1},
        {4, 2.5f, 1, 0, 0, 0},   {4, 2.2f, 1, 0, -0.3f, 1},      {4, 2, 1, 0, 0, 0}, // on an edge
        {8, 1.99f, 1, -3, 0, 1}, {8, 0.05f, 0.05f, 0, 0.05f, 0},
    };
    for (const Case& c : cases) {
        int32_t in = 7;
        FXYZINSF(X, Y, Z, c.n, c.px, c.py, c.pz, in, c.tol);
        EXPECT_EQ(in, c.inside) << c.n << ": " << c.px << "," << c.py << "," << c.pz;
    }
    // A curved eight-node patch of the cylinder y^2 + z^2 = 4: points off the surface along
    // the radius project back inside.
    const float a = std::sqrt(2.0f);
    const float Xc[8] = {0, 2, 2, 0, 1, 2, 1, 0}, Yc[8] = {2, 2, 0, 0, 2, a, 0, a};
    const float Zc[8] = {0, 0, 2, 2, 0, a, 2, a};
    int32_t in = 7;
    FXYZINSF(Xc, Yc, Zc, 8, 0.7f, 1.1f * a, 1.1f * a, in, 0.0f);
    EXPECT_EQ(in, 1);
    FXYZINSF(Xc, Yc, Zc, 8, 2.3f, 1.1f * a, 1.1f * a, in, 0.0f);
    EXPECT_EQ(in, 0);
    // A collapsed element has no inside.
    const float P[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    FXYZINSF(P, P, P, 4, 1, 1, 1, in, 0.0f);
    EXPECT_EQ(in, 0);
}

TEST(TetrahedronLocation, UnsignedVolumeCoordinates) {
    const float X[4] = {1, 0, 0, 0}, Y[4] = {0, 1, 0, 0}, Z[4] = {0, 0, 1, 0};
    struct Case {
        float px, py, pz, l1, l2, l3;
    };
    const Case cases[] = {
        {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f},
        {0, 0, 0, 0, 0, 0},
        {1, 0, 0, 1, 0, 0},
        {-0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f}, // outside: magnitudes of the ratios
    };
    for (const Case& c : cases) {
        float l1, l2, l3, vol;
        FXYZTETR(X, Y, Z, c.px, c.py, c.pz, l1, l2, l3, vol);
        EXPECT_NEAR(l1, c.l1, 1e-6f);
        EXPECT_NEAR(l2, c.l2, 1e-6f);
        EXPECT_NEAR(l3, c.l3, 1e-6f);
        EXPECT_FLOAT_EQ(vol, 1.0f / 6);
    }
    const float flat[4] = {0, 0, 0, 0};
    float l1, l2, l3, vol;
    FXYZTETR(X, Y, flat, 0.1f, 0.1f, 0, l1, l2, l3, vol);
    EXPECT_EQ(vol, 0.0f);
    EXPECT_EQ(l1, -1.0f);
    EXPECT_EQ(l2, -1.0f);
    EXPECT_EQ(l3, -1.0f);
}
