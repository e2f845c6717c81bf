// The console line editor with its history, viewers and step file.
#include "shell/line_editor.hpp"
#include "core/text_utils.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/console_dialogs.hpp"
#include "shell/help_windows.hpp"
#include "shell/history_dialog.hpp"
#include "shell/keyboard.hpp"
#include "shell/messages.hpp"
#include "shell/shell_flags.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <optional>

namespace korvid::shell {

using core::trim_right_copy;

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

namespace {

constexpr int32_t kUnitSession = 1;
constexpr size_t kViewerWidth = 56;
constexpr size_t kStepWidth = 200;

struct EditorState {
    std::vector<std::string> history;
    std::string step_text;
    std::function<void(std::string_view)> show_step;
    bool too_long = false; // the last line GMFEDLC read was typed longer than it holds
};

EditorState& st() {
    static EditorState s;
    return s;
}

void show_step_text(std::string_view text) {
    if (st().show_step) return st().show_step(text);
    HELPC(6, text);
}

void record_history(std::string_view line) {
    std::string t = trim_right_copy(line);
    if (t.size() <= 1) return;
    auto& h = st().history;
    if (h.size() >= size_t(kHistoryLines)) h.erase(h.begin());
    h.push_back(t.substr(0, size_t(kHistoryWidth)));
}

// Where the typed line stands on its window and how it is redrawn there. A line wider than the
// window wraps; at the window's bottom that scrolls the text up, and the line's start with it.
// A menu item that writes on the window while the line is typed (the library's print, its help)
// leaves the line where it stood: the line then starts again below what was written, after the
// prompt that stood before it.
struct EchoLine {
    int unit = 0;
    int row = 1, col = 1;
    long scrolled = 0;
    std::string prompt;           // the row's text before the line
    int end_row = 1, end_col = 1; // where the last drawing left the text position
    long end_scrolled = 0;
    void anchor() {
        ws::text_position(row, col);
        scrolled = ws::text_scrolled();
        prompt = ws::text_row(row);
        prompt.resize(size_t(col - 1), ' ');
        note_end();
    }
    void note_end() {
        ws::text_position(end_row, end_col);
        end_scrolled = ws::text_scrolled();
    }
    void draw(std::string_view text) {
        text = text.substr(0, std::min<size_t>(text.size(), size_t(kHistoryWidth)));
        const long now = ws::text_scrolled();
        if (now > scrolled) row -= static_cast<int>(now - scrolled);
        scrolled = now;
        int r = row, c = col;
        if (r < 1) {
            // The start has scrolled out of view: what follows it is drawn from the top row.
            int rows = 1, cols = 1;
            ws::text_cells(rows, cols);
            const size_t hidden = size_t(1 - r) * size_t(cols) - size_t(c - 1);
            text = text.substr(std::min(hidden, text.size()));
            r = c = 1;
        }
        ws::set_text_position(r, c);
        ws::out_text(text);
        note_end();
    }
    // After a menu item ran in the wait: when it wrote on the window, the prompt and the line so
    // far are shown again on a line of their own.
    void show_again(std::string_view text) {
        ws::set_focus(unit);
        int r = 0, c = 0;
        ws::text_position(r, c);
        if (r == end_row && c == end_col && ws::text_scrolled() == end_scrolled) return;
        if (c != 1) ws::write_text(unit, "");
        ws::out_text(prompt);
        anchor();
        draw(text);
    }
};

// Hears of the menu items that run while a line is typed, for as long as it is typed.
class PickListener {
  public:
    PickListener(EchoLine& echo, std::function<std::string_view()> typed)
        : outer_(set_quiet_pick_listener(
              [&echo, typed = std::move(typed)] { echo.show_again(typed()); })) {}
    ~PickListener() { set_quiet_pick_listener(std::move(outer_)); }
    PickListener(const PickListener&) = delete;
    PickListener& operator=(const PickListener&) = delete;

