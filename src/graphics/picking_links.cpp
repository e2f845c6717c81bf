// Links to the plot state, model plots, shell services and panels kept elsewhere in kvd.
#include "graphics/picking_links.hpp"

#include "graphics/locator.hpp"

namespace korvid::graphics {

namespace {

// Stand-in plot state: the same fields, used until kvd links the real one.
struct FallbackPlotState {
    // With the view starting at 1, a view number of 0 or below means the model picture until
    // something writes another view.
    int32_t view = 1;
    int32_t tc[10] = {};
    int32_t nodes = 0, elements = 0, time_graph = 0, keypoints = 0, curves = 0, detector = 0;
    int32_t num_nodes = 0, num_elements = 0, num_keypoints = 0, num_curves = 0;
    // Row v - 1 belongs to view v, ordered XMIN, XMAX, YMIN, YMAX; each axis starts as 0..1
    // widened by 0.05 at both ends.
    float range[2][4] = {{-0.05f, 1.05f, -0.05f, 1.05f}, {-0.05f, 1.05f, -0.05f, 1.05f}};
};
FallbackPlotState g_fallback;

// Resolves the view as the range store does, then copies its row; for view 3 the outputs keep what
// the caller put in.
void fallback_graget(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
    const int32_t v = IVIEW > 0 ? IVIEW : g_fallback.view;
    if (v != 1 && v != 2) return;
    const float* r = g_fallback.range[v - 1];
    XMIN = r[0];
    XMAX = r[1];
    YMIN = r[2];
    YMAX = r[3];
}

// Fills in each pointer the accessors dereference, since plot_view and plot_flag_tc make no null
// test. The pointers stay valid because g_fallback has static storage.
PlotStateLink make_fallback_link() {
    PlotStateLink l;
    FallbackPlotState& f = g_fallback;
    l.view = &f.view;
    l.tc_flags = f.tc;
    l.nodes = &f.nodes;
    l.elements = &f.elements;
    l.time_graph = &f.time_graph;
    l.keypoints = &f.keypoints;
    l.curves = &f.curves;
    l.detector_colour = &f.detector;
    l.number_nodes = &f.num_nodes;
    l.number_elements = &f.num_elements;
    l.number_keypoints = &f.num_keypoints;
    l.number_curves = &f.num_curves;
    l.graget = fallback_graget;
    return l;
}

} // namespace

PlotStateLink& plot_state_link() {
    static PlotStateLink link = make_fallback_link();
    return link;
}

void fallback_graput(int32_t IVIEW, float XMIN, float XMAX, float YMIN, float YMAX) {
    const int32_t v = IVIEW > 0 ? IVIEW : g_fallback.view;
    if (v != 1 && v != 2) return;
    float* r = g_fallback.range[v - 1];
    r[0] = XMIN;
    r[1] = XMAX;
    r[2] = YMIN;
    r[3] = YMAX;
}

int32_t& plot_view() { return *plot_state_link().view; }
// Column 1 is tc_flags[0] and column 10 is tc_flags[9]; the index is not checked, so callers must
// stay within 1..10.
int32_t& plot_flag_tc(int32_t column) { return plot_state_link().tc_flags[column - 1]; }

void GRAGET_link(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
    if (auto* f = plot_state_link().graget) f(IVIEW, XMIN, XMAX, YMIN, YMAX);
}

PictureLinks& picture_links() {
    static PictureLinks links;
    return links;
}

PanelLinks& panel_links() {
    static PanelLinks links;
    return links;
}

// Calling an empty std::function would throw, so the test turns an unset link into a call that
// does nothing.
void call_PLOTCR(int32_t ICR, int32_t ICOL, int32_t LABEL) {
    if (auto& f = picture_links().PLOTCR) f(ICR, ICOL, LABEL);
}
void call_PLOTEL(int32_t IE, int32_t ICOL, int32_t MODE) {
    if (auto& f = picture_links().PLOTEL) f(IE, ICOL, MODE);
}
void call_DETPLO(int32_t ID, int32_t ICOL) {
    if (auto& f = picture_links().DETPLO) f(ID, ICOL);
}
void call_GPIPE3(int32_t IE, int32_t IAXIS, int32_t ICOL, int32_t IMODE) {
    if (auto& f = picture_links().GPIPE3) f(IE, IAXIS, ICOL, IMODE);
}
void call_DIAGRA(std::string_view NAME) {
    if (auto& f = picture_links().DIAGRA) f(NAME);
}
void call_AXICON() {
    if (auto& f = picture_links().AXICON) f();
}
// An unset editor hands the same arguments on to GMFEDL, so the request for a line is still passed
// on.
void call_GMFEDLC(int32_t IUNIT, std::span<char> LINE, int32_t& ISTAT) {
    if (auto& f = picture_links().GMFEDLC)
        f(IUNIT, LINE, ISTAT);
    else
        GMFEDL(IUNIT, LINE, ISTAT);
}
void call_INFO21(int32_t N) {
    if (auto& f = picture_links().INFO21) f(N);
}
void call_INFO21C() {
    if (auto& f = picture_links().INFO21C) f();
}
void call_HELP() {
    if (auto& f = picture_links().HELP) f();
}

} // namespace korvid::graphics
