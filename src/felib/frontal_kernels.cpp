/*
 * Runs the inner loops of a frontal elimination and its back-substitution, each for AVX-512, AVX2
 * and plain x86-64. The elimination loops are written once as inlined bodies over a vector width,
 * which a macro wraps in functions of each instruction set; the gathers and the sparse row loops
 * are written out per set. A table of function pointers per set and precision ties them together,
 * and front_kernels hands out the table of the set in use. That choice is the one piece of state
 * that can change here: it starts as the widest set the processor runs, and use_kernel_set may
 * replace it. Updates of matrix entries round once per step at each width, so a change of set
 * keeps their bits.
 */
#include "felib/frontal_kernels.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <utility>

// The vector helpers are always inlined into the kernels of one instruction set, so their
// by-value vector results never cross a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvid::felib::detail {

namespace {

// A machine vector of B bytes of Real and of its bits: 64 for AVX-512, 32 for AVX2, 16 for
// plain x86-64. The kernels that work across 16 lanes or columns use 16 / n of them.
template <typename Real, int B> struct Vec {
    typedef Real V __attribute__((vector_size(B)));
    // Integer lanes of the same width as the Reals: a comparison yields all ones or all zeros in
    // each, which serves as a mask for selecting or clearing bits of V.
    typedef Bits<Real> M __attribute__((vector_size(B)));
    // Lanes per vector: 64 bytes hold 16 floats or 8 doubles, 16 bytes hold 4 floats or 2 doubles.
    static constexpr int n = B / int(sizeof(Real));
};

// c less a times b, rounded once. Lane by lane, so that a kernel set with fused multiply-adds
// makes one machine instruction of it and plain x86-64 the library's exact fma: the same bits.
template <typename Real> inline __attribute__((always_inline)) Real fnma(Real a, Real b, Real c) {
    return std::fma(-a, b, c);
}
// The general form, for vector types that have no overload of their own below.
template <typename V> inline __attribute__((always_inline)) V fnma_lanes(V a, V b, V c) {
    V r;
#pragma GCC unroll 16
    for (int k = 0; k < int(sizeof(V) / sizeof(a[0])); ++k) r[k] = std::fma(-a[k], b[k], c[k]);
    return r;
}
// The same as one instruction for the vectors of AVX2 and AVX-512, where the compiler does not
// always join the lanes' fused multiply-adds into one. Written out, since these helpers are
// inlined into kernels of either instruction set: c - a * b rounded once, lane by lane. Clang
// checks an operand's size against the instruction set of the function the asm is written in,
// not the kernel it is inlined into, so there the lanes above serve (the same bits).
#if !defined(__clang__)
typedef float F8 __attribute__((vector_size(32)));
typedef double D4 __attribute__((vector_size(32)));
typedef float F16 __attribute__((vector_size(64)));
typedef double D8 __attribute__((vector_size(64)));
// An overload that is not a template wins over the template on an exact type match, so the bodies
// write fnma_lanes for any width and get the single instruction where there is one.
inline __attribute__((always_inline)) F8 fnma_lanes(F8 a, F8 b, F8 c) {
    // In the 231 form the last operand is both the addend and the result, hence the read-write c.
    // The percent sign lets the compiler swap a and b, so either factor may be the one that comes
    // from memory.
    asm("vfnmadd231ps %2, %1, %0" : "+v"(c) : "%v"(a), "vm"(b));
    return c;
}
inline __attribute__((always_inline)) D4 fnma_lanes(D4 a, D4 b, D4 c) {
    asm("vfnmadd231pd %2, %1, %0" : "+v"(c) : "%v"(a), "vm"(b));
    return c;
}
inline __attribute__((always_inline)) F16 fnma_lanes(F16 a, F16 b, F16 c) {
    asm("vfnmadd231ps %2, %1, %0" : "+v"(c) : "%v"(a), "vm"(b));
    return c;
}
inline __attribute__((always_inline)) D8 fnma_lanes(D8 a, D8 b, D8 c) {
    asm("vfnmadd231pd %2, %1, %0" : "+v"(c) : "%v"(a), "vm"(b));
    return c;
}
#endif
// Every lane v, its sign of zero included.
template <typename V, typename Real> inline __attribute__((always_inline)) V splat(Real v) {
    typedef Bits<Real> M __attribute__((vector_size(sizeof(V))));
    // The bits are combined with zero by an or: adding v to a zero vector would turn -0.0 into
    // +0.0.
    return (V)(M{} | std::bit_cast<Bits<Real>>(v));
}

// Copying through memcpy asks no alignment of p and breaks no aliasing rule when the same memory
// is read as Reals and as masks; it comes down to one unaligned move.
template <typename T> inline __attribute__((always_inline)) T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> inline __attribute__((always_inline)) void store(void* p, const T& v) {
    std::memcpy(p, &v, sizeof v);
}

// Takes N pivot steps off one column: col[r] loses cfs[k * stride] * pvs[k][r] for k = 0 to N - 1,
// in that order. The stride lets the coefficients lie apart; with kFactorColumns it walks down one
// column of the factors that factors_body stores. col must not overlap the pivot columns.
template <int B, typename Real, int N>
inline __attribute__((always_inline)) void steps_body(Real* __restrict col, int32_t len,
                                                      const Real* const* pvs, const Real* cfs,
                                                      int32_t stride) {
    using V = typename Vec<Real, B>::V;
    constexpr int n = Vec<Real, B>::n;
    const Real* p[N];
    Real c[N];
    V cv[N];
    for (int k = 0; k < N; ++k) p[k] = pvs[k], c[k] = cfs[k * stride], cv[k] = splat<V>(c[k]);
    int32_t r = 0;
    // The value stays in a register through the N steps, so each entry costs one load and one
    // store however many steps there are. With 8 lanes and len 19, rows 0 to 15 go here and 16 to
    // 18 below.
    for (; r + n <= len; r += n) {
        V v = load<V>(col + r);
#pragma GCC unroll 32
        for (int k = 0; k < N; ++k) v = fnma_lanes(cv[k], load<V>(p[k] + r), v);
        store(col + r, v);
    }
    for (; r < len; ++r) {
        Real v = col[r];
        // Lane 0 of the splat is the coefficient itself. The scalar step is fused like the vector
        // one, so an entry's result does not depend on whether it falls in the tail.
        for (int k = 0; k < N; ++k) v = fnma(cv[k][0], p[k][r], v);
        col[r] = v;
    }
}

// Divides each entry rather than multiplying by 1 / p, which would round twice and could change
// the last bit.
template <typename Real>
inline __attribute__((always_inline)) void divide_body(Real* v, int32_t n, Real p) {
    for (int32_t r = 0; r < n; ++r) v[r] = v[r] / p;
}

// A pass of an elimination over NV vectors of lanes from lb on, the rows by position (and their
// sums taken) or by slot.
template <bool Masked, bool Sums, int B, typename Real, int NV>
inline __attribute__((always_inline)) void lane_pass(const LaneStep<Real>& s, int32_t lb) {
    using V = typename Vec<Real, B>::V;
    using M = typename Vec<Real, B>::M;
    constexpr int n = Vec<Real, B>::n;
    // Every bit set but the sign; an and with it gives the absolute value. For float the sign is
    // bit 31, which leaves 0x7fffffff.
    const M magnitude = ~(M{} + (Bits<Real>(1) << (8 * sizeof(Real) - 1)));
    V c[NV], acc[NV];
    M k[NV];
#pragma GCC unroll 8
    for (int i = 0; i < NV; ++i) {
        c[i] = load<V>(s.cf + lb + i * n);
        // A lane whose keep word is nonzero holds on to its old values for the whole pass.
        k[i] = Masked ? load<M>(s.keep + lb + i * n) : M{};
        acc[i] = V{};
    }
    Real* const tl = s.tl + lb;
    const int64_t ldt = s.ldt;
    const int32_t* const order = s.order;
    const Real* const pv = s.pv;
#pragma GCC unroll 4
    for (int32_t p = 0; p < s.nrows; ++p) {
        // Sums of rounded numbers depend on their order, so with sums the rows are taken by
        // position, the same order as in sums_body, which gives the same totals. Without them the
        // rows are independent and go straight through the slots.
        const int32_t r = Sums ? order[p] : p;
        Real* row = tl + r * ldt;
        const V pvv = splat<V>(pv[r]);
#pragma GCC unroll 8
        for (int i = 0; i < NV; ++i) {
            const V v = load<V>(row + i * n);
            V u = fnma_lanes(c[i], pvv, v);
            // The update is computed for every lane and dropped where the mask is set, which
            // avoids a branch per lane. The sums below take the value that was kept, so they
            // describe the row as stored.
            if constexpr (Masked) u = k[i] ? v : u;
            store(row + i * n, u);
            if constexpr (Sums) acc[i] += (V)((M)u & magnitude);
        }
    }
    if constexpr (Sums)
#pragma GCC unroll 8
        for (int i = 0; i < NV; ++i) store(s.sums + lb + i * n, acc[i]);
}

// Lanes a pass takes: four vectors, and no more than 32 lanes.
template <int B, typename Real>
inline constexpr int kPassVectors = std::min(4, 32 / Vec<Real, B>::n);

// Turns the run-time count nv into the template argument of lane_pass, so that each count gets a
// loop with its vectors in fixed registers. The sequence runs from 0 to most - 1, hence the + 1:
// for nv = 3 only the member NV = 2 makes a call. A null order selects the pass without sums.
template <bool Masked, int B, typename Real, int... NV>
inline __attribute__((always_inline)) void lane_pass_of(const LaneStep<Real>& s, int32_t lb,
                                                        int nv,
                                                        std::integer_sequence<int, NV...>) {
    if (s.order)
        ((nv == NV + 1 ? lane_pass<Masked, true, B, Real, NV + 1>(s, lb) : void()), ...);
    else
        ((nv == NV + 1 ? lane_pass<Masked, false, B, Real, NV + 1>(s, lb) : void()), ...);
}

// Applies one pivot step to a block of right-adjacent lanes stored row by row: row r loses cf
// times pv[r] in each lane not kept.
template <int B, typename Real>
inline __attribute__((always_inline)) void lane_step_body(const LaneStep<Real>& s) {
    constexpr int n = Vec<Real, B>::n, most = kPassVectors<B, Real>;
    // Rounded up to whole vectors, so there is no scalar tail; the rows, cf, keep and sums must
    // have room up to there, since lanes past nl are read and written too. With 4 lanes a vector
    // and nl = 18 this is 20: a pass of four vectors, then one of a single vector.
    const int32_t lanes = (s.nl + n - 1) / n * n;
    constexpr auto all = std::make_integer_sequence<int, most>();
    for (int32_t lb = 0; lb < lanes; lb += most * n) {
        const int nv = std::min<int>(most, (lanes - lb) / n);
        s.keep ? lane_pass_of<true, B>(s, lb, nv, all) : lane_pass_of<false, B>(s, lb, nv, all);
    }
}

// Adds up the absolute values of each lane over the nf rows named by order, without changing the
// rows. The output is written in whole vectors, so out needs room for nl rounded up to n.
template <int B, typename Real>
inline __attribute__((always_inline)) void
sums_body(const Real* tl, int64_t ldt, const int32_t* order, int32_t nf, int32_t nl, Real* out) {
    using V = typename Vec<Real, B>::V;
    using M = typename Vec<Real, B>::M;
    constexpr int n = Vec<Real, B>::n, S = kLaneBlock / n;
    const M magnitude = ~(M{} + (Bits<Real>(1) << (8 * sizeof(Real) - 1)));
    const int32_t lanes = (nl + n - 1) / n * n;
    for (int32_t lb = 0; lb < lanes; lb += kLaneBlock) {
        const int nv = std::min<int>(S, (lanes - lb) / n);
        V acc[S] = {};
        // A full block has its own loop with the constant count S, which the compiler can unroll
        // completely; the last, narrower block takes the same steps with the count nv.
        if (nv == S) {
#pragma GCC unroll 4
            for (int32_t r = 0; r < nf; ++r) {
                const Real* row = tl + order[r] * ldt + lb;
                for (int i = 0; i < S; ++i) acc[i] += (V)((M)load<V>(row + i * n) & magnitude);
            }
        } else {
#pragma GCC unroll 4
            for (int32_t r = 0; r < nf; ++r) {
                const Real* row = tl + order[r] * ldt + lb;
                for (int i = 0; i < nv; ++i) acc[i] += (V)((M)load<V>(row + i * n) & magnitude);
            }
        }
        for (int i = 0; i < nv; ++i) store(out + lb + i * n, acc[i]);
    }
}

// The sums of the columns stay apart, each subtracting its terms in order; working on several
// columns at once shares the loads of the pivot rows and keeps more sums in flight.
template <int B, typename Real>
inline __attribute__((always_inline)) void
window_block_body(Real* const* cols, int32_t len, const Real* const* pvs, const Real* const* cfs) {
    using V = typename Vec<Real, B>::V;
    // C columns take N steps together: entry r of column j loses cfs[j][k] * pvs[k][r] for k from
    // 0 to N - 1.
    constexpr int C = kBlockColumns, N = kWindow, n = Vec<Real, B>::n;
    const Real* p[N];
    Real c[C][N];
    V cv[C][N];
    // The columns must overlap neither one another nor the pivot rows, as each group of entries is
    // loaded from all the columns before any is stored.
    Real* __restrict q[C];
    for (int k = 0; k < N; ++k) p[k] = pvs[k];
    for (int j = 0; j < C; ++j) {
        q[j] = cols[j];
        for (int k = 0; k < N; ++k) c[j][k] = cfs[j][k], cv[j][k] = splat<V>(c[j][k]);
    }
    int32_t r = 0;
    for (; r + n <= len; r += n) {
        V v[C];
#pragma GCC unroll 32
        for (int j = 0; j < C; ++j) v[j] = load<V>(q[j] + r);
#pragma GCC unroll 32
        // With the steps outside and the columns inside, each pivot vector is loaded once for C
        // columns. A column still meets its steps in the order of steps_body, so taking columns in
        // blocks or singly gives the same bits.
        for (int k = 0; k < N; ++k) {
            const V pk = load<V>(p[k] + r);
#pragma GCC unroll 32
            for (int j = 0; j < C; ++j) v[j] = fnma_lanes(cv[j][k], pk, v[j]);
        }
#pragma GCC unroll 32
        for (int j = 0; j < C; ++j) store(q[j] + r, v[j]);
    }
    // Rows left over after the last whole vector, with the same order of steps and the same fused
    // rounding.
    for (; r < len; ++r) {
        Real v[C];
        for (int j = 0; j < C; ++j) v[j] = q[j][r];
        for (int k = 0; k < N; ++k) {
            const Real pk = p[k][r];
            for (int j = 0; j < C; ++j) v[j] = fnma(cv[j][k][0], pk, v[j]);
        }
        for (int j = 0; j < C; ++j) q[j][r] = v[j];
    }
}

// The columns are independent: each machine vector of them takes the window on its own.
template <int B, typename Real>
inline __attribute__((always_inline)) uint32_t factors_body(const FactorsIn<Real>& in,
                                                            const FactorsOut<Real>& out) {
    // Held in locals, so that the stores of the factors cannot be taken to change them.
    Real* const* const col = in.col;
    // Column c takes no step of the window before first[c].
    const int32_t* const first = in.first;
    // wps[j] is the row of the pivot of step j, and wpv[a * cap + r] is the entry of step a's
    // pivot vector in row r.
    const int32_t* const wps = in.wps;
    const int32_t nwin = in.nwin;
    const Real* const wpv = in.wpv;
    const int64_t cap = in.cap;
    const Real* const wxpiv = in.wxpiv;
    const Real pivmin = in.pivmin;
    const bool skip_small = in.skip_small;
    Real* const* const x = out.x;
    Real* const cf = out.cf;
    Bits<Real>* const skip = out.skip;
    constexpr int K = kFactorColumns;
    using V = typename Vec<Real, B>::V;
    using M = typename Vec<Real, B>::M;
    constexpr int n = Vec<Real, B>::n;
    const M sign = M{} + (Bits<Real>(1) << (8 * sizeof(Real) - 1));
    // Bit c stays clear if column c skipped any step. With four columns of which 0 and 3 took
    // every step, their bits make 9.
    uint32_t full = 0;
    for (int k0 = 0; k0 < K; k0 += n) {
        V f[kWindow];
        M sk[kWindow];
        M from;
        M any{};
        V xv;
        // The columns and the x values lie at unrelated addresses, so a vector is filled lane by
        // lane, one column to a lane.
        for (int k = 0; k < n; ++k) from[k] = Bits<Real>(first[k0 + k]), xv[k] = *x[k0 + k];
        for (int32_t j = 0; j < nwin; ++j) {
            const int32_t pr = wps[j];
            V v;
            // Only the entry in the pivot row is needed to find the factor of step j; the rest of
            // the column can wait and take the whole window at once, with the factors found here.
            for (int k = 0; k < n; ++k) v[k] = col[k0 + k][pr];
            // That entry has not yet had the earlier steps of this window, so they are applied to
            // it first, in order. For j = 2 it loses f[0] * wpv[pr] and then f[1] * wpv[cap + pr],
            // leaving out a step the column skipped.
            for (int32_t a = 0; a < j; ++a) {
                const V t = fnma_lanes(f[a], splat<V>(wpv[a * cap + pr]), v);
                v = sk[a] ? v : t;
            }
            const V av = (V)((M)v & ~sign);
            // A column with first = 2 skips steps 0 and 1 and takes part from step 2 on.
            M s = (M)(from > Bits<Real>(j));
            // Written as not at least pivmin instead of less than it: a NaN compares false either
            // way, and in this form it counts as skipped.
            if (skip_small) s |= ~(M)(av >= pivmin);
            const V xt = xv - v * wxpiv[j];
            // The x value moves only with steps that are taken, and carries over from one step to
            // the next.
            xv = s ? xv : xt;
            f[j] = v;
            sk[j] = s;
            any |= s;
            // The factor is stored even for a skipped step, so a reader of cf must consult skip.
            // Both are laid out by step, then column: step j of column c is at j * kFactorColumns
            // + c.
            store(cf + j * K + k0, v);
            store(skip + j * K + k0, s);
        }
        for (int k = 0; k < n; ++k) {
            *x[k0 + k] = xv[k];
            full |= uint32_t(any[k] == 0) << (k0 + k);
        }
    }
    return full;
}


// Moves the values as integers of the same size, so their bits arrive unchanged. out must not
// overlap in or idx.
template <typename W>
inline __attribute__((always_inline)) void gather_body(W* __restrict out, const W* __restrict in,
                                                       const int32_t* __restrict idx, int32_t n) {
    for (int32_t p = 0; p < n; ++p) out[p] = in[idx[p]];
}

// The processor's gathers where it has them, the same moves of bits.
template <typename W> void gather_base(W* out, const W* in, const int32_t* idx, int32_t n) {
    gather_body(out, in, idx, n);
}

template <typename W>
__attribute__((target("avx2"))) void gather_avx2(W* out, const W* in, const int32_t* idx,
                                                 int32_t n) {
    int32_t p = 0;
    // Four-byte words go eight at a time and eight-byte words four at a time; the indices are 32
    // bits wide in both cases, so the second form loads only half a register of them.
    if constexpr (sizeof(W) == 4) {
        for (; p + 8 <= n; p += 8) {
            const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + p));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + p),
                                _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), i, 4));
        }
    } else {
        for (; p + 4 <= n; p += 4) {
            const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(idx + p));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(out + p),
                _mm256_i32gather_epi64(reinterpret_cast<const long long*>(in), i, 8));
        }
    }
    // The rest is moved singly: out and idx advance by p, while in stays, since the indices count
    // from its start. For n = 19 four-byte words this moves the last 3.
    gather_body(out + p, in, idx + p, n - p);
}

