// Model functions of the two-variable regression, their bases and start values.
#include "analysis-programs/zobrin2/models2.hpp"

#include "analysis-programs/regression/least_squares.hpp"
#include "analysis-programs/regression/model_math.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace korvid::analysis {

ModelBlock2Data ModelBlock2;

namespace {

constexpr std::string_view kLabels[] = {
    " Y= A1+A2.x1+A3.x2                               ",
    " Y= A1+A2.x1+A3.x2+A4.x1.x2                      ",
    " Y= A1+A2.x1+A3.x2+A4.x1.x2+A5.x1^2+A6.x2^2      ",
    " Y= A1+(A2+A3.x1+A4.x2).EXP(A5.x1+A6.x2)         ",
    " Y= A1.x1^A2.x2^A3                               ",
    " Y= A1+A2.x1^A3.x2^A4                            ",
    " Y= A1+A2.x1^A3.x2^A4/(1+A5.x1^A6.x2^A7)         ",
    " Y= A1*EXP(-A2*x1)*x2^A3                         ",
    " Y= A1+A2*EXP(-A3*X1)*X2^A4                      ",
    " Y= A1*EPX(-((X1-A2)/A3)^2-((X2-A4)/A5)^2)       ",
    " Y= A1+A2*EPX(-((X1-A3)/A4)^2-((X2-A5)/A6)^2)    ",
    " Y=(A1+A2*X1)X2(1-X2)^(A4+A5*X2+A6*X1)+A3(1-X2)  ",
};
static_assert([] {
    for (std::string_view l : kLabels)
        if (l.size() != 49) return false;
    return true;
}());

void limit3(float& p) { limit(p, -3.0f, 3.0f); }
float floor10(float v) { return v < 1.0e-10f ? 1.0e-10f : v; }
// A Gaussian width: 1 in place of a width that is practically 0.
float width(float w) { return std::fabs(w) <= 1.0e-10f ? 1.0f : w; }

// Unweighted fit w = c1 + c2 r1 + c3 r2 over the points that `take` accepts. A singular
// system (fewer than three usable points, or regressors without spread) gives the neutral
// start c = (0, 1, 1).
template <class Take> void plane_fit(const Summary2& d, Take take, float c[3]) {
    float m[9] = {}, rhs[3] = {};
    for (int32_t i = 0; i < d.n; ++i) {
        float r1 = 0, r2 = 0, w = 0;
        if (!take(i, r1, r2, w)) continue;
        const float row[3] = {1.0f, r1, r2};
        for (int32_t j = 0; j < 3; ++j) {
            for (int32_t k = 0; k < 3; ++k) m[j + 3 * k] += row[j] * row[k];
            rhs[j] += w * row[j];
        }
    }
    int32_t ierr = 0;
    GAUSSJ(m, 3, 3, rhs, 1, 1, ierr);
    if (ierr != 0 || !std::isfinite(rhs[0] + rhs[1] + rhs[2])) {
        c[0] = 0.0f, c[1] = 1.0f, c[2] = 1.0f;
        return;
    }
    c[0] = rhs[0], c[1] = rhs[1], c[2] = rhs[2];
}

// The power fit of ln z over ln x1 and ln x2, z given per point.
template <class Z> void power_fit(const Summary2& d, Z z, float c[3]) {
    plane_fit(
        d,
        [&](int32_t i, float& r1, float& r2, float& w) {
            const float zi = z(i);
            if (!(d.x1[i] > 0.0f && d.x2[i] > 0.0f && zi > 0.0f)) return false;
            r1 = std::log(d.x1[i]), r2 = std::log(d.x2[i]), w = std::log(zi);
            return true;
        },
        c);
}

// The plane fit of y over x1 and x2, whose constant gives models 6 and 7 a start for A1.
float plane_start(const Summary2& d) {
    float c[3];
    plane_fit(
        d,
        [&](int32_t i, float& r1, float& r2, float& w) {
            r1 = d.x1[i], r2 = d.x2[i], w = d.y[i];
            return true;
        },
        c);
    const float a1 = 0.2f * c[0];
    (void)fio::write_list(fio::kConsole, " LINEARNI ODHAD A1=", a1);
    return a1;
}

} // namespace

