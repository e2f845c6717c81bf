// The pump and duct commands typed with some of their items: the groups the line names are the
// ones whose words are offered and stored, a group the line does not name is refused before
// anything is offered, and the session file's lines give the same model again.
#include "kvd_folder.hpp"

#include <string>
#include <vector>

namespace {

class TypedGroups : public korvid::e2e::KvdFolder {
  protected:
    // The model: E-groups 1 and 2, RC groups 1 and 12 of different diameters, with group 1
    // (the one a default would offer) the active E- and RC-group.
    void model() const {
        put("S.CMD", "ANALYS 1\nEGROUP 2,1\nEGROUP 1,1\nRCONST 12,1,0.07\nRCONST 1,1,0.02\n"
                     "RCROSS 2,0.05,0.4\nRCROSS 4,0.2,0.2\nRCONST 5,1,0.09\nRCONST 1,1,0.02\n");
    }
    std::string listed(const std::string& listing, const std::string& line) const {
        return listing.find(line) != std::string::npos ? line : "(no line " + line + ")";
    }
};

// Each typed line with the keys that answer its prompt: what the console shows after it, its
// line in the session file (none when refused) and what the listing then says.
TEST_F(TypedGroups, TheTypedGroupsAreUsedAndAGroupOfNothingIsRefusedFirst) {
    model();
    struct Case {
        std::string typed, keys;
        std::string shown;   // on the console after the typed line ("" nothing asked)
        std::string journal; // the line in P.SES ("" none)
        std::string said;    // in the listing ("" nothing)
    };
    const std::vector<Case> cases = {
        {"RCPUMP 2,12", "key ENTER\nkey ENTER\nline 0.001\nline 10\n",
         " Rewriting parameters of EGROUP  2 and RCONST12\n"
         " Pump 0-any,1-milk,2-waterworks,... [   0] >\n"
         " Nozzle diameter [m] [ 0.700E-01] >",
         "RCPUMP 2,12,0,0.700E-01,0.001,10;", ""},
        {"RCPUMP 9,2", "", "", "",
         " RCPUMP: item 1 (9) names no E-group; E-groups are 1 to 8: nothing is done"},
        {"RCPUMP 2,16", "", "", "",
         " RCPUMP: item 2 (16) names no RC-group; RC-groups are 1 to 15: nothing is done"},
        {"RCROSS 4", "key ENTER\nkey ENTER\n",
         " Rewriting parameters of RCONST  4\n A-width [ 0.200E+00] >\n B-height [ 0.200E+00] >",
         "RCROSS 4,0.200E+00,0.200E+00;", ""},
        {"RCROSS 2,0.1", "key ENTER\n",
         " Rewriting parameters of RCONST  2\n B-height [ 0.400E+00] >", "RCROSS 2,0.1,0.400E+00;",
         ""},
        // (the kind's fields of the typed group; Esc leaves the line out)
        {"RCONST 5", "key ENTER\nkey ESC\n",
         " Element name [PIPE2D] >\n DD[m] -diameter [ 0.900E-01] >", "", ""},
        {"RCROSS 16", "", "", "",
         " RCROSS: item 1 (16) names no RC-group; RC-groups are 1 to 15: nothing is done"},
    };
    std::string script = "key ENTER\nline F S.CMD,0\n";
    for (const Case& c : cases) script += "line " + c.typed + "\n" + c.keys;
    script += "line DISP DD(4),AREA(4),DD(2),AREA(2),DD(12)\nline Q\nkey Y\n";
    ASSERT_EQ(kvd("P", script), 0) << text("kvd.log");

    const std::string console = text("snap/10.txt"), session = text("P.SES"),
                      listing = text("P.DBG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t at = console.find(" >" + c.typed + "\n");
        ASSERT_NE(at, std::string::npos) << console;
        const std::string after = console.substr(at + c.typed.size() + 3);
        // (the command's own hint lines come first); a refusal is the next line, no hint
        if (!c.shown.empty())
            EXPECT_NE(after.find(c.shown), std::string::npos) << after;
        else
            EXPECT_EQ(after.rfind(c.said + "\n >", 0), 0u) << after;
        if (!c.journal.empty())
            EXPECT_NE(session.find("\n" + c.journal + "\n"), std::string::npos) << session;
        if (!c.said.empty()) {
            EXPECT_EQ(listed(listing, c.said), c.said);
            EXPECT_EQ(session.find(c.typed), std::string::npos) << session;
        }
    }
    // The square duct kept, the other one 0.1 by 0.4, the pump's nozzle in group 12.
    const std::string values = " DD(4) =    0.200000\n AREA(4) =    0.040000\n"
                               " DD(2) =    0.160000\n AREA(2) =    0.040000\n";
    EXPECT_EQ(listed(listing, values), values);

    // The session file run as a command file gives the same model.
    put("R.CMD", session + "DISP DD(4),AREA(4),DD(2),AREA(2)\n");
    ASSERT_EQ(kvd("R R.CMD"), 0) << text("kvd.log");
    EXPECT_EQ(listed(text("R.DBG"), values), values);
}

} // namespace
