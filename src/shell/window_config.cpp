// The window configuration file $KVDWIN.CFG and the default layout of the standard windows.
#include "shell/window_config.hpp"
#include "core/text_utils.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/keyboard.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace korvid::shell {

using core::trim_right_copy;
using core::upper_locale;

namespace ws = korvid::winshell;

namespace {

constexpr const char* kConfigName = "$KVDWIN.CFG";
constexpr const char* kWriteUnitFile = "FILES/$KVDWIN.CFG";

// Lines 2 to 6 of a window record; each line's values are stored as soon as it was read, so a
// read error keeps what came before it.
bool read_record_body(int32_t unit, WindowRow& row) {
    namespace fio = korvid::fio;
    int32_t v[6] = {row.x, row.y, row.pixel_width, row.pixel_height, row.text_rows, row.text_cols};
    if (!fio::read_list(unit, v[0], v[1], v[2], v[3], v[4], v[5]).ok()) return false;
    row.x = v[0], row.y = v[1], row.pixel_width = v[2], row.pixel_height = v[3];
    row.text_rows = v[4], row.text_cols = v[5];
    int32_t f[3] = {row.font_kind, row.font_height, row.cursor};
    if (!fio::read_list(unit, f[0], f[1], f[2]).ok()) return false;
    row.font_kind = f[0], row.font_height = f[1], row.cursor = f[2];
    std::string style;
    if (!fio::read_line(unit, style).ok()) return false;
    style.resize(3, ' ');
    row.style = style.substr(0, 3);
    std::array<int32_t, 3> t = row.text_rgb;
    if (!fio::read_list(unit, t[0], t[1], t[2]).ok()) return false;
    row.text_rgb = t;
    std::array<int32_t, 3> b = row.back_rgb;
    if (!fio::read_list(unit, b[0], b[1], b[2]).ok()) return false;
    row.back_rgb = b;
    return true;
}

// The common reader. editor: comments kept, units entered into the window list, titles to the
// end of the line (else columns 4 to 123).
EditorConfig read_config(int32_t unit, bool editor) {
    namespace fio = korvid::fio;
    EditorConfig out;
    WindowTable& table = window_table();
    fio::close_unit(unit);
    table.mode = 1;

    std::optional<std::string> path = fio::find_in_current(kConfigName);
    const char* where = " Setup file $KVDWIN.CFG from the current directory";
    if (!path) {
        path = fio::find_existing(kWriteUnitFile);
        where = " Setup file $KVDWIN.CFG from the directory FILES";
    }
    // The start-up reader speaks before any window is open; the editor's notes go to the console.
    auto note = [editor](const std::string& text) {
        if (editor)
            ws::write_text(kConsole, fio::listed(text));
        else
            fio::write_list(fio::kConsole, text);
    };
    if (!path || !fio::open_text(unit, *path, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        note(" Unable to find setup file $KVDWIN.CFG. Default settings are used.");
        return out;
    }
    out.found = true;
    fio::write_list(fio::kConsole, where);

    bool dropped_comments = false;
    std::string line;
    while (fio::read_line(unit, line).ok()) {
        line = upper_locale(line.substr(0, 200));
        if (!line.empty() && line[0] == '#') {
            if (!editor) continue;
            if (out.comments.size() < size_t(kMaxConfigComments))
                out.comments.push_back(trim_right_copy(line));
            else
                dropped_comments = true;
            continue;
        }
        if (line.compare(0, 10, "\\\\WINCOUNT") != 0) continue;
        int32_t count = 0, mode = table.mode;
        if (!fio::read_list(unit, count, mode).ok()) break;
        table.mode = mode;
        bool ok = true;
        for (int32_t k = 0; k < count && ok; ++k) {
            std::string head;
            int32_t u = 0;
            if (!fio::read_line(unit, head).ok() ||
                !fio::read_fmt(std::string_view(head).substr(0, 3), "(I3)", u).ok()) {
                ok = false;
                break;
            }
            std::string title = head.size() > 3 ? head.substr(3) : std::string();
            title = trim_right_copy(title.substr(0, editor ? 200 : 120));
            if (u < 1 || u > kWindowRows) {
                // The table has rows 1..50 only: the record is read past and left out.
                WindowRow scratch;
                ok = read_record_body(unit, scratch);
                note(fio::fmt("('Window record of unit',I4,' skipped: units are 1..50')", u));
                continue;
            }
            WindowRow& row = table.row(u);
            row.title = title;
            if (editor) {
                if (out.window_count < kWindowListLength)
                    table.list[size_t(out.window_count++)] = u;
                else
                    note(fio::fmt("('Window list full (10 units): unit',I3,' is not saved')", u));
            }
            ok = read_record_body(unit, row);
        }
        if (!ok) break;
    }
    if (dropped_comments) note("Only the first 200 comment lines of $KVDWIN.CFG are kept");
    fio::close_unit(unit);
    return out;
}

} // namespace

void READWIN(int32_t unit) { read_config(unit, false); }

EditorConfig read_config_for_editor(int32_t unit) { return read_config(unit, true); }

std::string config_text(const std::vector<std::string>& comments, int32_t window_count) {
    namespace fio = korvid::fio;
    WindowTable& table = window_table();
    std::string out;
    auto add = [&out](const std::string& s) { out += s + '\n'; };
    for (const std::string& c : comments) add(trim_right_copy(c));
    add("\\\\WINCOUNT");
    add(fio::fmt("(2I2)", window_count, table.mode));
    for (int32_t k = 0; k < std::min(window_count, kWindowListLength); ++k) {
        const int32_t u = table.list[size_t(k)];
        const WindowRow& r = table.row(u);
        add(fio::fmt("(I2,1X,A)", u, trim_right_copy(r.title.substr(0, 200))));
        add(fio::fmt("(6I5)", r.x, r.y, r.pixel_width, r.pixel_height, r.text_rows, r.text_cols));
        add(fio::fmt("(3I4)", r.font_kind, r.font_height, r.cursor));
        std::string style = r.style;
        style.resize(3, ' ');
        add(style);
        add(fio::fmt("(3I4)", r.text_rgb[0], r.text_rgb[1], r.text_rgb[2]));
        add(fio::fmt("(3I4)", r.back_rgb[0], r.back_rgb[1], r.back_rgb[2]));
    }
    return out;
}

bool write_config_file(const std::vector<std::string>& comments, int32_t window_count) {
    namespace fio = korvid::fio;
    fio::close_unit(7);
    // The configuration always goes to FILES below the current folder; the folder is made when
    // it is missing (the installed FILES beside the programs is not written).
    if (!fio::find_folder("FILES")) {
        std::error_code ec;
        std::filesystem::create_directory("FILES", ec);
    }
    // Written whole: a configuration cut short would leave kvd without its windows.
    if (!fio::open_text(7, kWriteUnitFile, fio::Status::Rewrite).ok()) return false;
    std::string text = config_text(comments, window_count);
    bool ok = true;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        ok = fio::write_line(7, std::string_view(text).substr(start, end - start)).ok() && ok;
        start = end + 1;
    }
    ok = fio::close_unit(7).ok() && ok;
    return ok;
}

