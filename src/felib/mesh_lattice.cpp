// Lattice engine shared by the structured mesh generators of every generation.
#include "felib/mesh_lattice.hpp"

#include "core/model_area.hpp"
#include "felib/graded_division.hpp"
#include "felib/shape_plane.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>

namespace korvid::felib {

MeshTables model_mesh_tables() {
    using namespace core;
    MeshTables t;
    t.XN = &XND(1), t.YN = &YND(1), t.ZN = &ZND(1);
    t.IE = &IUE(1), t.LE = &LUE(1), t.ME = &MUE(1), t.KE = &MUX(1);
    t.max_nodes = kMaxNodes, t.max_elements = kMaxElements, t.max_connectivity = kMaxConnectivity;
    return t;
}

namespace lattice {

namespace {
void stop(const char* what, int32_t limit) { fio::write_list(fio::kConsole, what, limit); }
} // namespace

int32_t divisions(int32_t n, int32_t step, int32_t limit) {
    const int64_t m = int64_t(n) * step;
    return m < 1 || m >= limit ? -1 : static_cast<int32_t>(m);
}

Builder::Builder(const MeshTables& tables, const Limits& limits, NodeData* node_data, int32_t nd_in,
                 int32_t ne_in, bool plane_only)
    : t(tables), lim(limits), data(node_data), plane(plane_only), nd0(nd_in), ne0(ne_in), nd(nd_in),
      ne(ne_in) {}

bool Builder::node(float x, float y, float z, int32_t kind) {
    const int32_t n = nd + 1;
    if (n > lim.node_limit) {
        stop(" MAX.NODE=", lim.node_limit);
        return false;
    }
    if (n > t.max_nodes) {
        stop(" MAX.NODE=", t.max_nodes);
        return false;
    }
    if (data && !data->add(n, kind)) return false;
    nd = n;
    t.XN[n - 1] = x, t.YN[n - 1] = y;
    if (!plane) t.ZN[n - 1] = z;
    return true;
}

bool Builder::element(const int32_t* nodes, int32_t count, int32_t slots) {
    const int32_t e = ne + 1;
    if (e > t.max_elements) {
        stop(" MAX.ELEMENTS=", t.max_elements);
        return false;
    }
    const int32_t p = t.LE[e - 1];
    if (p < 0 || int64_t(p) + std::max(count, slots) > t.max_connectivity) {
        stop(" MAX.CONNECTIVITY=", t.max_connectivity);
        return false;
    }
    ne = e;
    for (int32_t k = 0; k < count; ++k) t.IE[p + k] = nodes[k];
    t.LE[e] = p + slots;
    return true;
}

void Builder::codes(int32_t me, const int32_t* ke) {
    t.ME[ne - 1] = me;
    if (ke) t.KE[ne - 1] = *ke;
}

bool Builder::room_for_next_element() {
    if (ne + 1 <= lim.element_fail) return true;
    stop(" MAX.ELEMENTS=", lim.element_limit);
    return false;
}

bool Builder::elements_within_limit() {
    if (!lim.test_elements || ne <= lim.element_fail) return true;
    stop(" MAX.ELEMENTS=", lim.element_limit);
    return false;
}

void Builder::report_nodes() const { fio::write_list(10, " NODES GENERATED ND=", nd); }

bool Builder::finish_surface(int32_t me, const int32_t* ke, bool centre) {
    for (int32_t e = ne0 + 1; e <= ne; ++e) {
        t.ME[e - 1] = me;
        if (ke) t.KE[e - 1] = *ke;
        if (!centre) continue;
        // The centre is the mean of every slot but the last, which it fills.
        const int32_t first = t.LE[e - 1], last = t.LE[e];
        const int32_t count = last - first - 1;
        float x = 0, y = 0, z = 0;
        for (int32_t p = first; p < last - 1; ++p) {
            const int32_t n = t.IE[p];
            x += t.XN[n - 1], y += t.YN[n - 1];
            if (!plane) z += t.ZN[n - 1];
        }
        const float c = static_cast<float>(count);
        if (!node(x / c, y / c, z / c, 3)) return false;
        t.IE[last - 1] = nd;
    }
    return true;
}

MeshStatus curve(const float* X, const float* Y, const float* Z, int32_t NX, float Q, int32_t NN,
                 const int32_t* ke, const Limits& lim, const MeshTables& t, NodeData* data,
                 int32_t NP, int32_t ND, int32_t& NDOUT, int32_t NE, int32_t& NEOUT) {
    const int32_t S = NN >= 3 ? 2 : 1;
    const int32_t M = divisions(NX, S, lim.max_div);
    if (M < 0 || ND < 0 || NE < 0) return MeshStatus::Refused;
    float s[kMaxDivisionPoints];
    KVDDIV_closed(-1.0f, 1.0f, s, M, Q);
    Builder b(t, lim, data, ND, NE, Z == nullptr);
    for (int32_t i = 1; i <= M + 1; ++i) {
        const float u = s[i - 1];
        float N[3];
        if (NP == 2) {
            N[0] = (1 - u) / 2, N[1] = (1 + u) / 2;
        } else {
            N[0] = (1 - u) * -u / 2, N[1] = (1 + u) * u / 2, N[2] = 1 - u * u;
        }
        float x = 0, y = 0, z = 0;
        for (int32_t k = 0; k < NP; ++k) {
            x += N[k] * X[k], y += N[k] * Y[k];
            if (Z) z += N[k] * Z[k];
        }
        if (!b.node(x, y, z, S == 2 && i % 2 == 0 ? 2 : 1)) return MeshStatus::Stopped;
    }
    for (int32_t i = 1; i + S <= M + 1; i += S) {
        const int32_t nodes[3] = {ND + i, ND + i + S, ND + i + 1};
        if (!b.room_for_next_element() || !b.element(nodes, NN, NN)) return MeshStatus::Stopped;
        b.codes(NN, ke);
    }
    NEOUT = b.ne;
    NDOUT = b.nd;
    return MeshStatus::Completed;
}

MeshStatus quadrilateral(const float* X, const float* Y, const float* Z, int32_t NPS, int32_t N1,
                         int32_t N2, float Q1, float Q2, const SurfacePlan& p, const Limits& lim,
                         const MeshTables& t, NodeData* data, int32_t ND, int32_t& NDOUT,
                         int32_t NE, int32_t& NEOUT) {
    const int32_t S = p.quadratic ? 2 : 1;
    const int32_t M1 = divisions(N1, S, lim.max_div), M2 = divisions(N2, S, lim.max_div);
    if (M1 < 0 || M2 < 0 || ND < 0 || NE < 0) return MeshStatus::Refused;
    float s1[kMaxDivisionPoints], s2[kMaxDivisionPoints];
    KVDDIV_closed(-1.0f, 1.0f, s1, M1, Q1);
    KVDDIV_closed(-1.0f, 1.0f, s2, M2, Q2);
    Builder b(t, lim, data, ND, NE, Z == nullptr);
    float shf[8], dnr[8], dns[8];
    for (int32_t j = 1; j <= M2 + 1; ++j)
        for (int32_t i = 1; i <= M1 + 1; ++i) {
            const bool odd = i % 2 == 1 && j % 2 == 1, even = i % 2 == 0 && j % 2 == 0;
            if ((p.nb == 8 && even) || (p.crossed && odd)) continue;
            // The surface's points sit where the quadrilateral's nodes do with R = eta, S = xi.
            FDQ(NPS, s1[i - 1], s2[j - 1], shf, dnr, dns);
            float x = 0, y = 0, z = 0;
            for (int32_t k = 0; k < NPS; ++k) {
                x += shf[k] * X[k], y += shf[k] * Y[k];
                if (Z) z += shf[k] * Z[k];
            }
            if (!b.node(x, y, z, !p.quadratic || odd ? 1 : 2)) return MeshStatus::Stopped;
        }
    if (lim.report_nodes) b.report_nodes();

    int32_t L1, L2;
    if (p.crossed)
        L1 = N1, L2 = M1 + 1;
    else if (p.nb <= 4)
        L1 = M1 + 1, L2 = 0;
    else if (p.nb == 6)
        L1 = M1 + 1, L2 = M1 + 1;
    else
        L1 = M1 + 1, L2 = N1 + 1;
    const int32_t nb = p.nb, nn = p.nn;
    for (int32_t r = 0; r < M2 / S; ++r) {
        const int32_t B0 = ND + (L1 + L2) * r;
        int32_t B1 = B0 + L1;
        const int32_t B2 = B1 + L2;
        for (int32_t i = 1; i + S <= M1 + 1; i += S) {
            bool ok = true;
            if (nb == 3 && !p.crossed) {
                const int32_t a[3] = {B0 + i, B0 + i + 1, B2 + i};
                const int32_t c[3] = {B0 + i + 1, B2 + i + 1, B2 + i};
                ok = b.element(a, 3, nn) && b.element(c, 3, nn);
            } else if (nb == 3) {
                const int32_t a[3] = {B1 + i, B0 + (i + 1) / 2, B1 + i + 1};
                const int32_t c[3] = {B1 + i + 1, B1 + i + 2, B2 + (i + 1) / 2};
                ok = b.element(a, 3, nn) && b.element(c, 3, nn);
            } else if (nb == 4) {
                const int32_t a[4] = {B0 + i, B0 + i + S, B2 + i + S, B2 + i};
                ok = b.element(a, 4, nn);
            } else if (nb == 6) {
                const int32_t a[6] = {B0 + i, B0 + i + 2, B2 + i, B0 + i + 1, B1 + i + 1, B1 + i};
                const int32_t c[6] = {B0 + i + 2, B2 + i + 2, B2 + i,
                                      B1 + i + 2, B2 + i + 1, B1 + i + 1};
                ok = b.element(a, 6, nn) && b.element(c, 6, nn);
            } else if (nb == 8) {
                const int32_t a[8] = {B0 + i,     B0 + i + 2, B2 + i + 2, B2 + i,
                                      B0 + i + 1, B1 + 2,     B2 + i + 1, B1 + 1};
                ok = b.element(a, 8, nn);
                B1 += 1;
            }
            if (!ok || !b.elements_within_limit()) return MeshStatus::Stopped;
        }
    }
    NEOUT = b.ne;
    if (!b.finish_surface(p.me, p.store_ke ? &p.ke : nullptr, p.centre)) return MeshStatus::Stopped;
    NDOUT = b.nd;
    return MeshStatus::Completed;
}

MeshStatus triangle(const float* X, const float* Y, const float* Z, int32_t NPS, int32_t N, float Q,
                    const SurfacePlan& p, const Limits& lim, const MeshTables& t, NodeData* data,
                    int32_t ND, int32_t& NDOUT, int32_t NE, int32_t& NEOUT) {
    const int32_t S = p.quadratic ? 2 : 1;
    const int32_t M = divisions(N, S, lim.max_div);
    if (M < 0 || ND < 0 || NE < 0) return MeshStatus::Refused;
    float s[kMaxDivisionPoints];
    KVDDIV_closed(0.0f, 1.0f, s, M, Q);
    Builder b(t, lim, data, ND, NE, Z == nullptr);
    for (int32_t j = 1; j <= M + 1; ++j)
        for (int32_t i = 1; i <= M - (j - 1) + 1; ++i) {
            if (p.crossed && i % 2 == 1 && j % 2 == 1) continue;
            const float L3 = s[j - 1], L2 = s[i - 1], L1 = 1 - L2 - L3;
            float shf[6];
            if (NPS == 3) {
                shf[0] = L1, shf[1] = L2, shf[2] = L3;
            } else {
                shf[0] = L1 * (2 * L1 - 1), shf[1] = L2 * (2 * L2 - 1), shf[2] = L3 * (2 * L3 - 1);
                shf[3] = 4 * L1 * L2, shf[4] = 4 * L2 * L3, shf[5] = 4 * L1 * L3;
            }
            float x = 0, y = 0, z = 0;
            for (int32_t k = 0; k < NPS; ++k) {
                x += shf[k] * X[k], y += shf[k] * Y[k];
                if (Z) z += shf[k] * Z[k];
            }
            const bool corner = !p.quadratic || (i % 2 == 1 && j % 2 == 1);
            if (!b.node(x, y, z, corner ? 1 : 2)) return MeshStatus::Stopped;
        }
    if (lim.report_nodes) b.report_nodes();

    const int32_t nn = p.nn;
    if (p.nb == 3 && !p.crossed) {
        int32_t B0 = ND, B2 = B0 + M + 1;
        for (int32_t Mr = M; Mr >= 1; --Mr) {
            for (int32_t i = 1; i <= Mr; ++i) {
                const int32_t a[3] = {B0 + i, B0 + i + 1, B2 + i};
                const int32_t c[3] = {B0 + i + 1, B2 + i + 1, B2 + i};
                if (!b.element(a, 3, nn) || (i < Mr && !b.element(c, 3, nn)) ||
                    !b.elements_within_limit())
                    return MeshStatus::Stopped;
            }
            B0 = B2, B2 = B0 + Mr;
        }
    } else if (p.nb == 6 || p.crossed) {
        int32_t Mr = M, B0 = ND;
        int32_t B1 = p.crossed ? B0 + M / 2 : B0 + M + 1;
        int32_t B2 = B1 + M;
        for (int32_t row = 0; row < (M + 1) / 2; ++row) {
            for (int32_t i = 1; i <= Mr; i += 2) {
                bool ok;
                if (p.crossed) {
                    const int32_t a[3] = {B1 + i, B0 + (i + 1) / 2, B1 + i + 1};
                    const int32_t c[3] = {B1 + i + 1, B1 + i + 2, B2 + (i + 1) / 2};
                    ok = b.element(a, 3, nn) && (i >= Mr - 1 || b.element(c, 3, nn));
                } else {
                    const int32_t a[6] = {B0 + i,     B0 + i + 2, B2 + i,
                                          B0 + i + 1, B1 + i + 1, B1 + i};
                    const int32_t c[6] = {B0 + i + 2, B2 + i + 2, B2 + i,
                                          B1 + i + 2, B2 + i + 1, B1 + i + 1};
                    ok = b.element(a, 6, nn) && (i >= Mr - 1 || b.element(c, 6, nn));
                }
                if (!ok) return MeshStatus::Stopped;
            }
            Mr -= 2;
            B0 = B2;
            B1 = p.crossed ? B0 + Mr / 2 : B0 + Mr + 1;
            B2 = B1 + Mr;
        }
    }
    NEOUT = b.ne;
    if (!b.finish_surface(p.me, p.store_ke ? &p.ke : nullptr, p.centre)) return MeshStatus::Stopped;
    NDOUT = b.nd;
    return MeshStatus::Completed;
}

} // namespace lattice
} // namespace korvid::felib
