// The time-curve graph panel (GTD, dialog 120): a region of the time-curve picture picked by
// two clicks, then logarithmic or linear graphs of chosen responses over it, with the average
// of the first graph kept as the default shift of TCYSHF.
#include "core/unit_numbers.hpp"
#include "dialogs/rtd_dialogs.hpp"
#include "dialogs/rtd_support.hpp"

#include "core/model_area.hpp"
#include "executor/runs_bodies.hpp"
#include "graphics/axes.hpp"
#include "graphics/locator.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/mop.hpp"
#include "shell/help_windows.hpp"
#include "shell/messages.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvid::dialogs {

using namespace rtd_detail;
namespace gr = korvid::graphics;
namespace ws = korvid::winshell;

namespace {

// Lets the user pick a region of the time curves and replot chosen MOP columns over it on
// logarithmic or linear axes. DAXIS draws the curves, takes two clicks, puts their coordinates in
// dialog 120 and runs it; a selection in the list then calls RAXIS, which reads the fields and
// draws. Both share the four range words behind XMIN to YMAX, the plot ranges of views 1 and 2,
// and the curve time shift that RAXIS sets. RAXIS must first be called with kStart to fill the
// list and the column fields.
constexpr int kResource = 120, kStart = 1111;
constexpr int kList = 1565, kGrid = 1567, kXMin = 1543, kXMax = 1544, kYMin = 1545, kYMax = 1546;
constexpr int kColumnField = 1547, kColourField = 1556, kAverage = 1573, kMouse = 1939;
using core::units::kConsole;
using core::units::kListing;
using core::units::kMessages;
using core::units::kModelWindow;

struct Transformation {
    const char* text;
    bool log_time, log_value;
    int32_t axis_code, scale_mode;
};
// The position in this table is the list selection minus one. RAXIS tests for selection 1 as the
// double logarithmic case, so that entry has to stay first.
constexpr std::array<Transformation, 4> kItems{{{"LL time-log   /C-log", true, true, 0, 2},
                                                {"LA time-log   /C-linear", true, false, 1, 2},
                                                {"AL time-linear/C-log", false, true, 2, 2},
                                                {"AA time-linear/C-linear", false, false, 3, 1}}};

std::array<float, 4> g_own_words{};
float* g_words = g_own_words.data();
// References through g_words, so a change of storage takes effect at once. Outside storage must
// keep this order: x minimum, x maximum, y minimum, y maximum.
float& XMIN() { return g_words[0]; }
float& XMAX() { return g_words[1]; }
float& YMIN() { return g_words[2]; }
float& YMAX() { return g_words[3]; }

std::string I(int w, int32_t v) { return fio::fmt("(I" + std::to_string(w) + ")", v); }

// A logarithmic axis window below the typed upper bound U: at least log10(5), at most two
// decades; 0 to 1 decades when U is not positive.
void log_window(float L, float U, float& lo, float& hi) {
    if (U > 0.0f) {
        hi = std::log10(std::max(U, 1e-8f));
        // With L = 1 and U = 1000 the lower end is the larger of 1 and 10, giving an axis from 1
        // to 3. With L = 500 it is held at U / 5 = 200, so the axis still spans log10(5), about
        // 0.7.
        lo = std::log10(std::min(U / 5.0f, std::max(L, U / 100.0f)));
    } else {
        lo = 0.0f;
        hi = 1.0f;
    }
}

gr::PlotRange& view_range(int view) { return gr::plot_state().range[view - 1]; }

void frame(const gr::PlotRange& r, int32_t colour) {
    gr::GMFREC(r.XMIN, r.XMAX, r.YMIN, r.YMAX, colour);
}

} // namespace

// Keeps the pointer and not a copy, so the four floats must live as long as they are in use; null
// goes back to the built-in words.
void set_range_words(float* four) { g_words = four ? four : g_own_words.data(); }
float* range_words() { return g_words; }

