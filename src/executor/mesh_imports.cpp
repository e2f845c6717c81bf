// READCOSM and READPATR.
#include "executor/mesh_imports.hpp"

#include "executor/file_records.hpp"

#include "core/command_faults.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "core/tokeniser.hpp"

#include <algorithm>
#include <cstdlib>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr int32_t kCosmosLine = 256;

// The current groups of the keyword file's element lines, kept between imports.
int32_t g_egroup = 0, g_mpgroup = 0, g_rcgroup = 0;

// The mesh as it was, for an import that is refused.
WordSnapshot mesh_snapshot() {
    WordSnapshot s;
    s.add(NE.word, ND.word);
    s.add(XND), s.add(YND), s.add(ZND);
    s.add(IUE), s.add(LUE), s.add(MUE);
    s.add(IEGE), s.add(IRCE), s.add(IMPE);
    s.add(EGTAB);
    return s;
}

// Checks an element about to follow element NE: its number and node count; false after the
// refusal message.
bool element_fits(int32_t e, int64_t nodes) {
    if (e != NE + 1) {
        // A refused import is a fault of its line: said in the listing, and it fails a batch.
        report_fault(fio::listed(" ERROR: elements must be numbered 1, 2, 3, ...: element", e,
                                 "follows", NE()) +
                     ", nothing imported: number the file's elements in order");
        return false;
    }
    if (nodes < 0 || nodes > kMaxNodesPerElement) {
        capacity_message("NODES IN ELEMENT", kMaxNodesPerElement);
        return false;
    }
    if (LUE(e) + nodes > kMaxConnectivity) {
        capacity_message("CONNECTIVITY", kMaxConnectivity);
        return false;
    }
    return true;
}

bool node_numbers_fit(const int32_t* nodes, int32_t n) {
    for (int32_t k = 0; k < n; ++k)
        if (std::llabs(int64_t(nodes[k])) > kMaxNodes) {
            capacity_message("NODE", kMaxNodes);
            return false;
        }
    return true;
}

// Element e after element e-1 with its nodes and groups.
void store_element(int32_t e, const int32_t* nodes, int32_t n, int32_t eg, int32_t mp, int32_t rc) {
    NE = e;
    MUE(e) = n;
    for (int32_t k = 0; k < n; ++k) IUE(LUE(e) + k + 1) = nodes[k];
    LUE(e + 1) = LUE(e) + n;
    IEGE(e) = eg, IMPE(e) = mp, IRCE(e) = rc;
}

// text stands in the line from column `from` + 1 on.
bool in_columns(std::string_view line, size_t from, std::string_view text) {
    return line.size() >= from + text.size() && line.substr(from, text.size()) == text;
}

// The integer after column `after` of a group line; the group stays when there is none.
void take_group(const std::string& line, int32_t after, int32_t& group) {
    int32_t v = 0, st = 0;
    TAKISD(line, int32_t(line.size()), after, v, st);
    if (st > 0) group = v;
}

void nothing_imported() {
    report_fault(" ERROR: no nodes or elements in the file, nothing imported");
}

} // namespace

void READCOSM(int32_t IU) {
    const WordSnapshot before = mesh_snapshot();
    ND = 0, NE = 0;
    LUE(1) = 0;
    bool any = false;
    std::string line;
    while (fio::read_line(IU, line).ok()) {
        if (line.size() > size_t(kCosmosLine)) line.resize(kCosmosLine);
        const bool node = in_columns(line, 0, " N,"), element = in_columns(line, 0, " E,");
        // The items are separated by commas.
        std::replace(line.begin(), line.end(), ',', ' ');
        const int32_t n = int32_t(line.size());
        int32_t number = 0, st = 0;
        if (node || element) {
            TAKISD(line, n, 3, number, st);
            if (st <= 0 || number < 1 || number > (node ? kMaxNodes : kMaxElements)) continue;
            any = true;
            if (node) {
                ND = number;
                float* xyz[3] = {&XND(number), &YND(number), &ZND(number)};
                int32_t p = st;
                for (float* c : xyz) {
                    float v = 0.0f;
                    if (p > 0) TAKERD(line, n, p, v, p);
                    *c = p > 0 ? v : 0.0f;
                }
                continue;
            }
            int32_t nodes[kMaxNodesPerElement + 1], count = 0, p = st, v = 0;
            for (;;) {
                TAKISD(line, n, p, v, p);
                if (p <= 0) break;
                if (count > kMaxNodesPerElement) break;
                nodes[count++] = v;
            }
            if (!element_fits(number, count) || !node_numbers_fit(nodes, count))
                return before.restore();
            store_element(number, nodes, count, g_egroup, g_mpgroup, g_rcgroup);
        } else if (in_columns(line, 8, "GROUP")) {
            take_group(line, 13, g_egroup);
        } else if (in_columns(line, 8, "MAT")) {
            take_group(line, 11, g_mpgroup);
        } else if (in_columns(line, 8, "REAL")) {
            take_group(line, 12, g_rcgroup);
        }
    }
    if (!any) {
        before.restore();
        nothing_imported();
    }
}

void READPATR(int32_t IU) {
    const WordSnapshot before = mesh_snapshot();
    std::string card;
    bool summary = false;
    while (fio::read_line(IU, card).ok())
        if (card.starts_with("26")) {
            summary = true;
            break;
        }
    if (!summary) {
        report_fault(" ERROR: no summary packet 26 in the neutral file, nothing imported");
        return;
    }
    ND = 0, NE = 0;
    LUE(1) = 0;
    int32_t it = 0, id = 0;
    const auto header = [&] {
        return fio::read_line(IU, card).ok() && fio::read_list(std::string_view(card), it, id).ok();
    };
    if (!fio::read_line(IU, card).ok() || !header()) return;
    while (it == 1) {
        if (id < 1 || id > kMaxNodes) return;
        ND = id;
        if (!fio::read_line(IU, card).ok() ||
            !fio::read_fmt(std::string_view(card), "(3E16.9)", XND(id), YND(id), ZND(id)).ok())
            return;
        if (!fio::read_line(IU, card).ok()) return;
        if (!card.starts_with("1G")) break;
        if (!header()) return;
    }
    (void)fio::write_fmt(kConsole, "(' X,Y,Z nodal coordinates read (',I6,' nodes)')", ND());
    int32_t nn = 0, config = 0, property = 0;
    int32_t nodes[kMaxNodesPerElement];
    while (it == 2) {
        if (id < 1 || id > kMaxElements) return;
        if (!fio::read_line(IU, card).ok() ||
            !fio::read_list(std::string_view(card), nn, config, property).ok())
            return;
        if (property != 2) break;
        if (!element_fits(id, nn)) return before.restore();
        if (!fio::read_list(IU, std::span<int32_t>(nodes, size_t(nn))).ok()) return;
        if (!node_numbers_fit(nodes, nn)) return before.restore();
        store_element(id, nodes, nn, 1, 1, 1);
        if (!header()) return;
    }
    EGTAB(1, kEgEname) = kSOLID;
    (void)fio::write_fmt(kConsole, "(' Connectivity matrix read (',I6,' elements)')", NE());
}

} // namespace korvid::executor
