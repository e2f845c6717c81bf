// The executor's bodies of the response commands on the observation matrix.
#include "rtd/response_commands.hpp"
#include "core/unit_numbers.hpp"

#include "core/command_faults.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "rtd/fft_ops.hpp"
#include "rtd/mop.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/refusals.hpp"
#include "rtd/responses.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace korvid::rtd {

namespace {
using core::units::kConsole;
using core::units::kListing;

float g_moments[20] = {}; // the executor's moment vector, kept between commands
float g_tail_b = 0.0f, g_tail_a = 0.0f, g_tail_k = 0.0f; // tail parameters of the last fit

bool columns_ok(int32_t s, int32_t c) { return valid_column(s) && valid_column(c); }
ColumnPlot whole(int32_t c) { return {c, 1, mop_rows()}; }

enum class Block { Moment, Fft, Norm };

void moment_block(Block kind, int32_t c, int32_t tail_row) {
    const float* r = g_moments;
    static const char* const titles[] = {"MOMENT", "FFT MOMENT", "NORM"};
    (void)fio::write_line(kListing, "");
    (void)fio::write_line(kListing, " " + std::string(30, '-') + titles[static_cast<int>(kind)]);
    (void)fio::write_fmt(kListing, "(' TC',I2,' : M0=',E10.3,' M1=',E10.3,' M2=',E10.3)", c, r[0],
                         r[1], r[2]);
    if (kind == Block::Norm)
        (void)fio::write_fmt(kListing, "('   Mean time=',E10.3,'  Variance=',E10.3)", r[3], r[4]);
    else
        (void)fio::write_fmt(kListing, "('   Mean time=',E10.3,'   Variance=',E10.3)", r[3], r[4]);
    if (kind == Block::Moment)
        (void)fio::write_fmt(
            kListing, "('   Equivalent number of mixers=',F9.3,' using weighted moments')", r[5]);
    if (kind == Block::Fft)
        (void)fio::write_fmt(kListing, "('   Tail begins at the point',I4)", tail_row);
}

void column_line(int32_t c) {
    (void)fio::write_fmt(kListing, "('   dt=',E10.3,' Npoints=',I4,' Ref_to=',I6,' TYPE=',I2)",
                         core::DT(), core::NTC(), core::ITC(c), core::QTC(c));
}

// Re-samples columns 2..10 to STEP rows of step DT from the first time; the new time column
// starts at 0.
void resample_matrix() {
    const int32_t n = mop_rows();
    const int32_t step = core::STEP();
    float* scratch = &core::WPY(1);
    for (int32_t c = 2; c <= kMopColumns; ++c) {
        TCONDT(mop_column(1), mop_column(c), scratch, n, step, core::DT());
        std::copy(scratch, scratch + step, mop_column(c));
    }
    core::NTC = step;
    for (int32_t i = 1; i <= step; ++i) core::MOP(i, 1) = float(i - 1) * core::DT();
}

// Rows of a model response: STEP, kept within the matrix.
int32_t model_rows() { return std::min(core::STEP(), kMopRows); }

bool model_time_ok(int32_t c) {
    if (core::STEP() > 0 && core::DT() > 0.0f && valid_column(c)) return true;
    (void)fio::write_line(kConsole, " Unable to create function (use TIMES)");
    return false;
}

void mark_model_column(int32_t c, const char* header) {
    core::NTC = model_rows();
    core::QTC(c) = 8;
    core::ColumnHeader.set(header, c);
}

std::string e103(float v) { return fio::fmt("(E10.3)", v); }

// A curve without a positive area has no mean time, variance or number of mixers: whatever the
// moment vector held before is another column's. The line is refused, naming the column.
bool area_refused(int32_t c, float area) {
    if (area > 0.0f) return false;
    (void)refuse_line(keyword_said() + ": " + (area == 0.0f ? "zero" : "negative") +
                      " area of TC " + std::to_string(c) + " (M0=" + e103(area) +
                      "): it has no mean time, variance or number of mixers; nothing is done");
    return true;
}

// A variance below 0 is no spread of residence times: the second moment of the curve is smaller
// than the square of its mean, as when noise or a baseline outweighs the signal.
void variance_said(int32_t c, float variance) {
    if (!(variance < 0.0f)) return;
    core::report_warning(" WARNING" + keyword_said() + ": the variance of TC " + std::to_string(c) +
                         " is negative (" + e103(variance) +
                         "): noise or a baseline larger than the signal; correct the baseline "
                         "(TCBGR) or the tail (TAIL) before taking moments");
}
} // namespace

