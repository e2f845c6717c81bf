// PLATEHT, PLAMAP and STEPNAM: the heating plate of the heated sample and its grid files.
#include "solver-variants/heating_plate.hpp"

#include "core/element_groups.hpp"
#include "felib/point_in_element.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"
#include "solver-variants/layer_support.hpp"
#include "solver/element_data.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::solver_variants {

using namespace core;

HeatingPlate& plate() {
    static HeatingPlate p;
    return p;
}

namespace {

// Coupling of grid point (i, j) to the sample element over it: HS and its temperature Ts.
struct Coupling {
    float hs[kPlateGrid * kPlateGrid];
    float ts[kPlateGrid * kPlateGrid];
};

void couple(HeatingPlate& p, float taver, Coupling& cp) {
    for (int32_t j = 1; j <= p.NDIMY; ++j)
        for (int32_t i = 1; i <= p.NDIMX; ++i) {
            const int32_t g = p.MAP(i, j), a = HeatingPlate::at(i, j);
            cp.hs[a] = 0.0f;
            cp.ts[a] = taver;
            if (g < 1) continue;
            const float t = state(g, kEII);
            solver::dof_variable(solver::kTEMP) = t;
            cp.ts[a] = t;
            cp.hs[a] = property(mpgroup_of(g), kMpKX) / (RCTAB(rcgroup_of(g), kRcHH) * p.HPLATE);
        }
}

// Temperature of an edge point from its inner neighbour: ASIDE (20 - T) = lambda dT/dn.
float edge_value(const HeatingPlate& p, float lh, float inner) {
    return (kSurroundings * p.ASIDE + lh * inner) / (p.ASIDE + lh);
}

// The coefficients of one half step, implicit along one direction and explicit across it.
struct HalfStep {
    bool along_x;   // lines of constant j, points i along them; else the other way
    float E, KT, q; // time term, top loss per unit volume, heater source
    float a_along;  // 2 lambda / h^2 along the line
    float a_across; // the same across it
    float l_along;  // lambda / h along the line (edge equations)
    float l_across; // lambda / h across it (edge lines)
};

// Sweeps the interior lines through TRIDAG into THALF, copies them into TPLATE and sets the two
// edge lines from their inner neighbours.
void half_step(HeatingPlate& p, const HalfStep& h, const Coupling& cp) {
    const int32_t n_along = h.along_x ? p.NDIMX : p.NDIMY;
    const int32_t n_across = h.along_x ? p.NDIMY : p.NDIMX;
    auto at = [&](int32_t line, int32_t k) {
        return h.along_x ? HeatingPlate::at(k, line) : HeatingPlate::at(line, k);
    };
    float a[kPlateGrid], b[kPlateGrid], c[kPlateGrid], r[kPlateGrid], u[kPlateGrid];
    for (int32_t line = 2; line <= n_across - 1; ++line) {
        for (int32_t k = 2; k <= n_along - 1; ++k) {
            const int32_t w = at(line, k);
            const float t = p.TPLATE[w];
            const float cross = p.TPLATE[at(line - 1, k)] - 2.0f * t + p.TPLATE[at(line + 1, k)];
            a[k - 1] = c[k - 1] = -h.a_along / 2.0f;
            b[k - 1] = h.E + h.a_along + h.KT + cp.hs[w];
            r[k - 1] = h.E * t + (h.a_across / 2.0f) * cross + h.q + kSurroundings * h.KT +
                       cp.hs[w] * cp.ts[w];
        }
        a[0] = 0.0f;
        b[0] = p.ASIDE + h.l_along;
        c[0] = -h.l_along;
        r[0] = kSurroundings * p.ASIDE;
        a[n_along - 1] = -h.l_along;
        b[n_along - 1] = p.ASIDE + h.l_along;
        c[n_along - 1] = 0.0f;
        r[n_along - 1] = kSurroundings * p.ASIDE;
        rtd::TRIDAG(a, b, c, r, u, n_along);
        for (int32_t k = 1; k <= n_along; ++k) p.THALF[at(line, k)] = u[k - 1];
    }
    for (int32_t line = 2; line <= n_across - 1; ++line)
        for (int32_t k = 1; k <= n_along; ++k) p.TPLATE[at(line, k)] = p.THALF[at(line, k)];
    for (int32_t k = 1; k <= n_along; ++k) {
        p.TPLATE[at(1, k)] = edge_value(p, h.l_across, p.THALF[at(2, k)]);
        p.TPLATE[at(n_across, k)] = edge_value(p, h.l_across, p.THALF[at(n_across - 1, k)]);
    }
}

void write_grid_file(HeatingPlate& p, int32_t n) {
    std::string name = "$T0000.OUT";
    STEPNAM(name, n);
    (void)fio::open_text(kGridUnit, name, fio::Status::Replace);
    fio::write_fmt(kGridUnit, "(2I6,E12.3,' NDIMX,NDIMY,Q')", p.NDIMX, p.NDIMY, p.q);
    std::vector<float> row(size_t(p.NDIMX));
    for (int32_t j = 1; j <= p.NDIMY; ++j) {
        for (int32_t i = 1; i <= p.NDIMX; ++i) row[size_t(i - 1)] = p.T(i, j);
        fio::write_fmt(kGridUnit, "(100G11.3)", row);
    }
    (void)fio::close_unit(kGridUnit);
}

} // namespace

