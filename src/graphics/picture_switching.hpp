// Switching the MODEL window between the model picture and the time-curve graph, and the
// redraw of the current picture from the plot state.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

// Makes set-up N current for view IVIEW; when another view is up, redefines N on the MODEL
// window with the range of IVIEW, draws its axes and redraws the content. XMIN..YMAX receive
// the PlotRange of the view now current.
void GMFSWC(int32_t N, int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX);
// Redraws the content of the current view into the current set-up (no clearing, no axes).
void PLOTAL();

// Set-up 1 on the MODEL window for the range (the zoom commands' set-up and captions), its axes,
// and the content of the current view redrawn.
void show_model_range(float XMIN, float XMAX, float YMIN, float YMAX,
                      std::string_view XCAP = "X (or axis)",
                      std::string_view YCAP = "Y (or radius)");
// Zoom-all of view IVIEW: the whole model (or observation matrix) with 10 % margins becomes the
// view's stored range and is shown; XMIN..YMAX receive it. A zoom-all of the model picture makes
// its range kvd's own again.
void ZOOMALL(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX,
             std::string_view XCAP = "X (or axis)", std::string_view YCAP = "Y (or radius)");
// Called before something is drawn into the model picture: when the picture shows the model in
// a range kvd chose and the model has grown beyond it, a zoom-all, as the user would do. Cheap
// when nothing changed: only the nodes and keypoints added since the last call are looked at.
void fit_model_picture();

} // namespace korvid::graphics