const float* moment_results() { return g_moments; }

ColumnPlot moment_command(int32_t c) {
    if (!valid_column(c)) return {};
    if (core::NTC() > 1) {
        float res[20];
        std::copy(g_moments, g_moments + 20, res);
        RNMOM(mop_column(1), mop_column(c), mop_rows(), res);
        if (area_refused(c, res[0])) return {};
        std::copy(res, res + 20, g_moments);
        moment_block(Block::Moment, c, 0);
        variance_said(c, g_moments[4]);
    }
    column_line(c);
    return {};
}

ColumnPlot fmom_command(int32_t c, int32_t tail_row) {
    if (!valid_column(c)) return {};
    if (core::NTC() > 1) {
        float res[20];
        std::copy(g_moments, g_moments + 20, res);
        RFMOM(core::DT(), mop_column(c), mop_rows(), tail_row, res);
        if (area_refused(c, res[0])) return {};
        std::copy(res, res + 20, g_moments);
        moment_block(Block::Fft, c, tail_row);
        variance_said(c, g_moments[4]);
    }
    column_line(c);
    return {};
}

ColumnPlot norm_command(int32_t s, int32_t c, int32_t kind) {
    if (!columns_ok(s, c)) return {};
    if (!matrix_rows(2)) return {};
    // The source's moments decide before anything is copied: a curve that cannot be
    // normalised leaves the result column as it was.
    float res[20];
    std::copy(g_moments, g_moments + 20, res);
    RNMOM(mop_column(1), mop_column(s), mop_rows(), res);
    if (area_refused(s, res[0])) return {};
    if (kind != 0 && !(res[3] > 0.0f)) {
        (void)refuse_line(keyword_said() + ": the mean time of TC " + std::to_string(s) + " is " +
                          e103(res[3]) + ": no dimensionless time; nothing is done");
        return {};
    }
    TCOPY(s, c);
    RNORM(kind, mop_column(1), mop_column(c), mop_rows(), g_moments);
    moment_block(Block::Norm, c, 0);
    variance_said(s, g_moments[4]);
    return whole(c);
}

ColumnPlot smooth_command(int32_t s, int32_t c, int32_t method, int32_t first, int32_t last) {
    if (!columns_ok(s, c) || core::NTC() <= 4) return {};
    TCOPY(s, c);
    const int32_t f = std::max(1, first - 2), l = std::min(mop_rows(), last);
    if (l - f + 1 <= 0) return {};
    float* col = mop_column(c) + (f - 1);
    SMOOTH(l - f + 1, mop_column(1) + (f - 1), col, col, method);
    return {c, f, l};
}

void compar_command(const int32_t* items) {
    NCOMP = items[0];
    IROW1 = items[1];
    IROW2 = items[2];
    if (items[0] < 1 || items[0] > 5) return;
    for (int32_t k = 1; k <= items[0]; ++k)
        for (int32_t j = 0; j < 3; ++j) ICOMP(3 * k - 2 + j) = items[3 * k + j];
}

void criter_command(int32_t criterion) { KCOMP = criterion; }

void deviation_report() {
    (void)fio::write_fmt(kConsole,
                         "(' Deviation of columns of MOP selected by COMPARaccording to norm "
                         "CRITER[',I2,']')",
                         KCOMP());
    (void)fio::write_fmt(kConsole, "(' Calculated deviation Rows(',2I5,')=',E12.5)", IROW1(),
                         IROW2(), SCOMP());
}

