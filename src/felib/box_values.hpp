// Result values at an arbitrary point, the element taken from the box file $BRAXEL.BIN.
#pragma once
#include "core/box_file.hpp"

#include <cstdint>
#include <string>

namespace korvid::felib {

// The box file (layout and opening: core/box_file.hpp) on unit 6.
using core::kBoxFile;
using core::kBoxRecordBytes;
using core::kBoxUnit;

// The box grid comes from the model's boxing-grid words, the element of a box from the box
// file. Every routine sets its values to 0 and IEL to 0 first, and returns with them when boxing
// was not done (a box size not positive or no box along an axis: a message, at most 11 times per
// routine and run), or when the box file cannot give the point's box or names an element the
// model does not have (box_fault() says what is wrong with the file). Each takes the element
// that holds the point, found by inverting the elements' own maps, curved sides
// included: the box's element, those of the boxes around it, then every element of the mesh;
// a point no element holds (outside the mesh, in a hole, outside the grid) has no value, and
// " No element holds the point" says so with its coordinates. No value is extrapolated.

// How the last lookup of any of the routines ended: boxing not done, the point outside the
// grid, the box file damaged, the box's element, another element holding the point, or no
// element holding the point.
enum class BoxLookup { Unboxed, Outside, Unreadable, Holds, Near, NoElement };
BoxLookup last_box_lookup();
// After a lookup that ended Unreadable: what is wrong with the box file ("$BRAXEL.BIN is
// damaged: it holds 40 boxes of the 507 of its grid ..."); empty otherwise.
std::string box_fault();

// NDOF kinds IDOF[0..NDOF-1] of value set ISET (1..4), as DOFINT gives each; an inactive kind
// gives 0. Expects unit 6 open.
void DOFINV(int32_t NDOF, const int32_t* IDOF, int32_t ISET, float XP, float YP, float ZP,
            int32_t& IEL, float* VAL);

// One kind of value set ISET: the shape functions, at the point, of the element that holds it
// (plane triangles of 3 and 6 nodes, quadrilaterals of 4, 8, 9, tetrahedra of 4 and bricks of 8
// and 20; IEL the element used), inverse distance over the box's element of another form; 0 for
// an inactive kind. Opens the box file on unit 6 when it is not open (with a warning, at most 11
// times per run).
void DOFINT(int32_t IDOF, int32_t ISET, float XP, float YP, float ZP, int32_t& IEL, float& VAL);

// Element-parameter quantity IQ (1..28) of the element: its EPAR column for the element's kind,
// 0 when the kind has none. Expects unit 6 open.
void EPAINT(int32_t IQ, float XP, float YP, float ZP, int32_t& IEL, float& VAL);

} // namespace korvid::felib
