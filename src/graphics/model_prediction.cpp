// Prediction and sensitivity plot: one model run and one curve per value of a parameter.
#include "graphics/model_prediction.hpp"
#include "core/unit_numbers.hpp"

#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "graphics/primitives.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace korvid::graphics {

namespace {

constexpr int32_t kMaxCurves = 10, kListed = 7;
using core::units::kConsole;
using core::units::kListing;
using core::units::kModelWindow;

// Mean relative change of the output per relative change of the parameter between the previous
// curve (work array) and the current column, taken at the later value V.
float sensitivity(int32_t ICOL, float V, float s) {
    const int32_t nt = rtd::mop_rows();
    float sum_a = 0.0f, sum_d = 0.0f;
    for (int32_t r = 1; r <= nt; ++r) {
        const float p = core::WPX(r), c = core::MOP(r, ICOL);
        sum_a += std::fabs(p + c);
        sum_d += std::fabs(p - c);
    }
    // No rows after the run (a session file may empty the matrix): nothing changed.
    const float rows = static_cast<float>(std::max(nt, 1));
    const float A = sum_a / rows / 2.0f, D = sum_d / rows;
    if (V == 0.0f || A == 0.0f) return D / s;
    return (D / A) / (s / V);
}

void write_both(const std::string& head, const float* values, int32_t n) {
    for (int32_t unit : {kConsole, kListing})
        (void)fio::write_fmt(unit, "(A,7ES11.3)", head,
                             std::span<const float>(values, size_t(std::max(n, 0))));
}

} // namespace

void GMODPLOT(int32_t KIND, int32_t IPAR, float P1, float P2, int32_t N, int32_t ICOL,
              int32_t ICOLOR) {
    const int32_t NC = std::min(kMaxCurves, N);
    // An entry outside the table, or one bound to no word of the area, has nothing to vary.
    const bool entry_ok = IPAR >= 1 && IPAR <= std::min(rtd::NP(), rtd::kMaxParameters) &&
                          core::valid_word(rtd::PLOC(IPAR));
    if (core::NTC() <= 0 || !rtd::valid_column(ICOL) || NC <= 0 || !entry_ok) {
        core::message(core::kMsgNote, "Incorrect parameters for GMOD");
        return;
    }
    const int32_t word = rtd::PLOC(IPAR);
    const bool real_entry = rtd::PTYPE(IPAR) == 1;
    // The bits are kept as they are, whatever the entry's type.
    const int32_t saved = core::geti(word);

    const float s = (P2 - P1) / static_cast<float>(NC);
    float values[kMaxCurves] = {}, sens[kMaxCurves] = {};
    for (int32_t k = 1; k <= NC; ++k) {
        const float V = P1 + static_cast<float>(k - 1) * s;
        if (real_entry)
            core::setr(word, V);
        else
            core::seti(word, rtd::truncate_int(V));
        values[k - 1] = V;

        rtd::GMODEL(KIND, nullptr, nullptr, 0); // no trial values: the word is already set

        winshell::set_active(kModelWindow);
        GMFPL(std::max(2, rtd::mop_rows()), &core::MOP(1, 1), &core::MOP(1, ICOL), ICOLOR);

        if (k > 1) sens[k - 2] = sensitivity(ICOL, V, s);
        const int32_t nt = rtd::mop_rows();
        for (int32_t r = 1; r <= nt; ++r) core::WPX(r) = core::MOP(r, ICOL);
    }
    core::seti(word, saved);

    write_both(" Plotted " + core::ParamName.trimmed(IPAR) + ":", values, std::min(kListed, NC));
    write_both(" Sensitivities:", sens, std::min(kListed, NC - 1));
}

} // namespace korvid::graphics
