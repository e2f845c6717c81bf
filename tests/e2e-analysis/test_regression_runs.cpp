// The regression programs run on exchange files written here as kvd writes them: parameters
// recovered from data of known models, the report's records, and the failure paths that must
// leave an earlier report alone.
#include "analysis_runs.hpp"
#include "platform/fio/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using korvid::fio::fmt;

namespace {

struct Point {
    float x, y, sig;
};

// ZOBRIN.DAT: the header (6I10) and one record (I6,4E11.3) per point, the way kvd writes it;
// `row` may ask for more digits where a test needs exact data.
void write_data(const std::string& name, int head, const std::vector<Point>& pts,
                const char* row = "(I6,4E11.3)") {
    std::string text = fmt("(6I10)", head, int(pts.size())) + "\n";
    for (size_t i = 0; i < pts.size(); ++i)
        text += fmt(row, int(i + 1), pts[i].x, pts[i].y, pts[i].sig) + "\n";
    std::ofstream(name, std::ios::binary) << text;
}

constexpr const char* kExact = "(I6,4E16.8)";

} // namespace

class RegressionRun : public AnalysisRun {};

TEST_F(RegressionRun, ZobrinFitsTheExponentialOfAWindowOfRows) {
    // y = 2 + 3 exp(-0.5 x) on rows 1..21; rows 22..25 lie outside the fitted window (sigma 0,
    // as TCREG writes them) and hold values the fit must not see.
    std::vector<Point> pts;
    for (int i = 0; i < 25; ++i) {
        const float x = 0.5f * float(i);
        const bool in = i < 21;
        pts.push_back({x, in ? 2.0f + 3.0f * std::exp(-0.5f * x) : 50.0f, in ? 1.0f : 0.0f});
    }
    write_data("ZOBRIN.DAT", 1, pts);
    ASSERT_EQ(run("ZOBRIN"), 0);
    const auto out = lines("ZOBRIN.OUT");
    ASSERT_EQ(out.size(), 208u + 3 + 25);
    EXPECT_EQ(out[0], "  1 NONLINEAR REGRESSION A1+A2*EXP(-A3*X)");
    EXPECT_EQ(out[1], "  3 -parameters:");
    const auto a = numbers(out[2]);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_NEAR(a[0], 2.0, 0.01);
    EXPECT_NEAR(a[1], 3.0, 0.01);
    EXPECT_NEAR(a[2], 0.5, 0.005);
    EXPECT_EQ(out[3].substr(0, 20), "   25 points Stdev=0");
    EXPECT_NE(out[3].find(" R=1.0000"), std::string::npos);
    EXPECT_EQ(out[4], " Covariance matrix");
    EXPECT_EQ(out[8], " PREDICTION (X,Ydata,Ymodel)");
    const auto last_row = numbers(out[8 + 25]); // a row outside the window is still listed
    EXPECT_DOUBLE_EQ(last_row[1], 50.0);
    EXPECT_NEAR(last_row[2], 2.0 + 3.0 * std::exp(-0.5 * 12.0), 0.02);
    EXPECT_EQ(out[34], " Range XMIN,XMAX, YMIN,YMAX");
    const auto range = numbers(out[35]);
    EXPECT_DOUBLE_EQ(range[0], 0.0);
    EXPECT_DOUBLE_EQ(range[1], 12.0);
    EXPECT_NEAR(range[2], 2.0 + 3.0 * std::exp(-5.0), 1e-3); // the window's smallest y
    EXPECT_NEAR(range[3], 5.0, 1e-3);
    const auto first = numbers(out[36]), end = numbers(out.back());
    EXPECT_DOUBLE_EQ(first[0], 0.0);
    EXPECT_NEAR(end[0], 12.0, 1e-3);
    EXPECT_NEAR(first[1], 5.0, 0.02);
    const auto log = lines("$ZOBRIN.DBG");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 19), " MODEL  1 CHISQ= 0.");
}

TEST_F(RegressionRun, ZobrinTryingAllModelsStopsAtTheFirstModelWithTooManyParameters) {
    // Five points: model 1 (three parameters) is fitted, model 2 (five) ends the run.
    std::vector<Point> pts;
    for (int i = 0; i < 5; ++i) {
        const float x = float(i);
        pts.push_back({x, 1.0f + 4.0f * std::exp(-0.7f * x), 1.0f});
    }
    write_data("ZOBRIN.DAT", 0, pts, kExact);
    ASSERT_EQ(run("ZOBRIN"), 0);
    const auto out = lines("ZOBRIN.OUT");
    ASSERT_EQ(out.size(), 208u + 3 + 5);
    EXPECT_EQ(out[0].substr(0, 3), "  1");
    EXPECT_NEAR(numbers(out[2])[2], 0.7, 1e-3);
    EXPECT_EQ(lines("$ZOBRIN.DBG").size(), 2u);
}

