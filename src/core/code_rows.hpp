// What the tables of named codes (element kinds, DOF kinds, element parameters) hold to: their
// rows number the codes 1, 2, ... in order, so that a row's place is its code.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace korvid::core {

constexpr bool counts_from_one(std::initializer_list<int32_t> codes, int32_t count) {
    int32_t next = 1;
    for (int32_t c : codes)
        if (c != next++) return false;
    return next == count + 1;
}

} // namespace korvid::core
