// Analog dial indicators drawn at a world point of the current set-up.
#include "graphics/dials.hpp"

#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"

#include <cmath>

namespace korvid::graphics {

void dial_points(float X0, float Y0, float F, int32_t ISIZE, float* X, float* Y) {
    const float R = float(ISIZE + 1) * 0.01f;
    // Point at angle a (clockwise from twelve o'clock) and radius rho, in window fractions.
    auto at = [&](int i, float rho, float a) {
        X[i - 1] = rho * std::sin(a);
        Y[i - 1] = rho * std::cos(a);
    };
    for (int i = 1; i <= 58; ++i) at(i, R, float(i - 1) * 3.141f / 29.0f);
    X[58] = X[0];
    Y[58] = Y[0];
    X[59] = Y[59] = 0.0f;
    const float A = F * 6.282f;
    at(63, R * 0.8f, A - 0.1f);
    at(64, R, A);
    at(65, R * 0.8f, A + 0.1f);
    at(66, R * 0.9f, A);
    X[66] = X[62];
    Y[66] = Y[62];
    at(61, R, A);
    at(62, R / 2.0f, A / 2.0f);
    const GraphicsState& g = gstate();
    const float sx = float(g.FXMAX - g.FXMIN), sy = float(g.FYMAX - g.FYMIN) * 1.2f;
    for (int i = 0; i < 67; ++i) {
        X[i] = X0 + sx * X[i];
        Y[i] = Y0 + sy * Y[i];
    }
}

void GFND(float X0, float Y0, float F, int32_t ISIZE) {
    float X[67], Y[67];
    dial_points(X0, Y0, F, ISIZE, X, Y);
    GMFPL(59, X, Y, 8);
    GMFILL(X0, Y0, 15, 8);
    GMFPL(61, X, Y, 0);
    if (F * 6.282f / 2.0f > 0.05f) GMFILL(X[61], Y[61], 11, 0);
    GMFMRK(X0, Y0, 56);
    GMFPL(5, X + 62, Y + 62, 12);
}

} // namespace korvid::graphics
