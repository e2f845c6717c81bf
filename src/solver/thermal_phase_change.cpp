// HTHER: plane and axisymmetric temperature with melting and solidification at a sharp melting
// point, by the enthalpy formulation (PHASE 1, DOFs TEMP and HT) or an apparent heat capacity
// estimated from the enthalpy and temperature gradients (PHASE 2 to 5).
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"
#include "solver/theta_method.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

enum class Branch { Solid, Melting, Liquid };

// Enthalpy per unit volume at temperature T: the sensible heat rc T, and above the melting
// point also the latent heat L, so that melting absorbs exactly L whatever the melting point.
// A temperature exactly at the melting point is solid.
double enthalpy(double T, double tm, double rc, double L) { return T > tm ? rc * T + L : rc * T; }

// Apparent heat capacity dH/dT from the gradients, by the estimate that PHASE selects.
double apparent_capacity(int32_t phase, double rc, double hx, double hy, double tx, double ty) {
    if (tx == 0.0 && ty == 0.0) return rc;
    switch (phase) {
    case 2:
        return std::sqrt((hx * hx + hy * hy) / (tx * tx + ty * ty));
    case 3:
    case 4:
        // A direction without a temperature gradient tells nothing of dH/dT.
        if (tx == 0.0) return std::fabs(hy / ty);
        if (ty == 0.0) return std::fabs(hx / tx);
        // The root mean square of the two directions' estimates: without latent heat each is
        // rc, and so is it (their root sum of squares would make it 1.41 rc).
        if (phase == 3) return std::sqrt(0.5 * ((hx / tx) * (hx / tx) + (hy / ty) * (hy / ty)));
        return 0.5 * std::fabs(hx / tx + hy / ty);
    case 5:
        return (hx * tx + hy * ty) / (tx * tx + ty * ty);
    default:
        return rc;
    }
}

// Whether T is the melting point tm, to the precision of a solved temperature.
bool at_melting_point(double T, double tm) {
    return std::fabs(T - tm) <= 1.0e-5 * std::max(1.0, std::fabs(tm));
}

// Lumps the capacity matrix M (n nodes, leading dimension 9) onto its diagonal. Row sums keep
// each node's share of a linear or bilinear element; a quadratic one's corner rows sum to 0
// (6-node triangle) or below (8-node quadrilateral), which leaves a corner's enthalpy free of
// its own time term: the enthalpies then alternate from node to node ahead of the front and the
// temperatures leave the range of the boundary values. Such elements take the diagonal of M
// scaled to the element's whole capacity instead, positive at every node.
void lump_capacity(int32_t n, double* M) {
    double row[N9] = {}, total = 0.0, diagonal = 0.0;
    bool positive = true;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) row[i] += M[i + N9 * j];
        total += row[i];
        diagonal += M[i + N9 * i];
        positive = positive && row[i] > 0.0;
    }
    for (int32_t i = 0; i < n; ++i) {
        const double d = positive || diagonal == 0.0 ? row[i] : M[i + N9 * i] * total / diagonal;
        for (int32_t j = 0; j < n; ++j) M[i + N9 * j] = 0.0;
        M[i + N9 * i] = d;
    }
}

