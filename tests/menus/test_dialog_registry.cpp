// Every dialog that kvd opens is registered by kvd's start-up: each menu item that opens a
// dialog panel or a calculator, the element panels of the identification, the calculator
// buttons of the real-constant editor and of the pipe element panel, and the line editor's
// history open their dialogs after install_menus and report none missing.
#include "core/model_area.hpp"
#include "dialogs/element_panels.hpp"
#include "dialogs/group_editors.hpp"
#include "graphics/picking_links.hpp"
#include "menus/install.hpp"
#include "menus/menu_callbacks.hpp"
#include "menus/menu_layout.hpp"
#include "platform/resdialogs/resdialogs.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/line_editor.hpp"
#include "shell/window_table.hpp"

#include "../cmdline/shell_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace korvid::menus::test {
namespace {

namespace fs = std::filesystem;

class DialogRegistry : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        core::clear_area();
        console_ = std::make_shared<korvid::test::Console>();
        fio::bind(fio::kConsole, console_);
        fio::bind(cmdline::kConsoleUnit, console_);
        install_menus(); // kvd's start-up: the one registration of its dialogs
    }
    void TearDown() override {
        fio::bind(fio::kConsole, nullptr);
        fio::bind(cmdline::kConsoleUnit, nullptr);
        unsetenv("KORVID_SNAPSHOTS");
        TempFolder::TearDown();
    }
    // Runs body on the program thread with the script as input; gives the resources of the
    // dialogs that ran (their pictures in a folder of their own).
    std::set<int> dialogs_run(const std::string& run, const std::string& script,
                              const std::function<void()>& body) {
        const fs::path pictures = dir_ / ("pictures-" + run);
        setenv("KORVID_SNAPSHOTS", pictures.c_str(), 1);
        static char name[] = "test_menus";
        static char* argv[] = {name, nullptr};
        winshell::testing::set_script(script);
        winshell::run(1, argv, [&] {
            body();
            return 0;
        });
        std::set<int> shown;
        if (fs::exists(pictures))
            for (const fs::directory_entry& e : fs::directory_iterator(pictures)) {
                const std::string f = e.path().filename().string();
                if (f.starts_with("dialog-")) shown.insert(std::stoi(f.substr(7)));
            }
        return shown;
    }
    bool none_missing() const { return !console_->has("NOT FOUND"); }

    std::shared_ptr<korvid::test::Console> console_;
};

std::vector<MenuEntry> dialog_entries() {
    std::vector<std::span<const MenuEntry>> lists{file_items(), view_items()};
    for (auto tables : {shared_menus(), finite_element_menus()})
        for (const MenuTable& t : tables) lists.push_back(t.entries);
    std::vector<MenuEntry> out;
    for (auto entries : lists)
        for (const MenuEntry& e : entries)
            if (e.routine_kind == RoutineKind::Dialog || e.routine_kind == RoutineKind::Calculator)
                out.push_back(e);
    return out;
}

// Each item, picked and closed with Esc, runs one dialog at least.
TEST_F(DialogRegistry, EveryMenuItemThatOpensADialogOpensIt) {
    const std::vector<MenuEntry> entries = dialog_entries();
    ASSERT_FALSE(entries.empty());
    int n = 0;
    for (const MenuEntry& e : entries) {
        SCOPED_TRACE(std::string(e.text));
        const MenuRoutine routine = entry_routine(e);
        const std::set<int> shown = dialogs_run(std::to_string(++n), "dialog esc\n", [&] {
            bool flag = false;
            routine(flag);
        });
        EXPECT_FALSE(shown.empty());
        EXPECT_TRUE(none_missing());
    }
}

