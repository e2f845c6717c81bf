// The model reset, the analysis kind, the 3-D view words and the axis icon.
#include "cmdline/model_reset.hpp"

#include "core/builtin_functions.hpp"
#include "core/catalogue.hpp"
#include "core/dof_kinds.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_words_column_comparison.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvid::cmdline {

using namespace korvid::core;

namespace {

// Active DOF kinds of each analysis kind in slot order.
constexpr int32_t kPipe[] = {kTEMP, kPRES, kVOLT, kCN, kCD, kCA, kUX, kUY,
                             kUZ,   kRX,   kRY,   kRZ, kVX, kVY, kVZ};
// The place in the list is the slot, so a kind's slot depends on the analysis: kOMG has slot 17
// here and slot 2 in kPsi.
constexpr int32_t kUvp[] = {kTEMP, kPRES, kVOLT, kCN, kCD,  kCA,  kVX,  kVY,  kVZ,
                            kUX,   kUY,   kRZ,   kPS, kPSX, kPSY, kPSZ, kOMG, kHT};
constexpr int32_t kPsi[] = {kTEMP, kOMG, kVOLT, kCN,  kCD,   kCA,   kVX,   kVY, kVZ,
                            kPS,   kPSX, kPSY,  kPSZ, kOMGX, kOMGY, kOMGZ, kHT};
constexpr int32_t kFluent[] = {kCN};

// Points at one of the lists above and owns nothing. analysis_kind takes nj from the array's own
// length, so the count follows when a list changes.
struct AnalysisKindRow {
    int32_t element_kind;
    const int32_t* jpu;
    int32_t nj;
};
template <size_t N>
constexpr AnalysisKindRow analysis_kind(int32_t element_kind, const int32_t (&jpu)[N]) {
    return {element_kind, jpu, int32_t(N)};
}
// ANASET takes row kind - 1. Kinds 2 and 3 share an element kind, as do 1 and 4; their lists tell
// them apart.
constexpr AnalysisKindRow kAnalysisKinds[4] = {
    analysis_kind(kPIPE2D, kPipe), analysis_kind(kFLOW2D, kUvp), analysis_kind(kFLOW2D, kPsi),
    analysis_kind(kPIPE2D, kFluent)};

constexpr int32_t kColour = 13;

// INIT runs this after zero_words; the other way round, values that lie in the zeroed words would
// be lost.
void set_defaults() {
    namespace w = core::words;
    MenuMode = 3;
    w::MassMatrix = 1;
    w::CONV = 1;
    w::UPW = 1;
    w::FAST = 1;
    w::ScaleSwitch = 1;
    w::PHASEIT(2) = 1;
    w::PHASEIT(3) = 1;
    w::BUOY = 0;
    w::NDELAYW = 15;
    NINTG = 200;
    w::GraphUnit = 21;
    w::RUPW = 1.0f;
    RELFAKT = 1.0f;
    w::THETA = 1.0f;
    w::TAUD = 1.0f;
    w::BL = 1.0f;
    w::PIVOT = 1.0e-12f;
    w::LAMBDA = 1.0e7f;
    w::TOL = 2.0e-4f;
    for (int32_t k = 1; k <= 10; ++k) w::RESTOL(k) = 1.0e-5f;
    w::BOXRATIO = 0.3f;
    w::LambdaUp = 10.0f;
    w::LambdaDown = 0.5f;
    NEG = 1;
    NRC = 1;
    NMP = 1;
    w::KCOMP = 2;
    for (int32_t j : {1, 2, 3, 6, 7, 8}) CURGRP(j) = 1;
    // Runs over every possible element, not only those in use, so one added later finds 1 here.
    for (int32_t e = 1; e <= kMaxElements; ++e) {
        IEGE(e) = 1;
        IRCE(e) = 1;
        IMPE(e) = 1;
    }
    for (int32_t g = 1; g <= 3; ++g) {
        RCTAB(g, kRcHH) = 1.0f;
        RCTAB(g, kRcDD) = 0.05f;
        RCTAB(g, kRcTE) = 200.0f;
        RCTAB(g, kRcRA) = 1.0e-4f;
        RCTAB(g, kRcEPS) = 1.0f;
        RCTAB(g, kRcDB) = 1.0e-4f;
        MPTAB(g, kMpKX) = 0.6f;
        MPTAB(g, kMpCP) = 4200.0f;
        MPTAB(g, kMpDENS) = 998.0f;
        MPTAB(g, kMpKAPPA) = 0.04f;
        MPTAB(g, kMpEX) = 2.1e11f;
        MPTAB(g, kMpMI) = 0.28f;
        MPTAB(g, kMpVISC) = 0.001f;
        MPTAB(g, kMpBETA) = 5.0e-4f;
        MPTAB(g, kMpDN) = 1.0e-9f;
        MPTAB(g, kMpDD) = 1.0e-9f;
        MPTAB(g, kMpDA) = 1.0e-9f;
        MPTAB(g, kMpALFA) = 1.2e-5f;
        MPTAB(g, kMpTM) = 100.0f;
        MPTAB(g, kMpHM) = 2.4e6f;
    }
}

} // namespace

