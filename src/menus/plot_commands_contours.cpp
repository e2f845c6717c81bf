// GRAPH, GPIPE, GE2, GE1 and GVEL: a nodal field, an element parameter or the plane velocity
// drawn in the graph window.
#include "core/unit_numbers.hpp"
#include "menus/plot_commands.hpp"

#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/run_status.hpp"
#include "executor/element_values.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/velocity_vectors.hpp"
#include "menus/element_means.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"

#include "cmdline/command_items.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::plotwords;

namespace {

using core::units::kStatusWindow;

int32_t node_count() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }
int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }

bool in_window(const std::array<float, 4>& w, float x, float y) {
    return w[0] <= x && x <= w[1] && w[2] <= y && y <= w[3];
}

bool empty_window(const std::array<float, 4>& w) { return w[0] >= w[1] || w[2] >= w[3]; }

void window_from_items(std::array<float, 4>& w, int32_t first) {
    for (int32_t j = 0; j < 4; ++j) w[size_t(j)] = ItemReal(first + j);
}

void model_range(std::array<float, 4>& w, int32_t mx, int32_t my) {
    plot_routines().GRANGE(1, mx, my, w[0], w[1], w[2], w[3]);
}

// Element kind of element e's group; 0 when the group or its kind is out of the tables.
int32_t element_kind(int32_t e) {
    const int32_t g = IEGE(e);
    if (g < 1 || g > kMaxEGroups) return 0;
    return EGTAB(g, kEgEname);
}

// EPAR column of parameter p in element e; 0 when its kind lacks it.
int32_t parameter_column(int32_t e, int32_t p) {
    const int32_t c = epar_column(element_kind(e), p);
    return c >= 1 && c <= kEparColumns ? c : 0;
}

// Node j (1-based) of element e, as an absolute number; 0 outside the connectivity or the model.
int32_t element_node(int32_t e, int32_t j) {
    const int64_t at = int64_t(LUE(e)) + j;
    if (at < 1 || at > kMaxConnectivity) return 0;
    const int32_t n = std::abs(IUE(static_cast<int32_t>(at)));
    return n <= kMaxNodes ? n : 0;
}

int32_t element_node_count(int32_t e) { return std::min(std::abs(MUE(e)), kMaxNodesPerElement); }

// min=, max= and time= of a contour title (45 characters).
std::string range_text(float vmin, float vmax) {
    return fio::fmt("(' min=',E10.3,' max=',E10.3,' time=',E9.2)", vmin, vmax, TIME());
}

// The title of a result picture, of which nch characters are drawn: while the model holds the
// values of a run that is no answer, the note that says so comes first, so that a picture of
// them is never taken for one, and nch becomes the whole length.
std::string result_title(std::string_view title, int32_t& nch) {
    if (ENDC != kStatusNotAnAnswer) return std::string(title);
    const std::string t =
        std::string(kNotAnAnswerNote) +
        std::string(title.substr(0, size_t(std::clamp<int32_t>(nch, 0, int32_t(title.size())))));
    nch = int32_t(t.size());
    return t;
}

// A contour picture of the handlers in set-up 2: axes first, TITLE(1:NCH), the plot range w, the
// whole colour scale.
graphics::FieldPicture contour_picture(std::string_view title, int32_t nch,
                                       const std::array<float, 4>& w, float vmin, float vmax) {
    return {.IFLAG = -1,
            .N = 2,
            .TITLE = title,
            .NCH = nch,
            .XMIN = w[0],
            .XMAX = w[1],
            .YMIN = w[2],
            .YMAX = w[3],
            .VMIN = vmin,
            .VMAX = vmax,
            .IC1 = 1,
            .IC2 = graphics::kFieldTopColour,
            .ICOL = 0};
}

void outline_elements() {
    for (int32_t e = 1; e <= element_count(); ++e) plot_routines().PLOTEL(e, 0, 0);
}

} // namespace

