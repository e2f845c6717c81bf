// The procedure translator: a procedure text (declarations, statements, loops, IF/ELSE,
// blocks, traces, displays, program starts) into procedure code for the interpreter.
//
// Procedure code: 100 n c1..cn evaluate postfix code; 107 t go to t unless the last value
// exceeds 0.1; 108 t go to t; 109/110 trace on/off; 111 a b display labelled by the 8
// characters of a, b; 112 w k store; 113 push a loop limit; 114/115 w k add/subtract 1;
// 116 w k t leave the loop to t; 117 pop the limit; 118 a b c run the program named by the 12
// characters of a, b, c. Characters are packed 4 to a word, the first in the lowest byte.
#pragma once

#include <cstdint>

namespace korvid::core {

// Procedure opcodes.
enum ProcedureOp : int32_t {
    kPcEval = 100,
    kPcJumpUnless = 107,
    kPcJump = 108,
    kPcTraceOn = 109,
    kPcTraceOff = 110,
    kPcDisplay = 111,
    kPcStore = 112,
    kPcPushLimit = 113,
    kPcIncrement = 114,
    kPcDecrement = 115,
    kPcLoopTest = 116,
    kPcPopLimit = 117,
    kPcRun = 118,
};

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

// Packs 4 characters into a code word (first character in the lowest byte) and back.
int32_t pack_chars(const char* c);
void unpack_chars(int32_t w, char* c);

} // namespace korvid::core
