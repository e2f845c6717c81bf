// Mouse locator of the graphics windows and the one-line text editor of a text window.
#include "graphics/locator.hpp"

#include "graphics/child_windows.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/format.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

// Window pixel of the last mouse event: what a refused wait reports (0, 0 before the first).
int g_last_px = 0, g_last_py = 0;

// The readout buffer keeps its last text between calls; its width sizes the readout box.
std::string& readout_buffer() {
    static std::string buf = "C:123456789";
    return buf;
}

void put_readout(char cap, double v) {
    std::string s = fio::fmt("(A1,1PE9.2)", std::string(1, cap), v);
    s.resize(11, ' ');
    readout_buffer() = s;
}

// A pixel rectangle saved before drawing over it, put back afterwards.
struct Saved {
    int x = 0, y = 0;
    ws::PixelBlock block;
};

void save(std::vector<Saved>& saved, int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return;
    saved.push_back({x1, y1, ws::get_image(x1, y1, x2, y2)});
}

} // namespace

LocatorState& locator_state() {
    static LocatorState s;
    return s;
}

void GMFLCC(float& X, float& Y, int32_t& KEYSTATE) {
    if (ws::active() == 0) {
        // No window to wait in: the key state stays, the point is that of the previous event.
        const ws::Point v = ws::view_coord(g_last_px, g_last_py);
        const ws::PointD w = ws::window_coord(v.x, v.y);
        X = float(w.x);
        Y = float(w.y);
        return;
    }
    const ws::MouseEvent ev = ws::wait_mouse(ws::kLeftDown | ws::kRightDown);
    g_last_px = ev.x;
    g_last_py = ev.y;
    const ws::Point v = ws::view_coord(ev.x, ev.y);
    const ws::PointD w = ws::window_coord(v.x, v.y);
    X = float(w.x);
    Y = float(w.y);
    KEYSTATE = ev.keystate;
}

void GMFLCP(float X0, float Y0, float& X, float& Y, int32_t& KEYSTATE) {
    LocatorState& L = locator_state();
    const GraphicsState& g = gstate();
    const int W = g.IFX2 - g.IFX1, H = g.IFY1 - g.IFY2; // plot area, pixels
    L.LCX = int16_t(std::clamp<int>(L.LCX, 0, std::max(W, 0)));
    L.LCY = int16_t(std::clamp<int>(L.LCY, 0, std::max(H, 0)));
    const int prev_colour = ws::set_color(L.LCCOL);
    const ws::Rgb prev_rgb = ws::color_rgb();
    const ws::Point start = ws::view_coord_w(X0, Y0);
    int px = start.x, py = start.y;

    const int FH = ws::font_height();
    const int TH = std::max(20, 2 * FH + 4);
    const int TW = ws::text_extent(readout_buffer());
    if (W <= 0 || H <= 0 || TW <= 0) {
        // No room for the pixel buffers: nothing drawn, nothing returned.
        if (prev_colour >= 0)
            ws::set_color(prev_colour);
        else
            ws::set_color_rgb(prev_rgb);
        return;
    }

    int keystate = 0;
    for (;;) {
        std::vector<Saved> saved;
        const int mode = L.LCMODE;
        if (mode == 0) {
            const int x1 = std::min<int>(L.LCX, px), x2 = std::max<int>(L.LCX, px);
            const int y1 = std::min<int>(L.LCY, py), y2 = std::max<int>(L.LCY, py);
            save(saved, x1, y1, x2, y1);
            save(saved, x1, y2, x2, y2);
            save(saved, x1, y1, x1, y2);
            save(saved, x2, y1, x2, y2);
            ws::set_color(L.LCCOL);
            ws::rectangle(false, L.LCX, L.LCY, px, py);
        }
        if (mode == 1 || mode == 3) {
            save(saved, px, 0, px, H);
            ws::set_color(L.LCCOL);
            ws::move_to(px, 0);
            ws::line_to(px, H);
        }
        if (mode == 2 || mode == 3) {
            save(saved, 0, py, W, py);
            ws::set_color(L.LCCOL);
            ws::move_to(0, py);
            ws::line_to(W, py);
        }
        // Readout box beside the pointer with the pointer's world coordinates.
        const int bx = std::max(0, px - 10), by = std::max(0, py - FH);
        const int bx2 = std::min(bx + TW, W), by2 = std::min(by + TH, H);
        save(saved, bx, by, bx2, by2);
        ws::set_color(15);
        ws::rectangle(true, bx, by, bx2, by2);
        ws::set_color(L.LCCOL);
        ws::move_to(px, by);
        ws::line_to(px, by2);
        ws::move_to(bx, py);
        ws::line_to(bx2, py);
        const ws::PointD w = ws::window_coord(px, py);
        put_readout(g.XCAP[0] ? g.XCAP[0] : ' ', w.x);
        ws::move_to(bx, by);
        ws::out_gtext(readout_buffer());
        put_readout(g.YCAP[0] ? g.YCAP[0] : ' ', w.y);
        ws::move_to(bx, by + FH);
        ws::out_gtext(readout_buffer());

        const ws::MouseEvent ev = ws::wait_mouse(ws::kLeftDown | ws::kRightDown | ws::kMouseMove);
        g_last_px = ev.x;
        g_last_py = ev.y;
        const ws::Point v = ws::view_coord(ev.x, ev.y);
        px = v.x;
        py = v.y;
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            ws::put_image(it->x, it->y, it->block, ws::PutAction::Copy);
        keystate = ev.keystate;
        if (keystate == 8 || keystate == 4 || keystate == 1 || keystate == 2) break;
        px = std::clamp(px, 0, W);
        py = std::clamp(py, 0, H);
    }
    const ws::PointD w = ws::window_coord(px, py);
    X = float(w.x);
    Y = float(w.y);
    KEYSTATE = keystate;
    L.LCX = int16_t(px);
    L.LCY = int16_t(py);
    if (prev_colour >= 0)
        ws::set_color(prev_colour);
    else
        ws::set_color_rgb(prev_rgb);
}

