// Running the heat-transfer and tomography calculators as kvd's program thread would: scripted
// dialog answers, a fresh current folder, the graphs and console windows, dialog pictures.
#pragma once

#include "graphics/child_windows.hpp"
#include "platform/resdialogs/resdialogs.hpp"
#include "platform/winshell/winshell.hpp"

#include "../own_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace heat_tomo_test {

namespace rd = korvid::resdialogs;
namespace ws = korvid::winshell;
namespace fs = std::filesystem;

// Pictures of the dialogs and plots of one run go here, to be looked at.
inline fs::path picture_folder(std::string_view run) {
    return korvid::test::picture_folder("heat-tomography/" + std::string(run));
}

// Runs `body` on the program thread with the script as input; every dialog that ran is saved
// as dialog-<resource>.png, and the windows open at the end as <unit>.png, in the picture
// folder of the run.
inline int run_program(std::string_view run, std::string_view script,
                       const std::function<void()>& body) {
    static char name[] = "test_calculators";
    static char* argv[] = {name, nullptr};
    setenv("KORVID_SNAPSHOTS", picture_folder(run).c_str(), 1);
    ws::testing::set_script(script);
    const int result = ws::run(1, argv, [&] {
        body();
        return 0;
    });
    unsetenv("KORVID_SNAPSHOTS");
    return result;
}

// The graphs (status) and console windows the layouts' plots use, as kvd opens them.
inline void open_plot_windows() {
    korvid::graphics::WOPENH(21, "Status", 0, 0, 640, 480, 30, 80, 4, 16, 0, "   ", 0, 0, 0, 255,
                             255, 255, 0);
    korvid::graphics::WOPENH(10, "Console", 0, 0, 640, 200, 12, 80, 4, 16, 0, "   ", 0, 0, 0, 255,
                             255, 255, 0);
}

// A fresh current folder, with a FILES sub-folder when asked; the old one comes back at the end.
class TempFolder {
  public:
    TempFolder(const std::string& name, bool with_files) : folder_("heat-tomo-" + name) {
        if (with_files) std::filesystem::create_directories(folder_.path() / "FILES");
    }
    const std::filesystem::path& path() const { return folder_.path(); }

  private:
    korvid::test::OwnFolder folder_;
};

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace heat_tomo_test
