// ELHEAT, INISAMP and the parameter report of the heated sample.
#include "solver-variants/sample_heating.hpp"

#include "core/element_groups.hpp"
#include "platform/fio/units.hpp"
#include "solver-variants/heating_plate.hpp"
#include "solver-variants/layer_support.hpp"
#include "solver/element_data.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver_variants {

using namespace core;

namespace {

// The plate temperature under the centroid (x, y): the plate cell, limited to the grid in use.
float plate_under(float x, float y) {
    HeatingPlate& p = plate();
    const LayerRectangle& r = rectangle();
    const float cx = x / (r.XSIZE / float(p.NDIMX - 1)) + 1.0f;
    const float cy = y / (r.YSIZE / float(p.NDIMY - 1)) + 1.0f;
    // Truncation towards 0 of values far outside the grid must not overflow the integer.
    const float jx = std::clamp(cx, -1.0f, float(kPlateGrid) + 1.0f);
    const float jy = std::clamp(cy, -1.0f, float(kPlateGrid) + 1.0f);
    const int32_t J = std::clamp(int32_t(jx), 1, std::clamp(p.NDIMX, 1, kPlateGrid));
    const int32_t L = std::clamp(int32_t(jy), 1, std::clamp(p.NDIMY, 1, kPlateGrid));
    return p.T(J, L);
}

} // namespace

void ELHEAT(int32_t IE) {
    const int32_t rc = rcgroup_of(IE), mp = mpgroup_of(IE);
    const float H = RCTAB(rc, kRcHH);
    float T = state(IE, kEII);
    solver::dof_variable(solver::kTEMP) = T;
    const float rate = state(IE, kEDISS);
    const float solid = state(IE, kESXX), free_mass = state(IE, kESYY), bound = state(IE, kESXY);
    const float m = solid + free_mass + bound;
    const float kx = property(mp, kMpKX), hm = property(mp, kMpHM);
    const float cp = property(mp, kMpCP), dn = property(mp, kMpDN);

    float x[3], y[3];
    for (int32_t c = 0; c < 3; ++c) position(solver::element_node(IE, c + 1), x[c], y[c]);
    const float tp = plate_under((x[0] + x[1] + x[2]) / 3.0f, (y[0] + y[1] + y[2]) / 3.0f);
    const float N = std::fabs((x[2] - x[0]) * y[1] + (x[1] - x[2]) * y[0] + (x[0] - x[1]) * y[2]);
    state(IE, kELAV) = N / 2.0f;

    if (T < 100.0f) {
        const float P = 2.0f * DT * N * kx / (H * cp * m);
        state(IE, kEII) = (T + P * tp) / (1.0f + P);
        return;
    }
    const float X = 2.0f * kx * N * DT / (H * cp * m);
    if (free_mass > 0.0f) {
        const float S = N * dn;
        const float Y = hm * S * DT / (cp * m);
        const float W = std::max(std::pow(T / 100.0f, 4.0f), 1.0f);
        const float Z =
            std::max((T + X * tp + Y * (3.0f * W + 1.0f)) / (1.0f + X + 4.0f * Y * W / T), 100.0f);
        const float a = std::max(std::pow(Z / 100.0f, 4.0f), 1.0f);
        state(IE, kESYY) = std::max(free_mass - (a - 1.0f) * N * dn * DT, 0.0f);
        // Without bound mass there is nothing to release later: the rate stays 0.
        state(IE, kEDISS) = bound > 0.0f ? (a - 1.0f) * S / bound : 0.0f;
        state(IE, kEII) = Z;
        return;
    }
    T = (T + X * tp - hm * rate * bound * DT / (cp * m)) / (1.0f + X);
    state(IE, kEII) = T;
    state(IE, kESXY) = bound * (1.0f - rate * DT);
}