// The 16-wide gather of AVX-512 loses to the plain moves on the processors measured.
template <typename W>
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) void
gather_avx512(W* out, const W* in, const int32_t* idx, int32_t n) {
    // Kept under this name because the kernel table is built by pasting the set's suffix onto
    // gather_.
    gather_body(out, in, idx, n);
}

// ---- one equation of the back-substitution --------------------------------------------------
// The DOFs are checked first, all of them, so that no value is fetched from outside X; then the
// products of the pivot row with X are formed (gathered a machine vector at a time where the
// processor can) and subtracted one after another in the stored order, as a plain loop does.

inline uint32_t dof_index(int32_t g) { return uint32_t(g < 0 ? -g : g) - 1; }

// Finishes one unknown: the products other than that of position q are subtracted from zero, and
// the result is added to the value already held for the DOF at q. Needs 0 <= q < nf, and t filled
// for all nf positions.
template <typename Real>
inline __attribute__((always_inline)) bool back_finish(const int32_t* lf, int32_t nf, int32_t q,
                                                       Real* xw, const Real* t) {
    Real s = 0;
    int32_t r = 0;
    // Unrolled by four but still one running sum in the stored order, so the rounding is that of
    // the simple loop. The second loop below starts at q + 1 and so leaves out the unknown's own
    // product.
    for (; r + 4 <= q; r += 4) {
        s -= t[r];
        s -= t[r + 1];
        s -= t[r + 2];
        s -= t[r + 3];
    }
    for (; r < q; ++r) s -= t[r];
    for (r = q + 1; r < nf; ++r) s -= t[r];
    Real& xg = xw[dof_index(lf[q])];
    xg = s + xg;
    return true;
}