void RGD2(bool&) {
    HandlerState& h = handler_state();
    PlotRoutines& r = plot_routines();
    const int32_t status = plot_prompt(h.HKEY, "GRAPH");
    const int32_t k = std::clamp<int32_t>(ItemInt(1), 1, 24);
    h.HKEY = k;
    const int32_t start = LPU(k);
    const int32_t set = std::clamp<int32_t>(ItemInt(2), 1, 4);
    if (status != 0 || start < 0) return;

    auto& w = h.GWIN;
    window_from_items(w, 3);
    const int32_t mesh = ItemInt(7);
    float vmin = ItemReal(8), vmax = ItemReal(9);
    const PlotFont font = plot_font(ItemInt(10));
    if (empty_window(w)) model_range(w, 2, 2);
    for (int32_t i = 1; i <= node_count(); ++i) WPY(i) = plot_nodal_value(set, k, i);
    if (vmin >= vmax) {
        vmin = 1e10f;
        vmax = -1e10f;
        for (int32_t i = 1; i <= node_count(); ++i)
            if (in_window(w, XND(i), YND(i))) {
                vmin = std::min(vmin, WPY(i));
                vmax = std::max(vmax, WPY(i));
            }
    }
    r.GMFSTW(2, 0, GraphUnit, font.kind, font.height, plot_caption(11), plot_caption(12), 0, 1, 0,
             1, w[0], w[1], w[2], w[3]);
    PlotScratch& s = plot_scratch();
    s.GTEXT = range_text(vmin, vmax);
    int32_t nch = 55;
    const std::string title =
        result_title(" DOF: " + std::string(dof_name(k)) + s.GTEXT.substr(0, 45), nch);
    r.GMFECTR(contour_picture(title, nch, w, vmin, vmax), &WPY(1));
    if (mesh > 0) outline_elements();
    r.focus(kStatusWindow);
    r.GMFSW(1);
}

void RGD1(bool&) {
    HandlerState& h = handler_state();
    PlotRoutines& r = plot_routines();
    const int32_t status = plot_prompt(h.HKEY, "GPIPE");
    const int32_t k = ItemInt(1);
    if (status != 0 || k <= 0 || k > kDofSlots || LPU(k) < 0) return;
    const PlotFont font = plot_font(ItemInt(4));
    auto& w = h.GWIN;
    model_range(w, 5, 10);
    r.focus(kStatusWindow);
    r.GMFSTW(2, 1, GraphUnit, font.kind, font.height, plot_caption(5), plot_caption(6), 0, 1, 0, 1,
             w[0], w[1], w[2], w[3]);
    r.GMFAXE(2, 7, 15);
    h.HKEY = k;
    const int32_t set = std::clamp<int32_t>(ItemInt(2), 1, 4);
    executor::RANGE(set);
    const float vmin = RNGMIN(k), vmax = RNGMAX(k);
    const int32_t thick = ItemInt(3);
    for (int32_t e = 1; e <= element_count(); ++e)
        r.GPIPE(e, thick, 0, k, set, vmin, vmax, 0, graphics::kFieldTopColour);

    // Colour bar across the top, from the minimum's colour at the left to the maximum's.
    PlotScratch& s = plot_scratch();
    const float dx = (w[1] - w[0]) * 0.25f, dy = (w[3] - w[2]) * 0.015f;
    s.XW[0] = w[1] - dx, s.YW[0] = w[3], s.VW[0] = vmax;
    s.XW[1] = w[0] + dx, s.YW[1] = w[3] - dy, s.VW[1] = vmin;
    s.XW[2] = w[0] + dx, s.YW[2] = w[3], s.VW[2] = vmin;
    r.GMFCTR(s.VW.data(), s.XW.data(), s.YW.data(), vmin, vmax, 0, graphics::kFieldTopColour);
    s.XW[2] = w[1] - dx, s.YW[2] = w[3] - dy, s.VW[2] = vmax;
    r.GMFCTR(s.VW.data(), s.XW.data(), s.YW.data(), vmin, vmax, 0, graphics::kFieldTopColour);
    s.GLABEL = fio::fmt("(ES9.2)", vmax);
    r.GMFTEXT(w[1] - dx, w[3] - dy, 1, 9, s.GLABEL);
    s.GLABEL = fio::fmt("(ES9.2)", vmin);
    const std::string text = std::string(dof_name(k)) + " " + s.GLABEL;
    r.GMFTEXT(w[0], w[3] - dy, 1, 14, text);
    r.GMFSW(1);
}

