// The console line editor: typing and its end keys, history, step files, menu commands.
#include "core/model_area.hpp"
#include "shell/history_dialog.hpp"
#include "window_session.hpp"

#include <gtest/gtest.h>

using namespace korvid::shell;
using namespace korvid::shell::test;

namespace {

// What one edit leaves behind. In these tests status is 0 for a line taken by Enter, a menu
// command or a recall, -1 for Esc, and otherwise the code that ended the edit, such as 272 for the
// Up key.
struct Edit {
    std::string line; // without trailing blanks
    int32_t status = 0;
};

// Runs one edit into a field of n characters. The '#' fill makes columns the editor leaves
// unblanked show up in the returned line.
Edit edit(size_t n, int unit = kConsole) {
    std::string buf(n, '#');
    Edit e;
    GMFEDLC(unit, std::span<char>(buf.data(), n), e.status);
    EXPECT_EQ(buf.size(), n);
    // For a field of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
    // comes out empty.
    e.line = buf.substr(0, buf.find_last_not_of(' ') + 1);
    return e;
}

// The console's last line that holds text.
std::string last_console_line() {
    std::vector<std::string> lines = ws::window_text(kConsole);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines.empty() ? std::string() : lines.back();
}

// The command has to be in the menu before an edit reaches the script's "menu Test/Run". MenuDone
// is raised last, after the text is written, because it is the flag that ends the waiting edit.
void add_menu_item() {
    const int m = ws::menu_append("Test");
    ws::menu_append_item(m, "Run", [](bool) {
        shell_flags().MenuInterrupt = true;
        ws::write_text(kConsole, " > MENU interrupt");
        shell_flags().MenuDone = true;
    });
}

} // namespace

TEST(LineEditor, TypingAndTheKeysThatEndALine) {
    struct Case {
        const char* script;
        // The field length decides when typing overflows: with 3, the fourth key 'w' is one too
        // many, and the status expected after Enter is 'z', the last character that fitted.
        size_t n;
        const char* line;
        int32_t status;
        // A line of one character is not expected in the history, even when Enter ends it: "a"
        // leaves it empty, while "ok" and "xy" are recorded. A line left by Esc or a function key
        // is not recorded either.
        bool recorded;
        const char* shown; // the console line after the edit (null: a refusal said there)
    };
    const Case cases[] = {
        {"line abc\n", 200, "abc", 0, true, "abc"},
        {"line a\n", 200, "a", 0, false, "a"},
        {"key a\nkey b\nkey c\nkey ESC\n", 200, "abc", -1, false, "abc"},
        // A full line waits for its end key: Enter takes it; a character typed beyond it makes
        // the line refused (said) and blank, with a status that takes nothing, unless it is
        // erased.
        {"key x\nkey y\nkey z\nkey ENTER\n", 3, "xyz", 0, true, "xyz"},
        {"key x\nkey y\nkey z\nkey w\nkey ENTER\n", 3, "", 'z', false, nullptr},
        {"key x\nkey y\nkey z\nkey w\nkey BACKSPACE\nkey ENTER\n", 3, "xyz", 0, true, "xyz"},
        {"key {\nkey |\nkey }\nkey ~\nline ok\n", 20, "ok", 0, true, "ok"},
        {"key a\nkey UP\n", 20, "a", 272, false, "a"},
        {"key F1\n", 20, "", 259, false, ""},
        {"key a\nkey b\nkey BACKSPACE\nkey ENTER\n", 20, "a", 0, false, "a"},
        {"key BACKSPACE\nline xy\n", 20, "xy", 0, true, "xy"},
        {"", 20, "", -1, false, ""}, // no input can come: Esc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        run_session(c.script, [&] {
            const Edit e = edit(c.n);
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.status, c.status);
            // The count can be 0 or 1 because every case runs in a session of its own, which has
            // to start with an empty history.
            EXPECT_EQ(edit_history().size(), c.recorded ? 1u : 0u);
            EXPECT_EQ(last_line_too_long(), c.shown == nullptr);
            if (c.shown) EXPECT_EQ(last_console_line(), c.shown);
        });
    }
}

