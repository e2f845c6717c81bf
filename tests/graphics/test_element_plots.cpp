// Element outlines, network symbols, group fills and the deformed mesh.
#include "graphics/element_plots.hpp"
#include "model_plots_fixture.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr int32_t kPipe2D = 1, kHexc = 11, kPlane2D = 12, kSolid = 17, kSphere = 18;

void kind_of_group(int32_t g, int32_t kind) { core::EGTAB(g, 1) = kind; }

std::vector<std::pair<float, float>> points(const ElementOutline& o) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < o.ns; ++i) p.emplace_back(o.x[i], o.y[i]);
    return p;
}

std::vector<std::pair<float, float>> at_nodes(std::initializer_list<int32_t> nodes) {
    std::vector<std::pair<float, float>> p;
    for (int32_t n : nodes) p.emplace_back(core::XND(n), core::YND(n));
    return p;
}

} // namespace

TEST(ElementPlots, OutlinesByElementForm) {
    reset_model();
    kind_of_group(1, kPlane2D);
    kind_of_group(2, kSolid);
    kind_of_group(3, kSphere);
    // Nine-node quadrilateral: corners 1-4, mid-side nodes 5-8, centre 9.
    const float q[][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}};
    for (int i = 0; i < 9; ++i) add_node(i + 1, q[i][0], q[i][1]);
    add_element(1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    add_element(2, 1, {1, 2, 3, 4});
    add_element(3, 1, {5, 6, 7, 9}, 1, -4); // side midpoints and centroid
    add_element(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    add_element(5, 3, {9});
    ElementOutline o;
    ASSERT_TRUE(element_outline(1, o));
    EXPECT_EQ(o.n, 9);
    EXPECT_EQ(points(o), at_nodes({1, 5, 2, 6, 3, 7, 4, 8}));
    ASSERT_TRUE(element_outline(2, o));
    EXPECT_EQ(points(o), at_nodes({1, 2, 3, 4}));
    ASSERT_TRUE(element_outline(3, o));
    EXPECT_EQ(o.ns, 3);
    // Corner i = 3 centroid - 2 midpoint i: (1,1) from (1,0) -> (1,3); from (2,1) -> (-1,1).
    EXPECT_FLOAT_EQ(o.x[0], 1);
    EXPECT_FLOAT_EQ(o.y[0], 3);
    EXPECT_FLOAT_EQ(o.x[1], -1);
    EXPECT_FLOAT_EQ(o.y[1], 1);
    ASSERT_TRUE(element_outline(4, o));
    EXPECT_EQ(points(o), at_nodes({1, 2, 3, 4, 1, 5, 6, 7, 8, 5, 6, 2, 3, 7, 8, 4, 1, 5}));
    // A sphere of diameter 0 collapses to its node.
    core::RCTAB(1, 2) = 0;
    ASSERT_TRUE(element_outline(5, o));
    EXPECT_EQ(o.ns, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(std::make_pair(o.x[i], o.y[i]), std::make_pair(1.0f, 1.0f));
    // A solid with a node beyond the capacity draws nothing.
    core::IUE(core::LUE(4) + 7) = core::kMaxNodes + 1;
    EXPECT_FALSE(element_outline(4, o));
}

TEST(ElementPlots, PipeSymbolSizeFollowsTheModelSize) {
    reset_model();
    struct Case {
        int32_t npt, ne, size;
    } cases[] = {{9, 10, 2}, {9, 11, 1}, {10, 10, 1}, {29, 200, 1}, {9, 201, 0}, {30, 5, 0}};
    for (const Case& c : cases) {
        core::NPT = c.npt;
        core::NE = c.ne;
        EXPECT_EQ(pipe_symbol_size(), c.size) << c.npt << " " << c.ne;
    }
}

TEST(ElementPlots, FillByGroupNumberAndNumbersAndFlags) {
    run_program([] {
        reset_model();
        int marks = 0;
        model_plot_links().mark = [&](PlotContent k) { marks += k == PlotContent::Elements; };
        model_plot();
        kind_of_group(1, kPlane2D);
        kind_of_group(3, kPlane2D);
        add_node(1, 1, 1);
        add_node(2, 4, 1);
        add_node(3, 4, 4);
        add_node(4, 1, 4);
        add_node(5, 6, 1);
        add_node(6, 9, 1);
        add_node(7, 9, 4);
        add_node(8, 6, 4);
        add_element(1, 3, {1, 2, 3, 4});
        add_element(2, 0, {5, 6, 7, 8}); // group stored as 0: drawn as group 1, never filled
        PLOTEL(1, 0, 1);
        PLOTEL(2, 0, 1);
        EXPECT_EQ(colour_at(2, 2), ws::palette_rgb(3));
        EXPECT_EQ(colour_at(7, 2), ws::palette_rgb(15));
        EXPECT_TRUE(colour_near(7.5f, 1, 0));
        EXPECT_EQ(marks, 2);
        // A node beyond ND keeps the outline but stops the element before fill and flag.
        GMFSW(1);
        add_node(9, 2, 6);
        add_node(10, 4, 6);
        add_node(11, 3, 8);
        add_element(3, 3, {9, 10, 11});
        core::ND = 10;
        PLOTEL(3, 0, 1);
        EXPECT_TRUE(colour_near(3, 6, 0));
        EXPECT_EQ(colour_at(3, 6.5f), ws::palette_rgb(15));
        EXPECT_EQ(marks, 2);
        // Out of range: nothing.
        PLOTEL(0, 0, 0);
        PLOTEL(4, 0, 0);
        EXPECT_EQ(marks, 2);
    });
}

TEST(ElementPlots, HeatExchangerInLadderOrder) {
    run_program([] {
        reset_model();
        model_plot();
        kind_of_group(1, kHexc);
        core::EGTAB(1, 6) = 0; // neither chevron plates nor shell and tube
        add_node(1, 2, 2);
        add_node(2, 2, 6);
        add_node(3, 8, 2);
        add_node(4, 8, 6);
        add_element(1, 1, {1, 2, 3, 4});
        // HEPI 0: the crossed outline is completed to a rectangle with both diagonals.
        plotwords::HEPI = 0;
        PLOTEL(1, 0, 0);
        EXPECT_TRUE(colour_near(5, 2, 0));
        EXPECT_TRUE(colour_near(5, 6, 0));
        // Otherwise the triangle P1 P2 P3 only: no top side.
        model_plot();
        plotwords::HEPI = 1;
        PLOTEL(1, 0, 0);
        EXPECT_TRUE(colour_near(5, 2, 0));
        EXPECT_FALSE(colour_near(5, 6, 0));
        // Chevron plates without pairs: one plate, filled cyan.
        model_plot();
        const float X[4] = {2, 2, 8, 8}, Y[4] = {2, 8, 2, 8};
        PLOTCHEV(X, Y, 0);
        EXPECT_EQ(colour_at(5, 2.3f), ws::palette_rgb(11));
        EXPECT_TRUE(colour_near(5, 2 + 12.0f * 2 / 14, 0)); // the first chevron's tip
        // Shell and tube: a white shell from 40 to 160 per cent of the way, cyan tubes.
        model_plot();
        const float SX[4] = {1, 1, 5, 5}, SY[4] = {2, 6, 2, 6};
        PLOTSTUB(SX, SY);
        EXPECT_EQ(colour_at(4.65f, 4), ws::palette_rgb(15));
        EXPECT_TRUE(colour_near(3, 4, 11));   // the first tube, halfway
        EXPECT_TRUE(colour_near(4, 2.8f, 0)); // a tube sheet
        EXPECT_TRUE(colour_near(7.4f, 4, 0)); // the far end of the shell
        EXPECT_FALSE(colour_near(2, 4, 0));   // nothing before the shell
    });
}

TEST(ElementPlots, NetworkSymbolsAreFilled) {
    run_program([] {
        reset_model();
        model_plot();
        PLOTMIX(2.5f, 2.5f, 1.5f, 1.5f);
        PLOTPUMP(7.5f, 2.5f, 1.5f, 1.5f);
        PLOTVALVE(5, 7, 2, 1.5f);
        EXPECT_EQ(colour_at(2.5f + 1.2f, 2.5f - 1.2f), ws::palette_rgb(11));
        EXPECT_EQ(colour_at(2.5f + 0.6f, 2.5f), ws::palette_rgb(15)); // a blade
        EXPECT_EQ(colour_at(7.5f + 0.7f, 2.5f - 0.7f), ws::palette_rgb(11));
        EXPECT_EQ(colour_at(5 - 0.6f, 7), ws::palette_rgb(11));
        EXPECT_EQ(colour_at(5 + 0.6f, 7), ws::palette_rgb(11));
        EXPECT_EQ(colour_at(5, 7 - 1.0f), ws::palette_rgb(15));
    });
}

TEST(ElementPlots, PipeBandsOnlyInTheFrontView) {
    run_program([] {
        reset_model();
        model_plot();
        int triangles = 0;
        model_plot_links().triangle = [&](const float*, const float*, const float*, float vmin,
                                          float vmax, int32_t, int32_t) {
            EXPECT_EQ(vmin, vmax); // outlined, never filled
            ++triangles;
        };
        kind_of_group(1, kPipe2D);
        add_node(1, 2, 5);
        add_node(2, 8, 5);
        add_element(1, 1, {1, 2});
        PLOTEL(1, 0, 0);
        EXPECT_EQ(triangles, 4);
        EXPECT_TRUE(colour_near(5, 5 + 0.2f, 0)); // band edge: 2 % of the window above the axis
        core::VIEWANG(1) = 30;
        PLOTEL(1, 0, 0);
        EXPECT_EQ(triangles, 4);
    });
}

TEST(ElementPlots, DeformedMeshScaleAndCoordinatesKept) {
    reset_model();
    kind_of_group(1, kPlane2D);
    core::LPU(2) = 0;
    core::LPU(3) = 40000;
    add_node(1, 0, 0);
    add_node(2, 10, 0);
    add_node(3, 10, 2);
    add_node(4, 0, 2);
    core::V2(2) = 0.1f;          // UX of node 2
    core::V2(40000 + 3) = 0.02f; // UY of node 3
    EXPECT_FLOAT_EQ(deformation_scale(2, 3), 3.0f);
    plotwords::SCL = 5.0f;
    EXPECT_FLOAT_EQ(deformation_scale(2, 3), 5.0f);
    plotwords::SCL = 0.0f;
    core::V2(2) = 0.0f;
    core::V2(40003) = 0.0f;
    EXPECT_FLOAT_EQ(deformation_scale(2, 3), 0.0f);

    // The mesh moved by three times its displacements, drawn; the coordinates stay.
    run_program([] {
        model_plot();
        add_node(1, 1, 1);
        add_node(2, 9, 1);
        add_node(3, 9, 3);
        add_node(4, 1, 3);
        add_element(1, 1, {1, 2, 3, 4});
        core::V2(2) = 0.1f;
        core::V2(40003) = 0.02f;
        DEFPLOT(2, 3, 12);
        EXPECT_TRUE(colour_near(9.15f, 2.03f, 12)); // from (9.3, 1) to (9, 3.06)
        EXPECT_FALSE(colour_near(9, 2, 12));
        EXPECT_EQ(core::XND(2), 9.0f);
        EXPECT_EQ(core::YND(3), 3.0f);
    });
}
