// Flood fill of the window rasters. A scheme or a symbol is drawn with dozens of small fills in a
// large window, so a fill works only on the region it paints and the pixels around it: the marks
// of visited pixels live from fill to fill, all clear between fills, and each fill clears the
// runs it marked instead of a mark for every pixel of the window.
#include "platform/winshell/flood_fill.hpp"

#include <algorithm>
#include <vector>

namespace korvid::winshell {

using namespace detail;

namespace {

struct Run {
    int y, left, right;
};

// Kept between fills (on the program's thread, under state().mu): the marks, one byte a pixel of
// the largest raster filled so far and all 0 outside a fill, and the work lists' storage.
struct FillScratch {
    std::vector<uint8_t> marks;
    std::vector<QPoint> seeds;
    std::vector<Run> runs;
};

FillScratch& scratch() {
    static FillScratch s;
    return s;
}

} // namespace

bool detail::fill_region(Window& w, int vx, int vy, QRgb boundary) {
    const QRect area = w.viewport.intersected(w.raster.rect());
    const int sx = w.viewport.left() + vx, sy = w.viewport.top() + vy;
    if (!area.contains(sx, sy)) return false;
    QImage& img = w.raster;
    const auto row = [&img](int y) { return reinterpret_cast<QRgb*>(img.scanLine(y)); };
    boundary |= 0xFF000000u;
    if ((row(sy)[sx] | 0xFF000000u) == boundary) return false;
    const QRgb paint = to_qrgb(w.fg.rgb);

    FillScratch& s = scratch();
    const size_t stride = size_t(img.width());
    // Growing keeps the marks all 0, whatever the width they were laid out for.
    if (s.marks.size() < stride * size_t(img.height()))
        s.marks.assign(stride * size_t(img.height()), 0);
    uint8_t* const marks = s.marks.data();
    const auto open = [&](const QRgb* line, const uint8_t* mark, int x) {
        return !mark[x] && (line[x] | 0xFF000000u) != boundary;
    };
    s.seeds.clear();
    s.runs.clear();
    s.seeds.emplace_back(sx, sy);
    while (!s.seeds.empty()) {
        const QPoint seed = s.seeds.back();
        s.seeds.pop_back();
        const int y = seed.y();
        QRgb* line = row(y);
        uint8_t* mark = marks + size_t(y) * stride;
        if (!open(line, mark, seed.x())) continue;
        int l = seed.x(), r = seed.x();
        while (l > area.left() && open(line, mark, l - 1)) --l;
        while (r < area.right() && open(line, mark, r + 1)) ++r;
        for (int x = l; x <= r; ++x) {
            mark[x] = 1;
            line[x] = paint;
        }
        s.runs.push_back({y, l, r});
        for (const int ny : {y - 1, y + 1}) {
            if (ny < area.top() || ny > area.bottom()) continue;
            const QRgb* nline = row(ny);
            const uint8_t* nmark = marks + size_t(ny) * stride;
            bool in_run = false;
            for (int x = l; x <= r; ++x) {
                const bool o = open(nline, nmark, x);
                if (o && !in_run) s.seeds.emplace_back(x, ny);
                in_run = o;
            }
        }
    }
    QRect filled;
    for (const Run& run : s.runs) {
        uint8_t* mark = marks + size_t(run.y) * stride;
        std::fill(mark + run.left, mark + run.right + 1, uint8_t(0));
        filled |= QRect(run.left, run.y, run.right - run.left + 1, 1);
    }
    // Drawn at another size the fill runs again from its seed there, kept inside the area it
    // filled here: a boundary that closes only at these pixels cannot let it flood the picture.
    w.pic.fill(QPoint(sx, sy), boundary, paint, filled, w.viewport);
    request_repaint(w);
    return true;
}

bool flood_fill(int x, int y, int boundary_index) {
    return flood_fill_rgb(x, y, palette_rgb(boundary_index));
}

bool flood_fill_rgb(int x, int y, Rgb boundary) {
    bool ok = false;
    with_active([&](Window& w) { ok = fill_region(w, x, y, to_qrgb(boundary)); });
    return ok;
}

} // namespace korvid::winshell
