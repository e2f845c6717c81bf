// ELEC: electric potential of plane and axisymmetric field elements, with contact edges towards
// an external voltage (optionally through a fouling layer) and the Joule power of the element.
#include "core/particles.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"

#include <cmath>

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

void contact_edges(const Element& e, const EdgeList& edges, const double* G,
                   const ElementSystem& sys) {
    const int32_t axis = eg_param(e, core::kEgAxis);
    const double hh = rc_const(e, core::kRcHH), ue = rc_const(e, kRcUE);
    const double d = fouling_thickness(e);
    for (int32_t k = 0; k < edges.count; ++k) {
        const int32_t* edge = edges.edge[k];
        EdgePoint pts[3];
        edge_points(edge, e.x, e.y, pts);
        for (const EdgePoint& pt : pts) {
            double g = edge_value(pt, edge, G);
            const double t = thickness(axis, edge_value(pt, edge, e.y), hh);
            if (RT > 0) {
                const double kappaf = material(e, kMpKAPPAF);
                if (kappaf <= 0.0 || g <= 0.0)
                    console_line(" ELEC: Zero parameters of fouling layer");
                else
                    g = g * kappaf / (d * g + kappaf); // contact and layer in series
            }
            const double f = pt.wj * t * g;
            for (int32_t m = 0; m < pt.n; ++m) {
                sys.add_rhs(edge[m], ue * pt.N[m] * f);
                for (int32_t q = 0; q < pt.n; ++q) sys.add(edge[m], edge[q], pt.N[m] * pt.N[q] * f);
            }
        }
    }
}

} // namespace

void ELEC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0) return;
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (MODE == 0) sys.clear();
    if (!plane_form(e.nne)) return;
    const int32_t n = e.nne;
    double T3[N9], V[N9], G[N9];
    node_values(e, 3, kTEMP, T3);
    node_values(e, 4, kVOLT, V);
    TransferList list;
    transfer_nodes(e, kVOLT, list, G);
    for (int32_t i = 0; i < n; ++i)
        if (status_code(kVOLT, e.node[i]) <= 20) G[i] = 1.0e10;
    EdgeList edges;
    find_transfer_edges(e.ie, n, list, edges, kVOLT, G);

    const int32_t axis = eg_param(e, core::kEgAxis);
    const double hh = rc_const(e, core::kRcHH);
    double power = 0.0;
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        const double x = dot(sh.N, e.x, n), y = dot(sh.N, e.y, n);
        TEMP = dot(sh.N, T3, n);
        double kappa = material(e, core::kMpKAPPA), visc = 0.0, dens = 0.0, cp = 0.0, kx = 0.0;
        particle_material(x, y, visc, dens, cp, kx, kappa);
        const double dV = sh.det * rule.w[g] * thickness(axis, y, hh) * kappa;
        if (MODE == 0) {
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j)
                    sys.add(i + 1, j + 1, dV * (sh.Nx[i] * sh.Nx[j] + sh.Ny[i] * sh.Ny[j]));
        } else {
            const double ex = dot(sh.Nx, V, n), ey = dot(sh.Ny, V, n);
            power += std::fabs(dV) * (ex * ex + ey * ey);
        }
    }
    if (MODE == 0)
        contact_edges(e, edges, G, sys);
    else
        POWERE = POWERE + power;
}

} // namespace korvid::solver
