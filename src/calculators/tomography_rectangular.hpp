// Transmission tomography across a rectangular cross-section: the layout dialog, its defaults
// file "FILES/$TOMOR.DAT", the preview plot and the mean densities along the rays.
#pragma once

#include "calculators/tomography_common.hpp"

#include <cstdint>

namespace korvid::calculators {

// Dialog "Transmission tomography - rectangular cross section".
constexpr int kTomoRectangularDialog = 139;
// Its "&CALCULATE rays" button.
constexpr int kTomoCalculateRays = 3;

void register_tomography_rectangular_dialog();
resdialogs::DialogTemplate tomography_rectangular_template();

// The menu item's routine (its checked state is not used): fills the dialog from the defaults
// file, runs it and, when it is left with "&CALCULATE rays", computes the rays into the model.
void DTOMR(int32_t& checked);

// The dialog callback, by control identifier: 1673 and 1674 enable the rows in use, 1990 and
// 111111 read the defaults file, 1944 writes it, 1943 plots the layout, 222222 computes.
void RTOMR(resdialogs::Dialog& d, int id, resdialogs::Event event);

namespace tomography {
extern const DialogIds kRectangularIds;

// The final computation on the layout as its fields hold it: chords of the ray segments through
// the rectangle W x H centred on the origin, their mean densities, and the model's geometry
// (rays, outline, surface) and observation matrix.
void compute_rectangular(const Layout& raw);
} // namespace tomography

} // namespace korvid::calculators
