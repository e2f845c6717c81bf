// Keypoints, nodes, polylines of curves and contours entered with the mouse: every click that
// makes something becomes one recorded PT, ND, CR2PT, CR3PT or CTR line.
#include "cmdline/command_files.hpp"
#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"
#include "menus/handler_state.hpp"
#include "menus/picking_commands.hpp"
#include "menus/picking_commands_support.hpp"
#include "platform/fio/format.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::mouse;

namespace {

// A recorded line holds 46 items: the contour number, the count and 44 curves.
constexpr int32_t kContourLineCurves = 44;

// One dialog status per command, kept between calls. Each handler passes its own to DIAP and gives
// up when it comes back nonzero.
int32_t g_pt_status = 0, g_nd_status = 0, g_crs_status = 0, g_ctr_status = 0;

// Closeness to a keypoint, in fractions of the picture's width and height.
struct Closeness {
    // sx and sy are the window's width and height and tol2 is the squared tolerance. They are read
    // once at construction, so an object made before a click loop keeps the same reach for the
    // whole loop.
    float sx, sy, tol2;
    Closeness() {
        const auto& w = handler_state().GWIN;
        // The floor of 0.01 keeps the divisions in close() finite when the window has no extent.
        sx = std::max(0.01f, std::abs(w[1] - w[0]));
        sy = std::max(0.01f, std::abs(w[3] - w[2]));
        const float tol = executor::TOL();
        tol2 = tol * tol;
    }
    // The reach is an ellipse in model units, edge included. With a window 10 wide and 5 high and
    // a tolerance of 0.02, a click matches up to 0.2 away in x but only 0.1 in y. Z is not
    // compared.
    bool close(float x, float y, int32_t i) const {
        const float dy = (y - YPT(i)) / sy, dx = (x - XPT(i)) / sx;
        return dy * dy + dx * dx <= tol2;
    }
};

// The clamp keeps loops over the keypoint tables inside their capacity, whatever the count holds.
int32_t point_count() { return std::clamp(NPT(), 0, capacity::kPoints); }

// Overwrites items 1 to 4, the same items a handler reads its own input from, so that input must
// be fetched before the first call.
void record_point(int32_t n, float x, float y) {
    item_int(1, n);
    item_real(2, x);
    item_real(3, y);
    item_blank(4);
    cmdline::WRITEL("PT");
}

} // namespace

namespace mouse {
void reset_geometry() {}
} // namespace mouse

void RPT(bool&) {
    shell::loop_services().DIAP(NPT() + 1, "PT", g_pt_status);
    if (g_pt_status != 0) {
        focus_console();
        return;
    }
    // A reference, so each increment in the loop below is also seen in the shared EntryIndex.
    int32_t& next = handler_state().EntryIndex;
    next = ItemInt(1);
    activate_model();
    switch_view(1);
    if (next <= 0) {
        focus_console();
        return;
    }
    // Two or more items mean that more than the number was entered, so the line is recorded as it
    // stands and the mouse is not used.
    if (ItemCount() >= 2) {
        cmdline::WRITEL("PT");
    } else {
        const Closeness near;
        int32_t key = 1;
        while (key == 1 && next <= capacity::kPoints) {
            focus_model();
            float x = 0, y = 0;
            mouse_services().click(x, y, key);
            if (key != 1) break;
            snap(x, y);
            bool taken = false;
            for (int32_t i = 1; i <= point_count() && !taken; ++i) taken = near.close(x, y, i);
            // A click on an existing keypoint records nothing and does not use up the number; the
            // loop waits for another click.
            if (taken) continue;
            record_point(next, x, y);
            ++next;
        }
    }
    graphics::plot_state().keypoints = 1;
    focus_console();
}

void RNODE(bool&) {
    shell::loop_services().DIAP(1, "ND", g_nd_status);
    if (g_nd_status != 0) return;
    int32_t& next = handler_state().EntryIndex;
    // The ND line carries only x and y, so this number never enters it. It serves EntryIndex and
    // stops the loop at the node capacity.
    next = ND() + 1;
    activate_model();
    graphics::GMFSW(1);
    if (ItemCount() >= 1) {
        cmdline::WRITEL("ND");
    } else {
        int32_t key = 1;
        while (key == 1 && next <= capacity::kNodes) {
            focus_model();
            float x = 0, y = 0;
            mouse_services().click(x, y, key);
            if (key != 1) break;
            snap(x, y);
            item_real(1, x);
            item_real(2, y);
            item_blank(3);
            cmdline::WRITEL("ND");
            ++next;
        }
    }
    graphics::plot_state().nodes = 1;
}