template <typename Real>
bool back_row_base(const int32_t* lf, const Real* pr, int32_t nf, int32_t q, Real* xw,
                   uint32_t maxdof, Real* t) {
    uint32_t bad = 0;
    // dof_index drops the sign and counts from zero, so 5 and -5 both give 4. A DOF of 0 wraps
    // round to the largest unsigned value, so this one comparison rejects it along with those that
    // are too large. On false, xw and t are untouched.
    for (int32_t r = 0; r < nf; ++r) bad |= uint32_t(dof_index(lf[r]) >= maxdof);
    if (bad) return false;
    for (int32_t r = 0; r < nf; ++r) t[r] = pr[r] * xw[dof_index(lf[r])];
    return back_finish(lf, nf, q, xw, t);
}

template <typename Real>
__attribute__((target("avx2"))) bool back_row_avx2(const int32_t* lf, const Real* pr, int32_t nf,
                                                   int32_t q, Real* xw, uint32_t maxdof, Real* t) {
    const __m256i one = _mm256_set1_epi32(1), top = _mm256_set1_epi32(int32_t(maxdof));
    __m256i bad = _mm256_setzero_si256();
    int32_t r = 0;
    for (; r + 8 <= nf; r += 8) {
        const __m256i i = _mm256_sub_epi32(
            _mm256_abs_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lf + r))), one);
        // AVX2 has no unsigned comparison, so the minimum stands in for it: min(i, top) equals top
        // exactly when i >= top. With maxdof 10, index 9 gives 9 and passes, while 10 and the
        // wrapped index of DOF 0 both give 10 and are caught.
        bad = _mm256_or_si256(bad, _mm256_cmpeq_epi32(_mm256_min_epu32(i, top), top));
    }
    uint32_t tail = 0;
    for (; r < nf; ++r) tail |= uint32_t(dof_index(lf[r]) >= maxdof);
    // testz is nonzero when no bit of bad is set. The gathers below may start only after this, as
    // they read xw at whatever index they are given.
    if (tail || !_mm256_testz_si256(bad, bad)) return false;
    r = 0;
    if constexpr (std::is_same_v<Real, float>) {
        for (; r + 8 <= nf; r += 8) {
            const __m256i i = _mm256_sub_epi32(
                _mm256_abs_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lf + r))),
                one);
            // The mask is all ones, so every lane is fetched and the zeros given as source never
            // show in the result. Only the products are formed here; back_finish subtracts them
            // one by one.
            _mm256_storeu_ps(t + r,
                             _mm256_mul_ps(_mm256_loadu_ps(pr + r),
                                           _mm256_mask_i32gather_ps(
                                               _mm256_setzero_ps(), xw, i,
                                               _mm256_castsi256_ps(_mm256_set1_epi32(-1)), 4)));
        }
    } else {
        // Four doubles fill a vector, so the DOFs come four at a time in a 128-bit register.
        const __m128i one4 = _mm_set1_epi32(1);
        for (; r + 4 <= nf; r += 4) {
            const __m128i i = _mm_sub_epi32(
                _mm_abs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lf + r))), one4);
            _mm256_storeu_pd(t + r,
                             _mm256_mul_pd(_mm256_loadu_pd(pr + r),
                                           _mm256_mask_i32gather_pd(
                                               _mm256_setzero_pd(), xw, i,
                                               _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 8)));
        }
    }
    for (; r < nf; ++r) t[r] = pr[r] * xw[dof_index(lf[r])];
    return back_finish(lf, nf, q, xw, t);
}

