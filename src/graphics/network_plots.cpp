// Two-node elements of pipe networks: mitred, colour-filled bands in the plane and wire-frame
// tubes in a rotated view.
#include "graphics/network_plots.hpp"

#include "core/catalogue.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "felib/transforms.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/format.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::graphics {

namespace {

using namespace core::element_kinds;
using namespace core::epar_codes;

int32_t g_seed = 0; // the dots of packed beds differ from element to element

int32_t group(int32_t stored, int32_t count) { return std::clamp(stored, int32_t(1), count); }

bool element_stored(int32_t ie) { return ie >= 1 && ie <= core::kMaxElements; }

// Node k (1 or 2) of element ie, absolute value; 0 outside the connectivity table.
int32_t end_node(int32_t ie, int32_t k) {
    const int64_t at = int64_t(core::LUE(ie)) + k;
    if (at < 1 || at > core::kMaxConnectivity) return 0;
    return std::abs(core::IUE(int32_t(at)));
}

// Value of DOF kind k at node n in value set s (the results for a set outside 1..4).
float dof_value(int32_t k, int32_t s, int32_t n) {
    if (k < 1 || k > core::kDofSlots) return 0.0f;
    const int64_t at = int64_t(core::LPU(k)) + n;
    if (at < 1 || at > core::kValueSetWords) return 0.0f;
    const int32_t w = int32_t(at);
    switch (s) {
    case 1:
        return core::V1(w);
    case 3:
        return core::V3(w);
    case 4:
        return core::V4(w);
    default:
        return core::V2(w);
    }
}

// The window's world range, in which the band's sizes are fractions.
struct Window {
    float x0, y0, sx, sy;
    float u(float x) const { return (x - x0) / sx; }
    float v(float y) const { return (y - y0) / sy; }
    float x(float u) const { return x0 + u * sx; }
    float y(float v) const { return y0 + v * sy; }
};

Window current_window() {
    const GraphicsState& g = gstate();
    return {float(g.FXMIN), float(g.FYMIN), float(g.FXMAX - g.FXMIN), float(g.FYMAX - g.FYMIN)};
}

float mid(float a, float b) { return (a + b) / 2.0f; }

} // namespace

bool pipe_band(int32_t IE, int32_t ITHICK, PipeBand& band) {
    band = PipeBand{};
    if (!element_stored(IE) || core::MUE(IE) != 2) return false;
    const float w = float(ITHICK) * 0.01f;
    const int32_t n1 = end_node(IE, 1), n2 = end_node(IE, 2);
    if (n1 < 1 || n2 < 1 || n1 > core::kMaxNodes || n2 > core::kMaxNodes) return false;
    const Window win = current_window();
    auto U = [&](int32_t n) { return win.u(core::XND(n)); };
    auto V = [&](int32_t n) { return win.v(core::YND(n)); };
    const float L =
        std::sqrt((U(n2) - U(n1)) * (U(n2) - U(n1)) + (V(n2) - V(n1)) * (V(n2) - V(n1)));
    if (!(L >= 1e-10f)) return false;
    band.node1 = n1;
    band.node2 = n2;
    band.length = L;
    const int32_t ne = std::min(int32_t(core::NE), core::kMaxElements);
    for (int j = 1; j <= 2; ++j) {
        const int32_t vn = j == 1 ? n2 : n1, an = j == 1 ? n1 : n2;
        const float du = (U(vn) - U(an)) / L, dv = (V(vn) - V(an)) / L;
        float smax = -1e6f, amax = -10.0f, smin = 1e6f, amin = 10.0f;
        float emaxu = 0, emaxv = 0, eminu = 0, eminv = 0;
        for (int32_t ie2 = 1; ie2 <= ne; ++ie2) {
            if (ie2 == IE || core::MUE(ie2) != 2) continue;
            const int32_t a = end_node(ie2, 1), b = end_node(ie2, 2);
            if (a != vn && b != vn) continue;
            const int32_t m = a == vn ? b : a;
            if (m < 1 || m > core::kMaxNodes) continue;
            const float l2 =
                std::sqrt((U(m) - U(vn)) * (U(m) - U(vn)) + (V(m) - V(vn)) * (V(m) - V(vn)));
            if (!(l2 >= 1e-10f)) break;
            const float eu = (U(m) - U(vn)) / l2, ev = (V(m) - V(vn)) / l2;
            const float s = dv * eu - du * ev, c = du * eu + dv * ev;
            float ang = std::asin(std::clamp(s, -1.0f, 1.0f));
            if (c < 0) ang = ang > 0 ? 3.1415929f - ang : -3.1415929f - ang;
            if (ang > amax) {
                amax = ang;
                smax = s;
                emaxu = eu;
                emaxv = ev;
            }
            if (ang <= amin) {
                amin = ang;
                smin = s;
                eminu = eu;
                eminv = ev;
            }
        }
        auto pull = [&](float eu, float ev) { return (ev - dv) * ev - (du - eu) * eu; };
        const float tr = std::abs(smax) < 1e-4f ? 0.0f : -w * pull(emaxu, emaxv) / smax;
        const float tl = std::abs(smin) < 1e-4f ? 0.0f : w * pull(eminu, eminv) / smin;
        const float uv = U(vn), vv = V(vn);
        const int r = 3 * j - 3, l = 3 * j - 1, c = 3 * j - 2;
        band.x[r] = win.x(uv + tr * du + w * dv);
        band.y[r] = win.y(vv + tr * dv - w * du);
        band.x[l] = win.x(uv + tl * du - w * dv);
        band.y[l] = win.y(vv + tl * dv + w * du);
        band.x[c] = core::XND(vn);
        band.y[c] = core::YND(vn);
    }
    return true;
}

