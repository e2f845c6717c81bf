// Storage of the model data area.
#include "core/model_area.hpp"

#include "platform/memory/large_pages.hpp"

namespace korvid::core {

// The area stays in ordinary pages: a run uses the front of each of its arrays (the nodes and
// elements it has, not their capacity), and a large page is cleared whole at its first touch,
// which costs a few times the megabytes the model takes.
alignas(64) Word g_area[kAreaWords + 1];

void clear_area() { zero_words(0, int64_t(kAreaWords) + 1); }

void zero_words(int32_t first, int64_t count) {
    if (count <= 0) return;
    char* const from = reinterpret_cast<char*>(g_area + first);
    char* const to = from + count * int64_t(sizeof(Word));
    memory::zero_range(from, size_t(to - from));
}

} // namespace korvid::core