template <typename Real>
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) bool
back_row_avx512(const int32_t* lf, const Real* pr, int32_t nf, int32_t q, Real* xw, uint32_t maxdof,
                Real* t) {
    const __m512i one = _mm512_set1_epi32(1), top = _mm512_set1_epi32(int32_t(maxdof));
    __mmask16 bad = 0;
    int32_t r = 0;
    for (; r + 16 <= nf; r += 16) {
        const __m512i i = _mm512_sub_epi32(
            _mm512_maskz_abs_epi32(__mmask16(0xffff), _mm512_loadu_si512(lf + r)), one);
        // AVX-512 compares unsigned numbers directly and returns one bit per lane; the bits of all
        // groups collect in bad, and the leftover DOFs in tail.
        bad |= _mm512_cmpge_epu32_mask(i, top);
    }
    uint32_t tail = 0;
    for (; r < nf; ++r) tail |= uint32_t(dof_index(lf[r]) >= maxdof);
    if (tail || bad) return false;
    r = 0;
    if constexpr (std::is_same_v<Real, float>) {
        for (; r + 16 <= nf; r += 16) {
            const __m512i i = _mm512_sub_epi32(
                _mm512_maskz_abs_epi32(__mmask16(0xffff), _mm512_loadu_si512(lf + r)), one);
            _mm512_storeu_ps(t + r,
                             _mm512_mul_ps(_mm512_loadu_ps(pr + r),
                                           _mm512_mask_i32gather_ps(_mm512_setzero_ps(),
                                                                    __mmask16(0xffff), i, xw, 4)));
        }
    } else {
        const __m256i one8 = _mm256_set1_epi32(1);
        // Eight doubles to a vector, so the indices take a 256-bit register, half of what the
        // check above loads.
        for (; r + 8 <= nf; r += 8) {
            const __m256i i = _mm256_sub_epi32(
                _mm256_abs_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lf + r))),
                one8);
            _mm512_storeu_pd(t + r,
                             _mm512_mul_pd(_mm512_loadu_pd(pr + r),
                                           _mm512_mask_i32gather_pd(_mm512_setzero_pd(),
                                                                    __mmask8(0xff), i, xw, 8)));
        }
    }
    for (; r < nf; ++r) t[r] = pr[r] * xw[dof_index(lf[r])];
    return back_finish(lf, nf, q, xw, t);
}

