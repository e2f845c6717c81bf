// The compartment-model runner: initialisation and right-hand sides through the translated INI
// and MOD code, Euler, Runge-Kutta and adaptive Runge-Kutta steps over the rows of the
// observation matrix, and the dispatch by command keyword.
#include "core/builtin_functions.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/procedure_interp.hpp"
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/run_guard.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace korvid::rtd {

namespace {

using core::units::kConsole;
using core::units::kListing;
constexpr float kHuge = 1.0e10f;

int32_t NERR = 0; // state values reset during the current run
// NERR beyond every bound the runner stops at: the run ends at its next look.
constexpr int32_t kRunRefused = 1000;
// The equations the model declares, as the run started: code that writes past its arrays may
// overwrite the count itself, which the refusal then puts back.
int32_t g_declared = 0;

// A run whose code reaches past the arrays its model declares (a loop beyond its NEQ
// equations) or leaves it more equations than the tables hold would go on with every row
// failing again: it stops at once, said once, with the declared count.
void refuse_run(std::string_view why) {
    if (NERR >= kRunRefused) return;
    NERR = kRunRefused;
    NEQ = g_declared;
    const std::string line = fio::fmt("(' ERROR: the model ',A,' at time',E10.3,'; it declares "
                                      "NEQ=',I4,': the run stops.')",
                                      why, core::TIME(), g_declared);
    (void)fio::write_line(kConsole, line);
    core::report_fault(line);
}

// Runs count code words of the code area from word first (1-based) through the interpreter.
void run_code(int32_t first, int32_t count) {
    static int32_t code[kCodeAreaWords];
    if (NERR >= kRunRefused) return;
    first = std::clamp(first, 1, kCodeAreaWords + 1);
    count = std::clamp(count, 0, kCodeAreaWords - first + 1);
    // A copy, so that nothing the code assigns can change the code while it runs.
    for (int32_t k = 0; k < count; ++k) code[k] = CodeArea(first + k);
    float result = 0.0f;
    const int32_t declared = NEQ();
    core::TINQ(code, count, core::TFUW, result, kListing);
    // A stop signal (that ended a loop of the code, or came between two calls) ends the run as
    // a refusal does: at its next look, whatever rows are left.
    if (const int sig = process::stop_signal(); sig != 0)
        refuse_run("was stopped by " + process::signal_name(sig));
    else if (const int32_t status = core::EvalStatus[1]; status != 0 && (-status) % 10000 == -core::kErrIndex)
        refuse_run("code reached past its arrays (TINE: Index out of range)");
    else if (NEQ() != declared && (NEQ() > kMaxEquations || NEQ() < 0))
        refuse_run(fio::fmt("(' code set NEQ to',I11,', beyond the',I4,' equations there is "
                            "room for')",
                            int32_t(NEQ()), kMaxEquations));
}

// Column c at time t into value (unchanged past the last row), by the element library's CVAL.
void column_value(int32_t c, float t, float& value) {
    if (auto cval = core::model_services().CVAL) cval(c, t, value, 1);
}

int32_t equations() { return std::clamp(NEQ(), 0, kMaxEquations); }
int32_t inputs() { return std::clamp(NINP(), 0, kMaxPorts); }
int32_t outputs() { return std::clamp(NOUT(), 0, kMaxPorts); }

// What the data model has no room for, or a method without bound, refuses the run before
// anything is changed.
bool fits_tables() {
    if (!method_usable(METH())) return false;
    if (NEQ() > kMaxEquations) {
        (void)fio::write_line(kConsole, "Too many equations");
        return false;
    }
    bool ok = NINP() <= kMaxPorts && NOUT() <= kMaxPorts && core::STEP() <= kMopRows &&
              NP() <= kMaxParameters;
    for (int32_t i = 1; ok && i <= inputs(); ++i) ok = valid_column(VINP(i));
    for (int32_t j = 1; ok && j <= outputs(); ++j) ok = valid_column(VOUT(j));
    if (!ok)
        core::message(core::kMsgError,
                      "Model too large: NEQ<=200, INP,OUT<=5, columns 1..10, STEP<=8192, NPAR<=20");
    return ok;
}

// Clamps every bound parameter into its bounds; false (after the listing line) at the first
// entry that is bound to no word.
bool clamp_parameters() {
    for (int32_t p = 1; p <= NP(); ++p) {
        const int32_t w = PLOC(p);
        if (!core::valid_word(w)) {
            (void)fio::write_fmt(kListing, "(' Error in parameter ',I2,' definition')", p);
            return false;
        }
        const float v = bound_value(w, PTYPE(p));
        if (!(v < PMIN(p) || v > PMAX(p))) continue;
        const float c = std::min(std::max(v, PMIN(p)), PMAX(p));
        if (PTYPE(p) == 1)
            core::setr(w, c);
        else
            core::seti(w, truncate_int(c + 0.5f));
    }
    return true;
}

// The adaptive step doubling over one row of length H from T; false when the run must end.
bool adaptive_row(float& T, float H, float& HS, float HMIN, float EPS, int32_t KIND) {
    static float y0[kMaxEquations], d0[kMaxEquations], yb[kMaxEquations], e[kMaxEquations],
        scale[kMaxEquations];
    const int32_t n = equations();
    const float TEND = T + H;
    for (;;) {
        const float HPREV = HS;
        HS = std::min(HS, TEND - T);
        // A row without length (or a step that vanished) has nothing left to integrate.
        if (!(HS > 0.0f)) return true;
        for (int32_t i = 1; i <= n; ++i) {
            scale[i - 1] = std::fabs(CM(i)) + std::fabs(HS * DCM(i)) + 1.0e-7f;
            y0[i - 1] = CM(i);
            d0[i - 1] = DCM(i);
        }
        const float T0 = T;
        bool first = true;
        float ERR = 0.0f;
        for (;;) {
            RUNGE(T, HS, KIND);
            if (NERR > 4) return false;
            for (int32_t i = 1; i <= n; ++i) {
                yb[i - 1] = CM(i);
                CM(i) = y0[i - 1];
                DCM(i) = d0[i - 1];
            }
            T = T0;
            RUNGE(T, HS / 2.0f, KIND);
            RPNMOD(T, KIND);
            RUNGE(T, HS / 2.0f, KIND);
            ERR = 0.0f;
            for (int32_t i = 1; i <= n; ++i) {
                e[i - 1] = CM(i) - yb[i - 1];
                ERR = std::max(ERR, std::fabs(e[i - 1]) / scale[i - 1]);
            }
            ERR = ERR / EPS;
            if (!(ERR > 1.0f && HS > HMIN)) break;
            HS = 0.9f * HS * std::pow(ERR, -0.25f);
            for (int32_t i = 1; i <= n; ++i) {
                CM(i) = y0[i - 1];
                DCM(i) = d0[i - 1];
            }
            T = T0;
            first = false;
        }
        if (first && HPREV > HS)
            HS = HPREV; // the step cut to reach the row's end
        else if (ERR > 6.0e-4f)
            HS = 0.9f * HS * std::pow(ERR, -0.2f);
        else
            HS = 4.0f * HS;
        for (int32_t i = 1; i <= n; ++i) CM(i) = CM(i) + e[i - 1] / 15.0f;
        if (!(T < TEND - HMIN)) return true;
        RPNMOD(T, KIND);
    }
}

} // namespace

bool method_usable(int32_t meth) {
    if (meth >= kFinestAccuracy && meth <= kMaxSubsteps) return true;
    const std::string why =
        fio::fmt("(' ERROR: METH=',I11,' is no method: 0 Euler, 1 to',I5,' substeps per row, ',"
                 "I3,' to -1 accuracy 10**METH')",
                 meth, kMaxSubsteps, kFinestAccuracy);
    core::message(core::kMsgError, "Integration method out of range: the model is not run");
    for (int32_t unit : {kConsole, kListing}) {
        (void)fio::write_line(unit, why);
        (void)fio::write_line(unit, " The model is not run.");
    }
    return false;
}

void RPNINI() {
    // Each start of the model is a run of its own: a refusal of the last one is behind it.
    if (NERR >= kRunRefused) NERR = 0;
    g_declared = NEQ();
    core::TIME = 0.0f;
    for (int32_t i = 1; i <= inputs(); ++i) column_value(VINP(i), 0.0f, XV(i));
    for (int32_t j = 1; j <= outputs(); ++j) column_value(VOUT(j), 0.0f, YV(j));
    for (int32_t i = 1; i <= equations(); ++i) {
        CM(i) = 0.0f;
        DCM(i) = 0.0f;
    }
    run_code(1, INIPROGLEN());
}

void RPNMOD(float T, int32_t FLAG) {
    core::TIME = T;
    for (int32_t i = 1; i <= inputs(); ++i) {
        if (FLAG != 0)
            column_value(VINP(i), T, XV(i));
        else
            XV(i) = 0.0f;
    }
    for (int32_t j = 1; j <= outputs(); ++j) column_value(VOUT(j), T, YV(j));
    run_code(std::max(INIPROGLEN(), 0) + 1, MODLEN());
}

void RUNGE(float& T, float H, int32_t FLAG) {
    const int32_t n = NEQ();
    if (n > kMaxEquations) {
        // Every later step would find the same: the run ends here.
        if (NERR < kRunRefused) (void)fio::write_line(kConsole, "Too many equations");
        NERR = kRunRefused;
        return;
    }
    const bool euler = METH() == 0;
    if (euler) {
        T = T + H;
        for (int32_t i = 1; i <= n; ++i) CM(i) = CM(i) + H * DCM(i);
    } else {
        static float y0[kMaxEquations], k[kMaxEquations];
        static const float c[4] = {0.5f, 0.5f, 1.0f, 1.0f};
        static const float w[4] = {1.0f / 6.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 6.0f};
        const float T0 = T;
        for (int32_t i = 1; i <= n; ++i) {
            if (std::fabs(DCM(i)) > kHuge) DCM(i) = 0.0f;
            k[i - 1] = w[0] * DCM(i);
            y0[i - 1] = CM(i);
            CM(i) = y0[i - 1] + c[0] * H * DCM(i);
        }
        T = T0 + c[0] * H;
        for (int32_t m = 2; m <= 4; ++m) {
            RPNMOD(T, FLAG);
            for (int32_t i = 1; i <= n; ++i) {
                k[i - 1] = k[i - 1] + w[m - 1] * DCM(i);
                CM(i) = y0[i - 1] + c[m - 1] * H * DCM(i);
            }
            T = T0 + c[m - 1] * H;
        }
        for (int32_t i = 1; i <= n; ++i) CM(i) = y0[i - 1] + H * k[i - 1];
        T = T0 + H;
    }
    for (int32_t i = 1; i <= n; ++i) {
        if (!(std::fabs(CM(i)) > kHuge)) continue;
        (void)fio::write_fmt(
            kListing, euler ? "(' Error in Euler, time=',E9.2)" : "(' Error in Runge, time=',E9.2)",
            T);
        (void)fio::write_list(kConsole, NERR,
                              euler ? "EULER calculated concentrations >1E10"
                                    : "RUNGE calculated concentrations >1E10");
        CM(i) = 1.0f;
        ++NERR;
    }
}

void SAVEOUT(int32_t IROW, float T) {
    if (IROW < 1 || IROW > kMopRows) return;
    for (int32_t j = 1; j <= outputs(); ++j) {
        if (!valid_column(VOUT(j))) continue;
        core::MOP(IROW, 1) = T;
        core::MOP(IROW, VOUT(j)) = YV(j);
    }
}

namespace {
void run_rows(int32_t KIND) {
    if (!fits_tables()) return;
    NERR = 0;
    g_declared = NEQ();
    const float EPS = METH() < 0 ? std::pow(10.0f, float(METH())) : 0.0f;
    RPNINI();
    if (NERR >= kRunRefused || !clamp_parameters()) return;
    if (KIND == 1)
        for (int32_t i = 1; i <= equations(); ++i) CM(i) = 0.0f;
    const int32_t NSUB = std::max(1, std::abs(METH()));
    const float DT = core::DT;
    float H = DT, HS = DT / float(NSUB), HMIN = 0.002f * DT;
    float T = core::MOP(1, 1);
    const int32_t steps = core::STEP();
    for (int32_t r = 1; r <= steps; ++r) {
        const float TR = T;
        RPNMOD(T, KIND);
        if (NERR >= kRunRefused) return;
        SAVEOUT(r, T);
        if (DT == 0.0f) {
            // A single row has no interval to repeat.
            H = r < steps ? core::MOP(r + 1, 1) - core::MOP(r, 1)
                : r > 1   ? core::MOP(r, 1) - core::MOP(r - 1, 1)
                          : 0.0f;
            HS = H / float(NSUB);
            HMIN = 0.002f * H;
        }
        if (METH() >= 0) {
            RUNGE(T, HS, KIND);
            if (NERR > 10) return;
            for (int32_t m = 2; m <= METH(); ++m) {
                RPNMOD(T, KIND);
                RUNGE(T, HS, KIND);
            }
        } else if (!adaptive_row(T, H, HS, HMIN, EPS, KIND)) {
            return;
        }
        T = TR + H;
        if (NERR > 10) return;
    }
}
} // namespace

void RUMODL(int32_t KIND) {
    NERR = 0;
    run_rows(KIND);
    // Concentrations past 1E10 make no response: a warning in the account, wherever it runs. A
    // run refused for its code has said so already.
    if (NERR > 0 && NERR < kRunRefused)
        core::report_warning(std::string(" WARNING: ") + (METH() == 0 ? "EULER" : "RUNGE") +
                             " calculated concentrations >1E10: the model's response is not "
                             "valid; a shorter step (DT, or more substeps in METHOD) may hold it");
}

void _TELVAR() {
    const std::string_view key = core::Keyword.view();
    if (key == "INIMOD") {
        (void)fio::write_line(kListing, " Initialization of time integration routine");
        RPNINI();
    } else if (key == "IMPULS") {
        (void)fio::write_line(kListing, " Impulse response integration (stimul.ignored)");
        RUMODL(0);
    } else if (key == "CONVOL") {
        (void)fio::write_line(kListing, " Response to a stimulus function (ZERO I.C.)");
        RUMODL(1);
    } else if (key == "INTEGR") {
        RUMODL(2);
    }
}

} // namespace korvid::rtd
