// Reading and writing the window configuration file, and the default layout.
#include "core/model_area.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/process/process.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/help_lists.hpp"
#include "shell/loop_services.hpp"
#include "shell/loop_state.hpp"
#include "shell/startup.hpp"
#include "shell/window_config.hpp"
#include "window_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace korvid::shell;
using namespace korvid::shell::test;

namespace {

// One window record as the writer lays it out.
std::string record(int unit, const std::string& title, const std::string& geometry,
                   const std::string& font = "   4  16   1", const std::string& style = "B  ",
                   const std::string& text_rgb = " 255 255 255",
                   const std::string& back_rgb = "   0   0   0") {
    char head[8];
    std::snprintf(head, sizeof head, "%2d ", unit);
    return head + title + "\n" + geometry + "\n" + font + "\n" + style + "\n" + text_rgb + "\n" +
           back_rgb + "\n";
}

const std::string kGeo10 = "    0   45  800  153   12  112";

class WindowConfigFile : public ::testing::Test {
  protected:
    void SetUp() override { window_table() = WindowTable{}; }
    TempFolder folder;
};

} // namespace

TEST_F(WindowConfigFile, ReadwinFindsTheGroupAmongCommentsAndOtherLines) {
    const std::string long_title(130, 'T');
    struct Case {
        const char* name;
        std::string text;
        std::function<void(WindowTable&)> check;
    };
    const Case cases[] = {
        {"comments around, lower-case header, comma in the count line",
         "# first comment\nstray line\n\\\\wincount\n 2,0\n" +
             record(10, "Console Window", kGeo10) +
             record(5, "Unit Five", "1 2 3 4 5 6", "2,9,0", "xyz", "1,2,3", "4 5 6") +
             "# trailing comment\n",
         [](WindowTable& t) {
             EXPECT_EQ(t.mode, 0);
             const WindowRow& c = t.row(10);
             EXPECT_EQ(c.title, "Console Window"); // records keep their case
             EXPECT_EQ(std::tie(c.x, c.y, c.pixel_width, c.pixel_height, c.text_rows, c.text_cols),
                       std::make_tuple(0, 45, 800, 153, 12, 112));
             EXPECT_EQ(std::tie(c.font_kind, c.font_height, c.cursor), std::make_tuple(4, 16, 1));
             EXPECT_EQ(c.style, "B  ");
             const WindowRow& five = t.row(5);
             EXPECT_EQ(five.title, "Unit Five");
             EXPECT_EQ(five.text_cols, 6);
             EXPECT_EQ(five.font_height, 9);
             EXPECT_EQ(five.style, "xyz");
             EXPECT_EQ(five.text_rgb, (std::array<int32_t, 3>{1, 2, 3}));
             EXPECT_EQ(five.back_rgb, (std::array<int32_t, 3>{4, 5, 6}));
         }},
        {"no \\\\WINCOUNT: native-font mode, table untouched", "# only a comment\n10 Console\n",
         [](WindowTable& t) {
             EXPECT_EQ(t.mode, 1);
             EXPECT_TRUE(t.row(10).title.empty());
         }},
        {"a title longer than 120 characters is cut",
         "\\\\WINCOUNT\n 1 0\n" + record(20, long_title, kGeo10),
         [&](WindowTable& t) { EXPECT_EQ(t.row(20).title, std::string(120, 'T')); }},
        {"a comment inside a record is read as its line; a bad line ends the reading",
         "\\\\WINCOUNT\n 2 0\n" + record(21, "Status", kGeo10, "   4  16   1", "#BI") +
             record(22, "Picture", "1 2 three 4 5 6") + "\\\\WINCOUNT\n 1 0\n" +
             record(30, "never read", kGeo10),
         [](WindowTable& t) {
             EXPECT_EQ(t.row(21).style, "#BI");
             EXPECT_EQ(t.row(22).title, "Picture");
             EXPECT_EQ(t.row(22).pixel_width, 0) << "the bad line stored nothing";
             EXPECT_TRUE(t.row(30).title.empty());
         }},
        {"a unit outside 1..50 is passed over; a second group overwrites",
         "\\\\WINCOUNT\n 2 0\n" + record(77, "Outside", kGeo10) + record(11, "Info", kGeo10) +
             "\\\\WINCOUNT\n 1 1\n" + record(11, "Info again", "9 9 9 9 9 9"),
         [](WindowTable& t) {
             EXPECT_EQ(t.mode, 1);
             EXPECT_EQ(t.row(11).title, "Info again");
             EXPECT_EQ(t.row(11).x, 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_table() = WindowTable{};
        window_table().mode = 7;
        write_file("$kvdwin.cfg", c.text); // found whatever the case of its name
        READWIN(1);
        c.check(window_table());
        EXPECT_FALSE(korvid::fio::is_open(1));
    }
}

TEST_F(WindowConfigFile, WrittenFileReadsBackWithCommentsAndOneDigitUnits) {
    WindowTable& t = window_table();
    t.mode = 0;
    t.list = {10, 5, 20, 0, 0, 0, 0, 0, 0, 0};
    WindowRow& five = t.row(5);
    five = {3, 4, 640, 480, 30, 80, 2, 14, 1, {1, 2, 3}, {250, 251, 252}, "Five Mixed Case", "BI "};
    t.row(10) = {0,           45,        800,  153, 12, 112, 4, 16, 0, {255, 255, 255},
                 {0, 0, 128}, "Console", "   "};
    t.row(20).title = std::string(150, 'x');
    const std::vector<std::string> comments = {"# FIRST", "#SECOND   "};
    ASSERT_TRUE(write_config_file(comments, 3));

    const std::string text = read_file("FILES/$KVDWIN.CFG");
    EXPECT_EQ(text.substr(0, text.find(" 5 ")),
              "# FIRST\n#SECOND\n\\\\WINCOUNT\n 3 0\n10 Console\n    0   45  800  153   12  112\n"
              "   4  16   0\n   \n 255 255 255\n   0   0 128\n");
    EXPECT_NE(text.find(" 5 Five Mixed Case\n    3    4  640  480   30   80\n   2  14   1\nBI \n"),
              std::string::npos);

    const WindowTable written = t;
    window_table() = WindowTable{};
    const EditorConfig back = read_config_for_editor(7);
    ASSERT_TRUE(back.found);
    EXPECT_EQ(back.comments, (std::vector<std::string>{"# FIRST", "#SECOND"}));
    EXPECT_EQ(back.window_count, 3);
    const WindowTable& r = window_table();
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ((std::vector<int>(r.list.begin(), r.list.begin() + 3)),
              (std::vector<int>{10, 5, 20}));
    for (int u : {5, 10, 20}) {
        SCOPED_TRACE(u);
        const WindowRow &a = written.rows[size_t(u)], &b = r.rows[size_t(u)];
        EXPECT_EQ(a.title, b.title); // the editor's reader takes the whole line
        EXPECT_EQ(std::tie(a.x, a.y, a.pixel_width, a.pixel_height, a.text_rows, a.text_cols),
                  std::tie(b.x, b.y, b.pixel_width, b.pixel_height, b.text_rows, b.text_cols));
        EXPECT_EQ(std::tie(a.font_kind, a.font_height, a.cursor, a.style),
                  std::tie(b.font_kind, b.font_height, b.cursor, b.style));
        EXPECT_EQ(a.text_rgb, b.text_rgb);
        EXPECT_EQ(a.back_rgb, b.back_rgb);
    }
    // The start-up reader cuts the long title to 120 characters.
    READWIN(1);
    EXPECT_EQ(window_table().row(20).title, std::string(120, 'x'));
    EXPECT_EQ(window_table().row(5).title, "Five Mixed Case");
}

TEST_F(WindowConfigFile, WritewinAsksFirst) {
    bool saved = false;
    run_session("key n\nkey Y\n", [&] {
        window_table().list = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        WRITEWIN({}, 1, saved);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(std::filesystem::exists("FILES/$KVDWIN.CFG"));
        WRITEWIN({}, 1, saved);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(std::filesystem::exists("FILES/$KVDWIN.CFG"));
        EXPECT_NE(window_lines(kModelWindow).find("Saving a new $KVDWIN.CFG file"),
                  std::string::npos);
    });
}

TEST(WindowDefaults, DefsForA1280By1024Screen) {
    window_table() = WindowTable{};
    window_table().row(10).title = "kept";
    DEFS(1280, 1024, 160, 64);
    auto geo = [](int u) {
        const WindowRow& r = window_table().row(u);
        return std::vector<int>{r.x, r.y, r.pixel_width, r.pixel_height, r.text_rows, r.text_cols};
    };
    EXPECT_EQ(geo(10), (std::vector<int>{0, 45, 800, 153, 12, 112}));
    EXPECT_EQ(geo(11), (std::vector<int>{0, 40, 800, 51, 4, 112}));
    EXPECT_EQ(geo(20), (std::vector<int>{0, 0, 800, 614, 39, 112}));
    EXPECT_EQ(geo(21), (std::vector<int>{102, 20, 455, 353, 26, 64}));
    EXPECT_EQ(geo(22), geo(21));
    EXPECT_EQ(geo(30), (std::vector<int>{102, 0, 455, 286, 20, 64}));
    EXPECT_EQ(geo(39), (std::vector<int>{102, 0, 1280, 6144, 54, 54}));
    EXPECT_EQ(geo(40), (std::vector<int>{102, 45, 1280, 1024, 8, 54}));
    EXPECT_EQ(window_table().row(10).title, "kept");
}

// The presets are laid out for the frame of a maximised kvd on a screen of each height: every
// window inside the screen below the title, menu and task bars, the columns not overlapping,
// each surface exactly the visible text area (the windows do not scroll their surface), and
// the listing window with room for its rows + 2 lines 11 pixels apart, and on screens of 960
// pixels and more a picture window that holds a problem-type picture (360 x 300 pixels) drawn
// from (50, 10) whole.
TEST_F(WindowConfigFile, PresetsFitTheirScreens) {
    const std::pair<int, int> screens[] = {{800, 600},  {1024, 768},  {1152, 864},
                                           {1280, 960}, {1280, 1024}, {1600, 1200}};
    constexpr int kDecoW = 10, kDecoH = 30, kBars = 100;
    for (auto [W, H] : screens) {
        const std::string name = "FILES/$W" + std::to_string(H) + ".CFG";
        SCOPED_TRACE(name);
        const auto path = korvid::fio::find_existing(name);
        ASSERT_TRUE(path);
        write_file("$KVDWIN.CFG", read_file(*path));
        window_table() = WindowTable{};
        READWIN(1);
        const WindowTable& t = window_table();
        EXPECT_EQ(t.mode, 0);
        struct Box {
            int left, top, right, bottom;
        };
        auto box = [&](int u) {
            const WindowRow& r = t.row(u);
            const int cw = r.font_height * 10 / 22, ch = r.font_height;
            return Box{r.x * cw, r.y * ch, r.x * cw + r.text_cols * cw + kDecoW,
                       r.y * ch + r.text_rows * ch + kDecoH};
        };
        for (int u : {10, 11, 20, 21, 22, 30, 39, 40}) {
            SCOPED_TRACE(u);
            const WindowRow& r = t.row(u);
            EXPECT_FALSE(r.title.empty());
            EXPECT_GT(r.text_rows, 0);
            EXPECT_EQ(r.pixel_width, r.text_cols * (r.font_height * 10 / 22));
            EXPECT_EQ(r.pixel_height, r.text_rows * r.font_height);
            const Box b = box(u);
            EXPECT_LE(b.right, W);
            EXPECT_LE(b.bottom, H - kBars);
        }
        EXPECT_LE(box(20).bottom, box(11).top);
        EXPECT_LE(box(11).bottom, box(10).top);
        EXPECT_LE(box(10).right, box(30).left);
        EXPECT_LE(box(30).bottom, box(21).top);
        EXPECT_LE(box(21).bottom, box(40).top);
        EXPECT_LE(box(30).bottom, box(22).top);
        EXPECT_LE(box(22).bottom, box(40).top);
        const WindowRow& listing = t.row(30);
        EXPECT_GE(listing.pixel_height, 11 * (listing.text_rows + 2) + 14);
        if (H >= 960) {
            EXPECT_GE(t.row(22).pixel_width, 50 + 360);
            EXPECT_GE(t.row(22).pixel_height, 10 + 300);
        }
    }
}

namespace {

// Each window of the units as the screen shows it: the whole picture, or, where the set-up's
// text cells in view keep much less of it in view (a message window on a picture of the whole
// screen, a search window six screens high), exactly those cells, with the scroll bars around
// them. Returns the units cut so.
std::vector<int> expect_pictures_shown(const std::vector<int>& units) {
    std::vector<int> cut;
    for (int u : units) {
        SCOPED_TRACE("unit " + std::to_string(u));
        const auto view = ws::window_view(u);
        ws::WindowConfig cfg;
        EXPECT_TRUE(view && ws::get_window_config(u, cfg));
        if (!view) continue;
        const WindowRow& row = window_table().row(u);
        EXPECT_EQ(view->picture_width, cfg.pixel_width);
        EXPECT_EQ(view->picture_height, cfg.pixel_height);
        const auto shown = [](int cells, int cell, int picture) {
            return picture - cells < cell || 4 * cells >= 3 * picture ? picture : cells;
        };
        EXPECT_EQ(view->shown_width,
                  shown(row.text_cols * cfg.font_width, cfg.font_width, cfg.pixel_width));
        EXPECT_EQ(view->shown_height,
                  shown(row.text_rows * cfg.font_height, cfg.font_height, cfg.pixel_height));
        EXPECT_EQ(view->h_scroll, view->shown_width < view->picture_width);
        EXPECT_EQ(view->v_scroll, view->shown_height < view->picture_height);
        if (view->shown_width < view->picture_width || view->shown_height < view->picture_height)
            cut.push_back(u);
    }
    return cut;
}

std::vector<int> listed_units() {
    std::vector<int> units;
    for (int32_t u : window_table().list)
        if (u >= 1 && u <= ws::kMaxUnit) units.push_back(u);
    return units;
}

} // namespace

// The windows of kvd's set-ups on the screen (a person once saw 627 x 387 pixels of a 640 x 480
// picture behind two scroll bars): every layout file shipped, the default layout of the window
// editor for screens of many sizes; the fixed layout of the start keys follows.
TEST_F(WindowConfigFile, EveryWindowOfTheSetUpsShowsItsPicture) {
    std::vector<std::string> layouts;
    const auto shipped = korvid::fio::find_existing("FILES/$KVDWIN.CFG");
    ASSERT_TRUE(shipped);
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(*shipped).parent_path())) {
        const std::string name = e.path().filename().string();
        if (name == "$KVDWIN.CFG" ||
            (name.rfind("$W", 0) == 0 && name.size() > 6 && name.substr(name.size() - 4) == ".CFG"))
            layouts.push_back(e.path().string());
    }
    ASSERT_GE(layouts.size(), 7u);
    run_session("", [&] {
        // Each layout file read as the start key Enter reads it: its windows show their
        // pictures whole, as the files lay them out.
        for (const std::string& path : layouts) {
            SCOPED_TRACE(path);
            write_file("$KVDWIN.CFG", read_file(path));
            window_table() = WindowTable{};
            window_table().list = {};
            READWIN(1);
            EditorConfig listed = read_config_for_editor(7);
            std::vector<int> units;
            for (int32_t k = 0; k < listed.window_count; ++k)
                units.push_back(window_table().list[size_t(k)]);
            ASSERT_GE(units.size(), 7u);
            for (int u : units) open_table_window(u, window_table().mode);
            EXPECT_TRUE(expect_pictures_shown(units).empty());
        }
        // The window editor's default layout for screens from 800 x 600 to 2560 x 1600, in
        // both window modes: the message and search windows draw on surfaces of the whole
        // screen, seen a part at a time; every other window shows its picture whole.
        for (int W : {800, 1280, 1920, 2560})
            for (int H : {600, 1024, 1600})
                for (int32_t mode : {0, 1}) {
                    SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H) + " mode " +
                                 std::to_string(mode));
                    window_table() = WindowTable{};
                    for (int u : {10, 11, 20, 21, 22, 30, 39, 40}) {
                        window_table().row(u).font_kind = 4;
                        window_table().row(u).font_height = 16;
                    }
                    DEFS(W, H, W / 8, H / 16);
                    const std::vector<int> units{10, 11, 20, 21, 22, 30, 39, 40};
                    for (int u : units) open_table_window(u, mode);
                    for (int u : expect_pictures_shown(units)) EXPECT_TRUE(u == 39 || u == 40) << u;
                }
    });
}

