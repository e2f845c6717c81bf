// READCO and REOMAT.
#include "executor/column_readers.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_names.hpp"
#include "executor/file_records.hpp"

#include "cmdline/command_files.hpp"
#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/tokeniser.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr int32_t kColumns = 10, kTableLine = 256, kFirstHeaderKind = 10, kLastName = 20;

// The matrix column (1..10) that number or word w of a line goes to, 0 for none.
using ColumnMap = std::function<int32_t(int32_t w)>;

// Words taken from the header start new column kinds named after them: names 11..20 of the
// kind list, the eleventh word on sharing the last one.
void read_header(const std::string& line, const ColumnMap& column) {
    int32_t counter = kFirstHeaderKind, w = 0;
    size_t p = 0;
    while ((p = line.find_first_not_of(' ', p)) != std::string::npos) {
        size_t e = line.find(' ', p);
        if (e == std::string::npos) e = line.size();
        const std::string_view word = std::string_view(line).substr(p, e - p);
        p = e;
        const int32_t col = column(++w);
        if (col < 1 || col > kColumns) continue;
        counter = std::min(counter + 1, kLastName);
        QTC(col) = counter - 1;
        char name[8];
        std::fill(name, name + 8, ' ');
        for (size_t c = 0; c < word.size(); ++c) name[std::min<size_t>(c, 7)] = word[c];
        COLKNAM.set(std::string_view(name, 8), counter);
    }
}

constexpr std::string_view kSeparatorsHint[2] = {
    "Numbers are separated by blanks (tabs and semicolons: use ROM); a comma is a decimal comma, "
    "or a separator in a comma-separated file",
    "Numbers are separated by blanks, tabs or semicolons; a comma is a decimal comma, or a "
    "separator in a comma-separated file"};

// A table that ends or cannot be read before its data is said as the readers always said it.
std::string unable_text(const layout::Reading& at, const layout::Refusal& r) {
    const bool ends = r.why == layout::Refusal::Why::Ends;
    return fio::fmt("(' Unable read data, point:',I5)", ends ? r.line + 1 : r.line) + " (" +
           (ends ? at.file + " ends after line " + std::to_string(r.line)
                 : "line " + std::to_string(r.line) + " of " + at.file + " cannot be read") +
           ")";
}

// The layout of a table whose data start at line IF, with its header at line IH, and whose
// data lines must hold `needed` numbers; tabs and semicolons separate them where the reader
// takes them (ROM).
std::unique_ptr<layout::TableLayout> table_layout(int32_t IH, int32_t IF, int32_t needed,
                                                  bool tabs) {
    layout::TableForm form;
    form.numbers = kColumns;
    form.needed = needed;
    form.separators =
        tabs ? layout::Separators::BlanksTabsSemicolons : layout::Separators::Blanks;
    form.judged_comma = true;
    form.short_filled = true;
    form.strict_ends = true;
    form.width = kTableLine;
    form.beyond_passed_over = true;
    form.need = "numbers the columns asked for need";
    form.hint = kSeparatorsHint[tabs ? 1 : 0];
    auto l = std::make_unique<layout::TableLayout>(
        "table", "Incompatible data for OBSERVATION MATRIX", IF, IH, form, kMaxObsRows);
    l->said_as(unable_text);
    return l;
}

// The matrix column (1..10) that number w of a READ 7 line goes to, 0 for none.
ColumnMap read7_columns(int32_t IA, int32_t IB, int32_t NC) {
    return [=](int32_t w) { return w >= IA && w - IA < NC ? IB + (w - IA) : 0; };
}
// The last table column that goes to a matrix column is the last a line must hold.
int32_t needed_of(const ColumnMap& column) {
    int32_t needed = 0;
    for (int32_t w = 1; w <= kColumns; ++w)
        if (const int32_t c = column(w); c >= 1 && c <= kColumns) needed = w;
    return needed;
}

