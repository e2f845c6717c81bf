// Postfix evaluator over the model data area, with a double-precision stack of 20 values.
#include "core/postfix_eval.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace korvid::core {

int32_t EvalStatus[kEvalStatusWords + 1];
AssignmentLog* g_assignment_log = nullptr;

void AssignmentLog::note_more(int32_t word, int32_t old_bits) {
    for (const Noted& n : in_place)
        if (n.first == word) return;
    if (!noted) noted = std::make_unique<std::unordered_set<int32_t>>();
    if (!noted->insert(word).second) return;
    more.emplace_back(word, old_bits);
    ++count;
}

void AssignmentLog::take_back() {
    for (auto k = more.rbegin(); k != more.rend(); ++k) area_words()[k->first].i = k->second;
    for (size_t k = std::min(count, kInPlace); k-- > 0;)
        area_words()[in_place[k].first].i = in_place[k].second;
    more.clear();
    noted.reset();
    count = 0;
}

namespace {

constexpr int kStackSize = 20;
// Constants of the evaluator are single-precision values widened to double.
constexpr double kEps = 1.0e-5f;
constexpr double kClip = 1.0e30f;
constexpr double kClipValue = 1.0e20f;

const char* error_text(int32_t code) {
    switch (code) {
    case kErrDivision:
        return " TINE: Division by zero";
    case kErrOperands:
        return " TINE: wrong operands";
    case kErrNotCompleted:
        return " TINE: Translation not completed";
    case kErrPower:
        return " TINE: Power of negative number";
    case kErrLog:
        return " TINE: Log of negative number or zero";
    case kErrSqrt:
        return " TINE: Square root of negative number";
    case kErrRange:
        return " TINE: Value beyond the range of numbers";
    default:
        return " TINE: Index out of range";
    }
}

// Nearest whole number, halves away from zero, as std::round gives it, without the call that
// every assignment to an integer pays: below 2**52 the fraction is v less its whole part,
// exactly; above, v is whole already (or infinite, or not a number).
inline double nint(double v) {
    if (!(std::fabs(v) < 4503599627370496.0)) return v;
    const double whole = static_cast<double>(static_cast<int64_t>(v));
    const double fraction = v - whole;
    const double r = fraction >= 0.5 ? whole + 1.0 : (fraction <= -0.5 ? whole - 1.0 : whole);
    return std::copysign(r, v);
}

// A product or quotient beyond the clip limit is taken as the clip value with its sign (a
// negative one made positive would be a plainly wrong result), and said with the value taken.
[[gnu::cold, gnu::noinline]] double clipped(double v) {
    report_evaluation_warning(v < 0 ? " WARNING: TINE: a product or quotient beyond 1E30 in "
                                      "magnitude is taken as -1E20"
                                    : " WARNING: TINE: a product or quotient beyond 1E30 in "
                                      "magnitude is taken as 1E20");
    return std::copysign(kClipValue, v);
}
inline double clip(double v) { return std::fabs(v) > kClip ? clipped(v) : v; }

inline int32_t to_int(double v) {
    double r = nint(v);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    if (std::isnan(r)) return 0;
    return static_cast<int32_t>(r);
}

// Element word for an evaluator index: indices below 1 address the first element.
inline bool element_for_index(int32_t base, double index, int32_t& word) {
    double r = nint(index);
    if (!(r >= 1.0)) r = 1.0;
    if (r > kAreaWords) return false;
    return array_element_word(base, static_cast<int64_t>(r), word);
}

// Whole power; zero to a negative power is a division by zero.
inline bool whole_power(double l, double n, double& out) {
    if (l == 0.0 && n < 0.0) return false;
    out = std::pow(l, n);
    return true;
}

// l := l ** r; an error code or 0.
int32_t power(double& l, double r) {
    const double x = static_cast<float>(r);
    const double n = nint(x);
    double p = 0.0;
    if (std::fabs(n - x) <= double(0.001f)) {
        if (!whole_power(l, n, p)) return kErrDivision;
    } else if (std::fabs(x) > 1000.0 || l < 0.0) {
        return kErrPower;
    } else if (l > 0.0) {
        p = std::pow(l, x);
    } else if (!whole_power(l, n, p)) {
        return kErrDivision;
    }
    // A power beyond what a single-precision word holds would be stored as an infinity.
    if (!(std::fabs(p) <= double(std::numeric_limits<float>::max()))) return kErrRange;
    l = p;
    return 0;
}

// Whether v is a number a single-precision word holds (not beyond its range, not NaN).
inline bool fits_real(double v) {
    return std::fabs(v) <= double(std::numeric_limits<float>::max());
}

inline bool in_area(int32_t w) { return static_cast<uint32_t>(w) - 1u < uint32_t(kAreaWords); }

} // namespace

const char* evaluation_error_text(int32_t status) {
    return error_text(status <= -10000 ? -(-status % 10000) : status);
}

namespace {

[[gnu::cold, gnu::noinline]] void report(int32_t err, int32_t index) {
    report_evaluation_fault(error_text(err));
    EvalStatus[1] = err - 10000 * index;
}

} // namespace

int32_t region_last_word(int32_t w) {
    if (!valid_word(w)) return 0;
    const Region* r = std::upper_bound(std::begin(kRegions), std::end(kRegions), w,
                                       [](int32_t v, const Region& g) { return v < g.first; });
    return (r - 1)->last;
}

