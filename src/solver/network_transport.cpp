// Two-node convection-dispersion-exchange element matrices of the pipe network.
#include "solver/network_transport.hpp"

#include "core/user_functions.hpp"
#include "solver/network_model.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver {

using namespace network;

bool pipe_section(int32_t kind, int32_t rc, double L, double pi_mixed, double pi_area,
                  bool perim_rules, Section& s) {
    const bool mixed = kind == kCSTR || kind == kPUMP;
    s.area = std::fabs(rcp(rc, kRcAREA));
    s.R = rcp(rc, kRcDD) / 2;
    s.perim = rcp(rc, kRcPERIM);
    const double vol = rcp(rc, kRcVOL);
    if (mixed && vol > 0) {
        s.area = vol / L;
        s.R = std::sqrt(s.area / pi_mixed);
        return true;
    }
    if (mixed) {
        // A tank or pump without a volume needs its section or its diameter.
        if (s.area <= 0 && s.R > 0) s.area = pi_area * s.R * s.R;
        return s.area > 0;
    }
    if (s.perim > 0 && s.R <= 0 && s.area > 0) s.R = 2 * s.area / s.perim;
    if (s.area <= 0 && s.R > 0) s.area = pi_area * s.R * s.R;
    if (perim_rules) {
        if (s.perim < 0)
            s.perim = 0;
        else if (s.perim == 0)
            s.perim = 6.283186 * s.R;
    }
    return s.area > 0 && s.R > 0;
}

double upwind_shift(double v, double L, double De, double& Pe) {
    Pe = std::min(std::fabs(v) * L / De, 20.0);
    PEMIN = std::min<double>(PEMIN(), Pe);
    PEMAX = std::max<double>(PEMAX(), Pe);
    const double beta = Pe > 0.01 ? RUPW * (1.0 / std::tanh(Pe) - 1.0 / Pe) : 0.0;
    const double sign = v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
    return beta * L * sign / 2;
}

void assemble_theta(const double k[2][2], const double c[2][2], const double f[2], int32_t trans,
                    const double told[2], int32_t NEQE, double* ESTIF, double* ERHS) {
    const ElementMatrix S{ESTIF, NEQE};
    const bool transient = odd(trans);
    const double dt = core::DT, th = THETA;
    for (int32_t i = 0; i < 2; ++i) {
        double rhs = transient ? dt * f[i] : f[i];
        for (int32_t j = 0; j < 2; ++j) {
            S(i + 1, j + 1) = transient ? c[i][j] + th * dt * k[i][j] : k[i][j];
            if (transient) rhs += (c[i][j] - (1 - th) * dt * k[i][j]) * told[j];
        }
        ERHS[i] = rhs;
    }
}

void assemble_two_node(const TwoNodeTransport& t, int32_t trans, const double told[2], int32_t NEQE,
                       double* ESTIF, double* ERHS) {
    const double L = t.L;
    const double dn[2] = {-1.0 / L, 1.0 / L};
    double nbar[2] = {0.5, 0.5};
    if (t.mixed) {
        nbar[0] = t.v >= 0 ? 0.0 : 1.0;
        nbar[1] = 1.0 - nbar[0];
    }
    const double p[2] = {nbar[0] + t.W * dn[0], nbar[1] + t.W * dn[1]};
    double cm[2][2] = {{0, 0}, {0, 0}};
    if (t.mixed) {
        const int32_t d = t.v >= 0 ? 1 : 0;
        cm[d][d] = t.C * L;
    } else {
        cm[0][0] = t.C * (L / 3 - t.W / 2);
        cm[0][1] = t.C * (L / 6 - t.W / 2);
        cm[1][0] = t.C * (L / 6 + t.W / 2);
        cm[1][1] = t.C * (L / 3 + t.W / 2);
    }
    double k[2][2], r[2];
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 2; ++j)
            k[i][j] =
                L * (t.C * (t.De * dn[i] * dn[j] + t.v * p[i] * dn[j]) + t.S * p[i] * nbar[j]);
        k[i][i] += t.area * t.h[i];
        r[i] = L * p[i] * t.F + t.ext * t.area * t.h[i];
    }
    assemble_theta(k, cm, r, trans, told, NEQE, ESTIF, ERHS);
}

void assemble_donor_cell(const DonorCell& d, int32_t trans, const double told[2], int32_t NEQE,
                         double* ESTIF, double* ERHS) {
    double k[2][2] = {{0, 0}, {0, 0}}, c[2][2] = {{0, 0}, {0, 0}}, f[2] = {0, 0};
    const double W = d.W;
    if (d.pipe) {
        if (W > 0) {
            k[0][0] = -(W + d.Kd);
            k[0][1] = d.Kd;
            k[1][0] = W + d.Kd - d.X / 2;
            k[1][1] = -(d.Kd + d.X / 2) - (d.outlet[1] ? W : 0.0);
            c[1][0] = c[1][1] = -d.cap;
            f[1] = -d.fs;
        } else {
            k[0][0] = -(d.Kd + d.X / 2) + (d.outlet[0] ? W : 0.0);
            k[0][1] = d.Kd - W - d.X / 2;
            k[1][0] = d.Kd;
            k[1][1] = W - d.Kd;
            c[0][0] = c[0][1] = -d.cap;
            f[0] = -d.fs;
        }
    } else {
        if (W > 0) {
            k[0][0] = -W;
            k[1][0] = W;
            k[1][1] = -d.X - (d.outlet[1] ? W : 0.0);
            c[1][1] = -d.cap;
            f[1] = -d.fs;
        } else {
            k[0][0] = -d.X + (d.outlet[0] ? W : 0.0);
            k[0][1] = -W;
            k[1][1] = W;
            c[0][0] = -d.cap;
            f[0] = -d.fs;
        }
    }
    assemble_theta(k, c, f, trans, told, NEQE, ESTIF, ERHS);
}

void grow_fouling(int32_t ie, int32_t kind, double tm) {
    const double rf0 = std::max<double>(epar_get(ie, kind, kEFOUL), 0.0);
    const int32_t model = RT;
    double rf = 0;
    if (model == 1) {
        // Without flow the deposition law has no value; nothing is deposited then.
        const double re = std::fabs(epar_get(ie, kind, kERE));
        const double deposit =
            re > 0 ? 8.39 * std::exp(-68000.0 / (8.314 * (tm + 273.0))) / std::pow(re, 0.88) : 0.0;
        rf = rf0 + core::DT * (deposit - 4.03e-11 * epar_get(ie, kind, kETAU));
    } else if (model != 0) {
        rf = rf0 + core::DT * core::CURFUN(model);
    }
    epar_put(ie, kind, kEFOUL, std::max(rf, 0.0));
}

} // namespace korvid::solver