// ---- a stored pivot row on another right-hand side -------------------------------------------
// Each entry gets the rounded product and the rounded difference of the plain loop; the way
// back keeps its four sums apart, each taking its terms in order, whatever the vector width.

template <typename Real>
void forward_row_base(Real* y, const int32_t* idx, const Real* pr, int32_t n, Real t) {
    // Row r of the pivot row acts on the entry of y named by idx[r]; t is the value of the pivot's
    // own unknown.
    for (int32_t r = 0; r < n; ++r) y[idx[r]] = y[idx[r]] - pr[r] * t;
}

// Subtracts from four running sums, the term at position r + i going to s[i], and what is left
// after the last group of four to s[0]. With n = 11 and r = 0, s[0] takes terms 0, 4, 8, 9 and 10,
// and s[1] takes 1 and 5. The callers pass an r that is a multiple of four, so terms land in the
// same sums at any width.
template <typename Real>
inline __attribute__((always_inline)) void
back_dot_tail(const Real* y, const int32_t* idx, const Real* pr, int32_t r, int32_t n, Real* s) {
    for (; r + 4 <= n; r += 4)
        for (int32_t i = 0; i < 4; ++i) s[i] -= pr[r + i] * y[idx[r + i]];
    for (; r < n; ++r) s[0] -= pr[r] * y[idx[r]];
}

