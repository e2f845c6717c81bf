// A polyline, or a line drawn from the position, on a picture nobody looks at is kept and drawn
// when the picture is next drawn on otherwise or read. The pictures saved are byte for byte those
// of the same steps with each polyline drawn side by side by line_to_w and the picture read after
// every side (each line drawn at once), as are those of the sides not read between, and of the
// run looked at after every step: on random steps that mix polylines (solid and dashed, sides far
// outside the window) with text, clears of the window and of the viewport, viewports, world
// windows, colours, fills, sizes and windows in turn, and on random meshes drawn element by
// element.
#include "platform/winshell/winshell.hpp"
#include "shell_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace ws = korvid::winshell;
namespace fs = std::filesystem;

namespace {

using korvid::winshell::test::run_program;

constexpr int kUnits[] = {3, 20};

// Polylines: each drawn whole; Sides: side by side by line_to_w; Looked: whole, and the picture
// read after every step; SidesLooked: side by side with the picture read after every side, so
// that each line is drawn at once, alone.
enum class Mode { Polylines, Sides, Looked, SidesLooked };

// The window's picture saved as PNG, its bytes ("" when it cannot be saved).
std::string picture_bytes(int unit, const fs::path& file) {
    if (!ws::save_window_image(unit, file.string())) return "";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One step of a case; a polyline's points are drawn as the mode says.
struct Step {
    int kind = 0;
    int a = 0, b = 0, c = 0, d = 0, colour = 0, unit = 3;
    std::vector<ws::PointD> points;
};

void open_window(int unit, int w, int h) {
    ws::open_window(unit, "window");
    ws::WindowConfig c;
    ws::get_window_config(unit, c);
    c.pixel_width = w;
    c.pixel_height = h;
    c.face = "Courier New";
    c.font_height = 16;
    c.font_width = 8;
    ws::set_window_config(unit, c);
    ws::set_active(unit);
}

void run_step(const Step& s, Mode mode) {
    switch (s.kind) {
    case 0:
        ws::set_active(s.unit);
        break;
    case 1:
        if (mode == Mode::Sides || mode == Mode::SidesLooked) {
            ws::move_to_w(s.points[0].x, s.points[0].y);
            for (size_t i = 1; i < s.points.size(); ++i) {
                ws::line_to_w(s.points[i].x, s.points[i].y);
                if (mode == Mode::SidesLooked) (void)ws::get_pixel_rgb(0, 0);
            }
        } else {
            ws::polyline_w(s.points.data(), int(s.points.size()));
        }
        break;
    case 2:
        ws::set_color(s.colour);
        break;
    case 3:
        ws::set_bk_color(s.colour);
        ws::clear_screen(s.a % 3 ? ws::ClearArea::Window : ws::ClearArea::Viewport);
        break;
    case 4:
        for (int i = 0; i <= s.a % 4; ++i)
            ws::write_text(ws::active(), "text " + std::to_string(s.b + i));
        break;
    case 5:
        ws::set_viewport(std::min(s.a, s.c), std::min(s.b, s.d), std::max(s.a, s.c),
                         std::max(s.b, s.d));
        break;
    case 6:
        ws::set_world_window(s.a % 2 == 0, -1.0, -1.0, 1.0 + s.c % 3, 1.0 + s.d % 2);
        break;
    case 7:
        ws::set_line_style(s.a % 2 ? 0xFFFF : 0xF0F0);
        break;
    case 8:
        ws::flood_fill(s.a, s.b, s.colour);
        break;
    case 9:
        ws::set_text_color(s.colour);
        break;
    case 10:
        open_window(s.unit, 120 + s.a % 140, 60 + s.b % 80);
        break;
    default:
        ws::set_color(s.colour);
        ws::rectangle(s.a % 2 == 0, s.a, s.b, s.c, s.d);
    }
}

// Random numbers of a case, and its first steps: the windows of kUnits opened, of random sizes.
struct Random {
    std::mt19937 rng;
    explicit Random(unsigned seed) : rng(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    std::vector<Step> opened_windows() {
        std::vector<Step> steps;
        for (int unit : kUnits) {
            Step s;
            s.kind = 10, s.unit = unit, s.a = pick(0, 200), s.b = pick(0, 100);
            steps.push_back(s);
        }
        return steps;
    }
};

// A random case: mostly polylines, the rest of the steps one of each kind in turn at random.
std::vector<Step> random_case(unsigned seed) {
    Random r(seed);
    auto pick = [&r](int lo, int hi) { return r.pick(lo, hi); };
    auto real = [&r](double lo, double hi) { return r.real(lo, hi); };
    std::vector<Step> steps = r.opened_windows();
    for (int i = 0; i < 60; ++i) {
        Step s;
        s.kind = pick(0, 3) ? 1 : pick(0, 11);
        s.a = pick(0, 259), s.b = pick(0, 139), s.c = pick(0, 259), s.d = pick(0, 139);
        s.colour = pick(0, 15), s.unit = kUnits[pick(0, 1)];
        if (s.kind == 1) {
            // A curve of many short sides, or a few long ones; now and then a side far out.
            const int n = pick(0, 1) ? pick(50, 400) : pick(1, 6);
            const bool far = pick(0, 9) == 0;
            for (int k = 0; k < n; ++k) {
                const double t = double(k) / std::max(1, n - 1);
                s.points.push_back(n > 6 ? ws::PointD{-1.0 + 3.0 * t + real(-0.01, 0.01),
                                                      std::sin(6.0 * t + i) + real(-0.2, 0.2)}
                                         : ws::PointD{real(-1.5, 3.5), real(-1.5, 2.5)});
                if (far && k == n / 2) s.points.back().x = 1e7;
            }
        }
        steps.push_back(s);
    }
    return steps;
}

// A random mesh drawn element by element, each as its closed outline: a grid of quadrilaterals,
// triangles or eight-node quadrilaterals (midside points on the outline), square to the axes or
// turned, sides shared by neighbours, elements left out (holes), the grid reaching past the
// window or to a point far out now and then, a colour or viewport changed between elements.
std::vector<Step> random_mesh(unsigned seed) {
    Random r(seed);
    auto pick = [&r](int lo, int hi) { return r.pick(lo, hi); };
    auto real = [&r](double lo, double hi) { return r.real(lo, hi); };
    std::vector<Step> steps = r.opened_windows();
    for (int mesh = 0; mesh < 3; ++mesh) {
        Step world;
        world.kind = 6, world.a = pick(0, 1), world.c = pick(0, 2), world.d = pick(0, 1);
        steps.push_back(world);
        const int nx = pick(1, 40), ny = pick(1, 40), type = pick(0, 2);
        const bool square = pick(0, 1), reach = pick(0, 3) == 0, far = pick(0, 4) == 0;
        const double turn = square ? 0.0 : real(0.0, 3.2), jitter = square ? 0.0 : real(0.0, 0.3);
        const double x0 = reach ? -2.0 : real(-1.0, 0.0), y0 = reach ? -2.0 : real(-1.0, 0.0);
        const double w = reach ? 5.0 : real(0.2, 2.0), h = reach ? 5.0 : real(0.2, 2.0);
        // Nodes on a lattice twice as fine as the elements: the corners and midside points.
        std::vector<ws::PointD> node(size_t((2 * nx + 1) * (2 * ny + 1)));
        for (int j = 0; j <= 2 * ny; ++j)
            for (int i = 0; i <= 2 * nx; ++i) {
                double u = i * 0.5 + real(-jitter, jitter), v = j * 0.5 + real(-jitter, jitter);
                if (i == 0 || i == 2 * nx) u = i * 0.5;
                double x = u * w / nx, y = v * h / ny;
                node[size_t(j * (2 * nx + 1) + i)] = {x0 + x * std::cos(turn) - y * std::sin(turn),
                                                      y0 + x * std::sin(turn) + y * std::cos(turn)};
            }
        if (far) node[size_t(pick(0, int(node.size()) - 1))].y = -1e7;
        const auto at = [&](int i, int j) { return node[size_t(j * (2 * nx + 1) + i)]; };
        const int hole_i = pick(0, nx), hole_j = pick(0, ny), hole = pick(0, 3);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (std::abs(i - hole_i) < hole && std::abs(j - hole_j) < hole) continue;
                if (pick(0, 60) == 0) {
                    Step s;
                    s.kind = pick(0, 3) ? 2 : 5;
                    s.colour = pick(0, 15);
                    s.a = pick(0, 259), s.b = pick(0, 139), s.c = pick(0, 259), s.d = pick(0, 139);
                    steps.push_back(s);
                }
                const int a = 2 * i, b = 2 * j;
                std::vector<std::vector<ws::PointD>> outlines;
                if (type == 0)
                    outlines = {{at(a, b), at(a + 2, b), at(a + 2, b + 2), at(a, b + 2)}};
                else if (type == 1)
                    outlines = {{at(a, b), at(a + 2, b), at(a + 2, b + 2)},
                                {at(a, b), at(a + 2, b + 2), at(a, b + 2)}};
                else
                    outlines = {{at(a, b), at(a + 1, b), at(a + 2, b), at(a + 2, b + 1),
                                 at(a + 2, b + 2), at(a + 1, b + 2), at(a, b + 2), at(a, b + 1)}};
                for (std::vector<ws::PointD>& o : outlines) {
                    o.push_back(o.front());
                    Step s;
                    s.kind = 1;
                    s.points = std::move(o);
                    steps.push_back(std::move(s));
                }
            }
        Step unit;
        unit.kind = 0, unit.unit = kUnits[pick(0, 1)];
        steps.push_back(unit);
    }
    return steps;
}

// The pictures of every window of kUnits after the steps, as PNG bytes.
std::vector<std::string> saved(const std::vector<Step>& steps, Mode mode, const fs::path& dir) {
    std::vector<std::string> out;
    run_program([&] {
        for (const Step& s : steps) {
            run_step(s, mode);
            if ((mode == Mode::Looked || mode == Mode::SidesLooked) && ws::active() > 0)
                (void)ws::get_pixel_rgb(0, 0);
        }
        for (int unit : kUnits) out.push_back(picture_bytes(unit, dir / "held.png"));
        return 0;
    });
    return out;
}

} // namespace

TEST(WinshellHeldLines, PicturesAreThoseOfTheSidesDrawnAtOnce) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("korvid-held-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (unsigned k = 0; k < 32; ++k) {
        const unsigned seed = k / 2 + 1;
        SCOPED_TRACE((k % 2 ? "mesh, seed " : "seed ") + std::to_string(seed));
        const std::vector<Step> steps = k % 2 ? random_mesh(seed) : random_case(seed);
        const std::vector<std::string> held = saved(steps, Mode::Polylines, dir),
                                       sides = saved(steps, Mode::Sides, dir),
                                       looked = saved(steps, Mode::Looked, dir),
                                       at_once = saved(steps, Mode::SidesLooked, dir);
        ASSERT_EQ(held.size(), sides.size());
        for (size_t i = 0; i < held.size(); ++i) {
            EXPECT_FALSE(at_once[i].empty());
            EXPECT_TRUE(held[i] == at_once[i]) << "window " << kUnits[i];
            EXPECT_TRUE(sides[i] == at_once[i]) << "window " << kUnits[i] << " side by side";
            EXPECT_TRUE(looked[i] == at_once[i]) << "window " << kUnits[i] << " looked at";
        }
    }
    fs::remove_all(dir);
}
