// Result loading: DOF values and element parameters of a time from the histories
// <problem>.OUT and <problem>.TEP, and time courses of nodes and elements into the
// observation matrix.
#include "core/unit_numbers.hpp"
#include "executor/checked_items.hpp"
#include "executor/file_names.hpp"
#include "executor/keyword_table.hpp"
#include "executor/mesh_bodies.hpp"
#include "executor/mesh_views.hpp"
#include "executor/plot_requests.hpp"

#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/epar_codes.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace korvid::executor {

using namespace core;

namespace {

using core::units::kDataFile;
// EPAR quantities held as integers (the pipes of a heat exchanger): not results, and a real
// read from a history would lose them.
// A pair list of a command line: items 3 .. 46 hold at most 22 pairs.
constexpr int32_t kMaxPairs = (kMaxItems - 2) / 2;

// Opens the history on unit 3, shows its beginning and skips its header. A missing history
// is not created: it yields no step, and is said.
bool open_history(std::string_view extension) {
    const std::string name = ProblemName.trimmed() + std::string(extension);
    if (const fio::IoStatus st =
            fio::open_text(kDataFile, name, fio::Status::Old, fio::Access::ReadOnly);
        !st.ok()) {
        core::report_fault(
            " ERROR: " + name + " is not read: " +
            (names_a_folder(name)            ? std::string("it is a folder, not a file")
             : st.code == fio::kIoNoFile ? std::string("there is no such file")
                                         : st.message) +
            "; nothing is loaded");
        return false;
    }
    request_plot("SHOWBEG", kDataFile);
    fio::rewind(kDataFile);
    std::string header;
    return fio::read_line(kDataFile, header).ok();
}

bool skip_record() {
    std::string line;
    return fio::read_line(kDataFile, line).ok();
}

// Time of a step record (the initial state's record holds only time and time step).
bool read_time(float& t) { return fio::read_list(kDataFile, t).ok(); }

// A later step record: time, time step and the seven phase powers into POWER.
bool read_step(float& t) {
    float dt = 0.0f;
    float powers[7] = {};
    if (!fio::read_list(kDataFile, t, dt, std::span<float>(powers)).ok()) return false;
    for (int32_t k = 1; k <= 7; ++k) POWER(k) = powers[k - 1];
    return true;
}

// One node or element record into WPY(1..n); the number at its start is not used.
bool read_record(int32_t n) {
    int32_t number = 0;
    return fio::read_list(kDataFile, number, std::span<float>(&core::WPY(1), size_t(n))).ok();
}

int32_t active_kinds() { return std::clamp<int32_t>(NJ, 0, kMaxActiveDof); }

// Element kind of e as the history's writer takes it (a group outside the table counts as 1).
int32_t kind_of(int32_t e) { return EGTAB(egroup_of(e), kEgEname); }
bool listed_kind(int32_t k) { return k >= 1 && k <= kElementKinds; }
int32_t epar_count(int32_t k) {
    return listed_kind(k) ? std::clamp<int32_t>(NEPK(k), 0, kEparColumns) : 0;
}
bool result_column(int32_t k, int32_t c) { return KEPN(k, c) != kE1PIPE && KEPN(k, c) != kE2PIPE; }

// Steps of uneven length may make the estimate overshoot; it never overflows.
int32_t skip_estimate(float span, float d) {
    const float q = span / d;
    if (!(q > 0.0f)) return 0;
    return q >= 2.0e9f ? 2000000000 : int32_t(q);
}

// ---- LTN, LTE ------------------------------------------------------------------------------

void load_dofs(float T) {
    float t = 0.0f;
    if (!read_time(t) || !skip_record()) return;
    const float tfirst = t;
    float tprev = t;
    int32_t steps = 0, skip = 0;
    const int32_t nd = node_total(), nj = active_kinds();
    while (!(t >= T)) {
        if (steps < skip - 1) {
            // Steps well before T are passed over unread.
            for (int32_t j = 1; j <= nd; ++j)
                if (!skip_record()) return;
        } else {
            for (int32_t j = 1; j <= nd; ++j) {
                if (!read_record(nj)) return;
                for (int32_t k = 1; k <= nj; ++k) V3(kMaxNodes * (k - 1) + j) = core::WPY(k);
            }
        }
        tprev = t;
        if (!read_step(t) || !skip_record()) return;
        const float d = t - tprev;
        ++steps;
        if (d > 0.0f) skip = skip_estimate(T - tfirst, d);
    }
    fio::write_list(kConsole, " LOADING DOF TIME=", t);
    const float d = t - tprev;
    for (int32_t j = 1; j <= nd; ++j) {
        if (!read_record(nj)) return;
        for (int32_t k = 1; k <= nj; ++k) {
            const int32_t i = kMaxNodes * (k - 1) + j;
            if (d > 0.0f) {
                const float f = (T - tprev) / d;
                V3(i) = (1 - f) * V3(i) + f * core::WPY(k);
            } else {
                V3(i) = core::WPY(k);
            }
        }
    }
}

void load_epars(float T) {
    float t = 0.0f;
    if (!read_time(t) || !skip_record()) return;
    float tprev = t;
    const int32_t ne = element_total();
    while (!(t >= T)) {
        for (int32_t e = 1; e <= ne; ++e) {
            const int32_t k = kind_of(e);
            if (!listed_kind(k)) return;
            if (!read_record(epar_count(k))) return;
            for (int32_t c = 1; c <= epar_count(k); ++c)
                if (result_column(k, c)) EPAR(e, c) = core::WPY(c);
        }
        tprev = t;
        if (!read_step(t) || !skip_record()) return;
    }
    fio::write_list(kConsole, " LOADING EPAR TIME=", t);
    const float d = t - tprev;
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t k = kind_of(e);
        // An element of no listed kind has a record without values and keeps its parameters.
        if (!read_record(epar_count(k))) return;
        for (int32_t c = 1; c <= epar_count(k); ++c) {
            if (!result_column(k, c)) continue;
            if (d > 0.0f) {
                const float f = (T - tprev) / d;
                EPAR(e, c) = (1 - f) * EPAR(e, c) + f * core::WPY(c);
            } else {
                EPAR(e, c) = core::WPY(c);
            }
        }
    }
}

