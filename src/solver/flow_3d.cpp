// FL3D: creeping viscous flow in tetrahedra and hexahedra in the velocities alone, with a penalty
// on the divergence, an implicit Euler time term and particle spheres as obstacles.
#include "core/particles.hpp"
#include "solver/field_elements.hpp"
#include "solver/field_support.hpp"
#include "solver/penalty_check.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N20 = 20;

void assemble(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    double T[N20], uo[N20], vo[N20], wo[N20];
    for (int32_t i = 0; i < n; ++i) {
        T[i] = nodal(3, kTEMP, e.node[i]);
        uo[i] = nodal(3, kVX, e.node[i]);
        vo[i] = nodal(3, kVY, e.node[i]);
        wo[i] = nodal(3, kVZ, e.node[i]);
    }
    double MM[N20 * N20] = {}, K11[N20 * N20] = {}, K22[N20 * N20] = {}, K33[N20 * N20] = {};
    double K12[N20 * N20] = {}, K13[N20 * N20] = {}, K23[N20 * N20] = {};
    const int32_t gauss = eg_param(e, core::kEgGauss);
    Rule rule;
    solid_rule(n, gauss, rule);
    // The check of the penalty's figure solves the flow once more with the penalty at the
    // brick's centre alone, its viscosity and mass at the rule's points as ever.
    const bool at_centre = n == 8 && penalty_at_centre();
    Rule centre;
    solid_rule(n, 1, centre);
    const Rule& penalty_rule = at_centre ? centre : rule;
    for (int32_t g = 0; g < rule.n; ++g) {
        const double lambda = at_centre ? 0.0 : LAMBDA;
        Shape sh;
        solid_shape(n, e.x, e.y, e.z, rule.r[g], rule.s[g], rule.t[g], sh);
        const double dV = sh.det * rule.w[g];
        TEMP = dot(sh.N, T, n);
        const double x = dot(sh.N, e.x, n), y = dot(sh.N, e.y, n), z = dot(sh.N, e.z, n);
        double rho = material(e, core::kMpDENS);
        double mu = material(e, core::kMpVISC);
        double cp = 0.0, kx = 0.0, kappa = 0.0;
        particle_material(x, y, z, mu, rho, cp, kx, kappa);
        const double* Nx = sh.Nx;
        const double* Ny = sh.Ny;
        const double* Nz = sh.Nz;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N20 * j;
                const double xx = Nx[i] * Nx[j], yy = Ny[i] * Ny[j], zz = Nz[i] * Nz[j];
                MM[ij] += rho * sh.N[i] * sh.N[j] * dV;
                K11[ij] += ((lambda + mu) * xx + mu * (yy + zz)) * dV;
                K22[ij] += ((lambda + mu) * yy + mu * (xx + zz)) * dV;
                K33[ij] += ((lambda + mu) * zz + mu * (xx + yy)) * dV;
                // Penalty coupling of component a at node i with component b at node j by
                // dN_i/da dN_j/db; the opposite blocks are its transpose, so the matrix stays
                // symmetric without averaging the two (which would add a boundary term of
                // order lambda at free boundaries).
                K12[ij] += lambda * Nx[i] * Ny[j] * dV;
                K13[ij] += lambda * Nx[i] * Nz[j] * dV;
                K23[ij] += lambda * Ny[i] * Nz[j] * dV;
            }
    }
    for (int32_t g = 0; at_centre && g < penalty_rule.n; ++g) {
        Shape sh;
        solid_shape(n, e.x, e.y, e.z, penalty_rule.r[g], penalty_rule.s[g], penalty_rule.t[g], sh);
        const double dV = sh.det * penalty_rule.w[g], lambda = LAMBDA;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N20 * j;
                K11[ij] += lambda * sh.Nx[i] * sh.Nx[j] * dV;
                K22[ij] += lambda * sh.Ny[i] * sh.Ny[j] * dV;
                K33[ij] += lambda * sh.Nz[i] * sh.Nz[j] * dV;
                K12[ij] += lambda * sh.Nx[i] * sh.Ny[j] * dV;
                K13[ij] += lambda * sh.Nx[i] * sh.Nz[j] * dV;
                K23[ij] += lambda * sh.Ny[i] * sh.Nz[j] * dV;
            }
    }
    sys.clear();
    const bool transient = transient_flow(eg_param(e, core::kEgTrans));
    const double dt = transient ? double(core::DT) : 1.0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t a = 3 * i + 1;
        double ru = 0.0, rv = 0.0, rw = 0.0;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t ij = i + N20 * j, b = 3 * j + 1;
            const double m = transient ? MM[ij] : 0.0;
            sys.set(a, b, m + dt * K11[ij]);
            sys.set(a + 1, b + 1, m + dt * K22[ij]);
            sys.set(a + 2, b + 2, m + dt * K33[ij]);
            const int32_t ji = j + N20 * i;
            sys.set(a, b + 1, dt * K12[ij]);
            sys.set(a + 1, b, dt * K12[ji]);
            sys.set(a, b + 2, dt * K13[ij]);
            sys.set(a + 2, b, dt * K13[ji]);
            sys.set(a + 1, b + 2, dt * K23[ij]);
            sys.set(a + 2, b + 1, dt * K23[ji]);
            ru += m * uo[j];
            rv += m * vo[j];
            rw += m * wo[j];
        }
        sys.rhs(a, ru);
        sys.rhs(a + 1, rv);
        sys.rhs(a + 2, rw);
    }
}

} // namespace

// Modes 1 and 2 leave no results; after the last element's post-processing the penalty's
// figure of error is taken.
void FL3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE == 1) penalty_post_done(IE);
    if (MODE != 0) return;
    penalty_assembled(IE);
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (e.nne != 4 && e.nne != 8)
        sys.clear();
    else
        assemble(e, sys);
}

} // namespace korvid::solver
