// Built-in functions of the expression language: extremes, special functions, random numbers,
// model look-ups and the calls into the finite-element, RTD and structural libraries.
#include "core/builtin_functions.hpp"

#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/group_columns.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/model_words_compartment.hpp"
#include "core/model_words_ralg.hpp"
#include "core/postfix_eval.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace korvid::core {

namespace {

using namespace builtin;

ModelServices g_services;
std::string g_box_failure, g_solve_failure;

// The element found by the last DOF or EPA call, handed to the next: the hooks take the
// caller's remembered element and leave in it the one they found (0: none).
int32_t g_point_element = 0;

constexpr int kMaxArgs = 20;

// The names by number; 0 has none.
constexpr auto kFunctionNames = [] {
    std::array<const char*, kFunctions + 1> names{};
    names[0] = "";
#define KORVID_BUILTIN_FUNCTION_NAME(name, number, least, most) names[number] = #name;
    KORVID_BUILTIN_FUNCTION_ROWS(KORVID_BUILTIN_FUNCTION_NAME)
#undef KORVID_BUILTIN_FUNCTION_NAME
    return names;
}();
// The rows number the functions 1 to kFunctions, each once.
static_assert(std::all_of(kFunctionNames.begin(), kFunctionNames.end(),
                          [](const char* name) { return name != nullptr; }));
#define KORVID_BUILTIN_FUNCTION_ONE(name, number, least, most) +1
static_assert(0 KORVID_BUILTIN_FUNCTION_ROWS(KORVID_BUILTIN_FUNCTION_ONE) == kFunctions);
#undef KORVID_BUILTIN_FUNCTION_ONE

// Whole-number arguments: the whole part of (argument + 0.5).
int32_t whole(float a) {
    float v = a + 0.5f;
    if (!(v > -2.0e9f && v < 2.0e9f)) return v > 0 ? 2000000000 : -2000000000;
    return static_cast<int32_t>(v);
}

// DOF() or EPA() with nothing to give: said, and the value is 0.
bool without_value(int32_t f, const std::string& why) {
    if (why.empty()) return false;
    report_fault(std::string(" ERROR: ") + kFunctionNames[f] + "() has no value: " + why +
                 "; its value is 0");
    return true;
}

// Says once per run that a function's library is not linked into this program.
float not_linked(int32_t f) {
    static uint32_t said = 0;
    if (!(said & (1u << f))) {
        said |= 1u << f;
        message(kMsgError, std::string(" Function ") + kFunctionNames[f] +
                               " is not available in this program; its value is 0");
    }
    return 0.0f;
}

// DOF() and EPA() find the element of a point through the boxing grid. Without it their value
// is 0, which reads like a result: the reason goes where the user and a batch look.
void say_unboxed(int32_t f) {
    const float dx = getr(BOXGRID.word(3)), dy = getr(BOXGRID.word(7)), dz = getr(BOXGRID.word(11));
    if (dx > 0.0f && dy > 0.0f && dz > 0.0f) return;
    report_fault(std::string(" ERROR: ") + kFunctionNames[f] +
                 "() needs the model boxed: run BOX first (box sizes" +
                 fio::fmt("(' DX=',E10.3,' DY=',E10.3,' DZ=',E10.3)", dx, dy, dz) +
                 "); its value is 0");
}

// A boxed model whose boxes give no element for the point (outside the mesh, in a hole): the
// value is the lookup's, 0, and the point is said.
void say_no_element(int32_t f, float x, float y, float z, int32_t element) {
    if (element > 0) return;
    const float dx = getr(BOXGRID.word(3)), dy = getr(BOXGRID.word(7)), dz = getr(BOXGRID.word(11));
    if (!(dx > 0.0f && dy > 0.0f && dz > 0.0f)) return;
    report_warning(std::string(" WARNING: ") + kFunctionNames[f] + "() has no value at the point" +
                   fio::fmt("(3(1X,ES11.4))", x, y, z) +
                   ": no element of the mesh holds it; its value is 0");
}

float erf_fit(float x) {
    float z = std::fabs(x);
    float t = 1.0f / (1.0f + 0.5f * z);
    float c =
        t * std::exp(-z * z - 1.26551223f +
                     t * (1.00002368f +
                          t * (0.37409196f +
                               t * (0.09678418f +
                                    t * (-0.18628806f +
                                         t * (0.27886807f +
                                              t * (-1.13520398f +
                                                   t * (1.48851587f + t * (-0.82215223f +
                                                                           t * 0.17087277f)))))))));
    // The last two steps in double keep ERF(-x) = -ERF(x) exactly.
    double cc = c;
    if (x < 0.0f) cc = 2.0 - cc;
    return static_cast<float>(1.0 - cc);
}

// Legendre (PLE), Laguerre (PLG) and Chebyshev (PTC) polynomials of order n at x.
float polynomial(int32_t f, int32_t n, float x) {
    float p0 = 1.0f, p1 = f == kPLG ? 1.0f - x : x;
    if (n <= 0) return p0;
    if (n == 1) return p1;
    for (int32_t k = 2; k <= n; ++k) {
        float fk = static_cast<float>(k), p;
        if (f == kPLE)
            p = ((2.0f * fk - 1.0f) * x * p1 - (fk - 1.0f) * p0) / fk;
        else if (f == kPLG)
            p = ((2.0f * fk - 1.0f - x) * p1 - (fk - 1.0f) * p0) / fk;
        else
            p = 2.0f * x * p1 - p0;
        p0 = p1;
        p1 = p;
    }
    return p1;
}

// Uniform numbers in [0, 1) from a 64-bit linear congruential generator; the top 24 bits make
// the single-precision value.
float random_number(float seed_arg) {
    static uint64_t state = 0x853c49e6748fea9bULL;
    if (seed_arg > 1.0f) {
        EvalStatus[35] = whole(seed_arg);
        state =
            static_cast<uint64_t>(static_cast<uint32_t>(EvalStatus[35])) * 0x9e3779b97f4a7c15ULL;
    }
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(state >> 40) * (1.0f / 16777216.0f);
}

float bessel_j(int32_t n, float x) {
    // J(-n) = (-1)^n J(n) and J(n)(-x) = (-1)^n J(n)(x).
    double sign = ((n < 0) != (x < 0)) && (std::abs(n) % 2 == 1) ? -1.0 : 1.0;
    return static_cast<float>(sign * std::cyl_bessel_j(double(std::abs(n)), std::fabs(double(x))));
}

float bessel_y(int32_t n, float x) {
    if (x <= 0.0f) return 0.0f;
    double sign = (n < 0 && std::abs(n) % 2 == 1) ? -1.0 : 1.0;
    return static_cast<float>(sign * std::cyl_neumann(double(std::abs(n)), double(x)));
}

// IEP: the position of EPAR name k of element e in the element-parameter array, 1.0 when there
// is none.
float iep(int32_t k, int32_t e) {
    if (e < 1 || e > NE() || e > kMaxElements) return 1.0f;
    int32_t g = IEGE(e);
    if (g < 1 || g > kMaxEGroups) return 1.0f;
    int32_t kind = EGTAB(g, kEgEname);
    if (kind < 1 || kind > kElementKinds || k < 1 || k > kEparNames) return 1.0f;
    int32_t j = KNEP(kind, k);
    if (j < 1 || j > kEparColumns) return 1.0f;
    return static_cast<float>((j - 1) * EPAR.rows + e);
}

float column_value(int32_t column, float t) {
    float v = 0.0f;
    g_services.CVAL(column, t, v, -1);
    return v;
}

// XVT and YVT: stimulus or response k (1..5) of the compartment model at time t, from the
// observation column the model gives it.
float stimulus_or_response(int32_t f, int32_t k, float t) {
    if (k < 1 || k > 5) return 0.0f;
    if (!g_services.CVAL) return not_linked(f);
    return column_value(f == kXVT ? words::VINP(k) : words::VOUT(k), t);
}

// CVT: observation column k at time t.
float column_value_of(int32_t column, float t) {
    if (!g_services.CVAL) return not_linked(kCVT);
    return column_value(column, t);
}

// DOF: the DOF of kind k from value set 1..4 at a point.
float dof_at_point(int32_t kind, int32_t set, float x, float y, float z) {
    const ModelServices& s = g_services;
    float v = 0.0f;
    if (kind < 1 || set < 1 || set > 4) return 0.0f;
    if (!s.DOFINT) return not_linked(kDOF);
    if (without_value(kDOF, g_box_failure) || without_value(kDOF, g_solve_failure)) return 0.0f;
    s.DOFINT(kind, set, x, y, z, g_point_element, v);
    if (s.BOXFAULT && without_value(kDOF, s.BOXFAULT())) return 0.0f;
    say_unboxed(kDOF);
    say_no_element(kDOF, x, y, z, g_point_element);
    return v;
}

// EPA: element parameter k at a point.
float epar_at_point(int32_t k, float x, float y, float z) {
    const ModelServices& s = g_services;
    float v = 0.0f;
    if (k < 1) return 0.0f;
    if (!s.EPAINT) return not_linked(kEPA);
    if (without_value(kEPA, g_box_failure)) return 0.0f;
    s.EPAINT(k, x, y, z, g_point_element, v);
    if (s.BOXFAULT && without_value(kEPA, s.BOXFAULT())) return 0.0f;
    say_unboxed(kEPA);
    say_no_element(kEPA, x, y, z, g_point_element);
    return v;
}

// DET: the response of detector k (1..10) to the five values after k.
float detector(int32_t k, const float* a) {
    float v = 0.0f;
    if (k < 1 || k > 10) return 0.0f;
    if (!g_services.DETCOL) return not_linked(kDET);
    g_services.DETCOL(k, a[1], a[2], a[3], a[4], a[5], v);
    return v;
}

// ALEN: the path length inside absorbing bodies for detector k (1..10); the nine values after k
// and the layout selector after them.
float alen(int32_t k, const float* a) {
    float v = 0.0f;
    if (k < 1 || k > 10) return 0.0f;
    if (!g_services.ATILEN) return not_linked(kALEN);
    g_services.ATILEN(k, a + 1, whole(a[10]), v);
    return v;
}

// RLEN: the distance from detector k (1..10) to a point.
float rlen(int32_t k, float x, float y, float z) {
    float v = 0.0f;
    if (k < 1 || k > 10) return 0.0f;
    if (!g_services.ATRLEN) return not_linked(kRLEN);
    g_services.ATRLEN(k, x, y, z, v);
    return v;
}

// CLEN: the length of geometry curve c.
float clen(int32_t c) {
    float v = 0.0f;
    if (!g_services.CURLEN) return not_linked(kCLEN);
    g_services.CURLEN(c, v);
    return v;
}

// PIN: the thick-walled tube model that the count of values selects (10, 9 or 8).
float pin(const float* a, int32_t n) {
    const ModelServices& s = g_services;
    float v = 0.0f;
    // A model that fails writes no force: POWERF keeps the last good one, as after EPIPE.
    float second = words::POWERF();
    if (n == 10) {
        if (!s.AORTAF) return not_linked(kPIN);
        s.AORTAF(a, 100, v, second);
        words::POWERF = second;
    } else if (n == 9) {
        static float work = 0.0f;
        if (!s.AORTAH) return not_linked(kPIN);
        s.AORTAH(a, work, v, second);
    } else {
        if (!s.AORTAG) return not_linked(kPIN);
        s.AORTAG(a, v, second);
    }
    return v;
}

// GAMMA: e to the logarithm of the gamma function.
float gamma(float x) { return std::exp(GAMMLN(x)); }

} // namespace

