// WRELE and RELE.
#include "executor/elements_file.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "core/model_area.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr std::string_view kElementsFormat = "Incompatible format for ELEMENTs";

void completed(int32_t count) {
    (void)fio::write_fmt(kConsole, "(' Reading',I7,' elements completed',$)", count);
}

using layout::Field;
using layout::Num;
// An element's nodes are the model's: the nodes file is read before the elements file.
int64_t model_nodes(const layout::Reading&) { return std::clamp<int32_t>(ND, 0, kMaxNodes); }

// Zero is a valid count, for an empty model. Above the upper bound, the name ELEMENTS makes fits()
// issue the capacity message as well as the refusal.
constexpr Field kCount[] = {Field{"element count", Num::Int, layout::constant<0>,
                                   layout::constant<kMaxElements>, "elements a model holds",
                                   "ELEMENTS"}
                                 .as("I5")};
// A node count stored negative marks the element; its magnitude is the count. Group numbers
// name the groups of their table.
constexpr Field kElement[] = {Field{"element number", Num::Int, layout::constant<1>,
                                    layout::constant<kMaxElements>, "elements a model holds"}
                                  .as("I5"),
                              Field{"E-group", Num::Int, layout::constant<1>,
                                    layout::constant<kMaxEGroups>, "E-groups a model holds"}
                                  .as("I4"),
                              Field{"MP-group", Num::Int, layout::constant<1>,
                                    layout::constant<kMaxMpGroups>, "MP-groups a model holds"}
                                  .as("I4"),
                              Field{"RC-group", Num::Int, layout::constant<1>,
                                    layout::constant<kMaxRcGroups>, "RC-groups a model holds"}
                                  .as("I4"),
                              Field{"node count", Num::Int, layout::constant<-kMaxNodesPerElement>,
                                    layout::constant<kMaxNodesPerElement>,
                                    "nodes an element holds", "NODES IN ELEMENT"}
                                  .as("I4")};
// Sign::Signed lets a node be stored marked as its negative. With 100 nodes in the model, -12 is
// accepted as node 12 marked, -101 is refused as beyond the model, and 0 is refused as below 1.
constexpr Field kNode[] = {Field{"node", Num::Int, layout::constant<1>, model_nodes,
                                 "nodes of the model (read its nodes file first)", {},
                                 layout::Sign::Signed}
                               .as("I6")};

constexpr layout::Statement kCountLine[] = {
    layout::captioned(kCount).laid_out({}, {}, "' (Number of elements)'")};
// The 4 is the index of the node count in kElement, and its magnitude is the number of kNode items
// that follow: a row 7 1 1 1 -3 4 5 6 holds three nodes.
constexpr layout::Statement kElementLine[] = {layout::listed(kElement, 4, kNode)};
// The last 0 of the Rows record is an index into Reading::counts, so the count line has to be
// declared before the rows that use it.
constexpr layout::Record kRecords[] = {
    {layout::Kind::Line, "the job name"},
    {layout::Kind::Counts, "the count line", kCountLine},
    {layout::Kind::Line, "the heading"},
    {layout::Kind::Rows, "an element", kElementLine, 0},
};

} // namespace

const layout::Layout layout::kElementsLayout{"elements file", kElementsFormat, kRecords};

void WRELE(int32_t IU) {
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    layout::Reading r;
    r.lines = {job_line(),
               " Elem. Eg  Mp  Rc  Nue   N1    N2    N3    N4    N5    N6    N7    N8    N9   "
               "N10   N11   N12   N13   N14   N15   N16   N17   N18   N19   N20"};
    r.counts = {NE()};
    auto& rows = r.tables.emplace_back(size_t(ne));
    for (int32_t e = 1; e <= ne; ++e) {
        // LUE(e) is the number of connectivity entries before element e, so its nodes are
        // IUE(LUE(e) + 1) onwards.
        const int32_t first = LUE(e);
        // The magnitude is taken in 64 bits, since the smallest 32-bit integer has no positive
        // counterpart there. The cap keeps the list within what kElement allows.
        const int32_t n =
            int32_t(std::min<int64_t>(std::llabs(int64_t(MUE(e))), kMaxNodesPerElement));
        auto& v = rows[size_t(e - 1)].values;
        v = {double(e), double(IEGE(e)), double(IMPE(e)), double(IRCE(e)),
             double(MUE(e) < 0 ? -n : n)};
        // An entry that would lie outside the connectivity table is written as 0, so the list
        // keeps the length its count announces.
        for (int32_t k = 1; k <= n; ++k)
            v.push_back(first + k >= 1 && first + k <= kMaxConnectivity ? IUE(first + k) : 0);
    }
    (void)layout::write(IU, layout::kElementsLayout, r);
    (void)fio::write_fmt(kConsole, "(' Writing',I7,' elements completed',$)", ne);
}

void RELE(int32_t IU) {
    layout::Reading r;
    // Everything is read into r first. No model array is touched until the whole file has been
    // read and the connectivity total checked.
    if (!layout::read(IU, layout::kElementsLayout, r)) return;
    const int32_t count = int32_t(r.counts[0]);
    const auto& rows = r.tables[0];
    // The total over all elements is checked here, because the layout bounds just the length of
    // one list and not their sum.
    int64_t entries = 0;
    for (const auto& row : rows) {
        entries += std::llabs(int64_t(row.values[4]));
        if (entries <= kMaxConnectivity) continue;
        capacity_message("CONNECTIVITY", kMaxConnectivity);
        (void)layout::refuse(r, row.line,
                             "the node lists pass the " + std::to_string(kMaxConnectivity) +
                                 " entries a model holds");
        return;
    }
    // From here on nothing can be refused, so the model is overwritten in place.
    NE = count;
    // The pointers are running sums of the node counts: counts 3 and -4 give LUE 0, 3, 7. Each
    // pass needs the LUE(e) set by the pass before, so the elements must be filled in ascending
    // order.
    LUE(1) = 0;
    for (int32_t e = 1; e <= count; ++e) {
        const auto& v = rows[size_t(e - 1)].values;
        const int32_t nue = int32_t(v[4]), n = int32_t(std::llabs(int64_t(nue)));
        IEGE(e) = int32_t(v[1]), IMPE(e) = int32_t(v[2]), IRCE(e) = int32_t(v[3]), MUE(e) = nue;
        for (int32_t k = 0; k < n; ++k) IUE(LUE(e) + k + 1) = int32_t(v[size_t(5 + k)]);
        LUE(e + 1) = LUE(e) + n;
    }
    completed(count);
}

} // namespace korvid::executor
