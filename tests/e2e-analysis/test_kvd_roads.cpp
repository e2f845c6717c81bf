// The analysis programs, the tube models, the compartment-model runner and the tomography
// defaults on the user's road: kvd headless on a command file or a typed script, the real
// programs it starts, and what reaches the console window, the listing and the exit status when
// a run cannot give a result.
#include "kvd_roads.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A polynomial of degree 12 through 4 points cannot be fitted: SOLVIK says so and fails, kvd
// reports the failed run in the listing and on the console and ends the batch with status 1,
// and the prediction column keeps what it held; the report of the earlier fit is not copied
// into it.
TEST_F(KvdRoads, LinregThatGivesUpLeavesTheColumnsAndFailsTheBatch) {
    put("DATA.TXT", "0 0 1 1\n1 1 1 3\n2 2 1 5\n3 3 1 7.5\n");
    put("run.cmd", "ROM DATA.TXT,0,1,4,1,1,2,2,3,3,4,4\n"
                   "LINREG 1,2,4,5,3\nDISP C5(2)\n"
                   "LINREG 12,2,4,6,3\nDISP C6(2)\n");
    EXPECT_EQ(status("T run.cmd"), 1) << text("kvd.log");
    // The line through the points by least squares: 0.9 + 2.15 x at x = 1.
    EXPECT_NEAR(shown("C5(2)"), 3.05, 1e-4) << text("T.DBG");
    EXPECT_EQ(shown("C6(2)"), 0.0) << text("T.DBG");
    const std::string why = " ERROR: degree    12 of the polynomial is above  9";
    for (const char* where : {"T.DBG", "snap/10.txt"}) {
        EXPECT_TRUE(holds(where, " ERROR: SOLVIK.EXE stopped with exit code 2")) << where;
        EXPECT_TRUE(holds(where, why)) << where << "\n" << text(where);
    }
}

// The range checks of the closed-form tube models and the bisection of the tension test reach
// the console window, where the command's results would follow them: a command line outside a
// model's range is refused by the item before the model runs, and a bisection without a root by
// the routine's own line and the refusal; the batch then fails. An expression's model function
// says its own range error.
TEST_F(KvdRoads, TubeModelErrorsReachTheConsole) {
    put("run.cmd", "EPIPE 1.2,0.8,1,1.1,30,3,10,5,2,1.5\n"
                   "EPIPE 1.2,0.8,1,1.1,30,3,10,5,200,0.3\n"
                   "G:=PIN(1.2,0.8,1,1.1,30,5,2,-0.01)\n"
                   "ELONEX 5,0.77,0.002,0.05,0.01,5,30523,0,0,0,20\n");
    ASSERT_EQ(kvd("T run.cmd"), 1 << 8) << text("kvd.log");
    std::vector<std::string> errors;
    for (const std::string& l : lines("snap/10.txt"))
        if (l.rfind(" ERROR SIN", 0) == 0 || l.rfind(" ERROR JM", 0) == 0 ||
            l.rfind(" No root", 0) == 0 || l.rfind(" EPIPE:", 0) == 0 ||
            l.rfind(" ELONEX:", 0) == 0)
            errors.push_back(l);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  " EPIPE: item 10 (1.5) is out of range: (SIN beta)**2 0 to 0.999; nothing is "
                  "done (line 1 of run.cmd)",
                  " EPIPE: item 9 (200) is out of range: Jm (max.stretch) 0.1 to 100; nothing is "
                  "done (line 2 of run.cmd)",
                  " ERROR SIN BETA PARAMETER", " No root for transversal stretch",
                  // The console window wraps the refusal's long line.
                  " ELONEX: No root for transversal stretch between 0.5 and 5.0: the transversal "
                  "force does not change sign there;"}))
        << text("snap/10.txt");
}

