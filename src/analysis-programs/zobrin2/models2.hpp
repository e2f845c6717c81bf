// The twelve models of two variables that ZOBRIN2 fits: labels, sizes, start values, the model
// function with its derivatives and the basis of the linear parameters.
#pragma once
#include "analysis-programs/regression/fit_models.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::analysis {

inline constexpr int32_t kTwoVariableModels = 12;
inline constexpr int32_t kZobrin2Params = kRegressionParams;
inline constexpr int32_t kMaxStartVariants2 = 9;

using ModelBlock2Data = ModelBlockData;
extern ModelBlock2Data ModelBlock2;

// Label of model m, 49 characters with its trailing blanks (record 1 of ZOBRIN2.OUT).
std::string_view model2_label(int32_t m);

// Value y and derivatives dyda(1..MA) of the current model; limited exponents are written
// back into a. Outside 1..12 only dyda(1) = 1.
void FUN2(float x1, float x2, float* a, float& y, float* dyda, int32_t na);
// p(1..NLIN): the functions multiplying the linear parameters, the others as they stand.
void FUNLIN2(float x1, float x2, float* p, int32_t np);

// What the start of a model needs of the data.
struct Summary2 {
    const float* x1 = nullptr;
    const float* x2 = nullptr;
    const float* y = nullptr;
    int32_t n = 0;
    float x1min = 0, x1max = 0, x2min = 0, x2max = 0;
    float x1at = 0, x2at = 0; // the variables at the first point of largest |y|
};

// Sizes and start values of model m: either a (one variant) or as[j][k], start value of
// parameter k + 1 in variant j + 1.
using ModelStart2 = StartValues<kMaxStartVariants2>;
void start_model2(int32_t m, const Summary2& d, float* a, ModelStart2& s);

} // namespace korvid::analysis