template <typename Real>
void back_dot_base(const Real* y, const int32_t* idx, const Real* pr, int32_t n, Real* s) {
    back_dot_tail(y, idx, pr, 0, n, s);
}

// The indices within one group of lanes must differ: the group is read before any of it is
// written, so of two equal indices only the last update would remain. The target names avx2
// without fma, since a fused step would round once where the plain loop rounds twice.
template <typename Real>
__attribute__((target("avx2"))) void forward_row_avx2(Real* y, const int32_t* idx, const Real* pr,
                                                      int32_t n, Real t) {
    int32_t r = 0;
    if constexpr (std::is_same_v<Real, float>) {
        const __m256 tv = _mm256_set1_ps(t);
        const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        // AVX2 gathers but cannot scatter, so the new values pass through this buffer and are
        // stored singly.
        alignas(32) float u[8];
        for (; r + 8 <= n; r += 8) {
            const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + r));
            const __m256 v = _mm256_mask_i32gather_ps(_mm256_setzero_ps(), y, i, all, 4);
            _mm256_store_ps(u, _mm256_sub_ps(v, _mm256_mul_ps(_mm256_loadu_ps(pr + r), tv)));
            for (int k = 0; k < 8; ++k) y[idx[r + k]] = u[k];
        }
    } else {
        const __m256d tv = _mm256_set1_pd(t);
        const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        alignas(32) double u[4];
        for (; r + 4 <= n; r += 4) {
            const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(idx + r));
            const __m256d v = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), y, i, all, 8);
            _mm256_store_pd(u, _mm256_sub_pd(v, _mm256_mul_pd(_mm256_loadu_pd(pr + r), tv)));
            for (int k = 0; k < 4; ++k) y[idx[r + k]] = u[k];
        }
    }
    for (; r < n; ++r) y[idx[r]] = y[idx[r]] - pr[r] * t;
}

