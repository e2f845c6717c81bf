// The power spectrum display: PSD.TXT, the cumulative power over a logarithmic frequency axis,
// the amplitude spectrum, and the cut-off picked on it with the time function it leaves.
#include "graphics/psd_display.hpp"
#include "core/unit_numbers.hpp"

#include "graphics/axes.hpp"
#include "graphics/locator.hpp"
#include "graphics/markers.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/fft_ops.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::graphics {

namespace {

// Sums the power of a transform into a table, a total and log amplitudes, draws the cumulative
// curve and the spectrum, then turns each click into a component number, a level and a filtered
// copy taken back to the time domain. The column S holds the log amplitudes, then the time
// function, then the model curve, so each has to be drawn before the next overwrites it.
constexpr int kUnit = 29;
using core::units::kConsole;
using core::units::kModelWindow;
using core::units::kStatusWindow;
constexpr int kMarker = 50;

// Adds the squared moduli of entries k and N + 1 - k, so k = 1..N/2 takes in each entry of an even
// N once: with N = 8, k = 1 pairs entries 1 and 8, k = 4 entries 4 and 5.
float power(const float* c, int32_t n, int32_t k) {
    const float* a = c + 2 * (k - 1);
    const float* b = c + 2 * (n - k); // entry N + 1 - k
    return a[0] * a[0] + a[1] * a[1] + b[0] * b[0] + b[1] * b[1];
}

void marker(int32_t c, int32_t filled_up_to, float x, float y) {
    if (c <= filled_up_to)
        GMFMRK(x, y, kMarker);
    else
        GMFMRKS(x, y, kMarker);
}

// The unit-area density of n ideally mixed tanks in series with mean time tm, at time t.
float tanks_density(int32_t n, float tm, float t) {
    // Worked in double because the gamma function alone leaves the float range at n = 36. For n =
    // 2, tm = 10, t = 5, a is 0.2 and the density 0.04 * 5 * exp(-1) = 0.074.
    const double a = double(n) / double(tm);
    return float(std::pow(a, n) * std::pow(double(t), n - 1) * std::exp(-a * double(t)) /
                 std::tgamma(double(n)));
}

} // namespace

