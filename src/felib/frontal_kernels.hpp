// Vector kernels of the frontal elimination, built for AVX-512, AVX2 and plain x86-64 and
// chosen once by what the processor supports. Every entry of the front an elimination changes
// takes one fused multiply-add (the product and the difference rounded once together), in the
// order of the eliminations; a right-hand side takes a rounded product and a rounded difference,
// as the substitutions that replay it do; every sum adds its terms one after another in the
// given order. So all builds give the same bits. Below, "a -= b * c" on the front is that one
// fused multiply-add.
#pragma once

#include <cstdint>
#include <type_traits>

namespace korvid::felib::detail {

// Bits of a Real, for selecting between two values without a branch.
template <typename Real> using Bits = std::conditional_t<sizeof(Real) == 4, uint32_t, uint64_t>;

// Columns whose factors are found at once, columns that take a whole window together, and the
// lane block of the candidate kernels.
inline constexpr int kFactorColumns = 16;
inline constexpr int kBlockColumns = 8;
inline constexpr int kLaneBlock = 16;
// Eliminations a lagging column may miss (the window).
inline constexpr int kWindow = 16;

// What the factors of a window's columns are found from: column k takes elimination j when
// j >= first[k] and its factor is not small (skip_small: below pivmin in magnitude); its factor
// is its entry in pivot row wps[j] less the earlier factors times the pivot rows' entries
// there (pivot row j at wpv + j*cap), subtracted in order.
template <typename Real> struct FactorsIn {
    Real* const* col;
    const int32_t* first;
    const int32_t* wps;
    int32_t nwin;
    const Real* wpv;
    int64_t cap;
    const Real* wxpiv;
    Real pivmin;
    bool skip_small;
};
// Where they go: the columns' right-hand sides *x[k], updated, and the factors and skip words.
template <typename Real> struct FactorsOut {
    Real* const* x;
    Real* cf;
    Bits<Real>* skip;
};

// One elimination on the candidate lanes l < nl: tl[r*ldt + l] -= cf[l] * pv[r] over the rows of
// the front's positions order[0..nrows-1], taking the lanes' row sums of |coefficients| after it
// in that order into sums (as `sums` takes them), or over the rows 0..nrows-1 by slot where order
// is null (no sums then); keep, when given, lets a lane whose keep word is all ones keep its
// values bit for bit. cf and keep hold their lanes up to a whole number of vectors, those past
// nl zero and all ones.
template <typename Real> struct LaneStep {
    Real* tl;
    int64_t ldt;
    const int32_t* order;
    int32_t nrows, nl;
    const Real* cf;
    const Bits<Real>* keep;
    const Real* pv;
    Real* sums;
};

template <typename Real> struct FrontKernels {
    // Applies n = 1..kWindow eliminations to one column of len entries in order:
    // col[r] -= cf[k * stride] * pv[k][r] for k = 0..n-1.
    void (*steps[kWindow + 1])(Real* col, int32_t len, const Real* const* pv, const Real* cf,
                               int32_t stride);
    // One elimination on the candidate lanes (see LaneStep).
    void (*lane_step)(const LaneStep<Real>& step);
    // Row sums of |coefficients| of the lanes l < nl (out holding them up to a whole number of
    // vectors), rows taken in the order order[0..nf-1].
    void (*sums)(const Real* tl, int64_t ldt, const int32_t* order, int32_t nf, int32_t nl,
                 Real* out);
    // kWindow eliminations on kBlockColumns columns at once:
    // cols[c][r] -= cf[c][k] * pv[k][r] for k = 0..kWindow-1 in order.
    void (*window_block)(Real* const* cols, int32_t len, const Real* const* pv,
                         const Real* const* cf);
    // The factors of kFactorColumns columns at once for the window eliminations j < nwin (see
    // FactorsIn); cf[j*K + k] is the factor and skip[j*K + k] all ones where column k does not
    // take elimination j (K = kFactorColumns), and each right-hand side *x[k] loses factor times
    // wxpiv[j]. Returns the columns that take every elimination j < nwin, one bit each.
    uint32_t (*factors)(const FactorsIn<Real>& in, const FactorsOut<Real>& out);
    // One stored equation of the back-substitution: every DOF of lf[0..nf-1] (signed, 1-based)
    // checked to lie below maxdof + 1, then xw[g-1] of lf[q] takes s + xw[g-1], where s = 0 less
    // pr[r] * xw[|lf[r]| - 1] for r < nf but q, one after another in that order (scratch: nf + 16
    // Reals). False, with xw unchanged, when a DOF is out of range.
    bool (*back_row)(const int32_t* lf, const Real* pr, int32_t nf, int32_t q, Real* xw,
                     uint32_t maxdof, Real* scratch);
    // A stored pivot row applied to another right-hand side, the DOFs idx[0..n-1] (indexes of y)
    // distinct: y[idx[r]] = y[idx[r]] - pr[r] * t for r < n.
    void (*forward_row)(Real* y, const int32_t* idx, const Real* pr, int32_t n, Real t);
    // Its way back, the sum split four ways: s[i] less pr[r] * y[idx[r]] for r = i, i + 4, ...
    // in order, over the r < n whole groups of four; the rest into s[0] one after another.
    void (*back_dot)(const Real* y, const int32_t* idx, const Real* pr, int32_t n, Real* s);
    // v[r] = v[r] / p for r < n.
    void (*divide)(Real* v, int32_t n, Real p);
    // out[p] = in[idx[p]] for p < n, moving the bits of each Real.
    void (*gather)(Bits<Real>* out, const Bits<Real>* in, const int32_t* idx, int32_t n);
};

// The instruction sets the kernels are built for. The solvers take the best one the processor
// runs; tests may choose another to compare them.
enum class KernelSet { Avx512, Avx2, Base };
bool kernel_set_runs(KernelSet set);
void use_kernel_set(KernelSet set); // ignored when the processor does not run it

template <typename Real> const FrontKernels<Real>& front_kernels();

} // namespace korvid::felib::detail
