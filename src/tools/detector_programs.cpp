// DORVEX and DORVEX1: detector responses over the time steps of the result history, or once
// for the values the model holds, stored in the observation matrix.
#include "core/element_groups.hpp"
#include "felib/box_values.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/detector_integration.hpp"
#include "tools/model_words.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::tools {

using namespace core;

namespace {

inline constexpr int32_t kHistoryUnit = 3;

// Parameters of the DETDOF and DETFUN commands.
struct DetectorRun {
    int32_t mode, source, attenuation_function, method, count, row;
    float attenuation;
    int32_t numbers[kListedDetectors] = {}, columns[kListedDetectors] = {};
    std::vector<int32_t> pairs() const {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < count; ++i) v.push_back(numbers[i]), v.push_back(columns[i]);
        return v;
    }
};

// The items of the command; the method and detector-count checks stop the program.
DetectorRun detector_run() {
    DetectorRun r;
    r.source = item_int(1);
    r.attenuation = item_real(2);
    r.attenuation_function = item_int(3);
    r.method = item_int(4);
    r.count = item_int(5);
    if (r.method < 1 || r.method > 6) {
        (void)fio::write_list(kLogUnit, " Incorrect method selected (1-6)");
        fatal_stop();
    }
    // The items hold ten detectors at most.
    if (r.count < 1 || r.count > kListedDetectors) {
        (void)fio::write_list(kLogUnit, " Incorrect number of detectors", r.count);
        fatal_stop();
    }
    for (int32_t i = 1; i <= r.count; ++i)
        r.numbers[i - 1] = item_int(2 * i + 4), r.columns[i - 1] = item_int(2 * i + 5);
    r.row = item_int(2 * r.count + 6);
    r.mode = keyword() == "DETDOF" ? 1 : 2;
    return r;
}

std::string job_name() { return ProblemName.trimmed(); }

void open_box_file() { (void)core::open_box_file(felib::kBoxUnit); }

// Responses of listed detectors into MOP row `row` (columns 2..10 only), logged.
void store_row(const DetectorRun& r, int32_t row, const float* responses) {
    for (int32_t i = 0; i < r.count; ++i) {
        const int32_t c = r.columns[i];
        if (c < 2 || c > 10) continue;
        MOP(row, c) = responses[i];
        (void)fio::write_fmt(kLogUnit, "(' MOP(',I3,',',I2,')=',E10.3)", row, c, responses[i]);
    }
}

// The stored DOF kinds, as the result history lists them.
int32_t stored_kinds() { return std::clamp(NJ(), 0, kMaxActiveDof); }
int32_t nodes() { return std::clamp(ND(), 0, kMaxNodes); }

// One DOF block of the history into value set `set`; false at its end or on a bad record.
bool read_dof_block(int32_t set) {
    std::string names;
    if (!fio::read_line(kHistoryUnit, names).ok()) return false;
    const int32_t nk = stored_kinds();
    std::vector<float> v(static_cast<size_t>(nk));
    for (int32_t n = 1; n <= nodes(); ++n) {
        int32_t node = 0;
        if (!fio::read_list(kHistoryUnit, node, v).ok()) return false;
        for (int32_t j = 1; j <= nk; ++j)
            if (const int32_t i = dof_index(JPU(j), n)) value_set(set, i) = v[size_t(j - 1)];
    }
    return true;
}

struct Steps {
    float earlier = 0, later = 0, later_dt = 0;
};

// The next stored step: its time, time step and phase powers, then its values into V4.
bool read_step(Steps& s) {
    float p[7];
    if (!fio::read_list(kHistoryUnit, s.later, s.later_dt, std::span<float>(p, 7)).ok())
        return false;
    for (int32_t k = 1; k <= 7; ++k) POWER(k) = p[k - 1];
    return read_dof_block(4);
}

// For every node and stored kind: set `to` from set `from`, or the interpolation between
// V2 and V4 with weight w into V3.
template <class F> void each_value(F f) {
    for (int32_t j = 1; j <= stored_kinds(); ++j)
        for (int32_t n = 1; n <= nodes(); ++n)
            if (const int32_t i = dof_index(JPU(j), n)) f(i);
}

