// INLET and WALL: stream-function boundary conditions along a curve from a velocity profile or
// the no-slip wall; FLUENF, FLUENT, UNIFIL and IMPORT: the exchange with an outside CFD program.
#include "core/command_faults.hpp"
#include "core/dof_kinds.hpp"
#include "executor/cfd_exchange.hpp"
#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_items.hpp"
#include "core/element_groups.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"
#include "felib/point_location.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::executor {

using namespace korvid::core;

namespace {

constexpr int32_t kWall = 10;
constexpr int32_t kInletMarker = 43, kWallMarker = 45;

float& pswall() { return words::PSWALL(); }

// The DOF of kind k at node n, set when the kind is active.
void set_status(int32_t k, int32_t n, int32_t status) {
    if (const int32_t j = dof_index(k, n)) IPU(j) = status;
}
void set_value(int32_t k, int32_t n, float v) {
    if (const int32_t j = dof_index(k, n)) V1(j) = v;
}

// Extremes of the curve's points and the centres and half-widths.
struct CurveBox {
    float xmin, xmax, ymin, ymax, xc, xr, yc, yr;
};

// Laminar flow in an annulus ymin..ymax: u = C (A + B ln y - y^2), zero at both walls, with C
// such that the mean velocity over the cross-section is um; the stream function is the integral
// of u y from ymin.
struct Annulus {
    float a, b, c, f0;
    float primitive(float y) const {
        return a * y * y / 2 + b * (y * y / 2 * std::log(y) - y * y / 4) - y * y * y * y / 4;
    }
    Annulus(float ymin, float ymax, float um) {
        b = (ymin * ymin - ymax * ymax) / (std::log(ymin) - std::log(ymax));
        a = ymin * ymin - b * std::log(ymin);
        c = 1.0f;
        f0 = primitive(ymin);
        c = um * (ymax * ymax - ymin * ymin) / 2 / (primitive(ymax) - f0);
    }
    float u(float y) const { return c * (a + b * std::log(y) - y * y); }
    float psi(float y) const { return c * (primitive(y) - f0); }
    float omega(float y) const { return c * (b / y - 2 * y); }
};

// The profile values of one node: VX (or VY), PS, PSY (or PSX) and OMG. False when the node
// gets none (type 5 without an inner radius).
struct Profile {
    float v = 0, ps = 0, dps = 0, omg = 0;
    bool across = false; // types 8 and 9: VY and PSX
};
bool profile(int32_t type, float um, float wall, const CurveBox& b, float x, float y, Profile& p) {
    const float r = y / b.ymax, s = (y - b.yc) / b.yr, q = (x - b.xc) / b.xr;
    switch (type) {
    case 0: {
        const float v = 1.5f * um * (1 - r * r);
        p = {v, 1.5f * um * y * (1 - r * r / 3), v, -3 * um * r / b.ymax};
        return true;
    }
    case 1:
        p = {2 * um * (1 - r * r), um * y * y * (1 - r * r / 2), 2 * um * y * (1 - r * r),
             -4 * um * r / b.ymax};
        return true;
    case 2:
        p = {um, um * y, um, 0};
        return true;
    case 3:
        p = {um, um * y * y / 2, um * y, 0};
        return true;
    case 4: {
        const float v = 1.5f * um * (1 - s * s);
        p = {v, wall + 1.5f * um * ((y - b.ymin) - b.yr * (s * s * s + 1) / 3), v,
             -3 * um * s / b.yr};
        return true;
    }
    case 5: {
        if (!(b.ymin > 0)) {
            message(kMsgInfo, "Inner radius is zero");
            return false;
        }
        const Annulus an(b.ymin, b.ymax, um);
        p = {an.u(y), wall + an.psi(y), an.u(y) * y, an.omega(y)};
        return true;
    }
    case 6:
        p = {um, wall + um * (y - b.ymin), um, 0};
        return true;
    case 7:
        p = {um, wall + um * (y * y - b.ymin * b.ymin) / 2, um * y, 0};
        return true;
    case 8:
        p = {-1.5f * um * (1 - q * q),
             wall + 1.5f * um * ((x - b.xmin) - b.xr * (q * q * q + 1) / 3),
             1.5f * um * (1 - q * q), -3 * um * q / b.xr, true};
        return true;
    case 9:
        p = {-um, wall + um * (x - b.xmin), um, 0, true};
        return true;
    default:
        return false;
    }
}

void inlet(std::string_view, int32_t) {
    const int32_t c = item_whole(1);
    if (LPU(kPS) < 0) {
        message(kMsgInfo, "Wrong type of analysis (PS not defined)");
        core::report_fault(" " + Keyword.trimmed() +
                           ": the analysis has no stream function PS; use command ANALYSIS");
        return;
    }
    if (!geometry::names_one_of(1, c, std::min<int32_t>(NCR, kMaxCurves), "curve",
                                "nothing is set"))
        return;
    const int32_t status = std::min(-1, item_whole(2));
    const bool wall = Keyword.view() == "WALL  ";
    float um = 0.0f;
    int32_t type = kWall;
    if (!wall) {
        um = item_value(3);
        type = item_whole(4);
        (void)fio::write_fmt(cmdline::kConsoleUnit, "(' Mean velocity at inlet=',E10.3)", um);
    }
    const int32_t points = NCRP(c) == 3 ? 3 : 2;
    float px[3] = {}, py[3] = {}, pz[3] = {};
    for (int32_t k = 1; k <= points; ++k) {
        const int32_t pt = std::clamp<int32_t>(ICR(k, c), 1, kMaxPoints);
        px[k - 1] = XPT(pt);
        py[k - 1] = YPT(pt);
        pz[k - 1] = ZPT(pt);
    }
    CurveBox b{};
    b.xmin = *std::min_element(px, px + points);
    b.xmax = *std::max_element(px, px + points);
    b.ymin = *std::min_element(py, py + points);
    b.ymax = *std::max_element(py, py + points);
    b.yc = (b.ymax + b.ymin) / 2;
    b.yr = (b.ymax - b.ymin) / 2;
    b.xc = (b.xmax + b.xmin) / 2;
    b.xr = (b.xmax - b.xmin) / 2;
    const float tol = words::TOL();
    if (std::fabs(b.xmax - b.xmin) > tol) {
        if (type == 4) type = 8;
        if (type == 6) type = 9;
    }
    if (b.ymin <= 0) pswall() = 0.0f;
    if (type >= 0 && type < 8 && (b.ymax <= 0 || b.yr <= 0)) {
        message(kMsgInfo, "Radius is zero");
        return;
    }
    // Every node of the profile starts from the wall value the command found; the largest
    // stream function set becomes the wall value of the far side afterwards.
    const float base = pswall();
    float far_side = base;
    const int32_t nodes = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t n = 1; n <= nodes; ++n) {
        float u = -1.0f;
        felib::FTN3CR(px, py, pz, points, XND(n), YND(n), ZND(n), tol, u);
        if (!(u > -0.1f)) continue;
        for (int32_t k : {kVX, kVY, kPS, kPSX, kPSY}) set_status(k, n, status);
        for (int32_t k : {kVX, kVY, kOMG, kPSX, kPSY}) set_value(k, n, 0.0f);
        if (wall) {
            set_value(kVX, n, 0.0f);
            set_value(kPS, n, base);
            set_value(kPSY, n, 0.0f);
            request_plot("GMFMRK", n, kWallMarker);
            continue;
        }
        Profile p;
        if (profile(type, um, base, b, XND(n), YND(n), p)) {
            set_value(p.across ? kVY : kVX, n, p.v);
            set_value(kPS, n, p.ps);
            set_value(p.across ? kPSX : kPSY, n, p.dps);
            set_value(kOMG, n, p.omg);
            far_side = std::max(far_side, p.ps);
        } else if (type >= 0 && type <= 9) {
            continue; // type 5 without an inner radius: this node gets nothing more
        }
        set_status(kOMG, n, status);
        request_plot("GMFMRK", n, kInletMarker);
        request_plot("GMFARROW", n);
    }
    if (!wall) pswall() = far_side;
}

std::string text(int32_t k) { return std::string(cmdline::trim_right(item_text(k))); }

// Item 1 names the file of the exchange; an empty item names none.
bool names_file() {
    if (!text(1).empty()) return true;
    core::item_names_nothing(1, "file", "nothing is exchanged");
    return false;
}

void fluenf(std::string_view, int32_t) {
    if (names_file()) FLUENF(text(1), text(2), item_whole(3));
}

void fluent(std::string_view, int32_t) {
    if (!names_file()) return;
    FLUENT(text(1), text(2), item_value(3), item_whole(4), item_whole(5), item_whole(6),
           item_whole(7), item_whole(8));
}

void unifil(std::string_view, int32_t) {
    if (names_file()) UNIFIL(text(1), text(2), item_whole(3), item_value(4));
}

} // namespace

void install_cfd_bodies() {
    set_body(Body::INLET, inlet);
    set_body(Body::FLUENF, fluenf);
    set_body(Body::FLUENT, fluent);
    set_body(Body::UNIFIL, unifil);
}

} // namespace korvid::executor
