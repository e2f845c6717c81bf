// Deletion and renumbering of model entities, duplicate removal, point merging and the range
// deletion commands.
#include "executor/renumbering.hpp"

#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"

#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/command_faults.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using geometry::item_int;

namespace {

int32_t elements() { return std::clamp<int32_t>(NE, 0, kMaxElements); }
int32_t curves() { return std::clamp<int32_t>(NCR, 0, kMaxCurves); }
int32_t surfaces() { return std::clamp<int32_t>(NSF, 0, kMaxSurfaces); }
int32_t volumes() { return std::clamp<int32_t>(NVL, 0, kMaxVolumes); }
int32_t curve_points(int32_t c) { return std::clamp<int32_t>(KCR(c), 0, 3); }
int32_t surface_points(int32_t s) { return std::clamp<int32_t>(KSF(s), 0, 8); }
int32_t volume_points(int32_t v) { return std::clamp<int32_t>(KVL(v), 0, 20); }

// Moves count words of the area from word `from` to word `to` (ranges may overlap).
void move_words(int32_t to, int32_t from, int32_t count) {
    if (count > 0)
        std::memmove(area_words() + to, area_words() + from, sizeof(Word) * size_t(count));
}

// Nodes to..to+count-1 take the coordinates, DOF codes and values of nodes from..: the
// node-indexed data of the mesh follows its renumbering.
void move_nodes_down(int32_t to, int32_t from, int32_t count) {
    move_words(XND.word(to), XND.word(from), count);
    move_words(YND.word(to), YND.word(from), count);
    move_words(ZND.word(to), ZND.word(from), count);
    for (int32_t k = 1; k <= kDofSlots; ++k) {
        const int32_t l = LPU(k);
        if (l < 0 || l > kValueSetWords - kMaxNodes) continue;
        move_words(IPU.word(l + to), IPU.word(l + from), count);
        move_words(V1.word(l + to), V1.word(l + from), count);
        move_words(V2.word(l + to), V2.word(l + from), count);
        move_words(V3.word(l + to), V3.word(l + from), count);
        move_words(V4.word(l + to), V4.word(l + from), count);
    }
}

// Connectivity positions of element e that lie inside the list.
int32_t first_entry(int32_t e) { return LUE(e) + 1; }
int32_t last_entry(int32_t e) {
    return std::min<int64_t>(int64_t(LUE(e)) + std::abs(int64_t(MUE(e))), kMaxConnectivity);
}

void VLDEL(int32_t V) {
    const int32_t nvl = NVL;
    if (V < 1 || V > nvl || nvl > kMaxVolumes) return;
    for (int32_t i = V; i < nvl; ++i) {
        KVL(i) = KVL(i + 1);
        for (int32_t k = 1; k <= 20; ++k) IPVL(k, i) = IPVL(k, i + 1);
    }
    NVL = nvl - 1;
}

// Renumbers the point slots of every curve, surface and volume after point `gone` left:
// slots above it go down by one, a slot equal to it becomes `into`, or deletes the entity when
// `into` is 0.
void renumber_point_references(int32_t gone, int32_t into) {
    // Returns true when the entity is deleted.
    auto renumber = [&](auto slot, int32_t count) {
        for (int32_t k = 1; k <= count; ++k) {
            int32_t& p = slot(k);
            if (p > gone) {
                p = p - 1;
            } else if (p == gone) {
                if (into == 0) return true;
                p = into;
            }
        }
        return false;
    };
    for (int32_t c = 1; c <= curves();)
        if (renumber([c](int32_t k) -> int32_t& { return IPCR(k, c); }, curve_points(c)))
            CRDEL(c);
        else
            ++c;
    for (int32_t s = 1; s <= surfaces();)
        if (renumber([s](int32_t k) -> int32_t& { return IPSF(k, s); }, surface_points(s)))
            SFDEL(s);
        else
            ++s;
    for (int32_t v = 1; v <= volumes();)
        if (renumber([v](int32_t k) -> int32_t& { return IPVL(k, v); }, volume_points(v)))
            VLDEL(v);
        else
            ++v;
}

// Point j leaves the table: the points above it move down.
void remove_point(int32_t j) {
    const int32_t npt = NPT;
    NPT = npt - 1;
    const int32_t count = npt - j;
    move_words(XPT.word(j), XPT.word(j + 1), count);
    move_words(YPT.word(j), YPT.word(j + 1), count);
    move_words(ZPT.word(j), ZPT.word(j + 1), count);
    move_words(NDPT.word(j), NDPT.word(j + 1), count);
}

bool same_curve(int32_t i, int32_t j) {
    if (KCR(i) != KCR(j) || IPCR(3, i) != IPCR(3, j)) return false;
    const int32_t si = IPCR(1, i), ei = IPCR(2, i), sj = IPCR(1, j), ej = IPCR(2, j);
    return (si == sj && ei == ej) || (si == ej && ei == sj);
}

bool surface_within(int32_t i, int32_t j) {
    if (KSF(i) != KSF(j)) return false;
    const int32_t nj = surface_points(j);
    for (int32_t k = 1; k <= surface_points(i); ++k) {
        bool found = false;
        for (int32_t m = 1; m <= nj && !found; ++m) found = IPSF(m, j) == IPSF(k, i);
        if (!found) return false;
    }
    return true;
}

// NDEL, EDEL, CRDEL, SFDEL, PTDEL: items first and last; the routine runs once per number, each
// time on `first`, since every call moves the higher numbers down. A range that is not one of
// the model's deletes nothing, and says which item names nothing.
void delete_range(int32_t count, int32_t capacity, std::string_view what,
                  void (*routine)(int32_t)) {
    if (!geometry::names_range(1, std::clamp(count, 0, capacity), what, "nothing is deleted"))
        return;
    const int32_t first = item_int(1), last = item_int(2);
    for (int32_t k = first; k <= last; ++k) routine(first);
}

} // namespace

