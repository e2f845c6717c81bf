// PRESSURE and its call-backs: the pressure field of the staged layer.
#include "solver-variants/staged_pressure.hpp"

#include "core/element_groups.hpp"
#include "platform/fio/units.hpp"
#include "solver-variants/layer_support.hpp"
#include "solver/dispatcher.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver_variants {

using namespace core;

int32_t layer_stage(float T, float MF) { return T < 100.0f ? 1 : MF > 0.0f ? 2 : 3; }

void PRESSURE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (!pressure_call(MODE, NEQE, NNE, ESTIF, ERHS)) return;
    PressureNodes e;
    gather_pressure_nodes(IE, NNE, 1.0, 100.0, e);
    double pm = 0.0;
    for (int32_t j = 0; j < NNE; ++j) pm += e.p[j];
    pm /= double(NNE);

    const int32_t rc = rcgroup_of(IE), mp = mpgroup_of(IE);
    const int32_t ng = std::max(EGTAB(egroup_of(IE), kEgGauss), 1);
    const double H = RCTAB(rc, kRcHH), TE = RCTAB(rc, kRcTE);
    const double T = state(IE, kEII);
    solver::dof_variable(solver::kTEMP) = T;
    const double h = state(IE, kEFOUL), MS = state(IE, kESXX), MF = state(IE, kESYY),
                 MB = state(IE, kESXY);
    const double visc = property(mp, kMpVISC), kx = property(mp, kMpKX);
    const double beta = property(mp, kMpBETA), hm = property(mp, kMpHM);
    const double dn = property(mp, kMpDN);

    const double hc = std::max(std::min(0.99 * H, h), 0.0001 * H);
    const double C = hc * hc * hc / (12.0 * visc);
    const int32_t stage = layer_stage(T, MF);
    double S = 0.0;
    if (stage == 2) {
        const double ts = 100.0 * std::pow(std::max(pm, 1.0), 0.25);
        const double tb = std::min(0.95 * TE, ts);
        S = (TE - tb) * 2.0 * beta * kx / (hc * hm);
    } else if (stage == 3) {
        S = MB * dn;
    }
    if (IE == kTraceElement) {
        const int u = solver::kLogUnit;
        fio::write_line(u, "");
        fio::write_fmt(u, "(' sub PRESSURE IE=46 stage=',I2)", stage);
        fio::write_fmt(u, "(' H=',F6.3,' h=',E10.3,' T=',F7.1,' FI=',E10.3)", H, h, T, dn);
        fio::write_fmt(u, "(' MS=',E10.3,' MF=',E10.3,' MB=',E10.3,' PMEAN=',E10.3)", MS, MF, MB,
                       pm);
    }
    // The velocity takes the stored gap, the conductance the clamped one.
    pressure_element(MODE, NEQE, NNE, e, ng, C, S, h * h / (12.0 * visc), ESTIF, ERHS);
}

void ELMATW(int32_t MODE, int32_t IE, int32_t A, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    (void)A;
    const solver::ElementInWork in_work(IE);
    PRESSURE(MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

void EDOFW(int32_t IE, int32_t A, int32_t& NNE, int32_t* NODES, int32_t& IACT, int32_t* NDOFN,
           int32_t* IDOF) {
    EDOF_PRES(IE, A, NNE, NODES, IACT, NDOFN, IDOF);
}

} // namespace korvid::solver_variants
