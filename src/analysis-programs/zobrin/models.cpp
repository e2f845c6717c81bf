// Model functions of the one-variable nonlinear regression, their bases and start values.
#include "analysis-programs/zobrin/models.hpp"

#include "analysis-programs/regression/model_math.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::analysis {

ModelBlock1Data ModelBlock1;

namespace {

constexpr std::string_view kTitles[] = {
    " NONLINEAR REGRESSION A1+A2*EXP(-A3*X)",
    " NONLINEAR REGRESSION A1+A2*EXP(-A4*X)+A3*EXP(-A5*X)",
    " NONLINEAR REGRESSION A1+A2*EXP(-((X-A3)/A4)**2)",
    " NONLINEAR REGRESSION (A1+A2*X)/(1+A3*X)",
    " NONLINEAR REGRESSION A1/(1+A2*exp(-A3*X))",
    " NONLINEAR REGRESSION A1*X**(A3-1)*EXP(-A2*X)",
    " NONLINEAR REGRESSION A1*exp(-A2(A3-X)^2/X)/X^.5",
    " NONLINEAR REGRESSION A1*exp(-A2(A3-X)^2/X)/X^1.5",
    " NONLINEAR REGRESSION A1+A2*sin(A3*X+A4)",
    " NONLINEAR REGRESSION A1+A2*X+A3*sin(A4*X+A5)",
    " NONLINEAR REGRESSION A1+A2*SIN(A4*X+A5)+A3*SIN(A6*X+A7)",
    " NONLINEAR REGRESSION A1*X^A2",
    " NONLINEAR REGRESSION A1*X^(A4-1)*EXP(-A3*X)+A2*X^(A6-1)*EXP(-A5*X)",
    " NONLINEAR REGRESSION A1+A2*exp(-A3(A4-X)^2/X)/X^.5",
    " NONLINEAR REGRESSION A1+A2*exp(-A3(A4-X)^2/X)/X^1.5",
    " NONLINEAR REGRESSION A1+A2*X**(A4-1)*EXP(-A3*X)",
    " NONLINEAR REGRESSION (A1/(A2*3.14*X))^.5*EXP(-A1*(A2-X)^2/(X*A2))",
    " NONLINEAR REGRESSION (A1/(A2*3.14*X^3))^.5*EXP(-A1*(A2-X)^2/(X*A2))",
    " NONLINEAR REGRESSION A1+A2*X^A3",
    " NONLINEAR REGRESSION A1+A2*X+A3*X^A4",
    " NONLINEAR REGRESSION A1+A2/(A5+X)+A3*X+A4*X^2",
    " NONLINEAR REGRESSION A1+A2/(A5+X)+(A3+A4*X)*EXP(-((X-A6)/A7)^2)",
    " NONLINEAR REGRESSION A1+A2.X+A3.J0(A5.X)+A4.J1(A6.X)",
    " NONLINEAR REGRESSION A1+A2.J0(A4.X)+A3.EXP(-A5.X)",
    " NONLINEAR REGRESSION A1+A2.J1(A4.X)+A3.EXP(-A5.X)",
    " novy model",
};

// Bessel functions of the first kind for any sign of the argument (J0 even, J1 odd).
float J0(float x) { return float(std::cyl_bessel_j(0.0, std::fabs(double(x)))); }
float J1(float x) {
    const float v = float(std::cyl_bessel_j(1.0, std::fabs(double(x))));
    return x < 0.0f ? -v : v;
}

// The shared denominator of models 21 and 22, kept away from zero.
float denominator(float a5, float x) {
    float d = a5 + x;
    if (std::fabs(d) < 1.0e-6f) d = 1.0e-6f;
    return d;
}

// Slope of ln Y over ln X over the points with positive X and Y; false when it is not defined.
bool log_slope(const DataSummary& d, float& slope) {
    float n = 0.0f, sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f;
    for (int32_t i = 0; i < d.n; ++i) {
        if (!(d.x[i] > 0.0f && d.y[i] > 0.0f)) continue;
        const float lx = std::log(d.x[i]), ly = std::log(d.y[i]);
        n += 1.0f;
        sx += lx;
        sy += ly;
        sxx += lx * lx;
        sxy += lx * ly;
    }
    const float det = n * sxx - sx * sx;
    if (det == 0.0f) return false;
    slope = (n * sxy - sx * sy) / det;
    return true;
}

} // namespace

std::string_view model_title(int32_t m) {
    return m >= 1 && m <= 26 ? kTitles[m - 1] : std::string_view();
}

