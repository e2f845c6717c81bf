// Command and session files: any text run as a batch runs a command file (label scan, control
// lines #IF, #ELSEIF, #ELSE, #ENDIF, #LOOP, #LABEL, #GOTO, the executor's line handling), then
// replayed as the start-up replays a session file. The model commands themselves are not
// registered: they report "not defined", so the input reaches no solver, mesher or file command.
#include "harness.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"

using namespace korvid;

namespace {

constexpr int32_t kFileUnit = 2;
// Lines run per input: a file that jumps back for ever, as a user may write one, ends here.
constexpr int32_t kMaxLines = 2000;
int32_t g_lines = 0;

void run_line(char* line, int32_t unit) {
    if (++g_lines > kMaxLines) return;
    if (fuzz::holds_loop(std::string_view(line, cmdline::kLineLength))) return;
    executor::OPERAT(line, unit);
}

void install_control_lines_only() {
    executor::install_executor();
    for (int32_t b = int32_t(executor::Body::ANALYS); b < executor::kBodies; ++b)
        executor::set_body(executor::Body(b), nullptr);
    cmdline::set_line_executor(run_line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (install_control_lines_only(), true);
    (void)installed;
    fuzz::fresh_start();
    fuzz::discard(cmdline::kSessionUnit);
    fuzz::put("RUN.CMD", fuzz::text(data, size));
    if (!fuzz::open_for_reading(kFileUnit, "RUN.CMD")) return 0;
    g_lines = 0;
    cmdline::COMFIL(kFileUnit, cmdline::kSessionUnit, true);
    // The same text replayed as a session file: every line once, control lines inert.
    g_lines = 0;
    cmdline::COMFIL(kFileUnit, cmdline::kSessionUnit, false);
    return 0;
}
