// What the pipe-network element routines read and write of the model: named run settings and
// user-function variables, element result columns, node values, and
// the journal lines and fatal stops of the network family.
#pragma once

#include "core/dof_kinds.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "core/model_words_compartment.hpp"
#include "core/model_words_dof_identification.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_point_values.hpp"
#include "core/model_words_ralg.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::solver::network {

// User-function variables the element routines set before a function is evaluated (XX, YY,
// ZZ and the run settings RELFAKT, DT are the model area's own).
using core::words::CA;
using core::words::CD;
using core::words::CN;
using core::words::DE;
using core::words::DP;
using core::words::HE;
using core::words::METH;
using core::words::RE;
using core::words::TAU;
using core::words::TEMP;

// Run settings (IALG and RALG words).
using core::NELEQ;
using core::words::BL;
using core::words::BUOY;
using core::words::DEBUG;
using core::words::DEMAX;
using core::words::DEMIN;
using core::words::GX;
using core::words::GY;
using core::words::GZ;
using core::words::OHMI;
using core::words::PEMAX;
using core::words::PEMIN;
using core::words::POWERE;
using core::words::POWERF;
using core::words::POWERT;
using core::words::RT;
using core::words::RUPW;
using core::words::TAUD;
using core::words::THETA;
using core::words::TREF;
using core::words::UPW;
using core::words::VOLFLOW;

// Element kinds and the group tables' columns.
using namespace core::element_kinds;
using namespace core::group_columns;
// DOF kinds and element parameters (codes of EPACOL).
using namespace core::dof_kinds;
using namespace core::epar_codes;

// Concentration phase A = 4, 5, 6: its DOF kind and the parameter numbers of CN, CD, CA.
struct Species {
    int32_t dof;             // CN, CD, CA
    int32_t rc_k, rc_ce;     // wall transfer coefficient and outside concentration
    int32_t eg_src, eg_sink; // source and sink function numbers
    int32_t mp_d, mp_a;      // diffusivity and first-order sink coefficient
};
Species species_of(int32_t A);

// The groups of an element, each taken as group 1 when below 1 or beyond the table.
struct Groups {
    int32_t eg, rc, mp, kind;
};
Groups groups_of(int32_t ie);

// Group parameters. An MP property carries its function (value x CURFUN(MPFUN)).
int32_t egp(int32_t g, int32_t p);
// Tube passes of the shell-and-tube exchanger group g. They have their own parameter, so that
// TRANS says only whether the group is transient; a group that has none there (a model written
// before, which kept them in TRANS) takes TRANS.
int32_t tube_passes(int32_t g);
float& rcp(int32_t g, int32_t p);
float mpv(int32_t g, int32_t p);
float mpraw(int32_t g, int32_t p);   // the stored value, without its function
int32_t mpfun(int32_t g, int32_t p); // its function number, 0 = none

// Node i (1-based) of element ie, taken without its sign; 0 when not a usable node.
int32_t node_of(int32_t ie, int32_t i);
struct Point {
    float x = 0, y = 0, z = 0;
};
Point node_xyz(int32_t n);
float distance(const Point& a, const Point& b);

// Value of DOF kind k at node n in value set s (1..4); 0 for an inactive kind.
float dofv(int32_t s, int32_t k, int32_t n);
// Status code of DOF kind k at node n; 0 for an inactive kind.
int32_t dofstat(int32_t k, int32_t n);
// The nodal exchange coefficient of a node whose status code lies above 20: the DOF's V1
// value times its code's function; 0 otherwise.
float transfer_coefficient(int32_t k, int32_t n);

// Column of quantity q for element kind k, -1 when the kind has none.
int32_t epacol(int32_t kind, int32_t q);
// Result q of element ie read through its kind's column; 0 when the kind has no column.
float epar_get(int32_t ie, int32_t kind, int32_t q);
// Writes result q of element ie when its kind has a column for it.
void epar_put(int32_t ie, int32_t kind, int32_t q, float v);
// EPAR(ie, c) by fixed column.
float& epar_at(int32_t ie, int32_t c);
// The element number an exchanger keeps as an integer in its column of quantity q.
int32_t epar_element(int32_t ie, int32_t kind, int32_t q);
// Pipe q (E1 pipe, E2 pipe) of four-node exchanger ie; a number that is no element with two
// nodes stops the run with "<routine>: Wrong pipe element in 4-node element".
int32_t exchanger_pipe(int32_t ie, int32_t kind, int32_t q, std::string_view routine);
// Sets the listed-column flag of column c of kind k.
void list_column(int32_t kind, int32_t c);

// Mean temperature, midpoint, |ETAU| and concentration means of a two-node element into the
// user-function variables; the concentrations are taken from value set cset.
void set_element_variables(int32_t ie, int32_t kind, int32_t n1, int32_t n2, int32_t cset);

bool odd(int32_t trans);

// ESTIF(i, j) of an element matrix with leading dimension NEQE.
struct ElementMatrix {
    double* a;
    int32_t n;
    double& operator()(int32_t i, int32_t j) const { return a[(i - 1) + n * (j - 1)]; }
};
// Sets the first NEQE x NEQE entries of ESTIF and NEQE of ERHS to zero (NEQE at most 24).
void zero_element(int32_t NEQE, double* ESTIF, double* ERHS);

// The solver journal (unit 2) and the console.
inline constexpr int kJournal = 2;
void journal(std::string_view line);
void console(std::string_view line);

// Ends the run on a fatal data error after the routine wrote its message; the model file is
// not written back.
[[noreturn]] void network_stop(std::string_view text);

} // namespace korvid::solver::network
