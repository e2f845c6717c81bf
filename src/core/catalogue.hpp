// The model catalogue: per-kind parameter lists, EPAR column layouts, DOF markers and the
// caption lists, written by SETCOM at every model reset and read by lists, dialogs and files.
#pragma once

#include "core/dof_kinds.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/model_area.hpp"

namespace korvid::core {

// Caption lists in the shell part of the area (blank-padded fixed-width fields).
KORVID_VIEW(DOFNAM, TextArr<4906944, 4, 30>);  // DOF kinds by slot
KORVID_VIEW(KINDNAM, TextArr<4906974, 8, 19>); // element kinds
KORVID_VIEW(EGCAP, TextArr<4907012, 32, 20>);  // E-group parameters
KORVID_VIEW(RCCAP, TextArr<4907172, 32, 30>);  // real constants
KORVID_VIEW(MPCAP, TextArr<4907412, 32, 26>);  // material properties
KORVID_VIEW(FLOWNAM, TextArr<4907620, 4, 4>);  // analysis kinds 1..4
KORVID_VIEW(EPNAM, TextArr<4907624, 8, 28>);   // EPAR names
KORVID_VIEW(PHASNAM, TextArr<4907680, 4, 7>);  // analysis phases
KORVID_VIEW(COLKNAM, TextArr<4907687, 8, 20>); // observation-column kinds 0..19 at 1..20
KORVID_VIEW(TYPNAM, TextArr<4907727, 4, 13>);  // values 1..13 of the E-group parameter TYPE
static_assert(TYPNAM.last == kCaptionLast && DOFNAM.first == kCaptionFirst);

// Columns of EPAR each element kind has; each holds one element parameter (`kEparNames` codes).
inline constexpr int32_t kEparColumns = 15;

// Writes the whole catalogue and every caption list with its constant data.
void SETCOM();

// Caption fields by index, blank-padded to their width; an index outside the list gives an
// empty view, so a stray number from a file or a command reads nothing beyond the list.
std::string_view dof_name(int32_t slot);      // 1..30
std::string_view kind_name(int32_t kind);     // 1..19
std::string_view eg_caption(int32_t j);       // 1..20
std::string_view rc_caption(int32_t j);       // 1..30
std::string_view mp_caption(int32_t j);       // 1..26
std::string_view analysis_name(int32_t kind); // 1..4
std::string_view epar_name(int32_t n);        // 1..28
std::string_view phase_name(int32_t phase);   // 1..7
std::string_view column_kind_name(int32_t q); // 0..19, the value of QTC
std::string_view method_name(int32_t m);      // 1..13
// Names the solver side uses for the DOF and phase captions.
inline std::string_view DOFNAME(int32_t d) { return dof_name(d); }
inline std::string_view PHNAME(int32_t p) { return phase_name(p); }

// Column of element kind k that holds EPAR name n (KNEP), -1 when none or out of range.
int32_t epar_column(int32_t kind, int32_t n);
// Caption of EPAR column c of element kind k (EPNAM of KEPN), empty when out of range.
std::string_view epar_column_name(int32_t kind, int32_t c);

} // namespace korvid::core
