// The polynomial regression program: the degree and the points from ZOBRIN.DAT, the
// coefficients B0..Bn by weighted linear least squares.
#include "analysis-programs/solvik/solvik.hpp"

#include "analysis-programs/regression/series_fit.hpp"

namespace korvid::analysis {

void POWBAS(float x, float* p, int32_t np) {
    p[0] = 1.0f;
    for (int32_t j = 1; j < np; ++j) p[j] = p[j - 1] * x;
}

int SOLVIK() {
    static PointTable t;
    int32_t m = 0;
    if (const int refused = series_start(t, 10, "polynomial", m)) return refused;
    float ysum = 0.0f;
    for (int32_t i = 0; i < t.n; ++i) ysum += t.y[i];
    SeriesRegression s;
    s.m = m;
    s.capacity = 10;
    s.basis = POWBAS;
    s.record1 = " LINEAR REGRESSION";
    s.count_text = " coeficients B0+B1.x+...";
    return fit_series(t, ysum, s);
}

} // namespace korvid::analysis
