// Identification in the MODEL window: distances, keypoints, curves, nodes, elements, samples
// of the time curves, a text placed by the mouse and the inside test against the contours.
// Nothing here is recorded.
#include "menus/picking_commands.hpp"

#include "cmdline/command_items.hpp"
#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "felib/curve_geometry.hpp"
#include "graphics/curve_editing.hpp"
#include "graphics/identification.hpp"
#include "graphics/labels.hpp"
#include "graphics/locator.hpp"
#include "graphics/markers.hpp"
#include "graphics/picking.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/streamlines.hpp"
#include "graphics/text.hpp"
#include "menus/picking_commands_support.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "rtd/mop.hpp"
#include "rtd/responses.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::mouse;

namespace {

using core::capacity::kContours;
using core::capacity::kCurves;
using core::capacity::kPoints;

// What the identification handlers carry from one call to the next; reset_identification puts it
// all back to zero.
struct PickMemory {
    int32_t point = 0, curve = 0; // last picks, passed over by a Ctrl click
    int32_t zone = 0, mode = 0;   // NIDENT's zone, EIDENT's mode
    int32_t nid_status = 0, eid_status = 0, label_status = 0;
    std::array<float, 6> tcmom{}; // moments of the last picked time curve
};
PickMemory g;

// The number comes straight from a pick and may name no point, for instance the initial 0 when the
// user quits at once; then nothing is written. The bound is the table capacity, not the present
// number of points.
void write_point(int32_t ipt) {
    if (ipt < 1 || ipt > kPoints) return;
    fio::write_fmt(kInfo,
                   "(' Point',I4.3,' X=',ES10.3,' Y=',ES10.3,' Z=',ES10.3,/,' nearest Node=',I6)",
                   ipt, XPT(ipt), YPT(ipt), ZPT(ipt), NDPT(ipt));
}

void write_curve(int32_t icr) {
    if (icr < 1 || icr > kCurves) return;
    fio::write_fmt(kInfo, "(' Curve',I3.2,' N_mesh=',I3,' Last/First=',E10.3)", icr, NCRDIV(icr),
                   CRGRAD(icr));
    // ICR is read for at most three points per curve, so a count outside 0 to 3 cannot lead the
    // loop into another curve's entries.
    const int32_t n = std::clamp(NCRP(icr), 0, 3);
    std::string line = " Points:";
    for (int32_t k = 1; k <= n; ++k) line += fio::fmt("(I6.2)", ICR(k, icr));
    fio::write_line(kInfo, line);
}

void write_sample(int32_t row, int32_t col) {
    // The test for rows must come before the clamp below, because std::clamp is undefined when its
    // upper bound is under its lower one.
    if (!rtd::valid_column(col) || rows() < 1) return;
    // The moments are computed anew at each pick from the whole of column 1 and the picked column,
    // not just up to the picked row.
    rtd::RNMOM(&MOP(1, 1), &MOP(1, col), rows(), g.tcmom.data());
    // Only the table reads use the clamped row; the line prints the row as it was picked.
    const int32_t r = std::clamp(row, 1, rows());
    fio::write_fmt(kInfo,
                   "(' Curve',I3,': points=',I4,' t-mean=',E10.3,' var.=',E10.3,' 3M=',E10.3,/,"
                   "' Point',I4,': time=',E10.3,' value=',E10.3)",
                   col, NTC(), g.tcmom[3], g.tcmom[4], g.tcmom[2], row, time_at(r),
                   value_at(r, col));
}

// Picks in the model picture until a pick other than a left click, writing each one's line (the
// last one's too).
template <class PickFn>
void identify_entities(const PickFn& pick, int32_t& last, void (*write)(int32_t)) {
    switch_view(1);
    int32_t key = 1;
    while (key == 1) {
        // last refers to a field of g, so the pick routine receives the previous pick, even one
        // from an earlier command, and can pass over it on a Ctrl click.
        pick(last, key);
        write(last);
    }
}

} // namespace

void RDIST(bool&) {
    console(" Distance between two points (L-click, R-click terminates)");
    switch_view(1);
    activate_model();
    focus_model();
    float x1 = 0, y1 = 0;
    int32_t key = 0;
    mouse_services().click(x1, y1, key);
    graphics::GMFMRKS(x1, y1, 47);
    while (key == 1) {
        activate_model();
        focus_model();
        float x2 = 0, y2 = 0;
        mouse_services().click(x2, y2, key);
        if (key != 1) break;
        graphics::GMFMRKS(x2, y2, 47);
        graphics::GMFLINE(x1, y1, x2, y2, 12);
        const float d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
        fio::write_fmt(kInfo, "(' Distance=',ES12.4)", d);
        // The end of this segment starts the next, so each distance is that of one segment and not
        // a running total: clicks at (0,0), (3,4) and (3,10) print 5 and then 6.
        x1 = x2;
        y1 = y2;
    }
}

