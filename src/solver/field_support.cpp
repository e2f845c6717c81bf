// Shared pieces of the field and flow element routines.
#include "solver/field_support.hpp"
#include "solver/run_control.hpp"

#include "core/catalogue.hpp"
#include "core/particles.hpp"
#include "core/user_functions.hpp"
#include "felib/gauss.hpp"
#include "felib/shape_plane.hpp"
#include "felib/shape_solid.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvid::solver::fields {

namespace {
constexpr int32_t kSolverLog = 2;
}

ConcPhase conc_phase(int32_t a) {
    if (a == 4) return {kCN, 10, 11, 15, 9, 11};
    if (a == 5) return {kCD, 12, 13, 17, 12, 14};
    return {kCA, 14, 15, 19, 15, 17};
}

void gather(int32_t ie, int32_t nne, Element& e) {
    e.ie = ie;
    e.eg = core::egroup_of(ie);
    e.rc = core::rcgroup_of(ie);
    e.mp = core::mpgroup_of(ie);
    e.kind = core::EGTAB(e.eg, core::kEgEname);
    e.nne = nne < 0 ? 0 : (nne > kMaxNodes ? kMaxNodes : nne);
    const int32_t first = core::LUE(ie);
    for (int32_t i = 1; i <= e.nne; ++i) {
        const int32_t n = std::abs(core::iue_at(first + i));
        const bool valid = n >= 1 && n <= core::kMaxNodes;
        e.node[i - 1] = valid ? n : 0;
        e.x[i - 1] = valid ? core::XND(n) : 0.0;
        e.y[i - 1] = valid ? core::YND(n) : 0.0;
        e.z[i - 1] = valid ? core::ZND(n) : 0.0;
    }
}

double material(const Element& e, int32_t p) {
    const double v = core::MPTAB(e.mp, p);
    const int32_t f = core::MPFUN(e.mp, p);
    return f != 0 ? v * core::CURFUN(f) : v;
}

namespace {
// A particle's materials, or NaN where no particle holds the point.
template <typename Find>
void take_particle(Find find, double& visc, double& dens, double& cp, double& kx, double& kappa) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    float v[5] = {none, none, none, none, none};
    find(v);
    bool found = false;
    for (float f : v) found = found || f == f;
    if (!found) return;
    visc = v[0], dens = v[1], cp = v[2], kx = v[3], kappa = v[4];
}
} // namespace

void particle_material(double x, double y, double& visc, double& dens, double& cp, double& kx,
                       double& kappa) {
    if (core::NPARTE <= 0) return;
    take_particle(
        [&](float* v) { core::PARTMOD2(float(x), float(y), v[0], v[1], v[2], v[3], v[4]); }, visc,
        dens, cp, kx, kappa);
}

void particle_material(double x, double y, double z, double& visc, double& dens, double& cp,
                       double& kx, double& kappa) {
    if (core::NPARTE <= 0) return;
    take_particle(
        [&](float* v) {
            core::PARTMOD3(float(x), float(y), float(z), v[0], v[1], v[2], v[3], v[4]);
        },
        visc, dens, cp, kx, kappa);
}

bool transfer_coefficient(int32_t k, int32_t n, double& coeff) {
    const int32_t code = status_code(k, n);
    if (code <= 20) return false;
    coeff = nodal(1, k, n) * core::CURFUN(code);
    return true;
}

int32_t epar_col(int32_t kind, int32_t q) {
    const int32_t c = core::epar_column(kind, q);
    return (c >= 1 && c <= core::kEparColumns) ? c : -1;
}

void put_epar(const Element& e, int32_t q, double v, bool at_least_first, bool list) {
    int32_t c = epar_col(e.kind, q);
    if (c < 1) {
        if (!at_least_first) return;
        c = 1;
    }
    core::EPAR(e.ie, c) = v;
    if (list && e.kind >= 1 && e.kind <= core::kElementKinds) core::KEPF(e.kind, c) = 1;
}

double get_epar(const Element& e, int32_t q, bool at_least_first) {
    const int32_t c = epar_col(e.kind, q);
    if (c < 1) return at_least_first ? core::EPAR(e.ie, 1) : 0.0;
    return core::EPAR(e.ie, c);
}

