// Prediction and sensitivity plot: the values run, the curves drawn, the listing lines, the
// sensitivities and the parameter word given back.
#include "core/messages.hpp"
#include "curves_fixture.hpp"
#include "graphics/model_prediction.hpp"
#include "rtd/compartment_model.hpp"

#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

using core::MOP;

constexpr int32_t kWord = 5000; // the word bound to entry 1 (a free word of the area)
constexpr int32_t kOutput = 3, kRows = 11, kColour = 4;

// What the stand-in runner saw, and the messages shown.
std::vector<float> g_seen;
std::vector<std::string> g_keywords;
std::vector<std::pair<int, std::string>> g_messages;

// g(t) = 0.2 + 0.1 t at t = 0, 0.1, ..., 1: the output column is the bound value times g.
float g(int r) { return 0.2f + 0.1f * (0.1f * float(r - 1)); }

// The launcher: reads the bound word as the entry's type says and fills the output column.
void runner() {
    const float v = rtd::bound_value(kWord, rtd::PTYPE(1));
    g_seen.push_back(v);
    g_keywords.push_back(core::Keyword.trimmed());
    for (int r = 1; r <= kRows; ++r) MOP(r, kOutput) = v * g(r);
}

void record_message(int code, std::string_view text) { g_messages.emplace_back(code, text); }

class ModelPrediction : public CurvesTest {
  protected:
    void SetUp() override {
        CurvesTest::SetUp();
        g_seen.clear();
        g_keywords.clear();
        g_messages.clear();
        rtd::set_telvar_launcher(runner);
        core::set_message_hook(record_message);
        listing = std::make_shared<ConsoleLines>();
        window = std::make_shared<ConsoleLines>();
        fio::bind(9, listing);
        fio::bind(10, window);
        rtd::NP = 1;
        rtd::PLOC(1) = kWord;
        rtd::PTYPE(1) = 1;
        core::ParamName.set("TAU", 1);
        core::setr(kWord, 7.5f);
        for (int r = 1; r <= kRows; ++r) MOP(r, 1) = 0.1f * float(r - 1);
        core::NTC = kRows;
    }
    void TearDown() override {
        fio::bind(9, nullptr);
        fio::bind(10, nullptr);
        core::set_message_hook(nullptr);
        rtd::set_telvar_launcher(nullptr);
        CurvesTest::TearDown();
    }
    std::shared_ptr<ConsoleLines> listing, window;
};