void RPID(bool&) {
    hint("PoinT identification by Left_Click. Ctrl+Left_Click hidden point. Shift+Left_Click "
         "from keyboard.      Use Right_Click to quit.");
    console(" Identify PT by mouse (R-click terminates)");
    graphics::plot_state().keypoints = 1;
    identify_entities(mouse_services().pick_point, g.point, write_point);
}

void RCID(bool&) {
    hint("Curve identification by Left_Click. Ctrl+Left_Click hidden curve. Shift+Left_Click "
         "from keyboard.      Use Right_Click to quit.");
    console(" Identify CURVE by mouse (R-click terminates)");
    graphics::plot_state().curves = 1;
    identify_entities(mouse_services().pick_curve, g.curve, write_curve);
}

void RTID(bool&) {
    console(" Identify TIME CURVE by mouse (R-click terminates)");
    graphics::plot_state().timeGraph = 1;
    switch_view(2);
    int32_t key = 1;
    while (key == 1) {
        // Set afresh for every pick, so unlike points and curves no earlier sample is handed to
        // the pick routine. The write after it also runs for the click that ends the loop.
        int32_t row = 1, col = 2;
        mouse_services().pick_sample(row, col, key);
        write_sample(row, col);
    }
}

void RNID(bool&) {
    // The zone of the last call is offered to the dialog. The new one is stored before it is
    // checked, so a refused value is remembered as well.
    shell::loop_services().DIAP(g.zone, "NID", g.nid_status);
    g.zone = ItemInt(1);
    const int32_t kind = ItemInt(2);
    if (kind > 0 && kind <= kDofSlots && g.zone > 0 && g.zone <= 4 && g.nid_status == 0)
        mouse_services().node_info(g.zone, kind);
}

void REID(bool&) {
    shell::loop_services().DIAP(g.mode, "EID", g.eid_status);
    g.mode = ItemInt(1);
    // Mode 0 is valid here, whereas NID needs a zone of at least 1. A value out of range is
    // ignored without a message.
    if (g.mode >= 0 && g.mode <= 6 && g.eid_status == 0) mouse_services().element_info(g.mode);
}

void RLABEL(bool&) {
    console(" Text to be moved to the MODEL window (locate by mouse - Left click)");
    shell::loop_services().DIAP(1, "LATEX", g.label_status);
    if (g.label_status != 0) return;
    activate_model();
    focus_model();
    graphics::GMFSW(1);
    // Views 1 and 2 are kept; a higher one is changed to 2 before the click, so the position is
    // taken in the view the text is drawn in.
    if (graphics::plot_state().view > 2) switch_view(2);
    float x = 0, y = 0;
    int32_t key = 0;
    mouse_services().click(x, y, key);
    const std::string text(cmdline::trim_right(ItemText.view(1)));
    // At most 60 characters are drawn, counted after the trailing blanks are dropped.
    const auto n = static_cast<int32_t>(std::min<size_t>(60, text.size()));
    if (key == 1) graphics::GMFTEXT(x, y, 1, n, text);
}

void RPTIN(bool&) {
    // The test works with the clamped count, while the message shows NCONT as it stands.
    const int32_t contours = std::clamp(NCONT(), 0, kContours);
    console(fio::fmt("(' Region defined by',I2,' contours. Specify POINT X,Y by mouse (R-click "
                     "quit).')",
                     NCONT()));
    int32_t key = 0;
    // Only key 2 ends the loop, and it is checked after the work, so the quitting click is also
    // tested, marked and reported.
    while (key != 2) {
        activate_model();
        focus_model();
        float x = 0, y = 0;
        mouse_services().click(x, y, key);
        int32_t ires = 0;
        // PTCTIN gets the first element of each table and walks on from there, which is why every
        // count is clamped to its capacity first.
        felib::PTCTIN(x, y, &XPT(1), &YPT(1), std::clamp(NPT(), 0, kPoints), &ICR(1, 1), &NCRP(1),
                      std::clamp(NCR(), 0, kCurves), &ICRCT(1, 1), &NCONTC(1), contours, ires);
        // The marker shows the result: 40 on the boundary (-1), 41 outside (0) and 42 inside (1).
        graphics::GMFMRKS(x, y, ires + 41);
        console(
            fio::fmt("(' POINT is ',I3,' [1=INSIDE,0=OUTSIDE,-1=BOUNDARY] R-click quit.')", ires));
    }
}

