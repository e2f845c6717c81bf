// WRNOD and RENOD.
#include "executor/nodes_file.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::executor {

namespace {
constexpr std::string_view kNodesFormat = "Incompatible format for NODEs.";
}

using namespace korvid::core;
using namespace file_io;

namespace {

// The active DOF slots that the model holds (NJ within its capacity).
int32_t active_slots() { return std::clamp<int32_t>(NJ, 0, kMaxActiveDof); }

// Position of node i in active slot j of IPU and the value sets.
int32_t slot_index(int32_t i, int32_t j) { return i + kMaxNodes * (j - 1); }

// The text brings its own leading blank, since the format sets it directly after the
// seven-character count.
void completed(std::string_view text, int32_t nodes) {
    (void)fio::write_fmt(kConsole, "(' Reading',I7,A,$)", nodes, text);
}

// The node count of a simplified file: the first value of line 1 when it is 1..40,000. A blank
// first line (a job name left blank) is no count.
bool simplified_count(const std::string& line, int32_t& count) {
    if (line.find_first_not_of(" \t") == std::string::npos) return false;
    int32_t n = 0;
    // A job name does not read as an integer, and that failure is what marks a full file. The
    // caller's count is set only once every test has passed.
    if (!fio::read_list(std::string_view(line), n).ok()) return false;
    if (n < 1 || n > kMaxNodes) return false;
    count = n;
    return true;
}

// The number of status and value pairs on a node line comes from the model's NJ, not from the
// second count in the file. A full file is therefore read with the DOF that are active at that
// moment, and with NJ at 0 a line ends after z.
int64_t slots(const layout::Reading&) { return active_slots(); }

using layout::Field;
using layout::Num;
// A full file may give 0 nodes, which RENOD takes as an empty mesh. The simplified count below
// starts at 1, the same lower limit that simplified_count applies when it recognises the layout.
constexpr Field kCount[] = {Field{"node count", Num::Int, layout::constant<0>,
                                   layout::constant<kMaxNodes>, "nodes a model holds", "NODE"}
                                 .as("I7"),
                            Field{"count of active DOF", Num::Int}.as("I7")};
constexpr Field kSimplifiedCount[] = {Field{"node count", Num::Int, layout::constant<1>,
                                            layout::constant<kMaxNodes>, "nodes a model holds",
                                            "NODE"}
                                          .as("I6")};
constexpr Field kNode[] = {Field{"node number", Num::Int, layout::constant<1>,
                                 layout::constant<kMaxNodes>, "nodes a model holds"}
                               .as("I6"),
                           Field{"x", Num::Real}.as("E11.3"),
                           Field{"y", Num::Real}.as("E11.3"),
                           Field{"z", Num::Real}.as("E11.3")};
// An active DOF's pair: its status and its value. The status has three characters after a value
// that ends in a digit: two of them and a blank before, or the file would not read back.
constexpr Field kSlot[] = {Field{"DOF status", Num::Int, layout::constant<-9>,
                                layout::constant<99>, "a node file's statuses go to"}
                               .as("I3"),
                           Field{"value", Num::Real}.as("E11.3")};
// These lines carry no node number: the position of a line in the file decides which node it
// describes.
constexpr Field kSimplifiedNode[] = {
    Field{"x", Num::Real}.as("E11.3"), Field{"y", Num::Real}.as("E11.3"),
    Field{"z", Num::Real}.as("E11.3"), Field{"value", Num::Real}.as("E11.3")};

constexpr layout::Statement kCountLine[] = {
    layout::captioned(kCount).laid_out({}, {}, "' (Number of nodes, DOF-active)'")};
constexpr layout::Statement kNodeLine[] = {
    layout::counted(kNode, slots, kSlot).laid_out({}, "2X", {})};
constexpr layout::Statement kSimplifiedCountLine[] = {layout::captioned(kSimplifiedCount)};
constexpr layout::Statement kSimplifiedNodeLine[] = {layout::numbers(kSimplifiedNode)};

// The two Line records take the two entries of r.lines in WRNOD, the job name and then the
// heading, so their order must match. The 0 of the last record ties the number of node rows to the
// first count.
constexpr layout::Record kNodes[] = {
    {layout::Kind::Line, "the job name"},
    {layout::Kind::Counts, "the count line", kCountLine},
    {layout::Kind::Line, "the heading"},
    {layout::Kind::Rows, "a node", kNodeLine, 0},
};
constexpr layout::Record kSimplifiedNodes[] = {
    {layout::Kind::Counts, "the count line", kSimplifiedCountLine},
    {layout::Kind::Rows, "a node", kSimplifiedNodeLine, 0},
};

} // namespace

