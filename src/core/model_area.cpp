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

void clear_area() { std::memset(g_area, 0, sizeof g_area); }

} // namespace korvid::core
