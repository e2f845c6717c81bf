// The compartment models shipped with kvd, used in a fresh folder without a setup file of the
// user's: read by RM in a command file and from the model dialog of the typed RM, and run.
#include "kvd_folder.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A model whose texts declare a variable with a built-in's name (REAL K) reads its own K; a
// parameter line that binds K binds the built-in one, so a fit would change a word the model
// never reads. Reading the model says so, in the listing and on the console; a model whose
// bound names are its own, or built-ins it does not declare anew, reads without a word.
TEST_F(KvdRtdModels, AParameterBoundToABuiltInTheModelDeclaresAnewIsToldOnReading) {
    const std::string head = "$TANKS.BMP  One tank of time constant K\n\\\\INI\n";
    const std::string tail = "\\\\PAR\nIDENUM=101 METHOD=4 NEQ=1 NPAR=2 INP=1 OUT=1\nX1=2 Y1=3\n"
                             "Time constant:K DEFAULT=2 MIN=0.1 MAX=10 RELFAKT=1 REGRES=2\n"
                             "Gain:GAIN DEFAULT=1 MIN=0 MAX=10 RELFAKT=1 REGRES=2\n";
    const std::string mod = "DCM(1):=(XV(1)-CM(1))/K\nYV(1):=GAIN*CM(1)\n";
    put("FILES/KINI.MDT", head + "REAL K,GAIN\nCM(1):=1/K\n\\\\MOD\n" + mod + tail);
    put("FILES/KMOD.MDT", head + "REAL GAIN\nCM(1):=1\n\\\\MOD\nREAL K\n" + mod + tail);
    put("FILES/GOWN.MDT", head + "REAL GAIN\nCM(1):=1/K\n\\\\MOD\n" + mod + tail);
    put("$KORVID.CMD", "\\\\MODEL\nKINI KINI.MDT\n\\\\MODEL\nKMOD KMOD.MDT\n"
                       "\\\\MODEL\nGOWN GOWN.MDT\n");
    const std::string told =
        " Parameter  1 is the built-in K, which the model does not read: it declares its own K";
    const struct {
        const char* model;
        bool told;
    } cases[] = {{"KINI", true}, {"KMOD", true}, {"GOWN", false}};
    for (const auto& c : cases) {
        for (const char* f : {"T.DBG", "T.SES", "T.SES.BAK"}) std::filesystem::remove(dir_ / f);
        put("run.cmd", std::string("RM ") + c.model + "\n");
        ASSERT_EQ(kvd("T run.cmd"), 0) << c.model << "\n" << text("kvd.log");
        ASSERT_TRUE(holds("snap/10.txt", std::string(" Reading model from file ") + c.model))
            << text("snap/10.txt");
        const std::vector<std::string> want =
            c.told ? std::vector<std::string>{told} : std::vector<std::string>{};
        EXPECT_EQ(lines_with("T.DBG", " Parameter "), want) << c.model;
        EXPECT_EQ(lines_with("snap/10.txt", " Parameter "), want) << c.model;
    }
}

