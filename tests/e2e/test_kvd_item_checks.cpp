// Lines whose items name nothing the command can use, or that come before what the command
// needs, are refused by the one rule on a user's road: said with their line on the console, in
// the listing and on standard error, the batch ends with status 1, the model, the session file
// and the folder are as before the line. The same commands with items that name what is there
// run. The batch's account counts the programs that started, those that failed and their
// warnings as a stand-in for each program saw them; a full disk stops a batch before its first
// line; a typed session's status is that of its programs.
#include "kvd_session.hpp"

#include "core/model_area.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace korvid::e2e;

// A unit square meshed with 2 x 2 plane elements (9 nodes, 4 curves, 4 elements) and a
// 10-row observation matrix; the same square unmeshed.
const std::string kSquare = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                            "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\nT 10,1\n";
const std::string kUnmeshed = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                              "SF4PT 1,1,2,3,4\nT 10,1\n";
// What every batch ends with: the whole model written, to be compared byte for byte.
const std::string kModelOut = "WRITEB P,1\n";

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int count_lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

std::string squeezed(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == ' '; }),
            s.end());
    return s;
}

// The words of the user variables' area hold the constants a translation met, a refused line's
// among them: they are no part of the model the commands build.
std::string model_words(std::string bin) {
    using korvid::core::kUserVarFirst, korvid::core::kUserVarLast;
    for (size_t w = kUserVarFirst - 1; w <= size_t(kUserVarLast) + 1 && 4 * w + 4 <= bin.size();
         ++w)
        std::fill_n(bin.begin() + std::ptrdiff_t(4 * w), 4, '\0');
    return bin;
}

class KvdChecks : public Kvd {
  protected:
    // kvd on the batch in run.cmd: its console in out.log, its standard error in err.log.
    int batch(const std::string& file, const std::string& env_more = "",
              const std::string& program = KVD_PROGRAM) {
        put("run.cmd", file);
        fs::remove_all(dir_ / "snap");
        fs::create_directories(dir_ / "home");
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap HOME=home " +
                                env_more + " '" + program + "' P run.cmd > out.log 2> err.log";
        return exit_status(std::system(cmd.c_str()));
    }
    // The folder's files apart from what every run writes anew.
    std::set<std::string> user_files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            if (n == "snap" || n == "home" || n == "out.log" || n == "err.log" || n == "run.cmd" ||
                n.rfind("P.", 0) == 0)
                continue;
            names.insert(n);
        }
        return names;
    }
    std::string account() const {
        for (const std::string& l : lines("err.log"))
            if (l.rfind(" End of run.cmd: ", 0) == 0) return l;
        return {};
    }
};

struct Mistake {
    const std::string* base;
    std::string line;
    std::string said; // a part of the fault's text
};

