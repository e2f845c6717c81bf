// Gathering the data of a picked element for its identification and its panel.
#include "graphics/identification_data.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cstdlib>

namespace korvid::graphics {

using namespace korvid::core;

int32_t& PickedElement::eg(int32_t p) const { return EGTAB(IEG, p); }
float& PickedElement::rc(int32_t p) const { return RCTAB(IRC, p); }
float& PickedElement::mp(int32_t p) const { return MPTAB(IMP, p); }
float PickedElement::epar(int32_t c) const { return EPAR(IE, c); }
float PickedElement::result(int32_t q) const { return element_result(IE, q); }

float element_result(int32_t IE, int32_t q) {
    if (IE < 1 || IE > kMaxElements) return 0.0f;
    const int32_t kind = EGTAB(egroup_of(IE), kEgEname);
    int32_t c = kind >= 1 && kind <= kElementKinds ? KNEP(kind, q) : 1;
    if (c < 1 || c > kEparColumns) c = 1; // no such parameter reads as column 1
    return EPAR(IE, c);
}

float node_value(int32_t set, int32_t k, int32_t n) {
    if (set < 1 || set > 4 || n < 1 || n > kMaxNodes) return 0.0f;
    const int32_t i = dof_index(k, n);
    return i > 0 ? value_set(set, i) : 0.0f;
}

int32_t node_status(int32_t k, int32_t n) {
    if (n < 1 || n > kMaxNodes) return 0;
    const int32_t i = dof_index(k, n);
    return i > 0 ? IPU(i) : 0;
}

int32_t function_entry(int32_t F) {
    return F >= core::capacity::kFunctionFirst && F <= core::capacity::kFunctionLast ? IFUN(F) : 0;
}

bool gather_element(int32_t IE, PickedElement& e) {
    e = PickedElement{};
    e.IE = IE;
    e.IEG = IEGE(IE);
    e.IRC = IRCE(IE);
    e.IMP = IMPE(IE);
    if (e.IMP <= 0 || e.IEG <= 0 || e.IRC <= 0) return false;
    // Group numbers beyond the tables would read other groups' words: treated alike.
    if (e.IMP > kMaxMpGroups || e.IEG > kMaxEGroups || e.IRC > kMaxRcGroups) return false;
    e.kind = EGTAB(e.IEG, kEgEname);
    if (e.kind <= 0 || e.kind > kElementKinds) return false;
    e.NUE = MUE(IE);
    for (int32_t k = 0; k < 4; ++k) e.N[k] = std::abs(iue_at(LUE(IE) + k + 1));
    for (int32_t k = 0; k < 4; ++k) {
        e.P[k] = node_value(2, kPRES, e.N[k]);
        e.T[k] = node_value(2, kTEMP, e.N[k]);
    }
    e.C1 = node_value(2, kCN, e.N[0]);
    e.C2 = node_value(2, kCN, e.N[1]);
    e.Pmean = (e.P[0] + e.P[1]) / 2;
    e.Tmean = (e.T[0] + e.T[1]) / 2;
    e.SIGMA = e.Pmean * e.rc(kRcDD) / (2 * std::max(e.rc(kRcHH), 1.0E-6f));
    const bool forward = e.result(kEQ) >= 0;
    e.C = forward ? e.C1 : e.C2;
    e.Tflow = forward ? e.T[0] : e.T[1];
    return true;
}

} // namespace korvid::graphics
