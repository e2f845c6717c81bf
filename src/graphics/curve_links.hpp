// Routines of other families that the graphs, time courses and grid maps call, reached through
// hooks so that this family links and runs on its own; kvd assigns the real routines at start.
#pragma once

#include "graphics/field_picture.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

namespace korvid::graphics {

struct CurveLinks {
    // Plot state of the MODEL window (provided by the plot-state family): the time-graph flag,
    // the current view (1 model, 2 time curves, 3 another graph), the detector colour and the
    // time-course flag of an observation-matrix column 1..10.
    std::function<void(int32_t)> set_time_graph_flag;
    std::function<void(int32_t)> set_current_view;
    std::function<void(int32_t)> set_detector_colour;
    std::function<void(int32_t column, int32_t flag)> set_time_course_flag;

    // GMFSWC(N, IVIEW, XMIN, XMAX, YMIN, YMAX) of picture switching: makes set-up N current for
    // the view and gives back the view's range. Default: GMFSW(N) and the set-up's frame range.
    std::function<void(int32_t N, int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN,
                       float& YMAX)>
        GMFSWC;

    // Mouse picking of a node or an element: the number and the click's key state. Default: a
    // right click on nothing (N 0, KEYSTATE 2), which ends every picking loop.
    std::function<void(int32_t& N, int32_t& KEYSTATE)> NIDENT;
    std::function<void(int32_t& N, int32_t& KEYSTATE)> EIDENT;

    // Contours of nodal values V(1..ND) at the nodes X, Y over the elements 1..NE of the model's
    // element mesh (GMFECTR; the connectivity is the model's own).
    std::function<void(const FieldPicture& p, const float* X, const float* Y, const float* V,
                       int32_t NE)>
        GMFECTR;
    // Colour contours of an NX x NY grid (GMFRCTR).
    std::function<void(int32_t N, std::string_view TITLE, int32_t NCH, const float* V, int32_t NX,
                       int32_t NY, float XMIN, float XMAX, float YMIN, float YMAX, float VMIN,
                       float VMAX, int32_t IC1, int32_t IC2, int32_t ICOL)>
        GMFRCTR;
    // One pipe element as a coloured band (GPIPE).
    std::function<void(int32_t IE, int32_t ITHICK, int32_t ICOL, int32_t KDOF, int32_t ISET,
                       float FMIN, float FMAX, int32_t C1, int32_t C2)>
        GPIPE;

    // The unit of the window that receives graphs (21 unless the WINDOW command chose another).
    std::function<int32_t()> graph_unit;

    // The parameter prompter: fills the command items of the prompt set; STATUS 0 completed.
    // Default: cancelled (-1).
    std::function<void(int32_t IKEY, std::string_view command, int32_t& STATUS)> DIAP;
    // One key or menu pick (the shell's GCU): the character and its code, 999 for a menu pick.
    // Default: the window shell's key reader.
    std::function<void(char& C, int32_t& K)> GCU;
};

// The links in use, with their defaults until replaced.
CurveLinks& curve_links();
// Puts every default back (tests).
void reset_curve_links();

} // namespace korvid::graphics
