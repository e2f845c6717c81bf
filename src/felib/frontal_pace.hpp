// The flush of a window on the front: each column takes its share of the window's
// eliminations, on the calling thread or shared with the crew, as the timed pace of the two
// ways chooses. The bits are the same either way.
#pragma once

#include "felib/frontal_crew.hpp"
#include "felib/frontal_kernels.hpp"

#include <cstdint>

namespace korvid::felib::detail {

// One column's share of a window's flush: the eliminations it takes, in their order (n of them,
// pivot rows pv and factors cf), after which its entries in the pivot rows of the window's
// eliminations from `first` on are cleared.
template <typename Real> struct ColumnWork {
    Real* col;
    int32_t slot; // where col lies in the front, 0 .. len - 1
    int32_t first;
    int32_t n;
    const Real* const* pv; // the window's pivot rows for a column that takes them all, else own
    const Real* own[kWindow];
    Real cf[kWindow];
};

// Does the work of a flush on its columns of len entries; wps holds the pivot slots of the
// window's nwin eliminations. Each column gets exactly the arithmetic of steps[n], whichever
// thread takes it, so that the bits do not depend on the number of threads; several threads
// share the columns where there is work enough to pay for them.
template <typename Real>
void update_columns(const ColumnWork<Real>* work, int32_t count, int32_t len, const int32_t* wps,
                    int32_t nwin);

// Flushes shared between threads since the program started.
int64_t shared_flushes();
// The columns a flush has from which it may be shared (0: as measured for the machines the
// solvers run on); tests lower it to share the flushes of small fronts.
int32_t shared_from();
void set_shared_from(int32_t columns);

} // namespace korvid::felib::detail
