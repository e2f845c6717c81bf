// Pixel rectangles saved and put back, image files drawn into a window, windows saved as images.
#include "platform/winshell/shell_state.hpp"

#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace korvid::winshell {

using namespace detail;

// The corners may come in either order and both belong to the rectangle: x1 = 10 and x2 = 3 give a
// left edge of 3 and a width of 8. They count from the viewport's top-left corner. With no active
// window the block comes back empty.
PixelBlock get_image(int x1, int y1, int x2, int y2) {
    PixelBlock b;
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return b;
    settle_text(*w);
    const int ox = w->viewport.left(), oy = w->viewport.top();
    const int l = std::min(x1, x2) + ox, t = std::min(y1, y2) + oy;
    b.width = std::abs(x2 - x1) + 1;
    b.height = std::abs(y2 - y1) + 1;
    // Blocks above 2^26 pixels are refused before anything is allocated or an id is taken; the
    // caller gets an empty block.
    if (size_t(b.width) * size_t(b.height) > (size_t(1) << 26)) return PixelBlock{};
    b.pixels.assign(size_t(b.width) * size_t(b.height), 0);
    // The same area is saved in the window's picture under this id, so that put_image can restore
    // the drawing there as well as the pixels.
    b.id = w->next_block++;
    w->pic.save(b.id, QRect(l, t, b.width, b.height));
    const QRect r = w->raster.rect();
    for (int y = 0; y < b.height; ++y) {
        // Parts of the rectangle outside the raster keep the 0 they were assigned. Without this
        // test scanLine would be asked for a row that does not exist.
        if (t + y < r.top() || t + y > r.bottom()) continue;
        const QRgb* line = reinterpret_cast<const QRgb*>(w->raster.constScanLine(t + y));
        for (int x = 0; x < b.width; ++x)
            if (r.contains(l + x, t + y))
                b.pixels[size_t(y) * size_t(b.width) + size_t(x)] = line[l + x] & 0xFFFFFFu;
    }
    return b;
}

// Changes both records of the window: the picture, by whichever of three ways fits the block, and
// then the raster, pixel by pixel. The two must stay in step, since window_picture may answer from
// either one.
void put_image(int x, int y, const PixelBlock& b, PutAction action) {
    // The loops below index by width and height, so a block whose pixel count disagrees with them
    // is ignored.
    if (b.pixels.size() != size_t(b.width) * size_t(b.height)) return;
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return;
    settle_text(*w);
    const QRect clip = w->viewport.intersected(w->raster.rect());
    const int l = w->viewport.left() + x, t = w->viewport.top() + y;
    // An id below next_block is one this window's counter has already passed, so the picture is
    // asked to restore what it saved under it, with the same action.
    if (b.id != 0 && b.id < w->next_block) {
        w->pic.restore(b.id, QPoint(l, t), int(action), w->viewport);
    } else if (action == PutAction::Copy) {
        // A block without a usable id has only its pixels. A plain copy covers what was there, so
        // it can enter the picture as an image.
        QImage img(b.width, b.height, QImage::Format_RGB32);
        for (int j = 0; j < b.height; ++j)
            for (int i = 0; i < b.width; ++i)
                img.setPixel(i, j, 0xFF000000u | b.pixels[size_t(j) * size_t(b.width) + size_t(i)]);
        w->pic.image(img, QPoint(l, t), w->viewport);
    } else {
        w->pic.break_off(); // pixels mixed with pixels of another picture
    }
    for (int j = 0; j < b.height; ++j) {
        if (t + j < clip.top() || t + j > clip.bottom()) continue;
        QRgb* line = reinterpret_cast<QRgb*>(w->raster.scanLine(t + j));
        for (int i = 0; i < b.width; ++i) {
            if (l + i < clip.left() || l + i > clip.right()) continue;
            const uint32_t src = b.pixels[size_t(j) * size_t(b.width) + size_t(i)];
            QRgb& dst = line[l + i];
            switch (action) {
            case PutAction::Copy:
                dst = 0xFF000000u | src;
                break;
            case PutAction::Xor:
                // The mask keeps the top byte out of the result, and it is then set to opaque
                // again. Putting the same block twice at one place with Xor brings the old colours
                // back.
                dst = 0xFF000000u | ((dst ^ src) & 0xFFFFFFu);
                break;
            case PutAction::And:
                dst = 0xFF000000u | (dst & src);
                break;
            case PutAction::Or:
                dst = 0xFF000000u | dst | src;
                break;
            }
        }
    }
    request_repaint(*w);
}

// Returns 0 when the image was drawn and -1 when it cannot be read or no window is active. The
// file is decoded before the lock is taken, so a slow read does not hold up other users of the
// state.
int load_image(const std::string& path, int x, int y) {
    QImageReader reader(QString::fromStdString(path));
    QImage img = reader.read();
    if (img.isNull()) return -1;
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return -1;
    settle_text(*w);
    w->painter->drawImage(w->viewport.topLeft() + QPoint(x, y), img);
    // The image goes into the picture as well as the raster, at the same place, so a later redraw
    // at another scale still has it.
    w->pic.image(img.convertToFormat(QImage::Format_RGB32), w->viewport.topLeft() + QPoint(x, y),
                 w->viewport);
    request_repaint(*w);
    return 0;
}

