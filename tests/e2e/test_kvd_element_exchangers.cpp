// The exchangers at kvd's prompt. The shell-and-tube exchanger of an existing element, typed as
// RCESTU or RCESTH: the prompt offers the words of the element's groups, the answers are stored
// there, and the session file keeps the RCSTUB or RCSTH line of those groups, which gives the
// same model again when the session runs as a command file. A group answered at the prompt that
// the model has no room for changes no group.
#include "kvd_folder.hpp"

#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using ElementExchangers = KvdFolder;

// Two elements: element 1 of E-group 2 and RC group 12 (segmental), element 2 of E-group 3 and
// RC group 13 (helical).
const std::string kModel =
    "RCSTUB 2,12,1,2,3,40,5,0.02,0.002,3,0.5,0.6,0.6,0.01,0.3,0.001,0.002,30,0.03,0.0001,16\n"
    "ND 0,0\nND 1,0\nE 2,1,2\n"
    "RCSTH 3,13,1,2,3,4,5,6,0.001,0.02,45,15,0.4,0.5,2.5,0.45,0.01,20,0.03,3,0.0001,0.001,"
    "0.002\nE 2,1,2\n";
const std::string kShow =
    "DISP HYDR(2),STRESS(2),DD(12),ZETA(12),HEAT(3),STRESS(3),DD(13),ZETA(13)";
const std::vector<std::string> kShown = {
    " HYDR(2) =   5", " STRESS(2) =  60", " DD(12) =    0.020000", " ZETA(12) =    0.600000",
    " HEAT(3) =   9", " STRESS(3) =   5", " DD(13) =    0.020000", " ZETA(13) =    0.450000"};

std::string keys(int enters) {
    std::string s;
    for (int i = 0; i < enters; ++i) s += "key ENTER\n";
    return s;
}

TEST_F(ElementExchangers, TheElementsGroupsAreOfferedStoredAndJournalled) {
    put("S.CMD", kModel);
    // RCESTU: fields 2 to 21, the tubes (field 6) changed to 60; RCESTH: fields 2 to 22, the
    // pairs of sealing bars (field 7) changed to 9; element 5 names nothing.
    const std::string script = "key ENTER\nline F S.CMD,0\nline RCESTU 1\n" + keys(4) +
                               "line 60\n" + keys(15) + "line RCESTH 2\n" + keys(5) + "line 9\n" +
                               keys(15) + "line RCESTU 5\n" + keys(2) + "line " + kShow +
                               "\nline Q\nkey Y\n";
    ASSERT_EQ(kvd("P", script), 0) << text("kvd.log");
    const std::string console = text("snap/10.txt");
    for (const char* said :
         {" Update parameters of existing shell and tube heat exchanger\n"
          " Rewriting parameters of EGROUP  2 and RCONST12\n",
          " No.of tubes [  40] >60\n",
          " Update parameters of existing shell and tube heat exchanger with helical baffles\n"
          " Rewriting parameters of EGROUP  3 and RCONST13\n",
          " No.of pairs of sealing bars [   6] >9\n",
          " RCESTU: item 1 (5) names no element; the model has elements 1 to 2: nothing is "
          "changed\n"})
        EXPECT_NE(console.find(said), std::string::npos) << said << "\n" << console;
    std::vector<std::string> shown;
    for (const std::string& l : lines("P.DBG"))
        if (l.find(") =") != std::string::npos) shown.push_back(l);
    EXPECT_EQ(shown, kShown) << text("P.DBG");

    const std::vector<std::string> session = lines("P.SES");
    EXPECT_NE(std::find(session.begin(), session.end(),
                        "RCSTUB 2,12,1,2,3,60,5,0.200E-01,0.200E-02,3,0.500E+00,0.600E+00,"
                        "0.600E+00,0.100E-01,0.300E+00,0.100E-02,0.200E-02,30,0.300E-01,"
                        "0.100E-03,16;"),
              session.end())
        << text("P.SES");
    for (const std::string& l : session) EXPECT_EQ(l.find("RCESTU"), std::string::npos) << l;

    // The session run as a command file gives the same words.
    put("again.cmd", text("P.SES"));
    ASSERT_EQ(kvd("Q again.cmd"), 0) << text("kvd.log");
    std::vector<std::string> again;
    for (const std::string& l : lines("Q.DBG"))
        if (l.find(") =") != std::string::npos) again.push_back(l);
    EXPECT_EQ(again, kShown) << text("Q.DBG");
}

