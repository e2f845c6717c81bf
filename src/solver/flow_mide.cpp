// FLMIDE: FLOW2D velocities of least dissipation for prescribed boundary velocities, with a
// penalty on the divergence and a density term (a creeping, Stokes-like flow without load).
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"
#include "solver/velocity_flow.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

// Second derivatives of the integral of 2 mu (exx^2 + eyy^2 + 2 exy^2) + lambda (div v)^2 +
// (rho / 2) |v|^2 with respect to the nodal velocities; the axisymmetric form adds the hoop
// strain v/r and carries the factor r.
void assemble(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    double T[N9], u[N9], v[N9];
    node_values(e, 3, kTEMP, T);
    node_values(e, 3, kVX, u);
    node_values(e, 3, kVY, v);
    const int32_t axis = eg_param(e, core::kEgAxis);
    const double lambda = LAMBDA;
    const bool visc_fn = has_function(e, core::kMpVISC);
    VelocityBlocks b;
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        const double dA = sh.det * rule.w[g];
        TEMP = dot(sh.N, T, n);
        const double r = dot(sh.N, e.y, n);
        const double rho = material(e, core::kMpDENS);
        double mu = core::MPTAB(e.mp, core::kMpVISC);
        if (visc_fn) {
            II = shear_invariant(dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n),
                                 dot(sh.Ny, v, n));
            mu *= core::CURFUN(core::MPFUN(e.mp, core::kMpVISC));
        }
        const double a = 4.0 * mu + 2.0 * lambda;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N9 * j;
                const double xx = sh.Nx[i] * sh.Nx[j], yy = sh.Ny[i] * sh.Ny[j];
                const double nn = sh.N[i] * sh.N[j];
                double k11, k12, k21, k22;
                if (axis == 1) {
                    k11 = r * (a * xx + 2.0 * mu * yy + rho * nn);
                    k12 = 2.0 * r *
                          (mu * sh.Ny[i] * sh.Nx[j] + lambda * sh.Nx[i] * (sh.Ny[j] + sh.N[j] / r));
                    k21 = 2.0 * r *
                          (mu * sh.Nx[i] * sh.Ny[j] + lambda * (sh.Ny[i] + sh.N[i] / r) * sh.Nx[j]);
                    k22 = r * ((a / (r * r) + rho) * nn + a * yy + 2.0 * mu * xx +
                               (2.0 * lambda / r) * (sh.N[i] * sh.Ny[j] + sh.N[j] * sh.Ny[i]));
                } else {
                    k11 = a * xx + 2.0 * mu * yy + rho * nn;
                    k22 = a * yy + 2.0 * mu * xx + rho * nn;
                    k12 = 2.0 * (mu * sh.Ny[i] * sh.Nx[j] + lambda * sh.Nx[i] * sh.Ny[j]);
                    k21 = 2.0 * (mu * sh.Nx[i] * sh.Ny[j] + lambda * sh.Ny[i] * sh.Nx[j]);
                }
                b.A11[ij] += k11 * dA;
                b.A12[ij] += k12 * dA;
                b.A21[ij] += k21 * dA;
                b.A22[ij] += k22 * dA;
            }
    }
    place_velocity_blocks(n, b, false, u, v, sys);
}

} // namespace

void FLMIDE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    plane_routine(MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble,
                  [](const Element& e) { centre_flow_post(e, e.nne, 3); });
}

} // namespace korvid::solver