// The Marquardt-Levenberg fit of the dead-zone model (TMEAN, FDEAD, REXCH fitted; the bypass
// fixed) to its own noisy impulse response (made with 10, 0.5, 0.05), from the moderate start
// 8, 0.2, 0.3, reaches the least squares that SciPy's least_squares finds for the same model and
// data, although its steps keep sending REXCH below 0: a step that failed goes back to the point
// its equations were built at. The data and the reference come from the script below (Debian's
// python3-numpy and python3-scipy): the response is the exact solution of the model's three
// linear equations (a matrix exponential per row), with normal noise of 0.001 from a fixed seed.
TEST_F(KvdRtdModels, OptimaReachesTheLeastSquaresOfAnIndependentFit) {
    put("reference.py", R"(import sys
import numpy as np
from scipy.linalg import expm
from scipy.optimize import least_squares
FBYP, TBYP = 0.1, 1.0
def response(t, tmean, fdead, rexch):
    vact, vdead = (1 - fdead) * tmean, fdead * tmean
    A = np.array([[-((1 - FBYP) + rexch) / vact, rexch / vact, 0.0],
                  [rexch / vdead, -rexch / vdead, 0.0],
                  [0.0, 0.0, -1.0 / TBYP]])
    c, E, y = np.array([(1 - FBYP) / vact, 0.0, 1.0 / TBYP]), expm(A * (t[1] - t[0])), []
    for _ in t:
        y.append((1 - FBYP) * c[0] + FBYP * c[2])
        c = E @ c
    return np.array(y)
if sys.argv[1] == "data":
    t = np.arange(301) * 0.1
    y = response(t, 10.0, 0.5, 0.05) + 0.001 * np.random.default_rng(7).standard_normal(t.size)
    with open("DATA.TXT", "w") as f:
        for a, b in zip(t, y):
            f.write(f"{a:.7e} {b:.7e}\n")
else:
    d = np.loadtxt("DATA.TXT", dtype=np.float32).astype(float)
    fit = least_squares(lambda p: response(d[:, 0], *p) - d[:, 1], [8.0, 0.2, 0.3],
                        bounds=([0.01, 0.01, 0.0], [1000.0, 0.95, 100.0]), xtol=1e-12,
                        ftol=1e-12)
    print(np.sqrt(np.mean(fit.fun ** 2)), *fit.x)
)");
    const std::string python = "cd '" + dir_.string() + "' && /usr/bin/python3 reference.py ";
    ASSERT_EQ(std::system((python + "data").c_str()), 0)
        << "the reference needs /usr/bin/python3 with numpy and scipy";
    double reference[4] = {};
    {
        std::FILE* p = popen((python + "fit").c_str(), "r");
        ASSERT_NE(p, nullptr);
        const int read = std::fscanf(p, "%lf %lf %lf %lf", &reference[0], &reference[1],
                                     &reference[2], &reference[3]);
        pclose(p);
        ASSERT_EQ(read, 4);
    }
    setenv("VISUAL", "true", 1); // the report goes to an editor that returns at once
    setenv("EDITOR", "true", 1);
    // The model, the data and the comparison by a command file; the fit, a command of the
    // interactive program, typed in the session that replays it.
    put("run.cmd", "RM DEADZONE\nROM DATA.TXT,0,1,2,1,1,2,4\n"
                   "PARFIT 8,2,1,0.2,2,1,0.3,2,1,0.1,0,1,1,0,1\nIMPULS 4,3,301,0.1\n"
                   "CRITER 2\nCOMPAR 1,1,301,3,4,0\n");
    ASSERT_EQ(kvd("T run.cmd"), 0) << text("kvd.log");
    ASSERT_EQ(kvd("T", "key ENTER\nkey Y\nline OPTIMA 0,40,1,10,0.5\ndialog press 1\n"
                       "line DISP SCOMP,TMEAN,FDEAD,REXCH\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> listing = lines("T.DBG");
    // The root mean square of the residuals at SciPy's minimum, about the noise (0.00092); the
    // start has 0.010. Where a step left the range and a later step failed, the fit used to
    // stall at 0.0020 with REXCH at its start.
    EXPECT_LE(shown(listing, "SCOMP"), 1.01 * reference[0]) << "SciPy " << reference[0] << "\n"
                                                            << text("T.DBG");
    // Along the valley of the minimum the mean time and the dead fraction trade against each
    // other; the active volume and the exchange are what the data fix.
    const double active = shown(listing, "TMEAN") * (1 - shown(listing, "FDEAD"));
    EXPECT_NEAR(active, reference[1] * (1 - reference[2]),
                0.01 * reference[1] * (1 - reference[2]));
    EXPECT_NEAR(shown(listing, "REXCH"), reference[3], 0.03 * reference[3]);
}

} // namespace
