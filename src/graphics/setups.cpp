// The six graphics set-ups and the current graphics state: definition, activation, scales, ramps.
#include "graphics/setups.hpp"

#include "graphics/child_windows.hpp"
#include "graphics/fonts.hpp"
#include "graphics/number_text.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

GraphicsSetup g_setups[6];
GraphicsState g_state;
int16_t g_winxpix[40];
int16_t g_winypix[40];

// 10 to the power K in single precision: exact for |K| <= 10, a negative power as a quotient.
float power_of_ten(int K) {
    float p = 1.0f;
    for (int i = 0; i < std::min(std::abs(K), 38); ++i) p *= 10.0f;
    return K < 0 ? 1.0f / p : p;
}

void store_caption(char (&cap)[16], int32_t& len, std::string_view text) {
    len = int32_t(std::min<size_t>(16, text.size()));
    std::memset(cap, ' ', 16);
    std::copy_n(text.data(), size_t(len), cap);
}

int16_t to_pixel(double v) { return int16_t(std::clamp(trunc_int(v), -32768, 32767)); }

// A data bound as a set-up can lay it out: a range beyond single precision (or no number) would
// leave the frame's width infinite and every world coordinate of the set-up without a value.
float finite_bound(float v) {
    constexpr float kLargest = 1.0e37f; // a range of two of them, with margins, stays finite
    return std::isnan(v) ? 0.0f : std::clamp(v, -kLargest, kLargest);
}

// Viewport from fractions of a W x H window, rounded scales, and the rounded range plotted.
void place(GraphicsSetup& s, float W, float H, float XF1, float XF2, float YF1, float YF2,
           float XMIN, float XMAX, float YMIN, float YMAX) {
    XMIN = finite_bound(XMIN), XMAX = finite_bound(XMAX);
    YMIN = finite_bound(YMIN), YMAX = finite_bound(YMAX);
    s.IVX1 = to_pixel(W * XF1 + 0.5f);
    s.IVX2 = to_pixel(W * XF2 + 0.5f);
    s.IVY1 = to_pixel(H * (1.0f - YF1) + 0.5f);
    s.IVY2 = to_pixel(H * (1.0f - YF2) + 0.5f);
    GSCL(XMIN, XMAX, s.SXMIN, s.SXMAX, s.NXSTEP, s.XPOW, s.XSTEP);
    GSCL(YMIN, YMAX, s.SYMIN, s.SYMAX, s.NYSTEP, s.YPOW, s.YSTEP);
    s.FXMIN = s.SXMIN;
    s.FXMAX = s.SXMAX;
    s.FYMIN = s.SYMIN;
    s.FYMAX = s.SYMAX;
}

// The plotted range as a range with margins: 5 % left and below, 20 % right, 18 % above.
void with_margins(GraphicsSetup& s, float x0, float x1, float y0, float y1) {
    const float DX = x1 - x0, DY = y1 - y0;
    s.FXMIN = x0 - 0.05f * DX;
    s.FXMAX = x1 + 0.2f * DX;
    s.FYMIN = y0 - 0.05f * DY;
    s.FYMAX = y1 + 0.18f * DY;
}

// Label room around the frame, the frame, and the viewport's world coordinates at its scale,
// for a font of cell height CH in which the widest scale label is LW pixels wide.
void lay_out(GraphicsSetup& s, int32_t MODE, int CH, int LW) {
    const int IBOT = 2 * CH + 10, ITOP = CH + 5;
    int ILEFT, IRIGHT;
    if (MODE == 2) {
        ILEFT = LW + (s.IVX2 - s.IVX1) / 40;
        IRIGHT = LW / 2;
    } else {
        ILEFT = LW + (s.IVX2 - s.IVX1) / 100;
        IRIGHT = 20;
    }
    s.IFX1 = int16_t(s.IVX1 + ILEFT);
    s.IFX2 = int16_t(s.IVX2 - IRIGHT);
    s.IFY1 = int16_t(s.IVY1 - IBOT);
    s.IFY2 = int16_t(s.IVY2 + ITOP);
    const double SX = (s.FXMAX - s.FXMIN) / double(s.IFX2 - s.IFX1);
    s.VXMIN = s.FXMIN - ILEFT * SX;
    s.VXMAX = s.FXMAX + IRIGHT * SX;
    s.LABW = LW * SX;
    const double SY = (s.FYMAX - s.FYMIN) / double(s.IFY1 - s.IFY2);
    s.VYMIN = s.FYMIN - IBOT * SY;
    s.VYMAX = s.FYMAX + ITOP * SY;
    s.CHARH = CH * SY;
}

