// Running the heat-transfer and tomography calculators as kvd's program thread would: scripted
// dialog answers, a fresh current folder, the graphs and console windows, dialog pictures.
#pragma once

#include "graphics/child_windows.hpp"
#include "platform/resdialogs/resdialogs.hpp"
#include "platform/winshell/winshell.hpp"

#include <unistd.h>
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
    fs::path p = fs::temp_directory_path() / "korvid_heat_tomography_pictures" / run;
    fs::create_directories(p);
    return p;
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
    TempFolder(const std::string& name, bool with_files) {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("korvid_heat_tomo_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(with_files ? dir_ / "FILES" : dir_);
        fs::current_path(dir_);
    }
    ~TempFolder() {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    const fs::path& path() const { return dir_; }

  private:
    fs::path old_, dir_;
};

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

} // namespace heat_tomo_test
