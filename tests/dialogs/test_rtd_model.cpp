// The compartment-model dialog and its model parameters dialog: loading, saving and copying the
// model text, the hand-over to RMODEL, and the header, column and parameter lines edited.
#include "test_rtd_fixture.hpp"

#include "rtd/compartment_model.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace rtd_test;
namespace rtd = korvid::rtd;

namespace {

// Text line k of dialog 107.
int line_id(int k) { return k <= 25 ? 1236 + k : k <= 30 ? 1270 + k : 1270 + k; }

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

std::string lines(int n, const std::string& prefix = "line ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\n";
    return s;
}

// The model list of the setup file: TANK in TANKS.MDT and DEAD in DEADZONE.MDT.
void model_list() {
    core::clear_area();
    core::NMOD = 2;
    core::MODKEY.set("TANK", 1);
    core::MODNAME.set("TANKS.MDT", 1);
    core::MODKEY.set("DEAD", 2);
    core::MODNAME.set("DEADZONE.MDT", 2);
}

const char* kTanks = "$TANKS.BMP  Series of tanks\n"
                     "\\\\INI\n"
                     "CM(1):=1\n"
                     "\\\\MOD\n"
                     "DCM(1):=(XV(1)-CM(1))/RP(1)+XV(2)*RP(2)\n"
                     "YV(1):=CM(1)*RP(3)\n"
                     "\\\\PAR\n"
                     "IDENUM=101 METHOD=4 NEQ=50 NPAR=3 INP=2 OUT=1\n"
                     "X1=2 X2=4 Y1=3\n"
                     "Mean time:TMEAN DEFAULT=1 MIN=0.01 MAX=1000 RELFAKT=1 REGRES=2\n"
                     "Gain:gain DEFAULT=2 MIN=0 REGRES=0\n"
                     "Third param\n";

int32_t run_model(std::string_view script, Shown* shown = nullptr, const std::vector<int>& ids = {},
                  int resource = 107) {
    int32_t status = 99;
    Shown s = run_with(script, resource, ids, [&] { dlg::DMODEL(status); });
    if (shown) *shown = s;
    return status;
}

} // namespace

TEST(RtdModelDialog, LoadsSavesAndCopiesTheText) {
    TempFolder f("model");
    model_list();
    write_file(f.path() / "FILES" / "TANKS.MDT", lines(5));
    rtd::ActiveModel = 2;
    Shown s;
    // Select, edit line 40 with lines 12..39 blank, save, then OK.
    EXPECT_EQ(run_model("dialog select 1263=1; 1310=forty; press 1350; press 1", &s,
                        {line_id(1), line_id(5), line_id(6), 1350}),
              0);
    EXPECT_EQ(s.at(line_id(1)), "line 1");
    EXPECT_EQ(s.at(line_id(5)), "line 5");
    EXPECT_EQ(s.at(line_id(6)), "");
    EXPECT_TRUE(s.enabled.at(1350));
    EXPECT_EQ(core::ItemText.trimmed(1), "TANK");
    std::string saved = lines(5);
    for (int k = 6; k <= 39; ++k) saved += "\n";
    saved += "forty\n";
    EXPECT_EQ(file_text(f.path() / "FILES" / "TANKS.MDT"), saved);
    EXPECT_EQ(file_text(f.path() / "TANKS.MDT"), saved); // the copy on OK

    // Loading unchanged and saving pads to ten lines.
    write_file(f.path() / "FILES" / "TANKS.MDT", lines(5));
    EXPECT_EQ(run_model("dialog select 1263=1; press 1350; esc"), -1);
    EXPECT_EQ(file_text(f.path() / "FILES" / "TANKS.MDT"), lines(5) + "\n\n\n\n\n");
}

TEST(RtdModelDialog, ActiveLineNoSelectionAndLongFiles) {
    TempFolder f("model_long");
    model_list();
    rtd::ActiveModel = 2;
    Shown s;
    EXPECT_EQ(run_model("dialog enter", &s, {line_id(1)}), -1); // OK without a selection
    EXPECT_EQ(s.at(line_id(1)), "DEAD-ACTIVE");
    EXPECT_FALSE(std::filesystem::exists(f.path() / "DEADZONE.MDT"));

    // 70 lines: the first 59 shown, Save model disabled, and OK writes no copy lines.
    write_file(f.path() / "FILES" / "DEADZONE.MDT", lines(70));
    write_file(f.path() / "DEADZONE.MDT", "old copy\n");
    EXPECT_EQ(run_model("dialog select 1263=2; press 1350; enter", &s, {line_id(59), 1350}), 0);
    EXPECT_EQ(s.at(line_id(59)), "line 59");
    EXPECT_FALSE(s.enabled.at(1350));
    EXPECT_EQ(file_text(f.path() / "DEADZONE.MDT"), "old copy\n");
    EXPECT_EQ(file_text(f.path() / "FILES" / "DEADZONE.MDT"), lines(70));

    // A model whose library copy exists nowhere: made empty, all lines blank, Save enabled.
    core::MODNAME.set("NEW.MDT", 2);
    EXPECT_EQ(run_model("dialog select 1263=2; esc", &s, {line_id(1), 1350}), -1);
    EXPECT_EQ(s.at(line_id(1)), "");
    EXPECT_TRUE(s.enabled.at(1350));
    EXPECT_TRUE(std::filesystem::exists(f.path() / "FILES" / "NEW.MDT"));

    core::NMOD = 0;
    EXPECT_EQ(run_model("dialog press 1353; enter"), -1); // an empty list; the naming picture
}