void PLATEHT(int32_t n) {
    HeatingPlate& p = plate();
    const int32_t nx = p.NDIMX, ny = p.NDIMY;
    if (nx < 3 || nx > kPlateGrid || ny < 3 || ny > kPlateGrid) return; // refused before the run
    const LayerRectangle& rect = rectangle();

    float sum = 0.0f;
    for (int32_t j = 1; j <= ny; ++j)
        for (int32_t i = 1; i <= nx; ++i) sum += p.T(i, j);
    const float taver = sum / float(nx * ny);
    if (taver > p.TMAX)
        p.HEATON = 0;
    else if (taver < p.TMIN)
        p.HEATON = 1;
    p.q = p.HEATON == 1 ? p.QPOWER / (rect.XSIZE * rect.YSIZE * p.HPLATE) : 0.0f;
    fio::write_fmt(solver::kLogUnit,
                   "(' ITIME=',I3,' Q=',E10.3,' TAVER=',F10.1,' ASIDE=',F10.1,' ATOP=',F10.1,"
                   "' ASAMPLE=',F10.1)",
                   n, p.q, taver, p.ASIDE, p.ATOP, kSampleCoefficient);

    const float lambda = kPlateConductivity;
    const float dx = rect.XSIZE / float(nx - 1), dy = rect.YSIZE / float(ny - 1);
    const float E = 2.0f * kPlateDensity * kPlateHeatCapacity / DT;
    const float AX = 2.0f * lambda / (dx * dx), AY = 2.0f * lambda / (dy * dy);
    const float KT = p.ATOP / p.HPLATE;
    static Coupling cp;
    couple(p, taver, cp);
    // x-sweep, then y-sweep (the edge lines of each from their inner neighbours).
    half_step(p, {true, E, KT, p.q, AX, AY, lambda / dx, lambda / dy}, cp);
    half_step(p, {false, E, KT, p.q, AY, AX, lambda / dy, lambda / dx}, cp);

    write_grid_file(p, n);
}

void PLAMAP() {
    HeatingPlate& p = plate();
    std::fill(std::begin(p.IEMAP), std::end(p.IEMAP), 0);
    if (p.NDIMX < 2 || p.NDIMY < 2) return;
    const LayerRectangle& rect = rectangle();
    const float dx = rect.XSIZE / float(p.NDIMX - 1), dy = rect.YSIZE / float(p.NDIMY - 1);
    const int32_t nx = std::min(p.NDIMX, kPlateGrid), ny = std::min(p.NDIMY, kPlateGrid);
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    for (int32_t ie = 1; ie <= ne; ++ie) {
        float x[3], y[3];
        for (int32_t c = 0; c < 3; ++c) position(solver::element_node(ie, c + 1), x[c], y[c]);
        for (int32_t i = 1; i <= nx; ++i)
            for (int32_t j = 1; j <= ny; ++j) {
                int32_t inside = 0;
                felib::EINS2D3(x, y, (float(i) - 0.5f) * dx, (float(j) - 0.5f) * dy, inside);
                if (inside != 0) p.MAP(i, j) = ie; // a point on a side is in (negative)
            }
    }
}

void STEPNAM(std::span<char> NAME, int32_t N) {
    size_t dot = 0;
    while (dot < NAME.size() && NAME[dot] != '.') ++dot;
    if (dot == NAME.size() || dot == 0 || N < 0 || N > 9999) return;
    const std::string digits = std::to_string(N);
    if (dot < digits.size()) return; // the digits must fit before the point
    std::copy(digits.begin(), digits.end(), NAME.begin() + long(dot - digits.size()));
}

} // namespace korvid::solver_variants