void RGE2(bool&) {
    HandlerState& h = handler_state();
    PlotRoutines& r = plot_routines();
    if (plot_prompt(1, "GE") != 0) return;
    auto& w = h.GWIN;
    window_from_items(w, 2);
    if (empty_window(w)) model_range(w, 5, 5);
    float vmin = 1e10f, vmax = -1e10f;
    for (int32_t i = 1; i <= kMaxNodes; ++i) WPX(i) = 0, WPY(i) = 0;
    const int32_t p = std::clamp<int32_t>(ItemInt(1), 1, 21);
    h.HKEY = p;
    // Each node takes the mean of the elements that share it, midside nodes included.
    for (int32_t e = 1; e <= element_count(); ++e) {
        const float v = EPAR(e, std::max(1, parameter_column(e, p)));
        for (int32_t j = 1; j <= element_node_count(e); ++j) {
            const int32_t n = std::max(1, element_node(e, j));
            WPX(n) += 1;
            WPY(n) += v;
        }
    }
    for (int32_t i = 1; i <= node_count(); ++i) {
        if (WPX(i) <= 0) continue;
        WPY(i) /= WPX(i);
        if (in_window(w, XND(i), YND(i))) {
            vmin = std::min(vmin, WPY(i));
            vmax = std::max(vmax, WPY(i));
        }
    }
    r.GMFSTW(2, 0, GraphUnit, 5, 12, "X (or axis)", "Y (or radius)", 0, 1, 0, 1, w[0], w[1], w[2],
             w[3]);
    PlotScratch& s = plot_scratch();
    s.GTEXT = fio::fmt("(' max=',E9.2,' time=',E9.2)", vmax, TIME());
    // A stress is each element's mean, averaged at the nodes: the title and the listing say so.
    const std::string_view stress = element_mean_stress(p);
    const std::string text =
        " EPAR: " +
        (stress.empty() ? std::string(epar_name(p)) : std::string(stress) + " element means") +
        s.GTEXT;
    int32_t nch = int32_t(text.size());
    const std::string title = result_title(text, nch);
    r.GMFECTR(contour_picture(title, nch, w, vmin, vmax), &WPY(1));
    r.GMFSW(1);
    fio::write_fmt(cmdline::kListingUnit, "(1X,A8,' range:',2E9.2)", epar_name(p), vmin, vmax);
    if (!stress.empty())
        fio::write_line(cmdline::kListingUnit, " " + std::string(stress) +
                                                   " is the mean of each element, averaged at "
                                                   "the nodes of the elements around them");
}

void RGE1(bool&) {
    HandlerState& h = handler_state();
    PlotRoutines& r = plot_routines();
    if (plot_prompt(1, "GE") != 0 || ItemInt(1) <= 0) return;
    const int32_t p = std::min<int32_t>(ItemInt(1), 21);
    h.HKEY = p;
    float amax = 1e-15f;
    int32_t emax = 1;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t c = parameter_column(e, p);
        if (c > 0 && std::fabs(EPAR(e, c)) > amax) {
            amax = std::fabs(EPAR(e, c));
            emax = e;
        }
    }
    auto& w = h.GWIN;
    model_range(w, 10, 10);
    r.focus(kStatusWindow);
    r.GMFSTW(2, 1, GraphUnit, 5, 12, "X (or axis)", "Y (or radius)", 0, 1, 0, 1, w[0], w[1], w[2],
             w[3]);
    r.GMFAXE(2, 7, 15);
    r.GMFTEXT(w[0] + 0.03f * (w[1] - w[0]), w[3] - 0.01f * (w[3] - w[2]), 1, 8, epar_name(p));

    PlotScratch& s = plot_scratch();
    int32_t c = 0;
    bool drawn = false;
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t rc = std::clamp<int32_t>(IRCE(e), 1, kMaxRcGroups);
        const float hh = RCTAB(rc, kRcHH);
        const int32_t a = element_node(e, 1), b = element_node(e, 2);
        h.EntryIndex = b; // the node loop's index, left at the second end
        c = parameter_column(e, p);
        // An element without two nodes has no axis to draw its bar along.
        if (c == 0 || element_node_count(e) < 2 || a < 1 || b < 1) continue;
        s.XW[0] = XND(a), s.XW[1] = XND(b);
        s.YW[0] = YND(a), s.YW[1] = YND(b);
        const float bar = EPAR(e, c) / amax * 0.15f;
        float xc = 0, yc = 0;
        r.GMFECR(s.XW.data(), s.YW.data(), bar, bar, hh * 0.007f, 1, 4, 12, xc, yc);
        drawn = true;
        if (e == emax) {
            s.label_x = xc, s.label_y = yc;
            s.GLABEL = fio::fmt("(ES10.3)", EPAR(e, c));
        }
    }
    if (drawn) {
        r.GMFMRK(s.label_x, s.label_y, 40 + c);
        r.GMFTEXT(s.label_x, s.label_y, 1, 10, s.GLABEL);
    }
    r.GMFSW(1);
}