TEST_F(RegressionRun, ZobrinFitsDataGivenInDecreasingXEndingAtZero) {
    // The start values scale with the last X; ending at 0 they take the range instead. The
    // range record and the curve keep the file's order.
    std::vector<Point> pts;
    for (int i = 20; i >= 0; --i) {
        const float x = 0.5f * float(i);
        pts.push_back({x, 1.0f + 2.0f * std::exp(-0.4f * x), 1.0f});
    }
    write_data("ZOBRIN.DAT", 1, pts, kExact);
    ASSERT_EQ(run("ZOBRIN"), 0);
    const auto out = lines("ZOBRIN.OUT");
    ASSERT_EQ(out.size(), 208u + 3 + 21);
    EXPECT_NEAR(numbers(out[2])[2], 0.4, 1e-3);
    const auto range = numbers(out[8 + 21 + 2]);
    EXPECT_DOUBLE_EQ(range[0], 10.0);
    EXPECT_DOUBLE_EQ(range[1], 0.0);
    EXPECT_DOUBLE_EQ(numbers(out[8 + 21 + 3])[0], 10.0);
    EXPECT_NEAR(numbers(out.back())[0], 0.0, 1e-4);
    EXPECT_NEAR(numbers(out.back())[1], 3.0, 1e-3);
}

// A regression that cannot read its points, or gives up on them, is a failed run: its reason on
// standard error, exit code 1 (no points read) or 2 (no fit), and the report as it was.
TEST_F(RegressionRun, FailedRunsSayWhyAndLeaveTheReportAsItWas) {
    const std::string old = "  2 an earlier report\n";
    const std::vector<Point> line = {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}};
    struct Case {
        const char* what;
        const char* program;
        std::function<void()> data;
        const char* report;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"no data file", "ZOBRIN", [] {}, "ZOBRIN.OUT", 1, " ERROR: ZOBRIN.DAT cannot be opened"},
        {"no data file", "SOLVIK", [] {}, "ZOBRIN.OUT", 1, " ERROR: ZOBRIN.DAT cannot be opened"},
        {"no data file", "MIRTEX", [] {}, "ZOBRIN.OUT", 1, " ERROR: ZOBRIN.DAT cannot be opened"},
        {"no data file", "ZOBRIN2", [] {}, "ZOBRIN2.OUT", 1,
         " ERROR: ZOBRIN2.DAT cannot be opened"},
        {"fewer rows than announced", "ZOBRIN",
         [] { put("ZOBRIN.DAT", "1 5\n1 0 1 1\n2 1 2 1\n"); }, "ZOBRIN.OUT", 1,
         " ERROR: ZOBRIN.DAT: point    3 of    5 cannot be read"},
        {"a number that cannot be read", "SOLVIK",
         [] { put("ZOBRIN.DAT", "1 3\n1 0 1 1\n2 x 2 1\n3 2 3 1\n"); }, "ZOBRIN.OUT", 1,
         " ERROR: ZOBRIN.DAT: point    2 of    3 cannot be read"},
        {"an empty data file", "ZOBRIN2", [] { put("ZOBRIN2.DAT", ""); }, "ZOBRIN2.OUT", 1,
         " ERROR: ZOBRIN2.DAT does not begin with the model and a number of points"},
        {"more points than the table holds", "ZOBRIN", [] { put("ZOBRIN.DAT", "1 5097\n"); },
         "ZOBRIN.OUT", 1, " ERROR: ZOBRIN.DAT holds more than 5096 points"},
        {"no more points than coefficients", "SOLVIK", [&] { write_data("ZOBRIN.DAT", 4, line); },
         "ZOBRIN.OUT", 2, " ERROR:    5 points do not determine  5 coefficients"},
        {"a polynomial of degree 12 on 4 points", "SOLVIK",
         [&] {
             write_data("ZOBRIN.DAT", 12, {line.begin(), line.begin() + 4});
         },
         "ZOBRIN.OUT", 2, " ERROR: degree    12 of the polynomial is above  9"},
        {"degree beyond 19", "MIRTEX", [&] { write_data("ZOBRIN.DAT", 20, line); }, "ZOBRIN.OUT", 2,
         " ERROR: degree    20 of the Laguerre series is above 19"},
        {"a negative degree", "SOLVIK", [&] { write_data("ZOBRIN.DAT", -1, line); }, "ZOBRIN.OUT",
         2, " ERROR: negative degree of the polynomial"},
        {"fewer points than the model has parameters", "ZOBRIN",
         [&] {
             write_data("ZOBRIN.DAT", 2, {line.begin(), line.begin() + 4});
         },
         "ZOBRIN.OUT", 2, " ERROR:    4 points do not determine  5 parameters"},
        {"first and last x1 equal", "ZOBRIN2",
         [] { put("ZOBRIN2.DAT", "1 4\n1 1 0 1 1\n2 2 1 2 1\n3 3 0 3 1\n4 1 1 4 1\n"); },
         "ZOBRIN2.OUT", 2, " ERROR: the first and the last X1 of ZOBRIN2.DAT are equal"},
        {"a model above 12", "ZOBRIN2",
         [] { put("ZOBRIN2.DAT", "13 4\n1 1 0 1 1\n2 2 1 2 1\n3 3 0 3 1\n4 4 1 4 1\n"); },
         "ZOBRIN2.OUT", 2, " ERROR: no model above 12 in ZOBRIN2.DAT"},
    };
    for (const Case& c : cases) {
        for (const char* f : {"ZOBRIN.DAT", "ZOBRIN2.DAT", "$ZOBRIN.DBG"})
            std::filesystem::remove(f);
        put(c.report, old);
        c.data();
        EXPECT_EQ(run(c.program), c.code) << c.program << ": " << c.what;
        const std::string console = slurp("console.txt");
        EXPECT_NE(console.find(std::string(c.message) + "\n"), std::string::npos)
            << c.program << ": " << c.what << "\n"
            << console;
        // ZOBRIN puts its placeholder in place once it has read its points.
        const bool placeholder = std::string(c.program) == "ZOBRIN" && c.code == 2;
        EXPECT_EQ(slurp(c.report), placeholder ? " ERROR IN ZOBRIN PROCESSING\n" : old)
            << c.program << ": " << c.what;
        if (c.code == 1) {
            EXPECT_FALSE(exists("$ZOBRIN.DBG")) << c.program << ": " << c.what;
        }
    }
}

