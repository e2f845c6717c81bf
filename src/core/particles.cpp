// Particles: creation at geometry points, deletion, and the point-in-particle lookup of the
// particle solver's flow elements.
#include "core/particles.hpp"

#include "core/command_faults.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/messages.hpp"

#include <cstdlib>
#include <string>

namespace korvid::core {

namespace {

bool refuse(const char* text) {
    report_fault(text);
    return false;
}

// The true limits: particle nodes and elements share the mesh's capacities and connectivity.
bool particles_fit(int64_t count) {
    const int64_t ne = NE, npe = NPARTE, nd = ND, npn = NPARTN;
    if (ne < 0 || npe < 0 || nd < 0 || npn < 0) return refuse(" ERROR: particle counts damaged");
    if (ne + npe + count > kMaxElements) return refuse(" ERROR: particles exceed MAX.ELEM=40000");
    if (nd + npn + count > kMaxNodes) return refuse(" ERROR: particles exceed MAX.NODE=40000");
    const int64_t used = LUE(int32_t(ne + npe + 1));
    if (used < 0 || used + count > kMaxConnectivity)
        return refuse(" ERROR: particles exceed MAX.IUE=160000");
    return true;
}

// Properties of MP group m into the outputs.
void material(int32_t m, float& visc, float& dens, float& cp, float& kx, float& kappa) {
    visc = MPTAB(m, kMpVISC);
    dens = MPTAB(m, kMpDENS);
    cp = MPTAB(m, kMpCP);
    kx = MPTAB(m, kMpKX);
    kappa = MPTAB(m, kMpKAPPA);
}

// First particle of the given kind whose disc or sphere holds the point; 0 when none does.
int32_t containing_particle(int32_t kind, float xp, float yp, float zp, bool space) {
    int32_t npe = NPARTE;
    if (npe > kMaxElements - NE) npe = kMaxElements - NE;
    for (int32_t k = 1; k <= npe; ++k) {
        const int32_t e = NE + k;
        if (EGTAB(egroup_of(e), kEgEname) != kind) continue;
        const int32_t n = std::abs(iue_at(LUE(e) + 1));
        if (n < 1 || n > kMaxNodes) continue;
        const float r = RCTAB(rcgroup_of(e), kRcDD) / 2.0f;
        const float dx = xp - XND(n), dy = yp - YND(n);
        float d2 = dx * dx + dy * dy;
        if (space) {
            const float dz = zp - ZND(n);
            d2 = d2 + dz * dz;
        }
        if (d2 <= r * r) return e;
    }
    return 0;
}

} // namespace

void PARGEN1(int32_t p1, int32_t p2, int32_t pstep) {
    if (p1 <= 0 || p2 < p1) return;
    if (pstep <= 0) {
        refuse(" ERROR: step of points <1, no particle created");
        return;
    }
    const int64_t count = (int64_t(p2) - p1 + pstep) / pstep;
    if (count <= 0) return;
    if (p1 + (count - 1) * pstep > kMaxPoints) {
        refuse(" ERROR: point number >300 (MAX.POINT), no particle created");
        return;
    }
    if (!particles_fit(count)) return;
    for (int32_t p = p1, c = 0; c < count; ++c, p += pstep) {
        NPARTN = NPARTN + 1;
        const int32_t n = ND + NPARTN;
        XND(n) = XPT(p);
        YND(n) = YPT(p);
        ZND(n) = ZPT(p);
        NPARTE = NPARTE + 1;
        const int32_t e = NE + NPARTE;
        LUE(e + 1) = LUE(e) + 1;
        MUE(e) = 1;
        MUX(e) = 0;
        IUE(LUE(e) + 1) = n;
        IEGE(e) = CURGRP(1);
        IRCE(e) = CURGRP(3);
        IMPE(e) = CURGRP(2);
    }
}

void PARDEL(int32_t k) {
    const int32_t npe = NPARTE;
    if (k <= 0 || k > npe || NE + npe > kMaxElements) return;
    const int32_t gone = NE + k, last = NE + npe;
    // Close the gap in the connectivity: the entries of the later particles move down.
    const int32_t width = std::abs(MUE(gone));
    for (int32_t i = LUE(gone + 1) + 1; i <= LUE(last + 1); ++i)
        if (IUE.in_range(i) && IUE.in_range(i - width)) IUE(i - width) = IUE(i);
    NPARTE = npe - 1;
    for (int32_t e = gone; e <= last - 1; ++e) {
        MUE(e) = MUE(e + 1);
        MUX(e) = MUX(e + 1);
        IEGE(e) = IEGE(e + 1);
        IRCE(e) = IRCE(e + 1);
        IMPE(e) = IMPE(e + 1);
        for (int32_t c = 1; c <= EPAR.cols; ++c) EPAR(e, c) = EPAR(e + 1, c);
        // This also brings the pointer after the new last particle up to date.
        LUE(e + 1) = LUE(e) + std::abs(MUE(e));
    }
}

void PARTMOD2(float xp, float yp, float& visc, float& dens, float& cp, float& kx, float& kappa) {
    if (const int32_t e = containing_particle(kCYLINDER, xp, yp, 0.0f, false))
        material(mpgroup_of(e), visc, dens, cp, kx, kappa);
}

void PARTMOD3(float xp, float yp, float zp, float& visc, float& dens, float& cp, float& kx,
              float& kappa) {
    if (const int32_t e = containing_particle(kSPHERE, xp, yp, zp, true))
        material(mpgroup_of(e), visc, dens, cp, kx, kappa);
}

} // namespace korvid::core
