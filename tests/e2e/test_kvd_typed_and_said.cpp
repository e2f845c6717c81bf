// Items typed on the line used by the commands that choose in a dialog, panel edits said not to
// be in the session, the electric power of line conductors against Ohm's law, and a start-up
// warning said where a batch says things.
#include "kvd_folder.hpp"

#include <cmath>
#include <string>

namespace {

using Typed = korvid::e2e::KvdFolder;

class TypedAndSaid : public Typed {
  protected:
    // The value of "NAME = value" in the listing (DISP's line), NaN when absent.
    double value(const std::string& listing, const std::string& name) const {
        for (const std::string& l : lines(listing))
            if (l.rfind(" " + name + " =", 0) == 0) return std::stod(l.substr(name.size() + 3));
        return std::nan("");
    }
};

// ROM and F typed with every item run without their dialogs; typed in part, the dialog opens
// with the typed items in it (the preview's proposal for the rest), and OK takes them.
TEST_F(TypedAndSaid, RomAndFUseTheTypedItems) {
    put("LOG.CSV", "time a b\n0 1 2\n1 3 5\n2 4 7\n");
    put("B.CMD", "A:=5\n");
    put("C.CMD", "A:=8\n");
    ASSERT_EQ(kvd("T", "key ENTER\n"
                       "line ROM LOG.CSV,1,2,3,1,1,2,2,3,3\nline DISP NT,C3(3)\n"
                       "line F B.CMD,0\nline DISP A\n"
                       "line ROM LOG.CSV,1,3\ndialog press 1\nline DISP NT,C2(1)\n"
                       "line F C.CMD\ndialog check 1316=0; press 1\nline DISP A\n"),
              0)
        << text("kvd.log");
    const std::string listing = text("T.DBG");
    // The first DISPs: read from line 2 on, C3 from the file's third column; B.CMD ran.
    EXPECT_NE(listing.find(" NT =   3\n C3(3) =   7\n A =   5\n"), std::string::npos) << listing;
    // The dialog took the typed first data row 3 (its own proposal is 2); C.CMD ran from it.
    EXPECT_NE(listing.find(" NT =   2\n C2(1) =   3\n A =   8\n"), std::string::npos) << listing;
    EXPECT_TRUE(holds("T.SES", "REOMAT LOG.CSV,1,2,3,1,1,2,2,3,3")) << text("T.SES");
}

// The pipe panel of EIDENT 6 edits values that no command line records: the identification
// says so once, in the listing, however many picks it edits.
TEST_F(TypedAndSaid, PanelEditsAreSaidNotToBeInTheSession) {
    put("P.CMD", "ANALYS 1\nEGROUP 1,1\nRCONST 1,1,0.02\nPT 1,0,0\nPT 2,1,0\nCR2PT 1,1,2\n"
                 "MCR 1,1,1,2,0,1,1\n");
    // The element's middle in the model window as the run lays it out.
    const std::string pick = "click 20 401 491\n";
    ASSERT_EQ(kvd("P", "key ENTER\nline F P.CMD,0\nline EIDENT 6\n" + pick +
                           "dialog 1610=0.05; 1164=0.002; press 1\n" + pick +
                           "dialog 1164=0.003; press 1\nline DISP RA(1)\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(lines_with("P.DBG", " NOTE: values edited in an element panel are stored in the "
                                  "model, not in the session file")
                  .size(),
              1u)
        << text("P.DBG");
    EXPECT_TRUE(holds("P.DBG", " RA(1) = 0.3000E-02")) << text("P.DBG");
}

// Two line conductors in series across 12 V: the electric power is the Joule heat of both,
// V^2/(R1+R2) with R = L/(KAPPA A).
TEST_F(TypedAndSaid, LineConductorsInSeriesGiveOhmsPower) {
    put("R.CMD", "ANALYS 1\nEGROUP 1,1\nRCONST 1,1,0.02\nKAPPA(1):=50\nPT 1,0,0\nPT 2,1,0\n"
                 "PT 3,3,0\nCR2PT 1,1,2\nCR2PT 2,2,3\nMCR 1,1,1,2,0,2,1\nNMERGE\n"
                 "NFPT 1,8,-1,12\nNFPT 3,8,-1,0\nSOLVE 0,1,0,0,1,0,0\nDISP POWERE\n");
    ASSERT_EQ(kvd("R R.CMD"), 0) << text("kvd.log") << text("R.DBG");
    const double area = 3.14159 * 0.01 * 0.01;
    const double r1 = 1 / (50 * area), r2 = 2 / (50 * area);
    EXPECT_NEAR(value("R.DBG", "POWERE"), 144 / (r1 + r2), 1e-3 * 144 / (r1 + r2)) << text("R.DBG");
}

// A PATH.CFG naming a folder that is not there is said in the batch's listing and on its
// standard error, and counted as a warning.
TEST_F(TypedAndSaid, PathCfgFolderNotThereIsSaidInTheListing) {
    put("PATH.CFG", (dir_ / "nowhere").string() + "/\n");
    put("B.CMD", "A:=1\n");
    EXPECT_EQ(kvd("B B.CMD"), 0) << text("kvd.log");
    const std::string line = " ERROR: PATH.CFG names the folder " + (dir_ / "nowhere").string() +
                             "/, which is not there: the programs cannot be started from it";
    EXPECT_TRUE(holds("B.DBG", line)) << text("B.DBG");
    EXPECT_TRUE(holds("kvd.log", line)) << text("kvd.log");
    EXPECT_TRUE(holds("B.DBG", "1 warning")) << text("B.DBG");
}

} // namespace
