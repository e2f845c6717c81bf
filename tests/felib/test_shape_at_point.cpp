// The element's own shape functions at a global point: fields the element holds exactly are read
// exactly at random points of distorted elements of every form.
#include "felib/shape_at_point.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using korvid::felib::shape_at_point;

namespace {

struct Form {
    const char* name;
    bool solid;
    int n;
    // The nodes' places in the unit element: triangles and tetrahedra in [0,1], quadrilaterals
    // and bricks in [-1,1]; the map below distorts them.
    std::vector<std::array<double, 3>> at;
    bool simplex;
};

std::vector<Form> forms() {
    const std::vector<std::array<double, 3>> quad = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0},
                                                      {-1, 1, 0}, {0, -1, 0}, {1, 0, 0},
                                                      {0, 1, 0},  {-1, 0, 0}, {0, 0, 0}};
    // Triangle nodes: corners (1,0), (0,1), (0,0) in area coordinates L1, L2, as points.
    const std::vector<std::array<double, 3>> tri = {{1, 0, 0},   {0, 1, 0},   {0, 0, 0},
                                                     {.5, .5, 0}, {0, .5, 0}, {.5, 0, 0}};
    std::vector<std::array<double, 3>> brick = {
        {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
        {-1, 1, 1},   {0, -1, -1}, {1, 0, -1}, {0, 1, -1},  {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
        {0, 1, 1},    {-1, 0, 1},  {-1, -1, 0}, {1, -1, 0}, {1, 1, 0},   {-1, 1, 0}};
    const std::vector<std::array<double, 3>> tet = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    auto first = [](const std::vector<std::array<double, 3>>& v, int n) {
        return std::vector<std::array<double, 3>>(v.begin(), v.begin() + n);
    };
    return {{"3-node triangle", false, 3, first(tri, 3), true},
            {"6-node triangle", false, 6, tri, true},
            {"4-node quadrilateral", false, 4, first(quad, 4), false},
            {"8-node quadrilateral", false, 8, first(quad, 8), false},
            {"9-node quadrilateral", false, 9, quad, false},
            {"4-node tetrahedron", true, 4, tet, true},
            {"8-node brick", true, 8, first(brick, 8), false},
            {"20-node brick", true, 20, brick, false}};
}

} // namespace

