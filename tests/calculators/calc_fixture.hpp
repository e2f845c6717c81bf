// Runs a calculator as kvd's program thread would, with scripted dialog answers, and gives back
// the texts of chosen controls as the dialog stood when its run ended.
#pragma once

#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/kept_state.hpp"
#include "graphics/child_windows.hpp"
#include "platform/winshell/winshell.hpp"

#include "../own_folder.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace calc_test {

namespace calc = korvid::calculators;
namespace rd = korvid::resdialogs;
namespace ws = korvid::winshell;

// What a dialog showed when its run ended: control texts (trailing blanks removed), enabled
// states, the texts its boxes cut off, and the result of the opening routine's status argument.
struct Shown {
    std::map<int, std::string> text;
    std::map<int, bool> enabled;
    std::vector<std::string> clipped;
    int32_t status = 99;
    std::string text_of(int id) const {
        auto it = text.find(id);
        return it == text.end() ? "<none>" : it->second;
    }
};

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The graphs and console windows the calculators' plots use, as kvd opens them.
inline void open_plot_windows() {
    korvid::graphics::WOPENH(21, "Status", 0, 0, 640, 480, 30, 80, 4, 16, 0, "   ", 0, 0, 0, 255,
                             255, 255, 0);
    korvid::graphics::WOPENH(10, "Console", 0, 0, 640, 200, 12, 80, 4, 16, 0, "   ", 0, 0, 0, 255,
                             255, 255, 0);
}

// Runs `open` (an opening routine) with the script; records the controls of the dialog with
// resource `resource` each time its run ends (the last run wins); saves a picture of it when
// `png` is given.
inline Shown run_calculator(std::string_view script, int resource,
                            const std::function<void(int32_t&)>& open, const std::vector<int>& ids,
                            const std::string& png = "") {
    static char name[] = "test_calculators";
    static char* argv[] = {name, nullptr};
    Shown shown;
    calc::register_calculator_dialogs();
    calc::testing::set_dialog_observer([&](const rd::Dialog& d) {
        if (d.resource() != resource) return;
        for (int id : ids) {
            shown.text[id] = trimmed(d.text(id));
            shown.enabled[id] = d.enabled(id);
        }
        shown.clipped = d.clipped_texts();
        if (!png.empty()) d.save_image(png);
    });
    ws::testing::set_script(script);
    ws::run(1, argv, [&] {
        open_plot_windows();
        open(shown.status);
        return 0;
    });
    calc::testing::set_dialog_observer({});
    return shown;
}

} // namespace calc_test

#include <filesystem>

namespace calc_test {

// A fresh current folder (with a FILES sub-folder when asked) for the calculators' data files;
// the previous current folder comes back at the end.
class TempFolder {
  public:
    TempFolder(const std::string& name, bool with_files) : folder_("calc-" + name) {
        if (with_files) std::filesystem::create_directories(folder_.path() / "FILES");
    }
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    korvid::test::OwnFolder folder_;
};

// Pixels of the graphs window in palette colour `index` (a drawn curve is in colour 12).
inline int graph_pixels(int index) {
    ws::WindowConfig c;
    if (!ws::get_window_config(21, c)) return 0;
    const int before = ws::active();
    ws::set_active(21);
    ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
    int n = 0;
    for (int y = 0; y < c.pixel_height; ++y)
        for (int x = 0; x < c.pixel_width; ++x)
            n += ws::get_pixel_rgb(x, y) == ws::palette_rgb(index);
    if (before > 0) ws::set_active(before);
    return n;
}

} // namespace calc_test
