// View projection, segment and axis frames round trip, distances, duct sides and radii.
#include "felib/transforms.hpp"

#include "core/element_groups.hpp"
#include "geometry_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::felib;

namespace {

class Transforms : public ::testing::Test {
  protected:
    void SetUp() override { clear_area(); }
    void TearDown() override { clear_area(); }
    // The view words as SET3D leaves them, angles in degrees.
    static void view(float a, float b, float g) {
        const float deg[3] = {a, b, g};
        for (int k = 0; k < 3; ++k) {
            VIEWCS(k + 1) = std::cos(deg[k] * 0.0174533f);
            VIEWCS(k + 4) = std::sin(deg[k] * 0.0174533f);
        }
    }
};

float distance(float ax, float ay, float az, float bx, float by, float bz) {
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz));
}

} // namespace

TEST_F(Transforms, ViewProjection) {
    struct Case {
        float a, b, g, xs, ys, zs; // of the point (1, 2, 3)
    };
    const Case cases[] = {
        {0, 0, 0, 1, 2, 3},
        {0, 0, 90, 2, -1, 3}, // about z
        {90, 0, 0, 1, 3, -2}, // about x
        {0, 90, 0, -3, 2, 1}, // about y
    };
    for (const Case& c : cases) {
        view(c.a, c.b, c.g);
        float xs = -9, ys = -9, zs = -9;
        ROT(1, 2, 3, xs, ys, zs);
        EXPECT_NEAR(xs, c.xs, 1e-5f) << c.a << " " << c.b << " " << c.g;
        EXPECT_NEAR(ys, c.ys, 1e-5f) << c.a << " " << c.b << " " << c.g;
        EXPECT_NEAR(zs, c.zs, 1e-5f) << c.a << " " << c.b << " " << c.g;
    }

    // Perspective from (0, 0, 10) onto the plane z = 0: a point at z = 5 doubles its distance.
    VIEWMODE = 1;
    ZEYE = 10, EYEDIST = 10, EYECZ = 1, EYECX = 0;
    float xs = -9, ys = -9, zs = -9;
    ROT(1, 2, 5, xs, ys, zs);
    EXPECT_FLOAT_EQ(xs, 2.0f);
    EXPECT_FLOAT_EQ(ys, 4.0f);
    EXPECT_EQ(zs, -9.0f);
    {
        test::UnitLog listing(9);
        ROT(1, 2, 10, xs, ys, zs); // in the eye's plane
        EXPECT_EQ(listing.lines(), std::vector<std::string>{" Wrong eye coordinates"});
    }
    VIEWMODE = 2;
    xs = ys = -9;
    ROT(1, 2, 3, xs, ys, zs);
    EXPECT_EQ(xs, -9.0f);
}

