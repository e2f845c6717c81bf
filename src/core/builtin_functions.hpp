// The 22 built-in functions of the expression language, and the services of other libraries
// that some of them call. Those services are hooks that the program linking the libraries sets;
// an unset hook makes its function return 0 with a message (once per run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::core {

struct ModelServices {
    // Value of observation-matrix column at a time (mode -1 from the built-ins).
    void (*CVAL)(int32_t column, float time, float& value, int32_t mode) = nullptr;
    // DOF of a kind from value set 1..4 at a point; element is the caller's remembered element.
    void (*DOFINT)(int32_t kind, int32_t set, float x, float y, float z, int32_t& element,
                   float& value) = nullptr;
    // Element parameter at a point.
    void (*EPAINT)(int32_t k, float x, float y, float z, int32_t& element, float& value) = nullptr;
    // After DOFINT or EPAINT: what is wrong with the box file when it could not give the point's
    // box (empty: nothing).
    std::string (*BOXFAULT)() = nullptr;
    // Response of detector k (1..10).
    void (*DETCOL)(int32_t k, float n, float a3, float a4, float a5, float a6,
                   float& value) = nullptr;
    // Path length inside absorbing bodies for detector k; a holds nine reals.
    void (*ATILEN)(int32_t k, const float* a, int32_t m, float& value) = nullptr;
    // Distance from detector k to a point.
    void (*ATRLEN)(int32_t k, float x, float y, float z, float& value) = nullptr;
    // Length of geometry curve c.
    void (*CURLEN)(int32_t c, float& length) = nullptr;
    // Thick-walled tube models: a holds 10, 9 or 8 reals.
    void (*AORTAF)(const float* a, int32_t m, float& result, float& second) = nullptr;
    void (*AORTAH)(const float* a, float& work, float& result, float& second) = nullptr;
    void (*AORTAG)(const float* a, float& result, float& second) = nullptr;
};

// The hooks of this program; set the fields of the libraries that are linked.
ModelServices& model_services();

// Why DOF() has no value now: the last BOX did not complete (its grid and box file are not this
// model's: EPA() has none either), or the last solve failed or was refused (the values are not
// the answer to this model). Said as a fault at every line that calls the function, which then
// gives 0. Empty: it has one. Set by the commands that run the programs; cleared by the model
// reset and by a model read from its file.
void set_box_failure(std::string_view why);
void set_solve_failure(std::string_view why);

// Built-in function f (1..22) of n arguments; the routine every caller hands to the evaluator.
// Numbers outside 1..22 give 0.
float TFUW(int32_t f, const float* args, int32_t n);

// How many arguments built-in function f (1..22) takes: least to most (MIN and MAX any number
// from one, PIN 8 to 10, every other function its own fixed count). A call with another count
// is no call of the function: its translation fails, as SIN(1,2) does. 0, 0 for other numbers.
struct FunctionArguments {
    int8_t least, most;
};
FunctionArguments function_arguments(int32_t f);

// The eight functions that need no model data (f = 1..8).
float TFUS(int32_t f, const float* args, int32_t n);

// Natural logarithm of the gamma function (Lanczos series, six coefficients), for x > 0.
float GAMMLN(float x);

} // namespace korvid::core
