// The model reset with its defaults, the analysis kind (active DOF kinds and their slots), the
// 3-D view words and the axis icon of the MODEL picture.
#pragma once

#include "core/model_area.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::cmdline {

using core::Arr1;
using core::Scalar;
using core::view_in_map;
using core::within_one_region;

// 3-D view words.

// What the reset and the view need of the graphics and the finite-element library. Each hook
// is optional: without it that step is left out (no window, no drawing).
struct ViewServices {
    // Plot state back to its start (CLEARPLOT).
    void (*clear_plot)() = nullptr;
    // Fits the MODEL picture to the model as now projected and redraws it: GRANGE of view 1,
    // graphics set-up 1 on unit 20, GRAPUT, GMFAXE(1, 7, 15), PLOTAL.
    void (*fit_and_redraw)() = nullptr;
    // Plot range of a view; false when there is none.
    bool (*plot_range)(int32_t view, float& xmin, float& xmax, float& ymin, float& ymax) = nullptr;
    // Projection of a model point into the picture plane (ROT).
    void (*rot)(float x, float y, float z, float& px, float& py, float& depth) = nullptr;
    // Text and polyline in world coordinates of the current set-up, in a palette colour.
    void (*text)(float x, float y, std::string_view s, int32_t colour) = nullptr;
    void (*polyline)(int32_t n, const float* x, const float* y, int32_t colour) = nullptr;
};
ViewServices& view_services();

// Empties the model part of the area and writes the defaults; the analysis kind and the shell
// part survive.
void INIT();

// Analysis kind 1..4 (a larger value acts as 4): proposed element kind, NJ and JPU; then LPU
// from JPU. 0 or less only recomputes LPU.
void ANASET(int32_t kind);

// View angles and eye point into the projection words; then fits and redraws the picture.
void SET3D();

// Six points of the axis icon (origin, x end, origin, y end, origin, z end) for the plot range,
// projected with rot and shifted into the range.
struct AxisIcon {
    float x[6], y[6];
};
AxisIcon axis_icon(float xmin, float xmax, float ymin, float ymax,
                   void (*rot)(float, float, float, float&, float&, float&));

// Draws the axis icon in colour 13 in a corner of the MODEL picture (plot range of view 1).
void AXICON();

} // namespace korvid::cmdline
