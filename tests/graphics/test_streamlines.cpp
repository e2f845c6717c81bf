// Streamlines: Euler tracing through the boxed velocity field, drawing and the path report.
#include "../core/element_test_model.hpp"
#include "../platform/fio/temp_folder.hpp"
#include "core/model_area.hpp"
#include "felib/box_values.hpp"
#include "field_test_support.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/streamlines.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr int32_t kVx = 9, kVy = 10;

// One square element over [0,4] x [0,2] in which value set 3 moves everything right at speed
// 1, and a box file of 4 x 2 x 1 boxes all holding it.
class Streamlines : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        clear_area();
        core::testing::activate({kVx, kVy});
        const float xy[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
        for (int32_t n = 1; n <= 4; ++n) {
            XND(n) = xy[n - 1][0], YND(n) = xy[n - 1][1];
            V3(LPU(kVx) + n) = 1.0f;
            V3(LPU(kVy) + n) = 0.0f;
        }
        ND = 4;
        core::testing::add_element({1, 2, 3, 4});
        const float grid[3][3] = {{0, 4, 1}, {0, 2, 1}, {-1, 1, 2}};
        const int32_t counts[3] = {4, 2, 1};
        for (int32_t a = 0; a < 3; ++a) {
            for (int32_t k = 0; k < 3; ++k) setr(BOXGRID.word(4 * a + k + 1), grid[a][k]);
            BOXGRID(4 * a + 4) = counts[a];
        }
        ASSERT_TRUE(fio::open_direct(felib::kBoxUnit, felib::kBoxFile, fio::Status::Replace,
                                     felib::kBoxRecordBytes)
                        .ok());
        const int32_t one = 1;
        for (int32_t r = 1; r <= 8; ++r)
            ASSERT_TRUE(fio::write_record(felib::kBoxUnit, r, std::span(&one, 1)).ok());
        fio::bind(10, console_);
    }
    void TearDown() override {
        fio::bind(10, nullptr);
        clear_area();
        TempFolder::TearDown();
    }

    // Lines written to the console window.
    struct Console final : fio::TextSink {
        std::vector<std::string> lines;
        void write(std::string_view text, bool end_line) override {
            if (end_line) lines.emplace_back(text);
        }
    };
    std::shared_ptr<Console> console_ = std::make_shared<Console>();
};

// The MODEL window with set-up 1 over 0..5 x 0..2.5, current.
void model_window() {
    open_unit(20, 600, 400);
    GMFSTW(1, 1, 20, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 5, 0, 2.5f);
    GMFSW(1);
}

} // namespace

TEST_F(Streamlines, PathEndsAtTheFirstPointOutside) {
    int32_t n = 10;
    STREAM(0.5f, 1, n, 1);
    ASSERT_EQ(n, 5);
    for (int32_t k = 1; k <= 5; ++k) {
        EXPECT_FLOAT_EQ(WPX(k), 0.5f + float(k - 1)) << k;
        EXPECT_FLOAT_EQ(WPY(k), 1) << k;
        EXPECT_NEAR(V4(k), k < 5 ? 1.0f : 0.0f, 1e-5f) << k; // no speed outside the mesh
    }
    n = 2; // the last point is never tested
    STREAM(3.9f, 1, n, 1);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(WPX(2), 4.9f);
    EXPECT_EQ(V4(2), 0.0f);
    n = 7;
    STREAM(5, 1, n, 1); // a start outside the mesh
    EXPECT_EQ(n, 1);
    n = 60000; // the work arrays hold 40,000 points
    STREAM(0, 1, n, 1.0e-5f);
    EXPECT_EQ(n, 40000);
}

TEST_F(Streamlines, DrawnInSpeedColoursWithItsReport) {
    run_program([&] {
        model_window();
        int32_t n = 10;
        PSTREAM(0.5f, 1, n, 1, 0, 2, 1, 450, 1);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(ws::focus(), 20);
        // From the start speed's colour to that of speed 0 at the first point outside.
        const int start = colour_value(1, 0, 2, 1, 450);
        EXPECT_EQ(window_pixel(raster_pixel(0.5f, 1).x, raster_pixel(0.5f, 1).y),
                  ws::Rgb(GMFRGB(start)));
        EXPECT_EQ(window_pixel(raster_pixel(4.5f, 1).x, raster_pixel(4.5f, 1).y),
                  ws::Rgb(GMFRGB(1)));
        // The mean velocity counts the points, not the steps: 4 m over 5 points of 1 s.
        ASSERT_EQ(console_->lines.size(), 1u);
        EXPECT_EQ(console_->lines[0],
                  " Length of path= 4.00E+00[m], Mean velocity= 8.00E-01[m/s].");
        // Outside the mesh, or no time step: nothing drawn, the refusal on the console.
        model_window();
        n = 10;
        PSTREAM(4.5f, 0.5f, n, 1, 0, 2, 1, 450, 1);
        n = 10;
        PSTREAM(1, 0.5f, n, 0, 0, 2, 1, 450, 0);
        EXPECT_EQ(window_pixel(raster_pixel(1.5f, 0.5f).x, raster_pixel(1.5f, 0.5f).y), 0u);
        ASSERT_EQ(console_->lines.size(), 3u);
        EXPECT_EQ(console_->lines[1], " Trajectory out of region");
        EXPECT_EQ(console_->lines[2], " Trajectory out of region");
    });
}
