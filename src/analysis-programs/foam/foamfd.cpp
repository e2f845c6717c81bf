// The finite-difference foam program: 121 nodes across the half thickness, implicit
// conduction with one tridiagonal solve per step and a bubble fraction growing where the
// matrix is above 100 deg C.
#include "analysis-programs/foam/foamfd.hpp"

#include "analysis-programs/foam/foam_laws.hpp"
#include "analysis-programs/program_frame.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/fit_kernels.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace korvid::analysis {

namespace {

using namespace foam_laws;

constexpr int32_t N = kFoamNodes;
constexpr float kDx = 1.666667e-5f, kDt = 0.02f, kSurface = 180.0f;
constexpr int kTrace = 1, kTemperatures = 2, kFractions = 3;
// Nodes of the profile lines: 1, 6, ..., 116, 120, 121.
constexpr int32_t kProfileNodes = 26;
int32_t profile_node(int32_t i) { return i < 24 ? 1 + 5 * i : (i == 24 ? 120 : 121); }

void profile_line(int unit, int32_t jf, float t, const float* v) {
    float row[kProfileNodes];
    for (int32_t i = 0; i < kProfileNodes; ++i) row[i] = v[profile_node(i)];
    (void)fio::write_fmt(unit, "(I4,F5.0,70E11.3)", jf, t, std::span<const float>(row));
}

} // namespace

void TRIDAG(const float* a, const float* b, const float* c, const float* r, float* u, int32_t n) {
    float gam[kFoamCapacity + 1];
    if (n < 1 || n > kFoamCapacity) return;
    rtd::tridiagonal(a, b, c, r, u, n, gam);
}

void foamfd_start(FoamFdState& s) {
    s = FoamFdState{};
    for (int32_t j = 1; j <= N; ++j) {
        s.x[j] = float(j - 1) * kDx;
        s.T[j] = 30.0f;
        s.eps[j] = 0.0f;
    }
    s.T[N] = kSurface;
}

