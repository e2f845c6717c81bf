// Regression graphs: reading the two reports, the model values copied into the matrix, and the
// key loop of the two-variable viewer.
#include "curves_fixture.hpp"
#include "graphics/regression_graphs.hpp"
#include "core/unit_numbers.hpp"

#include <deque>
#include <sstream>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

using core::MOP;

// "ZOBRIN.OUT" with N1 = 0 and three measured points; the curve cut after `curve` lines.
std::string zobrin(int curve = 200) {
    std::ostringstream o;
    o << "One-variable regression\n0 parameters\nModel Y=A*X\n3 measured points\n";
    o << "skip 1\nskip 2\n";
    o << "0.1 0.2 0.25\n0.5 0.4 0.45\n0.9 0.8 0.85\n";
    o << "not read\n0 1 0 1\n";
    for (int i = 0; i < curve; ++i) o << i / 199.0 << " " << i / 199.0 << "\n";
    return o.str();
}

// "ZOBRIN2.OUT" with two measured points, one at x2 = X2MAX and one at x2 = X2MIN.
std::string zobrin2() {
    std::ostringstream o;
    o << "Two-variable regression\n0 parameters\nModel\n2 measured points\nskip\nskip\n";
    o << "0.5 1.0 0.5 0.55\n0.2 0.0 0.3 0.35\n";
    o << "not read\n0 1 0 1 0 1\n";
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 100; ++i) o << i / 99.0 << " " << j / 9.0 << " 0.8\n";
    return o.str();
}

class RegressionGraphs : public CurvesTest {
  protected:
    void SetUp() override {
        CurvesTest::SetUp();
        curve_links().set_current_view = [this](int32_t v) { view = v; };
    }
    // Keys for the viewer; when they run out it reads Q.
    void script_keys(const std::string& keys) {
        for (char c : keys) this->keys.push_back(c);
        curve_links().GCU = [this](char& C, int32_t& K) {
            C = this->keys.empty() ? 'Q' : this->keys.front();
            if (!this->keys.empty()) this->keys.pop_front();
            K = C == '\x01' ? ws::kMenuEnded : (unsigned char)C;
        };
    }
    int view = 0;
    std::deque<char> keys;
};

TEST_F(RegressionGraphs, OneVariableFitCopiesModelValuesAndShowsHeading) {
    put("ZOBRIN.OUT", zobrin());
    MOP(4, 3) = 7.0f;
    run_program([&] {
        open_picture_windows();
        GREGR(3);
        EXPECT_FLOAT_EQ(MOP(1, 3), 0.25f);
        EXPECT_FLOAT_EQ(MOP(2, 3), 0.45f);
        EXPECT_FLOAT_EQ(MOP(3, 3), 0.85f);
        EXPECT_FLOAT_EQ(MOP(4, 3), 7.0f); // only rows 1..N2 change
        EXPECT_EQ(view, 3);
        EXPECT_FALSE(fio::is_open(3));
        const std::vector<std::string> text = ws::window_text(20);
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text[0], "One-variable regression");
        EXPECT_EQ(text[3], "3 measured points");
        // The model curve y = x in black through the middle of the plot.
        ws::set_active(20);
        GMFSW(1);
        EXPECT_TRUE(colour_near(0.3, 0.3, 0, 2));
    });
}

TEST_F(RegressionGraphs, PointsBeyondTheMatrixRowsAreDrawnButNotStored) {
    std::ostringstream o;
    o << "Big\n0\nModel\n8193 points\nskip\nskip\n";
    for (int i = 1; i <= 8193; ++i) o << "0.5 0.5 " << i << "\n";
    o << "not read\n0 1 0 1\n";
    for (int i = 0; i < 200; ++i) o << i / 199.0 << " 0.5\n";
    put("ZOBRIN.OUT", o.str());
    MOP(1, 3) = -1.0f;
    run_program([&] {
        open_picture_windows();
        GREGR(2);
    });
    EXPECT_EQ(MOP(8192, 2), 8192.0f);
    EXPECT_EQ(MOP(1, 3), -1.0f); // the next column is not overwritten
}

TEST_F(RegressionGraphs, ShortOrMissingReportStopsQuietly) {
    put("ZOBRIN.OUT", zobrin(150));
    MOP(1, 2) = 9.0f;
    run_program([&] {
        open_picture_windows();
        GREGR(2);
        EXPECT_EQ(MOP(1, 2), 9.0f); // the data lines come after the curve
        EXPECT_EQ(view, 3);
        EXPECT_FALSE(fio::is_open(3));
        view = 0;
        GREGR(11); // not a column
        GREGR2(2); // no report
        EXPECT_EQ(view, 0);
        EXPECT_EQ(MOP(1, 2), 9.0f);
    });
}

TEST_F(RegressionGraphs, SectionAtLastX2ShowsNearPointsLargeAndCopiesValues) {
    put("ZOBRIN2.OUT", zobrin2());
    script_keys("AQ");
    // The question is the console window's, where the key is typed.
    const auto console_window = std::make_shared<ConsoleLines>();
    fio::bind(core::units::kConsole, console_window);
    run_program([&] {
        open_picture_windows();
        GREGR2(5);
        EXPECT_FLOAT_EQ(MOP(1, 5), 0.55f);
        EXPECT_FLOAT_EQ(MOP(2, 5), 0.35f);
        EXPECT_EQ(view, 3);
        const std::vector<std::string> text = ws::window_text(20);
        ASSERT_GE(text.size(), 1u);
        EXPECT_EQ(text[0].substr(51, 13), "X2= 0.100E+01");
        // The point on the section: an ellipse at the low end of the colour scale, marker 40
        // (an outline) leaves its centre to the ellipse's colour.
        ws::set_active(20);
        GMFSW(1);
        const ws::Point p = world_to_window(0.5, 0.5);
        EXPECT_EQ(window_pixel(p.x, p.y), ws::Rgb(GMFRGB(100)));
        EXPECT_EQ(std::count(console_window->lines.begin(), console_window->lines.end(),
                             " Select index of X2 (1,...9,A), 3D graph (B,C,...), or quit (Q)"),
                  2);
        EXPECT_EQ(std::count(console->lines.begin(), console->lines.end(),
                             " Select index of X2 (1,...9,A), 3D graph (B,C,...), or quit (Q)"),
                  0);
    });
    fio::bind(core::units::kConsole, nullptr);
}

TEST_F(RegressionGraphs, TurnCounterFollowsTheKeys) {
    struct Case {
        const char* keys;
        int turn;
    };
    // Every oblique picture adds 1 before it is drawn.
    const Case cases[] = {{"xCCCQ", 7}, {"xBQ", 0}, {"DQ", 3}, {"x\x01Q", 2}, {"5Q", 0}};
    put("ZOBRIN2.OUT", zobrin2());
    run_program([&] {
        open_picture_windows();
        for (const Case& c : cases) {
            keys.clear();
            script_keys(c.keys);
            GREGR2(4);
            EXPECT_EQ(GREGR2_turn(), c.turn) << c.keys;
        }
    });
}

TEST_F(RegressionGraphs, ViewerEndsWhenNoKeyCanCome) {
    put("ZOBRIN2.OUT", zobrin2());
    run_program([&] {
        open_picture_windows();
        ASSERT_TRUE(ws::input_exhausted());
        GREGR2(4); // the default key reader gives Esc for ever
        EXPECT_EQ(view, 3);
    });
}

} // namespace
