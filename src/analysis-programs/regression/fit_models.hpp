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

// Fits model head alone (head >= 1) or models 1..models in turn, each from every start
// variant. start(model, a, s) sets
// the model's sizes and start values (its single start straight into a); the values of a
// variant go into the nonlinear parameters of a before fit(model, s) runs. Stops at the first
// model whose parameters n points cannot determine and returns their number; 0 when every
// model was fitted.
template <class Start, class StartModel, class Fit>
int32_t fit_each_start(ModelBlockData& block, int32_t head, int32_t models, int32_t n,
                       StartModel start, Fit fit) {
    const int32_t first = head >= 1 ? head : 1, last = head >= 1 ? head : models;
    float* A = block.A;
    for (int32_t model = first; model <= last; ++model) {
        block.model = model;
        Start s;
        start(model, A, s);
        if (s.ma > kRegressionParams || n <= s.ma) return s.ma;
        for (int32_t j = 0; j < s.nstart; ++j) {
            if (s.nstart > 1)
                for (int32_t k = s.nlin; k < s.ma; ++k) A[k] = s.as[j][k];
            fit(model, s);
        }
    }
    return 0;
}

} // namespace korvid::analysis
