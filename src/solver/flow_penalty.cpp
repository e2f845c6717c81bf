// FLPENS: FLOW2D velocities with incompressibility by a penalty on the divergence, viscous
// diffusion, upwinded convection about the current iterate, Boussinesq buoyancy, narrow-gap
// friction, an axisymmetric variant and an implicit Euler time term.
#include "core/particles.hpp"
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/penalty_check.hpp"
#include "solver/plane_fields.hpp"
#include "solver/velocity_flow.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

void assemble(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    double T[N9], u[N9], v[N9], uo[N9], vo[N9];
    node_values(e, 3, kTEMP, T);
    node_values(e, 4, kVX, u);
    node_values(e, 4, kVY, v);
    node_values(e, 3, kVX, uo);
    node_values(e, 3, kVY, vo);
    const Streamline sl = plane_streamline(e, u, v);

    const int32_t axis = eg_param(e, core::kEgAxis);
    const double hh = rc_const(e, core::kRcHH), lambda = LAMBDA;
    const bool visc_fn = has_function(e, core::kMpVISC);
    VelocityBlocks b;
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        const double dA = sh.det * rule.w[g];
        TEMP = dot(sh.N, T, n);
        const double x = dot(sh.N, e.x, n), y = dot(sh.N, e.y, n);
        const double up = dot(sh.N, u, n), vp = dot(sh.N, v, n);
        double rho = material(e, core::kMpDENS);
        const double beta = material(e, kMpBETA);
        double mu = core::MPTAB(e.mp, core::kMpVISC);
        if (visc_fn) {
            II = shear_invariant(dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n),
                                 dot(sh.Ny, v, n));
            mu *= core::CURFUN(core::MPFUN(e.mp, core::kMpVISC));
        }
        double cp = 0.0, kx = 0.0, kappa = 0.0;
        particle_material(x, y, mu, rho, cp, kx, kappa);
        double tau = 0.0;
        if (CONV != 0 && UPW != 0)
            tau = upwind_tau(sl.speed * sl.h * rho / (2.0 * mu), sl, 0.1, false);
        const double buoy = (TEMP - TREF) * beta * dA;
        for (int32_t i = 0; i < n; ++i) {
            const double R = rho * (sh.N[i] + tau * (up * sh.Nx[i] + vp * sh.Ny[i]));
            b.FX[i] -= GX * buoy * R;
            b.FY[i] -= GY * buoy * R;
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N9 * j;
                const double C = R * (up * sh.Nx[j] + vp * sh.Ny[j]);
                const double xx = sh.Nx[i] * sh.Nx[j], yy = sh.Ny[i] * sh.Ny[j];
                double k11, k22, k12, k21;
                b.MM[ij] += rho * sh.N[i] * sh.N[j] * dA;
                if (axis == 1) {
                    // The penalty on the axisymmetric divergence du/dx + dv/dy + v/y: each
                    // row weighs it by the derivative of its own test function, as the
                    // gradient of the pressure it stands for. A term lambda N_i du/dx / y in
                    // the radial row is no multiple of the divergence: it pulled the flow by
                    // lambda times the axial gradient, whatever LAMBDA.
                    k11 = C + mu * (yy - sh.N[i] * sh.Ny[j] / y) + (lambda + mu) * xx;
                    k22 = C + (lambda + mu) * (yy + sh.N[j] * sh.Ny[i] / y) + mu * xx;
                    k12 = lambda * sh.Nx[i] * (sh.Ny[j] + sh.N[j] / y);
                    k21 = lambda * sh.Ny[i] * sh.Nx[j];
                } else {
                    // The penalty on du/dx + dv/dy couples VX_i with VY_j by dN_i/dx dN_j/dy
                    // (and VY_i with VX_j by the transpose); averaging the two adds a
                    // boundary term of order lambda at free boundaries.
                    k11 = C + mu * yy + (lambda + mu) * xx;
                    k22 = C + (lambda + mu) * yy + mu * xx;
                    k12 = lambda * sh.Nx[i] * sh.Ny[j];
                    k21 = lambda * sh.Ny[i] * sh.Nx[j];
                    if (NSGAP != 0) {
                        const double gap = C * sh.N[j] * 12.0 * mu / (hh * hh * rho);
                        k11 += gap;
                        k22 += gap;
                    }
                }
                b.A11[ij] += k11 * dA;
                b.A22[ij] += k22 * dA;
                b.A12[ij] += k12 * dA;
                b.A21[ij] += k21 * dA;
            }
        }
    }
    place_velocity_blocks(n, b, transient_flow(eg_param(e, core::kEgTrans)), uo, vo, sys);
}

} // namespace

void FLPENS(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    plane_routine(MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble,
                  [](const Element& e) { centre_flow_post(e, e.nne, 2); });
    // After the phase's last post-processing pass: how far its velocities may be.
    if (MODE == 1) penalty_post_done(IE);
}

} // namespace korvid::solver
