// A window's picture drawn again for other sizes from what it is made of: every line one pixel
// wide and all of them there, text at its own size, shaded triangles coloured for the new
// pixels, fills and saved rectangles replayed on them, never smaller than its texts need.
#include "platform/winshell/winshell.hpp"
#include "shell_program.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace ws = korvid::winshell;
namespace fs = std::filesystem;

namespace {

using korvid::winshell::test::run_program;

fs::path temp_folder() {
    std::string tmpl = (fs::temp_directory_path() / "pictureXXXXXX").string();
    const char* d = ::mkdtemp(tmpl.data());
    return d ? fs::path(d) : fs::temp_directory_path();
}

// Opens unit 5 with a white picture of w x h pixels, active.
void open_picture(int w, int h) {
    ws::open_window(5, "picture");
    ws::WindowConfig c;
    ws::get_window_config(5, c);
    c.pixel_width = w;
    c.pixel_height = h;
    ws::set_window_config(5, c);
    ws::set_active(5);
    ws::set_bk_color(15);
    ws::clear_screen();
    ws::set_viewport(0, 0, w - 1, h - 1);
}

QImage drawn_at(const fs::path& dir, int w, int h) {
    const fs::path file = dir / ("at" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    if (!ws::save_window_image(5, file.string(), w, h)) return {};
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

bool dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 200; }

// Runs of dark pixels along a row: their count and the widest.
void dark_runs(const QImage& img, int y, int x1, int x2, int& runs, int& widest) {
    runs = widest = 0;
    int run = 0;
    for (int x = x1; x <= x2; ++x) {
        if (dark(img.pixel(x, y))) {
            if (run++ == 0) ++runs;
            widest = std::max(widest, run);
        } else {
            run = 0;
        }
    }
}

// Rows in which a dark pixel lies inside the columns.
int dark_rows(const QImage& img, int x1, int x2) {
    int rows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x1; x <= x2; ++x)
            if (dark(img.pixel(x, y))) {
                ++rows;
                break;
            }
    return rows;
}

uint32_t red_ramp(int32_t code) { return ws::rgb(std::clamp(code, 0, 255), 0, 0); }

} // namespace

// A grid of 30 columns of 6 pixels and a label: at half, double and five times the size every
// line is there and one pixel wide, and the label is as high as at the picture's own pixels.
TEST(WinshellPicture, LinesStayOnePixelAndTextKeepsItsSizeAtEveryScale) {
    const fs::path dir = temp_folder();
    run_program([&] {
        open_picture(200, 100);
        ws::set_color(0);
        for (int i = 0; i <= 30; ++i) {
            const ws::PointD line[2] = {{5.0 + 6 * i, 10}, {5.0 + 6 * i, 60}};
            ws::polyline_w(line, 2);
        }
        ws::set_font("t'Courier New'h14");
        ws::move_to(10, 70);
        ws::out_gtext("Label");
        const QImage own = drawn_at(dir, 200, 100);
        const int text_rows = dark_rows(own, 10, 60) - 51; // the lines' rows aside
        EXPECT_GT(text_rows, 5);
        for (const auto& [w, h] : {std::pair{100, 50}, {400, 200}, {1000, 500}}) {
            SCOPED_TRACE(w);
            const QImage img = drawn_at(dir, w, h);
            EXPECT_EQ(img.width(), w);
            if (img.width() != w) continue;
            const double k = w / 200.0;
            int runs = 0, widest = 0;
            dark_runs(img, int(30 * k), 0, w - 1, runs, widest);
            EXPECT_EQ(runs, 31);
            EXPECT_EQ(widest, 1);
            // The label's own rows: below the grid, as many as at its own size.
            int label = 0;
            for (int y = int(62 * k); y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (dark(img.pixel(x, y))) {
                        ++label;
                        break;
                    }
            EXPECT_NEAR(label, text_rows, 1);
        }
        return 0;
    });
}

// A shaded triangle is coloured for the pixels it lands on: at four times the size its row
// holds about four times the colours, where an enlarged raster would repeat each one.
TEST(WinshellPicture, ShadedTrianglesAreColouredForTheNewPixels) {
    const fs::path dir = temp_folder();
    run_program([&] {
        open_picture(64, 64);
        const ws::PointD corners[3] = {{0, 0}, {63, 0}, {0, 63}};
        const float values[3] = {0, 1, 0};
        ws::begin_shade(corners, values, 0, 1, 0, 255, red_ramp);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; x + y < 64; ++y)
                ws::set_pixel_rgb(x, y, red_ramp(int(255.0f * x / 63)));
        ws::end_shade();
        const auto colours = [](const QImage& img, int y) {
            std::set<QRgb> seen;
            for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
            return seen.size();
        };
        const QImage own = drawn_at(dir, 64, 64), big = drawn_at(dir, 256, 256);
        EXPECT_GE(colours(own, 1), 60u);
        EXPECT_GE(colours(big, 4), 200u);
        // The corner of value 1 is full red, the far corner black; nothing outside is painted.
        EXPECT_GE(qRed(big.pixel(250, 2)), 240);
        EXPECT_EQ(qGreen(big.pixel(250, 2)), 0);
        EXPECT_LE(qRed(big.pixel(2, 250)), 16);
        EXPECT_EQ(big.pixel(250, 250) & 0xffffff, 0xffffffu);
        return 0;
    });
}

