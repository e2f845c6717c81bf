// THER: temperature of plane and axisymmetric field elements, with convection, Joule heat, plate
// face exchange, sources and sinks, a theta time step and Robin edges with a fouling layer.
#include "core/catalogue.hpp"
#include "core/fixed_functions.hpp"
#include "core/particles.hpp"
#include "core/postfix_eval.hpp"
#include "core/user_functions.hpp"
#include "solver/field_elements.hpp"
#include "solver/plane_fields.hpp"
#include "solver/run_control.hpp"
#include "solver/theta_method.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvid::solver {

using namespace fields;

namespace {

// With the sources off (OHMI 0) a plate's faces lose their term 2 ALPHA TE / HH and keep their
// sink: they exchange heat with 0, not with TE. The rule stands; the user hears of it once a
// run, with how far it may take the temperatures (the whole of TE: the field is linear in the
// face temperature).
bool g_faces_said = false;
void faces_towards_zero(int32_t ie, double alpha, double te) {
    if (g_faces_said) return;
    g_faces_said = true;
    report_line(fio::fmt("(' WARNING ',A,': OHMI=0 turns the sources off: the faces of E',I6,"
                         "' (ALPHA',E10.3,') exchange heat with 0, not with TE=',E10.3)",
                         core::PHNAME(3), ie, float(alpha), float(te)));
    report_line(fio::fmt("('    The temperatures may be off by up to',E10.3,'; OHMI=1 makes "
                         "the faces exchange with TE (and turns the other sources on).')",
                         float(std::fabs(te))));
}

constexpr int32_t N9 = 9;
constexpr int32_t kMaxPoints = 27;

// What the conduction and capacity matrices of an element are formed from at one integration
// point.
struct Point {
    PointShape sh;
    double dV, kx, ky, s, dens, cp, up, vp;
    double W[N9];
};

// The data an element's matrices K and C come from, and what each element kept of the last
// ones it formed: a step that finds the same data, bit for bit, takes the matrices it kept,
// which forming them again would give to the bit (the same operations on the same numbers).
class MatrixData {
  public:
    void start(int32_t n, int32_t gauss, int32_t axis, double hh, const double* x,
               const double* y) {
        n_ = n;
        nk_ = 0;
        for (double v : {double(n), double(gauss), double(axis), hh, double(CONV)}) key_[nk_++] = v;
        // Copies of a length the compiler knows (x and y hold N9 at least, and the key has room
        // for them): the entries past the form's are overwritten by those that follow.
        std::copy_n(x, N9, key_ + nk_);
        std::copy_n(y, N9, key_ + nk_ + size_t(n));
        nk_ += 2 * size_t(n);
    }
    void point(const Point& p, double tau) {
        const double values[] = {p.kx, p.ky, p.s, p.dens, p.cp, p.up, p.vp, tau};
        std::copy_n(values, 8, key_ + nk_);
        nk_ += 8;
    }
    // K and C (n by n, column after column) as element ie kept them, where they came from
    // these data; null where they did not.
    const double* kept(int32_t ie) const {
        const std::vector<double>* k = store().kept(ie);
        const size_t nk = nk_, nn = size_t(n_) * size_t(n_);
        if (!k || k->size() != nk + 2 * nn ||
            std::memcmp(k->data(), key_, nk * sizeof(double)) != 0)
            return nullptr;
        return k->data() + nk;
    }
    void keep(int32_t ie, const double* K, const double* C) const {
        std::vector<double>* slot = store().to_keep(ie);
        if (!slot) return;
        std::vector<double>& k = *slot;
        const size_t nk = nk_, nn = size_t(n_) * size_t(n_);
        k.resize(nk + 2 * nn);
        std::copy_n(key_, nk, k.begin());
        for (int32_t j = 0; j < n_; ++j)
            for (int32_t i = 0; i < n_; ++i) {
                k[nk + size_t(i + n_ * j)] = K[i + N9 * j];
                k[nk + nn + size_t(i + n_ * j)] = C[i + N9 * j];
            }
    }

