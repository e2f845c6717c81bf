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

void unable(int32_t point, const std::string& where) {
    core::report_fault(fio::fmt("(' Unable read data, point:',I5)", point) + " (" + where + ")");
}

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

// How a data line's text becomes numbers: tabs and semicolons separate them where the reader
// takes them (ROM); a comma is a decimal comma (0,5), except in a file whose data have decimal
// points, where no comma can be one and each separates two numbers (0.5,1.25 and the 0,0,0 of
// its first row: a spreadsheet's comma-separated export).
void separate(std::string& line, bool tabs, bool points) {
    if (tabs) LINETAB(line, int32_t(line.size()));
    std::replace(line.begin(), line.end(), ',', points ? ' ' : '.');
}

// Up to kColumns numbers from the left of the line; a number must end at a blank, a separator
// the reader does not take (which then ends the line) or the line's end: 0.5.7 is no number,
// nor the 5 of 5A.
int32_t take_numbers(const std::string& line, float* values, bool& finite) {
    const int32_t n = int32_t(line.size());
    int32_t p = 0, got = 0;
    while (got < kColumns) {
        float v = 0.0f;
        int32_t st = 0;
        TAKERD(line, n, p, v, st);
        if (st <= 0) break;
        if (st < n && line[size_t(st)] != ' ' && line[size_t(st)] != '\t' &&
            line[size_t(st)] != ';')
            break;
        if (!std::isfinite(v)) finite = false;
        values[got++] = v;
        p = st;
    }
    return got;
}

bool blank_line(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// Rows of the table into the matrix; the number of rows read, or -1 after a failure. needed is
// the count of numbers a line must yield for every column asked for; a data line that yields
// fewer fails the whole read, said with its line numbers, and the matrix keeps what it held
// (no column mixes two files). Blank lines are passed over.
int32_t read_rows(int32_t IU, const ColumnMap& column, int32_t IH, int32_t IF, bool tabs,
                  int32_t needed, const char* keyword) {
    std::string file(FileMask.view());
    file.erase(file.find_last_not_of(std::string(" \0", 2)) + 1);
    if (file.empty()) file = FileLines(IU).file();
    const auto refused = [&](int32_t at, const std::string& what) {
        core::report_fault(" " + std::string(keyword) + ": line " + std::to_string(at) + " of " +
                           file + " " + what +
                           ": the file is not read and the matrix keeps what it had.");
        cmdline::unjournal_refused_line();
        return -1;
    };
    layout::TextLines in(IU);
    std::string line, header;
    bool headed = false;
    for (int32_t l = 1; l < IF; ++l) {
        if (!in.next(line)) {
            unable(l, in.failed() ? "line " + std::to_string(l) + " of " + file + " cannot be read"
                                  : file + " ends after line " + std::to_string(l - 1));
            return -1;
        }
        if (layout::binary_byte(line) != std::string::npos)
            return refused(l, "holds bytes that are no text");
        if (l == IH) {
            if (line.size() > size_t(kTableLine)) line.resize(kTableLine);
            header = line;
            headed = true;
        }
    }
    struct DataLine {
        int32_t number;
        std::string text;
    };
    std::vector<DataLine> data;
    int32_t beyond = 0;
    while (in.next(line)) {
        if (layout::binary_byte(line) != std::string::npos)
            return refused(in.number(), "holds bytes that are no text");
        if (blank_line(line)) continue;
        if (int32_t(data.size()) == kMaxObsRows) {
            ++beyond;
            continue;
        }
        if (line.size() > size_t(kTableLine)) line.resize(kTableLine);
        data.push_back({in.number(), line});
    }
    if (in.failed()) {
        unable(int32_t(data.size()) + 1,
               "line " + std::to_string(in.number() + 1) + " of " + file + " cannot be read");
        return -1;
    }
    // A file without data would leave a matrix of nothing in the place of the one there is.
    if (data.empty()) {
        core::report_fault(" " + std::string(keyword) + ": " + file +
                           " holds no data line from line " + std::to_string(std::max(IF, 1)) +
                           " on (it ends after line " + std::to_string(in.number()) +
                           "): the file is not read and the matrix keeps what it had.");
        cmdline::unjournal_refused_line();
        return -1;
    }
    const bool points = std::any_of(data.begin(), data.end(), [](const DataLine& d) {
        return d.text.find('.') != std::string::npos;
    });
    std::vector<std::array<float, kColumns>> rows;
    std::vector<int32_t> short_lines;
    int32_t fewest = kColumns;
    for (DataLine& d : data) {
        separate(d.text, tabs, points);
        std::array<float, kColumns> v{};
        bool finite = true;
        const int32_t got = take_numbers(d.text, v.data(), finite);
        if (!finite)
            return refused(d.number, "holds a number that is not finite or is beyond single "
                                     "precision");
        if (got < needed) {
            short_lines.push_back(d.number);
            fewest = std::min(fewest, got);
        }
        rows.push_back(v);
    }
    if (!short_lines.empty()) {
        std::string where;
        for (size_t i = 0; i < std::min<size_t>(short_lines.size(), 5); ++i)
            where += (i ? ", " : "") + std::to_string(short_lines[i]);
        if (short_lines.size() > 5) where += ", ...";
        core::report_fault(
            " " + std::string(keyword) + ": " + std::to_string(short_lines.size()) + " of " +
            std::to_string(rows.size()) + " data lines of " + file + " hold fewer than the " +
            std::to_string(needed) + " numbers the columns asked for need (line" +
            (short_lines.size() > 1 ? "s " : " ") + where + "; the fewest " +
            std::to_string(fewest) + "): the file is not read and the matrix keeps what it had. " +
            (tabs ? "Numbers are separated by blanks, tabs or semicolons"
                  : "Numbers are separated by blanks (tabs and semicolons: use ROM)") +
            "; a comma is a decimal comma, or a separator on a line with decimal points");
        cmdline::unjournal_refused_line();
        return -1;
    }
    if (beyond > 0)
        core::report_warning(" WARNING " + std::string(keyword) + ": the matrix holds " +
                             std::to_string(kMaxObsRows) + " rows: the last " +
                             std::to_string(beyond) + " data lines of " + file + " are not read");
    // The names of a spreadsheet's header are separated as its numbers are.
    std::replace_if(
        header.begin(), header.end(), [](char c) { return c == ',' || c == ';' || c == '\t'; },
        ' ');
    if (headed) read_header(header, column);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t r = int32_t(i) + 1;
        for (int32_t w = 1; w <= kColumns; ++w) {
            const int32_t col = column(w);
            if (col < 1 || col > kColumns) continue;
            MOP(r, col) = rows[i][size_t(w - 1)];
            if (r == 1) {
                ColumnHeader.set(FileMask.view(), col);
                if (IH <= 0) QTC(col) = 3;
            }
        }
    }
    return int32_t(rows.size());
}

} // namespace

