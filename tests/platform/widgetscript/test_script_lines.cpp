// The KORVID_INPUT lines of a widget program: the shell's lines and the widget forms.
#include "platform/widgetscript/script_lines.hpp"

#include <gtest/gtest.h>

using namespace korvid::widgetscript;

TEST(ScriptLines, KeysClicksMenusAndDialogs) {
    std::vector<std::string> errors;
    const auto steps = parseScript("# comment\n"
                                   "line ab \n"
                                   "key F12\n"
                                   "KEY ctrl+shift+f12\n"
                                   "key alt+1\n"
                                   "key ctrl+kp3\n"
                                   "key +\n"
                                   "click sTextColor3 right ctrl\n"
                                   "click lview 10 20 double\n"
                                   "click 20 5 6\n"
                                   "menu File / Save &As...\n"
                                   "dialog press ButOK\n",
                                   errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(steps.size(), 11u);
    // "line": the text as written after one blank, trailing blank included, then Enter.
    ASSERT_EQ(steps[0].keys.size(), 4u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].keys[2].ch, ' ');
    EXPECT_EQ(steps[0].keys[3].name, "ENTER");
    EXPECT_EQ(steps[1].keys[0].name, "F12");
    EXPECT_EQ(steps[2].keys[0].name, "F12");
    EXPECT_EQ(steps[2].keys[0].mods, Ctrl | Shift);
    EXPECT_EQ(steps[3].keys[0].ch, '1');
    EXPECT_EQ(steps[3].keys[0].mods, Alt);
    EXPECT_EQ(steps[4].keys[0].ch, '3');
    EXPECT_EQ(steps[4].keys[0].mods, Ctrl | Keypad);
    EXPECT_EQ(steps[5].keys[0].ch, '+');
    EXPECT_EQ(steps[6].kind, ScriptStep::Click);
    EXPECT_EQ(steps[6].target, "sTextColor3");
    EXPECT_EQ(steps[6].button, 2);
    EXPECT_EQ(steps[6].mods, Ctrl);
    EXPECT_EQ(steps[6].x, -1);
    EXPECT_EQ(steps[7].x, 10);
    EXPECT_EQ(steps[7].y, 20);
    EXPECT_TRUE(steps[7].twice);
    EXPECT_EQ(steps[8].kind, ScriptStep::NumberedClick);
    EXPECT_EQ(steps[9].menu, "File");
    EXPECT_EQ(steps[9].item, "Save &As...");
    EXPECT_EQ(steps[10].answers, "press ButOK");
}

TEST(ScriptLines, MalformedLinesAreReportedWithTheirNumbers) {
    std::vector<std::string> errors;
    const auto steps = parseScript("key ctrl+nokey\nclick\nbogus 1\nkey HOME\n", errors);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].keys[0].name, "HOME");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("line 1: unknown key", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("line 2: ", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("line 3: unknown input", 0), 0u) << errors[2];
}

TEST(ScriptLines, NamedAnswers) {
    struct Case {
        const char* text;
        NamedAnswer::Kind kind;
        const char* name;
        const char* value;
        int row, column;
    };
    const Case cases[] = {
        {"EditLeft=40", NamedAnswer::Set, "EditLeft", "40", -1, -1},
        {"  EditPrefix = \" hlp_ \" ", NamedAnswer::Set, "EditPrefix", " hlp_ ", -1, -1},
        {"check CBoxOnTop=1", NamedAnswer::Check, "CBoxOnTop", "1", -1, -1},
        {"select pagec=Help &window", NamedAnswer::Select, "pagec", "Help &window", -1, -1},
        {"sGrid[2,3]=Intro", NamedAnswer::Set, "sGrid", "Intro", 2, 3},
        {"press Set As Default", NamedAnswer::Press, "Set As Default", "", -1, -1},
        {"Esc", NamedAnswer::Esc, "", "", -1, -1},
        {"enter", NamedAnswer::Enter, "", "", -1, -1},
        {"memo1=\"a;b \"\"c\"\"\"", NamedAnswer::Set, "memo1", "a;b \"c\"", -1, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const auto a = parseAnswers(c.text, errors);
        ASSERT_EQ(a.size(), 1u) << c.text;
        EXPECT_TRUE(errors.empty()) << c.text;
        EXPECT_EQ(a[0].kind, c.kind) << c.text;
        EXPECT_EQ(a[0].name, c.name) << c.text;
        EXPECT_EQ(a[0].value, c.value) << c.text;
        EXPECT_EQ(a[0].row, c.row) << c.text;
        EXPECT_EQ(a[0].column, c.column) << c.text;
    }
    std::vector<std::string> errors;
    const auto a = parseAnswers("check X=2; sGrid[1]=a; =b; press; EditTop=7; esc now", errors);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].name, "EditTop");
    EXPECT_EQ(errors.size(), 5u);
}

TEST(ScriptLines, CaptionsCompareWithoutMarksCaseAndShortcut) {
    EXPECT_TRUE(sameCaption("Save &As...", "save as..."));
    EXPECT_TRUE(sameCaption("&Open...\tCtrl+O", " Open... "));
    EXPECT_TRUE(sameCaption("Tom && Jerry", "tom && jerry"));
    EXPECT_TRUE(sameCaption("Front &Page", "front &page"));
    EXPECT_FALSE(sameCaption("&Save", "Save As..."));
}