void assemble(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    const int32_t phase = core::PHASE;
    double Tc[N9], To[N9], Ho[N9], Vp[N9], u[N9], v[N9], alpha[N9];
    Concentrations conc;
    node_values(e, 4, kTEMP, Tc);
    node_values(e, 3, kTEMP, To);
    node_values(e, 3, kHT, Ho);
    node_values(e, 3, kVOLT, Vp);
    node_concentrations(e, 3, conc);
    node_values(e, 3, kVX, u);
    node_values(e, 3, kVY, v);
    TransferList list;
    transfer_nodes(e, kTEMP, list, alpha);
    const Streamline sl = plane_streamline(e, u, v);
    EdgeList edges;
    find_transfer_edges(e.ie, n, list, edges, kTEMP, alpha);

    const int32_t axis = eg_param(e, core::kEgAxis), heat = eg_param(e, kEgHeat);
    const double hh = rc_const(e, core::kRcHH), te = rc_const(e, kRcTE);
    const double tm = core::MPTAB(e.mp, kMpTM);
    double K[N9 * N9] = {}, Cv[N9 * N9] = {}, M[N9 * N9] = {}, F[N9] = {};
    double L = 0.0;
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        TEMP = dot(sh.N, Tc, n);
        point_concentrations(sh.N, conc, n);
        const double y = dot(sh.N, e.y, n);
        const double up = dot(sh.N, u, n), vp = dot(sh.N, v, n);
        const double ex = dot(sh.Nx, Vp, n), ey = dot(sh.Ny, Vp, n);
        II =
            shear_invariant(dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n), dot(sh.Ny, v, n));
        const double tx = dot(sh.Nx, Tc, n), ty = dot(sh.Ny, Tc, n);
        const double k = material(e, core::kMpKX), c = material(e, core::kMpCP);
        const double rho = material(e, core::kMpDENS), kappa = material(e, core::kMpKAPPA);
        L = rho * material(e, kMpHM);
        double H[N9];
        for (int32_t i = 0; i < n; ++i) H[i] = enthalpy(Tc[i], tm, rho * c, L);
        const double hx = dot(sh.Nx, H, n), hy = dot(sh.Ny, H, n);

        double tau = 0.0;
        if (CONV != 0 && UPW != 0)
            tau = upwind_tau(sl.speed * sl.h * rho * c / (2.0 * k), sl, 0.01, true);
        double Q = kappa * (ex * ex + ey * ey);
        if (heat != 0) Q += core::CURFUN(heat);
        const double dV = sh.det * rule.w[g] * thickness(axis, y, hh);
        double W[N9];
        for (int32_t i = 0; i < n; ++i) W[i] = sh.N[i] + tau * (up * sh.Nx[i] + vp * sh.Ny[i]);
        const double b = phase == 1 ? 1.0 : apparent_capacity(phase, rho * c, hx, hy, tx, ty);
        for (int32_t i = 0; i < n; ++i) {
            if (OHMI != 0) F[i] += W[i] * dV * Q;
            for (int32_t j = 0; j < n; ++j) {
                const int32_t ij = i + N9 * j;
                const double conv = W[i] * dV * (up * sh.Nx[j] + vp * sh.Ny[j]);
                K[ij] += k * dV * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j]);
                if (CONV != 0) (phase == 1 ? Cv[ij] : K[ij]) += b * conv;
                M[ij] += b * dV * sh.N[i] * sh.N[j];
            }
        }
    }
    robin_edges(e, edges, alpha, te, K, N9, F);

    const int32_t trans = eg_param(e, core::kEgTrans);
    if (phase != 1) {
        theta_assemble(trans, n, N9, K, M, F, To, sys);
        return;
    }
    // Energy rows on TEMP (conduction) and HT (capacity and convection); enthalpy rows tie HT
    // to TEMP. The capacity is lumped onto the nodes: a consistent capacity draws the latent
    // heat a melting node takes from its solid neighbours, which cool below the melting point,
    // and the front then runs too fast however fine the mesh and the steps.
    sys.clear();
    lump_capacity(n, M);
    double Hc[N9];
    node_values(e, 4, kHT, Hc);
    const double dt = core::DT, th = THETA;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t re = 2 * i + 1;
        double r = trans == 1 ? dt * F[i] : F[i];
        for (int32_t j = 0; j < n; ++j) {
            const int32_t ij = i + N9 * j;
            if (trans == 1) {
                sys.set(re, 2 * j + 1, th * dt * K[ij]);
                sys.set(re, 2 * j + 2, M[ij] + th * dt * Cv[ij]);
                r += M[ij] * Ho[j] - (1.0 - th) * dt * (Cv[ij] * Ho[j] + K[ij] * To[j]);
            } else {
                sys.set(re, 2 * j + 1, K[ij]);
                sys.set(re, 2 * j + 2, Cv[ij]);
            }
        }
        sys.rhs(re, r);
        TEMP = Tc[i];
        const double rho = material(e, core::kMpDENS), c = material(e, core::kMpCP);
        const double rc = rho * c;
        // The branch of the relation comes from the enthalpy of the current iterate: while a
        // node melts its enthalpy lies between rc TM and rc TM + L at the temperature TM, a
        // state the temperature alone cannot tell, so a branch chosen by the temperature would
        // jump between solid and liquid at every iteration. Without a time term (steady) and at
        // a prescribed temperature the energy row does not hold the node's enthalpy, which is
        // then the relation's value at the temperature.
        Branch branch = Tc[i] <= tm ? Branch::Solid : Branch::Liquid;
        if (trans == 1 && status_code(kTEMP, e.node[i]) >= 0) {
            if (Hc[i] <= rc * tm)
                branch = Branch::Solid;
            else if (Hc[i] < rc * tm + L)
                branch = Branch::Melting;
            else
                branch = Branch::Liquid;
        }
        switch (branch) {
        case Branch::Solid: // HT = rc TEMP
            sys.set(re + 1, re + 1, 1.0);
            sys.set(re + 1, re, -rc);
            sys.rhs(re + 1, 0.0);
            break;
        case Branch::Liquid: // HT = rc TEMP + L
            sys.set(re + 1, re + 1, 1.0);
            sys.set(re + 1, re, -rc);
            sys.rhs(re + 1, L);
            break;
        case Branch::Melting: // TEMP = TM; the energy row gives HT
            sys.set(re + 1, re, -rc);
            sys.rhs(re + 1, -rc * tm);
            break;
        }
    }
}

// Temperature of a volumetric enthalpy H: the inverse of the relation, TM all through the
// melting range.
double temperature_of(double H, double tm, double rc, double L) {
    if (H <= rc * tm) return H / rc;
    if (H < rc * tm + L) return tm;
    return (H - L) / rc;
}

// After a transient step of the enthalpy form the enthalpy, which the energy balance conserves,
// decides the state of a free node: its temperature becomes the one the enthalpy gives. The
// phase stops iterating once its residuals are small, possibly while a node just past the
// melting point still sits on its solid branch; the next step would then take its latent heat
// from the temperature a second time, or lose it.
void settle_temperatures(const Element& e) {
    if (core::PHASE != 1 || eg_param(e, core::kEgTrans) != 1) return;
    const double saved = TEMP;
    const double tm = core::MPTAB(e.mp, kMpTM);
    for (int32_t i = 0; i < e.nne; ++i) {
        const int32_t n = e.node[i];
        if (status_code(kTEMP, n) < 0 || core::dof_index(kHT, n) == 0) continue;
        TEMP = nodal(2, kTEMP, n);
        const double rho = material(e, core::kMpDENS), c = material(e, core::kMpCP);
        const double T = temperature_of(nodal(2, kHT, n), tm, rho * c, rho * material(e, kMpHM));
        set_nodal(2, kTEMP, n, T);
        set_nodal(3, kTEMP, n, T);
    }
    TEMP = saved;
}

} // namespace

double step_enthalpy(double T, double h, double rc, double L, double tm) {
    if (at_melting_point(T, tm) && h > rc * tm && h < rc * tm + L) return h;
    return enthalpy(T, tm, rc, L);
}

void HTHER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    plane_routine(MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble, [](const Element& e) {
        settle_temperatures(e);
        POWERT = POWERT + source_heat(e, false);
        (void)store_centre_gradient(e);
    });
}

} // namespace korvid::solver
