// WRDAT, REDAT, WRTC and READTC.
#include "executor/observation_files.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_names.hpp"
#include "executor/file_records.hpp"
#include "executor/plot_requests.hpp"

#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/tokeniser.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr int32_t kColumns = 10, kTableLine = 256, kMaxTableRecords = 1000000;

int32_t rows() { return std::clamp<int32_t>(NTC, 0, kMaxObsRows); }

void refuse_table() {
    (void)fio::write_fmt(kConsole,
                         "(' Unable interpolate data into observation matrix having',I5,"
                         "'-rows.')",
                         NTC());
}

struct Point {
    float x = 0.0f, y = 0.0f;
};

// Rows J with x2 <= C1(J) <= x4 from the parabola through P2 and P3 whose curvature fits P1
// and P4 by least squares.
void fit_rows(const Point p[4], int32_t K) {
    const float a = p[0].x - p[1].x, b = p[2].x - p[1].x, c = p[3].x - p[1].x;
    float a1 = 0.0f, a2 = 0.0f;
    if (b != 0.0f) {
        const float slope = (p[2].y - p[1].y) / b;
        const float r1 = (p[0].y - p[1].y) - (p[2].y - p[1].y) * a / b;
        const float r4 = (p[3].y - p[1].y) - (p[2].y - p[1].y) * c / b;
        const float d1 = b * a - a * a, d4 = b * c - c * c;
        const float den = d1 * d1 + d4 * d4;
        // Outer points that give no curvature leave the straight line through P2 and P3.
        a2 = den != 0.0f ? -(r1 * d1 + r4 * d4) / den : 0.0f;
        a1 = slope - a2 * b;
    }
    for (int32_t j = 1; j <= rows(); ++j) {
        const float t = MOP(j, 1);
        if (t > p[3].x) break;
        if (t < p[1].x) continue;
        if (b == 0.0f) {
            MOP(j, K) = p[2].y;
        } else {
            const float d = t - p[1].x;
            MOP(j, K) = p[1].y + a1 * d + a2 * d * d;
        }
    }
}

using layout::Field;
using layout::Num;
using layout::Reading;

constexpr Field kKind[] = {Field{"column kind", Num::Int}.as("I12")};
constexpr Field kRowNumber[] = {Field{"row number", Num::Int, layout::constant<1>,
                                      layout::constant<kMaxObsRows>, "rows the matrix holds"}
                                    .as("I6")};
constexpr Field kValue[] = {Field{"value", Num::Real}.as("E12.4")};
constexpr layout::Statement kKindLine[] = {
    layout::captioned({}, layout::constant<kColumns>, kKind).laid_out("4X", {}, {})};
constexpr layout::Statement kRowLine[] = {
    layout::counted(kRowNumber, layout::constant<kColumns>, kValue)};
constexpr layout::Record kRecords[] = {
    {layout::Kind::Line, "the heading"},
    {layout::Kind::Counts, "the line of column kinds", kKindLine},
    {layout::Kind::RowsToEnd, "a row", kRowLine, -1, kMaxObsRows},
};

} // namespace

std::unique_ptr<layout::TableLayout> layout::read8_layout(std::span<const int32_t> items) {
    const auto at = [&](size_t k) { return k < items.size() ? items[k] : 0; };
    const int32_t ix = at(0), iy = at(1);
    TableForm form;
    form.numbers = form.needed = std::max({ix, iy, 1});
    form.separators = Separators::BlanksTabsSemicolons;
    form.strict_ends = true;
    form.width = kTableLine;
    form.beyond_passed_over = true;
    return std::make_unique<TableLayout>(
        "table", "Incompatible data for TC-curve", at(3), 0, form, kMaxTableRecords,
        "numbers that x at position " + std::to_string(ix) + " and y at position " +
            std::to_string(iy) + " need");
}

const layout::Layout layout::kObservationsLayout{
    "observation matrix file", "Incompatible data for OBSERVATION MATRIX", kRecords};

void WRDAT(int32_t IU) {
    std::string head = "   Row";
    for (int32_t j = 1; j <= kColumns; ++j) {
        std::string name(column_kind_name(std::max(0, QTC(j))));
        name.resize(8, ' ');
        head += "    " + name;
    }
    layout::Reading r;
    r.lines = {head};
    for (int32_t j = 1; j <= kColumns; ++j) r.counts.push_back(QTC(j));
    auto& table = r.tables.emplace_back(size_t(rows()));
    for (int32_t i = 1; i <= rows(); ++i) {
        auto& v = table[size_t(i - 1)].values;
        v.push_back(i);
        for (int32_t j = 1; j <= kColumns; ++j) v.push_back(MOP(i, j));
    }
    (void)layout::write(IU, layout::kObservationsLayout, r);
    (void)fio::write_fmt(kConsole, "(' Writing',I7,'-observation points completed',$)", rows());
}