// Mistakes a person makes, each drawn afresh: a file to read that is not there, a command before
// the mesh it works on, a node, element, curve, count or model that names nothing, an expression
// that does not read or that goes beyond single precision.
std::vector<Mistake> mistakes(std::mt19937& rng, int each) {
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const auto name = [&] {
        std::string n;
        for (int i = pick(3, 8); i > 0; --i) n += char('A' + pick(0, 25));
        return n;
    };
    const auto not_in = [&](std::initializer_list<int> models) {
        for (;;) {
            const int m = pick(-5, 120);
            if (std::find(models.begin(), models.end(), m) == models.end()) return m;
        }
    };
    const std::vector<std::function<Mistake()>> kinds = {
        [&] {
            const std::string f = name() + ".DAT";
            return Mistake{&kSquare, "OPEN " + std::to_string(pick(12, 19)) + "," + f,
                           " ERROR: " + f + " is not read: there is no such file"};
        },
        [&] {
            const std::string f = name();
            return Mistake{&kSquare, "MOP " + f,
                           " ERROR: " + f + " is not read: there is no such file"};
        },
        [&] {
            return Mistake{&kUnmeshed, "NFCR " + std::to_string(pick(1, 4)) + ",1,-1,1,1,1",
                           " NFCR: the model has no nodes"};
        },
        [&] {
            return Mistake{&kUnmeshed, "NFSF 1,1,-1," + std::to_string(pick(1, 99)) + ",1,1,1",
                           " NFSF: the model has no nodes"};
        },
        [&] {
            return Mistake{&kUnmeshed, "INITIA 1," + std::to_string(pick(0, 2)),
                           " INITIA: the model has no nodes"};
        },
        [&] {
            return Mistake{&kUnmeshed, "DETFUN 1,0,0,1,1,1,2,3,4,17",
                           " DETFUN: the model has no nodes"};
        },
        [&] {
            const int n = pick(10, 40000);
            return Mistake{&kSquare,
                           "CTN 1,1," + std::to_string(n) + "," + std::to_string(pick(2, 10)),
                           " CTN: item 3 (" + std::to_string(n) + ") names no node"};
        },
        [&] {
            const int n = pick(51, 999);
            return Mistake{&kSquare, "CTR " + std::to_string(pick(1, 10)) + "," + std::to_string(n),
                           " CTR: item 2 (" + std::to_string(n) + ") names no curve count"};
        },
        [&] {
            const int c = pick(5, 300);
            return Mistake{&kSquare, "CTR 1,2,1," + std::to_string(c),
                           " CTR: item 4 (" + std::to_string(c) + ") names no curve"};
        },
        [&] {
            const int n = pick(21, 99);
            return Mistake{&kSquare, "PARDEF " + std::to_string(n) + ",A,B",
                           " PARDEF: item 1 (" + std::to_string(n) + ") names no parameter count"};
        },
        [&] {
            const int node = pick(10, 40000);
            return Mistake{&kSquare, "E 2,1," + std::to_string(node),
                           " E: item 3 (" + std::to_string(node) + ") names no node"};
        },
        [&] {
            const int m = not_in({1, 2, 3});
            return Mistake{&kSquare, "EPIPE 0.01,0.008,0.0098,1.3,75," + std::to_string(m),
                           "NOT DEFINED MODEL for inflation EPIPE"};
        },
        [&] {
            const int m = not_in({1, 3, 4, 5});
            return Mistake{&kSquare, "EPIPER 0.01,10,0.008,0.0098,1.3,1.2,75," + std::to_string(m),
                           "NOT DEFINED MODEL for torsion EPIPER"};
        },
        [&] {
            const int m = not_in({1, 2, 3, 4, 5, 7, 8});
            return Mistake{&kSquare, "ELONEX 1.2,1,0.002,0.05,0.01," + std::to_string(m),
                           "NOT DEFINED MODEL for ELONEX"};
        },
        [&] {
            const int c = pick(5, 300);
            return Mistake{&kSquare, "PTCR2 1," + std::to_string(c),
                           " PTCR2: item 2 (" + std::to_string(c) + ") names no curve"};
        },
        [&] {
            const int sf = pick(2, 100);
            return Mistake{&kSquare, "SFEXTR 1," + std::to_string(sf) + ",0,0,1",
                           " SFEXTR: item 2 (" + std::to_string(sf) + ") names no surface"};
        },
        [&] {
            const int c = pick(5, 300);
            return Mistake{&kSquare, "INTGCR " + std::to_string(c) + ",1",
                           " INTGCR: item 1 (" + std::to_string(c) + ") names no curve"};
        },
        [&] {
            const int k = pick(8, 99);
            return Mistake{&kSquare, "WRITE " + std::to_string(k) + "," + name(),
                           " WRITE: item 1 (" + std::to_string(k) + ") names no file kind"};
        },
        [&] {
            const std::string f = "Q" + name();
            return Mistake{&kSquare, "TCFUN C3=" + f + "(C1)", "unknown function " + f};
        },
        [&] {
            const std::string v = "Q" + name();
            return Mistake{&kSquare, "TCFR 1," + std::to_string(pick(2, 10)) + ",C4=C1*" + v,
                           v + " is not defined"};
        },
        [&] {
            return Mistake{&kSquare, "TCFUN C3=C1^" + std::to_string(pick(2, 5)), "does not read"};
        },
        [&] {
            // Each term fits single precision (below 3.4E38), their sum does not.
            const int a = pick(18, 33), b = pick(std::max(2, 35 - a), 33);
            const auto tenths = [](int t) {
                return std::to_string(t / 10) + "." + std::to_string(t % 10) + "E38";
            };
            return Mistake{&kSquare, "H:=" + tenths(a) + "+" + tenths(b),
                           "Value beyond the range of numbers"};
        },
    };
    std::vector<Mistake> out;
    for (int i = 0; i < each; ++i)
        for (const auto& k : kinds) out.push_back(k());
    return out;
}

