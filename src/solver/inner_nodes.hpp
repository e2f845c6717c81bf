// Values of the inner nodes that elements carry without an equation of their own.
#pragma once

namespace korvid::solver {

// Every plane element (all its nodes at one z) whose last connectivity entry is one inner node
// (MUX = 1) that its equations leave out: that node gets, for every DOF kind of the value set V2,
// the value the element's own interpolation of its 3, 4, 6 or 8 boundary nodes gives at its place
// (plane elements, in x-y). Called after each solve, so that no such node keeps 0 in the
// model, the histories, the plots and DOF().
void fill_inner_nodes();

} // namespace korvid::solver
