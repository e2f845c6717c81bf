// Files a user gives kvd that hold what no model has, read in a batch: group and node numbers
// outside the model, a mesh whose nodes are given twice, a table mixing decimal points and
// commas or with a short line, a neutral file whose sections end early, a geometry file of
// another kind, a folder or an unreadable file in place of a file, and the session file or the
// listing named as a data file. Each is refused by its line (the batch ends with status 1, the
// model and the journal kept), or read as its format says and said.
#include "kvd_folder.hpp"

#include "../other_user.hpp"
#include "../own_folder.hpp"

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kMesh = "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.75\n"
                              "PT 4,0,0.75\nSF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\n";

class KvdFileRows : public korvid::e2e::KvdFolder {
  protected:
    int batch(const std::string& lines) {
        put("run.cmd", std::string(kMesh) + lines + "DISP ND,NE,NTC\n");
        const int rc = kvd("T run.cmd");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> v;
        for (const char* name : {" ND =", " NE =", " NTC ="})
            for (const std::string& l : lines_with("T.DBG", name)) v.push_back(l);
        return v;
    }
};

TEST_F(KvdFileRows, ValuesOutsideTheModelAreRefusedByTheirLine) {
    ASSERT_EQ(batch(""), 0) << text("kvd.log");
    const std::vector<std::string> before = shown();
    const std::string ele = " T\n    1 (Number of elements)\n heading\n";
    put("G0.ELE", ele + "    1   0   1   1   4     1     2     3     4\n");
    put("G9.ELE", ele + "    1   1   1  16   4     1     2     3     4\n");
    put("N0.ELE", ele + "    1   1   1   1   4     1     0     3     4\n");
    put("N99.ELE", ele + "    1   1   1   1   4     1     2     3    99\n");
    put("TWICE.MOD", " ACTSET,GROUP,1\n ACTSET,MAT,1\n ACTSET,REAL,1\n N, 1, 0, 0, 0\n"
                     " N, 2, 1, 0, 0\n N, 2, 1, 1, 0\n N, 4, 0, 1, 0\n E, 1, 1, 2, 4\n");
    put("OTHER.PCS", "1 0 0 0\n2 1 0 0\n");
    std::filesystem::create_directory(dir_ / "ADIR");
    const std::string lines = "READ 2,G0.ELE\nREAD 2,G9.ELE\nREAD 2,N0.ELE\nREAD 2,N99.ELE\n"
                              "READ 9,TWICE.MOD\nREAD 5,OTHER.PCS\nREAD 1,ADIR\n"
                              "OPEN 5,T.SES\nREAD 1,T.SES\nREAD 6,T.DBG\n";
    EXPECT_EQ(batch(lines), 1) << text("kvd.log");
    const char* said[] = {
        "line 4 of G0.ELE: element 1: E-group 0 is below 1; the model is kept as it was. (line 9 "
        "of run.cmd)",
        "line 4 of G9.ELE: element 1: RC-group 16 is beyond the 15 RC-groups a model holds",
        "line 4 of N0.ELE: element 1: node 0 is below 1",
        "line 4 of N99.ELE: element 1: node 99 is beyond the 9 nodes of the model",
        "line 6 of TWICE.MOD: node 2 is given again (first on line 5)",
        "OTHER.PCS is not read: it ends after line 2, before the point heading of the standard "
        "PCS format, and neither free-form list (1 or 2) was chosen",
        "ADIR is not read: it is a folder, not a file",
        "T.SES is the session file, open on unit 1: it is not opened on unit 5",
        "T.SES is the session file, open on unit 1: it is not opened on unit 3",
        "T.DBG is the listing file, open on unit 9: it is not opened on unit 3",
    };
    for (const char* s : said) EXPECT_TRUE(holds("kvd.log", s)) << s << "\n" << text("kvd.log");
    EXPECT_EQ(shown(), before);
    // The journal and the listing go on to the batch's end; no refused line is journalled.
    EXPECT_TRUE(holds("T.SES", "DISP ND,NE,NTC")) << text("T.SES");
    EXPECT_FALSE(holds("T.SES", "READ 2,G0.ELE"));
    EXPECT_FALSE(holds("T.SES", "READ 1,ADIR"));
    EXPECT_TRUE(holds("T.DBG", " NTC =")) << text("T.DBG");
}

