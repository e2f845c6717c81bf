// Large, long-lived zones backed by the processor's large pages where the system allows it.
#pragma once

#include <cstddef>

namespace korvid::memory {

// The size of one large page: zones aligned to it are backed whole.
inline constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Asks that the whole large pages within [p, p + bytes) be backed by large pages when first
// touched. A first touch of a small page costs a fault each; a zone of many megabytes that a
// run fills then costs thousands of them. Only a hint: where the system declines, nothing
// changes, and the contents are never affected.
void prefer_large_pages(void* p, std::size_t bytes);

// Sets [p, p + bytes) of private, anonymous memory (static zero-initialised storage, or a
// zone below) to zero: the whole pages inside are given back, and read as zeros from then on
// without having been written; only the partial pages at the ends are written.
void zero_range(void* p, std::size_t bytes);

// Zero-filled storage of the given size, aligned to a large page and backed by large pages
// where the system allows; release with release_zone. nullptr when it cannot be had.
void* acquire_zone(std::size_t bytes);
void release_zone(void* p, std::size_t bytes);

// A zone of acquire_zone made longer in place or moved by the system without a copy, so that
// growing it never needs the old and the new zone at once: the new pointer (the words it held
// kept, the new ones zero), or nullptr when the system cannot give the room, the old zone then
// as it was.
void* grow_zone(void* p, std::size_t bytes, std::size_t new_bytes);

} // namespace korvid::memory
