// The tracer engineer's road in a kvd batch: logs read in the separators a spreadsheet writes,
// their moments against an integration of the test's own, and the lines that would give a
// number from nothing or act without what they need, refused by the one rule.
#include "kvd_folder.hpp"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using KvdRtdRoad = KvdFolder;

// The value DISP wrote for a name into the listing ("A = 0.1234").
double shown(const std::vector<std::string>& listing, const std::string& name) {
    for (const std::string& l : listing)
        if (l.rfind(" " + name + " =", 0) == 0) return std::stod(l.substr(name.size() + 3));
    ADD_FAILURE() << name << " not shown";
    return NAN;
}

// A figure of the moment block ("Mean time= 0.384E+02").
double block_value(const std::string& listing, const std::string& key) {
    const size_t at = listing.rfind(key);
    if (at == std::string::npos) {
        ADD_FAILURE() << key << " not in the listing";
        return NAN;
    }
    return std::stod(listing.substr(at + key.size(), 10));
}

struct Log {
    std::vector<double> t, c;
};

// A tank cascade's response (n tanks, mean time tm) after a late injection, with relative
// noise and a rising baseline, sampled every second: the numbers as a log writes them.
Log tracer_log(std::mt19937& random, int n, double tm, double noise) {
    std::normal_distribution<double> normal(0.0, 1.0);
    Log log;
    for (int i = 0; i <= 150; ++i) {
        const double t = i, x = t - 3.0;
        double e = 0.0;
        if (x > 0.0)
            e = std::pow(n / tm, n) * std::pow(x, n - 1) * std::exp(-n * x / tm) / std::tgamma(n);
        log.t.push_back(t);
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", e * (1.0 + noise * normal(random)) + 1e-5 * t);
        log.c.push_back(std::stod(text));
    }
    return log;
}

// The moments of the piecewise-linear curve through the samples, interval by interval by
// Simpson's rule (exact for the cubic t^2 c(t) on a straight piece).
std::vector<double> moments(const Log& log) {
    double m[3] = {0, 0, 0};
    for (size_t i = 0; i + 1 < log.t.size(); ++i) {
        const double a = log.t[i], b = log.t[i + 1], h = b - a;
        const double ca = log.c[i], cb = log.c[i + 1], cm = 0.5 * (ca + cb), tm = 0.5 * (a + b);
        for (int k = 0; k < 3; ++k)
            m[k] +=
                h / 6.0 * (std::pow(a, k) * ca + 4.0 * std::pow(tm, k) * cm + std::pow(b, k) * cb);
    }
    const double mean = m[1] / m[0];
    return {m[0], mean, m[2] / m[0] - mean * mean};
}

// The same log written with blanks, tabs, semicolons (with decimal commas) and commas (with
// decimal points), read by ROM after a log of other values: each read fills the columns with
// this log's numbers alone, and MOMENT gives its moments to the digits printed.
TEST_F(KvdRtdRoad, LogsOfEverySeparatorReadWholeAndGiveTheirMoments) {
    std::mt19937 random(51);
    const struct {
        const char* name;
        char separator;
        bool decimal_comma;
    } forms[] = {
        {"A.TXT", ' ', false}, {"B.TAB", '\t', false}, {"C.SSV", ';', true}, {"D.CSV", ',', false}};
    for (const auto& form : forms) {
        const Log log =
            tracer_log(random, 3 + int(random() % 3), 20.0 + double(random() % 20), 0.02);
        std::string log_text = "time" + std::string(1, form.separator) + "conc\n";
        for (size_t i = 0; i < log.t.size(); ++i) {
            char row[64];
            std::snprintf(row, sizeof row, "%.1f%c%.5f\n", log.t[i], form.separator, log.c[i]);
            std::string r = row;
            if (form.decimal_comma)
                for (char& ch : r)
                    if (ch == '.') ch = ',';
            log_text += r;
        }
        put(form.name, log_text);
        // An earlier log of 200 rows in every column the new one fills.
        std::string other;
        for (int i = 0; i < 200; ++i) other += std::to_string(i) + " 7 7\n";
        put("OTHER.TXT", other);
        put("run.cmd", std::string("ROM OTHER.TXT,0,1,3,1,1,2,2,3,3\n") + "ROM " + form.name +
                           ",1,2,2,1,1,2,3\nMOMENT 3\nDISP NT,C3(1),C3(151)\n");
        ASSERT_EQ(kvd("R run.cmd"), 0) << form.name << "\n" << text("kvd.log");
        const std::vector<std::string> listing = lines("R.DBG");
        EXPECT_EQ(shown(listing, "NT"), 151) << form.name;
        EXPECT_NEAR(shown(listing, "C3(151)"), log.c.back(), 1e-5) << form.name;
        const std::vector<double> m = moments(log);
        const std::string all = text("R.DBG");
        EXPECT_NEAR(block_value(all, "M0="), m[0], 5.1e-3 * m[0]) << form.name;
        EXPECT_NEAR(block_value(all, "Mean time="), m[1], 5.1e-3 * m[1]) << form.name;
        EXPECT_NEAR(block_value(all, "Variance="), m[2], 5.1e-3 * m[2]) << form.name;
    }
}

