// Handlers of the plot and graph commands: nodal and element-parameter contours, velocity
// arrows, user-function and curve graphs, the time-curve graph and the model plots. None of
// them records a command line; they prompt and draw.
#pragma once

#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "graphics/field_picture.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvid::menus {

// Model words of the plot handlers under their names.
namespace plotwords {
using core::words::GraphUnit; // window unit of the result graphs (20, 21, 40)
// The handlers use the model area's own views under their own names: WPX and WPY (the nodal
// work arrays after the fourth value set), CURGRP (numbering switches 4 nodes .. 9 volumes) and
// MRKDOF (the marker colour of each DOF kind).
} // namespace plotwords

// Scratch of the graph handlers, kept between calls and overwritten by the next graph.
struct PlotScratch {
    std::string GTEXT;                     // numbers of the last title
    std::string GLABEL;                    // last label or caption
    std::array<float, 8> XW{}, YW{}, ZW{}; // defining points of a curve or surface, bar ends
    std::array<float, 3> VW{};             // colour-bar triangle values
    std::array<float, 10> levels{};        // isoline levels of the surface contours
    float label_x = 0, label_y = 0;        // where GE1 labels its largest bar
};
PlotScratch& plot_scratch();

// The drawing routines the handlers call, each defaulting to the graphics layer's own; tests
// put recorders in their place. `xy_frame_due` tells the XY graph of the observation matrix to
// draw a new frame (its handler family is built elsewhere; the default does nothing).
struct PlotRoutines {
    std::function<void(int32_t unit)> activate; // output to the window
    std::function<void(int32_t unit)> focus;    // window to the front with the keys
    std::function<void(int32_t view, int32_t mx, int32_t my, float& xmin, float& xmax, float& ymin,
                       float& ymax)>
        GRANGE;
    std::function<void(int32_t view, float xmin, float xmax, float ymin, float ymax)> GRAPUT;
    std::function<void()> CLEARPLOT;
    std::function<void(int32_t n, int32_t mode, int32_t unit, int32_t font, int32_t height,
                       std::string_view xcap, std::string_view ycap, float xf1, float xf2,
                       float yf1, float yf2, float xmin, float xmax, float ymin, float ymax)>
        GMFSTW;
    std::function<void(int32_t n)> GMFSW;
    std::function<void(int32_t n, int32_t mode, int32_t colour)> GMFAXE;
    std::function<void(int32_t n, int32_t view, float& xmin, float& xmax, float& ymin, float& ymax)>
        GMFSWC;
    // Filled contours of V over the model's elements (the mesh arrays are the model's).
    std::function<void(const graphics::FieldPicture& p, const float* v)> GMFECTR;
    std::function<void(int32_t kind, int32_t n, std::string_view title, int32_t nch,
                       const float* vx, const float* vy, float xmin, float xmax, float ymin,
                       float ymax, float vmin, float vmax, int32_t c1, int32_t c2, int32_t colour,
                       int32_t step)>
        GMFVELO;
    std::function<void(int32_t e, int32_t thick, int32_t colour, int32_t dof, int32_t set,
                       float vmin, float vmax, int32_t c1, int32_t c2)>
        GPIPE;
    std::function<void(const float* v, const float* x, const float* y, float vmin, float vmax,
                       int32_t c1, int32_t c2)>
        GMFCTR;
    std::function<void(const float* v, const float* x, const float* y, const float* levels,
                       int32_t n, int32_t colour)>
        GMFCTI;
    std::function<void(const float* x, const float* y, float w1, float w2, float width,
                       int32_t axis, int32_t bar, int32_t fill, float& xc, float& yc)>
        GMFECR;
    std::function<void(float x, float y, int32_t colour, int32_t n, std::string_view text)> GMFTEXT;
    std::function<void(int32_t n, const float* x, const float* y, int32_t colour)> GMFPL;
    std::function<void(float x0, float dx, int32_t n, const float* y, int32_t colour)> GMFPLD;
    std::function<void(float x, float y, int32_t kind)> GMFMRK;
    std::function<void(float x, float y, int32_t kind, int32_t num, int32_t label)> GMFMRKL;
    std::function<void(float x, float y, int32_t kind, int32_t num, int32_t label)> GMFMRKLS;
    std::function<void(int32_t e, int32_t colour, int32_t fill)> PLOTEL;
    std::function<void(int32_t c, int32_t colour, int32_t label)> PLOTCR;
    std::function<void(int32_t s, int32_t colour, int32_t label)> PLOTSF;
    std::function<void(int32_t v, int32_t colour, int32_t label)> PLOTVL;
    std::function<void(int32_t d, int32_t colour)> DETPLO;
    std::function<void(int32_t dx, int32_t dy, int32_t colour)> DEFPLOT;
    std::function<void(float x, float y, float f, int32_t size)> GFND;
    // The key of the time-curve graph: which colour is which column.
    std::function<void(const int32_t* columns, int32_t n)> time_curve_key;
    std::function<void()> xy_frame_due;
};
PlotRoutines& plot_routines();
void reset_plot_routines();

// Nodal-value contours (GRAPH, GPIPE), element parameters (GE2, GE1), velocity arrows (GVEL).
void RGD2(bool& flag);
void RGD1(bool& flag);
void RGE2(bool& flag);
void RGE1(bool& flag);
void RGVEL(bool& flag);
// User-function graphs (GRAFUN, GFCR, GFSF), a DOF along a curve (GCR), time curves (GTC).
void RGRAFUN(bool& flag);
void RGFCR(bool& flag);
void RGFSF(bool& flag);
void RGCR(bool& flag);
void RGTC(bool& flag);
// Model plots, the graph window and clearing the MODEL window.
void RPTPLOT(bool& flag);
void RPTPG(bool& flag);
void RNDPLOT(bool& flag);
void RSFPLOT(bool& flag);
void RVLPLOT(bool& flag);
void RCRPLOT(bool& flag);
void RCRPG(bool& flag);
void RCTPLOT(bool& flag);
void RDETPLOT(bool& flag);
void REPLOT(bool& flag);
void RDEFPLOT(bool& flag);
void RNFPLOT(bool& flag);
void RPFPLOT(bool& flag);
void RWINDOW(bool& flag);
void RCLS(bool& flag);

// Hangs these handlers on the keyword dispatch; false names a routine it lacks.
bool register_plot_handlers();
// Forgets the handlers' remembered values and the scratch (tests).
void reset_plot_handlers();

// ---- shared by the handler families --------------------------------------------------------

// Font kind and height of a graph from its font-height answer.
struct PlotFont {
    int32_t kind = 5, height = 12;
};
PlotFont plot_font(int32_t answer);

// Value of DOF kind k (1..30) at node i in value set s (1..4); 0 outside the model's tables.
float plot_nodal_value(int32_t s, int32_t k, int32_t i);

// Prompts through the prompter; the status it left.
int32_t plot_prompt(int32_t first_default, std::string_view command);

// Item k's text without trailing blanks.
std::string plot_caption(int32_t k);

} // namespace korvid::menus