int64_t packed_bed_dots(float L, float EPS) {
    if (!(EPS > 0.01f && EPS < 0.99f)) return 0;
    return std::max<int64_t>(1, int64_t(std::trunc(50.0f * L / EPS)));
}

void GPIPE(int32_t IE, int32_t ITHICK, int32_t ICOL, int32_t KDOF, int32_t ISET, float FMIN,
           float FMAX, int32_t C1, int32_t C2) {
    PipeBand b;
    if (!pipe_band(IE, ITHICK, b)) return;
    const float* X = b.x;
    const float* Y = b.y;
    const int32_t g = group(core::IEGE(IE), core::kMaxEGroups);
    const int32_t r = group(core::IRCE(IE), core::kMaxRcGroups);

    if (KDOF > 0) {
        const float f1 = dof_value(KDOF, ISET, b.node2), f2 = dof_value(KDOF, ISET, b.node1);
        static constexpr int tri[4][3] = {{0, 1, 5}, {1, 2, 3}, {3, 4, 1}, {4, 5, 1}};
        const float val[4][3] = {{f1, f1, f2}, {f1, f1, f2}, {f2, f2, f1}, {f2, f2, f1}};
        const ModelPlotLinks& links = model_plot_links();
        for (int t = 0; t < 4; ++t) {
            const float tx[3] = {X[tri[t][0]], X[tri[t][1]], X[tri[t][2]]};
            const float ty[3] = {Y[tri[t][0]], Y[tri[t][1]], Y[tri[t][2]]};
            if (links.triangle) links.triangle(val[t], tx, ty, FMIN, FMAX, C1, C2);
        }
    }
    GMFPLC(6, X, Y, ICOL);

    if (core::EGTAB(g, core::kEgPipes) > 1) {
        GMFLINE(mid(X[0], X[1]), mid(Y[0], Y[1]), mid(X[4], X[5]), mid(Y[4], Y[5]), ICOL);
        GMFLINE(mid(X[2], X[1]), mid(Y[2], Y[1]), mid(X[4], X[3]), mid(Y[4], Y[3]), ICOL);
    }

    if (const int64_t n = packed_bed_dots(b.length, core::RCTAB(r, core::kRcEPS)); n > 0) {
        const float pax = mid(X[1], X[2]), pay = mid(Y[1], Y[2]);
        const float pbx = mid(X[3], X[4]), pby = mid(Y[3], Y[4]);
        const float pcx = mid(X[1], X[0]), pcy = mid(Y[1], Y[0]);
        const float pdx = mid(X[5], X[4]), pdy = mid(Y[5], Y[4]);
        for (int64_t i = 1; i <= n; ++i) {
            const float f = float(i) / float(n + 1);
            const float uax = pax + (pbx - pax) * f, uay = pay + (pby - pay) * f;
            const float ubx = pcx + (pdx - pcx) * f, uby = pcy + (pdy - pcy) * f;
            const float q = rtd::RND(g_seed);
            GMFMRKS(q * uax + (1.0f - q) * ubx, q * uay + (1.0f - q) * uby, 67);
        }
    }

    const int32_t heat = core::EGTAB(g, core::kEgHeat);
    const float dudy = core::RCTAB(r, core::kRcDUDY);
    if (heat != 0 || dudy != 0.0f) {
        const int64_t n = std::max<int64_t>(1, int64_t(std::trunc(80.0f * b.length)));
        for (int64_t i = 1; i <= n; ++i) {
            const float f = float(i) / float(n + 1);
            const float x = X[1] + (X[4] - X[1]) * f, y = Y[1] + (Y[4] - Y[1]) * f;
            if (heat != 0) GMFMRKS(x, y, 33);
            if (dudy != 0.0f) GMFMRKS(x, y, 11);
        }
    }

    const int32_t col = std::clamp(core::KNEP(kPIPE2D, kEQZ), int32_t(1), core::kEparColumns);
    const float delta = core::EPAR(IE, col), rho = core::RCTAB(r, core::kRcDD) / 2.0f;
    if (delta > 0 && delta <= rho && rho > 0) {
        const float step = delta / rho / 9.0f;
        for (int m = 10; m >= 1; --m) {
            const float f = float(m - 1) * step;
            const int32_t c = m >= 2 ? 12 : 0;
            GMFLINE(X[2] + (X[1] - X[2]) * f, Y[2] + (Y[1] - Y[2]) * f, X[3] + (X[4] - X[3]) * f,
                    Y[3] + (Y[4] - Y[3]) * f, c);
            GMFLINE(X[0] + (X[1] - X[0]) * f, Y[0] + (Y[1] - Y[0]) * f, X[5] + (X[4] - X[5]) * f,
                    Y[5] + (Y[4] - Y[5]) * f, c);
        }
    }
}

