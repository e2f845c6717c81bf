// Numeric output fields: digits come from exact decimal conversion (ties to even, as gfortran's
// snprintf path gives them); the G form decides between F and E in the value's own precision.
#include "platform/fio/edit.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace korvid::fio::detail {

namespace {

void stars(std::string& out, int w) { out.append(static_cast<size_t>(w), '*'); }

void pad_right_aligned(std::string& out, int w, std::string_view body) {
    if (static_cast<int>(body.size()) > w) return stars(out, w);
    out.append(static_cast<size_t>(w) - body.size(), ' ');
    out.append(body);
}

// Infinity and NaN in a numeric field of width w, by the Fortran rules: "Infinity" where the
// field holds it with its sign, else "Inf"; a sign only for a negative value or under SP. Width
// 0 (F0.d) takes the shortest form, since a minimal-width field must not come out empty.
void edit_infnan(std::string& out, bool inf, bool neg, int w, bool plus) {
    const char mark = !inf ? 0 : neg ? '-' : (plus ? '+' : 0);
    if (w == 0) w = 3 + (mark ? 1 : 0);
    if (w < 3) return stars(out, w);
    if (!inf) return pad_right_aligned(out, w, "NaN");
    if (mark && w == 3) return stars(out, w);
    std::string body;
    if (mark) body += mark;
    body += w >= (mark ? 9 : 8) ? "Infinity" : "Inf";
    pad_right_aligned(out, w, body);
}

// Digits of a non-negative finite value rounded to `prec` decimals: integer part (leading zeros
// removed, possibly empty) and exactly prec fraction digits; the point is then moved `k` places
// to the right (a scale factor).
void fixed_digits(double a, int prec, int k, std::string& ip, std::string& fp) {
    char buf[720];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, prec);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t dot = s.find('.');
    std::string digits(s.substr(0, dot));
    int point = static_cast<int>(digits.size()) + k;
    if (dot != std::string_view::npos) digits.append(s.substr(dot + 1));
    if (point < 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    ip.assign(digits, 0, static_cast<size_t>(point));
    fp.assign(digits, static_cast<size_t>(point));
    size_t nz = ip.find_first_not_of('0');
    ip.erase(0, nz == std::string::npos ? ip.size() : nz);
}

void edit_fixed(std::string& out, double a, bool neg, int w, int d, int k, bool plus) {
    std::string ip, fp;
    if (d + k < 0) { // the scale factor rounds left of the point: rare enough to scale in binary
        fixed_digits(a * std::pow(10.0, k), d, 0, ip, fp);
    } else {
        fixed_digits(a, d + k, k, ip, fp);
    }
    bool sign = neg || plus;
    int need = (sign ? 1 : 0) + static_cast<int>(ip.size()) + 1 + d;
    bool lead0 = ip.empty();
    if (w == 0) {
        lead0 = lead0 && d == 0;
        w = need + (lead0 ? 1 : 0);
    }
    if (need + (lead0 ? 1 : 0) > w) {
        if (lead0 && d > 0 && need <= w) {
            lead0 = false;
        } else {
            return stars(out, w);
        }
    }
    out.append(static_cast<size_t>(w - need - (lead0 ? 1 : 0)), ' ');
    if (sign) out += neg ? '-' : '+';
    if (lead0) out += '0';
    out += ip;
    out += '.';
    out += fp;
}

// The sig significant digits of a > 0 and its decimal exponent, as the exact conversion gives
// them (a rounded to sig digits, ties to even), by scaling with an exact power of ten in double
// precision. The scaled value is then within 2^-53 of the exact one, relatively: below 10^9
// that moves it by less than 2e-7, which decides the rounding unless the value lies that close
// to a half. False there, and where no exact power of ten serves: the caller converts exactly.
// n receives the digits as an integer of sig digits.
bool scaled_value(double a, int sig, uint64_t& n, int& x10) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (sig > 9) return false;
    const uint64_t low = static_cast<uint64_t>(kPow10[sig - 1]), high = low * 10;
    // floor(log10(a)) or one less: 1233 / 4096 lies just below log10(2). The binary exponent
    // of a normal value is read from its bits.
    const int biased = int(std::bit_cast<uint64_t>(a) >> 52 & 0x7ff);
    int ex = ((biased != 0 ? biased - 1023 : std::ilogb(a)) * 1233) >> 12;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int p = sig - 1 - ex;
        if (p > 22 || p < -22) return false;
        const double scaled = p >= 0 ? a * kPow10[p] : a / kPow10[-p];
        // Below 10^10: the conversion to an integer is the floor.
        const double whole = double(static_cast<uint64_t>(scaled));
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) < 1e-6) return false;
        n = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        if (n < low) { // one digit more to the left
            --ex;
            continue;
        }
        if (n > high) {
            ++ex;
            continue;
        }
        if (n == high) { // rounded up to the next power of ten
            n = low;
            ++ex;
        }
        x10 = ex;
        return true;
    }
    return false;
}

