// Command lines on the road a user takes, through kvd: a name written with blanks in a statement
// line, and a prompt's answer that would turn the rebuilt command line into a statement.
#include "../e2e/kvd_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;

class KvdLines : public KvdFolder {
  protected:
    int status(const std::string& args, const std::string& script = "") {
        const int s = kvd(args, script);
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    }
    // The value a DISP line of the listing shows for the name, without its blanks.
    std::string shown(const std::string& name) const {
        for (const std::string& l : lines("P.DBG"))
            if (l.rfind(" " + name + " =", 0) == 0) {
                const std::string v = l.substr(name.size() + 4);
                return v.substr(v.find_first_not_of(' '));
            }
        return "(not shown)";
    }
    // A line of kvd's output that begins with the start and holds the text.
    bool said(const std::string& start, const std::string& text) const {
        for (const std::string& l : lines("kvd.log"))
            if (l.rfind(start, 0) == 0 && l.find(text) != std::string::npos) return true;
        return false;
    }
};

// A blank ends an expression; where a statement may begin, a name is read with its blanks
// skipped, so a name written with blanks is one name there. The line is run only when every
// statement in it reads; one that stops early is refused with what follows the stop, and the
// variable it would have set keeps its value.
TEST_F(KvdLines, ANameWrittenWithBlanksIsOneNameAndALineThatStopsEarlyIsRefused) {
    const struct {
        const char* line;
        const char* name;
        const char* value; // as DISP shows it after the line
        const char* said;  // in the batch's output with the line's place; empty: nothing
    } cases[] = {
        {"C:=T E M P", "C", "0",
         " ERROR: C:=T E M P does not read as a statement: at column 6 [E M P] the translator "
         "expected nothing more: a blank ends an expression, and EMP, as E M P reads without its "
         "blanks, begins no statement"},
        {"G:=P R E S", "G", "0",
         " ERROR: G:=P R E S does not read as a statement: at column 6 [R E S] the translator "
         "expected nothing more: a blank ends an expression, and RES, as R E S reads without its "
         "blanks, begins no statement"},
        {"K:=T+1 2", "K", "0",
         " ERROR: K:=T+1 2 does not read as a statement: at column 8 [2] the translator expected "
         "nothing more: a blank ends an expression"},
        {"H:=TEMP", "H", "1", ""},
        {"L:=PRES", "L", "12", ""},
        // A name that is defined begins the next statement: E only names a value.
        {"N:=T E", "N", "7",
         " WARNING: N:=T E: 1 word after the first statement names a value that nothing uses; a "
         "blank ends an expression"},
        {"X:=1 Y:=T", "Y", "7", ""},
    };
    std::string file = "T:=7\nP:=0\n";
    for (const auto& c : cases) file += std::string(c.line) + "\n";
    for (const auto& c : cases) file += std::string("DISP ") + c.name + "\n";
    put("run.cmd", file);
    EXPECT_EQ(status("P run.cmd"), 1) << text("kvd.log");
    int number = 3;
    for (const auto& c : cases) {
        const std::string place = " (line " + std::to_string(number++) + " of run.cmd)";
        EXPECT_EQ(shown(c.name), c.value) << c.line << "\n" << text("P.DBG");
        if (*c.said)
            EXPECT_TRUE(holds("kvd.log", std::string(c.said) + place)) << c.line << "\n"
                                                                        << text("kvd.log");
        else
            EXPECT_FALSE(said(" ERROR", c.line) || said(" WARNING", c.line))
                << c.line << "\n"
                << text("kvd.log");
    }
    // The refused lines are not kept in the session file.
    EXPECT_FALSE(holds("P.SES", "E M P")) << text("P.SES");
    EXPECT_TRUE(holds("kvd.log", " End of run.cmd: 16 lines run, 3 refused, 1 warning"))
        << text("kvd.log");
}

// A prompt's answer that holds '=' (A=2 for a diameter) would make the rebuilt line a statement
// when it is split to run, and the command would run on no items at all ("item 1 () names no
// RC-group" for the 1 typed). The line is refused naming the item that holds it, said in the
// console and the listing, and nothing is recorded or defined.
TEST_F(KvdLines, APromptAnswerThatHoldsAnEqualsSignIsRefusedByItsItem) {
    const std::string before = "key ENTER\nline ANALYS 1\nline EGROUP 1,1;\n";
    const std::string after = "line DISP DD(1),RA(1)\nline Q\nkey Y\n";
    ASSERT_EQ(status("P", before + "line RCONST\nline 1\nline\nline A=2\nline 3;\n" + after), 0)
        << text("kvd.log");
    const std::string said = " ERROR: item 3 of RCONST (A=2) holds '=', which would make the line "
                             "a statement without items; the command is neither recorded nor "
                             "executed";
    EXPECT_TRUE(holds("P.DBG", said)) << text("P.DBG");
    EXPECT_TRUE(holds("snap/10.txt", " ERROR: item 3 of RCONST (A=2) holds '='"))
        << text("snap/10.txt");
    EXPECT_FALSE(holds("P.DBG", "names no RC-group")) << text("P.DBG");
    EXPECT_TRUE(lines_with("P.SES", "RCONST").empty()) << text("P.SES");
    EXPECT_EQ(shown("DD(1)"), "0.050000") << text("P.DBG"); // the E-group's defaults
    EXPECT_EQ(shown("RA(1)"), "0.1000E-03") << text("P.DBG");
    // The same answers with a number: the group is defined, the journal keeps the line. (The
    // start question is not asked again: its answer is kept.)
    ASSERT_EQ(status("P", before.substr(std::string("key ENTER\n").size()) +
                              "line RCONST\nline 1\nline\nline 0.02\nline 3;\n" + after),
              0)
        << text("kvd.log");
    EXPECT_EQ(lines_with("P.SES", "RCONST 1,PIPE2D,0.02,3").size(), 1u) << text("P.SES");
    EXPECT_EQ(shown("DD(1)"), "0.020000") << text("P.DBG");
    EXPECT_EQ(shown("RA(1)"), "3") << text("P.DBG");
}

} // namespace
