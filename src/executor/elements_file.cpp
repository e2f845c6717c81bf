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
    int32_t count = 0;
    if (!skip_lines(IU, 1) || !fio::read_list(IU, count).ok() || !skip_lines(IU, 1))
        return format_message(kElementsFormat);
    if (count > kMaxElements) return capacity_message("ELEMENTS", kMaxElements);
    if (count < 1) {
        if (count == 0) NE = 0;
        return completed(count);
    }
    // Refusals after some elements were stored put the model back as it was.
    WordSnapshot before;
    before.add(NE.word, NE.word);
    before.add(IUE), before.add(LUE), before.add(MUE);
    before.add(IEGE), before.add(IRCE), before.add(IMPE);
    NE = count;
    LUE(1) = 0;
    int32_t number = 0, eg = 0, mp = 0, rc = 0, nue = 0;
    int32_t nodes[kMaxNodesPerElement];
    for (int32_t e = 1; e <= count; ++e) {
        Statement s(IU);
        if (!s.read_values(number, eg, mp, rc, nue).ok()) {
            NE = e - 1;
            return format_message(kElementsFormat);
        }
        const int64_t magnitude = std::llabs(int64_t(nue));
        if (magnitude > kMaxNodesPerElement) {
            before.restore();
            return capacity_message("NODES IN ELEMENT", kMaxNodesPerElement);
        }
        const int32_t n = int32_t(magnitude);
        if (LUE(e) + n > kMaxConnectivity) {
            before.restore();
            return capacity_message("CONNECTIVITY", kMaxConnectivity);
        }
        s.again();
        const fio::Target all[] = {number, eg, mp, rc, nue, std::span<int32_t>(nodes, size_t(n))};
        if (!s.read(all).ok()) {
            NE = e - 1;
            return format_message(kElementsFormat);
        }
        for (int32_t k = 0; k < n; ++k)
            if (std::llabs(int64_t(nodes[k])) > kMaxNodes) {
                before.restore();
                return capacity_message("NODE", kMaxNodes);
            }
        IEGE(e) = eg, IMPE(e) = mp, IRCE(e) = rc, MUE(e) = nue;
        for (int32_t k = 0; k < n; ++k) IUE(LUE(e) + k + 1) = nodes[k];
        LUE(e + 1) = LUE(e) + n;
    }
    completed(count);
}

} // namespace korvid::executor