namespace {

// A window fitted to the model grows to hold the arrows whole: an arrow of a node on the model's
// edge that points out (an outflow) ends outside the model.
void hold_arrows(std::array<float, 4>& w, float vmax) {
    const float scale =
        graphics::arrow_scale(&XND(1), &YND(1), &WPX(1), &WPY(1), node_count(), &IUE(1), &LUE(1),
                              &MUE(1), element_count(), w[0], w[1], w[2], w[3], vmax, false);
    if (!(scale > 0.0f)) return;
    std::array<float, 4> tips = w;
    for (int32_t i = 1; i <= node_count(); ++i) {
        if (!in_window(w, XND(i), YND(i))) continue;
        const float x = XND(i) + scale * WPX(i), y = YND(i) + scale * WPY(i);
        tips = {std::min(tips[0], x), std::max(tips[1], x), std::min(tips[2], y),
                std::max(tips[3], y)};
    }
    // A little room beyond the farthest tip for its head.
    const float mx = 0.02f * (tips[1] - tips[0]), my = 0.02f * (tips[3] - tips[2]);
    if (tips[0] < w[0]) w[0] = tips[0] - mx;
    if (tips[1] > w[1]) w[1] = tips[1] + mx;
    if (tips[2] < w[2]) w[2] = tips[2] - my;
    if (tips[3] > w[3]) w[3] = tips[3] + my;
}

} // namespace

void RGVEL(bool&) {
    HandlerState& h = handler_state();
    PlotRoutines& r = plot_routines();
    const int32_t status = plot_prompt(h.HKEY, "GVEL");
    const int32_t set = std::clamp<int32_t>(ItemInt(1), 1, 4);
    h.HKEY = set;
    if (status != 0 || LPU(9) < 0 || LPU(10) < 0) return;
    auto& w = h.GWIN;
    window_from_items(w, 2);
    const int32_t mesh = ItemInt(6);
    const int32_t step = std::max<int32_t>(1, ItemInt(7));
    const PlotFont font = plot_font(ItemInt(8));
    const bool fitted = empty_window(w);
    if (fitted) model_range(w, 2, 2);
    float vmin = 1e10f, vmax = -1e10f;
    for (int32_t i = 1; i <= node_count(); ++i) {
        WPX(i) = plot_nodal_value(set, 9, i);
        WPY(i) = plot_nodal_value(set, 10, i);
        const float speed = std::sqrt(WPX(i) * WPX(i) + WPY(i) * WPY(i));
        if (in_window(w, XND(i), YND(i))) {
            vmin = std::min(vmin, speed);
            vmax = std::max(vmax, speed);
        }
    }
    if (fitted) hold_arrows(w, vmax);
    r.GMFSTW(2, 0, GraphUnit, font.kind, font.height, plot_caption(9), plot_caption(10), 0, 1, 0, 1,
             w[0], w[1], w[2], w[3]);
    PlotScratch& s = plot_scratch();
    s.GTEXT = range_text(vmin, vmax);
    int32_t nch = 51;
    const std::string title = result_title("Vx,Vy " + s.GTEXT.substr(0, 45), nch);
    r.GMFVELO(-1, 2, title, nch, &WPX(1), &WPY(1), w[0], w[1], w[2], w[3], vmin, vmax, 300,
              graphics::kFieldTopColour, 0, step);
    if (mesh > 0) outline_elements();
    r.GMFSW(1);
}

} // namespace korvid::menus
