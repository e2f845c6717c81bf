// Model exchange, observation-matrix columns and grid files of the pressure-pulse programs.
#include "analysis-programs/pulse/pulse_run.hpp"

#include "analysis-programs/program_frame.hpp"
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

// The model file is replaced whole, as every output: a write that fails leaves it as kvd gave it.
void write_model_back() {
    if (!open_output(kModelBin, "$KALVEN.BIN", OutputKind::Binary)) return;
    (void)core::WRITEBIN(kModelBin, 0);
    (void)close_output(kModelBin);
}

// Every file a run writes is opened before its first step: one that cannot be written stops the
// run before anything is computed or written.
bool open_pulse_outputs(const char* report) {
    if (!open_output(kPulseReportUnit, report)) return false;
    for (int32_t f = 0; f < 3; ++f)
        if (!open_output(kPulseGridUnit + f, grid_file_name(f + 1))) return false;
    return true;
}

// What a refused item is: its number, its meaning, and the values it may take.
struct TubeItem {
    int32_t item;
    const char* what;
    float Tube::*value;
    enum { Positive, NotNegative, BelowOne } rule;
};
constexpr TubeItem kTubeItems[] = {
    {1, "the tube's inner radius R", &Tube::R, TubeItem::Positive},
    {2, "the wall thickness h", &Tube::h, TubeItem::Positive},
    {3, "the tube's length H", &Tube::H, TubeItem::Positive},
    {4, "the outlet section's length L", &Tube::L, TubeItem::NotNegative},
    {5, "the wall's Young modulus E", &Tube::E, TubeItem::Positive},
    {6, "the wall's Poisson ratio nu", &Tube::nu, TubeItem::BelowOne},
    {7, "the liquid's viscosity mu", &Tube::mu, TubeItem::NotNegative},
    {8, "the liquid's density rho", &Tube::rho, TubeItem::Positive},
};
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

std::string tube_refused(const Tube& t) {
    for (const TubeItem& i : kTubeItems) {
        const float v = t.*i.value;
        const bool ok = i.rule == TubeItem::Positive      ? v > 0.0f && std::isfinite(v)
                        : i.rule == TubeItem::NotNegative ? v >= 0.0f && std::isfinite(v)
                                                          : std::fabs(v) < 1.0f;
        if (ok) continue;
        const char* rule = i.rule == TubeItem::Positive      ? "a positive number"
                           : i.rule == TubeItem::NotNegative ? "0 or a positive number"
                                                             : "a number between -1 and 1";
        return fio::fmt("(' ERROR: item',I2,', ',A,', is',ES11.3,': it must be ',A)", i.item,
                        i.what, v, rule);
    }
    // Items each within their range may still overflow what follows from them.
    if (!(t.A > 0.0 && t.Cw > 0.0 && t.a > 0.0 && std::isfinite(t.A) && std::isfinite(t.Cw) &&
          std::isfinite(t.a)))
        return " ERROR: the tube's items give no finite pulse velocity";
    return {};
}

PulseStart start_pulse_run(std::string_view program, const char* report) {
    core::ENDC = -1;
    if (!fio::open_binary(kModelBin, "$KALVEN.BIN", fio::Status::Old, fio::Access::ReadOnly).ok()) {
        (void)failed_run(" ERROR: $KALVEN.BIN cannot be opened", kInputNotRead);
        return PulseStart::NoModelFile;
    }
    int32_t status = 0;
    std::string why;
    core::READBIN(kModelBin, status, &why);
    (void)fio::close_unit(kModelBin);
    if (status != 0) {
        // Nothing of the file reached the model area; the file is left for kvd as it was, and
        // no report of an earlier run is emptied.
        (void)failed_run(" ERROR reading $KALVEN.BIN: " + why + "; it is left as it was",
                         kInputNotRead);
        return PulseStart::Unreadable;
    }
    if (!open_pulse_outputs(report)) return PulseStart::OutputRefused;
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
    switch (start_pulse_run(program, report)) {
    case PulseStart::Ready:
        return 0;
    case PulseStart::OutputRefused:
        return kRunGaveUp;
    case PulseStart::NoModelFile:
    case PulseStart::Unreadable:
        break;
    }
    for (int32_t f = 0; f < 3; ++f)
        (void)write_grid_file(kPulseGridUnit + f, f + 1, kGridTitles[f], 0, 0, nullptr, 0);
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
    for (int32_t f = 0; f < 3; ++f) {
        write_grid(kPulseGridUnit + f, kGridTitles[f], g.nx, g.rows, g.grid[f], g.stride);
        (void)close_output(kPulseGridUnit + f);
    }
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
    (void)close_output(kPulseReportUnit);
    // Not written back: kvd reads the model it handed over, whatever the run had stored.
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
    (void)close_output(kPulseReportUnit);
    core::NTC = g.rows;
    for (int32_t m = 1; m <= 4; ++m) {
        core::QTC(1 + m) = 9 + m;
        core::QTC(5 + m) = 13 + m;
        const float x = H * float(m * (g.nx / 5)) / float(g.nx - 1);
        const std::string at = fio::fmt("(F7.5)", x);
        core::COLKNAM.set("p" + at, 10 + m);
        core::COLKNAM.set("Q" + at, 14 + m);
    }
    // The grid files go before the model: a run that cannot write one of them fails without
    // writing the model back, so that kvd takes nothing of it into the columns.
    write_pulse_grids(g);
    if (!output_failed()) write_model_back();
}

} // namespace korvid::analysis
