// PRESEL, its call-backs, PEDGEI and MOVNODI: the pressure field of the heated sample.
#include "solver-variants/sample_pressure.hpp"

#include "core/element_groups.hpp"
#include "solver-variants/layer_support.hpp"
#include "solver/dispatcher.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>

namespace korvid::solver_variants {

using namespace core;

void PRESEL(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (!pressure_call(MODE, NEQE, NNE, ESTIF, ERHS)) return;
    PressureNodes e;
    gather_pressure_nodes(IE, NNE, 0.0, 100.0, e);

    const int32_t rc = rcgroup_of(IE), mp = mpgroup_of(IE);
    const int32_t ng = std::max(EGTAB(egroup_of(IE), kEgGauss), 1);
    const double H = RCTAB(rc, kRcHH), TE = RCTAB(rc, kRcTE);
    const double T = state(IE, kEII);
    solver::dof_variable(solver::kTEMP) = T;
    const double rate = state(IE, kEDISS), free_mass = state(IE, kESYY),
                 bound_mass = state(IE, kESXY);
    const double visc = property(mp, kMpVISC), kx = property(mp, kMpKX);
    const double beta = property(mp, kMpBETA), hm = property(mp, kMpHM);

    const double C = H * H * H / (12.0 * visc), K = H * H / (12.0 * visc);
    double S = 0.0;
    if (T < 100.0)
        S = 0.0;
    else if (free_mass > 0.0)
        S = 2.0 * beta * kx * (TE - std::min(0.99 * TE, T)) / (H * hm);
    else
        S = bound_mass * rate;
    pressure_element(MODE, NEQE, NNE, e, ng, C, S, K, ESTIF, ERHS);
}

void ELMATI(int32_t MODE, int32_t IE, int32_t A, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    (void)A;
    const solver::ElementInWork in_work(IE);
    PRESEL(MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

void EDOFI(int32_t IE, int32_t A, int32_t& NNE, int32_t* NODES, int32_t& IACT, int32_t* NDOFN,
           int32_t* IDOF) {
    EDOF_PRES(IE, A, NNE, NODES, IACT, NDOFN, IDOF);
}

void PEDGEI() { edge_pressures(0.2f); }

void MOVNODI() {
    const LayerRectangle& r = rectangle();
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t n = 1; n <= nd; ++n) {
        const float w = nodal(3, solver::kRZ, n);
        if (w == 0.0f) continue;
        const float u = nodal(3, solver::kVX, n) / w, v = nodal(3, solver::kVY, n) / w;
        float x = XND(n) + nodal(3, solver::kUX, n) + DT * u;
        if (x > r.XSIZE) x = r.XSIZE;
        if (x < 0.0f) x = 0.0f;
        float y = YND(n) + nodal(3, solver::kUY, n) + DT * v;
        if (y > r.YSIZE) y = r.YSIZE;
        if (y < 0.0f) y = 0.0f;
        for (int32_t s : {3, 2}) {
            set_nodal(s, solver::kUX, n, x - XND(n));
            set_nodal(s, solver::kUY, n, y - YND(n));
        }
    }
}

} // namespace korvid::solver_variants
