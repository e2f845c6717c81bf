// Structured meshes of bricks and of tetrahedra with face nodes in volumes.
#include "felib/mesh_volumes.hpp"
#include "felib/point_in_element.hpp"
#include "felib/shape_solid.hpp"
#include "mesh_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

using namespace korvid::felib;
using korvid::felib::testing::Capture;
using korvid::felib::testing::Tables;

namespace {

constexpr MeshStatus kDone = MeshStatus::Completed;

// Local coordinates of the 20 hexahedron nodes.
const float kR[20] = {-1, 1, 1, -1, -1, 1, 1, -1, 0, 1, 0, -1, 0, 1, 0, -1, -1, 1, 1, -1};
const float kS[20] = {-1, -1, 1, 1, -1, -1, 1, 1, -1, 0, 1, 0, -1, 0, 1, 0, -1, -1, 1, 1};
const float kT[20] = {-1, -1, -1, -1, 1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1, 0, 0, 0, 0};

// The box [0,2] x [0,4] x [0,6] as a volume of 20 points.
struct Box {
    float x[20], y[20], z[20];
    Box() {
        for (int k = 0; k < 20; ++k) x[k] = 1 + kR[k], y[k] = 2 + 2 * kS[k], z[k] = 3 + 3 * kT[k];
    }
};

// A sheared, tapered 8-point volume.
struct Skewed {
    float x[8] = {0, 2, 2.5f, 0.3f, 0.2f, 1.8f, 2.2f, 0.5f};
    float y[8] = {0, 0.2f, 2, 1.8f, 0, 0.1f, 1.6f, 1.7f};
    float z[8] = {0, 0.1f, 0, 0.2f, 1.5f, 1.4f, 1.6f, 1.3f};
};

// A parallelepiped on the edges a, b, c, whose tetrahedra fill it exactly.
struct Sheared {
    float x[8], y[8], z[8];
    Sheared() {
        const float a[3] = {2, 0.2f, 0.1f}, b[3] = {0.3f, 1.8f, 0.2f}, c[3] = {0.2f, 0.1f, 1.5f};
        for (int k = 0; k < 8; ++k) {
            const float r = (1 + kR[k]) / 2, s = (1 + kS[k]) / 2, t = (1 + kT[k]) / 2;
            x[k] = r * a[0] + s * b[0] + t * c[0];
            y[k] = r * a[1] + s * b[1] + t * c[1];
            z[k] = r * a[2] + s * b[2] + t * c[2];
        }
    }
};

} // namespace

TEST(VolumeMesh, EightNodeBricksNumberTheLatticeRFirst) {
    Box v;
    Tables t;
    int32_t nd = 0, ne = 0;
    ASSERT_EQ(FMMVLE(v.x, v.y, v.z, 8, 1, 1, 1, 1, 1, 1, 8, 0, t.view(), 2, nd, 0, ne), kDone);
    EXPECT_EQ(nd, 10);
    EXPECT_EQ(ne, 1);
    const float r[8] = {-1, 1, -1, 1, -1, 1, -1, 1}, s[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(t.x[2 + k], 1 + r[k]);
        EXPECT_FLOAT_EQ(t.y[2 + k], 2 + 2 * s[k]);
        EXPECT_FLOAT_EQ(t.z[2 + k], k < 4 ? 0 : 6);
    }
    EXPECT_EQ(t.nodes(1), (std::vector<int32_t>{3, 4, 6, 5, 7, 8, 10, 9}));
    EXPECT_EQ(t.me[0], 8);
    EXPECT_EQ(t.ke[0], 0);
}

TEST(VolumeMesh, BricksSitInTheHexahedronNodeOrder) {
    // Every element node lies where the element's own local coordinates put it, so the
    // node order is the hexahedron's and the Jacobian is positive.
    struct Case {
        int32_t nnode, n1, n2, n3, nodes;
    };
    const Case cases[] = {{8, 2, 3, 1, 3 * 4 * 2}, {20, 1, 1, 1, 20}, {20, 2, 1, 2, 51}};
    for (const Case& c : cases) {
        Box v;
        Tables t;
        int32_t nd = 0, ne = 0;
        ASSERT_EQ(FMMVLE(v.x, v.y, v.z, 20, c.n1, c.n2, c.n3, 1, 1, 1, c.nnode, 0, t.view(), 0, nd,
                         0, ne),
                  kDone);
        EXPECT_EQ(nd, c.nodes) << c.nnode;
        ASSERT_EQ(ne, c.n1 * c.n2 * c.n3);
        std::set<int32_t> used;
        for (int32_t e = 1; e <= ne; ++e) {
            const std::vector<int32_t> n = t.nodes(e);
            ASSERT_EQ(static_cast<int32_t>(n.size()), c.nnode);
            float x[20], y[20], z[20];
            for (int k = 0; k < c.nnode; ++k)
                x[k] = t.x[n[k] - 1], y[k] = t.y[n[k] - 1], z[k] = t.z[n[k] - 1], used.insert(n[k]);
            const float hx = (x[1] - x[0]) / 2, hy = (y[3] - y[0]) / 2, hz = (z[4] - z[0]) / 2;
            for (int k = 0; k < c.nnode; ++k) {
                EXPECT_NEAR(x[k], x[0] + hx * (1 + kR[k]), 1e-5f) << e << "/" << k;
                EXPECT_NEAR(y[k], y[0] + hy * (1 + kS[k]), 1e-5f) << e << "/" << k;
                EXPECT_NEAR(z[k], z[0] + hz * (1 + kT[k]), 1e-5f) << e << "/" << k;
            }
            float shf[20], dx[20], dy[20], dz[20], det = 0;
            FDFVL(c.nnode, x, y, z, 0.3f, -0.2f, 0.1f, shf, dx, dy, dz, det);
            EXPECT_GT(det, 0);
        }
        EXPECT_EQ(static_cast<int32_t>(used.size()), nd);
    }
}

