// Test stand-ins for routines that other command families provide (the side curves of a
// surface, point merging, node compression, the mesh-program launcher). Weak, so that the real
// routines take their place wherever they are linked.
#include "executor/mobrex.hpp"
#include "executor/ncompres.hpp"
#include "executor/pmerge.hpp"
#include "executor/sfcrid.hpp"

#include "core/model_area.hpp"

#include <cmath>
#include <cstdlib>

namespace korvid::executor {

using namespace core;

namespace {

// The sign tells the direction: a curve stored from a to b gives c, one stored from b to a gives
// -c, and 0 means that none joins them. With a curve 4 from point 4 to point 1, asking for 1 to 4
// gives -4. The lowest matching number wins.
int32_t joining_curve(int32_t a, int32_t b) {
    for (int32_t c = 1; c <= NCR; ++c) {
        if (ICR(1, c) == a && ICR(2, c) == b) return c;
        if (ICR(1, c) == b && ICR(2, c) == a) return -c;
    }
    return 0;
}

bool uses_node(int32_t n) {
    for (int32_t e = 1; e <= NE; ++e)
        for (int32_t i = 1; i <= std::abs(MUE(e)); ++i)
            if (std::abs(IUE(LUE(e) + i)) == n) return true;
    return false;
}

} // namespace

__attribute__((weak)) void SFCRID(int32_t S, int32_t& C1, int32_t& C2, int32_t& C3, int32_t& C4) {
    C1 = C2 = C3 = C4 = 0;
    // A surface number out of range leaves all four sides at 0.
    if (S < 1 || S > NSF) return;
    const int32_t p1 = ISF(1, S), p2 = ISF(2, S), p3 = ISF(3, S), p4 = ISF(4, S);
    C1 = joining_curve(p1, p2);
    C2 = joining_curve(p2, p3);
    // With 4 or 8 points the corners are the first four. Other counts are treated as three-sided:
    // the third side closes back to p1 and C4 stays 0.
    if (NSFP(S) == 4 || NSFP(S) == 8) {
        C3 = joining_curve(p3, p4);
        C4 = joining_curve(p4, p1);
    } else {
        C3 = joining_curve(p3, p1);
    }
}

// Points only: the duplicate curves and surfaces are left alone here.
__attribute__((weak)) void PMERGE(float TOL) {
    for (int32_t i = 1; i <= NPT; ++i)
        for (int32_t j = i + 1; j <= NPT;) {
            // Each axis is compared on its own and strictly, so a TOL of 0 merges nothing, even
            // points that coincide.
            if (!(std::fabs(XPT(i) - XPT(j)) < TOL && std::fabs(YPT(i) - YPT(j)) < TOL &&
                  std::fabs(ZPT(i) - ZPT(j)) < TOL)) {
                ++j;
                continue;
            }
            // Point j is dropped and i, the lower number, survives. The later points slide down
            // one, so j is not advanced: its slot now holds a point not yet compared.
            NPT = NPT - 1;
            for (int32_t k = j; k <= NPT; ++k) {
                XPT(k) = XPT(k + 1), YPT(k) = YPT(k + 1), ZPT(k) = ZPT(k + 1);
                NDPT(k) = NDPT(k + 1);
            }
            // Curves follow the renumbering. If point 3 merges into point 1, a curve on points 3
            // and 5 becomes 1 and 4; an empty middle slot stays 0.
            for (int32_t c = 1; c <= NCR; ++c)
                for (int32_t k = 1; k <= 3; ++k)
                    ICR(k, c) = ICR(k, c) == j ? i : ICR(k, c) > j ? ICR(k, c) - 1 : ICR(k, c);
        }
}

__attribute__((weak)) void NCOMPRES() {
    for (int32_t n = 1; n <= ND;) {
        if (uses_node(n)) {
            ++n;
            continue;
        }
        // As in PMERGE, n stays put after a removal because the next node has moved into its slot.
        // With no elements, ND goes down to 0.
        ND = ND - 1;
        for (int32_t k = n; k <= ND; ++k)
            XND(k) = XND(k + 1), YND(k) = YND(k + 1), ZND(k) = ZND(k + 1);
        for (int32_t e = 1; e <= NE; ++e)
            for (int32_t i = 1; i <= std::abs(MUE(e)); ++i)
                if (std::abs(IUE(LUE(e) + i)) > n) IUE(LUE(e) + i) = std::abs(IUE(LUE(e) + i)) - 1;
    }
}

__attribute__((weak)) void MOBREX() {}

} // namespace korvid::executor