void READCO(int32_t IU, int32_t IA, int32_t IB, int32_t NC, int32_t IH, int32_t IF) {
    if (IB > kColumns) {
        core::report_fault(fio::fmt("(' Unable read data, point:',I5)", 1) + " (column " +
                           std::to_string(IB) + " is beyond the " + std::to_string(kColumns) +
                           " of the matrix)");
        return;
    }
    const ColumnMap column = [=](int32_t w) { return w >= IA && w - IA < NC ? IB + (w - IA) : 0; };
    // The last table column that goes to a matrix column is the last a line must hold.
    int32_t needed = 0;
    for (int32_t w = 1; w <= kColumns; ++w)
        if (const int32_t c = column(w); c >= 1 && c <= kColumns) needed = w;
    if (needed == 0) {
        core::report_fault(" READ 7: no column of the table goes to a column of the matrix "
                           "(first column " +
                           std::to_string(IA) + ", " + std::to_string(NC) +
                           " columns into column " + std::to_string(IB) + " on): nothing is read");
        return;
    }
    const int32_t n = read_rows(IU, column, IH, IF, false, needed, "READ 7");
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
    int32_t needed = 0;
    for (int32_t m = 0; m < count; ++m)
        if (LM[m] >= 1 && LM[m] <= kColumns && LF[m] <= kColumns) needed = std::max(needed, LF[m]);
    const int32_t n = read_rows(IU, column, IH, IF, true, needed, "ROM");
    if (n < 0) return;
    (void)fio::write_fmt(kConsole, "(' Reading',I4,' points done.')", n);
    NTC = std::max(1, n);
    if (NTC >= 2) {
        STEP = NTC;
        DT = (MOP(NTC, 1) - MOP(1, 1)) / float(NTC - 1);
    }
}

} // namespace korvid::executor
