// The typed sessions of the worked examples that draw their results: kvd replays the example's
// session and the plot fills the graph window with the field.
#include "example_run.hpp"

#include "../e2e/picture_pixels.hpp"
#include "../e2e/window_pictures.hpp"

#include <cstdlib>
#include <string>

namespace korvid::examples {
namespace {

using ExamplePictures = ExampleRun;
namespace ws = korvid::winshell;

TEST_F(ExamplePictures, TypedSessionsDrawTheResults) {
    const struct {
        const char* example;
        const char* command; // as the console echoes it
    } plots[] = {{"heat_plane", " >GRAPH 1,2,0,0,0,0,1,0,0,0,X,Y"},
                 {"concentration", " >GRAPH 21,2,0,0,0,0,0,0,0,0,X,Y"},
                 {"flow_cavity", " >GVEL 2,0,0,0,0,0,1,0,X,Y"}};
    for (const auto& p : plots) {
        SCOPED_TRACE(p.example);
        ASSERT_EQ(run(std::string(p.example) + ".cmd"), 0) << log();
        ASSERT_EQ(typed(std::string(p.example) + ".input"), 0) << log();
        EXPECT_NE(text("typed/10.txt").find(std::string(p.command) + "\n"), std::string::npos)
            << log();
        // Filled contours or coloured arrows: many shades over a large part of the window.
        const std::map<uint32_t, int> graph = e2e::colour_counts(path("typed/21.png"));
        EXPECT_GT(graph.size(), 20u);
        EXPECT_GT(e2e::drawn_pixels(graph), 20000);
    }
}

// A batch leaves the MODEL window showing its whole model, however far it reaches beyond the
// unit square the window starts with: the range kvd reports (WS, after the session's replay)
// holds every keypoint of the example.
TEST_F(ExamplePictures, BatchModelsFitTheModelWindow) {
    const struct {
        const char* example;
        const char* problem;
        float xmin, xmax, ymin, ymax; // the keypoints' extent
    } models[] = {{"pipe_network", "NETWORK", 0, 301, 0, 50},
                  {"flow_channel", "CHANNEL", 0, 4, 0, 1},
                  {"heat_exchanger", "HEATEX", 0, 10, 0, 0.1f},
                  {"stress_beam", "BEAM", 0, 10, -0.5f, 0.5f}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.example);
        ASSERT_EQ(run(std::string(m.example) + ".cmd"), 0) << log();
        ASSERT_EQ(typed_script("key ENTER\nkey Y\nline WS\nline Q\nkey Y\n"), 0) << log();
        // " FE range:" and four numbers of ten characters: xmin, xmax, ymin, ymax.
        const std::string listing = text(std::string(m.problem) + ".DBG");
        const size_t at = listing.rfind(" FE range:");
        ASSERT_NE(at, std::string::npos) << log();
        float r[4] = {};
        for (int k = 0; k < 4; ++k)
            r[k] = std::strtof(listing.substr(at + 10 + 10 * k, 10).c_str(), nullptr);
        EXPECT_LE(r[0], m.xmin);
        EXPECT_GE(r[1], m.xmax);
        EXPECT_LE(r[2], m.ymin);
        EXPECT_GE(r[3], m.ymax);
        // Not lost in a range far wider than the model either.
        EXPECT_LT(r[1] - r[0], 2 * (m.xmax - m.xmin));
    }
}

// The fitted tank series drawn with its data (GTC 3,2,3,4): a key in the graph's font names each
// column beside a stretch of its colour, the compared data and the model's fit told apart.
TEST_F(ExamplePictures, TimeCurveGraphNamesItsCurves) {
    ASSERT_EQ(run("rtd_tanks.cmd", {"rtd_fit.cmd"}), 0) << log();
    ASSERT_EQ(typed("rtd_tanks.input"), 0) << log();
    const e2e::Picture p = e2e::read_picture(path("typed/20.png"));
    ASSERT_FALSE(p.empty());
    const struct {
        int column;
        const char* name;
    } keys[] = {{2, "C2 SERIE"}, {3, "C3 SERIE (data)"}, {4, "C4 SERIE (model)"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        const auto at = e2e::find_text(p, "T'COURIER NEW'H16B", 0, k.name);
        ASSERT_EQ(at.size(), 1u);
        // The stretch of the column's colour ends just left of its name.
        const e2e::Box line = e2e::colour_box(p, ws::palette_rgb(k.column), at[0].first - 40,
                                              at[0].second, at[0].first - 1, at[0].second + 16);
        EXPECT_GE(line.width(), 25);
    }
}

// The compartment model's window after the batch: its title is shown whole however narrow the
// window (it goes on in a second line), and each parameter's description stands clear of its
// value, both whole.
TEST_F(ExamplePictures, CompartmentModelWindowShowsTitleAndParametersWhole) {
    ASSERT_EQ(run("rtd_model.cmd"), 0) << log();
    const e2e::Picture p = e2e::read_picture(path("batch/21.png"));
    ASSERT_FALSE(p.empty());
    // The window's text holds what it shows: the title to its last word.
    const std::string shown = text("batch/21.txt");
    EXPECT_NE(shown.find("$TANKS.BMP  SERIES OF NTANK IDEALLY MIXED"), std::string::npos) << shown;
    EXPECT_NE(shown.find("VOLUME"), std::string::npos) << shown;
    const auto value = e2e::find_text(p, "T'SMALL FONTS'H12B", 0, "RP 2: 0.100E+01");
    const auto text =
        e2e::find_text(p, "T'SMALL FONTS'H12B", ws::palette_rgb(12), "Mean residence time");
    ASSERT_EQ(value.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].second, value[0].second);
    EXPECT_GT(text[0].first, value[0].first + 60);
}

} // namespace
} // namespace korvid::examples
