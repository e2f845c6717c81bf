// WREPAR and RELPAR.
#include "executor/epar_file.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

constexpr std::string_view kEparFormat = "Incompatible format for E-PARAMETERs";

// Element kind of element e through its E-group; 0 when the group or its kind is outside the
// tables (such an element has no parameters in the file).
int32_t kind_of(int32_t e) {
    const int32_t g = IEGE(e);
    if (g < 1 || g > kMaxEGroups) return 0;
    const int32_t k = EGTAB(g, kEgEname);
    return k >= 1 && k <= kElementKinds ? k : 0;
}

int32_t parameters_of(int32_t kind) {
    return kind == 0 ? 0 : std::clamp<int32_t>(NEPK(kind), 0, kEparColumns);
}

// The slots of an exchanger's two pipes hold INTEGER values.
bool integer_slot(int32_t kind, int32_t slot) {
    const int32_t q = KEPN(kind, slot);
    return q == kE1PIPE || q == kE2PIPE;
}

using layout::Field;
using layout::Num;
using layout::Reading;
int64_t model_elements(const Reading&) { return std::clamp<int32_t>(NE, 0, kMaxElements); }
// The parameters of the element being read, as its E-group's kind gives them.
int64_t row_parameters(const Reading& r) { return parameters_of(kind_of(r.row + 1)); }

// An INTEGER slot is written as one, each slot followed by a blank.
std::string_view slot_format(const Reading& r, int64_t k) {
    return integer_slot(kind_of(r.row + 1), int32_t(k) + 1) ? "I11,' '" : "E11.3,' '";
}

// The parameters are those of the model's elements: the file holds one line for each.
constexpr Field kCount[] = {
    Field{"element count", Num::Int, model_elements, model_elements, "elements of the model"}.as(
        "I7")};
constexpr Field kNumber[] = {
    Field{"element number", Num::Int, layout::constant<1>, model_elements, "elements of the model"}
        .as("I6")};
constexpr Field kValue[] = {{"parameter", Num::Real}};
constexpr layout::Statement kCountLine[] = {
    layout::captioned(kCount).laid_out({}, {}, "' -auxilliary parameters of elements'")};
// The line ends with one blank more (written as text: a trailing nX would not lengthen it).
constexpr layout::Statement kElementLine[] = {
    layout::counted(kNumber, row_parameters, kValue).laid_out({}, "' '", "' '", slot_format)};
constexpr layout::Record kRecords[] = {
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Counts, "the count line", kCountLine},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Line, "the heading"},
    {layout::Kind::Rows, "an element", kElementLine, 0},
};

} // namespace

const layout::Layout layout::kEparLayout{"element parameters file", kEparFormat, kRecords};

void WREPAR(int32_t IU) {
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    std::string head = " Index  ";
    const int32_t k1 = kind_of(1);
    for (int32_t i = 1; i <= parameters_of(k1); ++i) {
        std::string name(epar_name(KEPN(k1, i)));
        name.resize(8, ' ');
        head += name + "    ";
    }
    layout::Reading r;
    r.lines = {"", "", head};
    r.counts = {NE()};
    auto& rows = r.tables.emplace_back(size_t(ne));
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t k = kind_of(e);
        auto& v = rows[size_t(e - 1)].values;
        v.push_back(e);
        for (int32_t i = 1; i <= parameters_of(k); ++i) {
            const int32_t w = EPAR.word(e, i);
            v.push_back(integer_slot(k, i) ? double(geti(w)) : double(getr(w)));
        }
    }
    (void)layout::write(IU, layout::kEparLayout, r);
    (void)fio::write_fmt(kConsole, "(' Writing parameters of',I6,'-elements completed',$)", ne);
}

void RELPAR(int32_t IU) {
    layout::Reading r;
    if (!layout::read(IU, layout::kEparLayout, r)) return;
    const int32_t count = int32_t(r.counts[0]);
    // An INTEGER slot takes the integer part, which must fit.
    for (int32_t e = 1; e <= count; ++e) {
        const auto& row = r.tables[0][size_t(e - 1)];
        const int32_t k = kind_of(e);
        for (int32_t i = 1; i <= parameters_of(k); ++i)
            if (integer_slot(k, i) &&
                !(std::fabs(std::trunc(row.values[size_t(i)])) < 2147483648.0))
                return (void)layout::refuse(r, row.line,
                                            "parameter " + std::to_string(i) +
                                                " is an integer beyond 32 bits");
    }
    for (int32_t e = 1; e <= count; ++e) {
        const auto& v = r.tables[0][size_t(e - 1)].values;
        const int32_t k = kind_of(e);
        for (int32_t i = 1; i <= parameters_of(k); ++i) {
            const int32_t w = EPAR.word(e, i);
            if (integer_slot(k, i))
                seti(w, int32_t(std::trunc(v[size_t(i)])));
            else
                setr(w, float(v[size_t(i)]));
        }
    }
    (void)fio::write_fmt(kConsole, "(' Reading parameters of',I6,'-elements completed',$)", count);
}

} // namespace korvid::executor
