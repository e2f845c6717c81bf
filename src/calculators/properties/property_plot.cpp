// The 50-point property plot of the property calculators.
#include "calculators/properties/property_plot.hpp"

#include "calculators/calc_support.hpp"
#include "graphics/axes.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"

#include <algorithm>

namespace korvid::calculators {

namespace g = korvid::graphics;

void sample_points(float xmin, float xmax, float* x) {
    const float dx = (xmax - xmin) / float(kPlotPoints);
    for (int i = 0; i < kPlotPoints; ++i) x[i] = xmin + float(i) * dx;
}

bool PropertyPlot(std::string_view xcap, std::string_view ycap, float xmin, float xmax,
                  const float* x, const float* y, std::optional<std::string_view> title) {
    float ymin = 1.0E10f, ymax = -1.0E10f;
    for (int i = 0; i < kPlotPoints; ++i) {
        ymin = std::min(ymin, y[i]);
        ymax = std::max(ymax, y[i]);
    }
    if (!(ymax > 1.001f * ymin)) return false;
    show_graphs();
    g::GMFSTW(2, 1, kStatusWindow, 2, 14, xcap, ycap, 0, 1, 0, 1, xmin, xmax, ymin, ymax);
    g::GMFAXE(2, 3, 15);
    if (title) {
        const g::GraphicsState& s = g::gstate();
        const float x1 = float(s.FXMIN), x2 = float(s.FXMAX);
        const float y1 = float(s.FYMIN), y2 = float(s.FYMAX);
        const float dy = 0.05f * (y2 - y1);
        g::GMFREC(x1, x2, y2 - dy, y2, 8);
        g::GMFILL((x1 + x2) / 2.0f, y2 - dy / 2.0f, 15, 8);
        g::GMFREC(x1, x2, y2 - dy, y2, 15);
        g::GMFTEXT(x1, y2, 12, int32_t(title->size()), *title);
    }
    g::GMFPL(kPlotPoints, x, y, 12);
    g::GMFSW(1);
    show_console();
    return true;
}

bool plot_property(std::string_view xcap, std::string_view ycap, float xmin, float xmax,
                   const std::function<float(float)>& value_at,
                   std::optional<std::string_view> title) {
    float x[kPlotPoints], y[kPlotPoints];
    sample_points(xmin, xmax, x);
    for (int i = 0; i < kPlotPoints; ++i) y[i] = value_at(x[i]);
    return PropertyPlot(xcap, ycap, xmin, xmax, x, y, title);
}

} // namespace korvid::calculators
