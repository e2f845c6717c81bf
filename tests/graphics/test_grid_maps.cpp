// Grid maps: reading the grid files, the title, the counts and the animation's skipped steps.
#include "curves_fixture.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/grid_maps.hpp"

#include <sstream>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

// Feeds scripted answers to the map commands and catches their output. The DIAP link plays the
// user's dialog from ints, reals and status, and the GMFRCTR link stores each map in maps instead
// of drawing it. A test writes its grid files and answers first, runs the command, then reads
// maps.
class GridMaps : public CurvesTest {
  protected:
    void SetUp() override {
        CurvesTest::SetUp();
        CurveLinks& l = curve_links();
        // The lambda reads the members at call time, so a test may change the answers between two
        // commands without setting the link again.
        l.DIAP = [this](int32_t, std::string_view cmd, int32_t& st) {
            prompted = std::string(cmd);
            for (int k = 0; k < 4; ++k)
                core::ItemInt(k + 1) = ints[k], core::ItemReal(k + 1) = reals[k];
            st = status;
        };
        // The checks in this link apply to each map that a test produces. Since the files hold 1,
        // 2, 3 and so on, the first and last values are enough to show where reading began and
        // ended.
        l.GMFRCTR = [this](int32_t N, std::string_view title, int32_t NCH, const float* V,
                           int32_t NX, int32_t NY, float XMIN, float XMAX, float YMIN, float YMAX,
                           float VMIN, float VMAX, int32_t IC1, int32_t IC2, int32_t ICOL) {
            EXPECT_EQ(N, 2);
            EXPECT_EQ(NCH, 60);
            EXPECT_EQ(XMIN + YMIN, 0.0f);
            EXPECT_EQ(XMAX + YMAX, 2.0f);
            EXPECT_EQ(IC1, 0);
            EXPECT_EQ(IC2, kFieldTopColour);
            EXPECT_EQ(ICOL, 12);
            maps.push_back({std::string(title), NX, NY, V[0], V[NX * NY - 1], VMIN, VMAX});
        };
    }
    // A grid file of K1 x K2 values i = 1, 2, ... written `per_line` to a line.
    static void grid(int step, const std::string& head, int values, int per_line = 7) {
        std::ostringstream o;
        o << head << "\n";
        // A line break follows each full line and a comma the other values. With 1000 values at 13
        // to a line, the last line has 12 values and ends in a comma without a line break.
        for (int i = 1; i <= values; ++i) o << i << ((i % per_line == 0) ? "\n" : ", ");
        std::string name = "$T0000.OUT";
        const std::string digits = std::to_string(step);
        // Right-aligns the step in the four digits before the dot at index 6: step 7 replaces
        // index 5 and gives $T0007.OUT. More than four digits would overwrite the T.
        name.replace(6 - digits.size(), digits.size(), digits);
        put(name, o.str());
    }
    struct Map {
        std::string title;
        int nx, ny;
        float first, last, vmin, vmax;
    };
    std::string prompted;
    // ints[0] and ints[1] are the first and last step, and reals[2] and reals[3] the value range
    // for AGRID. TGRID takes its step from ints[0].
    int ints[4] = {1, 1, 0, 0};
    float reals[4] = {1, 1, 0, 300};
    int status = 0;
    std::vector<Map> maps;
};

TEST_F(GridMaps, OneStepMapWithTitleAndItsOwnRange) {
    grid(7, "40 25 concentration", 1000, 13);
    ints[0] = 7;
    run_program([&] {
        open_picture_windows();
        TGRID(3);
        EXPECT_EQ(setup(2).IUNIT, 21);
    });
    EXPECT_EQ(prompted, "TGRID");
    ASSERT_EQ(maps.size(), 1u);
    const std::string head = "40 25 concentration";
    // The header line is padded to 50 characters: it has 19 here, so 31 blanks follow.
    EXPECT_EQ(maps[0].title, "$T0007.OUT  " + head + std::string(50 - head.size(), ' '));
    EXPECT_EQ(maps[0].nx, 40);
    EXPECT_EQ(maps[0].ny, 25);
    EXPECT_EQ(maps[0].first, 1.0f);
    EXPECT_EQ(maps[0].last, 1000.0f);
    // The range comes from the data, 1 to 1000, and not from the 0 and 300 that the dialog holds.
    EXPECT_EQ(maps[0].vmin, 1.0f);
    EXPECT_EQ(maps[0].vmax, 1000.0f);
}

