// The figure of the penalty formulation's error and its warning (penalty_check.hpp).
#include "solver/penalty_check.hpp"

#include "core/catalogue.hpp"
#include "core/element_dofs.hpp"
#include "core/element_kinds.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "core/user_functions.hpp"
#include "felib/frontal.hpp"
#include "platform/fio/format.hpp"
#include "solver/field_elements.hpp"
#include "solver/field_support.hpp"
#include "solver/plane_fields.hpp"
#include "solver/run_control.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace korvid::solver {

using namespace fields;
using namespace core::element_kinds;

namespace {

constexpr int32_t kPenaltyType = 4, kFlowPhase = 2;
// A figure above this share of the scale is said.
constexpr double kWarnShare = 0.1;

// The node count of element ie when it is an element of a penalty formulation: a plane one of
// FLOW2D TYPE 4, or a tetrahedron or brick of FLOW3D; 0 else.
int32_t penalty_nodes(int32_t ie) {
    const int32_t g = core::egroup_of(ie);
    const int32_t n = std::min<int32_t>(std::abs(core::MUE(ie)), kMaxNodes);
    if (core::EGTAB(g, core::kEgEname) == kFLOW3D) return (n == 4 || n == 8) ? n : 0;
    if (core::EGTAB(g, core::kEgEname) != kFLOW2D || core::EGTAB(g, core::kEgType) != kPenaltyType)
        return 0;
    if (core::EGTAB(g, core::kEgAxis) == 1) return 0; // the axisymmetric divergence: not judged
    return (n == 3 || n == 4 || n == 6 || n == 8) ? n : 0;
}
bool solid_element(int32_t ie) {
    return core::EGTAB(core::egroup_of(ie), core::kEgEname) == kFLOW3D;
}
// The form whose penalty can be taken at the element's centre alone without leaving its
// velocities free to oscillate: the brick of eight nodes, whose viscous terms at the rule's
// points hold the modes one point leaves.
bool centre_form(int32_t ie) { return solid_element(ie) && penalty_nodes(ie) == 8; }

int32_t elements() { return std::clamp<int32_t>(core::NE, 0, core::kMaxElements); }

// Local coordinates of node position i (quadrilateral: corners, then midpoints of 1-2, 2-3,
// 3-4, 4-1; triangle: area coordinates L1, L2 of corners, then midpoints of 1-2, 2-3, 3-1;
// tetrahedron: volume coordinates L1, L2, L3 of its corners; brick: its corners).
void node_place(bool solid, int32_t n, int32_t i, double& r, double& s, double& t) {
    static constexpr double q[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                       {0, -1},  {1, 0},  {0, 1}, {-1, 0}};
    static constexpr double tr[6][2] = {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}};
    static constexpr double tet[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    static constexpr double hex[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    t = 0;
    if (solid) {
        const double* p = n == 4 ? tet[i] : hex[i];
        r = p[0], s = p[1], t = p[2];
        return;
    }
    const bool tri = n == 3 || n == 6;
    r = tri ? tr[i][0] : q[i][0];
    s = tri ? tr[i][1] : q[i][1];
}

// du/dx, du/dy, du/dz, dv/dx, ..., dw/dz; the plane forms leave the z rows 0.
using Gradient = std::array<double, 9>;

struct Velocities {
    double u[kMaxNodes] = {}, v[kMaxNodes] = {}, w[kMaxNodes] = {};
};

Velocities velocities(const Element& e, bool solid) {
    Velocities c;
    node_values(e, 2, kVX, c.u);
    node_values(e, 2, kVY, c.v);
    if (solid) node_values(e, 2, kVZ, c.w);
    return c;
}

Gradient gradient_at(const Shape& sh, const Velocities& c, int32_t n) {
    const double* f[3] = {c.u, c.v, c.w};
    Gradient g{};
    for (int32_t a = 0; a < 3; ++a) {
        g[size_t(3 * a)] = dot(sh.Nx, f[a], n);
        g[size_t(3 * a + 1)] = dot(sh.Ny, f[a], n);
        g[size_t(3 * a + 2)] = dot(sh.Nz, f[a], n);
    }
    return g;
}

Shape shape_at(const Element& e, bool solid, double r, double s, double t) {
    Shape sh;
    if (solid)
        solid_shape(e.nne, e.x, e.y, e.z, r, s, t, sh);
    else
        plane_shape(e.nne, e.x, e.y, r, s, sh);
    return sh;
}

constexpr int32_t kVelocityKinds[3] = {kVX, kVY, kVZ};

struct Sums {
    double jump = 0, div = 0, measure = 0;
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double prescribed = 0, largest = 0;
    bool solid = false;
};

void extent_and_speeds(const Element& e, bool solid, const Velocities& c, Sums& sum);

// One element's share: the gradient's part the nodal average does not hold (a rule exact for
// the element's polynomials squared), and the divergence at the points of its own rule.
void element_share(const Element& e, bool solid, const std::vector<Gradient>& avg, Sums& sum) {
    const int32_t n = e.nne;
    const Velocities c = velocities(e, solid);
    const bool tri = n == 3 || n == 6;
    Rule fine, own;
    if (solid) {
        solid_rule(n, n == 4 ? 4 : 3, fine);
        solid_rule(n, eg_param(e, core::kEgGauss), own);
    } else {
        if (tri)
            triangle_rule(6, fine);
        else
            quad_rule(4, fine);
        plane_rule(n, eg_param(e, core::kEgGauss), own);
    }
    for (int32_t g = 0; g < fine.n; ++g) {
        const Shape sh = shape_at(e, solid, fine.r[g], fine.s[g], solid ? fine.t[g] : 0.0);
        const Gradient raw = gradient_at(sh, c, n);
        double d2 = 0;
        for (size_t k = 0; k < raw.size(); ++k) {
            double smooth = 0;
            for (int32_t i = 0; i < n; ++i) smooth += sh.N[i] * avg[size_t(e.node[i])][k];
            d2 += (raw[k] - smooth) * (raw[k] - smooth);
        }
        sum.jump += d2 * std::abs(sh.det) * fine.w[g];
    }
    for (int32_t g = 0; g < own.n; ++g) {
        const Shape sh = shape_at(e, solid, own.r[g], own.s[g], solid ? own.t[g] : 0.0);
        const Gradient d = gradient_at(sh, c, n);
        const double div = d[0] + d[4] + d[8], dV = std::abs(sh.det) * own.w[g];
        sum.div += div * div * dV;
        sum.measure += dV;
    }
    extent_and_speeds(e, solid, c, sum);
}

// The element's share of the figure from the second solve's velocities (x, as the value sets):
// how far the run's are from them at the points of a rule exact for the element's polynomials
// squared, and the divergence the penalty leaves at the centre, where the second solve takes it.
void compared_share(const Element& e, bool solid, const std::vector<float>& x, Sums& sum) {
    const int32_t n = e.nne;
    const Velocities c = velocities(e, solid);
    Velocities r;
    double* ref[3] = {r.u, r.v, r.w};
    for (int32_t a = 0; a < (solid ? 3 : 2); ++a)
        for (int32_t i = 0; i < n; ++i)
            if (const int32_t k = core::dof_index(kVelocityKinds[a], e.node[i]))
                ref[a][i] = x[size_t(k - 1)];
    Rule fine, centre;
    if (solid) {
        solid_rule(n, 3, fine);
        solid_rule(n, 1, centre);
    } else {
        quad_rule(4, fine);
        quad_rule(1, centre);
    }
    for (int32_t g = 0; g < fine.n; ++g) {
        const Shape sh = shape_at(e, solid, fine.r[g], fine.s[g], solid ? fine.t[g] : 0.0);
        const double du = dot(sh.N, c.u, n) - dot(sh.N, r.u, n),
                     dv = dot(sh.N, c.v, n) - dot(sh.N, r.v, n),
                     dw = dot(sh.N, c.w, n) - dot(sh.N, r.w, n);
        sum.jump += (du * du + dv * dv + dw * dw) * std::abs(sh.det) * fine.w[g];
    }
    const Shape sh = shape_at(e, solid, centre.r[0], centre.s[0], solid ? centre.t[0] : 0.0);
    const Gradient d = gradient_at(sh, r, n);
    const double div = d[0] + d[4] + d[8], dV = std::abs(sh.det) * centre.w[0];
    sum.div += div * div * dV;
    sum.measure += dV;
    extent_and_speeds(e, solid, c, sum);
}

// The element's place in the bounding box, and its largest speed, prescribed and in all.
void extent_and_speeds(const Element& e, bool solid, const Velocities& c, Sums& sum) {
    const int32_t n = e.nne;
    const double* xyz[3] = {e.x, e.y, e.z};
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t a = 0; a < (solid ? 3 : 2); ++a) {
            sum.lo[a] = std::min(sum.lo[a], xyz[a][i]);
            sum.hi[a] = std::max(sum.hi[a], xyz[a][i]);
        }
        const double speed = std::sqrt(c.u[i] * c.u[i] + c.v[i] * c.v[i] + c.w[i] * c.w[i]);
        sum.largest = std::max(sum.largest, speed);
        const bool held = status_code(kVX, e.node[i]) < 0 || status_code(kVY, e.node[i]) < 0 ||
                          (solid && status_code(kVZ, e.node[i]) < 0);
        if (held) sum.prescribed = std::max(sum.prescribed, speed);
    }
}

