// THER: temperature of plane and axisymmetric field elements, with convection, Joule heat, plate
// face exchange, sources and sinks, a theta time step and Robin edges with a fouling layer.
#include "core/particles.hpp"
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"
#include "solver/theta_method.hpp"

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t N9 = 9;

// Robin edges of the temperature, optionally through a fouling layer that adds its thermal
// resistance and the Joule heat of the current through it.
void transfer_edge_loads(const Element& e, const EdgeList& edges, const float* alpha,
                         const float* G, const float* Vp, const float* Tc, float* K, float* F) {
    const int32_t axis = eg_param(e, core::kEgAxis);
    const float hh = rc_const(e, core::kRcHH), te = rc_const(e, kRcTe), ue = rc_const(e, kRcUe);
    const float d = fouling_thickness(e);
    for (int32_t k = 0; k < edges.count; ++k) {
        const int32_t* edge = edges.edge[k];
        EdgePoint pts[3];
        edge_points(edge, e.x, e.y, pts);
        for (const EdgePoint& pt : pts) {
            const float a = edge_value(pt, edge, alpha);
            const float g = edge_value(pt, edge, G);
            const float vw = edge_value(pt, edge, Vp);
            TEMP = edge_value(pt, edge, Tc);
            const float y = edge_value(pt, edge, e.y);
            float a_eff = a, te_eff = te;
            if (RT > 0) {
                const float kappaf = material(e, kMpKappaf);
                const float kxf = material(e, kMpKxf);
                if (kxf <= 0.0f || kappaf <= 0.0f || a <= 0.0f) {
                    console_line(" THER: Zero parameters of fouling layer");
                } else {
                    const float field = (ue - vw) * g / (d * g + kappaf);
                    const float p = field * field * kappaf * d / kxf;
                    te_eff = te + (kxf / a + d / 2.0f) * p;
                    a_eff = 1.0f / (1.0f / a + d / kxf);
                }
            }
            add_edge_point(pt, edge, thickness(axis, y, hh), a_eff, te_eff, K, N9, F);
        }
    }
}

void assemble(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    float Tc[N9], To[N9], Vp[N9], u[N9], v[N9];
    Concentrations conc;
    node_values(e, 4, kTemp, Tc);
    node_values(e, 3, kTemp, To);
    node_values(e, 3, kVolt, Vp);
    node_concentrations(e, 3, conc);
    node_values(e, 3, kVx, u);
    node_values(e, 3, kVy, v);
    TransferList list;
    float alpha[N9], G[N9];
    transfer_nodes(e, kTemp, list, alpha);
    // Contact conductance of the transfer nodes whose VOLT is a transfer DOF too.
    for (int32_t i = 0; i < n; ++i) G[i] = 1.0e10f;
    for (int32_t k = 0; k < list.k; ++k) {
        const int32_t p = list.pos[k] - 1;
        (void)transfer_coefficient(kVolt, e.node[p], G[p]);
    }
    const Streamline sl = plane_streamline(e, u, v);
    EdgeList edges;
    find_transfer_edges(e.ie, n, list, edges);

    const int32_t axis = eg_param(e, core::kEgAxis);
    const int32_t heat = eg_param(e, kEgHeat), hsink = eg_param(e, kEgHsink);
    const float hh = rc_const(e, core::kRcHH), alf = rc_const(e, kRcAlpha);
    const float te = rc_const(e, kRcTe);
    float K[N9 * N9] = {}, C[N9 * N9] = {}, F[N9] = {};
    Rule rule;
    plane_rule(n, eg_param(e, core::kEgGauss), rule);
    for (int32_t g = 0; g < rule.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        TEMP = dot(sh.N, Tc, n);
        const float x = dot(sh.N, e.x, n), y = dot(sh.N, e.y, n);
        const float up = dot(sh.N, u, n), vp = dot(sh.N, v, n);
        point_concentrations(sh.N, conc, n);
        const float ex = dot(sh.Nx, Vp, n), ey = dot(sh.Ny, Vp, n);
        II =
            shear_invariant(dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n), dot(sh.Ny, v, n));
        float kx = material(e, core::kMpKX);
        float ky = material(e, kMpKy);
        if (ky <= 0.0f) ky = kx;
        float cp = material(e, core::kMpCP), dens = material(e, core::kMpDENS);
        float kappa = material(e, core::kMpKAPPA), visc = 0.0f;
        core::PARTMOD2(x, y, visc, dens, cp, kx, kappa);

        float tau = 0.0f;
        if (CONV != 0 && UPW != 0)
            tau = upwind_tau(sl.speed * sl.h * dens * cp / (2.0f * kx), sl, 0.01f, true);
        float S = kappa * (ex * ex + ey * ey), s = 0.0f, t = hh;
        if (axis == 1) {
            t = y;
        } else if (axis == 0) {
            S += 2.0f * alf * te / hh;
            s = 2.0f * alf / hh;
        }
        if (heat != 0) S += core::CURFUN(heat);
        if (hsink != 0) s += core::CURFUN(hsink);
        const float dV = sh.det * rule.w[g] * t;
        float W[N9];
        for (int32_t i = 0; i < n; ++i) W[i] = sh.N[i] + tau * (up * sh.Nx[i] + vp * sh.Ny[i]);
        for (int32_t i = 0; i < n; ++i) {
            if (OHMI != 0) F[i] += dV * W[i] * S;
            for (int32_t j = 0; j < n; ++j) {
                float k = dV * (kx * sh.Nx[i] * sh.Nx[j] + ky * sh.Ny[i] * sh.Ny[j]) +
                          dV * s * W[i] * sh.N[j];
                if (CONV != 0) k += dV * dens * cp * W[i] * (up * sh.Nx[j] + vp * sh.Ny[j]);
                K[i + N9 * j] += k;
                C[i + N9 * j] += dV * dens * cp * sh.N[i] * sh.N[j];
            }
        }
    }
    transfer_edge_loads(e, edges, alpha, G, Vp, Tc, K, F);
    theta_assemble(eg_param(e, core::kEgTrans), n, N9, K, C, F, To, sys);
}

// Heat produced, gradient at the centre and growth of the fouling layer.
void post(const Element& e) {
    POWERT = POWERT + source_heat(e, true);
    TEMP = store_centre_gradient(e);
    if (eg_param(e, core::kEgTrans) > 0 && RT > 0) {
        const int32_t c = epar_col(e.kind, kQFoul);
        if (c < 1) return;
        float d = core::EPAR(e.ie, c);
        if (d < 0.0f) d = 0.0f;
        d += core::DT * core::CURFUN(RT);
        core::EPAR(e.ie, c) = d < 0.0f ? 0.0f : d;
    }
}

} // namespace

void THER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, float* ESTIF, float* ERHS) {
    plane_routine(MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble, post);
}

} // namespace korvid::solver
