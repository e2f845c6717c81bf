// The main loop: one pass per command line, from the running macro, the batch of argument 2 or
// the console line editor.
#include "shell/main_loop.hpp"
#include "core/unit_numbers.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/units.hpp"
#include "platform/memory/memory_room.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_windows.hpp"
#include "shell/info_windows.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/loop_commands.hpp"
#include "shell/loop_services.hpp"
#include "shell/shell_flags.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace korvid::shell {

namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

using core::units::kBatch;
using core::units::kMacro;
constexpr int32_t kF8 = 266;

// What obtaining a line gave.
enum class Source { Line, MacroEndReset, NextPass, Stop };

void console(int colour) {
    ws::set_focus(cmdline::kConsoleUnit);
    ws::set_text_color(colour);
}
void colour(int index) { ws::set_text_color(index); }

std::string trimmed(const std::array<char, 200>& line) {
    return std::string(trim_right(std::string_view(line.data(), line.size())));
}

void set_line(std::array<char, 200>& line, std::string_view text) {
    line.fill(' ');
    std::copy_n(text.data(), std::min(text.size(), line.size()), line.data());
}

int32_t key() {
    char c = 0;
    int32_t k = 0;
    GCU(c, 1, k);
    return k;
}

void macro_end_reset() {
    MacroActive = kFalse;
    shell_flags().MenuInterrupt = false;
    StepMode = 0;
    fio::close_unit(kMacro);
}

// The next line of the running macro, after its step-mode question and its markers.
Source macro_line(LoopState& s) {
    auto& line = s.line;
    for (;;) {
        std::string record;
        if (!fio::read_line(kMacro, record).ok()) return Source::MacroEndReset;
        // Cut to the line's length it would run as another line than the one written.
        if (core::trim_right(record).size() > size_t(cmdline::kLineLength)) {
            core::report_fault(" ERROR: the line is longer than 200 characters; it is not executed");
            continue;
        }
        set_line(line, record);
        if (trimmed(line).empty()) continue;
        TUPC(1, line.data(), line.data());
        const auto head = [&] { return std::string_view(line.data(), 2); };

        console(11);
        fio::write_text(cmdline::kConsoleUnit, " MACRO>");
        colour(15);
        if (head() != "R*") fio::write_line(cmdline::kConsoleUnit, trimmed(line));

        if (StepMode != 0) {
            colour(12);
            fio::write_line(cmdline::kConsoleUnit,
                            " Enter(step),Space(run),I(insert),N(next),R(repeat "
                            "previous),Esc(quit macro)");
            const int32_t k = key();
            if (k == cmdline::kKeyEsc) return Source::MacroEndReset;
            if (k == ' ') {
                StepMode = 0;
            } else if (k == 'I' || k == 'i') {
                std::memcpy(line.data(), "I*  write a command           ", 30);
                fio::backspace(kMacro);
            } else if (k == 'R' || k == 'r') {
                fio::backspace(kMacro);
                fio::backspace(kMacro);
                continue;
            } else if (k == 'N' || k == 'n') {
                continue;
            }
        }

        if (head() == "C*") continue;
        if (head() == "Q*") return Source::MacroEndReset;
        if (head() == "I*") {
            colour(12);
            fio::write_line(cmdline::kConsoleUnit,
                            " INPUT from keyboard [" + trimmed(line) + "] (use [Tab])");
            colour(11);
            fio::write_text(cmdline::kConsoleUnit, " >");
            colour(15);
            std::string offered = trimmed(line);
            GMFEDLC(0, offered, s.editor_status);
            GMFEDLC(cmdline::kConsoleUnit, line, s.editor_status);
            return s.editor_status == 0 ? Source::Line : Source::MacroEndReset;
        }
        if (head() == "R*") {
            colour(12);
            fio::write_line(cmdline::kConsoleUnit, " [Enter]-next, [Esc]-quit macro, [F1]-repeat " +
                                                       std::string(line.data() + 3, 44));
            colour(15);
            const int32_t k = key();
            if (k >= kKeyF1 && k <= kF8) {
                fio::backspace(kMacro);
                fio::backspace(kMacro);
                continue;
            }
            if (k == cmdline::kKeyEsc) return Source::MacroEndReset;
        }
        return Source::Line;
    }
}