std::string_view model2_label(int32_t m) {
    return m >= 1 && m <= kTwoVariableModels ? kLabels[m - 1] : std::string_view();
}

void FUN2(float x1, float x2, float* a, float& y, float* dyda, int32_t) {
    const OneBased<float> A{a};    // A[k] = A(k)
    const OneBased<float> D{dyda}; // D[k] = DYDA(k)
    D[1] = 1.0f;
    const float u1 = floor10(x1), u2 = floor10(x2);
    switch (ModelBlock2.model) {
    case 1:
    case 2:
    case 3:
        y = A[1] + A[2] * x1 + A[3] * x2;
        D[2] = x1;
        D[3] = x2;
        if (ModelBlock2.model >= 2) {
            y += A[4] * x1 * x2;
            D[4] = x1 * x2;
        }
        if (ModelBlock2.model == 3) {
            y += A[5] * sq(x1) + A[6] * sq(x2);
            D[5] = sq(x1);
            D[6] = sq(x2);
        }
        break;
    case 4: {
        const float e = std::exp(A[5] * x1 + A[6] * x2), b = A[2] + A[3] * x1 + A[4] * x2;
        y = A[1] + b * e;
        D[2] = e;
        D[3] = e * x1;
        D[4] = e * x2;
        D[5] = b * e * x1;
        D[6] = b * e * x2;
        break;
    }
    case 5: {
        const float p = std::pow(u1, A[2]) * std::pow(u2, A[3]);
        y = A[1] * p;
        D[1] = p;
        D[2] = A[1] * p * std::log(u1);
        D[3] = A[1] * p * std::log(u2);
        break;
    }
    case 6: {
        const float p = std::pow(u1, A[3]) * std::pow(u2, A[4]);
        y = A[1] + A[2] * p;
        D[2] = p;
        D[3] = A[2] * p * std::log(u1);
        D[4] = A[2] * p * std::log(u2);
        break;
    }
    case 7: {
        limit3(A[3]), limit3(A[4]), limit3(A[6]), limit3(A[7]);
        const float p12 = std::pow(u1, A[3]) * std::pow(u2, A[4]);
        const float p34 = std::pow(u1, A[6]) * std::pow(u2, A[7]);
        float den = 1.0f + A[5] * p34;
        // The model has a pole there; a tiny denominator gives a huge residual, and the
        // fit steps away from it.
        if (den == 0.0f) den = 1.0e-10f;
        const float f = A[2] * p12 / den;
        y = A[1] + f;
        D[2] = p12 / den;
        D[3] = f * std::log(u1);
        D[4] = f * std::log(u2);
        D[5] = -f * p34 / den;
        D[6] = -f * A[5] * p34 * std::log(u1) / den;
        D[7] = -f * A[5] * p34 * std::log(u2) / den;
        break;
    }
    case 8: {
        limit3(A[3]);
        const float g = std::exp(-A[2] * x1) * std::pow(u2, A[3]);
        y = A[1] * g;
        D[1] = g;
        D[2] = -x1 * y;
        D[3] = y * std::log(u2);
        break;
    }
    case 9: {
        limit3(A[4]);
        const float g = std::exp(-A[3] * x1) * std::pow(u2, A[4]);
        y = A[1] + A[2] * g;
        D[2] = g;
        D[3] = -x1 * A[2] * g;
        D[4] = A[2] * g * std::log(u2);
        break;
    }
    case 10: {
        const float s = width(A[3]), t = width(A[5]);
        const float q1 = std::min(sq((x1 - A[2]) / s), 20.0f);
        const float q2 = std::min(sq((x2 - A[4]) / t), 20.0f);
        const float e = std::exp(-(q1 + q2));
        y = A[1] * e;
        D[1] = e;
        D[2] = 2.0f * y * (x1 - A[2]) / sq(s);
        D[3] = 2.0f * y * sq(x1 - A[2]) / cube(s);
        D[4] = 2.0f * y * (x2 - A[4]) / sq(t);
        D[5] = 2.0f * y * sq(x2 - A[4]) / cube(t);
        break;
    }
    case 11: {
        const float s = width(A[4]), t = width(A[6]);
        const float q1 = std::min(sq((x1 - A[3]) / s), 20.0f);
        const float q2 = std::min(sq((x2 - A[5]) / t), 20.0f);
        const float e = std::exp(-(q1 + q2)), g = A[2] * e;
        y = A[1] + g;
        D[2] = e;
        D[3] = 2.0f * g * (x1 - A[3]) / sq(s);
        D[4] = 2.0f * g * sq(x1 - A[3]) / cube(s);
        D[5] = 2.0f * g * (x2 - A[5]) / sq(t);
        D[6] = 2.0f * g * sq(x2 - A[5]) / cube(t);
        break;
    }
    case 12: {
        float b = 1.0f - x2;
        if (b > 1.0f) b = 1.0f;
        if (b < 1.0e-10f) b = 1.0e-10f;
        const float e = A[4] + A[5] * x2 + A[6] * x1;
        const float g = x2 * std::pow(b, e), h = A[1] + A[2] * x1;
        y = h * g + A[3] * b;
        D[1] = g;
        D[2] = g * x1;
        D[3] = b;
        D[4] = h * g * std::log(b);
        D[5] = h * g * std::log(b) * x2;
        D[6] = h * g * std::log(b) * x1;
        break;
    }
    default:
        break;
    }
}

