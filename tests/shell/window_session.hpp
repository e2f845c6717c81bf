// Test helpers for the shell's window routines: a program run on the window shell with a script
// of input, in a folder of its own, with the console and model windows open.
#pragma once

#include "graphics/child_windows.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/shell_flags.hpp"
#include "shell/window_table.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace korvid::shell::test {

namespace ws = korvid::winshell;

// A fresh folder of the test's own made current for the test's life; the files left open in it
// are closed before it goes.
class TempFolder {
  public:
    TempFolder() = default;
    ~TempFolder() { korvid::fio::close_all_files(); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

  private:
    korvid::test::OwnFolder folder_{"shell"};
};

inline void write_file(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

inline std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A console-like window: Courier 16 on black, 40 rows of 100 columns.
inline void open_text_window(int unit) {
    graphics::WOPENH(unit, "test", 0, 0, 700, 640, 40, 100, 4, 16, 0, "   ", 255, 255, 255, 0, 0, 0,
                     0);
}

// Runs body on the window shell with the script as input, the console (10) and model (20)
// windows open and the key ring started (an empty script: no script at all) (unless ring is false);
// shell state is reset first.
inline void run_session(const std::string& script, const std::function<void()>& body,
                        bool ring = true) {
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    testing::reset_keyboard();
    testing::reset_line_editor();
    ShellFlags& f = shell_flags();
    f.MenuInterrupt = f.MenuDone = f.NoKeyboardThread = false;
    window_table() = WindowTable{};
    if (!script.empty()) ws::testing::set_script(script);
    ws::run(1, argv, [&] {
        open_text_window(kModelWindow);
        open_text_window(kConsole);
        if (ring) PEEKSTART(kConsole);
        body();
        return 0;
    });
}

// All text the window shows, one line each, joined by '\n'.
inline std::string window_lines(int unit) {
    std::string out;
    for (const std::string& l : ws::window_text(unit)) out += l + '\n';
    return out;
}

} // namespace korvid::shell::test
