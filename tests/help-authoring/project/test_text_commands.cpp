// Formatting commands on selected text: hex codes, backslashes, change case, remove formatting.
#include "help-authoring/project/project_model.hpp"
#include "help-authoring/project/text_commands.hpp"

#include <gtest/gtest.h>

using namespace korvid::quendel;

TEST(TextCommands, HexCodesBothWays) {
    bool changed;
    EXPECT_EQ(convertToHexCodes("A\r\n\t\xE9", false, changed), "\\'41\r\n\t\\'E9");
    EXPECT_EQ(convertToHexCodes("\\'41\\'e9", true, changed), "A\xE9");
    EXPECT_EQ(convertToHexCodes("4 1x4", true, changed),
              "A\x04"); // digits pair across dropped ones
    EXPECT_EQ(convertToHexCodes("41 5x", true, changed),
              "A"); // a single digit before non-digits goes
    EXPECT_EQ(convertToHexCodes("\\'", true, changed), "\\'");
    EXPECT_FALSE(changed);
}

TEST(TextCommands, AddBackslashesKeepsTheEditorsCodes) {
    const std::string in = "a{b}\\c \\par\\ql x {\\uldb h}{\\v !ExecFile(p,,9,)} \\'41";
    const std::string out = addBackslashes(in);
    EXPECT_EQ(out, "a\\{b\\}\\\\c \\par\\ql x {\\uldb h}{\\v !ExecFile(p,,9,)} \\'41");
    EXPECT_EQ(addBackslashes(out), out); // running it twice changes nothing more
}

TEST(TextCommands, ChangeCaseCycles) {
    EXPECT_EQ(changeCase("Mixed Text"), "mixed text");
    EXPECT_EQ(changeCase("mixed text"), "MIXED TEXT");
    EXPECT_EQ(changeCase("MIXED TEXT(ONE)/TWO"), "Mixed Text(One)/Two");
    EXPECT_EQ(changeCase("123"), "123");
    EXPECT_EQ(changeCase("\xC9T\xC9"), "\xC9t\xE9");
}

TEST(TextCommands, RemoveFormattingCountsTheStyleTags) {
    int n = 0;
    EXPECT_EQ(
        removeFormatting("<B>x</b> <color=5bi>c</color> <com>k</com> <jump=a>j</jump> <nbsp>", n),
        "x c k <jump=a>j</jump> <nbsp>");
    EXPECT_EQ(n, 5);
    EXPECT_EQ(removeFormatting("<color=17>x", n), "<color=17>x");
    EXPECT_EQ(n, 0);
}

TEST(EditorLookups, PageJumpAtCaret) {
    const std::string text = "see <jump=QDX_contents0012>x</jump>";
    int s = 0, n = 0;
    EXPECT_EQ(findPageJumpAtCaret(text, 15, "", s, n), "Jump To Pag&e 12");
    EXPECT_EQ(s, 10);
    EXPECT_EQ(n, 16);
    EXPECT_EQ(findPageJumpAtCaret(text, 2, "", s, n), "");  // caret before the id
    EXPECT_EQ(findPageJumpAtCaret(text, 30, "", s, n), ""); // caret past the id
    EXPECT_EQ(findPageJumpAtCaret("qdx_contents12a4", 3, "", s, n), "");
    EXPECT_EQ(findPageJumpAtCaret("", 0, "QDX_contents0000", s, n), "Jump To Pag&e ");
    EXPECT_EQ(jumpCaptionFromTopicId("QDX_contents0105"), "Jump To Pag&e 105");
}

TEST(EditorLookups, BitmapAtCaretAndKeywords) {
    const std::string text = "a \\{bmct pic.bmp\\} b";
    int f = 0, n = 0;
    ASSERT_TRUE(findBitmapAtCaret(text, 10, f, n));
    EXPECT_EQ(text.substr(size_t(f), size_t(n)), "pic.bmp");
    EXPECT_FALSE(findBitmapAtCaret(text, 1, f, n));
    std::string r;
    EXPECT_TRUE(addToKeywords("", "  word ", r));
    EXPECT_EQ(r, "word");
    EXPECT_TRUE(addToKeywords("a;b", "c", r));
    EXPECT_EQ(r, "a;b;c");
    EXPECT_FALSE(addToKeywords(std::string(250, 'k'), "sixth", r));
    EXPECT_FALSE(addToKeywords("a", "   ", r));
}