void GPIPE3(int32_t IE, int32_t IAXIS, int32_t ICOL, int32_t IMODE) {
    if (!element_stored(IE) || IAXIS < 1 || IAXIS > 4) return;
    const int32_t r = group(core::IRCE(IE), core::kMaxRcGroups);
    const float rho = core::RCTAB(r, core::kRcDD) / 2.0f, area = core::RCTAB(r, core::kRcAREA);
    const int32_t n1 = end_node(IE, 1), n2 = end_node(IE, 2);
    if (n1 < 1 || n2 < 1 || n1 > core::kMaxNodes || n2 > core::kMaxNodes) return;
    const float XA[2] = {core::XND(n1), core::XND(n2)};
    const float YA[2] = {core::YND(n1), core::YND(n2)};
    const float ZA[2] = {core::ZND(n1), core::ZND(n2)};
    const float L =
        std::sqrt((XA[1] - XA[0]) * (XA[1] - XA[0]) + (YA[1] - YA[0]) * (YA[1] - YA[0]) +
                  (ZA[1] - ZA[0]) * (ZA[1] - ZA[0]));
    float x, y, z, px, py, z0 = 0.0f;
    felib::TKEZXYZ(IAXIS, XA, YA, ZA, 0.0f, 0.0f, 0.0f, x, y, z);
    felib::ROT(x, y, z, px, py, z0);

    int n;
    float ob[22], oc[22]; // section offsets across the axis
    if (IAXIS == 1) {
        n = 21;
        const float da = 6.2831859f / 20.0f;
        for (int i = 0; i < n; ++i) {
            ob[i] = rho * std::cos(float(i) * da);
            oc[i] = rho * std::sin(float(i) * da);
        }
    } else {
        float a = 0.0f, b = 0.0f;
        felib::RECTAB(core::RCTAB(r, core::kRcDD), area, a, b);
        if (a == 0.0f && b == 0.0f) return; // no rectangle has this section
        n = 4;
        const float sa[4] = {-1, -1, 1, 1}, sb[4] = {1, -1, -1, 1};
        for (int i = 0; i < n; ++i) {
            ob[i] = sa[i] * a / 2.0f;
            oc[i] = sb[i] * b / 2.0f;
        }
    }
    float A[22], B[22], C[22], D[22];
    float sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < n; ++i) {
        float zi = z0, zf = 0.0f;
        felib::TKEZXYZ(IAXIS, XA, YA, ZA, 0.0f, ob[i], oc[i], sx, sy, sz);
        felib::ROT(sx, sy, sz, A[i], B[i], zi);
        felib::TKEZXYZ(IAXIS, XA, YA, ZA, L, ob[i], oc[i], x, y, z);
        felib::ROT(x, y, z, C[i], D[i], zf);
        // The far side of a cylinder is hidden; a duct shows all four edges.
        if (IAXIS != 1 || zi >= z0) GMFLINE(A[i], B[i], C[i], D[i], ICOL);
    }
    GMFPLC(n, A, B, ICOL);
    GMFPLC(n, C, D, ICOL);
    if (IMODE > 0) WRITXYZ(A[n - 1], B[n - 1], sx, sy, sz);
}

void WRITXYZ(float X, float Y, float V1, float V2, float V3) {
    const GraphicsState& g = gstate();
    const float vw = float(g.VXMAX - g.VXMIN), vh = float(g.VYMAX - g.VYMIN);
    const float w = vw / 6.0f, h = vh / 52.0f;
    const float x1 = X + vw / 150.0f, y1 = Y + vh / 50.0f;
    GMFREC(x1, x1 + w, y1 - h, y1, 8);
    GMFILL(x1 + w / 2.0f, y1 - h / 2.0f, 15, 8);
    GMFREC(x1, x1 + w, y1 - h, y1, 15);
    GMFMRK(X, Y, 47);
    const std::string text = fio::fmt("(3E9.2)", V1, V2, V3);
    GMFFONT(5, 10);
    GMFTEXT(x1, y1, 12, 27, text);
    GMFFONT(1, 16);
}

} // namespace korvid::graphics
