// The flush of a window on the front: on the calling thread, or shared with the crew where the
// front is wide and the timed pace of the two ways says sharing is the faster.
#include "felib/frontal_pace.hpp"

#include "felib/frontal_crew.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace korvid::felib::detail {

namespace {

// A flush is shared only where the front is wide: below shared_from() columns or kSharedWork
// (entries times eliminations) the columns cost less than handing them over and the cores the
// threads hold; and a thread gets kThreadWork at least. The width is what was measured on a
// 15-core machine with other work on it: sharing won at no front up to 277 equations, by more
// than the spread of the times, so the flushes of narrower fronts stay on the calling thread.
constexpr int32_t kSharedColumns = 288;
constexpr int64_t kSharedWork = int64_t(1) << 16;
constexpr int64_t kThreadWork = int64_t(1) << 14;

std::atomic<int64_t> g_shared{0};

// Columns a..b-1 of a flush, those that take the whole window kBlockColumns at a time.
template <typename Real>
void update_range(const ColumnWork<Real>* work, const int32_t* index, int32_t a, int32_t b,
                  int32_t len, const int32_t* wps, int32_t nwin) {
    const FrontKernels<Real>& k = front_kernels<Real>();
    const auto clear = [&](const ColumnWork<Real>& w) {
        if (w.first == 0 && nwin == kWindow) { // the common case, unrolled
            Real* c = w.col;
#pragma GCC unroll 32
            for (int32_t j = 0; j < kWindow; ++j) c[wps[j]] = 0;
            return;
        }
        for (int32_t j = w.first; j < nwin; ++j) w.col[wps[j]] = 0;
    };
    Real* bcol[kBlockColumns];
    const Real* bcf[kBlockColumns];
    const ColumnWork<Real>* block[kBlockColumns];
    int nb = 0;
    for (int32_t i = a; i < b; ++i) {
        const ColumnWork<Real>& w = work[index ? index[i] : i];
        if (w.n == kWindow) { // the whole window: the same pivot rows as every such column
            block[nb] = &w;
            bcol[nb] = w.col;
            bcf[nb] = w.cf;
            if (++nb == kBlockColumns) {
                k.window_block(bcol, len, w.pv, bcf);
                for (const ColumnWork<Real>* c : block) clear(*c);
                nb = 0;
            }
            continue;
        }
        if (w.n > 0) k.steps[w.n](w.col, len, w.pv, w.cf, 1);
        clear(w);
    }
    for (int i = 0; i < nb; ++i) {
        k.steps[kWindow](bcol[i], len, block[i]->pv, bcf[i], 1);
        clear(*block[i]);
    }
}

// Each chunk of a shared flush is a range of slots, the same from one flush to the next while
// the front keeps its width, so that a thread finds its columns in its own cache.
template <typename Real> struct Shared {
    const ColumnWork<Real>* work;
    const int32_t* index; // the work by chunk
    const int32_t* from;  // chunk c: index[from[c]] .. index[from[c + 1] - 1]
    int32_t len, nwin;
    const int32_t* wps;
    static void chunk(void* p, int c) {
        const Shared& s = *static_cast<const Shared*>(p);
        update_range(s.work, s.index, s.from[c], s.from[c + 1], s.len, s.wps, s.nwin);
    }
};

} // namespace

// KORVID_FRONT_SHARE_FROM sets the width for a whole program, so that a run of a solver can
// take the shared path on a front narrower than the measured one.
static int32_t shared_from_environment() {
    const char* v = std::getenv("KORVID_FRONT_SHARE_FROM");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? int32_t(n) : kSharedColumns;
}
static std::atomic<int32_t> g_shared_from{shared_from_environment()};
int32_t shared_from() { return g_shared_from.load(std::memory_order_relaxed); }
void set_shared_from(int32_t columns) {
    g_shared_from.store(columns > 0 ? columns : kSharedColumns);
}
int64_t shared_flushes() { return g_shared.load(); }

namespace {

// The time a unit of a flush's work takes alone and shared under one thread setting, each a
// running mean. The way that loses is tried again after a number of flushes that doubles each
// time it loses again.
struct Pace {
    double alone = 0, shared = 0; // 0: not yet timed
    int64_t threads = 0;
    int32_t since = 0, every = 32;
    bool last = false;
    bool share(int64_t setting) {
        if (setting != threads) *this = Pace{}, threads = setting;
        if (alone == 0) return false;
        if (shared == 0) return true;
        const bool faster = shared < alone;
        if (++since < every) return faster;
        since = 0;
        return !faster;
    }
    void note(bool was_shared, double t) {
        double& m = was_shared ? shared : alone;
        m = m == 0 ? t : m + (t - m) / 8;
        const bool faster = shared < alone;
        if (alone != 0 && shared != 0 && since == 0 && was_shared != faster)
            every = std::min(every * 2, 4096); // the probe lost again
        else if (faster != last)
            every = 32;
        last = faster;
    }
};

} // namespace

template <typename Real>
void share_columns(const ColumnWork<Real>* work, int32_t count, int32_t len, const int32_t* wps,
                   int32_t nwin, int64_t most);

template <typename Real>
void update_columns(const ColumnWork<Real>* work, int32_t count, int32_t len, const int32_t* wps,
                    int32_t nwin) {
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) total += int64_t(work[i].n) * len;
    const int64_t most = std::min<int64_t>({front_threads(), total / kThreadWork, count / 2});
    if (count < shared_from() || total < kSharedWork || most < 2)
        return update_range(work, nullptr, 0, count, len, wps, nwin);
    // Whether sharing wins depends on the cores the machine has free now: the flushes that
    // could be shared are timed, alone and shared, and are shared while that is the faster,
    // the other way tried again now and then. The bits are the same either way.
    thread_local Pace pace;
    const bool share = pace.share(front_threads());
    const auto t0 = std::chrono::steady_clock::now();
    if (share)
        share_columns(work, count, len, wps, nwin, most);
    else
        update_range(work, nullptr, 0, count, len, wps, nwin);
    pace.note(share, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                         double(total));
}

template <typename Real>
void share_columns(const ColumnWork<Real>* work, int32_t count, int32_t len, const int32_t* wps,
                   int32_t nwin, int64_t most) {
    const int32_t chunks = int32_t(std::min<int64_t>(most, kCrewMostChunks));
    // The columns by the slot range they fall in, in their order within one.
    thread_local std::vector<int32_t> index, from;
    index.resize(size_t(count));
    from.assign(size_t(chunks) + 1, 0);
    const auto chunk_of = [&](const ColumnWork<Real>& w) {
        return int32_t(int64_t(w.slot) * chunks / len);
    };
    for (int32_t i = 0; i < count; ++i) ++from[size_t(chunk_of(work[i])) + 1];
    for (int32_t c = 0; c < chunks; ++c) from[size_t(c) + 1] += from[size_t(c)];
    thread_local std::vector<int32_t> next;
    next.assign(from.begin(), from.end() - 1);
    for (int32_t i = 0; i < count; ++i) index[size_t(next[size_t(chunk_of(work[i]))]++)] = i;
    Shared<Real> s{work, index.data(), from.data(), len, nwin, wps};
    g_shared.fetch_add(1, std::memory_order_relaxed);
    crew_run(chunks - 1, chunks, &Shared<Real>::chunk, &s);
}

template void update_columns<float>(const ColumnWork<float>*, int32_t, int32_t, const int32_t*,
                                    int32_t);
template void update_columns<double>(const ColumnWork<double>*, int32_t, int32_t, const int32_t*,
                                     int32_t);

} // namespace korvid::felib::detail
