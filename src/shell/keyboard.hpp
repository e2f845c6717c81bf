// Key input of kvd: the ring of keys typed ahead for the console and the one key routine of the
// user interface, which also reports the end of a menu command.
#pragma once

#include "cmdline/command_files.hpp" // kKeyEnter, kKeyEsc

#include <cstdint>
#include <functional>

namespace korvid::shell {

inline constexpr int32_t kKeyMenuEnded = 999;
inline constexpr int32_t kKeyBackspace = 208;
inline constexpr int32_t kKeyTab = 209;
inline constexpr int32_t kKeyF1 = 259;

// Starts the key ring for the window of unit (the console, 10): from now on keys typed ahead
// wait in the ring (at most 255; a key that finds it full is dropped with a beep) and the
// window gets the focus before each key read.
void PEEKSTART(int32_t unit);
// A key is waiting in the ring; always false before PEEKSTART (start modes K, M, S).
bool USERPEEKCHAR();
// Takes the oldest key character of the ring; on an empty ring (or before PEEKSTART) a blank,
// with a beep when the ring runs.
void USERGETCHAR(char& C, int32_t N);
// Waits for one key and returns its character C and code K: characters 32..255 their code,
// control characters 200 + code (Enter 213, Esc 227), two-character keys 200 + the second
// (F1 259), and 999 with a blank once a menu command has ended. Menu picks run while it waits.
// When no input can come any more every call gives Esc. N is not used.
void GCU(char& C, int32_t N, int32_t& K);

// Called on the program thread after a menu pick ran inside GCU's wait without ending it (an
// item of the window library, a dialog): the reader may have to show its line again. Empty: none.
// Returns the listener it replaces (a line read inside a pick puts the outer line's back).
std::function<void()> set_quiet_pick_listener(std::function<void()> listener);

namespace testing {
// Forgets the ring and stops it (as before PEEKSTART).
void reset_keyboard();
// Replaces the beep of the full or empty ring (frequency Hz, duration ms).
void set_ring_beep(std::function<void(int, int)> beep);
} // namespace testing

} // namespace korvid::shell
