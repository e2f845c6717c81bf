// Lookups of the geometric model: curves joining two points, shared ends, the edge curves of a
// surface and the node positions along a curve.
#include "executor/geometric_model.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "felib/graded_division.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;

const int32_t kVolumeFaces8[6][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                     {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
const int32_t kVolumeFaces20[6][8] = {{1, 2, 3, 4, 9, 10, 11, 12},  {5, 6, 7, 8, 13, 14, 15, 16},
                                      {1, 2, 6, 5, 9, 18, 13, 17},  {2, 3, 7, 6, 10, 19, 14, 18},
                                      {3, 4, 8, 7, 11, 20, 15, 19}, {4, 1, 5, 8, 12, 17, 16, 20}};

namespace {

bool curve_slot(int32_t c) { return c >= 1 && c <= kMaxCurves; }
int32_t curve_count() { return std::clamp<int32_t>(NCR, 0, kMaxCurves); }

} // namespace

bool P2ONC(int32_t A, int32_t B, int32_t C) {
    if (!curve_slot(C)) return false;
    const int32_t s = IPCR(1, C), e = IPCR(2, C);
    return (s == A && e == B) || (s == B && e == A);
}

void P2ONCS(int32_t A, int32_t B, int32_t& C) {
    C = 0;
    for (int32_t c = 1; c <= curve_count(); ++c) {
        if (!P2ONC(A, B, c)) continue;
        C = IPCR(1, c) == A ? c : -c;
        return;
    }
}

void INTC2(int32_t C1, int32_t C2, int32_t& P, int32_t& P1, int32_t& P2) {
    P = 0;
    if (!curve_slot(C1) || !curve_slot(C2)) return;
    const int32_t s1 = IPCR(1, C1), e1 = IPCR(2, C1), s2 = IPCR(1, C2), e2 = IPCR(2, C2);
    if (s1 == s2) {
        P = s1, P1 = e1, P2 = e2;
    } else if (s1 == e2) {
        P = s1, P1 = e1, P2 = s2;
    } else if (e1 == s2) {
        P = e1, P1 = s1, P2 = e2;
    } else if (e1 == e2) {
        P = e1, P1 = s1, P2 = s2;
    }
}

void SFCRID(int32_t S, int32_t& C1, int32_t& C2, int32_t& C3, int32_t& C4) {
    C1 = C2 = C3 = C4 = 0;
    if (S < 1 || S > std::min<int32_t>(NSF, kMaxSurfaces)) return;
    const int32_t p1 = IPSF(1, S), p2 = IPSF(2, S), p3 = IPSF(3, S), p4 = IPSF(4, S);
    P2ONCS(p1, p2, C1);
    P2ONCS(p2, p3, C2);
    if (KSF(S) == 4 || KSF(S) == 8) {
        P2ONCS(p3, p4, C3);
        P2ONCS(p4, p1, C4);
    } else {
        P2ONCS(p3, p1, C3);
    }
}

int32_t curve_node_count(int32_t C) { return curve_slot(C) ? std::max(3, NDIVCR(C)) : 3; }

void FNCR(int32_t C, int32_t J, float& X, float& Y, float& Z) {
    X = Y = Z = 0.0f;
    if (!curve_slot(C)) return;
    const int32_t n = curve_node_count(C);
    const float g = GRADCR(C) == 0.0f ? 1.0f : GRADCR(C);
    std::vector<float> t(size_t(n), 0.0f);
    felib::KVDDIV(-1.0f, 1.0f, t.data(), n - 1, g);
    const float s = t[size_t(std::clamp(J, 1, n) - 1)];
    float w[3];
    int32_t k = KCR(C);
    if (k == 3) {
        w[0] = s * (s - 1.0f) / 2.0f;
        w[1] = s * (s + 1.0f) / 2.0f;
        w[2] = 1.0f - s * s;
    } else if (k == 2) {
        w[0] = (1.0f - s) / 2.0f;
        w[1] = (1.0f + s) / 2.0f;
    } else {
        k = 0;
    }
    for (int32_t i = 1; i <= k; ++i) {
        const int32_t p = IPCR(i, C);
        if (p < 1 || p > kMaxPoints) continue;
        X = X + w[i - 1] * XPT(p);
        Y = Y + w[i - 1] * YPT(p);
        Z = Z + w[i - 1] * ZPT(p);
    }
}

namespace geometry {

int32_t clamped_point(int32_t k) { return std::max(1, std::min({item_int(k), NPT(), kMaxPoints})); }

void capacity_reached(const char* what, int32_t capacity) {
    // The model is full: the line did not make what it says.
    core::report_fault(fio::listed(std::string(" MAX.") + what + "=", capacity));
}

namespace {
std::string detail(std::string has, std::string_view instead) {
    if (!instead.empty()) has += ": " + std::string(instead);
    return has;
}
} // namespace

bool names_one_of(int32_t k, int32_t n, int32_t count, std::string_view what,
                  std::string_view instead) {
    if (n >= 1 && n <= count) return true;
    const std::string w(what);
    const std::string has = count <= 0   ? "the model has no " + w + "s"
                            : count == 1 ? "the model has " + w + " 1 only"
                                         : "the model has " + w + "s 1 to " + std::to_string(count);
    core::item_names_nothing(k, what, detail(has, instead));
    return false;
}

bool names_range(int32_t k, int32_t count, std::string_view what, std::string_view instead) {
    const int32_t first = item_int(k), last = item_int(k + 1);
    if (!names_one_of(k, first, count, what, instead) ||
        !names_one_of(k + 1, last, count, what, instead))
        return false;
    if (first <= last) return true;
    core::report_fault(" " + Keyword.trimmed() + ": item " + std::to_string(k + 1) + " (" +
                       std::to_string(last) + ") comes before item " + std::to_string(k) + " (" +
                       std::to_string(first) + "): " + std::string(instead));
    return false;
}

bool names_in_range(int32_t k, int32_t n, int32_t first, int32_t last, std::string_view what,
                    std::string_view instead) {
    if (n >= first && n <= last) return true;
    core::item_names_nothing(
        k, what,
        detail(std::string(what) + "s are " + std::to_string(first) + " to " + std::to_string(last),
               instead));
    return false;
}

int32_t named_point(int32_t k) {
    const int32_t p = clamped_point(k);
    if (p != item_int(k))
        names_one_of(k, item_int(k), std::min<int32_t>(NPT(), kMaxPoints), "point",
                     "point " + std::to_string(p) + " is taken");
    return p;
}

} // namespace geometry

} // namespace korvid::executor