// The count decimal digits of n (leading zeros included), two at a time.
void put_digits(char* to, uint64_t n, int count) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    int i = count;
    for (; i >= 2; i -= 2, n /= 100) std::memcpy(to + i - 2, kPairs + 2 * (n % 100), 2);
    if (i == 1) to[0] = char('0' + n % 10);
}

// The same as characters: digits receives sig of them.
bool scaled_digits(double a, int sig, char* digits, int& x10) {
    uint64_t n = 0;
    if (!scaled_value(a, sig, n, x10)) return false;
    put_digits(digits, n, sig);
    return true;
}

// The usual exponent field, Ew.d or Dw.d without a scale factor or exponent width, of a value
// whose digits the scaled conversion gives, written at once into the w characters at p (which
// hold blanks already when `blanks`); the same characters as the general form below. False,
// p untouched, where that form must decide.
bool edit_exp_plain(char* p, double a, bool neg, int w, int d, bool plus, char letter,
                    bool blanks = false) {
    if (d < 1 || d > 9) return false;
    uint64_t n = 0; // the digits; 0 for a zero
    int ex = 0;
    if (a != 0) {
        if (!scaled_value(a, d, n, ex)) return false;
        ++ex; // 0.ddd: the point stands before the first digit
    }
    if (ex < -99 || ex > 99) return false;
    const bool sign = neg || plus;
    const int need = (sign ? 1 : 0) + 1 + d + 4;
    if (need > w) {
        std::memset(p, '*', size_t(w));
        return true;
    }
    const bool lead0 = need < w;
    const int pad = w - need - (lead0 ? 1 : 0);
    if (!blanks) std::memset(p, ' ', size_t(pad));
    p += pad;
    if (sign) *p++ = neg ? '-' : '+';
    if (lead0) *p++ = '0';
    *p++ = '.';
    put_digits(p, n, d);
    p += d;
    const unsigned ax = unsigned(ex < 0 ? -ex : ex);
    p[0] = letter;
    p[1] = ex < 0 ? '-' : '+';
    p[2] = char('0' + ax / 10);
    p[3] = char('0' + ax % 10);
    return true;
}

// The same appended to out.
bool edit_exp_plain(std::string& out, double a, bool neg, int w, int d, bool plus, char letter) {
    const size_t at = out.size();
    out.resize(at + size_t(w));
    if (edit_exp_plain(out.data() + at, a, neg, w, d, plus, letter)) return true;
    out.resize(at);
    return false;
}

// Ew.dEe, Dw.d (letter 'D') and ESw.d (sci): exponent forms.
void edit_exp(std::string& out, double a, bool neg, int w, int d, int e, int k, bool plus,
              char letter, bool sci) {
    int sig = sci ? d + 1 : (k <= 0 ? d + k : d + 1);
    if (sig <= 0 || (!sci && k > 0 && k >= d + 2)) return stars(out, w);
    char short_digits[72];
    std::string long_digits;
    char* digits = short_digits;
    if (sig > int(sizeof short_digits)) {
        long_digits.resize(static_cast<size_t>(sig));
        digits = long_digits.data();
    }
    int x10 = 0;
    if (a == 0) {
        std::fill_n(digits, sig, '0');
    } else if (!scaled_digits(a, sig, digits, x10)) {
        char buf[800];
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sig - 1);
        if (r.ec != std::errc{}) return stars(out, w);
        std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
        size_t epos = s.find('e');
        digits[0] = s[0];
        if (sig > 1) s.substr(2, epos - 2).copy(digits + 1, epos - 2);
        const char* xp = buf + epos + 1;
        if (*xp == '+') ++xp;
        std::from_chars(xp, r.ptr, x10);
    }
    // Mantissa: `before` digits in front of the point (none: a leading zero may stand there),
    // `zeros` zeros after it, then the other digits.
    const int before = sci ? 1 : (k <= 0 ? 0 : k);
    const int zeros = !sci && k < 0 ? -k : 0;
    const int mant = sig + 1 + zeros;
    int ex = sci || a == 0 ? x10 : x10 + 1 - k;
    bool lead0 = !sci && k <= 0;
    unsigned ax = static_cast<unsigned>(std::abs(ex));
    char xsign = ex < 0 ? '-' : '+';
    char xd[16];
    auto xr = std::to_chars(xd, xd + sizeof xd, ax);
    const int nxd = static_cast<int>(xr.ptr - xd);
    std::string xs;
    if (e > 0) {
        if (nxd > e) return stars(out, w);
        xs += letter;
        xs += xsign;
        xs.append(static_cast<size_t>(e - nxd), '0');
    } else if (ax <= 99) {
        xs += letter;
        xs += xsign;
        if (ax < 10) xs += '0';
    } else if (ax <= 999) {
        xs += xsign;
    } else {
        return stars(out, w);
    }
    xs.append(xd, static_cast<size_t>(nxd));
    bool sign = neg || plus;
    int need = (sign ? 1 : 0) + mant + static_cast<int>(xs.size());
    if (w == 0) w = need + (lead0 ? 1 : 0);
    if (need > w) return stars(out, w);
    if (lead0 && need + 1 > w) lead0 = false;
    out.append(static_cast<size_t>(w - need - (lead0 ? 1 : 0)), ' ');
    if (sign) out += neg ? '-' : '+';
    if (lead0) out += '0';
    out.append(digits, static_cast<size_t>(before));
    out += '.';
    out.append(static_cast<size_t>(zeros), '0');
    out.append(digits + before, static_cast<size_t>(sig - before));
    out += xs;
}