// Answers that are no numbers, on the user's road. The shipped dead-zone model from its own
// defaults on data of 2 s steps outruns Runge-Kutta: a warning in the account, the batch goes
// on. A filter at level 1 cuts everything: the column is 0 and MOMENT then finds no area. TAIL
// with its last kept row at the last row, and IDMSER into the time column or with a negative
// count, are refused by the item.
TEST_F(KvdRoads, AnswersThatAreNoNumbersAreWarnedOrRefused) {
    std::string csv;
    for (int i = 0; i < 76; ++i)
        csv += std::to_string(2 * i) + ".0," + std::to_string(std::exp(-i / 10.0) * i / 10.0) +
               "," + std::to_string(std::exp(-i / 10.0)) + "\n";
    put("LOG.CSV", csv);
    const std::string rom = "ROM LOG.CSV,0,1,3,1,1,2,2,3,3\n";
    put("run.cmd", "RM DEADZONE\nIMPULS 4,3,30,2\n");
    EXPECT_EQ(status("T run.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("T.DBG", " WARNING: RUNGE calculated concentrations >1E10: the model's "
                               "response is not valid"))
        << text("T.DBG");
    EXPECT_TRUE(holds("kvd.log", "1 warning,")) << text("kvd.log");
    fresh();
    put("run.cmd", rom + "TCFFT 4,2,3,1\nDISP C3(5)\n");
    EXPECT_EQ(status("T run.cmd"), 0) << text("kvd.log");
    EXPECT_EQ(shown("C3(5)"), 0.0) << text("T.DBG");
    const struct {
        const char* line;
        const char* said;
    } refused[] = {
        {"TAIL 3,4,-1,40,76,76", " TAIL: item 6 (76), the last kept row, must lie from 1 to 75"},
        {"IDMSER 1,3,10", " IDMSER: item 1 (1) is the time column"},
        {"IDMSER 2,-2,10", " IDMSER: a negative number of mixers (item 2)"},
    };
    for (const auto& r : refused) {
        fresh();
        put("run.cmd", rom + r.line + "\n");
        EXPECT_EQ(status("T run.cmd"), 1) << r.line << "\n" << text("kvd.log");
        EXPECT_TRUE(holds("T.DBG", r.said)) << r.line << "\n" << text("T.DBG");
    }
}

// IMPULS's first item is the integration method: a count of Runge-Kutta substeps per row, or
// the accuracy 10**k of the adaptive method. One beyond what the runner can do (more substeps per
// row than the observation matrix has rows, an accuracy no single-precision number holds) is
// refused at once: the console and the listing say why, the columns keep what they held, the
// model keeps its method and the batch ends with status 1. The tanks of TANKS.MDT then still run.
TEST_F(KvdRoads, ImpulsRefusesAMethodWithoutBound) {
    // An item holds integers up to a million; beyond that its integer value is 0.
    for (const char* method : {"1000000", "8193", "-38", "-1000000"}) {
        fresh();
        put("run.cmd", std::string("RM TANK\nMETHOD 4,50,200,0.02\nIMPULS ") + method +
                           ",50,200,0.02\nDISP C3(50),METH\nIMPULS 4,50,200,0.02\nDISP C3(50)\n");
        EXPECT_EQ(status("T run.cmd"), 1) << method << "\n" << text("kvd.log");
        const std::vector<std::string> c3 = lines_with("T.DBG", " C3(50) =");
        ASSERT_EQ(c3.size(), 2u) << method << "\n" << text("T.DBG");
        EXPECT_EQ(std::strtod(c3[0].c_str() + 9, nullptr), 0.0) << method;
        EXPECT_EQ(shown("METH"), 4.0) << method;
        // The Erlang density of 4 tanks of mean time 1 at t = 0.98.
        EXPECT_NEAR(std::strtod(c3[1].c_str() + 9, nullptr),
                    256.0 * std::pow(0.98, 3) * std::exp(-3.92) / 6.0, 2e-5)
            << method;
        std::string why = " ERROR: METH=" + std::string(11 - std::strlen(method), ' ') + method +
                          " is no method: 0 Euler, 1 to 8192 substeps per row, -37 to -1 "
                          "accuracy 10**METH";
        for (const char* where : {"T.DBG", "snap/10.txt"}) {
            EXPECT_EQ(lines_with(where, " ERROR: METH="), std::vector<std::string>{why})
                << method << " " << where << "\n"
                << text(where);
            EXPECT_TRUE(holds(where, " The model is not run.")) << method << " " << where;
        }
    }
}