TEST(EditorLookups, TargetsOfAllPages) {
    HelpProject p;
    p.pages[0].text = "<target>One</target> x <TARGET>two</target>";
    p.createPage();
    p.pages[1].text = "</target><target>skipped</target>"; // closer first: the page gives nothing
    p.createPage();
    p.pages[2].text = "<target></target>";
    auto t = collectTargets(p);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].name, "One");
    EXPECT_EQ(t[1].name, "two");
    EXPECT_EQ(t[2].page, 2);
    EXPECT_EQ(t[2].name, "");
    EXPECT_EQ(targetNameProblem("ONE", t), "The word(s) 'ONE' are already being used as a target!");
    EXPECT_EQ(targetNameProblem(std::string(256, 'x'), t),
              "Max 255 characters allowed in a target!");
    EXPECT_EQ(targetNameProblem("fine words", t), "");
}

TEST(ColourButtons, TagsHintsAndStatus) {
    EXPECT_EQ(colourTag(3, true, false, false), "<color=3b>");
    EXPECT_EQ(colourTag(12, true, true, true), "<color=12biu>");
    EXPECT_EQ(colourTag(1, false, false, false), "<color=1>");
    EXPECT_EQ(colourButtonHint(4, "links"), " (4) links ");
    EXPECT_EQ(colourButtonStatus(4, colourButtonHint(4, "links")),
              " Color 4  links  - Right-click to change ");
    EXPECT_EQ(colourButtonStatus(12, colourButtonHint(12, "")),
              " Color 12 - Right-click to change ");
}

// The editor's find, over every character that may stand beside a word: with "whole word" a
// hit counts exactly when both neighbours are a line's end or one of the editor's separators
// (tab, blank and $ % & , . / : ; < = > \ { } ( ) [ ] ! '), searching down or up.
TEST(TextCommands, FindWholeWordsBetweenTheEditorsSeparators) {
    const std::string separators = "\t $%&,./:;<=>\\{}()[]!'";
    std::vector<std::string> sides = {"", "\n"}; // the line's start or end
    for (int c = 1; c < 256; ++c)
        if (c != '\n' && c != '\r') sides.push_back(std::string(1, char(c)));
    auto bounds = [&](const std::string& s) {
        return s.empty() || s == "\n" || separators.find(s) != std::string::npos;
    };
    for (const std::string& before : sides)
        for (const std::string& after : {std::string(""), std::string("."), std::string("s"),
                                         std::string("-"), std::string("\n"), std::string("?")}) {
            // A line break has text beyond it; an empty side is the text's start or end.
            const std::string prefix = before == "\n" ? "x\n" : before;
            const std::string text = prefix + "cat" + (after == "\n" ? "\ny" : after);
            const int at = int(prefix.size());
            const bool whole = bounds(before) && bounds(after);
            EXPECT_EQ(findInPage(text, 0, "cat", true, false, true), whole ? at : -1)
                << "before " << (before.empty() ? -1 : int((unsigned char)before[0])) << ", after '"
                << after << "'";
            EXPECT_EQ(findInPage(text, int(text.size()), "CAT", false, false, true),
                      whole ? at : -1);
            EXPECT_EQ(findInPage(text, 0, "cat", true, false, false), at);
        }
    // Case: without match case both sides compared in upper case, code page letters too.
    EXPECT_EQ(findInPage("a CAT\xC9 b", 0, "cat\xE9", true, false, false), 2);
    EXPECT_EQ(findInPage("a CAT\xC9 b", 0, "cat\xE9", true, true, false), -1);
    // Forward from the caret, backward up to it, never across a line break, never round.
    const std::string text = "cat one\ncat two\nca\nt";
    EXPECT_EQ(findInPage(text, 1, "cat", true, true, false), 8);
    EXPECT_EQ(findInPage(text, 11, "cat", true, true, false), -1);
    EXPECT_EQ(findInPage(text, 10, "cat", false, true, false), 0);
    EXPECT_EQ(findInPage(text, 11, "cat", false, true, false), 8);
    EXPECT_EQ(findInPage(text, 0, "", true, true, false), -1);
    EXPECT_EQ(findInPage(text, 0, "a\nt", true, true, false), -1);
}