TEST(RtdModelParameters, TestlineFindsKeysAsSubstrings) {
    int32_t pos[41];
    dlg::TESTLINE("A:=RP(12)+XV(2) \\\\PAR", pos);
    EXPECT_EQ(pos[10], 4); // RP(1) inside RP(12)
    EXPECT_EQ(pos[21], 4); // RP(12)
    EXPECT_EQ(pos[1], 11); // XV(2)
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[40], 17);
}

namespace {

// Field ids of dialog 112.
int row_id(int k, int column) {
    if (k <= 10) return column == 6 ? 1425 + (k - 1) : 1365 + 6 * (k - 1) + column;
    return 1439 + 7 * (k - 11) + column;
}

// The model dialog on the text, Modify par. pressed with the answers for dialog 112, then Esc.
// The parameters dialog's fields `ids` as it closed, and text lines 1..20 of the model dialog
// as it closed afterwards (in model.text[k]).
Shown modify(const std::string& text, std::string_view answers, const std::vector<int>& ids,
             Shown* model = nullptr) {
    TempFolder f("params");
    model_list();
    write_file(f.path() / "FILES" / "TANKS.MDT", text);
    Shown params, lines;
    dlg::testing::set_dialog_observer([&](const rd::Dialog& d) {
        if (d.resource() == 112) {
            for (int id : ids) {
                params.text[id] = trimmed(d.text(id));
                params.enabled[id] = d.enabled(id);
            }
        } else {
            for (int k = 1; k <= 20; ++k) lines.text[k] = trimmed(d.text(line_id(k)));
        }
    });
    static char name[] = "test_dialogs";
    static char* argv[] = {name, nullptr};
    ws::testing::set_script("dialog select 1263=1; press 1352; esc\ndialog " + std::string(answers) + "\n");
    int32_t status = 0;
    ws::run(1, argv, [&] {
        open_windows();
        dlg::DMODEL(status);
        return 0;
    });
    dlg::testing::set_dialog_observer({});
    if (model) *model = lines;
    return params;
}

} // namespace

TEST(RtdModelParameters, CountsFromTheProgramTextAndTheFields) {
    const Shown s = modify(kTanks, "esc",
                           {1353, 1354, 1364, 1363, 1437, 1438, 1355, 1356, 1357, 1359, 1360,
                            row_id(1, 0), row_id(1, 1), row_id(1, 2), row_id(1, 3), row_id(1, 4),
                            row_id(1, 5), row_id(1, 6), row_id(2, 1), row_id(2, 4), row_id(3, 0),
                            row_id(3, 1), row_id(4, 0)});
    EXPECT_EQ(s.at(1353), " 2");
    EXPECT_EQ(s.at(1354), " 1");
    EXPECT_EQ(s.at(1364), " 3");
    EXPECT_EQ(s.at(1363), "  4");
    EXPECT_EQ(s.at(1437), "Specified no.of inputs and outputs fits program text");
    EXPECT_EQ(s.at(1438), "Specified no.of parameters fits program text");
    EXPECT_EQ(s.at(1355), "2");
    EXPECT_EQ(s.at(1356), "4");
    EXPECT_FALSE(s.enabled.at(1357));
    EXPECT_EQ(s.at(1359), "3");
    EXPECT_FALSE(s.enabled.at(1360));
    EXPECT_EQ(s.at(row_id(1, 0)), "Mean time");
    EXPECT_EQ(s.at(row_id(1, 1)), "TMEAN");
    EXPECT_EQ(s.at(row_id(1, 2)), "1");
    EXPECT_EQ(s.at(row_id(1, 3)), "0.01");
    EXPECT_EQ(s.at(row_id(1, 4)), "1000");
    EXPECT_EQ(s.at(row_id(1, 5)), "1");
    EXPECT_EQ(s.at(row_id(1, 6)), "2");
    EXPECT_EQ(s.at(row_id(2, 1)), "GAIN");
    EXPECT_EQ(s.at(row_id(2, 4)), ""); // no MAX= key
    EXPECT_EQ(s.at(row_id(3, 0)), ""); // no colon: no description
    EXPECT_EQ(s.at(row_id(3, 1)), "THIRD");
    EXPECT_FALSE(s.enabled.at(row_id(4, 0)));

    for (const auto& [npar, rows] : {std::pair{"NPAR=4", " 4"}, std::pair{"NPAR=2", " 3"}}) {
        std::string text = kTanks;
        text.replace(text.find("NPAR=3"), 6, npar);
        const Shown w = modify(text, "esc", {1364, 1438});
        EXPECT_EQ(w.at(1364), rows) << npar;
        EXPECT_EQ(w.at(1438), "WRONG NUMBER OF PARAMETERS") << npar;
    }

    // Without the marker line: counts from the text only, all rows enabled, OK writes nothing.
    Shown model;
    const Shown none = modify("A:=RP(12)+XV(1)\n", "1364=5; enter", {1353, 1364, 1363, row_id(15, 0)}, &model);
    EXPECT_EQ(none.at(1353), " 1");
    EXPECT_EQ(none.at(1363), "  0");
    EXPECT_EQ(model.at(1), "A:=RP(12)+XV(1)");
    EXPECT_EQ(model.at(2), "");
}