void FUNLIN2(float x1, float x2, float* p, int32_t) {
    const OneBased<const float> A{ModelBlock2.A}; // A[k] = A(k), as they stand
    const OneBased<float> P{p};                   // P[k] = p(k)
    P[1] = 1.0f;
    // Where a power term is not defined (a base of 0 or below) it contributes 0 to the start
    // fit, as the model's own floors give for positive exponents.
    const bool both_positive = x1 > 0.0f && x2 > 0.0f;
    switch (ModelBlock2.model) {
    case 1:
    case 2:
    case 3:
        P[2] = x1;
        P[3] = x2;
        if (ModelBlock2.model >= 2) P[4] = x1 * x2;
        if (ModelBlock2.model == 3) P[5] = sq(x1), P[6] = sq(x2);
        break;
    case 4: {
        const float e = std::exp(A[5] * x1 + A[6] * x2);
        P[2] = e;
        P[3] = e * x1;
        P[4] = e * x2;
        break;
    }
    case 5:
        if (both_positive) P[1] = std::pow(x1, A[2]) * std::pow(x2, A[3]);
        break;
    case 6:
        P[2] = both_positive ? std::pow(x1, A[3]) * std::pow(x2, A[4]) : 0.0f;
        break;
    case 7:
        P[2] = both_positive ? std::pow(x1, A[3]) * std::pow(x2, A[4]) /
                                   (1.0f + A[5] * std::pow(x1, A[6]) * std::pow(x2, A[7]))
                             : 0.0f;
        break;
    case 8:
        if (x2 > 0.0f) P[1] = std::exp(-A[2] * x1) * std::pow(x2, A[3]);
        break;
    case 9:
        P[2] = x2 > 0.0f ? std::exp(-A[3] * x1) * std::pow(x2, A[4]) : 0.0f;
        break;
    case 10:
        P[1] = std::exp(-sq((x1 - A[2]) / A[3]) - sq((x2 - A[4]) / A[5]));
        break;
    case 11:
        P[2] = std::exp(-sq((x1 - A[3]) / A[4]) - sq((x2 - A[5]) / A[6]));
        break;
    case 12: {
        const float b = 1.0f - x2;
        const float g = b > 0.0f ? x2 * std::pow(b, A[4] + A[5] * x2 + A[6] * x1) : 0.0f;
        P[1] = g;
        P[2] = g * x1;
        P[3] = b;
        break;
    }
    default:
        break;
    }
}

