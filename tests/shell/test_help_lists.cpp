// Command descriptions, dictionary-entry lines, word descriptions and problem-type pictures.
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "shell/help_lists.hpp"
#include "shell_windows_fixture.hpp"

#include "platform/fio/file_lookup.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace korvid::shell;
using namespace korvid::shell::test;

namespace {

// Takes the length from the span, because these fields are filled with blanks and have no closing
// null.
std::string text(const std::span<char> s) { return std::string(s.data(), s.size()); }

// Gives the text at exactly n characters, blank-filled as the help routines leave their fields; a
// longer text would be cut.
std::string padded(std::string_view s, size_t n) {
    std::string t(s);
    t.resize(n, ' ');
    return t;
}

} // namespace

TEST(HelpLists, CommandDescriptionIsTheFirstRowWhoseNameOccurs) {
    const struct {
        const char* command;
        const char* description;
    } cases[] = {
        {"ERMSF", "Change EG,RC,MP on a surface"},
        {"MCR2", "mesh curves by PIPE+Heat Exhanger"}, // row 121 comes before MCR
        {"TCINPUT", "input TC point from keyboard"},   // a name inside the command counts
        {" ,SOLVE,THERMA", "run ELEC,FLOW,THER,CONC,STRESS"},
        {"IF", "IF relation THEN [block]"},
    };
    for (const auto& c : cases) {
        std::array<char, 35> d;
        // The x filling and the count of -1 show that COMHELP writes the whole field, blanks
        // behind the text included, and sets the count itself.
        d.fill('x');
        int32_t n = -1;
        COMHELP(c.command, d, n);
        EXPECT_EQ(n, 35) << c.command;
        EXPECT_EQ(text(d), padded(c.description, 35)) << c.command;
    }
    // A shorter field takes the first characters; no row leaves the field as it was.
    std::array<char, 10> short_field;
    int32_t n = 0;
    COMHELP("ERMSF", short_field, n);
    // The field holds ten characters, so "Change EG,RC,MP on a surface" stops after the first
    // comma.
    EXPECT_EQ(text(short_field), "Change EG,");
    std::array<char, 35> d;
    d.fill('x');
    COMHELP("XYZ", d, n);
    // The count is 35 or so only after a match; 0 is the sign of no row, and the x filling must
    // survive.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(text(d), std::string(35, 'x'));
    // The search is case-sensitive.
    COMHELP("solve", d, n);
    EXPECT_EQ(n, 0);
}

TEST(HelpLists, DictionaryEntryLinesAndWords) {
    // The entry numbers below hold for the dictionary as it stands after a reset, so this must
    // come first.
    korvid::core::reset_dictionary();
    std::array<char, 20> line;
    int32_t word = -1;
    VARHELP(269, line, word);
    EXPECT_EQ(text(line), padded("MIN      funct.  ", 20));
    EXPECT_EQ(word, 0);
    VARHELP(43, line, word);
    EXPECT_EQ(text(line), padded("I        int     ", 20));
    EXPECT_EQ(word, 49);
    line.fill('q');
    VARHELP(292, line, word); // beyond the names in use right after a reset
    EXPECT_EQ(text(line), std::string(20, 'q'));
    // The word was 49 from the call before, so 0 shows that VARHELP resets it even when it leaves
    // the line alone.
    EXPECT_EQ(word, 0);
    VARHELP(0, line, word);
    EXPECT_EQ(text(line), std::string(20, 'q'));
}

TEST(HelpLists, WordDescriptions) {
    std::array<char, 200> line;
    int32_t found = -1;
    KVDHELP(155, line, found);
    EXPECT_EQ(found, 0);
    // Unlike the two routines above, KVDHELP blanks the line when it finds nothing; the array had
    // no set content before this call.
    EXPECT_EQ(text(line), std::string(200, ' '));
    KVDHELP(156, line, found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(text(line), padded("number of finite elements (created by MCR,MSF,...)", 200));
    // Numbers below 1 and the first one past the model area must be answered with 0.
    for (int32_t w : {0, -5, korvid::core::kAreaWords + 1}) {
        KVDHELP(w, line, found);
        EXPECT_EQ(found, 0) << w;
    }
}

TEST(HelpLists, ProblemPicturesAreShippedAndShown) {
    for (int32_t k = 1; k <= 6; ++k) {
        const auto path = korvid::fio::find_existing("FILES/" + std::string(problem_picture(k)));
        ASSERT_TRUE(path) << problem_picture(k);
    }
    EXPECT_TRUE(problem_picture(0).empty());
    EXPECT_TRUE(problem_picture(7).empty());

    run_shell([] {
        open_kvd_windows();
        // These come before the real pictures, since a drawn picture turns the background white
        // and the black check would fail.
        for (int32_t k : {0, 7}) {
            OBR(k); // nothing happens: the picture window keeps its black background
            ws::set_active(kPictureWindow);
            EXPECT_EQ(ws::get_pixel_rgb(5, 5), ws::rgb(0, 0, 0));
        }
        for (int32_t k = 1; k <= 6; ++k) {
            OBR(k);
            EXPECT_EQ(ws::focus(), kPictureWindow);
            // The window is white and the picture is drawn from (50, 10).
            EXPECT_EQ(ws::get_pixel_rgb(5, 5), ws::rgb(255, 255, 255));
            int drawn = 0;
            // Samples every second pixel both ways, 170 rows of 190 points or 32300 in all, so
            // more than 3000 coloured ones means that over nine percent of the area is drawn.
            for (int y = 10; y < 350; y += 2)
                for (int x = 50; x < 430; x += 2) drawn += ws::get_pixel_rgb(x, y) != 0xFFFFFF;
            EXPECT_GT(drawn, 3000) << problem_picture(k);
            save_picture(kPictureWindow, "picture_" + std::to_string(k));
        }
    });
}