TEST(LineEditor, HistoryKeepsFiftyLinesAndTabRecallsThem) {
    std::string script;
    // One line more than the history holds, so L1 drops out and L2 to L51 remain. The dialog then
    // lists L51 first, and selection 2 is L50.
    for (int i = 1; i <= 51; ++i) script += "line L" + std::to_string(i) + "\n";
    // Dialog 113 lists the newest line first: the second newest, taken as Enter.
    script += "key TAB\ndialog select 1438=2; press 1\n";
    script += "key x\nkey TAB\ndialog esc\nline yz\n";    // closed: the edit goes on with x
    script += "key TAB\ndialog 1438=NEW TEXT; press 1\n"; // a line typed into the dialog
    // By now the newest lines are NEW TEXT, xyz and L50, the last recorded again by its recall, so
    // selection 3 is L50 before its text is changed.
    script += "key TAB\ndialog select 1438=3; 1438=L50 changed; enter\n"; // picked, edited
    run_session(script, [] {
        // Tab needs the dialog registered before the edits that press it.
        register_history_dialog();
        for (int i = 1; i <= 51; ++i) edit(200);
        ASSERT_EQ(edit_history().size(), 50u);
        EXPECT_EQ(edit_history().front(), "L2");
        EXPECT_EQ(edit_history().back(), "L51");
        Edit e = edit(200);
        EXPECT_EQ(e.line, "L50");
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(edit_history().back(), "L50") << "a recalled line is recorded again";
        e = edit(200);
        EXPECT_EQ(e.line, "xyz");
        e = edit(200);
        EXPECT_EQ(e.line, "NEW TEXT");
        e = edit(200);
        EXPECT_EQ(e.line, "L50 changed");
        EXPECT_EQ(last_console_line(), "L50 changed");
        // A line obtained elsewhere is only offered to the history, under the status given.
        std::string given = "R*";
        int32_t status = 0;
        GMFEDLC(0, std::span<char>(given.data(), given.size()), status);
        EXPECT_EQ(edit_history().back(), "R*");
        // "no" is long enough to be recorded, so it is the status passed in that keeps it out. On
        // unit 0 the status is an input as well.
        status = -1;
        given = "no";
        GMFEDLC(0, std::span<char>(given.data(), given.size()), status);
        EXPECT_EQ(edit_history().back(), "R*");
    });
}

TEST(LineEditor, StepFileIsSteppedWithF4ToF7) {
    TempFolder folder;
    write_file("STEPS.HLP", ":title of the steps\nStep one\nStep two\nStep three\n");
    // With nothing but ':' lines there is no step to show, so each F5 must answer with the repeat
    // message instead of searching on without end.
    write_file("COLONS.HLP", ":a\n:b\n");
    std::vector<std::string> shown;
    run_session("key F5\nkey F4\nline steps\nkey F5\nkey F5\nkey F7\nkey F5\nkey F5\nkey F5\n"
                "key F5\nkey F6\nline done\n"
                "key F4\nline colons\nkey F5\nkey F5\nkey ENTER\n"
                "key F4\nline missing\nkey ENTER\n",
                [&] {
                    set_step_text_display([&](std::string_view t) { shown.emplace_back(t); });
                    korvid::core::ItemText.set("before", 1);
                    // F4 to F7 do not end the edit, so this one call takes every key up to "line
                    // done". F7 goes from step two back to step one, and F6 shows the current step
                    // again.
                    const Edit e = edit(200);
                    EXPECT_EQ(e.line, "done");
                    // The extension is added to the name as typed, and the lower-case name still
                    // opens STEPS.HLP.
                    EXPECT_EQ(korvid::core::ItemText.trimmed(1), "steps.HLP");
                    EXPECT_TRUE(shell_flags().StepTextShown); // the last F5 found a step
                    const std::vector<std::string> want = {
                        "Open help file F4", "F5-next step, F6-current step, F7-previous step.",
                        "Step one",          "Step two",
                        "Step one",          "Step two",
                        "Step three",        "Repeat from the first step",
                        "Step one",          "Step one"};
                    EXPECT_EQ(shown, want);
                    EXPECT_NE(window_lines(kConsole).find(" Files *.HLP: COLONS.HLP STEPS.HLP"),
                              std::string::npos);

                    shown.clear();
                    edit(200);
                    EXPECT_EQ(shown,
                              (std::vector<std::string>{
                                  "F5-next step, F6-current step, F7-previous step.",
                                  "Repeat from the first step", "Repeat from the first step"}));
                    // A file that does not exist opens nothing.
                    edit(200);
                    EXPECT_FALSE(shell_flags().StepTextShown);
                    EXPECT_FALSE(korvid::fio::is_open(kUnitStepFile));
                    // The display function holds a reference to shown, a local of this test, so it
                    // is removed before that variable goes away.
                    set_step_text_display({});
                });
}

