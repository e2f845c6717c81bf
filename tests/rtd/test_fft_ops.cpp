// FFT convolution, deconvolution, correlation and filtration of observation-matrix columns.
#include "rtd/fft_ops.hpp"
#include "rtd/mop.hpp"
#include "rtd/response_commands.hpp"
#include "rtd_fixture.hpp"

#include <cmath>
#include <complex>
#include <vector>

#include "core/command_faults.hpp"

namespace korvid::rtd {
namespace {

using FftOps = test::Rtd;

float col(int r, int c) { return core::MOP(r, c); }
void set_col(int c, int n, float (*f)(int)) {
    for (int r = 1; r <= n; ++r) core::MOP(r, c) = f(r);
}

TEST_F(FftOps, ConvolutionIsTheCircularSum) {
    const int n = 64;
    uniform_time(n, 0.5f);
    set_col(2, n, [](int r) { return std::sin(0.3f * r) + 1.0f; });
    set_col(3, n, [](int r) { return std::exp(-0.2f * r); });
    tcfft_command(2, 2, 3, 4, 0.0f, 0, 0.0f);
    for (int r = 1; r <= n; ++r) {
        double sum = 0.0;
        for (int j = 1; j <= n; ++j) sum += col(j, 2) * col((r - j + n) % n + 1, 3);
        EXPECT_NEAR(col(r, 4), 0.5 * sum, 2e-5 * std::fabs(sum) + 1e-5) << r;
    }
    EXPECT_EQ(core::QTC(4), 5);
    EXPECT_EQ(window->out,
              " FFT analysis of    64-points, using    64-coefs. Smoothing level 0.000\n"
              " Forward FFT of X,Y performed successfuly.\n"
              " FFT of response (convolution) calculated.\n");

    // An impulse response of 1/dt at the first row reproduces the stimulus.
    set_col(3, n, [](int r) { return r == 1 ? 2.0f : 0.0f; });
    tcfft_command(2, 2, 3, 5, 0.0f, 0, 0.0f);
    for (int r = 1; r <= n; ++r) EXPECT_NEAR(col(r, 5), col(r, 2), 1e-5f) << r;
}

TEST_F(FftOps, DeconvolutionUndoesAConvolution) {
    const int n = 256;
    uniform_time(n, 0.1f);
    // A short stimulus and a three-tank impulse response of mean time 2 (both die out well
    // within the transform, and start at 0, where the normalisation counts a half sample), and
    // the response they give.
    set_col(2, n, [](int r) { return r <= 7 ? float((r - 1) * (8 - r)) : 0.0f; });
    set_col(3, n, [](int r) {
        const float t = 0.1f * float(r - 1);
        return 27.0f / 16.0f * t * t * std::exp(-1.5f * t);
    });
    tcfft_command(2, 2, 3, 4, 0.0f, 0, 0.0f);
    core::QTC(4) = 0;
    tcfft_command(1, 2, 4, 5, 0.0f, 3, 0.0f);
    EXPECT_EQ(core::QTC(5), 8);
    for (int r = 1; r <= 150; ++r) EXPECT_NEAR(col(r, 5), col(r, 3), 2e-3f) << r;
    // The stimulus and the response are left normalised to unit area.
    double area = 0.0;
    for (int r = 1; r <= n; ++r) area += col(r, 2);
    EXPECT_NEAR(area * 0.1, 1.0, 0.06);
    EXPECT_NE(window->out.find(" Deconvolution. Normalizing X,Y, Tmean= 2.0"), std::string::npos);
    EXPECT_NE(
        window->out.find(
            " FFT of impulse response calculated. Regularisation model  3, weight 0.00E+00\n"),
        std::string::npos);
}

TEST_F(FftOps, SelfDeconvolutionAndCorrelation) {
    const int n = 32;
    uniform_time(n, 0.25f);
    set_col(2, n, [](int r) { return std::exp(-0.3f * r) * float(r); });
    set_col(3, n, [](int r) { return std::exp(-0.3f * r) * float(r); });
    tcfft_command(1, 2, 3, 4, 0.0f, 2, 0.0f);
    EXPECT_NEAR(col(1, 4), 4.0f, 1e-3f);
    for (int r = 2; r <= n; ++r) EXPECT_NEAR(col(r, 4), 0.0f, 1e-3f) << r;
    EXPECT_NE(window->out.find("Tmean= 0.000E+00"), std::string::npos);

    set_col(2, n, [](int r) { return std::cos(0.2f * r); });
    tcfft_command(3, 2, 2, 6, 0.0f, 0, 0.0f);
    double sq = 0.0;
    for (int r = 1; r <= n; ++r) sq += col(r, 2) * col(r, 2);
    EXPECT_NEAR(col(1, 6), sq / n, 1e-5);
    EXPECT_EQ(core::QTC(6), 9);
    core::QTC(7) = 3;
    tcfft_command(7, 2, 2, 7, 0.0f, 0, 0.0f); // no such kind
    EXPECT_EQ(core::QTC(7), 3);
}

TEST_F(FftOps, FiltrationRemovesAHighFrequency) {
    const int n = 128;
    uniform_time(n, 1.0f);
    auto slow = [](int r) {
        return 1.0f + std::sin(2.0f * float(M_PI) * 2.0f * float(r - 1) / 128.0f);
    };
    for (int r = 1; r <= n; ++r)
        core::MOP(r, 2) =
            slow(r) + 0.5f * std::cos(2.0f * float(M_PI) * 60.0f * float(r - 1) / 128.0f);
    core::QTC(2) = 4;
    tcfft_command(4, 2, 3, 0, 0.8f, 0, 0.0f);
    for (int r = 1; r <= n; ++r) EXPECT_NEAR(col(r, 3), slow(r), 1e-5f) << r;
    EXPECT_EQ(core::QTC(3), 4);
    tcfft_command(4, 2, 4, 0, 0.0f, 0, 0.0f);
    for (int r = 1; r <= n; ++r) EXPECT_NEAR(col(r, 4), col(r, 2), 1e-5f) << r;
    // A fixed level that would erase every component is refused, the column as it was; from
    // 0.999 on the level the display leaves acts as it is, and one that cuts everything makes
    // the result 0 (said as a note), for the filter and the deconvolution alike.
    for (const float level : {0.995f, 1.0f, 2.0f})
        for (const int32_t kind : {4, 1}) {
            const std::vector<float> before(&core::MOP(1, 4), &core::MOP(1, 4) + n);
            window->out.clear();
            core::new_command_line();
            const int32_t refusals = core::refusals_said();
            tcfft_command(kind, 2, kind == 4 ? 4 : 3, 4, level, 2, 0.001f);
            const bool fixed = level < 0.999f;
            EXPECT_EQ(core::refusals_said(), refusals + (fixed ? 1 : 0)) << level << ' ' << kind;
            for (int r = 1; r <= n; ++r)
                EXPECT_EQ(col(r, 4), fixed ? before[size_t(r - 1)] : 0.0f)
                    << level << ' ' << kind << ' ' << r;
            EXPECT_NE(window->out.find(fixed ? "keeps no frequency component of the 128 of the "
                                               "transform, so TC 4 would be all zeros"
                                             : "cuts every frequency component of the 128 of the "
                                               "transform: TC 4 is 0"),
                      std::string::npos)
                << window->out;
            // The deconvolution rescales its curves to unit area in place; the next case starts
            // from the same curve.
            for (int r = 1; r <= n; ++r)
                core::MOP(r, 2) =
                    slow(r) + 0.5f * std::cos(2.0f * float(M_PI) * 60.0f * float(r - 1) / 128.0f);
        }
    tcfft_command(4, 2, 2, 0, 0.8f, 0, 0.0f); // in place
    for (int r = 1; r <= n; ++r) EXPECT_NEAR(col(r, 2), slow(r), 1e-5f) << r;
}

TEST_F(FftOps, WienerFilterAndLongColumns) {
    uniform_time(16, 1.0f);
    set_col(2, 16, [](int r) { return r == 1 ? 1.0f : 0.0f; }); // flat spectrum: all noise
    window->out.clear();
    tcfft_command(4, 2, 3, 0, -1.0f, 0, 0.0f);
    for (int r = 1; r <= 16; ++r) EXPECT_EQ(col(r, 3), 0.0f);
    EXPECT_NE(window->out.find(" Wiener filtering activated PSD-noise= 0.10E+01\n"),
              std::string::npos);
    set_col(2, 16, [](int r) { return r == 3 ? 1.0f : 2.0f; }); // zero-power entries stay 0
    tcfft_command(4, 2, 3, 0, -1.0f, 0, 0.0f);
    for (int r = 1; r <= 16; ++r) EXPECT_TRUE(std::isfinite(col(r, 3)));

    uniform_time(5000, 1.0f);
    set_col(2, 5000, [](int) { return 1.0f; });
    window->out.clear();
    tcfft_command(4, 2, 3, 0, 0.0f, 0, 0.0f);
    EXPECT_NEAR(col(4096, 3), 1.0f, 1e-5f);
    EXPECT_EQ(col(4097, 3), 0.0f);
    EXPECT_EQ(col(5000, 3), 0.0f);
    EXPECT_EQ(window->out,
              " WARNING 5000 rows, the transform takes 4096: rows 4097 to 5000 of TC 3 are 0\n"
              " FFT filter of  5000-points, using  4096-coefs. Smoothing level 0.000\n");
}

TEST_F(FftOps, TheSpectrumDisplayChoosesTheLevel) {
    uniform_time(16, 1.0f);
    set_col(2, 16, [](int r) { return float(r % 5); });
    static int calls = 0;
    set_spectrum_display([](int32_t kind, int32_t, float, float, const float*, float*, float* s,
                            int32_t n, float, float& level) {
        ++calls;
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(n, 16);
        s[0] = 99.0f; // the scratch column is the result column
        level = 0.0f;
    });
    tcfft_command(4, 2, 3, 0, 0.999f, 0, 0.0f);
    set_spectrum_display(nullptr);
    EXPECT_EQ(calls, 1);
    for (int r = 1; r <= 16; ++r) EXPECT_NEAR(col(r, 3), col(r, 2), 1e-5f);
    // No display: the level stays and cuts everything; the result is 0, as the filter says.
    tcfft_command(4, 2, 3, 0, 0.999f, 0, 0.0f);
    for (int r = 1; r <= 16; ++r) EXPECT_EQ(col(r, 3), 0.0f);

    uniform_time(1, 1.0f); // one row: a transform of two, whose second row is zero-filled
    core::MOP(1, 2) = 3.0f;
    core::MOP(2, 2) = 7.0f;
    tcfft_command(2, 2, 2, 4, 0.0f, 0, 0.0f);
    EXPECT_EQ(core::MOP(2, 2), 0.0f);
    EXPECT_NEAR(core::MOP(1, 4), 9.0f, 1e-5f);
}

TEST_F(FftOps, ModelSpectrumAndMoments) {
    const int nn = 64, tanks = 3;
    const float dt = 0.5f, tm = 4.0f;
    for (int i : {1, 2, 10, 32, 33, 64}) {
        float m[2];
        FRMOD(m, i, nn, dt, tanks, tm);
        const int k = i <= nn / 2 ? i - 1 : i - 1 - nn;
        const std::complex<double> z(1.0, -k * 6.28 * tm / (tanks * nn * dt));
        const std::complex<double> expect = 1.0 / std::pow(z, tanks);
        EXPECT_NEAR(m[0], expect.real(), 1e-6) << i;
        EXPECT_NEAR(m[1], expect.imag(), 1e-6) << i;
    }
    float m0[2], m1[2];
    FRMOD(m0, 5, nn, dt, 0, -1.0f); // no model given: 2 tanks, mean time 1
    FRMOD(m1, 5, nn, dt, 2, 1.0f);
    EXPECT_EQ(m0[0], m1[0]);
    EXPECT_EQ(m0[1], m1[1]);

    const float f[] = {1.0f, 1.0f}; // a trapezoid falling to 0 one step after its last sample
    float mom[4];
    RU03MO(f, 2, 1.0f, 4, mom);
    EXPECT_FLOAT_EQ(mom[0], 1.5f);
    EXPECT_NEAR(mom[1], 7.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(mom[2], 1.25f, 1e-4f);
    EXPECT_FLOAT_EQ(mom[3], 1.0f / 20.0f + 1.0f);
}

} // namespace
} // namespace korvid::rtd
