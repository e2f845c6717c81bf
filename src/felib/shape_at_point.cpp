// The shape functions of an element at a global point, its map inverted (shape_at_point.hpp).
#include "felib/shape_at_point.hpp"

#include "felib/shape_plane.hpp"
#include "felib/shape_solid.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::felib {

namespace {

constexpr int32_t kMost = 20;

// Local coordinates of the nodes of each form, in the shape routines' node order (their
// conventions: shape_plane.hpp, shape_solid.hpp). Every form reproduces its local coordinates,
// so that dR/dx = sum R_i dN_i/dx: the inverse of the map's Jacobian comes from the global
// derivatives the routines give.
constexpr double kTriangle[6][3] = {{1, 0, 0},     {0, 1, 0},   {0, 0, 0},
                                    {0.5, 0.5, 0}, {0, 0.5, 0}, {0.5, 0, 0}};
constexpr double kQuad[9][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, -1, 0},
                                {1, 0, 0},   {0, 1, 0},  {-1, 0, 0}, {0, 0, 0}};
constexpr double kTetra[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
constexpr double kBrick[20][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
    {-1, 1, 1},   {0, -1, -1}, {1, 0, -1}, {0, 1, -1},  {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
    {0, 1, 1},    {-1, 0, 1},  {-1, -1, 0}, {1, -1, 0}, {1, 1, 0},   {-1, 1, 0}};

enum class Form { None, Triangle, Quad, Tetra, Brick };

Form form_of(bool solid, int32_t ng) {
    if (solid) return ng == 4 ? Form::Tetra : (ng == 8 || ng == 20) ? Form::Brick : Form::None;
    if (ng == 3 || ng == 6) return Form::Triangle;
    return (ng == 4 || ng == 8 || ng == 9) ? Form::Quad : Form::None;
}

const double (*local_nodes(Form f))[3] {
    switch (f) {
    case Form::Triangle:
        return kTriangle;
    case Form::Quad:
        return kQuad;
    case Form::Tetra:
        return kTetra;
    default:
        return kBrick;
    }
}

// The form's shapes and global derivatives at local point p; false where the map degenerates.
bool shapes(Form f, int32_t ng, const double* X, const double* Y, const double* Z,
            const double (&p)[3], double* N, double* Nx, double* Ny, double* Nz) {
    double det = 0;
    std::fill_n(Nx, ng, 0.0), std::fill_n(Ny, ng, 0.0), std::fill_n(Nz, ng, 0.0);
    switch (f) {
    case Form::Triangle:
        FDFT(ng, X, Y, p[0], p[1], N, Nx, Ny, det);
        break;
    case Form::Quad: {
        // A map with no area at the point has no inverse there; asked first, so that the
        // shape routine's own message does not come.
        double xp, yp, xr, xs, yr, ys, probe[kMost];
        if (ng != 9) {
            FDFQQ(ng, X, Y, p[0], p[1], probe, det, xp, yp, xr, xs, yr, ys);
            if (!(std::fabs(det) > 0)) return false;
        }
        FDFQ(ng, X, Y, p[0], p[1], N, Nx, Ny, det);
        break;
    }
    case Form::Tetra:
        FDTETRA(4, X, Y, Z, p[0], p[1], p[2], N, Nx, Ny, Nz, det);
        break;
    case Form::Brick:
        FDFVL(ng, X, Y, Z, p[0], p[1], p[2], N, Nx, Ny, Nz, det);
        break;
    case Form::None:
        return false;
    }
    return std::isfinite(det) && det != 0;
}

} // namespace

bool shape_at_point(bool solid, int32_t NG, const double* X, const double* Y, const double* Z,
                    double XP, double YP, double ZP, double* SHF, double* outside) {
    const Form f = form_of(solid, NG);
    if (f == Form::None) return false;
    static constexpr double kNoZ[kMost] = {};
    if (!solid) Z = kNoZ;
    const double(*at)[3] = local_nodes(f);
    const int32_t dims = solid ? 3 : 2;
    double p[3] = {0, 0, 0};
    if (f == Form::Triangle) p[0] = p[1] = 1.0 / 3;
    if (f == Form::Tetra) p[0] = p[1] = p[2] = 0.25;
    double N[kMost], Nx[kMost], Ny[kMost], Nz[kMost];
    bool settled = false;
    for (int32_t it = 0; it < 40 && !settled; ++it) {
        if (!shapes(f, NG, X, Y, Z, p, N, Nx, Ny, Nz)) return false;
        double e[3] = {XP, YP, ZP};
        for (int32_t i = 0; i < NG; ++i) e[0] -= N[i] * X[i], e[1] -= N[i] * Y[i], e[2] -= N[i] * Z[i];
        double step = 0;
        for (int32_t a = 0; a < dims; ++a) {
            double d = 0;
            for (int32_t i = 0; i < NG; ++i)
                d += at[i][a] * (Nx[i] * e[0] + Ny[i] * e[1] + (solid ? Nz[i] * e[2] : 0.0));
            p[a] += d;
            step = std::max(step, std::fabs(d));
        }
        if (!std::isfinite(step)) return false;
        settled = step < 1e-13;
    }
    // A point the map does not reach near the element is no point of it.
    constexpr double kReach = 0.5;
    const bool simplex = f == Form::Triangle || f == Form::Tetra;
    double beyond = 0, last = 1; // the last volume coordinate of a simplex
    for (int32_t a = 0; a < dims; ++a) {
        beyond = std::max(beyond, simplex ? std::max(-p[a], p[a] - 1) : std::fabs(p[a]) - 1);
        last -= p[a];
    }
    if (simplex) beyond = std::max(beyond, -last);
    if (beyond > kReach) return false;
    if (outside) *outside = std::max(beyond, 0.0);
    if (!shapes(f, NG, X, Y, Z, p, N, Nx, Ny, Nz)) return false;
    std::copy_n(N, NG, SHF);
    return true;
}

} // namespace korvid::felib
