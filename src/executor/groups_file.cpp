// WREGROUP and REGROUP.
#include "executor/groups_file.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr std::string_view kGroupsFormat = "Incompatible format for GROUPs";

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

using layout::Field;
using layout::Num;
using layout::Reading;

constexpr Field kCounts[] = {
    {"E-group count", Num::Int, layout::constant<0>, layout::constant<kMaxEGroups>,
     "E-groups a model holds", "E-GROUPS"},
    {"RC-group count", Num::Int, layout::constant<0>, layout::constant<kMaxRcGroups>,
     "RC-groups a model holds", "RC-GROUPS"},
    {"MP-group count", Num::Int, layout::constant<0>, layout::constant<kMaxMpGroups>,
     "MP-groups a model holds", "MP-GROUPS"}};
constexpr Field kEgNumber[] = {{"E-group", Num::Int, layout::constant<1>,
                                layout::constant<kMaxEGroups>, "E-groups a model holds"}};
constexpr Field kRcNumber[] = {{"RC-group", Num::Int, layout::constant<1>,
                                layout::constant<kMaxRcGroups>, "RC-groups a model holds"}};
constexpr Field kMpNumber[] = {{"MP-group", Num::Int, layout::constant<1>,
                                layout::constant<kMaxMpGroups>, "MP-groups a model holds"}};
// A parameter has five characters after the one before: four of them and a blank before, or the
// file would not read back.
constexpr Field kParameter[] = {{"E-group parameter", Num::Int, layout::constant<-999>,
                                 layout::constant<9999>, "a groups file's parameters go to"}};
constexpr Field kReal[] = {{"value", Num::Real}};
constexpr Field kFunction[] = {{"function number", Num::Int}};

constexpr layout::Statement kCountLine[] = {layout::captioned(kCounts)};
constexpr layout::Statement kEgLine[] = {
    layout::counted(kEgNumber, layout::constant<kEgColumns>, kParameter)};
constexpr layout::Statement kRcLine[] = {
    layout::counted(kRcNumber, layout::constant<kRcColumns>, kReal)};
// An MP-group's properties, then on their own line its function numbers.
constexpr layout::Statement kMpLines[] = {
    layout::counted(kMpNumber, layout::constant<kMpColumns>, kReal),
    layout::counted({}, layout::constant<kMpColumns>, kFunction)};

constexpr layout::Record kRecords[] = {
    {layout::Kind::Line, "the job name"},
    {layout::Kind::Counts, "the count line", kCountLine},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Line, "the E-group heading"},
    {layout::Kind::Rows, "an E-group", kEgLine, 0},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Line, "the RC-group heading"},
    {layout::Kind::Rows, "an RC-group", kRcLine, 1},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Line, "the MP-group heading"},
    {layout::Kind::Rows, "an MP-group", kMpLines, 2},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Line, "the function heading"},
    // The functions are listed for the reader of the file; the model keeps its own.
    {layout::Kind::TextToEnd, "the functions"},
};

} // namespace

const layout::Layout layout::kGroupsLayout{"groups file", kGroupsFormat, kRecords};

void WREGROUP(int32_t IU) {
    const int32_t neg = std::clamp<int32_t>(NEG, 0, kMaxEGroups);
    const int32_t nrc = std::clamp<int32_t>(NRC, 0, kMaxRcGroups);
    const int32_t nmp = std::clamp<int32_t>(NMP, 0, kMaxMpGroups);
    std::string head = job_line();
    head += "     " + caption(analysis_name(AnalysisKind), 4);
    (void)fio::write_line(IU, head);
    (void)fio::write_fmt(IU, "(3I5,' (Number of E-groups, RConst, MP)')", NEG(), NRC(), NMP());

    head = " E-group  ";
    for (int32_t j = 1; j <= kEgColumns; ++j) head.append(" ").append(caption(eg_caption(j), 4));
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, head);
    int32_t ints[kRcColumns];
    float reals[kRcColumns];
    for (int32_t g = 1; g <= neg; ++g) {
        for (int32_t j = 1; j <= kEgColumns; ++j) ints[j - 1] = EGTAB(g, j);
        (void)fio::write_fmt(IU, "(I8,1X,20I5)", g, std::span<const int32_t>(ints, kEgColumns));
    }

    head = " RC-group ";
    for (int32_t j = 1; j <= kRcColumns; ++j)
        head.append("       ").append(caption(rc_caption(j), 4));
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, head);
    for (int32_t r = 1; r <= nrc; ++r) {
        for (int32_t j = 1; j <= kRcColumns; ++j) reals[j - 1] = RCTAB(r, j);
        (void)fio::write_fmt(IU, "(I8,2X,30E11.3)", r, std::span<const float>(reals, kRcColumns));
    }

    head = " MP-group ";
    for (int32_t j = 1; j <= kMpColumns; ++j) head.append("   ").append(caption(mp_caption(j), 8));
    (void)fio::write_line(IU, "");
    (void)fio::write_line(IU, head);
    for (int32_t m = 1; m <= nmp; ++m) {
        for (int32_t j = 1; j <= kMpColumns; ++j) {
            reals[j - 1] = MPTAB(m, j);
            ints[j - 1] = MPFUN(m, j);
        }
        (void)fio::write_fmt(IU, "(I8,2X,26E11.3)", m, std::span<const float>(reals, kMpColumns));
        (void)fio::write_fmt(IU, "(10X,26I11)", std::span<const int32_t>(ints, kMpColumns));
    }
    write_functions(IU);
    (void)fio::write_fmt(kConsole,
                         "(' Writing',I3,'-Eg,',I3,'-RC',I3,'-MP and list of functs "
                         "completed',$)",
                         NEG(), NRC(), NMP());
}

void REGROUP(int32_t IU) {
    layout::Reading r;
    if (!layout::read(IU, layout::kGroupsLayout, r)) return;
    const int32_t neg = int32_t(r.counts[0]), nrc = int32_t(r.counts[1]),
                  nmp = int32_t(r.counts[2]);
    NEG = neg, NRC = nrc, NMP = nmp;
    for (int32_t g = 1; g <= neg; ++g)
        for (int32_t j = 1; j <= kEgColumns; ++j)
            EGTAB(g, j) = int32_t(r.tables[0][size_t(g - 1)].values[size_t(j)]);
    for (int32_t g = 1; g <= nrc; ++g)
        for (int32_t j = 1; j <= kRcColumns; ++j)
            RCTAB(g, j) = float(r.tables[1][size_t(g - 1)].values[size_t(j)]);
    for (int32_t m = 1; m <= nmp; ++m) {
        const auto& v = r.tables[2][size_t(m - 1)].values;
        for (int32_t j = 1; j <= kMpColumns; ++j) {
            MPTAB(m, j) = float(v[size_t(j)]);
            MPFUN(m, j) = int32_t(v[size_t(kMpColumns + j)]);
        }
    }
    (void)fio::write_fmt(kConsole, "(' Reading',I3,'-Eg,',I3,'-RC',I3,'-MP groups completed',$)",
                         neg, nrc, nmp);
}

} // namespace korvid::executor
