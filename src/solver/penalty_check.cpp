// The figure of the penalty formulation's error and its warning (penalty_check.hpp).
#include "solver/penalty_check.hpp"

#include "core/catalogue.hpp"
#include "platform/fio/format.hpp"
#include "solver/field_support.hpp"
#include "solver/plane_fields.hpp"
#include "solver/run_control.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace korvid::solver {

using namespace fields;

namespace {

constexpr int32_t kFlow2D = 13, kPenaltyType = 4, kFlowPhase = 2;
// A figure above this share of the scale is said.
constexpr double kWarnShare = 0.1;

// The node count of element ie when it is a plane element of the penalty formulation; 0 else.
int32_t penalty_nodes(int32_t ie) {
    const int32_t g = core::egroup_of(ie);
    if (core::EGTAB(g, core::kEgEname) != kFlow2D || core::EGTAB(g, core::kEgType) != kPenaltyType)
        return 0;
    if (core::EGTAB(g, core::kEgAxis) == 1) return 0; // the axisymmetric divergence: not judged
    const int32_t n = std::min<int32_t>(std::abs(core::MUE(ie)), kMaxNodes);
    return (n == 3 || n == 4 || n == 6 || n == 8) ? n : 0;
}

int32_t elements() { return std::clamp<int32_t>(core::NE, 0, core::kMaxElements); }

// Local coordinates of node position i (quadrilateral: corners, then midpoints of 1-2, 2-3,
// 3-4, 4-1; triangle: area coordinates L1, L2 of corners, then midpoints of 1-2, 2-3, 3-1).
void node_place(int32_t n, int32_t i, double& r, double& s) {
    static constexpr double q[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                       {0, -1},  {1, 0},  {0, 1}, {-1, 0}};
    static constexpr double t[6][2] = {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}};
    const bool tri = n == 3 || n == 6;
    r = tri ? t[i][0] : q[i][0];
    s = tri ? t[i][1] : q[i][1];
}

using Gradient = std::array<double, 4>; // du/dx, du/dy, dv/dx, dv/dy

Gradient gradient_at(const Shape& sh, const double* u, const double* v, int32_t n) {
    return {dot(sh.Nx, u, n), dot(sh.Ny, u, n), dot(sh.Nx, v, n), dot(sh.Ny, v, n)};
}

struct Sums {
    double jump = 0, div = 0, area = 0;
    double xmin = HUGE_VAL, xmax = -HUGE_VAL, ymin = HUGE_VAL, ymax = -HUGE_VAL;
    double prescribed = 0, largest = 0;
};

// One element's share: the gradient's part the nodal average does not hold (a rule exact for
// the element's polynomials squared), and the divergence at the points of its own rule.
void element_share(const Element& e, const std::vector<Gradient>& avg, Sums& sum) {
    const int32_t n = e.nne;
    double u[kMaxNodes], v[kMaxNodes];
    node_values(e, 2, kVx, u);
    node_values(e, 2, kVy, v);
    const bool tri = n == 3 || n == 6;
    Rule fine, own;
    if (tri)
        triangle_rule(6, fine);
    else
        quad_rule(4, fine);
    plane_rule(n, eg_param(e, core::kEgGauss), own);
    for (int32_t g = 0; g < fine.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, fine.r[g], fine.s[g], sh);
        const Gradient raw = gradient_at(sh, u, v, n);
        double d2 = 0;
        for (int32_t c = 0; c < 4; ++c) {
            double smooth = 0;
            for (int32_t i = 0; i < n; ++i) smooth += sh.N[i] * avg[size_t(e.node[i])][size_t(c)];
            d2 += (raw[size_t(c)] - smooth) * (raw[size_t(c)] - smooth);
        }
        sum.jump += d2 * std::abs(sh.det) * fine.w[g];
    }
    for (int32_t g = 0; g < own.n; ++g) {
        Shape sh;
        plane_shape(n, e.x, e.y, own.r[g], own.s[g], sh);
        const double div = dot(sh.Nx, u, n) + dot(sh.Ny, v, n), dA = std::abs(sh.det) * own.w[g];
        sum.div += div * div * dA;
        sum.area += dA;
    }
    for (int32_t i = 0; i < n; ++i) {
        sum.xmin = std::min(sum.xmin, e.x[i]), sum.xmax = std::max(sum.xmax, e.x[i]);
        sum.ymin = std::min(sum.ymin, e.y[i]), sum.ymax = std::max(sum.ymax, e.y[i]);
        const double speed = std::hypot(u[i], v[i]);
        sum.largest = std::max(sum.largest, speed);
        if (status_code(kVx, e.node[i]) < 0 || status_code(kVy, e.node[i]) < 0)
            sum.prescribed = std::max(sum.prescribed, speed);
    }
}

bool g_warned = false;

void say(const std::string& line) {
    journal(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace

PenaltyFigure penalty_figure() {
    PenaltyFigure out;
    const int32_t ne = elements();
    // The velocity gradient of every element at its nodes, averaged over the elements there.
    // By node number, sized to the model's nodes and grown to any node an element names beyond:
    // the second pass reads only nodes the first one reached.
    std::vector<Gradient> avg(size_t(std::clamp<int32_t>(core::ND, 0, core::kMaxNodes)) + 1,
                              Gradient{});
    std::vector<int32_t> count(avg.size(), 0);
    for (int32_t ie = 1; ie <= ne; ++ie) {
        const int32_t n = penalty_nodes(ie);
        if (n == 0) continue;
        Element e;
        gather(ie, n, e);
        double u[kMaxNodes], v[kMaxNodes];
        node_values(e, 2, kVx, u);
        node_values(e, 2, kVy, v);
        for (int32_t i = 0; i < n; ++i) {
            if (e.node[i] == 0) continue;
            double r, s;
            node_place(n, i, r, s);
            Shape sh;
            plane_shape(n, e.x, e.y, r, s, sh);
            const Gradient g = gradient_at(sh, u, v, n);
            if (size_t(e.node[i]) >= avg.size()) {
                avg.resize(size_t(e.node[i]) + 1, Gradient{});
                count.resize(avg.size(), 0);
            }
            for (int32_t c = 0; c < 4; ++c) avg[size_t(e.node[i])][size_t(c)] += g[size_t(c)];
            ++count[size_t(e.node[i])];
        }
    }
    for (size_t k = 0; k < avg.size(); ++k)
        if (count[k] > 1)
            for (double& c : avg[k]) c /= count[k];
    Sums sum;
    for (int32_t ie = 1; ie <= ne; ++ie) {
        const int32_t n = penalty_nodes(ie);
        if (n == 0) continue;
        Element e;
        gather(ie, n, e);
        element_share(e, avg, sum);
        ++out.elements;
    }
    if (out.elements == 0 || !(sum.area > 0)) return out;
    const double w = sum.xmax - sum.xmin, h = sum.ymax - sum.ymin;
    const double poincare = (w > 0 && h > 0)
                                ? 1.0 / (std::numbers::pi * std::sqrt(1.0 / (w * w) + 1.0 / (h * h)))
                                : 0.0;
    out.figure = poincare * std::sqrt(sum.jump / sum.area) +
                 std::hypot(w, h) * std::sqrt(sum.div / sum.area);
    out.scale = sum.prescribed > 0 ? sum.prescribed : sum.largest;
    return out;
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
    say(fio::fmt("('    At LAMBDA',E10.3,' the penalty may lock these elements or make them "
                 "oscillate: a smaller LAMBDA may come nearer; compare the figures.')",
                 float(LAMBDA)));
}

} // namespace korvid::solver