namespace mouse {
void reset_identification() { g = PickMemory{}; }
} // namespace mouse

// ---- the graphics routines the handlers wait in, and their registration ----------------

namespace {

// Each graphics routine is wrapped in a lambda, so the handlers depend only on the signatures in
// MouseServices and any single member can be replaced.
MouseServices defaults() {
    MouseServices m;
    m.click = [](float& x, float& y, int32_t& key) { graphics::GMFLCC(x, y, key); };
    m.pick_point = [](int32_t& n, int32_t& key) { graphics::PIDENT(n, key); };
    m.pick_curve = [](int32_t& n, int32_t& key) { graphics::CIDENT(n, key); };
    m.pick_sample = [](int32_t& r, int32_t& c, int32_t& key) { graphics::TIDENT(r, c, key); };
    m.pick_row = [](int32_t& r, int32_t c, int32_t& key) { graphics::UIDENT(r, c, key); };
    m.shift_mouse = [](int32_t mode) { graphics::SHMOUSE(mode); };
    m.edit_curve = [](int32_t mode, int32_t c) { graphics::UEDIT(mode, c); };
    m.node_info = [](int32_t set, int32_t kind) { graphics::NIDINF(set, kind); };
    m.element_info = [](int32_t mode) { graphics::EIDINF(mode); };
    m.streamline = [](float x, float y, int32_t& n, float dt, float vmin, float vmax, int32_t c1,
                      int32_t c2, int32_t report) {
        graphics::PSTREAM(x, y, n, dt, vmin, vmax, c1, c2, report);
    };
    return m;
}

struct Named {
    const char* name;
    shell::Handler routine;
};

// Pairs each handler with the name the dispatch looks it up by. A new handler needs a row here as
// well as its declaration, or register_picking_handlers will not hang it on its keyword.
constexpr Named kHandlers[] = {
    {"RDIST", RDIST},       {"RPID", RPID},         {"RCID", RCID},         {"RTID", RTID},
    {"RNID", RNID},         {"REID", REID},         {"RLABEL", RLABEL},     {"RPTIN", RPTIN},
    {"RVIEW", RVIEW},       {"RZOOMI", RZOOMI},     {"RZOOMOUT", RZOOMOUT}, {"RMAGNIF", RMAGNIF},
    {"RGRIDON", RGRIDON},   {"RGRIDOF", RGRIDOF},   {"RWINSET", RWINSET},   {"RSTREAM", RSTREAM},
    {"RSTREAMN", RSTREAMN}, {"RGRATE", RGRATE},     {"RGRATN", RGRATN},     {"RTGRID", RTGRID},
    {"RAGRID", RAGRID},     {"RPT", RPT},           {"RNODE", RNODE},       {"RCRS", RCRS},
    {"RCTR", RCTR},         {"RTSHIFT", RTSHIFT},   {"RTCOSHF", RTCOSHF},   {"RTCZERI", RTCZERI},
    {"RTCRANGE", RTCRANGE}, {"RTCSHIFT", RTCSHIFT}, {"RTCEDIT", RTCEDIT},   {"RSMOOTH", RSMOOTH},
    {"RJOIN", RJOIN},       {"RWMODIF", RWMODIF},   {"RTCREG", RTCREG},     {"RTCDEV", RTCDEV},
    {"RTAIL", RTAIL},
};

} // namespace

MouseServices& mouse_services() {
    // Built at the first call, so it is ready even if used during static initialisation. The
    // reference returned is to the one shared object: a change made through it holds for all
    // handlers until reset_mouse_services.
    static MouseServices m = defaults();
    return m;
}
void reset_mouse_services() { mouse_services() = defaults(); }

// Clears remembered picks and edits only; routines put into mouse_services() stay in place.
void reset_picking_memory() {
    mouse::reset_identification();
    mouse::reset_geometry();
    mouse::reset_curve_edits();
}

bool register_picking_handlers() {
    bool all = true;
    // set_handler stands on the left of && so that it runs for every row. With the operands
    // swapped, the first missing name would leave all later handlers unregistered.
    for (const Named& h : kHandlers) all = shell::set_handler(h.name, h.routine) && all;
    return all;
}

} // namespace korvid::menus
