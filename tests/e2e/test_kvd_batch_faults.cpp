// A batch tells every line that did not do what it says: on the console (kvd's standard output
// in a batch), in the listing and on standard error, with its line of the file; the account at
// the batch's end counts it, and the batch ends with exit status 1. The lines are the mistakes
// users made and lines generated from the program's own tables: every keyword misspelt, every
// error of the expression engine in every place an expression stands.
#include "kvd_session.hpp"

#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "executor/keyword_table.hpp"
#include "shell/dispatch_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace korvid::e2e;

// A unit square meshed with 2 x 2 plane elements: points 1-4, curves 1-4, surface 1, nodes
// 1-9, elements 1-4.
const std::string kSquare = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                            "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\n";
constexpr int kSquareLines = 8;
const std::string kShowModel = "DISP NPT,NCR,NSF,ND,NE\n";
const std::vector<std::string> kSquareShown = {" NPT =   4", " NCR =   4", " NSF =   1",
                                               " ND =   9", " NE =   4"};

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

std::string place(int line, const char* file = "run.cmd") {
    return " (line " + std::to_string(line) + " of " + file + ")";
}

// The account line of a batch.
std::string account(const char* file, int run, int refused, int warnings) {
    return " End of " + std::string(file) + ": " + std::to_string(run) +
           (run == 1 ? " line" : " lines") + " run, " + std::to_string(refused) + " refused, " +
           std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
           ", 0 programs started, 0 failed";
}

