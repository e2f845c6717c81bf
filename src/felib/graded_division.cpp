// Graded division of one interval of a local coordinate into N parts.
#include "felib/graded_division.hpp"

#include <cmath>

namespace korvid::felib {

namespace {
// A real raised to an integer power by repeated squaring, as the compiler does for R**N.
float int_power(float r, int32_t n) {
    float result = 1.0f, base = r;
    for (int32_t e = n; e > 0; e >>= 1) {
        if (e & 1) result *= base;
        base *= base;
    }
    return result;
}
} // namespace

void KVDDIV(float A, float B, float* X, int32_t N, float Q) {
    if (N <= 0) return;
    if (N == 1) {
        X[0] = A, X[1] = B;
        return;
    }
    X[0] = A;
    if (Q > 0) {
        const float r = std::pow(Q, 1.0f / static_cast<float>(N - 1));
        float h =
            r == 1.0f ? (B - A) / static_cast<float>(N) : (B - A) * (1 - r) / (1 - int_power(r, N));
        for (int32_t i = 1; i <= N; ++i) {
            X[i] = X[i - 1] + h;
            h = h * r;
        }
        return;
    }
    if (N == 2) {
        X[1] = (A + B) / 2, X[2] = B;
        return;
    }
    const float s = std::fabs(Q);
    // t = -N(N-1)(N-2)/6, formed as the sum of squares less the integer terms.
    const int64_t n = N;
    float squares = 0;
    for (int32_t i = 1; i <= N; ++i) squares += static_cast<float>(i) * static_cast<float>(i);
    const float t = static_cast<float>(n * n - ((n + 1) * (n + 1) * n) / 2) + squares;
    const float D = static_cast<float>(n * (n - 2));
    const float h0 = (B - A) / (static_cast<float>(N) - 4 * t * (s - 1) / D);
    const float c = 4 * h0 * (s - 1) / D;
    for (int32_t i = 1; i <= N; ++i)
        X[i] = X[i - 1] + h0 + c * static_cast<float>(i - 1) * static_cast<float>(N - i);
}

void KVDDIV_closed(float A, float B, float* X, int32_t N, float Q) {
    KVDDIV(A, B, X, N, Q);
    if (N >= 1) X[N] = B;
}

} // namespace korvid::felib
