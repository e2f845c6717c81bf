// The user's guide, run as a reader would run it: its command-file blocks make the files in an
// empty folder, its shell blocks run there one after the other with kvd on the path, and each
// shows what the output block after it says. The answer is checked against the exact
// temperature of a ring held at two temperatures, T(r) = T1 - (T1 - T2) ln(r/r1) / ln(r2/r1).
#include "../read_model_file.hpp"
#include "kvd_folder.hpp"
#include "window_pictures.hpp"

#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KvdGuide = korvid::e2e::KvdFolder;

const fs::path kSource(KORVID_SOURCE_DIR);

// The fenced blocks of a Markdown file in order: the word after the opening fence and the text.
std::vector<std::pair<std::string, std::string>> blocks(const fs::path& markdown) {
    std::ifstream in(markdown);
    std::vector<std::pair<std::string, std::string>> out;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (!inside) out.push_back({line.substr(3), ""});
            inside = !inside;
        } else if (inside) {
            out.back().second += line + "\n";
        }
    }
    return out;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ring of the guide: the hole's edge at r1 held at T1, the rim at r2 at T2.
constexpr double r1 = 0.05, r2 = 0.15, T1 = 100, T2 = 20;
double exact(double r) { return T1 - (T1 - T2) * std::log(r / r1) / std::log(r2 / r1); }

TEST_F(KvdGuide, TheGuideRunsAsItShowsAndItsPlateHasTheExactTemperatures) {
    const std::vector<std::pair<std::string, std::string>> guide =
        blocks(kSource / "docs" / "user-guide.md");
    // The files the reader writes are the ones shipped in examples/guide.
    for (const char* name : {"ring.cmd", "ring.input"}) {
        std::string written;
        for (const auto& [info, text] : guide)
            if (info == name) written += text;
        ASSERT_FALSE(written.empty()) << name;
        EXPECT_EQ(written, file_text(kSource / "examples" / "guide" / name)) << name;
        put(name, written);
    }

    // Each shell block in turn, as the reader types it, in the same folder.
    const char* path = std::getenv("PATH");
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" +
                            (dir_ / "home").string() + "' PATH='" +
                            fs::path(KVD_PROGRAM).parent_path().string() + ":" +
                            (path ? path : "/usr/bin:/bin") + "'";
    fs::create_directories(dir_ / "home");
    int shells = 0;
    for (size_t i = 0; i < guide.size(); ++i) {
        if (guide[i].first != "sh") continue;
        const std::string script = "step" + std::to_string(++shells) + ".sh";
        put(script, guide[i].second);
        const std::string cmd = "cd '" + dir_.string() + "' && " + env + " sh " + script + " > " +
                                script + ".out 2> " + script + ".err";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << guide[i].second << text(script + ".err");
        if (i + 1 < guide.size() && guide[i + 1].first == "output") {
            EXPECT_EQ(text(script + ".out"), guide[i + 1].second) << guide[i].second;
        }
        // The model the first run solved, before the later runs write theirs.
        if (shells == 1) fs::copy_file(dir_ / "$KALVEN.BIN", dir_ / "ring.bin");
    }
    EXPECT_EQ(shells, 3);

    // The value at (0.06, 0.08), 0.1 m from the centre, and the exact value the file computes.
    const std::vector<std::string> t = lines_with("RING.DBG", " T =");
    const std::vector<std::string> u = lines_with("RING.DBG", " U =");
    ASSERT_FALSE(t.empty()) << text("RING.DBG");
    ASSERT_FALSE(u.empty());
    EXPECT_NEAR(std::stod(t.back().substr(4)), exact(0.1), 0.1); // 0.1 K of the 80 K drop
    EXPECT_NEAR(std::stod(u.back().substr(4)), exact(0.1), 2e-5);

    // Every node of the solved quarter plate at the temperature of its radius.
    ASSERT_TRUE(korvid::test::read_model_file((dir_ / "ring.bin").string()));
    const int32_t base = korvid::core::LPU(1);
    ASSERT_GE(base, 0);
    ASSERT_GT(korvid::core::ND, 500);
    double worst = 0;
    for (int32_t n = 1; n <= korvid::core::ND; ++n) {
        const double r = std::hypot(korvid::core::XND(n), korvid::core::YND(n));
        worst = std::max(worst, std::abs(korvid::core::V2(base + n) - exact(r)));
    }
    EXPECT_LT(worst, 0.1);

    // The contours: the typed GRAPH line ran and filled the graph window with many shades.
    EXPECT_NE(text("pictures/10.txt").find(" >GRAPH TEMP,2,0,0,0,0,0,0,0,0,X,Y;\n"),
              std::string::npos);
    const std::map<uint32_t, int> graph =
        korvid::e2e::colour_counts((dir_ / "pictures" / "21.png").string());
    EXPECT_GT(graph.size(), 20u);
    EXPECT_GT(korvid::e2e::drawn_pixels(graph), 20000);
}