void triangle_rule(int32_t gauss, Rule& rule) {
    felib::TGAUS(gauss, rule.n, rule.r, rule.s, rule.w);
}

void quad_rule(int32_t gauss, Rule& rule) {
    int32_t n = gauss;
    felib::QGAUS(n, rule.n, rule.r, rule.s, rule.w);
    rule.per_dir = n;
}

int32_t gauss_order(int32_t gauss, int32_t nne, bool solid) {
    if (gauss >= 1) return gauss;
    if (solid) return nne == 4 ? 4 : nne == 20 ? 3 : 2;
    switch (nne) {
    case 3:
        // The centroid, as the rule routine gives for an order below 1: the stiffness of the
        // linear triangle is constant, and an axisymmetric triangle with a side on the axis has
        // no point at r = 0, where the mid-side points put one.
        return 1;
    case 6:
        return 6; // degree 4
    case 4:
        return 2;
    default:
        return 3; // 8 and 9 nodes
    }
}

void plane_rule(int32_t nne, int32_t gauss, Rule& rule) {
    gauss = gauss_order(gauss, nne, false);
    if (triangle_form(nne))
        triangle_rule(gauss, rule);
    else
        quad_rule(gauss, rule);
}

// An element numbered clockwise, or a left-handed brick, has a Jacobian of negative sign: its
// shapes' gradients are right as they come, and its area or volume is the Jacobian's magnitude.
// Weighed by the signed one, its matrices entered the system negated (a plane-stress mesh with
// one such quadrilateral moved its load point the wrong way, in heat a zero pivot).
void plane_shape(int32_t nne, const double* x, const double* y, double r, double s, Shape& sh) {
    sh = Shape{};
    if (triangle_form(nne))
        felib::FDFT(nne, x, y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    else
        felib::FDFQ(nne, x, y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    sh.det = std::fabs(sh.det);
}

void plane_shape_rows(int32_t nne, const double* x, const double* y, double r, double s,
                      Shape& sh) {
    constexpr int32_t kRows = 9; // what the plane forms write
    if (nne > kRows) return plane_shape(nne, x, y, r, s, sh);
    std::fill_n(sh.N, kRows, 0.0);
    std::fill_n(sh.Nx, kRows, 0.0);
    std::fill_n(sh.Ny, kRows, 0.0);
    sh.det = 0.0;
    if (triangle_form(nne))
        felib::FDFT(nne, x, y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    else
        felib::FDFQ(nne, x, y, r, s, sh.N, sh.Nx, sh.Ny, sh.det);
    sh.det = std::fabs(sh.det);
}

void solid_rule(int32_t nne, int32_t gauss, Rule& rule) {
    gauss = gauss_order(gauss, nne, true);
    if (nne == 4) {
        felib::VGAUS(gauss, rule.n, rule.r, rule.s, rule.t, rule.w);
    } else {
        int32_t n = gauss;
        felib::SGAUS(n, rule.n, rule.r, rule.s, rule.t, rule.w, rule.xg, rule.wg);
        rule.per_dir = n;
    }
}

void solid_shape(int32_t nne, const double* x, const double* y, const double* z, double r, double s,
                 double t, Shape& sh) {
    sh = Shape{};
    if (nne == 4)
        felib::FDTETRA(4, x, y, z, r, s, t, sh.N, sh.Nx, sh.Ny, sh.Nz, sh.det);
    else
        felib::FDFVL(nne, x, y, z, r, s, t, sh.N, sh.Nx, sh.Ny, sh.Nz, sh.det);
    sh.det = std::fabs(sh.det);
}

void ElementSystem::clear() const {
    for (int32_t i = 0; i < n * n; ++i) a[i] = 0.0;
    for (int32_t i = 0; i < n; ++i) b[i] = 0.0;
}

void console_line(std::string_view text) { (void)fio::write_line(fio::kConsole, text); }

[[noreturn]] void stop_run(std::string_view line) { fatal_stop(line, StopNote::Log); }

} // namespace korvid::solver::fields
