// What the heated-sample and staged-pressure programs share: the plate rectangle, the element
// state in EPAR, material values with their functions, moved node positions, the pressure
// equations of an element, the pressure element's integration and corner velocities, and the
// edge pressures of the fixed nodes.
#pragma once

#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"

#include <cstdint>
#include <string>

namespace korvid::solver_variants {

// The element state is kept under element parameters: EFOUL, EDISS, ELAV, EII, ESXX, ESYY, ESXY,
// EMISE.
using namespace core::epar_codes;
// Material properties and real constants by number.
using namespace core::group_columns;
// Mass of the layer per unit volume.
inline constexpr float kLayerDensity = 1160.0f;

// The plate rectangle [0, XSIZE] x [0, YSIZE] the layer lies on, set from the command items.
struct LayerRectangle {
    float XSIZE = 0.0f, YSIZE = 0.0f;
};
LayerRectangle& rectangle();

// The EPAR column of state quantity q: the column of element kind FLOW2D, whatever the kind of
// the element; column 1 when FLOW2D has none.
int32_t state_column(int32_t q);
float& state(int32_t ie, int32_t q);

// Property p of MP group m, times its user function when it has one.
float property(int32_t m, int32_t p);

// Value of DOF kind d at node n in value set s (1..4); reads 0 and writes nothing when the kind
// is not stored.
float nodal(int32_t s, int32_t d, int32_t n);
void set_nodal(int32_t s, int32_t d, int32_t n, float v);

// Current position of node n: model coordinates plus the V3 displacements UX, UY; (0, 0) for a
// number that names no node.
void position(int32_t n, float& x, float& y);

// Twice the area of the triangle of the element's first three nodes, at the current positions
// (`moved`) or at the model coordinates.
float corner_measure(int32_t ie, bool moved);

// EDOFI and EDOFW: the element's nodes as stored, its equation nodes (node count less internal
// nodes, at most 20) with the pressure as their one DOF; adds 1 to the element counter.
void EDOF_PRES(int32_t IE, int32_t A, int32_t& NNE, int32_t* NODES, int32_t& IACT, int32_t* NDOFN,
               int32_t* IDOF);

// Node numbers, current positions and pressures (limited to [plo, phi]) of the NNE equation
// nodes of element IE.
struct PressureNodes {
    int32_t node[9] = {};
    float x[9] = {}, y[9] = {}, p[9] = {};
};
void gather_pressure_nodes(int32_t IE, int32_t NNE, float plo, float phi, PressureNodes& e);

// Mode 0 of an element that contributes nothing: NEQE x NEQE zeros and NEQE zero loads.
void zero_element(int32_t NEQE, double* ESTIF, double* ERHS);

// The triangle forms the pressure elements integrate (3, 4, 6 or 7 equation nodes).
bool pressure_element_form(int32_t nne);

// Whether a pressure element call has work: not for a MODE below 0, nor for a form the
// triangle rule cannot integrate (which the model check refuses; in mode 0 it adds zeros).
bool pressure_call(int32_t MODE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// The thin-layer pressure element over the NG-point triangle rule: MODE 0 sets ESTIF to the
// conductance C times the Laplacian and ERHS to the source S; MODE above 0 adds, at every
// integration point, the velocity -K grad P spread by corner angle to the accumulators VX, VY
// and RZ of V3 (see add_corner_velocity).
void pressure_element(int32_t MODE, int32_t NEQE, int32_t NNE, const PressureNodes& e, int32_t NG,
                      double C, double S, double K, double* ESTIF, double* ERHS);

// VX += u theta, VY += v theta, RZ += theta at the three corners, theta the corner's angle.
void add_corner_velocity(const PressureNodes& e, float u, float v);

// The routine after LOADIN: clears VX, VY, RZ of every node and gives each fixed-pressure node
// the input pressure edge * (d - c) / d within d = 0.01 * min(XSIZE, YSIZE) of the nearest
// plate side (c its distance, negative outside), else 0.
void edge_pressures(float edge);

// Checks what the layer programs need of the model before a run: the DOF kinds PRES, UX, UY, RZ,
// VX, VY; elements of 3, 4, 6 or 7 equation nodes whose corners are nodes of the model and whose
// triangle has an area; a thickness HH, a viscosity and a heat of evaporation HM that are not 0;
// the plate rectangle. An empty text when all is well, else the message of the first fault.
std::string check_layer_model(bool need_cp);

} // namespace korvid::solver_variants
