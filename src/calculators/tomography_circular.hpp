// Transmission tomography across a circular cross-section: the layout dialog, its defaults file
// "FILES/$TOMOC.DAT", the preview plot and the mean densities along the rays.
#pragma once

#include "calculators/tomography_common.hpp"

#include <cstdint>

namespace korvid::calculators {

// Dialog "TRANSMISSION TOMOGRAPHY - circular cross section, ...".
constexpr int kTomoCircularDialog = 138;

void register_tomography_circular_dialog();
resdialogs::DialogTemplate tomography_circular_template();

// The menu item's routine (its checked state is not used): fills the dialog from the defaults
// file, runs it and, when it is left with "&CALCULATE rays", computes the rays into the model.
void DTOMC(int32_t& checked);

// The dialog callback, by control identifier: 1673 and 1674 enable the rows in use, 1990 and
// 111111 read the defaults file, 1944 writes it, 1943 plots the layout, 222222 computes.
void RTOMC(resdialogs::Dialog& d, int id, resdialogs::Event event);

namespace tomography {
extern const DialogIds kCircularIds;

// The final computation on the layout as its fields hold it: chords of the rays through the
// circle, their mean densities, and the model's geometry (rays, circle, disc) and observation
// matrix.
void compute_circular(const Layout& raw);
} // namespace tomography

} // namespace korvid::calculators
