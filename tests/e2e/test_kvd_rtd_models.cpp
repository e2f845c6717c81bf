// The compartment models shipped with kvd, used in a fresh folder without a setup file of the
// user's: read by RM in a command file and from the model dialog of the typed RM, and run.
#include "kvd_folder.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using KvdRtdModels = KvdFolder;

// The value DISP wrote for a name into the listing file ("C3(50) =    0.796769").
double shown(const std::vector<std::string>& listing, const std::string& name) {
    for (const std::string& l : listing)
        if (l.rfind(" " + name + " =", 0) == 0) return std::stod(l.substr(name.size() + 3));
    ADD_FAILURE() << name << " not shown";
    return NAN;
}

// The tanks in series (4 tanks, mean time 1 by the model's defaults) give the Erlang density
// 4^4 t^3 exp(-4t) / 3!; the tank with a dead zone and a bypass gives the response of its
// three linear equations (the matrix exponential, evaluated with SciPy). Row i holds time
// (i-1) 0.02.
TEST_F(KvdRtdModels, ShippedModelsReadAndRunInAFreshFolder) {
    put("run.cmd", "RM TANK\nIMPULS 4,50,200,0.02\nDISP C3(25),C3(50),C3(100)\n"
                   "RM DEADZONE\nIMPULS 4,3,200,0.02\nDISP C3(2),C3(25),C3(100)\n");
    ASSERT_EQ(kvd("T run.cmd"), 0) << text("kvd.log");
    EXPECT_EQ(lines_with("snap/1.txt", " Setup file"),
              std::vector<std::string>{" Setup file $KORVID.CMD from the directory FILES"});
    EXPECT_EQ(lines_with("snap/1.txt", "     Number of RTD models:"),
              std::vector<std::string>{"     Number of RTD models:  2"});
    const std::vector<std::string> tanks = lines_with("snap/10.txt", " Reading model from file");
    EXPECT_EQ(tanks, (std::vector<std::string>{" Reading model from file TANKS.MDT",
                                               " Reading model from file DEADZONE.MDT"}));

    ASSERT_EQ(lines_with("T.DBG", " C3(").size(), 6u) << text("T.DBG");
    const auto erlang = [](double t) { return 256.0 * t * t * t * std::exp(-4.0 * t) / 6.0; };
    // The first three lines are the tanks', the next three the dead zone's.
    const std::vector<std::string> c3 = lines_with("T.DBG", " C3(");
    const std::vector<std::string> first(c3.begin(), c3.begin() + 3),
        second(c3.begin() + 3, c3.end());
    EXPECT_NEAR(shown(first, "C3(25)"), erlang(0.48), 2e-5);
    EXPECT_NEAR(shown(first, "C3(50)"), erlang(0.98), 2e-5);
    EXPECT_NEAR(shown(first, "C3(100)"), erlang(1.98), 2e-5);
    EXPECT_NEAR(shown(second, "C3(2)"), 2.3186196, 2e-5);
    EXPECT_NEAR(shown(second, "C3(25)"), 0.5093457, 2e-5);
    EXPECT_NEAR(shown(second, "C3(100)"), 0.1289261, 2e-5);
}

// RM typed without a name opens the model dialog, which lists the shipped models; the one
// picked is recorded, read and copied into the folder.
TEST_F(KvdRtdModels, TheModelDialogListsTheShippedModels) {
    ASSERT_EQ(kvd("T", "key ENTER\nline RM\ndialog select 1263=TANK; press 1\n"
                       "line IMPULS 4,50,200,0.02;\nline DISP C3(50)\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    EXPECT_TRUE(exists("snap/dialog-107.png"));
    EXPECT_EQ(lines_with("T.SES", "RMODEL"), std::vector<std::string>{"RMODEL TANK;"});
    EXPECT_EQ(lines("TANKS.MDT").front(),
              "$TANKS.BMP  Series of NTANK ideally mixed tanks of equal volume");
    const std::vector<std::string> c3 = lines_with("T.DBG", " C3(50)");
    ASSERT_EQ(c3.size(), 1u) << text("T.DBG");
    EXPECT_NEAR(shown(c3, "C3(50)"), 256.0 * std::pow(0.98, 3) * std::exp(-3.92) / 6.0, 2e-5);
}

// Save model writes the edited text into FILES below the folder, made when missing. Where that
// cannot be written (FILES is a file, or the model's name there a folder) the user is told in
// on the console, whatever stood there stays, and the edited text is
// kept: OK still copies it into the folder.
TEST_F(KvdRtdModels, SaveModelSavesOrSaysWhyNot) {
    const std::string edited = "$TANKS.BMP  Series of tanks, edited";
    const std::string script = "key ENTER\nline RM\ndialog select 1263=TANK; 1237=" + edited +
                               "; press 1350; press 1\nline Q\nkey y\n";
    const struct {
        const char* what;
        const char* file;   // what stands in the way ("" nothing)
        const char* folder; // a folder in the way ("" none)
    } cases[] = {{"no FILES folder", "", ""},
                 {"FILES is a file", "FILES", ""},
                 {"the model's name in FILES is a folder", "", "FILES/TANKS.MDT"}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir_ / "FILES");
        for (const char* name : {"TANKS.MDT", "T.SES", "T.SES.BAK"})
            std::filesystem::remove(dir_ / name);
        if (*c.file) put(c.file, "not a folder\n");
        if (*c.folder) std::filesystem::create_directories(dir_ / c.folder);
        ASSERT_EQ(kvd("T", script), 0) << c.what << "\n" << text("kvd.log");
        ASSERT_TRUE(exists("snap/dialog-107.png")) << c.what;
        const std::vector<std::string> errors = lines_with("snap/10.txt", " ERROR: ");
        EXPECT_EQ(lines("TANKS.MDT").front(), edited) << c.what << ": the copy on OK";
        if (!*c.file && !*c.folder) {
            EXPECT_TRUE(errors.empty()) << c.what << "\n" << errors.front();
            const std::vector<std::string> saved = lines("FILES/TANKS.MDT");
            ASSERT_FALSE(saved.empty()) << c.what;
            EXPECT_EQ(saved.front(), edited) << c.what;
            EXPECT_EQ(saved, lines("TANKS.MDT")) << c.what;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << text("snap/10.txt");
        EXPECT_NE(errors[0].find(" ERROR: cannot write "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("FILES/TANKS.MDT"), std::string::npos) << errors[0];
        EXPECT_TRUE(
            holds("snap/10.txt", " The model is not saved; the dialog keeps the edited text."))
            << c.what;
        if (*c.file) {
            EXPECT_EQ(text("FILES"), "not a folder\n") << c.what;
        }
        if (*c.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(dir_ / c.folder)) << c.what;
        }
    }
}

// Lists typed at the prompt with a range they cannot list say why on the console.
TEST_F(KvdRtdModels, AListThatCannotListSaysWhy) {
    ASSERT_EQ(kvd("T", "key ENTER\nline MPLIST 1,9,1;\nline PTLIST 1,301,1;\nline DOFLIS 7;\n"
                       "line Q\nkey y\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(lines_with("snap/10.txt", " Nothing listed"),
              (std::vector<std::string>{" Nothing listed: the material groups defined are 1 to 1",
                                        " Nothing listed: the keypoints are numbered 1 to 300",
                                        " Nothing listed: the value set must be 1 to 4"}));
    EXPECT_FALSE(holds("T.DBG", "------------------------------"));
}

} // namespace
