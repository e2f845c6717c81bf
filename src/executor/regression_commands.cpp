// LINREG, NELREG, LAGREG, TCREG and NLR2: columns of the observation matrix written to the
// exchange file of a regression program, the program run, and its report plotted into the
// prediction column.
#include "core/unit_numbers.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"
#include "executor/checked_items.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "rtd/mop.hpp"
#include "rtd/refusals.hpp"

#include <initializer_list>
#include <utility>

namespace korvid::executor {

using namespace korvid::core;

namespace {

using core::units::kDataFile;

int32_t I(int32_t k) { return item_whole(k); }

// Every column named must be one of the matrix's: items (item number, column) in order; the
// first that names none refuses the line, before any file is written or program started.
bool columns_ok(std::initializer_list<std::pair<int32_t, int32_t>> columns) {
    for (const auto& [k, c] : columns)
        if (!rtd::valid_column(c)) {
            message(kMsgNote, "Wrong column specification");
            return rtd::column_item(k, c);
        }
    return true;
}

// The exchange file: the model code and the row count, then per row its number and the values
// of the columns (a weight function may replace the last). It is written whole: a file that
// cannot be written keeps what it held, and the program is not started on it (said, and counted
// for the batch's status). False then.
template <class Weight>
bool write_exchange(const char* file, std::string_view program, int32_t model,
                    std::initializer_list<int32_t> columns, Weight weight) {
    const int32_t rows = rtd::mop_rows();
    // The exchange file is this run's from before it is written (another run in the folder
    // would write its own in between).
    if (const std::string refused = process::hold_folder(); !refused.empty()) {
        report_fault(refused + "; " + std::string(program) + " is not started.");
        return false;
    }
    (void)fio::close_unit(kDataFile);
    fio::IoStatus st = fio::open_text(kDataFile, file, fio::Status::Rewrite);
    if (st.ok()) {
        (void)fio::write_fmt(kDataFile, "(6I10)", model, rows);
        for (int32_t i = 1; i <= rows; ++i) {
            float v[5];
            int32_t n = 0;
            for (int32_t c : columns) v[n++] = MOP(i, c);
            v[n++] = weight(i);
            (void)fio::write_fmt(kDataFile, "(I6,5E11.3)", i, std::span<const float>(v, size_t(n)));
        }
        st = fio::close_unit(kDataFile);
    }
    if (st.ok()) return true;
    report_fault(" ERROR: " + st.message + "; " + std::string(program) + " is not started.");
    return false;
}

// False when the program could not start, failed, or did not write its report (reported and
// counted by the launcher): the report there is not this run's, and nothing of it may reach the
// columns.
bool run_program(std::string_view program, std::string_view report) {
    const int code = cmdline::start_installed(program, {report});
    if (code == cmdline::kNotStarted) (void)process::console_pause();
    return code == 0;
}

void regression(std::string_view, int32_t) {
    if (NTC <= 1) {
        message(kMsgInfo, "Read observation matrix ROM, READ");
        (void)rtd::matrix_rows(2);
        return;
    }
    const std::string_view keyword = Keyword.view();
    if (keyword == "NLR2  ") {
        const int32_t x1 = I(2), x2 = I(3), y = I(4), p = I(5), s = I(6);
        if (!columns_ok({{2, x1}, {3, x2}, {4, y}, {5, p}, {6, s}})) return;
        if (write_exchange("ZOBRIN2.DAT", "ZOBRIN2.EXE", I(1), {x1, x2, y},
                           [s](int32_t i) { return MOP(i, s); }) &&
            run_program("ZOBRIN2.EXE", "ZOBRIN2.OUT"))
            request_plot("GREGR2", p);
        return;
    }
    const bool tcreg = keyword == "TCREG ";
    const int32_t model = tcreg ? I(3) : I(1);
    const int32_t x = tcreg ? 1 : I(2), y = tcreg ? I(1) : I(3), p = tcreg ? I(2) : I(4);
    const int32_t s = tcreg ? 10 : I(5);
    if (!(tcreg ? columns_ok({{1, y}, {2, p}}) : columns_ok({{2, x}, {3, y}, {4, p}, {5, s}})))
        return;
    const std::string_view program = keyword == "LINREG"   ? "SOLVIK.EXE"
                                     : keyword == "LAGREG" ? "MIRTEX.EXE"
                                                           : "ZOBRIN.EXE";
    const int32_t first = I(4), last = I(5);
    const bool written = tcreg ? write_exchange("ZOBRIN.DAT", program, model, {x, y},
                                                [first, last](int32_t i) {
                                                    return i >= first && i <= last ? 1.0f : 0.0f;
                                                })
                               : write_exchange("ZOBRIN.DAT", program, model, {x, y},
                                                [s](int32_t i) { return MOP(i, s); });
    if (written && run_program(program, "ZOBRIN.OUT")) request_plot("GREGR", p);
}

} // namespace

void install_regression_bodies() { set_body(Body::LINREG, regression); }

} // namespace korvid::executor
