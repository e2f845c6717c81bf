// Paths of fluid particles through the computed 2D velocity field, traced and drawn.
#include "graphics/streamlines.hpp"
#include "core/unit_numbers.hpp"

#include "core/dof_kinds.hpp"
#include "core/model_area.hpp"
#include "felib/box_values.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/primitives.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::graphics {

namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

constexpr int32_t kInitialSet = 3;
using core::units::kConsole;
using core::units::kModelWindow;

// Velocity at a point of the plane; the element holding it (0 or less: none).
int32_t velocity(float x, float y, float& vx, float& vy) {
    int32_t ie = 0, ie2 = 0;
    felib::DOFINT(kVX, kInitialSet, x, y, 0.0f, ie, vx);
    felib::DOFINT(kVY, kInitialSet, x, y, 0.0f, ie2, vy);
    return ie;
}

} // namespace

void STREAM(float X0, float Y0, int32_t& NPATH, float DT) {
    // The path lives in work arrays of 40,000 points.
    NPATH = std::clamp<int32_t>(NPATH, 1, WPX.size);
    WPX(1) = X0;
    WPY(1) = Y0;
    float vx = 0, vy = 0;
    for (int32_t i = 2; i <= NPATH; ++i) {
        if (velocity(WPX(i - 1), WPY(i - 1), vx, vy) <= 0) {
            NPATH = i - 1;
            break;
        }
        V4(i - 1) = std::sqrt(vx * vx + vy * vy);
        WPX(i) = WPX(i - 1) + vx * DT;
        WPY(i) = WPY(i - 1) + vy * DT;
    }
    // Outside the mesh the interpolation gives 0, so the last point's speed is 0 there.
    velocity(WPX(NPATH), WPY(NPATH), vx, vy);
    V4(NPATH) = std::sqrt(vx * vx + vy * vy);
}

void PSTREAM(float X0, float Y0, int32_t& NPATH, float DT, float VMIN, float VMAX, int32_t IC1,
             int32_t IC2, int32_t IPRINT) {
    STREAM(X0, Y0, NPATH, DT);
    float LEN = 0;
    if (NPATH <= 1 || DT <= 0) {
        (void)fio::write_line(kConsole, " Trajectory out of region");
    } else {
        ws::set_active(kModelWindow);
        for (int32_t k = 1; k < NPATH; ++k) {
            const float X[2] = {WPX(k), WPX(k + 1)}, Y[2] = {WPY(k), WPY(k + 1)};
            const int32_t IC[2] = {colour_value(V4(k), VMIN, VMAX, IC1, IC2),
                                   colour_value(V4(k + 1), VMIN, VMAX, IC1, IC2)};
            GMFLINEC(X, Y, IC);
            const float dx = X[1] - X[0], dy = Y[1] - Y[0];
            LEN += std::sqrt(dx * dx + dy * dy);
        }
        if (IPRINT != 0)
            (void)fio::write_fmt(kConsole,
                                 "(' Length of path=',1PE9.2,'[m], Mean velocity=',E9.2,'[m/s].')",
                                 LEN, LEN / (float(NPATH) * DT));
    }
    ws::set_active(kModelWindow);
    ws::set_focus(kModelWindow);
}

} // namespace korvid::graphics
