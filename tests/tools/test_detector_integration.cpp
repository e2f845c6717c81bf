// Point patterns of the detector integration and responses against closed forms.
#include "tool_fixture.hpp"
#include "tools/detector_integration.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace korvid::tools {
namespace {

using namespace testing;

// One active DOF kind (TEMP) with the value f at every node.
void constant_field(float f) {
    core::NJ = 1;
    core::JPU(1) = 1;
    for (int32_t k = 1; k <= core::kDofSlots; ++k) core::LPU(k) = -1;
    core::LPU(1) = 0;
    for (int32_t n = 1; n <= core::ND; ++n) core::V3(n) = f;
}

struct Pattern {
    const char* name;
    std::function<void()> build;
    int32_t points;
    double volume;
};

TEST(DetectorPoints, WeightsSumToTheElementsVolumeAndCarryTheNodalValue) {
    const double pi = 3.141593;
    const Pattern cases[] = {
        {"circular pipe",
         [] {
             egroup(1, 1, 0);
             core::RCTAB(1, 2) = 0.2f;
             add_node(0, 0), add_node(2, 0);
             add_element({1, 2});
         },
         2000, pi * 0.01 * 2},
        {"rectangular pipe",
         [] {
             egroup(1, 2, 2);
             core::RCTAB(1, 2) = 0.2f, core::RCTAB(1, 6) = 0.06f;
             add_node(0, 0, 0), add_node(0, 0, 3);
             add_element({1, 2});
         },
         1440, 0.06 * 3},
        {"plane triangle",
         [] {
             egroup(1, 13, 0);
             core::RCTAB(1, 1) = 0.5f;
             add_node(0, 0), add_node(2, 0), add_node(0, 1);
             add_element({1, 2, 3});
         },
         140, 1.0 * 0.5},
        {"clockwise quadrilateral",
         [] {
             egroup(1, 12, 0);
             core::RCTAB(1, 1) = 2.0f;
             add_node(0, 0), add_node(0, 1), add_node(3, 1), add_node(3, 0);
             add_element({1, 2, 3, 4});
         },
         80, 3.0 * 2},
        {"axisymmetric triangle",
         [] {
             egroup(1, 13, 1);
             add_node(0, 1), add_node(3, 1), add_node(0, 4);
             add_element({1, 2, 3}); // area 4.5, centroid at y = 2
         },
         140, 2 * pi * 2 * 4.5},
        {"tetrahedron",
         [] {
             egroup(1, 17);
             add_node(0, 0, 0), add_node(1, 0, 0), add_node(0, 2, 0), add_node(0, 0, 3);
             add_element({1, 2, 3, 4});
         },
         4, 1.0},
        {"5-node quadrilateral: the 2 x 2 rule over its corners",
         [] {
             egroup(1, 12, 0);
             core::RCTAB(1, 1) = 2.0f;
             add_node(0, 0), add_node(3, 0), add_node(3, 1), add_node(0, 1), add_node(1.5f, 0);
             add_element({1, 2, 3, 4, 5});
         },
         80, 3.0 * 2},
        {"12-node quadrilateral",
         [] {
             egroup(1, 13, 0);
             core::RCTAB(1, 1) = 0.5f;
             add_node(0, 0), add_node(2, 0), add_node(2, 2), add_node(0, 2);
             for (int32_t k = 1; k <= 8; ++k) add_node(0.2f * float(k), 0);
             add_element({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         },
         80, 4.0 * 0.5},
        {"brick",
         [] {
             egroup(1, 17);
             add_node(0, 0, 0), add_node(1, 0, 0), add_node(1, 2, 0), add_node(0, 2, 0);
             add_node(0, 0, 3), add_node(1, 0, 3), add_node(1, 2, 3), add_node(0, 2, 3);
             add_element({1, 2, 3, 4, 5, 6, 7, 8});
         },
         8, 6.0},
        {"10-node solid: the 2 x 2 x 2 rule over its corners",
         [] {
             egroup(1, 17);
             add_node(0, 0, 0), add_node(1, 0, 0), add_node(1, 2, 0), add_node(0, 2, 0);
             add_node(0, 0, 3), add_node(1, 0, 3), add_node(1, 2, 3), add_node(0, 2, 3);
             add_node(0.5f, 0, 0), add_node(1, 1, 0);
             add_element({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         },
         8, 6.0},
        {"truss",
         [] {
             egroup(1, 3);
             add_node(0, 0), add_node(1, 0);
             add_element({1, 2});
         },
         0, 0.0},
    };
    auto p = std::make_unique<SourcePoints>();
    for (const Pattern& c : cases) {
        core::clear_area();
        c.build();
        constant_field(2.5f);
        element_points(1, 1, *p);
        ASSERT_EQ(p->n, c.points) << c.name;
        double w = 0, wf = 0;
        for (int32_t q = 0; q < p->n; ++q) w += p->w[q], wf += p->w[q] * p->f[q];
        EXPECT_NEAR(w, c.volume, 1e-5 * (1 + c.volume)) << c.name;
        EXPECT_NEAR(wf, 2.5 * c.volume, 1e-5 * (1 + c.volume)) << c.name;
    }
}

TEST(DetectorPoints, LineValueRunsLinearlyBetweenItsNodes) {
    core::clear_area();
    egroup(1, 7, 0);
    core::RCTAB(1, 8) = 0.1f; // VOL of the stirred tank
    add_node(0, 0), add_node(1, 0);
    add_element({1, 2});
    constant_field(0);
    core::V3(2) = 10.0f;
    auto p = std::make_unique<SourcePoints>();
    element_points(1, 1, *p);
    ASSERT_EQ(p->n, 2000);
    EXPECT_NEAR(p->f[0], 0.5f, 1e-5f);    // first slice centre s = 0.05
    EXPECT_NEAR(p->f[1999], 9.5f, 1e-5f); // last slice centre s = 0.95
    EXPECT_NEAR(p->x[1999], 0.95f, 1e-5f);
}

// Detector 1 looks along -x from its front point (1.2, 0, 0); its back point is 0.2 further.
void axis_detector() {
    core::DETTAB(1, 1) = 1.2f, core::DETTAB(1, 4) = 1.4f;
    core::DETTAB(1, 7) = 0.1f;  // aperture
    core::DETTAB(1, 8) = 10.0f; // view angle
    core::DETTAB(1, 9) = 2.0f;  // range
    core::DETTAB(1, 10) = 50.0f;
}

TEST(DetectorResponse, SmallSourceOnTheAxisMatchesTheSingleRayKernel) {
    core::clear_area();
    egroup(1, 17);
    const float h = 0.01f; // a small tetrahedron around the origin
    add_node(-h, -h, -h), add_node(h, -h, -h), add_node(-h, h, -h), add_node(-h, -h, h);
    add_element({1, 2, 3, 4});
    constant_field(3.0f);
    axis_detector();
    const float mu = 0.8f;
    const int32_t numbers[2] = {1, 1};
    float r[10];
    Capture cap;
    DETINT(1, 1, mu, 0, 3, 2, numbers, 7, r);
    // Source at Z = 1.2 - (-h/2) from the front point; volume (2h)^3 / 6.
    const double volume = 8.0 * h * h * h / 6, Z = 1.2 + h / 2, Zb = Z + 0.2;
    const double expected = 3.0 * volume * std::exp(-mu * Z) / (12.564 * Zb * Zb);
    EXPECT_NEAR(r[0], expected, 2e-3 * expected);
    EXPECT_EQ(r[0], r[1]);
    EXPECT_EQ(core::geti(49), 1);      // I: the detector evaluated last
    const int32_t beyond[2] = {11, 0}; // no such detectors in the table
    DETINT(1, 1, mu, 0, 3, 2, beyond, 7, r);
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_EQ(r[1], 0.0f);
    EXPECT_TRUE(cap.has(" Processed element: "));
}

// The response of a plane element of five nodes and of a brick, each a source of density 2
// around the origin, by kernel 7 (exp(-mu d1) (Z + L) / (4 pi d1^3), d1 the distance from the
// back point), against the integral of that kernel over the true region on a fine grid.
TEST(DetectorResponse, OtherNodeCountsMatchTheIntegralOverTheirRegion) {
    const float mu = 0.8f;
    // Z along the axis from the front point (1.2, 0, 0) to the back point 0.2 further.
    const auto kernel = [mu](double x, double y, double z) {
        const double Z = 1.2 - x, R2 = y * y + z * z, zb = Z + 0.2, d1 = std::sqrt(R2 + zb * zb);
        return std::exp(-mu * d1) * zb / (12.564 * d1 * d1 * d1);
    };
    // Midpoint sum of the kernel over the box |x|, |y| <= a, |z| <= c.
    const auto integral = [&](double a, double c) {
        const int nx = 200, nz = 40;
        const double hx = 2 * a / nx, hz = 2 * c / nz;
        double sum = 0;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < nx; ++j)
                for (int k = 0; k < nz; ++k)
                    sum += kernel(-a + (i + 0.5) * hx, -a + (j + 0.5) * hx, -c + (k + 0.5) * hz);
        return sum * hx * hx * hz;
    };
    const struct {
        const char* name;
        std::function<void()> build;
        double expected;
    } cases[] = {
        {"5-node plane element",
         [] {
             egroup(1, 12, 0);
             core::RCTAB(1, 1) = 0.02f; // thickness
             add_node(-0.05f, -0.05f), add_node(0.05f, -0.05f), add_node(0.05f, 0.05f);
             add_node(-0.05f, 0.05f), add_node(0, -0.05f);
             add_element({1, 2, 3, 4, 5});
         },
         2 * integral(0.05, 0.01)},
        {"brick",
         [] {
             egroup(1, 17);
             for (float z : {-0.05f, 0.05f})
                 add_node(-0.05f, -0.05f, z), add_node(0.05f, -0.05f, z), add_node(0.05f, 0.05f, z),
                     add_node(-0.05f, 0.05f, z);
             add_element({1, 2, 3, 4, 5, 6, 7, 8});
         },
         2 * integral(0.05, 0.05)},
    };
    for (const auto& c : cases) {
        core::clear_area();
        c.build();
        constant_field(2.0f);
        axis_detector();
        const int32_t numbers[1] = {1};
        float r[10];
        Capture cap;
        DETINT(1, 1, mu, 0, 7, 1, numbers, 1, r);
        EXPECT_NEAR(r[0], c.expected, 1e-4 * c.expected) << c.name;
    }
}

TEST(DetectorResponse, NoVolumeNoResponse) {
    core::clear_area();
    egroup(1, 5); // beams only
    add_node(0, 0), add_node(1, 0);
    add_element({1, 2});
    constant_field(1.0f);
    axis_detector();
    const int32_t numbers[1] = {1};
    float r[10];
    Capture cap;
    DETINT(1, 1, 0.1f, 0, 1, 1, numbers, 1, r);
    EXPECT_EQ(r[0], 0.0f);
    core::DETTAB(1, 8) = 0.0f; // a view cone of no width
    DETINT(2, 0, 0.1f, 0, 1, 1, numbers, 1, r);
    EXPECT_EQ(r[0], 0.0f);
    core::DETTAB(1, 8) = 10.0f;
    DETINT(2, 0, 0.1f, 0, 1, 1, numbers, 1, r);
    EXPECT_GT(r[0], 0.0f);
    EXPECT_TRUE(cap.has(" detector"));
}

} // namespace
} // namespace korvid::tools
