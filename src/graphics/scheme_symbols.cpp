// Symbols of the compartment-model scheme. Filled shapes are outlined in a border colour,
// flood-filled up to it and outlined again in their final colour: the fill stops only at the
// border colour, so the temporary outline must be closed first.
#include "graphics/scheme_symbols.hpp"

#include "graphics/element_plots.hpp"
#include "graphics/primitives.hpp"
#include "graphics/text.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::graphics {

namespace {

// The stirred tank is the element plots' own until a program sets another.
TankSymbol tank_symbol = PLOTMIX;

void tank(float XC, float YC, float W, float H) { tank_symbol(XC, YC, W, H); }

// A white box over the middle units of a long series that states their count.
void count_box(float xmin, float y, float s, float e, int32_t n) {
    const float xa = xmin + 3.0f * s, xb = xmin + 7.5f * s;
    GMFREC(xa, xb, y - e, y + e, 2);
    GMFILL(xmin + 5.0f * s, y, 15, 2);
    GMFREC(xa, xb, y - e, y + e, 15);
    GMFTEXT(xmin + 4.0f * s, y, 12, 10, fio::fmt("(I4,' units')", n));
}

} // namespace

void set_tank_symbol(TankSymbol symbol) { tank_symbol = symbol ? symbol : PLOTMIX; }

void PLOTARR(float X1, float Y1, float X2, float Y2, int32_t ICOL) {
    GMFLINE(X1, Y1, X2, Y2, 0);
    float X[3], Y[3];
    if (X1 == X2) {
        const float d = Y2 >= Y1 ? 2.0f : -2.0f;
        X[0] = X2 - 1.1f, Y[0] = Y2 - d;
        X[2] = X2 + 1.1f, Y[2] = Y2 - d;
    } else {
        const float d = X2 >= X1 ? 2.0f : -2.0f;
        X[0] = X2 - d, Y[0] = Y2 + 1.2f;
        X[2] = X2 - d, Y[2] = Y2 - 1.2f;
    }
    X[1] = X2, Y[1] = Y2;
    GMFPLC(3, X, Y, 1);
    GMFILL((X[0] + X[1] + X[2]) / 3.0f, (Y[0] + Y[1] + Y[2]) / 3.0f, ICOL, 1);
    GMFPLC(3, X, Y, 0);
}

void PLOTSER(int32_t IFLAG, float X1, float Y1, float X2, float Y2, int32_t N, float W, float H) {
    const int32_t m = std::min(N, 10);
    if (m <= 0) return;
    const float L = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
    PLOTARR(X1, Y1, X2, Y2, 11);
    const float xmin = std::min(X1, X2), ymin = std::min(Y1, Y2);
    const float s = 0.95f * L / float(m);
    // Tanks s apart, centred on the middle of the line.
    const float p0 = 0.5f * L * (1.0f - 0.95f * float(m + 1) / float(m));
    for (int32_t i = 1; i <= m; ++i) {
        const float p = p0 + float(i) * s;
        if (X1 != X2) {
            tank(xmin + p, Y1, W, H);
            if (i > 1 && IFLAG == 1)
                PLOTARR(xmin + p - W, Y2 + H / 2.0f, xmin + p - s + W, Y2 + H / 2.0f, 11);
        } else if (Y1 != Y2) {
            tank(X1, ymin + p, W, H);
        }
    }
    if (N > 10) count_box(xmin, Y1, s, 1.5f * H, N);
}

void PLOTSTG(int32_t IFLAG, float X1, float Y1, float X2, float Y2, int32_t N, float W, float H,
             float F) {
    const int32_t m = std::min(N, 10);
    const float f = std::max(F, 0.25f);
    if (m <= 0) return;
    const float g = 0.3f * H;
    const float hb = (H - g) * f; // stagnant tank below
    const float ht = H - g - hb;  // flowing tank above
    const float L = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
    PLOTARR(X1, Y1, X2, Y2, 11);
    const float xmin = std::min(X1, X2);
    const float s = 0.9f * L / float(m);
    const float x0 = xmin + 0.5f * L * (1.0f - 0.9f * float(m + 1) / float(m));
    const float wa = 0.7f * W;
    for (int32_t i = 1; i <= m; ++i) {
        const float xc = x0 + float(i) * s;
        tank(xc, Y1, W, ht);
        if (i > 1 && IFLAG == 1) PLOTARR(xc - W, Y2 + ht / 2.0f, xc - s + W, Y2 + ht / 2.0f, 11);
        tank(xc, Y1 - H, W, -hb);
        PLOTARR(xc - wa, Y1 - ht, xc - wa, Y1 - ht - g, 11);
        PLOTARR(xc + wa, Y1 - ht - g, xc + wa, Y1 - ht, 11);
    }
    if (N > 10) count_box(xmin, Y1, s, 2.0f * H, N);
}

void PLOTDET(float X, float Y, int32_t NUM, int32_t ITYPE) {
    GMFREC(X - 1.2f, X + 1.2f, Y - 2.5f, Y + 2.5f, 13);
    GMFILL(X, Y, 12, 13);
    GMFREC(X - 1.2f, X + 1.2f, Y - 2.5f, Y + 2.5f, 0);
    GMFTEXT(X - 0.8f, Y + 2.0f, 15, 1, std::string(1, char(48 + NUM)));
    PLOTARR(X, Y - 2.5f, X, Y - 6.5f, 12);
    if (ITYPE <= 0) return;
    GMFREC(X - 6.0f, X + 3.0f, Y - 22.0f, Y - 10.0f, 0);
    PLOTARR(X - 4.5f, Y - 20.0f, X + 3.0f, Y - 20.0f, 14);
    PLOTARR(X - 4.5f, Y - 20.0f, X - 4.5f, Y - 10.0f, 14);
    struct Curve {
        float ya, yb, xt;
        const char* caption;
    };
    static const Curve curves[3] = {{-20.0f, -15.0f, -2.0f, "cY"},
                                    {-17.0f, -17.0f, -2.5f, "Y+b"},
                                    {-18.0f, -15.0f, -3.0f, "cY+b"}};
    if (ITYPE > 3) return;
    const Curve& c = curves[ITYPE - 1];
    GMFLINE(X - 4.5f, Y + c.ya, X + 2.0f, Y + c.yb, 12);
    GMFTEXT(X + c.xt, Y - 10.0f, 12, int32_t(std::char_traits<char>::length(c.caption)), c.caption);
}

void PLOTPF(float X1, float Y1, float X2, float Y2) {
    PLOTARR(X1, Y1, X2, Y2, 11);
    const float xc = (X1 + X2) / 2.0f, yc = (Y1 + Y2) / 2.0f;
    // Along the connection the tube covers 0.2 to 0.7 of the way.
    const float xa = xc - 0.3f * (X2 - X1), xb = xc + 0.2f * (X2 - X1);
    GMFREC(xa, xb, yc - 3.0f, yc + 3.0f, 12);
    GMFILL(xc, yc, 11, 12);
    GMFREC(xa, xb, yc - 3.0f, yc + 3.0f, 0);
}

} // namespace korvid::graphics
