// Streamline upwinding of the field and flow elements: the signed element length along the
// mean velocity and the upwind parameter from the element Peclet number.
#pragma once

#include <cstdint>

namespace korvid::solver::fields {

// Bounding-box extents and mean velocity of an element's nodes.
struct Streamline {
    double h = 0.0;     // signed length (mean velocity . extents) / |mean velocity|, or diagonal
    double speed = 0.0; // |mean velocity|
};

// dims components of the mean velocity and of the extents.
Streamline streamline(const double* mean, const double* extent, int32_t dims);

// Mean of n values.
double mean_of(const double* v, int32_t n);
// Largest minus smallest of n values.
double extent_of(const double* v, int32_t n);

// Upwind parameter tau for the element Peclet number pe: 0 when pe is at or below the threshold
// (or not a number), else RUPW (coth P - 1/P) h / (2 speed) with P = min(pe, 50). record: the
// Peclet range of the run takes the number as used (P when clamped).
double upwind_tau(double pe, const Streamline& sl, double threshold, bool record);

} // namespace korvid::solver::fields
