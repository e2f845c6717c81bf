// Dependent fields of EGROUP, RCONST and MPROP: the kind that uses the group proposed, then one
// field per parameter of the kind, offering the group's present values.
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "prompter/answer_conversion.hpp"
#include "prompter/definitions.hpp"
#include "prompter/prompt_table.hpp"

#include <algorithm>
#include <string>

namespace korvid::prompter {

using namespace korvid::core;

namespace {

// The per-kind tables hold kinds 1 to 19: a larger or smaller number reads the nearest one.
int32_t table_kind(int32_t kind) { return std::clamp(kind, 1, kElementKinds); }

// The number goes into the field as passed and only the name lookup is clamped. That matters for
// egroup_fields, which hands over the kind as read from EGTAB; propose_kind_used_by clamps it
// first.
void propose_kind(int32_t kind) {
    PromptTable& t = prompt_table();
    t.field(2).value = float(kind);
    t.set_default_text(2, kind_name(table_kind(kind)));
}

// The kind of the E-group of the first element whose RC (or MP) group is n, when there is one.
template <class GroupOf> void propose_kind_used_by(int32_t n, GroupOf group_of) {
    // Both counts are held to the table sizes, so a negative count means no search and an
    // oversized one does not run past the last row.
    const int32_t elements = std::clamp(NE(), 0, kMaxElements);
    const int32_t groups = std::clamp(NEG(), 0, kMaxEGroups);
    for (int32_t e = 1; e <= elements; ++e) {
        const int32_t g = IEGE(e);
        // The E-group index is checked before it is used to read EGTAB. The search stops at the
        // first match, so when elements of different kinds share group n the lowest element number
        // decides. Without a match field 2 keeps its earlier default.
        if (group_of(e) != n || g < 1 || g > groups) continue;
        propose_kind(table_kind(EGTAB(g, kEgEname)));
        return;
    }
}

// Maps an E-group column to a picture code, with 0 for no picture. The kind changes the answer for
// two columns only, kEgGauss and kEgType.
int32_t egroup_picture(int32_t q, int32_t kind) {
    switch (q) {
    case kEgTrans:
        return 57;
    case kEgGauss:
        // Relies on the numeric order of the kind constants: renumbering them would change which
        // kinds get this picture.
        return kind >= kPLANE2D ? 3 : 0;
    case kEgAxis:
        return 59;
    case kEgStress:
        return 58;
    case kEgType:
        return kind == kFLOW2D ? 1 : kind == kHEXC ? 2 : kind == kPUMP ? 4 : 0;
    case kEgHydr:
        return 55;
    case kEgHeat:
        return 51;
    case kEgHsink:
        return 52;
    case kEgCnSrc:
        return 53;
    case kEgCnSink:
        return 54;
    default:
        return 0;
    }
}
// The same column can have a different picture by kind: kRcTE gives 62 for PIPE2D and 70
// otherwise. The caller asks only for PIPE2D, PLANE2D and FLOW2D, so the second switch serves the
// latter two.
int32_t rconst_picture(int32_t c, int32_t kind) {
    if (kind == kPIPE2D) {
        switch (c) {
        case kRcDD:
            return 61;
        case kRcTE:
            return 62;
        case kRcAREA:
            return 63;
        case kRcPERIM:
            return 64;
        case kRcDUDY:
            return 65;
        case kRcZETA:
            return 66;
        case kRcPERM:
            return 67;
        case kRcKN:
            return 68;
        case kRcCEN:
            return 69;
        default:
            return 0;
        }
    }
    switch (c) {
    case kRcALPHA:
        return 72;
    case kRcTE:
        return 70;
    case kRcDUDY:
        return 71;
    default:
        return 0;
    }
}
int32_t mprop_picture(int32_t p) {
    switch (p) {
    case kMpKX:
        return 49;
    case kMpCP:
        return 48;
    case kMpDENS:
        return 50;
    case kMpKAPPA:
        return 39;
    case kMpEX:
        return 38;
    case kMpVISC:
        return 47;
    case kMpBETA:
        return 46;
    case kMpDN:
        return 41;
    case kMpAN:
        return 40;
    case kMpTM:
        return 42;
    case kMpHM:
        return 43;
    case kMpKAPPAF:
        return 44;
    case kMpKXF:
        return 45;
    default:
        return 0;
    }
}

// Field f with its own picture code (when it has one) and code 100 on the field after it.
void set_picture(int32_t f, int32_t code) {
    PromptTable& t = prompt_table();
    if (code > 0) t.field(f).pictureCode = code;
    // A following field with its own code replaces this 100 on the next pass of the caller's loop.
    // The bound check keeps the write inside the table when f is the last field.
    if (f + 1 <= kMaxFields) t.field(f + 1).pictureCode = 100;
}

// Works in two passes told apart by firstDependentField. At 2, selectorValue is the group number
// and the stored kind is proposed; moving the mark to 3 makes the next pass read selectorValue as
// the kind and build the parameter fields.
StepEnd egroup_fields(int32_t&) {
    PromptTable& t = prompt_table();
    if (t.firstDependentField == 2) {
        const int32_t n = t.selectorValue;
        // A group number above the current count has no stored kind yet, so the default already in
        // field 2 stays.
        if (n <= std::min(NEG(), kMaxEGroups)) propose_kind(EGTAB(n, kEgEname));
        t.firstDependentField = 3;
        return StepEnd::Continue;
    }
    const int32_t kind = table_kind(t.selectorValue);
    const int32_t g = std::clamp(round_half_up(t.field(1).value), 1, kMaxEGroups);
    const int32_t P = std::clamp(NEGK(kind), 0, kEgColumns);
    // List position 1 is the kind in field 2, so position j lands in field j + 1. With P = 8 there
    // are 9 fields, and the loop fills fields 3 to 9 from positions 2 to 8.
    t.fieldCount = std::min(P + 1, kMaxFields);
    for (int32_t j = 2; j <= P && j + 1 <= kMaxFields; ++j) {
        const int32_t q = LEGK(kind, j), f = j + 1;
        if (q < 1 || q > kEgColumns) continue;
        t.define(f, eg_caption(q), float(EGTAB(g, q)));
        set_picture(f, egroup_picture(q, kind));
    }
    return StepEnd::Continue;
}

// Uses the same two passes as egroup_fields, but finds the kind through the first element that
// refers to the group. The mark moves to 3 even when no such element exists, so the second pass
// still follows from the kind in field 2.
StepEnd rconst_fields(int32_t&) {
    PromptTable& t = prompt_table();
    if (t.firstDependentField == 2) {
        t.firstDependentField = 3;
        propose_kind_used_by(t.selectorValue, [](int32_t e) { return IRCE(e); });
        return StepEnd::Continue;
    }
    const int32_t kind = table_kind(t.selectorValue);
    const int32_t r = std::clamp(round_half_up(t.field(1).value), 1, kMaxRcGroups);
    const int32_t C = std::clamp(NRCK(kind), 0, kRcColumns);
    const bool pictured = kind == kPIPE2D || kind == kPLANE2D || kind == kFLOW2D;
    // Group and kind take fields 1 and 2, so position j lands in field j + 2: 10 constants give 12
    // fields, numbered 3 to 12 for the values.
    t.fieldCount = std::min(C + 2, kMaxFields);
    for (int32_t j = 1; j <= C && j + 2 <= kMaxFields; ++j) {
        const int32_t c = LRCK(kind, j), f = j + 2;
        if (c < 1 || c > kRcColumns) continue;
        float v = RCTAB(r, c);
        // The same floor as in build_typed_kind_fields; both must change together, or a typed and
        // a prompted RCONST would offer different values for this column.
        if (c == 2) v = std::max(v, 0.001f);
        t.define(f, rc_caption(c), v);
        if (pictured) set_picture(f, rconst_picture(c, kind));
    }
    return StepEnd::Continue;
}

StepEnd mprop_fields(int32_t&) {
    PromptTable& t = prompt_table();
    if (t.firstDependentField == 2) {
        t.firstDependentField = 3;
        propose_kind_used_by(t.selectorValue, [](int32_t e) { return IMPE(e); });
        return StepEnd::Continue;
    }
    const int32_t kind = t.selectorValue;
    const int32_t m = std::max(1, round_half_up(t.field(1).value));
    // Unlike the E-group and real-constant steps, a kind or group above its table ends the call
    // with a message and is not replaced by the nearest row.
    if (kind > kElementKinds || m > kMaxMpGroups) {
        hint(" Error material properties group");
        return StepEnd::EndCall;
    }
    const int32_t M = std::clamp(NMPK(kind), 0, kMpColumns);
    // A property takes two fields, its value and its function number. With M = 3 there are 8
    // fields, and property 3 uses fields 7 and 8. The loop tests 2 * j + 2, so a pair is never
    // split at the end of the table.
    t.fieldCount = std::min(2 * M + 2, kMaxFields);
    for (int32_t j = 1; j <= M && 2 * j + 2 <= kMaxFields; ++j) {
        const int32_t p = LMPK(kind, j), f = 2 * j + 1;
        if (p < 1 || p > kMpColumns) continue;
        const std::string_view caption = mp_caption(p);
        t.define(f, caption, MPTAB(m, p));
        // Sets the code directly and does not go through set_picture, because the next field
        // belongs to the same property and must not receive code 100.
        if (const int32_t code = mprop_picture(p); code > 0) t.field(f).pictureCode = code;
        // Trailing blanks are cut so that the suffix joins the name: a caption "KX  " would give
        // "KX_function". A caption of blanks alone gives just "_function".
        const size_t end = caption.find_last_not_of(' ');
        const std::string_view name =
            end == std::string_view::npos ? std::string_view() : caption.substr(0, end + 1);
        t.define(f + 1, std::string(name) + "_function", float(MPFUN(m, p)));
    }
    return StepEnd::Continue;
}

const DependentSet kSteps[] = {
    {"MPROP", mprop_fields},
    {"EGROUP", egroup_fields},
    {"RCONST", rconst_fields},
};

} // namespace

std::span<const DependentSet> group_table_steps() { return kSteps; }

} // namespace korvid::prompter