namespace {
// A model response asked for more rows than the matrix holds keeps the first ones, and says so.
void rows_kept_said() {
    if (core::STEP() <= kMopRows) return;
    capacity_warning(std::to_string(core::STEP()) + " rows asked (STEP), the matrix holds " +
                     std::to_string(kMopRows) + ": rows 1 to " + std::to_string(kMopRows) +
                     " kept, times 0 to " + e103(float(kMopRows - 1) * core::DT()) + " of " +
                     e103(float(core::STEP() - 1) * core::DT()) + " s");
}
} // namespace

ColumnPlot idmser_command(int32_t c, float tanks, float tm) {
    if (!model_time_ok(c)) return {};
    rows_kept_said();
    RCMIDM(mop_column(1), mop_column(c), model_rows(), core::DT(), tanks, tm);
    mark_model_column(c, "SERIE");
    return whole(c);
}

ColumnPlot paseri_command(int32_t c, float n1, float n2, float f, float alfa, float tm) {
    if (!model_time_ok(c)) return {};
    rows_kept_said();
    RCMPAS(mop_column(1), mop_column(c), model_rows(), core::DT(), n1, n2, f, alfa, tm);
    mark_model_column(c, "PSERIE");
    return whole(c);
}

void copyto_command(int32_t s, int32_t c) {
    if (columns_ok(s, c) && core::QTC(s) > 0) TCOPY(s, c);
}

ColumnPlot tcrnd_command(int32_t s, int32_t c, int32_t mode, float amplitude) {
    if (!columns_ok(s, c) || core::NTC() <= 4) return {};
    TCOPY(s, c);
    RCRND(mop_rows(), mop_column(c), mop_column(c), amplitude, mode);
    return whole(c);
}

ColumnPlot tcxshf_command(int32_t s, int32_t c, float shift) {
    if (!columns_ok(s, c)) return {};
    TCOPY(s, c);
    const int32_t n = mop_rows();
    float* scratch = &core::WPY(1);
    TCDELAY(mop_column(1), mop_column(s), scratch, n, shift);
    std::copy(scratch, scratch + n, mop_column(c));
    return whole(c);
}

ColumnPlot tcoshf_command(int32_t s, int32_t c, float shift, float vertical) {
    if (!columns_ok(s, c)) return {};
    TCOPY(s, c);
    const int32_t n = mop_rows();
    float* scratch = &core::WPY(1);
    const float* src = mop_column(s);
    for (int32_t i = 0; i < n; ++i) scratch[i] = src[i] + vertical;
    TCDELAY(mop_column(1), scratch, mop_column(c), n, shift);
    return whole(c);
}

void tcnt_command(int32_t rows) {
    const int32_t n = mop_rows();
    if (n <= 1 || rows <= 1) return;
    if (rows > kMopRows)
        capacity_warning(std::to_string(rows) + " rows asked, the matrix holds " +
                         std::to_string(kMopRows) + ": " + std::to_string(kMopRows) +
                         " rows over the same time span");
    core::STEP = std::min(kMopRows, rows);
    core::DT = (core::MOP(n, 1) - core::MOP(1, 1)) / float(core::STEP() - 1);
    resample_matrix();
}

void tcdt_command(float step) {
    const int32_t n = mop_rows();
    // Without a row there is no time span to keep.
    if (!(step > 0.0f) || n < 1) return;
    core::DT = step;
    const float count = (core::MOP(n, 1) - core::MOP(1, 1)) / step + 1.0f;
    if (count > float(kMopRows))
        capacity_warning("the step " + e103(step) + " asks for more rows than the matrix holds (" +
                         std::to_string(kMopRows) + "): the re-sampled span is cut to " +
                         e103(float(kMopRows - 1) * step) + " s");
    core::STEP = count >= float(kMopRows) ? kMopRows : std::max(2, static_cast<int32_t>(count));
    resample_matrix();
}

