// Pieces the plane scalar field elements share.
#include "solver/plane_fields.hpp"

#include "core/fixed_functions.hpp"
#include "core/particles.hpp"
#include "core/postfix_eval.hpp"
#include "core/user_functions.hpp"
#include "felib/shape_plane.hpp"

#include <algorithm>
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
    const double d = get_epar(e, kEFOUL, false);
    return d < 1.0e-6 ? 1.0e-6 : d;
}

void node_concentrations(const Element& e, int32_t s, Concentrations& c) {
    node_values(e, s, kCN, c.cn);
    node_values(e, s, kCD, c.cd);
    node_values(e, s, kCA, c.ca);
}

void point_concentrations(const double* N, const Concentrations& c, int32_t n) {
    CN = form_dot(N, c.cn, n);
    CD = form_dot(N, c.cd, n);
    CA = form_dot(N, c.ca, n);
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
    // The shapes N at the rule's points (point after point), which no node moves: those of the
    // first element kept, and every element kept after it has them to the bit.
    std::vector<double> N;
};

// KORVID_KEPT_SHAPES=0 in the environment forms every element's shapes at every call.
bool g_kept_shapes = [] {
    const char* v = std::getenv("KORVID_KEPT_SHAPES");
    return !(v && std::strcmp(v, "0") == 0);
}();

FormRule& form_rule(int32_t nne, int32_t gauss) {
    static std::deque<FormRule> rules; // references stay valid as it grows
    static FormRule* last = nullptr;
    if (last && last->nne == nne && last->gauss == gauss) return *last;
    for (FormRule& r : rules)
        if (r.nne == nne && r.gauss == gauss) {
            last = &r;
            return r;
        }
    FormRule& r = rules.emplace_back();
    r.nne = nne, r.gauss = gauss;
    plane_rule(nne, gauss, r.rule);
    last = &r;
    return r;
}

// What an element keeps, by element number: its form, the order and the node coordinates
// (the key), then at each point of the rule Nx, Ny and the determinant, then the centre's
// shapes once formed (a flag, N, Nx, Ny, the determinant).
struct SlotLayout {
    size_t nn, key, per, centre, size;
    SlotLayout(int32_t n, int32_t points)
        : nn(size_t(n)), key(2 + 2 * nn), per(2 * nn + 1), centre(key + size_t(points) * per),
          size(centre + 3 * nn + 2) {}
};

ElementKeep& shape_slots() {
    static ElementKeep all;
    return all;
}

// Element e's slot as kept; null where nothing is kept for it.
std::vector<double>* slot_of(const Element& e) {
    return g_kept_shapes ? shape_slots().kept(e.ie) : nullptr;
}

// Whether the slot holds the shapes of e's form and node coordinates at the rule of order gauss.
bool holds(const std::vector<double>& slot, const SlotLayout& l, const Element& e, int32_t gauss) {
    const double* k = slot.data();
    return slot.size() == l.size && k[0] == double(e.nne) && k[1] == double(gauss) &&
           std::memcmp(k + 2, e.x, l.nn * sizeof(double)) == 0 &&
           std::memcmp(k + 2 + l.nn, e.y, l.nn * sizeof(double)) == 0;
}

} // namespace

const Rule& plane_rule_of(int32_t nne, int32_t gauss) { return form_rule(nne, gauss).rule; }

const PointShape* rule_shapes(const Element& e, int32_t gauss) {
    static thread_local PointShape views[kMostPoints];
    static thread_local Shape formed[kMostPoints];
    FormRule& fr = form_rule(e.nne, gauss);
    const Rule& rule = fr.rule;
    const int32_t n = e.nne, np = rule.n;
    const SlotLayout l(n, np);
    std::vector<double>* slot = slot_of(e);
    if (slot && holds(*slot, l, e, gauss)) {
        const double* d = slot->data() + l.key;
        for (int32_t g = 0; g < np; ++g, d += l.per)
            views[g] = {fr.N.data() + size_t(g) * l.nn, d, d + l.nn, d[2 * l.nn]};
        return views;
    }
    bool keep = g_kept_shapes && e.ie >= 1 && e.ie <= core::kMaxElements;
    for (int32_t g = 0; g < np; ++g) {
        Shape& sh = formed[g];
        plane_shape_rows(n, e.x, e.y, rule.r[g], rule.s[g], sh);
        views[g] = {sh.N, sh.Nx, sh.Ny, sh.det};
        keep = keep && sh.det != 0.0;
    }
    if (keep && fr.N.empty()) {
        fr.N.resize(size_t(np) * l.nn);
        for (int32_t g = 0; g < np; ++g) std::copy_n(formed[g].N, l.nn, &fr.N[size_t(g) * l.nn]);
    }
    for (int32_t g = 0; g < np && keep; ++g)
        keep = std::memcmp(formed[g].N, &fr.N[size_t(g) * l.nn], l.nn * sizeof(double)) == 0;
    if (!keep) {
        if (slot) slot->clear();
        return views;
    }
    slot = shape_slots().to_keep(e.ie);
    if (!slot) return views;
    slot->assign(l.size, 0.0); // the centre not formed yet
    double* d = slot->data();
    d[0] = double(n), d[1] = double(gauss);
    std::copy_n(e.x, l.nn, d + 2);
    std::copy_n(e.y, l.nn, d + 2 + l.nn);
    d += l.key;
    for (int32_t g = 0; g < np; ++g, d += l.per) {
        const Shape& sh = formed[g];
        std::copy_n(sh.Nx, l.nn, d);
        std::copy_n(sh.Ny, l.nn, d + l.nn);
        d[2 * l.nn] = sh.det;
    }
    return views;
}