bool g_warned = false;
bool g_at_centre = false; // the elements are formed for the second solve

// The old velocities (value set 3) of the flow phase's last assembly, which the post-processing
// finds replaced by the new ones: a transient step's second solve starts from them.
struct OldVelocities {
    int32_t last_element = 0; // of the assembly pass in progress
    std::vector<int32_t> index;
    std::vector<float> value;
} g_old;

void keep_old_velocities() {
    g_old.index.clear();
    g_old.value.clear();
    const int32_t nd = std::clamp<int32_t>(core::ND, 0, core::kMaxNodes);
    for (int32_t k : kVelocityKinds)
        for (int32_t n = 1; n <= nd; ++n)
            if (const int32_t i = core::dof_index(k, n)) {
                g_old.index.push_back(i);
                g_old.value.push_back(core::value_set(3, i));
            }
}

// Swaps the kept old velocities with those in value set 3 (twice puts them back).
void swap_old_velocities() {
    for (size_t m = 0; m < g_old.index.size(); ++m)
        std::swap(core::value_set(3, g_old.index[m]), g_old.value[m]);
}

// The second solve's elements: the bricks, formed with the penalty at the centre.
void centre_elmat(int32_t mode, int32_t ie, int32_t, int32_t neqe, int32_t nne, double* estif,
                  double* erhs) {
    FL3D(mode, ie, neqe, nne, estif, erhs);
}

