// The model reset, the analysis kind, the 3-D view words and the axis icon.
#include "cmdline/model_reset.hpp"

#include "core/builtin_functions.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvid::cmdline {

using namespace korvid::core;

namespace {

// Active DOF kinds of each analysis kind in slot order (TEMP 1, UX 2, ... HT 24).
constexpr int32_t kPipe[] = {1, 12, 8, 21, 22, 23, 2, 3, 4, 5, 6, 7, 9, 10, 11};
constexpr int32_t kUvp[] = {1, 12, 8, 21, 22, 23, 9, 10, 11, 2, 3, 7, 14, 15, 16, 17, 13, 24};
constexpr int32_t kPsi[] = {1, 13, 8, 21, 22, 23, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 24};
constexpr int32_t kFluent[] = {21};

struct AnalysisKindRow {
    int32_t element_kind;
    const int32_t* jpu;
    int32_t nj;
};
constexpr AnalysisKindRow kAnalysisKinds[4] = {
    {1, kPipe, 15}, {13, kUvp, 18}, {13, kPsi, 17}, {1, kFluent, 1}};

constexpr int32_t kColour = 13;

void set_defaults() {
    MenuMode = 3;
    for (int32_t w : {202, 203, 206, 213, 218, 223, 224}) seti(w, 1);
    seti(204, 0);
    seti(208, 15);
    seti(209, 200);
    seti(217, 21);
    for (int32_t w : {256, 258, 275, 282, 289}) setr(w, 1.0f);
    setr(257, 1.0e-12f);
    setr(260, 1.0e7f);
    setr(261, 2.0e-4f);
    for (int32_t w = 262; w <= 271; ++w) setr(w, 1.0e-5f);
    setr(273, 0.3f);
    setr(287, 10.0f);
    setr(288, 0.5f);
    NEG = 1;
    NRC = 1;
    NMP = 1;
    seti(4896376, 2); // KCOMP
    for (int32_t j : {1, 2, 3, 6, 7, 8}) CURGRP(j) = 1;
    for (int32_t e = 1; e <= kMaxElements; ++e) {
        IEGE(e) = 1;
        IRCE(e) = 1;
        IMPE(e) = 1;
    }
    for (int32_t g = 1; g <= 3; ++g) {
        RCTAB(g, 1) = 1.0f;    // HH
        RCTAB(g, 2) = 0.05f;   // DD
        RCTAB(g, 5) = 200.0f;  // TE
        RCTAB(g, 9) = 1.0e-4f; // RA
        RCTAB(g, 22) = 1.0f;
        RCTAB(g, 23) = 1.0e-4f;
        MPTAB(g, 1) = 0.6f;    // KX
        MPTAB(g, 2) = 4200.0f; // CP
        MPTAB(g, 3) = 998.0f;  // DENS
        MPTAB(g, 4) = 0.04f;   // KAPPA
        MPTAB(g, 5) = 2.1e11f; // EX
        MPTAB(g, 6) = 0.28f;   // MI
        MPTAB(g, 7) = 0.001f;  // VISC
        MPTAB(g, 8) = 5.0e-4f; // BETA
        MPTAB(g, 9) = 1.0e-9f; // DN
        MPTAB(g, 12) = 1.0e-9f;
        MPTAB(g, 15) = 1.0e-9f;
        MPTAB(g, 18) = 1.2e-5f;
        MPTAB(g, 19) = 100.0f; // TM
        MPTAB(g, 20) = 2.4e6f; // HM
    }
}

} // namespace

ViewServices& view_services() {
    static ViewServices services;
    return services;
}

void INIT() {
    if (view_services().clear_plot) view_services().clear_plot();
    // A new model has no box and no solve that failed.
    set_box_failure({});
    set_solve_failure({});
    const int32_t kind = AnalysisKind;
    zero_words(1, kModelPartLast);
    for (int32_t i = 1; i <= ColumnHeader.count; ++i) ColumnHeader.set("", i);
    set_defaults();
    SETCOM();
    ANASET(kind);
    EGTAB(1, kEgEname) = ProposedKind;
    EGTAB(1, kEgType) = 1;
}

