// Formatting commands on selected text: hex codes, backslashes, change case, remove formatting.
#include "help-authoring/text_commands.hpp"

#include <gtest/gtest.h>

using namespace korvid::quendel;

// Checks the editor's commands on selected text: hex codes, backslashes, letter case and removal
// of formatting. Texts are single-byte, so letters above 127 appear as \x escapes.
TEST(TextCommands, HexCodesBothWays) {
    bool changed;
    EXPECT_EQ(convertToHexCodes("A\r\n\t\xE9", false, changed), "\\'41\r\n\t\\'E9");
    EXPECT_EQ(convertToHexCodes("\\'41\\'e9", true, changed), "A\xE9");
    EXPECT_EQ(convertToHexCodes("4 1x4", true, changed), "A\x04"); // digits pair across dropped ones
    EXPECT_EQ(convertToHexCodes("41 5x", true, changed), "A");     // a single digit before non-digits goes
    EXPECT_EQ(convertToHexCodes("\\'", true, changed), "\\'");
    EXPECT_FALSE(changed);
}

TEST(TextCommands, AddBackslashesKeepsTheEditorsCodes) {
    // Bare braces and the unknown \c get a backslash, while known codes, their groups and hex
    // codes stay.
    const std::string in = "a{b}\\c \\par\\ql x {\\uldb h}{\\v !ExecFile(p,,9,)} \\'41";
    const std::string out = addBackslashes(in);
    EXPECT_EQ(out, "a\\{b\\}\\\\c \\par\\ql x {\\uldb h}{\\v !ExecFile(p,,9,)} \\'41");
    EXPECT_EQ(addBackslashes(out), out); // running it twice changes nothing more
}

TEST(TextCommands, ChangeCaseCycles) {
    EXPECT_EQ(changeCase("Mixed Text"), "mixed text");
    EXPECT_EQ(changeCase("mixed text"), "MIXED TEXT");
    // Capitals also follow "(" and "/", not just blanks.
    EXPECT_EQ(changeCase("MIXED TEXT(ONE)/TWO"), "Mixed Text(One)/Two");
    EXPECT_EQ(changeCase("123"), "123");
    EXPECT_EQ(changeCase("\xC9T\xC9"), "\xC9t\xE9");
}

TEST(TextCommands, RemoveFormattingCountsTheStyleTags) {
    int n = 0;
    EXPECT_EQ(removeFormatting("<B>x</b> <color=5bi>c</color> <com>k</com> <jump=a>j</jump> <nbsp>", n),
              "x c k <jump=a>j</jump> <nbsp>");
    // Six tags go but the count is 5, so it is not simply the number of tags removed.
    EXPECT_EQ(n, 5);
    EXPECT_EQ(removeFormatting("<color=17>x", n), "<color=17>x");
    // The count is set anew by each call, not added to the earlier 5.
    EXPECT_EQ(n, 0);
}