// Serves both as the set-up step, called directly with kStart, and as the handler of the controls.
// Anything other than the start call and the list returns without drawing.
void RAXIS(rd::Dialog& d, int control, rd::Event) {
    if (control == kStart) {
        d.set_item_count(kList, 4);
        for (int k = 1; k <= 4; ++k) d.set_item(kList, k, kItems[size_t(k - 1)].text);
        int n = 0;
        const int32_t rows = rtd::mop_rows();
        for (int32_t j = 2; j <= 10; ++j) {
            const float* col = rtd::mop_column(j);
            // Columns holding only zeros are passed over and the rest fill the fields without
            // gaps. If only columns 3 and 5 have data, the first two fields show 3 and 5, with the
            // same numbers as colours.
            if (std::none_of(col, col + rows, [](float v) { return v != 0.0f; })) continue;
            ++n;
            d.set_text(kColumnField + n - 1, I(3, j));
            d.set_text(kColourField + n - 1, I(3, j));
        }
        return;
    }
    if (control != kList) return;
    const int s = d.selection(kList);
    if (s < 1 || s > 4) return;
    const Transformation& t = kItems[size_t(s - 1)];
    gr::PlotRange typed{field_real(d, kXMin), field_real(d, kXMax), field_real(d, kYMin),
                        field_real(d, kYMax)};
    // Added to the axis code below: a ticked grid keeps codes 0 to 3, an unticked one gives 4 to
    // 7.
    const int32_t grid = d.checked(kGrid) ? 0 : 4;
    // Stored as typed, before the range words may be turned into logarithms.
    view_range(2) = typed;

    XMIN() = typed.XMIN, XMAX() = typed.XMAX, YMIN() = typed.YMIN, YMAX() = typed.YMAX;
    // In the double logarithmic case one upper bound that is not positive puts both axes on 0 to
    // 1. In the mixed cases log_window does this for the logarithmic axis alone.
    if (s == 1 && !(typed.XMAX > 0.0f && typed.YMAX > 0.0f)) {
        XMIN() = YMIN() = 0.0f;
        XMAX() = YMAX() = 1.0f;
    } else {
        if (t.log_time) log_window(typed.XMIN, typed.XMAX, XMIN(), XMAX());
        if (t.log_value) log_window(typed.YMIN, typed.YMAX, YMIN(), YMAX());
    }
    gr::GMFSTW(2, t.scale_mode, 21, 5, 14, "t", "Y", 0.0f, 1.0f, 0.0f, 1.0f, XMIN(), XMAX(), YMIN(),
               YMAX());
    gr::GMFAXE(2, t.axis_code + grid, 15);

    bool first_graph = true;
    // Cleared first, so the shift is 0 when none of the chosen curves has a point inside the
    // window.
    executor::curve_time_shift() = 0.0f;
    const int32_t rows = rtd::mop_rows();
    for (int k = 1; k <= 9; ++k) {
        const int32_t c = field_int(d, kColumnField + k - 1);
        const int32_t colour = field_int(d, kColourField + k - 1);
        gr::GMFREC(XMIN(), XMAX(), YMIN(), YMAX(), 12);
        // An empty field reads as 0 and is skipped here, as is column 1, which holds the times.
        if (c < 2 || c > 10) continue;
        int32_t n = 0;
        float sum = 0.0f;
        for (int32_t i = 1; i <= rows; ++i) {
            float x = core::MOP(i, 1), y = core::MOP(i, c);
            // The floor of 1e-10 keeps the logarithm finite: zero and negative values are plotted
            // at -10 and the point count stays equal to the number of rows.
            if (t.log_time) x = std::log10(std::max(x, 1e-10f));
            if (t.log_value) y = std::log10(std::max(y, 1e-10f));
            core::WPX(i) = x;
            core::WPY(i) = y;
            if (YMIN() <= y && y <= YMAX() && XMIN() <= x && x <= XMAX()) {
                ++n;
                // The window test uses axis units, but the sum takes the untransformed value.
                // Points of 10 and 1000 average to 505 even on a logarithmic axis.
                sum += core::MOP(i, c);
            }
        }
        // The first graph is the first with a point in the window, not necessarily the first
        // field; n > 0 also guards the division.
        if (first_graph && n > 0) {
            const float average = sum / float(n);
            executor::curve_time_shift() = average;
            put(d, kAverage, fio::fmt("(E10.3)", average));
            first_graph = false;
            (void)fio::write_fmt(kListing, "(A,E11.3)", " GTD identified average=", average);
        }
        gr::GMFPL(rows, &core::WPX(1), &core::WPY(1), colour);
    }

    gr::GMFSW(1);
    ws::set_active(kModelWindow);
    // The earlier region is drawn in colour 15 and the current one in 12. The copy to view 1 comes
    // last, because it overwrites the earlier region.
    frame(view_range(1), 15);
    frame(view_range(2), 12);
    view_range(1) = view_range(2);
}

