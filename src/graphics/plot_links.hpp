// Joins the plot families of the graphics layer to one another: each family reaches the plot
// state, the picture switching, the contours and the other families' plots through links that
// stay harmless until kvd joins them here at start.
#pragma once

namespace korvid::graphics {

// Points every family's links at the real routines and the one plot state.
void install_plot_links();

} // namespace korvid::graphics
