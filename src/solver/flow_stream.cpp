// FLPSIN and FLCREE: plane and axisymmetric flow in the stream function alone on cubic
// triangles (PS, PSX, PSY per node): a theta step of the Navier-Stokes equations with buoyancy,
// or steady creeping flow; both turn the solved derivatives into nodal velocities.
#include "core/particles.hpp"
#include "core/user_functions.hpp"
#include "felib/shape_plane.hpp"
#include "solver/field_elements.hpp"
#include "solver/field_support.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

// The 7-point rule of degree 5, as stored (L3 = 1 - L1 - L2); weights sum to 1.
struct TriPoint {
    float l1, l2, w;
};
constexpr TriPoint kRule7[7] = {
    {0.33333333f, 0.33333333f, 0.225f},     {0.05971587f, 0.4701421f, 0.13239415f},
    {0.4701421f, 0.05971587f, 0.13239415f}, {0.4701421f, 0.4701421f, 0.13239415f},
    {0.797427f, 0.1012865f, 0.12593918f},   {0.1012865f, 0.797427f, 0.12593918f},
    {0.1012865f, 0.1012865f, 0.12593918f},
};

struct Cubic {
    float N[9] = {}, Nx[9] = {}, Ny[9] = {}, Nxx[9] = {}, Nyy[9] = {}, Nxy[9] = {};
    float area = 0.0f;
};
void cubic(const Element& e, float l1, float l2, Cubic& c) {
    felib::FDF3(e.x, e.y, l1, l2, c.N, c.Nx, c.Ny, c.Nxx, c.Nyy, c.Nxy, c.area);
}
void linear(const Element& e, float l1, float l2, Shape& sh) {
    sh = Shape{};
    felib::FDFT(3, e.x, e.y, l1, l2, sh.N, sh.Nx, sh.Ny, sh.det);
}

struct Nodes {
    float T[3], u[3], v[3];
};

// Viscosity (and for FLPSIN density and expansion) at a point with linear functions sh.
struct Props {
    float mu, rho = 0.0f, beta = 0.0f;
};
Props properties(const Element& e, const Nodes& nd, const Shape& sh, bool full) {
    Props p;
    p.mu = core::MPTAB(e.mp, core::kMpVISC);
    if (full) {
        p.rho = core::MPTAB(e.mp, core::kMpDENS);
        p.beta = core::MPTAB(e.mp, kMpBeta);
    }
    const bool visc_fn = has_function(e, core::kMpVISC);
    if (visc_fn) {
        TEMP = dot(sh.N, nd.T, 3);
        II = shear_invariant(dot(sh.Nx, nd.u, 3), dot(sh.Ny, nd.u, 3), dot(sh.Nx, nd.v, 3),
                             dot(sh.Ny, nd.v, 3));
        p.mu *= core::CURFUN(core::MPFUN(e.mp, core::kMpVISC));
    }
    if (!full) return p;
    const bool dens_fn = has_function(e, core::kMpDENS), beta_fn = has_function(e, kMpBeta);
    // The density and expansion functions see the point's temperature too.
    if (!visc_fn && (dens_fn || beta_fn)) TEMP = dot(sh.N, nd.T, 3);
    if (dens_fn) p.rho *= core::CURFUN(core::MPFUN(e.mp, core::kMpDENS));
    if (beta_fn) p.beta *= core::CURFUN(core::MPFUN(e.mp, kMpBeta));
    float cp = 0.0f, kx = 0.0f, kappa = 0.0f;
    core::PARTMOD2(dot(sh.N, e.x, 3), dot(sh.N, e.y, 3), p.mu, p.rho, cp, kx, kappa);
    return p;
}

Nodes gather_nodes(const Element& e) {
    Nodes nd;
    for (int32_t k = 0; k < 3; ++k) {
        nd.T[k] = nodal(3, kTemp, e.node[k]);
        nd.u[k] = nodal(3, kVx, e.node[k]);
        nd.v[k] = nodal(3, kVy, e.node[k]);
    }
    return nd;
}

float radius(const Element& e, float l1, float l2) {
    return l1 * e.y[0] + l2 * e.y[1] + (1.0f - l1 - l2) * e.y[2];
}

