// Velocity arrows over an element mesh on a colour picture of the speed.
#include "graphics/velocity_vectors.hpp"

#include "core/model_area.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace korvid::graphics {

namespace {
int32_t g_seed = 0;

// For each node, the distance to the nearest other node of its elements (0: none).
std::vector<float> element_spacing(const float* X, const float* Y, int32_t nd, const int32_t* IUE,
                                   const int32_t* LUE, const int32_t* MUE, int32_t NE) {
    std::vector<float> d(size_t(std::max(nd, 0)), 0.0f);
    const int32_t ne = std::min(NE, core::kMaxElements);
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t n = std::min(std::abs(MUE[e - 1]), 27);
        const int64_t at = LUE[e - 1];
        if (at < 0 || at + n > core::kMaxConnectivity) continue;
        int32_t nodes[27];
        int32_t k = 0;
        for (int32_t j = 1; j <= n; ++j) {
            const int32_t node = std::abs(IUE[at + j - 1]);
            if (node >= 1 && node <= nd) nodes[k++] = node;
        }
        for (int32_t a = 0; a < k; ++a)
            for (int32_t b = a + 1; b < k; ++b) {
                const float dx = X[nodes[a] - 1] - X[nodes[b] - 1];
                const float dy = Y[nodes[a] - 1] - Y[nodes[b] - 1];
                const float dist = std::sqrt(dx * dx + dy * dy);
                if (!(dist > 0.0f)) continue; // nodes on one place
                for (int32_t m : {nodes[a], nodes[b]}) {
                    float& dm = d[size_t(m - 1)];
                    if (dm == 0.0f || dist < dm) dm = dist;
                }
            }
    }
    return d;
}

// How far along (u, w) a point may go before it leaves the window; negative when it lies on
// the window's edge and (u, w) points out.
float room_in_window(float x, float y, float u, float w, float XMIN, float XMAX, float YMIN,
                     float YMAX) {
    float t = std::numeric_limits<float>::max();
    if (u > 0) t = std::min(t, (XMAX - x) / u);
    if (u < 0) t = std::min(t, (XMIN - x) / u);
    if (w > 0) t = std::min(t, (YMAX - y) / w);
    if (w < 0) t = std::min(t, (YMIN - y) / w);
    return t > 0 ? t : -1.0f;
}

} // namespace

float arrow_scale(const float* X, const float* Y, const float* U, const float* W, int32_t ND,
                  const int32_t* IUE, const int32_t* LUE, const int32_t* MUE, int32_t NE,
                  float XMIN, float XMAX, float YMIN, float YMAX, float VMAX, bool inside,
                  float spacing_floor) {
    const int32_t nd = std::clamp(ND, 0, core::kMaxNodes);
    if (!(VMAX > 0.0f) || !std::isfinite(VMAX)) return 0.0f;
    auto in_range = [&](int32_t k) {
        return X[k - 1] >= XMIN && X[k - 1] <= XMAX && Y[k - 1] >= YMIN && Y[k - 1] <= YMAX;
    };
    auto speed = [&](int32_t k) { return std::hypot(U[k - 1], W[k - 1]); };
    float scale = 0.1f * std::max(XMAX - XMIN, YMAX - YMIN) / VMAX;
    const std::vector<float> spacing = element_spacing(X, Y, nd, IUE, LUE, MUE, NE);
    for (int32_t k = 1; k <= nd; ++k) {
        const float s = speed(k);
        if (!in_range(k) || !(s > 0.0f) || !std::isfinite(s)) continue;
        // A node of no element has no neighbour to run into.
        const float near = spacing[size_t(k - 1)];
        if (near > 0.0f) scale = std::min(scale, std::max(near, spacing_floor) / s);
        if (!inside) continue;
        const float room =
            room_in_window(X[k - 1], Y[k - 1], U[k - 1], W[k - 1], XMIN, XMAX, YMIN, YMAX);
        if (room > 0.0f) scale = std::min(scale, room);
    }
    return scale;
}

std::vector<int32_t> one_arrow_per_cell(const float* X, const float* Y,
                                        const std::vector<int32_t>& candidates, float XMIN,
                                        float YMIN, float CW, float CH) {
    if (!(CW > 0.0f) || !(CH > 0.0f)) return candidates;
    std::unordered_set<int64_t> taken;
    std::vector<int32_t> kept;
    for (int32_t k : candidates) {
        const double cx = std::floor((double(X[k - 1]) - XMIN) / CW);
        const double cy = std::floor((double(Y[k - 1]) - YMIN) / CH);
        if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > 1e6 || std::fabs(cy) > 1e6)
            continue;
        if (taken.insert(int64_t(cx) * 4000003 + int64_t(cy)).second) kept.push_back(k);
    }
    return kept;
}