class Batch : public Kvd {
  protected:
    // kvd in the folder with its standard output in out.log and its standard error in err.log;
    // the exit status.
    int run(const std::string& args, const std::string& env = "") {
        fs::remove_all(dir_ / "snap");
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap " +
                                env + " '" KVD_PROGRAM "' " + args + " > out.log 2> err.log";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The values a listing shows (DISP lines), without the lines that report a fault.
    std::vector<std::string> shown(const std::string& listing) const {
        std::vector<std::string> v;
        for (const std::string& l : lines(listing))
            if (l.find(" =") != std::string::npos && l.find(" (line ") == std::string::npos &&
                l.rfind(" End of ", 0) != 0)
                v.push_back(l);
        return v;
    }
    // Said where a batch is read: the console's transcript, the listing, standard error.
    void said_everywhere(const std::string& line, const std::string& listing = "P.DBG") const {
        EXPECT_TRUE(holds(lines(listing), line)) << line << "\n" << text(listing);
        EXPECT_TRUE(holds(lines("err.log"), line)) << line << "\n" << text("err.log");
        EXPECT_TRUE(holds(lines("out.log"), line)) << line << "\n" << text("out.log");
    }
};

// The cases of the users' batches, each after the square and followed by what shows the model:
// exit status, the line said with its place, the model as it shows afterwards, and the account.
TEST_F(Batch, EachLineThatDidNotDoWhatItSaysIsSaidCountedAndFailsTheBatch) {
    const int at = kSquareLines + 1;
    const struct Case {
        const char* what;
        std::string lines; // after the square
        int status;
        std::string said; // with its place; empty: nothing is said
        int warnings;     // 1: said as a warning, the run goes on
        std::string show; // what the batch displays at its end
        std::vector<std::string> shown;
        std::string not_journalled; // a line the session file must not keep
    } cases[] = {
        {"a misspelt keyword", "NFRC 4,1,-1,1,1,1\n", 1,
         " ERROR: unknown command NFRC" + place(at) + "; did you mean NFCR?", 0, kShowModel,
         kSquareShown, "NFRC"},
        {"a function that does not exist",
         "E:=5\nE:=SQRT(4)\n",
         1,
         " ERROR: unknown function SQRT in E:=SQRT(4)" + place(at + 1),
         0,
         "DISP E\n",
         {" E =   5"},
         "SQRT"},
        {"a division by zero",
         "E:=5\nE:=1/0\n",
         1,
         " TINE: Division by zero in E:=1/0" + place(at + 1),
         0,
         "DISP E\n",
         {" E =   5"},
         "E:=1/0"},
        {"a square root of a negative number",
         "F:=5\nF:=SQR(-1)\n",
         1,
         " TINE: Square root of negative number in F:=SQR(-1)" + place(at + 1),
         0,
         "DISP F\n",
         {" F =   5"},
         "SQR(-1)"},
        {"a logarithm of zero",
         "G:=5\nG:=LOG(0)\n",
         1,
         " TINE: Log of negative number or zero in G:=LOG(0)" + place(at + 1),
         0,
         "DISP G\n",
         {" G =   5"},
         "LOG(0)"},
        {"a negative number to a fractional power",
         "D:=5\nD:=(-2)**0.5\n",
         1,
         " TINE: Power of negative number in D:=(-2)**0.5" + place(at + 1),
         0,
         "DISP D\n",
         {" D =   5"},
         "**0.5"},
        {"an item divided by zero",
         "PT 2,1/0,0\n",
         1,
         " TINE: Division by zero in item 2 (1/0) of PT" + place(at),
         0,
         "DISP NPT,XPT(2)\n",
         {" NPT =   4", " XPT(2) =   1"},
         "PT 2,1/0"},
        {"an undefined name as an item", "PT 5,FOO,1\n", 1,
         " ERROR: FOO is not defined (item 2 of PT); the line is not executed" + place(at), 0,
         kShowModel, kSquareShown, "FOO"},
        {"NDEL of nodes the model does not have", "NDEL 500,600\n", 1,
         " NDEL: item 1 (500) names no node; the model has nodes 1 to 9: nothing is deleted" +
             place(at),
         0, kShowModel, kSquareShown, ""},
        {"EDEL of an element the model does not have", "EDEL 99,99\n", 1,
         " EDEL: item 1 (99) names no element; the model has elements 1 to 4: nothing is "
         "deleted" +
             place(at),
         0, kShowModel, kSquareShown, ""},
        {"CRDEL of a curve the model does not have", "CRDEL 50,50\n", 1,
         " CRDEL: item 1 (50) names no curve; the model has curves 1 to 4: nothing is deleted" +
             place(at),
         0, kShowModel, kSquareShown, ""},
        {"PTDEL of a point the model does not have", "PTDEL 40,40\n", 1,
         " PTDEL: item 1 (40) names no point; the model has points 1 to 4: nothing is deleted" +
             place(at),
         0, kShowModel, kSquareShown, ""},
        {"INTGEL beyond the last element",
         "INTGEL 1,0,1,NE+1,1\n",
         1,
         " INTGEL ERROR - WRONG INDEX OF ELEMENT: items 3 and 4 (1, 5); the model has elements "
         "1 to 4" +
             place(at),
         0,
         "DISP INTEGRAL\n",
         {" INTEGRAL =   0"},
         ""},
        {"DISP of a name that is not in the dictionary",
         "DISP ND,NE,BOXRATIO\n",
         1,
         " ERROR: BOXRATIO is not defined (item 3 of DISP)" + place(at),
         0,
         "",
         {" ND =   9", " NE =   4"},
         ""},
        {"whole values beyond the integer field",
         "A:=2.1E11\nB:=-12345678\nC:=12345678\nMPROP 1,12,45,0,460,0,7850,0,0,0,2.1E11,0,0.3,0\n",
         0,
         "",
         0,
         "DISP A,B,C,EX(1)\n",
         {" A = 0.2100E+12", " B =-0.1235E+08", " C =12345678", " EX(1) = 0.2100E+12"},
         ""},
        {"a short item list that meshes nothing", "MSF 1,8,4\n", 1,
         " Nothing meshed: divisions (1 to 299 for linear elements, 1 to 149 for quadratic "
         "elements) or nodes per element out of range (MSF has 3 items)" +
             place(at),
         0, kShowModel, kSquareShown, ""},
        {"a short MPROP",
         "MPROP 1,12,45,0,460,0,7850,0\n",
         0,
         " WARNING MPROP: the line ends before KAPPA, EX, MI of MP-group 1 (PLANE2D); they are 0" +
             place(at),
         1,
         "DISP KX(1),EX(1)\n",
         {" KX(1) =  45", " EX(1) =   0"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = kSquare + c.lines + c.show;
        put("run.cmd", file);
        EXPECT_EQ(run("P run.cmd"), c.status) << text("err.log");
        if (!c.said.empty()) said_everywhere(c.said);
        EXPECT_EQ(shown("P.DBG"), c.shown) << text("P.DBG");
        const int lines_run = int(std::count(file.begin(), file.end(), '\n'));
        const std::string end = account("run.cmd", lines_run, c.status, c.warnings);
        EXPECT_TRUE(holds(lines("P.DBG"), end)) << text("P.DBG");
        EXPECT_TRUE(holds(lines("err.log"), end)) << text("err.log");
        if (!c.not_journalled.empty()) {
            EXPECT_EQ(text("P.SES").find(c.not_journalled), std::string::npos) << text("P.SES");
        }
        // Standard error holds the faults and the account, nothing of what went well.
        EXPECT_EQ(lines("err.log").size(), size_t(c.said.empty() ? 1 : 2)) << text("err.log");
    }
}

// A program a RUN statement names that cannot start fails the batch, and each place a batch is
// read (console, listing, standard error) says the line of the file that named it.
TEST_F(Batch, ARunThatCannotStartIsSaidWithItsLineEverywhere) {
    put("run.cmd", "A:=1\nRUN NOSUCHPROG\nDISP A\n");
    EXPECT_EQ(run("P run.cmd"), 1) << text("err.log");
    said_everywhere(" ERROR: RUN NOSUCHPROG could not be started" + place(2));
    EXPECT_TRUE(holds(lines("P.DBG"),
                      " End of run.cmd: 3 lines run, 0 refused, 0 warnings, 0 programs started, "
                      "1 failed"))
        << text("P.DBG");
}

// kvd's own command line: an argument beyond the command file is refused before anything is
// made; a problem name of more than 8 characters is cut, and the console says so once.
TEST_F(Batch, TheCommandLineIsTakenAsGivenOrRefused) {
    put("run.cmd", kSquare + kShowModel);
    EXPECT_EQ(run("T run.cmd extra"), 2);
    EXPECT_EQ(lines("err.log"),
              (std::vector<std::string>{
                  " ERROR: kvd takes a problem and a command file; extra is one argument too many",
                  "usage: kvd [problem [command-file]]"}));
    EXPECT_FALSE(exists("T.DBG"));
    EXPECT_FALSE(exists("T.SES"));

    EXPECT_EQ(run("ABCDEFGHIJ run.cmd"), 0) << text("err.log");
    const std::string cut = " The problem name ABCDEFGHIJ is cut to ABCDEFGH: a problem's name "
                            "has at most 8 characters";
    EXPECT_EQ(count(lines("out.log"), cut), 1u) << text("out.log");
    EXPECT_EQ(shown("ABCDEFGH.DBG"), kSquareShown);
    EXPECT_FALSE(exists("ABCDEFGHIJ.DBG"));
}

// Standard output of a batch is its console, each line once: kvd's own lines and the lines of
// the programs it starts. A tool's count of its progress (a line per element) is there only
// with KORVID_VERBOSE.
TEST_F(Batch, StandardOutputIsTheConsoleOnce) {
    put("run.cmd", kSquare + "BOX 0.3\nDISP ND\n");
    ASSERT_EQ(run("P run.cmd"), 0) << text("err.log");
    const std::vector<std::string> out = lines("out.log");
    for (const std::string& l :
         {std::string("   8:MSF 1,2,2,1,1,4,0      "),
          std::string(" BRAXEL read KALVEN.BIN successfully"), std::string(" Exit from BRAXEL")})
        EXPECT_EQ(count(out, l), 1u) << l << "\n" << text("out.log");
    const auto progress = [](const std::vector<std::string>& v) {
        return std::count_if(v.begin(), v.end(), [](const std::string& l) {
            return l.find("Processed element:") != std::string::npos;
        });
    };
    EXPECT_EQ(progress(out), 0);
    ASSERT_EQ(run("P run.cmd", "KORVID_VERBOSE=1"), 0) << text("err.log");
    EXPECT_EQ(progress(lines("out.log")), 4);
    // The console window shows them either way.
    EXPECT_EQ(progress(lines("snap/10.txt")), 4);
}

// Every keyword of the executor's table, misspelt by one slip, is an unknown command that names
// the keyword it resembles; one batch of them all fails, and its account counts every line.
TEST_F(Batch, EveryMisspeltKeywordIsNamedWithTheKeywordsNearIt) {
    namespace core = korvid::core;
    namespace ex = korvid::executor;
    core::clear_area();
    core::reset_dictionary();
    std::vector<std::string> keywords;
    for (const ex::KeywordEntry& e : ex::keyword_entries()) {
        std::string k(e.literal);
        k.erase(k.find_last_not_of(' ') + 1);
        if (k.size() >= 3 && k[0] != '#') keywords.push_back(k);
    }
    // The main loop's commands say in a batch that they work at the prompt.
    std::vector<std::string> prompt_forms;
    for (const korvid::shell::DispatchGroup& g : korvid::shell::dispatch_groups())
        for (std::string_view f : g.forms) prompt_forms.emplace_back(f);
    const auto known = [&](const std::string& w) {
        return std::find(keywords.begin(), keywords.end(), w) != keywords.end() ||
               std::find(prompt_forms.begin(), prompt_forms.end(), w) != prompt_forms.end() ||
               core::find_name(w) != 0;
    };
    // Slips, tried in turn until one gives a word that is no keyword and no name: two
    // neighbours swapped, a letter left out, a letter doubled, the last letter changed.
    const auto misspelt = [&](const std::string& k) {
        std::vector<std::string> tries;
        for (size_t i = 1; i + 1 < k.size(); ++i) {
            std::string s = k;
            std::swap(s[i], s[i + 1]);
            tries.push_back(s);
        }
        for (size_t i = 1; i < k.size(); ++i) tries.push_back(k.substr(0, i) + k.substr(i + 1));
        for (size_t i = 1; i < k.size() && k.size() < 6; ++i)
            tries.push_back(k.substr(0, i) + k[i] + k.substr(i));
        tries.push_back(k.substr(0, k.size() - 1) + (k.back() == 'Q' ? 'J' : 'Q'));
        for (const std::string& t : tries)
            if (t != k && t.size() >= 3 && std::isalpha(static_cast<unsigned char>(t[0])) &&
                !known(t))
                return t;
        return std::string();
    };
    std::string file;
    std::vector<std::pair<std::string, std::string>> lines_made; // misspelling, keyword
    for (const std::string& k : keywords) {
        const std::string m = misspelt(k);
        if (m.empty()) continue;
        file += m + " 1,2,3\n";
        lines_made.emplace_back(m, k);
    }
    ASSERT_GT(lines_made.size(), 150u);
    put("run.cmd", file);
    EXPECT_EQ(run("P run.cmd"), 1);
    const std::vector<std::string> listing = lines("P.DBG"), errors = lines("err.log");
    for (size_t i = 0; i < lines_made.size(); ++i) {
        const auto& [m, k] = lines_made[i];
        SCOPED_TRACE(m + " for " + k);
        const std::string head =
            " ERROR: unknown command " + m + place(int(i) + 1) + "; did you mean ";
        const auto said = std::find_if(listing.begin(), listing.end(),
                                       [&](const std::string& l) { return l.rfind(head, 0) == 0; });
        ASSERT_NE(said, listing.end()) << text("P.DBG");
        // The keyword it was made from is among those named.
        const std::string named = said->substr(head.size());
        bool found = false;
        for (size_t b = 0; b < named.size();) {
            const size_t e = named.find_first_of(",? ", b);
            if (named.substr(b, e - b) == k) found = true;
            b = named.find_first_not_of(",? or", e == std::string::npos ? named.size() : e);
            if (b == std::string::npos) break;
        }
        EXPECT_TRUE(found) << *said;
        EXPECT_TRUE(holds(errors, *said));
    }
    const int n = int(lines_made.size());
    EXPECT_TRUE(holds(listing, account("run.cmd", n, n, 0))) << text("P.DBG");
    EXPECT_EQ(text("P.SES"), "C* Opening P date:DD.MM.YY at hh:mm\n");
}

// Each error of the expression engine, in each place an expression stands (a whole line, a
// value item of a command, the function a command evaluates at each node), is said with what
// was evaluated and its line; what the line assigned is taken back and the line is not kept in
// the session file.
TEST_F(Batch, EveryEngineErrorInEveryPlaceIsSaidAndAssignsNothing) {
    const struct {
        const char* expression;
        const char* said;
    } errors[] = {
        {"1/0", " TINE: Division by zero"},
        {"1/(X-X)", " TINE: Division by zero"},
        {"SQR(-1)", " TINE: Square root of negative number"},
        {"LOG(0)", " TINE: Log of negative number or zero"},
        {"LOG(-2)", " TINE: Log of negative number or zero"},
        {"LGT(0)", " TINE: Log of negative number or zero"},
        {"(-2)**0.5", " TINE: Power of negative number"},
        {"2**1000.5", " TINE: Power of negative number"},
        {"0**(-1)", " TINE: Division by zero"},
        {"10**100", " TINE: Value beyond the range of numbers"},
        {"GAMMA(0)", " TINE: Value beyond the range of numbers"},
        {"YN(5,1E-30)", " TINE: Value beyond the range of numbers"},
    };
    // Where an expression stands: the line with the expression in it, and what the place is
    // called in the message.
    const struct {
        const char* form; // % stands for the expression
        const char* where;
    } places[] = {
        {"Y:=%", " in Y:=%"},
        {"Y:=1 Y:=%", " in Y:=1 Y:=%"},
        {"PT 2,%,0", " in item 2 (%) of PT"},
        {"NF 1,TEMP,-1,%", " in item 4 (%) of NF"},
    };
    const auto with = [](std::string form, const std::string& e) {
        for (size_t at; (at = form.find('%')) != std::string::npos;) form.replace(at, 1, e);
        return form;
    };
    std::string file = kSquare + "X:=3\nY:=7\n";
    std::vector<std::pair<std::string, std::string>> expected; // line, said
    for (const auto& e : errors)
        for (const auto& p : places) {
            const std::string line = with(p.form, e.expression);
            file += line + "\n";
            expected.emplace_back(line, std::string(e.said) + with(p.where, e.expression));
        }
    file += "DISP X,Y,XPT(2)\n" + kShowModel;
    put("run.cmd", file);
    EXPECT_EQ(run("P run.cmd"), 1);
    const int first = kSquareLines + 3;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        said_everywhere(expected[i].second + place(first + int(i)));
        EXPECT_EQ(text("P.SES").find(expected[i].first + "\n"), std::string::npos);
    }
    std::vector<std::string> values = {" X =   3", " Y =   7", " XPT(2) =   1"};
    values.insert(values.end(), kSquareShown.begin(), kSquareShown.end());
    EXPECT_EQ(shown("P.DBG"), values) << "nothing was assigned or made";
    const int n = int(expected.size());
    EXPECT_TRUE(holds(lines("P.DBG"), account("run.cmd", kSquareLines + 4 + n, n, 0)));
}

// A typed line whose evaluation fails assigns nothing and is not journalled either; the session,
// which started no program, ends with exit status 0.
TEST_F(Batch, ATypedLineThatFailsIsNotJournalled) {
    put("input.txt", "key ENTER\nline E:=5\nline E:=1/0\nline PT 1,FOO,1;\nline DISP E\n");
    EXPECT_EQ(run("T", "KORVID_INPUT=input.txt"), 0);
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\nE:=5\nDISP E\n");
    EXPECT_TRUE(holds(lines("T.DBG"), " TINE: Division by zero in E:=1/0"));
    EXPECT_TRUE(holds(lines("T.DBG"),
                      " ERROR: FOO is not defined (item 2 of PT); the line is not executed"));
    EXPECT_EQ(shown("T.DBG"), std::vector<std::string>{" E =   5"});
}

// kvd in a folder it cannot write says so on standard error and ends with exit status 1 before
// the first line runs; root, whom the kernel would let write, is refused by the mode bits alike.
TEST_F(Batch, AFolderThatCannotBeWrittenIsRefusedBeforeTheFirstLine) {
    put("run.cmd", kSquare);
    const fs::path folder = dir_ / "ro";
    fs::create_directory(folder);
    fs::copy_file(dir_ / "run.cmd", folder / "run.cmd");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const std::string cmd = "cd '" + folder.string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                            KVD_PROGRAM + "' T run.cmd > ../out.log 2> ../err.log";
    const int status = std::system(cmd.c_str());
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::vector<std::string> err = lines_with("err.log", " ERROR: ");
    ASSERT_EQ(err.size(), 1u) << text("err.log");
    EXPECT_EQ(err[0], " ERROR: cannot write T.DBG / T.SES: the folder " +
                          fs::canonical(folder).string() + " is read-only (mode 0555)");
    EXPECT_FALSE(fs::exists(folder / "T.DBG"));
    EXPECT_FALSE(fs::exists(folder / "T.SES"));
    EXPECT_EQ(text("out.log").find("   1:ANALYS 1"), std::string::npos) << "a line ran";
}

// DOF() after a solve the model check refused and after a BOX interrupted by Esc says why it has
// no value, at every line that asks for one; a solve that runs again gives it back.
TEST_F(Batch, DofSaysWhyItHasNoValueAfterARefusedSolveOrAnInterruptedBox) {
    const std::string held = "NFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,100,100,100\n";
    put("run.cmd", kSquare +
                       "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\nDSOLVE 0,1,0,0,0,0,1\nBOX 0.3\n"
                       "T:=DOF(1,3,0.5,0.5,0)\n" +
                       held +
                       "DSOLVE 0,1,0,0,0,0,1\nU:=DOF(1,3,0.5,0.5,0)\n"
                       "DISP T,U\n");
    EXPECT_EQ(run("P run.cmd"), 1) << text("err.log");
    said_everywhere(" ERROR: DOF() has no value: the model check refused the last DSOLVE; its "
                    "value is 0" +
                    place(kSquareLines + 4));
    // Held at 0 on x = 0 and at 100 on x = 1: 50 in the middle, to single precision.
    const std::vector<std::string> values = shown("P.DBG");
    ASSERT_EQ(values.size(), 2u) << text("P.DBG");
    EXPECT_EQ(values[0], " T =   0");
    ASSERT_EQ(values[1].rfind(" U =", 0), 0u);
    EXPECT_NEAR(std::stod(values[1].substr(4)), 50.0, 1e-4);

    put("model.cmd",
        kSquare + "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n" + held + "DSOLVE 0,1,0,0,0,0,1\nV:=7\n");
    put("input.txt", "key ENTER\nline FILE model.cmd,0\nline BOX 0.1\nkey ESC\n"
                     "line V:=DOF(1,3,0.5,0.5,0)\nline DISP V\n");
    // Typed, and a run interrupted with a key: the status stays 0.
    EXPECT_EQ(run("B < /dev/null", "KORVID_INPUT=input.txt"), 0) << text("err.log");
    const std::string said =
        " ERROR: DOF() has no value: the last BOX was interrupted; its value is 0";
    EXPECT_TRUE(holds(lines("B.DBG"), said)) << text("B.DBG");
    EXPECT_TRUE(holds(lines("err.log"), said)) << text("err.log");
    EXPECT_EQ(shown("B.DBG"), std::vector<std::string>{" V =   0"});
}

// DOF() after a solve that the solver itself ended early. A key typed while it runs stops it
// after its step, and the model it writes back is that step's answer at the time it reached:
// DOF() gives it without a word. A solver that stops on its own error (a store too small for
// the model, here bounded by KORVID_FRONT_STORE_WORDS to 10,000,000 words as on a machine with
// that little memory) brings nothing back, and DOF() says that the last run failed. The square is
// held at 0 on x = 0 and at 100 on x = 1, solved, then held at 200 on x = 1 before the run: the
// field 200 x is exact on four-node elements, so the middle holds 100 once this model is
// solved, and the 50 of the model before it when its values are stale.
TEST_F(Batch, DofAfterASolveTheSolverEndedEarlyGivesWhatTheModelHolds) {
    const std::string small = "MSF 1,2,2,1,1,4,0\n", big = "MSF 1,100,100,1,1,8,0\n";
    const struct Case {
        const char* what;
        std::string mesh;
        std::string solved; // a good run before the one under test (empty: none)
        std::string run;
        const char* key; // typed while the run goes on (empty: none)
        int status;
        const char* listing; // kvd's line on the run's end
        const char* why;     // what DOF() says (empty: nothing)
        double value, time;
    } cases[] = {
        {"SOLVE interrupted by Esc", small, "DSOLVE 0,1,0,0,0,0,1,0,0,0,0",
         "SOLVE 0,50,0.1,0,0,0,1,0,0,0,0", "ESC", 0, "Interrupted by Esc.", "", 100, 0.1},
        {"DSOLVE interrupted by Esc", small, "SOLVE 0,1,0,0,0,0,1,0,0,0,0",
         "DSOLVE 0,50,0.1,0,0,0,1,0,0,0,0", "ESC", 0, "Interrupted by Esc.", "", 100, 0.1},
        {"DSOLVE interrupted by another key", small, "DSOLVE 0,1,0,0,0,0,1,0,0,0,0",
         "DSOLVE 0,50,0.1,0,0,0,1,0,0,0,0", "A", 0,
         "Error (see KALVEN.OUT) or interrupted by a key.", "", 100, 0.1},
        {"SOLVE stopped on the full store", big, "", "SOLVE 0,50,0.1,0,0,0,1,0,0,0,0", "", 1,
         " ERROR: KALVEN.EXE stopped with exit code 1; the model is kept as it was before the run.",
         "the last SOLVE failed", 0, 0},
        {"DSOLVE stopped on the full store", big, "", "DSOLVE 0,50,0.1,0,0,0,1,0,0,0,0", "", 1,
         " ERROR: KALVEND.EXE stopped with exit code 1; the model is kept as it was before the "
         "run.",
         "the last DSOLVE failed", 0, 0},
    };
    const std::string square = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                               "SF4PT 1,1,2,3,4\n";
    const std::string held = "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\nNFCR 4,1,-1,0,0,0\n"
                             "NFCR 2,1,-1,100,100,100\nBOX 0.3\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        put("model.cmd", square + c.mesh + held);
        std::string typed = "key ENTER\nline FILE model.cmd,0\n";
        if (!c.solved.empty())
            typed += "line " + c.solved + "\nline W:=DOF(1,3,0.5,0.5,0)\nline DISP W\n";
        typed += "line NFCR 2,1,-1,200,200,200\nline " + c.run + "\n";
        if (*c.key) typed += std::string("key ") + c.key + "\n";
        typed += "line V:=DOF(1,3,0.5,0.5,0)\nline DISP V,TIME\n";
        put("input.txt", typed);
        EXPECT_EQ(run("B < /dev/null", std::string("KORVID_INPUT=input.txt") +
                                           (c.status ? " KORVID_FRONT_STORE_WORDS=10000000" : "")),
                  c.status)
            << text("err.log");
        EXPECT_TRUE(holds(lines("B.DBG"), c.listing)) << text("B.DBG");
        const std::string said =
            std::string(" ERROR: DOF() has no value: ") + c.why + "; its value is 0";
        if (*c.why) {
            EXPECT_TRUE(holds(lines("B.DBG"), said)) << text("B.DBG");
            EXPECT_TRUE(holds(lines("err.log"), said)) << text("err.log");
        } else {
            EXPECT_EQ(text("B.DBG").find("DOF() has no value"), std::string::npos) << text("B.DBG");
        }
        std::vector<std::string> values = shown("B.DBG");
        if (!c.solved.empty()) {
            ASSERT_FALSE(values.empty()) << text("B.DBG");
            ASSERT_EQ(values.front().rfind(" W =", 0), 0u) << values.front();
            EXPECT_NEAR(std::stod(values.front().substr(4)), 50.0, 1e-3);
            values.erase(values.begin());
        }
        ASSERT_EQ(values.size(), 2u) << text("B.DBG");
        ASSERT_EQ(values[0].rfind(" V =", 0), 0u) << values[0];
        EXPECT_NEAR(std::stod(values[0].substr(4)), c.value, 1e-3);
        ASSERT_EQ(values[1].rfind(" TIME =", 0), 0u) << values[1];
        EXPECT_NEAR(std::stod(values[1].substr(7)), c.time, 1e-6) << "the time the model holds";
    }
}

// A command file given on the command line never waits for the keys of the start questions,
// where a display would have them wait: they take their batch answers and the console says so.
TEST_F(Batch, ABatchWithADisplayDoesNotWaitForTheStartQuestions) {
    put("P.SES", "C* an earlier session\nA:=5\n");
    put("run.cmd", "DISP ND\n");
    // The VNC platform is a display that no one looks at: a key that is waited for never comes.
    const std::string cmd =
        "cd '" + dir_.string() +
        "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=vnc:size=1280x1024:port=0 "
        "timeout 120 '" KVD_PROGRAM "' P run.cmd > out.log 2> err.log";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << text("err.log");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "124: it waited\n" << text("out.log");
    const std::vector<std::string> out = lines("out.log");
    EXPECT_TRUE(holds(out, " A command file runs: the start question takes the answer F "
                           "(standard fonts, fixed windows)"))
        << text("out.log");
    EXPECT_TRUE(holds(out, " A command file runs: P.SES is not replayed"));
    EXPECT_EQ(text("P.SES.BAK"), "C* an earlier session\nA:=5\n");
    EXPECT_EQ(shown("P.DBG"), std::vector<std::string>{" ND =   0"});
}

} // namespace