// The guide's RTD section, run the same way in a folder of its own: its files are the ones
// shipped, its shell blocks show what their output blocks say, and its figures agree with what
// the log was made of and with an integration of the test's own of the log's columns.
TEST_F(KvdGuide, TheTracerSectionRunsAsItShowsAndFitsTheTanksTheLogWasMadeOf) {
    const std::vector<std::pair<std::string, std::string>> guide =
        blocks(kSource / "docs" / "user-guide.md");
    for (const char* name : {"VESSEL.CSV", "tracer.cmd", "tracer.input"}) {
        std::string written;
        for (const auto& [info, text] : guide)
            if (info == name) written += text;
        ASSERT_FALSE(written.empty()) << name;
        EXPECT_EQ(written, file_text(kSource / "examples" / "guide" / name)) << name;
        put(name, written);
    }
    const char* path = std::getenv("PATH");
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" +
                            (dir_ / "home").string() + "' PATH='" +
                            fs::path(KVD_PROGRAM).parent_path().string() + ":" +
                            (path ? path : "/usr/bin:/bin") + "'";
    fs::create_directories(dir_ / "home");
    int shells = 0;
    for (size_t i = 0; i < guide.size(); ++i) {
        if (guide[i].first != "sh tracer") continue;
        const std::string script = "tracer" + std::to_string(++shells) + ".sh";
        put(script, guide[i].second);
        const std::string cmd = "cd '" + dir_.string() + "' && " + env + " sh " + script + " > " +
                                script + ".out 2> " + script + ".err";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << guide[i].second << text(script + ".err");
        ASSERT_LT(i + 1, guide.size());
        ASSERT_EQ(guide[i + 1].first, "output");
        EXPECT_EQ(text(script + ".out"), guide[i + 1].second) << guide[i].second;
    }
    EXPECT_EQ(shells, 2);

    // The moments of the inlet and the outlet, integrated here over the straight pieces
    // through the log's samples (Simpson's rule, exact on each piece), after the outlet's
    // baseline is gone: the outlet's mean time against the listing's.
    std::vector<double> t, inlet;
    std::istringstream log(file_text(kSource / "examples" / "guide" / "VESSEL.CSV"));
    std::string row;
    std::getline(log, row);
    while (std::getline(log, row)) {
        std::replace(row.begin(), row.end(), ',', ' ');
        std::istringstream in(row);
        double a = 0, b = 0, c = 0;
        in >> a >> b >> c;
        t.push_back(a);
        inlet.push_back(b);
    }
    double m0 = 0, m1 = 0, m2 = 0;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const double h = t[i + 1] - t[i], tm = 0.5 * (t[i] + t[i + 1]);
        const double cm = 0.5 * (inlet[i] + inlet[i + 1]);
        m0 += h / 6 * (inlet[i] + 4 * cm + inlet[i + 1]);
        m1 += h / 6 * (t[i] * inlet[i] + 4 * tm * cm + t[i + 1] * inlet[i + 1]);
        m2 += h / 6 *
              (t[i] * t[i] * inlet[i] + 4 * tm * tm * cm + t[i + 1] * t[i + 1] * inlet[i + 1]);
    }
    const std::string listing = text("VESSEL.DBG");
    const size_t at = listing.find(" TC 5 : M0=");
    ASSERT_NE(at, std::string::npos);
    const double mean = std::stod(listing.substr(listing.find("Mean time=", at) + 10, 10));
    const double variance = std::stod(listing.substr(listing.find("Variance=", at) + 9, 10));
    EXPECT_NEAR(mean, m1 / m0, 5e-3 * mean);
    EXPECT_NEAR(variance, m2 / m0 - (m1 / m0) * (m1 / m0), 5e-3 * variance);

    // The fit: the four tanks and the 30 s the log was made with (the mean within 5 %).
    const std::vector<std::string> n = lines_with("VESSEL.DBG", " NTANK =");
    const std::vector<std::string> tm = lines_with("VESSEL.DBG", " TMEAN =");
    ASSERT_FALSE(n.empty());
    ASSERT_FALSE(tm.empty());
    EXPECT_EQ(std::stoi(n.back().substr(8)), 4);
    EXPECT_NEAR(std::stod(tm.back().substr(8)), 30.0, 1.5);

    // The plot of the fit: the model window holds the curves.
    const std::map<uint32_t, int> graph =
        korvid::e2e::colour_counts((dir_ / "rtd-pictures" / "20.png").string());
    EXPECT_GT(graph.size(), 3u);
    EXPECT_GT(korvid::e2e::drawn_pixels(graph), 2000);
}

} // namespace

// The README's first run, typed from the source folder as it stands: the batch ends with exit
// status 0, the account line the README shows closes its standard error, and the plate's
// temperatures are the exact T = 100 x.
TEST_F(KvdGuide, TheReadmeFirstRunEndsAsTheReadmeShows) {
    const std::vector<std::pair<std::string, std::string>> readme = blocks(kSource / "README.md");
    std::string shell, account;
    for (const auto& [info, text] : readme) {
        if (info == "sh" && shell.empty()) shell = text;
        if (info == "stderr" && account.empty()) account = text;
    }
    ASSERT_FALSE(shell.empty());
    ASSERT_FALSE(account.empty());
    // A source folder of the reader's: the shipped examples and the programs where a build puts them.
    fs::create_directories(dir_ / "src" / "build");
    fs::create_directory_symlink(kSource / "examples", dir_ / "src" / "examples");
    fs::create_directory_symlink(fs::path(KVD_PROGRAM).parent_path(), dir_ / "src" / "build" / "bin");
    fs::create_directories(dir_ / "home");
    put("src/first.sh", shell);
    const std::string cmd = "cd '" + (dir_ / "src").string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" +
                            (dir_ / "home").string() + "' sh first.sh > first.out 2> first.err";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << text("src/first.err");
    EXPECT_EQ(text("src/first.out"), "exit status 0\n") << text("src/first.err");
    const std::string err = text("src/first.err");
    ASSERT_GE(err.size(), account.size());
    EXPECT_EQ(err.substr(err.size() - account.size()), account) << err;

    ASSERT_TRUE(korvid::test::read_model_file((dir_ / "src" / "plate" / "$KALVEN.BIN").string()));
    const int32_t base = korvid::core::LPU(1);
    ASSERT_GE(base, 0);
    ASSERT_EQ(korvid::core::ND, 45);
    for (int32_t n = 1; n <= korvid::core::ND; ++n)
        EXPECT_NEAR(korvid::core::V2(base + n), 100 * korvid::core::XND(n), 1e-4) << n;
}