void REDAT(int32_t IU) {
    layout::Reading r;
    if (!layout::read(IU, layout::kObservationsLayout, r)) return;
    for (int32_t j = 1; j <= kColumns; ++j) QTC(j) = int32_t(r.counts[size_t(j - 1)]);
    const int32_t count = int32_t(r.tables[0].size());
    for (int32_t i = 1; i <= count; ++i)
        for (int32_t j = 1; j <= kColumns; ++j)
            MOP(i, j) = float(r.tables[0][size_t(i - 1)].values[size_t(j)]);
    NTC = count;
    if (count >= 2 && MOP(count, 1) > MOP(1, 1)) {
        DT = (MOP(count, 1) - MOP(1, 1)) / float(count - 1);
        STEP = count;
        // The range of the graphs is computed from the matrix (GRANGE) and stored (GRAPUT); the
        // one request asks for both, since the range itself cannot travel with a request.
        request_plot("GRANGE", 2);
    }
    (void)fio::write_fmt(kConsole, "(' Reading',I6,'-rows of observation matrix completed',$)",
                         count);
}

void WRTC(int32_t IU, int32_t K) {
    if (K < 1 || K > kColumns) return;
    (void)fio::write_fmt(IU, "(I4,'(Number of points)')", NTC());
    for (int32_t i = 1; i <= rows(); ++i)
        (void)fio::write_fmt(IU, "(2E12.4)", MOP(i, 1), MOP(i, K));
    (void)fio::write_fmt(kConsole, "(' Writing',I5,' points of TC-curve',I2,' completed',$)", NTC(),
                         K);
}

void READTC(int32_t IU, int32_t IX, int32_t IY, int32_t K, int32_t NSKIP) {
    if (NTC < 2 || NTC > kMaxObsRows || K < 1 || K > kColumns || IX < 1 || IY < 1)
        return refuse_table();
    // The table is read whole before the column takes any of it: a line that cannot be read, a
    // number that is not finite, or a table without data leaves the column as it was.
    const int32_t items[] = {IX, IY, K, NSKIP};
    const auto table = layout::read8_layout(items);
    layout::Reading r;
    if (!layout::read(IU, table->layout(), r)) return;
    if (r.beyond > 0)
        core::report_warning(" WARNING READ 8: the last " + std::to_string(r.beyond) +
                             " data lines of " + r.file + " are not read: a table takes " +
                             std::to_string(kMaxTableRecords) + " lines");
    std::vector<Point> points;
    for (const auto& row : r.tables[0])
        points.push_back({float(row.values[size_t(IX - 1)]), float(row.values[size_t(IY - 1)])});
    const int32_t records = std::min(r.last_line, kMaxTableRecords);

    const int32_t n = NTC;
    int32_t lines = 0;
    if (records > 2 * n) {
        (void)fio::write_fmt(kConsole,
                             "(' N-data rows=',I6,' is greater than',I5,', therefore summing "
                             "algorithm')",
                             records, n);
        // Row J takes the mean of the data with C1(J) <= x < C1(J + 1) (row 1 from 0). A line
        // past the row closes it, and the rows it skips, and is added to no row; a line before
        // the row counts for none. A row without data keeps its value: a mean of nothing is no
        // measurement.
        int32_t j = 1, counted = 0;
        float lower = std::min(0.0f, MOP(1, 1)), upper = MOP(2, 1), sum = 0.0f;
        for (size_t k = 0; j < n && k < points.size(); ++k) {
            const Point& pt = points[k];
            ++lines;
            if (!(pt.x >= lower)) continue;
            const int32_t row = j;
            while (j < n && !(pt.x < upper)) {
                if (counted > 0) MOP(j, K) = sum / float(counted);
                sum = 0.0f;
                counted = 0;
                lower = upper;
                ++j;
                if (j < n) upper = MOP(j + 1, 1);
            }
            if (j >= n) break;
            if (j != row) continue;
            sum += pt.y;
            ++counted;
        }
    } else {
        (void)fio::write_fmt(kConsole,
                             "(' N-data rows=',I6,' is not so big, therefore regression "
                             "interpolation is activated')",
                             records);
        Point window[4];
        for (const Point& pt : points) {
            ++lines;
            std::copy(window + 1, window + 4, window);
            window[3] = pt;
            fit_rows(window, K);
        }
    }
    (void)fio::write_fmt(kConsole, "(' Reading',I6,'-rows into',I2,' curve done',$)", lines, K);
    QTC(K) = 3;
    ColumnHeader.set(FileMask.view(), K);
}

} // namespace korvid::executor
