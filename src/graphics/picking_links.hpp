// Links from the picking, identification and redraw routines to routines and state kept by
// other parts of kvd: the plot state of the MODEL window, the model plots, the help pictures,
// the shell's services and the element panels. Each is provided elsewhere and installed by
// kvd at start; until then a harmless stand-in answers (a private plot-state record, nothing
// drawn, nothing shown, dialogs cancelled), so that this library links and is testable alone.
#pragma once

#include "core/model_area.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace korvid::graphics {

// The plot state of the MODEL window (kept by the plot-state routines) as these routines read
// and write it: pointers to its words, and its range fetch.
struct PlotStateLink {
    int32_t* view = nullptr;     // current view: 1 model picture, 2 time curves, 3 other
    int32_t* tc_flags = nullptr; // ten time-course flags, [0] for column 1
    int32_t* nodes = nullptr;    // content flags of the model picture and of the graph
    int32_t* elements = nullptr;
    int32_t* time_graph = nullptr;
    int32_t* keypoints = nullptr;
    int32_t* curves = nullptr;
    int32_t* detector_colour = nullptr;
    // Numbering switches of nodes, elements, keypoints and curves (non-zero: numbers drawn).
    int32_t* number_nodes = nullptr;
    int32_t* number_elements = nullptr;
    int32_t* number_keypoints = nullptr;
    int32_t* number_curves = nullptr;
    // GRAGET: the PlotRange of a view (0 or below: the current one); views other than 1 and 2
    // leave the outputs unchanged.
    void (*graget)(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX) = nullptr;
};
// Points at the stand-in record until kvd installs the real plot state.
PlotStateLink& plot_state_link();
// The stand-in's PlotRange store (GRAPUT of the stand-in), for tests and a kvd without plots.
void fallback_graput(int32_t IVIEW, float XMIN, float XMAX, float YMIN, float YMAX);

// Short accessors of the linked plot state.
int32_t& plot_view();
int32_t& plot_flag_tc(int32_t column); // column 1..10
void GRAGET_link(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX);

// Routines of other parts of kvd called here.
struct PictureLinks {
    std::function<void(int32_t ICR, int32_t ICOL, int32_t LABEL)> PLOTCR; // curve
    std::function<void(int32_t IE, int32_t ICOL, int32_t MODE)> PLOTEL;   // element
    std::function<void(int32_t ID, int32_t ICOL)> DETPLO;                 // detector
    std::function<void(int32_t IE, int32_t IAXIS, int32_t ICOL, int32_t IMODE)> GPIPE3;
    std::function<void(std::string_view NAME)> DIAGRA; // help picture
    std::function<void()> AXICON;                      // axis icon
    // Shell services: the console line editor, the status window, the general help.
    std::function<void(int32_t IUNIT, std::span<char> LINE, int32_t& ISTAT)> GMFEDLC;
    std::function<void(int32_t N)> INFO21;
    std::function<void()> INFO21C;
    std::function<void()> HELP;
};
// Unset members do nothing, except GMFEDLC, which falls back to the layer's own GMFEDL.
PictureLinks& picture_links();

// The element panels (dialogs provided elsewhere). Argument k of the panel (2..count, the
// status being argument 1) is args[k]; INTEGER and REAL arguments share the word. Unset
// panels leave ISTAT as it came.
using PanelHook = std::function<void(int32_t& ISTAT, std::span<core::Word> args)>;
struct PanelLinks {
    PanelHook DCHEV, DSTUB, DEPIPE, DIACSTR, DIAPUMC, DIAPUMD, DIAPIPE;
};
PanelLinks& panel_links();

// Calls of the links with their stand-ins.
void call_PLOTCR(int32_t ICR, int32_t ICOL, int32_t LABEL);
void call_PLOTEL(int32_t IE, int32_t ICOL, int32_t MODE);
void call_DETPLO(int32_t ID, int32_t ICOL);
void call_GPIPE3(int32_t IE, int32_t IAXIS, int32_t ICOL, int32_t IMODE);
void call_DIAGRA(std::string_view NAME);
void call_AXICON();
void call_GMFEDLC(int32_t IUNIT, std::span<char> LINE, int32_t& ISTAT);
void call_INFO21(int32_t N);
void call_INFO21C();
void call_HELP();

} // namespace korvid::graphics