TEST(RtdModelParameters, CountFieldsEnableTheirFields) {
    const Shown s = modify(kTanks, "1353=3; 1354=7; 1364=12; esc", {1357, 1358, 1360, row_id(12, 0), row_id(13, 6)});
    EXPECT_TRUE(s.enabled.at(1357));
    EXPECT_FALSE(s.enabled.at(1358));
    EXPECT_FALSE(s.enabled.at(1360)); // 7 is no count: unchanged
    EXPECT_TRUE(s.enabled.at(row_id(12, 0)));
    EXPECT_FALSE(s.enabled.at(row_id(13, 6)));
}

TEST(RtdModelParameters, OkRewritesHeaderColumnAndParameterLines) {
    Shown model;
    modify(kTanks, "1353=1; 1355=10; 1359=3; 1363=2; 1372=; enter", {}, &model);
    EXPECT_EQ(model.at(8), "IDENUM=     101 METHOD= 2 NEQ= 50 NPAR= 3 INP=1 OUT=1");
    EXPECT_EQ(model.at(9), "X1=10 Y1=3");
    EXPECT_EQ(model.at(10), "Mean time:TMEAN DEFAULT=1 MIN=0.01 MAX=1000 RELFAKT=1 REGRES=2");
    EXPECT_EQ(model.at(11), "Gain:RP(2) DEFAULT=2 MIN=0 MAX=1 RELFAKT=1 REGRES=0");
    EXPECT_EQ(model.at(12), ":THIRD DEFAULT=0 MIN=0 MAX=1 RELFAKT=1 REGRES=0");

    // A stimulus column shared with a response: the header only.
    modify(kTanks, "1353=1; 1355=3; 1359=3; 1364=1; enter", {}, &model);
    EXPECT_EQ(model.at(8), "IDENUM=     101 METHOD= 4 NEQ= 50 NPAR= 1 INP=1 OUT=1");
    EXPECT_EQ(model.at(9), "X1=2 X2=4 Y1=3");
    EXPECT_EQ(model.at(11), "Gain:gain DEFAULT=2 MIN=0 REGRES=0");

    // Twelve rows are written back, as many as the dialog shows.
    modify(kTanks, "1364=12; enter", {}, &model);
    EXPECT_EQ(model.at(8), "IDENUM=     101 METHOD= 4 NEQ= 50 NPAR=12 INP=2 OUT=1");
    EXPECT_EQ(model.at(20), ":RP(11) DEFAULT=0 MIN=0 MAX=1 RELFAKT=1 REGRES=0");

    // Counts out of range: nothing written.
    modify(kTanks, "1353=6; enter", {}, &model);
    EXPECT_EQ(model.at(8), "IDENUM=101 METHOD=4 NEQ=50 NPAR=3 INP=2 OUT=1");
}

// A model without inputs and outputs has no column line: the reader takes its parameters from
// the line after the header, and the dialog reads and writes them there.
TEST(RtdModelParameters, NoColumnLineWithoutInputsAndOutputs) {
    const std::string text = "\\\\INI\n\\\\MOD\nCM(1):=RP(1)\n\\\\PAR\nIDENUM=1 METHOD=1 NEQ=1 NPAR=1 INP=0 OUT=0\n"
                             "Rate:K DEFAULT=3\n";
    Shown model;
    const Shown s = modify(text, "enter", {row_id(1, 1), row_id(1, 2)}, &model);
    EXPECT_EQ(s.at(row_id(1, 1)), "K");
    EXPECT_EQ(s.at(row_id(1, 2)), "3");
    EXPECT_EQ(model.at(5), "IDENUM=       1 METHOD= 1 NEQ=  1 NPAR= 1 INP=0 OUT=0");
    EXPECT_EQ(model.at(6), "Rate:K DEFAULT=3 MIN=0 MAX=1 RELFAKT=1 REGRES=0");
    EXPECT_EQ(model.at(7), "");
}
