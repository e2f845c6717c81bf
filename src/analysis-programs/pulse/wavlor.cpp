// The upwind pressure-pulse program: flowrate and pressure on one grid, the pressure gradient
// differenced backwards in the momentum balance and the flowrate divergence forwards in the
// continuity balance, with a time step from the given number of steps.
#include "analysis-programs/pulse/wavlor.hpp"

#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/pulse/pulse_run.hpp"
#include "core/model_area.hpp"
#include "core/run_status.hpp"
#include "core/user_functions.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace korvid::analysis {

namespace {
constexpr int32_t kPoints = 121, kRows = 160;
// Flowrate [m3/s], pressure [Pa] and relative flowrate per stored row.
double g_grid[3][kRows][kPoints];

void warn(const std::string& line) {
    fio::flush_all();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// The scheme is explicit: a time step too long for the grid makes every wave grow without bound.
// Its stability, from the amplification of a Fourier mode by one step: with c = a dt/dx and
// d = Kt a dt/H (the friction of the step), a mode is kept within bounds for c^2 + d/2 <= 1,
// where Kt is taken at its largest (1001 K at the start: a viscous liquid's start may grow for a
// few steps beyond it and die down again). The rigid outlet section adds a mode of its own that
// grows by L/dx a step, so that no step is stable when L is longer than dx. The run goes on; the
// warning, with the largest step stable at every step, is on standard error.
void warn_unstable(const Tube& tube, double K, int32_t nx, float tmax, int32_t nt) {
    const double dxi = 1.0 / double(nx - 1), dx = double(tube.H) * dxi;
    const double dt = double(tmax) / double(nt);
    // The items are single precision: an outlet section as long as the interval is neutral.
    constexpr double kItemRounding = 1.0e-6;
    if (double(tube.L) > dx * (1.0 + kItemRounding)) {
        const double most = std::floor(double(tube.H) / double(tube.L) * (1.0 + kItemRounding));
        warn(fio::fmt("(' WARNING: the outlet section L=',ES10.3,' m is longer than a grid "
                      "interval',ES10.3,' m: the scheme is unstable at any time step; NX at most',"
                      "I5,' keeps it stable')",
                      tube.L, dx, int32_t(std::min(most, 1.0e6)) + 1));
        return;
    }
    const double km = 1001.0 * K;
    // The largest dimensionless step: the positive root of (s/dxi)^2 + (km/2) s = 1.
    const double s = dxi * dxi * (std::sqrt(km * km / 4.0 + 4.0 / (dxi * dxi)) - km / 2.0) / 2.0;
    const double largest = s * double(tube.H) / tube.a;
    if (!(dt > largest)) return;
    const double needed = std::ceil(double(tmax) / largest);
    warn(
        fio::fmt("(' WARNING: time step',ES10.3,' s at Courant number',ES10.3,' (a dt/dx): the "
                 "scheme is stable at every step only up to',ES10.3,' s, NT at least ',A)",
                 dt, tube.a * dt / dx, largest,
                 needed < 1.0e15 ? std::to_string(int64_t(needed)) : fio::fmt("(ES10.3)", needed)));
}
} // namespace

int WAVLOR() {
    const PulseGrids grids = clear_grids(&g_grid[0][0][0], kRows, kPoints);
    if (const int not_read = begin_pulse_run("WAVLOR", "$WAVLOR.OUT")) return not_read;
    const Tube tube = tube_from_items();
    const float w0 = core::ItemReal(9);
    std::string wrong;
    const int32_t fun = item_int(10, wrong), nx = item_int(11, wrong);
    const float tmax = core::ItemReal(12);
    const int32_t nt = item_int(13, wrong);
    // Every item is checked before the report's header, which shows what follows from them.
    if (!wrong.empty()) return fail_pulse_run(wrong);
    if (const std::string refused = tube_refused(tube); !refused.empty())
        return fail_pulse_run(refused);
    if (!(w0 != 0.0f && std::isfinite(w0)))
        return fail_pulse_run(fio::fmt("(' ERROR: item 9, the mean velocity w0, is',ES11.3,"
                                       "': it must be a number other than 0')",
                                       w0));
    if (nx < 5 || nx > kPoints)
        return fail_pulse_run(" ERROR: number of points NX must lie between 5 and 121");
    const double a = tube.a, A = tube.A, Cw = tube.Cw;
    const float H = tube.H, L = tube.L;
    const double K = 25.13274 * double(tube.mu) * H / (A * double(tube.rho) * a);
    const double ma = double(w0) / a;
    const double dxi = 1.0 / double(nx - 1);
    const double dt = double(tmax) / double(nt); // not finite for NT = 0, which runs no step
    const double dtau = a * dt / double(H);
    const int32_t every = nt / 160 + 1;
    if (nt > 0) warn_unstable(tube, K, nx, tmax, nt);

    write_run_header(fio::fmt("(' w0=',F7.3,' FUN=',I4)", w0, fun),
                     fio::fmt("(' Ma=',E10.3,' a=',E10.3)", ma, Cw), tube, nx, tmax, nt);

    // q: flowrate over w0 A; P: pressure over rho a^2.
    double q[kPoints], P[kPoints], nq[kPoints], nP[kPoints];
    float xi = 0.0f;
    for (int32_t i = 0; i < nx; ++i) {
        q[i] = 1.0;
        P[i] = K * ma * (1.0 + double(L / H) - double(xi));
        xi = float(double(xi) + dxi);
    }
    const double inertia = double(L) * ma / double(H);
    core::TIME = 0.0f;
    int32_t k = 0;
    for (int32_t n = 1; n <= nt; ++n) {
        core::TIME = float(double(core::TIME) + dt);
        const float time = core::TIME;
        const float f = core::CURFUN(fun);
        const double kt = K * (1.0 + 1000.0 * std::exp(-20.0 * time / tmax));
        nq[0] = f;
        for (int32_t i = 1; i < nx; ++i)
            nq[i] = q[i] - dtau * (kt * q[i] + (P[i] - P[i - 1]) / (ma * dxi));
        nP[nx - 1] = inertia * (kt * nq[nx - 1] + (nq[nx - 1] - q[nx - 1]) / dtau);
        // The divergence of the flowrates just computed: with the old ones the explicit pair
        // of one-sided differences amplifies every wave at every time step.
        for (int32_t m = nx - 2; m >= 0; --m)
            nP[m] = P[m] - (ma * dtau / dxi) * (nq[m + 1] - nq[m]);
        if (!finite_state(nx, nq, nP)) return fail_pulse_run(not_finite(n, time));
        if (k < kRows && n % every == 0 && n > nt / 2) {
            ++k;
            double flow[kPoints], pres[kPoints];
            for (int32_t i = 0; i < nx; ++i) {
                flow[i] = A * nq[i] * double(w0);
                pres[i] = A * nP[i] / Cw;
                g_grid[0][k - 1][i] = flow[i];
                g_grid[1][k - 1][i] = pres[i];
                if (f != 0.0f) g_grid[2][k - 1][i] = flow[i] / double(f);
            }
            store_samples(k, time, nx, pres, flow);
        }
        for (int32_t i = 0; i < nx; ++i) q[i] = nq[i], P[i] = nP[i];
        (void)fio::write_list(kPulseReportUnit, " time=", time, " P1=", P[0], "PN=", P[nx - 1]);
        if (key_stop()) break;
    }
    end_pulse_run(grids, nx, k, H);
    return core::kExitWritten;
}

} // namespace korvid::analysis
