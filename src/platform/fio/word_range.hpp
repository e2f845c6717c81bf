// An integer word read from a file, held to the range its use allows before any arithmetic is
// done on it: the readers check such words against a WordRange (in 64 bits, so that the check
// itself cannot overflow), and name a word outside it whole.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace korvid::fio {

struct WordRange {
    int64_t lo = std::numeric_limits<int32_t>::min();
    int64_t hi = std::numeric_limits<int32_t>::max();
    bool holds(int64_t v) const { return v >= lo && v <= hi; }
};

// An integer right-justified in `width` characters as Iw writes it, but widened to hold every
// digit where Iw would write asterisks: a word a message names is shown whole.
inline std::string whole_int(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (digits.size() < size_t(width)) digits.insert(0, size_t(width) - digits.size(), ' ');
    return digits;
}

} // namespace korvid::fio
