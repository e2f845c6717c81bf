// The element parameters (the element results EPAR holds) by their codes. Each element kind
// keeps a code in a column of its own (KNEP, `epar_column`); the codes are the same for every
// kind. Every library names a code from here; a library that wants only these names writes
// `using namespace core::epar_codes;` in its own namespace.
#pragma once

#include "core/code_rows.hpp"

#include <cstdint>
#include <string_view>

// One row a code, in code order: its name (the constant is k<name>), its code and its caption
// in the catalogue (EPNAM). A row N has a dictionary name, the row's name, with the dictionary's
// description; a row U has none. The constants, the catalogue's captions and the dictionary's
// entries are all made from these rows. A pipe keeps its wall's temperature under ENU, an
// exchanger its duty under EPOWER.
#define KORVID_EPAR_CODE_ROWS(N, U)                                                                \
    N(ENA, 1, "ENAlpha", "E-par.identification (Nalpha normal stress)")                            \
    N(ENB, 2, "ENBeta", "E-par.identification (Nbeta circumf.stress)")                             \
    N(EMA, 3, "EMAlpha", "E-par.identification (Malpha meridian moment)")                          \
    N(EMB, 4, "EMBeta", "E-par.identification (Mbeta circumf.moment)")                             \
    N(EQZ, 5, "EQZ", "E-par.identification (trans.force)")                                         \
    N(EQ, 6, "EQflow", "E-par.identification (flowrate)")                                          \
    N(ERE, 7, "EREynold", "E-par.identification (Reynolds number)")                                \
    N(ETAU, 8, "ETAUwall", "E-par.identification (wall shear stress)")                             \
    N(EFOUL, 9, "EFOULing", "E-par.identification (fouling layer)")                                \
    N(EDISS, 10, "EDISSip", "E-par.identification (dissip.power)")                                 \
    N(ELAV, 11, "ELAVolum", "E-par.identification (Length-Area-Volume)")                           \
    N(EII, 12, "EIIinvar", "E-par.identification (second invariant)")                              \
    N(ETX, 13, "ETXderiv", "E-par.identification (dT/dx)")                                         \
    N(ETY, 14, "ETYderiv", "E-par.identification (dT/dy)")                                         \
    N(ETZ, 15, "ETZderiv", "E-par.identification (dT/dz)")                                         \
    N(ESXX, 16, "ESXX", "E-par.identification (Sigma xx)")                                         \
    N(ESYY, 17, "ESYY", "E-par.identification (Sigma yy)")                                         \
    N(ESXY, 18, "ESXY-tau", "E-par.identification (Sigma xy)")                                     \
    N(EMISE, 19, "EMISEs", "E-par.identification (Sigma Mises)")                                   \
    N(EPOWER, 20, "EPOWER", "E-par.identification (EPOWER)")                                       \
    N(ETMEAN, 21, "ETMEAN", "E-par.identification (mean temperature)")                             \
    U(E1PIPE, 22, "E1 pipe")                                                                       \
    U(E2PIPE, 23, "E2 pipe")                                                                       \
    N(EVX, 24, "EVXveloc", "E-par.identification (Vx velocity)")                                   \
    N(EVY, 25, "EVYveloc", "E-par.identification (Vy velocity)")                                   \
    N(EVZ, 26, "EVZveloc", "E-par.identification (Vz velocity)")                                   \
    N(EALPHA, 27, "EALPHA", "E-par.identification (Ealpha)")                                       \
    U(ENU, 28, "ENUsselt")

namespace korvid::core {

inline namespace epar_codes {

#define KORVID_EPAR_NAMED(name, code, caption, description) inline constexpr int32_t k##name = code;
#define KORVID_EPAR_UNNAMED(name, code, caption) inline constexpr int32_t k##name = code;
KORVID_EPAR_CODE_ROWS(KORVID_EPAR_NAMED, KORVID_EPAR_UNNAMED)
#undef KORVID_EPAR_NAMED
#undef KORVID_EPAR_UNNAMED

// The codes. 22 and 23 hold the two pipe elements an exchanger couples, as INTEGER values.
inline constexpr int32_t kEparNames = 28;

// The name of code k as the rows spell it (the dictionary's name where it has one); empty for
// another number.
constexpr std::string_view epar_code_name(int32_t k) {
#define KORVID_EPAR_NAMED(name, code, caption, description)                                        \
    if (k == code) return #name;
#define KORVID_EPAR_UNNAMED(name, code, caption)                                                   \
    if (k == code) return #name;
    KORVID_EPAR_CODE_ROWS(KORVID_EPAR_NAMED, KORVID_EPAR_UNNAMED)
#undef KORVID_EPAR_NAMED
#undef KORVID_EPAR_UNNAMED
    return {};
}

#define KORVID_EPAR_NAMED(name, code, caption, description) code,
#define KORVID_EPAR_UNNAMED(name, code, caption) code,
static_assert(counts_from_one({KORVID_EPAR_CODE_ROWS(KORVID_EPAR_NAMED, KORVID_EPAR_UNNAMED)},
                              kEparNames));
#undef KORVID_EPAR_NAMED
#undef KORVID_EPAR_UNNAMED

} // namespace epar_codes

} // namespace korvid::core
