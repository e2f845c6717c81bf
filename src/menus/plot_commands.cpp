// The drawing routines of the plot handlers, their shared helpers and their registration.
#include "menus/plot_commands.hpp"

#include "cmdline/command_items.hpp"
#include "graphics/axes.hpp"
#include "graphics/class_contours.hpp"
#include "graphics/detector_plot.hpp"
#include "graphics/dials.hpp"
#include "graphics/element_plots.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/network_plots.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "graphics/time_curve_graphs.hpp"
#include "graphics/velocity_vectors.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>

namespace korvid::menus {

using namespace korvid::core;
namespace g = korvid::graphics;

namespace {

// Routines whose signature matches are stored directly. The lambdas adapt the others, or add the
// model's mesh arrays so that handlers need not pass them. ND and NE are read when a lambda runs,
// not when the table is built, so a picture follows the model as it then stands.
PlotRoutines defaults() {
    PlotRoutines r;
    r.activate = [](int32_t unit) { winshell::set_active(unit); };
    r.focus = [](int32_t unit) { winshell::set_focus(unit); };
    r.GRANGE = g::GRANGE;
    r.GRAPUT = g::GRAPUT;
    r.CLEARPLOT = g::CLEARPLOT;
    r.GMFSTW = g::GMFSTW;
    r.GMFSW = g::GMFSW;
    r.GMFAXE = [](int32_t n, int32_t mode, int32_t colour) {
        // The axis routine takes a 16-bit colour, so the value passed must fit in one.
        g::GMFAXE(n, mode, static_cast<int16_t>(colour));
    };
    r.GMFSWC = g::GMFSWC;
    r.GMFECTR = [](const g::FieldPicture& p, const float* v) {
        g::GMFECTR(p,
                   {&XND(1), &YND(1), &IUE(1), &LUE(1), &MUE(1), &MUX(1),
                    std::clamp<int32_t>(NE, 0, kMaxElements)},
                   v);
    };
    r.GMFVELO = [](int32_t kind, int32_t n, std::string_view title, int32_t nch, const float* vx,
                   const float* vy, float xmin, float xmax, float ymin, float ymax, float vmin,
                   float vmax, int32_t c1, int32_t c2, int32_t colour, int32_t step) {
        g::GMFVELO(kind, n, title, nch, &XND(1), &YND(1), vx, vy,
                   std::clamp<int32_t>(ND, 0, kMaxNodes), &IUE(1), &LUE(1), &MUE(1), &MUX(1),
                   std::clamp<int32_t>(NE, 0, kMaxElements), xmin, xmax, ymin, ymax, vmin, vmax, c1,
                   c2, colour, step);
    };
    r.GPIPE = g::GPIPE;
    r.GMFCTR = g::GMFCTR;
    r.GMFCTI = g::GMFCTI;
    r.GMFECR = g::GMFECR;
    r.GMFTEXT = g::GMFTEXT;
    r.GMFPL = g::GMFPL;
    r.GMFPLD = g::GMFPLD;
    r.GMFMRK = g::GMFMRK;
    r.GMFMRKL = g::GMFMRKL;
    r.GMFMRKLS = g::GMFMRKLS;
    r.PLOTEL = g::PLOTEL;
    r.PLOTCR = g::PLOTCR;
    r.PLOTSF = g::PLOTSF;
    r.PLOTVL = g::PLOTVL;
    r.DETPLO = g::DETPLO;
    r.DEFPLOT = g::DEFPLOT;
    r.GFND = g::GFND;
    r.time_curve_key = g::time_curve_key;
    // An empty std::function throws when called, so this entry needs a callable that does nothing.
    r.xy_frame_due = [] {};
    return r;
}

struct Named {
    std::string_view name;
    shell::Handler routine;
};
// A handler can be reached by keyword only through its row here, and the name must be one that
// shell::set_handler accepts.
constexpr Named kHandlers[] = {
    {"RGD2", RGD2},         {"RGD1", RGD1},       {"RGE2", RGE2},         {"RGE1", RGE1},
    {"RGVEL", RGVEL},       {"RGRAFUN", RGRAFUN}, {"RGFCR", RGFCR},       {"RGFSF", RGFSF},
    {"RGCR", RGCR},         {"RGTC", RGTC},       {"RPTPLOT", RPTPLOT},   {"RPTPG", RPTPG},
    {"RNDPLOT", RNDPLOT},   {"RSFPLOT", RSFPLOT}, {"RVLPLOT", RVLPLOT},   {"RCRPLOT", RCRPLOT},
    {"RCRPG", RCRPG},       {"RCTPLOT", RCTPLOT}, {"RDETPLOT", RDETPLOT}, {"REPLOT", REPLOT},
    {"RDEFPLOT", RDEFPLOT}, {"RNFPLOT", RNFPLOT}, {"RPFPLOT", RPFPLOT},   {"RWINDOW", RWINDOW},
    {"RCLS", RCLS},
};

} // namespace

void reset_model_plot_memory(); // plot_commands_model.cpp

// The table is built at the first call and returned by reference, so a routine replaced through it
// is seen by the handlers at their next call.
PlotRoutines& plot_routines() {
    static PlotRoutines r = defaults();
    return r;
}

// Assigning into the existing table keeps references already taken to it valid.
void reset_plot_routines() { plot_routines() = defaults(); }

PlotScratch& plot_scratch() {
    static PlotScratch s;
    return s;
}

bool register_plot_handlers() {
    bool all = true;
    // set_handler stands before && all, so one refused name does not stop the remaining handlers
    // from being registered.
    for (const Named& h : kHandlers) all = shell::set_handler(h.name, h.routine) && all;
    return all;
}

// Drawing routines that were replaced stay in place; reset_plot_routines restores those.
void reset_plot_handlers() {
    plot_scratch() = PlotScratch{};
    reset_model_plot_memory();
}

PlotFont plot_font(int32_t answer) {
    // Answers up to 8, zero and negatives included, select the default font; 9 gives kind 3 with
    // height 9.
    if (answer <= 8) return {5, 12};
    return {3, answer};
}

float plot_nodal_value(int32_t s, int32_t k, int32_t i) {
    if (k < 1 || k > kDofSlots) return 0;
    // LPU(k) is the offset before node 1's word: with offset 200, node 3 is word 203. The sum is
    // taken in 64 bits so that it cannot overflow before the range test. A negative offset is not
    // refused as such, since -1 with node 2 gives word 1, so callers test LPU(k) < 0 first.
    const int64_t w = int64_t(LPU(k)) + i;
    if (w < 1 || w > kValueSetWords) return 0;
    const auto at = static_cast<int32_t>(w);
    switch (s) {
    case 1:
        return V1(at);
    case 2:
        return V2(at);
    case 3:
        return V3(at);
    case 4:
        return V4(at);
    default:
        return 0;
    }
}

int32_t plot_prompt(int32_t first_default, std::string_view command) {
    // Handlers go on only with status 0, so a prompt that leaves the status untouched counts as
    // not answered.
    int32_t status = -1;
    shell::loop_services().DIAP(first_default, command, status);
    return status;
}

std::string plot_caption(int32_t k) { return ItemText.trimmed(k); }

} // namespace korvid::menus