TEST_F(KvdFileRows, TablesAndNeutralFilesAreReadAsTheirFormatsSay) {
    put("MIX.TXT", "0.0 0,25 3\n1.0 0,5\n2.0 0,75 5\n");
    std::string neu = "25       0       0       1       0       0       0       0       0\ntitle\n"
                      "26       0       0       1       3       0       0       0       0\ndate\n";
    for (int n = 1; n <= 3; ++n)
        neu += " 1       " + std::to_string(n) +
               "       0       2       0       0       0       0       0\n"
               " 0.000000000E+00 0.000000000E+00 0.000000000E+00\n" +
               (n == 2 ? "2G" : "1G") + "       6       0       0  000000\n";
    neu += "99       0       0       1       0       0       0       0       0\n";
    put("EARLY.NEU", neu);
    EXPECT_EQ(batch("ROM MIX.TXT,0,1,3,1,1,2,2,3,3\nDISP C2(2),C2(3),C3(2)\n"
                    "READ 10,EARLY.NEU\n"),
              0)
        << text("kvd.log");
    EXPECT_TRUE(holds("T.DBG", " C2(2) =    0.500000")) << text("T.DBG");
    EXPECT_TRUE(holds("T.DBG", " C2(3) =    0.750000"));
    EXPECT_TRUE(holds("kvd.log", "WARNING ROM: line 2 of MIX.TXT holds fewer numbers than the "
                                 "columns asked for"))
        << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "WARNING READ 10: the nodes end at line 10 (the second card of "
                                 "node 2 does not start with 1G) of EARLY.NEU: 1 node and 0 "
                                 "element packets from there on are not imported"))
        << text("kvd.log");
}

// A compartment-model file read as its keys declare it: a tab before a value is a blank, a
// value with a decimal comma or a count beyond its table refuses the file, and a built-in name
// the model declares again is said.
TEST_F(KvdFileRows, ACompartmentModelFileIsReadAsItsKeysDeclare) {
    const std::string head = "$TANKS.BMP  one tank\n\\\\INI\nREAL K,TAUX\nTAUX:=1\n\\\\MOD\n"
                             "DCM(1):=(XV(1)-CM(1))/TAUX\nYV(1):=CM(1)\n\\\\PAR\n";
    put("FILES/TAB.MDT", head + "IDENUM=101 METHOD=4 NEQ=1 NPAR=1 INP=1 OUT=1\nX1=2 Y1=3\n"
                                "Time:TAUX DEFAULT=\t4 MIN=0.1 MAX=10 RELFAKT=1 REGRES=2\n");
    put("FILES/COMMA.MDT", head + "IDENUM=101 METHOD=4 NEQ=1 NPAR=1 INP=1 OUT=1\nX1=2 Y1=3\n"
                                  "Time:TAUX DEFAULT=1,000 MIN=0.1 MAX=10 RELFAKT=1 REGRES=2\n");
    put("FILES/BIG.MDT", head + "IDENUM=101 METHOD=4 NEQ=99999 NPAR=0 INP=1 OUT=1\nX1=2 Y1=3\n");
    put("$KORVID.CMD", "\\\\MODEL\nRTAB TAB.MDT\n\\\\MODEL\nRCOM COMMA.MDT\n\\\\MODEL\nRBIG BIG.MDT\n");
    put("run.cmd", "RM RTAB\nRM RCOM\nRM RBIG\n");
    const int rc = kvd("T run.cmd");
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1) << text("kvd.log");
    EXPECT_FALSE(holds("kvd.log", "TAB.MDT: ")) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "TAB.MDT declares K, a built-in name, again")) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "line 11 of model file COMMA.MDT: parameter 1 DEFAULT=1,000 is "
                                 "no number the file's keys take"));
    EXPECT_TRUE(holds("kvd.log", "line 9 of model file BIG.MDT: NEQ=99999 is outside 0..200"));
}