int32_t& velocity_thinning_seed() { return g_seed; }

void GMFVELO(int32_t IFLAG, int32_t N, std::string_view TITLE, int32_t NCH, const float* X,
             const float* Y, const float* U, const float* W, int32_t ND, const int32_t* IUE,
             const int32_t* LUE, const int32_t* MUE, const int32_t* NEX, int32_t NE, float XMIN,
             float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1, int32_t IC2,
             int32_t ICOL, int32_t NTHIN) {
    float CV[10];
    if (!open_field_picture(IFLAG, N, NE, XMIN, XMAX, YMIN, YMAX, VMIN, VMAX, ICOL, CV)) return;
    auto in_range = [&](float x, float y) {
        return x >= XMIN && x <= XMAX && y >= YMIN && y <= YMAX;
    };
    auto speed = [&](int32_t k) { return std::sqrt(U[k - 1] * U[k - 1] + W[k - 1] * W[k - 1]); };

    const ElementMesh mesh{X, Y, IUE, LUE, MUE, NEX, NE};
    const int32_t ne = std::min(NE, core::kMaxElements);
    for (int32_t e = 1; e <= ne; ++e) {
        const ElementTriangles et = element_triangles(mesh, e);
        for (int32_t t = 0; t < et.NT; ++t) {
            const auto& tr = et.tri[t];
            float s[3];
            if (et.midpoint) {
                float xs = 0, ys = 0;
                for (int j = 0; j < 4; ++j) xs += X[et.nodes[j] - 1], ys += Y[et.nodes[j] - 1];
                if (!in_range(xs * 0.25f, ys * 0.25f)) continue;
                const float sm[3] = {speed(et.nodes[0]), speed(et.nodes[1]), speed(et.nodes[2])};
                midpoint_corner_values(sm, s);
            } else {
                const float xc = (tr.x[0] + tr.x[1] + tr.x[2]) * 0.3333f;
                const float yc = (tr.y[0] + tr.y[1] + tr.y[2]) * 0.3333f;
                if (!in_range(xc, yc)) continue;
                for (int j = 0; j < 3; ++j) s[j] = speed(tr.node[j]);
            }
            GMFCTR(s, tr.x, tr.y, VMIN, VMAX, IC1, IC2);
        }
    }

    // Arrow lengths are divided by VMAX: without a positive one no arrow has a length.
    const int32_t thin = std::max<int32_t>(1, NTHIN);
    const int32_t nd = std::min(ND, core::kMaxNodes);
    // The random thinning first, then at most one arrow in each cell of the screen: on a mesh
    // finer than the screen every node's arrow would be a dash beside the next one's. The
    // arrows kept get the room of a cell.
    std::vector<int32_t> moving;
    if (VMAX > 0.0f)
        for (int32_t k = 1; k <= nd; ++k) {
            if (!in_range(X[k - 1], Y[k - 1])) continue;
            const float r = rtd::RND(g_seed);
            if (!(r <= 1.0f / float(thin)) || !(speed(k) > 0.0f)) continue;
            moving.push_back(k);
        }
    const float CW = float(kArrowCellPixels * std::abs(world_per_pixel_x()));
    const float CH = float(kArrowCellPixels * std::abs(world_per_pixel_y()));
    const std::vector<int32_t> shown = one_arrow_per_cell(X, Y, moving, XMIN, YMIN, CW, CH);

    const float scale = arrow_scale(X, Y, U, W, ND, IUE, LUE, MUE, NE, XMIN, XMAX, YMIN, YMAX,
                                    VMAX, true, 0.8f * std::min(CW, CH));
    if (VMAX > 0.0f)
        for (int32_t k : shown) {
            const float AX[2] = {X[k - 1], X[k - 1] + scale * U[k - 1]};
            const float AY[2] = {Y[k - 1], Y[k - 1] + scale * W[k - 1]};
            const float s = speed(k);
            GMFPL(2, AX, AY, ICOL);
            if (k % thin != 0) continue;
            if (s > VMAX / 3) {
                GMFARROW(-1, AX, AY, 1.0f, ICOL);
                // The node's mark as an outline: filled, the marks of the fast nodes along a
                // lid hide the speed's colour under a row of white boxes.
                GMFMRKS(X[k - 1], Y[k - 1], 40);
            } else if (s > VMAX / 6) {
                GMFARROW(-2, AX, AY, 1.0f, ICOL);
            } else if (s > VMAX / 15) {
                GMFARROW(-3, AX, AY, 1.0f, ICOL);
            }
        }

    close_field_picture(CV, TITLE, NCH, XMIN, XMAX, YMIN, YMAX, VMIN, VMAX, IC1, IC2, ICOL);
}

} // namespace korvid::graphics
