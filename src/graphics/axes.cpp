// Frame, ticks or grid lines, scale labels and captions of a graphics set-up.
#include "graphics/axes.hpp"

#include "graphics/markers.hpp"
#include "graphics/number_text.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <limits>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

constexpr uint16_t kSolid = 0xFFFF, kDotted = 0x1111;

// GMFSTYL without the drawing state: whether the line is dotted, and its length.
bool tick_style(bool zero, int32_t M, float TICK, float& TICKL) {
    TICKL = TICK;
    if (zero) return false;
    if (M <= 3) return true;
    TICKL = TICK * 0.5f;
    return false;
}

struct AxisDef {
    bool x;
    float smin, smax, pow, step;
    int32_t nstep;
    double fmin, fmax; // the frame along this axis
};

AxisDef axis_of(const GraphicsState& g, bool x) {
    if (x) return {true, g.SXMIN, g.SXMAX, g.XPOW, g.XSTEP, g.NXSTEP, g.FXMIN, g.FXMAX};
    return {false, g.SYMIN, g.SYMAX, g.YPOW, g.YSTEP, g.NYSTEP, g.FYMIN, g.FYMAX};
}

// A tick at t across the other axis: two short ticks inward from both edges, or a grid line.
void add_tick(std::vector<AxisMark>& out, const GraphicsState& g, bool x, double t, int32_t M10,
              float TL, bool dotted) {
    auto line = [&](double from, double to) {
        AxisMark m;
        m.dotted = dotted;
        if (x)
            m.x1 = t, m.y1 = from, m.x2 = t, m.y2 = to;
        else
            m.x1 = from, m.y1 = t, m.x2 = to, m.y2 = t;
        out.push_back(m);
    };
    const double hi = x ? g.FYMAX : g.FXMAX, lo = x ? g.FYMIN : g.FXMIN;
    if (M10 > 3) {
        line(hi, hi - TL);
        line(lo + TL, lo);
    } else {
        line(hi, lo);
    }
}

void add_label(std::vector<AxisMark>& out, double x, double y, std::string text) {
    AxisMark m;
    m.label = true;
    m.x1 = x;
    m.y1 = y;
    m.text = std::move(text);
    out.push_back(std::move(m));
}

} // namespace

void GMFSTYL(bool IZERO, int32_t M, float TICK, float& TICKL) {
    ws::set_line_style(tick_style(IZERO, M, TICK, TICKL) ? kDotted : kSolid);
}

std::vector<AxisMark> axis_marks(bool x_axis, int32_t MODE) {
    const GraphicsState& g = gstate();
    const int32_t M10 = ((MODE % 10) + 10) % 10, M4 = M10 % 4;
    const bool log = x_axis ? (M4 == 0 || M4 == 1) : (M4 == 0 || M4 == 2);
    const AxisDef a = axis_of(g, x_axis);
    const float TICK = x_axis ? float((g.VYMAX - g.VYMIN) / 30) : float((g.VXMAX - g.VXMIN) / 40);
    std::vector<AxisMark> out;
    float TL;
    // A scale rounds a range to a few steps or decades; thousands come only from a range beyond
    // single precision (inf - -inf), and their ticks could not be told apart anyway: none drawn.
    constexpr int32_t kMaxTicks = 1000;
    if (!log) {
        if (a.nstep > kMaxTicks) return out;
        // Ticks exactly on the frame's edges count as inside although the steps, added up in
        // double precision from a single-precision step, may carry them a rounding error beyond.
        const double tol = 1e-3 * std::fabs(a.step);
        // Steps closer than a label needs (its width across, a line's height up) carry a label
        // only every few steps, on the multiples that hold 0, so that no two labels overlap.
        const double room = x_axis ? std::fabs(g.LABW) : 1.2 * std::fabs(g.CHARH);
        const double stepSize = std::fabs(a.step);
        // A step far below a label's room (a range rounded to nothing) asks for more steps per
        // label than an integer holds: one label at most, on the step that holds 0.
        const double ratio =
            stepSize > 0 && room > stepSize ? std::ceil(room / stepSize - 1e-9) : 1.0;
        const int64_t every = ratio >= 9.0e18 ? std::numeric_limits<int64_t>::max()
                                              : std::max<int64_t>(1, int64_t(ratio));
        double T = a.smin;
        for (int32_t k = 1; k <= a.nstep + 1; ++k) {
            const bool dotted = tick_style(std::fabs(T) < 1e-10, M10, TICK, TL);
            if (a.pow > 0 && a.fmin - tol <= T && T <= a.fmax + tol) {
                add_tick(out, g, x_axis, T, M10, TL, dotted);
                const std::string text = edit_i(trunc_int(std::floor(float(T) / a.pow + 0.5f)), 4);
                const int64_t n = stepSize > 0 ? int64_t(std::llround(T / a.step)) : 0;
                const bool labelled = n % every == 0;
                if (labelled && x_axis)
                    add_label(out, T - g.LABW / 2, g.FYMIN, text);
                else if (labelled)
                    add_label(out, g.FXMIN - g.LABW, T + 0.8 * g.CHARH, text);
            }
            T = T + a.step;
        }
        return out;
    }
    double T = std::round(a.smin - 0.5f);
    const int32_t NT = trunc_int(std::round(a.smax + 0.5f) - T + 0.01);
    if (NT > kMaxTicks) return out;
    double P = T;
    auto inside = [&a](double v) { return a.fmin <= v && v <= a.fmax; };
    for (int32_t k = 1; k <= NT + 1; ++k) {
        if (inside(T)) {
            if (x_axis)
                add_label(out, T - 0.8 * g.LABW, g.FYMIN, GMFTX_text(T));
            else
                add_label(out, g.VXMIN, T + 0.6 * g.CHARH, GMFTX_text(T));
        }
        if (k >= 2) {
            const double D = T - P;
            for (int J = 1; J <= 10; ++J) {
                const bool dotted = tick_style(J == 10, M10, TICK, TL);
                const double XM = std::log10(double(J)) * D + P;
                if (!inside(XM)) continue;
                const bool labelled =
                    x_axis ? (J >= 2 && J <= 5 && NT <= 1)
                           : ((J >= 2 && J <= 9 && NT <= 2) || (J >= 2 && J <= 5 && NT == 3));
                if (labelled) {
                    if (x_axis)
                        add_label(out, XM - 0.8 * g.LABW, g.FYMIN, GMFTX_text(XM));
                    else
                        add_label(out, g.FXMIN - g.LABW, XM + 0.6 * g.CHARH, GMFTX_text(XM));
                }
                add_tick(out, g, x_axis, XM, M10, TL, dotted);
            }
        }
        P = T;
        T = T + 1.0;
    }
    return out;
}

