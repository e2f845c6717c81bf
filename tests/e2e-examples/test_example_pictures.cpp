// The typed sessions of the worked examples that draw their results: kvd replays the example's
// session and the plot fills the graph window with the field.
#include "example_run.hpp"

#include "../e2e/window_pictures.hpp"

namespace korvid::examples {
namespace {

using ExamplePictures = ExampleRun;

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

} // namespace
} // namespace korvid::examples
