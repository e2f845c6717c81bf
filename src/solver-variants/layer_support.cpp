// Shared pieces of the layer programs: element state, node positions, the pressure element's
// integration, corner velocities, edge pressures and the model check before a run.
#include "solver-variants/layer_support.hpp"

#include "core/catalogue.hpp"
#include "core/element_dofs.hpp"
#include "core/element_groups.hpp"
#include "core/user_functions.hpp"
#include "felib/curve_geometry.hpp"
#include "felib/gauss.hpp"
#include "felib/shape_plane.hpp"
#include "solver/element_data.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvid::solver_variants {

using namespace core;
using solver::kPRES;
using solver::kRZ;
using solver::kUX;
using solver::kUY;
using solver::kVX;
using solver::kVY;

LayerRectangle& rectangle() {
    static LayerRectangle r;
    return r;
}

int32_t state_column(int32_t q) {
    const int32_t c = q >= 1 && q <= kEparNames ? KNEP(solver::kFLOW2D, q) : 0;
    return c >= 1 && c <= kEparColumns ? c : 1;
}

float& state(int32_t ie, int32_t q) { return EPAR(ie, state_column(q)); }

float property(int32_t m, int32_t p) {
    const float v = MPTAB(m, p);
    const int32_t f = MPFUN(m, p);
    return f != 0 ? v * CURFUN(f) : v;
}

float nodal(int32_t s, int32_t d, int32_t n) {
    const int32_t i = dof_index(d, n);
    return i ? value_set(s, i) : 0.0f;
}

void set_nodal(int32_t s, int32_t d, int32_t n, float v) {
    if (const int32_t i = dof_index(d, n)) value_set(s, i) = v;
}

void position(int32_t n, float& x, float& y) {
    if (n < 1 || n > kMaxNodes) {
        x = y = 0.0f;
        return;
    }
    x = XND(n) + nodal(3, kUX, n);
    y = YND(n) + nodal(3, kUY, n);
}

float corner_measure(int32_t ie, bool moved) {
    float x[3], y[3];
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t n = solver::element_node(ie, i + 1);
        if (moved) {
            position(n, x[i], y[i]);
        } else {
            x[i] = n >= 1 ? XND(n) : 0.0f;
            y[i] = n >= 1 ? YND(n) : 0.0f;
        }
    }
    return std::fabs((x[2] - x[0]) * y[1] + (x[1] - x[2]) * y[0] + (x[0] - x[1]) * y[2]);
}

void EDOF_PRES(int32_t IE, int32_t A, int32_t& NNE, int32_t* NODES, int32_t& IACT, int32_t* NDOFN,
               int32_t* IDOF) {
    (void)A;
    const int32_t m = std::clamp(std::abs(MUE(IE)), 0, kEdofNodes);
    for (int32_t i = 1; i <= m; ++i) NODES[i - 1] = iue_at(LUE(IE) + i);
    const int32_t n = std::clamp(m - MUX(IE), 0, m);
    NNE = n;
    IACT = n;
    for (int32_t i = 1; i <= n; ++i) {
        NDOFN[i - 1] = 1;
        IDOF[idof_at(i, 1)] = std::abs(NODES[i - 1]) + LPU(kPRES);
    }
    NELEQ = NELEQ + 1;
}

void zero_element(int32_t NEQE, double* ESTIF, double* ERHS) {
    if (NEQE <= 0) return;
    std::fill_n(ESTIF, size_t(NEQE) * size_t(NEQE), 0.0);
    std::fill_n(ERHS, size_t(NEQE), 0.0);
}

bool pressure_element_form(int32_t nne) { return nne == 3 || nne == 4 || nne == 6 || nne == 7; }

bool pressure_call(int32_t MODE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return false;
    if (pressure_element_form(NNE) && NEQE == NNE) return true;
    if (MODE == 0 && NEQE <= 24) zero_element(NEQE, ESTIF, ERHS);
    return false;
}

void gather_pressure_nodes(int32_t IE, int32_t NNE, float plo, float phi, PressureNodes& e) {
    for (int32_t j = 0; j < std::min<int32_t>(NNE, 9); ++j) {
        const int32_t n = solver::element_node(IE, j + 1);
        e.node[j] = n;
        position(n, e.x[j], e.y[j]);
        e.p[j] = std::max(std::min(nodal(3, kPRES, n), phi), plo);
    }
}