std::string GMFSC_text(float POW) {
    if (POW == 0) return {};
    const float F = 1.0f / POW;
    std::string out(1, '*');
    if (F > 1.1f && F <= 1001.0f)
        out.append(edit_i(nearest_int(F), 4)).append(3, ' ');
    else if (F >= 0.0009f && F < 0.9f)
        out.append(edit_f(F, 7, 3));
    else if (F == 1.0f)
        out.clear();
    else
        out.append(edit_e0(F, 7));
    return out;
}

void GMFSC_(float POW) {
    const std::string t = GMFSC_text(POW);
    if (!t.empty()) ws::out_gtext(t);
}

void GMFSLAB(int32_t N, std::string_view XCAP, std::string_view YCAP) {
    if (N < 1 || N > 6) return;
    GraphicsSetup& s = setup(N);
    s.LXCAP = int32_t(std::min<size_t>(16, XCAP.size()));
    s.LYCAP = int32_t(std::min<size_t>(16, YCAP.size()));
    std::memset(s.XCAP, ' ', 16);
    std::memset(s.YCAP, ' ', 16);
    std::memcpy(s.XCAP, XCAP.data(), size_t(s.LXCAP));
    std::memcpy(s.YCAP, YCAP.data(), size_t(s.LYCAP));
}