// The fixed layout of the start keys F and S, as kvd starts with it: every window shows its
// picture whole but the message window, whose surface is the whole screen.
TEST_F(WindowConfigFile, TheFixedLayoutOfTheStartShowsItsPictures) {
    for (const char* key : {"F", "S"}) {
        SCOPED_TRACE(key);
        loop_state() = LoopState{};
        korvid::shell::testing::reset_keyboard();
        korvid::shell::testing::reset_line_editor();
        ShellFlags& f = shell_flags();
        f.MenuInterrupt = f.MenuDone = f.NoKeyboardThread = f.StepTextShown = false;
        window_table() = WindowTable{};
        korvid::core::clear_area();
        reset_loop_services();
        static char name[] = "kvd", problem[] = "T";
        static char* args[] = {name, problem, nullptr};
        korvid::process::set_arguments(2, args);
        ws::testing::set_script(std::string("key ") + key + "\nline Q\nkey y\n");
        static char* argv[] = {name, nullptr};
        ws::run(1, argv, [&] {
            MAIN_KORVID();
            EXPECT_EQ(expect_pictures_shown(listed_units()), std::vector<int>{40});
            return 0;
        });
        // What kvd's start hung on the shell goes with it.
        clear_handlers();
        reset_loop_services();
        set_picture_display(nullptr);
        for (int n = 1; n <= 6; ++n) korvid::graphics::setup(n) = korvid::graphics::GraphicsSetup{};
        korvid::fio::close_all_files();
    }
}
