// The observation-matrix import dialog: file lists by type, the preview with its proposals, and
// the REOMAT items handed over on OK.
#include "test_rtd_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace rtd_test;

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a dialog
// opens the file.
void write_file(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

int32_t run_import(std::string_view script, Shown* shown = nullptr, const std::vector<int>& ids = {}) {
    // Preset to a value no test expects, so a DREOMAT that never sets its status fails both the 0
    // and the -1 checks.
    int32_t status = 99;
    Shown s = run_with(script, 109, ids, [&] { dlg::DREOMAT(status); });
    if (shown) *shown = s;
    return status;
}

// Item k without its outer blanks (numbers stand right-aligned, as the command line takes them).
std::string item(int k) {
    const std::string t = core::ItemText.trimmed(k);
    // For a blank item find_first_not_of gives npos; min cuts that to the length, so substr
    // returns an empty string instead of throwing.
    return t.substr(std::min(t.size(), t.find_first_not_of(' ')));
}

} // namespace

TEST(RtdImportDialog, LineKinds) {
    struct Case {
        const char* line;
        // n is how many leading characters count; the expected kind is 0 for a blank line, 1 for
        // all numeric columns, 2 once text occurs.
        int32_t n, columns, kind;
    } cases[] = {
        {"", 80, 0, 0},
        {"      ", 80, 0, 0},
        {"1 2.5 -3E+02", 80, 3, 1},
        {"1,2,3", 80, 1, 1},     // commas do not separate columns
        {"1.5e-3  2", 80, 2, 1}, // a lower-case exponent is numeric
        {"t conc 3", 80, 3, 2},
        {"1 2 x", 4, 2, 1}, // the text character lies beyond n
        {"1D0", 80, 1, 2},
    };
    for (const Case& c : cases) {
        // Start values outside the expected results, so an output left unset shows up.
        int32_t columns = -1, kind = -1;
        dlg::LINETYPE(c.line, c.n, columns, kind);
        EXPECT_EQ(columns, c.columns) << c.line;
        EXPECT_EQ(kind, c.kind) << c.line;
    }
}

TEST(RtdImportDialog, PreviewProposesRowsAndColumnsAndOkHandsThemOver) {
    TempFolder f("import");
    write_file(f.path() / "resp.txt", "0\t1;2\n1 2 3\n2 3 4\n C comment line\n3 4 5\n");
    write_file(f.path() / "other.dat", "1 2\n");
    Shown s;
    EXPECT_EQ(run_import("dialog select 1317=resp.txt; enter", &s,
                         {1317, 1348, 1349, 1338, 1339, 1340, 1341, 1323, 1326, 1328, 1337}),
              0);
    EXPECT_EQ(s.at(1349), "  1");
    // Four numeric lines; the comment line between them is not counted.
    EXPECT_EQ(s.at(1348), "  4");
    EXPECT_EQ(s.at(1338), " 1");
    EXPECT_EQ(s.at(1340), " 3");
    EXPECT_EQ(s.at(1341), ""); // a single blank
    // The tab and the semicolon of the file's first line appear as blanks.
    EXPECT_EQ(s.at(1323), "0 1 2");
    EXPECT_EQ(s.at(1326), " C comment line");
    EXPECT_EQ(s.at(1328), ""); // after the end of the file
    // After name, rows, first row and column count come pairs of column number and box position,
    // here 1 1, 2 2, 3 3.
    const char* expected[] = {"resp.txt", "4", "1", "3", "1", "1", "2", "2", "3", "3"};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(item(k), expected[k - 1]) << k;
    EXPECT_EQ(core::ItemInt(2), 4);
    EXPECT_EQ(core::ItemInt(4), 3);
    EXPECT_EQ(core::ItemInt(9), 3);
    EXPECT_EQ(core::ItemInt(10), 3);
}

TEST(RtdImportDialog, BoxesAssignedByHand) {
    TempFolder f("import_boxes");
    core::ItemText.set("untouched", 9);
    // Boxes 1338 onwards are positions 1, 2, 3 and so on. 7 in the second and 20 in the fifth are
    // taken, while 21, -2 and x are passed over, which leaves two pairs: 7 2 and 20 5.
    EXPECT_EQ(run_import("dialog 1317=typed.txt; 1339=7; 1342=20; 1338=21; 1340=-2; 1343=x; 1349=2a; enter"), 0);
    EXPECT_EQ(item(1), "typed.txt"); // typed, never previewed
    EXPECT_EQ(item(3), "2a");
    EXPECT_EQ(core::ItemInt(3), 2);
    EXPECT_EQ(item(4), "2");
    EXPECT_EQ(core::ItemInt(4), 2);
    EXPECT_EQ(item(5), "7");
    EXPECT_EQ(item(6), "2");
    EXPECT_EQ(item(7), "20");
    EXPECT_EQ(item(8), "5");
    // Two pairs end at item 8, so the text set beforehand in item 9 must survive.
    EXPECT_EQ(item(9), "untouched");
    EXPECT_FALSE(std::filesystem::exists(f.path() / "typed.txt"));

    core::ItemText.set("kept", 1);
    EXPECT_EQ(run_import("dialog enter"), -1); // no name
    EXPECT_EQ(run_import("dialog 1317=resp.txt; esc"), -1);
    EXPECT_EQ(item(1), "kept");
}

TEST(RtdImportDialog, FileListsByType) {
    TempFolder f("import_types");
    write_file(f.path() / "a.txt", "1\n");
    write_file(f.path() / "b.prn", "1\n");
    write_file(f.path() / "c.csv", "1\n");
    write_file(f.path() / "FILES" / "lib.txt", "1\n");
    std::vector<std::string> seen;
    static char name[] = "test_dialogs";
    static char* argv[] = {name, nullptr};
    // Set here rather than through run_import, because run_with installs an observer of its own
    // and would replace this one.
    dlg::testing::set_dialog_observer([&](const rd::Dialog& d) {
        // List entries count from 1.
        for (int i = 1; i <= d.item_count(1317); ++i) seen.push_back(trimmed(d.item(1317, i)));
    });
    auto list = [&](std::string_view script) {
        seen.clear();
        ws::testing::set_script(script);
        int32_t status = 0;
        ws::run(1, argv, [&] {
            open_windows();
            dlg::DREOMAT(status);
            return 0;
        });
        return seen;
    };
    EXPECT_EQ(list("dialog esc"), (std::vector<std::string>{"a.txt", "b.prn"}));
    EXPECT_EQ(list("dialog select 1952=2; esc"), (std::vector<std::string>{"c.csv"}));
    // sorted by the first three characters: the FILES entries first
    EXPECT_EQ(list("dialog select 1952=4; esc"), (std::vector<std::string>{".\\files\\lib.txt", "a.txt"}));
    // The lower-case pattern leaves the default list standing; the same pattern in capitals, next,
    // does filter.
    EXPECT_EQ(list("dialog 1952=*.dat,*.csv; esc"), (std::vector<std::string>{"a.txt", "b.prn"}));
    EXPECT_EQ(list("dialog 1952=*.DAT,*.CSV; esc"), (std::vector<std::string>{"c.csv"}));
    // The observer refers to the local seen, so it must be removed before the test returns.
    dlg::testing::set_dialog_observer({});
}
