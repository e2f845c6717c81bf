// Test fixture of the menus: a scripted prompter, the session file, console and executor
// captured, hints and after-actions recorded, and a clean model area.
#pragma once

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "menus/handler_frame.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"
#include "shell/shell_flags.hpp"

#include "../cmdline/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvid::menus::test {

using LineSink = korvid::test::Console;

// A prompt as the scripted prompter answers it: the items it fills and its status.
struct Answer {
    // Entry 0 goes to item 1, since the prompter numbers items from one.
    std::vector<std::string> items;
    // Handed back to the prompting handler unchanged.
    int32_t status = 0;
};

// What the frame did: prompts asked (command and first default), messages, executed lines.
struct Calls {
    std::vector<std::pair<std::string, int32_t>> prompts;
    std::vector<std::string> messages;
    std::vector<std::string> executed;
    std::vector<std::pair<int32_t, int32_t>> graphs;
    int32_t tables = 0;
    std::vector<int32_t> status_rows;
    // Taken from the front, one for each prompt, so a test queues its answers in the order in
    // which the handler will ask.
    std::deque<Answer> answers;
};

// One shared record, because the recorders, such as the plain function executed_line, capture
// nothing and so cannot reach the fixture object. SetUp assigns a fresh value, which also drops
// answers an earlier test left unused.
inline Calls& calls() {
    static Calls c;
    return c;
}

// The executor gets a buffer of kLineLength characters, so trailing blanks are cut before the line
// is kept. The second argument is not recorded.
inline void executed_line(char* line, int32_t) {
    calls().executed.emplace_back(
        cmdline::trim_right(std::string_view(line, cmdline::kLineLength)));
}

class MenuTest : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        core::clear_area();
        for (int32_t i = 1; i <= core::kMaxItems; ++i) core::ItemText.set("", i);
        calls() = Calls{};
        // The resets come before the assignments below, so that the recorders are what the
        // handlers find.
        reset_prompted_memory();
        reset_handler_state();
        reset_frame_services();
        shell::reset_loop_services();
        // Stands in for the dialog: logs the prompt, then fills the items from the next queued
        // answer. Items beyond those in the answer keep their former values.
        shell::loop_services().DIAP = [](int32_t ikey, std::string_view command, int32_t& status) {
            calls().prompts.emplace_back(std::string(command), ikey);
            Answer a;
            if (!calls().answers.empty()) {
                a = calls().answers.front();
                calls().answers.pop_front();
            } else {
                // A prompt with no queued answer gets status -1 and leaves the items alone, so a
                // handler that asks too often does not receive an old answer again.
                a.status = -1;
            }
            for (size_t i = 0; i < a.items.size(); ++i) {
                const auto k = static_cast<int32_t>(i + 1);
                core::ItemText.set(a.items[i], k);
                // Each item is given as text, real and rounded integer together: "2.6" gives 2.6
                // and 3, while text that is no number gives 0 for both.
                core::ItemReal(k) = std::strtof(a.items[i].c_str(), nullptr);
                core::ItemInt(k) = static_cast<int32_t>(std::lround(core::ItemReal(k)));
            }
            status = a.status;
        };
        FrameServices& f = frame_services();
        f.message = [](int32_t mode, std::string_view text) {
            // Mode and text are joined, so mode 2 with "Done" is kept as "2:Done".
            calls().messages.push_back(std::to_string(mode) + ":" + std::string(text));
        };
        f.column_graph = [](int32_t mode, int32_t column) {
            calls().graphs.emplace_back(mode, column);
        };
        f.matrix_table = [](int32_t, int32_t, int32_t, int32_t) { ++calls().tables; };
        f.status_window = [](int32_t rows) { calls().status_rows.push_back(rows); };
        session = std::make_shared<LineSink>();
        console = std::make_shared<LineSink>();
        fio::bind(cmdline::kSessionUnit, session);
        fio::bind(cmdline::kConsoleUnit, console);
        cmdline::set_line_executor(executed_line);
    }
    // Unbinds what SetUp bound and leaves the base class to the end. The shell flags are cleared
    // here because they are global and would otherwise carry over into the next test.
    void TearDown() override {
        fio::bind(cmdline::kSessionUnit, nullptr);
        fio::bind(cmdline::kConsoleUnit, nullptr);
        cmdline::set_line_executor(nullptr);
        shell::reset_loop_services();
        reset_frame_services();
        shell::shell_flags().MenuInterrupt = false;
        shell::shell_flags().MenuDone = false;
        shell::shell_flags().NoKeyboardThread = false;
        TempFolder::TearDown();
    }
    // The keyword as typed without items.
    void run(std::string_view keyword) {
        // Only the texts and the count are cleared; ItemReal and ItemInt keep what an earlier
        // answer stored.
        for (int32_t i = 1; i <= core::kMaxItems; ++i) core::ItemText.set("", i);
        core::ItemCount = 0;
        const shell::DispatchGroup* g = shell::find_dispatch_group(keyword);
        // A failed assertion leaves only this function; the calling test goes on.
        ASSERT_NE(g, nullptr) << keyword;
        bool flag = false;
        ASSERT_TRUE(shell::run_handler(*g, flag)) << keyword;
    }
    // Runs the body as the program of the window shell (windows opened, scripted input).
    static void in_window_shell(const std::function<void()>& body, const std::string& script = "") {
        // An argument list as main gets it: writable text, ended by a null pointer.
        static char name[] = "test_menus";
        static char* argv[] = {name, nullptr};
        winshell::testing::set_script(script);
        winshell::run(1, argv, [&] {
            body();
            return 0;
        });
    }
    static void answer(std::vector<std::string> items, int32_t status = 0) {
        calls().answers.push_back({std::move(items), status});
    }
    std::shared_ptr<LineSink> session, console;
};

} // namespace korvid::menus::test
