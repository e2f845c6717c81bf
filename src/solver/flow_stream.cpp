// FLPSIN and FLCREE: plane and axisymmetric flow in the stream function alone on cubic
// triangles (PS, PSX, PSY per node): a theta step of the Navier-Stokes equations with buoyancy,
// or steady creeping flow; both turn the solved derivatives into nodal velocities.
#include "core/particles.hpp"
#include "core/user_functions.hpp"
#include "felib/shape_plane.hpp"
#include "solver/field_elements.hpp"
#include "solver/field_support.hpp"

#include <cmath>

namespace korvid::solver {

using namespace fields;

namespace {

// The 7-point rule of degree 5, as stored (L3 = 1 - L1 - L2); weights sum to 1.
struct TriPoint {
    // The weight is a fraction of the element's area, so the assembly multiplies it by Cubic::area
    // and needs no other factor.
    double l1, l2, w;
};
constexpr TriPoint kRule7[7] = {
    {0.33333333, 0.33333333, 0.225},     {0.05971587, 0.4701421, 0.13239415},
    {0.4701421, 0.05971587, 0.13239415}, {0.4701421, 0.4701421, 0.13239415},
    {0.797427, 0.1012865, 0.12593918},   {0.1012865, 0.797427, 0.12593918},
    {0.1012865, 0.1012865, 0.12593918},
};

// Nine functions, three per node k: index 3k belongs to PS, 3k + 1 to PSX and 3k + 2 to PSY.
// Second derivatives are kept because the viscous term of a stream function equation still has two
// on each side after integration by parts.
struct Cubic {
    double N[9] = {}, Nx[9] = {}, Ny[9] = {}, Nxx[9] = {}, Nyy[9] = {}, Nxy[9] = {};
    double area = 0.0;
};
void cubic(const Element& e, double l1, double l2, Cubic& c) {
    felib::FDF3(e.x, e.y, l1, l2, c.N, c.Nx, c.Ny, c.Nxx, c.Nyy, c.Nxy, c.area);
    c.area = std::fabs(c.area); // a clockwise element's area, as plane_shape gives it
}
// Linear functions on the same corners, for what the nodes hold as plain values (temperature,
// velocity). Their gradients are constant over the element.
void linear(const Element& e, double l1, double l2, Shape& sh) {
    sh = Shape{};
    felib::FDFT(3, e.x, e.y, l1, l2, sh.N, sh.Nx, sh.Ny, sh.det);
    sh.det = std::fabs(sh.det);
}

struct Nodes {
    double T[3], u[3], v[3];
};

// Viscosity (and for FLPSIN density and expansion) at a point with linear functions sh.
struct Props {
    double mu, rho = 0.0, beta = 0.0;
};
// Table value times curve factor, for a property that has a function. TEMP and II are shared
// variables, so they are set before the CURFUN calls; moving a call above them would evaluate the
// curve at the previous point.
Props properties(const Element& e, const Nodes& nd, const Shape& sh, bool full) {
    Props p;
    p.mu = core::MPTAB(e.mp, core::kMpVISC);
    if (full) {
        p.rho = core::MPTAB(e.mp, core::kMpDENS);
        p.beta = core::MPTAB(e.mp, kMpBETA);
    }
    const bool visc_fn = has_function(e, core::kMpVISC);
    if (visc_fn) {
        TEMP = dot(sh.N, nd.T, 3);
        II = shear_invariant(dot(sh.Nx, nd.u, 3), dot(sh.Ny, nd.u, 3), dot(sh.Nx, nd.v, 3),
                             dot(sh.Ny, nd.v, 3));
        p.mu *= core::CURFUN(core::MPFUN(e.mp, core::kMpVISC));
    }
    // Creeping flow leaves here with rho and beta still 0, so particles do not change its
    // viscosity.
    if (!full) return p;
    const bool dens_fn = has_function(e, core::kMpDENS), beta_fn = has_function(e, kMpBETA);
    // The density and expansion functions see the point's temperature too.
    if (!visc_fn && (dens_fn || beta_fn)) TEMP = dot(sh.N, nd.T, 3);
    if (dens_fn) p.rho *= core::CURFUN(core::MPFUN(e.mp, core::kMpDENS));
    if (beta_fn) p.beta *= core::CURFUN(core::MPFUN(e.mp, kMpBETA));
    double cp = 0.0, kx = 0.0, kappa = 0.0;
    // Comes last so that the particles act on the finished curve values; cp, kx and kappa merely
    // fill the argument list.
    particle_material(dot(sh.N, e.x, 3), dot(sh.N, e.y, 3), p.mu, p.rho, cp, kx, kappa);
    return p;
}

Nodes gather_nodes(const Element& e) {
    Nodes nd;
    for (int32_t k = 0; k < 3; ++k) {
        nd.T[k] = nodal(3, kTEMP, e.node[k]);
        nd.u[k] = nodal(3, kVX, e.node[k]);
        nd.v[k] = nodal(3, kVY, e.node[k]);
    }
    return nd;
}

// The y coordinate is the distance from the axis. The rule's points lie inside the triangle, so an
// edge on the axis does not make r zero: y = 0, 0, 3 gives r = 1 at the centroid.
double radius(const Element& e, double l1, double l2) {
    return l1 * e.y[0] + l2 * e.y[1] + (1.0 - l1 - l2) * e.y[2];
}

void assemble_psin(const Element& e, const ElementSystem& sys) {
    const Nodes nd = gather_nodes(e);
    // Old solution in the order of the cubic functions and of the equations; the three must change
    // together.
    double P0[9];
    for (int32_t k = 0; k < 3; ++k) {
        P0[3 * k] = nodal(3, kPS, e.node[k]);
        P0[3 * k + 1] = nodal(3, kPSX, e.node[k]);
        P0[3 * k + 2] = nodal(3, kPSY, e.node[k]);
    }
    const bool axis = eg_param(e, core::kEgAxis) == 1;
    double A[81] = {}, B[81] = {}, C[27] = {};
    for (const TriPoint& q : kRule7) {
        Shape sh;
        linear(e, q.l1, q.l2, sh);
        // Convecting velocity from the nodal values of set 3, which velocities() writes. It is
        // known here, which keeps the system linear in the stream function.
        const double u = dot(sh.N, nd.u, 3), v = dot(sh.N, nd.v, 3);
        const Props p = properties(e, nd, sh, true);
        Cubic c;
        cubic(e, q.l1, q.l2, c);
        const double r = radius(e, q.l1, q.l2);
        const double aw = c.area * q.w;
        double G[3];
        // Contracted with the nodal temperatures this is GX dT/dy - GY dT/dx, the curl of the
        // buoyancy force. With GX = 0 and GY = -9.81 it is 9.81 dT/dx.
        for (int32_t k = 0; k < 3; ++k) G[k] = GX * sh.Ny[k] - GY * sh.Nx[k];
        for (int32_t i = 0; i < 9; ++i) {
            // Convection is integrated by parts onto the test function; otherwise the trial
            // function would need third derivatives.
            const double ci = u * c.Nx[i] + v * c.Ny[i];
            // Read in the axisymmetric branch alone; in a plane element r is just a y coordinate.
            const double Ei = c.Nxx[i] + c.Nyy[i] - c.Ny[i] / r;
            for (int32_t j = 0; j < 9; ++j) {
                double a, b = p.rho * (c.Nx[i] * c.Nx[j] + c.Ny[i] * c.Ny[j]);
                if (axis) {
                    const double Ej = c.Nxx[j] + c.Nyy[j] - c.Ny[j] / r;
                    a = (p.mu * Ei + p.rho * ci) * Ej / r;
                    b /= r;
                } else {
                    // This viscous form differs from the product of two Laplacians by boundary
                    // terms only, and so in the condition that holds where nothing is prescribed.
                    a = p.mu * ((c.Nxx[i] - c.Nyy[i]) * (c.Nxx[j] - c.Nyy[j]) +
                                4.0 * c.Nxy[i] * c.Nxy[j]) +
                        p.rho * ci * (c.Nxx[j] + c.Nyy[j]);
                }
                A[i + 9 * j] += aw * a;
                B[i + 9 * j] += aw * b;
            }
            for (int32_t k = 0; k < 3; ++k) C[i + 9 * k] += p.beta * p.rho * c.N[i] * G[k] * aw;
        }
    }
    sys.clear();
    // A theta step; a time step of 0 gives the steady equations A P = C T.
    const bool steady = steady_step();
    // With THETA = 0.5 and DT = 0.1 the matrix is B + 0.05 A and the old values are weighted by B
    // - 0.05 A. The steady values 1, 1 and b = 0 reduce that weight to 0, so one loop serves both
    // cases.
    const double dt = steady ? 1.0 : double(core::DT), th = steady ? 1.0 : double(THETA);
    for (int32_t i = 0; i < 9; ++i) {
        double r = 0.0;
        for (int32_t j = 0; j < 9; ++j) {
            const double a = A[i + 9 * j], b = steady ? 0.0 : B[i + 9 * j];
            sys.set(i + 1, j + 1, th * dt * a + b);
            r += (b - (1.0 - th) * dt * a) * P0[j];
        }
        for (int32_t k = 0; k < 3; ++k) r += dt * C[i + 9 * k] * nd.T[k];
        sys.rhs(i + 1, r);
    }
}

void assemble_cree(const Element& e, const ElementSystem& sys) {
    const Nodes nd = gather_nodes(e);
    const bool axis = eg_param(e, core::kEgAxis) == 1;
    const bool visc_fn = has_function(e, core::kMpVISC);
    sys.clear();
    for (const TriPoint& q : kRule7) {
        Cubic c;
        cubic(e, q.l1, q.l2, c);
        Shape sh;
        // Without a viscosity function properties() does not look at sh, so it may stay empty.
        if (visc_fn) linear(e, q.l1, q.l2, sh);
        const double mu = properties(e, nd, sh, false).mu;
        const double r = radius(e, q.l1, q.l2);
        const double f = mu * q.w * c.area;
        for (int32_t i = 0; i < 9; ++i)
            for (int32_t j = 0; j < 9; ++j) {
                double k;
                if (axis) {
                    const double di = c.Nxx[i] - c.Nyy[i] + c.Ny[i] / r;
                    const double dj = c.Nxx[j] - c.Nyy[j] + c.Ny[j] / r;
                    // Both variants are symmetric in i and j, since there is no convection. No
                    // load is added either: prescribed values drive the flow.
                    k = (f / r) *
                        (di * dj + 4.0 * (c.Nxy[i] * c.Nxy[j] + c.Nx[i] * c.Nx[j] / (r * r)) -
                         (2.0 / r) * (c.Nxy[j] * c.Nx[i] + c.Nxy[i] * c.Nx[j]));
                } else {
                    k = f *
                        ((c.Nyy[i] - c.Nxx[i]) * (c.Nyy[j] - c.Nxx[j]) + 4.0 * c.Nxy[i] * c.Nxy[j]);
                }
                sys.add(i + 1, j + 1, k);
            }
    }
}

// Nodal velocities from the solved derivatives of the stream function (ERHS).
void velocities(const Element& e, const double* X) {
    const int32_t axis = eg_param(e, core::kEgAxis);
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t n = e.node[k];
        const double psx = X[3 * k + 1], psy = X[3 * k + 2];
        double vx = psy, vy = -psx;
        if (axis != 0) {
            if (e.y[k] != 0.0) {
                vx = psy / e.y[k];
                vy = -psx / e.y[k];
            } else {
                // On the axis: the second radial derivative at the element centre.
                Cubic c;
                // PSY / r is 0 / 0 on the axis and tends to the second radial derivative: PS = r *
                // r / 2 has PSY = r, so vx = 1. The radial velocity vanishes by symmetry.
                cubic(e, 0.33333, 0.33333, c);
                vx = dot(c.Nyy, X, 9);
                vy = 0.0;
            }
        }
        // Elements sharing a node write it in turn. Off the axis they agree; on it the value
        // depends on the element, and the last one stays.
        set_nodal(3, kVX, n, vx);
        set_nodal(3, kVY, n, vy);
    }
}

void stream(bool creep, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS) {
    if (MODE < 0) return;
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    // Another node count, or too few equations for three unknowns at three nodes, contributes a
    // zero matrix instead of leaving old entries in ESTIF.
    if (NNE != 3 || NEQE < 9) {
        if (MODE == 0) sys.clear();
        return;
    }
    Element e;
    gather(IE, NNE, e);
    // Outside mode 0, ERHS holds the element's solved values rather than a right-hand side.
    if (MODE != 0)
        velocities(e, ERHS);
    else if (creep)
        assemble_cree(e, sys);
    else
        assemble_psin(e, sys);
}

} // namespace

void FLPSIN(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    stream(false, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

// The time step is not used: a transient run solves the steady equation again at every call.
void FLCREE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    stream(true, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

} // namespace korvid::solver
