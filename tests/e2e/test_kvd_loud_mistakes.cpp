// Mistakes in what kvd is given are said aloud, on the road where a user makes them: a command
// file run as a batch and a typed session. An item that names nothing, a file that cannot be
// read or written, a line whose item would be cut, a value DOF() cannot compute and a surface
// SFCR cannot make each give a line on the console and in the listing (with the line of the
// file in a batch), change nothing, and end the run with exit status 1.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace korvid::e2e;

// A unit square meshed with 2 x 2 plane elements: points 1-4, curves 1-4, surface 1.
const std::string kSquare = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                            "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\n";
constexpr int kSquareLines = 8;
// What a batch shows of the model at its end.
const std::string kShow = "DISP NPT,NCR,NSF,ND,NE\n";
const std::vector<std::string> kSquareShown = {" NPT =   4", " NCR =   4", " NSF =   1",
                                               " ND =   9", " NE =   4"};

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A line that begins with the text (a missing file is said with the files looked for after it).
bool holds_start(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(text, 0) == 0; });
}

// Whether the console showed the line: it wraps lines wider than itself, and a blank at the end
// of a row is not kept.
bool on_console(const Kvd& t, const std::string& line) {
    const auto squeezed = [](std::string s) {
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == ' '; }),
                s.end());
        return s;
    };
    return squeezed(t.text("snap/10.txt")).find(squeezed(line)) != std::string::npos;
}

// The DISP lines of a listing.
std::vector<std::string> shown(const Kvd& t, const std::string& listing) {
    std::vector<std::string> v;
    for (const std::string& l : t.lines_with(listing, " "))
        if (l.find(" = ") != std::string::npos) v.push_back(l);
    return v;
}

