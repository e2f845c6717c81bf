// The DOF kinds by their codes, as JPU holds them and LPU is indexed by them. Every library
// names a kind from here; a library that wants only these names writes
// `using namespace core::dof_kinds;` in its own namespace. The per-kind tables have room for 30
// kinds (kDofSlots); the last six have no kind.
#pragma once

#include "core/code_rows.hpp"

#include <cstdint>
#include <string_view>

// One row a kind: its name (the constant is k<name>), its code and the dictionary's
// description of the name. The constants, the catalogue's DOF names and the dictionary's
// entries are all made from these rows.
#define KORVID_DOF_KIND_ROWS(X)                                                                    \
    X(TEMP, 1, "DOF identification as temperature (value 1)")                                      \
    X(UX, 2, "DOF identification as UX displacement (value 2)")                                    \
    X(UY, 3, "DOF identification as UY displacement (value 3)")                                    \
    X(UZ, 4, "DOF identification as UZ displacement (value 4)")                                    \
    X(RX, 5, "DOF identification as RX rotation (value 5)")                                        \
    X(RY, 6, "DOF identification as RY rotation (value 6)")                                        \
    X(RZ, 7, "DOF identification as RZ rotation (value 7)")                                        \
    X(VOLT, 8, "DOF identification as voltage (value 8)")                                          \
    X(VX, 9, "DOF identification as VX velocity (value 9)")                                        \
    X(VY, 10, "DOF identification as VY velocity (value 10)")                                      \
    X(VZ, 11, "DOF identification as VZ velocity (value 11)")                                      \
    X(PRES, 12, "DOF identification as pressure (value 12)")                                       \
    X(OMG, 13, "DOF identification as vorticity omega (value 13)")                                 \
    X(PS, 14, "DOF identification as stream function (value 14)")                                  \
    X(PSX, 15, "DOF stream function derivative PSX (value 15)")                                    \
    X(PSY, 16, "DOF stream function derivative PSY (value 16)")                                    \
    X(PSZ, 17, "DOF stream function derivative PSZ (value 17)")                                    \
    X(OMGX, 18, "DOF vorticity derivative OMGX (value 18)")                                        \
    X(OMGY, 19, "DOF vorticity derivative OMGY (value 19)")                                        \
    X(OMGZ, 20, "DOF vorticity derivative OMGZ (value 20)")                                        \
    X(CN, 21, "DOF identification as concentration CN (value 21)")                                 \
    X(CD, 22, "DOF identification as concentration CD (value 22)")                                 \
    X(CA, 23, "DOF identification as concentration CA (value 23)")                                 \
    X(HT, 24, "DOF identification as enthalpy HT (value 24)")

namespace korvid::core {

inline namespace dof_kinds {

#define KORVID_DOF_KIND_CONSTANT(name, code, description) inline constexpr int32_t k##name = code;
KORVID_DOF_KIND_ROWS(KORVID_DOF_KIND_CONSTANT)
#undef KORVID_DOF_KIND_CONSTANT

// Kinds with a name; slots above them up to kDofSlots have none.
inline constexpr int32_t kNamedDofKinds = 24;

// The name of kind k as the rows spell it; empty for a slot without a kind.
constexpr std::string_view dof_kind_name(int32_t k) {
#define KORVID_DOF_KIND_CASE(name, code, description)                                              \
    if (k == code) return #name;
    KORVID_DOF_KIND_ROWS(KORVID_DOF_KIND_CASE)
#undef KORVID_DOF_KIND_CASE
    return {};
}

#define KORVID_DOF_KIND_CODE(name, code, description) code,
static_assert(counts_from_one({KORVID_DOF_KIND_ROWS(KORVID_DOF_KIND_CODE)}, kNamedDofKinds));
#undef KORVID_DOF_KIND_CODE

} // namespace dof_kinds

} // namespace korvid::core