// A random affine map takes each form's unit element to a distorted one, plus, for the forms
// whose map is not affine, a bilinear (trilinear) twist of the corners: the linear field a + b x
// + c y (+ d z) is held exactly by every form on an affine element, and the field a + b u v of
// the unit element's coordinates by the 4-, 8- and 9-node quadrilaterals and the bricks on any.
// At random points inside, and a little outside, the value from the shape functions is the
// field's. The shape functions also sum to 1 and reproduce the point.
TEST(ShapeAtPoint, FieldsTheElementHoldsAreReadExactly) {
    std::mt19937 random(6011);
    std::uniform_real_distribution<double> unit(-1, 1), share(0, 1);
    for (const Form& f : forms()) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(std::string(f.name) + ", trial " + std::to_string(trial));
            // x = A u + t, A near a rotation-and-stretch, its determinant well away from 0.
            double A[3][3], t[3];
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) A[i][j] = (i == j ? 2.0 : 0.0) + 0.6 * unit(random);
                t[i] = 10 * unit(random);
            }
            if (!f.solid) A[0][2] = A[1][2] = A[2][0] = A[2][1] = 0, A[2][2] = 1, t[2] = 0;
            const bool twisted = !f.simplex && trial % 2 == 1;
            const double twist = twisted ? 0.15 : 0.0;
            auto map = [&](const std::array<double, 3>& u, double* x) {
                // A twist that keeps the edges straight on the quadrilaterals and bricks: a
                // bilinear term u v (and v w) of the unit coordinates.
                const double w[3] = {u[0] + twist * u[0] * u[1], u[1] + twist * u[1] * u[2],
                                     u[2] + twist * u[2] * u[0]};
                for (int i = 0; i < 3; ++i)
                    x[i] = A[i][0] * w[0] + A[i][1] * w[1] + A[i][2] * w[2] + t[i];
            };
            double X[20], Y[20], Z[20];
            for (int i = 0; i < f.n; ++i) {
                double x[3];
                map(f.at[size_t(i)], x);
                X[i] = x[0], Y[i] = x[1], Z[i] = f.solid ? x[2] : 0.0;
            }
            const double a = unit(random), b = unit(random), c = unit(random), d = unit(random);
            // The field of the unit coordinates: linear in x on an affine map, bilinear in u on a
            // twisted one (the quadrilaterals and bricks hold u v, and v w, exactly).
            auto field = [&](const std::array<double, 3>& u, const double* x) {
                if (!twisted) return a + b * x[0] + c * x[1] + (f.solid ? d * x[2] : 0.0);
                return a + b * u[0] * u[1] + c * u[0] + (f.solid ? d * u[1] * u[2] : 0.0);
            };
            double V[20];
            for (int i = 0; i < f.n; ++i) {
                double x[3];
                map(f.at[size_t(i)], x);
                V[i] = field(f.at[size_t(i)], x);
            }
            for (int p = 0; p < 10; ++p) {
                // A unit point inside, or up to a tenth outside, the unit element.
                std::array<double, 3> u{};
                if (f.simplex) {
                    double l[4] = {share(random), share(random), f.solid ? share(random) : 0,
                                   share(random)};
                    const double sum = l[0] + l[1] + l[2] + l[3];
                    for (int k = 0; k < 3; ++k) u[size_t(k)] = l[k] / sum * 1.1 - 0.025;
                } else {
                    for (int k = 0; k < (f.solid ? 3 : 2); ++k) u[size_t(k)] = 1.1 * unit(random);
                }
                double x[3];
                map(u, x);
                double N[20];
                ASSERT_TRUE(shape_at_point(f.solid, f.n, X, Y, Z, x[0], x[1], x[2], N));
                double v = 0, sum = 0, px = 0, py = 0, pz = 0;
                for (int i = 0; i < f.n; ++i) {
                    v += N[i] * V[i], sum += N[i];
                    px += N[i] * X[i], py += N[i] * Y[i], pz += N[i] * Z[i];
                }
                const double scale = 1 + std::fabs(a) + 40 * (std::fabs(b) + std::fabs(c) +
                                                              std::fabs(d));
                EXPECT_NEAR(v, field(u, x), 1e-9 * scale);
                EXPECT_NEAR(sum, 1.0, 1e-12);
                EXPECT_NEAR(px, x[0], 1e-9);
                EXPECT_NEAR(py, x[1], 1e-9);
                if (f.solid) EXPECT_NEAR(pz, x[2], 1e-9);
            }
        }
    }
}

// Forms without an inverse here, a degenerate element and a point far from the element are
// refused, the shape functions left as they were.
TEST(ShapeAtPoint, WhatHasNoInverseIsRefused) {
    const double X[4] = {0, 1, 1, 0}, Y[4] = {0, 0, 1, 1}, Z[4] = {0, 0, 0, 0};
    double N[4] = {7, 7, 7, 7};
    EXPECT_FALSE(shape_at_point(false, 5, X, Y, Z, 0.5, 0.5, 0, N));
    EXPECT_FALSE(shape_at_point(true, 6, X, Y, Z, 0.5, 0.5, 0, N));
    EXPECT_FALSE(shape_at_point(false, 4, X, Y, Z, 9, 9, 0, N));
    const double flat[4] = {0, 1, 2, 3};
    EXPECT_FALSE(shape_at_point(false, 4, flat, flat, Z, 0.5, 0.5, 0, N));
    // A tetrahedron in one plane has no volume.
    EXPECT_FALSE(shape_at_point(true, 4, X, Y, Z, 0.5, 0.5, 0, N));
    EXPECT_EQ(N[0], 7);
    EXPECT_TRUE(shape_at_point(false, 4, X, Y, Z, 0.25, 0.75, 0, N));
    EXPECT_NEAR(N[0], 0.75 * 0.25, 1e-14);
}
