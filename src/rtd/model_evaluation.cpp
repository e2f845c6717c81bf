// Evaluation of a trial point for the optimisers: the trial values into the bound words, one
// model run, and the comparison criterion with the best point kept so far.
#include "cmdline/command_files.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace korvid::rtd {

namespace {

using core::units::kListing;
using core::units::kOptimiserReport;

Launcher g_launcher = _TELVAR;

// The point GMODEL last ran the model with, as the model took it (an integer entry rounded):
// the report shows a trial by the values the model ran with, not by the optimiser's reals.
const float* g_ran_point = nullptr;
float g_ran[kMaxOptimised] = {};

} // namespace

void set_telvar_launcher(Launcher launcher) { g_launcher = launcher ? launcher : _TELVAR; }

void GMODEL(int32_t KIND, const float* P, const int32_t* IDX, int32_t N) {
    g_ran_point = P;
    for (int32_t i = 1; i <= N; ++i) {
        if (i <= kMaxOptimised) g_ran[i - 1] = P[i - 1];
        const int32_t k = IDX[i - 1];
        if (k < 1 || k > std::min(NP(), kMaxParameters) || !core::valid_word(PLOC(k))) continue;
        if (PTYPE(k) == 1) core::setr(PLOC(k), P[i - 1]);
        if (PTYPE(k) == 2) {
            core::seti(PLOC(k), round_int(P[i - 1]));
            if (i <= kMaxOptimised) g_ran[i - 1] = float(round_int(P[i - 1]));
        }
    }
    static const char* const kKeyword[3] = {"IMPULS", "CONVOL", "INTEGR"};
    if (KIND >= 0 && KIND <= 2) {
        core::Keyword.set(kKeyword[KIND]);
        g_launcher();
    } else {
        cmdline::COMFIL(KIND, kListing, true);
    }
}

void SUMS(float& F, float& FBEST, int32_t NPAR, const float* P, float* PBEST, float* YM,
          float* YBEST) {
    // The table is read within the matrix: at most 5 pairs, rows 1..8192, columns 1..10.
    const int32_t n = std::clamp(NCOMP(), 0, kPairs);
    const int32_t r1 = std::max(IROW1(), 1), r2 = std::min(IROW2(), kMopRows);
    const int32_t crit = KCOMP();
    double S = 0.0;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t cm = ICOMP(3 * k - 2), cd = ICOMP(3 * k - 1), cw = ICOMP(3 * k);
        if (!valid_column(cm) || !valid_column(cd)) continue;
        for (int32_t r = r1; r <= r2; ++r) {
            const float m = core::MOP(r, cm), d = core::MOP(r, cd);
            YM[(r - 1) + kMopRows * (k - 1)] = m;
            float w = valid_column(cw) ? core::MOP(r, cw) : 1.0f;
            if (crit > 3) w = r < r2 ? w * (core::MOP(r + 1, 1) - core::MOP(r, 1)) : 0.0f;
            w = std::max(w, 1.0e-10f);
            const float q = std::max({std::fabs(m), std::fabs(d), 1.0e-10f});
            const float dev = m - d;
            switch (crit) {
            case 0:
            case 4:
                S += w * std::fabs(dev);
                break;
            case 1:
            case 5:
                S += w * std::fabs(dev) / q;
                break;
            case 2:
            case 6:
                S += w * dev * dev;
                break;
            case 3:
            case 7:
                S += w * (dev / q) * (dev / q);
                break;
            default:
                break;
            }
        }
    }
    const double N = std::max(1.0, double(IROW2() - IROW1() + 1) * double(n));
    switch (crit) {
    case 0:
    case 1:
        F = static_cast<float>(S / N);
        break;
    case 2:
    case 3:
        F = static_cast<float>(std::sqrt(S / N));
        break;
    case 4:
    case 5:
        F = static_cast<float>(S);
        break;
    case 6:
    case 7:
        F = static_cast<float>(std::sqrt(S));
        break;
    default:
        break;
    }
    const int32_t np = std::clamp(NPAR, 0, kMaxOptimised);
    if (F <= FBEST) {
        FBEST = F;
        for (int32_t i = 0; i < np; ++i) PBEST[i] = P[i]; // P may be PBEST itself
        for (int32_t k = 1; k <= n; ++k)
            for (int32_t r = r1; r <= r2; ++r)
                YBEST[(r - 1) + kMopRows * (k - 1)] = YM[(r - 1) + kMopRows * (k - 1)];
    }
    // The point just run is shown as the model took it.
    const float* shown = P == g_ran_point ? g_ran : P;
    (void)fio::write_fmt(kOptimiserReport, "(' S=',E14.7,' PARAMS:',10E11.3)", F,
                         std::span<const float>(shown, size_t(np)));
}

} // namespace korvid::rtd
