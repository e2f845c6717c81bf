// The linear series regressions (polynomial and Laguerre): one weighted linear fit of all
// coefficients and its report in ZOBRIN.OUT.
#pragma once
#include "analysis-programs/regression/exchange_files.hpp"
#include "analysis-programs/regression/least_squares.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::analysis {

struct SeriesRegression {
    int32_t m = 0;               // coefficients
    int32_t capacity = 10;       // coefficients a report record holds (the covariance dimension)
    Basis1 basis = nullptr;      // p(1..m) at x
    std::string record1;         // the title record
    std::string_view count_text; // after the coefficient count in record 2
};

// A series regression's start: the points of ZOBRIN.DAT and the degree they ask for (their
// file's first number), which must leave m = degree + 1 coefficients within the capacity and
// fewer than the points. 0 and m set when it does; else the exit code of the failed run, its
// reason (series names the kind of series) on standard error and ZOBRIN.OUT as it was.
int series_start(PointTable& t, int32_t capacity, std::string_view series, int32_t& m);

// Fits the coefficients to the points (sigma <= 0: left out) and writes the report, whose
// statistics take every point; ysum is the sum of y over the points. The exit code: that of a
// failed run when the report could not be written.
int fit_series(const PointTable& t, float ysum, const SeriesRegression& s);

} // namespace korvid::analysis
