// Pipe chains and HEXC coupling elements between two curves.
#include "executor/hexc_elements.hpp"

#include "core/command_faults.hpp"

#include "executor/geometric_model.hpp"
#include "executor/mesh_views.hpp"

#include "core/catalogue.hpp"
#include "core/epar_codes.hpp"
#include "felib/point_location.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::executor {

using namespace core;

namespace {

constexpr int32_t kMaxPerCurve = 100;

// Room for the nodes, elements and connectivity entries about to be appended; the limit that
// is missing goes to the console and nothing may be generated.
bool room_for(int32_t nodes, int32_t elements, int32_t entries) {
    const int64_t nd = ND, ne = NE;
    if (nd < 0 || nd + nodes > kMaxNodes) {
        geometry::capacity_reached("NODE", kMaxNodes);
        return false;
    }
    if (ne < 0 || ne + elements > kMaxElements) {
        geometry::capacity_reached("ELEMENTS", kMaxElements);
        return false;
    }
    const int64_t used = LUE(int32_t(ne) + 1);
    if (used < 0 || used + entries > kMaxConnectivity) {
        geometry::capacity_reached("CONNECTIVITY", kMaxConnectivity);
        return false;
    }
    return true;
}

// Appends an element of n nodes with its groups; the caller has checked the room.
int32_t append_element(const int32_t* nodes, int32_t n, int32_t eg, int32_t rc, int32_t mp) {
    NE = NE + 1;
    const int32_t e = NE;
    LUE(e + 1) = LUE(e) + n;
    for (int32_t j = 1; j <= n; ++j) IUE(LUE(e) + j) = nodes[j - 1];
    MUE(e) = n;
    MUX(e) = 0;
    IEGE(e) = eg;
    IRCE(e) = rc;
    IMPE(e) = mp;
    return e;
}

// The coupling element of pipes a (on the first curve) and b: their nodes in order, the kind
// HEXC for its E-group and the two pipe numbers in its integer parameter columns.
void append_coupling(int32_t a, int32_t b, int32_t egx, int32_t rcx) {
    const int32_t nodes[4] = {node_of(a, 1), node_of(a, 2), node_of(b, 1), node_of(b, 2)};
    EGTAB(egx, kEgEname) = kHEXC;
    const int32_t e = append_element(nodes, 4, egx, rcx, IMPACT);
    const int32_t c1 = epar_column(kHEXC, kE1PIPE);
    const int32_t c2 = epar_column(kHEXC, kE2PIPE);
    if (c1 >= 1) word_ref<int32_t>(EPAR.word(e, c1)) = a;
    if (c2 >= 1) word_ref<int32_t>(EPAR.word(e, c2)) = b;
}

bool egroup_fits(int32_t g) { return g >= 1 && g <= kMaxEGroups; }

struct Ends {
    float x[2], y[2], z[2]; // start, end
};

Ends curve_ends(int32_t c) {
    Ends e{};
    if (c < 1 || c > kMaxCurves) return e;
    point_xyz(ICR(1, c), e.x[0], e.y[0], e.z[0]);
    point_xyz(ICR(2, c), e.x[1], e.y[1], e.z[1]);
    return e;
}

// The 2-node elements whose both nodes lie on curve c, in element order, at most 100.
std::vector<int32_t> elements_on_curve(int32_t c) {
    std::vector<int32_t> list;
    const EntityPoints p = curve_points(c);
    const float tol = TOL;
    const auto on_curve = [&](int32_t n) {
        if (!valid_node(n)) return false;
        float t = -1.0f;
        felib::FTN3CR(p.X, p.Y, p.Z, p.count, XND(n), YND(n), ZND(n), tol, t);
        return t > -0.5f;
    };
    for (int32_t e = 1; e <= element_total() && int32_t(list.size()) < kMaxPerCurve; ++e)
        if (MUE(e) == 2 && on_curve(node_of(e, 1)) && on_curve(node_of(e, 2))) list.push_back(e);
    return list;
}

// Bubble passes until none swaps, so that equal keys keep their order.
void sort_by_key(std::vector<int32_t>& list) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            float a = 0, b = 0;
            XYELE(list[i], a);
            XYELE(list[i + 1], b);
            if (a > b) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
    }
}

} // namespace

