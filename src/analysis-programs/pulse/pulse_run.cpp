// Model exchange, observation-matrix columns and grid files of the pressure-pulse programs.
#include "analysis-programs/pulse/pulse_run.hpp"

#include "analysis-programs/program_end.hpp"
#include "analysis-programs/pulse/grid_file.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::analysis {

namespace {
constexpr double kPi = 3.141593;
constexpr std::string_view kGridTitles[3] = {" NX,NT  flowrate [m3/s]", " NX,NT  pressures [Pa]",
                                             " NX,NT  relative flowrate"};

void write_model_back() {
    (void)fio::rewind(kPulseModelUnit);
    core::WRITEBIN(kPulseModelUnit, 0);
    (void)fio::endfile(kPulseModelUnit);
    (void)fio::close_unit(kPulseModelUnit);
}
} // namespace

Tube tube_from_items() {
    Tube t;
    t.R = core::ItemReal(1), t.h = core::ItemReal(2), t.H = core::ItemReal(3);
    t.L = core::ItemReal(4), t.E = core::ItemReal(5), t.nu = core::ItemReal(6);
    t.mu = core::ItemReal(7), t.rho = core::ItemReal(8);
    const double R = t.R, nu = t.nu;
    t.A = kPi * R * R;
    t.Cw = 2.0 * R * t.A * (1.0 - nu * nu) / (double(t.h) * double(t.E));
    t.a = std::sqrt(t.A / (double(t.rho) * t.Cw));
    return t;
}

PulseStart start_pulse_run(std::string_view program, const char* report) {
    core::ENDC = -1;
    if (!fio::open_binary(kPulseModelUnit, "$KALVEN.BIN", fio::Status::Old).ok()) {
        (void)failed_run(" ERROR: $KALVEN.BIN cannot be opened", kInputNotRead);
        return PulseStart::NoModelFile;
    }
    int32_t status = 0;
    std::string why;
    core::READBIN(kPulseModelUnit, status, &why);
    if (status != 0) {
        // Nothing of the file reached the model area; the file is left for kvd as it was, and
        // no report of an earlier run is emptied.
        (void)fio::close_unit(kPulseModelUnit);
        (void)failed_run(" ERROR reading $KALVEN.BIN: " + why + "; it is left as it was",
                         kInputNotRead);
        return PulseStart::Unreadable;
    }
    (void)fio::open_text(kPulseReportUnit, report, fio::Status::Replace);
    core::ENDC = 0;
    std::string line(" ");
    line.append(program).append(" read $KALVEN.BIN successfully [");
    line.append(core::ProblemName.view()).append("]");
    (void)fio::write_line(fio::kConsole, line);
    (void)fio::write_line(fio::kConsole,
                          " You can quit computation by pressing any key...(time step will "
                          "be completed).");
    return PulseStart::Ready;
}

int begin_pulse_run(std::string_view program, const char* report) {
    if (start_pulse_run(program, report) == PulseStart::Ready) return 0;
    write_pulse_grids({});
    return kInputNotRead;
}

void write_run_header(std::string_view line1, std::string_view line6, const Tube& tube, int32_t nx,
                      float tmax, int32_t nt) {
    (void)fio::write_list(fio::kConsole, " Final time [s]=", tmax);
    (void)fio::write_list(fio::kConsole, " Number of time steps=", nt);
    const int u = kPulseReportUnit;
    (void)fio::write_line(u, line1);
    (void)fio::write_line(u, "");
    (void)fio::write_fmt(u, "(' R=',F6.4,' h=',F6.4,' H=',F5.3,' L=',F6.3)", tube.R, tube.h, tube.H,
                         tube.L);
    (void)fio::write_fmt(u, "(' NX=',I2,' tmax=',F6.1,' NT=',I9)", nx, tmax, nt);
    (void)fio::write_line(u, "");
    (void)fio::write_line(u, line6);
    (void)fio::write_fmt(u, "(' Pulse velocity [m/s]=',E10.3)", tube.a);
}

PulseGrids clear_grids(double* first, int32_t rows, int32_t points) {
    std::fill(first, first + 3 * size_t(rows) * size_t(points), 0.0);
    PulseGrids g;
    g.stride = points;
    for (int32_t f = 0; f < 3; ++f) g.grid[f] = first + size_t(f) * rows * points;
    return g;
}

void write_pulse_grids(const PulseGrids& g) {
    for (int32_t f = 0; f < 3; ++f)
        (void)write_grid_file(kPulseGridUnit, f + 1, kGridTitles[f], g.nx, g.rows, g.grid[f],
                              g.stride);
}

int32_t sample_point(int32_t m, int32_t nx) { return m * (nx / 5); }

void store_samples(int32_t k, float time, int32_t nx, const double* pressure,
                   const double* flowrate) {
    core::MOP(k, 1) = time;
    for (int32_t m = 1; m <= 4; ++m) {
        const int32_t s = sample_point(m, nx);
        core::MOP(k, 1 + m) = float(pressure[s - 1]);
        core::MOP(k, 5 + m) = float(flowrate[s - 1]);
    }
    (void)fio::write_list(fio::kConsole, " Time [s]=", time);
}

bool key_stop() {
    const int key = process::poll_key();
    if (key < 0) return false;
    core::ENDC = key;
    return true;
}

int fail_pulse_run(std::string_view message) {
    (void)fio::write_line(fio::kConsole, message);
    (void)fio::write_line(kPulseReportUnit, message);
    (void)fio::close_unit(kPulseReportUnit);
    // Not written back: kvd reads the model it handed over, whatever the run had stored.
    (void)fio::close_unit(kPulseModelUnit);
    write_pulse_grids({});
    return failed_run(message, kRunGaveUp);
}

std::string not_finite(int32_t n, float time) {
    return fio::fmt("(' ERROR: pressure or flowrate not finite in time step',I9,' (TIME=',"
                    "ES11.3,'); the items make the scheme unstable, nothing is stored')",
                    n, time);
}

bool finite_state(int32_t n, const double* a, const double* b) {
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(a[i]) || !std::isfinite(b[i])) return false;
    return true;
}

void end_pulse_run(PulseGrids g, int32_t nx, int32_t rows, float H) {
    g.nx = nx;
    g.rows = rows;
    (void)fio::write_line(fio::kConsole, " Exit from PULSE, writing $KALVEN.BIN");
    (void)fio::write_line(kPulseReportUnit, "");
    (void)fio::write_line(kPulseReportUnit, "");
    (void)fio::write_line(kPulseReportUnit, " PULSE ends");
    (void)fio::close_unit(kPulseReportUnit);
    core::NTC = g.rows;
    for (int32_t m = 1; m <= 4; ++m) {
        core::QTC(1 + m) = 9 + m;
        core::QTC(5 + m) = 13 + m;
        const float x = H * float(m * (g.nx / 5)) / float(g.nx - 1);
        const std::string at = fio::fmt("(F7.5)", x);
        core::COLKNAM.set("p" + at, 10 + m);
        core::COLKNAM.set("Q" + at, 14 + m);
    }
    write_model_back();
    write_pulse_grids(g);
}

} // namespace korvid::analysis
