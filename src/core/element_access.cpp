// Element accessors and operations on the DOF value sets of the current DOF list.
#include "core/element_access.hpp"

#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"

#include <cmath>
#include <cstdlib>

namespace korvid::core {

namespace {

bool mesh_element(int32_t ie) { return ie >= 1 && ie <= NE && ie <= kMaxElements; }

// Calls f(j, n) for the element's nodes j = 1.. with a usable node number n.
template <typename F> void for_element_nodes(int32_t ie, F f) {
    int32_t count = std::abs(MUE(ie));
    if (count > kMaxNodesPerElement) count = kMaxNodesPerElement;
    const int32_t lue = LUE(ie);
    for (int32_t j = 1; j <= count; ++j) {
        const int32_t n = std::abs(iue_at(lue + j));
        if (n >= 1 && n <= kMaxNodes) f(j, n);
    }
}

void epar_out(int32_t ie, int32_t kind, int32_t name, float& out) {
    if (kind < 1 || kind > kElementKinds || name < 1 || name > kEparNames) return;
    const int32_t c = KNEP(kind, name);
    if (c >= 1 && c <= EPAR.cols) out = EPAR(ie, c);
}

bool value_set_number(int32_t s) { return s >= 1 && s <= 4; }

// Calls f(k) for each kind of the current DOF list that is active.
template <typename F> void for_listed_kinds(F f) {
    int32_t count = NJPHASE;
    if (count > kMaxActiveDof) count = kMaxActiveDof;
    for (int32_t s = 1; s <= count; ++s) {
        const int32_t k = JPHASE(s);
        if (k >= 1 && k <= kDofSlots && LPU(k) >= 0) f(k);
    }
}

int32_t node_count() { return ND < kMaxNodes ? int32_t(ND) : kMaxNodes; }

int32_t g_copyrel_count[kDofSlots + 1]; // per DOF kind, kept between COPYREL calls

} // namespace

void GETXYZ(int32_t ie, float* xe, float* ye, float* ze) {
    if (!mesh_element(ie)) return;
    for_element_nodes(ie, [&](int32_t j, int32_t n) {
        xe[j - 1] = XND(n);
        ye[j - 1] = YND(n);
        ze[j - 1] = ZND(n);
    });
}

void GETDOF(int32_t ie, int32_t kdof, float* val) {
    if (!mesh_element(ie)) return;
    for_element_nodes(ie, [&](int32_t j, int32_t n) {
        if (const int32_t i = dof_index(kdof, n)) val[j - 1] = V3(i);
    });
}

void GETEPAR(int32_t ie, ElementParams& p) {
    if (!mesh_element(ie)) return;
    const int32_t g = egroup_of(ie), r = rcgroup_of(ie), m = mpgroup_of(ie);
    p.trans = EGTAB(g, kEgTrans);
    p.gauss = EGTAB(g, kEgGauss);
    p.type = EGTAB(g, kEgType);
    p.hh = RCTAB(r, kRcHH);
    p.dd = RCTAB(r, kRcDD);
    p.kx = MPTAB(m, kMpKX);
    p.cp = MPTAB(m, kMpCP);
    p.dens = MPTAB(m, kMpDENS);
    p.kappa = MPTAB(m, kMpKAPPA);
    p.visc = MPTAB(m, kMpVISC);
    const int32_t kind = EGTAB(g, kEgEname);
    epar_out(ie, kind, kERE, p.reynolds);
    epar_out(ie, kind, kEQ, p.qflow);
    epar_out(ie, kind, kEVX, p.vx);
    epar_out(ie, kind, kEVY, p.vy);
}

void COPY(int32_t from, int32_t to) {
    if (!value_set_number(from) || !value_set_number(to)) return;
    const int32_t nd = node_count();
    for (int32_t n = 1; n <= nd; ++n)
        for_listed_kinds([&](int32_t k) {
            if (const int32_t i = dof_index(k, n)) value_set(to, i) = value_set(from, i);
        });
}

void COPYREL(int32_t newset, int32_t oldset) {
    if (!value_set_number(newset) || !value_set_number(oldset)) return;
    for_listed_kinds([](int32_t k) {
        DEV(k) = 0.0f;
        MEAN(k) = 0.0f;
        g_copyrel_count[k] = 0;
    });
    const float r = RELFAKT;
    const int32_t nd = node_count();
    for (int32_t n = 1; n <= nd; ++n)
        for_listed_kinds([&](int32_t k) {
            const int32_t i = dof_index(k, n);
            if (!i) return;
            const float a = value_set(oldset, i), b = value_set(newset, i);
            DEV(k) = DEV(k) + std::fabs(a - b);
            MEAN(k) = MEAN(k) + std::fabs(b);
            ++g_copyrel_count[k];
            value_set(oldset, i) = (1.0f - r) * a + r * b;
        });
    for_listed_kinds([](int32_t k) {
        if (g_copyrel_count[k] > 0 && MEAN(k) > 0.0f) {
            DEV(k) = DEV(k) / MEAN(k);
            MEAN(k) = MEAN(k) / float(g_copyrel_count[k]);
        }
    });
}

} // namespace korvid::core
