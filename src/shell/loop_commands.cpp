// The main loop's own commands (NEW, OPEN, OPTION, INIMOD, control lines, listing paging, REM,
// HELP and SEARCH, L, VALUE, BKCOLO, the end commands), the road of handler keywords, and the
// attempts made on a line whose keyword matches nothing.
#include "shell/loop_commands.hpp"
#include "core/unit_numbers.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/setup_file.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "executor/item_checks.hpp"
#include "executor/line_faults.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/help_lists.hpp"
#include "shell/help_windows.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/loop_services.hpp"
#include "shell/messages.hpp"
#include "shell/problem_opening.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>

namespace korvid::shell {

namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

using core::units::kMacro;

std::string item(int32_t i) { return std::string(cmdline::trim_right(ItemText.view(i))); }
std::string keyword() { return std::string(cmdline::trim_right(Keyword.view())); }

bool prompt(int32_t first_default, std::string_view command) {
    int32_t status = -1;
    loop_services().DIAP(first_default, command, status);
    return status == 0;
}

// A 200-character line buffer from a text.
std::array<char, cmdline::kLineLength> line_of(std::string_view text) {
    std::array<char, cmdline::kLineLength> b;
    b.fill(' ');
    std::copy_n(text.data(), std::min(text.size(), b.size()), b.data());
    return b;
}

PassEnd new_problem(LoopState& s) {
    fio::write_line(cmdline::kConsoleUnit,
                    " Close old " + ProblemName.trimmed() + ".SES and open a new session file");
    if (!prompt(1, "FILE")) return PassEnd::NextPass;
    // The old problem stays open when the new name has a folder in it.
    if (const std::string refused = refused_problem_name(ItemText.view(1)); !refused.empty()) {
        report_fault(refused);
        return PassEnd::NextPass;
    }
    const std::string_view name = cmdline::trim_right(ItemText.view(1));
    set_problem_name(name.find_first_not_of(' ') == std::string::npos ? "TEST" : name);
    // The items typed after NEW name the file; left in place they would also answer the
    // analysis prompt and record the file name as the analysis kind.
    ItemCount = 0;
    // The analysis kind is recorded in the old session and set only when its prompt was
    // completed; the reset that follows keeps it.
    if (prompt(1, "ANALYS")) cmdline::WRITEL("ANALYS");
    // A problem whose files cannot be written is said as a fault; the commands that follow
    // have no listing and no journal.
    if (!open_problem(s))
        report_fault(" ERROR: the problem " + ProblemName.trimmed() +
                     " has no listing and no session file");
    return PassEnd::MacroEndReset;
}

void remark() {
    std::string out;
    int32_t n = 0;
    for (int32_t i = 1; i <= ItemCount; ++i) {
        out += ' ' + item(i);
        if (++n == 10) {
            fio::write_line(cmdline::kListingUnit, out);
            out.clear();
            n = 0;
        }
    }
    if (n > 0 || ItemCount == 0) fio::write_line(cmdline::kListingUnit, out);
}

void locate_variable() {
    int32_t p = 1, t = 0;
    cmdline::LOVARI(cmdline::CurrentCode.code, cmdline::CurrentCode.length, p, t);
    const std::string name = item(1);
    if ((t == 1 || t == 2) && valid_word(p)) {
        if (t == 1)
            fio::write_fmt(cmdline::kListingUnit, "(1X,A,' position=',I10,' value=',E10.3)", name,
                           p, getr(p));
        else
            fio::write_fmt(cmdline::kListingUnit, "(1X,A,' position=',I10,' value=',I10)", name, p,
                           geti(p));
        std::array<char, 200> what;
        int32_t found = 0;
        KVDHELP(p, what, found);
        if (found > 0)
            fio::write_line(cmdline::kListingUnit,
                            " :" + std::string(cmdline::trim_right(
                                       std::string_view(what.data(), what.size()))));
        return;
    }
    fio::write_line(cmdline::kListingUnit, " " + name + " is not a correct expression");
}

// VALUE and ASSIGN. The session file gets the assignment of the value that was set, so that a
// replay sets the same value without asking.
PassEnd set_variable() {
    const std::string name = item(1);
    const size_t b = name.find_first_not_of(' ');
    // A line that names no variable sets nothing, as in a command file.
    if (b == std::string::npos) {
        report_fault(" " + keyword() + ": the line names no variable; nothing is set");
        return PassEnd::NextPass;
    }
    fio::write_text(cmdline::kConsoleUnit, " Specify value " + name + "=      ");
    int32_t p = 1, t = 0;
    cmdline::LOVARI(cmdline::CurrentCode.code, cmdline::CurrentCode.length, p, t);
    if (t <= 0 || !valid_word(p)) {
        fio::write_line(cmdline::kConsoleUnit, "");
        item_names_nothing(1, "variable", "nothing is set");
        return PassEnd::NextPass;
    }
    std::array<char, 20> answer;
    int32_t status = 0;
    GMFEDLC(cmdline::kConsoleUnit, answer, status);
    const std::string_view text(answer.data(), answer.size());
    float real = 0.0f;
    int32_t integer = 0;
    if (t == 1) {
        if (!fio::read_list(text, real).ok()) return PassEnd::MacroEndReset;
        setr(p, real);
    } else {
        if (!fio::read_list(text, integer).ok()) return PassEnd::MacroEndReset;
        seti(p, integer);
    }
    const std::string assignment = cmdline::value_assignment(name, p, t);
    auto line = line_of(assignment);
    int32_t translated = -1;
    if (assignment.size() <= size_t(cmdline::kItemLength))
        cmdline::evaluate_line(line.data(), cmdline::kLineLength, translated);
    if (translated >= 0) {
        fio::write_line(cmdline::kSessionUnit,
                        cmdline::trim_right(std::string_view(line.data(), line.size())));
        return PassEnd::NextPass;
    }
    fio::write_line(cmdline::kConsoleUnit,
                    " " + name +
                        " is set, but the session file cannot record it: a replay "
                        "will not set it");
    return PassEnd::NextPass;
}

void background_colour() {
    if (prompt(0, "ANALYS")) ws::set_bk_color(ItemInt(1));
}

void end_program() {
    fio::write_line(cmdline::kConsoleUnit, " If you really want to quit press [Y] or [Q]");
    char c = 0;
    int32_t k = 0;
    GCU(c, 1, k);
    if (k != 'q' && k != 'Q' && k != 'y' && k != 'Y') {
        // Declined: a typed EXIT must not end the program at the top of the next pass.
        Keyword.set("");
        return;
    }
    fio::write_line(cmdline::kConsoleUnit, " Thank you for using KORVID :=)");
    fio::write_line(cmdline::kConsoleUnit, " Protocol of this session is in " +
                                               ProblemName.trimmed() +
                                               ".SES and results are in OUT and TEP files.");
    fio::write_line(cmdline::kConsoleUnit,
                    " If you had problems with solution try to execute KALVEN.EXE "
                    "as a stand alone program.");
    Keyword.set("EXIT  ");
}

PassEnd loop_action(const DispatchGroup& g, LoopState& s) {
    switch (g.loop) {
    case LoopAction::NewProblem:
        return new_problem(s);
    case LoopAction::OpenPrompted:
        if (prompt(4, "OPEN")) {
            cmdline::WRITEL("OPEN");
            PictureFocus = 1;
        }
        break;
    case LoopAction::OptionPrompted:
        if (prompt(1, "OPTION")) cmdline::WRITEL("OPTION");
        break;
    case LoopAction::InimodDirect:
        cmdline::WRITEL("INIMOD");
        break;
    case LoopAction::ControlLine:
        cmdline::WRITEL(keyword());
        break;
    case LoopAction::ListingUpLines:
        if (prompt(1, "LINE")) page_listing(s.info, -ItemInt(1));
        break;
    case LoopAction::ListingDownLines:
        if (prompt(1, "LINE")) page_listing(s.info, ItemInt(1));
        break;
    case LoopAction::ListingUpPage:
        page_listing(s.info, -15);
        break;
    case LoopAction::ListingDownPage:
        page_listing(s.info, 15);
        break;
    case LoopAction::Remark:
        remark();
        break;
    case LoopAction::HelpOnItem:
        HELPC(2, ItemText.view(1));
        break;
    case LoopAction::HelpSearch: {
        // Every word typed after SEARCH is searched for.
        std::string words;
        for (int32_t i = 1; i <= std::clamp<int32_t>(ItemCount, 0, kMaxItems); ++i)
            words += (words.empty() ? "" : " ") + item(i);
        HELPC(3, words);
        break;
    }
    case LoopAction::LocateVariable:
        locate_variable();
        break;
    case LoopAction::SetVariable:
        return set_variable();
    case LoopAction::BackgroundColour:
        background_colour();
        break;
    case LoopAction::EndProgram:
        end_program();
        break;
    case LoopAction::None:
        break;
    }
    return PassEnd::NextPass;
}

// A handler's keyword. Until its handler exists, the typed line is recorded and executed as
// typed, and the console says so the first time.
void handler_road(const DispatchGroup& g, LoopState& s) {
    // What was typed is checked before the command draws, picks or asks for more.
    if (!g.forms.empty() && executor::refuse_typed_items(g.forms)) return;
    if (run_handler(g, s.work_flag)) return;
    static std::set<int32_t> told;
    const bool first = told.insert(g.id).second;
    if (g.kind == ActionKind::Viewer) {
        if (first)
            fio::write_line(cmdline::kConsoleUnit, " " + keyword() + ": " + std::string(g.routine) +
                                                       " is not available yet");
        return;
    }
    if (first)
        fio::write_line(cmdline::kConsoleUnit, " " + keyword() +
                                                   ": no command handler yet; the line is "
                                                   "recorded and executed as typed");
    cmdline::WRITEL(keyword());
}

// Journals a line that was evaluated or is a marker line. A "Q*" line would end a run of the
// session file as a command file there, and the lines after it would not run again: the
// session file keeps it as a comment.
void journal_line(std::string_view line) {
    const bool end_marker = line.size() >= 2 && line[0] == 'Q' && line[1] == '*';
    fio::write_line(cmdline::kSessionUnit,
                    end_marker ? "C* " + std::string(line) : std::string(line));
    if (Recording == kFalse) return;
    fio::write_line(cmdline::kRecordUnit, line);
    char name[20];
    fio::FINQUIRE(cmdline::kRecordUnit, name);
    fio::write_line(cmdline::kConsoleUnit, " Recording [" + std::string(line) + "] into file " +
                                               std::string(name, sizeof name));
}

// The line is one word, up to a ';' at most.
bool name_alone(std::string_view text) {
    text = text.substr(0, text.find(';'));
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    const size_t e = text.find_first_of(" ,", b);
    return e == std::string_view::npos || text.find_first_not_of(' ', e) == std::string_view::npos;
}

PassEnd no_match(LoopState& s) {
    char* line = s.line.data();
    // An empty line keeps the keyword of the line before it: there is nothing to do or to
    // journal.
    if (cmdline::trim_right(std::string_view(line, cmdline::kLineLength)).empty())
        return PassEnd::NextPass;
    const std::string_view key4 = Keyword.view().substr(0, 4);
    for (int32_t c = 1; c <= std::min<int32_t>(NEXTCMD, cmdline::kMaxExternalCommands); ++c) {
        if (cmdline::external_key(c) != key4) continue;
        const std::string key(cmdline::external_key(c));
        if (prompt(1, key)) {
            cmdline::WRITEL(key);
            return PassEnd::NextPass;
        }
    }

    int32_t status = -1;
    cmdline::evaluate_line(line, cmdline::kLineLength, status);
    const std::string text(cmdline::trim_right(std::string_view(line, cmdline::kLineLength)));
    const std::string_view head(line, 2);
    // A number typed alone is no command and sets nothing: said, and not recorded.
    if (status >= 0 && cmdline::value_alone(text)) {
        report_warning(" " + text + " is a value alone: it sets nothing and is not recorded "
                       "(a variable is set by NAME:=" + text + ")");
        return PassEnd::NextPass;
    }
    if (head == "R*" || head == "I*" || head == "Q*" || head == "C*" || status >= 0) {
        journal_line(text);
        return PassEnd::NextPass;
    }
    // The evaluation failed: said as a fault of the line, which assigned nothing and is not
    // journalled.
    if (cmdline::evaluation_failed()) return PassEnd::NextPass;

    fio::write_line(cmdline::kConsoleUnit, " Wrong syntax in script [" + text + "]");
    if (line[0] == '\\' || line[0] == ':' || line[0] == '/') {
        // The command runs as it was written: the operating system tells case apart.
        const std::string& given = s.as_given;
        fio::write_line(cmdline::kConsoleUnit,
                        " Trying to execute DOS command" + given.substr(0, 40));
        const std::string command = given.substr(std::min<size_t>(1, given.size()));
        fio::flush_all();
        if (process::run_command(command) != -1) return PassEnd::NextPass;
    }
    const std::string key = keyword();
    if (key == "NUL" || key == "LINE") return PassEnd::NextPass;
    if (!key.empty() && key.find_first_of("/\\") == std::string::npos &&
        fio::find_in_current(key)) {
        // A macro runs by its name alone: what follows the name ("FOO 1", "FOO X:=9") would be
        // dropped unread, and the line would not do what it says.
        if (!name_alone(text)) {
            report_fault(" ERROR: " + text + ": the file " + key +
                         " runs as a macro by its name alone (or by MACRO " + key +
                         "); the line is not run");
            return PassEnd::NextPass;
        }
        loop_services().FOPEN(kMacro, key);
        SHOWBEG(kMacro);
        MacroActive = kTrue;
        return PassEnd::NextPass;
    }
    fio::write_fmt(cmdline::kConsoleUnit, "(1X,A6,' unrecognized command')", Keyword.view());
    executor::refuse_unread_line(text);
    HELPC(1, Keyword.view());
    return PassEnd::NextPass;
}

} // namespace

PassEnd dispatch_line(LoopState& s) {
    // A statement ("RCONST=5") is no command, whatever its first six characters spell.
    const DispatchGroup* g =
        cmdline::split_as_statement() ? nullptr : find_dispatch_group(Keyword.view());
    if (g == nullptr) return no_match(s);
    if (g->kind == ActionKind::Loop) return loop_action(*g, s);
    handler_road(*g, s);
    return PassEnd::NextPass;
}

} // namespace korvid::shell
