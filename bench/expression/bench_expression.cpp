// Evaluations per second of one expression of eleven operations: the translated postfix code
// (evaluator alone and through the procedure interpreter), muParser, and a compiled function.
// The contenders take turns in many short rounds, each timed by the CPU time of this thread. The
// rates shown are each contender's best round; the goal is judged on the middle of the ratios of
// rounds run side by side, which the machine's load moves far less than the best rounds (one
// contender's lucky round on a core running alone moves the ratio of the best rounds by a
// third). The instructions of an evaluation, counted by callgrind, do not move with the load.
// Usage: bench-expression [rounds]; bench-expression profile korvid|muparser N runs one
// contender alone, N evaluations, for a profiler.
#include "../whole_process.hpp"
#include "core/builtin_functions.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_interp.hpp"
#include "core/procedure_translate.hpp"

#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace korvid::core;

namespace {

constexpr const char* kExpression = "X*2.5+SIN(Y)*(Z-1.5)/(A+2)-SQR(B*B+1)";
constexpr const char* kMuExpression = "x*2.5+sin(y)*(z-1.5)/(a+2)-sqrt(b*b+1)";
constexpr int kEvaluations = 200000; // a round: about 10 ms of one contender
constexpr int kRounds = 60;
// The goal: the evaluator at least 1.1 times as fast as muParser.
constexpr double kGoalRatio = 1.1;

// Words of X, Y, Z, A, B.
constexpr int32_t kX = 64, kY = 65, kZ = 66, kA = 41, kB = 42;

__attribute__((noinline)) float compiled(float x, float y, float z, float a, float b) {
    return x * 2.5f + std::sin(y) * (z - 1.5f) / (a + 2.0f) - std::sqrt(b * b + 1.0f);
}

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Evaluations per second of one round; sum keeps the results alive.
template <typename F> double round_rate(F& evaluate, double& sum) {
    const double t0 = thread_seconds();
    for (int i = 0; i < kEvaluations; ++i) sum += evaluate(static_cast<float>(i) * 1.0e-6f);
    return kEvaluations / (thread_seconds() - t0);
}

// Best round of each contender, and the middle of the ratios of the evaluator's rate to
// muParser's (contenders 0 and 2) round by round. The rounds take turns, each starting with the
// next contender, so that all see the same machine load and none always runs first.
template <typename... F>
std::vector<double> best_rates(int rounds, double& sum, double& median_ratio, F&... evaluate) {
    constexpr size_t n = sizeof...(F);
    std::vector<double> best(n, 0.0), ratios;
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> rate(n);
        for (size_t turn = 0; turn < n; ++turn) {
            const size_t who = (turn + size_t(r)) % n;
            size_t k = 0;
            ((k++ == who ? (rate[who] = round_rate(evaluate, sum)) : 0.0), ...);
        }
        for (size_t k = 0; k < n; ++k) best[k] = std::max(best[k], rate[k]);
        ratios.push_back(rate[0] / rate[2]);
    }
    median_ratio = korvid::bench::median(ratios);
    return best;
}

// Instructions of one evaluation of a contender: two runs of this program under callgrind
// that differ by 100,000 evaluations. 0 when valgrind is absent or a run fails.
double instructions_per_evaluation(const char* who) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return 0;
    const fs::path folder =
        fs::temp_directory_path() / ("bench-expression." + std::to_string(getpid()));
    fs::create_directories(folder, ec);
    const auto count = [&](long n) {
        return korvid::bench::count_instructions(
            folder, {self.string(), "profile", who, std::to_string(n)});
    };
    const unsigned long long few = count(50000), many = count(150000);
    fs::remove_all(folder, ec);
    return few > 0 && many > few ? double(many - few) / 100000.0 : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    const bool profile = argc == 4 && std::string(argv[1]) == "profile";
    const int rounds = !profile && argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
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

    if (profile) {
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

    double sum = 0, median_ratio = 0;
    std::vector<double> rates =
        best_rates(rounds, sum, median_ratio, tine_eval, tinq_eval, mu_eval, native_eval);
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
    std::printf("(best of %d rounds of %d evaluations each, CPU time of the thread)\n", rounds,
                kEvaluations);
    std::printf("ratio korvid / muParser:          %.2f of the best rounds, %.2f the middle of the "
                "rounds' ratios\n",
                tine / mu_rate, median_ratio);
    std::printf("ratio korvid / compiled function: %.3f (compiled is %.1fx faster)\n",
                tine / native, native / tine);
    const double ir_korvid = instructions_per_evaluation("korvid");
    const double ir_mu = ir_korvid > 0 ? instructions_per_evaluation("muparser") : 0.0;
    if (ir_korvid > 0 && ir_mu > 0)
        std::printf(
            "instructions an evaluation:       korvid %.0f Ir, muParser %.0f Ir (%.2fx fewer)\n",
            ir_korvid, ir_mu, ir_mu / ir_korvid);
    else
        std::printf(
            "instructions an evaluation:       not counted (valgrind missing or a run failed)\n");
    std::printf("(checksum %g)\n", sum);
    const double ratio = median_ratio;
    std::printf("goal expression rate >= %.1fx muParser (middle of %d rounds side by side): "
                "ratio %.2f; best rounds korvid %.1fM/s, muParser %.1fM/s -- %s\n",
                kGoalRatio, rounds, ratio, tine / 1e6, mu_rate / 1e6,
                ratio >= kGoalRatio ? "met" : "not met");
    return 0;
}