void EDEL(int32_t E) {
    const int32_t ne = NE;
    if (E < 1 || E > ne || ne > kMaxElements) return;
    NE = ne - 1;
    // The end pointer LUE(NE + 1) moves down with the rest.
    const int32_t count = ne - E;
    move_words(LUE.word(E), LUE.word(E + 1), count + 1);
    move_words(MUE.word(E), MUE.word(E + 1), count);
    move_words(MUX.word(E), MUX.word(E + 1), count);
    move_words(IEGE.word(E), IEGE.word(E + 1), count);
    move_words(IRCE.word(E), IRCE.word(E + 1), count);
    move_words(IMPE.word(E), IMPE.word(E + 1), count);
    for (int32_t c = 1; c <= kEparColumns; ++c)
        move_words(EPAR.word(E, c), EPAR.word(E + 1, c), count);
}

void NDDEL(int32_t N) {
    const int32_t nd = ND;
    if (N < 1 || N > nd || nd > kMaxNodes) return;
    ND = nd - 1;
    move_nodes_down(N, N + 1, nd - N);
    for (int32_t e = 1; e <= elements();) {
        bool deleted = false;
        for (int32_t i = std::max(first_entry(e), 1); i <= last_entry(e); ++i) {
            const int32_t n = std::abs(IUE(i));
            if (n > N) {
                IUE(i) = n - 1;
            } else if (n == N) {
                EDEL(e);
                deleted = true;
                break;
            }
        }
        if (!deleted) ++e;
    }
}

// Equivalent to NDDEL of each unused node from the lowest up, in one pass: no element uses
// those nodes, so none is deleted, and each entry drops by the number of unused nodes below it.
void NCOMPRES() {
    const int32_t nd = ND;
    if (nd < 1 || nd > kMaxNodes) return;
    std::vector<char> used(size_t(nd) + 1, 0);
    const int32_t ne = elements();
    for (int32_t e = 1; e <= ne; ++e)
        for (int32_t i = std::max(first_entry(e), 1); i <= last_entry(e); ++i) {
            const int32_t n = std::abs(IUE(i));
            if (n >= 1 && n <= nd) used[size_t(n)] = 1;
        }
    std::vector<int32_t> renumbered(size_t(nd) + 1, 0);
    int32_t kept = 0;
    for (int32_t n = 1; n <= nd; ++n) {
        if (!used[size_t(n)]) continue;
        renumbered[size_t(n)] = ++kept;
        if (kept != n) move_nodes_down(kept, n, 1);
    }
    if (kept == nd) return;
    ND = kept;
    for (int32_t e = 1; e <= ne; ++e)
        for (int32_t i = std::max(first_entry(e), 1); i <= last_entry(e); ++i) {
            const int32_t n = std::abs(IUE(i));
            if (n >= 1 && n <= nd && renumbered[size_t(n)] != n) IUE(i) = renumbered[size_t(n)];
        }
}

