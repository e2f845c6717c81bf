// Number, character and item scanners over fixed-length lines, and two file-system helpers.
#include "core/tokeniser.hpp"

#include "platform/fio/file_lookup.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <vector>

namespace korvid::core {

namespace {

constexpr int64_t kIntMax = 2147483647;

int32_t clamp_n(std::string_view line, int32_t n) {
    return std::clamp<int32_t>(n, 0, static_cast<int32_t>(line.size()));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of digits: st as for the scanners.
struct DigitRun {
    int32_t st = 0;      // last digit's position, or minus the first non-digit's
    int32_t reached = 0; // last position looked at
    bool overflow = false;
};

// Skipping-style digits after q into acc, failing once acc passes limit.
template <typename Acc>
DigitRun skip_digits(std::string_view line, int32_t n, int32_t q, Acc limit, Acc& acc,
                     std::string* digits = nullptr) {
    DigitRun d;
    acc = 0;
    for (;;) {
        char ch;
        int32_t pos;
        TAKCH_(line, n, q, ch, pos);
        if (pos == 0) return d;
        d.reached = pos;
        if (!is_digit(ch)) {
            if (d.st == 0) d.st = -pos;
            return d;
        }
        d.st = pos;
        if (digits) digits->push_back(ch);
        acc = 10 * acc + (ch - '0');
        if (acc > limit) {
            d.overflow = true;
            d.st = -pos;
            return d;
        }
        q = pos;
    }
}

// Consecutive digits after q, as above.
template <typename Acc>
DigitRun direct_digits(std::string_view line, int32_t n, int32_t q, Acc limit, Acc& acc,
                       std::string* digits = nullptr) {
    DigitRun d;
    acc = 0;
    for (;;) {
        ++q;
        if (q > n) return d;
        d.reached = q;
        char ch = line[q - 1];
        if (!is_digit(ch)) {
            if (d.st == 0) d.st = -q;
            return d;
        }
        d.st = q;
        if (digits) digits->push_back(ch);
        acc = 10 * acc + (ch - '0');
        if (acc > limit) {
            d.overflow = true;
            d.st = -q;
            return d;
        }
    }
}

// Signed integer: sign found by the skipping step, digits by the given reader.
template <bool Direct>
void signed_int(std::string_view line, int32_t n, int32_t p, int32_t& iv, int32_t& st) {
    iv = 0;
    st = 0;
    n = clamp_n(line, n);
    char ch;
    int32_t pos;
    TAKCH_(line, n, p, ch, pos);
    if (pos == 0) return;
    bool neg = ch == '-';
    int32_t from = (ch == '+' || ch == '-') ? pos : pos - 1;
    int64_t acc;
    // The most negative value has one more unit than the most positive.
    int64_t limit = neg ? kIntMax + 1 : kIntMax;
    DigitRun d = Direct ? direct_digits<int64_t>(line, n, from, limit, acc)
                        : skip_digits<int64_t>(line, n, from, limit, acc);
    st = d.st;
    if (d.overflow) return;
    iv = static_cast<int32_t>(neg ? -acc : acc);
}

// The REAL nearest to the decimal number digits (whole digits, a point and fraction digits)
// times 10^e, rounded once from the decimal text: a fraction summed digit by digit in single
// precision, or a power of ten applied after rounding, can end one unit in the last place
// away, and 0.05 read so gives another product than the 0.05 that a division leaves. False
// when the number does not fit a REAL.
bool decimal_value(std::string& digits, int32_t e, float& value) {
    if (digits.empty() || digits == ".") {
        value = 0.0f;
        return true;
    }
    digits += 'e';
    digits += std::to_string(e);
    const char* first = digits.data();
    const char* last = first + digits.size();
    float f = 0.0f;
    const auto r = std::from_chars(first, last, f, std::chars_format::general);
    if (r.ec == std::errc()) {
        value = f;
        return !std::isinf(f);
    }
    // Out of range: too large for a REAL, or so small that it rounds to a subnormal or zero.
    double d = 0.0;
    const auto rd = std::from_chars(first, last, d, std::chars_format::general);
    if (rd.ec == std::errc() && std::fabs(d) <= FLT_MAX) {
        value = static_cast<float>(d);
        return true;
    }
    if (rd.ec == std::errc::result_out_of_range && e < 0) {
        value = 0.0f;
        return true;
    }
    return false;
}

// The exponent part shared by both real scanners: exp_st is the exponent scanner's status.
void apply_exponent(float& r, std::string& digits, int32_t& st, int32_t e, int32_t exp_st) {
    st = exp_st;
    // No exponent after the letter: the number is what came before it.
    if (exp_st <= 0) {
        decimal_value(digits, 0, r);
        return;
    }
    if (!decimal_value(digits, e, r)) {
        r = 0.0f;
        st = -exp_st;
    }
}

// Sign and whole part, shared by the real scanners (r and st start at 0). The whole part keeps
// every digit that was written (no cut after nine digits). False when the scan is over: nothing
// left, or a whole part beyond single precision (st negative).
template <bool Direct>
bool whole_part(std::string_view line, int32_t n, int32_t p, float& r, int32_t& st, float& sign,
                int32_t& start, int32_t& reached, std::string& digits) {
    digits.clear();
    r = 0.0f;
    st = 0;
    char ch;
    int32_t pos;
    TAKCH_(line, n, p, ch, pos);
    if (pos == 0) return false;
    sign = 1.0f;
    start = Direct ? pos - 1 : p;
    if (ch == '+' || ch == '-') {
        start = pos;
        if (ch == '-') sign = -1.0f;
    }
    double acc;
    DigitRun d = Direct ? direct_digits<double>(line, n, start, FLT_MAX, acc, &digits)
                        : skip_digits<double>(line, n, start, FLT_MAX, acc, &digits);
    reached = d.reached;
    if (d.overflow) {
        st = d.st;
        return false;
    }
    if (d.st > 0) {
        r = static_cast<float>(acc);
        st = d.st;
        start = st;
    }
    return true;
}

} // namespace

namespace {

// The position before the first character after pos that is not a blank (n when there is
// none). A line of 200 characters is mostly the blanks after its text, which a translator asks
// for again and again: they go eight at a time.
int32_t past_blanks(std::string_view line, int32_t n, int32_t pos) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    while (pos + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, line.data() + pos, sizeof w);
        if (w != kBlanks) break;
        pos += 8;
    }
    while (pos < n && line[size_t(pos)] == ' ') ++pos;
    return pos;
}

} // namespace

