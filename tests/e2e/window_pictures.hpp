// What a saved window picture shows, looked at through the window shell: a text drawn in a font
// and a colour at a pixel is compared with the same text drawn afresh, pixel by pixel; the
// colours of a picture are counted.
#pragma once

#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace korvid::e2e {

namespace ws = korvid::winshell;

// A text as the program draws it: font descriptor, upper-left pixel, colour. The block compared
// is the text's extent by its font height; for texts set closer than their font height, rows
// (when given) ends it earlier and top starts it lower (the descenders of the text above).
struct DrawnText {
    std::string font;
    int x = 0, y = 0;
    ws::Rgb colour = 0;
    std::string text;
    int rows = 0;
    int top = 0;
};

// Width and height of a PNG file; zeros when it is none.
inline std::pair<int, int> png_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N') return {};
    const auto be = [&](int at) {
        return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]);
    };
    return {be(16), be(20)};
}

namespace detail {

inline void window_of_size(int unit, int width, int height) {
    ws::open_window(unit, "picture");
    ws::WindowConfig cfg;
    ws::get_window_config(unit, cfg);
    cfg.pixel_width = width;
    cfg.pixel_height = height;
    ws::set_window_config(unit, cfg);
    ws::set_active(unit);
    ws::set_viewport(0, 0, width - 1, height - 1);
}

// 0x00RRGGBB of an image block as an Rgb value.
inline ws::Rgb as_rgb(uint32_t p) {
    return ws::rgb(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255));
}

} // namespace detail

// For each text: the pixels of its block where the picture and the fresh drawing disagree on
// whether the text's colour is there (0: the picture shows exactly that text at that place);
// -1 when the picture cannot be read.
inline std::vector<int> text_mismatches(const std::string& png,
                                        const std::vector<DrawnText>& texts) {
    std::vector<int> out(texts.size(), -1);
    // Plain variables: lambdas below capture them (clang 14 cannot capture a binding).
    int width = 0, height = 0;
    std::tie(width, height) = png_size(png);
    if (width <= 0 || height <= 0) return out;
    static char name[] = "pictures";
    static char* argv[] = {name, nullptr};
    ws::run(1, argv, [&] {
        detail::window_of_size(1, width, height);
        if (ws::load_image(png, 0, 0) != 0) return 0;
        detail::window_of_size(2, width, height);
        for (size_t i = 0; i < texts.size(); ++i) {
            const DrawnText& t = texts[i];
            ws::set_active(2);
            ws::set_bk_color_rgb(t.colour == 0 ? ws::rgb(255, 255, 255) : 0);
            ws::clear_screen();
            ws::set_font(t.font);
            ws::set_color_rgb(t.colour);
            ws::move_to(t.x, t.y);
            ws::out_gtext(t.text);
            const int x2 = std::min(width - 1, t.x + std::max(1, ws::text_extent(t.text)) - 1);
            const int y2 =
                std::min(height - 1, t.y + (t.rows > 0 ? t.rows : ws::font_height()) - 1);
            const int y1 = std::min(y2, t.y + t.top);
            const ws::PixelBlock fresh = ws::get_image(t.x, y1, x2, y2);
            ws::set_active(1);
            const ws::PixelBlock shown = ws::get_image(t.x, y1, x2, y2);
            int bad = 0;
            for (size_t p = 0; p < fresh.pixels.size() && p < shown.pixels.size(); ++p)
                bad += (detail::as_rgb(fresh.pixels[p]) == t.colour) !=
                       (detail::as_rgb(shown.pixels[p]) == t.colour);
            out[i] = bad;
        }
        return 0;
    });
    return out;
}

// Colour of each pixel of a saved window (0x00RRGGBB), counted; empty when the picture cannot be
// read.
inline std::map<uint32_t, int> colour_counts(const std::string& png) {
    std::map<uint32_t, int> counts;
    // Plain variables: the lambda below captures them (clang 14 cannot capture a binding).
    int width = 0, height = 0;
    std::tie(width, height) = png_size(png);
    if (width <= 0 || height <= 0) return counts;
    static char name[] = "pictures";
    static char* argv[] = {name, nullptr};
    ws::run(1, argv, [&] {
        detail::window_of_size(1, width, height);
        if (ws::load_image(png, 0, 0) != 0) return 0;
        for (uint32_t p : ws::get_image(0, 0, width - 1, height - 1).pixels) ++counts[p & 0xffffff];
        return 0;
    });
    return counts;
}

// Pixels of the picture in a colour; -1 when the picture cannot be read.
inline int colour_pixels(const std::string& png, ws::Rgb colour) {
    const std::map<uint32_t, int> counts = colour_counts(png);
    if (counts.empty()) return -1;
    int count = 0;
    for (const auto& [p, n] : counts)
        if (detail::as_rgb(p) == colour) count += n;
    return count;
}

// Pixels that differ from the picture's commonest colour (its background).
inline int drawn_pixels(const std::map<uint32_t, int>& counts) {
    int total = 0, most = 0;
    for (const auto& [colour, n] : counts) total += n, most = std::max(most, n);
    return total - most;
}

} // namespace korvid::e2e
