// WRNOD and RENOD.
#include "executor/nodes_file.hpp"

#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr std::string_view kNodesFormat = "Incompatible format for NODEs.";

// The active DOF slots that the model holds (NJ within its capacity).
int32_t active_slots() { return std::clamp<int32_t>(NJ, 0, kMaxActiveDof); }

// Position of node i in active slot j of IPU and the value sets.
int32_t slot_index(int32_t i, int32_t j) { return i + kMaxNodes * (j - 1); }

void completed(std::string_view text, int32_t nodes) {
    (void)fio::write_fmt(kConsole, "(' Reading',I7,A,$)", nodes, text);
}

// The node count of a simplified file: the first value of line 1 when it is 1..40,000. A blank
// first line (a job name left blank) is no count.
bool simplified_count(const std::string& line, int32_t& count) {
    if (line.find_first_not_of(" \t") == std::string::npos) return false;
    int32_t n = 0;
    if (!fio::read_list(std::string_view(line), n).ok()) return false;
    if (n < 1 || n > kMaxNodes) return false;
    count = n;
    return true;
}

} // namespace

void WRNOD(int32_t IU) {
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes), nj = active_slots();
    (void)fio::write_line(IU, job_line());
    (void)fio::write_fmt(IU, "(I7,I7,' (Number of nodes, DOF-active)')", ND(), NJPHASE());
    std::string head = " Node      X          Y          Z      ";
    for (int32_t j = 1; j <= nj; ++j) {
        std::string name(dof_name(JPU(j)));
        name.resize(4, ' ');
        head += "  IPU_____" + name;
    }
    head += "  IPU_____";
    (void)fio::write_line(IU, head);
    const fio::Format& line = fio::cached_format("(I6,3E11.3,2X,18(I3,E11.3))");
    std::vector<fio::Arg> args;
    for (int32_t i = 1; i <= nd; ++i) {
        args.assign({fio::Arg(i), fio::Arg(XND(i)), fio::Arg(YND(i)), fio::Arg(ZND(i))});
        for (int32_t j = 1; j <= nj; ++j) {
            args.emplace_back(IPU(slot_index(i, j)));
            args.emplace_back(V3(slot_index(i, j)));
        }
        (void)fio::write_args(IU, line, args);
    }
    (void)fio::write_fmt(kConsole, "(' Writing',I7,' nodes completed',$)", nd);
}

void RENOD(int32_t IU) {
    std::string first;
    if (!fio::read_line(IU, first).ok()) return format_message(kNodesFormat);
    int32_t count = 0;
    if (simplified_count(first, count)) {
        ND = count;
        for (int32_t i = 1; i <= count; ++i)
            if (!fio::read_list(IU, XND(i), YND(i), ZND(i), V3(slot_index(i, 1))).ok())
                return format_message(kNodesFormat);
        return completed(" nodes in simplified format completed", count);
    }
    if (!fio::read_list(IU, count).ok() || !skip_lines(IU, 1)) return format_message(kNodesFormat);
    if (count > kMaxNodes) return capacity_message("NODE", kMaxNodes);
    if (count < 0) return format_message(kNodesFormat);
    ND = count;
    if (count == 0) return;
    const int32_t nj = active_slots();
    int32_t number = 0;
    std::vector<fio::Target> targets;
    for (int32_t i = 1; i <= count; ++i) {
        targets.assign(
            {fio::Target(number), fio::Target(XND(i)), fio::Target(YND(i)), fio::Target(ZND(i))});
        for (int32_t j = 1; j <= nj; ++j) {
            targets.emplace_back(IPU(slot_index(i, j)));
            targets.emplace_back(V3(slot_index(i, j)));
        }
        if (!fio::read_list_args(IU, targets).ok()) return format_message(kNodesFormat);
    }
    completed(" nodes completed", count);
}

} // namespace korvid::executor
