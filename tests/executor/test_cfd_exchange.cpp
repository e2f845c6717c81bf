// The exchange with the outside CFD program: nodal values read into the model or composed into
// a result history, and journal scripts made from templates.
#include "executor/cfd_import.hpp"
#include "executor/cfd_scripts.hpp"

#include "files_fixture.hpp"

#include "platform/fio/format.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::ANALYSE;
using korvid::executor::FLUENF;
using korvid::executor::FLUENT;
using korvid::executor::READCONC;
using korvid::executor::UNIFIL;

namespace {

// Small files are driven through the exchange routines: step files of nodal values go into a value
// set (READCONC) or one history file (UNIFIL), and templates become journal scripts (ANALYSE for
// one line, FLUENF and FLUENT for a whole template). Results are checked in the model words, the
// files written and the console lines. The fixture gives a three-node model with two active DOF
// kinds, which decide what a reader accepts and where a value lands.
class FilesCfd : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        active_dofs({1, 21}); // TEMP, CN
        ND = 3;
    }
    // A nodal-value file: title, count, two lines not read, then node and value per line.
    // The journal lines (not the comments) of a script.
    static Lines commands(const std::string& text) {
        Lines out;
        for (const std::string& l : lines_of(text))
            if (!l.starts_with(";")) out.push_back(l);
        return out;
    }
    static std::string step_file(int32_t count, const std::string& rows) {
        return "nodal values\n " + std::to_string(count) + "\n x y\n x y\n" + rows;
    }
};

TEST_F(FilesCfd, NodalValuesIntoAValueSet) {
    // Node 2 gets a value beforehand because the file has no row for it, and it must keep 8. Row 7
    // names a node beyond the three of the model and is passed over, yet the message still counts
    // 3.
    V2(LPU(21) + 2) = 8.0f;
    read_text("Z0000001.RES", step_file(3, " 1 0.5\n 3, 1.5\n 7 9\n"),
              [](int32_t u) { READCONC(u, 21, 2); });
    EXPECT_EQ(V2(LPU(21) + 1), 0.5f);
    EXPECT_EQ(V2(LPU(21) + 2), 8.0f);
    EXPECT_EQ(V2(LPU(21) + 3), 1.5f);
    EXPECT_EQ(console->lines, Lines{" Nodal values read (     3) succesfully."});
}

TEST_F(FilesCfd, NodalValuesRefused) {
    // Each case breaks one condition: a count of 2 against ND = 3, value set 5, DOF kinds 31 and 0
    // just outside the range, and kind 12, which is not active here.
    const struct {
        int32_t count, kind, set;
        std::string warning;
    } cases[] = {
        {2, 1, 1,
         " ERROR: line 2 of R.RES: node count 2 is not the 3 nodes of the model; the model is "
         "kept as it was."},
        {3, 1, 5, fio::listed(" Warning: wrong DOF", 1, " or zone", 5)},
        {3, 31, 1, fio::listed(" Warning: wrong DOF", 31, " or zone", 1)},
        {3, 0, 1, fio::listed(" Warning: wrong DOF", 0, " or zone", 1)},
        {3, 12, 1, " Warning: undefined DOF (change kind of analysis)"},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        read_text("R.RES", step_file(c.count, " 1 5\n 2 5\n 3 5\n"),
                  [&](int32_t u) { READCONC(u, c.kind, c.set); });
        EXPECT_EQ(console->lines, Lines{c.warning});
        EXPECT_EQ(V1(1), 0.0f);
    }
    console->lines.clear();
    // Three nodes are promised and two supplied. The end is met only after both rows were read, so
    // values may not reach the model before the file is complete.
    read_text("S.RES", step_file(3, " 1 5\n 2 6\n"), [](int32_t u) { READCONC(u, 1, 1); });
    EXPECT_EQ(console->lines, Lines{" Nodal values are not read: S.RES ends after line 6; the "
                                    "model is kept as it was."});
    EXPECT_EQ(V1(2), 0.0f); // nor the values before
}

