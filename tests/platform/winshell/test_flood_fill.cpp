// Flood fill against its plain definition, computed here: the 4-connected pixels of the start
// pixel that do not have the boundary colour, within the viewport, take the drawing colour.
// Random pictures of outlines, filled shapes, lines and single pixels in a few colours, in
// windows of different sizes filled one after another (what one fill leaves must not change
// the next).
#include "../../e2e/window_pictures.hpp"
#include "platform/winshell/winshell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

namespace ws = korvid::winshell;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<ws::Rgb> px;
    ws::Rgb& at(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
};

// The whole raster of the active window, read through a viewport over all of it.
Picture read_all(int width, int height) {
    ws::set_viewport(0, 0, width - 1, height - 1);
    Picture p{width, height, std::vector<ws::Rgb>(size_t(width) * size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.at(x, y) = ws::get_pixel_rgb(x, y);
    return p;
}

// The definition: breadth first from the start over 4-neighbours inside the box.
bool reference_fill(Picture& p, int x1, int y1, int x2, int y2, int sx, int sy, ws::Rgb boundary,
                    ws::Rgb paint) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, p.width - 1), y2 = std::min(y2, p.height - 1);
    const auto inside = [&](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    if (!inside(sx, sy) || p.at(sx, sy) == boundary) return false;
    std::vector<char> seen(p.px.size(), 0);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    seen[size_t(sy) * size_t(p.width) + size_t(sx)] = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        p.at(x, y) = paint;
        for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (!inside(nx, ny)) continue;
            char& s = seen[size_t(ny) * size_t(p.width) + size_t(nx)];
            if (s || p.at(nx, ny) == boundary) continue;
            s = 1;
            todo.emplace_back(nx, ny);
        }
    }
    return true;
}

void random_picture(std::mt19937& rng, int width, int height, const std::vector<int>& colours) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    ws::set_viewport(0, 0, width - 1, height - 1);
    for (int k = 0, shapes = 4 + pick(10); k < shapes; ++k) {
        ws::set_color(colours[size_t(pick(int(colours.size())))]);
        const int xa = pick(width + 20) - 10, ya = pick(height + 20) - 10;
        const int xb = pick(width + 20) - 10, yb = pick(height + 20) - 10;
        switch (pick(5)) {
        case 0:
            ws::rectangle(pick(3) == 0, xa, ya, xb, yb);
            break;
        case 1:
            ws::ellipse(pick(3) == 0, xa, ya, xb, yb);
            break;
        case 2:
            ws::move_to(xa, ya);
            ws::line_to(xb, yb);
            break;
        default:
            for (int d = 0, dots = pick(200); d < dots; ++d)
                ws::set_pixel_rgb(pick(width), pick(height),
                                  ws::palette_rgb(colours[size_t(pick(int(colours.size())))]));
        }
    }
}

} // namespace

TEST(WinshellFloodFill, FillsTheConnectedRegionOfTheDefinitionOnRandomPictures) {
    static char name[] = "test_winshell";
    static char* argv[] = {name, nullptr};
    const int rc = ws::run(1, argv, []() -> int {
        std::mt19937 rng(20261218);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        const std::vector<int> colours = {0, 8, 12, 15, 9};
        const std::pair<int, int> sizes[] = {{120, 90}, {61, 97}, {200, 140}, {33, 17}};
        int painted = 0, refused = 0;
        for (int picture = 0; picture < 24; ++picture) {
            const auto [width, height] = sizes[picture % 4];
            korvid::e2e::detail::window_of_size(20 + picture % 2, width, height);
            random_picture(rng, width, height, colours);
            Picture expected = read_all(width, height);
            for (int fill = 0; fill < 4; ++fill) {
                // A viewport from the whole window down to a corner, at times past its edges.
                const int x1 = pick(width / 2 + 3) - 2, y1 = pick(height / 2 + 3) - 2;
                const int x2 = x1 + pick(width), y2 = y1 + pick(height);
                const int boundary = colours[size_t(pick(int(colours.size())))];
                // At times the fill colour is the boundary colour itself.
                const int paint = pick(4) == 0 ? boundary : colours[size_t(pick(5))];
                // Start anywhere, at times on an edge of the viewport or outside it.
                int sx = pick(x2 - x1 + 5) - 2, sy = pick(y2 - y1 + 5) - 2;
                if (pick(5) == 0) sx = pick(2) ? 0 : x2 - std::max(x1, 0);
                const bool want =
                    reference_fill(expected, std::max(x1, 0), std::max(y1, 0), x2, y2,
                                   std::max(x1, 0) + sx, std::max(y1, 0) + sy,
                                   ws::palette_rgb(boundary), ws::palette_rgb(paint));
                ws::set_viewport(std::max(x1, 0), std::max(y1, 0), x2, y2);
                ws::set_color(paint);
                EXPECT_EQ(ws::flood_fill(sx, sy, boundary), want)
                    << "picture " << picture << " fill " << fill;
                (want ? painted : refused)++;
                const Picture got = read_all(width, height);
                const auto diff = std::mismatch(got.px.begin(), got.px.end(), expected.px.begin());
                if (diff.first != got.px.end()) {
                    const auto at = diff.first - got.px.begin();
                    ADD_FAILURE() << "picture " << picture << " fill " << fill << ": pixel ("
                                  << at % width << ", " << at / width << ") is " << *diff.first
                                  << ", the definition gives " << *diff.second;
                    return 1;
                }
            }
        }
        // The table reached both outcomes.
        EXPECT_GT(painted, 0);
        EXPECT_GT(refused, 0);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST(WinshellFloodFill, StartOnTheBoundaryColourPaintsNothing) {
    static char name[] = "test_winshell";
    static char* argv[] = {name, nullptr};
    ws::run(1, argv, [] {
        EXPECT_TRUE(ws::open_window(20, "fill"));
        ws::set_active(20);
        ws::set_color(8);
        ws::rectangle(true, 0, 0, 39, 29);
        const Picture before = read_all(40, 30);
        ws::set_color(12);
        EXPECT_FALSE(ws::flood_fill(5, 5, 8));
        EXPECT_EQ(read_all(40, 30).px, before.px);
        return 0;
    });
}