void PSD(int32_t KIND, int32_t NTANK, float WEIGHT, float TM, const float* C, float* B, float* S,
         int32_t N, float DT, float& LEVEL) {
    const int32_t half = N / 2;
    const float df = 1.0f / (float(N) * DT);
    (void)fio::close_unit(kUnit);
    const bool file = fio::open_text(kUnit, "PSD.TXT", fio::Status::Replace).ok();
    // Every return from here on has to call this, as the unit stays open while the user picks.
    auto close = [&] {
        if (file) (void)fio::close_unit(kUnit);
    };
    if (file) (void)fio::write_line(kUnit, "  ROW FREQ[1/S] PSD[f^2]  FPSD[integral PSD]");
    float total = 0.0f, amin = 1.0e20f, amax = -1.0e20f;
    for (int32_t c = 1; c <= half; ++c) {
        const float p = power(C, N, c);
        // The total goes out before p is added: row c holds the integral over the rows above it,
        // row 1 holds 0.
        if (file) (void)fio::write_fmt(kUnit, "(I5,3ES10.3)", c, float(c - 1) * df, p, total);
        total += p * df;
        S[c - 1] = std::sqrt(p);
        if (S[c - 1] > 0.0f) {
            S[c - 1] = std::log10(S[c - 1]);
            amin = std::min(amin, S[c - 1]);
            amax = std::max(amax, S[c - 1]);
        }
    }
    // Without power there is nothing to show; a transform of two entries has no cut to pick
    // (the level formula divides by N/2 - 1).
    if (!(total > 0.0f) || half < 2) {
        close();
        return;
    }

    const char* captions[] = {"Impulse    ", "Response   ", "correlation", "filter     "};
    const std::string caption = captions[KIND >= 1 && KIND <= 3 ? KIND - 1 : 3];

    // Cumulative power; with N = 4 its frequency range would have no width.
    if (half > 2) {
        GMFSTW(4, 1, kStatusWindow, 5, 12, "f [1/s]", "Intg PSD", 0.0f, 1.0f, 0.0f, 1.0f,
               std::log10(df), std::log10(float(half - 1) * df), 0.0f, 1.0f);
        GMFAXE(4, 5, 15);
        float below = 0.0f;
        for (int32_t c = 1; c <= half; ++c) {
            // Component 1 lies at frequency 0, which has no logarithm.
            if (c >= 2) marker(c, 10, std::log10(float(c - 1) * df), below / total);
            below += power(C, N, c) * df;
        }
    }

    (void)fio::write_line(kConsole,
                          " Specify cut-off frequency using mouse (L-click confirm, R-click quit)");
    winshell::set_focus(kModelWindow);
    GMFSTW(3, 2, kModelWindow, 3, 16, "f [1/s]", "PSD " + caption, 0.0f, 1.0f, 0.0f, 1.0f, df,
           float(half) * df, amin - 0.5f, amax);
    GMFAXE(3, 2, 15);
    for (int32_t c = 1; c <= half; ++c) marker(c, 10, float(c) * df, S[c - 1]);

    int32_t state = 1;
    while (state == 1) {
        // The time plot below makes set-up 4 current, but the click's x is compared with
        // frequencies of set-up 3.
        GMFSW(3);
        winshell::set_focus(kModelWindow);
        float x = 0.0f, y = 0.0f;
        GMFLCC(x, y, state);
        if (state == 2) break;
        int32_t K = 1;
        float nearest = 1.0e10f;
        for (int32_t c = 1; c <= half; ++c) {
            const float d = std::fabs(float(c) * df - x);
            if (d < nearest) {
                nearest = d;
                K = c;
            }
        }
        // With N = 64 and K = 8 this is 1 - 8/31 = 0.742; a higher cut-off gives a lower level.
        LEVEL = 1.0f - float(K) / float(half - 1);
        (void)fio::write_fmt(kConsole, "(A,F6.3,A,I3)", " Smoothing level adjusted to", LEVEL,
                             " components 1,...,", K);

        // Each pick starts from C again, so successive cuts do not add up.
        std::copy(C, C + 2 * N, B);
        rtd::FREQ(B, N, LEVEL);
        rtd::FOUR1(B, N, -1);
        float area = 0.0f;
        for (int32_t r = 1; r <= N; ++r) {
            S[r - 1] = B[2 * (r - 1)];
            // Negative values are left out of the area but still scaled and drawn: 1, 3, -1 with
            // DT = 0.5 have area 2 and become 0.5, 1.5, -0.5.
            area += std::max(S[r - 1], 0.0f);
        }
        area *= DT;
        // Without a positive value there is nothing to scale by; LEVEL keeps this pick.
        if (area == 0.0f) {
            close();
            return;
        }
        float smin = 1.0e10f, smax = -1.0e10f;
        for (int32_t r = 1; r <= N; ++r) {
            S[r - 1] /= area;
            smin = std::min(smin, S[r - 1]);
            smax = std::max(smax, S[r - 1]);
        }
        GMFSTW(4, 1, kStatusWindow, 5, 12, "t [s]", caption, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f,
               float(N) * DT, smin, smax);
        GMFAXE(4, 7, 15);
        GMFPLD(0.0f, DT, N, S, 12);

        // The tank-series model of a deconvolution (two tanks when fewer are given, as the
        // deconvolution's own model takes).
        if (KIND == 1 && TM > 0.0f) {
            const int32_t n = NTANK >= 1 ? NTANK : 2;
            const std::string label = "MODEL" + fio::fmt("(I2)", n) + " WEIGHT=" + fio::fmt("(E9.2)", WEIGHT);
            for (int32_t r = 1; r <= N; ++r) {
                const float t = float(r) * DT;
                S[r - 1] = tanks_density(n, TM, t);
                // The 24 is the label's length, 5 + 2 + 8 + 9 characters, and has to follow the
                // formats. N is at least 4 here, so N / 3 meets a row.
                if (r == N / 3) GMFTEXT(t, S[r - 1], 13, 24, label);
            }
            GMFPLD(DT, DT, N, S, 13);
        }
        plot_state().view = 3;
    }
    (void)fio::write_fmt(kConsole, "(A,F6.3)", " Final level of smoothing", LEVEL);
    close();
}

} // namespace korvid::graphics