void assemble_psin(const Element& e, const ElementSystem& sys) {
    const Nodes nd = gather_nodes(e);
    float P0[9];
    for (int32_t k = 0; k < 3; ++k) {
        P0[3 * k] = nodal(3, kPs, e.node[k]);
        P0[3 * k + 1] = nodal(3, kPsx, e.node[k]);
        P0[3 * k + 2] = nodal(3, kPsy, e.node[k]);
    }
    const bool axis = eg_param(e, core::kEgAxis) == 1;
    float A[81] = {}, B[81] = {}, C[27] = {};
    for (const TriPoint& q : kRule7) {
        Shape sh;
        linear(e, q.l1, q.l2, sh);
        const float u = dot(sh.N, nd.u, 3), v = dot(sh.N, nd.v, 3);
        const Props p = properties(e, nd, sh, true);
        Cubic c;
        cubic(e, q.l1, q.l2, c);
        const float r = radius(e, q.l1, q.l2);
        const float aw = c.area * q.w;
        float G[3];
        for (int32_t k = 0; k < 3; ++k) G[k] = GX * sh.Ny[k] - GY * sh.Nx[k];
        for (int32_t i = 0; i < 9; ++i) {
            const float ci = u * c.Nx[i] + v * c.Ny[i];
            const float Ei = c.Nxx[i] + c.Nyy[i] - c.Ny[i] / r;
            for (int32_t j = 0; j < 9; ++j) {
                float a, b = p.rho * (c.Nx[i] * c.Nx[j] + c.Ny[i] * c.Ny[j]);
                if (axis) {
                    const float Ej = c.Nxx[j] + c.Nyy[j] - c.Ny[j] / r;
                    a = (p.mu * Ei + p.rho * ci) * Ej / r;
                    b /= r;
                } else {
                    a = p.mu * ((c.Nxx[i] - c.Nyy[i]) * (c.Nxx[j] - c.Nyy[j]) +
                                4.0f * c.Nxy[i] * c.Nxy[j]) +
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
    const float dt = steady ? 1.0f : float(core::DT), th = steady ? 1.0f : float(THETA);
    for (int32_t i = 0; i < 9; ++i) {
        float r = 0.0f;
        for (int32_t j = 0; j < 9; ++j) {
            const float a = A[i + 9 * j], b = steady ? 0.0f : B[i + 9 * j];
            sys.set(i + 1, j + 1, th * dt * a + b);
            r += (b - (1.0f - th) * dt * a) * P0[j];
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
        if (visc_fn) linear(e, q.l1, q.l2, sh);
        const float mu = properties(e, nd, sh, false).mu;
        const float r = radius(e, q.l1, q.l2);
        const float f = mu * q.w * c.area;
        for (int32_t i = 0; i < 9; ++i)
            for (int32_t j = 0; j < 9; ++j) {
                float k;
                if (axis) {
                    const float di = c.Nxx[i] - c.Nyy[i] + c.Ny[i] / r;
                    const float dj = c.Nxx[j] - c.Nyy[j] + c.Ny[j] / r;
                    k = (f / r) *
                        (di * dj + 4.0f * (c.Nxy[i] * c.Nxy[j] + c.Nx[i] * c.Nx[j] / (r * r)) -
                         (2.0f / r) * (c.Nxy[j] * c.Nx[i] + c.Nxy[i] * c.Nx[j]));
                } else {
                    k = f * ((c.Nyy[i] - c.Nxx[i]) * (c.Nyy[j] - c.Nxx[j]) +
                             4.0f * c.Nxy[i] * c.Nxy[j]);
                }
                sys.add(i + 1, j + 1, k);
            }
    }
}

// Nodal velocities from the solved derivatives of the stream function (ERHS).
void velocities(const Element& e, const float* X) {
    const int32_t axis = eg_param(e, core::kEgAxis);
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t n = e.node[k];
        const float psx = X[3 * k + 1], psy = X[3 * k + 2];
        float vx = psy, vy = -psx;
        if (axis != 0) {
            if (e.y[k] != 0.0f) {
                vx = psy / e.y[k];
                vy = -psx / e.y[k];
            } else {
                // On the axis: the second radial derivative at the element centre.
                Cubic c;
                cubic(e, 0.33333f, 0.33333f, c);
                vx = dot(c.Nyy, X, 9);
                vy = 0.0f;
            }
        }
        set_nodal(3, kVx, n, vx);
        set_nodal(3, kVy, n, vy);
    }
}

void stream(bool creep, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, float* ESTIF,
            float* ERHS) {
    if (MODE < 0) return;
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (NNE != 3 || NEQE < 9) {
        if (MODE == 0) sys.clear();
        return;
    }
    Element e;
    gather(IE, NNE, e);
    if (MODE != 0)
        velocities(e, ERHS);
    else if (creep)
        assemble_cree(e, sys);
    else
        assemble_psin(e, sys);
}

} // namespace

void FLPSIN(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, float* ESTIF, float* ERHS) {
    stream(false, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

void FLCREE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, float* ESTIF, float* ERHS) {
    stream(true, MODE, IE, NEQE, NNE, ESTIF, ERHS);
}

} // namespace korvid::solver
