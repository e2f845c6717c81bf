// Pieces the plane scalar field elements share: node values, transfer nodes, the streamline of
// the element, edge loads and the gradient at the element centre.
#pragma once

#include "solver/field_support.hpp"
#include "solver/transfer_edges.hpp"
#include "solver/upwinding.hpp"

#include <vector>

namespace korvid::solver::fields {

// Values of DOF kind k in value set s at the element's nodes 1..e.nne.
void node_values(const Element& e, int32_t s, int32_t k, double* out);

// The element's transfer nodes of kind k and their coefficients (0 at the other nodes).
void transfer_nodes(const Element& e, int32_t k, TransferList& list, double* coeff);

// Signed length and mean speed from the nodal velocities u, v and the bounding box.
Streamline plane_streamline(const Element& e, const double* u, const double* v);

// dot(f, g, n), the four-node form's length known to the compiler: the same sum.
inline double form_dot(const double* f, const double* g, int32_t n) {
    return n == 4 ? dot(f, g, 4) : dot(f, g, n);
}

// Thickness factor of a plane field element: the radius y when axisymmetric (AXIS = 1), the
// plate thickness HH otherwise.
inline double thickness(int32_t axis, double y, double hh) { return axis == 1 ? y : hh; }

// One edge point of a Robin condition with coefficient coef towards the external value ext:
// F(p_m) += ext N_m wJ t coef and K(p_m, p_q) += N_m N_q wJ t coef (K with leading dimension ld).
void add_edge_point(const EdgePoint& pt, const int32_t edge[3], double t, double coef, double ext,
                    double* K, int32_t ld, double* F);

// Robin edges of the element: at every point of the edge rule, the coefficient interpolated
// from coeff (per node position) towards ext, with the thickness factor of the element.
void robin_edges(const Element& e, const EdgeList& edges, const double* coeff, double ext,
                 double* K, int32_t ld, double* F);

// Fouling-layer thickness of the element (EFOUL), at least 1.0E-6.
double fouling_thickness(const Element& e);

// The concentrations CN, CD, CA at the element's nodes and their values at a point.
struct Concentrations {
    double cn[kMaxNodes], cd[kMaxNodes], ca[kMaxNodes];
};
void node_concentrations(const Element& e, int32_t s, Concentrations& c);
// Sets the model words CN, CD, CA to the values at a point with shape functions N.
void point_concentrations(const double* N, const Concentrations& c, int32_t n);

// Entry of a plane element routine: a negative MODE does nothing; forms other than 3, 4, 6, 8
// and 9 nodes add nothing in mode 0; mode 0 assembles, a positive mode post-processes.
using PlaneAssemble = void (*)(const Element& e, const ElementSystem& sys);
using PlanePost = void (*)(const Element& e);
void plane_routine(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS,
                   PlaneAssemble assemble, PlanePost post);

// The concentration form: mode 0 assembles phase a, any other mode returns at once.
using PlaneConcAssemble = void (*)(int32_t a, const Element& e, const ElementSystem& sys);
void plane_conc_routine(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE,
                        double* ESTIF, double* ERHS, PlaneConcAssemble assemble);

// Old values of a concentration at the element's nodes; negative ones count as 0.
void old_concentrations(const Element& e, int32_t dof, double* out);

// The rule of a plane form for the order a group gives (plane_rule), formed once for each form
// and order and kept for the run (the reference stays valid).
const Rule& plane_rule_of(int32_t nne, int32_t gauss);

// An element's shapes at one point: views that hold until the shapes of another element, or of
// this one again, are asked for.
struct PointShape {
    const double* N;
    const double* Nx;
    const double* Ny;
    double det;
};

// Element e's shapes at the points of the rule of its form and order gauss (plane_rule_of), as
// plane_shape gives them. Each element keeps the shapes it formed with the node coordinates and
// the rule they came from, and a call that finds those the same bits takes them: forming them
// again would give them to the bit. An element with a point of zero determinant keeps nothing,
// so that each call forms its shapes and says so, as before.
const PointShape* rule_shapes(const Element& e, int32_t gauss);

// What an element routine keeps of what it formed, element by element (1..the capacity): kept
// from the second time an element forms it on, so that a run forming each element once (a
// steady solve) touches no memory it would never read again. The tables are sized to the
// model's elements when first needed.
class ElementKeep {
  public:
    // Element ie's slot as kept; null where it has none.
    std::vector<double>* kept(int32_t ie);
    // The slot to keep element ie's into; null the first time ie asks, and out of range.
    std::vector<double>* to_keep(int32_t ie);
    void clear();

  private:
    std::vector<std::vector<double>> slots_;
    std::vector<char> seen_;
};

// Off (also KORVID_KEPT_SHAPES=0 in the environment): every call forms the shapes (the tests
// compare the two).
void set_kept_shapes(bool on);

// Heat that the element's sources produce with the solved temperatures (V2): the Joule heat
// and the HEAT function integrated over the element as the thermal elements assemble them
// (none while OHMI is 0), with the properties of a particle at a point inside one when
// particles is set. Leaves the model words TEMP, CN, CD, CA and II as they were.
double source_heat(const Element& e, bool particles);

// Post-processing of the plane thermal elements: the gradient of the solved temperatures (V2)
// at the element centre into ETX and ETY (column 1 when the kind has none), both listed.
// Returns the centre temperature.
double store_centre_gradient(const Element& e);

} // namespace korvid::solver::fields