void FUN1(float X, float* a, float& Y, float* DYDA, int32_t) {
    const OneBased<float> A{a};    // A[k] = A(k)
    const OneBased<float> D{DYDA}; // D[k] = DYDA(k)
    D[1] = 1.0f;
    switch (ModelBlock1.model) {
    case 1: {
        floor_at(A[3], -3.0f);
        const float e = std::exp(-A[3] * X);
        Y = A[1] + A[2] * e;
        D[2] = e;
        D[3] = -A[2] * X * e;
        break;
    }
    case 2: {
        floor_at(A[4], -1.0f);
        floor_at(A[5], -1.0f);
        const float e4 = std::exp(-A[4] * X), e5 = std::exp(-A[5] * X);
        Y = A[1] + A[2] * e4 + A[3] * e5;
        D[2] = e4;
        D[3] = e5;
        D[4] = -A[2] * X * e4;
        D[5] = -A[3] * X * e5;
        break;
    }
    case 3: {
        floor_at(A[4], 1.0e-6f);
        const float d = X - A[3], e = std::exp(-sq(d / A[4]));
        Y = A[1] + A[2] * e;
        D[2] = e;
        D[3] = 2.0f * A[2] * d * e / sq(A[4]);
        D[4] = 2.0f * A[2] * sq(d) * e / cube(A[4]);
        break;
    }
    case 4: {
        const float t = 1.0f / (1.0f + A[3] * X);
        Y = (A[1] + A[2] * X) * t;
        D[1] = t;
        D[2] = X * t;
        D[3] = -(A[1] + A[2] * X) * X * sq(t);
        break;
    }
    case 5: {
        floor_at(A[3], -2.0f);
        const float e = std::exp(-A[3] * X), d = 1.0f + A[2] * e;
        Y = A[1] / d;
        D[1] = 1.0f / d;
        D[2] = -A[1] * e / sq(d);
        D[3] = A[1] * A[2] * X * e / sq(d);
        break;
    }
    case 6: {
        const float xp = std::max(X, 0.001f);
        floor_at(A[2], 1.0e-6f);
        floor_at(A[3], 1.0f);
        const float p = std::pow(xp, A[3] - 1.0f), e = std::exp(-A[2] * xp);
        Y = A[1] * p * e;
        D[1] = p * e;
        D[2] = -xp * Y;
        D[3] = std::log(xp) * Y;
        break;
    }
    case 7:
    case 8: {
        const float xp = std::max(X, 0.001f);
        floor_at(A[2], 1.0e-6f);
        floor_at(A[3], 1.0e-6f);
        const float d = xp - A[3];
        const float root = ModelBlock1.model == 7 ? std::sqrt(xp) : std::pow(xp, 1.5f);
        const float q = std::exp(-A[2] * sq(d) / xp) / root;
        Y = A[1] * q;
        D[1] = q;
        D[2] = -A[1] * sq(d) * q / xp;
        D[3] = 2.0f * A[1] * A[2] * d * q / xp;
        break;
    }
    case 9: {
        const float s = std::sin(A[3] * X + A[4]), c = std::cos(A[3] * X + A[4]);
        Y = A[1] + A[2] * s;
        D[2] = s;
        D[3] = A[2] * X * c;
        D[4] = A[2] * c;
        break;
    }
    case 10: {
        const float s = std::sin(A[4] * X + A[5]), c = std::cos(A[4] * X + A[5]);
        Y = A[1] + A[2] * X + A[3] * s;
        D[2] = X;
        D[3] = s;
        D[4] = A[3] * X * c;
        D[5] = A[3] * c;
        break;
    }
    case 11: {
        const float s1 = std::sin(A[4] * X + A[5]), c1 = std::cos(A[4] * X + A[5]);
        const float s2 = std::sin(A[6] * X + A[7]), c2 = std::cos(A[6] * X + A[7]);
        Y = A[1] + A[2] * s1 + A[3] * s2;
        D[2] = s1;
        D[3] = s2;
        D[4] = A[2] * X * c1;
        D[5] = A[2] * c1;
        D[6] = A[3] * X * c2;
        D[7] = A[3] * c2;
        break;
    }
    case 12: {
        const float xp = std::max(X, 1.0e-10f);
        limit(A[2], 0.1f, 15.0f);
        const float p = std::pow(xp, A[2]);
        Y = A[1] * p;
        D[1] = p;
        D[2] = std::log(xp) * Y;
        break;
    }
    case 13: {
        if (X == 0.0f) {
            Y = 0.0f;
            for (int32_t k = 1; k <= 6; ++k) D[k] = 0.0f;
            break;
        }
        const float xp = std::max(X, 1.0e-5f);
        floor_at(A[3], 1.0e-7f);
        limit(A[4], 0.2f, 15.0f);
        floor_at(A[5], 1.0e-7f);
        limit(A[6], 0.2f, 15.0f);
        const float p1 = std::pow(xp, A[4] - 1.0f), e1 = std::exp(-A[3] * xp), t1 = A[1] * p1 * e1;
        const float p2 = std::pow(xp, A[6] - 1.0f), e2 = std::exp(-A[5] * xp), t2 = A[2] * p2 * e2;
        Y = t1 + t2;
        D[1] = p1 * e1;
        D[2] = p2 * e2;
        D[3] = -xp * t1;
        D[4] = std::log(xp) * t1;
        D[5] = -xp * t2;
        D[6] = std::log(xp) * t2;
        break;
    }
    case 14:
    case 15: {
        const float xp = std::max(X, 0.001f);
        floor_at(A[3], 1.0e-6f);
        floor_at(A[4], 1.0e-6f);
        const float d = xp - A[4];
        const float root = ModelBlock1.model == 14 ? std::sqrt(xp) : std::pow(xp, 1.5f);
        const float q = std::exp(-A[3] * sq(d) / xp) / root;
        Y = A[1] + A[2] * q;
        D[2] = q;
        D[3] = -A[2] * sq(d) * q / xp;
        D[4] = 2.0f * A[2] * A[3] * d * q / xp;
        break;
    }
    case 16: {
        const float xp = std::max(X, 0.001f);
        floor_at(A[3], 1.0e-6f);
        floor_at(A[4], 1.0f);
        const float p = std::pow(xp, A[4] - 1.0f), e = std::exp(-A[3] * xp), t = A[2] * p * e;
        Y = A[1] + t;
        D[2] = p * e;
        D[3] = -xp * t;
        D[4] = std::log(xp) * t;
        break;
    }
    case 17:
    case 18: {
        const float xp = std::max(X, 0.001f);
        floor_at(A[1], 1.0e-6f);
        floor_at(A[2], 1.0e-6f);
        const float u = A[1] * (A[2] - xp) / (xp * A[2]), w = (A[2] - xp) * u;
        if (ModelBlock1.model == 17) {
            Y = std::sqrt(A[1] / (3.141f * A[2] * xp)) * std::exp(-w);
            D[1] = Y * (0.5f - w) / A[1];
            D[2] = -Y * ((xp + A[2]) * u + 0.5f) / A[2];
        } else {
            Y = std::sqrt(A[1] * A[2] / (3.141f * cube(xp))) * std::exp(-w);
            D[1] = Y * (0.5f - w) / A[1];
            D[2] = Y * (0.5f - (xp + A[2]) * u) / A[2];
        }
        break;
    }
    case 19: {
        const float xp = std::max(X, 1.0e-10f);
        limit(A[3], 0.1f, 15.0f);
        const float p = std::pow(xp, A[3]);
        Y = A[1] + A[2] * p;
        D[2] = p;
        D[3] = std::log(xp) * A[2] * p;
        break;
    }
    case 20: {
        const float xp = std::max(X, 1.0e-10f);
        limit(A[4], 0.1f, 15.0f);
        const float p = std::pow(xp, A[4]);
        Y = A[1] + A[2] * X + A[3] * p;
        D[2] = X;
        D[3] = p;
        D[4] = std::log(xp) * A[3] * p;
        break;
    }
    case 21: {
        const float d = denominator(A[5], X);
        Y = A[1] + A[2] / d + A[3] * X + A[4] * sq(X);
        D[2] = 1.0f / d;
        D[3] = X;
        D[4] = sq(X);
        D[5] = -A[2] / sq(d);
        break;
    }
    case 22: {
        const float d = denominator(A[5], X);
        float e = 0.0f, width = 0.001f;
        if (A[7] != 0.0f) {
            width = A[7];
            const float t = sq((X - A[6]) / A[7]);
            e = t <= 20.0f ? std::exp(-t) : 0.0f;
        }
        const float l = A[3] + A[4] * X;
        Y = A[1] + A[2] / d + l * e;
        D[2] = 1.0f / d;
        D[3] = e;
        D[4] = X * e;
        D[5] = -A[2] / sq(d);
        D[6] = 2.0f * l * (X - A[6]) * e / sq(width);
        D[7] = 2.0f * l * sq(X - A[6]) * e / cube(width);
        break;
    }
    case 23: {
        Y = A[1] + A[2] * X + A[3] * J0(A[5] * X) + A[4] * J1(A[6] * X);
        D[2] = X;
        D[3] = J0(A[5] * X);
        D[4] = J1(A[6] * X);
        D[5] = -A[3] * X * J1(A[5] * X);
        D[6] = A[4] * (X * J0(A[6] * X) - J1(A[6] * X) / A[6]);
        break;
    }
    case 24:
    case 25: {
        const float e = std::exp(-std::max(A[5], -3.0f) * X);
        if (ModelBlock1.model == 24) {
            Y = A[1] + A[2] * J0(A[4] * X) + A[3] * e;
            D[2] = J0(A[4] * X);
            D[4] = -A[2] * X * J1(A[4] * X);
        } else {
            Y = A[1] + A[2] * J1(A[4] * X) + A[3] * e;
            D[2] = J1(A[4] * X);
            D[4] = A[2] * (X * J0(A[4] * X) - J1(A[4] * X) / A[4]);
        }
        D[3] = e;
        D[5] = -A[3] * X * e;
        break;
    }
    default:
        break;
    }
}

