// Tension-test models of an incompressible plate: Fung, Holzapfel and Gent, with both stretches
// given or the transversal stretch solved for a uniaxial load. Single precision throughout.
#include "structural/tension_test.hpp"

#include "structural/console_line.hpp"

#include <cmath>

namespace korvid::structural {

namespace {

// The Fung plate with b1 on the axial and b2 on the transversal direction.
void fung_plate(float lam1, float lam2, float H, float Wa, float Wt, float C1, float C2, float b1,
                float b2, float B3, float& F1, float& F2, float& sig1, float& sig2, float& d11,
                float& d12, float& d21, float& d22) {
    const float X1 = lam1 * lam1, X2 = lam2 * lam2;
    const float e1 = X1 - 1.0f, e2 = X2 - 1.0f;
    const float Q = (b1 * e1 * e1 + b2 * e2 * e2 + 2.0f * B3 * e1 * e2) / 4.0f;
    const float e = std::exp(Q);
    const float T1 = b1 * e1 + B3 * e2;
    const float T2 = B3 * e1 + b2 * e2;
    sig1 = 2.0f * C1 * (X1 - 1.0f / (X1 * X2)) + C2 * X1 * T1 * e;
    sig2 = 2.0f * C1 * (X2 - 1.0f / (X1 * X2)) + C2 * X2 * T2 * e;
    F1 = sig1 * Wt * Wa / lam1;
    F2 = sig2 * H * Wt / lam2;
    d11 = C2 * lam1 * e * ((X1 * T1 + 2.0f) * T1 + 2.0f * b1 * X1) +
          4.0f * C1 * (lam1 + 1.0f / (X1 * X2 * lam1));
    d12 = C2 * lam2 * X1 * e * (T1 * T2 + 2.0f * B3) + 4.0f * C1 / (X1 * X2 * lam2);
    d21 = C2 * lam1 * X2 * e * (T1 * T2 + 2.0f * B3) + 4.0f * C1 / (X1 * X2 * lam1);
    d22 = C2 * lam2 * e * ((X2 * T2 + 2.0f) * T2 + 2.0f * b2 * X2) +
          4.0f * C1 * (lam2 + 1.0f / (X1 * X2 * lam2));
}

// Newton steps on lam2 until the transversal force is within 0.001 N, at most N + 1 of them.
void fung_uniaxial(float lam1, float& lam2, float H, float Wa, float Wt, float C1, float C2,
                   float b1, float b2, float B3, int32_t N, float& F1, float& F2, float& sig1,
                   float& sig2, float& d11, float& d12, float& d21, float& d22) {
    fung_plate(lam1, lam2, H, Wa, Wt, C1, C2, b1, b2, B3, F1, F2, sig1, sig2, d11, d12, d21, d22);
    for (int32_t count = 0; count <= N; ++count) {
        if (std::fabs(F2) <= 0.001f) break;
        lam2 = lam2 - sig2 / d22;
        fung_plate(lam1, lam2, H, Wa, Wt, C1, C2, b1, b2, B3, F1, F2, sig1, sig2, d11, d12, d21,
                   d22);
    }
}

using PlateForces = void (*)(const float&, const float&, const float&, const float&, const float&,
                             const float&, const float&, const float&, const float&, float&,
                             float&);

// Halving of the bracket [0.5, 5.0] of lam2, min(N, 20) times, without a tolerance test.
void bisect_uniaxial(PlateForces plate, float lam1, float& lam2, float H, float Wa, float Wt,
                     float p1, float p2, float p3, float p4, int32_t N, float& F1, float& F2) {
    float a = 0.5f, b = 5.0f, fa = 0.0f, fb = 0.0f;
    plate(lam1, a, H, Wa, Wt, p1, p2, p3, p4, F1, fa);
    plate(lam1, b, H, Wa, Wt, p1, p2, p3, p4, F1, fb);
    if (fa * fb >= 0.0f) {
        console_line(" No root for transversal stretch");
        return;
    }
    const int32_t n = N < 20 ? N : 20;
    for (int32_t i = 0; i < n; ++i) {
        const float m = (a + b) / 2.0f;
        lam2 = m;
        plate(lam1, m, H, Wa, Wt, p1, p2, p3, p4, F1, F2);
        if (fa * F2 < 0.0f) {
            b = m;
            fb = F2;
        } else {
            a = m;
            fa = F2;
        }
    }
}

} // namespace

void ELONEXF(const float& lam1, const float& lam2, const float& H, const float& Wa, const float& Wt,
             const float& C1, const float& C2, const float& B1, const float& B2, const float& B3,
             float& F1, float& F2, float& sig1, float& sig2, float& d11, float& d12, float& d21,
             float& d22) {
    fung_plate(lam1, lam2, H, Wa, Wt, C1, C2, B1, B2, B3, F1, F2, sig1, sig2, d11, d12, d21, d22);
}

void ELONEXFT(const float& lam1, const float& lam2, const float& H, const float& Wa,
              const float& Wt, const float& C1, const float& C2, const float& B1, const float& B2,
              const float& B3, float& F1, float& F2, float& sig1, float& sig2, float& d11,
              float& d12, float& d21, float& d22) {
    fung_plate(lam1, lam2, H, Wa, Wt, C1, C2, B2, B1, B3, F1, F2, sig1, sig2, d11, d12, d21, d22);
}

void ELONEXF1(const float& lam1, float& lam2, const float& H, const float& Wa, const float& Wt,
              const float& C1, const float& C2, const float& B1, const float& B2, const float& B3,
              const int32_t& N, float& F1, float& F2, float& sig1, float& sig2, float& d11,
              float& d12, float& d21, float& d22) {
    fung_uniaxial(lam1, lam2, H, Wa, Wt, C1, C2, B1, B2, B3, N, F1, F2, sig1, sig2, d11, d12, d21,
                  d22);
}

void ELONEXFT1(const float& lam1, float& lam2, const float& H, const float& Wa, const float& Wt,
               const float& C1, const float& C2, const float& B1, const float& B2, const float& B3,
               const int32_t& N, float& F1, float& F2, float& sig1, float& sig2, float& d11,
               float& d12, float& d21, float& d22) {
    fung_uniaxial(lam1, lam2, H, Wa, Wt, C1, C2, B2, B1, B3, N, F1, F2, sig1, sig2, d11, d12, d21,
                  d22);
}

void ELONEXH(const float& lam1, const float& lam2, const float& H, const float& Wa, const float& Wt,
             const float& C, const float& k1, const float& k2, const float& beta, float& F1,
             float& F2) {
    const float X1 = lam1 * lam1, X2 = lam2 * lam2;
    const float K = (1.0f - beta) * X1 + beta * X2 - 1.0f;
    const float e = std::exp(k2 * K * K);
    // Second Piola-Kirchhoff stresses.
    const float S1 =
        2.0f * C * (1.0f - 1.0f / (X1 * X1 * X2)) + 4.0f * k1 * k2 * K * (1.0f - beta) * e;
    const float S2 = 2.0f * C * (1.0f - 1.0f / (X1 * X2 * X2)) + 4.0f * k1 * k2 * K * beta * e;
    F1 = S1 * Wt * Wa * lam1;
    F2 = S2 * H * Wt * lam2;
}

void ELONEXH1(const float& lam1, float& lam2, const float& H, const float& Wa, const float& Wt,
              const float& C, const float& k1, const float& k2, const float& beta, const int32_t& N,
              float& F1, float& F2) {
    bisect_uniaxial(ELONEXH, lam1, lam2, H, Wa, Wt, C, k1, k2, beta, N, F1, F2);
}

void ELONEXG(const float& lam1, const float& lam2, const float& H, const float& Wa, const float& Wt,
             const float& C, const float& mu, const float& Jm, const float& beta, float& F1,
             float& F2) {
    const float X1 = lam1 * lam1, X2 = lam2 * lam2;
    const float K = (1.0f - beta) * X1 + beta * X2 - 1.0f;
    const float D = Jm * Jm - K * K;
    const float sig1 =
        2.0f * C * (X1 - 1.0f / (X1 * X2)) + 4.0f * mu * Jm * K * X1 * (1.0f - beta) / D;
    const float sig2 = 2.0f * C * (X2 - 1.0f / (X1 * X2)) + 4.0f * mu * Jm * K * X2 * beta / D;
    F1 = sig1 * Wt * Wa / lam1;
    F2 = sig2 * H * Wt / lam2;
}

void ELONEXG1(const float& lam1, float& lam2, const float& H, const float& Wa, const float& Wt,
              const float& C, const float& mu, const float& Jm, const float& beta, const int32_t& N,
              float& F1, float& F2) {
    bisect_uniaxial(ELONEXG, lam1, lam2, H, Wa, Wt, C, mu, Jm, beta, N, F1, F2);
}

} // namespace korvid::structural
