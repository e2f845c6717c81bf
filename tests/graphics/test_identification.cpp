// Element and node identification loops driven by scripted clicks, and their report lines.
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "graphics/identification.hpp"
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

// Elements: 1 a pipe (nodes 1-2, centroid (1, 0)), 2 a stirred tank with reversed flow (3-4,
// (5, 4)), 3 a plane element (5-6, (8.5, 8)), 4 one without a material group (7-8, (1, 8.5)).
// Active DOFs TEMP, PRES, CN.
void identification_model() {
    empty_model();
    SETCOM();
    const float xy[8][2] = {{0, 0}, {2, 0}, {4, 4}, {6, 4}, {8, 8}, {9, 8}, {1, 8}, {1, 9}};
    for (int n = 0; n < 8; ++n) add_node(n + 1, xy[n][0], xy[n][1]);
    two_node_elements(4);
    for (int e = 1; e <= 4; ++e) {
        IEGE(e) = e <= 3 ? e : 1;
        IRCE(e) = e <= 3 ? e : 1;
        IMPE(e) = e <= 3 ? 1 : 0;
    }
    const int kinds[3] = {1, 7, 12};
    for (int g = 1; g <= 3; ++g) {
        for (int p = 1; p <= 20; ++p) EGTAB(g, p) = 0;
        for (int p = 1; p <= 30; ++p) RCTAB(g, p) = 0;
        EGTAB(g, 1) = kinds[g - 1];
    }
    EPAR(2, 7) = -0.5f; // the stirred tank's flow (column 7 holds EQ) runs backwards
    NJ = 3;
    for (int k = 1; k <= 30; ++k) LPU(k) = -1;
    const int active[3] = {1, 12, 21};
    for (int j = 1; j <= 3; ++j) {
        JPU(j) = active[j - 1];
        LPU(active[j - 1]) = 40000 * (j - 1);
    }
    for (int n = 1; n <= 8; ++n)
        for (int j = 1; j <= 3; ++j) {
            IPU(40000 * (j - 1) + n) = 0;
            for (int s = 1; s <= 4; ++s) value_set(s, 40000 * (j - 1) + n) = 0;
        }
    value_set(2, 80000 + 3) = 3.25f; // CN at the tank's first node
    value_set(2, 80000 + 4) = 7.5f;  // and at its second
    for (int f = -10; f <= 50; ++f) IFUN(f) = 0;
}

struct Counts {
    int info21 = 0, info21c = 0, help = 0;
};

void count_shell_calls(Counts& c) {
    picture_links().INFO21 = [&c](int32_t) { ++c.info21; };
    picture_links().INFO21C = [&c] { ++c.info21c; };
    picture_links().HELP = [&c] { ++c.help; };
}

} // namespace

TEST(Identification, ElementReportsByModeUntilARightClick) {
    identification_model();
    const auto px = pixels_of({{1, 0.1f}, {5, 4}, {8.5f, 8}});
    Counts counts;
    count_shell_calls(counts);
    auto info = capture_unit(11);
    auto listing = capture_unit(9);
    // Mode 5: the pipe, then a right click. Mode 0: the tank and the plane element, then Shift.
    ws::testing::set_script(click(px[0]) + click(px[0], "right") + click(px[1]) + click(px[2]) +
                            click(px[2], "shift"));
    run_program([] {
        model_window();
        EIDINF(5);
        EIDINF(0);
    });
    fio::bind(11, nullptr);
    fio::bind(9, nullptr);
    picture_links() = PictureLinks{};
    const std::vector<std::string>& l = info->lines;
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], " E  0001 Distance between (    1    2)=  2.00    ");
    EXPECT_EQ(listing->lines, std::vector<std::string>{l[0]});
    // The tank with reversed flow reports its second node's concentration.
    EXPECT_EQ(l[1].substr(0, 23), " E    0002 CSTR Volume=");
    EXPECT_NE(l[2].find(" Concentration=  7.50    "), std::string::npos) << l[2];
    EXPECT_EQ(l[3], " E  0003");
    EXPECT_EQ(l[4], " Only specific information [EGROUP,...] for PLANE2D are available");
    EXPECT_EQ(counts.info21, 2); // each loop ends with the status window's summary and help
    EXPECT_EQ(counts.help, 2);
}

TEST(Identification, ElementWithoutGroupEndsAtOnce) {
    identification_model();
    const auto px = pixels_of({{1, 8.5f}});
    Counts counts;
    count_shell_calls(counts);
    auto info = capture_unit(11);
    ws::testing::set_script(click(px[0]) + click(px[0], "right"));
    run_program([] {
        model_window();
        EIDINF(4);
    });
    fio::bind(11, nullptr);
    picture_links() = PictureLinks{};
    EXPECT_TRUE(info->lines.empty());
    EXPECT_EQ(counts.info21, 0);
    EXPECT_EQ(counts.help, 0);
}