void FTMCR2(int32_t C1, int32_t C2, int32_t N, int32_t RC1, int32_t RC2, int32_t MP1, int32_t MP2,
            int32_t RCX, int32_t EGP, int32_t EGX) {
    if (!(EGX >= 1 && EGP >= 1 && MP2 >= 1 && MP1 >= 1 && RC1 >= 1 && RC2 >= 1)) {
        core::report_fault(" Zero group number - quit element generation");
        return;
    }
    // The kinds are written into the E-group table; N = 0 would divide by zero.
    if (!egroup_fits(EGX) || !egroup_fits(EGP) || N < 1) return;
    if (!room_for(2 * (N + 1), 3 * N, 8 * N)) return;
    Ends a = curve_ends(C1);
    const Ends b = curve_ends(C2);
    // Both chords run the same way, so that facing stations are coupled.
    if ((a.x[1] - a.x[0]) * (b.x[1] - b.x[0]) < 0 || (a.y[1] - a.y[0]) * (b.y[1] - b.y[0]) < 0) {
        std::swap(a.x[0], a.x[1]);
        std::swap(a.y[0], a.y[1]);
        std::swap(a.z[0], a.z[1]);
    }
    const Ends* curve[2] = {&a, &b};
    const int32_t rc[2] = {RC1, RC2}, mp[2] = {MP1, MP2};
    for (int32_t i = 1; i <= N + 1; ++i) {
        for (int k = 0; k < 2; ++k) {
            const Ends& c = *curve[k];
            ND = ND + 1;
            const float f = float(i - 1);
            XND(ND) = c.x[0] + f * (c.x[1] - c.x[0]) / float(N);
            YND(ND) = c.y[0] + f * (c.y[1] - c.y[0]) / float(N);
            ZND(ND) = c.z[0] + f * (c.z[1] - c.z[0]) / float(N);
            if (i > 1) {
                const int32_t nodes[2] = {ND - 2, ND};
                EGTAB(EGP, kEgEname) = kPIPE2D;
                append_element(nodes, 2, EGP, rc[k], mp[k]);
            }
        }
        if (i > 1) append_coupling(NE - 1, NE, EGX, RCX);
    }
}

void FTMHEX(int32_t C1, int32_t C2, int32_t EGX, int32_t RCX) {
    if (!(EGX >= 1 && RCX >= 1)) {
        core::report_fault(" Zero group number - quit HEXC element generation");
        return;
    }
    if (!egroup_fits(EGX)) return;
    std::vector<int32_t> first = elements_on_curve(C1), second = elements_on_curve(C2);
    sort_by_key(first);
    sort_by_key(second);
    if (first.size() != second.size()) {
        // Pipes that do not face one another one to one: nothing is coupled, and the line says it.
        core::report_fault(fio::fmt("(' Number of elements on curves',2I3)", int32_t(first.size()),
                                    int32_t(second.size())) +
                           ": the pipes do not face one another; nothing is made");
        return;
    }
    const int32_t n = int32_t(first.size());
    if (!room_for(0, n, 4 * n)) return;
    for (int32_t i = 0; i < n; ++i) append_coupling(first[size_t(i)], second[size_t(i)], EGX, RCX);
}

void XYELE(int32_t E, float& V) {
    const int32_t p = node_of(E, 1), q = node_of(E, 2);
    const auto x = [](int32_t n) { return valid_node(n) ? XND(n) : 0.0f; };
    const auto y = [](int32_t n) { return valid_node(n) ? YND(n) : 0.0f; };
    if (std::fabs(x(q) - x(p)) >= std::fabs(y(q) - y(p)))
        V = std::min(x(p), x(q));
    else
        V = std::min(y(p), y(q));
}

} // namespace korvid::executor
