// Test helpers of the graphs and maps: a fresh model and temporary folder per test, the hooks
// put back, console lines captured, and pixels looked up by world point.
#pragma once

#include "../platform/fio/temp_folder.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/setups.hpp"
#include "graphics_fixture.hpp"
#include "platform/fio/units.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace korvid::graphics::test {

// Lines written to the console unit.
class ConsoleLines : public fio::TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        open_ += text;
        if (end_line) lines.push_back(std::move(open_)), open_.clear();
    }
    std::vector<std::string> lines;

  private:
    std::string open_;
};

class CurvesTest : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        core::clear_area();
        core::SETCOM(); // the caption lists: kind, DOF and parameter names
        reset_curve_links();
        console = std::make_shared<ConsoleLines>();
        fio::bind(fio::kConsole, console);
    }
    void TearDown() override {
        fio::bind(fio::kConsole, nullptr);
        reset_curve_links();
        TempFolder::TearDown();
    }

    std::shared_ptr<ConsoleLines> console;
};

// Windows 20, 21 and 22 as kvd opens them, white, and set-up 1 on the MODEL window.
inline void open_picture_windows() {
    for (int unit : {20, 21, 22}) {
        open_unit(unit, 640, 480);
        ws::set_active(unit);
        ws::set_bk_color(15);
        ws::clear_screen();
    }
    GMFSTW(1, 1, 20, 1, 16, "X", "Y", 0, 1, 0, 1, -0.05f, 1.05f, -0.05f, 1.05f);
}

// The window pixel of a world point of the current set-up (call before window_pixel, which
// resets the viewport).
inline ws::Point world_to_window(double x, double y) {
    const GraphicsState& g = gstate();
    ws::set_viewport(g.IFX1, g.IFY2, g.IFX2, g.IFY1);
    ws::set_world_window(true, g.FXMIN, g.FYMIN, g.FXMAX, g.FYMAX);
    const ws::Point p = ws::view_coord_w(x, y);
    return {p.x + g.IFX1, p.y + g.IFY2};
}

// Whether a pixel of palette colour `index` lies within `r` pixels of the world point.
inline bool colour_near(double x, double y, int index, int r = 1) {
    const ws::Point p = world_to_window(x, y);
    const ws::Rgb want = ws::palette_rgb(index);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (window_pixel(p.x + dx, p.y + dy) == want) return true;
    return false;
}

// Pixels of palette colour `index` in the active window.
inline int count_colour(int index) {
    ws::WindowConfig c;
    ws::get_window_config(ws::active(), c);
    ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
    const ws::Rgb want = ws::palette_rgb(index);
    int n = 0;
    for (int y = 0; y < c.pixel_height; ++y)
        for (int x = 0; x < c.pixel_width; ++x) n += ws::get_pixel_rgb(x, y) == want;
    return n;
}

} // namespace korvid::graphics::test
