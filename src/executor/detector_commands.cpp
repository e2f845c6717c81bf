// SCALE, DETDEF, DETDOF and DETFUN: the range of the time-curve graph, the geometry of one
// detector and the detector programs' run.
#include "core/unit_numbers.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace korvid::core;

namespace {

constexpr int32_t kDetectors = 10;
using core::units::kModelWindow;
using core::units::kStatusWindow;

RangeService g_range = nullptr;

// The extent of the observation matrix: time across, columns 2 to 10 up, with margins in per
// cent added at the upper ends; an empty extent becomes 0 to 1.
void matrix_range(int32_t mx, int32_t my, float& xmin, float& xmax, float& ymin, float& ymax) {
    xmin = ymin = 1.0e10f;
    xmax = ymax = -1.0e10f;
    const int32_t n = rtd::mop_rows();
    for (int32_t i = 1; i <= n; ++i) {
        xmin = std::min(xmin, MOP(i, 1));
        xmax = std::max(xmax, MOP(i, 1));
        for (int32_t c = 2; c <= rtd::kMopColumns; ++c) {
            ymin = std::min(ymin, MOP(i, c));
            ymax = std::max(ymax, MOP(i, c));
        }
    }
    if (!(xmin < xmax)) xmin = 0.0f, xmax = 1.0f;
    if (!(ymin < ymax)) ymin = 0.0f, ymax = 1.0f;
    xmax += (xmax - xmin) * 0.01f * float(mx);
    ymax += (ymax - ymin) * 0.01f * float(my);
}

std::string label(int32_t k, const char* blank) {
    const std::string_view t = item_text(k);
    return t.empty() || t[0] == ' ' ? std::string(blank) : std::string(cmdline::trim_right(t));
}

void scale(std::string_view, int32_t) {
    float xmin = item_value(1), xmax = item_value(2), ymin = item_value(3), ymax = item_value(4);
    if (!(xmin < xmax && ymin < ymax)) {
        if (g_range)
            g_range(0, 10, 10, xmin, xmax, ymin, ymax);
        else
            matrix_range(10, 10, xmin, xmax, ymin, ymax);
        ItemReal(1) = xmin;
        ItemReal(2) = xmax;
        ItemReal(3) = ymin;
        ItemReal(4) = ymax;
    }
    CurveRange& r = curve_range();
    r = {xmin, xmax, ymin, ymax, label(5, "X"), label(6, "Y")};
    request_plot("GMFSTW", 2, kStatusWindow);
    request_plot("GMFSTW", 1, kModelWindow);
    request_plot("GRAPUT", 0);
    request_plot("GMFAXE", 1);
    request_plot("PLOTAL");
}

void detdef(std::string_view, int32_t) {
    const int32_t d = item_whole(1);
    if (!geometry::names_in_range(1, d, 1, kDetectors, "detector", "nothing is defined")) return;
    for (int32_t k = 1; k <= 10; ++k) DETTAB(d, k) = item_value(k + 1);
    request_plot("DETPLO", d, 11);
}

// DETDOF and DETFUN: the programs take the source, the algorithm and the detectors from the
// command items inside the model file.
void detdof(std::string_view, int32_t) {
    const int32_t n = item_whole(5);
    if (geometry::names_in_range(5, n, 1, kDetectors, "detector", "no program is started")) {
        cmdline::DORVEX();
    }
}

} // namespace

void set_range_service(RangeService service) { g_range = service; }

void install_detector_bodies() {
    set_body(Body::SCALE, scale);
    set_body(Body::DETDEF, detdef);
    set_body(Body::DETDOF, detdof);
}

} // namespace korvid::executor