TEST_F(FilesCfd, StepFilesComposedIntoAHistory) {
    ND = 2;
    // These seven words become the seven power columns of every time line; distinct values 1 to 7
    // show their order.
    for (int32_t p = 0; p < 7; ++p) RALG(39 + p) = float(p + 1);
    put("Z0000001.RES", step_file(2, " 10 0.5\n 20 -1.5\n"));
    put("Z0000002.RES", step_file(0, ""));
    put("z0000004.res", step_file(1, " 5 2\n"));
    // Step 3 has no file and is skipped without shifting the rest, so step 4 keeps its time 4 *
    // 0.5 = 2.0; its lower-case file name is found too. Step 2 has no rows and still gets its time
    // and heading lines.
    UNIFIL("FLOW", "Z0000000.RES", 4, 0.5f);
    const std::string a = " 0.100E+01 0.200E+01 0.300E+01 0.400E+01 0.500E+01 0.600E+01 0.700E+01 "
                          "(time,dtime,PowerE,PowerF,PowerT,PowerC,PowerD,PowerA,PowerS)";
    const std::string b = "            TEMP      CN  ";
    // Rows are numbered by position, not by the node in the step file: 10 and 20 come out as 1 and
    // 2, and 5 as 1. The single value of a row appears under both TEMP and CN.
    EXPECT_EQ(lines_of(slurp("FLOW.OUT")),
              (Lines{" SOLVE TEST     ND=     2", "  0.5000E+00       0.50E+00" + a, b,
                     "     1 0.500E+00 0.500E+00", "     2-0.150E+01-0.150E+01",
                     "  0.1000E+01       0.50E+00" + a, b, "  0.2000E+01       0.50E+00" + a, b,
                     "     1 0.200E+01 0.200E+01"}));
    EXPECT_EQ(console->lines, Lines{" File formed from (  3) FLUENT files."});
    EXPECT_FALSE(fio::is_open(3));
    EXPECT_FALSE(fio::is_open(5));
}

TEST_F(FilesCfd, ShortStepFileEndsTheComposition) {
    put("Z0000001.RES", step_file(2, " 1 1\n"));
    put("Z0000002.RES", step_file(1, " 1 1\n"));
    // The first file promises two rows and has one. The four lines composed by then stay, step 2
    // is not added, no closing message appears, and both units must still be released.
    UNIFIL("FLOW", "Z0000000.RES", 2, 1.0f);
    EXPECT_EQ(lines_of(slurp("FLOW.OUT")).size(), 4u);
    EXPECT_TRUE(console->lines.empty());
    EXPECT_FALSE(fio::is_open(3));
    EXPECT_FALSE(fio::is_open(5));
}

TEST_F(FilesCfd, PlaceholdersOfOneLine) {
    // The kode says what the line is: 1 text to write, 2 an [if] whose step equals i, 3 one whose
    // step does not, 4 [endif], 5 [loop], 6 [endloop], and 0 for [end], a stray bracket or a file
    // number below zero.
    const struct {
        const char* line;
        int32_t i;
        const char* out;
        int32_t kode;
    } cases[] = {
        {"File/Read-Case [t1].cas", 0, "file/read-case Tank1.cas", 1},
        {"file [t2] x", 0, "file Tank2 x", 1},
        {"solve/iterate [i]", 0, "solve/iterate     1000", 1},
        {"set time [d] ignored", 0, "set time  0.2500E+00", 1},
        {"save every [n] steps", 0, "save every        6", 1},
        {"export ['res0.dat']", 0, "export res0.dat", 1},
        {"export ['res0000.dat' i-1]", 2, "export res0001.dat", 1},
        {"export ['res0000.dat' i-1]", 0, "", 0},
        {"[loop]", 0, "", 5},
        {"[endloop]", 0, "", 6},
        {"[endif]", 0, "", 4},
        {"[end]", 0, "", 0},
        {"[if1]", 4, "", 2},
        {"[if1]", 3, "", 3},
        {"[if2]", 5, "", 2},
        {"a stray ] bracket", 0, "", 0},
        {"[x] other", 0, "", 1},
        {"keep [z without a close", 0, "keep [z without a close", 1},
        {"Plain Text", 0, "plain text", 1},
    };
    for (const auto& c : cases) {
        std::string line = c.line, out;
        // No case expects -1, so a call that leaves kode unset fails.
        int32_t kode = -1;
        // The 4 and 5 are the steps of [if1] and [if2]. Template text is lowered, but a
        // substituted name keeps its case. Text after [d] or [n] is dropped, while text after a
        // name stays.
        ANALYSE(line, out, "Tank1", c.i, 0.25f, 4, 5, 6, 1000, kode);
        EXPECT_EQ(kode, c.kode) << c.line;
        if (kode == 1) {
            EXPECT_EQ(cmdline::trim_right(out), c.out) << c.line;
        }
    }
}