const char* widest_label(int32_t MODE) { return MODE == 2 ? "1.E+02" : "1234"; }

// A set-up whose frame waits for its font to be measured: a start defines set-ups it may never
// draw in, and measuring the first font reads the whole font configuration. Everything the
// layout reads is kept (the set-up's own fields do not change before it is read: every read
// goes through setup(), which lays it out first).
struct PendingLayout {
    bool due = false;
    int32_t mode = 0;
    std::string font; // the descriptor the set-up was laid out for
};
PendingLayout g_pending[6];

// Chooses the set-up's font as GMFFONT does and lays out set-up `index` (0..5) in it: when the
// font's metrics are first needed if a font was chosen, else at once in the current one.
void choose_font_and_lay_out(int index, int32_t MODE, int32_t IFONT, int32_t IHEIGHT) {
    std::string d = GMFFONT_descriptor(IFONT, IHEIGHT);
    if (!d.empty() && ws::set_font(d) == 0) {
        g_pending[index] = {true, MODE, std::move(d)};
        return;
    }
    g_pending[index].due = false;
    lay_out(g_setups[index], MODE, ws::font_height(), ws::text_extent(widest_label(MODE)));
}

// The default font of a set-up by the height of its viewport.
void default_font(int viewport_height, int32_t& IFONT, int32_t& IHEIGHT) {
    if (viewport_height <= 350) {
        IFONT = 5;
        IHEIGHT = std::max(8, viewport_height / 20);
    } else {
        IFONT = 3;
        IHEIGHT = std::max(10, viewport_height / 30);
    }
}

} // namespace

GraphicsSetup& setup(int n) {
    const int index = std::clamp(n, 1, 6) - 1;
    PendingLayout& p = g_pending[index];
    if (p.due) {
        p.due = false;
        int CH = 0, LW = 0;
        ws::measure_font(p.font, widest_label(p.mode), CH, LW);
        lay_out(g_setups[index], p.mode, CH, LW);
    }
    return g_setups[index];
}
GraphicsState& gstate() { return g_state; }

double world_per_pixel_x() {
    const GraphicsState& g = g_state;
    return g.IFX2 != g.IFX1 ? (g.FXMAX - g.FXMIN) / double(g.IFX2 - g.IFX1) : 0.0;
}

double world_per_pixel_y() {
    const GraphicsState& g = g_state;
    return g.IFY1 != g.IFY2 ? (g.FYMAX - g.FYMIN) / double(g.IFY1 - g.IFY2) : 0.0;
}
int16_t& WINXPIX(int n) { return g_winxpix[std::clamp(n, 1, 40) - 1]; }
int16_t& WINYPIX(int n) { return g_winypix[std::clamp(n, 1, 40) - 1]; }

void GSCL(float A, float B, float& SMIN, float& SMAX, int32_t& NSTEP, float& POW, float& STEP) {
    float S = (B - A) * 0.2f;
    if (!(S > 0.0f) || !std::isfinite(S)) S = 1.0f; // empty, reversed or unusable range
    const float L = std::log10(S);
    const int K = L > 0.0f ? trunc_int(L) : trunc_int(L - 1.0f);
    POW = power_of_ten(K);
    const float R = S / POW;
    float M = 1.0f;
    if (R < 2.5f)
        M = 1.0f;
    else if (R < 7.0f)
        M = 5.0f;
    else
        POW = POW * 10.0f;
    STEP = M * POW;
    SMIN = STEP * std::trunc(A / STEP + 0.5f);
    SMAX = STEP * std::trunc(B / STEP + 0.5f);
    // Truncated towards zero, a negative A can round up by more than one step (-570 by steps of
    // 500 gives 0): the steps go on down until the range holds A, which one step does not.
    for (int k = 0; SMIN > A && k < 4; ++k) SMIN = SMIN - STEP;
    for (int k = 0; SMAX < B && k < 4; ++k) SMAX = SMAX + STEP;
    NSTEP = trunc_int((SMAX - SMIN) / STEP + 0.1f);
}

void GMFSTW(int32_t N, int32_t MODE, int32_t IUNIT, int32_t IFONT, int32_t IHEIGHT,
            std::string_view XCAP, std::string_view YCAP, float XF1, float XF2, float YF1,
            float YF2, float XMIN, float XMAX, float YMIN, float YMAX) {
    const int index = int(std::clamp(std::abs(int64_t(N)), int64_t(1), int64_t(6))) - 1;
    GraphicsSetup& s = g_setups[index]; // laid out anew: a layout still due is not wanted
    s.IUNIT = int32_t(std::clamp(std::abs(int64_t(IUNIT)), int64_t(1), int64_t(40)));
    s.IFONT = IFONT;
    s.IHEIGHT = IHEIGHT;
    store_caption(s.XCAP, s.LXCAP, XCAP);
    store_caption(s.YCAP, s.LYCAP, YCAP);

    place(s, WINXPIX(s.IUNIT), WINYPIX(s.IUNIT), XF1, XF2, YF1, YF2, XMIN, XMAX, YMIN, YMAX);
    if (MODE == 0)
        with_margins(s, finite_bound(XMIN), finite_bound(XMAX), finite_bound(YMIN),
                     finite_bound(YMAX));

    choose_font_and_lay_out(index, MODE, IFONT, IHEIGHT);
}