// A folder given where a file is read is said as a folder on every road; nothing is journalled
// and no file is chosen or made in its place.
TEST_F(KvdFileRows, AFolderGivenAsAFileIsSaidAsAFolder) {
    std::filesystem::create_directory(dir_ / "ADIR");
    std::filesystem::create_directory(dir_ / "D.BIN");
    const char* lines[] = {"MOP ADIR", "OPEN 5,ADIR", "ROM ADIR,0,1,1,1,1", "READ 6,ADIR",
                           "READTS A0.DIR,1,1,1", "READB D", "FILE ADIR", "MACRO ADIR"};
    std::filesystem::create_directory(dir_ / "A1.DIR");
    std::string all;
    for (const char* l : lines) all += std::string(l) + "\n";
    EXPECT_EQ(batch(all), 1) << text("kvd.log");
    for (size_t k = 0; k < std::size(lines); ++k) {
        const std::string name = k == 4 ? "A1.DIR" : k == 5 ? "D.BIN" : "ADIR";
        const std::string place = "(line " + std::to_string(9 + k) + " of run.cmd)";
        std::string said;
        for (const std::string& l : lines_with("kvd.log", " ERROR: " + name))
            if (l.find(place) != std::string::npos) said = l;
        EXPECT_NE(said.find(" it is a folder, not a file"), std::string::npos)
            << lines[k] << ": " << said << "\n"
            << text("kvd.log");
        EXPECT_FALSE(holds("T.SES", lines[k])) << lines[k];
    }
    EXPECT_FALSE(holds("kvd.log", "no such file")) << text("kvd.log");
    EXPECT_FALSE(holds("kvd.log", " File name:"));
    EXPECT_TRUE(holds("T.DBG", " NTC =")) << text("T.DBG");
}

// Root reads every file: run as root, kvd runs as nobody, from a copy nobody can reach.
TEST_F(KvdFileRows, AFileThatMayNotBeReadIsRefused) {
    namespace fs = std::filesystem;
    constexpr uid_t kNobody = 65534;
    const korvid::test::OwnFolder copies("programs", false);
    std::string as, program = KVD_PROGRAM;
    if (::geteuid() == 0) {
        std::string why;
        const fs::path bin = korvid::test::programs_for_user(
            kNobody, fs::path(program).parent_path(), copies.path(), {"kvd"}, why);
        if (bin.empty()) GTEST_SKIP() << "root reads every file, and " << why;
        program = (bin / fs::path(program).filename()).string();
        as = korvid::test::as_user_words(kNobody);
    }
    put("LOCKED.LOG", "0 1\n1 2\n");
    put("run.cmd", std::string(kMesh) + "MOP LOCKED.LOG\nOPEN 5,LOCKED.LOG\n");
    fs::create_directories(dir_ / "home");
    if (!as.empty()) {
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            fs::permissions(e.path(), fs::perms::all);
        fs::permissions(dir_, fs::perms::all);
    }
    fs::permissions(dir_ / "LOCKED.LOG", fs::perms::none);
    const int rc = kvd_as(as, program, "T run.cmd");
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "LOCKED.LOG is not opened: Permission denied (line 9 of run.cmd)"))
        << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "(line 10 of run.cmd)"));
    EXPECT_FALSE(holds("kvd.log", " File name:"));
    EXPECT_FALSE(holds("T.SES", "LOCKED.LOG"));
    EXPECT_TRUE(holds("T.SES", "MSF 1,2,2")) << text("T.SES");
    fs::permissions(dir_ / "LOCKED.LOG", fs::perms::owner_all);
}

} // namespace
