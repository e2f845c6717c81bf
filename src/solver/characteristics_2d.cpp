// BTHER and BCONC: plane and axisymmetric temperature and concentration elements of the method
// of characteristics. Convection is done beforehand by the characteristics step on the old
// values, so these solve conduction (diffusion), sources, sinks and the time term only.
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"
#include "solver/theta_method.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

void assemble_temperature(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    double Tc[N9], To[N9], Vp[N9], alpha[N9];
    node_values(e, 4, kTEMP, Tc);
    node_values(e, 3, kTEMP, To);
    node_values(e, 3, kVOLT, Vp);
    TransferList list;
    transfer_nodes(e, kTEMP, list, alpha);
    EdgeList edges;
    find_transfer_edges(e.ie, n, list, edges, kTEMP, alpha);

    const int32_t axis = eg_param(e, core::kEgAxis), heat = eg_param(e, kEgHeat);
    const double hh = rc_const(e, core::kRcHH), te = rc_const(e, kRcTE);
    double K[N9 * N9] = {}, C[N9 * N9] = {}, F[N9] = {};
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        TEMP = dot(sh.N, Tc, n);
        const double y = dot(sh.N, e.y, n);
        const double ex = dot(sh.Nx, Vp, n), ey = dot(sh.Ny, Vp, n);
        const double kx = material(e, core::kMpKX), cp = material(e, core::kMpCP);
        const double dens = material(e, core::kMpDENS), kappa = material(e, core::kMpKAPPA);
        double S = kappa * (ex * ex + ey * ey);
        if (heat != 0) S += core::CURFUN(heat);
        const double dV = sh.det * rule.w[g] * thickness(axis, y, hh);
        for (int32_t i = 0; i < n; ++i) {
            if (OHMI != 0) F[i] += dV * sh.N[i] * S;
            for (int32_t j = 0; j < n; ++j) {
                K[i + N9 * j] += dV * kx * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j]);
                C[i + N9 * j] += dV * dens * cp * sh.N[i] * sh.N[j];
            }
        }
    }
    robin_edges(e, edges, alpha, te, K, N9, F);
    theta_assemble(eg_param(e, core::kEgTrans), n, N9, K, C, F, To, sys);
}

void assemble_concentration(int32_t a, const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    const ConcPhase ph = conc_phase(a);
    double Co[N9], T3[N9], c4[N9];
    old_concentrations(e, ph.dof, Co);
    node_values(e, 3, kTEMP, T3);
    node_values(e, 4, kCN, c4);
    CN = mean_of(c4, n);
    node_values(e, 4, kCD, c4);
    CD = mean_of(c4, n);
    node_values(e, 4, kCA, c4);
    CA = mean_of(c4, n);

    const int32_t axis = eg_param(e, core::kEgAxis);
    const int32_t src = eg_param(e, ph.source), sink = eg_param(e, ph.sink);
    const double hh = rc_const(e, core::kRcHH);
    double K[N9 * N9] = {}, C[N9 * N9] = {}, F[N9] = {};
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        TEMP = dot(sh.N, T3, n);
        const double y = dot(sh.N, e.y, n);
        const double D = material(e, ph.diff), kr = material(e, ph.react);
        const double s = sink != 0 ? kr + core::CURFUN(sink) : kr;
        const double q = src != 0 ? core::CURFUN(src) : 0.0;
        const double dV = sh.det * rule.w[g] * thickness(axis, y, hh);
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                double k = dV * D * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j]);
                if (OHMI != 0) k += dV * s * sh.N[i] * sh.N[j];
                K[i + N9 * j] += k;
                C[i + N9 * j] += dV * sh.N[i] * sh.N[j];
            }
            F[i] += dV * sh.N[i] * q;
        }
    }
    theta_assemble(eg_param(e, core::kEgTrans), n, N9, K, C, F, Co, sys);
}

} // namespace

void BTHER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    plane_routine(MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble_temperature, [](const Element& e) {
        POWERT = POWERT + source_heat(e, false);
        (void)store_centre_gradient(e);
    });
}

void BCONC(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
           double* ERHS) {
    plane_conc_routine(A, MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble_concentration);
}

} // namespace korvid::solver