void RCRS(bool&) {
    shell::loop_services().DIAP(NPT() + 1, "CRSPOL", g_crs_status);
    int32_t& p = handler_state().EntryIndex;
    p = ItemInt(1);
    // One below the entered curve number, because c is raised just before each curve is written:
    // an entry of 5 gives 4 here and 5 for the first curve. An entry of 0 gives -1 and is refused
    // below.
    int32_t c = ItemInt(2) - 1;
    // Must be read here, since record_point later overwrites item 3.
    const int32_t contour = ItemInt(3);
    std::vector<int32_t> list;
    if (c < 0 || g_crs_status != 0 || p <= 0) return;
    activate_model();
    graphics::GMFSW(1);
    const Closeness near;
    int32_t key = 1, previous = 0;
    bool first = true;
    while (p <= capacity::kPoints && c + 1 <= capacity::kCurves &&
           (key == 1 || key == 5 || key == 9)) {
        focus_model();
        float x = 0, y = 0;
        mouse_services().click(x, y, key);
        if (key != 1 && key != 5 && key != 9) break;
        snap(x, y);
        // Later keypoints are tested against the moved position: the last one within reach wins.
        for (int32_t i = 1; i <= point_count(); ++i)
            if (near.close(x, y, i)) {
                // The click still records a new keypoint, but with exactly the coordinates of the
                // one it hit, so the two coincide.
                x = XPT(i);
                y = YPT(i);
            }
        record_point(p, x, y);
        ++p;
        // Keys 5 and 9 only place an intermediate point; a left click closes a curve. With p
        // starting at 10 and keys 1, 1, 5, 1, points 10 to 13 are recorded: the second click
        // writes CR2PT 10, 11 and the fourth writes CR3PT 11, 13, 12, that is start, end, then the
        // point between.
        if (!first && key == 1) {
            ++c;
            // Taking the maximum keeps the count when curves are entered under numbers already
            // below it.
            NCR() = std::max(NCR(), c);
            item_int(1, c);
            if (list.size() < 50) list.push_back(c);
            if (previous == 1) {
                item_int(2, p - 2);
                item_int(3, p - 1);
                item_blank(4);
                cmdline::WRITEL("CR2PT");
            } else {
                item_int(2, p - 3);
                item_int(3, p - 1);
                item_int(4, p - 2);
                item_blank(5);
                cmdline::WRITEL("CR3PT");
            }
        }
        previous = key;
        first = false;
    }
    graphics::plot_state().keypoints = 1;
    if (contour >= 1 && contour <= capacity::kContours) {
        // Curves past the 44th are recorded as curves but do not enter the contour line.
        const auto m = static_cast<int32_t>(std::min<size_t>(list.size(), kContourLineCurves));
        item_int(1, contour);
        item_int(2, m);
        for (int32_t k = 1; k <= m; ++k) item_int(k + 2, list[size_t(k - 1)]);
        // With 44 curves the last one sits in item 46, and there may be no item left to blank.
        if (m + 3 <= kMaxItems) item_blank(m + 3);
        cmdline::WRITEL("CTR");
    }
}

void RCTR(bool&) {
    if (NCR() <= 0) hint("Define curves using C2P or C3P");
    shell::loop_services().DIAP(NCONT() + 1, "CTR", g_ctr_status);
    const int32_t contour = ItemInt(1);
    if (contour > capacity::kContours || g_ctr_status != 0 || contour <= 0) return;
    handler_state().EntryIndex = contour;
    if (ItemCount() >= 2) {
        cmdline::WRITEL("CTR");
        return;
    }
    activate_model();
    switch_view(1);
    int32_t m = 0, key = 1, c = 0;
    while (key == 1 && m <= 20) {
        mouse_services().pick_curve(c, key);
        // Going back to the loop test serves both cases: another key ends the picking, while a
        // left click on no valid curve just waits for the next.
        if (key != 1 || c < 1 || c > std::min(NCR(), capacity::kCurves)) continue;
        if (m > 0) {
            // The items double as the list of accepted curves: the m-th is in item m + 2, so this
            // reads the one before.
            const int32_t q = ItemInt(m + 2);
            const int32_t e = ICR(2, q), s1 = ICR(1, c), s2 = ICR(2, c);
            // The curve is turned round in the model itself, not just for this contour. If the
            // previous curve ends at point 2 and the new one runs from 5 to 2, it becomes 2 to 5.
            // The first curve picked is never turned.
            if (e == s2 && e != s1) {
                std::swap(ICR(1, c), ICR(2, c));
                console(fio::fmt("(' Orientation of curve',I3,' had to be changed')", c));
            } else if (e != s1) {
                console(" Continuation dissrupted.");
                console(fio::fmt("('    Previous curve',I3,' (end point',I3,')')", q, e));
                console(fio::fmt("('    New curve',I3,' (starting point',I3,')')", c, s1));
                console("    Use Ctr+Lclick or Shift+Lclick to select hidden curve");
                // m is unchanged, so the next pick is again tested against the end of the last
                // accepted curve.
                continue;
            }
        }
        ++m;
        item_int(m + 2, c);
        console(fio::fmt("(' Curve',I3,' included.')", c));
    }
    // The curve numbers are already in place from item 3 on; only the head and the closing blank
    // remain. Curves 4 and 7 give the contour, 2, 4, 7 and a blank in item 5.
    item_int(1, contour);
    item_int(2, m);
    item_blank(m + 3);
    cmdline::WRITEL("CTR");
}

} // namespace korvid::menus
