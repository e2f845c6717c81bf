// The two-node transport scheme of the network's thermal and concentration elements: linear
// shape functions, one Petrov-Galerkin weight, lumped mixing for tanks, theta method in time.
#pragma once
#include <cstdint>

namespace korvid::solver {

struct TwoNodeTransport {
    double L = 0;         // element length
    double C = 0;         // capacity per length
    double De = 0;        // dispersion coefficient
    double v = 0;         // velocity along node 1 -> node 2
    double W = 0;         // upwind shift of the weights
    double S = 0, F = 0;  // sink coefficient and source per length
    double area = 0;      // cross-section of the nodal exchange terms
    double ext = 0;       // outside value of the nodal exchange (TE or CE)
    double h[2] = {0, 0}; // nodal exchange coefficients
    bool mixed = false;   // stirred tank or pump: everything booked at the downstream node
};

// Cross-section of a two-node network element. A stirred tank or pump with a volume takes
// area = VOL / L and the radius of that area (pi_mixed); without one, and every other kind,
// takes its |AREA|, or from the diameter DD the area pi R^2 (pi_area), or from AREA and PERIM the
// radius 2 AREA / PERIM. With perim_rules a negative perimeter becomes 0 and a zero one 2 pi R
// (6.283186 R) for kinds other than tanks and pumps. False when no usable section results (for
// tanks and pumps without a volume: no area).
struct Section {
    double area = 0, R = 0, perim = 0;
};
bool pipe_section(int32_t kind, int32_t rc, double L, double pi_mixed, double pi_area,
                  bool perim_rules, Section& s);

// Upwind shift beta L sign(v) / 2 with beta = RUPW (coth Pe - 1/Pe), Pe = min(|v| L / De, 20)
// (beta = 0 up to Pe = 0.01); Pe enters the run's Peclet range.
double upwind_shift(double v, double L, double De, double& Pe);

// Two-node element from its stiffness k, capacity c and load f: steady (TRANS even) k and f;
// transient c + THETA DT k and DT f + (c - (1 - THETA) DT k) told.
void assemble_theta(const double k[2][2], const double c[2][2], const double f[2], int32_t trans,
                    const double told[2], int32_t NEQE, double* ESTIF, double* ERHS);

// ESTIF and ERHS of the element: steady (TRANS even) K and R; transient CM + THETA DT K and
// DT R + (CM - (1 - THETA) DT K) told.
void assemble_two_node(const TwoNodeTransport& t, int32_t trans, const double told[2], int32_t NEQE,
                       double* ESTIF, double* ERHS);

// One time step of fouling of element ie (of kind `kind`, mean temperature tm [C]) by the run's
// fouling model RT: 0 clears it, 1 adds Ebert-Panchal deposition at the element's Reynolds
// number less removal by its wall shear stress, any other value adds DT times user function
// RT. The EFOUL column never drops below 0.
void grow_fouling(int32_t ie, int32_t kind, double tm);

// The donor-cell balance of the enthalpy method: the flow W leaves the upstream node and enters
// the downstream node with dispersion Kd between them (pipe); a tank or pump is a well-mixed
// volume at its downstream node. cap is half the pipe's capacity or the tank's capacity, X the
// exchange conductance, fs the exchange and source load, outlet[i] marks a node where the flow
// leaves the network. Steady (TRANS even) or theta method on told.
struct DonorCell {
    bool pipe = true;
    double W = 0, Kd = 0, cap = 0, X = 0, fs = 0;
    bool outlet[2] = {false, false};
};
void assemble_donor_cell(const DonorCell& d, int32_t trans, const double told[2], int32_t NEQE,
                         double* ESTIF, double* ERHS);

} // namespace korvid::solver
