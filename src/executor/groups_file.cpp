// WREGROUP and REGROUP.
#include "executor/groups_file.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <string>
#include <vector>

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

// The listing of the functions, for the reader of the file: the lines after its heading.
void function_lines(std::vector<std::string>& lines) {
    for (int32_t k = capacity::kFunctionFirst; k <= capacity::kFunctionLast; ++k) {
        const int32_t slot = IFUN(k);
        if (slot > 0 && slot <= LFUN.size)
            lines.push_back(
                fio::fmt("(I6.2,I6.3,' : ',A)", k, LFUN(slot), FunctionText.view(slot)));
        else if (slot < 0 && -slot <= TABN.size)
            lines.push_back(fio::fmt("(I6.2,I6.3,' table')", k, TABN(-slot)));
    }
}

using layout::Field;
using layout::Num;
using layout::Reading;

constexpr Field kCounts[] = {
    Field{"E-group count", Num::Int, layout::constant<0>, layout::constant<kMaxEGroups>,
          "E-groups a model holds", "E-GROUPS"}
        .as("I5"),
    Field{"RC-group count", Num::Int, layout::constant<0>, layout::constant<kMaxRcGroups>,
          "RC-groups a model holds", "RC-GROUPS"}
        .as("I5"),
    Field{"MP-group count", Num::Int, layout::constant<0>, layout::constant<kMaxMpGroups>,
          "MP-groups a model holds", "MP-GROUPS"}
        .as("I5")};
constexpr Field kEgNumber[] = {Field{"E-group", Num::Int, layout::constant<1>,
                                     layout::constant<kMaxEGroups>, "E-groups a model holds"}
                                   .as("I8")};
constexpr Field kRcNumber[] = {Field{"RC-group", Num::Int, layout::constant<1>,
                                     layout::constant<kMaxRcGroups>, "RC-groups a model holds"}
                                   .as("I8")};
constexpr Field kMpNumber[] = {Field{"MP-group", Num::Int, layout::constant<1>,
                                     layout::constant<kMaxMpGroups>, "MP-groups a model holds"}
                                   .as("I8")};
// A parameter has five characters after the one before: four of them and a blank before, or the
// file would not read back.
constexpr Field kParameter[] = {Field{"E-group parameter", Num::Int, layout::constant<-999>,
                                      layout::constant<9999>, "a groups file's parameters go to"}
                                    .as("I5")};
constexpr Field kReal[] = {Field{"value", Num::Real}.as("E11.3")};
constexpr Field kFunction[] = {Field{"function number", Num::Int}.as("I11")};

constexpr layout::Statement kCountLine[] = {
    layout::captioned(kCounts).laid_out({}, {}, "' (Number of E-groups, RConst, MP)'")};
constexpr layout::Statement kEgLine[] = {
    layout::counted(kEgNumber, layout::constant<kEgColumns>, kParameter).laid_out({}, "1X", {})};
constexpr layout::Statement kRcLine[] = {
    layout::counted(kRcNumber, layout::constant<kRcColumns>, kReal).laid_out({}, "2X", {})};
// An MP-group's properties, then on their own line its function numbers.
constexpr layout::Statement kMpLines[] = {
    layout::counted(kMpNumber, layout::constant<kMpColumns>, kReal).laid_out({}, "2X", {}),
    layout::counted({}, layout::constant<kMpColumns>, kFunction).laid_out("10X", {}, {})};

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
    layout::Reading r;
    std::string eg = " E-group  ", rc = " RC-group ", mp = " MP-group ";
    for (int32_t j = 1; j <= kEgColumns; ++j) eg.append(" ").append(caption(eg_caption(j), 4));
    for (int32_t j = 1; j <= kRcColumns; ++j)
        rc.append("       ").append(caption(rc_caption(j), 4));
    for (int32_t j = 1; j <= kMpColumns; ++j) mp.append("   ").append(caption(mp_caption(j), 8));
    r.lines = {job_line() + "     " + caption(analysis_name(AnalysisKind), 4),
               "",
               eg,
               "",
               rc,
               "",
               mp,
               "",
               " Index_RPN_Function"};
    function_lines(r.lines);
    r.counts = {NEG(), NRC(), NMP()};
    auto& egs = r.tables.emplace_back(size_t(neg));
    for (int32_t g = 1; g <= neg; ++g) {
        egs[size_t(g - 1)].values.push_back(g);
        for (int32_t j = 1; j <= kEgColumns; ++j) egs[size_t(g - 1)].values.push_back(EGTAB(g, j));
    }
    auto& rcs = r.tables.emplace_back(size_t(nrc));
    for (int32_t g = 1; g <= nrc; ++g) {
        rcs[size_t(g - 1)].values.push_back(g);
        for (int32_t j = 1; j <= kRcColumns; ++j) rcs[size_t(g - 1)].values.push_back(RCTAB(g, j));
    }
    auto& mps = r.tables.emplace_back(size_t(nmp));
    for (int32_t m = 1; m <= nmp; ++m) {
        auto& v = mps[size_t(m - 1)].values;
        v.push_back(m);
        for (int32_t j = 1; j <= kMpColumns; ++j) v.push_back(MPTAB(m, j));
        for (int32_t j = 1; j <= kMpColumns; ++j) v.push_back(MPFUN(m, j));
    }
    (void)layout::write(IU, layout::kGroupsLayout, r);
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
