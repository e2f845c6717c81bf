// The list, optimiser and response handlers on the keyword dispatch, and the seams through
// which they reach the RTD dialogs, the model-prediction plot, the optimisers and the console.
#include "graphics/curve_editing.hpp"
#include "menus/list_commands.hpp"
#include "menus/list_commands_support.hpp"
#include "rtd/optimisers.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/line_editor.hpp"

namespace korvid::menus {

namespace {

// Connects the handlers to the keyword dispatch and gives them replaceable routes to the dialogs,
// the prediction plot, the optimisers and the console. defaults() builds a set of function
// objects, and list_services() keeps one such set for the whole program. It is handed out by
// reference, so a library or a test takes over a route by assigning to a member.
// register_list_handlers() walks the name table and passes each pair to shell::set_handler.
void no_dialog() { fio::write_line(lists::kConsoleUnit, " ERROR DIALOG NOT FOUND"); }

ListServices defaults() {
    ListServices s;
    // Status -1 is also what a dialog closed without OK gives, so a caller that goes on only at 0
    // needs no special case for a missing dialog.
    s.parameter_dialog = [](int32_t& status) {
        status = -1;
        no_dialog();
    };
    s.model_dialog = s.parameter_dialog;
    s.graph_dialog = no_dialog;
    s.model_prediction = [](int32_t, int32_t, float, float, int32_t, int32_t, int32_t) {
        fio::write_line(lists::kConsoleUnit, " GMOD prediction plot is not available");
    };
    s.OPTIMA = [](int32_t kind, std::span<const int32_t> list, int32_t nit, float& scomp) {
        rtd::OPTIMA(kind, list.data(), int32_t(list.size()), nit, scomp);
    };
    s.NELDER = [](int32_t kind, std::span<const int32_t> list, int32_t nit, int32_t n1d, float ex,
                  float co, float re, float& scomp) {
        rtd::NELDER(kind, list.data(), int32_t(list.size()), nit, n1d, ex, co, re, scomp);
    };
    // The criterion comes before the method settings here but last in NELDER. The settings are
    // neighbouring floats, so two swapped arguments would still compile.
    s.SOMA = [](int32_t kind, std::span<const int32_t> list, int32_t nit, float& scomp,
                int32_t specimens, float perturb, float step, float mass, float weight) {
        rtd::SOMA(kind, list.data(), int32_t(list.size()), nit, scomp, specimens, perturb, step,
                  mass, weight);
    };
    s.RANDM = [](int32_t kind, std::span<const int32_t> list, int32_t nit, float& scomp) {
        rtd::RANDM(kind, list.data(), int32_t(list.size()), nit, scomp);
    };
    s.matrix_table = [](int32_t first, int32_t row, int32_t column, int32_t format) {
        graphics::WOBSER(first, row, column, format);
    };
    s.read_console_line = [](std::span<char> line, int32_t& status) {
        shell::GMFEDLC(lists::kConsoleUnit, line, status);
    };
    return s;
}

struct Named {
    std::string_view name;
    void (*routine)(bool&);
};

// Names are matched as text, so each must be spelt as the dispatch spells it. RGTFL has no row
// because its two int32_t parameters do not fit the bool& signature.
constexpr Named kHandlers[] = {
    {"RMPLIST", RMPLIST},   {"RRCLIST", RRCLIST},   {"REGLIST", REGLIST},   {"RELIST", RELIST},
    {"REPLIST", REPLIST},   {"RNDLIST", RNDLIST},   {"RNFLIST", RNFLIST},   {"RPTLIST", RPTLIST},
    {"RSFLIST", RSFLIST},   {"RVLLIST", RVLLIST},   {"RCRLIST", RCRLIST},   {"RCTLIST", RCTLIST},
    {"RNCT", RNCT},         {"RVARLIST", RVARLIST}, {"RDOFLIST", RDOFLIST}, {"RCURLIST", RCURLIST},
    {"RFUNLIST", RFUNLIST}, {"RCHECK", RCHECK},     {"RPALIST", RPALIST},   {"RMODLIS", RMODLIS},
    {"RDETLIS", RDETLIS},   {"RBOXTES", RBOXTES},   {"ROPTIMA", ROPTIMA},   {"RNELDER", RNELDER},
    {"RSOMA", RSOMA},       {"RANDOP", RANDOP},     {"RGMOD", RGMOD},       {"RMOR", RMOR},
    {"RRMODEL", RRMODEL},   {"RTCPXY", RTCPXY},     {"RTCPLOT", RTCPLOT},   {"RGTF", RGTF},
    {"RGTL", RGTL},         {"RDAXIS", RDAXIS},     {"RTCINPUT", RTCINPUT}, {"RTCFUN", RTCFUN},
    {"RTCFUNR", RTCFUNR},   {"RTCLIST", RTCLIST},
};

} // namespace

ListServices& list_services() {
    static ListServices s = defaults();
    return s;
}

// Assigns into the one static object, so references taken earlier from list_services() stay valid
// and see the defaults.
void reset_list_services() { list_services() = defaults(); }

bool register_list_handlers() {
    bool all = true;
    // set_handler stands left of && so that it runs for each row even after one has failed. With
    // the operands swapped, the first false would leave the later rows unregistered.
    for (const Named& h : kHandlers) all = shell::set_handler(h.name, h.routine) && all;
    return all;
}

void reset_list_handlers() {
    reset_value_lists();
    reset_rtd_lists();
    reset_optimiser_commands();
    reset_response_commands();
}

} // namespace korvid::menus