TEST_F(ModelPrediction, FiveCurvesListedWithSensitivitiesAndTheWordGivenBack) {
    run_program([&] {
        open_picture_windows();
        GMFSW(1);           // the MODEL window's world: 0..1 both ways
        ws::set_active(21); // the plot finds the MODEL window itself
        GMODPLOT(0, 1, 1.0f, 2.0f, 5, kOutput, kColour);

        const std::vector<float> expected = {1.0f, 1.2f, 1.4f, 1.6f, 1.8f};
        ASSERT_EQ(g_seen.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(g_seen[i], expected[i], 1e-6f);
        EXPECT_EQ(g_keywords, std::vector<std::string>(5, "IMPULS"));
        // y = V g: the sensitivity between V1 and V2 is 2 V2 / (V1 + V2).
        const std::vector<std::string> lines = {
            " Plotted TAU:  1.000E+00  1.200E+00  1.400E+00  1.600E+00  1.800E+00",
            " Sensitivities:  1.091E+00  1.077E+00  1.067E+00  1.059E+00"};
        EXPECT_EQ(listing->lines, lines);
        EXPECT_EQ(window->lines, lines);
        // The parameter is back, the column shows the last curve and the work array the same.
        EXPECT_EQ(core::getr(kWord), 7.5f);
        EXPECT_NEAR(MOP(6, kOutput), 1.8f * g(6), 1e-6f);
        EXPECT_EQ(core::WPX(6), MOP(6, kOutput));
        EXPECT_TRUE(g_messages.empty());

        // Every curve is drawn on the MODEL window in the colour asked for: at t = 0.5, g = 0.25.
        EXPECT_EQ(ws::active(), 20);
        GMFSW(1);
        for (float v : expected) EXPECT_TRUE(colour_near(0.5, v * 0.25f, kColour)) << v;
        EXPECT_FALSE(colour_near(0.5, 2.0f * 0.25f, kColour));
    });
}

TEST_F(ModelPrediction, CountsOfCurvesAndListedNumbers) {
    struct Case {
        int32_t n;
        size_t runs;
        const char* values;
        const char* sensitivities;
    };
    const Case cases[] = {
        // Ten curves at most; seven numbers per line at most.
        {12, 10,
         " Plotted TAU:  1.000E+00  1.100E+00  1.200E+00  1.300E+00  1.400E+00  1.500E+00  "
         "1.600E+00",
         " Sensitivities:  1.048E+00  1.043E+00  1.040E+00  1.037E+00  1.034E+00  1.032E+00  "
         "1.030E+00"},
        {1, 1, " Plotted TAU:  1.000E+00", " Sensitivities:"},
    };
    run_program([&] {
        open_picture_windows();
        for (const Case& c : cases) {
            g_seen.clear();
            listing->lines.clear();
            GMODPLOT(2, 1, 1.0f, 2.0f, c.n, kOutput, kColour);
            EXPECT_EQ(g_seen.size(), c.runs) << c.n;
            EXPECT_EQ(listing->lines, (std::vector<std::string>{c.values, c.sensitivities})) << c.n;
            EXPECT_EQ(g_keywords.back(), "INTEGR");
        }
    });
}

TEST_F(ModelPrediction, IntegerEntryRunsWithTheIntegerPartAndKeepsItsBits) {
    rtd::PTYPE(1) = 2;
    core::seti(kWord, 3);
    run_program([&] {
        open_picture_windows();
        GMODPLOT(1, 1, 1.0f, 2.0f, 4, kOutput, kColour);
    });
    EXPECT_EQ(g_seen, std::vector<float>(4, 1.0f));
    EXPECT_EQ(g_keywords.front(), "CONVOL");
    // The values asked for are listed; the curves did not change, so nor did the output.
    EXPECT_EQ(listing->lines,
              (std::vector<std::string>{" Plotted TAU:  1.000E+00  1.250E+00  1.500E+00  1.750E+00",
                                        " Sensitivities:  0.000E+00  0.000E+00  0.000E+00"}));
    EXPECT_EQ(core::geti(kWord), 3);
}

TEST_F(ModelPrediction, SensitivityAtAZeroValueOrZeroMeanIsTheChangePerStep) {
    // mean |g| over the rows = 0.25; y = V g.
    struct Case {
        float p1, p2;
        const char* line;
    };
    const Case cases[] = {
        {-0.5f, 0.5f, " Sensitivities:  2.500E-01"}, // later value 0: D / s = 0.5 * 0.25 / 0.5
        {-0.5f, 1.5f,
         " Sensitivities:  2.500E-01"}, // curves -g/2 and +g/2: A = 0, D / s = 0.25 / 1
    };
    run_program([&] {
        open_picture_windows();
        for (const Case& c : cases) {
            listing->lines.clear();
            GMODPLOT(0, 1, c.p1, c.p2, 2, kOutput, kColour);
            ASSERT_EQ(listing->lines.size(), 2u);
            EXPECT_EQ(listing->lines[1], c.line) << c.p1 << " " << c.p2;
        }
    });
}

TEST_F(ModelPrediction, IncorrectArgumentsRunAndDrawNothing) {
    struct Case {
        const char* what;
        int32_t rows, entry, n, column, ploc;
    };
    const Case cases[] = {
        {"empty matrix", 0, 1, 5, kOutput, kWord},
        {"column 0", kRows, 1, 5, 0, kWord},
        {"column 11", kRows, 1, 5, 11, kWord},
        {"no curves", kRows, 1, 0, kOutput, kWord},
        {"entry 0", kRows, 0, 5, kOutput, kWord},
        {"entry beyond the table", kRows, 2, 5, kOutput, kWord},
        {"entry bound to no word", kRows, 1, 5, kOutput, 0},
        {"entry bound past the area", kRows, 1, 5, kOutput, core::kAreaWords + 1},
    };
    run_program([&] {
        open_picture_windows();
        for (const Case& c : cases) {
            g_messages.clear();
            core::NTC = c.rows;
            rtd::PLOC(1) = c.ploc;
            GMODPLOT(0, c.entry, 1.0f, 2.0f, c.n, c.column, kColour);
            EXPECT_EQ(g_messages, (std::vector<std::pair<int, std::string>>{
                                      {core::kMsgNote, "Incorrect parameters for GMOD"}}))
                << c.what;
            EXPECT_TRUE(g_seen.empty()) << c.what;
            EXPECT_TRUE(listing->lines.empty()) << c.what;
            EXPECT_EQ(core::getr(kWord), 7.5f) << c.what;
        }
        ws::set_active(20);
        EXPECT_EQ(count_colour(kColour), 0);
    });
}

TEST_F(ModelPrediction, SessionFileModelOnAnUnopenedUnitIsReportedAndStillListed) {
    run_program([&] {
        open_picture_windows();
        GMODPLOT(3, 1, 1.0f, 2.0f, 2, kOutput, kColour);
    });
    EXPECT_TRUE(g_seen.empty());
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0].second, "UNIT not opened, try OPEN command");
    EXPECT_EQ(listing->lines.front(), " Plotted TAU:  1.000E+00  1.500E+00");
    EXPECT_EQ(core::getr(kWord), 7.5f);
}

} // namespace
