// Command lines whose items the split or the journal would lose, through kvd, in a command file
// and typed whole at the prompt: a command's item that holds '=', and an item after an empty one.
#include "../e2e/kvd_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;

class KvdTypedLines : public KvdFolder {
  protected:
    int status(const std::string& args, const std::string& script = "") {
        const int s = kvd(args, script);
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    // The value the last DISP line of the listing shows for the name.
    std::string shown(const std::string& listing, const std::string& name) const {
        std::string value = "(not shown)";
        for (const std::string& l : lines(listing))
            if (l.rfind(" " + name + " =", 0) == 0) {
                const std::string v = l.substr(name.size() + 4);
                value = v.substr(v.find_first_not_of(' '));
            }
        return value;
    }
};

constexpr const char* kEquals = "holds '=', which would make the line a statement without items";

// A line whose first word is a command and one of whose items holds '=' would be split as a
// statement and run the command on no items (a command file: "item 1 () names no RC-group";
// typed: the group defined from defaults). It is refused on both roads by the item that holds
// it, and changes and records nothing; a statement, a comparison and a condition still read so.
TEST_F(KvdTypedLines, ACommandsItemThatHoldsAnEqualsSignIsRefusedInAFileAndTyped) {
    const struct {
        const char* line;
        const char* said; // the fault, empty when the line runs
    } cases[] = {
        {"X:=1", ""},
        {"RCONST 1,PIPE2D,A=2;", " ERROR: item 3 of RCONST (A=2) "},
        {"rconst 1 pipe2d 0.3 x:=7;", " ERROR: item 4 of RCONST (X:=7) "},
        {"RCONST 1,PIPE2D,F(A=2,1),4", " ERROR: item 3 of RCONST (F(A=2,1)) "},
        {"X=1", ""},
    };
    const std::string head = "ANALYS 1\nEGROUP 1,1;\n";
    const std::string tail = "DISP DD(1),RA(1),X\n";
    std::string file = head, typed = "key ENTER\n";
    for (const std::string l : {std::string("ANALYS 1"), std::string("EGROUP 1,1;")})
        typed += "line " + l + "\n";
    for (const auto& c : cases) {
        file += std::string(c.line) + "\n";
        typed += std::string("line ") + c.line + "\n";
    }
    put("run.cmd", file + tail);
    EXPECT_EQ(status("P run.cmd"), 1) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " End of run.cmd: 8 lines run, 3 refused")) << text("kvd.log");
    ASSERT_EQ(status("T", typed + "line " + tail + "line Q\nkey Y\n"), 0) << text("kvd.log");
    for (const char* road : {"P", "T"}) {
        const std::string listing = std::string(road) + ".DBG", session = std::string(road) + ".SES";
        int number = int(std::count(head.begin(), head.end(), '\n')) + 1;
        for (const auto& c : cases) {
            const std::string place = *road == 'P'
                                          ? " (line " + std::to_string(number) + " of run.cmd)"
                                          : std::string();
            ++number;
            if (*c.said) {
                EXPECT_TRUE(holds(listing, std::string(c.said) + kEquals))
                    << road << ": " << c.line << "\n"
                    << text(listing);
                EXPECT_TRUE(holds(listing, std::string(kEquals) + "; the command is neither "
                                                                  "recorded nor executed" +
                                               place))
                    << road << ": " << c.line << "\n"
                    << text(listing);
            }
        }
        // Nothing defined, nothing recorded: the E-group's defaults stand.
        EXPECT_TRUE(lines_with(session, "RCONST").empty()) << text(session);
        EXPECT_TRUE(lines_with(session, "rconst").empty()) << text(session);
        EXPECT_FALSE(holds(listing, "names no RC-group")) << text(listing);
        EXPECT_EQ(shown(listing, "DD(1)"), "0.050000") << road << "\n" << text(listing);
        EXPECT_EQ(shown(listing, "RA(1)"), "0.1000E-03") << road << "\n" << text(listing);
        EXPECT_EQ(shown(listing, "X"), "1") << road << "\n" << text(listing);
        EXPECT_EQ(lines_with(session, "X=1").size(), 1u) << text(session);
    }
    EXPECT_TRUE(holds("snap/10.txt", " ERROR: item 3 of RCONST (A=2) holds '='"))
        << text("snap/10.txt");
    // A condition keeps its items.
    put("run.cmd", "X:=2\n#IF X>=1\nW:=5\n#ENDIF\nDISP W\n");
    EXPECT_EQ(status("P run.cmd"), 0) << text("kvd.log");
    EXPECT_EQ(shown("P.DBG", "W"), "5") << text("P.DBG");
}

// The journal's line ends at the first empty item, and the line runs as it is recorded; what
// follows the empty item (typed, or the prompt's defaults) is said as dropped, so that the typed
// 0.2 does not vanish without a word. The session file replayed gives the model of the session.
TEST_F(KvdTypedLines, ItemsAfterAnEmptyTypedItemAreSaidAsDroppedAndTheSessionReplays) {
    const std::string script = "key ENTER\nline ANALYS 1\nline EGROUP 1,1;\n"
                               "line RCONST 1,PIPE2D,,0.2;\nline DISP DD(1),RA(1)\nline Q\nkey Y\n";
    ASSERT_EQ(status("P", script), 0) << text("kvd.log");
    const std::string said = " WARNING: item 3 of RCONST is empty: the line is recorded and run as "
                             "RCONST 1,PIPE2D;, without the 18 items after it: 4 (0.2), 5 (0), "
                             "6 (1), 7 (0), 8 (200), 9 (0) and 12 more";
    EXPECT_TRUE(holds("P.DBG", said)) << text("P.DBG");
    EXPECT_TRUE(holds("snap/10.txt", " WARNING: item 3 of RCONST is empty")) << text("snap/10.txt");
    const std::vector<std::string> recorded = lines_with("P.SES", "RCONST");
    ASSERT_EQ(recorded.size(), 1u) << text("P.SES");
    EXPECT_EQ(recorded[0], "RCONST 1,PIPE2D;");
    const std::string dd = shown("P.DBG", "DD(1)"), ra = shown("P.DBG", "RA(1)");
    // The session file run as a command file gives the same group, and says nothing.
    put("replay.cmd", text("P.SES"));
    EXPECT_EQ(status("R replay.cmd"), 0) << text("kvd.log");
    EXPECT_EQ(shown("R.DBG", "DD(1)"), dd) << text("R.DBG");
    EXPECT_EQ(shown("R.DBG", "RA(1)"), ra) << text("R.DBG");
    EXPECT_FALSE(holds("R.DBG", " WARNING")) << text("R.DBG");
    // Typed without an empty item, nothing is said and every item is kept.
    ASSERT_EQ(status("Q", "key ENTER\nline ANALYS 1\nline EGROUP 1,1;\n"
                          "line RCONST 1,PIPE2D,0.02,0.2;\nline DISP DD(1),RA(1)\nline Q\nkey Y\n"),
              0)
        << text("kvd.log");
    EXPECT_FALSE(holds("Q.DBG", " WARNING")) << text("Q.DBG");
    EXPECT_EQ(lines_with("Q.SES", "RCONST 1,PIPE2D,0.02,0.2,").size(), 1u) << text("Q.SES");
    EXPECT_EQ(shown("Q.DBG", "RA(1)"), "0.200000") << text("Q.DBG");
}

} // namespace