template <class T> T power_of_ten(int n) {
    T r = 1;
    for (int i = 0; i < std::abs(n); ++i) r *= 10;
    return n >= 0 ? r : T(1) / r;
}

// The G form's choice, in the value's own precision so that values at the boundaries fall on
// the same side as in gfortran. Returns true for the F form with `decimals` decimals.
template <class T> bool general_is_fixed(T m, int d, int& decimals) {
    if (d == 0) return false;
    const T exp_d = power_of_ten<T>(d);
    const T r = T(0.5);
    const T r_sc = T(1) - r / exp_d;
    T temp = static_cast<T>(0.1 * r_sc);
    if (m > 0 && (m < temp || r >= exp_d - m)) return false;
    if (m == 0) {
        decimals = d - 1;
        return true;
    }
    int low = 0, high = d + 1, lbound = 0, ubound = d + 1, mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        temp = power_of_ten<T>(mid - 1) * r_sc;
        if (m < temp) {
            ubound = mid;
            if (ubound == lbound + 1) break;
            high = mid - 1;
        } else if (m > temp) {
            lbound = mid;
            if (ubound == lbound + 1) {
                ++mid;
                break;
            }
            low = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    decimals = d + 1 - mid;
    return true;
}

bool general_is_fixed(double a, bool single, int d, int& decimals) {
    return single ? general_is_fixed<float>(static_cast<float>(a), d, decimals)
                  : general_is_fixed<double>(a, d, decimals);
}

} // namespace

void edit_int(std::string& out, int64_t v, int w, int m, bool plus) {
    char buf[24];
    uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    auto r = std::to_chars(buf, buf + sizeof buf, u);
    int nd = static_cast<int>(r.ptr - buf);
    if (m < 0) m = 1;
    if (m == 0 && v == 0) nd = 0;
    int zeros = m > nd ? m - nd : 0;
    bool sign = v < 0 || plus;
    int need = (sign ? 1 : 0) + zeros + nd;
    if (w == 0) w = need > 0 ? need : 1;
    if (need > w) return stars(out, w);
    out.append(static_cast<size_t>(w - need), ' ');
    if (sign) out += v < 0 ? '-' : '+';
    out.append(static_cast<size_t>(zeros), '0');
    out.append(buf, static_cast<size_t>(nd));
}

void edit_real(std::string& out, char code, double v, bool single, int w, int d, int e, int scale,
               bool plus) {
    bool neg = std::signbit(v);
    if (!std::isfinite(v)) return edit_infnan(out, std::isinf(v), neg, w, plus);
    double a = std::fabs(v);
    switch (code) {
    case 'F':
        return edit_fixed(out, a, neg, w, d, scale, plus);
    case 'E':
    case 'D':
        if (scale == 0 && e < 0 && edit_exp_plain(out, a, neg, w, d, plus, code)) return;
        return edit_exp(out, a, neg, w, d, e, scale, plus, code, false);
    case 'S':
        return edit_exp(out, a, neg, w, d, e, scale, plus, 'E', true);
    default:
        break;
    }
    int decimals = 0;
    if (!general_is_fixed(a, single, d, decimals))
        return edit_exp(out, a, neg, w, d, e, scale, plus, 'E', false);
    int npad = e <= 0 ? 4 : e + 2;
    if (npad >= w) npad = w - 1;
    size_t start = out.size();
    edit_fixed(out, a, neg, w - npad, decimals, 0, plus);
    if (out[out.size() - 1] == '*') {
        out.resize(start);
        return stars(out, w);
    }
    out.append(static_cast<size_t>(npad), ' ');
}

