// Table and name searches, case conversion and character placement on fixed-length texts.
#include "core/text_utils.hpp"

#include "core/tokeniser.hpp"

#include <cctype>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvid::core {

namespace {

bool starts_name(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$'; }
bool continues_name(char c) { return starts_name(c) || (c >= '0' && c <= '9'); }

// Length of the identifier after pos (0: none).
int32_t identifier_length(std::string_view text, int32_t last, int32_t pos, int32_t compare,
                          bool skipping) {
    int32_t len = 0, q = pos;
    while (len < compare) {
        char ch = ' ';
        int32_t p = 0;
        if (skipping) {
            TAKCH_(text, last, q, ch, p);
        } else if (q + 1 <= last && q + 1 <= static_cast<int32_t>(text.size())) {
            p = q + 1;
            ch = text[q];
        }
        if (p == 0 || !(len == 0 ? starts_name(ch) : continues_name(ch))) break;
        ++len;
        q = p;
    }
    return len;
}

// Compares one entry with the text after pos through the skipping step. An entry blank ends the
// entry only beyond blank_from characters. end receives the last position matched.
bool entry_matches(std::string_view text, int32_t last, int32_t pos, std::string_view entry,
                   int32_t compare, int32_t blank_from, int32_t& end) {
    int32_t q = pos;
    for (int32_t i = 1; i <= compare; ++i) {
        char e = i <= static_cast<int32_t>(entry.size()) ? entry[i - 1] : ' ';
        if (e == ' ' && i > blank_from) break;
        char ch;
        int32_t p;
        TAKCH_(text, last, q, ch, p);
        if (p == 0 || ch != e) return false;
        q = p;
    }
    end = q;
    return true;
}

// Every entry of a table is compared from the same first character of the text: it is read once
// (at is 0 when the text has none), and an entry whose first character differs cannot match.
// An entry beginning with a blank that ends it at once (blank_from 0), or no comparison at all,
// matches without reading: those are left to entry_matches.
bool passed_over(std::string_view entry, int32_t compare, int32_t blank_from, char first,
                 int32_t at) {
    const char e = entry.empty() ? ' ' : entry[0];
    if (compare < 1 || (e == ' ' && blank_from < 1)) return false;
    return at == 0 || first != e;
}

void search_names(std::string_view text, int32_t last, int32_t pos, std::string_view names,
                  int32_t count, int32_t width, int32_t compare, int32_t& found, int32_t& end,
                  bool skipping) {
    found = 0;
    end = 0;
    int32_t len = identifier_length(text, last, pos, compare, skipping);
    if (len == 0) return;
    char first = ' ';
    int32_t at = 0;
    TAKCH_(text, last, pos, first, at);
    for (int32_t k = 1; k <= count; ++k) {
        std::string_view entry = names.substr(size_t(k - 1) * size_t(width), size_t(width));
        if (passed_over(entry, compare, len, first, at)) continue;
        if (entry_matches(text, last, pos, entry, compare, len, end)) {
            found = k;
            return;
        }
    }
    end = 0;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

void TSS(std::string_view text, int32_t last, int32_t pos, std::string_view table, int32_t count,
         int32_t width, int32_t compare, int32_t& found, int32_t& end) {
    found = 0;
    end = 0;
    char first = ' ';
    int32_t at = 0;
    TAKCH_(text, last, pos, first, at);
    for (int32_t k = 1; k <= count; ++k) {
        std::string_view entry = table.substr(size_t(k - 1) * size_t(width), size_t(width));
        if (passed_over(entry, compare, 0, first, at)) continue;
        if (entry_matches(text, last, pos, entry, compare, 0, end)) {
            found = k;
            return;
        }
    }
    end = 0;
}

void TSI(std::string_view text, int32_t last, int32_t pos, std::string_view names, int32_t count,
         int32_t width, int32_t compare, int32_t& found, int32_t& end) {
    search_names(text, last, pos, names, count, width, compare, found, end, true);
}

void TSID(std::string_view text, int32_t last, int32_t pos, std::string_view names, int32_t count,
          int32_t width, int32_t compare, int32_t& found, int32_t& end) {
    search_names(text, last, pos, names, count, width, compare, found, end, false);
}

// Converting every character gives the same text as converting up to the last non-blank and
// copying the trailing blanks.
void TUPC(int32_t n, const char* in, char* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = upper(in[i]);
}

void TLWC(int32_t n, const char* in, char* out) {
    for (int32_t i = 0; i < n; ++i) out[i] = lower(in[i]);
}

std::string upper_ascii(std::string_view s) {
    std::string u(s);
    TUPC(static_cast<int32_t>(u.size()), u.data(), u.data());
    return u;
}

std::string upper_locale(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

void TPCHAR(int32_t pos, char ch, char* text) { text[pos - 1] = ch; }

void TPUTCR(int32_t pos, char ch, int32_t n, char* text) {
    for (int32_t i = 0; i < n; ++i) text[pos - 1 + i] = ch;
}

void TPUTS(int32_t pos, const char* str, int32_t n, char* text) {
    for (int32_t i = 0; i < n; ++i) text[pos - 1 + i] = str[i];
}

void TEXP(const float* x, const float* y, float* xo, float* yo) {
    float x4 = x[3], y4 = y[3];
    for (int i = 0; i < 3; ++i) {
        xo[i] = x[i] + 3.0f * (x4 - x[i]);
        yo[i] = y[i] + 3.0f * (y4 - y[i]);
    }
}

namespace {

// Passed eight at a time: every command line is padded to its full length with blanks.
size_t filled_length_sse2(const char* text, size_t n) {
    // Every command line passes here, most of it padding: the blanks are passed sixty-four,
    // sixteen (or eight) at a time.
    if (n == 0 || text[n - 1] != ' ') return n;
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' ');
    while (n >= 64) {
        const char* p = text + n - 64;
        const auto at = [&](int k) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)),
                                  blanks);
        };
        const __m128i all = _mm_and_si128(_mm_and_si128(at(0), at(16)),
                                          _mm_and_si128(at(32), at(48)));
        if (_mm_movemask_epi8(all) != 0xFFFF) break;
        n -= 64;
    }
    while (n >= 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + n - 16));
        const unsigned filled = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(w, blanks))) & 0xFFFFu;
        if (filled != 0) return n - 16 + size_t(32 - __builtin_clz(filled));
        n -= 16;
    }
