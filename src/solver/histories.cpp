// The result histories <problem>.OUT and <problem>.TEP, header and step blocks.
#include "solver/histories.hpp"

#include "solver/element_data.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include "platform/fio/whole_file.hpp"
#include "platform/process/run_guard.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvid::solver {

using namespace core;

namespace {

int32_t node_count() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }
int32_t element_count() { return std::clamp<int32_t>(NE, 0, kMaxElements); }
int32_t active_kinds() { return std::clamp<int32_t>(NJ, 0, kMaxActiveDof); }

// EPAR columns of an element kind; 0 for a kind outside the catalogue.
int32_t column_count(int32_t kind) {
    if (kind < 1 || kind > kElementKinds) return 0;
    return std::clamp<int32_t>(NEPK(kind), 0, kEparColumns);
}

void dof_name_record() {
    std::vector<std::string> names;
    for (int32_t s = 1; s <= active_kinds(); ++s) names.emplace_back(DOFNAME(JPU(s)).substr(0, 4));
    fio::write_fmt(kOutUnit, "(6X,18(7X,A4))", names);
}

// Records go to their history a block at a time: a history holds a record per node or element
// and step, and a write per record would cost more than the record itself. A block is cut at
// kBlockBytes, not made as long as a step's records: the same room serves every block of the
// run, where a step's records at once (megabytes, copied again by the write) would each touch
// memory the run never used before.
constexpr size_t kBlockBytes = size_t(1) << 16;

void write_block(int unit, std::string& block) {
    if (block.empty()) return;
    block.pop_back(); // the last line end is the write's own
    fio::write_line(unit, block);
    block.clear();
}

// The block goes out once it is full; the next records start it again.
void write_full_block(int unit, std::string& block) {
    if (block.size() >= kBlockBytes) write_block(unit, block);
}

// One record per node with the values of every active slot of V3.
void node_records() {
    static const fio::Format record("(I6,18E11.3)");
    const int32_t nj = active_kinds();
    float v[kMaxActiveDof];
    thread_local std::string block;
    block.reserve(kBlockBytes + size_t(6 + 11 * kMaxActiveDof + 1));
    for (int32_t n = 1; n <= node_count(); ++n) {
        for (int32_t s = 1; s <= nj; ++s) v[s - 1] = V3(kMaxNodes * (s - 1) + n);
        const fio::Arg args[] = {n, std::span<const float>(v, size_t(nj))};
        record.append(args, block);
        write_full_block(kOutUnit, block);
    }
    write_block(kOutUnit, block);
}

std::vector<float> powers() {
    std::vector<float> p(7);
    for (int32_t k = 1; k <= 7; ++k) p[size_t(k - 1)] = POWER(k);
    return p;
}

// Bytes of the step blocks a run writes, record by record as write_step_blocks forms them: the
// records have fixed fields, so the size is known before the run.
struct HistorySize {
    uint64_t out = 0, tep = 0;
};
HistorySize history_bytes(int64_t steps, bool fresh) {
    const uint64_t nj = uint64_t(active_kinds()), nodes = uint64_t(node_count());
    const uint64_t node_block = (6 + 11 * nj + 1) * (nodes + 1); // the names, then the nodes
    uint64_t elements = 0;
    for (int32_t e = 1; e <= element_count(); ++e)
        elements += 6 + 11 * uint64_t(column_count(element_kind(e))) + 1;
    const int32_t k1 = element_count() >= 1 ? element_kind(1) : 0;
    const uint64_t tep_block = elements + 6 + 11 * uint64_t(column_count(k1)) + 1;
    constexpr uint64_t kHead = 12 + 15 + 7 * 11 + 64; // time, time step, powers, caption
    HistorySize h;
    const uint64_t n = uint64_t(std::max<int64_t>(steps, 0));
    h.out = n * (kHead + node_block) + (fresh ? 2 * 80 + node_block : 0);
    h.tep = n * (kHead + tep_block) + (fresh ? 80 : 0);
    return h;
}

// From this size on, the size the histories will take is said before the run.
constexpr uint64_t kSaidHistoryBytes = 100'000'000;

// The steps whose blocks both histories hold whole, and the checks of the histories since they
// were opened.
std::atomic<int32_t> g_whole_steps{0};
int32_t g_checks = 0;

// A signal that ends the run at once puts the histories in place as they stood after the last
// step they hold whole (in the signal handler: async-signal-safe calls only).
size_t histories_at_once(char* note, size_t room) {
    if (fio::place_whole_at_once() == 0) return 0;
    char digits[12];
    size_t nd = 0;
    for (uint32_t v = uint32_t(std::max<int32_t>(g_whole_steps.load(), 0)); nd == 0 || v > 0;
         v /= 10)
        digits[nd++] = char('0' + v % 10);
    const char head[] = ", its histories the ";
    const char tail[] = " steps it made";
    size_t n = 0;
    for (const char* p = head; *p && n < room; ++p) note[n++] = *p;
    while (nd > 0 && n < room) note[n++] = digits[--nd];
    for (const char* p = tail; *p && n < room; ++p) note[n++] = *p;
    return n;
}

} // namespace

