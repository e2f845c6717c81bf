// Surface and volume commands and the routines behind them. They draw through PLOTSF and
// PLOTVL requests (entity, colour).
#include "executor/surface_volume_commands.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/renumbering.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::kListingUnit;
using geometry::capacity_reached;
using geometry::item_int;
using geometry::item_real;
using geometry::named_point;
using geometry::names_in_range;
using geometry::names_one_of;

namespace {

constexpr std::string_view kHint = "Try: TOL=TOL*100 and PMERGE";

bool existing_surface(int32_t s) { return s >= 1 && s <= std::min<int32_t>(NSF, kMaxSurfaces); }
bool volume_slot(int32_t v) { return v >= 1 && v <= kMaxVolumes; }
bool quadratic(int32_t c) { return KCR(c) == 3; }

// Appends point p shifted by f times (dx, dy, dz); the caller has made sure there is room.
int32_t append_shifted(int32_t p, float f, float dx, float dy, float dz) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (p >= 1 && p <= kMaxPoints) x = XPT(p), y = YPT(p), z = ZPT(p);
    const int32_t q = NPT + 1;
    NPT = q;
    XPT(q) = x + f * dx;
    YPT(q) = y + f * dy;
    ZPT(q) = z + f * dz;
    return q;
}

// Appends the midpoint of points a and b.
int32_t append_midpoint(int32_t a, int32_t b) {
    const bool ok = b >= 1 && b <= kMaxPoints && a >= 1 && a <= kMaxPoints;
    const float dx = ok ? XPT(b) - XPT(a) : 0.0f, dy = ok ? YPT(b) - YPT(a) : 0.0f,
                dz = ok ? ZPT(b) - ZPT(a) : 0.0f;
    return append_shifted(a, 0.5f, dx, dy, dz);
}

// False, after the capacity message, when `count` more points do not fit.
bool points_fit(int32_t count) {
    if (NPT + count <= kMaxPoints) return true;
    capacity_reached("POINT", kMaxPoints);
    return false;
}

// True when an existing surface of n points has all its points among pts: the face would be
// removed again as its duplicate.
bool face_exists(const int32_t* pts, int32_t n) {
    for (int32_t i = 1; i <= std::min<int32_t>(NSF, kMaxSurfaces); ++i) {
        if (KSF(i) != n) continue;
        bool all = true;
        for (int32_t k = 1; k <= n && all; ++k)
            all = std::find(pts, pts + n, IPSF(k, i)) != pts + n;
        if (all) return true;
    }
    return false;
}

// Surface S with these corners and the curves along its edges (edge k from corner k to the
// next): 4 points, or 8 with the curves' middles when all four curves are quadratic. A surface
// of 4 points has straight edges: a curved edge among straight ones is said to be lost.
void bounded_surface(int32_t S, const std::array<int32_t, 4>& corners,
                     const std::array<int32_t, 4>& edges) {
    KSF(S) = 4;
    for (int32_t k = 1; k <= 4; ++k) IPSF(k, S) = corners[size_t(k - 1)];
    if (!std::all_of(edges.begin(), edges.end(), quadratic)) {
        std::string curved;
        for (int32_t c : edges)
            if (quadratic(c)) curved += (curved.empty() ? "" : ", ") + std::to_string(c);
        if (!curved.empty())
            core::report_warning(" " + Keyword.trimmed() + ": surface " + std::to_string(S) +
                                 " has straight edges where curve " + curved +
                                 " is curved: a curved surface needs all four edges curved "
                                 "(3-point curves)");
        return;
    }
    KSF(S) = 8;
    for (int32_t k = 1; k <= 4; ++k) IPSF(k + 4, S) = IPCR(3, edges[size_t(k - 1)]);
}

// A surface that SF2CR cannot close: the hint after the listing line, what is missing said
// aloud, and the failure code.
void unable(int32_t code, int32_t& IERR, const std::string& missing) {
    message(kMsgInfo, kHint);
    core::report_fault(" " + Keyword.trimmed() + ": no surface: " + missing);
    IERR = code;
}

