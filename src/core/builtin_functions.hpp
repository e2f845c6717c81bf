// The 22 built-in functions of the expression language, and the services of other libraries
// that some of them call. Those services are hooks that the program linking the libraries sets;
// an unset hook makes its function return 0 with a message (once per run).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One row a function, in the order the dictionary lists them: its name (the constant is
// builtin::k<name>), its number, and the least and most arguments it reads (kAnyArguments: any
// number from the least). The dictionary lists CLEN before IEP while their numbers are 18 and
// 17: the number, not the place, selects the function. The constants, the functions' names in
// messages, their argument counts and the dictionary's entries are all made from these rows.
#define KORVID_BUILTIN_FUNCTION_ROWS(X)                                                            \
    X(MIN, 1, 1, kAnyArguments)                                                                    \
    X(MAX, 2, 1, kAnyArguments)                                                                    \
    X(ATN, 3, 1, 1)                                                                                \
    X(ERF, 4, 1, 1)                                                                                \
    X(PLE, 5, 2, 2)                                                                                \
    X(PLG, 6, 2, 2)                                                                                \
    X(PTC, 7, 2, 2)                                                                                \
    X(RND, 8, 1, 1)                                                                                \
    X(XVT, 9, 2, 2)                                                                                \
    X(YVT, 10, 2, 2)                                                                               \
    X(CVT, 11, 2, 2)                                                                               \
    X(DOF, 12, 5, 5)                                                                               \
    X(EPA, 13, 4, 4)                                                                               \
    X(DET, 14, 6, 6)                                                                               \
    X(ALEN, 15, 11, 11) /* the eleventh selects the layout */                                      \
    X(RLEN, 16, 4, 4)                                                                              \
    X(CLEN, 18, 1, 1)                                                                              \
    X(IEP, 17, 2, 2)                                                                               \
    X(JN, 19, 2, 2)                                                                                \
    X(YN, 20, 2, 2)                                                                                \
    X(PIN, 21, 8, 10) /* the tube models read 10, 9 or 8 values */                                 \
    X(GAMMA, 22, 1, 1)

namespace korvid::core {

namespace builtin {

inline constexpr int8_t kAnyArguments = 127;

#define KORVID_BUILTIN_FUNCTION_CONSTANT(name, number, least, most) k##name = number,
enum Function : int32_t { KORVID_BUILTIN_FUNCTION_ROWS(KORVID_BUILTIN_FUNCTION_CONSTANT) };
#undef KORVID_BUILTIN_FUNCTION_CONSTANT

inline constexpr int32_t kFunctions = 22;

} // namespace builtin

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
