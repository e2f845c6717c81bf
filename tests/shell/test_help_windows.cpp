// The command overview, the first lines of a file, file lists, open units and file existence.
#include "core/model_area.hpp"
#include "shell/help_windows.hpp"
#include "shell_windows_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace korvid::shell;
using namespace korvid::shell::test;
namespace core = korvid::core;

namespace {

// Pixels of a palette colour in a rectangle of a window (corners included).
int pixels_of(int unit, int colour, int x1, int y1, int x2, int y2) {
    // Both the active window and the viewport stay changed on return. Code that checks
    // ws::active() or ws::text_color() has to do so before it counts pixels.
    ws::set_active(unit);
    ws::WindowConfig c;
    ws::get_window_config(unit, c);
    ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += ws::get_pixel_rgb(x, y) == ws::palette_rgb(colour);
    // Both ends of each range count. Text rows here are 12 pixels high, so y 18 to 29 covers one
    // row exactly and y 18 to 30 would touch the next.
    return n;
}

// Reopens a window of the table with another drawing-surface height.
void reopen_with_height(int unit, int height) {
    // The row is a reference into the table, so the new height is in place when open_table_window,
    // which is given nothing but the unit, looks it up.
    WindowRow& r = window_table().row(unit);
    r.pixel_height = height;
    // The row count has to follow the height. The division drops a remainder: with a font 12
    // pixels high, 480 gives 40 rows and 420 gives 35.
    r.text_rows = height / r.font_height;
    open_table_window(unit);
}

std::string numbered_lines(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "line " + std::to_string(i) + "\n";
    return t;
}

} // namespace

TEST(CommandOverview, SectionsAndTheExternalCommands) {
    core::clear_area();
    for (bool externals : {false, true}) {
        if (externals) {
            // The count matches the two names set below at positions 1 and 2. The names are set in
            // the second pass, after the run that expects no externals.
            core::NEXTCMD = 2;
            core::EXTKEY.set("MESH", 1);
            core::EXTKEY.set("OPTI", 2);
        }
        std::vector<std::string> lines;
        int active = 0;
        run_shell([&] {
            open_kvd_windows();
            HELP();
            lines = lines_of(kMessages);
            // Taken before save_picture, so that the picture helper can't affect the window being
            // checked.
            active = ws::active();
            if (externals) save_picture(kMessages, "help_overview");
        });
        ASSERT_EQ(lines.size(), externals ? 45u : 44u);
        EXPECT_EQ(lines[0], " AVAILABLE COMMANDS: ");
        EXPECT_EQ(lines[1], " NEW(clear database) F or M(interpret session file as a batch or "
                            "macro) Q(quit program) UNDO(return back) RECORD(macro) ENDREC");
        // The externals line pushes the rest down by one. FUNCTIONS is therefore at index 20 + 21
        // = 41 of 44 lines, or 42 of 45, with two lines after it in both cases.
        const size_t after = externals ? 21 : 20;
        if (externals) {
            EXPECT_EQ(lines[20], " Externals: MESH OPTI");
        }
        EXPECT_EQ(lines[after], " SYSTEM VARIABLES (use VARL,or LOC Variable for details)");
        EXPECT_EQ(lines[after + 1], " auxilliary variables: A,B,...,Z");
        EXPECT_EQ(lines[after + 21], " FUNCTIONS: ");
        EXPECT_EQ(lines.back(),
                  " DOF(dof,zone,x,y,z), EPA(param,x,y,z),  CVT(i,time), XVT(i,time), YVT(i,time)");
        EXPECT_EQ(active, kConsole);
    }
    // The model words are global; without this the two external commands would still be set for
    // the tests that follow.
    core::clear_area();
}

TEST(FileBeginning, NumberedLinesInThePictureWindowAndTheFileRewound) {
    ScratchFolder folder("showbeg");
    folder.write("x.txt", numbered_lines(3));
    folder.write("long.txt", numbered_lines(100));
    folder.write("empty.txt", "");
    run_shell([&] {
        open_kvd_windows();
        reopen_with_height(kPictureWindow, 480);
        bind_window(kPictureWindow);

        ASSERT_TRUE(fio::open_text(4, "x.txt", fio::Status::Old).ok());
        SHOWBEG(4);
        // The title is the one line that arrives as text, with the file name padded to 12 columns.
        // The numbered lines are checked by their pixels instead.
        EXPECT_EQ(lines_of(kPictureWindow),
                  std::vector<std::string>{" This is beginning of [x.txt       ] unit= 4"});
        // Line numbers in aqua at y 18, 30 and 42; nothing below the third line.
        for (int y : {18, 30, 42}) EXPECT_GT(pixels_of(kPictureWindow, 11, 0, y, 22, y + 11), 5);
        EXPECT_EQ(pixels_of(kPictureWindow, 11, 0, 54, 22, 479), 0);
        std::string line;
        ASSERT_TRUE(fio::read_line(4, line).ok());
        EXPECT_EQ(line, "line 1");

        ASSERT_TRUE(fio::open_text(4, "long.txt", fio::Status::Old).ok());
        SHOWBEG(4);
        EXPECT_GT(pixels_of(kPictureWindow, 11, 0, 12 * 38 + 6, 22, 12 * 38 + 17), 5); // line 38
        EXPECT_EQ(pixels_of(kPictureWindow, 11, 0, 12 * 39 + 6, 22, 479), 0);
        save_picture(kPictureWindow, "file_beginning");

        ASSERT_TRUE(fio::open_text(4, "empty.txt", fio::Status::Old).ok());
        // Drops the text of the earlier calls, so the last line can come only from the call on the
        // empty file.
        sinks()[kPictureWindow]->forget();
        SHOWBEG(4);
        EXPECT_EQ(lines_of(kPictureWindow).back(), " EMPTY FILE");
        (void)fio::close_unit(4);
    });
}

