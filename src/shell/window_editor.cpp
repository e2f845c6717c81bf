// The window configuration editor: main menu, the EASY, BASIC and EXPERT editors and the sample
// display of the windows. All dialogue runs in the model window; numbers are typed as lines and
// read from fixed columns.
#include "shell/window_editor.hpp"

#include "platform/fio/format.hpp"
#include "platform/fio/read.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/window_config.hpp"
#include "shell/window_table.hpp"

#include <cctype>
#include <functional>
#include <initializer_list>

namespace korvid::shell {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

namespace {

constexpr int32_t kShownWindows = 7;

void say(std::string_view text) { ws::write_text(kModelWindow, text); }

void say_menu(std::string_view text) {
    ws::set_text_color(11);
    say(text);
    ws::set_text_color(15);
}

// One key; the letter upper-cased, Esc as 27.
char key() {
    char c;
    int32_t code;
    GCU(c, 1, code);
    if (code == cmdline::kKeyEsc) return 27;
    if (code >= 256) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// A number typed after the prompt, read from its first `width` columns (blanks read as 0). A
// line that holds no number there keeps `current`.
int32_t ask_int(std::string_view prompt, int width, int32_t current) {
    ws::set_active(kModelWindow);
    ws::out_text(prompt);
    std::string text;
    read_plain_line(kModelWindow, 80, text);
    int32_t v = 0;
    const std::string format = "(I" + std::to_string(width) + ")";
    if (!fio::read_fmt(text, format, v).ok()) {
        say(" Not a number: the value stays" + fio::fmt("(I6)", current));
        return current;
    }
    return v;
}

int32_t ask_unit(int width) {
    int32_t u = ask_int(" Input a unit no.:  ", width, 0);
    if (u <= 0 || u > kWindowRows) {
        say(" Wrong unit number specified. Default=10");
        u = 10;
    }
    return u;
}

void say_value(std::string_view text, int32_t value) {
    say(std::string(text) + fio::fmt("(I6)", value));
}

// The intro of an editor; false when it was left with Esc.
bool intro(std::initializer_list<const char*> lines) {
    ws::set_focus(kModelWindow);
    ws::clear_screen();
    for (const char* l : lines) say(l);
    say("[Esc] returns you to the main menu. Press any key...");
    return key() != 27;
}

// The sample windows go; the console and the model window stay.
void close_sample_windows() {
    const WindowTable& t = window_table();
    for (int i = 0; i < kShownWindows; ++i) {
        const int32_t u = t.list[size_t(i)];
        if (u != kConsole && u != kModelWindow && u >= 1 && u <= ws::kMaxUnit) ws::close_window(u);
    }
}

// Shows the windows and the menu line; the key chosen.
char menu(std::string_view line) {
    DISWIN();
    ws::set_focus(kModelWindow);
    say_menu(line);
    return key();
}

// Applies f to the row of every unit of the group of u, or of u alone.
template <class F>
void for_group(int32_t u, std::initializer_list<std::initializer_list<int32_t>> groups, F f) {
    for (const auto& g : groups)
        for (int32_t m : g)
            if (m == u) {
                for (int32_t v : g) f(window_table().row(v));
                return;
            }
    f(window_table().row(u));
}

const std::initializer_list<std::initializer_list<int32_t>> kWidthGroups = {
    {10, 11, 20}, {21, 22, 30}, {39, 40}};
const std::initializer_list<std::initializer_list<int32_t>> kHeightGroups = {{21, 22}};
const std::initializer_list<std::initializer_list<int32_t>> kYGroups = {{10, 40}, {21, 22}};

// A size typed for a group; 0 or less keeps every value and says which one the unit keeps.
void ask_size(int32_t u, const char* current_text, const char* prompt, int width, const char* wrong,
              int32_t WindowRow::*field,
              std::initializer_list<std::initializer_list<int32_t>> groups) {
    const int32_t now = window_table().row(u).*field;
    say_value(current_text, now);
    const int32_t v = ask_int(prompt, width, now);
    if (v <= 0) {
        say(std::string(wrong) + std::to_string(now));
        return;
    }
    for_group(u, groups, [&](WindowRow& r) { r.*field = v; });
}

void basic_dimension() {
    say("Change the size of sel. unit(s) in pixels ");
    const int32_t u = ask_unit(2);
    ws::out_text(" Change the [x], [y] dimension or [e]xit: ");
    const char k = key();
    ws::write_text(kModelWindow, "");
    if (k == 'X') {
        ask_size(u, " Current x-pixel size:", " Input a new x-pixel size:  ", 4,
                 " Wrong pixel size. Default=", &WindowRow::pixel_width, kWidthGroups);
        ask_size(u, " Current number of text columns:", " Input a new text-columns size:  ", 3,
                 " Wrong textcol size. Default=", &WindowRow::text_cols, kWidthGroups);
    } else if (k == 'Y') {
        say(" Change the  y-size of sel. unit(s):   in pixels ");
        ask_size(u, " Current y-pixel size:", " Input a new y-pixel size:  ", 4,
                 " Wrong pixel size. Default=", &WindowRow::pixel_height, kHeightGroups);
        ask_size(u, " Current number of text rows:", " Input a new textrow size:  ", 3,
                 " Wrong no of row. Default=", &WindowRow::text_rows, kHeightGroups);
    }
}

void basic_position() {
    ws::out_text(" Change windows properties: [X]position, [Y]positons or [E]xit");
    const char k = key();
    ws::write_text(kModelWindow, "");
    if (k == 'Y') {
        say(" Change the y position of selected unit(s): ");
        const int32_t u = ask_unit(2);
        say_value(" Current y-position:", window_table().row(u).y);
        const int32_t y = ask_int(" Input a new y-position:  ", 3, window_table().row(u).y);
        for_group(u, kYGroups, [&](WindowRow& r) { r.y = y; });
    } else if (k == 'X') {
        say(" Change the horizontal position of units [30,22,21,40,39]-windows right");
        say_value(" Current x-position is: ", window_table().row(kListingWindow).x);
        const int32_t x =
            ask_int(" Input a new position:  ", 3, window_table().row(kListingWindow).x);
        for (int32_t u : {30, 22, 21, 40, 39}) window_table().row(u).x = x;
    }
}

// The font height of one unit; 0 or less becomes 16.
void font_size(int32_t u, int width, const char* wrong) {
    WindowRow& r = window_table().row(u);
    say(fio::fmt("(' Current font size of',I3,I5)", u, r.font_height));
    int32_t h = ask_int(" Input a new font size:  ", width, r.font_height);
    if (h <= 0) {
        say(wrong);
        h = 16;
    }
    r.font_height = h;
}

void easy_resolution() {
    const ScreenSize s = screen_size();
    say(fio::fmt("(' Current resolution is: ',I5,' x',I5)", s.pixel_width, s.pixel_height));
    ws::out_text(" [r]reset to default or [c]hange resolution? ");
    const char k = key();
    ws::write_text(kModelWindow, "");
    if (k == 'R') {
        say(" Default resolution set.");
        DEFS(s.pixel_width, s.pixel_height, s.text_cols, s.text_rows);
    } else if (k == 'C') {
        say(" Change the screen resolution ");
        say_value(" Current x-resolution:", s.pixel_width);
        int32_t w = ask_int(" Input a new x-resolution:  ", 4, s.pixel_width);
        say_value(" Current y-resolution:", s.pixel_height);
        int32_t h = ask_int(" Input a new y-resolution:  ", 4, s.pixel_height);
        if (w <= 0) w = s.pixel_width;
        if (h <= 0) h = s.pixel_height;
        // The character cell of the reported screen sets the text size of the new one.
        const int32_t cell_w = s.text_cols > 0 ? std::max(1, s.pixel_width / s.text_cols) : 1;
        const int32_t cell_h = s.text_rows > 0 ? std::max(1, s.pixel_height / s.text_rows) : 1;
        DEFS(w, h, w / cell_w, h / cell_h);
    } else {
        say(" Calculation with your current resolution");
    }
}

void expert_properties() {
    say("Change properties of selected unit(s) ");
    const int32_t u = ask_unit(4);
    WindowRow& r = window_table().row(u);
    say(fio::fmt("(' Current label of',I3,1X,A)", u, r.title));
    say("Input a new window label, \";\" is the same.");
    std::string title;
    read_plain_line(kModelWindow, 200, title);
    if (title != ";") r.title = title;

    say(" Change the x position left up corner of selected unit ");
    say_value(" Current value:", r.x);
    r.x = ask_int(" Input a new value:  ", 4, r.x);
    say("Change the y position of selected unit(s):");
    say_value(" Current value:", r.y);
    r.y = ask_int(" Input a new value:  ", 4, r.y);
    say("Change the size of sel. unit(s) in pixels ");
    for (auto [text, field] : {std::pair{" x-pixel size:", &WindowRow::pixel_width},
                               std::pair{" y-pixel size:", &WindowRow::pixel_height},
                               std::pair{" text columns:", &WindowRow::text_cols},
                               std::pair{" text rows:", &WindowRow::text_rows}}) {
        say_value(std::string(" Current") + text, r.*field);
        r.*field = ask_int(std::string(" Input a new") + text + "  ", 4, r.*field);
    }
    say_value(" Current font height:", r.font_height);
    r.font_height = ask_int(" Input a new font height:  ", 4, r.font_height);
    say_value(" Current font type:", r.font_kind);
    r.font_kind =
        ask_int(" Input a new font type (1-Times,2-Arial,3-Algerian,4-Courier,...,8-Tahoma): ", 4,
                r.font_kind);
    say_value(" Current cursor status:", r.cursor);
    r.cursor = ask_int(" Input a new cursor status [1]visible [0]not:", 4, r.cursor);
    say(" Current font attributes: " + r.style);
    ws::out_text(" Input a new font attributes [B,D,I,N]  ");
    std::string style;
    read_plain_line(kModelWindow, 80, style);
    style.resize(3, ' ');
    r.style = style.substr(0, 3);
    say(fio::fmt("(' Current font RGB:',3I5)", r.text_rgb[0], r.text_rgb[1], r.text_rgb[2]));
    say(" Input a new Font RGB color indexes ");
    for (int32_t& c : r.text_rgb) c = ask_int("  ", 4, c);
    say(fio::fmt("(' Current background RGB:',3I5)", r.back_rgb[0], r.back_rgb[1], r.back_rgb[2]));
    ws::out_text(" Input a new background RGB color indexes ");
    std::string rgb;
    read_plain_line(kModelWindow, 80, rgb);
    int32_t b[3] = {0, 0, 0};
    if (fio::read_fmt(rgb, "(3I3)", b[0], b[1], b[2]).ok())
        r.back_rgb = {b[0], b[1], b[2]};
    else
        say(" Not three numbers: the background stays");
}

} // namespace

void DISWIN() {
    WindowTable& t = window_table();
    for (int i = 0; i < kShownWindows; ++i) {
        const int32_t u = t.list[size_t(i)];
        // Entries left empty by a short window list are passed over.
        if (u < 1 || u > ws::kMaxUnit) continue;
        t.current_unit = u;
        if (u != kConsole) open_table_window(u, t.mode);
        ws::clear_screen();
        ws::write_text(u, fio::fmt("(' 123456789 SOME Text on window unit no.',I2)", u));
    }
}

namespace {

// An editor: its intro, then its menu until a key it does not name (Esc among them); S saves.
// act runs the editor's own keys and says whether it knew the key.
void run_editor(std::initializer_list<const char*> intro_lines, std::string_view menu_line,
                bool& saved, const std::vector<std::string>& comments, int32_t window_count,
                const std::function<bool(char)>& act) {
    if (!intro(intro_lines)) return;
    for (;;) {
        const char k = menu(menu_line);
        if (k == 'S')
            WRITEWIN(comments, window_count, saved);
        else if (!act(k))
            break;
    }
    close_sample_windows();
}

} // namespace

void EASY(bool& saved, const std::vector<std::string>& comments, int32_t window_count) {
    run_editor({"EASY config sets window size and position automatically,",
                "according to specified screen resolution. It is also possible ",
                "to adjust font size in specified windows."},
               " EASY menu changes: screen [R]esolution, [F]ont or [S]ave and [E]xit", saved,
               comments, window_count, [](char k) {
                   if (k == 'F') {
                       say("Change font size of selected unit");
                       font_size(ask_unit(2), 3, " Wrong font size. Default=16");
                   } else if (k == 'R') {
                       easy_resolution();
                   } else {
                       return false;
                   }
                   return true;
               });
}

void BASIC(bool& saved, const std::vector<std::string>& comments, int32_t window_count) {
    run_editor({"BASIC setting of window size (pixels, no.of text rows and columns),",
                "vertical and horizontal position of windows, and font size."},
               " BASIC menu, change: [P]osition, [D]imension, [F]ont or [S]ave and [E]xit", saved,
               comments, window_count, [](char k) {
                   if (k == 'F') {
                       say("Change font properties of a selected unit ");
                       font_size(ask_unit(4), 4, "Wrong font size. Default=16");
                   } else if (k == 'D') {
                       basic_dimension();
                   } else if (k == 'P') {
                       basic_position();
                   } else {
                       return false;
                   }
                   return true;
               });
}

void EXPERT(bool& saved, const std::vector<std::string>& comments, int32_t window_count) {
    run_editor({"EXPERT menu allows changes of all windows properties,",
                "size, position, font height, fonts type, cursor, etc."},
               "EXPERT menu, change windows [p]roperties, [s]ave and [e]xit ", saved, comments,
               window_count, [](char k) {
                   if (k != 'P') return false;
                   expert_properties();
                   return true;
               });
}

void SETUP() {
    const EditorConfig cfg = read_config_for_editor(7);
    WindowTable& t = window_table();
    bool saved = true;
    t.mode = 0;
    for (;;) {
        ws::set_focus(kModelWindow);
        ws::clear_screen();
        say_menu("This is main configuration menu selected by letters E,B,X,D or [Esc].");
        say_menu("Resume KORVID processing by [Esc] or");
        say_menu("select [E]asy, [B]asic, e[X]pert menu or [D]efault configuration");
        const char k = key();
        if (k == 27) break;
        if (k == 'E') {
            EASY(saved, cfg.comments, cfg.window_count);
        } else if (k == 'B') {
            BASIC(saved, cfg.comments, cfg.window_count);
        } else if (k == 'X') {
            EXPERT(saved, cfg.comments, cfg.window_count);
        } else if (k == 'D') {
            t.mode = 1;
            saved = false;
            say(" Native fonts will be restored in the $KVDWIN.CFG (concerns the next KORVID run");
            break;
        }
    }
    if (!saved)
        WRITEWIN(cfg.comments, cfg.window_count, saved);
    else
        say("Exiting without $KVDWIN.CFG save!!!");
}

} // namespace korvid::shell
