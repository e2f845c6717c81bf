// OPTION, ACCURA, SOLVE, BOX, VALUE, TRUSS, TSTEP and TCLEAR: the analysis switches, the solver
// and boxing runs, one variable typed at the console, the time axis of the observation matrix
// and the random search of a plane truss.
#include "executor/checked_items.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "core/builtin_functions.hpp"
#include "core/command_faults.hpp"
#include "core/dof_kinds.hpp"
#include "core/element_access.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "core/tokeniser.hpp"
#include "felib/model_check.hpp"
#include "platform/fio/units.hpp"
#include "rtd/mop.hpp"
#include "rtd/numerics/numerics.hpp"
#include "structural/truss_energy.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::kConsoleUnit;
using cmdline::kListingUnit;
using core::words::BL;
using core::words::BOXRATIO;
using core::words::BUOY;
using core::words::GX;
using core::words::GY;
using core::words::GZ;
using core::words::HEPI;
using core::words::LAMBDA;
using core::words::NDELAYW;
using core::words::OHMI;
using core::words::PHASEIT;
using core::words::PIVOT;
using core::words::RESTOL;
using core::words::RT;
using core::words::RUPW;
using core::words::TAUD;
using core::words::THETA;
using core::words::UPW;
using core::words::VOLFLOW;

namespace {

int32_t I(int32_t k) { return item_whole(k); }
float R(int32_t k) { return item_value(k); }

void option(std::string_view, int32_t) {
    GX = R(1);
    GY = R(2);
    GZ = R(3);
    OHMI = I(4);
    if (R(5) > 0.0f) { // upwinding off keeps the factor for the next time it is on
        UPW = 1;
        RUPW = R(5);
    } else {
        UPW = 0;
    }
    RT = I(6);
    HEPI = I(7);
    NDELAYW = I(8);
    PIVOT = R(9);
    RELFAKT = R(10);
    LAMBDA = R(11);
    THETA = R(12);
    TAUD = R(13);
    BL = R(14);
    BUOY = I(15);
    PHASE = I(16);
    VOLFLOW = I(17);
    RESTOL(1) = R(18); // temperature
    RESTOL(5) = R(19); // velocities
    for (int32_t p = 1; p <= 7; ++p) PHASEIT(p) = I(19 + p);
    int32_t error = 0, picture = 0;
    felib::CHECK(error, kListingUnit, kConsoleUnit, picture);
    MenuMode = 1;
}

void accura(std::string_view, int32_t) {
    for (int32_t i = 1; i <= 10; ++i) RESTOL(i) = R(i);
}

// The lines written to a unit, kept to be written on elsewhere (a sink may not write to
// another unit itself).
class KeptLines final : public fio::TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        line_ += text;
        if (end_line) lines_.push_back(std::move(line_)), line_.clear();
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::string line_;
    std::vector<std::string> lines_;
};

// Items 1-4 (start time, steps, time step, append mode) reach the solver inside the model file.
void solve(std::string_view, int32_t) {
    // The iteration counts are the model's only once the check lets the solve run.
    int32_t counts_before[7];
    for (int32_t i = 5; i <= 11; ++i) counts_before[i - 5] = PHASEIT(i - 4);
    for (int32_t i = 5; i <= 11; ++i) PHASEIT(i - 4) = I(i);
    int32_t error = 0, picture = 0;
    // The check's errors go to the console, and to the listing beside its report, where a
    // batch's user reads why the solve did not run. They are caught on a unit of their own: no
    // file is ever opened on a unit below 0, and -1 ('*') is kvd's default window, which must
    // stay bound to it after the check.
    constexpr int32_t kCheckErrors = -2;
    static_assert(kCheckErrors != fio::kConsole);
    const auto errors = std::make_shared<KeptLines>();
    fio::bind(kCheckErrors, errors);
    felib::CHECK(error, kListingUnit, kCheckErrors, picture);
    fio::bind(kCheckErrors, nullptr);
    // What the check found stands as it wrote it beside its report; standard error has the
    // line of the file. The refusal below says that line everywhere.
    for (const std::string& line : errors->lines()) core::report_run_failure(line);
    request_plot("OBR", picture);
    const std::string keyword(cmdline::trim_right(Keyword.view()));
    if (error != 0) {
        for (int32_t i = 5; i <= 11; ++i) PHASEIT(i - 4) = counts_before[i - 5];
        // The list-directed form of the refusal: one blank before it. No program started.
        core::report_fault(" Unable execute KALVEN due to error identified by CHECK routine");
        cmdline::count_refused_run();
        core::set_solve_failure("the model check refused the last " + keyword);
        return;
    }
    // A solver stopped by a key still writes back the answer of the last step it completed,
    // with the time it reached: DOF() reads that model, which is the answer at that time. Only
    // a run that brought nothing back (its own error, a failed start or exchange) leaves the
    // values of the model before it, which are not this model's answer.
    const int32_t failed = cmdline::failed_runs();
    cmdline::KALVEN();
    core::set_solve_failure(cmdline::failed_runs() > failed ? "the last " + keyword + " failed"
                                                            : std::string());
    MenuMode = 1;
}