TEST_F(KvdChecks, GeneratedMistakesAreRefusedByTheRuleAndChangeNothing) {
    std::mt19937 rng(46);
    std::map<const std::string*, std::string> before;
    std::set<std::string> files_before;
    for (const std::string* base : {&kSquare, &kUnmeshed}) {
        ASSERT_EQ(batch(*base + kModelOut), 0) << text("err.log");
        before[base] = model_words(text("P.BIN"));
        files_before = user_files();
    }
    for (const Mistake& m : mistakes(rng, 2)) {
        SCOPED_TRACE(m.line);
        const std::string place =
            " (line " + std::to_string(count_lines(*m.base) + 1) + " of run.cmd)";
        EXPECT_EQ(batch(*m.base + m.line + "\n" + kModelOut), 1) << text("err.log");
        std::string said;
        for (const std::string& l : lines("err.log"))
            if (l.find(m.said) != std::string::npos) said = l;
        ASSERT_FALSE(said.empty()) << text("err.log");
        EXPECT_NE(said.find(place), std::string::npos) << said;
        const std::vector<std::string> listing = lines("P.DBG");
        EXPECT_NE(std::find(listing.begin(), listing.end(), said), listing.end()) << said;
        EXPECT_NE(squeezed(text("snap/10.txt")).find(squeezed(said)), std::string::npos) << said;
        EXPECT_EQ(text("P.SES").find(m.line), std::string::npos) << text("P.SES");
        EXPECT_TRUE(model_words(text("P.BIN")) == before[m.base]) << "the model changed";
        EXPECT_EQ(user_files(), files_before);
        EXPECT_NE(account().find(" 1 refused, "), std::string::npos) << account();
    }
}

// The same commands naming what the model has run, say nothing and stay in the session file.
TEST_F(KvdChecks, TheSameCommandsNamingWhatIsThereRun) {
    put("EXIST.DAT", "C* a model file\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"OPEN 12,EXIST.DAT", "CLOSE 12"},
        {"MOP EXIST.DAT", "CLOSE 7"},
        {"NFCR 4,1,-1,1,1,1", "DISP ND"},
        {"CTR 1,2,1,2", "NFCT 1,1,-1,5,5,5"},
        {"E 2,1,9", "DISP NE"},
        {"A:=1", "PARDEF 1,A"},
        {"TCFUN C3=C1*2", "DISP C3(4)"},
        {"TCFR 1,5,C4=C1+1", "DISP C4(5)"},
        {"H:=1E38+2E38", "DISP H"},
    };
    std::string file = kSquare;
    for (const auto& [line, then] : cases) file += line + "\n" + then + "\n";
    EXPECT_EQ(batch(file), 0) << text("err.log");
    EXPECT_NE(account().find(" 0 refused, "), std::string::npos) << account();
    for (const auto& [line, then] : cases)
        EXPECT_NE(text("P.SES").find(line + "\n"), std::string::npos);
    const std::vector<std::string> listing = lines("P.DBG");
    for (const char* shown : {" NE =   5", " C3(4) =   6", " C4(5) =   5"})
        EXPECT_NE(std::find(listing.begin(), listing.end(), shown), listing.end()) << shown;
}

// Items beyond those a command uses change nothing, as its rules say, and are said once for the
// line as a warning: the line runs and is journalled.
TEST_F(KvdChecks, ItemsACommandDoesNotUseAreSaidOnce) {
    const std::string line = "NFCR 4,1,-1,1,1,1,7,8,9";
    EXPECT_EQ(batch(kSquare + line + "\nCLOSE 12,3\nNFCR 4,1,-1,1,1,1\n"), 0) << text("err.log");
    const int at = count_lines(kSquare) + 1;
    const std::vector<std::string> said = {
        " NFCR: items 7 to 9 are not used; ignored (line " + std::to_string(at) + " of run.cmd)",
        " CLOSE: item 2 is not used; ignored (line " + std::to_string(at + 1) + " of run.cmd)"};
    for (const std::string& l : said) {
        const std::vector<std::string> listing = lines("P.DBG"), err = lines("err.log");
        EXPECT_EQ(std::count(listing.begin(), listing.end(), l), 1) << l << "\n" << text("P.DBG");
        EXPECT_EQ(std::count(err.begin(), err.end(), l), 1) << l;
    }
    EXPECT_NE(account().find(" 0 refused, 2 warnings, "), std::string::npos) << account();
    EXPECT_NE(text("P.SES").find(line + "\n"), std::string::npos);
}

