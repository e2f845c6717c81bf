// What the element identification gathers about a picked element: its groups, nodes, results
// and the values formed from them, shared by the identification reports and the element panels.
#pragma once

#include "core/dof_kinds.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"

#include <cstdint>

namespace korvid::graphics {

// Element kinds, group parameters, element parameters and the DOF kinds of the nodal results
// the identification names.
using namespace core::element_kinds;
using namespace core::group_columns;
using namespace core::epar_codes;
using namespace core::dof_kinds;

struct PickedElement {
    int32_t IE = 0, IEG = 0, IRC = 0, IMP = 0, kind = 0;
    int32_t N[4] = {};    // first four nodes, by absolute value
    int32_t NUE = 0;      // MUE(IE)
    float P[4] = {};      // pressures at N1..N4 (result value set)
    float T[4] = {};      // temperatures at N1..N4
    float C1 = 0, C2 = 0; // concentrations at N1, N2
    float Pmean = 0, Tmean = 0, SIGMA = 0;
    float C = 0, Tflow = 0; // by the flow direction (CSTR and PUMP)

    int32_t& eg(int32_t p) const;  // E-group parameter p of IEG
    float& rc(int32_t p) const;    // real constant p of IRC
    float& mp(int32_t p) const;    // material property p of IMP
    float epar(int32_t c) const;   // EPAR(IE, c)
    float result(int32_t q) const; // element-parameter number q through the column map
};

// Gathers the element's data; false when a group number or the kind is unusable (0 or below,
// or beyond its table), in which case the identification ends.
bool gather_element(int32_t IE, PickedElement& e);

// Element-parameter number q of element IE through its own kind's column map.
float element_result(int32_t IE, int32_t q);
// Value of DOF kind k at node n in value set s (0 when inactive or out of range); status word.
float node_value(int32_t set, int32_t k, int32_t n);
int32_t node_status(int32_t k, int32_t n);
// Text of function number F (-10..50) through the function table: its program text (first
// 40 characters), and the table entry.
int32_t function_entry(int32_t F);

} // namespace korvid::graphics
