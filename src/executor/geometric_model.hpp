// The geometric model: points, curves, surfaces, volumes and contours of the model data area
// under the names the geometry commands use, and the lookups every geometry user shares.
#pragma once

#include "executor/checked_items.hpp"

#include "core/model_area.hpp"
#include "core/model_words_curgrp.hpp"
#include "core/model_words_ralg.hpp"
#include "core/model_words_step_counts.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::executor {

using core::Arr1;
using core::Arr2;
using core::Scalar;
using core::view_in_map;
using core::within_one_region;

// Curves: point slots (1 start, 2 end, 3 middle), point count 2 or 3, nodes along the curve
// when meshed (0 = not set) and their grading (0.0 = not set, used as 1.0).
inline constexpr decltype(core::ICR) IPCR{};
inline constexpr decltype(core::NCRP) KCR{};
inline constexpr decltype(core::NCRDIV) NDIVCR{};
inline constexpr decltype(core::CRGRAD) GRADCR{};
// Surfaces: corners first, then the middles of the edges; point count 3, 4, 6 or 8.
inline constexpr decltype(core::ISF) IPSF{};
inline constexpr decltype(core::NSFP) KSF{};
// Volumes: point slots and point count 8 or 20.
inline constexpr decltype(core::IVL) IPVL{};
inline constexpr decltype(core::NVLP) KVL{};
// Contours: curve numbers in order and their count.
using core::ICRCT;
inline constexpr decltype(core::NCONTC) NCRCT{};
inline constexpr decltype(core::NCONT) NCT{};

using core::ProposedKind; // element kind last named by EGROUP, RCONST or MPROP
using core::words::IEGACT;
using core::words::IMPACT;
using core::words::INTEGRAL;
using core::words::IRCACT;
using core::words::NUMCR;
using core::words::NUMSF;
using core::words::NUMVL;
using core::words::TOL;
using core::words::ZPTDEF;

// Point positions of the six faces of an 8-point and of a 20-point volume.
extern const int32_t kVolumeFaces8[6][4];
extern const int32_t kVolumeFaces20[6][8];

// True when curve C joins A and B in either direction.
bool P2ONC(int32_t A, int32_t B, int32_t C);

// C := the lowest curve joining A and B: +c when it starts at A, -c when it starts at B; 0.
void P2ONCS(int32_t A, int32_t B, int32_t& C);

// When curves C1 and C2 share an end point: P := it, P1, P2 := the other ends; otherwise P := 0
// and P1, P2 stay. Pairs are tried start-start, start-end, end-start, end-end.
void INTC2(int32_t C1, int32_t C2, int32_t& P, int32_t& P1, int32_t& P2);

// Signed curves along the edges of surface S (C4 = 0 for a triangle); all 0 when S is not
// 1..NSF.
void SFCRID(int32_t S, int32_t& C1, int32_t& C2, int32_t& C3, int32_t& C4);

// Coordinates of node J of curve C meshed with max(3, NDIVCR) nodes graded by GRADCR. J beyond
// the nodes is taken as the nearest end; a curve outside the table gives the origin.
void FNCR(int32_t C, int32_t J, float& X, float& Y, float& Z);

// Node count that FNCR divides curve C into.
int32_t curve_node_count(int32_t C);

// Item values of the current command line by parameter number; 0 beyond the 46 items, so a
// command that reads further (MPROP, CTR) never reads past them.
namespace geometry {
inline int32_t item_int(int32_t k) { return item_whole(k); }
inline float item_real(int32_t k) { return item_value(k); }
// A point number from an item: at most NPT, then at least 1.
int32_t clamped_point(int32_t k);
// " MAX.<what>=" and the capacity, said as a fault: a command that would overrun a table.
void capacity_reached(const char* what, int32_t capacity);

// Whether item k, of value n, names one of the `count` entities (`what`: "curve") the model
// has; when not, it is said and counted (instead: what the command does then, if anything).
bool names_one_of(int32_t k, int32_t n, int32_t count, std::string_view what,
                  std::string_view instead = {});
// Whether item k, of value n, lies in first..last, the numbers of `what` ("E-group").
// Whether items k and k + 1 name a range first..last of the `count` entities; a number that
// names none, or a last before the first, is said (with `instead`).
bool names_range(int32_t k, int32_t count, std::string_view what, std::string_view instead);
bool names_in_range(int32_t k, int32_t n, int32_t first, int32_t last, std::string_view what,
                    std::string_view instead = {});
// A point number from an item as clamped_point takes it; a number that names no point is said.
int32_t named_point(int32_t k);
} // namespace geometry

} // namespace korvid::executor