  private:
    std::function<void()> outer_; // the line being typed when this one was asked for
};

// F2: the prepared variable list in window 39.
void show_variable_list(int32_t unit) {
    fio::close_unit(kUnitVarList);
    open_table_window(kSearchWindow, window_table().mode);
    ws::set_bk_color(3);
    ws::clear_screen();
    if (!fio::open_text(kUnitVarList, "./FILES/$VARLIST", fio::Status::Old, fio::Access::ReadOnly)
             .ok()) {
        ws::set_text_color(11);
        ws::write_text(kSearchWindow, " The variable list FILES/$VARLIST was not found.");
    } else {
        std::string line;
        while (fio::read_line(kUnitVarList, line).ok()) {
            ws::set_text_color(line.find("----------") != std::string::npos ? 16 : 11);
            ws::write_text(kSearchWindow,
                           std::string_view(line).substr(0, std::min(line.size(), kViewerWidth)));
        }
        fio::close_unit(kUnitVarList);
    }
    ws::set_text_color(11);
    ws::set_focus(unit);
}

// F3: the session file in window 39; unit 1 is left where new lines are appended.
void show_session(int32_t unit) {
    open_table_window(kSearchWindow, window_table().mode, core::ProblemName.trimmed() + ".SES");
    ws::set_bk_color(3);
    ws::clear_screen();
    if (fio::is_open(kUnitSession)) {
        fio::rewind(kUnitSession);
        std::string line;
        while (fio::read_line(kUnitSession, line).ok())
            ws::write_text(kSearchWindow,
                           std::string_view(line).substr(0, std::min(line.size(), kViewerWidth)));
        fio::backspace(kUnitSession);
    }
    ws::set_focus(unit);
}

// The next line of the step file that does not begin with ':'; false at its end.
bool next_step(std::string& step) {
    std::string line;
    while (fio::read_line(kUnitStepFile, line).ok()) {
        if (!line.empty() && line[0] == ':') continue;
        step = line.substr(0, std::min(line.size(), kStepWidth));
        return true;
    }
    return false;
}

// F4: choose a step file; the dialog's console lines move the edited line to a fresh line.
void open_step_file(int32_t unit) {
    ShellFlags& f = shell_flags();
    int32_t status = -1;
    // The chooser lists the working folder and its FILES: with neither holding a step file, the
    // key says so instead of showing an empty list.
    bool found = false;
    for (std::string_view where : {"*.HLP", ".\\FILES\\*.HLP"}) {
        bool any = false;
        FILEXIST(where, any);
        found = found || any;
    }
    if (!found) {
        // Shown as a step is, so that the next command line does not wipe it at once.
        show_step_text("No help files *.HLP in the working folder or in its FILES");
        f.StepTextShown = true;
        ws::set_focus(unit);
        return;
    }
    DIAFIL1(status, "*.HLP", 1);
    fio::close_unit(kUnitStepFile);
    if (status == 0 && fio::open_text(kUnitStepFile, core::ItemText.trimmed(1), fio::Status::Old,
                                      fio::Access::ReadOnly)
                           .ok()) {
        st().step_text = "F5-next step, F6-current step, F7-previous step.";
        show_step_text(st().step_text);
        f.StepTextShown = true;
    } else {
        f.StepTextShown = false;
    }
    ws::set_focus(unit);
}

// F5: the next step; after the last one the file starts again.
void show_next_step(int32_t unit) {
    ShellFlags& f = shell_flags();
    if (!fio::is_open(kUnitStepFile)) {
        show_step_text("Open help file F4");
    } else if (next_step(st().step_text)) {
        show_step_text(st().step_text);
        f.StepTextShown = true;
    } else {
        show_step_text("Repeat from the first step");
        f.StepTextShown = false;
        fio::rewind(kUnitStepFile);
    }
    ws::set_focus(unit);
}

// F7: two lines back and forward to the next step, which shows the previous one.
void show_previous_step(int32_t unit) {
    if (!fio::is_open(kUnitStepFile)) {
        show_step_text("Open help file F4");
    } else {
        fio::backspace(kUnitStepFile);
        fio::backspace(kUnitStepFile);
        if (next_step(st().step_text)) show_step_text(st().step_text);
    }
    ws::set_focus(unit);
}

// Backspace: the last character is overwritten by a blank (cells are opaque) and dropped.
void erase_last(std::span<char> line, size_t& k, EchoLine& echo) {
    if (k == 0) return;
    line[k - 1] = ' ';
    echo.draw(std::string_view(line.data(), k));
    --k;
    echo.draw(std::string_view(line.data(), k));
}

// Tab: dialog 113; the line picked (and perhaps changed) there ends the edit as Enter does, any
// other end of the dialog goes on editing what was typed.
bool take_history_line(int32_t unit, std::span<char> line, size_t& k, EchoLine& echo) {
    const HistoryChoice choice = choose_history_line(st().history);
    ws::set_focus(unit);
    if (choice.missing) fio::write_line(fio::kConsole, " ERROR DIALOG NOT FOUND");
    if (!choice.line) return false;
    std::fill(line.begin(), line.end(), ' ');
    k = std::min(choice.line->size(), line.size());
    std::copy_n(choice.line->begin(), k, line.begin());
    echo.draw(trim_right_copy(std::string_view(line.data(), k)) + std::string(12, ' '));
    return true;
}

// The edit loop of the line editor; returns the code that ended it.
// Reads the keys of one line; beyond: the characters typed after the line was full, which it
// does not keep (the line waits for its end key, so that what was typed past its end is not
// taken for the next line).
int32_t edit_loop(int32_t unit, std::span<char> line, EchoLine& echo, size_t& beyond) {
    const size_t N = line.size();
    size_t k = 0;
    beyond = 0;
    const PickListener picks(echo, [&] { return std::string_view(line.data(), k); });
    int32_t c = 0, last = 0;
    while (last <= 209 || (last >= 260 && last <= 265)) {
        char ch;
        GCU(ch, 1, c);
        last = c;
        // A byte beyond ASCII (a letter typed as two bytes) is kept: the line is read, and
        // refused, as a command file's line holding it is.
        if (c < 123 || (c >= 128 && c <= 207)) {
            if (k == N) {
                ++beyond;
                continue;
            }
            line[k++] = ch;
            echo.draw(std::string_view(line.data(), k));
        } else if (c == kKeyBackspace) {
            if (beyond > 0)
                --beyond;
            else
                erase_last(line, k, echo);
        } else if (c == kKeyTab) {
            if (take_history_line(unit, line, k, echo)) {
                c = last = cmdline::kKeyEnter;
                beyond = 0;
            }
        } else if (c == 260) {
            show_variable_list(unit);
        } else if (c == 261) {
            show_session(unit);
        } else if (c == 262) {
            ws::write_text(unit, "");
            open_step_file(unit);
            echo.anchor();
            echo.draw(std::string_view(line.data(), k));
        } else if (c == 263) {
            show_next_step(unit);
        } else if (c == 264) {
            show_step_text(st().step_text);
            ws::set_focus(unit);
        } else if (c == 265) {
            show_previous_step(unit);
        }
        // 123..127 ('{', '|', '}', '~') cannot be typed.
    }
    return c;
}

} // namespace

const std::vector<std::string>& edit_history() { return st().history; }

void set_step_text_display(std::function<void(std::string_view)> show) {
    st().show_step = std::move(show);
}

const std::string& current_step_text() { return st().step_text; }

void GMFEDLC(int32_t unit, std::span<char> line, int32_t& status) {
    if (unit > 0) {
        std::fill(line.begin(), line.end(), ' ');
        ws::set_focus(unit);
        EchoLine echo;
        echo.unit = unit;
        echo.anchor();
        size_t beyond = 0;
        const int32_t c = edit_loop(unit, line, echo, beyond);
        status = c == cmdline::kKeyEsc                             ? -1
                 : (c == cmdline::kKeyEnter || c == kKeyMenuEnded) ? 0
                                                                   : c;
        st().too_long = beyond > 0 && status == 0;
        if (c != kKeyMenuEnded) ws::write_text(unit, "");
        ws::close_window(kSearchWindow);
        if (st().too_long) {
            // Nothing of it is taken, also by a caller that reads the text whatever the status.
            status = std::max<int32_t>(static_cast<unsigned char>(line.back()), ' ');
            std::fill(line.begin(), line.end(), ' ');
            const std::string most = std::to_string(line.size());
            core::report_fault(line.size() == size_t(cmdline::kLineLength)
                                   ? " ERROR: the line is longer than " + most +
                                         " characters; it is not executed"
                                   : " ERROR: the answer is longer than " + most +
                                         " characters; it is not taken");
        }
    }
    if (status >= 0) record_history(std::string_view(line.data(), line.size()));
}

bool last_line_too_long() { return st().too_long; }

int32_t read_plain_line(int32_t unit, size_t N, std::string& text) {
    std::string buf(N, ' ');
    ws::set_focus(unit);
    EchoLine echo;
    echo.unit = unit;
    echo.anchor();
    size_t k = 0;
    int32_t c = 0;
    const PickListener picks(echo, [&] { return std::string_view(buf.data(), k); });
    for (;;) {
        char ch;
        GCU(ch, 1, c);
        if (c < 123) {
            if (k < N) buf[k++] = ch; // a full line waits for its end key
            echo.draw(std::string_view(buf.data(), k));
        } else if (c == kKeyBackspace) {
            erase_last(buf, k, echo);
        } else if (c >= 210) {
            break; // Enter, Esc, and any other key that ends a line
        }
    }
    ws::write_text(unit, "");
    text = trim_right_copy(std::string_view(buf.data(), k));
    return c == cmdline::kKeyEsc ? -1 : 0;
}

bool read_command_line(std::span<char> line, int32_t& status,
                       const std::function<void()>& menu_state) {
    ShellFlags& f = shell_flags();
    ws::set_focus(kConsole);
    ws::set_text_color(11);
    ws::out_text(" >");
    ws::set_text_color(15);
    if (menu_state) menu_state();
    GMFEDLC(kConsole, line, status);
    if (menu_state) menu_state();
    while (f.MenuInterrupt) {
        ws::set_focus(kConsole);
        ws::set_text_color(13);
        ws::out_text(" commands resumed>");
        ws::set_text_color(15);
        f.MenuInterrupt = false;
        if (core::MacroActive() != 0) return false;
        GMFEDLC(kConsole, line, status);
    }
    return true;
}

namespace testing {

void reset_line_editor() {
    st().history.clear();
    st().step_text.clear();
    fio::close_unit(kUnitStepFile);
    shell_flags().StepTextShown = false;
}

} // namespace testing

} // namespace korvid::shell