// Over commands of every group, each line given all the items the command uses: the same line
// with extra items of any kind drawn after them builds the same model and says the extra items
// once, by their numbers; without them it says nothing.
TEST_F(KvdChecks, ExtraItemsOfAnyCountedCommandChangeNothingAndAreSaidOnce) {
    const std::vector<std::string> complete = {
        "NF 1,TEMP,-1,5", "NFCT 1,TEMP,-1,5", "TCLEAR 5,6", "TCSUB 2,3,2", "TCINT 2,3",
        "TCLIP 2",        "TCZERI 2,0",       "TMAX 5",     "CLOSE 12",    "TSTEP 20,0.5",
    };
    // The square with its boundary as contour 1.
    const std::string base = kSquare + "CTR 1,4,1,2,3,4\n";
    std::mt19937 rng(4646);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    // Each extra item reads (a name the model does not define is refused as in any item).
    const std::vector<std::string> kinds = {"7", "-2.5", "2*3", "1E3", "TEMP", "0"};
    const int at = count_lines(base) + 1;
    const auto said_ignored = [&] {
        std::vector<std::string> out;
        for (const std::string& l : lines("err.log"))
            if (l.find("not used; ignored") != std::string::npos) out.push_back(l);
        return out;
    };
    for (const std::string& line : complete) {
        SCOPED_TRACE(line);
        ASSERT_EQ(batch(base + line + "\n" + kModelOut), 0) << text("err.log");
        EXPECT_TRUE(said_ignored().empty()) << text("err.log");
        const std::string model = model_words(text("P.BIN"));
        const int used = int(std::count(line.begin(), line.end(), ',')) + 1;
        for (int round = 0; round < 2; ++round) {
            const int extra = pick(1, 6);
            std::string longer = line;
            for (int j = 0; j < extra; ++j) longer += "," + kinds[size_t(pick(0, 5))];
            SCOPED_TRACE(longer);
            EXPECT_EQ(batch(base + longer + "\n" + kModelOut), 0) << text("err.log");
            const std::string keyword = line.substr(0, line.find(' '));
            const std::string from = std::to_string(used + 1), to = std::to_string(used + extra);
            const std::string want =
                " " + keyword + ": " +
                (extra == 1 ? "item " + from + " is" : "items " + from + " to " + to + " are") +
                " not used; ignored (line " + std::to_string(at) + " of run.cmd)";
            EXPECT_EQ(said_ignored(), std::vector<std::string>{want}) << text("err.log");
            const std::vector<std::string> listing = lines("P.DBG");
            EXPECT_EQ(std::count(listing.begin(), listing.end(), want), 1) << text("P.DBG");
            EXPECT_TRUE(model_words(text("P.BIN")) == model) << "the model changed";
            EXPECT_NE(text("P.SES").find(longer + "\n"), std::string::npos);
        }
    }
}