void equal_scale(int32_t N, float XMIN, float XMAX, float YMIN, float YMAX, int32_t RIGHT) {
    GraphicsSetup& s = setup(N);
    const double W = s.IFX2 - s.IFX1, H = s.IFY1 - s.IFY2;
    const double DX = double(XMAX) - XMIN, DY = double(YMAX) - YMIN;
    if (!(DX > 0) || !(DY > 0) || W <= RIGHT || H <= 0 || !std::isfinite(DX + DY)) return;
    // MODE 0 plots 1.05 DX left of the key and keeps 0.18 of 1.23 DY above the data.
    const double top = 0.18 / 1.23;
    const double scale = std::max(1.05 * DX / (W - RIGHT), 1.05 * DY / ((1 - top) * H));
    const double spare_x = scale * (W - RIGHT) - 1.05 * DX;
    const double spare_y = scale * (1 - top) * H - 1.05 * DY;
    const double SX = (s.FXMAX - s.FXMIN) / W, SY = (s.FYMAX - s.FYMIN) / H;
    s.FXMIN = XMIN - 0.05 * DX - spare_x / 2;
    s.FXMAX = s.FXMIN + scale * W;
    s.FYMIN = YMIN - 0.05 * DY - spare_y / 2;
    s.FYMAX = s.FYMIN + scale * H;
    s.VXMIN = s.FXMIN - (s.IFX1 - s.IVX1) * scale;
    s.VXMAX = s.FXMAX + (s.IVX2 - s.IFX2) * scale;
    s.VYMIN = s.FYMIN - (s.IVY1 - s.IFY1) * scale;
    s.VYMAX = s.FYMAX + (s.IFY2 - s.IVY2) * scale;
    if (SX > 0) s.LABW = s.LABW / SX * scale;
    if (SY > 0) s.CHARH = s.CHARH / SY * scale;
}

void one_scale(int32_t N) {
    GraphicsSetup& s = setup(N);
    const double W = s.IFX2 - s.IFX1, H = s.IFY1 - s.IFY2;
    const double DX = s.FXMAX - s.FXMIN, DY = s.FYMAX - s.FYMIN;
    if (!(W > 0) || !(H > 0) || !(DX > 0) || !(DY > 0) || !std::isfinite(DX + DY)) return;
    const double SX = DX / W, SY = DY / H, scale = std::max(SX, SY);
    const auto widen = [scale](double& lo, double& hi, double pixels, float& smin, float& smax,
                               int32_t& nstep, float step) {
        const double mid = lo / 2 + hi / 2;
        lo = mid - scale * pixels / 2;
        hi = mid + scale * pixels / 2;
        if (!(step > 0)) return;
        // Whole steps beyond the rounded range's ends, as far as the frame now reaches.
        const double below = std::max(0.0, std::ceil((double(smin) - lo) / step - 1e-6));
        const double above = std::max(0.0, std::ceil((hi - double(smax)) / step - 1e-6));
        smin = float(smin - below * step);
        smax = float(smax + above * step);
        nstep = int32_t(nstep + below + above);
    };
    if (SX < scale) widen(s.FXMIN, s.FXMAX, W, s.SXMIN, s.SXMAX, s.NXSTEP, s.XSTEP);
    if (SY < scale) widen(s.FYMIN, s.FYMAX, H, s.SYMIN, s.SYMAX, s.NYSTEP, s.YSTEP);
    s.VXMIN = s.FXMIN - (s.IFX1 - s.IVX1) * scale;
    s.VXMAX = s.FXMAX + (s.IVX2 - s.IFX2) * scale;
    s.VYMIN = s.FYMIN - (s.IVY1 - s.IFY1) * scale;
    s.VYMAX = s.FYMAX + (s.IFY2 - s.IVY2) * scale;
    s.LABW = s.LABW / SX * scale;
    s.CHARH = s.CHARH / SY * scale;
}

