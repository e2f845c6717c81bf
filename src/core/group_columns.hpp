// The columns of the group tables: E-group parameters (EGTAB), real constants (RCTAB) and
// material properties (MPTAB, with their functions in MPFUN). Every library names a column from
// here; a library that wants only these names writes `using namespace core::group_columns;` in
// its own namespace.
#pragma once

#include <cstdint>

namespace korvid::core {

inline namespace group_columns {

// Columns in each table.
inline constexpr int32_t kEgColumns = 20, kRcColumns = 30, kMpColumns = 26;

// E-group parameters. 7..15 are function numbers: the hydraulic characteristic, then a source
// and a sink for the heat and for each concentration. 16 counts parallel pipes; 17, the first
// spare one, holds the tube passes of an exchanger.
inline constexpr int32_t kEgEname = 1, kEgTrans = 2, kEgGauss = 3, kEgAxis = 4, kEgStress = 5,
                         kEgType = 6, kEgHydr = 7, kEgHeat = 8, kEgHsink = 9, kEgCnSrc = 10,
                         kEgCnSink = 11, kEgCdSrc = 12, kEgCdSink = 13, kEgCaSrc = 14,
                         kEgCaSink = 15, kEgPipes = 16, kEgPasses = 17;

// Real constants. 14..19 are the wall transfer coefficient and outside concentration of CN, CD
// and CA; 24..30 are spare ones the pumps and exchangers use.
inline constexpr int32_t kRcHH = 1, kRcDD = 2, kRcPE = 3, kRcALPHA = 4, kRcTE = 5, kRcAREA = 6,
                         kRcPERIM = 7, kRcVOL = 8, kRcRA = 9, kRcDUDY = 10, kRcJZ = 11,
                         kRcZETA = 12, kRcPERM = 13, kRcKN = 14, kRcCEN = 15, kRcKD = 16,
                         kRcCED = 17, kRcKA = 18, kRcCEA = 19, kRcALPHAE = 20, kRcUE = 21,
                         kRcEPS = 22, kRcDB = 23, kRcR3 = 24, kRcR4 = 25, kRcR5 = 26, kRcR6 = 27,
                         kRcR7 = 28, kRcR8 = 29, kRcR9 = 30;

// Material properties. 9..17 are the diffusivity, reaction enthalpy and frequency factor of CN,
// CD and CA in turn; 18 is the wall's thermal expansion; 21.. the fouling's and the anisotropic
// ones.
inline constexpr int32_t kMpKX = 1, kMpCP = 2, kMpDENS = 3, kMpKAPPA = 4, kMpEX = 5, kMpMI = 6,
                         kMpVISC = 7, kMpBETA = 8, kMpDN = 9, kMpHN = 10, kMpAN = 11, kMpDD = 12,
                         kMpHD = 13, kMpAD = 14, kMpDA = 15, kMpHA = 16, kMpAA = 17, kMpALFA = 18,
                         kMpTM = 19, kMpHM = 20, kMpKAPPAF = 21, kMpKXF = 22, kMpKY = 23,
                         kMpKZ = 24, kMpEY = 25, kMpEZ = 26;

} // namespace group_columns

} // namespace korvid::core