// Lines that would act on nothing, or give a number from nothing: each is refused by the one
// rule (on standard error with its line, exit 1), the session file does not keep it, and the
// values that were there stay.
TEST_F(KvdRtdRoad, LinesWithoutWhatTheyNeedAreRefusedAndChangeNothing) {
    std::string csv;
    for (int i = 0; i < 100; ++i) csv += std::to_string(i) + ".0,0.5,0.25\n";
    put("LOG.CSV", csv);
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"TCFFT 1,2,3,7,0.995,1,0.001", " TCFFT: the smoothing level  0.995 keeps no frequency"},
        {"MOMENT 7", " MOMENT: zero area of TC 7 (M0= 0.000E+00)"},
        {"NORM 7,8,0", " NORM: zero area of TC 7"},
        {"FMOM 7,1", " FMOM: zero area of TC 7"},
        {"IDMSER 6,3,0", " IDMSER: Zero mean time (item 3); TC 6 is left as it was"},
        {"PASERI 10,3,0,0.4,1,20", " PASERI: Zero mean time or model parameters N1,N2"},
        {"INPUT 1,2", " INPUT: no RTD model has been activated"},
        {"IMPULS 4,50,200,0.02", " IMPULS: no RTD model has been activated"},
        {"INIMOD", " INIMOD: no RTD model has been activated"},
        {"PARSET 5,10", " PARSET: the parameter table is empty"},
        {"COMPAR 1,1,100,3,99,0", " COMPAR: item 5 (99) names no column"},
        {"LINREG 1,1,0,4,0", " LINREG: item 3 (0) names no column"},
        {"NLR2 1,1,2,3,99,0", " NLR2: item 5 (99) names no column"},
        {"FOAM 0.1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,99,3,4", " FOAM: item 16 (99) names no column"},
        {"ROM LOG.CSV,0,1,4,1,1,2,2,3,3,4,4",
         " ERROR: line 1 of LOG.CSV: row 1: it holds 3 numbers, fewer than the 4"},
    };
    for (const auto& c : cases) {
        put("run.cmd", std::string("ROM LOG.CSV,0,1,3,1,1,2,2,3,3\nDISP NT,DT,STEP,C2(5),C7(5)\n") +
                           c.line + "\nDISP NT,DT,STEP,C2(5),C7(5)\n");
        EXPECT_EQ(kvd("R run.cmd"), 1 << 8) << c.line << "\n" << text("kvd.log");
        EXPECT_TRUE(holds("kvd.log", std::string(c.said))) << c.line << "\n" << text("kvd.log");
        EXPECT_TRUE(holds("kvd.log", "(line 3 of run.cmd)")) << c.line;
        EXPECT_TRUE(holds("R.DBG", std::string(c.said))) << c.line;
        EXPECT_FALSE(holds("R.SES", c.line)) << c.line;
        const std::vector<std::string> l = lines("R.DBG");
        std::vector<double> before, after;
        bool second = false;
        for (const std::string& s : l) {
            for (const char* name : {"NT", "DT", "STEP", "C2(5)", "C7(5)"})
                if (s.rfind(std::string(" ") + name + " =", 0) == 0)
                    (second ? after : before)
                        .push_back(std::stod(s.substr(std::string(name).size() + 3)));
            if (s.find(c.said) != std::string::npos) second = true;
        }
        EXPECT_EQ(before, after) << c.line;
        EXPECT_EQ(before.size(), 5u) << c.line;
    }
}