std::string point_text(int32_t p) { return "point " + std::to_string(p); }

void plot_volume(int32_t v, int32_t colour) {
    if (volume_slot(v) && v <= NVL) request_plot("PLOTVL", v, colour);
}

template <int32_t N> void surface_by_points(std::string_view, int32_t) {
    if (!names_in_range(1, item_int(1), 1, kMaxSurfaces, "surface", "nothing is made")) return;
    SFPT(N, item_int(1));
}

void sfcr(std::string_view, int32_t) {
    const int32_t s = item_int(1), c1 = item_int(2), c2 = item_int(3);
    const int32_t curves = std::min<int32_t>(NCR, kMaxCurves);
    const bool surface = names_in_range(1, s, 1, kMaxSurfaces, "surface", "nothing is made");
    const bool first = names_one_of(2, c1, curves, "curve", "nothing is made");
    const bool second = names_one_of(3, c2, curves, "curve", "nothing is made");
    if (!surface || !first || !second) return;
    int32_t ierr = 0;
    SF2CR(s, c1, c2, ierr);
    if (ierr != 0) return;
    NSF = std::max<int32_t>(NSF, s);
    request_plot("PLOTSF", s, 1);
}

void vl8pt(std::string_view, int32_t) {
    if (!names_in_range(1, item_int(1), 1, kMaxVolumes, "volume", "nothing is made")) return;
    VLPT(8, item_int(1));
}

void sfextr(std::string_view, int32_t) {
    const int32_t v = item_int(1);
    names_in_range(1, v, 1, kMaxVolumes, "volume", "nothing is made");
    names_one_of(2, item_int(2), std::min<int32_t>(NSF, kMaxSurfaces), "surface",
                 "nothing is made");
    SFEXTR(item_int(2), item_real(3), item_real(4), item_real(5), v);
    plot_volume(v, 2);
}

void vlsf(std::string_view, int32_t) {
    const int32_t v = item_int(1);
    const int32_t surfaces = std::min<int32_t>(NSF, kMaxSurfaces);
    names_in_range(1, v, 1, kMaxVolumes, "volume", "nothing is made");
    names_one_of(2, item_int(2), surfaces, "surface", "nothing is made");
    names_one_of(3, item_int(3), surfaces, "surface", "nothing is made");
    VLSF(item_int(2), item_int(3), v);
    plot_volume(v, 2);
}

} // namespace

void SFPT(int32_t N, int32_t S) {
    if (NCR > kMaxCurves - 4 || S < 1 || S > kMaxSurfaces) return;
    NSF = std::max<int32_t>(NSF, S);
    KSF(S) = N;
    if (N <= 4) {
        for (int32_t k = 1; k <= N; ++k) {
            const int32_t p = named_point(k + 1);
            IPSF(k, S) = p;
            const int32_t c = NCR + 1;
            NCR = c;
            KCR(c) = 2;
            IPCR(1, c) = p;
            IPCR(3, c) = 0;
            if (k > 1) IPCR(2, c - 1) = p;
        }
        IPCR(2, NCR) = IPSF(1, S);
    } else {
        const int32_t m = N / 2;
        for (int32_t k = 1; k <= N; ++k) IPSF(k, S) = named_point(k + 1);
        for (int32_t k = 1; k <= m; ++k) {
            const int32_t c = NCR + 1;
            NCR = c;
            KCR(c) = 3;
            IPCR(1, c) = IPSF(k, S);
            IPCR(3, c) = IPSF(k + m, S);
            IPCR(2, c) = IPSF(k == m ? 1 : k + 1, S);
        }
    }
    request_plot("PLOTSF", S, 1);
    CRCOMP();
}

