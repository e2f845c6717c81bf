// Model words the tool programs read by name beyond the model area's own views.
#pragma once
#include "core/model_area.hpp"
#include "core/model_words_curgrp.hpp"
#include "core/model_words_ralg.hpp"
#include "core/model_words_user_scalars.hpp"

namespace korvid::tools {

// Distance below which two boundary points of the mesh programs count as one.
using core::words::TOL;
// Box size as a fraction of the smallest element extent.
using core::words::BOXRATIO;
// The seven phase powers of a step (POWERE, POWERF, ...).
using core::words::POWER;
// User variable I: the detector programs put the detector number in it.
using core::words::I;
// Groups given to new elements by the mesh programs.
using core::words::IEGACT;
using core::words::IMPACT;
using core::words::IRCACT;

// The box grid: lower bound, upper bound, box size and count per axis (a = 1 x, 2 y, 3 z).
inline float box_lo(int32_t a) { return core::getr(core::BOXGRID.word(4 * a - 3)); }
inline float box_hi(int32_t a) { return core::getr(core::BOXGRID.word(4 * a - 2)); }
inline float box_size(int32_t a) { return core::getr(core::BOXGRID.word(4 * a - 1)); }
inline int32_t box_count(int32_t a) { return core::BOXGRID(4 * a); }
inline void set_box_axis(int32_t a, float lo, float hi, float size, int32_t count) {
    core::setr(core::BOXGRID.word(4 * a - 3), lo);
    core::setr(core::BOXGRID.word(4 * a - 2), hi);
    core::setr(core::BOXGRID.word(4 * a - 1), size);
    core::BOXGRID(4 * a) = count;
}

} // namespace korvid::tools