bool array_element_word(int32_t base, int64_t index, int32_t& word) {
    if (!valid_word(base) || index < 1) return false;
    int64_t e = int64_t(base) + index - 1;
    if (e > region_last_word(base)) return false;
    word = static_cast<int32_t>(e);
    return true;
}

// The stack is st[1..depth] with top pointing at the top value (top == st: empty). Errors leave
// through fail with err set and p at the code word being executed.
#define KORVID_NEEDS(n)                                                                            \
    if (top - st < (n)) {                                                                          \
        err = kErrOperands;                                                                        \
        goto fail;                                                                                 \
    }
#define KORVID_BINARY                                                                              \
    KORVID_NEEDS(2);                                                                               \
    const double r = *top--;                                                                       \
    double& l = *top
#define KORVID_UNARY                                                                               \
    KORVID_NEEDS(1);                                                                               \
    double& l = *top

namespace {

// The interpreter: every code word checked as it comes, errors reported where they arise.
[[gnu::noinline]] void interpret(const int32_t* code, int32_t length, FunctionRoutine functions, float& result) {
    EvalStatus[1] = 0;
    Word* const area = area_words();
    double st[kStackSize + 1];
    double* top = st;
    double* const full = st + kStackSize;
    const int32_t* p = code;
    const int32_t* const end = code + std::max(length, 0);
    bool target_real = true;
    int32_t err = 0;
    while (p < end) {
        const int32_t c = *p;
        if (c < 0) {
            if (p + 1 == end) {
                err = kErrOperands;
                goto fail;
            }
            if (top == full) {
                err = kErrNotCompleted;
                goto fail;
            }
            const int32_t w = static_cast<int32_t>(0u - static_cast<uint32_t>(c));
            const int32_t kind = p[1];
            if (kind == 1 || kind < 1 || kind > 8) [[likely]] { // kinds outside 1..8 read a real
                if (!in_area(w)) goto bad_index;
                const double v = area[w].r;
                // A real operand that an add, subtract or multiply takes at once is applied
                // without its push and pop.
                if (top > st && p + 2 < end) {
                    const int32_t next = p[2];
                    if (next == 9 || next == 10 || next == 13) {
                        double& l = *top;
                        l = next == 9 ? l + v : (next == 10 ? l - v : clip(l * v));
                        p += 3;
                        continue;
                    }
                }
                *++top = v;
            } else if (kind == 2) {
                if (!in_area(w)) goto bad_index;
                *++top = area[w].i;
            } else if (kind == 5 || kind == 6) {
                *++top = w;
                target_real = kind == 5;
            } else {
                KORVID_NEEDS(1);
                int32_t e;
                if (!element_for_index(w, *top, e)) goto bad_index;
                if (kind <= 4) {
                    EvalStatus[2] = e;
                    *top = kind == 3 ? double(area[e].r) : double(area[e].i);
                } else {
                    *top = e;
                    target_real = kind == 7;
                }
            }
            p += 2;
            continue;
        }
        switch (c) {
        case 0:
            goto finish;
        case 1: {
            KORVID_BINARY;
            l = l <= r ? 1.0 : 0.0;
            break;
        }
        case 2: {
            KORVID_BINARY;
            l = l >= r ? 1.0 : 0.0;
            break;
        }
        case 3: {
            KORVID_BINARY;
            l = std::fabs(l - r) > kEps * std::fabs(l) ? 1.0 : 0.0;
            break;
        }
        case 4: {
            KORVID_BINARY;
            l = l < r ? 1.0 : 0.0;
            break;
        }
        case 5: {
            KORVID_BINARY;
            l = l > r ? 1.0 : 0.0;
            break;
        }
        case 6: {
            KORVID_BINARY;
            l = std::fabs(l - r) <= kEps * std::fabs(l) ? 1.0 : 0.0;
            break;
        }
        case 7: {
            KORVID_BINARY;
            l = (std::fabs(l) > kEps && std::fabs(r) > kEps) ? 1.0 : 0.0;
            break;
        }
        case 8: {
            KORVID_BINARY;
            l = (std::fabs(l) > kEps || std::fabs(r) > kEps) ? 1.0 : 0.0;
            break;
        }
        case 9: {
            KORVID_BINARY;
            l = l + r;
            break;
        }
        case 10: {
            KORVID_BINARY;
            l = l - r;
            break;
        }
        case 11: {
            KORVID_BINARY;
            if ((err = power(l, r)) != 0) goto fail;
            break;
        }
        case 12: {
            KORVID_BINARY;
            if (std::fabs(r) <= double(1.0e-40f)) {
                err = kErrDivision;
                goto fail;
            }
            l = clip(l / r);
            break;
        }
        case 13: {
            KORVID_BINARY;
            l = clip(l * r);
            break;
        }
        case 14: {
            KORVID_BINARY;
            const double a = nint(l);
            if (!(a >= 1.0 && a <= kAreaWords)) goto bad_index;
            const int32_t e = static_cast<int32_t>(a);
            EvalStatus[2] = e;
            // A sum beyond what a single-precision word holds would be stored as an infinity.
            if (target_real && !fits_real(r)) {
                err = kErrRange;
                goto fail;
            }
            note_assignment(e, area[e].i);
            if (target_real)
                area[e].r = static_cast<float>(r);
            else
                area[e].i = to_int(r);
            l = r;
            break;
        }
        case 15:
        case 16: {
            KORVID_NEEDS(2);
            --top;
            goto finish; // these end the evaluation as the end word does
        }
        case 17: {
            KORVID_NEEDS(1);
            goto finish;
        }
        case 18: {
            KORVID_UNARY;
            l = -l;
            break;
        }
        case 19: {
            KORVID_UNARY;
            l = std::sin(l);
            break;
        }
        case 20: {
            KORVID_UNARY;
            l = std::cos(l);
            break;
        }
        case 21: {
            KORVID_UNARY;
            l = l <= -50.0 ? 0.0 : (l > 50.0 ? double(1.0e15f) : std::exp(l));
            break;
        }
        case 22: {
            KORVID_UNARY;
            if (l < 0.0) {
                err = kErrSqrt;
                goto fail;
            }
            l = std::sqrt(l);
            break;
        }
        case 23:
        case 24: {
            KORVID_UNARY;
            if (l <= 0.0) {
                err = kErrLog;
                goto fail;
            }
            l = c == 23 ? std::log(l) : std::log10(l);
            break;
        }
        case 25: {
            KORVID_UNARY;
            l = std::fabs(l);
            break;
        }
        default: {
            // Built-in function call: (f + 25, -n).
            if (p + 1 == end) {
                err = kErrOperands;
                goto fail;
            }
            const int32_t n = -p[1];
            if (n < 1 || top - st < n) {
                err = kErrOperands;
                goto fail;
            }
            double* first = top - n + 1;
            float args[kStackSize];
            for (int32_t j = 0; j < n; ++j) args[j] = static_cast<float>(first[j]);
            const float value = functions ? functions(c - 25, args, n) : 0.0f;
            // A function at a pole or beyond its range (GAMMA(0), YN at a tiny x) has no value.
            if (!std::isfinite(value)) {
                err = kErrRange;
                goto fail;
            }
            *first = value;
            top = first;
            ++p; // the count word
            break;
        }
        }
        ++p;
    }
finish:
    if (top == st + 1) {
        if (!fits_real(st[1])) {
            err = kErrRange;
            goto fail;
        }
        result = static_cast<float>(st[1]);
        return;
    }
    // Nothing or more than one value left: the top is still the result when there is one.
    if (top > st) result = static_cast<float>(*top);
    err = kErrNotCompleted;
    goto fail;
bad_index:
    err = kErrIndex;
fail:
    report(err, static_cast<int32_t>(std::min(p, end) - code) + 1);
}

#undef KORVID_NEEDS
#undef KORVID_BINARY
#undef KORVID_UNARY

// Straight-line evaluation. Postfix code has no jumps, so the stack depth at every word is
// known from the code alone: an expression of operands and pure operations (no array element
// or built-in function), ending in at most one assignment to a named word, is decoded once into
// steps over fixed stack slots, every check that depends only on the code done then. The steps
// make the same operations on the same values in the same order as the interpreter, so the
// result is the same to the bit. A value that would be an error (a division by zero, a root or
// logarithm of a negative number, a bad power) stops them, and the interpreter runs the
// expression again and reports it: nothing was changed before, as the assignment, the only step
// that changes anything, is the last one.
// Element k of the stack (1 is the bottom) is the top or, below it, s[k]; v is the real operand
// of the step's word, v2 of its second word.
enum StepOp : uint8_t {
    // clang-format off
    kLoadReal, kLoadInt,                               // push the operand
    kAddReal, kSubReal, kMulReal, kDivReal,            // top := top op v
    kLoadAddReal, kLoadSubReal, kLoadMulReal, kLoadDivReal, // push v op v2
    kLe, kGe, kNe, kLt, kGt, kEq, kAnd, kOr,           // element k := element k op top; pop
    kAdd, kSub, kPow, kDiv, kMul,
    kNeg, kSin, kCos, kExp, kSqrt, kLn, kLog10, kAbs,  // top := f(top)
    kLoadNeg, kLoadSin, kLoadCos, kLoadExp, kLoadSqrt, kLoadLn, kLoadLog10, kLoadAbs, // push f(v)
    // top := top op (v op2 v2), op and op2 of add, subtract, multiply, divide in this order
    kAddAdd, kAddSub, kAddMul, kAddDiv, kSubAdd, kSubSub, kSubMul, kSubDiv,
    kMulAdd, kMulSub, kMulMul, kMulDiv, kDivAdd, kDivSub, kDivMul, kDivDiv,
    kDrop,                                             // pop: element k is the top
    kAddress,                                          // push the word's number
    kAssignReal, kAssignInt,                           // word := top; pop the address below
    kDone                                              // result := the top
    // clang-format on
};

// A step holds the address of its own code, so that the dispatch is a single indirect jump, the
// operands' places in the area, and the place in the stack of the element it spills the top to
// or reads below it, as an offset in bytes.
struct Step {
    const void* code;
    Word* v;
    Word* v2;
    int32_t slot;
    StepOp op;
    uint8_t k;
};

constexpr int32_t kMostFastWords = 128;

struct Decoded {
    int32_t length = -1;
    int32_t used = 0; // code words the decoding read, compared at each use
    bool fast = false;
    uint64_t serial = 0; // a new one at each decoding into it
    alignas(16) int32_t words[kMostFastWords];
    Step steps[kMostFastWords];
};

bool g_fast_evaluation = true;

// Decodes code[0..length) as the interpreter reads it; false when the expression is not for
// the straight-line evaluation (then the interpreter runs it). Either way d.used covers every
// word the decision rests on.
bool decode(const int32_t* code, int32_t length, Decoded& d) {
    const int32_t* p = code;
    const int32_t* const end = code + std::max(length, 0);
    int32_t depth = 0, n = 0;
    // The word whose number element k of the stack holds as pushed by its address (0: any other
    // value), and the kind of target the last address pushed names, as the interpreter keeps it.
    int32_t address[kStackSize + 2] = {};
    bool target_real = true;
    int32_t bottom_address_step = -1; // the step that pushes an address at the bottom
    Word* const area = area_words();
    const auto step = [&](StepOp op, int32_t k, int32_t word = 0) {
        Step* const last = n > 0 ? &d.steps[n - 1] : nullptr;
        // A push followed at once by an operation with a real operand becomes one step.
        if (op >= kAddReal && op <= kDivReal && last && last->op == kLoadReal && last->k == k) {
            last->op = StepOp(kLoadAddReal + (op - kAddReal));
            last->v2 = area + word;
            return;
        }
        // So does a push followed at once by a function of it.
        if (op >= kNeg && op <= kAbs && last && last->op == kLoadReal && last->k == k) {
            last->op = StepOp(kLoadNeg + (op - kNeg));
            return;
        }
        // An operation whose right operand is the value of such a pair takes the pair's place.
        if ((op == kAdd || op == kSub || op == kMul || op == kDiv) && last &&
            last->op >= kLoadAddReal && last->op <= kLoadDivReal && last->k == k + 1) {
            const int outer = op == kAdd ? 0 : op == kSub ? 1 : op == kMul ? 2 : 3;
            last->op = StepOp(kAddAdd + 4 * outer + (last->op - kLoadAddReal));
            last->k = uint8_t(k);
            return;
        }
        d.steps[n++] = Step{nullptr, area + word, nullptr, 0, op, uint8_t(k)};
    };
    // The words read, exactly those the interpreter reads: the decision rests on them alone.
    const int32_t* seen = code;
    const auto read = [&](const int32_t* q) {
        seen = std::max(seen, q + 1);
        return *q;
    };
    struct Used {
        const int32_t*& seen;
        const int32_t* code;
        Decoded& d;
        ~Used() { d.used = int32_t(seen - code); }
    } used{seen, code, d};
    while (p < end) {
        if (p - code >= kMostFastWords - 3) return false;
        const int32_t c = read(p);
        if (c < 0) {
            if (p + 1 == end || depth == kStackSize) return false;
            const int32_t w = static_cast<int32_t>(0u - static_cast<uint32_t>(c));
            const int32_t kind = read(p + 1);
            if (kind == 5 || kind == 6) {
                // An address outside the area is the assignment's error: the interpreter's.
                if (!in_area(w)) return false;
                target_real = kind == 5;
                if (depth == 0) bottom_address_step = n;
                step(kAddress, ++depth, w);
                address[depth] = w;
                p += 2;
                continue;
            }
            const bool real = kind == 1 || kind < 1 || kind > 8;
            if ((!real && kind != 2) || !in_area(w)) return false;
            if (real && depth > 0 && p + 2 < end &&
                (read(p + 2) == 9 || p[2] == 10 || p[2] == 12 || p[2] == 13)) {
                const StepOp op = p[2] == 9    ? kAddReal
                                  : p[2] == 10 ? kSubReal
                                  : p[2] == 12 ? kDivReal
                                               : kMulReal;
                step(op, depth, w);
                address[depth] = 0;
                p += 3;
                continue;
            }
            step(real ? kLoadReal : kLoadInt, ++depth, w);
            address[depth] = 0;
            p += 2;
            continue;
        }
        if (c == 0) break;
        if (c >= 1 && c <= 13) {
            static constexpr StepOp kBinary[] = {kLe, kGe,  kNe,  kLt,  kGt,  kEq, kAnd,
                                                 kOr, kAdd, kSub, kPow, kDiv, kMul};
            if (depth < 2) return false;
            --depth;
            step(kBinary[c - 1], depth);
            address[depth] = 0;
        } else if (c == 14) {
            // Only as the last word before the end, into a word pushed by its address.
            if (depth < 2 || address[depth - 1] == 0) return false;
            if (p + 1 != end && read(p + 1) != 0) return false;
            --depth;
            step(target_real ? kAssignReal : kAssignInt, depth, address[depth]);
            // An address at the bottom is read by nothing but the assignment, which knows its
            // word: it need not be pushed (what the pushes above it keep of the slot below is
            // read by no step).
            if (depth == 1) {
                std::copy(d.steps + bottom_address_step + 1, d.steps + n,
                          d.steps + bottom_address_step);
                --n;
            }
            break;
        } else if (c == 15 || c == 16) {
            if (depth < 2) return false;
            step(kDrop, --depth);
            break;
        } else if (c == 17) {
            if (depth < 1) return false;
            break;
        } else if (c >= 18 && c <= 25) {
            static constexpr StepOp kUnary[] = {kNeg, kSin, kCos, kExp, kSqrt, kLn, kLog10, kAbs};
            if (depth < 1) return false;
            step(kUnary[c - 18], depth);
            address[depth] = 0;
        } else {
            return false; // a built-in function
        }
        ++p;
    }
    if (depth != 1) return false;
    step(kDone, 1);
    return true;
}

// The fast evaluation; called with no code, it notes the address of each operation's code in
// g_step_code instead (once, before any steps are run).
void evaluate_fast(const int32_t* code, int32_t length, FunctionRoutine functions, float& result,
                   DecodedHint* hint = nullptr, const void* source = nullptr,
                   uint64_t generation = 0);
const void* const* g_step_code = nullptr;

// The decoded expressions last used, found by what their code says: the lines of a loop are
// translated in turn into the same place. A set holds the expressions whose first words and
// last operations look alike; an entry serves only while the length and the code words it was
// decoded from are as they were.
constexpr int kSets = 16, kWays = 4;

struct DecodedSet {
    Decoded way[kWays];
    uint32_t next = 0;
};

inline uint32_t set_of(const int32_t* code, int32_t length) {
    uint64_t h = uint32_t(length);
    if (length >= 6) {
        uint64_t a, b, c;
        std::memcpy(&a, code, 8);
        std::memcpy(&b, code + 2, 8);
        std::memcpy(&c, code + length - 4, 8);
        h = ((h ^ a) * 0x9E3779B97F4A7C15ull ^ b) * 0xC2B2AE3D27D4EB4Full ^ c;
        h *= 0x9E3779B97F4A7C15ull;
    } else if (length >= 1) {
        h = (h ^ uint32_t(code[0])) * 0x9E3779B97F4A7C15ull;
    }
    return uint32_t(h >> 60) % kSets;
}

// The words are compared all at once, the differences gathered and tested at the end: an entry
// is almost always found by the first one looked at, and the test of each group of words would
// cost more than it saves. a is aligned to 16 bytes.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__AVX2__)
#define KORVID_WIDE_WORDS 1
// Eight words at a time where the processor has the instructions for it (n >= 8).
[[gnu::target("avx2"), gnu::noinline]] bool same_words_wide(const int32_t* a, const int32_t* b,
                                                            int32_t n) {
    const __m256i* const x = reinterpret_cast<const __m256i*>(a);
    const __m256i* const y = reinterpret_cast<const __m256i*>(b);
    const __m256i* const x_last = reinterpret_cast<const __m256i*>(a + n - 8);
    const __m256i* const y_last = reinterpret_cast<const __m256i*>(b + n - 8);
    // The last words, some compared twice.
    __m256i differ = _mm256_xor_si256(_mm256_loadu_si256(x_last), _mm256_loadu_si256(y_last));
    int32_t k = 0;
    for (; 8 * k + 16 <= n; k += 2)
        differ = _mm256_or_si256(
            differ,
            _mm256_or_si256(
                _mm256_xor_si256(_mm256_loadu_si256(x + k), _mm256_loadu_si256(y + k)),
                _mm256_xor_si256(_mm256_loadu_si256(x + k + 1), _mm256_loadu_si256(y + k + 1))));
    if (8 * k + 8 <= n)
        differ = _mm256_or_si256(
            differ, _mm256_xor_si256(_mm256_loadu_si256(x + k), _mm256_loadu_si256(y + k)));
    return _mm256_testz_si256(differ, differ);
}
const bool g_wide_words = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

inline bool same_words(const int32_t* a, const int32_t* b, int32_t n) {
    int32_t i = 0;
#if defined(KORVID_WIDE_WORDS)
    if (n >= 16 && g_wide_words) return same_words_wide(a, b, n);
#endif
#if defined(__SSE2__)
    if (n >= 4) {
        const auto differ4 = [&](int32_t k) {
            return _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(a + k)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)));
        };
        // The last words, some compared twice.
        __m128i differ =
            _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 4)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n - 4)));
        for (; i + 16 <= n; i += 16)
            differ = _mm_or_si128(_mm_or_si128(differ, _mm_or_si128(differ4(i), differ4(i + 4))),
                                  _mm_or_si128(differ4(i + 8), differ4(i + 12)));
        for (; i + 4 <= n; i += 4) differ = _mm_or_si128(differ, differ4(i));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