TEST(VolumeMesh, DivisionAndNodeCountLimits) {
    Skewed v;
    Tables t(2000, 1000, 20000);
    int32_t nd = -1, ne = -1;
    EXPECT_EQ(FMMVLE(v.x, v.y, v.z, 8, 150, 1, 1, 1, 1, 1, 20, 0, t.view(), 0, nd, 0, ne),
              MeshStatus::Refused);
    EXPECT_EQ(FMMVLE(v.x, v.y, v.z, 12, 1, 1, 1, 1, 1, 1, 8, 0, t.view(), 0, nd, 0, ne),
              MeshStatus::Refused);
    EXPECT_EQ(FMMVLE(v.x, v.y, v.z, 8, 1, 1, 1, 1, 1, 1, 21, 0, t.view(), 0, nd, 0, ne),
              MeshStatus::Refused);
    EXPECT_EQ(nd, -1);
    EXPECT_EQ(FMMVLE(v.x, v.y, v.z, 8, 150, 1, 1, 1, 1, 1, 8, 0, t.view(), 0, nd, 0, ne), kDone);
    EXPECT_EQ(nd, 151 * 4);
    EXPECT_EQ(ne, 150);
    // 9 to 19 nodes: the quadratic lattice, no elements.
    ASSERT_EQ(FMMVLE(v.x, v.y, v.z, 8, 1, 1, 1, 1, 1, 1, 12, 0, t.view(), 0, nd, 5, ne), kDone);
    EXPECT_EQ(nd, 20);
    EXPECT_EQ(ne, 5);
    // The older form writes no inner-node count.
    Tables u;
    ASSERT_EQ(FMMVL(v.x, v.y, v.z, 8, 1, 1, 1, 1, 1, 1, 8, u.view(), 0, nd, 0, ne), kDone);
    EXPECT_EQ(u.me[0], 8);
    EXPECT_EQ(u.ke[0], -7);
}

TEST(VolumeMesh, ElementCapacityStopsAfterTheNodePass) {
    Skewed v;
    Tables t(200, 10, 200);
    Capture out;
    int32_t nd = -1, ne = -1;
    EXPECT_EQ(FMMVLE(v.x, v.y, v.z, 8, 3, 2, 2, 1, 1, 1, 8, 0, t.view(), 0, nd, 0, ne),
              MeshStatus::Stopped);
    EXPECT_EQ(ne, -1);
    ASSERT_EQ(out.lines().size(), 2u);
    EXPECT_EQ(out.lines()[0], korvid::fio::listed(" NODES GENERATED ND=", 36));
    EXPECT_EQ(out.lines()[1], korvid::fio::listed(" MAX.ELEMENTS=", 10));
}