// The real-constant editor's ALPHA and ZETA buttons and the pipe panel's three calculator
// buttons open the heat-transfer (142), local-loss (152) and pipe stress (153) calculators.
TEST_F(DialogRegistry, CalculatorButtonsOfThePanelsOpenTheirCalculators) {
    const std::set<int> editor =
        dialogs_run("editor",
                    "dialog press 1822\ndialog esc\ndialog press 1220\ndialog esc\n"
                    "dialog esc\n",
                    [] { dialogs::DRCONS(0); });
    EXPECT_EQ(editor, (std::set<int>{dialogs::kRconstEditor, 142, 152}));

    const std::set<int> pipe = dialogs_run(
        "pipe",
        "dialog press 1805\ndialog esc\ndialog press 1807\ndialog esc\ndialog press 1806\n"
        "dialog esc\ndialog esc\n",
        [] {
            std::vector<core::Word> args(45);
            for (core::Word& w : args) w.i = 0;
            int32_t status = 0;
            graphics::panel_links().DIAPIPE(status, args);
        });
    EXPECT_EQ(pipe, (std::set<int>{dialogs::kPipePanel, 142, 152, 153}));
    EXPECT_TRUE(none_missing());
}

// The panels that the element identification opens, each closed with Esc.
TEST_F(DialogRegistry, ElementPanelsOfTheIdentificationOpen) {
    using graphics::PanelLinks;
    const struct {
        const char* name;
        graphics::PanelHook PanelLinks::*hook;
        int resource;
    } panels[] = {
        {"DIAPUMC", &PanelLinks::DIAPUMC, dialogs::kPumpCentrifugalPanel},
        {"DIAPUMD", &PanelLinks::DIAPUMD, dialogs::kPumpDisplacementPanel},
        {"DIAPIPE", &PanelLinks::DIAPIPE, dialogs::kPipePanel},
        {"DCHEV", &PanelLinks::DCHEV, dialogs::kChevronPanel},
        {"DSTUB", &PanelLinks::DSTUB, dialogs::kShellTubePanel},
        {"DEPIPE", &PanelLinks::DEPIPE, dialogs::kDoublePipePanel},
        {"DIACSTR", &PanelLinks::DIACSTR, dialogs::kStirredTankPanel},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        const std::set<int> shown = dialogs_run(p.name, "dialog esc\n", [&] {
            std::vector<core::Word> args(45);
            for (core::Word& w : args) w.i = 0;
            int32_t status = 0;
            (graphics::panel_links().*p.hook)(status, args);
        });
        EXPECT_EQ(shown, std::set<int>{p.resource});
    }
    EXPECT_TRUE(none_missing());
}

// Every dialog kvd registers, shown as it opens: each label, button, check box and frame shows its
// whole text in its box, measured with the font the dialog is drawn with.
TEST_F(DialogRegistry, EveryLabelOfEveryDialogFitsItsBox) {
    std::vector<std::string> clipped;
    size_t dialogs = 0;
    dialogs_run("labels", "", [&] {
        for (int resource : resdialogs::registered_dialogs()) {
            resdialogs::Dialog d;
            ASSERT_TRUE(d.init(resource));
            const std::vector<std::string> c = d.clipped_texts();
            clipped.insert(clipped.end(), c.begin(), c.end());
            ++dialogs;
        }
    });
    EXPECT_GT(dialogs, 40u);
    std::string all;
    for (const std::string& c : clipped) all += c + "\n";
    EXPECT_TRUE(clipped.empty()) << all;
}

// Tab in the line editor opens the history (dialog 113); the line picked there is the line.
TEST_F(DialogRegistry, LineEditorsHistoryOpens) {
    std::string recalled;
    const std::set<int> shown =
        dialogs_run("history", "line FIRST LINE\nkey TAB\ndialog press 1\n", [&] {
            winshell::open_window(shell::kConsole, "console");
            shell::testing::reset_line_editor();
            std::array<char, 80> line;
            int32_t status = 0;
            for (int pass = 0; pass < 2; ++pass) {
                line.fill(' ');
                shell::GMFEDLC(shell::kConsole, line, status);
            }
            recalled.assign(line.data(), line.size());
            recalled.erase(recalled.find_last_not_of(' ') + 1);
        });
    EXPECT_EQ(shown, std::set<int>{113});
    EXPECT_EQ(recalled, "FIRST LINE");
    EXPECT_TRUE(none_missing());
}

} // namespace
} // namespace korvid::menus::test
