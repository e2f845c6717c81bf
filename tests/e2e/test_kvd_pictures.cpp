// What kvd's windows show a user, read from the pictures a headless kvd leaves: a model is
// fitted into its window, a field picture keeps x and y at one scale with a key that reads, the
// File menu saves the picture just drawn, SETWIN lays the MODEL window out anew, and view
// commands with numbers far out of the usual still end.
#include "kvd_session.hpp"
#include "picture_pixels.hpp"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvid::e2e::Box;
using korvid::e2e::Kvd;
using korvid::e2e::Picture;
using korvid::e2e::read_picture;
namespace ws = korvid::winshell;
using KvdPictures = Kvd;

// A typed session on a new problem: a unit square meshed into n x n four-node heat elements, then
// the lines given, then the end.
std::string square_session(int n, const std::string& then) {
    const std::string mesh = std::to_string(n);
    return "key ENTER\nline ANALYS 1;\nline EGROUP 1,12;\nline PT 1,0,0;\nline PT 2,1,0;\n"
           "line PT 3,1,1;\nline PT 4,0,1;\nline SF4PT 1,1,2,3,4;\nline MSF 1," +
           mesh + "," + mesh + ",1,1,4,0;\n" + then + "line Q\nkey Y\n";
}

// A triangle of three curves far beyond the unit square the MODEL window starts with.
constexpr const char* kTriangle = "PT 1,0,0\nPT 2,301,0\nPT 3,151,50\n"
                                  "CR2PT 1,1,2\nCR2PT 2,2,3\nCR2PT 3,3,1\n";

// The curves drawn by a batch lie inside the MODEL window's frame, clear of its edges, and fill
// much of it; kvd reports that range to WS afterwards.
TEST_F(KvdPictures, ABatchModelIsFittedIntoTheModelWindow) {
    put("model.cmd", kTriangle);
    ASSERT_EQ(kvd("TRI model.cmd"), 0) << text("kvd.log");
    const Picture p = read_picture((dir_ / "snap/20.png").string());
    ASSERT_FALSE(p.empty());
    // Curves in colour 2; the frame leaves about 20 pixels of labels at the top and the right.
    const Box curves = korvid::e2e::colour_box(p, ws::palette_rgb(2));
    ASSERT_FALSE(curves.empty());
    EXPECT_GT(curves.x1, 25);
    EXPECT_LT(curves.x2, p.width - 25);
    EXPECT_GT(curves.y1, 25);
    EXPECT_LT(curves.y2, p.height - 40);
    EXPECT_GT(curves.width(), p.width / 2);
    EXPECT_GT(curves.height(), p.height / 8); // 50 m of 301 m
    // A range the user chose stays as the model grows: one zoomed to with the mouse, one typed.
    for (const char* range :
         {"line ZOOMI\nclick 20 100 400\nclick 20 500 100\n", "line SCALE 0,10,0,10;\n"}) {
        SCOPED_TRACE(range);
        ASSERT_EQ(kvd("USER", std::string("key ENTER\nline PT 1,5,5;\n") + range +
                                  "line WS\nline PT 2,301,0;\nline WS\nline Q\nkey Y\n"),
                  0)
            << text("kvd.log");
        const std::vector<std::string> ranges = lines_with("USER.DBG", " FE range:");
        ASSERT_EQ(ranges.size(), 2u) << text("USER.DBG");
        EXPECT_EQ(ranges[1], ranges[0]);
        std::filesystem::remove(dir_ / "USER.SES"); // the next run starts the problem anew
    }
}