// Each field of those forms takes exactly w characters: the run's room is made at once. A field
// is built in a buffer of blanks and copied whole, past its end too: the run keeps room for a
// few buffers after its last field and gives it back at the end. Zeros, which fill many a
// record, are copied from fields built once per thread for the descriptor, eight at a time
// where eight zeros follow one another.
void edit_reals(std::string& out, char code, const float* v, size_t n, int w, int d, int e,
                int scale, bool plus) {
    constexpr size_t kBuffer = 32, kRun = 8;
    if (!((code == 'E' || code == 'D') && scale == 0 && e < 0 && w > 0 && w <= int(kBuffer))) {
        for (size_t i = 0; i < n; ++i) edit_real(out, code, v[i], true, w, d, e, scale, plus);
        return;
    }
    // The fields of +0 and -0 (a run of kRun of the first) for the descriptor last seen.
    struct Zeros {
        char code = 0;
        int w = 0, d = 0;
        bool plus = false;
        char run[kRun * kBuffer];
        char negative[kBuffer];
    };
    thread_local Zeros zeros;
    const auto field = [&](char* f, float x) {
        std::memset(f, ' ', kBuffer);
        if (std::isfinite(x) &&
            edit_exp_plain(f, std::fabs(double(x)), std::signbit(x), w, d, plus, code, true))
            return;
        std::string text;
        edit_real(text, code, x, true, w, d, e, scale, plus);
        text.resize(size_t(w), ' ');
        std::memcpy(f, text.data(), size_t(w));
    };
    if (zeros.code != code || zeros.w != w || zeros.d != d || zeros.plus != plus) {
        char f[kBuffer];
        field(f, 0.0f);
        std::memset(zeros.run, ' ', sizeof zeros.run);
        for (size_t k = 0; k < kRun; ++k) std::memcpy(zeros.run + k * size_t(w), f, size_t(w));
        field(zeros.negative, -0.0f);
        zeros.code = code, zeros.w = w, zeros.d = d, zeros.plus = plus;
    }
    const size_t at = out.size();
    out.resize(at + n * size_t(w) + sizeof zeros.run);
    char* p = out.data() + at;
    for (size_t i = 0; i < n;) {
        const uint32_t b = std::bit_cast<uint32_t>(v[i]);
        if (b == 0) {
            // A run of positive zeros, copied a run of fields at a time; the last copy runs past
            // the run's end, where the fields after it go (or the room given back).
            size_t j = i + 1;
            while (j < n && std::bit_cast<uint32_t>(v[j]) == 0) ++j;
            for (size_t k = i; k < j; k += kRun)
                std::memcpy(p + (k - i) * size_t(w), zeros.run, sizeof zeros.run);
            p += (j - i) * size_t(w);
            i = j;
            continue;
        }
        if (b == 0x80000000u) {
            std::memcpy(p, zeros.negative, kBuffer);
        } else {
            char f[kBuffer];
            field(f, v[i]);
            std::memcpy(p, f, kBuffer);
        }
        p += w;
        ++i;
    }
    out.resize(at + n * size_t(w));
}

void edit_logical(std::string& out, bool v, int w) {
    if (w < 1) w = 1;
    out.append(static_cast<size_t>(w - 1), ' ');
    out += v ? 'T' : 'F';
}

void edit_text(std::string& out, std::string_view s, int w) {
    if (w < 0 || static_cast<size_t>(w) == s.size()) {
        out.append(s);
    } else if (static_cast<size_t>(w) < s.size()) {
        out.append(s.substr(0, static_cast<size_t>(w)));
    } else {
        out.append(static_cast<size_t>(w) - s.size(), ' ');
        out.append(s);
    }
}

void list_int(std::string& out, int64_t v, bool wide) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    pad_right_aligned(out, wide ? 20 : 11, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

// gfortran's list-directed reals: a G form of 9 (REAL) or 17 (double) significant digits in a
// field of 16 or 25, whose exponent form has one digit before the point.
void list_real(std::string& out, double v, bool single) {
    const int w = single ? 16 : 25, d = single ? 9 : 17, e = single ? 2 : 3;
    bool neg = std::signbit(v);
    if (!std::isfinite(v)) return edit_infnan(out, std::isinf(v), neg, w, false);
    double a = std::fabs(v);
    int decimals = 0;
    if (general_is_fixed(a, single, d, decimals)) {
        edit_fixed(out, a, neg, w - (e + 2), decimals, 0, false);
        out.append(static_cast<size_t>(e + 2), ' ');
    } else {
        edit_exp(out, a, neg, w, d - 1, e, 0, false, 'E', true);
    }
}

} // namespace korvid::fio::detail