void box(std::string_view, int32_t) {
    BOXRATIO = R(1);
    (void)fio::write_fmt(kConsoleUnit, "(' BOX-RATIO=',F6.3)", BOXRATIO());
    const int32_t failed = cmdline::failed_runs();
    cmdline::BRAXEL();
    // A boxing interrupted by a key brings back a grid whose box file holds only the elements
    // entered before it. One that failed brought nothing back: the grid and the box file of the
    // run before still serve.
    if (cmdline::failed_runs() == failed)
        core::set_box_failure(ENDC != 0 ? "the last BOX was interrupted" : "");
    MenuMode = 1;
    (void)fio::write_fmt(kListingUnit, "(' BOXING RATIO',F6.3)", BOXRATIO());
    static const char* const kAxes[] = {"(' X:',I5,2E11.3)", "(' Y:',I5,2E11.3)",
                                        "(' Z:',I5,2E11.3)"};
    for (int32_t a = 0; a < 3; ++a) {
        const int32_t w = BOXGRID.first + 4 * a; // origin, end, box size, count
        (void)fio::write_fmt(kListingUnit, kAxes[a], geti(w + 3), getr(w), getr(w + 2));
    }
}

void value(std::string_view, int32_t) {
    const std::string name(cmdline::trim_right(item_text(1)));
    (void)fio::write_text(kConsoleUnit, " Specify value " + name + "=      ");
    // The word of item 1 itself, whatever items follow it on the line.
    char text[cmdline::kItemLength];
    std::memcpy(text, item_text(1).data(), sizeof text);
    int32_t code[cmdline::kCodeCapacity], length = 0, status = 0, word = 0, kind = 0;
    cmdline::TRAN(text, cmdline::kItemLength, 0, code, cmdline::kCodeCapacity, length, status);
    cmdline::LOVARI(code, length, word, kind);
    // A number is translated into a word of its own, which is no variable to set.
    const bool named = !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]));
    if (!named || kind <= 0 || word <= 0 || word > kAreaWords) {
        (void)fio::write_line(kConsoleUnit, "");
        core::item_names_nothing(1, "variable", "nothing is asked");
        return;
    }
    std::string line;
    // The console's reader shows what is typed and ends the line.
    if (!fio::read_line(kConsoleUnit, line).ok()) (void)fio::write_line(kConsoleUnit, "");
    line = line.substr(0, 20);
    int32_t st = 0;
    if (kind == 1) {
        float r = 0.0f;
        TAKERD(line, static_cast<int32_t>(line.size()), 0, r, st);
        if (st <= 0)
            (void)fio::write_line(kConsoleUnit, " Incorrect real number (check keyboard setting)");
        else
            setr(word, r);
        if (st > 0) cmdline::journal_value(name, word, kind);
    } else {
        int32_t v = 0;
        TAKISD(line, static_cast<int32_t>(line.size()), 0, v, st);
        if (st <= 0)
            (void)fio::write_line(kConsoleUnit,
                                  " Incorrect integer number (check keyboard setting)");
        else
            seti(word, v);
        if (st > 0) cmdline::journal_value(name, word, kind);
    }
}

// Value set 2 into set 3 for every active kind. COPY works on the kinds listed for the current
// phase, which in kvd is no phase at all; the active kinds are listed for the copy.
void copy_active_sets(int32_t from, int32_t to) {
    int32_t saved[1 + kMaxActiveDof];
    saved[0] = NJPHASE;
    for (int32_t s = 1; s <= kMaxActiveDof; ++s) saved[s] = JPHASE(s);
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    NJPHASE = nj;
    for (int32_t s = 1; s <= nj; ++s) JPHASE(s) = JPU(s);
    COPY(from, to);
    NJPHASE = saved[0];
    for (int32_t s = 1; s <= kMaxActiveDof; ++s) JPHASE(s) = saved[s];
}

int32_t g_truss_seed = 0; // the random generator's seed, kept between TRUSS commands

void truss(std::string_view, int32_t) {
    const int32_t trials = I(1);
    const float step = R(2);
    const int32_t nodes = std::clamp<int32_t>(ND, 0, kMaxNodes);
    float emin = 1.0e20f;
    for (int32_t t = 1; t <= trials; ++t) {
        for (int32_t n = 1; n <= nodes; ++n) {
            for (int32_t kind : {kUX, kUY}) {
                if (LPU(kind) < 0) continue;
                const int32_t j = LPU(kind) + n;
                if (j > kValueSetWords || IPU(j) < 0) continue;
                V2(j) = V3(j) + step * (rtd::RND(g_truss_seed) - 0.5f);
            }
        }
        float energy = 0.0f;
        structural::TRUSEN(energy);
        if (energy <= emin) {
            emin = energy;
            copy_active_sets(2, 3);
            (void)fio::write_list(kListingUnit, " Trial:", t, " Energy=", energy);
            (void)fio::write_fmt(kListingUnit, "(' Trial:',I7,' Energy=',E10.3)", t, energy);
        }
    }
    request_plot("DEFPLOT", kUX, kUY);
}

void tstep(std::string_view, int32_t) {
    DT = R(2);
    STEP = I(1);
    NTC = std::clamp<int32_t>(STEP, 0, kMaxObsRows);
    rtd::IROW1 = 1;
    rtd::IROW2 = NTC;
    for (int32_t i = 1; i <= NTC; ++i) MOP(i, 1) = float(i - 1) * DT;
    QTC(1) = 1;
}

// Columns outside the matrix are passed over.
void tclear(std::string_view, int32_t) {
    const int32_t rows = rtd::mop_rows();
    for (int32_t c = std::max(1, I(1)); c <= std::min(I(2), rtd::kMopColumns); ++c)
        std::fill_n(rtd::mop_column(c), rows, 0.0f);
}

} // namespace

void install_run_bodies() {
    set_body(Body::OPTION, option);
    set_body(Body::ACCURA, accura);
    set_body(Body::SOLVE, solve);
    set_body(Body::BOX, box);
    set_body(Body::VALUE, value);
    set_body(Body::TRUSS, truss);
    set_body(Body::TSTEP, tstep);
    set_body(Body::TCLEAR, tclear);
}

} // namespace korvid::executor
