// The Convert action over whole texts: line splitting, continued comments, limits.
#include "ascii_text.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid::tintora;
using tintora_test::A;
using tintora_test::T;

namespace {

struct TextCase {
    const char* name;
    std::string text;
    bool addBraces;
    std::string result;
};

} // namespace

TEST(ConvertAction, TextsLineByLine) {
    const std::vector<TextCase> cases = {
        {"empty text", "", true, ""},
        {"one line without line break", "Dim a", false, "<color=10>Dim</color> a\r\n"},
        {"comment goes on into the next line", "' first _\r\nsecond\r\nDim x", false,
         "<color=7>' first _</color>\r\n<color=7>second</color>\r\n<color=10>Dim</color> x\r\n"},
        {"an empty line does not end a continued comment", "x ' a _\r\n\r\nb _\r\nc\r\nd", false,
         "x <color=7>' a _</color>\r\n\r\n<color=7>b _</color>\r\n<color=7>c</color>\r\nd\r\n"},
        {"trailing blanks after the underscore are trimmed first", "' a _  \r\nb", false,
         "<color=7>' a _</color>\r\n<color=7>b</color>\r\n"},
        {"underscore without comment continues nothing", "x = 1 + _\r\nDim y", false,
         "x = 1 + _\r\n<color=10>Dim</color> y\r\n"},
        {"first line trimmed, later lines keep their indentation", "  Dim a  \r\n    Dim b  \r\n",
         false, "<color=10>Dim</color> a\r\n    <color=10>Dim</color> b\r\n\r\n"},
        {"text that begins with a line break", "\r\nDim x", false,
         "\r\n<color=10>Dim</color> x\r\n"},
        {"lone CR and LF stay inside their line", "a\rb\nc\r\nd", false, "a\rb\nc\r\nd\r\n"},
        {"a line feed that begins a line is dropped", "\nDim x", false,
         "<color=10>Dim</color> x\r\n"},
        {"braces with the option on", "Sub A()\r\n  s = \"{\\}\" ' {x}", true,
         "<color=10>Sub</color> A()\r\n  s = \"\\{\\\\\\}\" <color=7>' \\{x\\}</color>\r\n"},
        {"braces with the option off", "Sub A()\r\n  s = \"{\\}\" ' {x}", false,
         "<color=10>Sub</color> A()\r\n  s = \"{\\}\" <color=7>' {x}</color>\r\n"},
    };
    for (const TextCase& c : cases) {
        SourceColourer col;
        ConvertOutcome out = col.Convert(T(c.text), c.addBraces);
        EXPECT_EQ(out.status, ConvertStatus::Converted) << c.name;
        EXPECT_EQ(A(out.result), c.result) << c.name;
    }
}

TEST(ConvertAction, EachRunStartsWithoutContinuedComment) {
    SourceColourer col;
    EXPECT_EQ(A(col.Convert(T("' a _"), false).result), "<color=7>' a _</color>\r\n");
    EXPECT_TRUE(col.bContinuedComment);
    EXPECT_EQ(A(col.Convert(T("Dim x"), false).result), "<color=10>Dim</color> x\r\n");
}

TEST(ConvertAction, LongTextsUpToTheLimitAndNoFurther) {
    SourceColourer col;
    // 32767 characters: many short lines, the worst case for the split.
    std::string lines;
    while (lines.size() + 2 <= static_cast<size_t>(kMaxPosition)) lines += "\r\n";
    lines += "x";
    ASSERT_EQ(lines.size(), static_cast<size_t>(kMaxPosition));
    ConvertOutcome many = col.Convert(T(lines), true);
    ASSERT_EQ(many.status, ConvertStatus::Converted);
    EXPECT_EQ(A(many.result), std::string(lines) + "\r\n");

    ConvertOutcome tooLong = col.Convert(T(std::string(kMaxPosition + 1, 'x')), false);
    EXPECT_EQ(tooLong.status, ConvertStatus::TextTooLong);
    EXPECT_TRUE(tooLong.result.empty());
}

// A line whose positions would pass 16 bits shows its error box ("Error 6", "Overflow"),
// contributes an empty line, and the conversion goes on with the next line; the continued
// comment keeps the state the failed line had reached.
TEST(ConvertAction, ALineThatOverflowsGivesAnEmptyLineAndTheOthersConvert) {
    struct Bad {
        const char* name;
        std::string line;
        bool addBraces;
    };
    const Bad bads[] = {
        {"keyword tags push the line past the limit", "Dim " + std::string(32750, 'x'), false},
        {"backslashes push the line past the limit", std::string(16384, '{'), true},
        {"a comment with braces", "' " + std::string(16378, '}'), true},
    };
    // The lines around the failing one, each with what it converts to.
    const std::vector<std::pair<std::string, std::string>> others = {{"If", "<color=10>If</color>"},
                                                                     {"b", "b"}};
    for (const Bad& bad : bads)
        for (size_t at = 0; at <= others.size(); ++at) {
            std::vector<std::string> source, expected;
            for (size_t i = 0; i < others.size(); ++i) {
                if (i == at) {
                    source.push_back(bad.line);
                    expected.push_back("");
                }
                source.push_back(others[i].first);
                expected.push_back(others[i].second);
            }
            if (at == others.size()) {
                source.push_back(bad.line);
                expected.push_back("");
            }
            std::string text, result;
            for (size_t i = 0; i < source.size(); ++i) {
                text += (i ? "\r\n" : "") + source[i];
                result += expected[i] + "\r\n";
            }
            ASSERT_LE(text.size(), size_t(kMaxPosition)) << bad.name;
            SourceColourer col;
            std::vector<int32_t> reported;
            col.reportFailure = [&](const Failure& f) {
                reported.push_back(f.number);
                EXPECT_EQ(A(f.description), "Overflow");
            };
            const ConvertOutcome out = col.Convert(T(text), bad.addBraces);
            EXPECT_EQ(out.status, ConvertStatus::Converted) << bad.name << " at " << at;
            EXPECT_EQ(A(out.result), result) << bad.name << " at " << at;
            EXPECT_EQ(reported, std::vector<int32_t>{6}) << bad.name << " at " << at;
            // 40 characters shorter, the same line converts whole: only its length failed.
            const std::string shorter = bad.line.substr(0, bad.line.size() - 40);
            col.reportFailure = [&](const Failure&) { ADD_FAILURE() << bad.name; };
            EXPECT_GT(col.Convert(T(shorter), bad.addBraces).result.size(), shorter.size());
        }
    SourceColourer col;
    int reported = 0;
    col.reportFailure = [&](const Failure&) { ++reported; };
    EXPECT_EQ(A(col.Convert(T("Dim " + std::string(32750, 'x') + "\r\nDim y"), false).result),
              "\r\n<color=10>Dim</color> y\r\n");
    EXPECT_EQ(reported, 1);
    // A comment that goes on makes the failing line a comment too; that line does not end with
    // "_", so the comment ends there and the next line is source again.
    EXPECT_EQ(A(col.Convert(T("' a _\r\n" + std::string(16380, '{') + "\r\nDim y"), true).result),
              "<color=7>' a _</color>\r\n\r\n<color=10>Dim</color> y\r\n");
    EXPECT_FALSE(col.bContinuedComment);
    EXPECT_EQ(reported, 2);
}