// A deconvolution by a stimulus of zero area cannot normalise: it goes on with the curves as they
// are, said as a warning with the mean time its model takes. Where the stimulus has no spectrum
// the result is the model's: the density of 4 tanks in series with mean time 1 (none was
// normalised before), 4^4 t^3 exp(-4t) / 3!, here against that closed form.
TEST_F(KvdRtdRoad, ADeconvolutionByAZeroAreaStimulusGoesOnWithTheModel) {
    std::string csv;
    for (int i = 0; i < 256; ++i) csv += std::to_string(0.1 * i) + ",1.0,0.0\n";
    put("LOG.CSV", csv);
    put("run.cmd", "ROM LOG.CSV,0,1,3,1,1,2,2,3,3\nTCFFT 1,3,2,4,0,4,0.001\n"
                   "DISP C4(6),C4(8),C4(11),C4(21)\n");
    ASSERT_EQ(kvd("R run.cmd"), 0) << text("kvd.log");
    const std::string said = " WARNING TCFFT: the area of TC 3 is  0.000E+00: TC 3 and TC 2 are "
                             "deconvolved as they are, not normalised; the model of 4 tanks takes "
                             "the mean time  0.100E+01, and where the spectrum of TC 3 is 0 the "
                             "result's is the model's (line 2 of run.cmd)";
    EXPECT_TRUE(holds("R.DBG", said)) << text("R.DBG");
    EXPECT_TRUE(holds("kvd.log", said)) << text("kvd.log");
    EXPECT_TRUE(holds("R.SES", "TCFFT 1,3,2,4,0,4,0.001")) << text("R.SES");
    const std::vector<std::string> listing = lines("R.DBG");
    for (const auto& [row, t] : {std::pair{6, 0.5}, {8, 0.7}, {11, 1.0}, {21, 2.0}}) {
        const double density = 256.0 / 6.0 * t * t * t * std::exp(-4.0 * t);
        EXPECT_NEAR(shown(listing, "C4(" + std::to_string(row) + ")"), density, 0.005 * density)
            << t;
    }
}

// A model file beside the problem's files, where the program does not look for it: RM says
// where it looked and where the file is, and the lines that need the model are refused.
TEST_F(KvdRtdRoad, AModelFileOutsideFilesIsRefusedByName) {
    put("$KORVID.CMD", "Setup file of the test\n\\\\MODEL\nBYPASS BYPASS.MDT\n");
    put("BYPASS.MDT", "a model\n");
    put("run.cmd", "RM BYPASS\nIMPULS 4,50,200,0.02\n");
    EXPECT_EQ(kvd("R run.cmd"), 1 << 8) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " RM: model file BYPASS.MDT not found in FILES of the problem's "
                                 "folder nor in the FILES installed with the programs"))
        << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", "; a file BYPASS.MDT is in the problem's folder: move it into "
                                 "FILES; the model is not read (line 1 of run.cmd)"));
    EXPECT_TRUE(holds("kvd.log", " IMPULS: no RTD model has been activated"));
    EXPECT_TRUE(holds("kvd.log", "2 lines run, 2 refused"));
}

// A response asked for more rows than the matrix holds keeps 8,192 and says so; TCDEV in a
// batch says its deviation.
TEST_F(KvdRtdRoad, CutsToTheMatrixAreSaidAndTheDeviationIsListed) {
    put("run.cmd", "T 20000,0.01\nIDMSER 2,4,20\nCOPYTO 2,3\nCOMPAR 1,1,8192,2,3,0\nTCDEV\n");
    EXPECT_EQ(kvd("R run.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("R.DBG", " WARNING IDMSER: 20000 rows asked (STEP), the matrix holds 8192: "
                               "rows 1 to 8192 kept, times 0 to  0.819E+02 of  0.200E+03 s"))
        << text("R.DBG");
    EXPECT_TRUE(holds("kvd.log", "1 warning"));
    EXPECT_TRUE(holds("R.DBG", " Calculated deviation Rows(    1 8192)= 0.00000E+00"));

    // Without a time axis there is nothing to make the response on: refused, said everywhere.
    put("first.cmd", "IDMSER 2,3,10\n");
    EXPECT_EQ(kvd("F first.cmd"), 1 << 8) << text("kvd.log");
    EXPECT_TRUE(holds("kvd.log", " Unable to create function (use TIMES): IDMSER needs the number "
                                 "of steps and the time step (T steps,dt); nothing is done (line 1 "
                                 "of first.cmd)"))
        << text("kvd.log");
    EXPECT_TRUE(holds("F.DBG", " Unable to create function (use TIMES)"));
}

// A curve whose second moment is below the square of its mean (negative values around a
// peak, as noise or a baseline larger than the signal gives) has a negative variance: MOMENT
// lists it and says in a warning what it means. For -2, 3, -2 at t = 0, 1, 2 the linear pieces
// give M0 = 1, a mean of 1 and M2 = 0.5, so -0.5.
TEST_F(KvdRtdRoad, ANegativeVarianceIsSaidAsWhatItMeans) {
    put("C.TXT", "0 -2\n1 3\n2 -2\n");
    put("run.cmd", "ROM C.TXT,0,1,2,1,1,2,2\nMOMENT 2\n");
    EXPECT_EQ(kvd("R run.cmd"), 0) << text("kvd.log");
    EXPECT_TRUE(holds("R.DBG", "   Mean time= 0.100E+01   Variance=-0.500E+00")) << text("R.DBG");
    EXPECT_TRUE(holds("R.DBG", " WARNING MOMENT: the variance of TC 2 is negative (-0.500E+00): "
                               "noise or a baseline larger than the signal"));
    EXPECT_TRUE(holds("kvd.log", "1 warning"));
}

} // namespace
