// User functions (programs and tables of the model), the compartment model's outputs, and the
// evaluation of boundary and load functions at every node.
#pragma once

#include "core/model_area.hpp"
#include "core/model_words_compartment.hpp"

#include <cstdint>

namespace korvid::core {

// The compartment model's initial-value program: its first code word, the code area's first.
inline constexpr int32_t kIniProgramFirst = words::CodeArea.first;
// Last word the initial-value program may occupy (the model variables follow).
inline constexpr int32_t kIniProgramLast = words::CodeArea.last - 1;
// The compartment model's outputs YV(1..5).

// Value of user function f at the current model variables (TIME, XX, YY, ZZ, TEMP, UX, ...):
// for f in -10..50 its program or table, for |f| in 101..105 output |f| - 100 of the
// compartment model after its initial-value program; 1.0 for anything undefined or on error.
float CURFUN(int32_t f);

// Called when the program of user function f fails (status: its EvalStatus(1) word), before
// CURFUN gives 1.0 for it; a solver, which cannot take that value for an answer, stops there.
// Null (the default): nothing more than the evaluator's own message.
using FunctionFailure = void (*)(int32_t f, int32_t status);
void set_function_failure_hook(FunctionFailure hook);
// The node whose loads and held values LOADIN evaluates now; 0 outside LOADIN.
int32_t loading_node();

// Boundary and load values of every node for the current time: sets XX, YY, ZZ and the DOF
// variables of the node, then for each DOF of the current phase list by its status code F:
// F <= 10 V2 := CURFUN(F) * V1; 10 < F <= 20 V1 := CURFUN(F), V2 := 0; 20 < F <= 50 V2 := 0.
void LOADIN();

} // namespace korvid::core
