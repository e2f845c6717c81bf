// Coordinate transforms of the 3D view, segment and axis frames, and small geometric routines.
#include "felib/transforms.hpp"
#include "core/unit_numbers.hpp"

#include "core/element_groups.hpp"
#include "core/group_columns.hpp"
#include "platform/fio/units.hpp"

#include <cmath>

namespace korvid::felib {

using namespace core;

namespace {

using core::units::kListing;

// Foot parameter of the point on the line P1 + T (P2 - P1); 0 when the points coincide.
float foot_parameter(float DX, float DY, float DZ, float PX, float PY, float PZ) {
    const float dd = DX * DX + DY * DY + DZ * DZ;
    // With T = 0 the callers fall back on P1 instead of dividing by zero. T is not limited to
    // 0..1, so the foot may lie beyond either point. For D = (2, 0, 0) and P = (1, 5, 0), T = 2/4
    // = 0.5.
    if (dd == 0.0f) return 0.0f;
    return (DX * PX + DY * PY + DZ * PZ) / dd;
}

} // namespace

void ROT(float X, float Y, float Z, float& XS, float& YS, float& ZS) {
    const int32_t mode = VIEWMODE;
    if (mode == 0) {
        const float ca = VIEWCS(1), cb = VIEWCS(2), cg = VIEWCS(3);
        const float sa = VIEWCS(4), sb = VIEWCS(5), sg = VIEWCS(6);
        // Three plane rotations in a fixed order: (Y, Z) to (U, V), (X, V) to (W, ZS), then (W, U)
        // to (XS, YS). With cosines 1 and sines 0 the point comes back unchanged.
        const float U = ca * Y + sa * Z;
        const float V = ca * Z - sa * Y;
        const float W = cb * X - sb * V;
        ZS = sb * X + cb * V;
        XS = cg * W + sg * U;
        YS = cg * U - sg * W;
    } else if (mode == 1) {
        const float ex = XEYE, ey = YEYE, ez = ZEYE, c1 = EYECZ, c2 = EYECX;
        // Distance from the point to the eye along the view direction (c2, 0, c1), which has no y
        // part.
        float Q = (ez - Z) * c1 + (ex - X) * c2;
        if (Q == 0.0f) {
            (void)fio::write_line(kListing, " Wrong eye coordinates");
            // Any value but 0 lets the projection below go on after the message.
            Q = 1.0f;
        }
        // T carries the ray from the eye through the point to the picture plane through the
        // origin. Eye (0, 0, 10), c1 = 1, c2 = 0 and point (1, 2, 5) give Q = 5, T = 2, so XS = 2
        // and YS = 4.
        const float T = (ex * c2 + ez * c1) / Q;
        const float px = ex + T * (X - ex), py = ey + T * (Y - ey), pz = ez + T * (Z - ez);
        XS = px * c1 - pz * c2;
        YS = py;
    }
}

void TKEZXYZ(int32_t K, const float* XA, const float* YA, const float* ZA, float A, float B,
             float C, float& X, float& Y, float& Z) {
    float DX = XA[1] - XA[0], DY = YA[1] - YA[0], DZ = ZA[1] - ZA[0];
    const float L = std::sqrt(DX * DX + DY * DY + DZ * DZ);
    if (L == 0.0f) {
        X = XA[0], Y = YA[0], Z = ZA[0];
        return;
    }
    if (K == 4) {
        // A segment along the reference axis has no direction across it, and RQ would be 0. The
        // small nudge picks one; its square, 1.0E-20, still fits a float. L was taken before and
        // is not affected.
        if (DY == 0.0f && DZ == 0.0f) DY = 1.0E-10f;
        const float RQ = std::sqrt(DY * DY + DZ * DZ);
        X = DX * A / L + RQ * C / L;
        Y = DY * A / L - DZ * B / RQ - DX * DY * C / (L * RQ);
        Z = DZ * A / L + DY * B / RQ - DX * DZ * C / (L * RQ);
    } else if (K == 3) {
        if (DX == 0.0f && DZ == 0.0f) DX = 1.0E-10f;
        const float RQ = std::sqrt(DX * DX + DZ * DZ);
        X = DX * A / L - DZ * B / RQ - DX * DY * C / (L * RQ);
        Y = DY * A / L + RQ * C / L;
        Z = DZ * A / L + DX * B / RQ - DZ * DY * C / (L * RQ);
    } else {
        if (DX == 0.0f && DY == 0.0f) DX = 1.0E-10f;
        const float RQ = std::sqrt(DX * DX + DY * DY);
        // A runs along the segment, B along the horizontal (-DY, DX, 0) and C along the upward
        // perpendicular. For a segment from the origin to (2, 0, 0), local (1, 3, 4) gives the
        // point (1, 3, 4).
        X = DX * A / L - DY * B / RQ - DZ * DX * C / (L * RQ);
        Y = DY * A / L + DX * B / RQ - DZ * DY * C / (L * RQ);
        Z = DZ * A / L + RQ * C / L;
    }
    // P1 is added after X, Y, Z are written, so they must not refer to the entries of XA, YA, ZA.
    X = X + XA[0];
    Y = Y + YA[0];
    Z = Z + ZA[0];
}

void TRZFXYZ(const float* XA, const float* YA, const float* ZA, float R, float H, float PHI,
             float& X, float& Y, float& Z) {
    const float RC = R * std::cos(PHI), RS = R * std::sin(PHI);
    const float dx = XA[1] - XA[0], dy = YA[1] - YA[0], dz = ZA[1] - ZA[0];
    const float LEN = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (LEN == 0.0f) {
        X = XA[0], Y = YA[0], Z = ZA[0];
        return;
    }
    const float C = (YA[0] - YA[1]) / LEN;
    // Rounding can put a cosine a hair above 1; the sine is then 0, not a NaN.
    float S = std::sqrt(std::fmax(0.0f, 1 - C * C));
    // S takes the sign of the axis's x direction, because SZ below is a positive root and cannot
    // carry it.
    if (XA[0] < XA[1]) S = -S;
    if (S == 0.0f) {
        // The axis along y: the general frame's rotation about y is undefined, any will do for
        // the radius, but the axial coordinate keeps its sense (C is +1 or -1).
        X = XA[0] + RS;
        Y = YA[0] + H * C;
        Z = ZA[0] + RC;
        return;
    }
    // S is not 0 from here on. For P1 at the origin and P2 at (2, 0, 0), C = 0, S = -1, CZ = 0 and
    // SZ = 1, so H = 3 with R = 0 gives x = -3.
    const float CZ = -(ZA[1] - ZA[0]) / (LEN * S);
    const float SZ = std::sqrt(std::fmax(0.0f, 1 - CZ * CZ));
    X = XA[0] + (H * S - RS * C) * SZ - RC * CZ;
    Y = YA[0] + H * C + RS * S;
    Z = ZA[0] + (H * S - RS * C) * CZ + RC * SZ;
}

void TXYZRZ(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X, float Y, float Z,
            float& R, float& Z0) {
    const float DX = X2 - X1, DY = Y2 - Y1, DZ = Z2 - Z1;
    const float T = foot_parameter(DX, DY, DZ, X - X1, Y - Y1, Z - Z1);
    const float FX = X1 + T * DX, FY = Y1 + T * DY, FZ = Z1 + T * DZ;
    R = std::sqrt((X - FX) * (X - FX) + (Y - FY) * (Y - FY) + (Z - FZ) * (Z - FZ));
    Z0 = std::sqrt((FX - X1) * (FX - X1) + (FY - Y1) * (FY - Y1) + (FZ - Z1) * (FZ - Z1));
}

void DIST(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X, float Y, float Z,
          float& D) {
    float Z0;
    TXYZRZ(X1, Y1, Z1, X2, Y2, Z2, X, Y, Z, D, Z0);
}

void SIDESIGN(float X1, float Y1, float X2, float Y2, float X, float Y, float& S) {
    // Twice the area of the triangle 1, 2, point: line (0, 0) to (2, 0) and point (1, 3) give 6.
    S = (X2 - X1) * (Y - Y1) - (Y2 - Y1) * (X - X1);
}

void RECTAB(float DH, float AREA, float& A, float& B) {
    const float S = std::fabs(AREA);
    if (DH > 0.0f && DH * DH <= S) {
        // The sides have product S and sum 2S/DH. The larger root is formed by addition and the
        // other by division, which avoids subtracting nearly equal numbers. S = 12 and DH = 3 give
        // u = 0.5 and sides 6 and 2; DH * DH = S gives a square.
        const float u = std::sqrt(1 - DH * DH / S);
        if (AREA > 0.0f) {
            B = (1 + u) * S / DH;
            A = S / B;
        } else {
            A = (1 + u) * S / DH;
            B = S / A;
        }
        return;
    }
    (void)fio::write_fmt(kListing, "(' ! AREA=',E9.2,'< (D=',E9.2,')^2')", AREA, DH);
}

float RADEL(int32_t KIND, float LEN, int32_t IRC) {
    if (IRC < 1 || IRC > kMaxRcGroups) return 0.0f;
    if (KIND >= 1 && KIND <= 6) return RCTAB(IRC, kRcDD) * 0.5f;
    // Solves VOL = pi r^2 LEN, ignoring the sign; LEN must not be 0 for these two kinds.
    if (KIND == 7 || KIND == 8) return std::sqrt(std::fabs(RCTAB(IRC, kRcVOL) / LEN) / 3.1415927f);
    return 0.0f;
}

} // namespace korvid::felib
