// Test helpers of the picking family: the MODEL window with set-up 1 over a world range,
// window pixels of world points for scripted clicks, and text units captured as lines.
#pragma once

#include "graphics/axes.hpp"
#include "graphics/setups.hpp"
#include "graphics_fixture.hpp"
#include "platform/fio/units.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvid::graphics::test {

namespace fio = korvid::fio;

// MODEL window (unit 20, 600 x 500, white) with set-up 1 over X0..X1 x Y0..Y1, current.
inline void model_window(float X0 = 0, float X1 = 10, float Y0 = 0, float Y1 = 10) {
    WOPENH(20, "MODEL", 0, 0, 600, 500, 30, 80, 2, 16, 0, "   ", 0, 0, 0, 255, 255, 255, 0);
    ws::clear_screen();
    GMFSTW(1, 1, 20, 3, 16, "X", "Y", 0, 1, 0, 1, X0, X1, Y0, Y1);
    GMFAXE(1, 7, 15);
}

// Window pixel of a world point of the current set-up (its frame is the viewport).
inline ws::Point window_pixel_of(float x, float y) {
    const ws::Point p = ws::view_coord_w(x, y);
    const GraphicsState& g = gstate();
    return {p.x + g.IFX1, p.y + g.IFY2};
}

// Window pixels of world points in the MODEL window as model_window lays it out.
inline std::vector<ws::Point> pixels_of(const std::vector<std::pair<float, float>>& pts,
                                        float X0 = 0, float X1 = 10, float Y0 = 0, float Y1 = 10) {
    std::vector<ws::Point> out;
    run_program([&] {
        model_window(X0, X1, Y0, Y1);
        for (const auto& [x, y] : pts) out.push_back(window_pixel_of(x, y));
    });
    return out;
}

// One script line: a click on unit 20 at the pixel, with "right", "shift", "ctrl" words.
inline std::string click(ws::Point p, const std::string& how = "") {
    return "click 20 " + std::to_string(p.x) + " " + std::to_string(p.y) +
           (how.empty() ? "" : " " + how) + "\n";
}

// Lines written to a unit while the capture is alive.
class UnitCapture : public fio::TextSink {
  public:
    std::vector<std::string> lines;
    std::string open;
    void write(std::string_view text, bool end_line) override {
        open += text;
        if (end_line) {
            lines.push_back(open);
            open.clear();
        }
    }
};
inline std::shared_ptr<UnitCapture> capture_unit(int unit) {
    auto c = std::make_shared<UnitCapture>();
    fio::bind(unit, c);
    return c;
}

} // namespace korvid::graphics::test

#include "core/model_area.hpp"

namespace korvid::graphics::test {

// An empty model seen in the plain front view.
inline void empty_model() {
    using namespace korvid::core;
    ND = 0;
    NE = 0;
    NPT = 0;
    NCR = 0;
    NTC = 0;
    VIEWMODE = 0;
    for (int i = 1; i <= 3; ++i) {
        VIEWCS(i) = 1.0f;
        VIEWCS(i + 3) = 0.0f;
    }
}

inline void add_node(int n, float x, float y, float z = 0) {
    using namespace korvid::core;
    XND(n) = x;
    YND(n) = y;
    ZND(n) = z;
    if (ND < n) ND = n;
}

// Elements 1..ne of two nodes each (element e joins nodes 2e-1 and 2e), without results.
inline void two_node_elements(int ne) {
    using namespace korvid::core;
    NE = ne;
    for (int e = 1; e <= ne; ++e) {
        LUE(e) = 2 * (e - 1);
        MUE(e) = 2;
        IUE(2 * e - 1) = 2 * e - 1;
        IUE(2 * e) = 2 * e;
        for (int c = 1; c <= 15; ++c) EPAR(e, c) = 0;
    }
}

} // namespace korvid::graphics::test
