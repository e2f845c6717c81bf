// Memory of the MODEL window: which picture is up, the ranges it was shown with, what it holds.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

// World range of a replayable picture.
struct PlotRange {
    float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
};

// One shared record of the graphics layer; all zero at program load. A content flag is set by
// the routine that draws that kind of content and says only that something of it was drawn.
struct PlotState {
    int32_t timeCourse[10] = {}; // column j of the observation matrix drawn: timeCourse[j - 1]
    int32_t nodes = 0;
    int32_t elements = 0;
    int32_t timeGraph = 0; // the time-curve graph holds curves
    int32_t keypoints = 0;
    int32_t curves = 0;
    int32_t surfaces = 0;       // set, cleared and dumped, never replayed
    int32_t detectorColour = 0; // colour index of the last detector plot; 0 none
    int32_t view = 0;           // 1 model picture, 2 time-curve graph, 3 another graph
    PlotRange range[2];         // views 1 and 2
    // View 1's range is one the user chose (ZOOMI, MAGNIF, SCALE): drawing keeps it, where a
    // range kvd chose itself is widened to the whole model when something falls outside it.
    bool userRange = false;
};

PlotState& plot_state();

// Forgets the content of the current view (model-picture flags in view 1, else the time graph).
void CLEARPLOT();
// Store / fetch the range of view IVIEW (0 or below: the current view); views other than 1
// and 2 store and fetch nothing.
void GRAPUT(int32_t IVIEW, float XMIN, float XMAX, float YMIN, float YMAX);
void GRAGET(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX);
// A range holding the whole model (view 1, projected by the current 3D view) or the whole
// observation matrix (any other view) with margins MX, MY in per cent; never empty.
void GRANGE(int32_t IVIEW, int32_t MX, int32_t MY, float& XMIN, float& XMAX, float& YMIN,
            float& YMAX);
// Dumps the state and the current graphics set-up into the listing file (unit 9).
void WINSET(std::string_view TEXT);

} // namespace korvid::graphics
