// Deconvolution, convolution, cross-correlation and filtration of responses through the FFT.
#include "rtd/fft_ops.hpp"
#include "core/unit_numbers.hpp"

#include "core/messages.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"

#include <cmath>

namespace korvid::rtd {

namespace {
using core::units::kConsole;

SpectrumDisplay g_display = nullptr;

// Mean times of the last successful normalisation; a failed one falls back on them.
float g_tmx = 0.0f, g_tmy = 0.0f;

struct Cplx {
    float re, im;
};
Cplx mul(Cplx a, Cplx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// The harmonic of entry i (1-based) of a transform of length n, N/2 + 1 counted positive.
int32_t harmonic(int32_t i, int32_t n) { return i <= n / 2 + 1 ? i - 1 : i - 1 - n; }
} // namespace

void set_spectrum_display(SpectrumDisplay display) { g_display = display; }

float last_normalised_mean_time() { return g_tmy - g_tmx; }

void FREQ(float* data, int32_t n, float level) {
    const int32_t n2 = n / 2;
    const float kf = float(n2) * (1.0f - level) + 1.0f;
    // A level far below 0 keeps everything; the bound keeps the conversion defined.
    int32_t k = kf > float(n2 + 1) ? n2 + 1 : static_cast<int32_t>(kf);
    if (k < 1) k = 1;
    for (int32_t i = k; i <= n + 1 - k; ++i) {
        data[2 * (i - 1)] = 0.0f;
        data[2 * (i - 1) + 1] = 0.0f;
    }
}

void FRMOD(float* m, int32_t i, int32_t nn, float dt, int32_t n, float tm) {
    const float tmu = tm > 0.0f ? tm : 1.0f;
    const int32_t nu = n >= 1 ? n : 2;
    const int32_t k = i <= nn / 2 ? i - 1 : i - 1 - nn;
    const float a = -(float(k) * 6.28f * tmu) / (float(int64_t(nu) * nn) * dt);
    Cplx z{1.0f, 0.0f}, base{1.0f, a};
    for (int32_t e = nu; e > 0;) {
        if (e & 1) z = mul(z, base);
        e >>= 1;
        if (e > 0) base = mul(base, base);
    }
    const float mod2 = z.re * z.re + z.im * z.im;
    m[0] = z.re / mod2;
    m[1] = -z.im / mod2;
}

void RU03MO(const float* f, int32_t rows, float dt, int32_t m, float* moments) {
    for (int32_t k = 1; k <= m; ++k) {
        float sum = 0.0f;
        for (int32_t i = 2; i <= rows; ++i) {
            const float ti = float(i - 1);
            float w = 0.0f;
            if (k == 1)
                w = 1.0f;
            else if (k == 2)
                w = ti;
            else if (k == 3)
                w = ti * ti + 0.1667f;
            else
                w = std::pow(ti, float(k - 1));
            sum += w * f[i - 1];
        }
        const float head = f[0] / float(k * (k + 1));
        moments[k - 1] = std::pow(dt, float(k)) * (head + sum);
    }
}

void RSUNOR(int32_t mode, int32_t rows, float dt, float& dtout, const float* x, float* xout,
            const float* y, float* yout, float& tmx, float& tmy) {
    float mx[2], my[2];
    RU03MO(x, rows, dt, 2, mx);
    RU03MO(y, rows, dt, 2, my);
    if (!(my[1] > 0.0f) || !(my[0] > 0.0f) || !(mx[0] > 0.0f) || !(mx[1] > 0.0f)) {
        core::message(core::kMsgNote, "zero moments of normalised curves");
        return;
    }
    tmx = mx[1] / mx[0];
    tmy = my[1] / my[0];
    const float s = mode == 0 ? 1.0f : tmy - tmx;
    if (!(s > 0.0f)) {
        core::message(core::kMsgNote, "the same first moments of input/output");
        return;
    }
    const float fx = s / mx[0];
    for (int32_t i = 0; i < rows; ++i) xout[i] = fx * x[i];
    const float fy = s / my[0];
    for (int32_t i = 0; i < rows; ++i) yout[i] = fy * y[i];
    dtout = dt / s;
}

void FFTDC(int32_t kind, int32_t ntc, int32_t nmax, float dt, float* x, float* y, float* result,
           float& level, int32_t nrows, float* a, float* b, float* c, float lambda, float& tm,
           int32_t tanks) {
    int32_t n = 0;
    FROUND(nrows, n, nmax);
    (void)fio::write_fmt(kConsole,
                         "(' FFT analysis of',I6,'-points, using',I6,'-coefs. Smoothing level',"
                         "F6.3)",
                         ntc, n, level);
    for (int32_t r = ntc + 1; r <= n; ++r) x[r - 1] = y[r - 1] = 0.0f;
    const float period = float(n) * dt;
    if (!(period > 0.0f)) return;
    // No spectrum product is defined for other kinds.
    if (kind < 1 || kind > 3) return;
    float alpha = 0.0f;
    if (kind == 1) {
        const float q = 6.28319f / period;
        alpha = lambda * lambda * (q * q * q * q);
        float dtn = dt;
        RSUNOR(0, ntc, dt, dtn, x, x, y, y, g_tmx, g_tmy);
        tm = last_normalised_mean_time();
        (void)fio::write_fmt(kConsole, "(' Deconvolution. Normalizing X,Y, Tmean=',1PE10.3)", tm);
    }
    for (int32_t i = 0; i < n; ++i) {
        a[2 * i] = x[i];
        a[2 * i + 1] = 0.0f;
        b[2 * i] = y[i];
        b[2 * i + 1] = 0.0f;
    }
    FOUR1(a, n, 1);
    FOUR1(b, n, 1);
    (void)fio::write_line(kConsole, " Forward FFT of X,Y performed successfuly.");
    for (int32_t i = 1; i <= n; ++i) {
        float* ai = a + 2 * (i - 1);
        float* bi = b + 2 * (i - 1);
        float* ci = c + 2 * (i - 1);
        const Cplx xs{dt * ai[0], dt * ai[1]}, ys{dt * bi[0], dt * bi[1]};
        ai[0] = xs.re;
        ai[1] = xs.im;
        bi[0] = ys.re;
        bi[1] = ys.im;
        const Cplx xc{xs.re, -xs.im};
        if (kind == 1) {
            const float k = float(harmonic(i, n));
            const float x2 = xs.re * xs.re + xs.im * xs.im;
            const float w = (xs.re == 0.0f && xs.im == 0.0f) ? 1.0f : alpha * (k * k * k * k);
            float model[2];
            FRMOD(model, i, n, dt, tanks, tm);
            const Cplx num = mul(ys, xc);
            const float den = x2 + w;
            ci[0] = (num.re + w * model[0]) / den;
            ci[1] = (num.im + w * model[1]) / den;
        } else {
            const Cplx p = kind == 2 ? mul(xs, ys) : mul(ys, xc);
            ci[0] = p.re;
            ci[1] = p.im;
        }
    }
    if (kind == 1)
        (void)fio::write_fmt(kConsole,
                             "(' FFT of impulse response calculated. Regularisation model',I3,"
                             "', weight',E9.2)",
                             tanks, lambda);
    else if (kind == 2)
        (void)fio::write_line(kConsole, " FFT of response (convolution) calculated.");
    else
        (void)fio::write_line(kConsole, " FFT of cross-correlation calculated.");
    if (level >= 0.999f && g_display)
        g_display(kind, tanks, lambda, tm, c, b, result, n, dt, level);
    FREQ(c, n, level);
    FOUR1(c, n, -1);
    const float s = kind == 3 ? 1.0f / (period * period) : 1.0f / period;
    // Rows beyond the transform length took no part in it.
    for (int32_t r = 1; r <= ntc; ++r) result[r - 1] = r <= n ? s * c[2 * (r - 1)] : 0.0f;
}

void FFTFILT(int32_t ntc, int32_t nmax, float dt, const float* x, float* y, float& level,
             int32_t nrows, float* w, float* c) {
    int32_t n = 0;
    FROUND(nrows, n, nmax);
    (void)fio::write_fmt(kConsole,
                         "(' FFT filter of',I6,'-points, using',I6,'-coefs. Smoothing level',F6.3)",
                         ntc, n, level);
    for (int32_t i = 1; i <= n; ++i) {
        c[2 * (i - 1)] = i <= ntc ? x[i - 1] : 0.0f;
        c[2 * (i - 1) + 1] = 0.0f;
    }
    FOUR1(c, n, 1);
    if (level >= 0.999f) {
        if (g_display) g_display(0, 0, 0.0f, 0.0f, c, w, y, n, dt, level);
    } else if (level < 0.0f) {
        float p = 1.0e10f;
        for (int32_t i = 0; i < n; ++i) {
            const float pw = c[2 * i] * c[2 * i] + c[2 * i + 1] * c[2 * i + 1];
            if (pw < p) p = pw;
        }
        for (int32_t i = 0; i < n; ++i) {
            const float pw = c[2 * i] * c[2 * i] + c[2 * i + 1] * c[2 * i + 1];
            if (pw == 0.0f) continue; // no power, nothing to keep: the entry stays 0
            const float f = 1.0f - p / pw;
            c[2 * i] = c[2 * i] * f;
            c[2 * i + 1] = c[2 * i + 1] * f;
        }
        (void)fio::write_fmt(kConsole, "(' Wiener filtering activated PSD-noise=',E9.2)", p);
        level = 0.0f;
    }
    FREQ(c, n, level);
    FOUR1(c, n, -1);
    for (int32_t r = 1; r <= ntc; ++r) y[r - 1] = r <= n ? c[2 * (r - 1)] / float(n) : 0.0f;
}

} // namespace korvid::rtd