TEST_F(Transforms, LocalFramesRoundTrip) {
    const float segs[][6] = {
        {0, 0, 0, 3, 4, 12}, {1, 2, 3, 1, 2, 7}, {1, 2, 3, 6, 2, 3}, {1, 2, 3, 1, -4, 3},
        {1, 2, 3, 1, 8, 3}};
    for (const auto& s : segs) {
        const float xa[2] = {s[0], s[3]}, ya[2] = {s[1], s[4]}, za[2] = {s[2], s[5]};
        for (int32_t k : {4, 3, 0}) {
            // Local (A, B, C) lands at distance |(A, B, C)| from P1, A along the segment.
            float x, y, z;
            TKEZXYZ(k, xa, ya, za, 2, 0.5f, -1.5f, x, y, z);
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
            EXPECT_NEAR(distance(x, y, z, s[0], s[1], s[2]), std::sqrt(4 + 0.25f + 2.25f), 1e-5f);
            float r, z0;
            TXYZRZ(s[0], s[1], s[2], s[3], s[4], s[5], x, y, z, r, z0);
            EXPECT_NEAR(z0, 2.0f, 1e-5f) << k;
            EXPECT_NEAR(r, std::sqrt(2.5f), 1e-5f) << k;
        }
        // Cylindrical coordinates about the axis and back: H runs from P1 away from P2, along
        // a y axis either way up too (a detector looking down drawn upside down otherwise).
        for (float phi : {0.0f, 1.0f, 2.5f, -2.0f}) {
            float x, y, z, r, z0;
            TRZFXYZ(xa, ya, za, 0.75f, 2, phi, x, y, z);
            TXYZRZ(s[0], s[1], s[2], s[3], s[4], s[5], x, y, z, r, z0);
            EXPECT_NEAR(r, 0.75f, 1e-5f) << phi;
            EXPECT_NEAR(z0, 2.0f, 1e-5f) << phi;
            const bool y_axis = s[0] == s[3] && s[2] == s[5];
            const float away = distance(x, y, z, s[3], s[4], s[5]);
            EXPECT_GT(away, distance(s[0], s[1], s[2], s[3], s[4], s[5])) << phi;
            if (y_axis) EXPECT_NEAR(y, s[1] + (s[1] > s[4] ? 2 : -2), 1e-5f);
        }
    }
    // Coincident points give the first point, not a NaN.
    const float p[2] = {1, 1};
    float x, y, z, r, z0;
    TKEZXYZ(0, p, p, p, 1, 1, 1, x, y, z);
    EXPECT_EQ(x, 1.0f);
    TRZFXYZ(p, p, p, 1, 1, 1, x, y, z);
    EXPECT_EQ(z, 1.0f);
    TXYZRZ(1, 1, 1, 1, 1, 1, 4, 5, 1, r, z0);
    EXPECT_FLOAT_EQ(r, 5.0f);
    EXPECT_EQ(z0, 0.0f);
}

TEST_F(Transforms, DistancesAndSides) {
    float d;
    DIST(0, 0, 0, 1, 0, 0, 5, 3, 4, d); // beyond the segment: from the extended line
    EXPECT_FLOAT_EQ(d, 5.0f);
    float r, z0, r2, z02;
    TXYZRZ(0, 0, 0, 0, 0, 1, 3, 4, -2, r, z0);
    TXYZRZ(0, 0, 0, 0, 0, 1, 3, 4, 2, r2, z02);
    EXPECT_FLOAT_EQ(r, 5.0f);
    EXPECT_EQ(z0, z02);
    float s;
    for (auto [x, y, sign] : {std::array{1.0f, 1.0f, 1.0f}, {1, -1, -1}, {7, 0, 0}}) {
        SIDESIGN(0, 0, 2, 0, x, y, s);
        EXPECT_EQ(s, 2 * sign * std::fabs(y)) << x << "," << y;
    }
}

TEST_F(Transforms, RectangleOfAHydraulicDiameter) {
    struct Case {
        float dh, area;
    };
    for (const Case& c : {Case{2, 4}, {1, 3}, {0.5f, -2}}) {
        float a = -1, b = -1;
        RECTAB(c.dh, c.area, a, b);
        const float S = std::fabs(c.area);
        EXPECT_NEAR(a * b, S, 1e-5f * S);
        EXPECT_NEAR(2 * a * b / (a + b), c.dh, 1e-5f);
        EXPECT_EQ(a <= b, c.area > 0) << c.dh << " " << c.area;
    }
    float a = 2, b = 2;
    RECTAB(2, 4, a, b);
    EXPECT_FLOAT_EQ(a, 2.0f); // DH^2 = AREA: the square
    test::UnitLog listing(9);
    a = b = -1;
    RECTAB(3, 4, a, b);
    EXPECT_EQ(a, -1.0f);
    EXPECT_EQ(listing.lines(), std::vector<std::string>{" ! AREA= 0.40E+01< (D= 0.30E+01)^2"});
}

TEST_F(Transforms, ElementRadius) {
    RCTAB(3, kRcDD) = 0.2f;
    RCTAB(3, 8) = 3.1415927f; // VOL
    EXPECT_FLOAT_EQ(RADEL(2, 5, 3), 0.1f);
    EXPECT_FLOAT_EQ(RADEL(8, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(RADEL(7, -4, 3), 0.5f);
    EXPECT_EQ(RADEL(12, 4, 3), 0.0f);
    EXPECT_EQ(RADEL(2, 4, 16), 0.0f);
}
