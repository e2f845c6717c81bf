// A run nobody watches (no display, no script) makes a window's picture, its fonts and the frame
// only when something draws on them or looks at them. Its saved pictures are the same, byte for
// byte, as those of the same run looked at after every step (the frame made and painted, each
// picture read at once, as when every window's raster was made when it opened).
#include "platform/winshell/winshell.hpp"
#include "shell_program.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace ws = korvid::winshell;
namespace fs = std::filesystem;

namespace {

using korvid::winshell::test::run_program;
using Step = std::function<void()>;

constexpr int kUnits[] = {3, 20};

fs::path temp_folder() {
    std::string t = (fs::temp_directory_path() / "korvid-unwatched-XXXXXX").string();
    return mkdtemp(t.data()) ? fs::path(t) : fs::path();
}

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the screen would show is looked at: the frame and the windows' widgets made and laid
// out, and the active window's picture read.
void look() {
    for (int unit : kUnits)
        if (ws::window_open(unit)) (void)ws::window_view(unit);
    if (ws::active() > 0) (void)ws::get_pixel_rgb(0, 0);
}

// Runs the steps (looked at after each one, or not at all) and saves every window of kUnits
// as PNG; the files' bytes, by unit.
std::vector<std::string> saved(const std::vector<Step>& steps, bool looked, const fs::path& dir) {
    std::vector<std::string> out;
    run_program([&] {
        for (const Step& s : steps) {
            s();
            if (looked) look();
        }
        for (int unit : kUnits) {
            const fs::path file = dir / (std::to_string(unit) + (looked ? "-looked" : "") + ".png");
            out.push_back(ws::save_window_image(unit, file.string()) ? bytes_of(file) : "");
        }
        return 0;
    });
    return out;
}

// A window of w x h pixels in a face, cells ch high and cw wide (0: the face's own width).
Step open_window(int unit, int w, int h, const char* face, int ch, int cw) {
    return [=] {
        ws::open_window(unit, "window");
        ws::WindowConfig c;
        ws::get_window_config(unit, c);
        c.pixel_width = w;
        c.pixel_height = h;
        c.face = face;
        c.font_height = ch;
        c.font_width = cw;
        ws::set_window_config(unit, c);
        ws::set_active(unit);
    };
}

Step lines(int n, const std::string& text) {
    return [=] {
        for (int i = 0; i < n; ++i) ws::write_text(ws::active(), text + std::to_string(i));
    };
}

// The steps of the fixed cases, each on windows 3 and 20.
std::vector<std::vector<Step>> fixed_cases() {
    return {
        // text never drawn until the picture is saved, scrolled past the window's rows
        {open_window(20, 320, 96, "Courier New", 16, 8), lines(11, "line "),
         open_window(3, 200, 50, "Courier New", 16, 8)},
        // cleared in a colour before anything is drawn, then given another size
        {open_window(20, 320, 96, "Courier New", 16, 8), [] { ws::set_bk_color(4); },
         [] { ws::clear_screen(); }, open_window(3, 120, 40, "Arial", 14, 6),
         [] {
             ws::set_active(20);
             ws::WindowConfig c;
             ws::get_window_config(20, c);
             c.pixel_width = 200;
             ws::set_window_config(20, c);
         },
         lines(2, "after ")},
        // cleared in a colour before anything is drawn, then drawn on
        {open_window(20, 200, 90, "Courier New", 16, 8), [] { ws::set_bk_color(4); },
         [] { ws::clear_screen(); }, [] { ws::set_color(14); },
         [] { ws::rectangle(true, 10, 10, 50, 40); }, open_window(3, 60, 30, "Courier New", 16, 8),
         [] { ws::set_bk_color(9); }, [] { ws::clear_screen(); }, lines(1, "x")},
        // the viewport, world window and colours set before the first drawing
        {open_window(20, 320, 200, "Times", 16, 7), [] { ws::set_viewport(10, 20, 300, 180); },
         [] { ws::set_world_window(true, 0, 0, 1, 1); }, [] { ws::set_color(12); },
         [] { ws::move_to_w(0.1, 0.1); }, [] { ws::line_to_w(0.9, 0.8); },
         [] { ws::rectangle_w(true, 0.2, 0.5, 0.4, 0.7); }, lines(3, "text "),
         open_window(3, 100, 100, "Courier New", 16, 8)},
        // graphics text in a font chosen before the window is drawn on; a face that sizes its
        // own cells
        {open_window(3, 240, 80, "Times New Roman", 18, 0), lines(2, "proportional "),
         open_window(20, 300, 120, "Courier New", 16, 8), [] { ws::set_font("t'Arial'h14e"); },
         [] { ws::move_to(5, 40); }, [] { ws::out_gtext("graphics text"); },
         [] { ws::set_active(3); }, lines(1, "more ")},
    };
}

// A case of random steps from a seed: text, clears, colours, lines, boxes, viewports, sizes.
std::vector<Step> random_case(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Step> steps = {
        open_window(3, 160, 64, "Courier New", 16, 8),
        open_window(20, 240, 120, pick(0, 1) ? "Arial" : "Courier", 16, pick(0, 1) * 8)};
    for (int i = 0; i < 40; ++i) {
        const int a = pick(0, 239), b = pick(0, 119), c = pick(0, 239), d = pick(0, 119);
        const int colour = pick(0, 15), unit = kUnits[pick(0, 1)];
        switch (pick(0, 8)) {
        case 0:
            steps.push_back([unit] { ws::set_active(unit); });
            break;
        case 1:
            steps.push_back(lines(pick(1, 12), "random " + std::to_string(i) + " "));
            break;
        case 2:
            steps.push_back([colour] { ws::set_bk_color(colour); });
            break;
        case 3:
            steps.push_back([colour] { ws::set_text_color(colour); });
            break;
        case 4:
            steps.push_back([] { ws::clear_screen(); });
            break;
        case 5:
            steps.push_back([=] {
                ws::set_color(colour);
                ws::move_to(a, b);
                ws::line_to(c, d);
            });
            break;
        case 6:
            steps.push_back([=] {
                ws::set_color(colour);
                ws::rectangle(a % 2 == 0, a, b, c, d);
            });
            break;
        case 7:
            steps.push_back([=] {
                ws::set_viewport(std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d));
            });
            break;
        default:
            steps.push_back(open_window(unit, 80 + a, 40 + b, colour % 2 ? "Times" : "Courier New",
                                        12 + colour, colour % 3 ? 7 : 0));
        }
    }
    return steps;
}

} // namespace

