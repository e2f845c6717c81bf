// The time-curve editor by mouse and the observation matrix shown as text.
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "graphics/curve_editing.hpp"
#include "graphics/picking_links.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;
using namespace korvid::core;

namespace {

void three_points() {
    empty_model();
    NTC = 3;
    for (int i = 1; i <= 3; ++i) {
        MOP(i, 1) = float(i);
        MOP(i, 2) = 10.0f * float(i);
    }
    plot_view() = 2;
}

} // namespace

TEST(CurveEditing, ModesChooseClicksNearestPointAndWhatMoves) {
    const struct {
        int mode;
        std::vector<std::pair<float, float>> clicks; // then a right click
        int row;
        float t, v;
    } cases[] = {
        {4, {{2.2f, 25}}, 2, 2.2f, 25},            // one click: the nearest goes there
        {0, {{2.1f, 21}, {3.5f, 5}}, 2, 3.5f, 5},  // select, place; past its neighbour in time
        {1, {{1.1f, 11}, {2.5f, 35}}, 1, 1, 35},   // value only
        {5, {{3.0f, 2}}, 1, 1, 2},                 // nearest in the plane is row 1
        {2, {{2.9f, 0}, {3.2f, 12}}, 3, 3.2f, 12}, // nearest in time
        {7, {{1.2f, 39}}, 1, 1, 39},               // nearest in time, value only
    };
    for (const auto& c : cases) {
        three_points();
        const auto px = pixels_of(c.clicks, 0, 4, 0, 40);
        std::string script;
        for (const auto& p : px) script += click(p);
        script += click(px[0], "right");
        ws::testing::set_script(script);
        run_program([&] {
            model_window(0, 4, 0, 40);
            UEDIT(c.mode, 2);
        });
        EXPECT_NEAR(MOP(c.row, 1), c.t, 0.02f) << "mode " << c.mode;
        EXPECT_NEAR(MOP(c.row, 2), c.v, 0.15f) << "mode " << c.mode;
        for (int i = 1; i <= 3; ++i) {
            if (i == c.row) continue;
            EXPECT_EQ(MOP(i, 2), 10.0f * float(i)) << "mode " << c.mode;
        }
    }
}

TEST(CurveEditing, ModifiedClickChangesNothing) {
    three_points();
    const auto px = pixels_of({{2.2f, 25}}, 0, 4, 0, 40);
    ws::testing::set_script(click(px[0], "shift") + click(px[0], "ctrl") + click(px[0], "right"));
    run_program([&] {
        model_window(0, 4, 0, 40);
        UEDIT(4, 2);
    });
    EXPECT_EQ(MOP(2, 1), 2.0f);
    EXPECT_EQ(MOP(2, 2), 20.0f);
}

TEST(CurveEditing, CellFormats) {
    const struct {
        float v;
        int k;
        const char* text;
    } cases[] = {
        // The blanks after a value end the record: they do not overwrite the window.
        {0, 1, "    0           "}, {150.25f, 1, "    150.2"},
        {123456, 1, "  123456."},   {0.5f, 1, "   0.5000"},
        {99.5f, 1, "  0.10E+03"},   {-0.001f, 1, " -0.10E-02"},
        {1234.5f, 2, "  0.12E+04"}, {7, 3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(observation_cell(c.v, c.k), c.text) << c.v;
}

TEST(CurveEditing, ObservationWindowRowsHeaderFooterAndView) {
    empty_model();
    SETCOM();
    NTC = 40;
    for (int i = 1; i <= 40; ++i) {
        MOP(i, 1) = float(i);
        for (int j = 2; j <= 10; ++j) MOP(i, j) = 0;
    }
    MOP(5, 3) = 150.25f;
    ColumnHeader.set("TIME-COLUMN", 1);
    QTC(1) = 1;
    plot_view() = 1;
    run_program([] {
        model_window();
        ws::set_text_position(10, 1);
        ws::out_text("old text");
        WOBSER(3, 5, 3, 1); // 30 text rows: 24 + 1 table rows from row 3
        const auto lines = ws::window_text(20);
        ASSERT_GE(lines.size(), 29u);
        EXPECT_EQ(lines[0].substr(3, 11), "          1");
        EXPECT_EQ(lines[1].substr(5, 11), "   TIME-COL");
        EXPECT_EQ(lines[2].substr(5, 11), "   Time    ");
        EXPECT_EQ(lines[3].substr(0, 4), "   3");
        EXPECT_EQ(lines[5].substr(0, 4), "   5");
        EXPECT_EQ(lines[5].substr(29, 9), "    150.2");
        EXPECT_EQ(lines[3 + 24].substr(0, 4), "  27"); // IROW0 + NR
        EXPECT_EQ(lines[28], "_____________observation matrix    40-rows");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "old text"), 0);
        EXPECT_EQ(plot_view(), 3);
        // A negative format keeps the window's old content under the table.
        ws::set_text_position(29, 50);
        ws::out_text("kept");
        WOBSER(1, 0, 0, -2);
        EXPECT_NE(ws::window_text(20)[28].find("kept"), std::string::npos);
    });
}
