// Views of the observation matrix and its comparison table, and column access for the
// response operations.
#pragma once
#include "core/model_area.hpp"
#include "core/model_words_column_comparison.hpp"
#include "core/model_words_comparison_rows.hpp"
#include "core/model_words_user_scalars.hpp"

#include <algorithm>
#include <cstdint>

namespace korvid::rtd {

// The comparison table: criterion, last deviation, pair count, per pair (model, data, weight)
// column, then the first and last compared row.
using core::words::ICOMP;
using core::words::IROW1;
using core::words::IROW2;
using core::words::KCOMP;
using core::words::NCOMP;
using core::words::SCOMP;

// The row index of expressions, dictionary variable I.
using core::words::I;

inline constexpr int32_t kMopRows = core::kMaxObsRows;
inline constexpr int32_t kMopColumns = 10;

// The row count, kept within the matrix whatever the model file held.
inline int32_t mop_rows() { return std::clamp(core::NTC(), 0, kMopRows); }
// Row 1 of column c (1..10); the column's rows follow contiguously.
inline float* mop_column(int32_t c) { return &core::MOP(1, c); }
inline bool valid_column(int32_t c) { return c >= 1 && c <= kMopColumns; }

} // namespace korvid::rtd
