// Evaluations per second of one expression of eleven operations: the translated postfix code
// (evaluator alone and through the procedure interpreter), muParser, and a compiled function.
#include "core/builtin_functions.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_interp.hpp"
#include "core/procedure_translate.hpp"

#include <muParser.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvid::core;

namespace {

constexpr const char* kExpression = "X*2.5+SIN(Y)*(Z-1.5)/(A+2)-SQR(B*B+1)";
constexpr const char* kMuExpression = "x*2.5+sin(y)*(z-1.5)/(a+2)-sqrt(b*b+1)";
constexpr int kEvaluations = 4000000;
constexpr int kRounds = 5;

// Words of X, Y, Z, A, B.
constexpr int32_t kX = 64, kY = 65, kZ = 66, kA = 41, kB = 42;

__attribute__((noinline)) float compiled(float x, float y, float z, float a, float b) {
    return x * 2.5f + std::sin(y) * (z - 1.5f) / (a + 2.0f) - std::sqrt(b * b + 1.0f);
}

// Evaluations per second of one round; sum keeps the results alive.
template <typename F> double round_rate(F& evaluate, double& sum) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kEvaluations; ++i) sum += evaluate(static_cast<float>(i) * 1.0e-6f);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return kEvaluations / s;
}

// Best round of each contender; the rounds take turns so that all see the same machine load.
template <typename... F> std::vector<double> best_rates(double& sum, F&... evaluate) {
    std::vector<double> best(sizeof...(F), 0.0);
    for (int r = 0; r < kRounds; ++r) {
        size_t k = 0;
        ((best[k] = std::max(best[k], round_rate(evaluate, sum)), ++k), ...);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    reset_dictionary();
    open_translation(NameTable.NNAMES);
    DictionaryWork dict{NameTable.VARNAM, NameTable.VARWRK, kNameLength, NameTable.NNAMES,
                        kMaxNames};
    std::string text = kExpression;
    std::vector<int32_t> code(200);
    int32_t used = kUserVarFirst + NameTable.NUSED, len = 0, end = 0;
    TRANSQ(text.data(), static_cast<int32_t>(text.size()), 0, dict, used, kUserVarLast, 200, len,
           code.data(), end);
    if (EvalStatus[1] != 0 || len < 3) {
        std::printf("translation failed: %d\n", EvalStatus[1]);
        return 1;
    }
    commit_translation(dict.count, used, 1);
    const int32_t* postfix = code.data() + 2; // the evaluation step [100, n, postfix...]
    const int32_t plen = code[1];

    const float y = 0.7f, z = 3.25f, a = 1.5f, b = 0.8f;
    setr(kY, y);
    setr(kZ, z);
    setr(kA, a);
    setr(kB, b);

    auto tine_eval = [&](float x) {
        setr(kX, x);
        float r = 0;
        TINE(postfix, plen, TFUW, r);
        return double(r);
    };
    auto tinq_eval = [&](float x) {
        setr(kX, x);
        float r = 0;
        TINQ(code.data(), len, TFUW, r, 0);
        return double(r);
    };

    double mx = 0, my = y, mz = z, ma = a, mb = b;
    mu::Parser parser;
    parser.DefineVar("x", &mx);
    parser.DefineVar("y", &my);
    parser.DefineVar("z", &mz);
    parser.DefineVar("a", &ma);
    parser.DefineVar("b", &mb);
    parser.SetExpr(kMuExpression);
    parser.Eval(); // parses once; later calls run its bytecode
    auto mu_eval = [&](float x) {
        mx = x;
        return parser.Eval();
    };

    // "bench-expression profile korvid|muparser N": one contender alone, N evaluations, for a
    // profiler.
    if (argc == 4 && std::string(argv[1]) == "profile") {
        const bool mu = std::string(argv[2]) == "muparser";
        const long n = std::atol(argv[3]);
        double total = 0;
        for (long i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * 1.0e-6f;
            total += mu ? mu_eval(x) : tine_eval(x);
        }
        std::printf("(checksum %g)\n", total);
        return 0;
    }

    volatile float vy = y, vz = z, va = a, vb = b;
    auto native_eval = [&](float x) { return double(compiled(x, vy, vz, va, vb)); };

    double sum = 0;
    std::vector<double> rates = best_rates(sum, tine_eval, tinq_eval, mu_eval, native_eval);
    const double tine = rates[0], tinq = rates[1], mu_rate = rates[2], native = rates[3];

    // The three agree on one point.
    setr(kX, 0.5f);
    float r = 0;
    TINE(postfix, plen, TFUW, r);
    mx = 0.5;
    std::printf("expression: %s (%d postfix words)\n", kExpression, plen);
    std::printf("value at X=0.5: korvid %.6f  muParser %.6f  compiled %.6f\n", r, parser.Eval(),
                compiled(0.5f, y, z, a, b));
    std::printf("%-34s %14.0f evaluations/s\n", "korvid postfix evaluator (TINE)", tine);
    std::printf("%-34s %14.0f evaluations/s\n", "korvid procedure interpreter (TINQ)", tinq);
    std::printf("%-34s %14.0f evaluations/s\n", "muParser 2 (bytecode)", mu_rate);
    std::printf("%-34s %14.0f evaluations/s\n", "compiled C++ function (floor)", native);
    std::printf("ratio korvid / muParser:          %.2f   (goal: at or above 1)\n", tine / mu_rate);
    std::printf("ratio korvid / compiled function: %.3f (compiled is %.1fx faster)\n",
                tine / native, native / tine);
    std::printf("(checksum %g)\n", sum);
    return 0;
}
