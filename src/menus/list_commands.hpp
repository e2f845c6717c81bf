// Handlers that list the model and the RTD state into the listing file, run the optimisers on
// the parameter table, and draw, fill and show the observation matrix. None of the lists and
// fits records a command line; the response input and definition commands do.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace korvid::menus {

// Model lists (listing file, unit 9).
void RMPLIST(bool& flag);
void RRCLIST(bool& flag);
void REGLIST(bool& flag);
void RELIST(bool& flag);
void REPLIST(bool& flag);
void RNDLIST(bool& flag);
void RNFLIST(bool& flag);
void RPTLIST(bool& flag);
void RSFLIST(bool& flag);
void RVLLIST(bool& flag);
void RCRLIST(bool& flag);
void RCTLIST(bool& flag);
void RNCT(bool& flag);

// Names of the expression language, value ranges, user functions, model check.
void RVARLIST(bool& flag);
void RDOFLIST(bool& flag);
void RCURLIST(bool& flag);
void RFUNLIST(bool& flag);
void RCHECK(bool& flag);

// RTD lists and the boxing test.
void RPALIST(bool& flag);
void RMODLIS(bool& flag);
void RDETLIS(bool& flag);
void RBOXTES(bool& flag);

// Optimisers, model prediction, the optimisation model file, compartment model.
void ROPTIMA(bool& flag);
void RNELDER(bool& flag);
void RSOMA(bool& flag);
void RANDOP(bool& flag);
void RGMOD(bool& flag);
void RMOR(bool& flag);
void RRMODEL(bool& flag);

// Response graphs.
void RTCPXY(bool& flag);
void RTCPLOT(bool& flag);
void RGTF(bool& flag);
void RGTL(bool& flag);
void RGTFL(int32_t& status, int32_t mode);
void RDAXIS(bool& flag);

// Response input, definition and listing.
void RTCINPUT(bool& flag);
void RTCFUN(bool& flag);
void RTCFUNR(bool& flag);
void RTCLIST(bool& flag);

// Hangs these handlers on the keyword dispatch; false names a routine it lacks.
bool register_list_handlers();
// Forgets the handlers' remembered values (tests).
void reset_list_handlers();

// TRUE when the program starts: the next XY graph sets up its own frame. The XY graph clears
// it; the CLS command sets it again.
bool& xy_frame_due();

// The neighbours these handlers reach through a seam: the RTD dialogs and the model-prediction
// plot, which are hung here by their library, and the optimisers and the console line editor,
// which default to the real routines (tests put their own in place).
struct ListServices {
    // DPARAM: the parameter dialog; status 0 after OK, -1 otherwise. Default: no dialog.
    std::function<void(int32_t& status)> parameter_dialog;
    // DMODEL: the compartment-model dialog; the chosen name into item 1. Default: no dialog.
    std::function<void(int32_t& status)> model_dialog;
    // DAXIS: the log or semi-log graph dialog. Default: no dialog.
    std::function<void()> graph_dialog;
    // GMODPLOT(kind, entry, pmin, pmax, changes, column, colour). Default: a console note.
    std::function<void(int32_t, int32_t, float, float, int32_t, int32_t, int32_t)> model_prediction;
    // The optimisers (model kind, selected entries, iterations, method settings, criterion).
    std::function<void(int32_t, std::span<const int32_t>, int32_t, float&)> OPTIMA;
    std::function<void(int32_t, std::span<const int32_t>, int32_t, int32_t, float, float, float,
                       float&)>
        NELDER;
    std::function<void(int32_t, std::span<const int32_t>, int32_t, float&, int32_t, float, float,
                       float, float)>
        SOMA;
    std::function<void(int32_t, std::span<const int32_t>, int32_t, float&)> RANDM;
    // WOBSER: the observation matrix as a table in the MODEL window (first row, highlighted row
    // and column, number format, negative to write over the window).
    std::function<void(int32_t, int32_t, int32_t, int32_t)> matrix_table;
    // GMFEDLC on the console window: one line and its status.
    std::function<void(std::span<char> line, int32_t& status)> read_console_line;
};
ListServices& list_services();
void reset_list_services();

} // namespace korvid::menus