void refuse_histories_beyond_disk(bool fresh) {
    const std::string problem = ProblemName.trimmed();
    HistorySize h = history_bytes(STEP(), fresh);
    std::error_code ec;
    if (!fresh) {
        for (auto [name, bytes] : {std::pair{problem + ".OUT", &h.out}, {problem + ".TEP", &h.tep}})
            if (const auto size = std::filesystem::file_size(name, ec); !ec) *bytes += size;
    }
    const std::filesystem::space_info disk = std::filesystem::space(".", ec);
    const auto mb = [](uint64_t b) { return fio::fmt("(F12.1)", float(double(b) / 1.0e6)); };
    // A run whose histories take the room of many files says so before its first step: the
    // user can still stop it and run fewer steps, or keep fewer of them.
    if (h.out + h.tep >= kSaidHistoryBytes && (ec || h.out + h.tep <= disk.available))
        report_line(" The histories of " + std::to_string(STEP()) + " steps will take" +
                    mb(h.out + h.tep) + " MB (" + problem + ".OUT" + mb(h.out) + " MB, " +
                    problem + ".TEP" + mb(h.tep) + " MB)" +
                    (ec ? std::string() : "; the disk has" + mb(disk.available) + " MB free") +
                    ".");
    if (ec || h.out + h.tep <= disk.available) return;
    write_stop(" ERROR: the histories of " + std::to_string(STEP()) + " steps would take" +
               mb(h.out + h.tep) + " MB (" + problem + ".OUT" + mb(h.out) + " MB, " + problem +
               ".TEP" + mb(h.tep) + " MB); the disk has" + mb(disk.available) +
               " MB free. Run fewer steps at a time, or free the disk.");
}

void open_history(int unit, const std::string& name, bool fresh, std::string_view caption) {
    if (unit == kOutUnit) {
        g_checks = 0;
        g_whole_steps = 0;
        process::set_at_once_routine(histories_at_once);
    }
    fio::IoStatus st;
    if (fresh) {
        (void)fio::close_unit(unit);
        fio::write_line(fio::kConsole, "");
        fio::write_line(fio::kConsole, " Open file [" + name + std::string(caption));
        st = fio::open_text(unit, name, fio::Status::Rewrite);
    } else {
        st = fio::open_text(unit, name, fio::Status::Extend);
    }
    if (!st.ok()) write_stop(" ERROR: " + st.message);
}

void check_histories() {
    for (int unit : {kOutUnit, kTepUnit}) {
        if (!fio::has_failed(unit)) continue;
        write_stop(" ERROR: cannot write " + fio::unit_name(unit) + "; it keeps what it held");
    }
    // The first check follows the heads, each later one a step: both histories hold that step
    // whole now, and a run a signal ends at once keeps them so. Until a step is made the old
    // histories stay. Where one cannot be marked, neither is put in place: one without the other
    // would hold steps the other has not.
    if (++g_checks < 2) return;
    g_whole_steps = g_checks - 1;
    if (!fio::mark_whole(kOutUnit) || !fio::mark_whole(kTepUnit))
        process::set_at_once_routine(nullptr);
}

void open_histories(int32_t result_mode) {
    const std::string problem = ProblemName.trimmed();
    const bool fresh = result_mode <= 1;
    refuse_histories_beyond_disk(fresh);
    open_history(kOutUnit, problem + ".OUT", fresh, "] for resulting DOFs");
    if (fresh) {
        fio::write_fmt(kOutUnit, "(' SOLVE ',A,' ND=',I6)", ProblemName.view(), ND());
        fio::write_fmt(kOutUnit, "(E10.3,F15.3,' (time, dtime) INITIAL')", TIME(), DT());
        dof_name_record();
        node_records();
    }
    open_history(kTepUnit, problem + ".TEP", fresh, "] for resulting EPAram");
    if (fresh) fio::write_fmt(kTepUnit, "(' SOLVE ',A,' NE=',I6)", ProblemName.view(), NE());
    check_histories();
}

void write_step_blocks() {
    const std::vector<float> p = powers();
    fio::write_fmt(kOutUnit,
                   "(E12.4,E15.2,7E11.3,' (time,dtime,PowerE,PowerF,PowerT,PowerC,PowerD,PowerA,"
                   "PowerS)')",
                   TIME(), DT(), p);
    dof_name_record();
    node_records();

    fio::write_fmt(kTepUnit, "(E12.4,E15.2,7E11.3,' (time, dtime, PowerE,...)')", TIME(), DT(), p);
    // One caption for all elements, after the kind of element 1.
    const int32_t k1 = element_count() >= 1 ? element_kind(1) : 0;
    std::vector<std::string> names;
    for (int32_t c = 1; c <= column_count(k1); ++c) {
        std::string_view q = epar_name(KEPN(k1, c));
        names.emplace_back(q.empty() ? std::string(4, ' ') : std::string(q.substr(0, 4)));
    }
    fio::write_fmt(kTepUnit, "(6X,15(7X,A4))", names);
    static const fio::Format record("(I6,15E11.3)");
    float v[kEparColumns];
    thread_local std::string block;
    block.reserve(kBlockBytes + size_t(6 + 11 * kEparColumns + 1));
    for (int32_t e = 1; e <= element_count(); ++e) {
        const int32_t columns = column_count(element_kind(e));
        for (int32_t c = 1; c <= columns; ++c) v[c - 1] = EPAR(e, c);
        const fio::Arg args[] = {e, std::span<const float>(v, size_t(columns))};
        record.append(args, block);
        write_full_block(kTepUnit, block);
    }
    write_block(kTepUnit, block);
    check_histories();
}

} // namespace korvid::solver
