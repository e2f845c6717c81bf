// The postfix evaluator: runs one translated expression over the model data area, and the
// status words that the translators, the evaluator and the interpreter share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace korvid::core {

// EvalStatus(1): 0, or an error code -(|code| + 10000 * position); EvalStatus(2): word of the
// last array element read or of the last assignment target; EvalStatus(35): random seed.
inline constexpr int32_t kEvalStatusWords = 40;
extern int32_t EvalStatus[kEvalStatusWords + 1]; // indexed from 1

// Error codes of the expression engine.
enum EngineError : int32_t {
    kErrDivision = -4008,
    kErrStack = -4009,
    kErrToken = -4010,
    kErrOperandAfterOperand = -4011,
    kErrOpenAfterOperand = -4012,
    kErrOperandExpected = -4013,
    kErrPoolFull = -4014,
    kErrCodeFull = -4015,
    kErrStructure = -4016,
    kErrOperands = -4017,
    kErrNotCompleted = -4018,
    kErrPower = -4019,
    kErrLog = -4020,
    kErrSqrt = -4021,
    kErrNames = -4022,
    // An operand or element word outside the model data area, or an array index beyond the
    // region of the model data area that holds the array.
    kErrIndex = -4028,
    // A power or a built-in function whose value is not a finite single-precision number.
    kErrRange = -4030,
};

// The built-in function routine handed to the evaluator: function number 1..22, its
// arguments and their count; the value.
using FunctionRoutine = float (*)(int32_t f, const float* args, int32_t n);

// While a log is set, the evaluator and the procedure interpreter note each word they assign,
// with what it held before, so that a line whose evaluation failed can take back what it
// assigned on the way.
// A line makes a few assignments: they are noted in place, and only a longer run of them takes
// memory from the heap. Each word is noted once, with the value it held before the first
// assignment, which is all that is put back: a loop that assigns the same words a million times
// keeps two notes, not two million.
struct AssignmentLog {
    void note(int32_t word, int32_t old_bits) {
        if (count < kInPlace) [[likely]] {
            for (size_t k = 0; k < count; ++k)
                if (in_place[k].first == word) return;
            in_place[count++] = {word, old_bits};
            return;
        }
        note_more(word, old_bits);
    }
    // Puts back what the assignments changed, each word's first old value, and forgets them.
    void take_back();
    // One of the assignments logged was to a word that is_one(word) tells.
    template <class Test>
    bool wrote_any(Test is_one) const {
        for (size_t k = 0; k < count && k < kInPlace; ++k)
            if (is_one(in_place[k].first)) return true;
        for (const auto& a : more)
            if (is_one(a.first)) return true;
        return false;
    }

  private:
    void note_more(int32_t word, int32_t old_bits);
    static constexpr size_t kInPlace = 8;
    size_t count = 0;
    // Word, its bits before the assignment; only the first count are ever read, so a log
    // made for every line leaves the others as they come.
    struct Noted {
        int32_t first, second;
    };
    Noted in_place[kInPlace];
    std::vector<std::pair<int32_t, int32_t>> more;  // the words noted after the first ones
    // The words of more, made with it: a log made for every line takes no more than a null.
    std::unique_ptr<std::unordered_set<int32_t>> noted;
};
extern AssignmentLog* g_assignment_log;
inline void note_assignment(int32_t word, int32_t old_bits) {
    if (g_assignment_log) [[unlikely]]
        g_assignment_log->note(word, old_bits);
}

// Evaluates postfix code (stops at the first 0 word or after length words) and sets result,
// rounded to single precision. On an error the message is written, EvalStatus(1) is set to
// code - 10000 * (index of the code word) and result keeps its value; assignments made before
// stay.
void TINE(const int32_t* code, int32_t length, FunctionRoutine functions, float& result);
// The evaluator's message (" TINE: Square root of negative number") of an EvalStatus(1) word.
const char* evaluation_error_text(int32_t status);
// Where the decoded steps of an expression were found last, kept by a caller that evaluates the
// same code again and again among others (the lines of a loop): the steps are looked for there
// first. It is only a hint: whatever it holds, the result is TINE's. source (with generation):
// the caller's name for the code, given again only with the same words and length (nullptr: no
// name), so that steps found under that name need not be compared with the code again.
struct DecodedHint {
    const void* decoded = nullptr;
    const void* owner = nullptr; // the thread's decoded sets it points into
    uint64_t serial = 0;         // of the steps when they were found
    const void* source = nullptr;
    uint64_t generation = 0;
};
void TINE(const int32_t* code, int32_t length, FunctionRoutine functions, float& result,
          DecodedHint& hint, const void* source = nullptr, uint64_t generation = 0);

// Expressions of operands and pure operations are decoded once and then evaluated in straight
// lines, with results identical to the interpreter's; tests switch that off to compare.
void set_fast_evaluation(bool on);

// Last word of the region of the model data area that holds word w (0 when w is outside it).
int32_t region_last_word(int32_t w);

// Word of element index of the array whose element 1 is word base. False when base is not a
// word of the area, index < 1, or the element lies beyond the region that holds base.
bool array_element_word(int32_t base, int64_t index, int32_t& word);

} // namespace korvid::core
