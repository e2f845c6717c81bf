// Shared pieces of the field and flow element routines: the run settings and model words they
// read and set, group data, node values, EPAR results, integration rules and shape functions.
#pragma once

#include "core/dof_kinds.hpp"
#include "core/element_groups.hpp"
#include "core/epar_codes.hpp"
#include "core/model_area.hpp"
#include "core/model_words_dof_identification.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_point_values.hpp"
#include "core/model_words_ralg.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::solver::fields {

// DOF kinds and element parameters (EPAR quantity codes).
using namespace core::dof_kinds;
using namespace core::epar_codes;

// E-group parameters, real constants and material properties by their numbers.
using namespace core::group_columns;

// Run settings the element routines read or sum into.
using core::words::CONV;
using core::words::GX;
using core::words::GY;
using core::words::LAMBDA;
using core::words::NSGAP;
using core::words::OHMI;
using core::words::PEMAX;
using core::words::PEMIN;
using core::words::POWERE;
using core::words::POWERF;
using core::words::POWERT;
using core::words::RT;
using core::words::RUPW;
using core::words::THETA;
using core::words::TREF;
using core::words::UPW;

// Variables of the user functions that the routines set before they evaluate one.
using core::words::CA;
using core::words::CD;
using core::words::CN;
using core::words::II;
using core::words::TEMP;

// The parameters of one concentration phase (4, 5 or 6).
struct ConcPhase {
    int32_t dof;    // CN, CD, CA
    int32_t source; // E-group source function
    int32_t sink;   // E-group sink function
    int32_t ce;     // RC external concentration
    int32_t diff;   // MP diffusion coefficient
    int32_t react;  // MP reaction coefficient
};
ConcPhase conc_phase(int32_t a);

inline constexpr int32_t kMaxNodes = 20;

// One element: its groups, kind and node data in connectivity order (position i at [i-1]).
struct Element {
    int32_t ie = 0, eg = 1, rc = 1, mp = 1, kind = 0, nne = 0;
    int32_t node[kMaxNodes] = {};
    double x[kMaxNodes] = {}, y[kMaxNodes] = {}, z[kMaxNodes] = {};
};
// Nodes 1..nne (at most 20) of element ie with their coordinates and the element's groups.
void gather(int32_t ie, int32_t nne, Element& e);

inline int32_t eg_param(const Element& e, int32_t p) { return core::EGTAB(e.eg, p); }
inline double rc_const(const Element& e, int32_t c) { return core::RCTAB(e.rc, c); }
// Material property p of the element's MP group, times its function when it has one.
double material(const Element& e, int32_t p);
inline bool has_function(const Element& e, int32_t p) { return core::MPFUN(e.mp, p) != 0; }
// The materials of the first particle (disc, or sphere in space) that holds the point replace
// the element's; they stay as they are when none does.
void particle_material(double x, double y, double& visc, double& dens, double& cp, double& kx,
                       double& kappa);
void particle_material(double x, double y, double z, double& visc, double& dens, double& cp,
                       double& kx, double& kappa);

// Value of DOF kind k at node n in value set s (1..4); 0 when the kind is not active.
inline double nodal(int32_t s, int32_t k, int32_t n) {
    const int32_t i = core::dof_index(k, n);
    return i ? core::value_set(s, i) : 0.0;
}
// Writes a node value; nothing for an inactive kind.
inline void set_nodal(int32_t s, int32_t k, int32_t n, double v) {
    if (const int32_t i = core::dof_index(k, n)) core::value_set(s, i) = v;
}
inline int32_t status_code(int32_t k, int32_t n) {
    const int32_t i = core::dof_index(k, n);
    return i ? core::IPU(i) : 0;
}
// A node whose status code of kind k lies above 20 carries a boundary coefficient: V1 times
// the function of its code. False (coefficient untouched) for any other node.
bool transfer_coefficient(int32_t k, int32_t n, double& coeff);

// EPAR column of quantity q for the element's kind; -1 when the kind has none.
int32_t epar_col(int32_t kind, int32_t q);
// Writes quantity q of element ie. at_least_first: a kind without the column writes column 1;
// otherwise nothing is written then. list: flags the column as holding results.
void put_epar(const Element& e, int32_t q, double v, bool at_least_first, bool list);
// Quantity q of the element; a kind without the column reads column 1 (at_least_first) or 0.
double get_epar(const Element& e, int32_t q, bool at_least_first);