TEST(LineEditor, SessionViewLeavesTheSessionFileReadyForAppending) {
    TempFolder folder;
    write_file("TEST.SES", "C* Opening TEST\nNDLIST\n");
    run_session("key F3\nline next\n", [] {
        ASSERT_TRUE(korvid::fio::open_text(1, "TEST.SES", korvid::fio::Status::Old).ok());
        std::string l;
        while (korvid::fio::read_line(1, l).ok()) {
        }
        // The loop above read until it met the end of the file. Stepping back leaves the unit
        // where the next write follows NDLIST, the position that the view opened by F3 must
        // restore.
        korvid::fio::backspace(1);
        korvid::core::ProblemName.set("TEST");
        EXPECT_EQ(edit(200).line, "next");
        korvid::fio::write_line(1, "NEXT");
        // Closing comes before the file is read back below, so that the appended line is there.
        korvid::fio::close_unit(1);
    });
    EXPECT_EQ(read_file("TEST.SES"), "C* Opening TEST\nNDLIST\nNEXT\n");
}

TEST(LineEditor, MenuCommandEndsTheEditAndTheCommandLineResumes) {
    run_session("key a\nkey b\nmenu Test/Run\n", [] {
        add_menu_item();
        const Edit e = edit(200);
        EXPECT_EQ(e.line, "ab");
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(edit_history().back(), "ab") << "what was typed is still offered";
        EXPECT_EQ(last_console_line(), "ab > MENU interrupt") << "the edited line is not ended";
    });
    run_session("key a\nmenu Test/Run\nline NDLIST\n", [] {
        add_menu_item();
        std::string line(200, ' ');
        // A start value that no successful read leaves, so the 0 below must have been set by the
        // call.
        int32_t status = 5;
        korvid::core::MacroActive = 0;
        EXPECT_TRUE(read_command_line(std::span<char>(line.data(), line.size()), status));
        EXPECT_EQ(status, 0);
        // The blank in the seventh column shows that the line ends there, and that the half-typed
        // "a" was not kept in front of it.
        EXPECT_EQ(line.substr(0, 7), "NDLIST ");
        EXPECT_FALSE(shell_flags().MenuInterrupt);
        // The prompt and "a" stay on the first line with the interrupt text, and the new prompt
        // starts a line of its own.
        EXPECT_EQ(window_lines(kConsole), " >a > MENU interrupt\n commands resumed>NDLIST\n\n");
    });
}

// A menu command run while the editor waits sees what F2 put into window 39.
TEST(LineEditor, VariableListIsShownWithItsSeparators) {
    std::vector<std::string> shown;
    run_session("key F2\nmenu Test/Run\n", [&] {
        const int m = ws::menu_append("Test");
        ws::menu_append_item(m, "Run", [&](bool) {
            // The text is copied while the edit still waits, since the window is closed by the
            // time the edit returns.
            shown = ws::window_text(kSearchWindow);
            // MenuDone alone ends the edit with status 0; MenuInterrupt is not needed for that.
            shell_flags().MenuDone = true;
        });
        EXPECT_EQ(edit(200).status, 0);
        EXPECT_FALSE(ws::window_open(kSearchWindow));
    });
    // Stops the test here if too few lines were captured, before shown[0] and shown[2] are read.
    ASSERT_GT(shown.size(), 10u);
    EXPECT_EQ(shown[0], "Variables and functions of expressions (F2)");
    EXPECT_EQ(shown[2], std::string(56, '-'));
    for (const std::string& l : shown) EXPECT_LE(l.size(), 56u);
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](const std::string& l) { return l.find("TIME") == 0; }),
              shown.end());
}
