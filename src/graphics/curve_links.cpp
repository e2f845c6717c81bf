// Defaults of the routines the graphs reach through hooks.
#include "graphics/curve_links.hpp"

#include "graphics/setups.hpp"
#include "platform/winshell/winshell.hpp"

namespace korvid::graphics {

namespace {

// Holds the one table of hooks through which the graphs call other families. The table is built
// from defaults on first use, curve_links hands out a reference to it for callers to invoke or
// reassign, and reset_curve_links overwrites it. Most defaults do nothing or report a cancelled
// action, while GMFSWC, graph_unit and GCU give working answers.
CurveLinks defaults() {
    CurveLinks l;
    l.set_time_graph_flag = [](int32_t) {};
    l.set_current_view = [](int32_t) {};
    l.set_detector_colour = [](int32_t) {};
    l.set_time_course_flag = [](int32_t, int32_t) {};
    l.GMFSWC = [](int32_t N, int32_t, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
        // Makes the set-up current before its frame range is read.
        GMFSW(N);
        const GraphicsSetup& s = setup(N);
        XMIN = float(s.FXMIN), XMAX = float(s.FXMAX), YMIN = float(s.FYMIN), YMAX = float(s.FYMAX);
    };
    l.NIDENT = [](int32_t& N, int32_t& KEYSTATE) { N = 0, KEYSTATE = 2; };
    l.EIDENT = [](int32_t& N, int32_t& KEYSTATE) { N = 0, KEYSTATE = 2; };
    l.GMFECTR = [](const FieldPicture&, const float*, const float*, const float*, int32_t) {};
    l.GMFRCTR = [](int32_t, std::string_view, int32_t, const float*, int32_t, int32_t, float, float,
                   float, float, float, float, int32_t, int32_t, int32_t) {};
    l.GPIPE = [](int32_t, int32_t, int32_t, int32_t, int32_t, float, float, int32_t, int32_t) {};
    l.graph_unit = [] { return int32_t(21); };
    l.DIAP = [](int32_t, std::string_view, int32_t& STATUS) { STATUS = -1; };
    l.GCU = [](char& C, int32_t& K) {
        const winshell::Key k = winshell::read_key_or_menu();
        C = char(k.ch);
        K = k.code;
    };
    return l;
}

CurveLinks& links() {
    static CurveLinks l = defaults();
    return l;
}

} // namespace

CurveLinks& curve_links() { return links(); }
// Assigns into the same object, so references obtained earlier stay valid and see the defaults.
void reset_curve_links() { links() = defaults(); }

} // namespace korvid::graphics
