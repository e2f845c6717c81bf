// What the nonlinear regression programs of one and of two variables hold alike about the
// model being fitted: its parameter vector and its start values.
#pragma once
#include <cstdint>

namespace korvid::analysis {

// Parameters a regression model can hold; also the leading dimension of the fit matrices.
inline constexpr int32_t kRegressionParams = 10;

// The current model and the parameter vector, shared by the fit and the basis routine.
struct ModelBlockData {
    int32_t model = 0;
    float A[kRegressionParams] = {};
};

// Sizes and start values of a model: nlin linear parameters, ma in all, and either one start
// (nstart 1, the values in the parameter vector) or as[j][k], the start value of parameter
// k + 1 in variant j + 1.
template <int32_t Variants> struct StartValues {
    int32_t nlin = 0, ma = 0, nstart = 1;
    float as[Variants][kRegressionParams] = {};
};

} // namespace korvid::analysis
