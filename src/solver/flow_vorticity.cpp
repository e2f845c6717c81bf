// FLPSOM and FLCARE: plane and axisymmetric flow in vorticity (OMG) and stream function (PS):
// vorticity transport by the element's mean velocity with upwinding, buoyancy and a theta step,
// tied to the stream function by Laplace(PS) = OMG. FLCARE keeps the kinematic equation on the
// vorticity row, so a prescribed stream function fixes the wall vorticity.
#include "core/particles.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N8 = 8;

inline bool vorticity_form(int32_t nne) { return nne == 3 || nne == 4 || nne == 6 || nne == 8; }

void assemble(const Element& e, bool care, const ElementSystem& sys) {
    const int32_t n = e.nne;
    double Tn[N8], Wo[N8];
    node_values(e, 3, kTEMP, Tn);
    node_values(e, 3, kOMG, Wo);
    const double mean[2] = {get_epar(e, kEVX, true), get_epar(e, kEVY, true)};
    const double ext[2] = {extent_of(e.x, n), extent_of(e.y, n)};
    const Streamline sl = streamline(mean, ext, 2);
    const double U = mean[0], V = mean[1];

    const bool axis = eg_param(e, core::kEgAxis) == 1;
    double ME[N8 * N8] = {}, MA[N8 * N8] = {}, MB[N8 * N8] = {}, MC[N8 * N8] = {}, MD[N8 * N8] = {};
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        const double w = sh.det * rule.w[g];
        TEMP = dot(sh.N, Tn, n);
        const double x = dot(sh.N, e.x, n), r = dot(sh.N, e.y, n);
        double rho = material(e, core::kMpDENS);
        const double beta = material(e, kMpBETA);
        double mu = material(e, core::kMpVISC);
        double cp = 0.0, kx = 0.0, kappa = 0.0;
        particle_material(x, r, mu, rho, cp, kx, kappa);
        double alpha = 0.0;
        if (CONV != 0 && UPW != 0)
            alpha = upwind_tau(sl.speed * sl.h * rho / (2.0 * mu), sl, 0.1, false);
        double c[N8], T[N8];
        for (int32_t i = 0; i < n; ++i) {
            c[i] = U * sh.Nx[i] + V * sh.Ny[i];
            if (axis) c[i] -= V * sh.N[i] / r;
            T[i] = rho * (sh.N[i] + alpha * c[i]);
        }
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N8 * j;
                const double G = sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j];
                ME[ij] += rho * sh.N[i] * sh.N[j] * w;
                MD[ij] += sh.N[i] * sh.N[j] * w;
                if (axis) {
                    MC[ij] += G * w / r;
                    MA[ij] += (mu * (G + sh.N[j] * sh.Ny[i] / r) + T[i] * c[j]) * w;
                } else {
                    MC[ij] += G * w;
                    MA[ij] += (mu * G + T[i] * c[j]) * w;
                }
                // Buoyancy: curl of the Boussinesq force, beta rho (GY dT/dx - GX dT/dy) for
                // this sign of OMG, tested with the transport test function.
                MB[ij] += beta * T[i] * (GY * sh.Nx[j] - GX * sh.Ny[j]) * w;
            }
    }

    sys.clear();
    const bool transient = transient_flow(eg_param(e, core::kEgTrans));
    const double dt = core::DT, th = THETA;
    // Row of the transport equation and of the kinematic equation of node i.
    const int32_t shift_t = care ? 1 : 0, shift_k = care ? 0 : 1;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t rt = 2 * i + 1 + shift_t, rk = 2 * i + 1 + shift_k;
        double r = 0.0;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t ij = i + N8 * j;
            const double a = transient ? ME[ij] + th * dt * MA[ij] : MA[ij];
            sys.set(rt, 2 * j + 1, a);
            sys.set(rk, 2 * j + 1, MD[ij]);
            sys.set(rk, 2 * j + 2, MC[ij]);
            if (transient)
                r += (ME[ij] - (1.0 - th) * dt * MA[ij]) * Wo[j] + dt * MB[ij] * Tn[j];
            else
                r += MB[ij] * Tn[j];
        }
        sys.rhs(rt, r);
    }
}

// Mean velocity of the element from the solved stream function, for the next assembly.
void post(const Element& e) {
    const int32_t n = e.nne;
    double psi[N8];
    node_values(e, 2, kPS, psi);
    const bool axis = eg_param(e, core::kEgAxis) == 1;
    double su = 0.0, sv = 0.0, sw = 0.0;
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        const double w = sh.det * rule.w[g];
        double u = dot(sh.Ny, psi, n), v = -dot(sh.Nx, psi, n);
        if (axis) {
            const double r = dot(sh.N, e.y, n);
            u /= r;
            v /= r;
        }
        su += u * w;
        sv += v * w;
        sw += w;
    }
    put_epar(e, kEVX, sw != 0.0 ? su / sw : 0.0, true, true);
    put_epar(e, kEVY, sw != 0.0 ? sv / sw : 0.0, true, true);
}

void vorticity(bool care, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
               double* ERHS) {
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (!vorticity_form(e.nne)) {
        if (MODE == 0) sys.clear();
        return;
    }
    if (MODE == 0)
        assemble(e, care, sys);
    else
        post(e);
}

} // namespace

void FLPSOM(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    vorticity(false, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

void FLCARE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    vorticity(true, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

} // namespace korvid::solver
