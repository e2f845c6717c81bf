// The time-curve commands on the observation matrix: copies, differences, joins, shifts, clips,
// crops and re-sampling, single values, expressions per row, moments, integrals, tank-series
// responses and the correction, smoothing, noise and FFT operations of the RTD library.
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"
#include "executor/checked_items.hpp"

#include "cmdline/command_items.hpp"
#include "core/builtin_functions.hpp"
#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/procedure_interp.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"
#include "rtd/refusals.hpp"
#include "rtd/response_commands.hpp"
#include "rtd/responses.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace korvid::executor {

using namespace korvid::core;
using namespace korvid::rtd;

namespace {

int32_t I(int32_t k) { return item_whole(k); }
float R(int32_t k) { return item_value(k); }
// A value to the nearest whole number, halves up, as an item's INTEGER value is.
int32_t nearest(float v) { return int32_t(std::floor(v + 0.5f)); }

bool valid(int32_t c) { return valid_column(c); }
float& t(int32_t i) { return MOP(i, 1); }

void draw(const ColumnPlot& p) {
    if (p.column != 0) plot_curve(p.column, p.first, p.last);
}
void draw_whole(int32_t c) { plot_curve(c, 1, mop_rows()); }

void copyto(std::string_view, int32_t) { copyto_command(I(1), I(2)); }

// The source is copied first, so a subtracted column that is the destination itself gives 0.
void tcsub(std::string_view, int32_t) {
    const int32_t s = I(1), c = I(2), m = I(3);
    if (!valid(s) || !valid(c) || !valid(m)) return;
    TCOPY(s, c);
    for (int32_t i = 1; i <= mop_rows(); ++i) MOP(i, c) = MOP(i, c) - MOP(i, m);
}

void moment(std::string_view, int32_t) { (void)moment_command(I(1)); }
void fmom(std::string_view, int32_t) { (void)fmom_command(I(1), I(2)); }
void norm(std::string_view, int32_t) { draw(norm_command(I(1), I(2), I(3))); }

void tmax(std::string_view, int32_t) {
    const float end = R(1);
    const int32_t n = mop_rows();
    if (n <= 1 || !(end > 0.0f)) return;
    if (end <= t(n)) {
        int32_t i = 1;
        while (t(i) < end) ++i;
        NTC = i;
    } else {
        DT = t(n) - t(n - 1);
        int32_t i = n;
        while (i < kMopRows && t(i) < end) {
            ++i;
            t(i) = t(i - 1) + DT;
        }
        NTC = i;
    }
    STEP = NTC;
}

void tcnt(std::string_view, int32_t) { tcnt_command(I(1)); }
void tcdt(std::string_view, int32_t) { tcdt_command(R(1)); }

// The running integral reads the source as it was before the command, also when the result
// column is the source itself.
void tcint(std::string_view, int32_t) {
    const int32_t s = I(1), c = I(2), n = mop_rows();
    if (!valid(c) || n <= 1 || !valid(s)) return;
    float* src = &core::WPY(1);
    std::copy_n(mop_column(s), n, src);
    TCOPY(s, c);
    float* dst = mop_column(c);
    dst[0] = 0.0f;
    for (int32_t i = 1; i < n; ++i)
        dst[i] = dst[i - 1] + 0.5f * (src[i - 1] + src[i]) * (t(i + 1) - t(i));
}

// A model response needs a time axis, and parameters it can be made of; a line without them
// is refused and the matrix stays as it was (the messages that said it went to a window only).
bool time_axis() {
    if (STEP > 0 && DT > 0.0f) return true;
    return refuse_line(" Unable to create function (use TIMES):" + keyword_said() +
                       " needs the number of steps and the time step (T steps,dt); "
                       "nothing is done");
}

// Item 1 of a tank model names the column of its response; column 1 holds the times.
bool response_column() {
    if (I(1) != 1) return true;
    return refuse_line(keyword_said() +
                       ": item 1 (1) is the time column; a response goes into columns 2 to " +
                       std::to_string(kMopColumns) + "; nothing is done");
}

// A model's response goes into a column of responses: column 1 holds the times it is drawn over.
// A count or a mean time below 0 is refused by what it is, not as a zero.
void idmser(std::string_view, int32_t) {
    if (!time_axis()) return;
    if (!response_column()) return;
    const std::string kept = "; TC " + std::to_string(I(1)) + " is left as it was";
    if (!(R(3) > 0.0f)) {
        (void)refuse_line(
            keyword_said() +
            (R(3) < 0.0f ? ": a negative mean time (item 3)" : ": Zero mean time (item 3)") + kept);
        return;
    }
    if (!(R(2) > 0.0f)) {
        (void)refuse_line(keyword_said() +
                          (R(2) < 0.0f ? ": a negative number of mixers (item 2)"
                                       : ": Zero number of mixers (item 2)") +
                          kept);
        return;
    }
    const ColumnPlot p = idmser_command(I(1), R(2), R(3));
    if (p.column == 0) return;
    draw(p);
    // The scheme draws whole tanks: the number of mixers to the nearest.
    rtd::plot_scheme(0, 0, 0, nearest(R(2)), nearest(R(2)), R(2));
}

void paseri(std::string_view, int32_t) {
    if (!time_axis() || !response_column()) return;
    if (!(R(2) > 0.0f) || !(R(3) > 0.0f) || !(R(5) > 0.0f) || !(R(6) > 0.0f)) {
        (void)refuse_line(keyword_said() +
                          ": Zero mean time or model parameters N1,N2 (items 2, 3, 5 and 6 must "
                          "be above 0); TC " +
                          std::to_string(I(1)) + " is left as it was");
        return;
    }
    const ColumnPlot p = paseri_command(I(1), R(2), R(3), R(4), R(5), R(6));
    if (p.column == 0) return;
    draw(p);
    rtd::plot_scheme(0, 1, 0, nearest(R(2)), nearest(R(3)), R(5));
}

void smooth(std::string_view, int32_t) { draw(smooth_command(I(1), I(2), I(3), I(4), I(5))); }

void tcjoin(std::string_view, int32_t) {
    const int32_t b = I(1), r = I(2), s = I(3), n = mop_rows();
    if (!valid(b) || !valid(r) || !valid(s) || n <= 4) return;
    const int32_t r1 = std::max(1, std::min(I(4), I(5))), r2 = std::min(n, std::max(I(4), I(5)));
    for (int32_t i = 1; i <= n; ++i) MOP(i, r) = i >= r1 && i <= r2 ? MOP(i, s) : MOP(i, b);
}

void tail(std::string_view, int32_t) { draw(tail_command(I(1), I(2), I(3), I(4), I(5), I(6))); }
void tcbgr(std::string_view, int32_t) { draw(tcbgr_command(I(1), I(2))); }
void trcor(std::string_view, int32_t) { draw(trcor_command(I(1), I(2), R(3), I(4), I(5))); }
void tcrnd(std::string_view, int32_t) { draw(tcrnd_command(I(1), I(2), I(3), R(4))); }

void tcdec(std::string_view, int32_t) {
    const int32_t s = I(1), c = I(2), n = mop_rows();
    const float tau = 3600.0f * R(3);
    if (!(tau > 0.0f) || !valid(c) || n <= 2 || !valid(s)) return;
    for (int32_t i = 1; i <= n; ++i) MOP(i, c) = MOP(i, s) * std::exp(t(i) / tau);
    draw_whole(c);
}

void tclip(std::string_view, int32_t) {
    const int32_t c = I(1);
    if (!valid(c)) return;
    for (int32_t i = 1; i <= mop_rows(); ++i) MOP(i, c) = std::max(MOP(i, c), 0.0f);
}

void tczeri(std::string_view, int32_t) {
    const int32_t c = I(1);
    if (!valid(c)) return;
    for (int32_t i = 1; i <= mop_rows(); ++i)
        if (t(i) < R(2)) MOP(i, c) = 0.0f;
}

float g_time_shift = 0.0f;

// TCYSHF, TCXSHF and TCOSHF: the keyword chooses the shift.
void shift(std::string_view, int32_t) {
    const int32_t s = I(1), c = I(2);
    const std::string_view keyword = Keyword.view();
    if (keyword == "TCXSHF") {
        draw(tcxshf_command(s, c, R(3)));
    } else if (keyword == "TCOSHF") {
        draw(tcoshf_command(s, c, R(3), R(4)));
    } else if (valid(s) && valid(c)) {
        TCOPY(s, c);
        for (int32_t i = 1; i <= mop_rows(); ++i) MOP(i, c) = MOP(i, s) + R(3);
        g_time_shift = 0.0f;
        draw_whole(c);
    }
}

void tcend(std::string_view, int32_t) {
    if (R(1) == R(2)) return;
    const float lo = std::min(R(1), R(2)), hi = std::max(R(1), R(2));
    int32_t n = mop_rows();
    int32_t above_lo = 0;
    for (int32_t i = n; i >= 1; --i)
        if (t(i) > lo) above_lo = i;
    // No row after the lower time: there is nothing to keep, and the matrix stays as it was.
    if (above_lo == 0) return;
    for (int32_t i = 1; i <= n; ++i)
        if (t(i) > hi) {
            n = i;
            break;
        }
    const int32_t k = above_lo - 1;
    n -= k;
    for (int32_t c = 1; c <= kMopColumns; ++c) std::copy_n(mop_column(c) + k, n, mop_column(c));
    NTC = n;
}

// The expression of item k, already rewritten to address row I of each column, run for the
// rows first..last with I the row number; its errors are the interpreter's.
void rows_expression(int32_t k, int32_t first, int32_t last) {
    char text[cmdline::kItemLength];
    std::memcpy(text, item_text(k).data(), sizeof text);
    int32_t code[cmdline::kCodeCapacity], length = 0, status = 0;
    cmdline::TRAN(text, cmdline::kItemLength, 0, code, cmdline::kCodeCapacity, length, status);
    if (status < 0) return;
    for (int32_t row = first; row <= last; ++row) {
        rtd::I = row;
        float result = 0.0f;
        TINQ(code, length, TFUW, result, cmdline::kListingUnit);
    }
}

// An empty item gives no expression to run.
bool expression_item(int32_t k) {
    if (!cmdline::trim_right(item_text(k)).empty()) return true;
    core::item_names_nothing(k, "expression", "nothing is computed");
    return false;
}

void tcfun(std::string_view, int32_t) {
    if (expression_item(1) && NTC > 0) rows_expression(1, 1, mop_rows());
}

// A first row below 1 starts at row 1.
void tcfr(std::string_view, int32_t) {
    const int32_t last = std::min(mop_rows(), I(2));
    if (expression_item(3) && last >= I(1)) rows_expression(3, std::max(1, I(1)), last);
}

void tcset(std::string_view, int32_t) {
    const int32_t c = I(1), kind = I(2);
    if (!valid(c)) return;
    QTC(c) = kind;
    if (kind >= 10 && kind <= 19) COLKNAM.set(item_text(3).substr(0, 8), kind + 1);
}

void tcinp(std::string_view, int32_t) {
    const int32_t c = I(1), r = I(2);
    if (r > 0 && r <= mop_rows() && valid(c)) MOP(r, c) = R(3);
}

// Mode 4 filters column 2 into column 3 with the level of item 4; the other modes take the
// result column, the suppression, the assumed tanks and their weight from items 4 to 7.
void tcfft(std::string_view, int32_t) {
    if (I(1) == 4)
        tcfft_command(4, I(2), I(3), 0, R(4), 0, 0.0f);
    else
        tcfft_command(I(1), I(2), I(3), I(4), R(5), I(6), R(7));
}

} // namespace

