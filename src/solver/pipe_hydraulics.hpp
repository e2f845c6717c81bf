// The hydraulic law of one pipe-network element: pipes, valves, stirred tanks, packed beds and
// pumps (shared by the flow elements PIPE2 and HPIPE).
#pragma once
#include <cstdint>

namespace korvid::solver {

// What the hydraulic law reads of one two-node element: its nodes' coordinates, temperatures
// and (relaxed) pressures, and its RC, MP and E groups.
struct PipeEnds {
    float X[2], Y[2], Z[2], T[2], P[2];
    int32_t IRC, IMP, IEG;
};

// What it gives: conductance K [m3/(s Pa)], gravity flow G, wall leakage L1, L2 at the two
// nodes, density RHO, mean velocity V, Reynolds number REY, flow Q from node 1 to node 2, wall
// shear stress TAUW and dissipated power PW.
struct PipeFlow {
    float K, G, L1, L2, RHO, V, REY, Q, TAUW, PW;
};

// The law of element IE. Writes back a stirred tank's volume, a derived diameter or
// cross-section, a pump's head, the user-function variables and the element's wall-temperature
// column.
PipeFlow PIPHYD(int32_t IE, const PipeEnds& in);

// The pump branch of PIPHYD: Q from the pressure rise by the pump's characteristic or its
// user function; K = 0 and G = Q. Sets K, G, RHO and Q of out, and nothing else.
void PUMPCH(int32_t IE, const PipeEnds& in, PipeFlow& out);

// Element matrix of np identical two-node elements: the conductance K between the pressure
// equations and the gravity and leakage flows G, L1, L2; mass balance (times RHO) unless
// VOLFLOW is set.
void assemble_flow(double np, const PipeFlow& f, int32_t NEQE, double* ESTIF, double* ERHS);
// Post-processing of a two-node flow element: POWERF += PW and Q, REY, TAUW and V into the EQ,
// ERE, ETAU and EVX columns of its kind (column 1 when the kind has none); the listed flags of the
// first three, and of EVX when list_velocity.
void store_flow_results(int32_t ie, int32_t kind, const PipeFlow& f, bool list_velocity);

// Darcy friction factor of a rough pipe by Churchill's equation at Reynolds number re and
// relative roughness rr; root is the final root's exponent (1/12).
float churchill_friction(float re, float rr, float root);

} // namespace korvid::solver