// LTN time.
void body_ltn(std::string_view, int32_t) {
    const float T = item_value(1);
    TIME = T;
    if (open_history(".OUT")) load_dofs(T);
    fio::close_unit(kDataFile);
}

// LTE time.
void body_lte(std::string_view, int32_t) {
    const float T = item_value(1);
    TIME = T;
    if (open_history(".TEP")) load_epars(T);
    fio::close_unit(kDataFile);
}

// ---- CTN, CTE ------------------------------------------------------------------------------

// Column of each node or element named by the pairs INT(2i+1), INT(2i+2) of the line: the
// first pair with a column 2..10 wins; 0 for the others.
std::vector<int32_t> pair_columns(int32_t count) {
    std::vector<int32_t> column(size_t(count) + 1, 0);
    const int32_t m = std::clamp(item_whole(2), 0, kMaxPairs);
    for (int32_t i = 1; i <= m; ++i) {
        const int32_t n = item_whole(2 * i + 1), c = item_whole(2 * i + 2);
        if (c < 2 || c > 10 || n < 1 || n > count) continue;
        if (column[size_t(n)] == 0) column[size_t(n)] = c;
    }
    return column;
}

// Rows of the observation matrix, one per step while there is room: the step's time in
// column 1 (its kind set to time when asked), then each record through `record` (false ends
// the reading).
template <typename Record> int32_t read_rows(int32_t records, bool time_kind, Record record) {
    int32_t r = 0;
    while (r < kMaxObsRows) {
        float t = 0.0f;
        if (!read_time(t) || !skip_record()) break;
        ++r;
        MOP(r, 1) = t;
        if (time_kind) QTC(1) = 1;
        bool ok = true;
        for (int32_t j = 1; j <= records && ok; ++j) ok = record(r, j);
        if (!ok) break;
    }
    return r;
}

// CTN kind, pair count, then pairs node, column.
void body_ctn(std::string_view, int32_t) {
    const int32_t nj = active_kinds();
    int32_t s = 0;
    for (int32_t j = nj; j >= 1; --j)
        if (JPU(j) == item_whole(1)) s = j;
    if (s == 0) {
        core::item_names_nothing(1, "DOF kind of the analysis", "the first DOF kind is taken");
        s = 1;
    }
    const int32_t nd = node_total();
    const std::vector<int32_t> column = pair_columns(nd);
    int32_t rows = 0;
    if (open_history(".OUT"))
        rows = read_rows(nd, true, [&](int32_t r, int32_t j) {
            if (!read_record(nj)) return false;
            if (const int32_t c = column[size_t(j)]) {
                MOP(r, c) = core::WPY(s);
                QTC(c) = 2;
            }
            return true;
        });
    fio::close_unit(kDataFile);
    NTC = std::max<int32_t>(NTC, rows);
}

// CTE quantity (1..28), pair count, then pairs element, column.
void body_cte(std::string_view, int32_t) {
    const int32_t q = item_whole(1);
    if (!geometry::names_in_range(1, q, 1, kEparNames, "element quantity", "nothing is read"))
        return;
    const int32_t ne = element_total();
    const std::vector<int32_t> column = pair_columns(ne);
    int32_t rows = 0;
    if (open_history(".TEP"))
        rows = read_rows(ne, false, [&](int32_t r, int32_t e) {
            const int32_t k = kind_of(e), n = epar_count(k);
            if (!read_record(n)) return false;
            if (const int32_t c = column[size_t(e)]) {
                // A kind without this quantity gives 0.
                const int32_t c0 = listed_kind(k) ? epar_column(k, q) : -1;
                MOP(r, c) = c0 >= 1 && c0 <= n ? core::WPY(c0) : 0.0f;
            }
            return true;
        });
    fio::close_unit(kDataFile);
    NTC = std::max<int32_t>(NTC, rows);
}

} // namespace

void install_result_loading_bodies() {
    set_body(Body::LTN, body_ltn);
    set_body(Body::LTE, body_lte);
    set_body(Body::CTN, body_ctn);
    set_body(Body::CTE, body_cte);
}

} // namespace korvid::executor