// Whether every element the flow phase solves is an eight-node brick: the flow the second solve
// gives is then that of the whole model.
bool all_centre_forms(int32_t ne, bool& transient) {
    transient = false;
    bool any = false;
    int32_t nodes[core::kEdofNodes], ndofn[core::kEdofNodes];
    int32_t idof[core::kEdofNodes * core::kEdofPerNode];
    for (int32_t ie = 1; ie <= ne; ++ie) {
        int32_t nne = 0, iact = 0;
        const int32_t neleq = core::NELEQ;
        core::EDOF(ie, kFlowPhase, nne, nodes, iact, ndofn, idof);
        core::NELEQ = neleq;
        if (iact <= 0) continue;
        if (!centre_form(ie)) return false;
        any = true;
        transient = transient || transient_flow(core::EGTAB(core::egroup_of(ie), core::kEgTrans));
    }
    return any;
}

// The flow once more with the penalty at each element's centre, where it does not lock:
// the velocities into x (indexed as the value sets, x[i - 1] for index i); false when the model
// is not all of such forms or the solve fails. The model's words the element routines set and
// the count of elements with equations stay as the run left them.
bool solve_with_penalty_at_centres(std::vector<float>& x) {
    const int32_t ne = elements();
    bool transient = false;
    if (!all_centre_forms(ne, transient)) return false;
    if (transient && g_old.index.empty()) return false;
    // The solve takes its prescribed values and nodal loads from x as the phase's loading puts
    // them there before each of its solves (the free values the run left would be loads).
    const float* v1 = &core::value_set(1, 1);
    const float* v2 = &core::value_set(2, 1);
    const std::vector<float> kept1(v1, v1 + core::kValueSetWords),
        kept2(v2, v2 + core::kValueSetWords);
    // The loading also sets the user's coordinate and DOF variables, which stay as they were.
    float where[3], dofs[core::kDofSlots];
    for (int32_t w = 0; w < 3; ++w) where[w] = core::getr(2 + w);
    for (int32_t k = 1; k <= core::kDofSlots; ++k) dofs[k - 1] = core::dof_variable(k);
    core::LOADIN();
    x.assign(v2, v2 + core::kValueSetWords);
    std::copy(kept1.begin(), kept1.end(), &core::value_set(1, 1));
    std::copy(kept2.begin(), kept2.end(), &core::value_set(2, 1));
    for (int32_t w = 0; w < 3; ++w) core::setr(2 + w, where[w]);
    for (int32_t k = 1; k <= core::kDofSlots; ++k) core::dof_variable(k) = dofs[k - 1];
    const int32_t neleq = core::NELEQ;
    const float temp = TEMP, ii = II;
    if (transient) swap_old_velocities();
    g_at_centre = true;
    felib::FrontAccuracy accuracy;
    const felib::FrontStatus st = felib::solve_measured(
        felib::FrontPrecision::Double, kFlowPhase, core::EDOF, &core::IPU(1), x.data(), ne,
        core::words::PIVOT, core::words::NDELAYW, centre_elmat, core::kValueSetWords, accuracy);
    g_at_centre = false;
    if (transient) swap_old_velocities();
    core::NELEQ = neleq;
    TEMP = temp;
    II = ii;
    return st == felib::kFrontSolved;
}