void GMFLCQ(int32_t MODE, float X0, float Y0, float& X, float& Y, int32_t& KEYSTATE) {
    LocatorState& L = locator_state();
    const int32_t old = L.LCMODE;
    L.LCMODE = MODE;
    GMFLCP(X0, Y0, X, Y, KEYSTATE);
    L.LCMODE = old;
}

void GMFLCW(float X0, float Y0, float& XMIN, float& XMAX, float& YMIN, float& YMAX,
            int32_t& KEYSTATE) {
    LocatorState& L = locator_state();
    float X1 = X0, Y1 = Y0;
    L.LCMODE = -1;
    GMFLCP(X0, Y0, X1, Y1, KEYSTATE);
    if (KEYSTATE == 1) {
        float X2 = X1, Y2 = Y1;
        L.LCMODE = 0;
        GMFLCP(X1, Y1, X2, Y2, KEYSTATE);
        if (KEYSTATE == 1) {
            XMIN = std::min(X1, X2);
            XMAX = std::max(X1, X2);
            YMIN = std::min(Y1, Y2);
            YMAX = std::max(Y1, Y2);
        }
    }
    L.LCMODE = 1;
}

void GMFEDL(int32_t IUNIT, std::span<char> LINE, int32_t& ISTAT) {
    const int L = int(LINE.size());
    std::fill(LINE.begin(), LINE.end(), ' ');
    ws::set_focus(IUNIT);
    const int bk = ws::bk_color();
    int row = 1, col = 1;
    ws::text_position(row, col);
    int N = 0, code = 0;
    const auto text = [&](int n) { return std::string_view(LINE.data(), size_t(n)); };
    while (code <= 209 && N < L) {
        char c = 0;
        GC(c, code);
        if (code <= 122) {
            N = std::min(N + 1, L);
            LINE[size_t(N - 1)] = c;
            ws::set_text_position(row, col);
            ws::out_text(text(std::min(N + 2, L)));
        } else if (code == 208 && N > 0) {
            const int fg = ws::text_color();
            ws::set_text_position(row, col);
            ws::set_text_color(bk);
            ws::out_text(text(N));
            LINE[size_t(N - 1)] = ' ';
            ws::set_text_position(row, col);
            ws::set_text_color(fg);
            ws::out_text(text(N));
            N = N - 1;
        }
    }
    ISTAT = code == 227 ? -1 : code == 213 ? 0 : code;
    ws::write_text(IUNIT, "", true);
}

} // namespace korvid::graphics