// E-group 9 or RC group 16 answered at the prompt: the line is refused as a typed one is, and
// the groups the prompt would have written into keep their words.
TEST_F(ElementExchangers, AGroupAnsweredOutOfRangeChangesNoGroup) {
    put("S.CMD", kModel + "RCHEV 8,3,1,2,3,0.1,0.2,30,15,1,0.5,1\n");
    const struct {
        const char* keyword;
        const char* answers;
        const char* said;
    } cases[] = {
        {"RCHEV", "line 9\nline 3\n",
         " RCHEV: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is done"},
        {"RCSTUB", "line 9\nline 12\n",
         " RCSTUB: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is done"},
        {"RCSTH", "line 3\nline 16\n",
         " RCSTH: item 2 (16) names no RC-group; RC-groups are 1 to 15: nothing is done"},
    };
    const std::string show = "DISP GAUSS(8),HH(3),DD(3),HYDR(2),DD(12),HEAT(3),DD(13)";
    std::string script = "key ENTER\nline F S.CMD,0\n";
    for (const auto& c : cases) script += std::string("line ") + c.keyword + "\n" + c.answers;
    ASSERT_EQ(kvd("P", script + "line " + show + "\nline Q\nkey Y\n"), 0) << text("kvd.log");
    const std::string listing = text("P.DBG"), session = text("P.SES");
    for (const auto& c : cases) {
        EXPECT_NE(listing.find(c.said), std::string::npos) << c.said << "\n" << listing;
        EXPECT_EQ(session.find(std::string("\n") + c.keyword + " 9"), std::string::npos);
    }
    std::vector<std::string> shown;
    for (const std::string& l : lines("P.DBG"))
        if (l.find(") =") != std::string::npos) shown.push_back(l);
    EXPECT_EQ(shown, (std::vector<std::string>{" GAUSS(8) =   1", " HH(3) =    0.100000",
                                               " DD(3) =    0.200000", " HYDR(2) =   5",
                                               " DD(12) =    0.020000", " HEAT(3) =   6",
                                               " DD(13) =    0.020000"}))
        << listing;
}

// The same in a command file: RCHEV naming E-group 9 or RC group 16 is refused with its line and
// fails the batch; the groups it would have taken keep their words.
TEST_F(ElementExchangers, AGroupBeyondTheTablesInACommandFileChangesNoGroup) {
    put("B.CMD", kModel + "RCHEV 8,3,1,2,3,0.1,0.2,30,15,1,0.5,1\n"
                          "RCHEV 9,3,4,4,4,0.7,0.8,30,15,1,0.5,1\n"
                          "RCHEV 8,16,4,4,4,0.7,0.8,30,15,1,0.5,1\n"
                          "DISP GAUSS(8),HH(3),DD(3)\n");
    EXPECT_EQ(kvd("B B.CMD"), 256) << text("kvd.log");
    const std::string listing = text("B.DBG");
    EXPECT_NE(listing.find(" RCHEV: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is "
                           "done (line 8 of B.CMD)"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find(" RCHEV: item 2 (16) names no RC-group; RC-groups are 1 to 15: nothing "
                           "is done (line 9 of B.CMD)"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find(" GAUSS(8) =   1\n HH(3) =    0.100000\n DD(3) =    0.200000\n"),
              std::string::npos)
        << listing;
}

} // namespace