namespace {

// The ending picks the format, in either case: "A.BMP" is written as BMP, and every other ending,
// or none, as PNG.
bool save_image(const QImage& image, const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = char(std::tolower(uchar(c)));
    return image.save(QString::fromStdString(path), ext == ".bmp" ? "BMP" : "PNG");
}

} // namespace

namespace detail {

// Fits the window's picture into size, keeping its proportions and centring it. A 400x300 picture
// in 800x450 gets k = min(2, 1.5) = 1.5 and is drawn 600x450 with 100 pixels free on either side.
// The scale used is stored in *scale if given. Callers here hold the state's lock.
QImage picture_for(const Window& w, QSize size, double* scale,
                   std::vector<std::pair<QRect, TextRole>>* texts) {
    const QSize pic = w.size.isEmpty() ? QSize(1, 1) : w.size;
    size = size.expandedTo(QSize(1, 1));
    double k = std::min(double(size.width()) / pic.width(), double(size.height()) / pic.height());
    // A broken picture cannot be redrawn from its contents, so the raster is stretched instead;
    // texts is left untouched on this path.
    if (w.pic.broken()) {
        if (scale) *scale = k;
        QImage out(size, QImage::Format_RGB32);
        const QRgb bk = w.raster.isNull() ? to_qrgb(w.blank) : w.raster.pixel(0, 0);
        out.fill(bk);
        if (!w.raster.isNull()) {
            QPainter p(&out);
            // Smoothing applies only when shrinking; an enlarged raster keeps its hard pixel
            // edges.
            p.setRenderHint(QPainter::SmoothPixmapTransform, k < 1);
            const QSizeF at = QSizeF(pic) * k;
            p.drawImage(QRectF(QPointF((size.width() - at.width()) / 2,
                                       (size.height() - at.height()) / 2),
                               at),
                        w.raster);
        }
        return out;
    }
    // The picture is never drawn below its least scale, so the image returned can be larger than
    // the size asked for.
    k = std::max(k, w.pic.least_scale());
    if (scale) *scale = k;
    // The small subtraction absorbs rounding: 100 * 1.1 comes out just above 110, and would
    // otherwise be rounded up to 111.
    const QSize drawn(std::max(size.width(), int(std::ceil(pic.width() * k - 1e-9))),
                      std::max(size.height(), int(std::ceil(pic.height() * k - 1e-9))));
    QImage out(drawn, QImage::Format_RGB32);
    const QPointF off(std::floor((drawn.width() - pic.width() * k) / 2),
                      std::floor((drawn.height() - pic.height() * k) / 2));
    w.pic.draw(out, k, off, 1.0, pic, w.raster.isNull() ? to_qrgb(w.blank) : w.raster.pixel(0, 0),
               texts);
    return out;
}

QImage window_picture(Window& w) {
    settle_text(w);
    // The raster is the picture at its own pixels: drawn again only for a window the user
    // sized, or for one its texts need larger.
    if (!w.shown.isEmpty() && w.shown != w.size) return picture_for(w, w.shown);
    // Here picture_for raises the scale: a 400x300 window with a least scale of 1.5 gives a
    // 600x450 image.
    if (!w.pic.broken() && w.pic.least_scale() > 1.0) return picture_for(w, w.size);
    // A deep copy, because callers go on using the image after they release the lock, when the
    // raster may be drawn on again.
    return w.raster.copy();
}

} // namespace detail

// Only the copying happens under the lock; encoding and writing the file come after it is
// released.
bool save_window_image(int unit, const std::string& path) {
    QImage copy;
    {
        std::lock_guard lk(state().mu);
        Window* w = window(unit);
        if (!w) return false;
        copy = window_picture(*w);
    }
    return save_image(copy, path);
}

bool save_window_image(int unit, const std::string& path, int width, int height) {
    // Multiplying in 64 bits keeps huge sizes from overflowing before the comparison. 8192x8192 is
    // exactly 2^26 and still passes.
    if (width < 1 || height < 1 || int64_t(width) * height > (int64_t(1) << 26)) return false;
    QImage copy;
    {
        std::lock_guard lk(state().mu);
        Window* w = window(unit);
        if (!w) return false;
        settle_text(*w);
        copy = picture_for(*w, QSize(width, height));
    }
    return save_image(copy, path);
}

// Writes <unit>.png and <unit>.txt for each open window. A failure does not stop the loop; the
// result is true only if no step reported one.
bool save_snapshots(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = !ec;
    for (int unit = 1; unit <= kMaxUnit; ++unit) {
        if (!window_open(unit)) continue;
        const std::filesystem::path base = std::filesystem::path(folder) / std::to_string(unit);
        // The save stands left of && so that it still runs after an earlier failure.
        ok = save_window_image(unit, base.string() + ".png") && ok;
        std::ofstream txt(base.string() + ".txt", std::ios::binary);
        for (const std::string& line : window_text(unit)) txt << line << '\n';
        for (const std::string& line : window_graphic_text(unit)) txt << line << '\n';
        ok = bool(txt) && ok;
    }
    return ok;
}

} // namespace korvid::winshell
