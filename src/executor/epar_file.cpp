// WREPAR and RELPAR.
#include "executor/epar_file.hpp"

#include "executor/file_records.hpp"

#include "core/catalogue.hpp"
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
    const int32_t k = EGTAB(g, 1);
    return k >= 1 && k <= kElementKinds ? k : 0;
}

int32_t parameters_of(int32_t kind) {
    return kind == 0 ? 0 : std::clamp<int32_t>(NEPK(kind), 0, kEparColumns);
}

// Slots of quantities 22 and 23 ("E1 pipe", "E2 pipe") hold INTEGER values.
bool integer_slot(int32_t kind, int32_t slot) {
    const int32_t q = KEPN(kind, slot);
    return q == 22 || q == 23;
}

} // namespace

void WREPAR(int32_t IU) {
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    (void)fio::write_line(IU, "");
    (void)fio::write_fmt(IU, "(I7,' -auxilliary parameters of elements')", NE());
    (void)fio::write_line(IU, "");
    std::string head = " Index  ";
    const int32_t k1 = kind_of(1);
    for (int32_t i = 1; i <= parameters_of(k1); ++i) {
        std::string name(epar_name(KEPN(k1, i)));
        name.resize(8, ' ');
        head += name + "    ";
    }
    (void)fio::write_line(IU, head);
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t k = kind_of(e);
        // Blanks written as text: a trailing nX would not lengthen the record.
        std::string line = fio::fmt("(I6)", e) + " ";
        for (int32_t i = 1; i <= parameters_of(k); ++i) {
            const int32_t w = EPAR.word(e, i);
            line += integer_slot(k, i) ? fio::fmt("(I11)", geti(w)) : fio::fmt("(E11.3)", getr(w));
            line += ' ';
        }
        (void)fio::write_line(IU, line + " ");
    }
    (void)fio::write_fmt(kConsole, "(' Writing parameters of',I6,'-elements completed',$)", ne);
}

void RELPAR(int32_t IU) {
    int32_t count = 0;
    if (!skip_lines(IU, 1) || !fio::read_list(IU, count).ok() || !skip_lines(IU, 2))
        return format_message(kEparFormat);
    if (count > kMaxElements) return capacity_message("ELEMENTS", kMaxElements);
    if (count < 0) return format_message(kEparFormat);
    NE = count;
    int32_t number = 0;
    float values[kEparColumns];
    for (int32_t e = 1; e <= count; ++e) {
        const int32_t k = kind_of(e), n = parameters_of(k);
        if (!fio::read_list(IU, number, std::span<float>(values, size_t(n))).ok())
            return format_message(kEparFormat);
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t w = EPAR.word(e, i);
            if (!integer_slot(k, i)) {
                setr(w, values[i - 1]);
                continue;
            }
            const float v = std::trunc(values[i - 1]);
            if (!(std::fabs(v) < 2147483648.0f)) return format_message(kEparFormat);
            seti(w, int32_t(v));
        }
    }
    (void)fio::write_fmt(kConsole, "(' Reading parameters of',I6,'-elements completed',$)", count);
}

} // namespace korvid::executor
