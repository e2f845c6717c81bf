// Optimiser and compartment-model commands: the four fits of the parameter table, the model
// prediction for a range of one parameter, the optimisation model file run by MOR, and the
// compartment model read by RMODEL. Only RMODEL records its line.
#include "cmdline/command_files.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "graphics/scheme.hpp"
#include "graphics/setups.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands.hpp"
#include "menus/list_commands_support.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"
#include "rtd/optimisers.hpp"
#include "shell/messages.hpp"

#include <algorithm>
#include <array>
#include <chrono>

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;
using core::words::LambdaDown;
using core::words::LambdaUp;
using core::words::ScaleSwitch;

namespace {

constexpr int32_t kOptimisationFileUnit = 7;

enum class Method { Marquardt, Simplex, Soma, Random };

struct Memory {
    int32_t status = 0;
    int32_t selected = 0, iterations = 0;
};
std::array<Memory, 4> g_memory{};
int32_t g_gmod_status = 0, g_rmodel_status = 0;
// The current values of the selected entries, in selection order (OptimiserRequest).
std::array<float, rtd::kMaxParameters> g_values{};

// The entries marked for regression, in table order, into VarIndex; one console line each.
int32_t select_entries() {
    auto& list = handler_state().VarIndex;
    int32_t n = 0;
    const int32_t entries = std::clamp(rtd::NP(), 0, rtd::kMaxParameters);
    for (int32_t i = 1; i <= entries; ++i) {
        if (rtd::REGR(i) < 1) continue;
        float& value = g_values[size_t(n)];
        value = 0.0f;
        int32_t ivalue = 0, type = 0;
        rtd::GETPAR(i, value, ivalue, type);
        list[size_t(n)] = i;
        ++n;
        fio::write_fmt(kConsoleUnit, "(I3,2X,A,E10.3)", n, ParamName.view(i), value);
    }
    return n;
}

// A fit runs its model hundreds of times, and a model that makes a tank series draws the tank
// scheme in the status window at every run: drawing it was most of a fit's cost, while the
// display shows a window at most every kShownEveryMs. While a fit runs, a scheme is drawn when
// the last one drawn is at least that old (never on a display nobody sees, the offscreen one
// of batch runs), otherwise only its arguments are kept. From the run of the point the fit ends
// with on, every scheme is drawn, so the window ends as every run had drawn its scheme; a kept
// one that no later run replaced is drawn when the fit ends. The first is always drawn: a scheme
// left out then only leaves the graphics set-up the drawing ends with (the model window's).
// Another drawing than the program's own is left alone.
class SchemeWhileFitting {
  public:
    SchemeWhileFitting() : draw_(rtd::scheme_plot()), watched_(winshell::display_seen()) {
        s_current = this;
        rtd::set_scheme_plot(&scheme);
        rtd::set_final_run(&final_run);
        rtd::set_progress_message(&progress);
    }
    ~SchemeWhileFitting() {
        rtd::set_final_run(nullptr);
        rtd::set_progress_message(nullptr);
        rtd::set_scheme_plot(draw_);
        s_current = nullptr;
        if (kept_ && draw_) draw_(args_.idenum, args_.k1, args_.k2, args_.n1, args_.n2, args_.x3);
    }
    SchemeWhileFitting(const SchemeWhileFitting&) = delete;
    SchemeWhileFitting& operator=(const SchemeWhileFitting&) = delete;

  private:
    static constexpr auto kShownEveryMs = std::chrono::milliseconds(30);
    using Clock = std::chrono::steady_clock;
    struct Args {
        int32_t idenum, k1, k2, n1, n2;
        float x3;
    };

    static void final_run() { s_current->final_ = true; }

    // A progress line is shown as a scheme is: the next message clears it, before the fit ends.
    static void progress(int code, std::string_view text) {
        SchemeWhileFitting& f = *s_current;
        const Clock::time_point now = Clock::now();
        if (f.watched_ && now - f.said_ >= kShownEveryMs) {
            core::message(code, text);
            f.said_ = Clock::now();
        } else {
            shell::HELPC_UNSEEN(code, text);
        }
    }

