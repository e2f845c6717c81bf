// The window configuration editor driven by scripted keys: moving and sizing windows, saving.
#include "shell/window_config.hpp"
#include "shell/window_editor.hpp"
#include "window_session.hpp"

#include <gtest/gtest.h>

using namespace korvid::shell;
using namespace korvid::shell::test;

namespace {

// Seven standard windows laid out by the defaults of a 1280 x 1024 screen, one comment.
void write_standard_config() {
    WindowTable& t = window_table();
    t.list = {10, 11, 20, 30, 22, 21, 40, 0, 0, 0};
    for (int u : {10, 11, 20, 30, 22, 21, 40}) {
        WindowRow& r = t.row(u);
        r.title = "Window " + std::to_string(u);
        r.font_kind = 4;
        r.font_height = 14;
    }
    DEFS(1280, 1024, 160, 64);
    t.mode = 0;
    ASSERT_TRUE(write_config_file({"# STANDARD LAYOUT"}, 7));
    t = WindowTable{};
}

struct Session {
    const char* name;
    std::string script;
    std::function<void(const WindowTable&)> check; // the table after SETUP
    bool file_written;
    const char* last_words; // of the model window
};

} // namespace

TEST(WindowEditor, SessionsChangeTheTableAndSaveOnlyWhenAsked) {
    const Session sessions[] = {
        {"BASIC: y position of 21 moves 22 too; saved from the menu",
         "key B\nkey x\nkey P\nkey Y\nline 21\nline 7\nkey S\nkey y\nkey E\nkey ESC\n",
         [](const WindowTable& t) {
             EXPECT_EQ(t.row(21).y, 7);
             EXPECT_EQ(t.row(22).y, 7);
             EXPECT_EQ(t.row(30).y, 0);
         },
         true, "Exiting without $KVDWIN.CFG save!!!"},
        {"BASIC: columns of 22 set 21 and 30; rows of 30 only 30; Esc leaves unsaved",
         "key b\nkey x\nkey D\nline 22\nkey X\nline 0\nline 50\nkey D\nline 30\nkey y\nline 500\n"
         "line 33\nkey ESC\nkey ESC\n",
         [](const WindowTable& t) {
             for (int u : {21, 22, 30}) EXPECT_EQ(t.row(u).text_cols, 50) << u;
             EXPECT_EQ(t.row(21).pixel_width, 455) << "0 keeps the pixel width";
             EXPECT_EQ(t.row(30).text_rows, 33);
             EXPECT_EQ(t.row(30).pixel_height, 500);
             EXPECT_EQ(t.row(21).text_rows, 26);
         },
         false, "Exiting without $KVDWIN.CFG save!!!"},
        {"EXPERT: ';' keeps the title, a blank line blanks it; bad unit means 10",
         "key X\nkey x\nkey P\nline 20\nline ;\nline 3\nline 4\nline 640\nline 480\nline 80\n"
         "line 30\nline 12\nline 2\nline 1\nline BI\nline 1\nline 2\nline 3\nline   4  5  6\n"
         "key P\nline 99\n" +
             [] {
                 std::string blanks;
                 for (int i = 0; i < 15; ++i) blanks += "line \n"; // the title and 14 numbers
                 return blanks;
             }() +
             "key E\nkey ESC\n",
         [](const WindowTable& t) {
             const WindowRow& r = t.row(20);
             EXPECT_EQ(r.title, "Window 20");
             EXPECT_EQ(std::tie(r.x, r.y, r.pixel_width, r.pixel_height, r.text_cols, r.text_rows),
                       std::make_tuple(3, 4, 640, 480, 80, 30));
             EXPECT_EQ(std::tie(r.font_height, r.font_kind, r.cursor), std::make_tuple(12, 2, 1));
             EXPECT_EQ(r.style, "BI ");
             EXPECT_EQ(r.text_rgb, (std::array<int32_t, 3>{1, 2, 3}));
             EXPECT_EQ(r.back_rgb, (std::array<int32_t, 3>{4, 5, 6}));
             EXPECT_EQ(t.row(10).title, "") << "unit 99 became 10";
             EXPECT_EQ(t.row(10).pixel_width, 0) << "a blank answer reads as 0";
         },
         false, "Exiting without $KVDWIN.CFG save!!!"},
        {"EASY: 1024 x 768 on a 1280 x 1024 screen of 160 x 64 cells",
         "key E\nkey x\nkey R\nkey c\nline 1024\nline 768\nkey F\nline 21\nline -3\nkey E\n"
         "key ESC\n",
         [](const WindowTable& t) {
             EXPECT_EQ(t.row(10).text_cols, 90); // 0.705 x 128
             EXPECT_EQ(t.row(10).text_rows, 9);  // 0.2 x 48
             EXPECT_EQ(t.row(10).pixel_width, 640);
             EXPECT_EQ(t.row(21).font_height, 16) << "a size of 0 or less becomes 16";
         },
         false, "Exiting without $KVDWIN.CFG save!!!"},
        {"input running out inside EXPERT ends every prompt and menu",
         "key X\nkey x\nkey P\nline 20\nline ;\n",
         [](const WindowTable& t) { EXPECT_EQ(t.row(20).title, "Window 20"); }, false,
         "Exiting without $KVDWIN.CFG save!!!"},
        {"Default: D then y writes native-font mode", "key D\nkey y\n",
         [](const WindowTable& t) { EXPECT_EQ(t.mode, 1); }, true, "Saving a new $KVDWIN.CFG file"},
        {"Default: D then n writes nothing", "key d\nkey n\n",
         [](const WindowTable& t) { EXPECT_EQ(t.mode, 1); }, false,
         " Save all changes to a $KVDWIN.CFG file? y/n"},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        TempFolder folder;
        write_standard_config();
        const std::string before = read_file("FILES/$KVDWIN.CFG");
        run_session(s.script, [&] {
            set_screen_size({1280, 1024, 160, 64});
            SETUP();
            s.check(window_table());
            const std::string model = window_lines(kModelWindow);
            EXPECT_NE(model.find(s.last_words), std::string::npos) << model;
            EXPECT_TRUE(ws::window_open(kConsole) && ws::window_open(kModelWindow));
            EXPECT_FALSE(ws::window_open(kStatusWindow)) << "the sample windows are closed";
        });
        const std::string after = read_file("FILES/$KVDWIN.CFG");
        if (!s.file_written) {
            EXPECT_EQ(after, before);
            continue;
        }
        // What was saved is what READWIN now reads.
        const WindowTable edited = window_table();
        window_table() = WindowTable{};
        READWIN(1);
        for (int u : {10, 20, 21, 22, 30}) {
            EXPECT_EQ(window_table().row(u).y, edited.rows[size_t(u)].y) << u;
            EXPECT_EQ(window_table().row(u).title, edited.rows[size_t(u)].title) << u;
        }
        EXPECT_EQ(window_table().mode, edited.mode);
        EXPECT_EQ(after.substr(0, 18), "# STANDARD LAYOUT\n");
    }
}