void say(const std::string& line) {
    journal(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

namespace {

// The figure from the sums of the elements: the first part (roughness, or the distance from the
// second solve) carried by `first`, the compression by the diagonal of the bounding box.
void finish(const Sums& sum, double first_factor, PenaltyFigure& out, double& first) {
    first = first_factor * std::sqrt(sum.jump / sum.measure);
    double diagonal = 0;
    for (int32_t a = 0; a < (sum.solid ? 3 : 2); ++a)
        diagonal += (sum.hi[a] - sum.lo[a]) * (sum.hi[a] - sum.lo[a]);
    out.compression = std::sqrt(diagonal) * std::sqrt(sum.div / sum.measure);
    out.figure = first + out.compression;
    out.scale = sum.prescribed > 0 ? sum.prescribed : sum.largest;
}

// Each counted element gathered and given to `share`; how many there were.
int32_t add_shares(const std::function<int32_t(int32_t)>& counted,
                   const std::function<void(const Element&)>& share) {
    int32_t added = 0;
    for (int32_t ie = 1; ie <= elements(); ++ie) {
        const int32_t n = counted(ie);
        if (n == 0) continue;
        Element e;
        gather(ie, n, e);
        share(e);
        ++added;
    }
    return added;
}

// The figure from the solution alone: the roughness of its gradient and its compression.
PenaltyFigure rough_figure(bool solid, const std::function<int32_t(int32_t)>& counted) {
    PenaltyFigure out;
    const int32_t ne = elements();
    // The velocity gradient of every element at its nodes, averaged over the elements there.
    // By node number, sized to the model's nodes and grown to any node an element names beyond:
    // the second pass reads only nodes the first one reached.
    std::vector<Gradient> avg(size_t(std::clamp<int32_t>(core::ND, 0, core::kMaxNodes)) + 1,
                              Gradient{});
    std::vector<int32_t> count(avg.size(), 0);
    for (int32_t ie = 1; ie <= ne; ++ie) {
        const int32_t n = counted(ie);
        if (n == 0) continue;
        Element e;
        gather(ie, n, e);
        const Velocities c = velocities(e, solid);
        for (int32_t i = 0; i < n; ++i) {
            if (e.node[i] == 0) continue;
            double r, s, t;
            node_place(solid, n, i, r, s, t);
            const Gradient g = gradient_at(shape_at(e, solid, r, s, t), c, n);
            if (size_t(e.node[i]) >= avg.size()) {
                avg.resize(size_t(e.node[i]) + 1, Gradient{});
                count.resize(avg.size(), 0);
            }
            for (size_t k = 0; k < g.size(); ++k) avg[size_t(e.node[i])][k] += g[k];
            ++count[size_t(e.node[i])];
        }
    }
    for (size_t k = 0; k < avg.size(); ++k)
        if (count[k] > 1)
            for (double& c : avg[k]) c /= count[k];
    Sums sum;
    sum.solid = solid;
    out.elements =
        add_shares(counted, [&](const Element& e) { element_share(e, solid, avg, sum); });
    if (out.elements == 0 || !(sum.measure > 0)) return out;
    // The Poincare constant of the bounding box, 1 / (pi |(1/w, 1/h[, 1/d])|).
    double inverse = 0;
    bool flat = false;
    for (int32_t a = 0; a < (solid ? 3 : 2); ++a) {
        const double w = sum.hi[a] - sum.lo[a];
        flat = flat || !(w > 0);
        if (w > 0) inverse += 1.0 / (w * w);
    }
    const double poincare = flat ? 0.0 : 1.0 / (std::numbers::pi * std::sqrt(inverse));
    finish(sum, poincare, out, out.roughness);
    return out;
}

// The figure from the second solve's velocities x.
PenaltyFigure compared_figure(bool solid, const std::function<int32_t(int32_t)>& counted,
                              const std::vector<float>& x) {
    PenaltyFigure out;
    out.compared = true;
    Sums sum;
    sum.solid = solid;
    out.elements = add_shares(counted, [&](const Element& e) { compared_share(e, solid, x, sum); });
    if (out.elements == 0 || !(sum.measure > 0)) return out;
    finish(sum, 1.0, out, out.departure);
    return out;
}

} // namespace

bool penalty_at_centre() { return g_at_centre; }

void penalty_assembled(int32_t ie) {
    if (g_at_centre) return;
    // An element numbered no later than the last one formed starts a new assembly.
    if (g_old.last_element == 0 || ie <= g_old.last_element) keep_old_velocities();
    g_old.last_element = ie;
}

PenaltyFigure penalty_figure() {
    // The figure is the one of the elements of the last element's form (plane or solid): a
    // model holds one of them.
    bool solid = false;
    for (int32_t ie = elements(); ie >= 1; --ie)
        if (penalty_nodes(ie) != 0) {
            solid = solid_element(ie);
            break;
        }
    auto counted = [solid](int32_t ie) {
        const int32_t n = penalty_nodes(ie);
        return n != 0 && solid_element(ie) == solid ? n : 0;
    };
    std::vector<float> x;
    if (solve_with_penalty_at_centres(x)) return compared_figure(solid, counted, x);
    return rough_figure(solid, counted);
}

void penalty_post_done(int32_t ie) {
    if (g_warned || penalty_nodes(ie) == 0) return;
    for (int32_t later = elements(); later > ie; --later)
        if (penalty_nodes(later) != 0) return;
    const PenaltyFigure f = penalty_figure();
    if (!(f.figure > kWarnShare * f.scale) || !std::isfinite(f.figure)) return;
    g_warned = true;
    const std::string_view ph = core::PHNAME(kFlowPhase);
    say(fio::fmt("(' WARNING ',A,': the penalty velocities may be off by',E10.3,' (root mean "
                 "square over the flow; largest prescribed speed',E10.3,')')",
                 ph, f.figure, f.scale));
    if (f.compression > (f.compared ? f.departure : f.roughness))
        say(fio::fmt("('    At LAMBDA',E10.3,' the penalty leaves the flow compressed (',E10.3,"
                     "' of the figure): a larger LAMBDA holds it nearer to incompressible.')",
                     float(LAMBDA), f.compression));
    else
        say(fio::fmt("('    At LAMBDA',E10.3,' the penalty may lock these elements or make them "
                     "oscillate: a smaller LAMBDA may come nearer; compare the figures.')",
                     float(LAMBDA)));
}

} // namespace korvid::solver