// The time step of the run. A step of 0 asks for the steady state: the flow forms then drop
// their time term and take the time factor of their other terms as 1, also a form whose group
// is transient and one that has no steady variant of its own.
inline bool steady_step() { return core::DT == 0.0; }
// Whether the element's group asks for the transient form in this run.
inline bool transient_flow(int32_t trans) { return trans == 1 && !steady_step(); }

// Integration points: area or volume coordinates (weights summing to 1) or Gauss-Legendre
// products on [-1,1]^n.
struct Rule {
    int32_t n = 0;
    double r[27] = {}, s[27] = {}, t[27] = {}, w[27] = {};
    int32_t per_dir = 1; // points per direction of a product rule
    double xg[4] = {}, wg[4] = {};
};
void triangle_rule(int32_t gauss, Rule& rule);
void quad_rule(int32_t gauss, Rule& rule);
// The Gauss order of a plane (solid false) or solid form of nne nodes. An order below 1 means
// the group gives none: the element then takes the rule that integrates its matrices (the
// capacity matrix being the one of highest degree) exactly on an undistorted element, since a
// coarser rule leaves it singular or wrong without a sign; the 3-node triangle takes its
// centroid, the one point the rule routine gives for such an order. A given order is used as
// it stands.
int32_t gauss_order(int32_t gauss, int32_t nne, bool solid);

struct Shape {
    double N[kMaxNodes] = {}, Nx[kMaxNodes] = {}, Ny[kMaxNodes] = {}, Nz[kMaxNodes] = {};
    double det = 0.0;
};

// Plane forms of the field elements: triangles of 3 and 6 nodes, quadrilaterals of 4, 8, 9.
inline bool plane_form(int32_t nne) {
    return nne == 3 || nne == 4 || nne == 6 || nne == 8 || nne == 9;
}
inline bool triangle_form(int32_t nne) { return nne == 3 || nne == 6; }
// The element's rule for a plane form: TGAUS for triangles, QGAUS otherwise; with the default
// order of the form when gauss is below 1.
void plane_rule(int32_t nne, int32_t gauss, Rule& rule);
// Shapes of a plane form at a point: FDFT for triangles, FDFQ for quadrilaterals.
void plane_shape(int32_t nne, const double* x, const double* y, double r, double s, Shape& sh);
// The same for a caller that reads N, Nx and Ny of the element's nodes and det only, the
// element being a plane form: the rows of the nine nodes a plane form has at most are set as
// plane_shape sets them, the others keep what they held.
void plane_shape_rows(int32_t nne, const double* x, const double* y, double r, double s, Shape& sh);

// Solid forms: the tetrahedron of 4 nodes (VGAUS, FDTETRA) and bricks of 8 or 20 nodes (SGAUS,
// FDFVL; per_dir, xg and wg keep the one-dimensional rule for faces); with the default order of
// the form when gauss is below 1.
inline bool solid_form(int32_t nne) { return nne == 4 || nne == 8 || nne == 20; }
void solid_rule(int32_t nne, int32_t gauss, Rule& rule);
void solid_shape(int32_t nne, const double* x, const double* y, const double* z, double r, double s,
                 double t, Shape& sh);

// Sum of f[i] * g[i] over i < n.
inline double dot(const double* f, const double* g, int32_t n) {
    double v = 0.0;
    for (int32_t i = 0; i < n; ++i) v += f[i] * g[i];
    return v;
}
// Shear-rate invariant of a plane velocity gradient.
inline double shear_invariant(double ux, double uy, double vx, double vy) {
    const double s = uy + vx;
    return ux * ux + vy * vy + 0.5 * s * s;
}

// Column-major element matrix of order n (the frontal solver's ESTIF) with its right-hand side;
// writes outside the element's equations are dropped.
struct ElementSystem {
    double* a;
    double* b;
    int32_t n;
    void clear() const;
    void set(int32_t i, int32_t j, double v) const {
        if (i >= 1 && i <= n && j >= 1 && j <= n) a[(i - 1) + n * (j - 1)] = v;
    }
    void add(int32_t i, int32_t j, double v) const {
        if (i >= 1 && i <= n && j >= 1 && j <= n) a[(i - 1) + n * (j - 1)] += v;
    }
    void rhs(int32_t i, double v) const {
        if (i >= 1 && i <= n) b[i - 1] = v;
    }
    void add_rhs(int32_t i, double v) const {
        if (i >= 1 && i <= n) b[i - 1] += v;
    }
};

// A line on the console only.
void console_line(std::string_view text);
// A fatal data error: the line goes to the solver log and the run ends at once, without the
// model file being written back.
[[noreturn]] void stop_run(std::string_view line);

} // namespace korvid::solver::fields