void WRITEWIN(const std::vector<std::string>& comments, int32_t window_count, bool& saved) {
    ws::write_text(kModelWindow, " Save all changes to a $KVDWIN.CFG file? y/n");
    char c;
    int32_t code;
    GCU(c, 1, code);
    if (code >= 256 || (c != 'Y' && c != 'y')) return; // a two-character key is no letter
    ws::write_text(kModelWindow, "Saving a new $KVDWIN.CFG file");
    if (!write_config_file(comments, window_count)) {
        ws::write_text(kModelWindow, " Unable to write FILES/$KVDWIN.CFG: nothing was saved");
        return;
    }
    saved = true;
}

void DEFS(int32_t W, int32_t H, int32_t C, int32_t R) {
    WindowTable& t = window_table();
    // Products in single precision, truncated toward zero.
    auto of = [](float f, int32_t v) { return static_cast<int32_t>(f * static_cast<float>(v)); };
    auto place = [&t](int32_t u, int32_t x, int32_t y, int32_t pw, int32_t ph, int32_t rows,
                      int32_t cols) {
        WindowRow& r = t.row(u);
        r.x = x, r.y = y, r.pixel_width = pw, r.pixel_height = ph, r.text_rows = rows;
        r.text_cols = cols;
    };
    const int32_t cols = of(0.705f, C);
    const int32_t right = of(0.64f, C);
    const int32_t low = of(0.71f, R);
    const int32_t mid = of(0.325f, R);
    place(kConsole, 0, low, of(0.625f, W), of(0.15f, H), of(0.2f, R), cols);
    place(kInfo, 0, of(0.63f, R), of(0.625f, W), of(0.05f, H), 4, cols);
    place(kModelWindow, 0, 0, of(0.625f, W), of(0.6f, H), of(0.62f, R), cols);
    place(kStatusWindow, right, mid, of(0.3555f, W), of(0.345f, H), of(0.42f, R), of(0.4f, C));
    place(kPictureWindow, right, mid, of(0.3555f, W), of(0.345f, H), of(0.42f, R), of(0.4f, C));
    place(kListingWindow, right, 0, of(0.3555f, W), of(0.28f, H), of(0.32f, R), of(0.4f, C));
    place(kSearchWindow, right, 0, W, 6 * H, of(0.85f, R), of(0.34f, C));
    place(kMessages, right, low, W, H, of(0.125f, R), of(0.34f, C));
}

namespace {
std::optional<ScreenSize>& set_screen() {
    static std::optional<ScreenSize> s;
    return s;
}
} // namespace

void set_screen_size(const ScreenSize& s) { set_screen() = s; }

ScreenSize screen_size() {
    if (set_screen()) return *set_screen();
    // A temporary window on a free unit tells what the window system gives a new window.
    ScreenSize s;
    for (int unit = ws::kMaxUnit; unit >= 1; --unit) {
        if (ws::window_open(unit)) continue;
        const int active = ws::active(), focus = ws::focus();
        if (!ws::open_window(unit, "temporary window")) break;
        ws::WindowConfig cfg;
        ws::get_window_config(unit, cfg);
        ws::close_window(unit);
        if (focus != 0) ws::set_focus(focus);
        if (active != 0) ws::set_active(active);
        s.pixel_width = cfg.pixel_width;
        s.pixel_height = cfg.pixel_height;
        s.text_cols = cfg.text_cols;
        s.text_rows = cfg.text_rows;
        break;
    }
    return s;
}

} // namespace korvid::shell