void TAKCH_(std::string_view line, int32_t n, int32_t p, char& ch, int32_t& pos) {
    n = clamp_n(line, n);
    pos = std::max(p, 0);
    for (;;) {
        pos = past_blanks(line, n, pos) + 1;
        if (pos > n) {
            pos = 0;
            return;
        }
        char c = line[pos - 1];
        if (c == '{') {
            // An unclosed "{" is passed over by itself.
            for (int32_t j = pos + 1; j <= n; ++j)
                if (line[j - 1] == '}') {
                    pos = j;
                    break;
                }
            continue;
        }
        ch = c;
        return;
    }
}

void TAKI(std::string_view line, int32_t n, int32_t p, int32_t& iv, int32_t& st) {
    iv = 0;
    st = 0;
    n = clamp_n(line, n);
    int32_t q = p;
    for (;;) {
        char ch;
        int32_t pos;
        TAKCH_(line, n, q, ch, pos);
        if (pos == 0) return;
        if (!is_digit(ch)) {
            if (st == 0) st = -pos;
            return;
        }
        st = pos;
        if (iv <= 100000000) iv = 10 * iv + (ch - '0');
        q = pos;
    }
}

void TAKIS(std::string_view line, int32_t n, int32_t p, int32_t& iv, int32_t& st) {
    signed_int<false>(line, n, p, iv, st);
}

void TAKID(std::string_view line, int32_t n, int32_t p, int32_t& iv, int32_t& st) {
    iv = 0;
    n = clamp_n(line, n);
    int64_t acc;
    DigitRun d = direct_digits<int64_t>(line, n, p, kIntMax, acc);
    st = d.st;
    if (!d.overflow) iv = static_cast<int32_t>(acc);
}

void TAKISD(std::string_view line, int32_t n, int32_t p, int32_t& iv, int32_t& st) {
    signed_int<true>(line, n, p, iv, st);
}

