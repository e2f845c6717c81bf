// Heat exchangers between two curves: chains of 2-node pipe elements and the 4-node HEXC
// elements that couple facing pipe elements.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Pipes along the straight chords of curves C1 and C2 with N divisions each and a coupling
// element per station pair, appended station by station (pipe on C1, pipe on C2, coupling):
// 2(N + 1) nodes, 2N pipes of E-group EGP (its kind set to PIPE2D) with RC1/MP1 and RC2/MP2,
// N couplings of E-group EGX (kind set to HEXC) and RC-group RCX naming their two pipes.
// " Zero group number - quit element generation" when a group (RCX excepted) is below 1.
// N below 1, or an E-group above 8, generates nothing; so does a model without room for the
// whole arrangement (" MAX.NODE=", " MAX.ELEMENTS=" or " MAX.CONNECTIVITY=" on the console).
void FTMCR2(int32_t C1, int32_t C2, int32_t N, int32_t RC1, int32_t RC2, int32_t MP1, int32_t MP2,
            int32_t RCX, int32_t EGP, int32_t EGX);

// Couplings between the 2-node elements already lying on curves C1 and C2 (at most 100 per
// curve), paired in the order of their XYELE keys; " Number of elements on curves" with the
// two counts when they differ, " Zero group number - quit HEXC element generation" when EGX or
// RCX is below 1; nothing is generated then.
void FTMHEX(int32_t C1, int32_t C2, int32_t EGX, int32_t RCX);

// Position key of element E along a curve: the smaller X of its two nodes when it runs more
// along x than along y, else the smaller Y.
void XYELE(int32_t E, float& V);

} // namespace korvid::executor
