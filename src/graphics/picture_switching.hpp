// Switching the MODEL window between the model picture and the time-curve graph, and the
// redraw of the current picture from the plot state.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Makes set-up N current for view IVIEW; when another view is up, redefines N on the MODEL
// window with the range of IVIEW, draws its axes and redraws the content. XMIN..YMAX receive
// the PlotRange of the view now current.
void GMFSWC(int32_t N, int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX);
// Redraws the content of the current view into the current set-up (no clearing, no axes).
void PLOTAL();

} // namespace korvid::graphics
