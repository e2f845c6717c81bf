// Fixed user functions: a reading of the procedure code that follows the interpreter's own
// decoding (procedure_interp.cpp, postfix_eval.cpp) and refuses whatever it cannot follow.
#include "core/fixed_functions.hpp"

#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_code.hpp"
#include "core/user_functions.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace korvid::core {

namespace {

constexpr int32_t kPrograms = 9, kProgramWords = 200, kMostReads = 32;

// Words whose value the routines do not change while they form the elements of a step.
bool step_word(int32_t w) {
    return w == 1 || (w >= 41 && w <= 66) || w == 200 || w == 201 ||
           (w >= kUserVarFirst && w <= kUserVarLast);
}

struct Reading {
    bool fixed = false;
    int32_t reads[kMostReads];
    int32_t nreads = 0;
};

// Postfix code of n words: false at anything but step words read and pure operations.
bool postfix_fixed(const int32_t* code, int32_t n, Reading& r) {
    for (int32_t i = 0; i < n;) {
        const int32_t c = code[i];
        if (c < 0) {
            if (i + 1 >= n) return false;
            const int32_t kind = code[i + 1];
            if (kind >= 3 && kind <= 8) return false; // array elements and assignment targets
            const int32_t w = static_cast<int32_t>(0u - static_cast<uint32_t>(c));
            if (!step_word(w)) return false;
            if (std::find(r.reads, r.reads + r.nreads, w) == r.reads + r.nreads) {
                if (r.nreads == kMostReads) return false;
                r.reads[r.nreads++] = w;
            }
            i += 2;
            continue;
        }
        if (c == 0 || c == 15 || c == 16 || c == 17) return true; // the end of the expression
        if (c == 14 || c > 25) return false;                      // assignment, built-in function
        ++i;
    }
    return true;
}

// Procedure code: evaluations and jumps to the start of an instruction only.
Reading read_program(const int32_t* code, int32_t length) {
    Reading r;
    bool start[kProgramWords + 2] = {};
    int32_t targets[kProgramWords], ntargets = 0;
    int32_t pc = 1;
    while (pc >= 1 && pc <= length) {
        start[pc] = true;
        const int32_t op = code[pc - 1];
        if (op == kPcEval) {
            if (pc + 1 > length) break;
            const int32_t n = std::clamp(code[pc], 0, length - pc - 1);
            if (!postfix_fixed(code + pc + 1, n, r)) return r;
            pc += n + 2;
        } else if (op == kPcJumpUnless || op == kPcJump) {
            if (pc + 1 > length) break;
            targets[ntargets++] = code[pc];
            pc += 2;
        } else {
            return r;
        }
    }
    for (int32_t k = 0; k < ntargets; ++k) {
        const int32_t t = targets[k];
        if (t >= 1 && t <= length && !start[t]) return r;
    }
    r.fixed = true;
    return r;
}

// The program of function f and its length; false for anything CURFUN does not run as one.
bool program_of(int32_t f, int32_t& p, int32_t& len) {
    if (f < capacity::kFunctionFirst || f > capacity::kFunctionLast) return false;
    p = IFUN(f);
    if (p < 1 || p > NFUN() || p > kPrograms) return false;
    len = std::clamp(LFUN(p), 0, kProgramWords);
    return true;
}

const int32_t* code_of(int32_t p) { return &area_words()[FUNCODE.word(1, p)].i; }

// What is kept of one function: its code as read, and its last value with what it read.
struct Kept {
    int32_t f = 0, p = 0, len = -1;
    int32_t code[kProgramWords];
    Reading reading;
    bool has_value = false;
    float value = 0.0f;
    int32_t bits[kMostReads];
};

constexpr int kKeptFunctions = 4;
Kept g_kept[kKeptFunctions];
int g_next = 0;
// KORVID_KEPT_FUNCTIONS=0 in the environment runs every function each time.
bool g_on = [] {
    const char* v = std::getenv("KORVID_KEPT_FUNCTIONS");
    return !(v && std::strcmp(v, "0") == 0);
}();

Kept& kept_for(int32_t f, int32_t p, int32_t len) {
    const int32_t* code = code_of(p);
    for (Kept& k : g_kept)
        if (k.f == f && k.p == p && k.len == len &&
            std::memcmp(k.code, code, sizeof(int32_t) * size_t(len)) == 0)
            return k;
    Kept& k = g_kept[g_next];
    g_next = (g_next + 1) % kKeptFunctions;
    k.f = f, k.p = p, k.len = len;
    std::memcpy(k.code, code, sizeof(int32_t) * size_t(len));
    k.reading = read_program(k.code, len);
    k.has_value = false;
    return k;
}

} // namespace

bool function_fixed_within_step(int32_t f) {
    int32_t p = 0, len = 0;
    if (!program_of(f, p, len)) return false;
    return read_program(code_of(p), len).fixed;
}

float kept_function_value(int32_t f) {
    int32_t p = 0, len = 0;
    if (!g_on || !program_of(f, p, len)) return CURFUN(f);
    Kept& k = kept_for(f, p, len);
    if (!k.reading.fixed) return CURFUN(f);
    const Word* area = area_words();
    if (k.has_value) {
        bool same = true;
        for (int32_t j = 0; j < k.reading.nreads && same; ++j)
            same = area[k.reading.reads[j]].i == k.bits[j];
        if (same) {
            EvalStatus[1] = 0; // as the run it stands for would leave it
            return k.value;
        }
    }
    for (int32_t j = 0; j < k.reading.nreads; ++j) k.bits[j] = area[k.reading.reads[j]].i;
    k.value = CURFUN(f);
    k.has_value = EvalStatus[1] == 0;
    return k.value;
}

bool kept_function_fixed(int32_t f) {
    int32_t p = 0, len = 0;
    return g_on && program_of(f, p, len) && kept_for(f, p, len).reading.fixed;
}

void set_kept_function_values(bool on) {
    g_on = on;
    for (Kept& k : g_kept) k.has_value = false;
}

} // namespace korvid::core