float& curve_time_shift() { return g_time_shift; }

void install_time_curve_bodies() {
    set_body(Body::COPYTO, copyto);
    set_body(Body::TCSUB, tcsub);
    set_body(Body::MOMENT, moment);
    set_body(Body::FMOM, fmom);
    set_body(Body::NORM, norm);
    set_body(Body::TMAX, tmax);
    set_body(Body::TCNT, tcnt);
    set_body(Body::TCDT, tcdt);
    set_body(Body::TCINT, tcint);
    set_body(Body::IDMSER, idmser);
    set_body(Body::PASERI, paseri);
    set_body(Body::SMOOTH, smooth);
    set_body(Body::TCJOIN, tcjoin);
    set_body(Body::TAIL, tail);
    set_body(Body::TCBGR, tcbgr);
    set_body(Body::TRCOR, trcor);
    set_body(Body::TCRND, tcrnd);
    set_body(Body::TCDEC, tcdec);
    set_body(Body::TCLIP, tclip);
    set_body(Body::TCZERI, tczeri);
    set_body(Body::TCYSHF, shift);
    set_body(Body::TCEND, tcend);
    set_body(Body::TCFUN, tcfun);
    set_body(Body::TCFR, tcfr);
    set_body(Body::TCSET, tcset);
    set_body(Body::TCINP, tcinp);
    set_body(Body::TCFFT, tcfft);
}

} // namespace korvid::executor