// One static object, made at the first call and returned by reference: what a caller fills in is
// what INIT, SET3D and AXICON find. They skip an entry that is empty.
ViewServices& view_services() {
    static ViewServices services;
    return services;
}

void INIT() {
    if (view_services().clear_plot) view_services().clear_plot();
    // A new model has no box and no solve that failed.
    set_box_failure({});
    set_solve_failure({});
    // Read before the words are zeroed and handed to ANASET afterwards, so the analysis kind
    // outlasts the reset.
    const int32_t kind = AnalysisKind;
    zero_words(1, kModelPartLast);
    for (int32_t i = 1; i <= ColumnHeader.count; ++i) ColumnHeader.set("", i);
    set_defaults();
    SETCOM();
    ANASET(kind);
    // Must follow ANASET, which sets ProposedKind for a kind of 1 or more.
    EGTAB(1, kEgEname) = ProposedKind;
    EGTAB(1, kEgType) = 1;
}

// Kinds above 4 count as 4. Below 1 the kind is stored, but NJ and JPU stay as they are and only
// LPU is rebuilt from them.
void ANASET(int32_t kind) {
    AnalysisKind = std::min(kind, 4);
    if (kind >= 1) {
        const AnalysisKindRow& row = kAnalysisKinds[std::min(kind, 4) - 1];
        ProposedKind = row.element_kind;
        NJ = row.nj;
        for (int32_t s = 1; s <= row.nj; ++s) JPU(s) = row.jpu[s - 1];
    }
    // Cleared first, so that a kind the current list lacks does not keep an old offset.
    for (int32_t k = 1; k <= kDofSlots; ++k) LPU(k) = -1;
    // NJ may come from a model file: only the slots that exist count.
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    // LPU gets the zero-based start of the slot's block: kVOLT in slot 3 gives 2 * kMaxNodes. A
    // number outside 1 to kDofSlots is passed over, as it would index outside LPU.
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
    // These three form a vector of length 1, up to rounding; with all angles 0 it is (0, 0, 1).
    VIEWPR(1) = sa * sc - ca * sb * cc;
    VIEWPR(2) = ca * sb * sc + sa * cc;
    VIEWPR(3) = cb * ca;
    // With both at 0, d would be 0 and the divisions by it meaningless; 1000 gives EYECZ 1 and
    // EYECX 0.
    if (VIEWEYE(3) == 0.0f && VIEWEYE(1) == 0.0f) VIEWEYE(3) = 1000.0f;
    const float x = VIEWEYE(1), z = VIEWEYE(3);
    const float d = std::sqrt(z * z + x * x);
    EYEDIST = d;
    EYECZ = z / d;
    EYECX = x / d;
    // Comes last, so that the redraw finds the new angles and eye values stored.
    if (view_services().fit_and_redraw) view_services().fit_and_redraw();
}

AxisIcon axis_icon(float xmin, float xmax, float ymin, float ymax,
                   void (*rot)(float, float, float, float&, float&, float&)) {
    // The longer side counts: a range of 10 by 4 gives 1.5. The 0.001 keeps the length above 0
    // when the range is empty.
    const float len = 0.15f * std::max({xmax - xmin, ymax - ymin, 0.001f});
    float ox, oy, ex[3], ey[3], depth;
    rot(0.0f, 0.0f, 0.0f, ox, oy, depth);
    rot(len, 0.0f, 0.0f, ex[0], ey[0], depth);
    rot(0.0f, len, 0.0f, ex[1], ey[1], depth);
    rot(0.0f, 0.0f, len, ex[2], ey[2], depth);
    AxisIcon icon;
    // The origin goes to the even places and the tips to the odd ones, so a single polyline
    // returns to the origin between axes.
    for (int i = 0; i < 3; ++i) {
        icon.x[2 * i] = ox;
        icon.y[2 * i] = oy;
        icon.x[2 * i + 1] = ex[i];
        icon.y[2 * i + 1] = ey[i];
    }
    float dx = 0.0f, dy = 0.0f;
    // The largest overhang sets the shift: with xmin 0 and one tip at -1.5, dx becomes 1.5. All
    // six points then move alike, which keeps the icon's shape.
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
    // The range and the projection are both needed, and a range that is refused draws nothing;
    // text and polyline may each be absent.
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