TEST_F(FilesCfd, SteadyScriptDropsEveryMark) {
    put("$FLUENT9.SCF",
        "read [t1]\n[loop]\n[if1]\nit [i]\n[endif]\nt [d]\n['res0.dat']\n[endloop]\n");
    // A steady script has no steps to choose from, so the body of [if1] is kept and [d] is written
    // as zero.
    FLUENF("$FLUENT9.SCF", "tank1", 50);
    EXPECT_EQ(slurp("tank1.SCF"), "read tank1\nit       50\nt  0.0000E+00\nres0.dat\n");
    EXPECT_EQ(console->lines, Lines{" Creating [tank1.SCF]"});
}

TEST_F(FilesCfd, TransientScriptRepeatsItsLoop) {
    put("T.SCT", "READ [t1]\n[loop]\n[if1]\ninject on\n[endif]\n[if2]\ninject off\n[endif]\n"
                 "step [i]\nwrite ['res0000.dat' i-1]\nwrite ['res0000.dat']\n[endloop]\ndone\n");
    // Of the three passes, [if1] holds in pass 2 and [if2] in pass 3. Pass 1 therefore writes no
    // inject line, and its i-1 gives res0000.dat.
    FLUENT("T.SCT", "Case1", 0.1f, 3, 2, 3, 0, 7);
    EXPECT_EQ(slurp("Case1.SCT"),
              "read Case1\n"
              "step        7\nwrite res0000.dat\nwrite res0001.dat\n"
              "inject on\nstep        7\nwrite res0001.dat\nwrite res0002.dat\n"
              "inject off\nstep        7\nwrite res0002.dat\nwrite res0003.dat\n"
              "done\n");
    // A loop count of 0 still gives one pass, as 1 does. Step 9 is not reached, so both
    // conditional bodies are left out.
    for (int32_t loops : {0, 1}) {
        FLUENT("T.SCT", "Case1", 0.1f, loops, 9, 9, 0, 7);
        EXPECT_EQ(slurp("Case1.SCT"),
                  "read Case1\nstep        7\nwrite res0000.dat\nwrite res0001.dat\ndone\n");
    }
}

TEST_F(FilesCfd, MissingTemplateWritesNothing) {
    put("KEEP.SCF", "old script\n");
    // The old text shows that the output is not overwritten when the template is missing, although
    // the "Creating" line has already been printed.
    FLUENF("NOSUCH.SCF", "KEEP", 1);
    EXPECT_EQ(slurp("KEEP.SCF"), "old script\n");
    EXPECT_FALSE(exists("NOSUCH.SCF"));
    EXPECT_EQ(console->lines, (Lines{" Creating [KEEP.SCF]",
                                     " Template [NOSUCH.SCF] not found, no script written"}));
}

TEST_F(FilesCfd, ShippedTemplates) {
    FLUENF("$FLUENT1.SCF", "tank1", 500);
    EXPECT_EQ(commands(slurp("tank1.SCF")),
              (Lines{"file/read-case tank1.cas", "solve/initialize/initialize-flow",
                     "solve/iterate      500", "file/write-data tank1.dat",
                     "file/export/ascii z0000000.res", "exit yes"}));
    // The inlet is switched to 1 in pass 1 and to 0 in pass 2, so pass 3 has no inlet line. The
    // exports are numbered from 1.
    FLUENT("$FLUENT1.SCT", "tank1", 0.5f, 3, 1, 2, 5, 40);
    const std::string step = "solve/dual-time-iterate 1       40";
    const std::string inlet =
        "define/boundary-conditions/velocity-inlet inlet no no yes yes no 1 no ";
    EXPECT_EQ(commands(slurp("tank1.SCT")),
              (Lines{"file/read-case-data tank1", "define/models/unsteady-1st-order yes",
                     "solve/set/time-step  0.5000E+00", "file/auto-save/data-frequency        5",
                     inlet + "1", step, "file/export/ascii z0000001.res", inlet + "0", step,
                     "file/export/ascii z0000002.res", step, "file/export/ascii z0000003.res",
                     "file/write-case-data tank1", "exit yes"}));
}

} // namespace
