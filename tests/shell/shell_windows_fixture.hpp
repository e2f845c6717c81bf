// Test helpers: kvd's child windows opened from the window table as kvd opens them, their units
// bound to the windows (each binding also records the lines written), pictures of the windows
// saved for a look, and a scratch folder as the current folder.
#pragma once

#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/window_table.hpp"

#include "../own_folder.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvid::shell::test {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

// A unit bound to a window: what is written lands on the window at its text position, and every
// finished line is kept.
class WindowSink final : public fio::TextSink {
  public:
    explicit WindowSink(int unit) : unit_(unit) {}
    void write(std::string_view text, bool end_line) override {
        ws::write_text(unit_, text, end_line);
        open_ += text;
        if (end_line) {
            lines_.push_back(open_);
            open_.clear();
        }
    }
    const std::vector<std::string>& lines() const { return lines_; }
    void forget() { lines_.clear(); }

  private:
    int unit_;
    std::string open_;
    std::vector<std::string> lines_;
};

struct WindowSpec {
    int unit, x, y, width, height, font_kind, font_height;
    int visible_width = 0, visible_height = 0; // when the visible part is smaller
};
// A 1280 x 1024 screen's layout, in the window font of each window. The message window's
// drawing surface is the whole screen, of which a corner is visible.
inline constexpr WindowSpec kWindows[] = {
    {10, 0, 48, 832, 160, 4, 16},
    {11, 0, 44, 832, 52, 4, 16},
    {20, 0, 0, 832, 660, 2, 16},
    {30, 96, 0, 436, 286, 4, 14},
    {22, 96, 19, 436, 358, 4, 14},
    {21, 96, 19, 436, 358, 4, 14},
    {40, 96, 44, 1280, 1024, 4, 14, 436, 220},
    {39, 0, 0, 832, 720, 4, 14},
};

// Fills the window table with kvd's layout (window mode 0: fonts and colours of the table).
inline void configure_window_table() {
    WindowTable& t = window_table();
    t.mode = 0;
    for (const WindowSpec& s : kWindows) {
        WindowRow& r = t.row(s.unit);
        r.x = s.x;
        r.y = s.y;
        r.pixel_width = s.width;
        r.pixel_height = s.height;
        r.font_kind = s.font_kind;
        r.font_height = s.font_height;
        r.text_rows = (s.visible_height ? s.visible_height : s.height) / s.font_height;
        r.text_cols = (s.visible_width ? s.visible_width : s.width) / (s.font_height * 10 / 22);
        r.cursor = 0;
        r.text_rgb = {255, 255, 255};
        r.back_rgb = {0, 0, 0};
        r.style = "   ";
        r.title = "unit " + std::to_string(s.unit);
    }
}

// The open windows' sinks by unit.
inline std::map<int, std::shared_ptr<WindowSink>>& sinks() {
    static std::map<int, std::shared_ptr<WindowSink>> s;
    return s;
}

inline void bind_window(int unit) {
    auto sink = std::make_shared<WindowSink>(unit);
    fio::bind(unit, sink);
    sinks()[unit] = sink;
}

// Opens the windows of kvd (the search window 39 only when asked) and binds their units.
inline void open_kvd_windows(bool search_window = false) {
    configure_window_table();
    for (const WindowSpec& s : kWindows) {
        if (s.unit == kSearchWindow && !search_window) continue;
        open_table_window(s.unit);
        ws::clear_screen();
    }
    for (int unit : {10, 11, 21, 22, 39, 40}) bind_window(unit);
}

inline std::vector<std::string> lines_of(int unit) { return sinks()[unit]->lines(); }

// Runs the body as the program of the window shell, with the script as its input.
inline void run_shell(const std::function<void()>& body, const std::string& script = "") {
    ws::testing::set_script(script);
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    ws::run(1, argv, [&] {
        body();
        for (auto& [unit, sink] : sinks()) fio::bind(unit, nullptr);
        sinks().clear();
        return 0;
    });
}

// Pictures of the windows, saved for a look (see picture_folder).
inline void save_picture(int unit, const std::string& name) {
    ws::save_window_image(
        unit, (korvid::test::picture_folder("shell-windows") / (name + ".png")).string());
}

// A fresh scratch folder of the test's own, with a FILES folder, as the current folder for the
// life of the object.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name) : folder_("shell-" + name) {
        std::filesystem::create_directories(folder_.path() / "FILES");
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder_.path() / name, std::ios::binary) << text;
    }

  private:
    korvid::test::OwnFolder folder_;
};

} // namespace korvid::shell::test
