// Pieces the plane scalar field elements share.
#include "solver/plane_fields.hpp"

#include "core/fixed_functions.hpp"
#include "core/particles.hpp"
#include "core/postfix_eval.hpp"
#include "core/user_functions.hpp"
#include "felib/shape_plane.hpp"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace korvid::solver::fields {

void node_values(const Element& e, int32_t s, int32_t k, double* out) {
    for (int32_t i = 0; i < e.nne; ++i) out[i] = nodal(s, k, e.node[i]);
}

void transfer_nodes(const Element& e, int32_t k, TransferList& list, double* coeff) {
    list.k = 0;
    for (int32_t i = 0; i < e.nne; ++i) {
        coeff[i] = 0.0;
        if (transfer_coefficient(k, e.node[i], coeff[i])) list.add(i + 1);
    }
}

Streamline plane_streamline(const Element& e, const double* u, const double* v) {
    const double mean[2] = {mean_of(u, e.nne), mean_of(v, e.nne)};
    const double ext[2] = {extent_of(e.x, e.nne), extent_of(e.y, e.nne)};
    return streamline(mean, ext, 2);
}

void add_edge_point(const EdgePoint& pt, const int32_t edge[3], double t, double coef, double ext,
                    double* K, int32_t ld, double* F) {
    const double f = pt.wj * t * coef;
    for (int32_t m = 0; m < pt.n; ++m) {
        const int32_t pm = edge[m] - 1;
        F[pm] += ext * pt.N[m] * f;
        for (int32_t q = 0; q < pt.n; ++q) K[pm + ld * (edge[q] - 1)] += pt.N[m] * pt.N[q] * f;
    }
}

void robin_edges(const Element& e, const EdgeList& edges, const double* coeff, double ext,
                 double* K, int32_t ld, double* F) {
    const int32_t axis = eg_param(e, core::kEgAxis);
    const double hh = rc_const(e, core::kRcHH);
    for (int32_t k = 0; k < edges.count; ++k) {
        const int32_t* edge = edges.edge[k];
        EdgePoint pts[3];
        edge_points(edge, e.x, e.y, pts);
        for (const EdgePoint& pt : pts) {
            const double t = thickness(axis, edge_value(pt, edge, e.y), hh);
            add_edge_point(pt, edge, t, edge_value(pt, edge, coeff), ext, K, ld, F);
        }
    }
}

double fouling_thickness(const Element& e) {
    const double d = get_epar(e, kQFoul, false);
    return d < 1.0e-6 ? 1.0e-6 : d;
}

void node_concentrations(const Element& e, int32_t s, Concentrations& c) {
    node_values(e, s, kCn, c.cn);
    node_values(e, s, kCd, c.cd);
    node_values(e, s, kCa, c.ca);
}

void point_concentrations(const double* N, const Concentrations& c, int32_t n) {
    CN = dot(N, c.cn, n);
    CD = dot(N, c.cd, n);
    CA = dot(N, c.ca, n);
}

void plane_routine(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS,
                   PlaneAssemble assemble, PlanePost post) {
    if (MODE < 0) return;
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (!plane_form(e.nne)) {
        if (MODE == 0) sys.clear();
        return;
    }
    if (MODE == 0)
        assemble(e, sys);
    else
        post(e);
}

void plane_conc_routine(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE,
                        double* ESTIF, double* ERHS, PlaneConcAssemble assemble) {
    if (MODE != 0) return;
    Element e;
    gather(IE, NNE, e);
    const ElementSystem sys{ESTIF, ERHS, NEQE};
    if (!plane_form(e.nne))
        sys.clear();
    else
        assemble(A, e, sys);
}

void old_concentrations(const Element& e, int32_t dof, double* out) {
    node_values(e, 3, dof, out);
    for (int32_t i = 0; i < e.nne; ++i)
        if (out[i] < 0.0) out[i] = 0.0;
}

namespace {

constexpr int32_t kMostPoints = 27;

struct FormRule {
    int32_t nne, gauss;
    Rule rule;
};

// KORVID_KEPT_SHAPES=0 in the environment forms every element's shapes at every call.
bool g_kept_shapes = [] {
    const char* v = std::getenv("KORVID_KEPT_SHAPES");
    return !(v && std::strcmp(v, "0") == 0);
}();

// By element number: the form, the order and the node coordinates, then at each point of the
// rule N, Nx, Ny and the determinant.
std::vector<std::vector<double>>& shape_slots() {
    static std::vector<std::vector<double>> all;
    return all;
}

} // namespace

const Rule& plane_rule_of(int32_t nne, int32_t gauss) {
    static std::deque<FormRule> rules; // references stay valid as it grows
    static const FormRule* last = nullptr;
    if (last && last->nne == nne && last->gauss == gauss) return last->rule;
    for (const FormRule& r : rules)
        if (r.nne == nne && r.gauss == gauss) {
            last = &r;
            return r.rule;
        }
    FormRule& r = rules.emplace_back();
    r.nne = nne, r.gauss = gauss;
    plane_rule(nne, gauss, r.rule);
    last = &r;
    return r.rule;
}

