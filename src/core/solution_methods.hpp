// The solution methods by their codes, the values 1..13 of the E-group parameter TYPE: the flow
// formulations of a FLOW2D group and the heat exchangers' kinds. A library that wants only these
// names writes `using namespace core::solution_methods;` in its own namespace.
#pragma once

#include "core/code_rows.hpp"

#include <cstdint>
#include <string_view>

// One row a method: its name (the constant is k<name>), its code and the dictionary's
// description of the name. The constants, the catalogue's method names (TYPNAM) and the
// dictionary's entries are all made from these rows.
#define KORVID_SOLUTION_METHOD_ROWS(X)                                                             \
    X(UVP, 1, "flow solution identif.(velocity-pressure)")                                         \
    X(UVPP, 2, "flow solution identif.(pseudo-compressibility)")                                   \
    X(MIKE, 3, "flow solution identif.(minimum kinetic energy)")                                   \
    X(PENS, 4, "flow solution identif.(penalty method)")                                           \
    X(MIDE, 5, "flow solution identif.(minimum dissip.energy)")                                    \
    X(PSIN, 6, "flow solution identif.(stream function PSI)")                                      \
    X(PSBL, 7, "flow solution identif.(stream function cubic)")                                    \
    X(CREE, 8, "flow solution identif.(stream function creep)")                                    \
    X(PSOM, 9, "flow solution identif.(PSI-OMEGA)")                                                \
    X(CARE, 10, "flow solution identif.(PSI-OMEGA Campion Rens.)")                                 \
    X(CHEV, 11, "heat exchanger identification (plate-chevron)")                                   \
    X(STUB, 12, "heat exchanger identification (shell and tube)")                                  \
    X(HAIR, 13, "heat exchanger identification (hair)")

namespace korvid::core {

inline namespace solution_methods {

#define KORVID_SOLUTION_METHOD_CONSTANT(name, code, description)                                   \
    inline constexpr int32_t k##name = code;
KORVID_SOLUTION_METHOD_ROWS(KORVID_SOLUTION_METHOD_CONSTANT)
#undef KORVID_SOLUTION_METHOD_CONSTANT

inline constexpr int32_t kSolutionMethods = 13;

// The name of method m as the rows spell it; empty for another number.
constexpr std::string_view solution_method_name(int32_t m) {
#define KORVID_SOLUTION_METHOD_CASE(name, code, description)                                       \
    if (m == code) return #name;
    KORVID_SOLUTION_METHOD_ROWS(KORVID_SOLUTION_METHOD_CASE)
#undef KORVID_SOLUTION_METHOD_CASE
    return {};
}

#define KORVID_SOLUTION_METHOD_CODE(name, code, description) code,
static_assert(counts_from_one({KORVID_SOLUTION_METHOD_ROWS(KORVID_SOLUTION_METHOD_CODE)},
                              kSolutionMethods));
#undef KORVID_SOLUTION_METHOD_CODE

} // namespace solution_methods

} // namespace korvid::core
