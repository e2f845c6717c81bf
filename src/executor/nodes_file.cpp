// WRNOD and RENOD.
#include "executor/nodes_file.hpp"

#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>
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

// The nodes of a file as read, before any reaches the model: a file that cannot be read to its
// last node leaves the model as it was.
struct NodeTable {
    int32_t count = 0, slots = 0;
    std::vector<float> x, y, z;
    std::vector<int32_t> status; // slot j of node i at j * count + i (0-based)
    std::vector<float> value;

    NodeTable(int32_t n, int32_t nj)
        : count(n), slots(nj), x(size_t(n)), y(size_t(n)), z(size_t(n)),
          status(size_t(n) * size_t(std::max(nj, 1))), value(status.size()) {}
    size_t at(int32_t i, int32_t j) const { return size_t(j) * size_t(count) + size_t(i); }

    // Nodes 1..count of the model; simplified: the first slot's value only.
    void store(bool simplified) const {
        ND = count;
        for (int32_t i = 0; i < count; ++i) {
            XND(i + 1) = x[size_t(i)], YND(i + 1) = y[size_t(i)], ZND(i + 1) = z[size_t(i)];
            if (simplified) {
                V3(slot_index(i + 1, 1)) = value[at(i, 0)];
                continue;
            }
            for (int32_t j = 0; j < slots; ++j) {
                IPU(slot_index(i + 1, j + 1)) = status[at(i, j)];
                V3(slot_index(i + 1, j + 1)) = value[at(i, j)];
            }
        }
    }
};

// A coordinate or value that is not a number, or infinite, would pass into every sum that
// uses the node without a word.
constexpr std::string_view kNotFinite = "a coordinate or value that is not a finite number";
bool finite_node(const NodeTable& t, int32_t i, int32_t slots) {
    if (!std::isfinite(t.x[size_t(i)]) || !std::isfinite(t.y[size_t(i)]) ||
        !std::isfinite(t.z[size_t(i)]))
        return false;
    for (int32_t j = 0; j < slots; ++j)
        if (!std::isfinite(t.value[t.at(i, j)])) return false;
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
    FileLines in(IU);
    std::string first;
    fio::IoStatus st = in.next(first);
    if (!st.ok()) return format_refused(kNodesFormat, in, st);
    int32_t count = 0;
    if (simplified_count(first, count)) {
        NodeTable t(count, 1);
        for (int32_t i = 0; i < count; ++i) {
            st =
                in.read_values(t.x[size_t(i)], t.y[size_t(i)], t.z[size_t(i)], t.value[t.at(i, 0)]);
            if (!st.ok()) return format_refused(kNodesFormat, in, st);
            if (!finite_node(t, i, 1)) return content_refused(in, kNotFinite);
        }
        t.store(true);
        return completed(" nodes in simplified format completed", count);
    }
    st = in.read_values(count);
    if (st.ok() && count < 0) st = fio::IoStatus::error(fio::kIoFailed, "no node count");
    if (!st.ok()) return format_refused(kNodesFormat, in, st);
    if (count > kMaxNodes) {
        capacity_message("NODE", kMaxNodes);
        return content_refused(in, std::to_string(count) + " nodes, more than the " +
                                       std::to_string(kMaxNodes) + " a model holds");
    }
    if (!in.skip(1)) return format_refused(kNodesFormat, in, fio::IoStatus::error(fio::kIoEof, ""));
    if (count == 0) {
        ND = 0;
        return;
    }
    const int32_t nj = active_slots();
    NodeTable t(count, nj);
    int32_t number = 0;
    std::vector<fio::Target> targets;
    for (int32_t i = 0; i < count; ++i) {
        targets.assign({fio::Target(number), fio::Target(t.x[size_t(i)]),
                        fio::Target(t.y[size_t(i)]), fio::Target(t.z[size_t(i)])});
        for (int32_t j = 0; j < nj; ++j) {
            targets.emplace_back(t.status[t.at(i, j)]);
            targets.emplace_back(t.value[t.at(i, j)]);
        }
        if (st = in.read(targets); !st.ok()) return format_refused(kNodesFormat, in, st);
        if (!finite_node(t, i, nj)) return content_refused(in, kNotFinite);
    }
    t.store(false);
    completed(" nodes completed", count);
}

} // namespace korvid::executor