void GMFCOM(int32_t N) {
    GraphicsSetup& s = setup(N);
    GraphicsState& g = gstate();
    if (s.IUNIT > 0) ws::set_active(s.IUNIT);
    ws::WindowConfig cfg;
    ws::get_window_config(ws::active(), cfg); // no active window: zeros
    g.NXPIX = int16_t(cfg.pixel_width - 1);
    g.NYPIX = int16_t(cfg.pixel_height - 1);

    g.LABW = s.LABW;
    g.CHARH = s.CHARH;
    std::memcpy(g.XCAP, s.XCAP, 16);
    std::memcpy(g.YCAP, s.YCAP, 16);
    g.LXCAP = s.LXCAP;
    g.LYCAP = s.LYCAP;
    if (g.LXCAP < 1) store_caption(g.XCAP, g.LXCAP, "X");
    if (g.LYCAP < 1) store_caption(g.YCAP, g.LYCAP, "Y");

    g.NXSTEP = s.NXSTEP;
    g.NYSTEP = s.NYSTEP;
    g.XPOW = s.XPOW;
    g.YPOW = s.YPOW;
    g.XSTEP = s.XSTEP;
    g.YSTEP = s.YSTEP;
    g.IVX1 = s.IVX1;
    g.IVX2 = s.IVX2;
    g.IVY1 = s.IVY1;
    g.IVY2 = s.IVY2;
    g.IFX1 = s.IFX1;
    g.IFX2 = s.IFX2;
    g.IFY1 = s.IFY1;
    g.IFY2 = s.IFY2;
    g.FXMIN = s.FXMIN;
    g.FXMAX = s.FXMAX;
    g.FYMIN = s.FYMIN;
    g.FYMAX = s.FYMAX;
    g.VXMIN = s.VXMIN;
    g.VXMAX = s.VXMAX;
    g.VYMIN = s.VYMIN;
    g.VYMAX = s.VYMAX;
    g.SXMIN = s.SXMIN;
    g.SXMAX = s.SXMAX;
    g.SYMIN = s.SYMIN;
    g.SYMAX = s.SYMAX;

    g.IFONT = s.IFONT;
    g.IHEIGHT = s.IHEIGHT;
    if (g.IFONT <= 0 || g.IHEIGHT <= 0) default_font(std::abs(g.IVY1 - g.IVY2), g.IFONT, g.IHEIGHT);
    GMFFONT(g.IFONT, g.IHEIGHT);
}

void GMFSW(int32_t N) {
    GMFCOM(N);
    const GraphicsState& g = gstate();
    ws::set_viewport(g.IFX1, g.IFY2, g.IFX2, g.IFY1);
    ws::set_world_window(true, g.FXMIN, g.FYMIN, g.FXMAX, g.FYMAX);
}

void GMFSTE(int32_t N, float XF1, float XF2, float YF1, float YF2, float XMIN, float XMAX,
            float YMIN, float YMAX) {
    int32_t n = int32_t(std::min<int64_t>(std::abs(int64_t(N)), 1000));
    if (n > 6) n = std::max(1, n - 10);
    n = std::clamp(n, 1, 6);
    GraphicsSetup& s = g_setups[n - 1]; // laid out anew: a layout still due is not wanted
    place(s, gstate().NXPIX, gstate().NYPIX, XF1, XF2, YF1, YF2, XMIN, XMAX, YMIN, YMAX);
    if (std::abs(int64_t(N)) > 6) with_margins(s, s.SXMIN, s.SXMAX, s.SYMIN, s.SYMAX);
    if (s.IFONT <= 0 || s.IHEIGHT <= 0) default_font(std::abs(s.IVY1 - s.IVY2), s.IFONT, s.IHEIGHT);
    choose_font_and_lay_out(n - 1, N < 0 ? 2 : 1, s.IFONT, s.IHEIGHT);
}

void GMFEND() {
    char C;
    int32_t K;
    GC(C, K);
    ws::clear_screen();
}

int32_t GMFRGB(int32_t ICODE) {
    if (ICODE < 256) return ICODE;
    const int32_t L = ICODE % 256;
    if (ICODE < 512) return 256 * L + 255;
    if (ICODE < 768) return 65536 * L + 65535;
    if (ICODE < 1024) return 16777215 - L;
    if (ICODE < 1280) return 16776960 - 256 * L;
    if (ICODE < 1536) return 16711680 - 65536 * L;
    if (ICODE < 1792) return 65793 * L;
    if (ICODE < 2048) return 16777215 - 65536 * L;
    if (ICODE < 2304) return 65535 - L;
    if (ICODE < 2560) return 65280 - 255 * L;
    return 65791 * L + 255;
}

void GMFRGB(int32_t ICODE, int32_t& IRGB) { IRGB = GMFRGB(ICODE); }

} // namespace korvid::graphics
