// WRELE and RELE.
#include "executor/elements_file.hpp"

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

} // namespace

void WRELE(int32_t IU) {
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    (void)fio::write_line(IU, job_line());
    (void)fio::write_fmt(IU, "(I5,' (Number of elements)')", NE());
    (void)fio::write_line(IU, " Elem. Eg  Mp  Rc  Nue   N1    N2    N3    N4    N5    N6    N7    "
                              "N8    N9   N10   N11   N12   N13   N14   N15   N16   N17   N18   "
                              "N19   N20");
    const fio::Format& line = fio::cached_format("(I5,4I4,20I6)");
    std::vector<fio::Arg> args;
    for (int32_t e = 1; e <= ne; ++e) {
        args.assign({fio::Arg(e), fio::Arg(IEGE(e)), fio::Arg(IMPE(e)), fio::Arg(IRCE(e)),
                     fio::Arg(MUE(e))});
        const int32_t first = LUE(e);
        const int32_t n =
            int32_t(std::min<int64_t>(std::llabs(int64_t(MUE(e))), kMaxNodesPerElement));
        for (int32_t k = 1; k <= n && first + k <= kMaxConnectivity; ++k)
            if (first + k >= 1) args.emplace_back(IUE(first + k));
        (void)fio::write_args(IU, line, args);
    }
    (void)fio::write_fmt(kConsole, "(' Writing',I7,' elements completed',$)", ne);
}

void RELE(int32_t IU) {
    FileLines in(IU);
    int32_t count = 0;
    fio::IoStatus st;
    if (!in.skip(1)) st = fio::IoStatus::error(fio::kIoEof, "end of file");
    if (st.ok()) st = in.read_values(count);
    if (!st.ok()) return format_refused(kElementsFormat, in, st);
    if (count > kMaxElements) {
        capacity_message("ELEMENTS", kMaxElements);
        return content_refused(in, std::to_string(count) + " elements, more than the " +
                                       std::to_string(kMaxElements) + " a model holds");
    }
    if (!in.skip(1))
        return format_refused(kElementsFormat, in, fio::IoStatus::error(fio::kIoEof, ""));
    if (count < 1) {
        if (count == 0) NE = 0;
        return completed(count);
    }
    // The elements as read; none reaches the model before the file was read to its end.
    struct Element {
        int32_t eg, mp, rc, nue;
        int32_t first; // its first node in `nodes`
    };
    std::vector<Element> elements(static_cast<size_t>(count));
    std::vector<int32_t> nodes;
    for (int32_t e = 0; e < count; ++e) {
        Statement s(in);
        int32_t number = 0, eg = 0, mp = 0, rc = 0, nue = 0;
        if (st = s.read_values(number, eg, mp, rc, nue); !st.ok())
            return format_refused(kElementsFormat, in, st);
        const int64_t magnitude = std::llabs(int64_t(nue));
        if (magnitude > kMaxNodesPerElement) {
            capacity_message("NODES IN ELEMENT", kMaxNodesPerElement);
            return content_refused(in, "element " + std::to_string(e + 1) + " has " +
                                           std::to_string(magnitude) + " nodes, more than the " +
                                           std::to_string(kMaxNodesPerElement) +
                                           " an element holds");
        }
        const int32_t n = int32_t(magnitude);
        if (int64_t(nodes.size()) + n > kMaxConnectivity) {
            capacity_message("CONNECTIVITY", kMaxConnectivity);
            return content_refused(in, "the node lists pass the " +
                                           std::to_string(kMaxConnectivity) +
                                           " entries a model holds");
        }
        elements[size_t(e)] = {eg, mp, rc, nue, int32_t(nodes.size())};
        nodes.resize(nodes.size() + size_t(n));
        s.again();
        const fio::Target all[] = {
            number, eg,  mp,
            rc,     nue, std::span<int32_t>(nodes.data() + elements[size_t(e)].first, size_t(n))};
        if (st = s.read(all); !st.ok()) return format_refused(kElementsFormat, in, st);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t node = nodes[size_t(elements[size_t(e)].first + k)];
            if (std::llabs(int64_t(node)) <= kMaxNodes) continue;
            capacity_message("NODE", kMaxNodes);
            return content_refused(in, "element " + std::to_string(e + 1) + " names node " +
                                           std::to_string(node) + ", beyond the " +
                                           std::to_string(kMaxNodes) + " nodes a model holds");
        }
    }
    NE = count;
    LUE(1) = 0;
    for (int32_t e = 1; e <= count; ++e) {
        const Element& el = elements[size_t(e - 1)];
        const int32_t n = int32_t(std::llabs(int64_t(el.nue)));
        IEGE(e) = el.eg, IMPE(e) = el.mp, IRCE(e) = el.rc, MUE(e) = el.nue;
        for (int32_t k = 0; k < n; ++k) IUE(LUE(e) + k + 1) = nodes[size_t(el.first + k)];
        LUE(e + 1) = LUE(e) + n;
    }
    completed(count);
}

} // namespace korvid::executor
