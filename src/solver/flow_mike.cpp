// FLMIKE: FLOW2D velocity field of least kinetic energy under the continuity constraint with a
// volume source (a potential flow), the pressure being the constraint's multiplier; and the
// centre-point flow post-processing that the velocity-only formulations share.
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/velocity_flow.hpp"

namespace korvid::solver {

using namespace fields;

namespace fields {

// Interleaves the four blocks into equations 2i+1 (VX) and 2i+2 (VY) for node index i. A transient
// call builds an implicit Euler step: the matrix is MM + DT*A and the right-hand side MM*old +
// DT*F. Otherwise the factor is 1 and the mass drops out, so uo and vo have no effect on the
// result.
void place_velocity_blocks(int32_t n, const VelocityBlocks& b, bool transient, const double* uo,
                           const double* vo, const ElementSystem& sys) {
    sys.clear();
    const double dt = transient ? double(core::DT) : 1.0;
    for (int32_t i = 0; i < n; ++i) {
        double ru = dt * b.FX[i], rv = dt * b.FY[i];
        for (int32_t j = 0; j < n; ++j) {
            // The blocks keep a column stride of 9 for any n: i = 1, j = 2 is entry 19 even in a
            // 4-node element.
            const int32_t ij = i + 9 * j;
            const double m = transient ? b.MM[ij] : 0.0;
            sys.set(2 * i + 1, 2 * j + 1, m + dt * b.A11[ij]);
            sys.set(2 * i + 1, 2 * j + 2, dt * b.A12[ij]);
            sys.set(2 * i + 2, 2 * j + 1, dt * b.A21[ij]);
            sys.set(2 * i + 2, 2 * j + 2, m + dt * b.A22[ij]);
            ru += m * uo[j];
            rv += m * vo[j];
        }
        sys.rhs(2 * i + 1, ru);
        sys.rhs(2 * i + 2, rv);
    }
}

// Evaluates the flow at one point, the element's centre. nv may be below e.nne, as when FLMIKE
// passes 3 for its 4-node triangle; vel picks the value set holding the velocities, while
// temperatures come from set 3.
void centre_flow_post(const Element& e, int32_t nv, int32_t vel) {
    if (!plane_form(nv) || nv > e.nne) return;
    double T[9], u[9], v[9];
    for (int32_t i = 0; i < nv; ++i) {
        T[i] = nodal(3, kTEMP, e.node[i]);
        u[i] = nodal(vel, kVX, e.node[i]);
        v[i] = nodal(vel, kVY, e.node[i]);
    }
    const bool tri = triangle_form(nv);
    const double c = tri ? 0.33333 : 0.0; // as stored, not 1/3
    Shape sh;
    plane_shape(nv, e.x, e.y, c, c, sh);
    // Triangle weights sum to 1, so det is already the area; the quadrilateral's reference square
    // [-1,1]^2 has area 4.
    const double area = tri ? sh.det : 4.0 * sh.det;
    TEMP = dot(sh.N, T, nv);
    const double yc = dot(sh.N, e.y, nv), vc = dot(sh.N, v, nv);
    double ii =
        shear_invariant(dot(sh.Nx, u, nv), dot(sh.Ny, u, nv), dot(sh.Nx, v, nv), dot(sh.Ny, v, nv));
    const int32_t axis = eg_param(e, core::kEgAxis);
    // The hoop strain rate v/r joins the invariant, y being the radius.
    if (axis != 0) ii += (vc / yc) * (vc / yc);
    // II and TEMP must be set before material() below, since a viscosity function may read them.
    II = ii;
    put_epar(e, kEII, ii, false, false);
    const double mu = material(e, core::kMpVISC);
    put_epar(e, kEDISS, 2.0 * mu * ii, false, false);
    // 6.282 as stored, not 2 pi.
    double power = 2.0 * mu * ii * area;
    if (axis != 0) power *= yc * 6.282;
    put_epar(e, kEPOWER, power, false, false);
    // Adds to a running sum that is not reset here, so each call for an element counts its power
    // again.
    POWERF = POWERF + power;
}

} // namespace fields

namespace {

// Builds a symmetric system with a zero pressure diagonal. Six nodes pair quadratic velocities
// with linear corner pressures; four nodes pair linear velocities at the three corners with one
// constant pressure.
void assemble(const Element& e, const ElementSystem& sys) {
    const bool six = e.nne == 6;
    const int32_t nv = six ? 6 : 3, np = six ? 3 : 1;
    double T[6];
    for (int32_t i = 0; i < nv; ++i) T[i] = nodal(3, kTEMP, e.node[i]);
    double A[36] = {}, BX[18] = {}, BY[18] = {}, FP[3] = {};
    Rule rule;
    // The default order follows nv: the 4-node triangle gets the centroid rule of 3 nodes, where
    // e.nne would select the quadrilateral's order 2.
    triangle_rule(gauss_order(eg_param(e, core::kEgGauss), nv, false), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(nv, e.x, e.y, rule.r[g], rule.s[g], sh);
        double M[3] = {1.0, 0.0, 0.0};
        if (six) {
            Shape p;
            // The corners are the first three nodes, so the 3-node shapes at the same point serve
            // as pressure shapes.
            plane_shape(3, e.x, e.y, rule.r[g], rule.s[g], p);
            for (int32_t k = 0; k < 3; ++k) M[k] = p.N[k];
        }
        const double dA = sh.det * rule.w[g];
        TEMP = dot(sh.N, T, nv);
        const double beta = material(e, kMpBETA);
        for (int32_t i = 0; i < nv; ++i) {
            for (int32_t j = 0; j < nv; ++j) A[i + 6 * j] += sh.N[i] * sh.N[j] * dA;
            for (int32_t k = 0; k < np; ++k) {
                BX[i + 6 * k] -= sh.Nx[i] * M[k] * dA;
                BY[i + 6 * k] -= sh.Ny[i] * M[k] * dA;
            }
        }
        // Carries the same minus sign as BX and BY, so with c = 1 the pressure rows equate the
        // weighted divergence to the weighted beta.
        for (int32_t k = 0; k < np; ++k) FP[k] -= beta * M[k] * dA;
    }
    // Equations: 6 nodes VX, VY, PRES at the corners then VX, VY; 4 nodes VX, VY, then PRES.
    static constexpr int32_t kVx6[6] = {1, 4, 7, 10, 12, 14}, kVx3[3] = {1, 3, 5};
    // VY is always the equation after VX: node 4 of the 6-node form has 10 and 11.
    const int32_t* vx = six ? kVx6 : kVx3;
    const double c = six && !steady_step() ? double(core::DT) : 1.0;
    sys.clear();
    for (int32_t i = 0; i < nv; ++i) {
        for (int32_t j = 0; j < nv; ++j) {
            // The 2 comes from differentiating the squared velocity twice.
            sys.set(vx[i], vx[j], 2.0 * A[i + 6 * j]);
            sys.set(vx[i] + 1, vx[j] + 1, 2.0 * A[i + 6 * j]);
        }
        for (int32_t k = 0; k < np; ++k) {
            // Corner pressures take equations 3, 6 and 9; the single pressure of the 4-node form
            // takes 7, after its six velocities.
            const int32_t p = six ? 3 * (k + 1) : 7;
            sys.set(vx[i], p, c * BX[i + 6 * k]);
            sys.set(p, vx[i], c * BX[i + 6 * k]);
            sys.set(vx[i] + 1, p, c * BY[i + 6 * k]);
            sys.set(p, vx[i] + 1, c * BY[i + 6 * k]);
        }
    }
    // The volume source is not applied to 4-node triangles.
    if (six)
        for (int32_t k = 0; k < np; ++k) sys.rhs(3 * (k + 1), FP[k]);
}

} // namespace

// Mode 0 assembles, a positive mode post-processes the velocities of value set 4, and a negative
// one does nothing.
void FLMIKE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return;
    const bool accepted = (NNE == 4 || NNE == 6) && (NEQE == 7 || NEQE == 15);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (!accepted) {
        // Another form adds nothing rather than the previous element's matrix.
        if (MODE == 0) sys.clear();
        return;
    }
    Element e;
    gather(IE, NNE, e);
    if (MODE == 0)
        assemble(e, sys);
    else
        centre_flow_post(e, NNE == 6 ? 6 : 3, 4);
}

} // namespace korvid::solver