void DAXIS(int32_t&) {
    (void)fio::write_line(
        kConsole, " Use mouse to select ZOOM (Left click for lower left and upper right corner).");
    ws::set_active(kModelWindow);
    gr::GMFSW(1);
    if (gr::plot_state().view > 2) {
        float a, b, c, e;
        gr::GMFSWC(1, 2, a, b, c, e);
    }
    const int32_t rows = rtd::mop_rows();
    // Each curve takes its column number as its colour, the same default that the start call
    // writes into the colour fields.
    for (int32_t j = 2; j <= 10; ++j) gr::GMFPL(rows, rtd::mop_column(1), rtd::mop_column(j), j);
    gr::plot_state().timeGraph = 1;
    gr::GRANGE(2, 0, 0, XMIN(), XMAX(), YMIN(), YMAX());

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t key = 0;
    shell::HELPC(4, "Lower left corner Click");
    ws::set_focus(kModelWindow);
    gr::GMFLCC(x1, y1, key);
    view_range(1).XMIN = x1;
    view_range(1).YMIN = y1;
    // Marks the first corner with two short lines, each 2 percent of the axis range; on a range of
    // 0 to 100 that is 2 units.
    gr::GMFLINE(x1, y1, x1 + 0.02f * (XMAX() - XMIN()), y1, 12);
    gr::GMFLINE(x1, y1, x1, y1 + 0.02f * (YMAX() - YMIN()), 12);
    shell::HELPC(4, "Upper Right corner Click");
    ws::set_focus(kModelWindow);
    gr::GMFLCC(x2, y2, key);
    // The clicks are stored in the order made, so the first supplies the minima and the second the
    // maxima.
    view_range(1).XMAX = x2;
    view_range(1).YMAX = y2;
    gr::GMFREC(x1, x2, y1, y2, 12);

    ws::set_active(kMessages);
    shell::HELP();

    rd::Dialog d;
    if (!open_dialog(d, kResource, "  ERROR DIALOG NOT FOUND")) return;
    RAXIS(d, kStart, rd::Event::Clicked);
    // RAXIS works from these texts, not from the click coordinates, so the plotted region carries
    // the rounding of the E11.3 format.
    put(d, kXMin, fio::fmt("(E11.3)", x1));
    put(d, kYMin, fio::fmt("(E11.3)", y1));
    put(d, kXMax, fio::fmt("(E11.3)", x2));
    put(d, kYMax, fio::fmt("(E11.3)", y2));
    // Hooked only after the list and fields are filled, so a selection finds complete input.
    d.on(kList, RAXIS);
    d.on(kMouse, RAXIS);
    run_dialog(d);
    d.release();

    gr::GMFSW(1);
    ws::set_active(kModelWindow);
    // View 1 now holds the last region plotted, or the clicked one if nothing was selected.
    frame(view_range(1), 15);
}

namespace rtd_detail {

void register_time_curve_dialog() {
    using K = rd::ControlKind;
    rd::DialogTemplate t = make_template(
        kResource, "Time curves (select transformations in menu to plot graphs)", 246, 132);
    t.x = 440;
    t.y = 0;
    auto& c = t.controls;
    c.push_back({K::ListBox, kList, "", 5, 20, 69, 37, rd::kBorder});
    c.push_back({K::Static, rd::kNoId, "Select and plot", 10, 10, 52, 10});
    c.push_back({K::CheckBox, kGrid, "grid", 8, 61, 34, 12});
    c.push_back({K::GroupBox, rd::kNoId, "", 85, 10, 150, 50});
    c.push_back({K::Static, rd::kNoId, "MIN", 120, 10, 15, 10});
    c.push_back({K::Static, rd::kNoId, "MAX", 185, 10, 15, 10});
    c.push_back({K::Static, rd::kNoId, "X", 95, 25, 8, 10});
    c.push_back({K::Static, rd::kNoId, "Y", 95, 40, 8, 10});
    c.push_back({K::Edit, kXMin, "", 105, 25, 55, 12});
    c.push_back({K::Edit, kXMax, "", 170, 25, 55, 12});
    c.push_back({K::Edit, kYMin, "", 105, 39, 55, 12});
    c.push_back({K::Edit, kYMax, "", 170, 39, 55, 12});
    const int x[9] = {26, 52, 76, 102, 126, 152, 176, 202, 226};
    // Column fields take 1547 to 1555 and colour fields 1556 to 1564, directly before the list at
    // 1565. A tenth field would collide with the next group's numbers.
    for (int k = 0; k < 9; ++k) {
        c.push_back({K::Edit, kColumnField + k, "", x[k], 81, 20, 15});
        c.push_back({K::Edit, kColourField + k, "", x[k], 96, 20, 15});
    }
    c.push_back({K::Static, rd::kNoId, "Column", 2, 81, 24, 10});
    c.push_back({K::Static, rd::kNoId, "Colour", 2, 96, 23, 10});
    // From the left margin: the dialog's font needs more room than the text's first place gave.
    c.push_back(
        {K::Static, rd::kNoId, "Calculated average value of the 1st graph:", 2, 117, 169, 10});
    c.push_back({K::Static, kAverage, "", 173, 115, 48, 12, rd::kBorder | rd::kSunken});
    c.push_back({K::Button, kMouse, "Mouse Left/Right click", 105, 55, 115, 15, rd::kHidden});
    c.push_back({K::Button, rd::kCancel, "&Quit", 203, 3, 35, 14, rd::kHidden});
    rd::register_dialog(std::move(t));
}

} // namespace rtd_detail

} // namespace korvid::dialogs