  private:
    static ElementKeep& store() {
        static ElementKeep all;
        return all;
    }
    int32_t n_ = 0;
    size_t nk_ = 0;
    double key_[5 + 2 * N9 + 8 * kMaxPoints];
    static_assert(N9 <= kMaxNodes, "the element's coordinates are copied N9 at a time");
};

// Robin edges of the temperature, optionally through a fouling layer that adds its thermal
// resistance and the Joule heat of the current through it.
void transfer_edge_loads(const Element& e, const EdgeList& edges, const double* alpha,
                         const double* G, const double* Vp, const double* Tc, double* K,
                         double* F) {
    const int32_t axis = eg_param(e, core::kEgAxis);
    const double hh = rc_const(e, core::kRcHH), te = rc_const(e, kRcTE), ue = rc_const(e, kRcUE);
    const double d = fouling_thickness(e);
    for (int32_t k = 0; k < edges.count; ++k) {
        const int32_t* edge = edges.edge[k];
        EdgePoint pts[3];
        edge_points(edge, e.x, e.y, pts);
        for (const EdgePoint& pt : pts) {
            const double a = edge_value(pt, edge, alpha);
            const double g = edge_value(pt, edge, G);
            const double vw = edge_value(pt, edge, Vp);
            TEMP = edge_value(pt, edge, Tc);
            const double y = edge_value(pt, edge, e.y);
            double a_eff = a, te_eff = te;
            if (RT > 0) {
                const double kappaf = material(e, kMpKAPPAF);
                const double kxf = material(e, kMpKXF);
                if (kxf <= 0.0 || kappaf <= 0.0 || a <= 0.0) {
                    console_line(" THER: Zero parameters of fouling layer");
                } else {
                    const double field = (ue - vw) * g / (d * g + kappaf);
                    const double p = field * field * kappaf * d / kxf;
                    te_eff = te + (kxf / a + d / 2.0) * p;
                    a_eff = 1.0 / (1.0 / a + d / kxf);
                }
            }
            add_edge_point(pt, edge, thickness(axis, y, hh), a_eff, te_eff, K, N9, F);
        }
    }
}

// The words the functions read at a point: TEMP, CN, CD, CA and II.
void point_words(const PointShape& sh, int32_t n, const double* Tc, const Concentrations& conc,
                 const double* u, const double* v) {
    TEMP = form_dot(sh.N, Tc, n);
    point_concentrations(sh.N, conc, n);
    II = shear_invariant(form_dot(sh.Nx, u, n), form_dot(sh.Ny, u, n), form_dot(sh.Nx, v, n),
                         form_dot(sh.Ny, v, n));
}

void assemble(const Element& e, const ElementSystem& sys) {
    const int32_t n = e.nne;
    double Tc[N9], To[N9], Vp[N9], u[N9], v[N9];
    Concentrations conc;
    node_values(e, 4, kTEMP, Tc);
    node_values(e, 3, kTEMP, To);
    node_values(e, 3, kVOLT, Vp);
    node_concentrations(e, 3, conc);
    node_values(e, 3, kVX, u);
    node_values(e, 3, kVY, v);
    TransferList list;
    double alpha[N9], G[N9];
    transfer_nodes(e, kTEMP, list, alpha);
    // Contact conductance of the transfer nodes whose VOLT is a transfer DOF too.
    for (int32_t i = 0; i < n; ++i) G[i] = 1.0e10;
    for (int32_t k = 0; k < list.k; ++k) {
        const int32_t p = list.pos[k] - 1;
        (void)transfer_coefficient(kVOLT, e.node[p], G[p]);
    }
    const Streamline sl = plane_streamline(e, u, v);
    EdgeList edges;
    find_transfer_edges(e.ie, n, list, edges, kTEMP, alpha);

    const int32_t axis = eg_param(e, core::kEgAxis);
    const int32_t heat = eg_param(e, kEgHeat), hsink = eg_param(e, kEgHsink);
    const double hh = rc_const(e, core::kRcHH), alf = rc_const(e, kRcALPHA);
    const double te = rc_const(e, kRcTE);
    if (OHMI == 0 && axis == 0 && alf > 0 && te != 0) faces_towards_zero(e.ie, alf, te);
    double K[N9 * N9], C[N9 * N9], F[N9] = {};
    const int32_t gauss = eg_param(e, core::kEgGauss);
    const Rule& rule = plane_rule_of(n, gauss);
    const PointShape* shapes = rule_shapes(e, gauss);
    // The words a point sets for the functions (TEMP, CN, CD, CA, II) matter within the loop
    // only to a function that runs there and may read them: a material function, a particle's,
    // or a source or sink not fixed in the step. Otherwise they are set once, after it, to what
    // its last point leaves.
    bool words = core::NPARTE > 0 || (heat != 0 && !core::kept_function_fixed(heat)) ||
                 (hsink != 0 && !core::kept_function_fixed(hsink));
    for (int32_t m : {core::kMpKX, kMpKY, core::kMpCP, core::kMpDENS, core::kMpKAPPA})
        words = words || has_function(e, m);
    // The integration points' data first, with the load; the matrices after, from what the
    // element kept where the data are those they came from.
    MatrixData data;
    data.start(n, gauss, axis, hh, e.x, e.y);
    // Kept between calls: a fresh array would clear every point's data on each call.
    static thread_local Point pts[kMaxPoints];
    // Fixed functions that ran without fault keep their values while nothing else runs: the
    // calls at the other points would give those values and leave EvalStatus(1) as it is.
    bool run = true;
    float source = 0.0f, sink = 0.0f;
    for (int32_t g = 0; g < rule.n; ++g) {
        Point& p = pts[g];
        const PointShape& sh = p.sh = shapes[g];
        if (words) point_words(sh, n, Tc, conc, u, v);
        const double x = form_dot(sh.N, e.x, n), y = form_dot(sh.N, e.y, n);
        p.up = form_dot(sh.N, u, n), p.vp = form_dot(sh.N, v, n);
        const double ex = form_dot(sh.Nx, Vp, n), ey = form_dot(sh.Ny, Vp, n);
        p.kx = material(e, core::kMpKX);
        p.ky = material(e, kMpKY);
        if (p.ky <= 0.0) p.ky = p.kx;
        p.cp = material(e, core::kMpCP), p.dens = material(e, core::kMpDENS);
        double kappa = material(e, core::kMpKAPPA), visc = 0.0;
        particle_material(x, y, visc, p.dens, p.cp, p.kx, kappa);

        double tau = 0.0;
        if (CONV != 0 && UPW != 0)
            tau = upwind_tau(sl.speed * sl.h * p.dens * p.cp / (2.0 * p.kx), sl, 0.01, true);
        double S = kappa * (ex * ex + ey * ey), t = hh;
        p.s = 0.0;
        if (axis == 1) {
            t = y;
        } else if (axis == 0) {
            S += 2.0 * alf * te / hh;
            p.s = 2.0 * alf / hh;
        }
        if (run) {
            bool fault = false;
            if (heat != 0) {
                source = core::kept_function_value(heat);
                fault = core::EvalStatus[1] != 0;
            }
            if (hsink != 0) {
                sink = core::kept_function_value(hsink);
                fault = fault || core::EvalStatus[1] != 0;
            }
            run = words || fault;
        }
        if (heat != 0) S += source;
        if (hsink != 0) p.s += sink;
        p.dV = sh.det * rule.w[g] * t;
        for (int32_t i = 0; i < n; ++i)
            p.W[i] = sh.N[i] + tau * (p.up * sh.Nx[i] + p.vp * sh.Ny[i]);
        if (OHMI != 0)
            for (int32_t i = 0; i < n; ++i) F[i] += p.dV * p.W[i] * S;
        data.point(p, tau);
    }
    if (!words && rule.n > 0) point_words(pts[rule.n - 1].sh, n, Tc, conc, u, v);
    // Robin edges add to the matrix terms of their own: those elements form it every time. The
    // others take the matrices they kept where they have them, as they lie.
    const int32_t trans = eg_param(e, core::kEgTrans);
    if (const double* kc = edges.count > 0 ? nullptr : data.kept(e.ie)) {
        theta_assemble(trans, n, n, kc, kc + size_t(n) * size_t(n), F, To, sys);
        return;
    }
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) K[i + N9 * j] = C[i + N9 * j] = 0.0;
    // The products are formed as written out in full, left to right,
    //   K += dV (kx Nx_i Nx_j + ky Ny_i Ny_j) + dV s W_i N_j [+ dV dens cp W_i (u Nx_j + v Ny_j)]
    //   C += dV dens cp N_i N_j,
    // their leading factors once for all j.
    const bool conv = CONV != 0;
    for (int32_t g = 0; g < rule.n; ++g) {
        const Point& p = pts[g];
        const PointShape& sh = p.sh;
        const double dV = p.dV, dVs = dV * p.s, dVc = dV * p.dens * p.cp;
        double along[N9];
        for (int32_t j = 0; j < n; ++j) along[j] = p.up * sh.Nx[j] + p.vp * sh.Ny[j];
        for (int32_t i = 0; i < n; ++i) {
            const double kx = p.kx * sh.Nx[i], ky = p.ky * sh.Ny[i], s = dVs * p.W[i];
            const double c = dVc * p.W[i], m = dVc * sh.N[i];
            double* Ki = K + i;
            double* Ci = C + i;
            for (int32_t j = 0; j < n; ++j) {
                double k = dV * (kx * sh.Nx[j] + ky * sh.Ny[j]) + s * sh.N[j];
                if (conv) k += c * along[j];
                Ki[N9 * j] += k;
                Ci[N9 * j] += m * sh.N[j];
            }
        }
    }
    if (edges.count == 0) data.keep(e.ie, K, C);
    transfer_edge_loads(e, edges, alpha, G, Vp, Tc, K, F);
    theta_assemble(trans, n, N9, K, C, F, To, sys);
}

// Heat produced, gradient at the centre and growth of the fouling layer.
void post(const Element& e) {
    POWERT = POWERT + source_heat(e, true);
    TEMP = store_centre_gradient(e);
    if (eg_param(e, core::kEgTrans) > 0 && RT > 0) {
        const int32_t c = epar_col(e.kind, kEFOUL);
        if (c < 1) return;
        double d = core::EPAR(e.ie, c);
        if (d < 0.0) d = 0.0;
        d += core::DT * core::CURFUN(RT);
        core::EPAR(e.ie, c) = d < 0.0 ? 0.0 : d;
    }
}

} // namespace

void THER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    plane_routine(MODE, IE, NEQE, NNE, ESTIF, ERHS, assemble, post);
}

} // namespace korvid::solver
