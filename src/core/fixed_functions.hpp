// Which user functions keep their value within a step, and their value without running the
// program again while nothing it reads has changed.
#pragma once

#include <cstdint>

namespace korvid::core {

// True when user function f (a program, -10..50) can have only one value while the elements of
// a step are formed: its code is understood word for word, assigns nothing, writes nothing,
// starts nothing, calls no built-in function and reads no word but TIME, STEP, DT, the user
// scalars A..Z and the user-variable area (its constants and declared variables). A table, the
// compartment model's outputs, an undefined number, or any code this cannot follow: false.
bool function_fixed_within_step(int32_t f);

// CURFUN(f), the same value to the bit: a function fixed within a step is run once and its
// value kept while its code and every word it reads hold the same bits (a later change of any
// of them runs it again); any other function is run each time. A run that failed keeps nothing.
float kept_function_value(int32_t f);

// Whether kept_function_value(f) keeps f's value (keeping on and f fixed within a step): its value
// then depends on no word the element routines set at a point, and after a call that left
// EvalStatus(1) = 0 a second call with nothing run in between gives the same value and status,
// running nothing. Runs nothing itself.
bool kept_function_fixed(int32_t f);

// Off (also KORVID_KEPT_FUNCTIONS=0 in the environment): kept_function_value runs every function
// each time (tests compare the two).
void set_kept_function_values(bool on);

} // namespace korvid::core
