// Storage of the model data area.
#include "core/model_area.hpp"

#include "core/run_status.hpp"
#include "platform/memory/large_pages.hpp"
#include "platform/memory/memory_room.hpp"
#include "platform/process/process.hpp"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace korvid::core {

namespace {

// The area stays in ordinary pages: a run uses the front of each of its arrays (the nodes and
// elements it has, not their capacity), and a large page is cleared whole at its first touch,
// which costs a few times the megabytes the model takes. Its pages cost nothing until touched,
// as the loader's zeroed storage did.
Word* take_area() {
    void* p = ::mmap(nullptr, area_bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<Word*>(p);
}

// A program whose area could not be had ends as it starts (process::set_arguments), by its own
// message; kvd says it before, with its account.
void refuse_without_area() {
    memory::say_no_room(program_invocation_short_name, "its model", double(area_bytes()));
    ::_exit(kExitOutOfMemory);
}

} // namespace

Word* g_area = nullptr;

size_t area_bytes() { return (size_t(kAreaWords) + 1) * sizeof(Word); }

bool area_taken() { return g_area != nullptr; }

// Before every other object of the program is made (some of them read the area), and set only
// here.
namespace {
__attribute__((constructor(101))) void take_the_area() {
    g_area = take_area();
    if (!g_area) process::set_start_check(refuse_without_area);
}
} // namespace

void clear_area() { zero_words(0, int64_t(kAreaWords) + 1); }

void zero_words(int32_t first, int64_t count) {
    if (count <= 0) return;
    char* const from = reinterpret_cast<char*>(g_area + first);
    char* const to = from + count * int64_t(sizeof(Word));
    memory::zero_range(from, size_t(to - from));
}

} // namespace korvid::core