void foamfd_step(FoamFdState& s) {
    s.t = s.t + kDt;
    ++s.k;
    float* T = s.T;
    float* eps = s.eps;
    for (int32_t j = 1; j <= N; ++j) {
        const float lp = matrix_conductivity(T[j]), lw = water_conductivity(T[j]);
        const float cp = matrix_heat(T[j]), cw = water_heat(T[j]);
        s.hv = latent_heat(T[j]);
        const float hv = s.hv, tk1 = T[j] + 273.1f, e = eps[j];
        s.C[j] = 0.4f * cp + 0.6f * cw;
        if (T[j] > 100.0f) {
            const float y = hv / (461.9f * tk1);
            s.ps = 4.81e10f * std::exp(-y);
            const float ps = s.ps;
            s.B = std::pow(0.4f / (4.0f * matrix_viscosity(T[j] + 273.15f) * 0.4745103f), 2.5f);
            s.Bj[j] = s.B;
            // The share of ps above the saturation pressure at 373 K.
            const float phi = 1.0f - std::exp(-(hv / 461.9f) * (0.002680965f - 1.0f / tk1));
            const float ps25 = std::pow(ps, 2.5f);
            s.P[j] = std::pow(phi, 2.5f) * ps25;
            s.Q[j] = std::pow(phi, 1.5f) * hv * ps25 / (tk1 * tk1 * 184.76f);
            s.C[j] += (y - 1.0f) * (hv * e / (1.0f - e)) * ps / (tk1 * tk1 * 461.9f) * 1388.8f /
                      1648000.0f;
            s.D[j] = hv * ps / ((1.0f - e) * (1.0f - e) * 461.9f * tk1) * 1388.8f / 1648000.0f;
            const float xi = s.x[j] / 0.002f;
            s.G[j] = 3.0f * s.Bj[j] * s.P[j] * 0.0001f * (xi - xi * xi);
        } else {
            s.Bj[j] = s.P[j] = s.Q[j] = s.D[j] = s.G[j] = 0.0f;
        }
        s.rho[j] = e * s.ps / (tk1 * 461.9f) + (1.0f - e) * 1000.0f * 1.186636f;
        s.E[j] = (1.0f - e * e) * 3.0f * s.B * s.rho[j] * s.D[j];
        const float ls = 0.4f * lp + 0.6f * lw;
        s.lam[j] = ls * (1.0f - (1.0f - 0.05f / ls) * e);
    }

    float a[kFoamCapacity + 1] = {}, b[kFoamCapacity + 1] = {}, c[kFoamCapacity + 1] = {};
    float r[kFoamCapacity + 1] = {}, Tn[kFoamCapacity + 1] = {};
    for (int32_t j = 2; j <= N - 1; ++j) {
        a[j] = -(s.lam[j - 1] + s.lam[j]) / 5.555555e-10f; // 2 dx^2
        c[j] = -(s.lam[j + 1] + s.lam[j]) / 5.555555e-10f;
        const float store = s.rho[j] * s.C[j] / kDt;
        if (T[j] <= 100.0f) {
            b[j] = store - a[j] - c[j];
            r[j] = s.rho[j] * s.C[j] * T[j] / kDt;
        } else {
            const float m = store + s.E[j] * s.Q[j];
            b[j] = m - a[j] - c[j];
            r[j] = m * T[j] - s.E[j] * s.P[j] -
                   ((eps[j + 1] - eps[j - 1]) * s.D[j] + (T[j + 1] - T[j - 1]) * s.C[j]) *
                       s.rho[j] * s.G[j] / 3.333333e-5f; // 2 dx
        }
    }
    b[1] = 1.0f, c[1] = -1.0f, r[1] = 0.0f; // no gradient at the mid-plane
    a[N] = 0.0f, b[N] = 1.0f, r[N] = kSurface;
    TRIDAG(a + 1, b + 1, c + 1, r + 1, Tn + 1, N);

    s.jf = 0;
    for (int32_t j = 1; j <= N; ++j) {
        const float tk3 = T[j] + 273.15f;
        s.ps = 4.81e10f * std::exp(-s.hv / (461.9f * tk3));
        if (s.ps * eps[j] / (tk3 * 761211.2f) < 0.002f) {
            const float f = 3.0f * s.Bj[j] * kDt * s.P[j];
            eps[j] = ((f + 1.0f) * eps[j] + f) / ((eps[j] + 1.0f) * f + 1.0f);
        } else if (s.jf == 0) {
            s.jf = j;
        }
        eps[j] = std::min(eps[j], 0.98f);
        T[j] = Tn[j];
    }
}

int FOAMFD() {
    static FoamFdState s;
    const char* names[3] = {"foamfd.out", "foamfdt.out", "foamfde.out"};
    const int units[3] = {kTrace, kTemperatures, kFractions};
    for (int i = 0; i < 3; ++i)
        if (!open_output(units[i], names[i])) return kRunGaveUp;
    foamfd_start(s);
    profile_line(kTemperatures, 0, 0.0f, s.x);
    profile_line(kFractions, 0, 0.0f, s.x);
    for (int32_t step = 1; step <= 2500; ++step) {
        foamfd_step(s);
        (void)fio::write_list(kTrace, " time step=", s.k, " temperatures and eps");
        for (const float* v : {s.T, s.eps})
            (void)fio::write_fmt(kTrace, "(5E11.3,5X,5E11.3)", std::span<const float>(v + 1, 5),
                                 std::span<const float>(v + 117, 5));
        if (s.t > 10.0f && s.k % 250 == 0) {
            profile_line(kTemperatures, s.jf, s.t, s.T);
            profile_line(kFractions, s.jf, s.t, s.eps);
        }
    }
    bool written = true;
    for (int u : units) written = close_output(u) && written;
    return written ? core::kExitWritten : kRunGaveUp;
}

} // namespace korvid::analysis
