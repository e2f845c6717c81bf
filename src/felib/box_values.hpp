// Result values at an arbitrary point, the element taken from the box file $BRAXEL.BIN.
#pragma once
#include "core/box_file.hpp"

#include <cstdint>

namespace korvid::felib {

// The box file (layout and opening: core/box_file.hpp) on unit 6.
using core::kBoxFile;
using core::kBoxRecordBytes;
using core::kBoxUnit;

// The element of the point's box is read from the box file; the box grid comes from the model's
// boxing-grid words. Every routine sets its values to 0 and IEL to 0 first, and returns with
// them when boxing was not done (a box size not positive or no box along an axis: a message, at
// most 11 times per routine and run), when the point lies outside the grid or the record cannot be
// read (silently), or when the box holds no element of the mesh (" DOF not defined, use command
// ANALYS", IEL keeps the number read). DOFINT and EPAINT take a point in a box whose centre lies
// outside the mesh, near its boundary, in the plane element of the boxes around it that holds
// it within 1E-4 of the mesh's extent; where none does, " No element holds the point" follows,
// with its coordinates.

// How the last lookup of any of the routines ended: boxing not done, the point outside the
// grid, the box file unreadable (or a stale element number), the box's element, an element
// found near the boundary, or no element holding the point.
enum class BoxLookup { Unboxed, Outside, Unreadable, Holds, Near, NoElement };
BoxLookup last_box_lookup();

// NDOF kinds IDOF[0..NDOF-1] of value set ISET (1..4) by inverse-distance weighting over the
// element's nodes; an inactive kind gives 0. Expects unit 6 open.
void DOFINV(int32_t NDOF, const int32_t* IDOF, int32_t ISET, float XP, float YP, float ZP,
            int32_t& IEL, float* VAL);

// One kind of value set ISET: the shape functions, at the point, of the element that holds it
// (the box's element or one of the boxes around; plane triangles of 3 and 6 nodes,
// quadrilaterals of 4, 8, 9, tetrahedra of 4 and bricks of 8 and 20, by their map inverted; IEL
// the element used), inverse distance in other forms; 0 for an inactive kind. Opens the box file on unit 6 when it is not open (with a
// warning, at most 11 times per run).
void DOFINT(int32_t IDOF, int32_t ISET, float XP, float YP, float ZP, int32_t& IEL, float& VAL);

// Element-parameter quantity IQ (1..28) of the element: its EPAR column for the element's kind,
// 0 when the kind has none. Expects unit 6 open.
void EPAINT(int32_t IQ, float XP, float YP, float ZP, int32_t& IEL, float& VAL);

} // namespace korvid::felib
