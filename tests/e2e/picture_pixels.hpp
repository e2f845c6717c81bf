// A saved window picture read pixel by pixel through the window shell, and the measures the
// picture tests take of it: where a colour lies, how tall the text of a band is.
#pragma once

#include "window_pictures.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace korvid::e2e {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0x00RRGGBB, row by row from the top
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
    bool empty() const { return rgb.empty(); }
};

// The picture of a PNG file; empty when it cannot be read.
inline Picture read_picture(const std::string& png) {
    Picture p;
    int width = 0, height = 0;
    std::tie(width, height) = png_size(png);
    if (width <= 0 || height <= 0) return p;
    static char name[] = "pictures";
    static char* argv[] = {name, nullptr};
    ws::run(1, argv, [&] {
        detail::window_of_size(1, width, height);
        if (ws::load_image(png, 0, 0) != 0) return 0;
        for (uint32_t c : ws::get_image(0, 0, width - 1, height - 1).pixels)
            p.rgb.push_back(c & 0xffffff);
        p.width = width;
        p.height = height;
        return 0;
    });
    return p;
}

inline uint32_t rgb_of(ws::Rgb c) {
    return uint32_t(c & 0xff) << 16 | uint32_t(c >> 8 & 0xff) << 8 | uint32_t(c >> 16 & 0xff);
}

// The smallest rectangle holding every pixel that `is` accepts within x1..x2, y1..y2 (corners
// included); x1 > x2 when there is none.
struct Box {
    int x1 = 1, y1 = 1, x2 = 0, y2 = 0;
    bool empty() const { return x1 > x2; }
    int width() const { return empty() ? 0 : x2 - x1 + 1; }
    int height() const { return empty() ? 0 : y2 - y1 + 1; }
};

template <class Accept>
Box box_of(const Picture& p, Accept is, int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1) {
    if (x2 < 0) x2 = p.width - 1;
    if (y2 < 0) y2 = p.height - 1;
    Box b{p.width, p.height, -1, -1};
    for (int y = std::max(0, y1); y <= std::min(y2, p.height - 1); ++y)
        for (int x = std::max(0, x1); x <= std::min(x2, p.width - 1); ++x)
            if (is(p.at(x, y))) {
                b.x1 = std::min(b.x1, x), b.x2 = std::max(b.x2, x);
                b.y1 = std::min(b.y1, y), b.y2 = std::max(b.y2, y);
            }
    if (b.x2 < 0) return Box{};
    return b;
}

inline Box colour_box(const Picture& p, ws::Rgb colour, int x1 = 0, int y1 = 0, int x2 = -1,
                      int y2 = -1) {
    const uint32_t want = rgb_of(colour);
    return box_of(
        p, [want](uint32_t c) { return c == want; }, x1, y1, x2, y2);
}

// Every place (upper-left pixel of its cell) where the text, drawn in the font and colour, shows
// whole: each pixel of its block (its extent by the rows of the cell that hold ink) agrees with a
// fresh drawing on whether the colour is there. The cell's empty rows are left out, so a line
// touching the cell above or below the letters does not hide them.
inline std::vector<std::pair<int, int>> find_text(const Picture& p, const std::string& font,
                                                  ws::Rgb colour, const std::string& text) {
    std::vector<std::pair<int, int>> found;
    if (p.empty()) return found;
    int w = 0, h = 0;
    std::vector<bool> mask;
    static char name[] = "pictures";
    static char* argv[] = {name, nullptr};
    ws::run(1, argv, [&] {
        detail::window_of_size(2, p.width, p.height);
        ws::set_bk_color_rgb(colour == ws::rgb(255, 255, 255) ? 0 : ws::rgb(255, 255, 255));
        ws::clear_screen();
        ws::set_font(font);
        ws::set_color_rgb(colour);
        ws::move_to(0, 0);
        ws::out_gtext(text);
        w = std::min(p.width, ws::text_extent(text));
        h = std::min(p.height, ws::font_height());
        if (w <= 0 || h <= 0) return 0;
        for (uint32_t c : ws::get_image(0, 0, w - 1, h - 1).pixels)
            mask.push_back(detail::as_rgb(c) == colour);
        return 0;
    });
    if (mask.empty()) return found;
    int r1 = h, r2 = -1;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (mask[size_t(r * w + c)]) r1 = std::min(r1, r), r2 = std::max(r2, r);
    if (r2 < 0) return found;
    const uint32_t want = rgb_of(colour);
    for (int y = 0; y + h <= p.height; ++y)
        for (int x = 0; x + w <= p.width; ++x) {
            bool same = true;
            for (int r = r1; r <= r2 && same; ++r)
                for (int c = 0; c < w && same; ++c)
                    same = mask[size_t(r * w + c)] == (p.at(x + c, y + r) == want);
            if (same) found.emplace_back(x, y);
        }
    return found;
}

} // namespace korvid::e2e