[[gnu::noinline]] Decoded& decode_anew(DecodedSet& set, const int32_t* code, int32_t length) {
    Decoded& d = set.way[set.next++ % kWays];
    thread_local uint64_t serials = 0;
    d.serial = ++serials;
    d.length = length;
    d.fast = decode(code, length, d);
    std::memcpy(d.words, code, size_t(d.used) * sizeof(int32_t));
    if (d.fast) {
        static const void* const* const step_code = [] {
            float unused;
            evaluate_fast(nullptr, 0, nullptr, unused);
            return g_step_code;
        }();
        for (Step* s = d.steps;; ++s) {
            s->code = step_code[s->op];
            // Pushes spill the top into the element below the new top; operations of two read it.
            const bool push = s->op <= kLoadDivReal || (s->op >= kLoadNeg && s->op <= kLoadAbs) ||
                              s->op == kAddress;
            s->slot = int32_t((push ? s->k - 1 : s->k) * sizeof(double));
            if (s->op == kDone) break;
        }
    }
    return d;
}

// An entry serves by what it was decoded from, wherever the code now lies; the one that served
// last is looked at first, as an expression is mostly evaluated many times in a row.
thread_local Decoded* t_last = nullptr;
// The decoded sets of the thread (a hint from another thread is not taken).
thread_local const DecodedSet* t_sets = nullptr;