TEST(TetrahedralMesh, SixTetrahedraPerCellWithFaceNodes) {
    Sheared v;
    Tables t;
    Capture out;
    int32_t nd = 0, ne = 0;
    ASSERT_EQ(FMM4VL(v.x, v.y, v.z, 8, 1, 1, 1, 1, 1, 1, 8, 4, t.view(), 3, nd, 0, ne), kDone);
    EXPECT_EQ(nd, 3 + 26);
    ASSERT_EQ(ne, 6);
    EXPECT_EQ(out.text(), korvid::fio::listed(" NODES GENERATED ND=", 29) + "\n");
    std::set<int32_t> faces;
    float total = 0;
    const int face[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {0, 1, 3}};
    for (int32_t e = 1; e <= 6; ++e) {
        const std::vector<int32_t> n = t.nodes(e);
        ASSERT_EQ(n.size(), 8u);
        EXPECT_EQ(t.me[e - 1], 8);
        EXPECT_EQ(t.ke[e - 1], 4);
        float x[4], y[4], z[4], vol = 0;
        for (int k = 0; k < 4; ++k) {
            ASSERT_LE(n[k], 3 + 8); // corners are lattice nodes
            x[k] = t.x[n[k] - 1], y[k] = t.y[n[k] - 1], z[k] = t.z[n[k] - 1];
        }
        TETVOL(x, y, z, vol);
        EXPECT_GT(vol, 0.01f);
        total += vol;
        for (int f = 0; f < 4; ++f) {
            const int32_t m = n[4 + f];
            faces.insert(m);
            EXPECT_GT(m, 3 + 8);
            const int* c = face[f];
            EXPECT_NEAR(t.x[m - 1], (x[c[0]] + x[c[1]] + x[c[2]]) / 3, 1e-5f);
            EXPECT_NEAR(t.y[m - 1], (y[c[0]] + y[c[1]] + y[c[2]]) / 3, 1e-5f);
            EXPECT_NEAR(t.z[m - 1], (z[c[0]] + z[c[1]] + z[c[2]]) / 3, 1e-5f);
        }
    }
    EXPECT_EQ(faces.size(), 18u); // 24 faces, 6 of them shared inside the cell
    // The six tetrahedra fill the cell: their volumes add up to the brick's.
    float shf[8], dx[8], dy[8], dz[8], det = 0, brick = 0;
    const float g = 0.5773503f;
    for (float r : {-g, g})
        for (float s : {-g, g})
            for (float q : {-g, g}) {
                FDFVL(8, v.x, v.y, v.z, r, s, q, shf, dx, dy, dz, det);
                brick += det;
            }
    EXPECT_NEAR(total, brick, 1e-3f * brick);
}

TEST(TetrahedralMesh, RefusalsAndNeighbouringCells) {
    Skewed v;
    Tables t;
    int32_t nd = -1, ne = -1;
    EXPECT_EQ(FMM4VL(v.x, v.y, v.z, 8, 1, 1, 1, 1, 1, 1, 4, 4, t.view(), 0, nd, 0, ne),
              MeshStatus::Refused);
    EXPECT_EQ(FMM4VL(v.x, v.y, v.z, 8, 300, 1, 1, 1, 1, 1, 8, 4, t.view(), 0, nd, 0, ne),
              MeshStatus::Refused);
    EXPECT_EQ(nd, -1);
    ASSERT_EQ(FMM4VL(v.x, v.y, v.z, 8, 2, 1, 1, 1, 1, 1, 8, 4, t.view(), 0, nd, 0, ne), kDone);
    EXPECT_EQ(nd, 12 + 2 * 18);
    EXPECT_EQ(ne, 12);
}

// The tetrahedra of neighbouring cells cut their common face alike, in every direction: each
// triangle inside the volume belongs to two tetrahedra, and the two face nodes that the cells
// make there coincide, so that a node merge joins them; only the 2 x 4 triangles of each of
// the six sides of the volume belong to one.
TEST(TetrahedralMesh, NeighbouringCellsShareWholeFaces) {
    Sheared v;
    Tables t;
    int32_t nd = 0, ne = 0;
    ASSERT_EQ(FMM4VL(v.x, v.y, v.z, 8, 2, 2, 2, 1, 1, 1, 8, 4, t.view(), 0, nd, 0, ne), kDone);
    ASSERT_EQ(ne, 48);
    // For every triangle (its corners, sorted): the face nodes made on it.
    std::map<std::vector<int32_t>, std::vector<int32_t>> triangles;
    const int face[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {0, 1, 3}};
    for (int32_t e = 1; e <= ne; ++e) {
        const std::vector<int32_t> n = t.nodes(e);
        for (int f = 0; f < 4; ++f) {
            std::vector<int32_t> key{n[size_t(face[f][0])], n[size_t(face[f][1])],
                                     n[size_t(face[f][2])]};
            std::sort(key.begin(), key.end());
            triangles[key].push_back(n[size_t(4 + f)]);
        }
    }
    int32_t outside = 0;
    for (const auto& [corners, nodes] : triangles) {
        ASSERT_LE(nodes.size(), 2u);
        if (nodes.size() == 1) {
            ++outside;
            continue;
        }
        const int32_t a = nodes[0] - 1, b = nodes[1] - 1;
        EXPECT_NEAR(t.x[size_t(a)], t.x[size_t(b)], 1e-5f);
        EXPECT_NEAR(t.y[size_t(a)], t.y[size_t(b)], 1e-5f);
        EXPECT_NEAR(t.z[size_t(a)], t.z[size_t(b)], 1e-5f);
    }
    EXPECT_EQ(outside, 6 * 4 * 2);
}
