// Test helpers for the prompter: a fresh model area, dictionary and prompter state, a program
// run on the window shell with a script of keys, and the console lines the prompter wrote, each
// with the text colour it was written in.
#pragma once

#include "cmdline/command_items.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "graphics/child_windows.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "prompter/diap.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/prompter_services.hpp"
#include "shell/keyboard.hpp"
#include "shell/line_editor.hpp"
#include "shell/shell_flags.hpp"
#include "shell/window_table.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvid::prompter::test {

namespace ws = korvid::winshell;

// One write to the console: its text, the colour it was written in, and whether it ended
// the line.
struct Written {
    std::string text;
    int colour;
    bool ended;
};

class RecordingConsole final : public fio::TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        ws::write_text(cmdline::kConsoleUnit, text, end_line);
        writes.push_back({std::string(text), ws::text_color(), end_line});
    }
    // Everything written, joined; a line end as '\n'.
    std::string text() const {
        std::string s;
        for (const Written& w : writes) s += w.text + (w.ended ? "\n" : "");
        return s;
    }
    bool has(std::string_view t) const { return text().find(t) != std::string::npos; }
    std::vector<Written> writes;
};

class PromptSession : public ::testing::Test {
  protected:
    void SetUp() override {
        core::clear_area();
        core::reset_dictionary();
        testing::reset_prompter_state();
        testing::clear_overrides();
        reset_prompter_services();
        shell::testing::reset_keyboard();
        shell::testing::reset_line_editor();
        shell::ShellFlags& f = shell::shell_flags();
        f.MenuInterrupt = f.MenuDone = f.NoKeyboardThread = false;
    }
    void TearDown() override {
        testing::clear_overrides();
        reset_prompter_services();
    }

    // Runs body on the window shell with the script as its keys, the console window open and
    // its unit recorded.
    void run(const std::string& script, const std::function<void()>& body) {
        static char name[] = "test_prompter";
        static char* argv[] = {name, nullptr};
        console = std::make_shared<RecordingConsole>();
        ws::testing::set_script(script);
        ws::run(1, argv, [&] {
            graphics::WOPENH(cmdline::kConsoleUnit, "console", 0, 0, 700, 640, 40, 100, 4, 16, 0,
                             "   ", 255, 255, 255, 0, 0, 0, 0);
            fio::bind(cmdline::kConsoleUnit, console);
            shell::PEEKSTART(cmdline::kConsoleUnit);
            body();
            fio::bind(cmdline::kConsoleUnit, nullptr);
            return 0;
        });
    }

    // A command line typed as the main loop splits it (items, their count, the semicolon).
    static void typed(std::string_view text) {
        std::string line(text);
        line.resize(cmdline::kLineLength, ' ');
        ASSERT_EQ(cmdline::PROCOM(line.data(), cmdline::kLineLength), 0);
    }

    static int32_t diap(int32_t ikey, std::string_view cmd) {
        int32_t status = 99;
        DIAP(ikey, cmd, status);
        return status;
    }

    static std::string item(int32_t i) {
        return std::string(cmdline::trim_right(core::ItemText.view(i)));
    }

    std::shared_ptr<RecordingConsole> console;
};

} // namespace korvid::prompter::test