TEST_F(RegressionRun, ZobrinWithoutSpreadOfXLeavesThePlaceholder) {
    put("ZOBRIN.OUT", "an earlier report\n");
    write_data("ZOBRIN.DAT", 1, {{2, 1, 1}, {3, 2, 1}, {2, 3, 1}});
    ASSERT_EQ(run("ZOBRIN"), 2);
    EXPECT_NE(slurp("console.txt").find(" ERROR: the first and the last X of ZOBRIN.DAT are equal"),
              std::string::npos);
    EXPECT_EQ(slurp("ZOBRIN.OUT"), " ERROR IN ZOBRIN PROCESSING\n");
    EXPECT_EQ(slurp("$ZOBRIN.DBG"), "");
}

TEST_F(RegressionRun, SolvikFitsAnExactPolynomial) {
    // y = 1 + 2x + 3x^2 has three significant digits at x = 0..9; a point without weight
    // (sigma 0) takes no part in the fit but in the statistics.
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
        const float x = float(i);
        pts.push_back({x, 1.0f + 2.0f * x + 3.0f * x * x, 0.5f});
    }
    pts.push_back({10.0f, 0.0f, 0.0f});
    write_data("ZOBRIN.DAT", 2, pts);
    ASSERT_EQ(run("SOLVIK"), 0);
    const auto out = lines("ZOBRIN.OUT");
    ASSERT_EQ(out.size(), 208u + 3 + 11);
    EXPECT_EQ(out[0], " LINEAR REGRESSION");
    EXPECT_EQ(out[1], "  3 coeficients B0+B1.x+...");
    const auto b = numbers(out[2]);
    EXPECT_NEAR(b[0], 1.0, 1e-3);
    EXPECT_NEAR(b[1], 2.0, 1e-3);
    EXPECT_NEAR(b[2], 3.0, 1e-3);
    const size_t chisq = out[3].find("CHISQ=");
    ASSERT_NE(chisq, std::string::npos);
    EXPECT_LT(std::stod(out[3].substr(chisq + 6, 10)), 1e-4) << out[3];
    EXPECT_EQ(out[8], " PREDICTION");
    EXPECT_NEAR(numbers(out[8 + 11])[2], 321.0, 0.1); // the unweighted point's model value
    const auto range = numbers(out[8 + 11 + 2]);
    EXPECT_DOUBLE_EQ(range[2], 0.0); // statistics over every point
    EXPECT_DOUBLE_EQ(range[3], 262.0);
}