// Adds to the four sums in s rather than starting them: they are loaded, carried through the row
// and stored back, then finished by back_dot_tail.
template <typename Real>
__attribute__((target("avx2"))) void back_dot_avx2(const Real* y, const int32_t* idx,
                                                   const Real* pr, int32_t n, Real* s) {
    int32_t r = 0;
    if constexpr (std::is_same_v<Real, float>) {
        const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
        __m128 acc = _mm_loadu_ps(s);
        for (; r + 8 <= n; r += 8) {
            const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + r));
            const __m256 p =
                _mm256_mul_ps(_mm256_loadu_ps(pr + r),
                              _mm256_mask_i32gather_ps(_mm256_setzero_ps(), y, i, all, 4));
            // Eight products go into four sums, the lower half first and then the upper, as two
            // rounds of the plain loop would. Eight separate sums would round differently.
            acc = _mm_sub_ps(acc, _mm256_castps256_ps128(p));
            acc = _mm_sub_ps(acc, _mm256_extractf128_ps(p, 1));
        }
        _mm_storeu_ps(s, acc);
    } else {
        const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        __m256d acc = _mm256_loadu_pd(s);
        for (; r + 4 <= n; r += 4) {
            const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(idx + r));
            // Four doubles make one vector, so each lane is one of the four sums and no splitting
            // is needed.
            acc = _mm256_sub_pd(
                acc, _mm256_mul_pd(_mm256_loadu_pd(pr + r),
                                   _mm256_mask_i32gather_pd(_mm256_setzero_pd(), y, i, all, 8)));
        }
        _mm256_storeu_pd(s, acc);
    }
    back_dot_tail(y, idx, pr, r, n, s);
}

// AVX-512 scatters as well as gathers; the rest is as the AVX2 form.
template <typename Real>
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) void
forward_row_avx512(Real* y, const int32_t* idx, const Real* pr, int32_t n, Real t) {
    int32_t r = 0;
    if constexpr (std::is_same_v<Real, float>) {
        const __m512 tv = _mm512_set1_ps(t);
        for (; r + 16 <= n; r += 16) {
            const __m512i i = _mm512_loadu_si512(idx + r);
            const __m512 v =
                _mm512_mask_i32gather_ps(_mm512_setzero_ps(), __mmask16(0xffff), i, y, 4);
            // Gathers and scatters through the same indices, which must therefore differ within
            // the sixteen lanes, as in the AVX2 form.
            _mm512_i32scatter_ps(y, i, _mm512_sub_ps(v, _mm512_mul_ps(_mm512_loadu_ps(pr + r), tv)),
                                 4);
        }
    } else {
        const __m512d tv = _mm512_set1_pd(t);
        for (; r + 8 <= n; r += 8) {
            const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + r));
            const __m512d v =
                _mm512_mask_i32gather_pd(_mm512_setzero_pd(), __mmask8(0xff), i, y, 8);
            _mm512_i32scatter_pd(y, i, _mm512_sub_pd(v, _mm512_mul_pd(_mm512_loadu_pd(pr + r), tv)),
                                 8);
        }
    }
    for (; r < n; ++r) y[idx[r]] = y[idx[r]] - pr[r] * t;
}

template <typename Real>
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))) void
back_dot_avx512(const Real* y, const int32_t* idx, const Real* pr, int32_t n, Real* s) {
    int32_t r = 0;
    if constexpr (std::is_same_v<Real, float>) {
        __m128 acc = _mm_loadu_ps(s);
        alignas(64) float q[16];
        for (; r + 16 <= n; r += 16) {
            const __m512i i = _mm512_loadu_si512(idx + r);
            const __m512 p = _mm512_mul_ps(
                _mm512_loadu_ps(pr + r),
                _mm512_mask_i32gather_ps(_mm512_setzero_ps(), __mmask16(0xffff), i, y, 4));
            // The sixteen products are set down and taken off four at a time, lowest first, so
            // each sum meets its terms in the order of the narrower forms.
            _mm512_store_ps(q, p);
            for (int k = 0; k < 16; k += 4) acc = _mm_sub_ps(acc, _mm_load_ps(q + k));
        }
        _mm_storeu_ps(s, acc);
    } else {
        __m256d acc = _mm256_loadu_pd(s);
        alignas(64) double q[8];
        for (; r + 8 <= n; r += 8) {
            const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + r));
            const __m512d p = _mm512_mul_pd(
                _mm512_loadu_pd(pr + r),
                _mm512_mask_i32gather_pd(_mm512_setzero_pd(), __mmask8(0xff), i, y, 8));
            _mm512_store_pd(q, p);
            // Two rounds of four for the eight doubles, again in rising order.
            for (int k = 0; k < 8; k += 4) acc = _mm256_sub_pd(acc, _mm256_load_pd(q + k));
        }
        _mm256_storeu_pd(s, acc);
    }
    back_dot_tail(y, idx, pr, r, n, s);
}

