// Streamline upwinding of the field and flow elements.
#include "solver/upwinding.hpp"

#include "solver/field_support.hpp"

#include <cmath>

namespace korvid::solver::fields {

Streamline streamline(const double* mean, const double* extent, int32_t dims) {
    double vv = 0.0, vd = 0.0, dd = 0.0;
    for (int32_t k = 0; k < dims; ++k) {
        vv += mean[k] * mean[k];
        vd += mean[k] * extent[k];
        dd += extent[k] * extent[k];
    }
    Streamline sl;
    sl.speed = std::sqrt(vv);
    // At rest there is no direction to project on, hence the diagonal; mean (3, 4) with extents
    // (1, 2) gives 11 / 5 = 2.2.
    sl.h = sl.speed > 0.0 ? vd / sl.speed : std::sqrt(dd);
    return sl;
}

double mean_of(const double* v, int32_t n) {
    double s = 0.0;
    for (int32_t i = 0; i < n; ++i) s += v[i];
    return n > 0 ? s / double(n) : 0.0;
}

double extent_of(const double* v, int32_t n) {
    if (n < 1) return 0.0;
    double lo = v[0], hi = v[0];
    for (int32_t i = 1; i < n; ++i) {
        if (v[i] < lo) lo = v[i];
        if (v[i] > hi) hi = v[i];
    }
    return hi - lo;
}

double upwind_tau(double pe, const Streamline& sl, double threshold, bool record) {
    double tau = 0.0;
    // The Peclet number HTHER passes has the speed as a factor, so an element at rest never
    // reaches the division by sl.speed.
    if (pe > threshold) {
        // Uncapped, exp(pe) overflows near 710 and coth becomes inf / inf; at 50 coth is already 1
        // in double precision and the bracket 0.98.
        if (pe > 50.0) pe = 50.0;
        const double ep = std::exp(pe), em = std::exp(-pe);
        const double coth = (ep + em) / (ep - em);
        tau = RUPW * (coth - 1.0 / pe) * sl.h / (2.0 * sl.speed);
    }
    if (record && pe == pe) {
        if (pe < PEMIN) PEMIN = pe;
        if (pe > PEMAX) PEMAX = pe;
    }
    return tau;
}

} // namespace korvid::solver::fields