void DETLOOP(const DetectorRun& r) {
    const std::vector<int32_t> pairs = r.pairs();
    (void)fio::write_fmt(kLogUnit,
                         "(' Responses from results [',A,'] calculated for',I2,'-detectors.',/,"
                         "' Media attenuation',E10.2,' multiplied by function',I3,/,"
                         "' Algorithm used',I2,' (1-view factor, 2-with correction to near "
                         "points, 3,4-single ray, 5,6-triple ray)',/,' Detector   Column',/,(2I9))",
                         job_name(), r.count, r.attenuation, r.attenuation_function, r.method,
                         pairs);
    (void)fio::write_fmt(kLogUnit, "(/,' Processing',I5,' time steps, DT=',E10.3)", STEP(), DT());
    TIME = 0.0f;
    (void)fio::rewind(kHistoryUnit);

    Steps s;
    std::string title;
    bool ok = fio::read_line(kHistoryUnit, title).ok() &&
              fio::read_list(kHistoryUnit, s.earlier).ok() && read_dof_block(2) && read_step(s);
    if (!ok) {
        (void)fio::close_unit(kHistoryUnit);
        (void)fio::write_line(fio::kConsole, " Not enough data points-processing terminated");
        return;
    }
    NTC = std::clamp(STEP(), 0, kMaxObsRows);
    float responses[kListedDetectors];
    for (int32_t k = 1; k <= STEP && ok; ++k) {
        while (TIME > s.later) {
            each_value([](int32_t i) { V2(i) = V4(i); });
            s.earlier = s.later;
            if (!read_step(s)) {
                ok = false;
                break;
            }
            (void)fio::write_list(kLogUnit, " LOADED DOF TIME=", s.later);
        }
        if (!ok) break;
        const float d = s.later - s.earlier;
        const float w = d > 0 ? (TIME - s.earlier) / d : 0.0f;
        each_value([&](int32_t i) { V3(i) = d > 0 ? (1 - w) * V2(i) + w * V4(i) : V4(i); });
        DETINT(r.mode, r.source, r.attenuation, r.attenuation_function, r.method, r.count,
               r.numbers, k, responses);
        if (k >= 1 && k <= kMaxObsRows) {
            MOP(k, 1) = TIME;
            store_row(r, k, responses);
        }
        TIME = TIME + DT;
        if (key_pressed()) break;
    }
    (void)fio::close_unit(kHistoryUnit);
    (void)fio::write_line(fio::kConsole, " Exit from DORVEX");
}

// The result history of the job, read-only; a name that would leave the folder reads nothing.
void open_history() {
    const std::string name = job_name();
    if (name.find_first_of("/\\") != std::string::npos) return;
    (void)fio::open_text(kHistoryUnit, name + ".OUT", fio::Status::Old, fio::Access::ReadOnly);
}

void run_dorvex() {
    open_box_file();
    open_history();
    open_log(kLogUnit, "$DORVEX.OUT");
    const DetectorRun r = detector_run();
    DETLOOP(r);
    write_model_back();
}

void DETROW(const DetectorRun& r) {
    const std::vector<int32_t> pairs = r.pairs();
    (void)fio::write_fmt(kLogUnit,
                         "(' Responses from results [',A,'] calculated for',I2,'-detectors.',/,/,"
                         "' Media attenuation',E10.2,' multiplied by function',I3,/,/,"
                         "' Algorithm used',I2,' (1-view factor, 2-with correction to near "
                         "points, 3,4-single ray, 5,6-triple ray)',/,/,"
                         "' Results in the row of MOP=',I4,/,' Detector   Column',/,(2I9))",
                         job_name(), r.count, r.attenuation, r.attenuation_function, r.method,
                         r.row, pairs);
    float responses[kListedDetectors];
    DETINT(r.mode, r.source, r.attenuation, r.attenuation_function, r.method, r.count, r.numbers,
           r.row, responses);
    if (r.row >= 1 && r.row <= kMaxObsRows) store_row(r, r.row, responses);
    (void)fio::write_line(fio::kConsole, " Exit from DORVEX1");
}

void run_dorvex1() {
    open_box_file();
    open_log(kLogUnit, "$DORVEX1.OUT");
    const DetectorRun r = detector_run();
    DETROW(r);
    write_model_back();
}

} // namespace

int MAIN_DORVEX() {
    return run_program({" DORVEX read KALVEN.BIN successfully",
                        " You can quit computation by pressing any key..."},
                       run_dorvex);
}

int MAIN_DORVEX1() { return run_program({" DORVEX1 read $KALVEN.BIN successfully"}, run_dorvex1); }

} // namespace korvid::tools