#endif
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    while (n >= 8) {
        uint64_t w;
        std::memcpy(&w, text + n - 8, 8);
        if (w != kBlanks) break;
        n -= 8;
    }
    while (n > 0 && text[n - 1] == ' ') --n;
    return n;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Bit k set: p[k] is a blank, k < 64.
[[gnu::target("avx2")]] inline uint64_t blank_bits(const char* p) {
    const __m256i blanks = _mm256_set1_epi8(' ');
    const uint32_t lo = uint32_t(_mm256_movemask_epi8(
                       _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                         blanks))),
                   hi = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), blanks)));
    return uint64_t(hi) << 32 | lo;
}

// Sixty-four characters in two steps; once fewer are left, the first sixty-four (read already
// in part) are looked at once.
[[gnu::target("avx2")]] size_t filled_length_avx2(const char* text, size_t n) {
    if (n < 64 || text[n - 1] != ' ') return filled_length_sse2(text, n);
    while (n >= 64) {
        const uint64_t filled = ~blank_bits(text + n - 64);
        if (filled != 0) return n - size_t(__builtin_clzll(filled));
        n -= 64;
    }
    if (n == 0) return 0;
    const uint64_t filled = ~blank_bits(text); // its characters from n on are blanks
    return filled == 0 ? 0 : 64 - size_t(__builtin_clzll(filled));
}

size_t filled_length_first(const char* text, size_t n);
// The form for this processor, chosen at the first call.
using FilledLength = size_t (*)(const char*, size_t);
constinit FilledLength g_filled_length = filled_length_first;

size_t filled_length_first(const char* text, size_t n) {
    __builtin_cpu_init();
    g_filled_length = __builtin_cpu_supports("avx2") ? filled_length_avx2 : filled_length_sse2;
    return g_filled_length(text, n);
}
#endif

} // namespace

size_t filled_length(const char* text, size_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
    return g_filled_length(text, n);
#else
    return filled_length_sse2(text, n);
#endif
}

} // namespace korvid::core
