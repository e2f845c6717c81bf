// The check of results before they are shown.
#include "structural/shown_results.hpp"

#include "platform/fio/format.hpp"

#include <cfloat>
#include <cmath>

namespace korvid::structural {

bool fit_to_show(double v) { return std::isfinite(v) && std::fabs(v) <= double(FLT_MAX); }

std::string unfit_results(std::initializer_list<ShownResult> results) {
    for (const ShownResult& r : results) {
        if (fit_to_show(r.value)) continue;
        const std::string name(r.name);
        if (std::isnan(r.value)) return name + " is not a number";
        if (std::isinf(r.value)) return name + " is infinite";
        return name + " is " + fio::fmt("(E10.2)", r.value) + ", beyond single precision";
    }
    return {};
}

} // namespace korvid::structural
