// Structured meshes of bricks and of tetrahedra with face nodes in a volume of 8 or 20 points.
#include "felib/mesh_volumes.hpp"

#include "felib/graded_division.hpp"
#include "felib/mesh_lattice.hpp"
#include "felib/shape_solid.hpp"

#include <cstdlib>

namespace korvid::felib {

namespace {

using lattice::kMaxDivisionPoints;

// The lattice of one volume call: division points per direction and the node numbers of its
// lattice points (a quadratic lattice keeps only the points with at least two odd indices).
struct Grid {
    int32_t M1, M2, M3, ND;
    bool quadratic;
    float s1[kMaxDivisionPoints], s2[kMaxDivisionPoints], s3[kMaxDivisionPoints];

    bool kept(int32_t i, int32_t j, int32_t k) const {
        return !quadratic || (i % 2) + (j % 2) + (k % 2) >= 2;
    }
    int32_t node(int32_t i, int32_t j, int32_t k) const {
        const int32_t full = M1 + 1;
        if (!quadratic) return ND + ((k - 1) * (M2 + 1) + (j - 1)) * full + i;
        const int32_t half = M1 / 2 + 1, odd_rows = M2 / 2 + 1, even_rows = M2 / 2;
        const int32_t odd_layer = odd_rows * full + even_rows * half, even_layer = odd_rows * half;
        int32_t n = ND + (k / 2) * odd_layer + ((k - 1) / 2) * even_layer;
        if (k % 2 == 1)
            n += (j / 2) * full + ((j - 1) / 2) * half + (j % 2 == 1 ? i : (i + 1) / 2);
        else
            n += (j / 2) * half + (i + 1) / 2;
        return n;
    }
};

// Refuses out-of-range counts, divides the three directions and makes the lattice nodes.
MeshStatus lattice_nodes(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                         int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t S, Grid& g,
                         lattice::Builder& b) {
    const int32_t limit = b.lim.max_div;
    g.M1 = lattice::divisions(N1, S, limit);
    g.M2 = lattice::divisions(N2, S, limit);
    g.M3 = lattice::divisions(N3, S, limit);
    if (g.M1 < 0 || g.M2 < 0 || g.M3 < 0 || (NPV != 8 && NPV != 20) || b.nd < 0 || b.ne < 0)
        return MeshStatus::Refused;
    g.ND = b.nd, g.quadratic = S == 2;
    KVDDIV_closed(-1.0f, 1.0f, g.s1, g.M1, Q1);
    KVDDIV_closed(-1.0f, 1.0f, g.s2, g.M2, Q2);
    KVDDIV_closed(-1.0f, 1.0f, g.s3, g.M3, Q3);
    float shf[20], dnx[20], dny[20], dnz[20], det;
    for (int32_t k = 1; k <= g.M3 + 1; ++k)
        for (int32_t j = 1; j <= g.M2 + 1; ++j)
            for (int32_t i = 1; i <= g.M1 + 1; ++i) {
                if (!g.kept(i, j, k)) continue;
                FDFVL(NPV, X, Y, Z, g.s1[i - 1], g.s2[j - 1], g.s3[k - 1], shf, dnx, dny, dnz, det);
                float x = 0, y = 0, z = 0;
                for (int32_t p = 0; p < NPV; ++p)
                    x += shf[p] * X[p], y += shf[p] * Y[p], z += shf[p] * Z[p];
                if (!b.node(x, y, z, 1)) return MeshStatus::Stopped;
            }
    return MeshStatus::Completed;
}

// Lattice offsets of the brick nodes in the hexahedron node order.
constexpr int8_t kBrick8[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
constexpr int8_t kBrick20[20][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2},
                                    {2, 0, 2}, {2, 2, 2}, {0, 2, 2}, {1, 0, 0}, {2, 1, 0},
                                    {1, 2, 0}, {0, 1, 0}, {1, 0, 2}, {2, 1, 2}, {1, 2, 2},
                                    {0, 1, 2}, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};

MeshStatus bricks(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                  int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                  const int32_t* ke, const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE,
                  int32_t& NEOUT) {
    const int32_t nn = std::abs(NNODE);
    if (nn < 8 || nn > 20) return MeshStatus::Refused;
    const int32_t S = nn == 8 ? 1 : 2;
    const lattice::Limits lim;
    lattice::Builder b(t, lim, nullptr, ND, NE, false);
    Grid g;
    const MeshStatus made = lattice_nodes(X, Y, Z, NPV, N1, N2, N3, Q1, Q2, Q3, S, g, b);
    if (made != MeshStatus::Completed) return made;
    b.report_nodes();
    NDOUT = b.nd;
    for (int32_t k = 1; k + S <= g.M3 + 1; k += S)
        for (int32_t j = 1; j + S <= g.M2 + 1; j += S)
            for (int32_t i = 1; i + S <= g.M1 + 1; i += S) {
                if (nn == 8 || nn == 20) {
                    const int8_t(*off)[3] = nn == 8 ? kBrick8 : kBrick20;
                    int32_t nodes[20];
                    for (int32_t q = 0; q < nn; ++q)
                        nodes[q] = g.node(i + off[q][0], j + off[q][1], k + off[q][2]);
                    if (!b.element(nodes, nn, nn)) return MeshStatus::Stopped;
                    b.codes(nn, ke);
                }
                if (!b.elements_within_limit()) return MeshStatus::Stopped;
            }
    NEOUT = b.ne;
    return MeshStatus::Completed;
}

// The six tetrahedra of a cell around its diagonal (0,0,0)-(1,1,1): one for each order in
// which the three axes are stepped along, so each face of the cell is cut along its diagonal
// through the corner nearest (0,0,0). Neighbouring cells then cut their common face alike and
// the mesh is conforming. Corner 2 and 3 of the odd orders are exchanged, so that every
// tetrahedron has the positive orientation of the lattice.
constexpr int8_t kTetra[6][4][3] = {
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}},
    {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 1}},
    {{0, 0, 0}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 1}}};
