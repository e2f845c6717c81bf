// kvd on the shipped model example, headless: a plate meshed, held at two temperatures, solved by
// KALVEN and drawn; the computed field is the exact linear one and the windows show the model.
#include "window_pictures.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using korvid::e2e::colour_counts;
using korvid::e2e::drawn_pixels;

class KvdModel : public ::testing::Test {
  protected:
    // One batch run of the example in a fresh folder, shared by the tests of this suite.
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "korvid-model-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::copy_file(KORVID_SOURCE_DIR "/examples/model.cmd", dir_ / "MODEL.CMD");
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap '" KVD_PROGRAM
                                "' PLATE MODEL.CMD > kvd.log 2>&1";
        status_ = std::system(cmd.c_str());
        // The contours are a command of the interactive program: a typed session replays the
        // model and draws them.
        fs::copy_file(KORVID_SOURCE_DIR "/examples/model.input", dir_ / "model.input");
        const std::string typed =
            "cd '" + dir_.string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
            "KORVID_INPUT=model.input KORVID_SNAPSHOTS=typed '" KVD_PROGRAM
            "' PLATE > typed.log 2>&1";
        typed_status_ = std::system(typed.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static std::vector<std::string> lines(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::vector<std::string> v;
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    static bool has_line(const std::string& name, const std::string& line) {
        for (const std::string& l : lines(name))
            if (l == line) return true;
        return false;
    }
    static std::string path(const std::string& name) { return (dir_ / name).string(); }

    static inline fs::path dir_;
    static inline int status_ = -1, typed_status_ = -1;
};

TEST_F(KvdModel, SolvesThePlateToTheExactField) {
    ASSERT_EQ(status_, 0);
    const std::vector<std::string> listing = lines("PLATE.DBG");
    EXPECT_TRUE(has_line("PLATE.DBG", " ND =  45"));
    EXPECT_TRUE(has_line("PLATE.DBG", " NE =  32"));
    // E: the largest difference between the nodal temperatures and 100 x.
    float error = -1;
    for (const std::string& l : listing)
        if (l.rfind(" E = ", 0) == 0) error = std::stof(l.substr(5));
    EXPECT_GE(error, 0.0f);
    EXPECT_LT(error, 1.0e-3f);
    EXPECT_TRUE(has_line("snap/10.txt", "  NODES GENERATED ND=          45"));
    EXPECT_TRUE(has_line("snap/10.txt", " Reading results from $KALVEN.BIN"));
    EXPECT_TRUE(fs::exists(dir_ / "PLATE.OUT"));
}

TEST_F(KvdModel, TheModelWindowShowsPointsMeshAndConditions) {
    ASSERT_EQ(status_, 0);
    const std::map<uint32_t, int> model = colour_counts(path("snap/20.png"));
    ASSERT_FALSE(model.empty());
    // Frame, scales and captions alone are some 4,200 pixels; the mesh's 14 grid lines, the
    // numbered corner points and the markers of the fixed nodes add about as many again.
    EXPECT_GT(drawn_pixels(model), 8000);
}

// The typed GRAPH draws the temperature contours of the replayed solution.
TEST_F(KvdModel, TheContourPlotFillsTheGraphWindow) {
    ASSERT_EQ(typed_status_, 0);
    EXPECT_TRUE(has_line("typed/10.txt", " >GRAPH 1,2,0,0,0,0,1,0,0,0,X,Y"));
    const std::map<uint32_t, int> graph = colour_counts(path("typed/21.png"));
    ASSERT_FALSE(graph.empty());
    // Filled contours paint many shades over a large part of the window.
    EXPECT_GT(graph.size(), 20u);
    EXPECT_GT(drawn_pixels(graph), 20000);
}

} // namespace
