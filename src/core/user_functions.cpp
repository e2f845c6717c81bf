// User functions: procedure programs and interpolation tables of the model data area.
#include "core/user_functions.hpp"

#include "core/builtin_functions.hpp"
#include "core/capacities.hpp"
#include "core/procedure_interp.hpp"
#include "core/unit_numbers.hpp"

#include <algorithm>
#include <cstring>

namespace korvid::core {

namespace {

constexpr int32_t kMaxPrograms = 9, kMaxTables = 9, kProgramWords = 200, kTablePoints = 8;

// Runs count words of procedure code from model word first; false when it failed.
bool run_code(int32_t first, int32_t count, float& value) {
    static int32_t code[kIniProgramLast - kIniProgramFirst + 1];
    // A copy: the program may assign to words of the area, its own code words included.
    std::memcpy(code, area_words() + first, sizeof(int32_t) * size_t(count));
    TINQ(code, count, TFUW, value, units::kConsole);
    return EvalStatus[1] == 0;
}

// The model variable a table's selector names; false for a selector outside 0..8.
bool table_argument(int32_t selector, float& x) {
    static const int32_t words[9] = {1, 2, 3, 4, 11, 12, 13, 14, 5};
    if (selector < 0 || selector > 8) return false;
    x = getr(words[selector]);
    return true;
}

float table_value(int32_t t) {
    float x;
    if (!table_argument(TABARG(t), x)) return 1.0f;
    int32_t n = std::min(TABN(t), kTablePoints);
    // A table needs two points to interpolate; one point is a constant, none is undefined.
    if (n < 1) return 1.0f;
    if (n == 1) return TABY(1, t);
    int32_t i = 2;
    while (i < n && !(x < TABX(i, t))) ++i;
    float dx = TABX(i, t) - TABX(i - 1, t);
    if (dx == 0.0f) return 1.0f;
    return TABY(i - 1, t) + (x - TABX(i - 1, t)) * (TABY(i, t) - TABY(i - 1, t)) / dx;
}

} // namespace

namespace {
FunctionFailure g_failure = nullptr;
int32_t g_loading_node = 0;
} // namespace

void set_function_failure_hook(FunctionFailure hook) { g_failure = hook; }
int32_t loading_node() { return g_loading_node; }

float CURFUN(int32_t f) {
    float value = 1.0f;
    bool failed = false;
    if (f >= capacity::kFunctionFirst && f <= capacity::kFunctionLast) {
        int32_t p = IFUN(f);
        if (p >= 1 && p <= NFUN() && p <= kMaxPrograms) {
            int32_t len = std::clamp(LFUN(p), 0, kProgramWords);
            float r = 1.0f;
            if (run_code(FUNCODE.word(1, p), len, r))
                value = r;
            else
                failed = true;
        } else if (p < 0 && -p <= NTAB() && -p <= kMaxTables) {
            value = table_value(-p);
        }
    } else if (std::abs(f) >= 101 && std::abs(f) <= 105) {
        int32_t len = std::clamp(INIPROGLEN(), 0, kIniProgramLast - kIniProgramFirst + 1);
        float r = 1.0f;
        if (run_code(kIniProgramFirst, len, r))
            value = YV(std::abs(f) - 100);
        else
            failed = true;
    }
    if (failed && g_failure) g_failure(f, EvalStatus[1]);
    return value;
}

void LOADIN() {
    const int32_t nd = std::clamp(ND(), 0, kMaxNodes);
    const int32_t nphase = std::clamp(NJPHASE(), 0, kMaxActiveDof);
    for (int32_t n = 1; n <= nd; ++n) {
        g_loading_node = n;
        setr(2, XND(n));
        setr(3, YND(n));
        setr(4, ZND(n));
        for (int32_t k = 1; k <= kDofSlots; ++k) {
            int32_t l = LPU(k);
            // Compared without forming l + n: a stray offset must not overflow the test.
            if (l >= 0 && l <= kValueSetWords - n) dof_variable(k) = V3(l + n);
        }
        for (int32_t j = 1; j <= nphase; ++j) {
            int32_t k = JPHASE(j);
            if (k < 1 || k > kDofSlots) continue;
            int32_t l = LPU(k);
            if (l < 0 || l > kValueSetWords - n) continue;
            int32_t i = l + n, code = IPU(i);
            if (code <= 10) {
                V2(i) = CURFUN(code) * V1(i);
            } else if (code <= 20) {
                V1(i) = CURFUN(code);
                V2(i) = 0.0f;
            } else if (code <= 50) {
                V2(i) = 0.0f;
            }
        }
    }
    g_loading_node = 0;
}

} // namespace korvid::core