    static void scheme(int32_t idenum, int32_t k1, int32_t k2, int32_t n1, int32_t n2, float x3) {
        SchemeWhileFitting& f = *s_current;
        if (!f.draw_) return;
        const Clock::time_point now = Clock::now();
        if (f.draw_ != &graphics::PLOTMOD || !f.drawn_ || f.final_ ||
            (f.watched_ && now - f.last_ >= kShownEveryMs)) {
            f.draw_(idenum, k1, k2, n1, n2, x3);
            f.drawn_ = true;
            f.kept_ = false;
            f.last_ = Clock::now();
            return;
        }
        f.args_ = {idenum, k1, k2, n1, n2, x3};
        f.kept_ = true;
        graphics::GMFSW(1);
    }

    static inline SchemeWhileFitting* s_current = nullptr;
    rtd::SchemePlot draw_;
    bool watched_ = false, drawn_ = false, kept_ = false, final_ = false;
    Clock::time_point last_{}, said_{};
    Args args_{};
};

void run_fit(Method method, std::string_view key) {
    Memory& m = g_memory[size_t(method)];
    if (prompt(1, key, m.status) != 0) return;
    handler_state().HKEY = ItemInt(1);
    int32_t nstep = 0, specimens = 0;
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    switch (method) {
    case Method::Marquardt:
        ScaleSwitch = ItemInt(3);
        LambdaUp = ItemReal(4);
        LambdaDown = ItemReal(5);
        break;
    case Method::Simplex:
        nstep = ItemInt(3);
        s1 = ItemReal(4), s2 = ItemReal(5), s3 = ItemReal(6);
        break;
    case Method::Soma:
        specimens = ItemInt(3);
        s1 = ItemReal(4), s2 = ItemReal(5), s3 = ItemReal(6), s4 = ItemReal(7);
        break;
    case Method::Random:
        break;
    }
    list_services().parameter_dialog(m.status);
    m.iterations = ItemInt(2);
    m.selected = select_entries();
    if (m.status != 0) return;
    const int32_t kind = handler_state().HKEY;
    const std::span<const int32_t> entries(handler_state().VarIndex.data(), size_t(m.selected));
    ListServices& s = list_services();
    const SchemeWhileFitting scheme;
    switch (method) {
    case Method::Marquardt:
        s.OPTIMA(kind, entries, m.iterations, rtd::SCOMP());
        break;
    case Method::Simplex:
        s.NELDER(kind, entries, m.iterations, nstep, s1, s2, s3, rtd::SCOMP());
        break;
    case Method::Soma:
        s.SOMA(kind, entries, m.iterations, rtd::SCOMP(), specimens, s1, s2, s3, s4);
        break;
    case Method::Random:
        s.RANDM(kind, entries, m.iterations, rtd::SCOMP());
        break;
    }
    rtd::PALIST(kListingUnit);
}

} // namespace

void ROPTIMA(bool&) { run_fit(Method::Marquardt, "OPTIMA"); }
void RNELDER(bool&) { run_fit(Method::Simplex, "NELDER"); }
void RSOMA(bool&) { run_fit(Method::Soma, "SOMA"); }
void RANDOP(bool&) { run_fit(Method::Random, "RANDOM"); }

void RGMOD(bool&) {
    prompt(1, "GMOD", g_gmod_status);
    const int32_t kind = ItemInt(1), entry = ItemInt(2), changes = ItemInt(5);
    const int32_t column = ItemInt(6), colour = ItemInt(7);
    const float pmin = ItemReal(3), pmax = ItemReal(4);
    if (column >= 2 && column <= 10 && entry >= 1 && entry <= rtd::NP() && g_gmod_status == 0)
        list_services().model_prediction(kind, entry, pmin, pmax, changes, column, colour);
    else
        fio::write_line(kConsoleUnit, " GMOD-incorrect parameter");
}

void RMOR(bool&) {
    fio::write_line(kConsoleUnit, " Running session file opened on unit 7");
    cmdline::COMFIL(kOptimisationFileUnit, kListingUnit, true);
}

void RRMODEL(bool&) {
    if (ItemCount() <= 0) {
        g_rmodel_status = -1;
        list_services().model_dialog(g_rmodel_status);
        if (g_rmodel_status != 0) return;
    }
    cmdline::WRITEL("RMODEL");
    MenuMode = 2;
}

void reset_optimiser_commands() {
    g_memory = {};
    g_gmod_status = g_rmodel_status = 0;
    g_values = {};
}

} // namespace korvid::menus
