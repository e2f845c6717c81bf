// The detector plot: body, field of view and collimator cone of one detector, projected by the
// current 3D view.
#include "graphics/detector_plot.hpp"

#include "core/model_area.hpp"
#include "felib/transforms.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"

#include <cmath>

namespace korvid::graphics {

namespace {

// Draws one detector as four rings of points around its axis: face, back, field of view and
// geometric cone. DETPLO reads the detector's row of DETTAB, derives the ring radii, and for each
// angle converts local ring positions to model coordinates and projects them to the picture. The
// rings are collected during that loop and drawn after it, followed by the axis and its markers.
constexpr int kPoints = 20;
constexpr float kStep = 0.3141593f; // a twentieth of a turn

struct Projected {
    float x[kPoints + 1], y[kPoints + 1];
};

void project(float X, float Y, float Z, float& xs, float& ys) {
    float zs = 0.0f;
    felib::ROT(X, Y, Z, xs, ys, zs);
}

} // namespace

void DETPLO(int32_t ID, int32_t ICOL) {
    if (ID < 1 || ID > 10) return;
    using core::DETTAB;
    // Index 0 is the face and index 1 the back, so DX, DY, DZ point from back to face, the way the
    // detector looks.
    const float XA[2] = {DETTAB(ID, 1), DETTAB(ID, 4)};
    const float YA[2] = {DETTAB(ID, 2), DETTAB(ID, 5)};
    const float ZA[2] = {DETTAB(ID, 3), DETTAB(ID, 6)};
    const float R = DETTAB(ID, 7) / 2.0f;
    const float A = DETTAB(ID, 8) * 3.141f / 180.0f;
    const float DP = DETTAB(ID, 9);
    const float DX = XA[0] - XA[1], DY = YA[0] - YA[1], DZ = ZA[0] - ZA[1];
    const float L = std::sqrt(DX * DX + DY * DY + DZ * DZ);
    // L divides below; the negated test also rejects a radius that is not a number.
    if (L == 0.0f || !(R > 0.0f)) return;

    Projected face, back, field, geom;
    // The geometric cone follows the line from one back edge through the opposite face edge, which
    // widens by 2R over L: R 1, L 5 and DP 10 give 5.
    const float RFIELD = R + DP * std::tan(A), RGEOM = R + 2.0f * R * DP / L;
    float phi = 0.0f;
    for (int k = 0; k < kPoints; ++k) {
        float x, y, z;
        felib::TRZFXYZ(XA, YA, ZA, R, 0.0f, phi, x, y, z);
        project(x, y, z, face.x[k], face.y[k]);
        felib::TRZFXYZ(XA, YA, ZA, R, -L, phi, x, y, z);
        project(x, y, z, back.x[k], back.y[k]);
        GMFLINE(face.x[k], face.y[k], back.x[k], back.y[k], ICOL);
        felib::TRZFXYZ(XA, YA, ZA, RFIELD, DP, phi, x, y, z);
        project(x, y, z, field.x[k], field.y[k]);
        felib::TRZFXYZ(XA, YA, ZA, RGEOM, DP, phi, x, y, z);
        project(x, y, z, geom.x[k], geom.y[k]);
        phi = phi + kStep;
    }
    // Four of the twenty points, a quarter turn apart.
    for (int k : {0, 5, 10, 15}) GMFLINE(face.x[k], face.y[k], field.x[k], field.y[k], ICOL);
    GMFLINE(face.x[0], face.y[0], geom.x[0], geom.y[0], 13);
    GMFPLC(kPoints, face.x, face.y, ICOL);
    GMFPLC(kPoints, back.x, back.y, ICOL);
    GMFPLC(kPoints, field.x, field.y, ICOL);
    GMFPLC(kPoints, geom.x, geom.y, 13);

    float bx, by, fx, fy, ax, ay;
    project(XA[1], YA[1], ZA[1], bx, by);
    project(XA[0], YA[0], ZA[0], fx, fy);
    project(XA[0] + DX * DP / L, YA[0] + DY * DP / L, ZA[0] + DZ * DP / L, ax, ay);
    GMFMRK(bx, by, 37);
    GMFMRK(fx, fy, 37);
    GMFMRK(ax, ay, 37);
    const float AXX[2] = {fx, ax}, AXY[2] = {fy, ay};
    GMFARROW(0, AXX, AXY, 0.1f, 0);
    GMFPL(2, AXX, AXY, ICOL);
    curve_links().set_detector_colour(ICOL);
}

} // namespace korvid::graphics