// Makes the kernels of one set and the function that tabulates them. The bodies are inlined into
// functions carrying ATTR and so are compiled for that instruction set. Entry N of the steps table
// handles N steps; entry 0 is null, as there is nothing to do for none. The initialisers must
// follow the order of the members of FrontKernels. The tabulating function carries no ATTR: it
// only takes addresses and can run on any processor.
#define KORVID_FRONT_KERNELS(SUFFIX, ATTR, BYTES)                                                  \
    template <typename Real, int N>                                                                \
    ATTR void steps_##SUFFIX(Real* col, int32_t len, const Real* const* pvs, const Real* cfs,      \
                             int32_t stride) {                                                     \
        steps_body<BYTES, Real, N>(col, len, pvs, cfs, stride);                                    \
    }                                                                                              \
    template <typename Real> ATTR void lane_step_##SUFFIX(const LaneStep<Real>& step) {           \
        lane_step_body<BYTES>(step);                                                               \
    }                                                                                              \
    template <typename Real>                                                                       \
    ATTR void window_block_##SUFFIX(Real* const* cols, int32_t len, const Real* const* pvs,        \
                                    const Real* const* cfs) {                                      \
        window_block_body<BYTES>(cols, len, pvs, cfs);                                             \
    }                                                                                              \
    template <typename Real>                                                                       \
    ATTR uint32_t factors_##SUFFIX(const FactorsIn<Real>& in, const FactorsOut<Real>& out) {       \
        return factors_body<BYTES>(in, out);                                                       \
    }                                                                                              \
    template <typename Real>                                                                       \
    ATTR void sums_##SUFFIX(const Real* tl, int64_t ldt, const int32_t* order, int32_t nf,         \
                            int32_t nl, Real* out) {                                               \
        sums_body<BYTES>(tl, ldt, order, nf, nl, out);                                             \
    }                                                                                              \
    template <typename Real> ATTR void divide_##SUFFIX(Real* v, int32_t n, Real p) {               \
        divide_body(v, n, p);                                                                      \
    }                                                                                              \
    template <typename Real, size_t... I>                                                          \
    FrontKernels<Real> kernels_##SUFFIX(std::index_sequence<I...>) {                               \
        return {{nullptr, steps_##SUFFIX<Real, int(I) + 1>...},                                    \
                lane_step_##SUFFIX<Real>,                                                          \
                sums_##SUFFIX<Real>,                                                               \
                window_block_##SUFFIX<Real>,                                                       \
                factors_##SUFFIX<Real>,                                                            \
                back_row_##SUFFIX<Real>,                                                           \
                forward_row_##SUFFIX<Real>,                                                        \
                back_dot_##SUFFIX<Real>,                                                           \
                divide_##SUFFIX<Real>,                                                             \
                gather_##SUFFIX<Bits<Real>>};                                                      \
    }
// These come after the gather, back_row, forward_row and back_dot functions, whose names the macro
// completes with the suffix. The base set has an empty attribute and 16-byte vectors, which every
// x86-64 processor has.
KORVID_FRONT_KERNELS(avx512, __attribute__((target("avx512f,avx512vl,avx512dq,avx512bw,fma"))), 64)
KORVID_FRONT_KERNELS(avx2, __attribute__((target("avx2,fma"))), 32)
KORVID_FRONT_KERNELS(base, , 16)
#undef KORVID_FRONT_KERNELS

KernelSet best_set() {
    __builtin_cpu_init(); // may run before the constructors that would otherwise do it
    // Asks for each feature named in the targets of the AVX-512 functions; a processor that lacks
    // one of them falls through to the AVX2 test.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512bw"))
        return KernelSet::Avx512;
    // The AVX2 elimination kernels use fused multiply-adds, a separate processor feature, so avx2
    // alone is not enough.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return KernelSet::Avx2;
    return KernelSet::Base;
}

// The set in use; found on first use, so that it is right even for a caller that runs before
// the program's own initialisation.
KernelSet& current_set() {
    static KernelSet set = best_set();
    return set;
}

} // namespace

// The sets are numbered from the widest down, as the table in front_kernels shows, so a set runs
// if its number is not below that of the best. Where AVX2 is best, AVX2 and the base set run and
// AVX-512 does not.
bool kernel_set_runs(KernelSet set) { return set >= best_set(); }

// A set the processor cannot run is ignored and the current one stays. The change shows at the
// next call of front_kernels; a reference obtained earlier still leads to the old table.
void use_kernel_set(KernelSet set) {
    if (kernel_set_runs(set)) current_set() = set;
}

template <typename Real> const FrontKernels<Real>& front_kernels() {
    // The indices 0 to kWindow - 1 become the step counts 1 to kWindow in the tables.
    constexpr auto window = std::make_index_sequence<kWindow>();
    // One group of tables per precision, built on the first call. All three are filled whatever
    // the processor, which runs none of the kernels. Their order must match the values of
    // KernelSet, which index them.
    static const FrontKernels<Real> sets[] = {
        kernels_avx512<Real>(window), kernels_avx2<Real>(window), kernels_base<Real>(window)};
    return sets[int(current_set())];
}

// The template is defined only in this source, so these two lines provide the versions that others
// link against; a further precision would need its own line.
template const FrontKernels<float>& front_kernels<float>();
template const FrontKernels<double>& front_kernels<double>();

} // namespace korvid::felib::detail
