// Model words named outside the model area's own header: each region of the area that has
// such words keeps them in one header, core/model_words_<region>.hpp, as one table macro whose
// rows are S(name, type, word) for a word and A(name, type, first, count) for an array A(1..
// count) from word first. The views are made from that table, and so is the list the tests
// hold against the region map and the dictionary: a name cannot be declared without being
// checked.
#pragma once

#include "core/model_area.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace korvid::core {

// One row of a region's table: the words it covers and whether they are read as REAL.
struct WordEntry {
    std::string_view name;
    int32_t first, last;
    bool real;
    bool array;
};

// The table of one region, by the region's name in the region map.
struct WordTable {
    std::string_view region;
    const WordEntry* entries;
    size_t count;
};

} // namespace korvid::core

#define KORVID_WORD_DECLARE_S(name, T, w) KORVID_SCALAR(name, T, w);
#define KORVID_WORD_DECLARE_A(name, T, f, n) KORVID_VIEW(name, Arr1<T, f, n>);
#define KORVID_WORD_ENTRY_S(name, T, w) {#name, w, w, std::is_same_v<T, float>, false},
#define KORVID_WORD_ENTRY_A(name, T, f, n) {#name, f, f + (n)-1, std::is_same_v<T, float>, true},

// Declares the views of TABLE and its list kName (region: the region map's name).
#define KORVID_MODEL_WORDS(TABLE, kName, region)                                                   \
    TABLE(KORVID_WORD_DECLARE_S, KORVID_WORD_DECLARE_A)                                            \
    inline constexpr WordEntry kName##Entries[] = {                                                \
        TABLE(KORVID_WORD_ENTRY_S, KORVID_WORD_ENTRY_A)};                                          \
    inline constexpr WordTable kName {                                                             \
        region, kName##Entries, sizeof kName##Entries / sizeof kName##Entries[0]                   \
    }
