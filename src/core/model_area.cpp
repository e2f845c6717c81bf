// Storage of the model data area.
#include "core/model_area.hpp"

#include "platform/memory/large_pages.hpp"

namespace korvid::core {

alignas(64) Word g_area[kAreaWords + 1];

namespace {
// A run touches a few megabytes of the area here and there; in large pages that is a handful
// of faults instead of thousands.
const bool g_area_hint = (memory::prefer_large_pages(g_area, sizeof g_area), true);
} // namespace

void clear_area() { zero_words(0, int64_t(kAreaWords) + 1); }

void zero_words(int32_t first, int64_t count) {
    if (count <= 0) return;
    char* const from = reinterpret_cast<char*>(g_area + first);
    char* const to = from + count * int64_t(sizeof(Word));
    memory::zero_range(from, size_t(to - from));
}

} // namespace korvid::core