ColumnPlot trcor_command(int32_t s, int32_t c, float tau, int32_t terms, int32_t mode) {
    if (terms < 1 || terms > kLaguerreTerms || !columns_ok(s, c) || core::NTC() <= 4) return {};
    float area = 0.0f, tm = 0.0f;
    RSMOM(mop_column(1), mop_column(s), mop_rows(), area, tm);
    if (area_refused(s, area)) return {};
    if (!(tm > 0.0f)) {
        (void)refuse_line(keyword_said() + ": the mean time of TC " + std::to_string(s) + " is " +
                          e103(tm) + ": no Laguerre scale; nothing is done");
        return {};
    }
    TCOPY(s, c);
    TRCOR(mop_rows(), mop_column(1), mop_column(s), mop_column(c), tau, mode, terms);
    return whole(c);
}

ColumnPlot tcbgr_command(int32_t s, int32_t c) {
    if (!columns_ok(s, c) || core::NTC() <= 4) return {};
    TCOPY(s, c);
    const int32_t n = mop_rows();
    const float* y = mop_column(s);
    if (s == c) { // the correction reads the recorded values after writing the first results
        float* scratch = &core::WPY(1);
        std::copy(y, y + n, scratch);
        y = scratch;
    }
    TCBGR(n, mop_column(1), y, mop_column(c));
    return whole(c);
}

ColumnPlot tail_command(int32_t s, int32_t c, int32_t kind, int32_t first, int32_t last,
                        int32_t kept) {
    const int32_t n = core::NTC();
    if (!columns_ok(s, c)) return {};
    // A tail needs rows to fit over and rows to replace: a line that has neither is refused with
    // the item that stands in the way.
    const std::string rows = std::to_string(n);
    std::string why;
    if (n <= 4)
        why = ": the matrix has " + rows + " rows, a tail is fitted to more than 4";
    else if (!(kept > 0 && kept < n))
        why = ": item 6 (" + std::to_string(kept) + "), the last kept row, must lie from 1 to " +
              std::to_string(n - 1) + ": the tail replaces the rows after it, and the matrix has " +
              rows;
    else if (last > n)
        why = ": item 5 (" + std::to_string(last) + "), the last row of the fit, must be at most " +
              rows;
    else if (!(first < last))
        why = ": item 4 (" + std::to_string(first) +
              "), the first row of the fit, must lie below " + "item 5 (" + std::to_string(last) +
              ")";
    if (!why.empty()) {
        (void)refuse_line(keyword_said() + why + "; nothing is done");
        return {};
    }
    TCOPY(s, c);
    TAIL(mop_rows(), kMopRows, mop_column(1), mop_column(s), mop_column(c), kind, first, last, kept,
         g_tail_b, g_tail_a, g_tail_k);
    for (int32_t r = 2; r <= kMopRows; ++r)
        if (!(core::MOP(r, 1) > 0.0f)) core::MOP(r, 1) = core::MOP(r - 1, 1) + core::DT();
    return whole(c);
}

void tail_parameters(float& baseline, float& amplitude, float& rate) {
    baseline = g_tail_b;
    amplitude = g_tail_a;
    rate = g_tail_k;
}

namespace {
// The executor's FFT work storage: three complex arrays and the model's mean time.
float g_fa[2 * kFftCapacity], g_fb[2 * kFftCapacity], g_fc[2 * kFftCapacity];
float g_fft_tm = 0.0f;
} // namespace