void CRDEL(int32_t C) {
    const int32_t ncr = NCR;
    if (C < 1 || C > ncr || ncr > kMaxCurves) return;
    const int32_t kind = KCR(C), s = IPCR(1, C), e = IPCR(2, C), m = IPCR(3, C);
    for (int32_t i = C; i < ncr; ++i) {
        KCR(i) = KCR(i + 1);
        NDIVCR(i) = NDIVCR(i + 1);
        GRADCR(i) = GRADCR(i + 1);
        IPCR(3, i) = 0;
        for (int32_t k = 1; k <= curve_points(i + 1); ++k) IPCR(k, i) = IPCR(k, i + 1);
    }
    int32_t same = 0;
    for (int32_t c = 1; c < C && same == 0; ++c)
        if (KCR(c) == kind && IPCR(1, c) == s && IPCR(2, c) == e && IPCR(3, c) == m) same = c;
    const int32_t nct = std::clamp<int32_t>(NCT, 0, kMaxContours);
    for (int32_t t = 1; t <= nct; ++t)
        for (int32_t j = 1; j <= std::clamp<int32_t>(NCRCT(t), 0, 50); ++j) {
            const int32_t x = ICRCT(j, t);
            if (x > C)
                ICRCT(j, t) = x - 1;
            else if (x == C && same != 0)
                ICRCT(j, t) = same;
        }
    NCR = ncr - 1;
}

void SFDEL(int32_t S) {
    const int32_t nsf = NSF;
    if (S < 1 || S > nsf || nsf > kMaxSurfaces) return;
    for (int32_t i = S; i < nsf; ++i) {
        KSF(i) = KSF(i + 1);
        for (int32_t k = 5; k <= 8; ++k) IPSF(k, i) = 0;
        for (int32_t k = 1; k <= surface_points(i + 1); ++k) IPSF(k, i) = IPSF(k, i + 1);
    }
    NSF = nsf - 1;
}

void PTDEL(int32_t P) {
    const int32_t npt = NPT;
    if (P < 1 || P > npt || npt > kMaxPoints) return;
    remove_point(P);
    renumber_point_references(P, 0);
}

void CRCOMP() {
    for (int32_t i = 1; i < curves(); ++i)
        for (int32_t j = i + 1; j <= curves();) {
            if (!same_curve(i, j)) {
                ++j;
                continue;
            }
            if (NDIVCR(j) > 0) {
                NDIVCR(i) = NDIVCR(j);
                GRADCR(i) = GRADCR(j);
            }
            CRDEL(j);
        }
}

void SFCOMP() {
    for (int32_t i = 1; i < surfaces(); ++i)
        for (int32_t j = i + 1; j <= surfaces();)
            if (surface_within(i, j))
                SFDEL(j);
            else
                ++j;
}

void PMERGE(float tol) {
    if (NPT > kMaxPoints) return;
    for (int32_t i = 1; i < NPT; ++i)
        for (int32_t j = i + 1; j <= NPT;) {
            if (!(std::fabs(ZPT(i) - ZPT(j)) < tol && std::fabs(XPT(i) - XPT(j)) < tol &&
                  std::fabs(YPT(i) - YPT(j)) < tol)) {
                ++j;
                continue;
            }
            remove_point(j);
            renumber_point_references(j, i);
        }
    CRCOMP();
    SFCOMP();
}

void SORTNUM(int32_t N, const char* NAMES, int32_t* IDX) {
    for (int32_t i = 1; i <= N; ++i) IDX[i - 1] = i;
    auto name = [NAMES](int32_t k) { return std::string_view(NAMES + 8 * (k - 1), 8); };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t i = 1; i < N; ++i)
            if (name(IDX[i - 1]) > name(IDX[i])) {
                std::swap(IDX[i - 1], IDX[i]);
                swapped = true;
            }
    }
}

void register_renumbering_bodies() {
    set_body(Body::NDEL,
             [](std::string_view, int32_t) { delete_range(ND, kMaxNodes, "node", NDDEL); });
    set_body(Body::EDEL,
             [](std::string_view, int32_t) { delete_range(NE, kMaxElements, "element", EDEL); });
    set_body(Body::CRDEL,
             [](std::string_view, int32_t) { delete_range(NCR, kMaxCurves, "curve", CRDEL); });
    set_body(Body::SFDEL,
             [](std::string_view, int32_t) { delete_range(NSF, kMaxSurfaces, "surface", SFDEL); });
    set_body(Body::PTDEL,
             [](std::string_view, int32_t) { delete_range(NPT, kMaxPoints, "point", PTDEL); });
}

} // namespace korvid::executor