ModelServices& model_services() { return g_services; }

FunctionArguments function_arguments(int32_t f) {
    // A call that gives fewer arguments than a function reads would read zeros for the rest,
    // more would be dropped without a word.
    switch (f) {
#define KORVID_BUILTIN_FUNCTION_ARGUMENTS(name, number, least, most)                               \
    case number:                                                                                   \
        return {least, most};
        KORVID_BUILTIN_FUNCTION_ROWS(KORVID_BUILTIN_FUNCTION_ARGUMENTS)
#undef KORVID_BUILTIN_FUNCTION_ARGUMENTS
    default:
        return {0, 0};
    }
}

void set_box_failure(std::string_view why) { g_box_failure = why; }

void set_solve_failure(std::string_view why) { g_solve_failure = why; }

float GAMMLN(float xx) {
    static const double c[6] = {76.18009173,  -86.50532033,   24.01409822,
                                -1.231739516, 0.120858003e-2, -0.536382e-5};
    double x = double(xx) - 1.0;
    double tmp = x + 5.5;
    tmp = (x + 0.5) * std::log(tmp) - tmp;
    double ser = 1.0;
    for (double cj : c) {
        x = x + 1.0;
        ser = ser + cj / x;
    }
    return static_cast<float>(tmp + std::log(2.50662827465 * ser));
}