const layout::Layout layout::kNodesLayout{"nodes file", kNodesFormat, kNodes};
const layout::Layout layout::kSimplifiedNodesLayout{"nodes file in the simplified format",
                                                    kNodesFormat, kSimplifiedNodes};

// The model is first gathered into a Reading, in the order in which kNodes lists its records, and
// layout::write then puts it out. Anything added here needs its field in the layout and its index
// in RENOD as well.
void WRNOD(int32_t IU) {
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes), nj = active_slots();
    layout::Reading r;
    std::string head = " Node      X          Y          Z      ";
    for (int32_t j = 1; j <= nj; ++j) {
        // Names are padded or cut to four characters so that each slot's heading has the same
        // width.
        std::string name(dof_name(JPU(j)));
        name.resize(4, ' ');
        head += "  IPU_____" + name;
    }
    head += "  IPU_____";
    r.lines = {job_line(), head};
    r.counts = {ND(), NJPHASE()};
    auto& rows = r.tables.emplace_back(size_t(nd));
    for (int32_t i = 1; i <= nd; ++i) {
        auto& v = rows[size_t(i - 1)].values;
        v = {double(i), XND(i), YND(i), ZND(i)};
        for (int32_t j = 1; j <= nj; ++j) {
            // The status goes before the value, as in kSlot. After the four values of the node
            // itself, slot 1 lands at indices 4 and 5 and slot 2 at 6 and 7, where RENOD looks for
            // them.
            v.push_back(IPU(slot_index(i, j)));
            v.push_back(V3(slot_index(i, j)));
        }
    }
    (void)layout::write(IU, layout::kNodesLayout, r);
    (void)fio::write_fmt(kConsole, "(' Writing',I7,' nodes completed',$)", nd);
}

void RENOD(int32_t IU) {
    // A count on line 1 makes the simplified layout; a full file starts with its job name.
    std::string first;
    int32_t count = 0;
    const bool simplified = layout::TextLines(IU).next(first) && simplified_count(first, count);
    (void)fio::rewind(IU);
    layout::Reading r;
    // No model word is set before this read has succeeded, so a refused file leaves ND, the
    // coordinates and the DOF values as they were.
    if (!layout::read(IU, simplified ? layout::kSimplifiedNodesLayout : layout::kNodesLayout, r))
        return;
    count = int32_t(r.counts[0]);
    const auto& rows = r.tables[0];
    if (simplified) {
        for (int32_t i = 1; i <= count; ++i) {
            const auto& v = rows[size_t(i - 1)].values;
            XND(i) = float(v[0]), YND(i) = float(v[1]), ZND(i) = float(v[2]);
            // The single value goes to active slot 1. The status codes in IPU and the values of
            // the other slots are not touched.
            V3(slot_index(i, 1)) = float(v[3]);
        }
        ND = count;
        return completed(" nodes in simplified format completed", count);
    }
    ND = count;
    // An empty full file sets ND to 0 and ends without the console line.
    if (count == 0) return;
    const int32_t nj = active_slots();
    for (int32_t i = 1; i <= count; ++i) {
        // Row i fills node i; the node number in v[0] is not used to place it.
        const auto& v = rows[size_t(i - 1)].values;
        XND(i) = float(v[1]), YND(i) = float(v[2]), ZND(i) = float(v[3]);
        for (int32_t j = 1; j <= nj; ++j) {
            // Inverse of the order in WRNOD: slot j has its status at 2 + 2j and its value at 3 +
            // 2j, so slot 2 reads indices 6 and 7. With 40,000 nodes to a slot, node 3 in slot 2
            // is stored at position 40,003.
            IPU(slot_index(i, j)) = int32_t(v[size_t(2 + 2 * j)]);
            V3(slot_index(i, j)) = float(v[size_t(3 + 2 * j)]);
        }
    }
    completed(" nodes completed", count);
}

} // namespace korvid::executor
