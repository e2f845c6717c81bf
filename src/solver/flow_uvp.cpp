// FLUVP and FLUVPP: plane and axisymmetric viscous flow in velocities and pressure, one Picard
// iteration of an implicit Euler step with upwinded convection, narrow-gap friction and
// Boussinesq buoyancy; FLUVPP relaxes continuity by artificial compressibility.
#include "core/particles.hpp"
#include "core/text_utils.hpp"
#include "core/user_functions.hpp"
#include "felib/shape_plane.hpp"
#include "solver/field_elements.hpp"
#include "solver/field_support.hpp"
#include "solver/upwinding.hpp"

#include <cmath>
#include <cstdlib>

namespace korvid::solver {

using namespace fields;

namespace {

// One element form: velocity and pressure nodes, their shapes and their equations.
struct Form {
    // The sign tells apart two elements with four nodes: 4 has the velocities at the corners, -4
    // at the side midpoints.
    int32_t mue;      // signed node count
    int32_t nv, np;   // velocity and pressure nodes
    bool triangle;    // rule TGAUS, else QGAUS
    int32_t vshape;   // FDFT 3, -3 or 6, FDFQ 4, 8 or 9
    int32_t pshape;   // 0: the one constant function; FDFT 3 or FDFQ 4 on the corners
    int32_t vx[9];    // VX equation of velocity node i (VY is the next one)
    int32_t p[4];     // PRES equation of pressure node k
    // Counted from 1, hence the - 1 where po is read.
    int32_t pnode[4]; // node position that carries pressure node k
};

// Equation numbers count from 1 and follow the nodes. In the 6-node triangle the corners own VX,
// VY, PRES (1-3, 4-6, 7-9) and the mid-side nodes VX, VY alone (10-11, 12-13, 14-15), 15 in all.
// In the first three forms the last node carries the single pressure and no velocity equation.
constexpr Form kForms[] = {
    {4, 3, 1, true, 3, 0, {1, 3, 5}, {7}, {4}},
    {-4, 3, 1, true, -3, 0, {1, 3, 5}, {7}, {4}},
    {5, 4, 1, false, 4, 0, {1, 3, 5, 7}, {9}, {5}},
    {6, 6, 3, true, 6, 3, {1, 4, 7, 10, 12, 14}, {3, 6, 9}, {1, 2, 3}},
    {8, 8, 4, false, 8, 4, {1, 4, 7, 10, 13, 15, 17, 19}, {3, 6, 9, 12}, {1, 2, 3, 4}},
    {9, 9, 4, false, 9, 4, {1, 4, 7, 10, 13, 15, 17, 19, 21}, {3, 6, 9, 12}, {1, 2, 3, 4}},
};

// Null when the element's stored type disagrees with the node count passed in, or when the table
// has no such form; the caller must test it.
const Form* form_of(int32_t ie, int32_t nne) {
    const int32_t mue = core::MUE(ie);
    if (std::abs(mue) != nne) return nullptr;
    for (const Form& f : kForms)
        if (f.mue == mue) return &f;
    return nullptr;
}

// Coordinates the velocity shapes work on: the corner triangle of a mid-side element.
void velocity_geometry(const Form& f, const Element& e, double* x, double* y) {
    for (int32_t i = 0; i < e.nne; ++i) x[i] = e.x[i], y[i] = e.y[i];
    // The corners from the side midpoints and the centroid (TEXP's relation).
    if (f.mue == -4)
        for (int32_t i = 0; i < 3; ++i) {
            // A corner is 3 * centroid - 2 * opposite midpoint. For corners at 0, 3 and 6 the
            // centroid is 3 and the midpoint opposite 0 is 4.5: 4.5 + 3 * (3 - 4.5) = 0.
            x[i] = e.x[i] + 3.0 * (e.x[3] - e.x[i]);
            y[i] = e.y[i] + 3.0 * (e.y[3] - e.y[i]);
        }
}

void rule_of(const Form& f, const Element& e, Rule& rule) {
    const int32_t gauss = gauss_order(eg_param(e, core::kEgGauss), f.nv, false);
    if (f.triangle)
        triangle_rule(gauss, rule);
    else
        quad_rule(gauss, rule);
}

void velocity_shape(const Form& f, const double* x, const double* y, double r, double s,
                    Shape& sh) {
    sh = Shape{};
    if (f.triangle)
        felib::FDFT(f.vshape, x, y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    else
        felib::FDFQ(f.vshape, x, y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    sh.det = std::fabs(sh.det); // a clockwise element's area, as plane_shape gives it
}

// Pressure is interpolated one order lower than velocity, on the corners, or is constant in the
// element. With equal orders the pressure could oscillate from node to node without continuity
// noticing.
void pressure_shape(const Form& f, const Element& e, double r, double s, double* P) {
    if (f.pshape == 0) {
        P[0] = 1.0;
        return;
    }
    Shape sh;
    if (f.triangle)
        felib::FDFT(3, e.x, e.y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    else
        felib::FDFQ(4, e.x, e.y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    for (int32_t k = 0; k < f.np; ++k) P[k] = sh.N[k];
}

constexpr int32_t N9 = 9, P4 = 4;

// Mode 0 of both formulations; compressible selects FLUVPP.
void assemble(const Form& f, const Element& e, bool compressible, const ElementSystem& sys) {
    const int32_t nv = f.nv, np = f.np;
    double T[N9], cn[N9], cd[N9], ca[N9], u[N9], v[N9], uo[N9], vo[N9], po[N9] = {};
    for (int32_t i = 0; i < nv; ++i) {
        const int32_t n = e.node[i];
        T[i] = nodal(3, kTEMP, n);
        cn[i] = nodal(3, kCN, n);
        cd[i] = nodal(3, kCD, n);
        ca[i] = nodal(3, kCA, n);
        // Set 4 is the current iterate, which convects and shears; set 3 is the old time level,
        // which enters through the mass matrix. Mixing them up would break either the iteration or
        // the time step.
        u[i] = nodal(4, kVX, n);
        v[i] = nodal(4, kVY, n);
        uo[i] = nodal(3, kVX, n);
        vo[i] = nodal(3, kVY, n);
    }
    // Runs over all nodes, not nv: in the forms with one constant pressure it sits on the node
    // after the velocity nodes.
    if (compressible)
        for (int32_t i = 0; i < e.nne; ++i) po[i] = nodal(3, kPRES, e.node[i]);
    const double mean[2] = {mean_of(u, nv), mean_of(v, nv)};
    const double ext[2] = {extent_of(e.x, e.nne), extent_of(e.y, e.nne)};
    // One streamline direction and length per element, from its mean velocity, while up and vp
    // below vary from point to point.
    const Streamline sl = streamline(mean, ext, 2);

    double xv[N9], yv[N9];
    velocity_geometry(f, e, xv, yv);
    const int32_t axis = eg_param(e, core::kEgAxis);
    const double hh = rc_const(e, core::kRcHH);
    const bool visc_fn = has_function(e, core::kMpVISC);
    double M[N9 * N9] = {}, Au[N9 * N9] = {}, Av[N9 * N9] = {};
    double Bx[N9 * P4] = {}, By[N9 * P4] = {}, Br[N9 * P4] = {}, Q[P4 * P4] = {};
    double Fx[N9] = {}, Fy[N9] = {};
    Rule rule;
    rule_of(f, e, rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        velocity_shape(f, xv, yv, rule.r[g], rule.s[g], sh);
        double P[P4] = {};
        pressure_shape(f, e, rule.r[g], rule.s[g], P);
        const double dA = rule.w[g] * sh.det;
        const double x = dot(sh.N, e.x, nv), r = dot(sh.N, e.y, nv);
        const double up = dot(sh.N, u, nv), vp = dot(sh.N, v, nv);
        // The shared point values come before material() and CURFUN, which evaluate the property
        // curves.
        TEMP = dot(sh.N, T, nv);
        if (!compressible) {
            CN = dot(sh.N, cn, nv);
            CD = dot(sh.N, cd, nv);
            CA = dot(sh.N, ca, nv);
        }
        double dens = material(e, core::kMpDENS);
        const double beta = material(e, kMpBETA);
        double visc = core::MPTAB(e.mp, core::kMpVISC);
        if (visc_fn) {
            II = shear_invariant(dot(sh.Nx, u, nv), dot(sh.Ny, u, nv), dot(sh.Nx, v, nv),
                                 dot(sh.Ny, v, nv));
            if (compressible) {
                CN = dot(sh.N, cn, nv);
                CD = dot(sh.N, cd, nv);
                CA = dot(sh.N, ca, nv);
            }
            visc *= core::CURFUN(core::MPFUN(e.mp, core::kMpVISC));
        }
        double cp = 0.0, kx = 0.0, kappa = 0.0;
        particle_material(x, r, visc, dens, cp, kx, kappa);
        // Tested after the curve and the particles have acted on the viscosity, and before it
        // becomes a divisor in the upwind argument.
        if (visc <= 0.0) stop_run(" Zero viscosity, quit...");

        // The argument is the element Reynolds number: speed 2, length 0.1, density 1000 and
        // viscosity 1 give 2 * 0.1 * 1000 / 2 = 100.
        const double tau =
            UPW != 0 ? upwind_tau(sl.speed * sl.h * dens / (2.0 * visc), sl, 0.01, false) : 0.0;
        // Zero at TREF. Fluid warmer than TREF with positive beta is pushed against gravity: GY <
        // 0 makes Fy positive below.
        const double buoy = (TEMP - TREF) * beta * dA;
        for (int32_t i = 0; i < nv; ++i) {
            // Upwinded test function with the density already in it. It weighs convection and
            // buoyancy; the mass matrix and the viscous term keep the plain function.
            const double W = dens * (sh.N[i] + tau * (up * sh.Nx[i] + vp * sh.Ny[i]));
            for (int32_t j = 0; j < nv; ++j) {
                const int32_t ij = i + N9 * j;
                const double c = up * sh.Nx[j] + vp * sh.Ny[j];
                M[ij] += dens * sh.N[i] * sh.N[j] * dA;
                double K = visc * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j]) + W * c;
                if (NSGAP != 0) K += 12.0 * visc * sh.N[j] * c * W / (dens * hh * hh);
                if (axis == 1) {
                    // dA has no factor r, so the cylindrical terms appear explicitly. The axial
                    // row keeps (1/r) du/dr as it stands; the radial row integrates d/dr (dv/dr +
                    // v/r) by parts, which gives its term the other sign and swaps the functions.
                    Au[ij] += (K - visc * sh.N[i] * sh.Ny[j] / r) * dA;
                    Av[ij] += (K + visc * sh.N[j] * sh.Ny[i] / r) * dA;
                } else {
                    Au[ij] += K * dA;
                    Av[ij] += K * dA;
                }
            }
            for (int32_t k = 0; k < np; ++k) {
                const int32_t ik = i + N9 * k;
                Bx[ik] -= P[k] * sh.Nx[i] * dA;
                By[ik] -= P[k] * sh.Ny[i] * dA;
                // The divergence gains v/r about the axis, the pressure gradient does not. That is
                // why Br is kept apart from By, and why an axisymmetric FLUVP matrix has no
                // matching pressure row and column.
                Br[ik] = axis == 1 ? Br[ik] - P[k] * (sh.Ny[i] + sh.N[i] / r) * dA : By[ik];
            }
            Fx[i] -= GX * buoy * W;
            Fy[i] -= GY * buoy * W;
        }
        // Mass matrix of the pressure functions, needed for the change of pressure in time.
        if (compressible)
            for (int32_t k = 0; k < np; ++k)
                for (int32_t l = 0; l < np; ++l) Q[k + P4 * l] += P[k] * P[l] * dA;
    }

    sys.clear();
    // One implicit Euler step; a time step of 0 gives the steady equations A U + B p = F.
    const bool steady = steady_step();
    // The momentum rows are multiplied through by the time step. Taking 1 for it and dropping the
    // mass matrix lets the same loop write the steady equations.
    const double dt = steady ? 1.0 : double(core::DT);
    for (int32_t i = 0; i < nv; ++i) {
        const int32_t I = f.vx[i];
        double ru = dt * Fx[i], rv = dt * Fy[i];
        for (int32_t j = 0; j < nv; ++j) {
            const int32_t ij = i + N9 * j;
            const double m = steady ? 0.0 : M[ij];
            // VX and VY do not couple directly: the viscous term is a Laplacian for each
            // component, so the cross entries stay as cleared and the two meet through the
            // pressure.
            sys.set(I, f.vx[j], m + dt * Au[ij]);
            sys.set(I + 1, f.vx[j] + 1, m + dt * Av[ij]);
            ru += m * uo[j];
            rv += m * vo[j];
        }
        sys.rhs(I, ru);
        sys.rhs(I + 1, rv);
        for (int32_t k = 0; k < np; ++k) {
            const int32_t ik = i + N9 * k, pk = f.p[k];
            sys.set(I, pk, dt * Bx[ik]);
            sys.set(I + 1, pk, dt * By[ik]);
            // Continuity has no time term; scaling it by dt as well keeps its row equal to the
            // pressure column.
            sys.set(pk, I, dt * Bx[ik]);
            sys.set(pk, I + 1, dt * (compressible ? By[ik] : Br[ik]));
        }
    }
    // The steady state has no pressure change in time: the continuity row is div v = 0.
    if (compressible && !steady) {
        // Weak form of (p - po) / (LAMBDA DT) + div v = 0, multiplied by -DT.
        const double lambda = LAMBDA;
        for (int32_t k = 0; k < np; ++k) {
            double r = 0.0;
            for (int32_t l = 0; l < np; ++l) {
                // With one constant pressure, an element area of 2 and LAMBDA = 1000 the diagonal
                // is -0.002 and the right-hand side -0.002 po, so a flow without divergence keeps
                // p = po. A larger LAMBDA allows less divergence.
                sys.set(f.p[k], f.p[l], -Q[k + P4 * l] / lambda);
                r += Q[k + P4 * l] * po[f.pnode[l] - 1];
            }
            sys.rhs(f.p[k], -r / lambda);
        }
    }
}

// Modes 1 and 2: node values the element owns without equations, and the element's shear-rate
// invariant, dissipation and dissipated power.
void post(const Form& f, const Element& e) {
    const int32_t nv = f.nv;
    double T[N9], u[N9], v[N9], pr[N9];
    for (int32_t i = 0; i < nv; ++i) {
        const int32_t n = e.node[i];
        T[i] = nodal(3, kTEMP, n);
        u[i] = nodal(2, kVX, n);
        v[i] = nodal(2, kVY, n);
        pr[i] = nodal(2, kPRES, n);
    }
    // Mid-side nodes have no pressure equation. Pressure is linear between the corners, so the
    // mean of the two ends is its exact value there.
    if (nv == 6) {
        set_nodal(2, kPRES, e.node[3], 0.5 * (pr[0] + pr[1]));
        set_nodal(2, kPRES, e.node[4], 0.5 * (pr[1] + pr[2]));
        set_nodal(2, kPRES, e.node[5], 0.5 * (pr[2] + pr[0]));
    }
    // The node that carries the constant pressure gets the mean of the velocity nodes; in the two
    // triangles this is the linear velocity field at the centroid.
    if (e.nne == 4 || e.nne == 5) {
        set_nodal(2, kVX, e.node[e.nne - 1], mean_of(u, nv));
        set_nodal(2, kVY, e.node[e.nne - 1], mean_of(v, nv));
    }
    double xv[N9], yv[N9];
    velocity_geometry(f, e, xv, yv);
    const int32_t axis = eg_param(e, core::kEgAxis);
    double area = 0.0, sum_ii = 0.0, power = 0.0;
    Rule rule;
    rule_of(f, e, rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        velocity_shape(f, xv, yv, rule.r[g], rule.s[g], sh);
        const double dA = rule.w[g] * sh.det;
        area += dA;
        TEMP = dot(sh.N, T, nv);
        const double r = dot(sh.N, e.y, nv), vp = dot(sh.N, v, nv);
        double ii = shear_invariant(dot(sh.Nx, u, nv), dot(sh.Ny, u, nv), dot(sh.Nx, v, nv),
                                    dot(sh.Ny, v, nv));
        if (axis != 0) ii += (vp / r) * (vp / r);
        // II and TEMP must be current before material() evaluates the viscosity curve.
        II = ii;
        // 6.282 as stored, not 2 pi.
        const double diss = axis == 0 ? 2.0 * ii : 2.0 * ii * r * 6.282;
        const double mu = material(e, core::kMpVISC);
        sum_ii += ii * dA;
        // Per unit depth in a plane element, for the whole ring in an axisymmetric one. Plane
        // example: ii = 3, mu = 2 and dA = 0.1 add 2 * 3 * 2 * 0.1 = 1.2.
        power += diss * mu * dA;
    }
    put_epar(e, kEII, area != 0.0 ? sum_ii / area : 0.0, false, false);
    put_epar(e, kEDISS, area != 0.0 ? power / area : 0.0, false, false);
    // A running total over the elements; nothing here resets it, so a second pass over the same
    // element counts its power twice.
    POWERF = POWERF + power;
    put_epar(e, kEPOWER, power, false, false);
}

void flow_uvp(bool compressible, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
              double* ERHS) {
    // Negative modes return before the element is gathered, leaving both arrays as they were.
    if (MODE < 0) return;
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    const Form* f = form_of(IE, e.nne);
    if (!f) {
        if (MODE == 0) sys.clear();
        return;
    }
    if (MODE == 0)
        assemble(*f, e, compressible, sys);
    else
        post(*f, e);
}

} // namespace

void FLUVP(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    flow_uvp(false, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

// LAMBDA matters in a transient step only; with a time step of 0 the pressure block stays empty,
// as in FLUVP.
void FLUVPP(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    flow_uvp(true, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

} // namespace korvid::solver
