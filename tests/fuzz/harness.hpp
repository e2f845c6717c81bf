// What every fuzz target shares: a private folder to work in, the programs' output units
// discarded, a fresh model area and dictionary for each input, and no program ever started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::fuzz {

// Called first for each input. The first call makes a private temporary folder the current
// one and points PATH at it; every call empties that folder, closes every unit, discards the
// console, window and listing output, and clears the model area and the dictionary.
void fresh_start();

// The input as text.
inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The lines of a text, without their line ends.
std::vector<std::string_view> lines(std::string_view text);

// Binds a unit to a sink that drops what is written to it and has nothing to read.
void discard(int32_t unit);

// Writes bytes as a file of the current folder (its folders made).
void put(const std::string& name, std::string_view bytes);

// Opens a file of the current folder on a text unit for reading; false when it cannot.
bool open_for_reading(int32_t unit, const std::string& name);

// True when the text holds a loop statement of the procedure language (WHILE, FOR) in any
// case. Such a line may loop for ever, as the user wrote it; the targets that run code pass it
// to the translator only.
bool holds_loop(std::string_view text);

} // namespace korvid::fuzz
