// READCO and REOMAT.
#include "executor/column_readers.hpp"

#include "executor/file_names.hpp"
#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/tokeniser.hpp"

#include <algorithm>
#include <functional>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr int32_t kColumns = 10, kTableLine = 256, kFirstHeaderKind = 10, kLastName = 20;

// The matrix column (1..10) that number or word w of a line goes to, 0 for none.
using ColumnMap = std::function<int32_t(int32_t w)>;

void unable(int32_t point) {
    (void)fio::write_fmt(kConsole, "(' Unable read data, point:',I5)", point);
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

// Rows of the table into the matrix; the number of rows read, or -1 after a failure.
int32_t read_rows(int32_t IU, const ColumnMap& column, int32_t IH, int32_t IF, bool tabs) {
    std::string line;
    for (int32_t l = 1; l < IF; ++l) {
        if (!fio::read_line(IU, line).ok()) {
            unable(l);
            return -1;
        }
        if (l == IH) {
            if (line.size() > size_t(kTableLine)) line.resize(kTableLine);
            read_header(line, column);
        }
    }
    int32_t r = 1;
    for (; r <= kMaxObsRows; ++r) {
        const fio::IoStatus st = fio::read_line(IU, line);
        if (st.eof()) break;
        if (!st.ok()) {
            unable(r);
            return -1;
        }
        if (line.size() > size_t(kTableLine)) line.resize(kTableLine);
        if (tabs) LINETAB(line, int32_t(line.size()));
        std::replace(line.begin(), line.end(), ',', '.');
        int32_t p = 0, st_take = 0;
        float v = 0.0f;
        for (int32_t w = 1; w <= kColumns; ++w) {
            TAKERD(line, int32_t(line.size()), p, v, st_take);
            if (st_take <= 0) break;
            p = st_take;
            const int32_t col = column(w);
            if (col < 1 || col > kColumns) continue;
            MOP(r, col) = v;
            if (r == 1) {
                ColumnHeader.set(FileMask.view(), col);
                if (IH <= 0) QTC(col) = 3;
            }
        }
    }
    return r - 1;
}

} // namespace

void READCO(int32_t IU, int32_t IA, int32_t IB, int32_t NC, int32_t IH, int32_t IF) {
    if (IB > kColumns) return unable(1);
    const ColumnMap column = [=](int32_t w) { return w >= IA && w - IA < NC ? IB + (w - IA) : 0; };
    const int32_t n = read_rows(IU, column, IH, IF, false);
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
    const int32_t n = read_rows(IU, column, IH, IF, true);
    if (n < 0) return;
    (void)fio::write_fmt(kConsole, "(' Reading',I4,' points done.')", n);
    NTC = std::max(1, n);
    if (NTC >= 2) {
        STEP = NTC;
        DT = (MOP(NTC, 1) - MOP(1, 1)) / float(NTC - 1);
    }
}

} // namespace korvid::executor
