// READCONC and UNIFIL.
#include "executor/cfd_import.hpp"
#include "core/unit_numbers.hpp"

#include "core/command_faults.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_names.hpp"
#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"

#include "platform/fio/file_lookup.hpp"

#include <algorithm>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;
using core::words::POWER;

namespace {

constexpr int32_t kPhases = 7;
using core::units::kDataFile;
using core::units::kSecondDataFile;
constexpr size_t kNameLength = 20;

// The value set Z (1..4) as a view's word numbers.
int32_t value_word(int32_t z, int32_t index) {
    switch (z) {
    case 1:
        return V1.word(index);
    case 2:
        return V2.word(index);
    case 3:
        return V3.word(index);
    default:
        return V4.word(index);
    }
}

std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// One step file on unit 5 as node lines of the history; false when the file ends early or a
// number cannot be read.
bool copy_step(int32_t nj) {
    int32_t count = 0, node = 0;
    float value = 0.0f;
    if (!skip_lines(kSecondDataFile, 1) || !fio::read_list(kSecondDataFile, count).ok() ||
        !skip_lines(kSecondDataFile, 2))
        return false;
    std::vector<fio::Arg> args;
    for (int32_t r = 1; r <= count; ++r) {
        if (!fio::read_list(kSecondDataFile, node, value).ok()) return false;
        args.assign({fio::Arg(r)});
        for (int32_t j = 0; j < nj; ++j) args.emplace_back(value);
        (void)fio::write_args(kDataFile, fio::cached_format("(I6,18E10.3)"), args);
    }
    return true;
}

int64_t model_nodes(const layout::Reading&) { return std::clamp<int32_t>(ND, 0, kMaxNodes); }
using layout::Field;
using layout::Num;
constexpr Field kCount[] = {
    {"node count", Num::Int, model_nodes, model_nodes, "nodes of the model"}};
constexpr Field kNodeValue[] = {{"node number", Num::Int}, {"value", Num::Real}};
constexpr layout::Statement kCountLine[] = {layout::captioned(kCount)};
constexpr layout::Statement kNodeLine[] = {layout::numbers(kNodeValue)};
constexpr layout::Record kRecords[] = {
    {layout::Kind::Line, "the title"},
    {layout::Kind::Counts, "the count line", kCountLine},
    {layout::Kind::Line, "the third line"},
    {layout::Kind::Line, "the fourth line"},
    {layout::Kind::Rows, "a node", kNodeLine, 0},
};

} // namespace

const layout::Layout layout::kNodalValuesLayout{"nodal values file",
                                                " Nodal values are not read:", kRecords};

void READCONC(int32_t IU, int32_t K, int32_t Z) {
    if (Z < 1 || Z > 4 || K < 1 || K > kDofSlots) {
        (void)fio::write_list(kConsole, " Warning: wrong DOF", K, " or zone", Z);
        return;
    }
    if (LPU(K) < 0) return core::report_fault(" Warning: undefined DOF (change kind of analysis)");
    layout::Reading r;
    if (!layout::read(IU, layout::kNodalValuesLayout, r)) return;
    // Node numbers outside the model's are passed over; their lines still count.
    const int32_t nd = int32_t(r.counts[0]);
    for (const auto& row : r.tables[0])
        if (const int32_t node = int32_t(row.values[0]); node >= 1 && node <= nd)
            setr(value_word(Z, LPU(K) + node), float(row.values[1]));
    (void)fio::write_fmt(kConsole, "(' Nodal values read (',I6,') succesfully.')", nd);
}

void UNIFIL(std::string_view NAME, std::string_view PATTERN, int32_t N, float DT) {
    // The history's name keeps its extension within 20 characters.
    std::string history = trimmed(NAME);
    history.resize(std::min(history.size(), kNameLength - 4));
    (void)fio::close_unit(kDataFile);
    if (!fio::open_text(kDataFile, history + ".OUT", fio::Status::Replace).ok()) {
        core::report_fault(" ERROR: cannot write " + history + ".OUT");
        return;
    }
    (void)fio::write_fmt(kDataFile, "(' SOLVE ',A,' ND=',I6)", job_name(), ND());
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    std::string names = "      ";
    for (int32_t j = 1; j <= nj; ++j) {
        std::string name(dof_name(JPU(j)));
        name.resize(4, ' ');
        names += "      " + name;
    }
    float powers[kPhases];
    for (int32_t p = 0; p < kPhases; ++p) powers[p] = POWER(p + 1);

    const std::string pattern = trimmed(PATTERN).substr(0, kNameLength);
    int32_t used = 0;
    bool complete = true;
    for (int32_t i = 1; i <= N && complete; ++i) {
        std::string step = pattern;
        // A number the pattern cannot hold names no step file.
        if (!put_file_number(step, i)) {
            FILINUM(step, i);
            continue;
        }
        const std::optional<std::string> path = fio::find_in_current(step);
        if (!path) continue;
        ++used;
        (void)fio::write_fmt(kDataFile,
                             "(E12.4,E15.2,7E10.3,' (time,dtime,PowerE,PowerF,PowerT,PowerC,"
                             "PowerD,PowerA,PowerS)')",
                             float(i) * DT, DT, std::span<const float>(powers, kPhases));
        (void)fio::write_line(kDataFile, names);
        (void)fio::close_unit(kSecondDataFile);
        complete =
            fio::open_text(kSecondDataFile, *path, fio::Status::Old, fio::Access::ReadOnly).ok() &&
            copy_step(nj);
    }
    if (complete)
        (void)fio::write_fmt(kConsole, "(' File formed from (',I3,') FLUENT files.')", used);
    // A history without a step is no import of anything.
    if (complete && used == 0)
        core::report_fault(" UNIFIL: no file matches " + pattern + ": " + history +
                           ".OUT holds no step");
    (void)fio::close_unit(kDataFile);
    (void)fio::close_unit(kSecondDataFile);
}

} // namespace korvid::executor
