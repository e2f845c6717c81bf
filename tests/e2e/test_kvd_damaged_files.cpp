// Damaged data files read in a batch, as a user meets them: the model's own written files edited
// (a count of another model, a number that is not one), an empty file, a header-only log with
// carriage-return line ends, tables and imported meshes with a number that is none or cut short
// are refused with the file's line and the command's line, the batch
// ends with status 1 and the model is as it was; the same nodes file with carriage-return line
// ends reads as the file it is.
#include "kvd_folder.hpp"

#include <algorithm>

#include <sys/wait.h>

namespace {

// A small mesh and an observation matrix of two rows read from a log.
constexpr const char* kModel = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.75\n"
                               "PT 4,0,0.75\nSF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\n"
                               "ROM OK.LOG,1,2,2,1,1,2,2\n";
constexpr const char* kShow = "DISP ND,NE,NTC,XND(2)\n";

class KvdDamagedFiles : public korvid::e2e::KvdFolder {
  protected:
    int batch(const std::string& lines) {
        put("OK.LOG", " t[s] C1\n0 1\n0.5 2\n");
        put("run.cmd", std::string(kModel) + lines + kShow);
        const int rc = kvd("T run.cmd");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // The DISP lines of the batch's listing.
    std::vector<std::string> shown() const {
        std::vector<std::string> v;
        for (const char* name : {" ND =", " NE =", " NTC =", " XND(2) ="})
            for (const std::string& l : lines_with("T.DBG", name)) v.push_back(l);
        return v;
    }
    static std::string edited(std::string text, size_t line, const std::string& from,
                              const std::string& to) {
        size_t at = 0;
        for (size_t k = 0; k < line; ++k) at = text.find('\n', at) + 1;
        text.replace(text.find(from, at), from.size(), to);
        return text;
    }
};

TEST_F(KvdDamagedFiles, RefusedWithTheirLinesAndTheModelKept) {
    ASSERT_EQ(batch("WRITE 1,M\nWRITE 4,M\nWRITE 6,M\n"), 0) << text("kvd.log");
    const std::vector<std::string> before = shown();
    ASSERT_EQ(before.size(), 4u) << text("T.DBG");
    std::string cr = text("M.NOD");
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    const std::string epa = text("M.EPA");
    const struct {
        std::string file, text, line, said;
    } cases[] = {
        {"BAD.EPA", edited(epa, 1, "4", "9"), "READ 4,BAD.EPA",
         "line 2 of BAD.EPA: element count 9 is not the 4 elements of the model"},
        {"BAD.DAT", edited(text("M.DAT"), 2, "0.0000E+00", "NaN"), "READ 6,BAD.DAT",
         "line 3 of BAD.DAT: row 1: value NaN is not a finite number"},
        {"EMPTY.RES", "", "READ 11,EMPTY.RES,1,1", "EMPTY.RES ends after line 0"},
        {"HEAD.LOG", " t[s] C1\r", "ROM HEAD.LOG,1,2,2,1,1,2,2",
         "ERROR: HEAD.LOG holds no data line from line 2 on (it ends after line 1)"},
        {"NAN.TXT", "a log\n0 1\n0.5 NaN\n", "READ 7,NAN.TXT,1,1,2,0,2",
         "line 3 of NAN.TXT: row 2: it holds 1 number, fewer than the 2"},
        {"G.TXT", "0 1\n0.25 1.5\n0.5 2X\n", "READ 8,G.TXT,1,2,2,1",
         "line 3 of G.TXT: row 3: it holds 1 number, fewer than the 2"},
        {"BIG.MOD", " N, 1, 0, 0, 0\n N, 2, 1E39, 0, 0\n E, 1, 1, 2\n", "READ 9,BIG.MOD",
         "line 2 of BIG.MOD: x 1E39 is not a finite number of single precision"},
        {"CUT.NEU", "25       0\ntitle\n26       0\ndate\n 1       1       0\n", "READ 10,CUT.NEU",
         "line 5 of CUT.NEU: the file ends here, before its end packet 99"},
    };
    for (const auto& c : cases) {
        put(c.file, c.text);
        EXPECT_EQ(batch(c.line + "\n"), 1) << c.line << "\n" << text("kvd.log");
        EXPECT_TRUE(holds("kvd.log", c.said)) << c.line << "\n" << text("kvd.log");
        EXPECT_TRUE(holds("kvd.log", "(line 10 of run.cmd)")) << c.line;
        EXPECT_EQ(shown(), before) << c.line;
    }
    put("CR.NOD", cr);
    EXPECT_EQ(batch("READ 1,CR.NOD\n"), 0) << text("kvd.log");
    EXPECT_EQ(shown(), before);
}

} // namespace