// Each line names something the model does not have. The batch of the square and the line runs
// the rest of the file, leaves the model as it was, and says the item with its line.
TEST_F(Kvd, ItemsThatNameNothingAreSaidWithTheirLineAndFailTheBatch) {
    put("good.cmd", kSquare + kShow);
    ASSERT_EQ(exit_status(kvd("P good.cmd")), 0) << text("kvd.log");
    ASSERT_EQ(shown(*this, "P.DBG"), kSquareShown);

    const struct {
        const char* line;
        const char* said; // followed by " (line 9 of run.cmd)"
    } cases[] = {
        {"NFCR 4,TEMPX,-1,1,1,1", " NFCR: item 2 (TEMPX) names no DOF kind; DOF kinds are 1 to 30"},
        {"NFCR 44,1,-1,1,1,1", " NFCR: item 1 (44) names no curve; the model has curves 1 to 4"},
        {"NFCR 4,HT,-1,1,1,1",
         " NFCR: item 2 (HT) names no DOF kind of the analysis; use command ANALYSIS"},
        {"NFSF 3,1,-1,1,1,1,1", " NFSF: item 1 (3) names no surface; the model has surface 1 only"},
        {"NF 10,1,-1,5", " NF: item 1 (10) names no node; the model has nodes 1 to 9"},
        {"EGROUP 9,12",
         " EGROUP: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is defined"},
        {"MSF 7,2,2,1,1,4,0",
         " MSF: item 1 (7) names no surface; the model has surface 1 only: nothing is meshed"},
        {"SFEXTR 1,7,0,0,1",
         " SFEXTR: item 2 (7) names no surface; the model has surface 1 only: nothing is made"},
        {"INTGCR 5,1", " INTGCR: item 1 (5) names no curve; the model has curves 1 to 4"},
        {"ERMEL 5,1,1,1", " ERMEL: item 1 (5) names no element; the model has elements 1 to 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        put("run.cmd", kSquare + c.line + "\n" + kShow);
        EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
        const std::string said =
            std::string(c.said) + " (line " + std::to_string(kSquareLines + 1) + " of run.cmd)";
        EXPECT_TRUE(on_console(*this, said)) << text("snap/10.txt");
        EXPECT_TRUE(holds(lines("P.DBG"), said)) << text("P.DBG");
        EXPECT_EQ(shown(*this, "P.DBG"), kSquareShown) << "the file did not go on to its end";
    }
}

// Where the command keeps doing what it always did, it now says so as a warning (the line
// runs, and the batch does not fail on it): a point beyond the model is the last point, an
// analysis kind beyond 4 is FLUENT (CN its only DOF kind).
TEST_F(Kvd, ItemsTakenInsteadOfWhatTheyNameAreSaid) {
    put("run.cmd", kSquare + "SF4PT 2,1,2,3,99\nANALYS 7\nI:=LPU(1)\nDISP I,NSF\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 0) << text("kvd.log");
    const std::vector<std::string> listing = lines("P.DBG");
    EXPECT_TRUE(holds(listing, " SF4PT: item 5 (99) names no point; the model has points 1 to 4: "
                               "point 4 is taken (line 9 of run.cmd)"))
        << text("P.DBG");
    EXPECT_TRUE(holds(listing, " ANALYS: item 1 (7) names no analysis kind; analysis kinds are 1 "
                               "to 4: kind 4 (FLUENT) is taken (line 10 of run.cmd)"));
    // TEMP is no DOF kind of FLUENT.
    EXPECT_EQ(shown(*this, "P.DBG"), (std::vector<std::string>{" I =  -1", " NSF =   2"}));
}

// Typed, the same mistakes are said without a file line; the person who typed them reads them and
// types again: the session's status says how its programs ended, 0 here as for good lines.
TEST_F(Kvd, TypedItemsThatNameNothingAreSaidAndLeaveTheStatusToThePrograms) {
    std::string typed = "key ENTER\n";
    for (size_t b = 0, e; (e = kSquare.find('\n', b)) != std::string::npos; b = e + 1)
        typed += "line " + kSquare.substr(b, e - b) + ";\n"; // ';': no prompt for more items
    ASSERT_EQ(exit_status(kvd("T", typed + "line DISP ND\n")), 0) << text("kvd.log");
    EXPECT_EQ(exit_status(kvd("U", typed + "line NFCR 44,1,-1,1,1,1;\nline EGROUP 9,12;\n")), 0)
        << text("kvd.log");
    for (const std::string said :
         {" NFCR: item 1 (44) names no curve; the model has curves 1 to 4",
          " EGROUP: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is defined"}) {
        EXPECT_TRUE(on_console(*this, said)) << said << "\n" << text("snap/10.txt");
        EXPECT_TRUE(holds(lines("U.DBG"), said)) << said;
    }
}

// A file to read that is not there is said and never made, by every READ kind, READTS and
// READB; READB leaves the problem's name, under which the results still go.
TEST_F(Kvd, MissingInputFilesAreSaidAndNeverMade) {
    std::string run;
    for (int type = 1; type <= 11; ++type)
        run += "READ " + std::to_string(type) + ",NOFILE" + std::to_string(type) + ".DAT\n";
    run += "READTS Z0000000.RES,7,1,3\nREADB MISSING\nLTN 0\n";
    put("run.cmd", run);
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
    const std::vector<std::string> listing = lines("P.DBG");
    for (int type = 1; type <= 11; ++type) {
        const std::string name = "NOFILE" + std::to_string(type) + ".DAT";
        EXPECT_FALSE(exists(name)) << name;
        const std::string said = " ERROR: " + name + " is not read: there is no such file (line " +
                                 std::to_string(type) + " of run.cmd)";
        EXPECT_TRUE(holds_start(listing, said + "; looked for ")) << said << "\n" << text("P.DBG");
        EXPECT_TRUE(on_console(*this, said)) << said;
    }
    EXPECT_FALSE(exists("Z0000007.RES"));
    EXPECT_TRUE(holds_start(listing, " ERROR: Z0000007.RES is not read: there is no such file "
                                     "(line 12 of run.cmd); looked for "));
    EXPECT_TRUE(holds(listing, " ERROR: MISSING.BIN is not read: there is no such file; the model "
                               "is kept as it was. (line 13 of run.cmd)"));
    // LTN reads the history of the problem P: READB did not rename it.
    EXPECT_TRUE(holds(listing, " ERROR: P.OUT is not read: there is no such file; nothing is "
                               "loaded (line 14 of run.cmd)"))
        << text("P.DBG");

    // Typed, READ is refused before anything is journalled.
    EXPECT_EQ(exit_status(kvd("T", "key ENTER\nline READ 1,NOFILE.NOD\n")), 0) << text("kvd.log");
    EXPECT_FALSE(exists("NOFILE.NOD"));
    EXPECT_TRUE(on_console(*this, " ERROR: NOFILE.NOD is not read: there is no such file"))
        << text("snap/10.txt");
    EXPECT_TRUE(holds_start(lines("T.DBG"),
                            " ERROR: NOFILE.NOD is not read: there is no such file; looked for "));
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\n");
}

// A binary model read back renames the problem (the results go under the new name); one that
// was not read does not.
TEST_F(Kvd, ReadbRenamesTheProblemOnlyWhenTheModelWasRead) {
    put("run.cmd", kSquare + "WRITEB SAVED,0\nNAME P\nREADB SAVED\nLTN 0\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 1);
    EXPECT_TRUE(holds(lines("P.DBG"), " ERROR: SAVED.OUT is not read: there is no such file; "
                                      "nothing is loaded (line 12 of run.cmd)"))
        << text("P.DBG");
}

// A file that cannot be written (in a folder that is not there, or a folder holds its name) is
// said with its cause, on the console and in the listing, and the folder is left alone.
TEST_F(Kvd, FilesThatCannotBeWrittenAreSaidWithTheCause) {
    for (const char* name : {"X.NOD", "X.BIN"}) fs::create_directory(dir_ / name);
    const struct {
        const char *line, *file, *cause;
    } cases[] = {{"WRITE 1,NODIR/X", "NODIR/X.NOD", "No such file or directory"},
                 {"WRITE 1,X", "X.NOD", "not a regular file"},
                 {"WRITEB NODIR/Y,0", "NODIR/Y.BIN", "No such file or directory"},
                 {"WRITEB X,0", "X.BIN", "not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        put("run.cmd", kSquare + c.line + "\n");
        EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
        std::string said;
        for (const std::string& l : lines("P.DBG"))
            if (l.rfind(" ERROR: ", 0) == 0) said = l;
        EXPECT_NE(said.find(c.file), std::string::npos) << text("P.DBG");
        EXPECT_NE(said.find(c.cause), std::string::npos) << said;
        EXPECT_NE(said.find("(line 9 of run.cmd)"), std::string::npos) << said;
        EXPECT_TRUE(on_console(*this, said)) << text("snap/10.txt");
        EXPECT_TRUE(lines_with("snap/10.txt", ", file [] is closed.").empty());
    }
    EXPECT_FALSE(exists("NODIR"));
    // Typed, the same.
    EXPECT_EQ(exit_status(kvd("T", "key ENTER\nline WRITE 1,NODIR/X\n")), 0) << text("kvd.log");
    std::string said;
    for (const std::string& l : lines("T.DBG"))
        if (l.rfind(" ERROR: NODIR/X.NOD is not written: ", 0) == 0) said = l;
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << text("T.DBG");
    EXPECT_TRUE(on_console(*this, said));
    EXPECT_TRUE(fs::is_directory(dir_ / "X.NOD"));
    EXPECT_TRUE(fs::is_empty(dir_ / "X.NOD"));
}

// DOF() before BOX has no element to look in: its 0 is not a result, and the reason reaches the
// console and the listing.
TEST_F(Kvd, DofBeforeBoxSaysWhyItsValueIsZero) {
    const std::string said = " ERROR: DOF() needs the model boxed: run BOX first (box sizes DX= "
                             "0.000E+00 DY= 0.000E+00 DZ= 0.000E+00); its value is 0";
    put("run.cmd", kSquare + "V:=DOF(1,3,0.5,0.5,0)\nDISP V\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
    EXPECT_TRUE(holds(lines("P.DBG"), said + " (line 9 of run.cmd)")) << text("P.DBG");
    EXPECT_TRUE(on_console(*this, said + " (line 9 of run.cmd)"));

    EXPECT_EQ(exit_status(kvd("T", "key ENTER\nline V:=DOF(1,3,0.5,0.5,0)\n")), 0);
    EXPECT_TRUE(holds(lines("T.DBG"), said)) << text("T.DBG");
}

// SFCR between a straight curve and an arc: unjoined, the refusal says which side is missing;
// joined, the surface is made with straight edges and that the arc is not one of them is said.
TEST_F(Kvd, SurfaceBetweenALineAndAnArcSaysWhatIsMissingAndWhatIsLost) {
    // Curve 1 from (0,0) to (2,0); curve 2 an arc from (2,1) through (1,1.5) to (0,1).
    const std::string model = "PT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\nPT 5,1,1.5\n"
                              "CR2PT 1,1,2\nCR3PT 2,3,4,5\n";
    put("run.cmd", model + "SFCR 1,1,2\nDISP NSF\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
    const std::string missing = " SFCR: no surface: curves 1 and 2 share no end, and no curve "
                                "joins point 1 (the start of curve 1) to point 3 or point 4 (the "
                                "ends of curve 2): a side is missing (line 8 of run.cmd)";
    EXPECT_TRUE(holds(lines("P.DBG"), missing)) << text("P.DBG");
    EXPECT_TRUE(on_console(*this, missing));
    EXPECT_EQ(shown(*this, "P.DBG"), std::vector<std::string>{" NSF =   0"});

    put("run.cmd", model + "CR2PT 3,1,4\nCR2PT 4,2,3\nSFCR 1,1,2\nDISP NSF\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 0) << text("kvd.log");
    const std::string lost = " SFCR: surface 1 has straight edges where curve 2 is curved: a "
                             "curved surface needs all four edges curved (3-point curves) (line "
                             "10 of run.cmd)";
    EXPECT_TRUE(holds(lines("P.DBG"), lost)) << text("P.DBG");
    EXPECT_TRUE(on_console(*this, lost));
    EXPECT_EQ(shown(*this, "P.DBG"), std::vector<std::string>{" NSF =   1"});
}

// An item is at most 80 characters. A line with a longer one is refused whole, said with the
// item and the limit, and left out of the session file, so the replay gives what the run gave;
// an item of exactly 80 characters is read whole.
TEST_F(Kvd, ItemsLongerThanTheirFieldRefuseTheLine) {
    // 0.125 + 0.25 + ... : sums of terms whose value is computed here, not by kvd.
    auto sum_of = [](int terms, std::string& text) {
        double value = 0;
        text.clear();
        for (int i = 1; i <= terms; ++i) {
            const double t = 0.125 * i;
            value += t;
            char b[16];
            std::snprintf(b, sizeof b, "%s%g", i > 1 ? "+" : "", t);
            text += b;
        }
        return value;
    };
    std::string fits, cut;
    double fits_value = 0;
    for (int n = 1; n < 40; ++n) {
        std::string t;
        const double v = sum_of(n, t);
        if (t.size() <= 80) fits = t, fits_value = v;
        if (t.size() > 80) {
            cut = t;
            break;
        }
    }
    ASSERT_LE(fits.size(), 80u);
    ASSERT_GT(cut.size(), 80u);
    put("run.cmd",
        "FUNDEF 1," + fits + "\nFUNVAL A,1\nFUNDEF 2," + cut + "\nFUNVAL B,2\nDISP A,B\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
    const std::vector<std::string> values = shown(*this, "P.DBG");
    ASSERT_EQ(values.size(), 2u) << text("P.DBG");
    EXPECT_NEAR(std::stod(values[0].substr(5)), fits_value, 1e-4 * fits_value);
    // Function 2 was never defined: FUNVAL takes an undefined function as 1.
    EXPECT_EQ(values[1], " B =   1");
    const std::string said = " ERROR: item 2 of FUNDEF (" + cut.substr(0, 16) + "...) has " +
                             std::to_string(cut.size()) +
                             " characters; an item holds at most 80. The line is not executed.";
    EXPECT_TRUE(holds(lines("P.DBG"), said + " (line 3 of run.cmd)")) << text("P.DBG");
    EXPECT_TRUE(on_console(*this, said + " (line 3 of run.cmd)"));
    EXPECT_EQ(text("P.SES").find("FUNDEF 2"), std::string::npos) << text("P.SES");

    // Typed: refused the same way; the session file replays to the same values.
    EXPECT_EQ(
        exit_status(kvd("T", "key ENTER\nline FUNDEF 1," + fits + "\nline FUNVAL A,1\n" +
                                 "line FUNDEF 2," + cut + "\nline FUNVAL B,2\nline DISP A,B\n")),
        0)
        << text("kvd.log");
    EXPECT_TRUE(holds(lines("T.DBG"), said)) << text("T.DBG");
    const std::vector<std::string> typed = shown(*this, "T.DBG");
    EXPECT_EQ(typed, values);
    EXPECT_EQ(text("T.SES").find("FUNDEF 2"), std::string::npos) << text("T.SES");
    ASSERT_EQ(exit_status(kvd("T", "key ENTER\nkey y\n")), 0) << text("kvd.log");
    EXPECT_EQ(shown(*this, "T.DBG"), typed);
}

// A typed declaration alone is no statement: it is refused and declares nothing, so what the
// session file holds replays to what the session showed. With a
// statement after it, it is journalled and replayed. (A typed mistake leaves the status 0.)
TEST_F(Kvd, ARefusedTypedLineDeclaresNothing) {
    ASSERT_EQ(exit_status(kvd("T", "key ENTER\nline REAL TT\nline TT:=2\nline REAL UU UU:=3\n"
                                   "line DISP UU\n")),
              0)
        << text("kvd.log");
    EXPECT_TRUE(on_console(*this, " Wrong syntax in script [REAL TT]")) << text("snap/10.txt");
    EXPECT_TRUE(on_console(*this, " Wrong syntax in script [TT:=2]"));
    EXPECT_TRUE(holds(lines("T.DBG"), " ERROR: TT is not defined in TT:=2")) << text("T.DBG");
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\nREAL UU UU:=3\nDISP UU\n");
    const std::vector<std::string> typed = shown(*this, "T.DBG");
    EXPECT_EQ(typed, std::vector<std::string>{" UU =   3"});
    ASSERT_EQ(exit_status(kvd("T", "key ENTER\nkey y\n")), 0) << text("kvd.log");
    EXPECT_EQ(shown(*this, "T.DBG"), typed);
}

} // namespace
