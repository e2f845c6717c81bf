// Exact orientation tests on plane points: the sign of a 2 x 2 determinant of coordinate
// differences, never wrong whatever the size, place or rounding of the coordinates.
#pragma once

namespace korvid::felib {

// Sign of the signed area of triangle a, b, c: 1 counter-clockwise, -1 clockwise, 0 when the
// three points lie exactly on one line. Exact for any finite double coordinates (a floating
// filter, then expansion arithmetic when the filter cannot tell).
int orientation(double ax, double ay, double bx, double by, double cx, double cy);

// Sign of the in-circle test of d against the circle through a, b, c (a, b, c
// counter-clockwise): 1 inside, -1 outside; 0 on the circle or too close to it for the
// floating filter to tell, or within `margin` of the determinant's scale (the sum of its
// terms' magnitudes). Used only to choose among valid triangulations, never for validity.
int incircle_sign(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                  double dy, double margin = 0);

// p lies on the closed segment a-b (its ends included), exactly.
bool on_segment(double ax, double ay, double bx, double by, double px, double py);

// The open segments a-b and c-d cross at one point inside both (touching at an end, or lying
// on one line, is no crossing), exactly.
bool segments_cross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                    double dy);

} // namespace korvid::felib