const PointShape* rule_shapes(const Element& e, int32_t gauss) {
    static thread_local PointShape views[kMostPoints];
    static thread_local Shape formed[kMostPoints];
    const Rule& rule = plane_rule_of(e.nne, gauss);
    const int32_t n = e.nne, np = rule.n;
    const size_t nn = size_t(n), nk = 2 + 2 * nn, per = 3 * nn + 1;
    std::vector<double>* slot = nullptr;
    if (g_kept_shapes && e.ie >= 1 && e.ie <= core::kMaxElements) {
        std::vector<std::vector<double>>& all = shape_slots();
        if (all.size() <= size_t(e.ie)) all.resize(size_t(e.ie) + 1);
        slot = &all[size_t(e.ie)];
        const double* k = slot->data();
        if (slot->size() == nk + size_t(np) * per && k[0] == double(n) && k[1] == double(gauss) &&
            std::memcmp(k + 2, e.x, nn * sizeof(double)) == 0 &&
            std::memcmp(k + 2 + nn, e.y, nn * sizeof(double)) == 0) {
            const double* d = k + nk;
            for (int32_t g = 0; g < np; ++g, d += per) views[g] = {d, d + nn, d + 2 * nn, d[3 * nn]};
            return views;
        }
    }
    bool keep = slot != nullptr;
    for (int32_t g = 0; g < np; ++g) {
        Shape& sh = formed[g];
        plane_shape(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        views[g] = {sh.N, sh.Nx, sh.Ny, sh.det};
        keep = keep && sh.det != 0.0;
    }
    if (!keep) {
        if (slot) slot->clear();
        return views;
    }
    slot->resize(nk + size_t(np) * per);
    double* d = slot->data();
    d[0] = double(n), d[1] = double(gauss);
    std::copy_n(e.x, nn, d + 2);
    std::copy_n(e.y, nn, d + 2 + nn);
    d += nk;
    for (int32_t g = 0; g < np; ++g, d += per) {
        const Shape& sh = formed[g];
        std::copy_n(sh.N, nn, d);
        std::copy_n(sh.Nx, nn, d + nn);
        std::copy_n(sh.Ny, nn, d + 2 * nn);
        d[3 * nn] = sh.det;
    }
    return views;
}

void set_kept_shapes(bool on) {
    g_kept_shapes = on;
    shape_slots().clear();
}

double source_heat(const Element& e, bool particles) {
    if (OHMI == 0) return 0.0;
    const int32_t n = e.nne;
    const int32_t axis = eg_param(e, core::kEgAxis), heat = eg_param(e, kEgHeat);
    const int32_t gauss = eg_param(e, core::kEgGauss);
    const double hh = rc_const(e, core::kRcHH);
    // The words a point sets (TEMP, CN, CD, CA, II) matter only to a function that runs there
    // and may read them: a material function, a particle's, or a source not fixed in the step.
    const bool words = has_function(e, core::kMpKAPPA) || (particles && core::NPARTE > 0) ||
                       (heat != 0 && !core::kept_function_fixed(heat));
    double T[kMaxNodes], Vp[kMaxNodes], u[kMaxNodes], v[kMaxNodes];
    Concentrations conc;
    node_values(e, 3, kVolt, Vp);
    if (words) {
        node_values(e, 2, kTemp, T);
        node_values(e, 3, kVx, u);
        node_values(e, 3, kVy, v);
        node_concentrations(e, 3, conc);
    }
    const double saved[5] = {TEMP, CN, CD, CA, II};
    const Rule& rule = plane_rule_of(n, gauss);
    const PointShape* shapes = rule_shapes(e, gauss);
    double q = 0.0;
    // A fixed source that ran without fault keeps its value while nothing else runs: the calls
    // at the other points would give that value and leave EvalStatus(1) as it is.
    bool run = true;
    float h = 0.0f;
    for (int32_t g = 0; g < rule.n; ++g) {
        const PointShape& sh = shapes[g];
        if (words) {
            TEMP = dot(sh.N, T, n);
            point_concentrations(sh.N, conc, n);
            II = shear_invariant(dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n),
                                 dot(sh.Ny, v, n));
        }
        const double y = dot(sh.N, e.y, n);
        const double ex = dot(sh.Nx, Vp, n), ey = dot(sh.Ny, Vp, n);
        double kappa = material(e, core::kMpKAPPA);
        if (particles) {
            double visc = 0.0, dens = 0.0, cp = 0.0, kx = 0.0;
            particle_material(dot(sh.N, e.x, n), y, visc, dens, cp, kx, kappa);
        }
        double S = kappa * (ex * ex + ey * ey);
        if (heat != 0) {
            if (run) {
                h = core::kept_function_value(heat);
                run = words || core::EvalStatus[1] != 0;
            }
            S += h;
        }
        q += S * sh.det * rule.w[g] * thickness(axis, y, hh);
    }
    TEMP = saved[0], CN = saved[1], CD = saved[2], CA = saved[3], II = saved[4];
    return q;
}

double store_centre_gradient(const Element& e) {
    double t[kMaxNodes];
    node_values(e, 2, kTemp, t);
    // 0.3333 as the stored centre of a triangle, not 1/3.
    const double c = triangle_form(e.nne) ? 0.3333 : 0.0;
    Shape sh;
    plane_shape(e.nne, e.x, e.y, c, c, sh);
    put_epar(e, kQTx, dot(sh.Nx, t, e.nne), true, true);
    put_epar(e, kQTy, dot(sh.Ny, t, e.nne), true, true);
    return dot(sh.N, t, e.nne);
}

} // namespace korvid::solver::fields