void SF2CR(int32_t S, int32_t C1, int32_t C2, int32_t& IERR) {
    IERR = 0;
    const int32_t ncr = std::min<int32_t>(NCR, kMaxCurves);
    // Curves that do not exist have no ends to join.
    if (C1 < 1 || C1 > ncr || C2 < 1 || C2 > ncr || S < 1 || S > kMaxSurfaces) {
        IERR = -1;
        return;
    }
    int32_t p = 0, p1 = 0, p2 = 0;
    INTC2(C1, C2, p, p1, p2);
    if (p > 0) {
        int32_t q = 0, c3 = 0, c4 = 0;
        for (int32_t i = 1; i <= std::min<int32_t>(NPT, kMaxPoints) && q == 0; ++i) {
            if (i == p) continue;
            P2ONCS(p1, i, c3);
            if (c3 == 0) continue;
            P2ONCS(p2, i, c4);
            if (c4 != 0) q = i;
        }
        if (q == 0) {
            fio::write_fmt(kListingUnit,
                           "(' UNABLE TO CREATE SURFACE from two intersecting curves:',2I5)", C1,
                           C2);
            return unable(-3, IERR,
                          "curves " + std::to_string(C1) + " and " + std::to_string(C2) +
                              " meet at " + point_text(p) +
                              ", and no point is joined by curves to " + point_text(p1) +
                              " and to " + point_text(p2) +
                              ": the two sides that close the surface are missing");
        }
        c3 = std::abs(c3), c4 = std::abs(c4);
        bounded_surface(S, {p, p1, q, p2}, {C1, c3, c4, C2});
        fio::write_fmt(kListingUnit, "(' Surface',I3,' from intersecting CR',4I3)", S, C1, C2, c3,
                       c4);
        return;
    }
    // Two opposite sides: their starts are joined by a curve, or the start of one to the end of
    // the other.
    const int32_t q1 = IPCR(1, C1), r1 = IPCR(2, C1);
    int32_t q2 = IPCR(1, C2), r2 = IPCR(2, C2), c3 = 0, c4 = 0;
    P2ONCS(q1, q2, c3);
    if (c3 == 0) {
        q2 = IPCR(2, C2);
        r2 = IPCR(1, C2);
        P2ONCS(q1, q2, c3);
        if (c3 == 0) {
            fio::write_fmt(kListingUnit,
                           "(' UNABLE TO CREATE SURFACE from two parallel curves',2I5)", C1, C2);
            return unable(-1, IERR,
                          "curves " + std::to_string(C1) + " and " + std::to_string(C2) +
                              " share no end, and no curve joins " + point_text(q1) +
                              " (the start of curve " + std::to_string(C1) + ") to " +
                              point_text(IPCR(1, C2)) + " or " + point_text(IPCR(2, C2)) +
                              " (the ends of curve " + std::to_string(C2) + "): a side is missing");
        }
    }
    P2ONCS(r1, r2, c4);
    if (c4 == 0) {
        fio::write_fmt(kListingUnit, "(' UNABLE TO CREATE SURFACE',I5)", S);
        return unable(-2, IERR,
                      "no curve joins " + point_text(r1) + " (the end of curve " +
                          std::to_string(C1) + ") to " + point_text(r2) + " (of curve " +
                          std::to_string(C2) + "): a side is missing");
    }
    c3 = std::abs(c3), c4 = std::abs(c4);
    bounded_surface(S, {q1, r1, r2, q2}, {C1, c4, C2, c3});
    fio::write_fmt(kListingUnit, "(' Surface',I3,' from PARALEL CR',4I3)", S, C1, C2, c3, c4);
}

void VLPT(int32_t N, int32_t V) {
    if (!volume_slot(V)) return;
    NVL = std::max<int32_t>(NVL, V);
    KVL(V) = N;
    for (int32_t k = 1; k <= N; ++k) IPVL(k, V) = named_point(k + 1);
    request_plot("PLOTVL", V, 1);
}