// A loop whose count is no value is refused: its body runs once, as after any line that sets no
// loop, and the line is said and left out of the session file.
TEST_F(KvdChecks, ALoopCountThatIsNoValueIsRefused) {
    for (const char* count : {"1/0", "ABC", "2^3"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(batch(std::string("N:=0\n#LOOP L1 ") + count + "\nN:=N+1\n#LABEL L1\nDISP N\n"),
                  1);
        EXPECT_EQ(lines_with("P.DBG", " N ="), std::vector<std::string>{" N =   1"});
        std::string said;
        for (const std::string& l : lines("err.log"))
            if (l.find("#LOOP") != std::string::npos) said = l;
        EXPECT_NE(said.find("(line 2 of run.cmd)"), std::string::npos) << text("err.log");
        EXPECT_EQ(text("P.SES").find("#LOOP"), std::string::npos) << text("P.SES");
    }
    EXPECT_EQ(batch("N:=0\n#LOOP L1 3\nN:=N+1\n#LABEL L1\nDISP N\n"), 0) << text("err.log");
    EXPECT_EQ(lines_with("P.DBG", " N ="), std::vector<std::string>{" N =   3"});
    // A control line misspelt is said with the control line nearest to it.
    EXPECT_EQ(batch("#GOTTO X\n"), 1);
    EXPECT_EQ(lines("err.log").at(0), " ERROR: unknown command #GOTTO (line 1 of run.cmd); did you "
                                      "mean #GOTO?");
}

// kvd installed afresh in inst/ beside stand-ins of its programs: each stand-in notes its start
// in starts, then does what the next word of plan says (fail: ends with exit code 2; warn: says
// a warning on its console; both: the same warning on its console and its standard error) and
// runs the real program.
class KvdAccount : public KvdChecks {
  protected:
    void SetUp() override {
        KvdChecks::SetUp();
        const fs::path real = fs::path(KVD_PROGRAM).parent_path();
        const fs::path inst = dir_ / "inst";
        fs::create_directories(inst);
        std::error_code ec;
        fs::create_hard_link(KVD_PROGRAM, inst / "kvd", ec);
        if (ec) fs::copy_file(KVD_PROGRAM, inst / "kvd");
        fs::create_directory_symlink(real / "FILES", inst / "FILES");
        for (const char* program : {"KALVEN", "BRAXEL", "SOLVIK", "ZOBRIN", "ZOBRIN2", "MIRTEX"}) {
            const std::string d = dir_.string();
            put("inst/" + std::string(program),
                "#!/bin/sh\necho " + std::string(program) + " >> '" + d +
                    "/starts'\n"
                    "n=$(wc -l < '" +
                    d + "/starts')\nwhat=$(sed -n \"${n}p\" '" + d +
                    "/plan')\n"
                    "case \"$what\" in\nfail) exit 2 ;;\n"
                    "warn) echo \" WARNING: stand-in $n\" ;;\n"
                    "both) echo \" WARNING: stand-in $n\"; echo \" WARNING: stand-in $n\" >&2 ;;\n"
                    "esac\nexec '" +
                    (real / program).string() + "'\n");
            fs::permissions(inst / program, fs::perms::owner_all);
        }
        kvd_ = (inst / "kvd").string();
    }
    int typed(const std::string& script) {
        put("input.txt", script);
        fs::remove_all(dir_ / "snap");
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap HOME=home KORVID_INPUT=input.txt '" +
                                kvd_ + "' P > out.log 2> err.log";
        return exit_status(std::system(cmd.c_str()));
    }
    std::string kvd_;
};

// The square with a material, held values and columns that every program here can work on.
const std::string kRunnable = kSquare + "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
                                        "NFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,100,100,100\n"
                                        "TCFUN C2=C1*2+1\nTCFUN C5=C1*C1+1\nTCFUN C9=1\n";

TEST_F(KvdAccount, TheAccountCountsWhatTheProgramsSawOfTheirStartsFailuresAndWarnings) {
    const std::string lines_of[] = {"SOLVE 0,1,0,0,0,0,1", "BOX 0.3",          "LINREG 1,1,2,3,9",
                                    "NLR2 1,1,2,5,4,9",    "TCREG 2,3,1,1,10", "LAGREG 1,1,2,3,9"};
    const std::string plans[] = {"ok", "fail", "warn", "both"};
    std::mt19937 rng(4445);
    for (int b = 0; b < 8; ++b) {
        std::string file = kRunnable, plan;
        const int n = std::uniform_int_distribution<int>(2, 7)(rng);
        int failed = 0, warned = 0;
        for (int i = 0; i < n; ++i) {
            file += lines_of[std::uniform_int_distribution<int>(0, 5)(rng)] + "\n";
            const std::string p = plans[std::uniform_int_distribution<int>(0, 3)(rng)];
            plan += p + "\n";
            failed += p == "fail";
            warned += p == "warn" || p == "both";
        }
        SCOPED_TRACE(file + plan);
        put("plan", plan);
        fs::remove(dir_ / "starts");
        EXPECT_EQ(batch(file, "", kvd_), failed > 0 ? 1 : 0) << text("err.log");
        EXPECT_EQ(count_lines(text("starts")), n);
        const std::string said = " End of run.cmd: " + std::to_string(count_lines(file)) +
                                 " lines run, 0 refused, " + std::to_string(warned) +
                                 (warned == 1 ? " warning, " : " warnings, ") + std::to_string(n) +
                                 (n == 1 ? " program" : " programs") + " started, " +
                                 std::to_string(failed) + " failed";
        EXPECT_EQ(account(), said) << text("err.log");
        // Each failure is said with the line of the file that started the program.
        int placed = 0, said_apart = 0;
        const std::vector<std::string> listing = lines("P.DBG");
        for (size_t i = 0; i + 1 < listing.size(); ++i)
            placed += listing[i].find("stopped with exit code 2") != std::string::npos &&
                      listing[i + 1].rfind(" The run was started by line ", 0) == 0;
        for (const std::string& l : lines("err.log"))
            said_apart += l.find("stopped with exit code 2") != std::string::npos &&
                          l.find(" of run.cmd)") != std::string::npos;
        EXPECT_EQ(placed, failed) << text("P.DBG");
        EXPECT_EQ(said_apart, failed) << text("err.log");
    }
}

// A solve the model check refuses starts nothing: it is a refused line, said with its line of
// the file everywhere, and no failed program.
TEST_F(KvdAccount, ASolveTheModelCheckRefusesIsARefusedLine) {
    fs::remove(dir_ / "starts");
    put("plan", "");
    EXPECT_EQ(
        batch(kSquare + "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\nSOLVE 0,1,0,0,0,0,1\n", "", kvd_), 1);
    EXPECT_FALSE(exists("starts"));
    const std::string said =
        " Unable execute KALVEN due to error identified by CHECK routine (line " +
        std::to_string(count_lines(kSquare) + 2) + " of run.cmd)";
    for (const char* file : {"err.log", "P.DBG"}) {
        const std::vector<std::string> l = lines(file);
        EXPECT_NE(std::find(l.begin(), l.end(), said), l.end()) << file << "\n" << text(file);
    }
    EXPECT_EQ(account(), " End of run.cmd: " + std::to_string(count_lines(kSquare) + 2) +
                             " lines run, 1 refused, 0 warnings, 0 programs started, 0 failed");
}

// A listing and a session file that take no byte (a full disk: a file-size limit of 0 in its
// place) stop the batch before its first line: nothing runs, no program starts.
TEST_F(KvdAccount, AFullDiskStopsTheBatchBeforeItsFirstLine) {
    put("plan", "");
    put("run.cmd", kRunnable + "SOLVE 0,1,0,0,0,0,1\n");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir_.c_str()) != 0) _exit(126);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", "home", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("KORVID_INPUT");
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        execl(kvd_.c_str(), kvd_.c_str(), "P", "run.cmd", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    close(out[0]);
    int status = -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_EQ(exit_status(status), 1) << said;
    EXPECT_NE(
        said.find(" ERROR: a file could not be written; run.cmd stops before its first line."),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find("   1:ANALYS 1"), std::string::npos) << "a line ran";
    EXPECT_FALSE(exists("starts")) << "a program started";
    EXPECT_FALSE(exists("$KALVEN.BIN"));
    for (const char* f : {"P.SES", "P.DBG"})
        if (exists(f)) EXPECT_EQ(fs::file_size(dir_ / f), 0u) << f;
}

// A typed session's status says how the programs it started ended, not how often the person
// mistyped: 0 after mistakes and a good run, 1 after a program failed.
TEST_F(KvdAccount, ATypedSessionsStatusIsThatOfItsPrograms) {
    std::string square;
    for (size_t b = 0, e; (e = kSquare.find('\n', b)) != std::string::npos; b = e + 1)
        square += "line " + kSquare.substr(b, e - b) + ";\n";
    for (const auto& [plan, status] : {std::pair<std::string, int>{"ok", 0}, {"fail", 1}}) {
        SCOPED_TRACE(plan);
        put("plan", plan + "\n");
        fs::remove(dir_ / "starts");
        fs::remove(dir_ / "P.SES");
        EXPECT_EQ(typed("key ENTER\n" + square +
                        "line SOLVX 1;\nline E 2,1,99;\nline BOX 0.3;\n"
                        "line Q\nkey y\n"),
                  status)
            << text("out.log");
        EXPECT_EQ(text("starts"), "BRAXEL\n");
    }
}

} // namespace
