// The file choosers driven by scripted answers: the lists from both folders, the previews, the
// chosen name in its command item, and the picture a command file names.
#include "dialog_fixture.hpp"

using namespace dialog_test;

namespace {

constexpr int kList1 = 1574, kMask = 1803;
constexpr int kTypes = 1948, kList = 1268, kStep = 1316;

std::string lines(int n, int width) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + std::string(width, 'x') + "\n";
    return s;
}

} // namespace

TEST_F(PanelTest, ReadChooserListsBothFoldersAndReturnsTheChosenName) {
    write_file("A.GEO", "first line of a\n");
    write_file("FILES/B.GEO", lines(3, 120));
    write_file("averyveryverylongname_ab.GEO", "x\n");
    core::ItemText.set("untouched", 2);
    int32_t status = 99;
    const Shown s = run("dialog select 1574=1; press 1\n", dlg::kReadFileDialog,
                        [&] { dlg::DIAFIL1(status, "*.GEO", 1); },
                        {kList1, kMask, 1575, 1576, 1577, 1578, 1602}, {kList1});
    EXPECT_EQ(status, 0);
    // FILES first: its full stop sorts before letters; long names cut to 20 characters.
    ASSERT_EQ(s.items.at(kList1).size(), 3u);
    EXPECT_EQ(s.items.at(kList1)[0], ".\\files\\b.geo");
    EXPECT_EQ(s.items.at(kList1)[1], "a.geo");
    EXPECT_EQ(s.items.at(kList1)[2], "averyveryverylongnam");
    EXPECT_EQ(s.text_of(kMask), "*.GEO");
    EXPECT_EQ(s.text_of(1575).size(), 100u); // a longer line is cut to 100
    EXPECT_EQ(s.text_of(1577).substr(0, 6), "line 3");
    EXPECT_EQ(s.text_of(1578), ""); // after the end of the file
    EXPECT_EQ(s.text_of(1602), "");
    EXPECT_EQ(core::ItemText.trimmed(1), ".\\files\\b.geo");
    EXPECT_EQ(core::ItemText.trimmed(2), "untouched");
}

TEST_F(PanelTest, ReadChooserCancelAndBlankNameLeaveTheItems) {
    write_file("A.BIN", "a\n");
    core::ItemText.set("before", 2);
    const std::string too_long = "dialog 1574=" + std::string(81, 'a') + "; press 1\n";
    for (const std::string& script :
         {std::string("dialog select 1574=1; esc\n"), std::string("dialog 1574=\"\"; press 1\n"),
          too_long, std::string()}) {
        int32_t status = 99;
        run(script, dlg::kReadFileDialog, [&] { dlg::DIAFIL1(status, "*.BIN", 2); }, {});
        EXPECT_EQ(status, -1) << script;
        EXPECT_EQ(core::ItemText.trimmed(2), "before") << script;
    }
}

TEST_F(PanelTest, PreviewOfAFileOpenElsewhereSaysOnWhichUnit) {
    write_file("STEPS.HLP", "step one\n");
    ASSERT_TRUE(fio::open_text(41, "STEPS.HLP", fio::Status::Old).ok());
    int32_t status = 99;
    const Shown s = run("dialog select 1574=1; press 1\n", dlg::kReadFileDialog,
                        [&] { dlg::DIAFIL1(status, "*.HLP", 1); }, {1575, 1602});
    EXPECT_EQ(s.text_of(1575), "This file is already opened on UNIT= 41");
    EXPECT_EQ(s.text_of(1602), "This file is already opened on UNIT= 41");
    EXPECT_TRUE(fio::is_open(41));
}

TEST_F(PanelTest, PreviewLeavesAWindowBoundToUnit39Alone) {
    // A window sink on unit 39 (the search window of kvd) must survive a preview.
    struct Sink : fio::TextSink {
        void write(std::string_view, bool) override {}
    };
    fio::bind(39, std::make_shared<Sink>());
    write_file("A.TXT", "hello\n");
    int32_t status = 99;
    const Shown s = run("dialog select 1574=1; press 1\n", dlg::kReadFileDialog,
                        [&] { dlg::DIAFIL1(status, "*.TXT", 1); }, {1575});
    EXPECT_EQ(s.text_of(1575), "hello");
    EXPECT_TRUE(fio::is_open(39));
    EXPECT_EQ(fio::unit_name(39), "USER");
    fio::bind(39, nullptr);
}

TEST_F(PanelTest, CommandChooserStartsWithModelsAndSwitchesByType) {
    write_file("RUN.GEO", "C* model $MODEL.BMP\n");
    write_file("FILES/LIB.GEO", "x\n");
    write_file("OLD.SES", "C* session\n");
    std::vector<std::string> pictures;
    dlg::set_picture_routine([&](std::string_view n) { pictures.emplace_back(n); });
    int32_t status = 99;
    core::ItemInt(2) = 7;
    const Shown s = run("dialog select 1268=2; select 1948=1; select 1268=1; check 1316=0; "
                        "press 1\n",
                        dlg::kCommandFileDialog, [&] { dlg::DIAFIL(status); },
                        {kTypes, kStep, 1264, 1266, 1269, 1315}, {kList});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.text_of(kTypes), "Session (*.SES)");
    ASSERT_EQ(s.items.at(kList).size(), 2u);    // the session files of both folders: the one
    EXPECT_EQ(s.items.at(kList)[0], "old.ses"); // here, and TEST.SES, the open session file
    EXPECT_EQ(core::ItemText.trimmed(1), "old.ses");
    EXPECT_EQ(core::ItemInt(2), 0); // the step mode is item 2
    // run.geo first announced its picture; old.ses names none.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], "$MODEL.BMP");
    EXPECT_EQ(pictures[1], "$NORESP.BMP");
    EXPECT_EQ(s.text_of(1264), "C* session");
    EXPECT_EQ(s.text_of(1315), "");
}

TEST_F(PanelTest, CommandChooserPreviewRules) {
    // Picture name: the 12 characters from a "$" in columns 1..39, taken as they stand.
    write_file("A.GEO", "C* $MODEL.BMP and more\n");
    write_file("B.GEO", std::string(39, ' ') + "$LATE.BMP\n" + lines(60, 60));
    write_file("C.GEO", "");
    std::vector<std::string> pictures;
    dlg::set_picture_routine([&](std::string_view n) { pictures.emplace_back(n); });
    int32_t status = 99;
    const Shown s =
        run("dialog select 1268=1; select 1268=3; select 1268=2; press 1\n",
            dlg::kCommandFileDialog, [&] { dlg::DIAFIL(status); }, {1264, 1265, 1315, kStep});
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0], "$MODEL.BMP a");
    EXPECT_EQ(pictures[1], "$NORESP.BMP");  // an empty file
    EXPECT_EQ(pictures[2], "$NORESP.BMP");  // "$" in column 40
    EXPECT_EQ(s.text_of(1265).size(), 50u); // lines cut to 50
    EXPECT_EQ(s.text_of(1315).substr(0, 7), "line 49");
    EXPECT_EQ(core::ItemInt(2), 1); // "Step by step" left ticked
    EXPECT_EQ(core::ItemText.trimmed(1), "b.geo");
}