void SFEXTR(int32_t S, float DX, float DY, float DZ, int32_t V) {
    if (!existing_surface(S) || !volume_slot(V)) return;
    const int32_t kind = KSF(S);
    if (!points_fit(kind == 4 ? 4 : kind == 8 ? 12 : 0)) return;
    NVL = std::max<int32_t>(NVL, V);
    if (kind == 4) {
        KVL(V) = 8;
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t p = IPSF(k, S);
            IPVL(k, V) = p;
            IPVL(k + 4, V) = append_shifted(p, 1.0f, DX, DY, DZ);
        }
    } else if (kind == 8) {
        KVL(V) = 20;
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t p = IPSF(k, S);
            IPVL(k, V) = p;
            IPVL(k + 4, V) = append_shifted(p, 1.0f, DX, DY, DZ);
            IPVL(k + 16, V) = append_shifted(p, 0.5f, DX, DY, DZ);
            const int32_t m = IPSF(k + 4, S);
            IPVL(k + 8, V) = m;
            IPVL(k + 12, V) = append_shifted(m, 1.0f, DX, DY, DZ);
        }
    }
    request_plot("PLOTVL", V, 1);
    GENSFVL(V);
}

void VLSF(int32_t S1, int32_t S2, int32_t V) {
    if (!existing_surface(S1) || !existing_surface(S2) || !volume_slot(V)) return;
    const int32_t k1 = KSF(S1), k2 = KSF(S2);
    if (k1 == 8 && k2 == 8 && !points_fit(4)) return;
    NVL = std::max<int32_t>(NVL, V);
    if (k1 == 4 && k2 == 4) {
        KVL(V) = 8;
        for (int32_t k = 1; k <= 4; ++k) {
            IPVL(k, V) = IPSF(k, S1);
            IPVL(k + 4, V) = IPSF(k, S2);
        }
    } else if (k1 == 8 && k2 == 8) {
        KVL(V) = 20;
        for (int32_t k = 1; k <= 4; ++k) {
            IPVL(k, V) = IPSF(k, S1);
            IPVL(k + 4, V) = IPSF(k, S2);
            IPVL(k + 8, V) = IPSF(k + 4, S1);
            IPVL(k + 12, V) = IPSF(k + 4, S2);
        }
        for (int32_t k = 1; k <= 4; ++k)
            IPVL(k + 16, V) = append_midpoint(IPSF(k, S1), IPSF(k, S2));
    } else {
        message(kMsgInfo, "Incompatible surfaces");
        return;
    }
    GENSFVL(V);
}

// A face equal to an existing surface is not appended: appending it and removing it again as a
// duplicate comes to the same, and a full surface table loses nothing to a face it already has.
void GENSFVL(int32_t V) {
    if (!volume_slot(V) || (KVL(V) != 8 && KVL(V) != 20)) return;
    const bool quadratic_faces = KVL(V) == 20;
    const int32_t n = quadratic_faces ? 8 : 4;
    bool reported = false;
    for (int32_t f = 0; f < 6; ++f) {
        int32_t pts[8];
        for (int32_t i = 0; i < n; ++i)
            pts[i] = IPVL(quadratic_faces ? kVolumeFaces20[f][i] : kVolumeFaces8[f][i], V);
        if (face_exists(pts, n)) continue;
        if (NSF >= kMaxSurfaces) {
            if (!reported) capacity_reached("SURFACE", kMaxSurfaces);
            reported = true;
            continue;
        }
        const int32_t s = NSF + 1;
        NSF = s;
        KSF(s) = n;
        for (int32_t k = 1; k <= 8; ++k) IPSF(k, s) = k <= n ? pts[k - 1] : 0;
    }
    SFCOMP();
}

void register_surface_volume_bodies() {
    set_body(Body::SF4PT, surface_by_points<4>);
    set_body(Body::SF8PT, surface_by_points<8>);
    set_body(Body::SF3PT, surface_by_points<3>);
    set_body(Body::SF6PT, surface_by_points<6>);
    set_body(Body::SFCR, sfcr);
    set_body(Body::VL8PT, vl8pt);
    set_body(Body::SFEXTR, sfextr);
    set_body(Body::VLSF, vlsf);
}

} // namespace korvid::executor