void start_model2(int32_t m, const Summary2& d, float* a, ModelStart2& s) {
    const OneBased<float> A{a}; // A[k] = A(k)
    static constexpr int32_t kSizes[kTwoVariableModels][3] = {
        {3, 3, 1}, {4, 4, 1}, {6, 6, 1}, {6, 4, 1}, {3, 1, 1}, {4, 2, 1},
        {7, 2, 1}, {3, 1, 1}, {4, 2, 8}, {5, 1, 9}, {6, 2, 9}, {6, 3, 6}};
    if (m < 1 || m > kTwoVariableModels) {
        s.ma = s.nlin = 0, s.nstart = 1;
        return;
    }
    s.ma = kSizes[m - 1][0], s.nlin = kSizes[m - 1][1], s.nstart = kSizes[m - 1][2];
    auto variants = [&s](int32_t k, std::initializer_list<float> values) {
        int32_t j = 0;
        for (float v : values) s.as[j++][k - 1] = v;
    };
    float c[3];
    switch (m) {
    case 4:
        A[5] = 1.0f / std::max(d.x1at, 1.0e-6f);
        A[6] = 1.0f / std::max(d.x2at, 1.0e-6f);
        break;
    case 5:
        power_fit(
            d, [&](int32_t i) { return d.y[i]; }, c);
        A[2] = c[1], A[3] = c[2];
        break;
    case 6:
        A[1] = plane_start(d);
        power_fit(
            d, [&](int32_t i) { return d.y[i] - A[1]; }, c);
        A[3] = c[1], A[4] = c[2];
        break;
    case 7:
        A[1] = plane_start(d);
        A[6] = 0.2f, A[7] = 0.2f;
        A[5] = 1.0e-6f / (std::pow(d.x1max, A[6]) * std::pow(d.x2max, A[7]));
        power_fit(
            d,
            [&](int32_t i) {
                return (d.y[i] - A[1]) *
                       (1.0f + A[5] * std::pow(d.x1[i], A[6]) * std::pow(d.x2[i], A[7]));
            },
            c);
        A[3] = c[1], A[4] = c[2];
        break;
    case 8:
        plane_fit(
            d,
            [&](int32_t i, float& r1, float& r2, float& w) {
                if (!(d.x2[i] > 0.0f && d.y[i] > 0.0f)) return false;
                r1 = -d.x1[i], r2 = std::log(d.x2[i]), w = std::log(d.y[i]);
                return true;
            },
            c);
        A[1] = std::exp(c[0]), A[2] = c[1], A[3] = c[2];
        break;
    case 9: {
        const float x1 = std::max(d.x1max, 1.0e-6f);
        variants(3, {2 / x1, 2 / x1, 2 / x1, 2 / x1, 3 / x1, 4 / x1, 4 / x1, 4 / x1});
        variants(4, {0.3f, 0.5f, 1.0f, 2.0f, 2.0f, 0.5f, 1.0f, 2.0f});
        break;
    }
    case 10:
    case 11: {
        // Centres at 10, 50 and 70 % of the way from the largest to the smallest value,
        // widths a tenth, three tenths and seven tenths of the spread.
        static constexpr float f[9] = {0.1f, 0.5f, 0.7f, 0.1f, 0.5f, 0.7f, 0.1f, 0.5f, 0.7f};
        static constexpr float g[9] = {0.1f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 0.7f, 0.7f, 0.7f};
        const int32_t k = m == 10 ? 2 : 3; // the first centre parameter
        for (int32_t j = 0; j < 9; ++j) {
            s.as[j][k - 1] = (1.0f - f[j]) * d.x1max + f[j] * d.x1min;
            s.as[j][k] = (d.x1max - d.x1min) / g[j];
            s.as[j][k + 1] = (1.0f - f[j]) * d.x2max + f[j] * d.x2min;
            s.as[j][k + 2] = (d.x2max - d.x2min) / g[j];
        }
        break;
    }
    case 12: {
        const float a6 = d.x1max != 0.0f ? 0.1f / d.x1max : 0.0f;
        variants(4, {0.5f, 0.5f, 1.0f, 1.0f, 2.0f, 2.0f});
        variants(5, {2.0f, 3.0f, 2.0f, 3.0f, 2.0f, 3.0f});
        variants(6, {a6, a6, a6, a6, a6, a6});
        break;
    }
    default:
        break; // models 1 to 3: every parameter comes from the linear fit
    }
}

} // namespace korvid::analysis
