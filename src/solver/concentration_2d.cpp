// CONC2D: one concentration (CN, CD or CA) of plane and axisymmetric field elements, with
// diffusion, upwinded convection, reaction, source, a theta time step and mass-transfer edges.
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"
#include "solver/theta_method.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

void assemble(int32_t a, const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    const ConcPhase ph = conc_phase(a);
    double Co[N9], T3[N9], u[N9], v[N9];
    Concentrations conc;
    old_concentrations(e, ph.dof, Co);
    node_values(e, 3, kTEMP, T3);
    node_concentrations(e, 4, conc);
    node_values(e, 3, kVX, u);
    node_values(e, 3, kVY, v);
    TransferList list;
    double beta[N9];
    transfer_nodes(e, ph.dof, list, beta);
    const Streamline sl = plane_streamline(e, u, v);
    EdgeList edges;
    find_transfer_edges(e.ie, n, list, edges, ph.dof, beta);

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
        point_concentrations(sh.N, conc, n);
        const double y = dot(sh.N, e.y, n);
        const double up = dot(sh.N, u, n), vp = dot(sh.N, v, n);
        II =
            shear_invariant(dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n), dot(sh.Ny, v, n));
        const double D = material(e, ph.diff), kr = material(e, ph.react);
        double tau = 0.0;
        if (CONV != 0 && UPW != 0) tau = upwind_tau(sl.speed * sl.h / (2.0 * D), sl, 0.01, true);
        const double s = sink != 0 ? kr + core::CURFUN(sink) : kr;
        const double q = src != 0 ? core::CURFUN(src) : 0.0;
        const double dV = sh.det * rule.w[g] * thickness(axis, y, hh);
        double W[N9];
        for (int32_t i = 0; i < n; ++i) W[i] = sh.N[i] + tau * (up * sh.Nx[i] + vp * sh.Ny[i]);
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                double k = dV * D * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j]);
                if (CONV != 0) k += dV * W[i] * (up * sh.Nx[j] + vp * sh.Ny[j]);
                if (OHMI != 0) k += dV * s * W[i] * sh.N[j];
                K[i + N9 * j] += k;
                C[i + N9 * j] += dV * sh.N[i] * sh.N[j];
            }
            F[i] += dV * W[i] * q;
        }
    }
    robin_edges(e, edges, beta, rc_const(e, ph.ce), K, N9, F);
    theta_assemble(eg_param(e, core::kEgTrans), n, N9, K, C, F, Co, sys);
}

} // namespace

void CONC2D(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    plane_conc_routine(A, MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble);
}

} // namespace korvid::solver
