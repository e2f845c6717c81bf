// The links between the plot families, joined once at kvd's start.
#include "graphics/plot_links.hpp"

#include "graphics/curve_links.hpp"
#include "graphics/detector_plot.hpp"
#include "graphics/element_plots.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/grid_contours.hpp"
#include "graphics/help_pictures.hpp"
#include "graphics/network_plots.hpp"
#include "graphics/picking.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/scheme_symbols.hpp"

#include "core/model_area.hpp"

namespace korvid::graphics {

// Fills three link tables with plot routines, small adapters and the addresses of state words,
// then registers the tank symbol. Content flags set through the model and curve links land in the
// same record that the picking and redraw code reads through its own link, which is how a redraw
// knows what to replay. The addresses stay valid because that record lives as long as the program.
// Calls made through the tables before this has run do not reach these routines.
void install_plot_links() {
    PlotState& ps = plot_state();

    ModelPlotLinks& m = model_plot_links();
    // The plots report what they drew here; PLOTAL later redraws elements and curves only where
    // their flag is non-zero. Kinds without a case change nothing.
    m.mark = [](PlotContent kind) {
        PlotState& s = plot_state();
        switch (kind) {
        case PlotContent::Elements: s.elements = 1; break;
        case PlotContent::Curves: s.curves = 1; break;
        case PlotContent::Surfaces: s.surfaces = 1; break;
        }
    };
    m.range = [](int32_t view, float& x0, float& x1, float& y0, float& y1) {
        GRAGET(view, x0, x1, y0, y1);
    };
    m.switch_picture = GMFSWC;
    m.triangle = [](const float* v3, const float* x3, const float* y3, float vmin, float vmax,
                    int32_t ic1, int32_t ic2) { GMFCTR(v3, x3, y3, vmin, vmax, ic1, ic2); };

    CurveLinks& c = curve_links();
    c.set_time_graph_flag = [](int32_t f) { plot_state().timeGraph = f; };
    c.set_current_view = [](int32_t v) { plot_state().view = v; };
    c.set_detector_colour = [](int32_t colour) { plot_state().detectorColour = colour; };
    c.set_time_course_flag = [](int32_t column, int32_t f) {
        // Columns count from 1 while the array counts from 0, so column 10 goes to timeCourse[9];
        // a column outside 1..10 is dropped, which keeps the write inside the array.
        if (column >= 1 && column <= 10) plot_state().timeCourse[column - 1] = f;
    };
    c.GMFSWC = GMFSWC;
    c.NIDENT = NIDENT;
    c.EIDENT = EIDENT;
    c.GMFECTR = [](const FieldPicture& p, const float* X, const float* Y, const float* V,
                   int32_t NE) {
        // The caller supplies coordinates, values and NE; the element tables are passed from their
        // first entry in the model area, looked up at each call.
        GMFECTR(p, {X, Y, &core::IUE(1), &core::LUE(1), &core::MUE(1), &core::MUX(1), NE}, V);
    };
    c.GMFRCTR = GMFRCTR;
    c.GPIPE = GPIPE;

    PlotStateLink& p = plot_state_link();
    // From here on plot_view() reads and writes the real record, so a switch made by GMFSWC is
    // seen by GRAGET and CLEARPLOT too.
    p.view = &ps.view;
    p.tc_flags = ps.timeCourse;
    p.nodes = &ps.nodes;
    p.elements = &ps.elements;
    p.time_graph = &ps.timeGraph;
    p.keypoints = &ps.keypoints;
    p.curves = &ps.curves;
    p.detector_colour = &ps.detectorColour;
    // The numbering switches of nodes, elements, keypoints and curves lead the model's
    // current-group words.
    p.number_nodes = &core::CURGRP(4);
    p.number_elements = &core::CURGRP(5);
    p.number_keypoints = &core::CURGRP(6);
    p.number_curves = &core::CURGRP(7);
    p.graget = GRAGET;

    // Only the drawing routines are joined here; AXICON and the shell services keep whatever they
    // held.
    PictureLinks& pic = picture_links();
    pic.PLOTCR = PLOTCR;
    pic.PLOTEL = PLOTEL;
    pic.DETPLO = DETPLO;
    pic.GPIPE3 = GPIPE3;
    pic.DIAGRA = DIAGRA;

    set_tank_symbol(PLOTMIX);
}

} // namespace korvid::graphics
