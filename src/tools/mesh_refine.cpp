// Mid-side points, triangle order and refinement of the plane meshes.
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace korvid::tools {

void MIDNOD(const int32_t* tri, int32_t* mid, int32_t nt, float* x, float* y, int32_t& n,
            int32_t nmax) {
    // A side's point is shared by the triangles on that side, found by the side's corners: two
    // different sides whose midpoints merely lie close (a short side between them) must not
    // share one, or the elements on them would neither meet nor tile the region.
    std::unordered_map<uint64_t, int32_t> made;
    made.reserve(size_t(3 * std::max(nt, 0)));
    for (int32_t t = 0; t < nt; ++t)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = tri[3 * t + k], b = tri[3 * t + (k + 1) % 3];
            const float xm = (x[a - 1] + x[b - 1]) / 2, ym = (y[a - 1] + y[b - 1]) / 2;
            const uint64_t side =
                (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
            const auto found = made.find(side);
            const int32_t cand = found != made.end() ? found->second : n + 1;
            n = std::max(n, cand);
            if (n > nmax) {
                (void)fio::write_list(kLogUnit, " Number of nodes exeeds", nmax);
                // The points the mesh needs: those it has and one per side.
                std::unordered_map<uint64_t, char> sides;
                for (int32_t i = 0; i < 3 * nt; ++i) {
                    const int32_t p = tri[i], q = tri[i - i % 3 + (i % 3 + 1) % 3];
                    sides[(uint64_t(uint32_t(std::min(p, q))) << 32) | uint32_t(std::max(p, q))] =
                        1;
                }
                capacity_stop("POINTS", nmax, "points",
                              int64_t(n) - 1 - int64_t(made.size()) + int64_t(sides.size()));
            }
            made.emplace(side, cand);
            mid[3 * t + k] = cand;
            x[cand - 1] = xm, y[cand - 1] = ym;
        }
}

void CTSORT(PlaneMesh& m) {
    std::vector<float> key(size_t(m.nt) + 1);
    std::vector<int32_t> order(size_t(m.nt));
    for (int32_t t = 1; t <= m.nt; ++t) {
        float sx = 0, sy = 0;
        for (int32_t k = 1; k <= 3; ++k) sx += m.px(m.corner(t, k)), sy += m.py(m.corner(t, k));
        key[size_t(t)] = sx + sy;
    }
    // The bubble sort that swaps only strictly larger keys gives this stable order.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return key[size_t(a)] < key[size_t(b)]; });
    const std::vector<int32_t> old(m.tri.begin(), m.tri.begin() + 3 * m.nt);
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k)
            m.corner(t, k) = old[size_t(3 * (order[size_t(t - 1)] - 1) + k - 1)];
}

void refine(PlaneMesh& m, const felib::PlaneRegion* region) {
    if (int64_t(m.nt) * 4 > kMeshTriangles)
        capacity_stop("ELEMENTS", kMeshTriangles, "triangles", int64_t(m.nt) * 4);
    std::vector<int32_t> mid(size_t(3 * m.nt));
    const int32_t n0 = m.n;
    MIDNOD(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), m.n, kMeshPoints);
    std::fill(m.mark.begin() + n0, m.mark.begin() + m.n, kGridMark);
    if (region) {
        std::vector<char> along(size_t(m.n), 0);
        side_points_on_curves(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), *region,
                              &along);
        for (int32_t p = n0; p < m.n; ++p)
            if (along[size_t(p)]) m.mark[size_t(p)] = kBoundaryMark;
    }
    const std::vector<int32_t> old(m.tri.begin(), m.tri.begin() + 3 * m.nt);
    const int32_t nt = m.nt;
    m.nt = 0;
    for (int32_t t = 0; t < nt; ++t) {
        const int32_t p1 = old[size_t(3 * t)], p2 = old[size_t(3 * t + 1)],
                      p3 = old[size_t(3 * t + 2)];
        const int32_t m1 = mid[size_t(3 * t)], m2 = mid[size_t(3 * t + 1)],
                      m3 = mid[size_t(3 * t + 2)];
        m.add_triangle(m1, m2, m3);
        m.add_triangle(p1, m1, m3);
        m.add_triangle(p2, m2, m1);
        m.add_triangle(p3, m3, m2);
    }
}

} // namespace korvid::tools
