// Plots of curves, surfaces and volumes, the prompter's geometry previews, and the links of the
// model plots to the plot state and picture switching of the MODEL window.
#pragma once

#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"

#include <cstdint>
#include <functional>

namespace korvid::graphics {

// Model words the model plots read that have no view in the model area.
namespace plotwords {
using core::words::HEPI; // 0: the plain heat-exchanger symbol
using core::words::SCL;  // deformation scale of the deformed plot; 0 automatic
} // namespace plotwords

// Kinds of content of the model picture that the plots here record in the plot state.
enum class PlotContent { Elements, Curves, Surfaces };

// The plot state, picture switching and triangle colouring belong to other families of the
// graphics layer; the plots reach them through these links. An empty link does the harmless
// thing: nothing is recorded, the range of a view is the start-up range -0.05..1.05, switching
// applies the set-up as it stands, and triangles are not coloured.
struct ModelPlotLinks {
    // Sets the content flag of the plot state (PlotState).
    std::function<void(PlotContent)> mark;
    // The PlotRange of a view (GRAGET).
    std::function<void(int32_t view, float& xmin, float& xmax, float& ymin, float& ymax)> range;
    // Makes set-up n current for view iview, redrawing when another view was up (GMFSWC).
    std::function<void(int32_t n, int32_t iview, float& xmin, float& xmax, float& ymin,
                       float& ymax)>
        switch_picture;
    // Colours one triangle from its corner values (GMFCTR).
    std::function<void(const float* v3, const float* x3, const float* y3, float vmin, float vmax,
                       int32_t ic1, int32_t ic2)>
        triangle;
};
ModelPlotLinks& model_plot_links();

// Calls through the links, with their defaults.
void mark_plot(PlotContent kind);
void plot_range(int32_t view, float& xmin, float& xmax, float& ymin, float& ymax);
void switch_picture(int32_t n, int32_t iview, float& xmin, float& xmax, float& ymin, float& ymax);

// Picture coordinates of a model point in the current 3D view.
void project(float x, float y, float z, float& xr, float& yr);

// Points of the parabola through (X1, Y1) at t = -1, (X3, Y3) at 0 and (X2, Y2) at +1, for
// t = -1.0, -0.8, ..., 1.0; XO, YO hold 11 values.
void CRPTS(float X1, float X2, float X3, float Y1, float Y2, float Y3, float* XO, float* YO);

// One curve, surface or volume in colour ICOL into the current set-up, with its number when
// LABEL is non-zero; only when the centroid of its projected points lies in the frame.
void PLOTCR(int32_t ICR, int32_t ICOL, int32_t LABEL);
void PLOTSF(int32_t ISF, int32_t ICOL, int32_t LABEL);
void PLOTVL(int32_t IVL, int32_t ICOL, int32_t LABEL);

// Geometry preview on window 21 (set-up 3): MODE 1 keypoints and curves, 2 curves, 3 surfaces.
void DRAWE(int32_t MODE);
// Preview of one curve or surface, enlarged, with point numbers and side directions.
void PLDCR(int32_t ICR);
void PLDSF(int32_t ISF);

} // namespace korvid::graphics