TEST_F(GridMaps, NoMapFromBadFilesOrAnswers) {
    struct Case {
        const char* what;
        std::string head;
        int values, step, status;
    };
    // A 4 x 5 grid needs exactly 20 values, so each case spoils one thing only. The file is always
    // step 1, which makes step 2 a missing file.
    const Case cases[] = {{"counts split by a comma", "4,5 title", 20, 1, 0},
                          {"fewer values than counts", "4 5 title", 19, 1, 0},
                          {"no such step", "4 5 title", 20, 2, 0},
                          {"step 0", "4 5 title", 20, 0, 0},
                          {"cancelled", "4 5 title", 20, 1, -1},
                          {"negative count", "-4 5", 20, 1, 0}};
    run_program([&] {
        open_picture_windows();
        for (const Case& c : cases) {
            grid(1, c.head, c.values);
            ints[0] = c.step;
            status = c.status;
            TGRID(1);
            EXPECT_TRUE(maps.empty()) << c.what;
            // Unit 3 must be closed on every one of these failures, as the next case rewrites and
            // reads the file again.
            EXPECT_FALSE(fio::is_open(3)) << c.what;
        }
    });
}

// Step 2 has no file, so steps 1 to 3 give two maps, and both use the entered range although their
// data run only to 6 and 4.
TEST_F(GridMaps, AnimationSkipsAMissingStepAndKeepsTheUsersRange) {
    grid(1, "3 2 a", 6);
    grid(3, "2 2 c", 4);
    ints[0] = 1, ints[1] = 3;
    reals[2] = -5, reals[3] = 50;
    run_program([&] {
        open_picture_windows();
        AGRID(1);
    });
    EXPECT_EQ(prompted, "AGRID");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].title.substr(0, 16), "$T0001.OUT  3 2 ");
    EXPECT_EQ(maps[1].title.substr(0, 12), "$T0003.OUT  ");
    EXPECT_EQ(maps[1].nx * maps[1].ny, 4);
    for (const Map& m : maps) {
        EXPECT_EQ(m.vmin, -5.0f);
        EXPECT_EQ(m.vmax, 50.0f);
    }
    // The defaults 1 and 1 make no animation.
    maps.clear();
    // The file of step 1 still exists, so the empty result comes from equal first and last steps.
    ints[1] = 1;
    run_program([&] { AGRID(1); });
    EXPECT_TRUE(maps.empty());
}

TEST(GridCounts, HeaderCountsLimitedToTheArray) {
    struct Case {
        const char* line;
        int capacity, k1, k2;
    };
    // The first count is limited to the capacity, the second to the whole number of times the
    // first fits into it: 40000 / 300 gives 133. A comma ends the scan, which leaves the second
    // count 0.
    const Case cases[] = {{"40 25 word", 80000, 40, 25},
                          {"  +3   -2", 80000, 3, -2},
                          {"40,25", 80000, 40, 0},
                          {"400 400 big", 80000, 400, 200},
                          {"100000 2", 80000, 80000, 1},
                          {"300 300", 40000, 300, 133},
                          {"", 80000, 0, 0}};
    for (const Case& c : cases) {
        // Starting at -9 shows that counts of 0 are really written.
        int32_t K1 = -9, K2 = -9;
        grid_counts(c.line, c.capacity, K1, K2);
        EXPECT_EQ(K1, c.k1) << c.line;
        EXPECT_EQ(K2, c.k2) << c.line;
    }
}

TEST_F(GridMaps, OversizedHeaderReadsOnlyWholeColumnsThatFit) {
    // The header asks for 50000 values. 40000 / 100 leaves 400 for the second count, and the file
    // holds just those 40000. Step 1 is missing and skipped.
    grid(2, "100 500 big", 40000, 50);
    ints[0] = 1, ints[1] = 2;
    run_program([&] {
        open_picture_windows();
        AGRID(1);
    });
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].nx, 100);
    EXPECT_EQ(maps[0].ny, 400);
    EXPECT_EQ(maps[0].last, 40000.0f);
}

} // namespace