void GMFAXE(int32_t N, int32_t MODE, int16_t ICOL) {
    const int32_t M10 = ((MODE % 10) + 10) % 10, M4 = M10 % 4;
    const int band = MODE > 10 ? MODE / 10 : 15;
    GMFCOM(N);
    note_drawing();
    GraphicsState& g = gstate();
    ws::set_viewport(g.IVX1, g.IVY2, g.IVX2, g.IVY1);
    ws::set_world_window(true, g.VXMIN, g.VYMIN, g.VXMAX, g.VYMAX);

    ws::set_color(band);
    ws::rectangle_w(true, g.VXMIN, g.VYMIN, g.VXMAX, g.FYMIN);
    ws::rectangle_w(true, g.FXMAX, g.FYMIN, g.VXMAX, g.FYMAX);
    ws::rectangle_w(true, g.VXMIN, g.FYMAX, g.VXMAX, g.VYMAX);
    ws::rectangle_w(true, g.VXMIN, g.FYMIN, g.FXMIN, g.FYMAX);
    ws::set_color(ICOL);
    ws::rectangle_w(true, g.FXMIN, g.FYMIN, g.FXMAX, g.FYMAX);
    ws::set_color(0);

    const bool xlog = M4 == 0 || M4 == 1, ylog = M4 == 0 || M4 == 2;
    const int line = ws::font_height();
    // The x labels' inked boxes: a y label that would cross one (the lowest y label against the
    // first x label, at the frame's corner) is left out, so that no "-1" and "-5" run into a
    // "-15" there.
    struct Inked {
        int x1, y1, x2, y2;
    };
    std::vector<Inked> xLabels;
    const auto inked = [&](const ws::Point& at, const std::string& text) {
        const size_t first = text.find_first_not_of(' ');
        const size_t last = text.find_last_not_of(' ');
        if (first == std::string::npos) return Inked{at.x, at.y, at.x, at.y};
        const int lead = first ? ws::text_extent(text.substr(0, first)) : 0;
        const int w = ws::text_extent(text.substr(first, last - first + 1));
        return Inked{at.x + lead, at.y + 1, at.x + lead + w, at.y + line - 1};
    };
    for (bool x : {true, false}) {
        if (x ? xlog : ylog) (x ? g.XSTEP : g.YSTEP) = 1.0f; // one decade
        for (const AxisMark& m : axis_marks(x, MODE)) {
            ws::move_to_w(m.x1, m.y1);
            if (m.label) {
                const Inked box = inked(ws::view_coord_w(m.x1, m.y1), m.text);
                if (x) {
                    xLabels.push_back(box);
                } else if (std::any_of(xLabels.begin(), xLabels.end(), [&](const Inked& o) {
                               return box.x1 < o.x2 && o.x1 < box.x2 && box.y1 < o.y2 &&
                                      o.y1 < box.y2;
                           })) {
                    continue;
                }
                // A scale label keeps to its axis at every size: an x label hangs from the
                // frame's bottom, centred on its own place; a y label ends where it ends now,
                // short of the frame's left side. Where the picture is drawn smaller and two
                // labels, or a label and a caption, would cross, the label gives way.
                const ws::Point at = ws::view_coord_w(m.x1, m.y1);
                const int width = ws::text_extent(m.text);
                if (x) {
                    const ws::Point bottom = ws::view_coord_w(m.x1, g.VYMIN);
                    ws::keep_readable(at.x, at.y, at.x + width, std::max(bottom.y, at.y + line), 0,
                                      0);
                } else {
                    const ws::Point left = ws::view_coord_w(g.VXMIN, m.y1),
                                    frame = ws::view_coord_w(g.FXMIN, m.y1);
                    ws::keep_readable(std::min(left.x, at.x) - width, at.y, frame.x, at.y + line, 0,
                                      0);
                }
                ws::set_text_role(ws::TextRole::Label);
                ws::out_gtext(m.text);
                ws::set_text_role(ws::TextRole::Plain);
            } else {
                ws::set_line_style(m.dotted ? kDotted : kSolid);
                ws::line_to_w(m.x2, m.y2);
            }
        }
    }

    ws::set_line_style(kSolid);
    const double K = xlog ? 4 : 5;
    ws::set_text_role(ws::TextRole::Caption); // the arrow beside it is the caption's
    GMFMRK(float(g.VXMAX - (K + 0.4) * g.LABW), float(g.VYMIN + 0.75 * g.CHARH), 29);
    // The captions keep to the corners they stand in: the x caption to the bottom right, under
    // the frame, the y caption to the top left, above it. Drawn so small that the room between
    // the frame and the set-up's edge is lower than a caption's line, the caption is left out
    // rather than written over the frame's line.
    {
        const ws::Point at = ws::view_coord_w(float(g.VXMAX - K * g.LABW),
                                              float(g.VYMIN + 1.3 * g.CHARH)),
                        corner = ws::view_coord_w(g.VXMAX, g.VYMIN),
                        frame = ws::view_coord_w(g.FXMAX, g.FYMIN);
        // Nearer the corner than the far sides of its area: it keeps its gaps to the corner.
        const int right = std::max(corner.x, at.x + 1), bottom = std::max(corner.y, at.y + line);
        const int top = std::min(at.y, std::max(2 * at.y - bottom, frame.y + 1));
        ws::keep_readable(2 * at.x - right, top, right, bottom, 0, 0);
    }
    GMFTEXT(float(g.VXMAX - K * g.LABW), float(g.VYMIN + 1.3 * g.CHARH), 0, g.LXCAP,
            std::string_view(g.XCAP, 16));
    if (!xlog) GMFSC_(g.XPOW);
    ws::set_text_role(ws::TextRole::Plain); // the x caption ends, the y caption begins
    ws::set_text_role(ws::TextRole::Caption);
    GMFMRK(float(g.FXMIN + 0.2 * g.LABW), float(g.VYMAX - 0.65 * g.CHARH), 28);
    {
        // From the top of the set-up down to the frame, from just left of the caption on: it
        // keeps to the top left.
        const ws::Point at = ws::view_coord_w(float(g.FXMIN + 0.8 * g.LABW),
                                              float(g.VYMAX - 0.3 * g.CHARH)),
                        top = ws::view_coord_w(g.VXMIN, g.VYMAX),
                        frame = ws::view_coord_w(g.FXMAX, g.FYMAX);
        // Down to the frame's line where the caption stands above it.
        const int bottom = frame.y > at.y ? frame.y - 1 : at.y + 2 * line;
        ws::keep_readable(at.x - 1, std::min(top.y, at.y), std::max(frame.x, at.x + 2), bottom, 0,
                          0);
    }
    GMFTEXT(float(g.FXMIN + 0.8 * g.LABW), float(g.VYMAX - 0.3 * g.CHARH), 0, g.LYCAP,
            std::string_view(g.YCAP, 16));
    if (!ylog) GMFSC_(g.YPOW);
    ws::set_text_role(ws::TextRole::Plain);
    ws::rectangle_w(false, g.FXMIN, g.FYMIN, g.FXMAX, g.FYMAX);

    ws::set_viewport(g.IFX1, g.IFY2, g.IFX2, g.IFY1);
    ws::set_world_window(true, g.FXMIN, g.FYMIN, g.FXMAX, g.FYMAX);
}

} // namespace korvid::graphics
