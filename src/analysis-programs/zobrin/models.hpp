// The 25 functions of one variable that the nonlinear regression fits: titles, sizes, start
// values, the model function with its derivatives and the basis of the linear parameters.
#pragma once
#include "analysis-programs/regression/fit_models.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::analysis {

inline constexpr int32_t kOneVariableModels = 25;
inline constexpr int32_t kZobrinParams = kRegressionParams;
inline constexpr int32_t kMaxStartVariants = 8;

using ModelBlock1Data = ModelBlockData;
extern ModelBlock1Data ModelBlock1;

// Title of model m (1..26) as record 1 of the report writes it, its leading blank included.
std::string_view model_title(int32_t m);

// Value y and derivatives dyda(1..MA) of the current model at x; guarded parameters are
// written back into a. Outside 1..25 only dyda(1) = 1.
void FUN1(float x, float* a, float& y, float* dyda, int32_t na);
// afunc(1..nlin): the functions multiplying the linear parameters of the current model, with
// the other parameters of ModelBlock1 as they stand.
void FUNLIN1(float x, float* afunc, int32_t nlin);

// What the start of a model needs of the data.
struct DataSummary {
    const float* x = nullptr;
    const float* y = nullptr;
    int32_t n = 0;
    float xn = 0.0f;    // the last X, the scale of most start values
    float range = 0.0f; // |X(N) - X(1)|
    float xymax = 0.0f; // X of the first point with the largest |Y|
};

// Sizes and start values of model m: nlin, ma, nstart and either a (one variant) or
// as[j][k], start value of parameter k + 1 in variant j + 1.
using ModelStart = StartValues<kMaxStartVariants>;
void start_model(int32_t m, const DataSummary& d, float* a, ModelStart& s);

} // namespace korvid::analysis
