// The worker threads that share a flush of the front with the calling thread, and how many
// threads the front may use.
#include "felib/frontal_crew.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <sched.h>
#include <thread>
#include <vector>

namespace korvid::felib::detail {

namespace {

int cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// One thread unless KORVID_THREADS asks for more (0: every core). A shared flush waits for
// every thread that took a part of it, so on a machine whose cores are busy a thread put off
// its core holds up the solve: more threads are for a machine that has the cores to spare.
int threads_from_environment() {
    const char* v = std::getenv("KORVID_THREADS");
    if (!v || !*v) return 1;
    const int n = std::atoi(v);
    return n > 0 ? n : cores();
}

std::atomic<int>& thread_setting() {
    static std::atomic<int> n{threads_from_environment()};
    return n;
}

inline void relax() { __builtin_ia32_pause(); }

// Worker threads that share the chunks of one job with the caller. The job's generation, chunk
// count and next chunk live in one word, so that a worker that comes late to a job can never
// take a chunk of the next one; the job's function stays in place until its last chunk is done.
class Crew {
  public:
    static Crew& get() {
        static Crew crew;
        return crew;
    }

    // Runs fn(ctx, c) for c < chunks (at most kMostChunks), on the workers and the calling
    // thread, and returns when all are done; at most `helpers` workers take part. The caller
    // takes chunk 0 first and worker i chunk i, so that a thread keeps to the same part of the
    // work from one job to the next while every thread is on its core; then each takes what
    // is left.
    void run(int helpers, int chunks, void (*fn)(void*, int), void* ctx) {
        hire(helpers);
        fn_ = fn;
        ctx_ = ctx;
        pending_.store(chunks, std::memory_order_relaxed);
        const uint64_t gen = (claims_.load(std::memory_order_relaxed) >> 40) + 1;
        claims_.store(gen << 40 | uint64_t(chunks) << 32, std::memory_order_release);
        wake_.fetch_add(1, std::memory_order_release);
        if (sleepers_.load(std::memory_order_acquire) > 0) wake_.notify_all();
        work(0);
        for (int spins = 0; pending_.load(std::memory_order_acquire) > 0; ++spins) {
            if (spins < 4096)
                relax();
            else
                std::this_thread::yield(); // a worker with a chunk was put off its core
        }
    }
    static constexpr int kMostChunks = kCrewMostChunks;

  private:
    Crew() = default;
    ~Crew() {
        stop_.store(true);
        wake_.fetch_add(1);
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void hire(int helpers) {
        while (int(threads_.size()) < helpers) {
            const int own = int(threads_.size()) + 1;
            threads_.emplace_back([this, own] { serve(own); });
        }
    }

    // Takes and does chunks of the current job until none is left, chunk `own` first.
    void work(int own) {
        uint64_t v = claims_.load(std::memory_order_acquire);
        for (;;) {
            const uint32_t chunks = uint32_t(v >> 32 & 0xff);
            const uint32_t all = chunks >= 32 ? ~0u : (1u << chunks) - 1;
            const uint32_t open = all & ~uint32_t(v);
            if (open == 0) return;
            const uint32_t c = uint32_t(own) < chunks && (open >> own & 1)
                                   ? uint32_t(own)
                                   : uint32_t(std::countr_zero(open));
            if (!claims_.compare_exchange_weak(v, v | (uint64_t(1) << c),
                                               std::memory_order_acq_rel))
                continue;
            fn_(ctx_, int(c));
            pending_.fetch_sub(1, std::memory_order_release);
            v = claims_.load(std::memory_order_acquire);
        }
    }

    // A worker waits for jobs: on its core for a while, since the flushes of a solve follow
    // each other closely, then asleep until the next job.
    void serve(int own) {
        uint32_t seen = wake_.load(std::memory_order_acquire);
        for (;;) {
            uint32_t now = wake_.load(std::memory_order_acquire);
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
            for (int spins = 0; now == seen; ++spins) {
                relax();
                if ((spins & 255) == 255 && std::chrono::steady_clock::now() > until) {
                    sleepers_.fetch_add(1, std::memory_order_acq_rel);
                    if (wake_.load(std::memory_order_acquire) == seen) wake_.wait(seen);
                    sleepers_.fetch_sub(1, std::memory_order_acq_rel);
                }
                now = wake_.load(std::memory_order_acquire);
            }
            seen = now;
            if (stop_.load()) return;
            work(own);
        }
    }

    std::vector<std::thread> threads_;
    std::atomic<uint64_t> claims_{0}; // generation << 40 | chunks << 32 | chunks taken, a bit each
    std::atomic<uint32_t> wake_{0};
    std::atomic<int> sleepers_{0}, pending_{0};
    std::atomic<bool> stop_{false};
    void (*fn_)(void*, int) = nullptr;
    void* ctx_ = nullptr;
};

} // namespace

void crew_run(int helpers, int chunks, void (*fn)(void*, int), void* ctx) {
    Crew::get().run(helpers, chunks, fn, ctx);
}

int front_threads() { return thread_setting().load(std::memory_order_relaxed); }
void set_front_threads(int n) { thread_setting().store(n > 0 ? n : cores()); }

} // namespace korvid::felib::detail
