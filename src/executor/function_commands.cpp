// User functions: definition as an expression or a table, value assignment, and integrals.
#include "executor/function_commands.hpp"

#include "cmdline/command_items.hpp"
#include "core/capacities.hpp"
#include "core/command_faults.hpp"
#include "core/user_functions.hpp"
#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"
#include "felib/integrals.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::kConsoleUnit;
using cmdline::kListingUnit;
using geometry::item_int;
using geometry::item_real;

namespace {

constexpr int32_t kFunctionSlots = 9, kTablePoints = 8;
constexpr int32_t kCodeWords = cmdline::kCodeCapacity, kTextLength = cmdline::kItemLength;

bool function_number(int32_t f) {
    return geometry::names_in_range(1, f, capacity::kFunctionFirst, capacity::kFunctionLast,
                                    "function", "nothing is defined");
}

// Item k's text cut at its first ';'.
std::string text_to_semicolon(int32_t k) {
    std::string text(executor::item_text(k));
    if (const size_t semi = text.find(';'); semi != std::string::npos)
        std::fill(text.begin() + std::ptrdiff_t(semi), text.end(), ' ');
    return text;
}

// A function takes the next program slot when it has none; slots are never given back.
void fundef(std::string_view, int32_t) {
    const int32_t f = item_int(1);
    if (!function_number(f)) return;
    if (cmdline::trim_right(text_to_semicolon(2)).empty()) {
        core::item_names_nothing(2, "expression",
                                 "function " + std::to_string(f) + " keeps what it was");
        return;
    }
    if (IFUN(f) <= 0 && NFUN < kFunctionSlots) {
        NFUN = NFUN + 1;
        IFUN(f) = NFUN;
    }
    const int32_t p = IFUN(f);
    if (p < 1 || p > kFunctionSlots) {
        core::report_fault(" FUNDEF: the " + std::to_string(kFunctionSlots) +
                           " function programs are taken; function " + std::to_string(f) +
                           " is not defined");
        return;
    }
    const std::string text = text_to_semicolon(2);
    std::string work = text;
    int32_t code[kCodeWords] = {}, length = 0, status = 0;
    cmdline::TRAN(work.data(), kTextLength, p, code, kCodeWords, length, status);
    // Half-translated code would evaluate to the fallback value without a word: the function
    // keeps the program it had, and the line says where the expression failed.
    if (status < 0) {
        core::report_fault(
            fio::fmt("(' ERROR in expression of function',I4,' at position',I4)", f, -status) +
            ": " + cmdline::untranslated_reason(text));
        return;
    }
    length = std::clamp(length, 0, kCodeWords);
    for (int32_t i = 1; i <= length; ++i) FUNCODE(i, p) = code[i - 1];
    LFUN(p) = length;
    FunctionText.set(text, p);
}

void curdef(std::string_view, int32_t) {
    const int32_t f = item_int(1);
    if (!function_number(f)) return;
    // A table interpolates between its points: it needs two at least (more than 8 are cut).
    if (item_int(3) < 2) {
        core::item_names_nothing(3, "point count",
                                 "a table takes 2 to 8 points: function " + std::to_string(f) +
                                     " keeps what it was");
        return;
    }
    if (IFUN(f) >= 0 && NTAB < kFunctionSlots) {
        NTAB = NTAB + 1;
        IFUN(f) = -NTAB;
    }
    const int32_t t = -IFUN(f);
    if (t < 1 || t > kFunctionSlots) {
        core::report_fault(" CURDEF: the " + std::to_string(kFunctionSlots) +
                           " function tables are taken; function " + std::to_string(f) +
                           " is not defined");
        return;
    }
    TABARG(t) = item_int(2);
    const int32_t n = std::min(kTablePoints, item_int(3));
    TABN(t) = n;
    for (int32_t j = 1; j <= n; ++j) {
        TABX(j, t) = item_real(2 * j + 2);
        TABY(j, t) = item_real(2 * j + 3);
    }
}

void funval(std::string_view, int32_t) {
    const float v = CURFUN(item_int(2));
    std::string name(executor::item_text(1));
    int32_t code[kCodeWords] = {}, length = 0, status = 0, word = 0, kind = 0;
    cmdline::TRAN(name.data(), kTextLength, 0, code, kCodeWords, length, status);
    cmdline::LOVARI(code, std::clamp(length, 0, kCodeWords), word, kind);
    // A number is translated into a word of its own, which is no variable to set.
    const size_t first = name.find_first_not_of(' ');
    const bool named =
        first != std::string::npos && std::isalpha(static_cast<unsigned char>(name[first]));
    if (!named || kind <= 0 || !valid_word(word)) {
        fio::write_line(kConsoleUnit, " Undefined variable.");
        core::item_names_nothing(1, "variable", "nothing is assigned");
        return;
    }
    if (kind == 1) {
        setr(word, v);
    } else {
        // The floor, kept inside the INTEGER range.
        const double f = std::floor(double(v));
        seti(word, f >= 2147483647.0 ? INT32_MAX : f <= -2147483648.0 ? INT32_MIN : int32_t(f));
    }
    fio::write_fmt(kConsoleUnit, "(' Value ',E10.3,' assigned to ',A80)", v,
                   executor::item_text(1));
}

// INTEGRAL := the integral, and its line on the listing: " Integral (" what, item 1 (I2),
// joint, item 2 (I3), ")=" and the value.
void report_integral(float result, std::string_view format) {
    INTEGRAL = result;
    fio::write_fmt(kListingUnit, format, item_int(1), item_int(2), result);
}

// The integration points per direction that a rule needs: fewer is the integral's own refusal,
// said where a batch is read.
bool enough_points(const char* routine, int32_t minimum) {
    if (NINTG >= minimum) return true;
    core::report_fault(std::string(" ") + routine + " ERROR - NINTG must be at least " +
                       std::to_string(minimum) + " (NINTG is " + std::to_string(NINTG) + ")");
    return false;
}

void intgcr(std::string_view, int32_t) {
    geometry::names_one_of(1, item_int(1), std::min<int32_t>(NCR, kMaxCurves), "curve");
    float result = INTEGRAL;
    if (enough_points("INTGCR", 2))
        felib::INTGCR(item_int(1), item_int(2), result);
    else
        result = 0.0f;
    report_integral(result, "(' Integral (CR',I2,',function',I3,')=',E10.3)");
}

void intgsf(std::string_view, int32_t) {
    geometry::names_one_of(1, item_int(1), std::min<int32_t>(NSF, kMaxSurfaces), "surface");
    float result = INTEGRAL;
    if (enough_points("INTGSF", 1))
        felib::INTGSF(item_int(1), item_int(2), result);
    else
        result = 0.0f;
    report_integral(result, "(' Integral (SF',I2,',function',I3,')=',E10.3)");
}

void intgel(std::string_view, int32_t) {
    // A DOF kind that names nothing integrates nothing: no integral is said or kept.
    if (!geometry::names_in_range(1, item_int(1), 1, kDofSlots, "DOF kind", "nothing is computed"))
        return;
    if (LPU(item_int(1)) < 0) {
        core::item_names_nothing(1, "DOF kind of the analysis",
                                 "use command ANALYSIS; nothing is computed");
        return;
    }
    float result = INTEGRAL;
    // The integral's own refusals, said where a batch is read, with what the model has; the
    // integral is then 0.
    const int32_t first = item_int(3), last = item_int(4),
                  elements = std::min<int32_t>(NE, kMaxElements);
    if (last > elements || first < 1 || last < first) {
        core::report_fault(" INTGEL ERROR - WRONG INDEX OF ELEMENT: items 3 and 4 (" +
                           std::to_string(first) + ", " + std::to_string(last) + "); " +
                           (elements > 0 ? "the model has elements 1 to " + std::to_string(elements)
                                         : std::string("the model has no elements")));
        result = 0.0f;
    } else if (item_int(5) < 1) {
        core::report_fault(" INTGEL ERROR - WRONG STEP OF ELEMENT: item 5 (" +
                           std::to_string(item_int(5)) + ") is below 1");
        result = 0.0f;
    } else {
        felib::INTGEL(item_int(1), item_int(2), first, last, item_int(5), result);
    }
    report_integral(result, "(' Integral (DOF',I2,'*function',I3,')=',E10.3)");
}

} // namespace

void register_function_bodies() {
    set_body(Body::FUNDEF, fundef);
    set_body(Body::CURDEF, curdef);
    set_body(Body::FUNVAL, funval);
    set_body(Body::INTGCR, intgcr);
    set_body(Body::INTGSF, intgsf);
    set_body(Body::INTGEL, intgel);
}

} // namespace korvid::executor