TEST(Identification, GroupParametersSourcesAndElementParameters) {
    identification_model();
    EGTAB(1, 8) = 3;  // HEAT by function 3, a program text
    EGTAB(1, 10) = 4; // CNSRC by function 4, a table
    IFUN(3) = 2;
    IFUN(4) = -1;
    FunctionText.set("20*SIN(T)", 2);
    EPAR(1, 1) = 12.5f;
    const auto px = pixels_of({{1, 0.1f}});
    Counts counts;
    count_shell_calls(counts);
    auto info = capture_unit(11);
    auto status = capture_unit(21);
    ws::testing::set_script(click(px[0]) + click(px[0], "right") + click(px[0]) +
                            click(px[0], "right"));
    run_program([] {
        model_window();
        EIDINF(1);
        EIDINF(4);
    });
    fio::bind(11, nullptr);
    fio::bind(21, nullptr);
    picture_links() = PictureLinks{};
    const auto& l = info->lines;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], " E  0001 NUE= 2 EGROUP=1 RCONST=1 MPROP=1 NAME=PIPE2D  ");
    // The pipe's list has 13 entries; entries 2 to 7 are shown.
    EXPECT_EQ(std::count(l[1].begin(), l[1].end(), '='), 6) << l[1];
    EXPECT_EQ(l[1].substr(0, 20), " Parameters:  TRAN= ");
    EXPECT_EQ(l[2].substr(0, 20), " E  0001 NAl=  12.5 "); // characters 2-4 of "ENAlpha"
    ASSERT_EQ(status->lines.size(), 4u);
    EXPECT_EQ(status->lines[0], "  EGROUP 1 Source terms defined by functions");
    EXPECT_EQ(status->lines[2], "  H-source : 20*SIN(T)" + std::string(31, ' '));
    EXPECT_EQ(status->lines[3], "  Cn-sourc : " + std::string(31, ' ') + "see table");
    EXPECT_EQ(counts.info21c, 1);
}

TEST(Identification, NodeStatusAndValuesUntilARightClickWhichIsReported) {
    identification_model();
    NJ = 3;
    IPU(40000 + 2) = -3; // PRES fixed at node 2
    value_set(1, 40000 + 2) = 1.5e5f;
    IPU(2) = 5; // TEMP by function 5
    IFUN(5) = 2;
    FunctionText.set("T0+1", 2);
    value_set(3, 2) = 20.0f;
    XND(2) = 2.5f, YND(2) = 0.25f;
    const auto px = pixels_of({{2.5f, 0.3f}, {0.1f, 0.1f}, {20.0f, 0.0f}});
    Counts counts;
    count_shell_calls(counts);
    auto info = capture_unit(11);
    auto status = capture_unit(21);
    ws::testing::set_script(click(px[0]) + click(px[1], "right"));
    run_program([] {
        model_window();
        NIDINF(3, 1);
    });
    fio::bind(11, nullptr);
    fio::bind(21, nullptr);
    picture_links() = PictureLinks{};
    const auto& l = info->lines;
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], " Node 0002 XYZ:  2.5000  0.2500  0.0000   Zone 3: TEMP status[ 05] value= "
                    "0.2000E+02");
    EXPECT_EQ(l[1].substr(0, 20), " TEMP 05 0.20E+02| P");
    // Node 1 at X = 0: the exponent form; its right click is still reported.
    EXPECT_EQ(l[2].substr(0, 15), " Node 0001 XYZ:");
    EXPECT_NE(l[2].find(" Zone 3: TEMP"), std::string::npos) << l[2];
    EXPECT_NE(l[2].find("0.0"), std::string::npos);
    ASSERT_EQ(status->lines.size(), 4u);
    EXPECT_EQ(status->lines[2], "  TEMP  [  5] : T0+1" + std::string(36, ' '));
    EXPECT_EQ(status->lines[3], "  PRES  [ -3] : fixed value 0.1500E+06");
    EXPECT_EQ(counts.info21, 2); // node 1 has no status; and the end of the loop
}

TEST(Identification, ModifyModeOpensThePanelOfTheElementKind) {
    identification_model();
    const auto px = pixels_of({{1, 0.1f}, {5, 4}, {8.5f, 8}});
    int pipes = 0, tanks = 0;
    panel_links().DIAPIPE = [&](int32_t& st, std::span<Word> a) {
        ++pipes;
        a[10].r = 0.1f; // new diameter
        st = 0;
    };
    panel_links().DIACSTR = [&](int32_t& st, std::span<Word>) {
        ++tanks;
        st = 0;
    };
    auto info = capture_unit(11);
    ws::testing::set_script(click(px[0]) + click(px[1]) + click(px[2]) + click(px[2], "right"));
    run_program([] {
        model_window();
        EIDINF(6);
    });
    fio::bind(11, nullptr);
    panel_links() = PanelLinks{};
    EXPECT_EQ(pipes, 1);
    EXPECT_EQ(tanks, 1);
    EXPECT_EQ(RCTAB(1, 2), 0.1f);
    // The pipe's line, none for the tank, the plane element's note.
    ASSERT_EQ(info->lines.size(), 4u);
    EXPECT_EQ(info->lines[0].substr(0, 14), " E  0001 PIPE ");
    EXPECT_EQ(info->lines[2], " E  0003");
}