// The command line typed on the console; a menu command run while the editor waited discards
// it and a fresh line is read.
Source typed_line(LoopState& s) {
    // A stop signal that came while a program ran ends kvd once the program's model is back.
    if (const int sig = process::stop_signal(); sig != 0) {
        const std::string stop = " STOPPED: kvd was stopped by " + process::signal_name(sig) + ".";
        fio::write_line(cmdline::kConsoleUnit, stop);
        fio::write_line(cmdline::kListingUnit, stop);
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", stop.c_str());
        return Source::Stop;
    }
    if (ws::input_exhausted()) {
        console(11);
        fio::write_line(cmdline::kConsoleUnit, " No more input: kvd ends.");
        return Source::Stop;
    }
    std::function<void()> menu_state;
    if (s.info.menu_enabled) menu_state = [] { loop_services().KVDENA(); };
    if (!read_command_line(s.line, s.editor_status, menu_state)) return Source::NextPass;
    if (s.editor_status == 0) return Source::Line;
    return MacroActive != kFalse ? Source::NextPass : Source::MacroEndReset;
}

Source next_line(LoopState& s) {
    if (MacroActive != kFalse) return macro_line(s);
    if (s.start_file_length > 0) {
        // Refused at the problem's opening (a session file that could not be kept).
        if (s.start_file_unopened) return Source::Stop;
        StepMode = 0;
        loop_services().FOPEN(kBatch, s.start_file);
        if (!fio::is_open(kBatch)) {
            s.start_file_unopened = true;
            const std::string why = " ERROR: the command file " + s.start_file +
                                    " cannot be opened; nothing of it ran.";
            fio::write_line(cmdline::kListingUnit, why);
            // A batch is read by whoever started it, who may not look into the listing.
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", why.c_str());
            return Source::Stop;
        }
        // A line that cannot have the memory it needs is refused by it, and the batch stops
        // after it: the account counts it, and no later line runs on what it left half made.
        try {
            cmdline::COMFIL(kBatch, cmdline::kSessionUnit, true);
        } catch (const std::bad_alloc&) {
            core::report_fault(memory::out_of_memory_line("kvd") + " The run stops here.");
            cmdline::end_runs_at_unfinished_line();
        }
        return Source::Stop;
    }
    return typed_line(s);
}

// The account of the batch of argument 2, in the listing and on standard error (and on the
// console): what a script that runs many cases reads first.
void batch_account(const LoopState& s) {
    if (s.start_file_length <= 0 || s.start_file_unopened) return;
    const std::string account = cmdline::batch_account(s.start_file);
    fio::write_line(cmdline::kConsoleUnit, account);
    fio::write_line(cmdline::kListingUnit, account);
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", account.c_str());
    std::fflush(stderr);
}

// The windows show the final state (also after a batch), then every file is closed. The exit
// code: 1 when the batch of argument 2 could not be opened, else 0.
int32_t end_run(LoopState& s) {
    batch_account(s);
    refresh_info_windows(s.info);
    fio::close_all_files();
    return s.start_file_unopened ? 1 : 0;
}

} // namespace

int32_t main_loop(LoopState& s) {
    PassEnd next = PassEnd::MacroEndReset;
    for (;;) {
        if (next == PassEnd::MacroEndReset) macro_end_reset();
        next = PassEnd::NextPass;
        if (Keyword.view().substr(0, 4) == "EXIT") return end_run(s);
        refresh_info_windows(s.info);

        switch (next_line(s)) {
        case Source::Stop:
            return end_run(s);
        case Source::MacroEndReset:
            next = PassEnd::MacroEndReset;
            continue;
        case Source::NextPass:
            continue;
        case Source::Line:
            break;
        }

        s.as_given = trimmed(s.line);
        if (cmdline::PROCOM(s.line.data(), cmdline::kLineLength) < 0) continue;
        note_command_line();
        if (!shell_flags().StepTextShown) HELP();
        next = dispatch_line(s);
    }
}

} // namespace korvid::shell
