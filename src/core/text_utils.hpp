// Searches of fixed-width tables and name lists at a text position, case conversion and
// character placement on fixed-length, blank-padded texts (positions 1-based; a position
// argument means that the work starts after it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::core {

// First entry of table (count entries of width characters) that the text spells after pos,
// blanks and comments between the text's characters skipped; compare characters at most, an
// entry blank ending the entry. found = its number and end = the position of its last
// character matched; found = end = 0 when none matches.
void TSS(std::string_view text, int32_t last, int32_t pos, std::string_view table, int32_t count,
         int32_t width, int32_t compare, int32_t& found, int32_t& end);

// Name entry equal to the identifier after pos (letter or "$", then letters, digits, "$"; at
// most compare characters count). TSI reads the identifier with the blank- and
// comment-skipping step, TSID as consecutive characters (nothing when a blank comes first).
void TSI(std::string_view text, int32_t last, int32_t pos, std::string_view names, int32_t count,
         int32_t width, int32_t compare, int32_t& found, int32_t& end);
void TSID(std::string_view text, int32_t last, int32_t pos, std::string_view names, int32_t count,
          int32_t width, int32_t compare, int32_t& found, int32_t& end);

// out(1..n) = in(1..n) in upper (TUPC) or lower (TLWC) case; in and out may be the same.
void TUPC(int32_t n, const char* in, char* out);
void TLWC(int32_t n, const char* in, char* out);

// text(pos) = ch; text(pos..pos+n-1) = n copies of ch; text(pos..pos+n-1) = str(1..n).
void TPCHAR(int32_t pos, char ch, char* text);
void TPUTCR(int32_t pos, char ch, int32_t n, char* text);
void TPUTS(int32_t pos, const char* str, int32_t n, char* text);

// Corners of a triangle from its side midpoints 1..3 and its centroid 4:
// out(i) = in(i) + 3 (in(4) - in(i)); the outputs may be the inputs.
void TEXP(const float* x, const float* y, float* xo, float* yo);

// Length of the text without its trailing blanks (command lines are padded with them).
size_t filled_length(const char* text, size_t n);

// The text without its trailing blanks (only ' ' is a blank here): a view into s, and the same
// as a string of its own.
inline std::string_view trim_right(std::string_view s) {
    return std::string_view(s.data(), filled_length(s.data(), s.size()));
}
inline std::string trim_right_copy(std::string_view s) { return std::string(trim_right(s)); }

// s with a..z raised to A..Z and every other byte kept, whatever the locale (as TUPC).
std::string upper_ascii(std::string_view s);
// s raised byte by byte through std::toupper, that is in the program's C locale: beyond ASCII
// that may raise other bytes too, where a locale other than "C" has been set.
std::string upper_locale(std::string_view s);

} // namespace korvid::core