void TAKER(std::string_view line, int32_t n, int32_t p, float& r, int32_t& st) {
    n = clamp_n(line, n);
    float sign;
    int32_t start, reached;
    std::string digits;
    if (!whole_part<false>(line, n, p, r, st, sign, start, reached, digits)) return;
    bool scaled = false;
    char ch;
    int32_t pos;
    TAKCH_(line, n, start, ch, pos);
    if (pos != 0) {
        reached = std::max(reached, pos);
        if (ch == '.') {
            if (st > 0) st = pos;
            digits += '.';
            int32_t q = pos;
            for (;;) {
                TAKCH_(line, n, q, ch, pos);
                if (pos == 0) break;
                reached = std::max(reached, pos);
                if (!is_digit(ch)) break;
                digits += ch;
                st = pos;
                q = pos;
            }
        }
        if (st != 0) {
            TAKCH_(line, n, st, ch, pos);
            if (pos != 0 && (ch == 'E' || ch == 'e')) {
                int32_t e, est;
                TAKIS(line, n, pos, e, est);
                scaled = true;
                apply_exponent(r, digits, st, e, est);
                if (st < 0) return;
            }
        }
    }
    if (st > 0 && !scaled) decimal_value(digits, 0, r);
    if (st == 0) st = -std::max(reached, start);
    r = sign * r;
}

void TAKERD(std::string_view line, int32_t n, int32_t p, float& r, int32_t& st) {
    n = clamp_n(line, n);
    float sign;
    int32_t start, reached;
    std::string digits;
    if (!whole_part<true>(line, n, p, r, st, sign, start, reached, digits)) return;
    bool scaled = false;
    int32_t position = start + 1;
    reached = std::max(reached, position);
    if (position <= n && line[position - 1] == '.') {
        if (st > 0) st = position;
        digits += '.';
        for (;;) {
            ++position;
            reached = position;
            if (position > n || !is_digit(line[position - 1])) break;
            digits += line[position - 1];
            st = position;
        }
    }
    if (st != 0 && st + 1 <= n && (line[st] == 'E' || line[st] == 'e')) {
        int32_t e, est;
        TAKISD(line, n, st + 1, e, est);
        scaled = true;
        apply_exponent(r, digits, st, e, est);
        if (st < 0) return;
    }
    if (st > 0 && !scaled) decimal_value(digits, 0, r);
    if (st == 0) st = -std::max(reached, start);
    r = sign * r;
}

void TCHL_(std::string_view line, int32_t& pos, char& ch, int32_t& cls, int32_t n,
           std::string_view set) {
    n = clamp_n(line, n);
    ++pos;
    if (pos > n) {
        cls = -pos;
        return;
    }
    ch = line[pos - 1];
    size_t i = set.find(ch);
    cls = i == std::string_view::npos ? 0 : static_cast<int32_t>(i) + 1;
}

void TAKITM(std::string_view line, int32_t n, int32_t p, std::string_view set, int32_t maxlen,
            int32_t itemmax, int32_t& k, int32_t& cls, char* item, int32_t& pos) {
    n = clamp_n(line, n);
    int32_t limit = maxlen > 0 ? std::min(n, p + maxlen) : n;
    k = 0;
    if (p >= n) {
        pos = 0;
        return;
    }
    pos = p;
    for (;;) {
        char ch = ' ';
        TCHL_(line, pos, ch, cls, limit, set);
        if (cls < 0) break;
        if (cls > 0) {
            if (k == 0 && ch == ' ') continue;
            break;
        }
        if (k >= itemmax) {
            --pos;
            return;
        }
        item[k++] = ch;
    }
    for (int32_t i = k; i < itemmax; ++i) item[i] = ' ';
}

void SFIFINE(bool first, std::string_view pattern, std::string& name, bool& done) {
    static std::vector<std::string> matches;
    static size_t next = 0;
    if (first) {
        matches.clear();
        next = 0;
        std::string pat = fio::native_path(pattern);
        size_t cut = pat.find_last_of('/');
        std::string folder = cut == std::string::npos ? "." : pat.substr(0, cut + 1);
        std::string mask = cut == std::string::npos ? pat : pat.substr(cut + 1);
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* e = readdir(dir)) {
                if (e->d_name[0] == '.' &&
                    (e->d_name[1] == 0 || std::string_view(e->d_name) == ".."))
                    continue;
                if (fnmatch(mask.c_str(), e->d_name, FNM_CASEFOLD) == 0)
                    matches.push_back(e->d_name);
            }
            closedir(dir);
        }
        std::sort(matches.begin(), matches.end());
    }
    if (next < matches.size()) name = matches[next++];
    done = next >= matches.size();
}

void MINPC(std::string& text, int32_t& len) {
    text.clear();
    len = 0;
    std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
    if (!f) return;
    std::string all;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, got);
    std::fclose(f);
    size_t a = all.find('\0');
    if (a == std::string::npos || a + 1 >= all.size()) return;
    size_t b = all.find('\0', a + 1);
    text = all.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    size_t e = text.find_last_not_of(' ');
    len = e == std::string::npos ? 0 : static_cast<int32_t>(e + 1);
}

} // namespace korvid::core