void FUNLIN1(float X, float* afunc, int32_t) {
    const OneBased<const float> A{ModelBlock1.A}; // A[k] = A(k), as they stand
    const OneBased<float> P{afunc};               // P[k] = AFUNC(k)
    P[1] = 1.0f;
    switch (ModelBlock1.model) {
    case 1:
        P[2] = std::exp(-A[3] * X);
        break;
    case 2:
        P[2] = std::exp(-A[4] * X);
        P[3] = std::exp(-A[5] * X);
        break;
    case 3:
        P[2] = std::exp(-sq((X - A[3]) / A[4]));
        break;
    case 4:
        P[1] = 1.0f / (1.0f + A[3] * X);
        P[2] = X * P[1];
        break;
    case 5:
        P[1] = 1.0f / (1.0f + A[2] * std::exp(-A[3] * X));
        break;
    case 6: {
        const float xp = std::max(X, 0.001f);
        P[1] = std::pow(xp, A[3] - 1.0f) * std::exp(-A[2] * xp);
        break;
    }
    case 7:
    case 8: {
        const float xp = std::max(X, 0.001f);
        const float root = ModelBlock1.model == 7 ? std::sqrt(xp) : std::pow(xp, 1.5f);
        P[1] = std::exp(-A[2] * sq(xp - A[3]) / xp) / root;
        break;
    }
    case 9:
        P[2] = std::sin(A[3] * X + A[4]);
        break;
    case 10:
        P[2] = X;
        P[3] = std::sin(A[4] * X + A[5]);
        break;
    case 11:
        P[2] = std::sin(A[4] * X + A[5]);
        P[3] = std::sin(A[6] * X + A[7]);
        break;
    case 12:
        P[1] = X > 0.0f ? std::pow(X, A[2]) : 1.0f;
        break;
    case 13: {
        const float xp = std::max(X, 1.0e-5f);
        P[1] = std::pow(xp, A[4] - 1.0f) * std::exp(-A[3] * xp);
        P[2] = std::pow(xp, A[6] - 1.0f) * std::exp(-A[5] * xp);
        break;
    }
    case 14:
    case 15: {
        const float xp = std::max(X, 0.001f);
        const float root = ModelBlock1.model == 14 ? std::sqrt(xp) : std::pow(xp, 1.5f);
        P[2] = std::exp(-A[3] * sq(xp - A[4]) / xp) / root;
        break;
    }
    case 16: {
        const float xp = std::max(X, 0.001f);
        P[2] = std::pow(xp, A[4] - 1.0f) * std::exp(-A[3] * xp);
        break;
    }
    case 19:
        P[2] = X > 0.0f ? std::pow(X, A[3]) : 0.0f;
        break;
    case 20:
        P[2] = X;
        P[3] = X > 0.0f ? std::pow(X, A[4]) : 0.0f;
        break;
    case 21: {
        P[2] = 1.0f / denominator(A[5], X);
        P[3] = X;
        P[4] = sq(X);
        break;
    }
    case 22: {
        P[2] = 1.0f / denominator(A[5], X);
        float e = 0.0f;
        if (A[7] != 0.0f) {
            const float t = sq((X - A[6]) / A[7]);
            e = t <= 20.0f ? std::exp(-t) : 0.0f;
        }
        P[3] = e;
        P[4] = X * e;
        break;
    }
    case 23:
        P[2] = X;
        P[3] = J0(A[5] * X);
        P[4] = J1(A[6] * X);
        break;
    case 24:
        P[2] = J0(A[4] * X);
        P[3] = std::exp(-A[5] * X);
        break;
    case 25:
        P[2] = J1(A[4] * X);
        P[3] = std::exp(-A[5] * X);
        break;
    default:
        break;
    }
}

