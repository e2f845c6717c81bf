// Element routines of the plane and solid fields and of the plane and solid flow elements,
// under the element-routine contract of the dispatcher (ESTIF(i,j) = ESTIF[(i-1)+NEQE*(j-1)]).
#pragma once

#include <cstdint>

namespace korvid::solver {

// Plane and axisymmetric fields (PLANE2D, FLOW2D).
void THER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void CONC2D(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);
void ELEC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void BTHER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void BCONC(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
           double* ERHS);
void HTHER(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
// Volumetric enthalpy of a node at the start of a thermal step of the enthalpy form, from its
// temperature T and the enthalpy h it holds: rc T, plus the latent heat L above the melting
// point tm (at tm itself the node is solid). A node that holds the melting point with an
// enthalpy inside the melting range keeps it: that is the latent heat it has taken so far.
double step_enthalpy(double T, double h, double rc, double L, double tm);

// FLOW2D formulations 1 to 6 and 8 to 10.
void FLUVP(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLUVPP(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLMIKE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLPENS(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLMIDE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLPSIN(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLCREE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLPSOM(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void FLCARE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// FLOW3D (called by the particle solver's dispatcher).
void FL3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// SOLID fields.
void THER3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);
void CONC3D(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);
void ELEC3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

} // namespace korvid::solver
