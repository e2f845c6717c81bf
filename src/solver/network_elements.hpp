// The element routines of the pipe network under the three pipe methods, by the names the
// dispatcher looks them up with.
#pragma once
#include <cstdint>

namespace korvid::solver {

// Electric phase: line conductor (pipes, trusses, beams).
void ELE1(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
// Flow phase: standard and characteristics methods, and enthalpy balancing.
void PIPE2(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void HPIPE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
// Thermal phase: standard method, enthalpy balancing, characteristics.
void HEXC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void HHEXC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void BHEXC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
// Concentration phases 4, 5, 6 (A picks CN, CD, CA).
void RTD(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
         double* ERHS);
void HRTD(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
          double* ERHS);
void BRTD(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
          double* ERHS);

// The names install_network_elements() registers: six element routines, then the three
// concentration routines.
extern const char* const kNetworkElementNames[9];

} // namespace korvid::solver