// Rows of the table into the matrix; the number of rows read, or -1 after a refusal: the file
// is read whole against its layout first, and the matrix keeps what it held (no column mixes
// two files).
int32_t read_rows(int32_t IU, const ColumnMap& column, const layout::TableLayout& table,
                  const char* keyword) {
    layout::Reading r;
    if (!layout::read(IU, table.layout(), r)) {
        cmdline::unjournal_refused_line();
        return -1;
    }
    const auto& rows = r.tables[0];
    if (r.beyond > 0)
        core::report_warning(" WARNING " + std::string(keyword) + ": the matrix holds " +
                             std::to_string(kMaxObsRows) + " rows: the last " +
                             std::to_string(r.beyond) + " data lines of " + r.file +
                             " are not read");
    // The names of a spreadsheet's header are separated as its numbers are.
    std::string header = table.header(r);
    if (header.size() > size_t(kTableLine)) header.resize(kTableLine);
    std::replace_if(
        header.begin(), header.end(), [](char c) { return c == ',' || c == ';' || c == '\t'; },
        ' ');
    if (table.has_header()) read_header(header, column);
    // A line with fewer numbers fills the columns it has; its other columns keep their values.
    if (r.short_lines > 0)
        core::report_warning(
            " WARNING " + std::string(keyword) + ": " +
            (r.short_lines == 1 ? "line " + std::to_string(r.first_short) + " of " + r.file +
                                      " holds"
                                : std::to_string(r.short_lines) + " data lines of " + r.file +
                                      " (the first line " + std::to_string(r.first_short) +
                                      ") hold") +
            " fewer numbers than the columns asked for: the other columns of " +
            (r.short_lines == 1 ? "its row" : "their rows") + " keep what they held");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t row = int32_t(i) + 1;
        for (int32_t w = 1; w <= kColumns; ++w) {
            const int32_t col = column(w);
            if (col < 1 || col > kColumns) continue;
            const auto& v = rows[i].values;
            if (size_t(w) > v.size()) continue;
            MOP(row, col) = float(v[size_t(w - 1)]);
            if (row == 1) {
                ColumnHeader.set(FileMask.view(), col);
                if (!table.has_header()) QTC(col) = 3;
            }
        }
    }
    return int32_t(rows.size());
}

} // namespace

std::unique_ptr<layout::TableLayout> layout::read7_layout(std::span<const int32_t> items) {
    const auto at = [&](size_t k) { return k < items.size() ? items[k] : 0; };
    return table_layout(at(3), at(4), needed_of(read7_columns(at(0), at(1), at(2))), false);
}

std::unique_ptr<layout::TableLayout> layout::rom_layout(std::span<const int32_t> items) {
    const auto at = [&](size_t k) { return k < items.size() ? items[k] : 0; };
    const int32_t count = std::clamp<int32_t>(at(2), 0, kColumns);
    int32_t needed = 0;
    for (int32_t m = 0; m < count; ++m) {
        const int32_t lf = at(3 + 2 * size_t(m)), lm = at(4 + 2 * size_t(m));
        if (lm >= 1 && lm <= kColumns && lf <= kColumns) needed = std::max(needed, lf);
    }
    return table_layout(at(0), at(1), needed, true);
}

void READCO(int32_t IU, int32_t IA, int32_t IB, int32_t NC, int32_t IH, int32_t IF) {
    if (IB > kColumns) {
        core::report_fault(fio::fmt("(' Unable read data, point:',I5)", 1) + " (column " +
                           std::to_string(IB) + " is beyond the " + std::to_string(kColumns) +
                           " of the matrix)");
        return;
    }
    const ColumnMap column = read7_columns(IA, IB, NC);
    if (needed_of(column) == 0) {
        core::report_fault(" READ 7: no column of the table goes to a column of the matrix "
                           "(first column " +
                           std::to_string(IA) + ", " + std::to_string(NC) +
                           " columns into column " + std::to_string(IB) + " on): nothing is read");
        return;
    }
    const int32_t items[] = {IA, IB, NC, IH, IF};
    const int32_t n = read_rows(IU, column, *layout::read7_layout(items), "READ 7");
    if (n < 0) return;
    (void)fio::write_fmt(kConsole, "(' Reading',I4,' points into',I2,' curve done',$)", n, IB);
    NTC = std::max<int32_t>(NTC, n);
}

void REOMAT(int32_t IU, const int32_t* LF, const int32_t* LM, int32_t N, int32_t IH, int32_t IF) {
    const int32_t count = std::clamp<int32_t>(N, 0, kColumns);
    const ColumnMap column = [=](int32_t w) {
        for (int32_t m = 0; m < count; ++m)
            if (LF[m] == w) return LM[m];
        return 0;
    };
    std::vector<int32_t> items = {IH, IF, N};
    for (int32_t m = 0; m < count; ++m) items.push_back(LF[m]), items.push_back(LM[m]);
    const int32_t n = read_rows(IU, column, *layout::rom_layout(items), "ROM");
    if (n < 0) return;
    (void)fio::write_fmt(kConsole, "(' Reading',I4,' points done.')", n);
    NTC = std::max(1, n);
    if (NTC >= 2) {
        STEP = NTC;
        DT = (MOP(NTC, 1) - MOP(1, 1)) / float(NTC - 1);
    }
}

} // namespace korvid::executor