// WAVLOR started by a command of the setup file on a soft tube with a long rigid
// outlet: the upwind scheme's outlet blows up. WAVLOR says so and fails; kvd reads back the model
// it handed over, so the columns keep what they held, and the grid files have no rows rather
// than values that are not numbers.
TEST_F(KvdRoads, WavlorThatBlowsUpLeavesTheModelAndWritesNoNumbers) {
    std::string setup = "\\\\EXTER\nWAVL WAVLOR\n";
    for (const char* label :
         {"R", "h", "H", "L", "E", "nu", "mu", "rho", "w0", "FUN", "NX", "tmax", "NT"})
        setup += std::string(label) + ":0\n";
    put("$KORVID.CMD", setup);
    put("DATA.TXT", "0 7\n1 8\n");
    put("run.cmd", "ROM DATA.TXT,0,1,2,1,1,2,2\n"
                   "FUNDEF 2,1+0.5*SIN(6.2831853*TIME/0.1)\n"
                   "WAVL 0.01,0.001,1,0.1,1e6,0.5,0.004,1000,0.1,2,21,0.5,2000\n"
                   "DISP NTC,C2(2)\n");
    (void)kvd("T run.cmd");
    EXPECT_TRUE(holds("kvd.log", " ERROR: pressure or flowrate not finite in time step"))
        << text("kvd.log");
    EXPECT_EQ(shown("NTC"), 2.0) << text("T.DBG");
    EXPECT_EQ(shown("C2(2)"), 8.0) << text("T.DBG");
    for (const char* grid : {"$T0001.OUT", "$T0002.OUT", "$T0003.OUT"}) {
        const std::vector<std::string> rows = lines(grid);
        ASSERT_EQ(rows.size(), 1u) << grid;
        EXPECT_EQ(rows[0].substr(0, 12), "     0     0") << grid;
    }
    std::string report = text("$WAVLOR.OUT");
    for (char& ch : report) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(report.find("nan"), std::string::npos);
    EXPECT_EQ(report.find("inf"), std::string::npos);
}

// The setup file's commands of the two pressure-pulse programs, with their items' labels.
std::string pulse_commands() {
    std::string setup = "\\\\EXTER\nPULS pulse\n";
    for (const char* label : {"R", "h", "H", "L", "E", "nu", "mu", "rho", "FUN", "NX", "tmax"})
        setup += std::string(label) + ":0\n";
    setup += "\\\\EXTER\nWAVL WAVLOR\n";
    for (const char* label :
         {"R", "h", "H", "L", "E", "nu", "mu", "rho", "w0", "FUN", "NX", "tmax", "NT"})
        setup += std::string(label) + ":0\n";
    return setup;
}