std::vector<double>* ElementKeep::kept(int32_t ie) {
    return ie >= 1 && size_t(ie) < slots_.size() ? &slots_[size_t(ie)] : nullptr;
}

std::vector<double>* ElementKeep::to_keep(int32_t ie) {
    if (ie < 1 || ie > core::kMaxElements) return nullptr;
    const size_t at = size_t(ie);
    if (std::vector<double>* k = kept(ie); k && !k->empty()) return k;
    const size_t model = size_t(std::clamp(int32_t(core::NE), 0, core::kMaxElements)) + 1;
    if (seen_.size() <= at) seen_.resize(std::max(model, at + 1), 0);
    if (!seen_[at]) {
        seen_[at] = 1;
        return nullptr;
    }
    if (slots_.size() <= at) slots_.resize(std::max(model, at + 1));
    return &slots_[at];
}

void ElementKeep::clear() {
    slots_.clear();
    seen_.clear();
}

namespace {

// The shapes at the element's centre (r = s = c), as plane_shape gives them there; kept with
// the element's shapes at its rule, where it keeps those, once formed with a determinant not 0.
PointShape centre_shape(const Element& e, double c) {
    static thread_local Shape formed;
    std::vector<double>* slot = slot_of(e);
    const int32_t gauss = eg_param(e, core::kEgGauss);
    const SlotLayout l(e.nne, form_rule(e.nne, gauss).rule.n);
    const bool kept = slot && holds(*slot, l, e, gauss);
    double* d = kept ? slot->data() + l.centre : nullptr;
    if (d && d[0] == 1.0) return {d + 1, d + 1 + l.nn, d + 1 + 2 * l.nn, d[1 + 3 * l.nn]};
    plane_shape_rows(e.nne, e.x, e.y, c, c, formed);
    if (d && formed.det != 0.0) {
        d[0] = 1.0;
        std::copy_n(formed.N, l.nn, d + 1);
        std::copy_n(formed.Nx, l.nn, d + 1 + l.nn);
        std::copy_n(formed.Ny, l.nn, d + 1 + 2 * l.nn);
        d[1 + 3 * l.nn] = formed.det;
    }
    return {formed.N, formed.Nx, formed.Ny, formed.det};
}

} // namespace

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
    node_values(e, 3, kVOLT, Vp);
    if (words) {
        node_values(e, 2, kTEMP, T);
        node_values(e, 3, kVX, u);
        node_values(e, 3, kVY, v);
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
            TEMP = form_dot(sh.N, T, n);
            point_concentrations(sh.N, conc, n);
            II = shear_invariant(form_dot(sh.Nx, u, n), form_dot(sh.Ny, u, n),
                                 form_dot(sh.Nx, v, n), form_dot(sh.Ny, v, n));
        }
        const double y = form_dot(sh.N, e.y, n);
        const double ex = form_dot(sh.Nx, Vp, n), ey = form_dot(sh.Ny, Vp, n);
        double kappa = material(e, core::kMpKAPPA);
        if (particles) {
            double visc = 0.0, dens = 0.0, cp = 0.0, kx = 0.0;
            particle_material(form_dot(sh.N, e.x, n), y, visc, dens, cp, kx, kappa);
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
    node_values(e, 2, kTEMP, t);
    // 0.3333 as the stored centre of a triangle, not 1/3.
    const double c = triangle_form(e.nne) ? 0.3333 : 0.0;
    const PointShape sh = centre_shape(e, c);
    put_epar(e, kETX, form_dot(sh.Nx, t, e.nne), true, true);
    put_epar(e, kETY, form_dot(sh.Ny, t, e.nne), true, true);
    return form_dot(sh.N, t, e.nne);
}

} // namespace korvid::solver::fields
