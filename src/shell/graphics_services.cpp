// Joins the graphics layer's links to the shell: the prompter and key reader the graphs call,
// the graph window, the console line editor and status window of the picking routines.
#include "shell/graphics_services.hpp"

#include "cmdline/launchers.hpp"
#include "cmdline/model_reset.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/pumps.hpp"
#include "felib/transforms.hpp"
#include "graphics/axes.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/markers.hpp"
#include "graphics/network_check.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_windows.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/loop_services.hpp"
#include "shell/status_window.hpp"
#include "shell/window_table.hpp"

namespace korvid::shell {

namespace {

// The MODEL picture fitted to the model as now projected, and redrawn: from here on the window
// shows the model picture, also at the start, where the plot state names no view of it yet.
void fit_and_redraw() {
    graphics::plot_state().view = 1;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    graphics::ZOOMALL(1, xmin, xmax, ymin, ymax, "X", "Y");
}

// The characteristic of the pump of E-group g and RC group r in the picture window: the curve
// and design point in the lower half, the pump's picture and data above (PLOTCHAR's drawing).
void pump_plot(int32_t r, int32_t g) {
    namespace ws = korvid::winshell;
    constexpr int32_t kPictureWindow = 22, kText = 0;
    core::PumpChart c;
    if (!core::pump_chart(r, g, c)) return;
    ws::set_active(kPictureWindow);
    ws::set_focus(kPictureWindow);
    ws::set_bk_color(15);
    ws::clear_screen();
    graphics::GMFSTW(5, 1, kPictureWindow, 5, 8, "Q", "H", 0, 1, 0, 0.5f, 0, c.qmax, c.lo, c.hi);
    graphics::GMFAXE(5, 3, 15);
    graphics::GMFPL(core::PumpChart::kPoints, c.flow, c.head, kText);
    graphics::GMFMRK(c.design_flow, c.design_head, 20);
    graphics::GMFSTW(4, 1, kPictureWindow, 1, 14, "X", "Y", 0, 1, 0, 1, 0, 1, 0, 1);
    graphics::GMFSW(4);
    if (!c.picture.empty())
        if (const auto path = fio::find_existing(".\\FILES\\" + c.picture)) {
            ws::WindowConfig cfg;
            ws::get_window_config(kPictureWindow, cfg);
            ws::set_viewport(0, 0, cfg.pixel_width - 1, cfg.pixel_height - 1);
            (void)ws::load_image(*path, 0, 0);
            graphics::GMFSW(4);
        }
    graphics::GMFFONT(1, 14);
    for (int k = 0; k < 5; ++k)
        graphics::GMFTEXT(core::PumpChart::kTextX, core::PumpChart::kTextY[k], kText,
                          int32_t(c.text[k].size()), c.text[k]);
    graphics::GMFSW(1);
}

} // namespace

void install_graphics_services() {
    graphics::CurveLinks& c = graphics::curve_links();
    // Through the loop services at each call: the prompter replaces its entry after this runs.
    c.DIAP = [](int32_t key, std::string_view command, int32_t& status) {
        loop_services().DIAP(key, command, status);
    };
    c.GCU = [](char& ch, int32_t& code) { GCU(ch, 1, code); };
    c.graph_unit = [] {
        const int32_t unit = core::words::GraphUnit();
        return unit >= 1 && unit <= 40 ? unit : int32_t(kStatusWindow);
    };

    graphics::PictureLinks& p = graphics::picture_links();
    p.GMFEDLC = GMFEDLC;
    p.INFO21 = INFO21;
    p.INFO21C = INFO21C;
    p.HELP = HELP;
    p.AXICON = cmdline::AXICON;

    cmdline::launcher_services().checkres = graphics::CHECKRES;

    cmdline::ViewServices& v = cmdline::view_services();
    v.clear_plot = graphics::CLEARPLOT;
    v.fit_and_redraw = fit_and_redraw;
    v.plot_range = [](int32_t view, float& xmin, float& xmax, float& ymin, float& ymax) {
        if (view != 1 && view != 2) return false;
        graphics::GRAGET(view, xmin, xmax, ymin, ymax);
        return true;
    };
    v.rot = felib::ROT;
    v.text = [](float x, float y, std::string_view s, int32_t colour) {
        graphics::GMFTEXT(x, y, colour, int32_t(s.size()), s);
    };
    v.polyline = graphics::GMFPL;

    core::set_pump_plot_hook(pump_plot);
    core::set_pump_line_hook(
        [](int32_t unit, std::string_view line) { fio::write_line(unit, line); });

    LoopServices& l = loop_services();
    l.GRAPUT = graphics::GRAPUT;
    l.set_plot_view = [](int32_t view) { graphics::plot_state().view = view; };
}

} // namespace korvid::shell