namespace {
// Components 1 .. K - 1 of a spectrum survive the cut of a level (see FREQ).
int32_t kept_components(int32_t length, float level) {
    const int32_t half = length / 2;
    const float kf = float(half) * (1.0f - level) + 1.0f;
    const int32_t k = kf > float(half + 1) ? half + 1 : std::max(1, static_cast<int32_t>(kf));
    return k - 1;
}

bool nothing_kept(float level, int32_t length, int32_t result) {
    return refuse_line(keyword_said() + ": the smoothing level " + fio::fmt("(F6.3)", level) +
                       " keeps no frequency component of the " + std::to_string(length) +
                       " of the transform, so TC " + std::to_string(result) +
                       " would be all zeros; it is left as it was (a level of 0 cuts "
                       "nothing, 1 cuts everything)");
}

// From 0.999 on the level is the spectrum display's to choose, and the level it leaves acts as
// it is: one that cuts every component makes the result 0, which is said, as a note.
void all_cut_said(float level, int32_t length, int32_t result) {
    if (kept_components(length, level) != 0) return;
    core::report_note(keyword_said() + ": the smoothing level " + fio::fmt("(F6.3)", level) +
                      " cuts every frequency component of the " + std::to_string(length) +
                      " of the transform: TC " + std::to_string(result) + " is 0");
}
// The deconvolution normalises stimulus and response to unit area and takes their mean times.
// A curve without a positive area or first moment has neither: the deconvolution goes on with
// the curves as they are and the model's spectrum where the stimulus has none, and says which
// mean time the model then takes.
void unnormalised_said(int32_t x, int32_t y, int32_t n, int32_t tanks) {
    for (const int32_t c : {x, y}) {
        float m[2];
        RU03MO(mop_column(c), n, core::DT(), 2, m);
        const bool no_area = !(m[0] > 0.0f);
        if (!no_area && m[1] > 0.0f) continue;
        const float tm = last_normalised_mean_time();
        core::report_warning(
            " WARNING" + keyword_said() + ": the " + (no_area ? "area" : "first moment") +
            " of TC " + std::to_string(c) + " is " + e103(no_area ? m[0] : m[1]) + ": TC " +
            std::to_string(x) + " and TC " + std::to_string(y) +
            " are deconvolved as they are, not normalised; the model of " +
            std::to_string(tanks >= 1 ? tanks : 2) + " tanks takes the mean time " +
            e103(tm > 0.0f ? tm : 1.0f) + (tm > 0.0f ? " of the last normalisation" : "") +
            ", and where the spectrum of TC " + std::to_string(x) +
            " is 0 the result's is the model's");
        return;
    }
}
} // namespace

void tcfft_command(int32_t kind, int32_t x, int32_t y, int32_t result, float level, int32_t tanks,
                   float weight) {
    const int32_t n = mop_rows();
    if (!(core::DT() > 0.0f) || n < 1 || x < 2 || x > 10 || y < 2 || y > 10) return;
    int32_t length = 0;
    FROUND(n, length, kFftCapacity);
    // A level below 0.999 acts as given: one that keeps nothing is refused before any column
    // changes. From 0.999 on the spectrum display may change it, and the level it leaves acts.
    const bool shown = level >= 0.999f;
    const int32_t target = kind == 4 ? y : result;
    if (kind == 4 || (kind >= 1 && kind <= 3 && result >= 2 && result <= 10)) {
        if (!shown && !(kind == 4 && level < 0.0f) && kept_components(length, level) == 0) {
            (void)nothing_kept(level, length, target);
            return;
        }
        if (n > length)
            capacity_warning(std::to_string(n) + " rows, the transform takes " +
                             std::to_string(length) + ": rows " + std::to_string(length + 1) +
                             " to " + std::to_string(n) + " of TC " + std::to_string(target) +
                             " are 0");
    }
    if (kind == 4) {
        FFTFILT(n, kFftCapacity, core::DT(), mop_column(x), mop_column(y), level, n, g_fb, g_fc);
        if (shown) all_cut_said(level, length, y);
        core::QTC(y) = core::QTC(x);
        return;
    }
    if (kind < 1 || kind > 3 || result < 2 || result > 10) return;
    if (kind == 1) unnormalised_said(x, y, n, tanks);
    FFTDC(kind, n, kFftCapacity, core::DT(), mop_column(x), mop_column(y), mop_column(result),
          level, n, g_fa, g_fb, g_fc, weight, g_fft_tm, tanks);
    if (shown) all_cut_said(level, length, result);
    static const int32_t codes[] = {8, 5, 9};
    core::QTC(result) = codes[kind - 1];
}

} // namespace korvid::rtd