// The field picture of a square: drawn as a square to a pixel, the key's numbers whole on one
// line each, the top of the scale the pale cyan of colour code 800.
TEST_F(KvdPictures, FieldPictureOfASquareIsSquareWithAKeyThatReads) {
    // The boundary values of a meshed unit square, all 0, on the scale -1..1: one colour inside.
    ASSERT_EQ(kvd("SQ", square_session(6, "line GRAPH 1,1,0,0,0,0,0,-1,1,0,X,Y;\n")), 0)
        << text("kvd.log");
    const Picture p = read_picture((dir_ / "snap/21.png").string());
    ASSERT_FALSE(p.empty());
    const uint32_t inside = p.at(0, 0) == 0xffffff ? 0xff9000 : 0; // GMFRGB(400): value 0
    ASSERT_EQ(inside, 0xff9000u) << "the window's background is not white";
    // The square: the pixels of its colour connected to the leftmost one of the middle row.
    const int mid = p.height / 2;
    int seed = -1;
    for (int x = 0; x < p.width && seed < 0; ++x)
        if (p.at(x, mid) == inside) seed = x;
    ASSERT_GE(seed, 0);
    std::vector<bool> seen(p.rgb.size());
    std::deque<std::pair<int, int>> todo{{seed, mid}};
    Box square{seed, mid, seed, mid};
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        const size_t at = size_t(y) * size_t(p.width) + size_t(x);
        if (seen[at] || p.rgb[at] != inside) continue;
        seen[at] = true;
        square.x1 = std::min(square.x1, x), square.x2 = std::max(square.x2, x);
        square.y1 = std::min(square.y1, y), square.y2 = std::max(square.y2, y);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            todo.emplace_back(x + dx, y + dy);
    }
    EXPECT_GT(square.width(), 100);
    EXPECT_NEAR(square.width(), square.height(), 1);
    // The key's top row: 1.0 in one piece in the graph font, black; right of it the colour of
    // the scale's top, code 800: 16777215 - 32.
    const auto key = korvid::e2e::find_text(p, "T'SMALL FONTS'H12B", 0, "0.10000E+01");
    ASSERT_EQ(key.size(), 1u);
    const auto [kx, ky] = key[0];
    EXPECT_GT(kx, square.x2); // right of the field
    uint32_t top = 0xffffff;
    for (int x = kx; x < p.width && (top == 0xffffff || top == 0); ++x) top = p.at(x, ky + 6);
    EXPECT_EQ(top, 0xdfffffu) << std::hex << top;
}

// File/Save active window after a graph: the graph's window is saved, not the console.
TEST_F(KvdPictures, SaveActiveWindowSavesTheGraphJustDrawn) {
    ASSERT_EQ(kvd("SQ", square_session(2, "line GRAPH 1,1,0,0,0,0,0,-1,1,0,X,Y;\n"
                                          "menu File/Save active window as a bitmap\n")),
              0)
        << text("kvd.log");
    EXPECT_TRUE(exists("WINDOW21.BMP")) << text("snap/10.txt");
    EXPECT_FALSE(exists("WINDOW10.BMP"));
    EXPECT_NE(text("snap/10.txt").find("Window saved as WINDOW21.BMP"), std::string::npos);
}

// SETWIN that widens the MODEL window to 1000 pixels: set-up 1 spans the new width (its frame's
// right edge drawn near the window's), no band of the window left out.
TEST_F(KvdPictures, SetwinLaysTheModelWindowOutOnItsNewSize) {
    ASSERT_EQ(kvd("T", "key ENTER\nline SETWIN\nkey B\nkey x\nkey D\nline 20\nkey x\n"
                       "line 1000\nline 120\nkey S\nkey y\nkey E\nkey ESC\nline WS\nline Q\n"
                       "key y\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> outer = lines_with("T.DBG", " I -outer:");
    ASSERT_EQ(outer.size(), 1u) << text("T.DBG");
    EXPECT_EQ(outer[0], " I -outer:         0      1000       576         0");
    const Picture p = read_picture((dir_ / "snap/20.png").string());
    ASSERT_EQ(p.width, 1000);
    // The frame's right edge: a black column over most of the height, 20 pixels from the edge.
    const Box edge = korvid::e2e::colour_box(p, 0, p.width - 25, 0, p.width - 15, p.height - 1);
    EXPECT_GT(edge.height(), p.height / 2);
}

// Grids and ranges far out of the usual end at once: a grid whose origin lies 1E12 away, one of
// a million lines per metre (not drawn, said so) and a contour range beyond single precision.
TEST_F(KvdPictures, ViewCommandsWithExtremeNumbersEnd) {
    ASSERT_EQ(kvd("EXT", square_session(2, "line GRIDON -1E12,0,44,1;\n"
                                           "line GRIDON 0,0,1E-6,1E-6;\n"
                                           "line GRAPH 1,1,-3E38,3E38,-3E38,3E38,0,-1,1,0,X,Y;\n"
                                           "line MAGNIF 1E30,1E30,-1E30;\nline WS\n")),
              0)
        << text("kvd.log");
    EXPECT_EQ(lines_with("snap/10.txt", " Grid too dense to show").size(), 1u)
        << text("snap/10.txt");
    EXPECT_EQ(lines_with("EXT.DBG", " Actual setting of window 20").size(), 1u);
}

} // namespace