// The pictures of a run nobody watches are those of the same run looked at after every step.
TEST(WinshellUnwatched, SavedPicturesAreThoseOfTheRunLookedAtAfterEveryStep) {
    const fs::path dir = temp_folder();
    ASSERT_FALSE(dir.empty());
    std::vector<std::vector<Step>> cases = fixed_cases();
    for (unsigned seed = 1; seed <= 12; ++seed) cases.push_back(random_case(seed));
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE("case " + std::to_string(k));
        const std::vector<std::string> unwatched = saved(cases[k], false, dir);
        const std::vector<std::string> looked = saved(cases[k], true, dir);
        ASSERT_EQ(unwatched.size(), looked.size());
        for (size_t i = 0; i < looked.size(); ++i) {
            EXPECT_FALSE(looked[i].empty());
            EXPECT_TRUE(unwatched[i] == looked[i]) << "window " << kUnits[i];
        }
    }
    fs::remove_all(dir);
}

// A window never drawn on is saved at its size in the colour it was last cleared in, from the
// picture's pixels themselves.
TEST(WinshellUnwatched, AWindowNeverDrawnOnIsSavedInItsClearingColour) {
    const fs::path dir = temp_folder();
    ASSERT_FALSE(dir.empty());
    for (int colour : {0, 4, 9, 14}) {
        const fs::path file = dir / ("cleared" + std::to_string(colour) + ".png");
        run_program([&] {
            open_window(3, 130, 70, "Courier New", 16, 8)();
            ws::set_bk_color(colour);
            ws::clear_screen();
            ws::set_bk_color((colour + 1) % 16); // the next clear's colour, not the picture's
            return ws::save_window_image(3, file.string()) ? 0 : 1;
        });
        const QImage img(QString::fromStdString(file.string()));
        ASSERT_EQ(img.width(), 130);
        ASSERT_EQ(img.height(), 70);
        const ws::Rgb want = ws::palette_rgb(colour);
        const QRgb expect = qRgb(int(want & 255), int((want >> 8) & 255), int((want >> 16) & 255));
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                wrong += (img.pixel(x, y) & 0xFFFFFFu) != (expect & 0xFFFFFFu);
        EXPECT_EQ(wrong, 0) << "colour " << colour;
    }
    fs::remove_all(dir);
}