void ANASET(int32_t kind) {
    AnalysisKind = std::min(kind, 4);
    if (kind >= 1) {
        const AnalysisKindRow& row = kAnalysisKinds[std::min(kind, 4) - 1];
        ProposedKind = row.element_kind;
        NJ = row.nj;
        for (int32_t s = 1; s <= row.nj; ++s) JPU(s) = row.jpu[s - 1];
    }
    for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = -1;
    // NJ may come from a model file: only the slots that exist count.
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    for (int32_t s = 1; s <= nj; ++s)
        if (JPU(s) >= 1 && JPU(s) <= kDofSlots) LPU(JPU(s)) = (s - 1) * kMaxNodes;
}

void SET3D() {
    const float a = VIEWANG(1) * 0.0174533f, b = VIEWANG(2) * 0.0174533f,
                c = VIEWANG(3) * 0.0174533f;
    const float ca = std::cos(a), cb = std::cos(b), cc = std::cos(c);
    const float sa = std::sin(a), sb = std::sin(b), sc = std::sin(c);
    VIEWCS(1) = ca;
    VIEWCS(2) = cb;
    VIEWCS(3) = cc;
    VIEWCS(4) = sa;
    VIEWCS(5) = sb;
    VIEWCS(6) = sc;
    VIEWPR(1) = sa * sc - ca * sb * cc;
    VIEWPR(2) = ca * sb * sc + sa * cc;
    VIEWPR(3) = cb * ca;
    if (VIEWEYE(3) == 0.0f && VIEWEYE(1) == 0.0f) VIEWEYE(3) = 1000.0f;
    const float x = VIEWEYE(1), z = VIEWEYE(3);
    const float d = std::sqrt(z * z + x * x);
    EYEDIST = d;
    EYECZ = z / d;
    EYECX = x / d;
    if (view_services().fit_and_redraw) view_services().fit_and_redraw();
}

AxisIcon axis_icon(float xmin, float xmax, float ymin, float ymax,
                   void (*rot)(float, float, float, float&, float&, float&)) {
    const float len = 0.15f * std::max({xmax - xmin, ymax - ymin, 0.001f});
    float ox, oy, ex[3], ey[3], depth;
    rot(0.0f, 0.0f, 0.0f, ox, oy, depth);
    rot(len, 0.0f, 0.0f, ex[0], ey[0], depth);
    rot(0.0f, len, 0.0f, ex[1], ey[1], depth);
    rot(0.0f, 0.0f, len, ex[2], ey[2], depth);
    AxisIcon icon;
    for (int i = 0; i < 3; ++i) {
        icon.x[2 * i] = ox;
        icon.y[2 * i] = oy;
        icon.x[2 * i + 1] = ex[i];
        icon.y[2 * i + 1] = ey[i];
    }
    float dx = 0.0f, dy = 0.0f;
    for (int i = 0; i < 6; ++i) {
        if (icon.x[i] < xmin) dx = std::max(dx, xmin - icon.x[i]);
        if (icon.x[i] > xmax) dx = std::min(dx, xmax - icon.x[i]);
        if (icon.y[i] < ymin) dy = std::max(dy, ymin - icon.y[i]);
        if (icon.y[i] > ymax) dy = std::min(dy, ymax - icon.y[i]);
    }
    for (int i = 0; i < 6; ++i) {
        icon.x[i] += dx;
        icon.y[i] += dy;
    }
    return icon;
}

void AXICON() {
    const ViewServices& g = view_services();
    float xmin, xmax, ymin, ymax;
    if (!g.plot_range || !g.rot || !g.plot_range(1, xmin, xmax, ymin, ymax)) return;
    const AxisIcon icon = axis_icon(xmin, xmax, ymin, ymax, g.rot);
    if (g.text) {
        g.text(icon.x[1], icon.y[1], "X", kColour);
        g.text(icon.x[3], icon.y[3], "Y", kColour);
        g.text(icon.x[5], icon.y[5], "Z", kColour);
    }
    if (g.polyline) g.polyline(6, icon.x, icon.y, kColour);
}

} // namespace korvid::cmdline
