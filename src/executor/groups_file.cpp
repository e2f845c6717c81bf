// WREGROUP and REGROUP.
#include "executor/groups_file.hpp"

#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr std::string_view kGroupsFormat = "Incompatible format for GROUPs";
constexpr int32_t kEgParameters = 20, kRcConstants = 30, kMpProperties = 26;

// The first n characters of a caption, blank-padded.
std::string caption(std::string_view text, size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}

void write_functions(int32_t IU) {
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, " Index_RPN_Function");
    for (int32_t k = -10; k <= 50; ++k) {
        const int32_t slot = IFUN(k);
        if (slot > 0 && slot <= LFUN.size)
            (void)fio::write_fmt(IU, "(I6.2,I6.3,' : ',A)", k, LFUN(slot), FunctionText.view(slot));
        else if (slot < 0 && -slot <= TABN.size)
            (void)fio::write_fmt(IU, "(I6.2,I6.3,' table')", k, TABN(-slot));
    }
}

} // namespace

void WREGROUP(int32_t IU) {
    const int32_t neg = std::clamp<int32_t>(NEG, 0, kMaxEGroups);
    const int32_t nrc = std::clamp<int32_t>(NRC, 0, kMaxRcGroups);
    const int32_t nmp = std::clamp<int32_t>(NMP, 0, kMaxMpGroups);
    std::string head = job_line();
    head += "     " + caption(analysis_name(AnalysisKind), 4);
    (void)fio::write_line(IU, head);
    (void)fio::write_fmt(IU, "(3I5,' (Number of E-groups, RConst, MP)')", NEG(), NRC(), NMP());

    head = " E-group  ";
    for (int32_t j = 1; j <= kEgParameters; ++j) head.append(" ").append(caption(eg_caption(j), 4));
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, head);
    int32_t ints[kRcConstants];
    float reals[kRcConstants];
    for (int32_t g = 1; g <= neg; ++g) {
        for (int32_t j = 1; j <= kEgParameters; ++j) ints[j - 1] = EGTAB(g, j);
        (void)fio::write_fmt(IU, "(I8,1X,20I5)", g, std::span<const int32_t>(ints, kEgParameters));
    }

    head = " RC-group ";
    for (int32_t j = 1; j <= kRcConstants; ++j)
        head.append("       ").append(caption(rc_caption(j), 4));
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, head);
    for (int32_t r = 1; r <= nrc; ++r) {
        for (int32_t j = 1; j <= kRcConstants; ++j) reals[j - 1] = RCTAB(r, j);
        (void)fio::write_fmt(IU, "(I8,2X,30E11.3)", r, std::span<const float>(reals, kRcConstants));
    }

    head = " MP-group ";
    for (int32_t j = 1; j <= kMpProperties; ++j)
        head.append("   ").append(caption(mp_caption(j), 8));
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, head);
    for (int32_t m = 1; m <= nmp; ++m) {
        for (int32_t j = 1; j <= kMpProperties; ++j) {
            reals[j - 1] = MPTAB(m, j);
            ints[j - 1] = MPFUN(m, j);
        }
        (void)fio::write_fmt(IU, "(I8,2X,26E11.3)", m,
                             std::span<const float>(reals, kMpProperties));
        (void)fio::write_fmt(IU, "(10X,26I11)", std::span<const int32_t>(ints, kMpProperties));
    }
    write_functions(IU);
    (void)fio::write_fmt(kConsole,
                         "(' Writing',I3,'-Eg,',I3,'-RC',I3,'-MP and list of functs "
                         "completed',$)",
                         NEG(), NRC(), NMP());
}

void REGROUP(int32_t IU) {
    int32_t neg = 0, nrc = 0, nmp = 0;
    if (!skip_lines(IU, 1) || !fio::read_list(IU, neg, nrc, nmp).ok())
        return format_message(kGroupsFormat);
    if (neg > kMaxEGroups) return capacity_message("E-GROUPS", kMaxEGroups);
    if (nrc > kMaxRcGroups) return capacity_message("RC-GROUPS", kMaxRcGroups);
    if (nmp > kMaxMpGroups) return capacity_message("MP-GROUPS", kMaxMpGroups);
    if (neg < 0 || nrc < 0 || nmp < 0) return format_message(kGroupsFormat);
    NEG = neg, NRC = nrc, NMP = nmp;

    int32_t number = 0;
    int32_t ints[kRcConstants];
    float reals[kRcConstants];
    if (!skip_lines(IU, 2)) return format_message(kGroupsFormat);
    for (int32_t g = 1; g <= neg; ++g) {
        if (!fio::read_list(IU, number, std::span<int32_t>(ints, kEgParameters)).ok())
            return format_message(kGroupsFormat);
        for (int32_t j = 1; j <= kEgParameters; ++j) EGTAB(g, j) = ints[j - 1];
    }
    if (!skip_lines(IU, 2)) return format_message(kGroupsFormat);
    for (int32_t r = 1; r <= nrc; ++r) {
        if (!fio::read_list(IU, number, std::span<float>(reals, kRcConstants)).ok())
            return format_message(kGroupsFormat);
        for (int32_t j = 1; j <= kRcConstants; ++j) RCTAB(r, j) = reals[j - 1];
    }
    if (!skip_lines(IU, 2)) return format_message(kGroupsFormat);
    for (int32_t m = 1; m <= nmp; ++m) {
        if (!fio::read_list(IU, number, std::span<float>(reals, kMpProperties)).ok())
            return format_message(kGroupsFormat);
        for (int32_t j = 1; j <= kMpProperties; ++j) MPTAB(m, j) = reals[j - 1];
        if (!fio::read_list(IU, std::span<int32_t>(ints, kMpProperties)).ok())
            return format_message(kGroupsFormat);
        for (int32_t j = 1; j <= kMpProperties; ++j) MPFUN(m, j) = ints[j - 1];
    }
    if (!skip_lines(IU, 2)) return format_message(kGroupsFormat);
    (void)fio::write_fmt(kConsole, "(' Reading',I3,'-Eg,',I3,'-RC',I3,'-MP groups completed',$)",
                         neg, nrc, nmp);
}

} // namespace korvid::executor
