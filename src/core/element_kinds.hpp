// The element kinds by their numbers, as IEGE's E-group stores them in its first parameter.
// Every library names a kind from here; a library that wants only these names writes
// `using namespace core::element_kinds;` in its own namespace.
#pragma once

#include "core/code_rows.hpp"

#include <cstdint>

// One row a kind: its name (the constant is k<name>), its number and the dictionary's
// description of the name. The constants, the catalogue's kind names and the dictionary's
// entries are all made from these rows.
#define KORVID_ELEMENT_KIND_ROWS(X)                                                                \
    X(PIPE2D, 1, "Element identification by name (PIPE2D)")                                        \
    X(PIPE3D, 2, "Element identification (not used)")                                              \
    X(TRUSS2D, 3, "Element identification by name (TRUSS2D)")                                      \
    X(TRUSS3D, 4, "Element identification (not used)")                                             \
    X(BEAM2D, 5, "Element identification by name (BEAM2D)")                                        \
    X(BEAM3D, 6, "Element identification (not used)")                                              \
    X(CSTR, 7, "Element identification (CSTR - mixed tank)")                                       \
    X(PUMP, 8, "Element identification (PUMP)")                                                    \
    X(VALVE, 9, "Element identification (VALVE)")                                                  \
    X(SHELLAX, 10, "Element identification by name (SHELLAX)")                                     \
    X(HEXC, 11, "Element identification (HEXC heat exchanger)")                                    \
    X(PLANE2D, 12, "Element identification (PLANE2D plate-membrane)")                              \
    X(FLOW2D, 13, "Element identification (FLOW2D -laminar flow)")                                 \
    X(FLOW3D, 14, "Element identification (FLOW3D -laminar flow)")                                 \
    X(USER, 15, "Element identification by name (USER defined)")                                   \
    X(MASS, 16, "Element identification (not used)")                                               \
    X(SOLID, 17, "Element identification (SOLID- 3D brick)")                                       \
    X(SPHERE, 18, "Element identification (not used)")                                             \
    X(CYLINDER, 19, "Element identification (not used)")

namespace korvid::core {

inline namespace element_kinds {

#define KORVID_ELEMENT_KIND_CONSTANT(name, number, description)                                    \
    inline constexpr int32_t k##name = number;
KORVID_ELEMENT_KIND_ROWS(KORVID_ELEMENT_KIND_CONSTANT)
#undef KORVID_ELEMENT_KIND_CONSTANT

inline constexpr int32_t kElementKinds = 19;

#define KORVID_ELEMENT_KIND_NUMBER(name, number, description) number,
static_assert(counts_from_one({KORVID_ELEMENT_KIND_ROWS(KORVID_ELEMENT_KIND_NUMBER)},
                              kElementKinds));
#undef KORVID_ELEMENT_KIND_NUMBER

} // namespace element_kinds

} // namespace korvid::core