void start_model(int32_t m, const DataSummary& d, float* a, ModelStart& s) {
    const OneBased<float> A{a}; // A[k] = A(k)
    const float xn = d.xn, range = d.range, xymax = d.xymax;
    auto variants = [&s](int32_t count, int32_t k, std::initializer_list<float> values) {
        s.nstart = count;
        int32_t j = 0;
        for (float v : values) s.as[j++][k - 1] = v;
    };
    s.nstart = 1;
    switch (m) {
    case 1:
    case 4:
        s.nlin = 2, s.ma = 3;
        A[3] = 1.0f / xn;
        break;
    case 2:
        s.nlin = 3, s.ma = 5;
        variants(4, 4, {5.0f / xn, 5.0f / xn, 10.0f / xn, 10.0f / xn});
        variants(4, 5, {1.0f / xn, 2.0f / xn, 1.0f / xn, 3.0f / xn});
        break;
    case 3:
        s.nlin = 2, s.ma = 4;
        A[3] = xymax;
        A[4] = 0.3f * xn;
        break;
    case 5:
        s.nlin = 1, s.ma = 3;
        A[2] = 0.5f;
        A[3] = 2.0f / xn;
        break;
    case 6:
        s.nlin = 1, s.ma = 3;
        A[2] = 2.0f / xn;
        A[3] = 3.0f;
        break;
    case 7:
    case 8:
        s.nlin = 1, s.ma = 3;
        A[2] = xn;
        A[3] = xymax;
        break;
    case 9:
        s.nlin = 2, s.ma = 4;
        A[3] = 9.0f / range;
        A[4] = 0.0f;
        break;
    case 10:
        s.nlin = 3, s.ma = 5;
        A[4] = 9.0f / range;
        A[5] = 0.0f;
        break;
    case 11:
        s.nlin = 3, s.ma = 7;
        A[4] = 9.0f / range;
        A[5] = 0.0f;
        A[6] = 20.0f / range;
        A[7] = 0.0f;
        break;
    case 12: {
        s.nlin = 1, s.ma = 2;
        float slope = 0.0f;
        if (log_slope(d, slope)) A[2] = slope; // otherwise A[2] keeps what it holds
        break;
    }
    case 13: {
        s.nlin = 2, s.ma = 6;
        const float u = std::max(0.3f * xn, 1.0e-10f);
        variants(8, 3, {1 / u, 1 / u, 1 / u, 1 / u, 2 / u, 3 / u, 3 / u, 3 / u});
        variants(8, 4, {2, 2, 2, 2, 3, 4, 4, 4});
        variants(8, 5, {3 / u, 4 / u, 5 / u, 7 / u, 4 / u, 5 / u, 7 / u, 9 / u});
        variants(8, 6, {4, 5, 6, 8, 5, 6, 8, 10});
        break;
    }
    case 14:
    case 15:
        s.nlin = 2, s.ma = 4;
        A[3] = xn;
        A[4] = xymax;
        break;
    case 16: {
        s.nlin = 2, s.ma = 4;
        const float rate = 2.0f / xn;
        variants(4, 3, {rate, rate, rate, rate});
        variants(4, 4, {1.5f, 2.0f, 3.0f, 5.0f});
        break;
    }
    case 17:
    case 18:
        s.nlin = 0, s.ma = 2;
        A[1] = 6.0f;
        A[2] = xn / 3.0f;
        break;
    case 19:
        s.nlin = 2, s.ma = 3;
        A[3] = 1.0f;
        break;
    case 20:
        s.nlin = 3, s.ma = 4;
        variants(4, 4, {0.5f, 1.5f, 2.0f, 3.0f});
        break;
    case 21:
        s.nlin = 4, s.ma = 5;
        A[5] = xn / 3.0f;
        break;
    case 22:
        s.nlin = 4, s.ma = 7;
        A[5] = xn;
        A[6] = xn / 3.0f;
        A[7] = xn / 3.0f;
        break;
    case 23:
        s.nlin = 4, s.ma = 6;
        A[5] = 5.0f / xn;
        A[6] = 0.05f * xn < xymax && xymax < 0.5f * xn ? 2.0f / xymax : 10.0f / xn;
        break;
    case 24:
    case 25:
        s.nlin = 3, s.ma = 5;
        A[4] = 10.0f / xn;
        A[5] = 1.0f / xn;
        break;
    default:
        s.nlin = 0, s.ma = 0;
        break;
    }
}

} // namespace korvid::analysis