float TFUS(int32_t f, const float* args, int32_t n) {
    switch (f) {
    case kMIN:
    case kMAX: {
        float v = f == kMIN ? 1.0e32f : -1.0e32f;
        for (int32_t i = 0; i < n; ++i)
            if (f == kMIN ? args[i] < v : args[i] > v) v = args[i];
        return v;
    }
    case kATN:
        return std::atan(args[0]);
    case kERF:
        return erf_fit(args[0]);
    case kPLE:
    case kPLG:
    case kPTC:
        return polynomial(f, whole(args[0]), args[1]);
    case kRND:
        return random_number(args[0]);
    default:
        return 0.0f;
    }
}

float TFUW(int32_t f, const float* args, int32_t n) {
    // Arguments a caller did not give read as 0.
    float a[kMaxArgs + 1] = {};
    if (n > kMaxArgs) n = kMaxArgs;
    if (n > 0) std::memcpy(a, args, sizeof(float) * size_t(n));
    if (f >= kMIN && f <= kRND) return TFUS(f, a, n);
    const int32_t k = whole(a[0]);
    switch (f) {
    case kXVT:
    case kYVT:
        return stimulus_or_response(f, k, a[1]);
    case kCVT:
        return column_value_of(k, a[1]);
    case kDOF:
        return dof_at_point(k, whole(a[1]), a[2], a[3], a[4]);
    case kEPA:
        return epar_at_point(k, a[1], a[2], a[3]);
    case kDET:
        return detector(k, a);
    case kALEN:
        return alen(k, a);
    case kRLEN:
        return rlen(k, a[1], a[2], a[3]);
    case kIEP:
        return iep(k, whole(a[1]));
    case kCLEN:
        return clen(k);
    case kJN:
        return bessel_j(k, a[1]);
    case kYN:
        return bessel_y(k, a[1]);
    case kPIN:
        return pin(a, n);
    case kGAMMA:
        return gamma(a[0]);
    default:
        return 0.0f;
    }
}

} // namespace korvid::core