void INISAMP() {
    HeatingPlate& p = plate();
    const float mid = (p.TMIN + p.TMAX) / 2.0f;
    std::fill(std::begin(p.TPLATE), std::end(p.TPLATE), mid);
    std::fill(std::begin(p.THALF), std::end(p.THALF), mid);
    std::fill(std::begin(p.IEMAP), std::end(p.IEMAP), 0);
    p.HEATON = 1;

    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t n = 1; n <= nd; ++n) {
        for (int32_t s : {3, 2}) {
            set_nodal(s, solver::kUX, n, 0.0f);
            set_nodal(s, solver::kUY, n, 0.0f);
        }
        for (int32_t s : {3, 2, 1}) set_nodal(s, solver::kPRES, n, 0.0f);
    }
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    for (int32_t e = 1; e <= ne; ++e) {
        const float M = kLayerDensity * RCTAB(rcgroup_of(e), kRcHH) * corner_measure(e, false);
        state(e, kEMISE) = 0.0f;
        state(e, kEII) = 20.0f;
        state(e, kEDISS) = 0.0f;
        state(e, kESXX) = 0.4f * M;
        state(e, kESYY) = 0.6f * M / 1.44f;
        state(e, kESXY) = 0.44f * state(e, kESYY);
    }
}

void sample_report() {
    const int u = solver::kLogUnit;
    const HeatingPlate& p = plate();
    const LayerRectangle& r = rectangle();
    const char* rule = " |------------------------------------------------------------|";
    const char* bar = " |____________________________________________________________|";
    fio::write_line(u, rule);
    fio::write_line(u, " | Parameters of upper heating plate                          |");
    fio::write_line(u, bar);
    fio::write_line(u, " | X-size [m] | Y-size [m]  |  H-plate below spiral [m]       |");
    fio::write_fmt(u, "(' |',F12.3,'|',F13.3,'|',F15.4,18X,'|')", r.XSIZE, r.YSIZE, p.HPLATE);
    fio::write_line(u, bar);
    fio::write_line(u, " | Lambda [W/m^2K] | rho [kg/m^3]   |      cp [J/kg.K]        |");
    fio::write_fmt(u, "(' |',F13.1,4X,'|',F13.0,3X,'|',F15.0,10X,'|')", kPlateConductivity,
                   kPlateDensity, kPlateHeatCapacity);
    fio::write_line(u, bar);
    fio::write_line(u, " | Q-[W]    | T-min[C]| T-max[C]| k-side | k-top [W/m^2.K]    |");
    fio::write_fmt(u, "(' |',F10.0,'|',F9.0,'|',F9.0,'|',F8.1,'|',F10.1,10X,'|')", p.QPOWER, p.TMIN,
                   p.TMAX, p.ASIDE, p.ATOP);
    fio::write_line(u, rule);

    const int32_t rc = group_or_first(IRCE(1), kMaxRcGroups);
    const int32_t mp = group_or_first(IMPE(1), kMaxMpGroups);
    fio::write_line(u, " | Parameters of heated sample                                |");
    fio::write_line(u, bar);
    fio::write_line(u, " | Thickness of sample [m]                                    |");
    fio::write_fmt(u, "(' |',F12.4,48X,'|')", RCTAB(rc, kRcHH));
    fio::write_line(u, bar);
    fio::write_line(u, " | Viscosity [Pa.s] |    k [W/m.K]     |    cp [J/kg.K]       |");
    fio::write_fmt(u, "(' |',F13.3,5X,'|',F13.2,5X,'|',F13.0,9X,'|')", MPTAB(mp, kMpVISC),
                   MPTAB(mp, kMpKX), MPTAB(mp, kMpCP));
    fio::write_line(u, bar);
    fio::write_line(u, " |  beta            |   H-evap [J/kg]  |      PSI             |");
    fio::write_fmt(u, "(' |',E16.3,2X,'|',E16.3,2X,'|',1X,E12.3,9X,'|')", MPTAB(mp, kMpBETA),
                   MPTAB(mp, kMpHM), MPTAB(mp, kMpDN));
    fio::write_line(u, bar);
}

} // namespace korvid::solver_variants