void add_corner_velocity(const PressureNodes& e, float u, float v) {
    static const int32_t prev[3] = {2, 0, 1}, next[3] = {1, 2, 0};
    for (int32_t c = 0; c < 3; ++c) {
        int32_t ierr = 0;
        const float theta = std::fabs(felib::PTANGLE(e.x[prev[c]], e.y[prev[c]], e.x[c], e.y[c],
                                                     e.x[next[c]], e.y[next[c]], ierr));
        const int32_t n = e.node[c];
        set_nodal(3, kVX, n, nodal(3, kVX, n) + u * theta);
        set_nodal(3, kVY, n, nodal(3, kVY, n) + v * theta);
        set_nodal(3, kRZ, n, nodal(3, kRZ, n) + theta);
    }
}

void pressure_element(int32_t MODE, int32_t NEQE, int32_t NNE, const PressureNodes& e, int32_t NG,
                      double C, double S, double K, double* ESTIF, double* ERHS) {
    double r[16], s[16], w[16];
    int32_t npts = 0;
    felib::TGAUS(NG, npts, r, s, w);
    double x[9], y[9];
    for (int32_t j = 0; j < std::min<int32_t>(NNE, 9); ++j) x[j] = e.x[j], y[j] = e.y[j];
    if (MODE == 0) zero_element(NEQE, ESTIF, ERHS);
    for (int32_t k = 0; k < npts; ++k) {
        double N[9] = {}, Nx[9] = {}, Ny[9] = {}, D = 0.0;
        felib::FDFT(NNE, x, y, r[k], s[k], N, Nx, Ny, D);
        const double f = w[k] * std::fabs(D); // a clockwise element's area is positive too
        if (MODE == 0) {
            for (int32_t i = 0; i < NNE; ++i) {
                ERHS[i] += f * S * N[i];
                for (int32_t j = 0; j < NNE; ++j)
                    ESTIF[i + NEQE * j] += f * C * (Nx[i] * Nx[j] + Ny[i] * Ny[j]);
            }
            continue;
        }
        double gx = 0.0, gy = 0.0;
        for (int32_t j = 0; j < NNE; ++j) {
            gx += Nx[j] * e.p[j];
            gy += Ny[j] * e.p[j];
        }
        add_corner_velocity(e, float(-K * gx), float(-K * gy));
    }
}

void edge_pressures(float edge) {
    const LayerRectangle& r = rectangle();
    const float d = 0.01f * std::min(r.XSIZE, r.YSIZE);
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t n = 1; n <= nd; ++n) {
        for (int32_t k : {kVX, kVY, kRZ}) set_nodal(3, k, n, 0.0f);
        const int32_t i = dof_index(kPRES, n);
        if (!i || IPU(i) >= 0) continue;
        float x = 0.0f, y = 0.0f;
        position(n, x, y);
        const float c = std::min(std::min(x, r.XSIZE - x), std::min(y, r.YSIZE - y));
        V1(i) = c <= d ? edge * (d - c) / d : 0.0f;
    }
}

std::string check_layer_model(bool need_cp) {
    for (int32_t d : {kPRES, kUX, kUY, kRZ, kVX, kVY})
        if (LPU(d) < 0)
            return " ERROR: the model has no DOF " + std::string(DOFNAME(d)) +
                   " (PRES, UX, UY, RZ, VX and VY are needed)";
    const LayerRectangle& r = rectangle();
    if (!(r.XSIZE > 0.0f && r.YSIZE > 0.0f))
        return " ERROR: plate size XSIZE, YSIZE must be above 0";
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t e = 1; e <= ne; ++e) {
        const std::string el = " ERROR: element " + std::to_string(e);
        const int32_t m = std::abs(MUE(e)), n = m - MUX(e);
        if (m > kEdofNodes || !pressure_element_form(n))
            return el + " has " + std::to_string(n) + " equation nodes (3, 4, 6 or 7 wanted)";
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t node = std::abs(iue_at(LUE(e) + i));
            if (node < 1 || node > nd) return el + " names node " + std::to_string(node);
        }
        if (!(corner_measure(e, false) > 0.0f)) return el + " has no area";
        const int32_t rc = rcgroup_of(e), mp = mpgroup_of(e);
        if (!(RCTAB(rc, kRcHH) > 0.0f))
            return el + ": thickness HH of its RC group must be above 0";
        if (MPTAB(mp, kMpVISC) == 0.0f) return el + ": VISC of its MP group is 0";
        if (MPTAB(mp, kMpHM) == 0.0f) return el + ": HM of its MP group is 0";
        if (need_cp && MPTAB(mp, kMpCP) == 0.0f) return el + ": CP of its MP group is 0";
    }
    return {};
}

} // namespace korvid::solver_variants