TEST(FileLists, NamesCollectedSortedAndShownInColumns) {
    ScratchFolder folder("filelists");
    // Thirty names, model101 to model130: enough to fill one column of 27 and put 3 in a second.
    for (int i = 1; i <= 30; ++i) folder.write("model" + std::to_string(100 + i) + ".geo", "");
    folder.write("FILES/TANK.MDT", "");
    folder.write("FILES/cstr.mdt", "");
    folder.write("notes.txt", "");

    std::array<std::string, 5> list;
    int32_t count = -1;
    // The fourth argument is how many entries the list already holds, and the count returned
    // includes them. Names come back in lower case with their folder, padded to 20 columns.
    GFILNAM(".\\FILES\\*.MDT", list, 5, 0, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], ".\\files\\cstr.mdt    ");
    EXPECT_EQ(list[1], ".\\files\\tank.mdt    ");
    GFILNAM("*.txt", list, 5, 2, count); // appended after entry 2
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list[2], "notes.txt           ");
    GFILNAM("*.geo", list, 4, 0, count); // the capacity ends the list without a message
    EXPECT_EQ(count, 4);

    // Only the first three characters decide; equals keep their order.
    std::array<std::string, 5> names = {"abcd.txt", "abca.txt", "b.txt", "a.txt", "zz"};
    // "abcd" and "abca" share "abc", so they stay in this order although a full comparison would
    // swap them. "a.t" goes ahead of "abc" because a full stop sorts before a letter.
    SFILNAM(names, 5, 4);
    EXPECT_EQ(names, (std::array<std::string, 5>{"a.txt", "abcd.txt", "abca.txt", "b.txt", "zz"}));

    // Both patterns go into one list that is then sorted: notes.txt matches the first pattern but
    // ends up last.
    SHOWF2("*.txt", ".\\FILES\\*.mdt", list, 5, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[0], ".\\files\\cstr.mdt    "); // "." sorts before letters
    EXPECT_EQ(list[2], "notes.txt           ");

    bool exists = false;
    FILEXIST("*.geo", exists);
    EXPECT_TRUE(exists);
    FILEXIST("nothing*.xyz", exists);
    EXPECT_FALSE(exists);

    run_shell([] {
        open_kvd_windows();
        reopen_with_height(kStatusWindow, 420);
        ws::set_active(kStatusWindow);
        ws::clear_screen();
        SHOWFILE(kStatusWindow, "*.geo");
        EXPECT_EQ(ws::window_text(kStatusWindow)[0], " Existing    *.geo files");
        EXPECT_EQ(ws::text_color(), 11);
        // 27 names to a column: the 28th starts the second column at x 105, row 1.
        EXPECT_GT(pixels_of(kStatusWindow, 15, 5, 12 * 27 + 6, 100, 12 * 27 + 17), 10);
        EXPECT_EQ(pixels_of(kStatusWindow, 15, 5, 12 * 28 + 6, 100, 419), 0);
        EXPECT_GT(pixels_of(kStatusWindow, 15, 105, 18, 200, 29), 10);
        // A third column would start at x 205; 30 names need two, so this area stays blank.
        EXPECT_EQ(pixels_of(kStatusWindow, 15, 205, 0, 435, 419), 0);
        save_picture(kStatusWindow, "file_list");
        // No match: the window stays as it was.
        SHOWFILE(kStatusWindow, "*.none");
        EXPECT_EQ(ws::window_text(kStatusWindow)[0], " Existing    *.geo files");
    });
}

TEST(OpenUnits, NumberAndFileNameOfEveryOpenUnit) {
    ScratchFolder folder("showunit");
    run_shell([] {
        open_kvd_windows();
        ASSERT_TRUE(fio::open_text(1, "TEST.SES", fio::Status::Replace).ok());
        ASSERT_TRUE(fio::open_text(3, "MODEL.BIN", fio::Status::Replace).ok());
        ws::set_active(kConsole);
        // A colour set beforehand, so the check after SHOWUNIT can show that the caller's text
        // colour survives it.
        ws::set_text_color(15);
        SHOWUNIT(kConsole);
        // Every window opened from the table is an open unit too.
        EXPECT_EQ(lines_of(kConsole),
                  std::vector<std::string>{" Opened:  1-Test.ses  3-Model.bin 10-User 11-User "
                                           "20-User 21-User 22-User 30-User 39-User 40-User"});
        EXPECT_EQ(ws::text_color(), 15);
        (void)fio::close_unit(1);
        (void)fio::close_unit(3);
    });
}