TEST_F(RegressionRun, MirtexFitsAnExactLaguerreSeries) {
    // y = L0 + 0.5 L1 - 0.25 L2 at the time scale 8; a last point without weight makes the sum
    // of y zero, which gives that scale.
    const double A = 8.0;
    std::vector<Point> pts;
    float sum = 0.0f;
    for (int i = 0; i < 41; ++i) {
        const double x = 0.05 * i, z = A * x, s = std::sqrt(A) * std::exp(-z / 2);
        const double y = s * (1.0 + 0.5 * (1 - z) - 0.25 * (1 - 2 * z + z * z / 2));
        pts.push_back({float(x), float(y), 1.0f});
        sum += float(y);
    }
    pts.push_back({2.5f, -sum, 0.0f});
    write_data("ZOBRIN.DAT", 2, pts, kExact);
    ASSERT_EQ(run("MIRTEX"), 0);
    const auto out = lines("ZOBRIN.OUT");
    ASSERT_EQ(out.size(), 208u + 3 + 42);
    EXPECT_EQ(out[0], " LAGUERRE REGRESSION using TIME SCALE A= 8.000E+00");
    EXPECT_EQ(out[1], "  3 coeficients B0.L0(A,X)+B1.L1(A,X)+B2.L2(A,X)+...");
    const auto b = numbers(out[2]);
    EXPECT_NEAR(b[0], 1.0, 1e-4);
    EXPECT_NEAR(b[1], 0.5, 1e-4);
    EXPECT_NEAR(b[2], -0.25, 1e-4);
}

TEST_F(RegressionRun, Zobrin2FitsAPlaneAndAPowerLaw) {
    struct Row {
        float x1, x2, y;
    };
    auto write2 = [](int model, const std::vector<Row>& rows, const char* row) {
        std::string text = fmt("(6I10)", model, int(rows.size())) + "\n";
        for (size_t i = 0; i < rows.size(); ++i)
            text += fmt(row, int(i + 1), rows[i].x1, rows[i].x2, rows[i].y, 1.0f) + "\n";
        put("ZOBRIN2.DAT", text);
    };
    std::vector<Row> plane, power;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 4; ++j) {
            const float x1 = float(i), x2 = 0.5f * float(j);
            plane.push_back({x1, x2, 1.0f + 2.0f * x1 - 3.0f * x2});
            power.push_back({x1, x2, 2.0f * std::pow(x1, 1.5f) * std::sqrt(x2)});
        }
    write2(1, plane, "(I6,5E11.3)");
    ASSERT_EQ(run("ZOBRIN2"), 0);
    auto out = lines("ZOBRIN2.OUT");
    ASSERT_EQ(out.size(), 5u + 3 + 1 + 20 + 2 + 1000);
    EXPECT_EQ(out[0], " Y= A1+A2.x1+A3.x2                               ");
    const auto a = numbers(out[2]);
    EXPECT_NEAR(a[0], 1.0, 1e-4);
    EXPECT_NEAR(a[1], 2.0, 1e-4);
    EXPECT_NEAR(a[2], -3.0, 1e-4);
    EXPECT_EQ(out[8], " PREDICTION (X1,X2,Ydata,Ymodel)");
    EXPECT_EQ(out[29], " Range X1MIN,X1MAX, X2MIN,X2MAX, YMIN,YMAX");
    const auto range = numbers(out[30]);
    EXPECT_DOUBLE_EQ(range[0], 1.0);
    EXPECT_DOUBLE_EQ(range[1], 5.0);
    EXPECT_DOUBLE_EQ(range[2], 0.5);
    EXPECT_DOUBLE_EQ(range[3], 2.0);
    const auto grid_end = numbers(out.back()); // x1 max, x2 max
    EXPECT_NEAR(grid_end[0], 5.0, 1e-4);
    EXPECT_NEAR(grid_end[1], 2.0, 1e-4);
    EXPECT_NEAR(grid_end[2], 1.0 + 10.0 - 6.0, 1e-3);

    write2(5, power, "(I6,5E16.8)");
    ASSERT_EQ(run("ZOBRIN2"), 0);
    out = lines("ZOBRIN2.OUT");
    const auto p = numbers(out[2]);
    EXPECT_NEAR(p[0], 2.0, 1e-3);
    EXPECT_NEAR(p[1], 1.5, 1e-3);
    EXPECT_NEAR(p[2], 0.5, 1e-3);
}
