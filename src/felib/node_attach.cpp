// Moving the nodes near a geometric curve onto it.
#include "felib/node_attach.hpp"

#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"

namespace korvid::felib {

void ATTACH(int32_t ICR, float DMAX) {
    using namespace core;
    if (ICR < 1 || ICR > NCR() || ICR > kMaxCurves) return;
    const int32_t np = NCRP(ICR) == 3 ? 3 : 2;
    float P[3][3];
    for (int32_t k = 1; k <= np; ++k) {
        const int32_t p = core::ICR(k, ICR); // the curve table, not the argument
        if (p < 1 || p > kMaxPoints) return;
        P[k - 1][0] = XPT(p), P[k - 1][1] = YPT(p), P[k - 1][2] = ZPT(p);
    }
    // r(t) = P1 + A t + B t^2 through P1 (t = 0), P3 (t = 0.5) and P2 (t = 1).
    float A[3], B[3];
    for (int d = 0; d < 3; ++d) {
        if (np == 3) {
            A[d] = 4 * P[2][d] - 3 * P[0][d] - P[1][d];
            B[d] = 2 * P[0][d] + 2 * P[1][d] - 4 * P[2][d];
        } else {
            A[d] = P[1][d] - P[0][d], B[d] = 0;
        }
    }
    for (int32_t j = 1; j <= kMaxNodes; ++j) WPY(j) = 1.0E10f;
    const int32_t nd = ND() < kMaxNodes ? ND() : kMaxNodes;
    for (int32_t s = 1; s <= 49; ++s) {
        const float t = static_cast<float>(s) / 50;
        float r[3];
        for (int d = 0; d < 3; ++d) r[d] = P[0][d] + A[d] * t + B[d] * t * t;
        for (int32_t j = 1; j <= nd; ++j) {
            const float dx = XND(j) - r[0], dy = YND(j) - r[1], dz = ZND(j) - r[2];
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 < WPY(j)) WPY(j) = d2, WPX(j) = t;
        }
    }
    const float tol = words::TOL();
    for (int32_t j = 1; j <= nd; ++j) {
        if (!(tol * tol < WPY(j) && WPY(j) <= DMAX * DMAX)) continue;
        const float t = WPX(j);
        XND(j) = P[0][0] + A[0] * t + B[0] * t * t;
        YND(j) = P[0][1] + A[1] * t + B[1] * t * t;
        ZND(j) = P[0][2] + A[2] * t + B[2] * t * t;
        fio::write_fmt(units::kConsole, "(' Node ',I4,' attached')", j);
    }
}

} // namespace korvid::felib
