// The procedure translator: a procedure text (declarations, statements, loops, IF/ELSE,
// blocks, traces, displays, program starts) into procedure code for the interpreter.
#pragma once

#include "core/procedure_code.hpp"

#include <cstdint>

namespace korvid::core {

// The dictionary a translation works on: names of length (8) characters, max_names of them
// (new names are appended), the working pairs (value, kind) per name, and the count in use.
struct DictionaryWork {
    char* names;
    int32_t* pairs;
    int32_t length;
    int32_t count;
    int32_t max_names;
};

// What a translation did besides its code and the dictionary: the highest model word it stored
// a constant in (0: none), and whether it approved a program start.
struct TranslationTrace {
    int32_t constants_written = 0;
    bool approved_start = false;
};

// Translates text(start+1..last) (upper-cased in place first) into code (capacity words).
// Variables and constants take the words used+1..last_word; used returns the last word taken
// (beyond last_word when they did not fit). length = code words; end = the furthest position
// reached, negated on error; EvalStatus(1) = 0 or -(|code| + 10000 * position). Letters after
// the furthest position are turned to lower case. trace, when given, receives the trace.
void TRANSQ(char* text, int32_t last, int32_t start, DictionaryWork& dict, int32_t& used,
            int32_t last_word, int32_t capacity, int32_t& length, int32_t* code, int32_t& end,
            TranslationTrace* trace = nullptr);

// The statements of procedure code after its first that only name a value (one variable, no
// operation) and whose value nothing reads (another statement or the end follows). On a
// command line they do nothing: most often they are the rest of an expression written with a
// blank (C:=T E), for a blank ends an expression.
int32_t idle_statements(const int32_t* code, int32_t length);

} // namespace korvid::core