// A tube whose wall has no stiffness (E = 0) gives no wave: pulse and WAVLOR refuse it with the
// item, before anything is computed or written into their reports, and kvd's columns and row
// count keep what they held. A step of WAVLOR far beyond its stable one (a Courant number of
// about 450) is warned of with the largest stable step, and the run goes on.
TEST_F(KvdRoads, PulseProgramsRefuseATubeWithoutAWaveAndWarnOfLongSteps) {
    put("$KORVID.CMD", pulse_commands());
    put("DATA.TXT", "0 7\n1 8\n");
    const struct {
        const char* line;
        const char* report;
        const char* program;
    } refused[] = {
        {"PULS 0.01,0.001,1,0,0,0.5,0.004,1000,2,21,0.5", "$PULSE.OUT", "PULSE"},
        {"WAVL 0.01,0.001,1,0.0,0,0.5,0.004,1000,0.1,2,21,0.5,5", "$WAVLOR.OUT", "WAVLOR"}};
    for (const auto& r : refused) {
        fresh();
        put("run.cmd", std::string("ROM DATA.TXT,0,1,2,1,1,2,2\nFUNDEF 2,1\n") + r.line +
                           "\nDISP NTC,C2(2)\n");
        // A program of the setup file that stops on an error is a failed line of the batch.
        EXPECT_EQ(status("T run.cmd"), 1) << r.line << "\n" << text("kvd.log");
        EXPECT_TRUE(holds("T.DBG", " ERROR: " + std::string(r.program) +
                                       " stopped with exit code 2; the model is kept as it was "
                                       "before the run."))
            << r.line << "\n"
            << text("T.DBG");
        EXPECT_TRUE(holds("kvd.log", " ERROR: item 5, the wall's Young modulus E, is  0.000E+00: "
                                     "it must be a positive number"))
            << r.line << "\n"
            << text("kvd.log");
        EXPECT_EQ(shown("NTC"), 2.0) << r.line << "\n" << text("T.DBG");
        EXPECT_EQ(shown("C2(2)"), 8.0) << r.line;
        std::string report = text(r.report);
        for (char& ch : report) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(report.find("inf"), std::string::npos) << r.line << "\n" << report;
        EXPECT_EQ(report.find("nan"), std::string::npos) << r.line << "\n" << report;
    }
    fresh();
    put("run.cmd", "ROM DATA.TXT,0,1,2,1,1,2,2\nFUNDEF 2,1\n"
                   "WAVL 0.01,0.001,1,0.0,1e9,0.5,0.004,1000,0.1,2,21,0.5,5\nDISP NTC\n");
    EXPECT_EQ(status("T run.cmd"), 0) << text("kvd.log");
    // a = 258.2 m/s (Korteweg's with nu = 0.5), dt = 0.1 s, dx = 0.05 m.
    EXPECT_TRUE(holds("kvd.log", " WARNING: time step 1.000E-01 s at Courant number 5.164E+02"))
        << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "the scheme is stable at every step only up to"))
        << text("kvd.log");
    // The warning a program that ended well gave is in the listing too.
    EXPECT_TRUE(holds("T.DBG", " WARNING: time step 1.000E-01 s at Courant number 5.164E+02"))
        << text("T.DBG");
    EXPECT_EQ(shown("NTC"), 3.0) << text("T.DBG"); // the steps of the run's second half
}

// SAVE default of the tomography dialogs writes its file into FILES below the folder, made when
// missing as the RTD model dialog makes it. Where it cannot write (FILES is a file) the console
// says so, and nothing stands where the folder should be but what stood there.
TEST_F(KvdRoads, TomographySaveMakesFilesOrSaysWhyNot) {
    const struct {
        const char* item;
        const char* file;
    } dialogs[] = {
        {"Circular cross-section (dialog-analytical tomography)", "FILES/$TOMOC.DAT"},
        {"Rectangular cross-section (dialog-analytical tomography)", "FILES/$TOMOR.DAT"}};
    for (const auto& d : dialogs) {
        for (bool blocked : {false, true}) {
            fresh();
            std::filesystem::remove_all(dir_ / "FILES");
            if (blocked) put("FILES", "not a folder\n");
            ASSERT_EQ(kvd("T", std::string("key ENTER\nmenu R-CT/&detectors/") + d.item +
                                   "\ndialog press 1944; esc\nline Q\nkey y\n"),
                      0)
                << d.item << "\n"
                << text("kvd.log");
            // The console's prompt " >" may stand before a line written while a dialog waits.
            std::vector<std::string> errors;
            for (const std::string& l : lines("snap/10.txt"))
                if (l.find(" ERROR: ") != std::string::npos) errors.push_back(l);
            if (!blocked) {
                EXPECT_EQ(lines(d.file).size(), 67u) << d.file;
                EXPECT_TRUE(errors.empty()) << d.file << "\n" << errors.front();
                continue;
            }
            EXPECT_EQ(text("FILES"), "not a folder\n") << d.file;
            ASSERT_EQ(errors.size(), 1u) << d.file << "\n" << text("snap/10.txt");
            EXPECT_NE(errors[0].find(d.file), std::string::npos) << errors[0];
            EXPECT_TRUE(
                holds("snap/10.txt", " The defaults are not saved; the dialog keeps its fields."))
                << d.file;
        }
    }
}

} // namespace
