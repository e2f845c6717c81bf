#include "platform/memory/large_pages.hpp"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace korvid::memory {

void prefer_large_pages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (a + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    const std::uintptr_t last = (a + bytes) & ~std::uintptr_t(kLargePage - 1);
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void zero_range(void* p, std::size_t bytes) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    char* const from = static_cast<char*>(p);
    char* const to = from + bytes;
    char* const first = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~std::uintptr_t(page - 1));
    char* const last =
        reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(to) & ~std::uintptr_t(page - 1));
    if (last <= first || madvise(first, std::size_t(last - first), MADV_DONTNEED) != 0) {
        std::memset(from, 0, bytes);
        return;
    }
    std::memset(from, 0, std::size_t(first - from));
    std::memset(last, 0, std::size_t(to - last));
}

namespace {

// Zones given back are kept for the next one of the same size: a window's raster and its copy
// are made again at each resize and for each new window, and memory touched once costs no
// faults again; on some machines a first touch costs far more than the writing itself.
constexpr std::size_t kKeepAtMost = std::size_t(64) << 20;
std::mutex g_kept_mutex;
std::vector<std::pair<void*, std::size_t>> g_kept; // zone, its length
std::size_t g_kept_bytes = 0;

std::size_t zone_length(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

void* kept_zone(std::size_t len) {
    std::lock_guard lock(g_kept_mutex);
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it)
        if (it->second == len) {
            void* p = it->first;
            g_kept_bytes -= len;
            g_kept.erase(it);
            return p;
        }
    return nullptr;
}

} // namespace

// The mapping is made one large page longer than asked, so that an aligned zone fits in it;
// the unaligned ends are given back.
void* acquire_zone(std::size_t bytes) {
    const std::size_t len = zone_length(bytes);
    if (void* kept = kept_zone(len)) {
        std::memset(kept, 0, bytes);
        return kept;
    }
    void* m =
        mmap(nullptr, len + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) {
        // Under a limit with no room for the alignment's slack, a zone that is not aligned.
        m = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return m == MAP_FAILED ? nullptr : m;
    }
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t z = (a + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    if (z > a) munmap(m, z - a);
    const std::uintptr_t end = a + len + kLargePage;
    if (end > z + len) munmap(reinterpret_cast<void*>(z + len), end - (z + len));
    prefer_large_pages(reinterpret_cast<void*>(z), len);
    return reinterpret_cast<void*>(z);
}

void* grow_zone(void* p, std::size_t bytes, std::size_t new_bytes) {
    if (!p) return acquire_zone(new_bytes);
    const std::size_t len = zone_length(bytes), new_len = zone_length(new_bytes);
    if (new_len <= len) return p;
    void* m = mremap(p, len, new_len, MREMAP_MAYMOVE);
    if (m == MAP_FAILED) return nullptr;
    prefer_large_pages(m, new_len);
    return m;
}

void release_zone(void* p, std::size_t bytes) {
    if (!p) return;
    const std::size_t len = zone_length(bytes);
    {
        std::lock_guard lock(g_kept_mutex);
        if (g_kept_bytes + len <= kKeepAtMost) {
            g_kept.emplace_back(p, len);
            g_kept_bytes += len;
            return;
        }
    }
    munmap(p, len);
}

} // namespace korvid::memory
