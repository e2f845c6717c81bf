// TELVAR: initialisation or one integration of the compartment model, chosen by the keyword.
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/programs.hpp"

#include "rtd/compartment_model.hpp"

namespace korvid::tools {

namespace {

inline constexpr int32_t kTelvarLog = 9;

struct Action {
    const char* keyword;
    const char* line;
    int32_t kind; // -1: initialisation
};
constexpr Action kActions[] = {
    {"INIMOD", " Initialization of time integration routine", -1},
    {"IMPULS", " Impulse response integration (stimul.ignored)", 0},
    {"CONVOL", " Response to a stimulus function (ZERO I.C.)", 1},
    {"INTEGR", " Response to stimulus functions (I.C.respected", 2},
};

void run_compartment_model() {
    for (const Action& a : kActions) {
        if (keyword() != a.keyword) continue;
        // Opened only for an action: a keyword without one leaves an earlier log as it was.
        open_log(kTelvarLog, "$TELVAR.OUT");
        (void)fio::write_line(kTelvarLog, a.line);
        if (a.kind < 0)
            rtd::RPNINI();
        else
            rtd::RUMODL(a.kind);
        break;
    }
    (void)key_pressed();
    write_model_back();
}

} // namespace

int MAIN_TELVAR() { return run_program({}, run_compartment_model); }

} // namespace korvid::tools