// The sets are taken from the heap by the first evaluation of a thread, not kept with every
// thread: a thread that evaluates nothing does not pay for them when it starts.
[[gnu::noinline]] Decoded& look_up(const int32_t* code, int32_t length) {
    thread_local std::unique_ptr<DecodedSet[]> sets;
    if (!sets) [[unlikely]] {
        sets.reset(new DecodedSet[kSets]);
        t_sets = sets.get();
    }
    DecodedSet& set = sets[set_of(code, length)];
    for (Decoded& d : set.way)
        if (d.length == length && same_words(d.words, code, d.used)) return *(t_last = &d);
    return *(t_last = &decode_anew(set, code, length));
}

// A product or quotient beyond the clip limit is the interpreter's to replace and say.
#define KORVID_CLIPPED(x)                                                                          \
    if (std::fabs(x) > kClip) [[unlikely]] goto slow

// Finds the decoded steps of the code and runs them; on a value that is an error (nothing has
// been changed then) and for an expression not for the steps, the interpreter runs the code.
// Each step jumps straight to the next one's code: one short dispatch per step and no range
// test. The top of the stack stays in a register: a load puts the old top into its slot, an
// operation takes its left operand from the slot below the top, so a chain of operations does
// not go through memory at each step. The look-up and the steps share one call.
// Each step's code keeps a jump to the next of its own: merged into one, the jumps would share
// one prediction of where they lead.
[[gnu::noinline, gnu::optimize("no-crossjumping", "no-gcse")]] void
evaluate_fast(const int32_t* code, int32_t length, FunctionRoutine functions, float& result,
              DecodedHint* hint, const void* source, uint64_t generation) {
    static constexpr void* kCode[] = {&&load_real,
                                      &&load_int,
                                      &&add_real,
                                      &&sub_real,
                                      &&mul_real,
                                      &&div_real,
                                      &&load_add_real,
                                      &&load_sub_real,
                                      &&load_mul_real,
                                      &&load_div_real,
                                      &&le,
                                      &&ge,
                                      &&ne,
                                      &&lt,
                                      &&gt,
                                      &&eq,
                                      &&op_and,
                                      &&op_or,
                                      &&add,
                                      &&sub,
                                      &&pow,
                                      &&div,
                                      &&mul,
                                      &&neg,
                                      &&op_sin,
                                      &&op_cos,
                                      &&op_exp,
                                      &&op_sqrt,
                                      &&ln,
                                      &&log10,
                                      &&op_abs,
                                      &&load_neg,
                                      &&load_sin,
                                      &&load_cos,
                                      &&load_exp,
                                      &&load_sqrt,
                                      &&load_ln,
                                      &&load_log10,
                                      &&load_abs,
                                      &&add_add,
                                      &&add_sub,
                                      &&add_mul,
                                      &&add_div,
                                      &&sub_add,
                                      &&sub_sub,
                                      &&sub_mul,
                                      &&sub_div,
                                      &&mul_add,
                                      &&mul_sub,
                                      &&mul_mul,
                                      &&mul_div,
                                      &&div_add,
                                      &&div_sub,
                                      &&div_mul,
                                      &&div_div,
                                      &&drop,
                                      &&address,
                                      &&assign_real,
                                      &&assign_int,
                                      &&done};
    static_assert(std::size(kCode) == kDone + 1);
    if (!code) [[unlikely]] {
        g_step_code = kCode;
        return;
    }
    double s[kStackSize + 2];
    double top = 0;
    Decoded* d = t_last;
    bool known = false; // the same code as when the steps d were found, and those steps still
    if (hint && hint->decoded && hint->owner == t_sets) {
        d = static_cast<Decoded*>(const_cast<void*>(hint->decoded));
        known = source && hint->source == source && hint->generation == generation &&
                d->serial == hint->serial;
    }
    if (!known && !(d && d->length == length && same_words(d->words, code, d->used))) [[unlikely]]
        d = &look_up(code, length);
    if (hint) *hint = {d, t_sets, d->serial, source, generation};
    const Step* step = d->steps;
    if (!d->fast) [[unlikely]]
        goto slow;
    EvalStatus[1] = 0;
#define KORVID_NEXT goto*(++step)->code
#define KORVID_SLOT (*reinterpret_cast<double*>(reinterpret_cast<char*>(s) + step->slot))
#define KORVID_V double(step->v->r)
#define KORVID_V2 double(step->v2->r)
    goto * step->code;
load_real:
    KORVID_SLOT = top;
    top = KORVID_V;
    KORVID_NEXT;
load_int:
    KORVID_SLOT = top;
    top = step->v->i;
    KORVID_NEXT;
add_real:
    top = top + KORVID_V;
    KORVID_NEXT;
sub_real:
    top = top - KORVID_V;
    KORVID_NEXT;
mul_real:
    top = top * KORVID_V;
    KORVID_CLIPPED(top);
    KORVID_NEXT;
div_real : {
    const double v = KORVID_V;
    if (std::fabs(v) <= double(1.0e-40f)) goto slow;
    top = top / v;
    KORVID_CLIPPED(top);
    KORVID_NEXT;
}
// The value of v op v2, into r; a division by zero is an error.
#define KORVID_PAIR_ADD(r) const double r = KORVID_V + KORVID_V2
#define KORVID_PAIR_SUB(r) const double r = KORVID_V - KORVID_V2
#define KORVID_PAIR_MUL(r)                                                                         \
    const double r = KORVID_V * KORVID_V2;                                                         \
    KORVID_CLIPPED(r)
#define KORVID_PAIR_DIV(r)                                                                         \
    const double r##2 = KORVID_V2;                                                                 \
    if (std::fabs(r##2) <= double(1.0e-40f)) goto slow;                                            \
    const double r = KORVID_V / r##2;                                                              \
    KORVID_CLIPPED(r)
#define KORVID_LOAD_PAIR(NAME, PAIR)                                                               \
    NAME : {                                                                                       \
        PAIR(v);                                                                                   \
        KORVID_SLOT = top;                                                                         \
        top = v;                                                                                   \
        KORVID_NEXT;                                                                               \
    }
    KORVID_LOAD_PAIR(load_add_real, KORVID_PAIR_ADD)
    KORVID_LOAD_PAIR(load_sub_real, KORVID_PAIR_SUB)
    KORVID_LOAD_PAIR(load_mul_real, KORVID_PAIR_MUL)
    KORVID_LOAD_PAIR(load_div_real, KORVID_PAIR_DIV)
#undef KORVID_LOAD_PAIR
// top := top op r, r the value of a pair.
#define KORVID_OP_ADD top = top + r
#define KORVID_OP_SUB top = top - r
#define KORVID_OP_MUL                                                                              \
    top = top * r;                                                                                 \
    KORVID_CLIPPED(top)
#define KORVID_OP_DIV                                                                              \
    if (std::fabs(r) <= double(1.0e-40f)) goto slow;                                               \
    top = top / r;                                                                                 \
    KORVID_CLIPPED(top)
#define KORVID_OP_OF_PAIR(NAME, OP, PAIR)                                                          \
    NAME : {                                                                                       \
        PAIR(r);                                                                                   \
        OP;                                                                                        \
        KORVID_NEXT;                                                                               \
    }
    KORVID_OP_OF_PAIR(add_add, KORVID_OP_ADD, KORVID_PAIR_ADD)
    KORVID_OP_OF_PAIR(add_sub, KORVID_OP_ADD, KORVID_PAIR_SUB)
    KORVID_OP_OF_PAIR(add_mul, KORVID_OP_ADD, KORVID_PAIR_MUL)
    KORVID_OP_OF_PAIR(add_div, KORVID_OP_ADD, KORVID_PAIR_DIV)
    KORVID_OP_OF_PAIR(sub_add, KORVID_OP_SUB, KORVID_PAIR_ADD)
    KORVID_OP_OF_PAIR(sub_sub, KORVID_OP_SUB, KORVID_PAIR_SUB)
    KORVID_OP_OF_PAIR(sub_mul, KORVID_OP_SUB, KORVID_PAIR_MUL)
    KORVID_OP_OF_PAIR(sub_div, KORVID_OP_SUB, KORVID_PAIR_DIV)
    KORVID_OP_OF_PAIR(mul_add, KORVID_OP_MUL, KORVID_PAIR_ADD)
    KORVID_OP_OF_PAIR(mul_sub, KORVID_OP_MUL, KORVID_PAIR_SUB)
    KORVID_OP_OF_PAIR(mul_mul, KORVID_OP_MUL, KORVID_PAIR_MUL)
    KORVID_OP_OF_PAIR(mul_div, KORVID_OP_MUL, KORVID_PAIR_DIV)
    KORVID_OP_OF_PAIR(div_add, KORVID_OP_DIV, KORVID_PAIR_ADD)
    KORVID_OP_OF_PAIR(div_sub, KORVID_OP_DIV, KORVID_PAIR_SUB)
    KORVID_OP_OF_PAIR(div_mul, KORVID_OP_DIV, KORVID_PAIR_MUL)
    KORVID_OP_OF_PAIR(div_div, KORVID_OP_DIV, KORVID_PAIR_DIV)
#undef KORVID_OP_OF_PAIR
#undef KORVID_OP_ADD
#undef KORVID_OP_SUB
#undef KORVID_OP_MUL
#undef KORVID_OP_DIV
#undef KORVID_PAIR_ADD
#undef KORVID_PAIR_SUB
#undef KORVID_PAIR_MUL
#undef KORVID_PAIR_DIV
// Binary operations: l from the slot below the top, r the top; the result is the top.
#define KORVID_BINARY(NAME, VALUE)                                                                 \
    NAME : {                                                                                       \
        const double l = KORVID_SLOT, r = top;                                                     \
        top = VALUE;                                                                               \
        KORVID_NEXT;                                                                               \
    }
    KORVID_BINARY(le, l <= r ? 1.0 : 0.0)
    KORVID_BINARY(ge, l >= r ? 1.0 : 0.0)
    KORVID_BINARY(ne, std::fabs(l - r) > kEps * std::fabs(l) ? 1.0 : 0.0)
    KORVID_BINARY(lt, l < r ? 1.0 : 0.0)
    KORVID_BINARY(gt, l > r ? 1.0 : 0.0)
    KORVID_BINARY(eq, std::fabs(l - r) <= kEps * std::fabs(l) ? 1.0 : 0.0)
    KORVID_BINARY(op_and, (std::fabs(l) > kEps && std::fabs(r) > kEps) ? 1.0 : 0.0)
    KORVID_BINARY(op_or, (std::fabs(l) > kEps || std::fabs(r) > kEps) ? 1.0 : 0.0)
    KORVID_BINARY(add, l + r)
    KORVID_BINARY(sub, l - r)
#undef KORVID_BINARY
mul : {
    const double l = KORVID_SLOT, r = top;
    top = l * r;
    KORVID_CLIPPED(top);
    KORVID_NEXT;
}
pow : {
    double l = KORVID_SLOT;
    if (power(l, top) != 0) goto slow;
    top = l;
    KORVID_NEXT;
}
div : {
    const double l = KORVID_SLOT, r = top;
    if (std::fabs(r) <= double(1.0e-40f)) goto slow;
    top = l / r;
    KORVID_CLIPPED(top);
    KORVID_NEXT;
}
// Functions of the top, and the same of an operand pushed.
#define KORVID_NEG(x) x = -x
#define KORVID_SIN(x) x = std::sin(x)
#define KORVID_COS(x) x = std::cos(x)
#define KORVID_EXP(x) x = x <= -50.0 ? 0.0 : (x > 50.0 ? double(1.0e15f) : std::exp(x))
#define KORVID_SQRT(x)                                                                             \
    if (x < 0.0) goto slow;                                                                        \
    x = std::sqrt(x)
#define KORVID_LN(x)                                                                               \
    if (x <= 0.0) goto slow;                                                                       \
    x = std::log(x)
#define KORVID_LOG10(x)                                                                            \
    if (x <= 0.0) goto slow;                                                                       \
    x = std::log10(x)
#define KORVID_ABS(x) x = std::fabs(x)
#define KORVID_FUNCTION(NAME, LOAD_NAME, F)                                                        \
    NAME:                                                                                          \
    F(top);                                                                                        \
    KORVID_NEXT;                                                                                   \
    LOAD_NAME : {                                                                                  \
        double v = KORVID_V;                                                                       \
        F(v);                                                                                      \
        KORVID_SLOT = top;                                                                         \
        top = v;                                                                                   \
        KORVID_NEXT;                                                                               \
    }
    KORVID_FUNCTION(neg, load_neg, KORVID_NEG)
    KORVID_FUNCTION(op_sin, load_sin, KORVID_SIN)
    KORVID_FUNCTION(op_cos, load_cos, KORVID_COS)
    KORVID_FUNCTION(op_exp, load_exp, KORVID_EXP)
    KORVID_FUNCTION(op_sqrt, load_sqrt, KORVID_SQRT)
    KORVID_FUNCTION(ln, load_ln, KORVID_LN)
    KORVID_FUNCTION(log10, load_log10, KORVID_LOG10)
    KORVID_FUNCTION(op_abs, load_abs, KORVID_ABS)
#undef KORVID_FUNCTION
#undef KORVID_NEG
#undef KORVID_SIN
#undef KORVID_COS
#undef KORVID_EXP
#undef KORVID_SQRT
#undef KORVID_LN
#undef KORVID_LOG10
#undef KORVID_ABS
drop:
    top = KORVID_SLOT;
    KORVID_NEXT;
address:
    KORVID_SLOT = top;
    top = double(step->v - area_words());
    KORVID_NEXT;
// The assigned value stays the top, in the place of the address.
assign_real : {
    if (!fits_real(top)) goto slow; // the interpreter says it
    const int32_t w = int32_t(step->v - area_words());
    EvalStatus[2] = w;
    note_assignment(w, step->v->i);
    step->v->r = static_cast<float>(top);
    goto done; // the last step
}
assign_int : {
    if (!fits_real(top)) goto slow; // the result would be an error: change nothing
    const int32_t w = int32_t(step->v - area_words());
    EvalStatus[2] = w;
    note_assignment(w, step->v->i);
    step->v->i = to_int(top);
    goto done;
}
done:
    if (!fits_real(top)) goto slow;
    result = static_cast<float>(top);
    return;
slow:
    // An error, or an expression the steps do not take: the interpreter says it.
    interpret(code, length, functions, result);
#undef KORVID_NEXT
#undef KORVID_CLIPPED
#undef KORVID_SLOT
#undef KORVID_V
#undef KORVID_V2
}

} // namespace

void TINE(const int32_t* code, int32_t length, FunctionRoutine functions, float& result) {
    if (g_fast_evaluation && code) [[likely]]
        evaluate_fast(code, length, functions, result);
    else
        interpret(code, length, functions, result);
}

void TINE(const int32_t* code, int32_t length, FunctionRoutine functions, float& result,
          DecodedHint& hint, const void* source, uint64_t generation) {
    if (g_fast_evaluation && code) [[likely]]
        evaluate_fast(code, length, functions, result, &hint, source, generation);
    else
        interpret(code, length, functions, result);
}

void set_fast_evaluation(bool on) { g_fast_evaluation = on; }

} // namespace korvid::core