// Corners (0-based) of the faces in slots 5-8.
constexpr int8_t kFace[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {0, 1, 3}};

// A face of a cell's tetrahedron by its three corners, whatever their order.
constexpr int32_t face_key(int32_t e, int32_t f) {
    int32_t bits = 0;
    for (int32_t c : kFace[f]) {
        const int8_t* o = kTetra[e][c];
        bits |= 1 << (o[0] + 2 * o[1] + 4 * o[2]);
    }
    return bits;
}

// The face slots (5-8) that reuse the node of an earlier tetrahedron of the same cell, as
// 4 (tetrahedron - 1) + (slot - 5) of the node's maker, -1 for a new node: the six faces
// inside the cell, which contain its diagonal, get one node each.
struct FaceReuse {
    int8_t from[6][4];
    constexpr FaceReuse() : from{} {
        for (int32_t e = 0; e < 6; ++e)
            for (int32_t f = 0; f < 4; ++f) {
                from[e][f] = -1;
                for (int32_t d = 0; d < e && from[e][f] < 0; ++d)
                    for (int32_t g = 0; g < 4; ++g)
                        if (face_key(d, g) == face_key(e, f)) from[e][f] = int8_t(4 * d + g);
            }
    }
};
constexpr FaceReuse kReuse{};

} // namespace

MeshStatus FMMVLE(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                  int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                  int32_t NINNER, const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE,
                  int32_t& NEOUT) {
    return bricks(X, Y, Z, NPV, N1, N2, N3, Q1, Q2, Q3, NNODE, &NINNER, t, ND, NDOUT, NE, NEOUT);
}

MeshStatus FMMVL(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                 int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                 const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE, int32_t& NEOUT) {
    return bricks(X, Y, Z, NPV, N1, N2, N3, Q1, Q2, Q3, NNODE, nullptr, t, ND, NDOUT, NE, NEOUT);
}

MeshStatus FMM4VL(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                  int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                  int32_t NINNER, const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE,
                  int32_t& NEOUT) {
    if (std::abs(NNODE) != 8) return MeshStatus::Refused;
    const lattice::Limits lim;
    lattice::Builder b(t, lim, nullptr, ND, NE, false);
    Grid g;
    const MeshStatus made = lattice_nodes(X, Y, Z, NPV, N1, N2, N3, Q1, Q2, Q3, 1, g, b);
    if (made != MeshStatus::Completed) return made;
    for (int32_t k = 1; k <= g.M3; ++k)
        for (int32_t j = 1; j <= g.M2; ++j)
            for (int32_t i = 1; i <= g.M1; ++i) {
                int32_t nodes[6][8];
                for (int32_t e = 0; e < 6; ++e) {
                    for (int32_t c = 0; c < 4; ++c)
                        nodes[e][c] =
                            g.node(i + kTetra[e][c][0], j + kTetra[e][c][1], k + kTetra[e][c][2]);
                    for (int32_t f = 0; f < 4; ++f) {
                        if (const int32_t from = kReuse.from[e][f]; from >= 0) {
                            nodes[e][4 + f] = nodes[from / 4][4 + from % 4];
                            continue;
                        }
                        float x = 0, y = 0, z = 0;
                        for (int32_t c : kFace[f]) {
                            const int32_t n = nodes[e][c] - 1;
                            x += t.XN[n], y += t.YN[n], z += t.ZN[n];
                        }
                        if (!b.node(x / 3, y / 3, z / 3, 1)) return MeshStatus::Stopped;
                        nodes[e][4 + f] = b.nd;
                    }
                    if (!b.element(nodes[e], 8, 8)) return MeshStatus::Stopped;
                    b.codes(8, &NINNER);
                }
                if (!b.elements_within_limit()) return MeshStatus::Stopped;
            }
    NDOUT = b.nd;
    b.report_nodes();
    NEOUT = b.ne;
    return MeshStatus::Completed;
}

} // namespace korvid::felib
