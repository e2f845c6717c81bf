// The pressure-pulse program of characteristics: a Courant number of exactly 1, so each wave
// variable moves one point per time step; laminar friction, a prescribed inlet flowrate and a
// rigid outlet section to zero pressure.
#include "analysis-programs/pulse/pulse.hpp"

#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/pulse/pulse_run.hpp"
#include "core/model_area.hpp"
#include "core/run_status.hpp"
#include "core/user_functions.hpp"
#include "platform/fio/units.hpp"

#include <cmath>

namespace korvid::analysis {

namespace {
constexpr int32_t kPoints = 151, kRows = 529;
// Flowrate, pressure and relative flowrate per stored row.
double g_grid[3][kRows][kPoints];
} // namespace

int PULSE() {
    const PulseGrids grids = clear_grids(&g_grid[0][0][0], kRows, kPoints);
    if (const int not_read = begin_pulse_run("PULSE", "$PULSE.OUT")) return not_read;
    const Tube tube = tube_from_items();
    std::string wrong;
    const int32_t fun = item_int(9, wrong), nx = item_int(10, wrong);
    const float tmax = core::ItemReal(11);
    if (!wrong.empty()) return fail_pulse_run(wrong);
    if (const std::string refused = tube_refused(tube); !refused.empty())
        return fail_pulse_run(refused);
    if (nx < 5 || nx > kPoints)
        return fail_pulse_run(" ERROR: number of points NX must lie between 5 and 151");
    const double a = tube.a, A = tube.A;
    const float H = tube.H, L = tube.L;
    const float K = float(25.13274 * double(tube.mu) * H / (A * double(tube.rho) * a));
    const double dxi = 1.0 / double(nx - 1), dx = double(H) / double(nx - 1);
    const float dt = float(dx / a);
    const float steps = tmax / dt;
    if (!(dt > 0.0f) || !(std::fabs(steps) < 2147483647.0f))
        return fail_pulse_run(" ERROR: the tube's items give no finite time step");
    const int32_t nt = int32_t(steps);
    const int32_t every = nt / 3000 + 1;

    write_run_header(fio::fmt("(' FUN Q=',I4)", fun), fio::fmt("(' a=',E10.3)", tube.Cw), tube, nx,
                     tmax, nt);

    // Forward and backward wave variables: q = W+ + W- is the flowrate over a A, p = W+ - W-
    // the pressure over rho a^2.
    double wp[kPoints], wm[kPoints], np[kPoints], nm[kPoints];
    for (int32_t i = 0; i < nx; ++i) {
        const float xi = float(double(i) * dxi);
        const double u0 = double(K) * (1.0 + double(L / H) - double(xi));
        wp[i] = (1.0 + u0) / 2.0;
        wm[i] = (1.0 - u0) / 2.0;
    }
    const double lx = double(L) / dx, d = 1.0 + lx;
    core::TIME = 0.0f;
    int32_t k = 0;
    for (int32_t n = 1; n <= nt; ++n) {
        core::TIME = core::TIME + dt;
        const float time = core::TIME;
        const float qin = float(double(core::CURFUN(fun)) / (a * A));
        const double kd = 0.5 * double(K) * dxi * (1.0 + 1000.0 * std::exp(-20.0 * time / tmax));
        for (int32_t j = 0; j < nx - 1; ++j) np[j + 1] = wp[j] - kd * (wp[j] + wm[j]);
        for (int32_t m = nx - 1; m >= 1; --m) nm[m - 1] = wm[m] - kd * (wp[m] + wm[m]);
        np[0] = double(qin) - nm[0];
        nm[nx - 1] = (d * np[nx - 1] + lx * (nm[nx - 2] - np[nx - 2])) / d;
        if (!finite_state(nx, np, nm)) return fail_pulse_run(not_finite(n, time));
        if (k < kRows && n % every == 0 && n > nt - kRows * every) {
            ++k;
            double p[kPoints], q[kPoints];
            for (int32_t i = 0; i < nx; ++i) {
                p[i] = np[i] - nm[i];
                q[i] = np[i] + nm[i];
                g_grid[0][k - 1][i] = q[i];
                g_grid[1][k - 1][i] = p[i];
                g_grid[2][k - 1][i] = qin != 0.0f ? q[i] / double(qin) : 0.0;
            }
            store_samples(k, time, nx, p, q);
        }
        for (int32_t i = 0; i < nx; ++i) wp[i] = np[i], wm[i] = nm[i];
        if (key_stop()) break;
    }
    end_pulse_run(grids, nx, k, H);
    return core::kExitWritten;
}

} // namespace korvid::analysis