// A flood fill runs again from its seed at the new size and stays inside its boundary; a
// saved rectangle put back restores what the new drawing had there.
TEST(WinshellPicture, FillsAndSavedRectanglesReplayOnTheNewPixels) {
    const fs::path dir = temp_folder();
    run_program([&] {
        open_picture(100, 100);
        ws::set_color(1);
        ws::rectangle(false, 10, 10, 40, 40);
        ws::set_color(14);
        EXPECT_TRUE(ws::flood_fill(20, 20, 1));
        ws::set_color(4);
        ws::rectangle(true, 60, 60, 80, 80);
        const ws::PixelBlock under = ws::get_image(55, 55, 85, 85);
        ws::set_color(2);
        ws::move_to(50, 70);
        ws::line_to(95, 70);
        ws::put_image(55, 55, under);
        const QImage img = drawn_at(dir, 300, 300);
        const QRgb yellow = ws::palette_rgb(14), red = ws::palette_rgb(4),
                   green = ws::palette_rgb(2);
        const auto rgb = [&](int x, int y) {
            const QRgb c = img.pixel(x, y);
            return ws::rgb(qRed(c), qGreen(c), qBlue(c));
        };
        EXPECT_EQ(rgb(60, 60), yellow);
        EXPECT_EQ(rgb(100, 100), yellow);
        EXPECT_EQ(rgb(20, 20), ws::palette_rgb(15)); // outside the box
        EXPECT_EQ(rgb(150, 150), ws::palette_rgb(15));
        EXPECT_EQ(rgb(210, 210), red);
        // The line put over the red box is gone with the put back; its ends outside stay.
        EXPECT_EQ(rgb(210, 211), red);
        EXPECT_EQ(rgb(280, 211), green);
        return 0;
    });
}

// Texts that need room keep the picture from being drawn smaller: asked for at a quarter of
// the size, it is drawn at the least size that holds them.
TEST(WinshellPicture, APictureIsNeverDrawnSmallerThanItsTextsNeed) {
    const fs::path dir = temp_folder();
    run_program([&] {
        open_picture(400, 200);
        ws::set_color(0);
        ws::rectangle(false, 10, 10, 390, 190);
        ws::keep_readable(100, 100, 200, 130, 50, 15); // at least half the size
        const QImage small = drawn_at(dir, 100, 50);
        EXPECT_EQ(small.width(), 200);
        EXPECT_EQ(small.height(), 100);
        const QImage larger = drawn_at(dir, 800, 400);
        EXPECT_EQ(larger.width(), 800);
        return 0;
    });
}

// Rows of a key outlined one above another share their sides on the raster: drawn three and
// five times larger they still share one line each, one pixel wide, where outlines drawn at
// the pixels' outer edges would show two lines a pixel or two apart.
TEST(WinshellPicture, BoxesThatShareASideShareOneLineAtEveryScale) {
    const fs::path dir = temp_folder();
    run_program([&] {
        open_picture(100, 100);
        ws::set_color(0);
        for (int i = 0; i < 4; ++i) ws::rectangle(false, 20, 10 + 20 * i, 60, 30 + 20 * i);
        for (const int k : {1, 3, 5}) {
            SCOPED_TRACE(k);
            const QImage img = drawn_at(dir, 100 * k, 100 * k);
            EXPECT_EQ(img.width(), 100 * k);
            if (img.width() != 100 * k) continue;
            // Down the middle of the boxes: five lines, each one pixel wide.
            int runs = 0, widest = 0, run = 0;
            for (int y = 0; y < img.height(); ++y) {
                if (dark(img.pixel(40 * k, y))) {
                    if (run++ == 0) ++runs;
                    widest = std::max(widest, run);
                } else {
                    run = 0;
                }
            }
            EXPECT_EQ(runs, 5);
            EXPECT_EQ(widest, 1);
        }
        return 0;
    });
}
