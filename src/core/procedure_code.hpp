// Procedure code, the words the translator writes and the interpreter runs.
//
// Procedure code: 100 n c1..cn evaluate postfix code; 107 t go to t unless the last value
// exceeds 0.1; 108 t go to t; 109/110 trace on/off; 111 a b display labelled by the 8
// characters of a, b; 112 w k store; 113 push a loop limit; 114/115 w k add/subtract 1;
// 116 w k t leave the loop to t; 117 pop the limit; 118 a b c run the program named by the 12
// characters of a, b, c; 119 n w1..wm display labelled by the n characters packed in the m
// words that follow (an expression longer than 8 characters shown whole). Characters are
// packed 4 to a word, the first in the lowest byte.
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
    kPcDisplayText = 119,
};

// The longest label a display keeps whole.
inline constexpr int32_t kMostDisplayLabel = 80;

// Packs 4 characters into a code word (first character in the lowest byte) and back.
inline int32_t pack_chars(const char* c) {
    uint32_t w = uint8_t(c[0]) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
                 uint32_t(uint8_t(c[3])) << 24;
    return static_cast<int32_t>(w);
}

inline void unpack_chars(int32_t w, char* c) {
    uint32_t u = static_cast<uint32_t>(w);
    for (int i = 0; i < 4; ++i) c[i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

} // namespace korvid::core
