// Answer conversion: a finished field into its command item; the number forms of the prompt.
#include "prompter/answer_conversion.hpp"

#include "core/model_area.hpp"
#include "platform/fio/format.hpp"

#include <cmath>
#include <limits>

namespace korvid::prompter {

using namespace korvid::core;

// Turns a field's value into its item's real, integer and text forms, and builds the prompt line
// showing a field's default. Rounding takes halves upward, so 2.5 gives 3 and -2.5 gives -2; NaN
// gives 0.
int32_t round_half_up(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::floor(v + 0.5);
    // Clamped before the cast, since converting a double beyond int32_t's range is undefined.
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

std::string e10_3(float v) { return fio::fmt("(E10.3)", v); }

std::string item_number_text(float d) {
    const int32_t r = round_half_up(d);
    // Below 10000 a whole number fits I5 even when negative: -9999 fills all five columns.
    if (std::fabs(d) < 10000.0f && d == float(r)) return fio::fmt("(I5)", r);
    return e10_3(d);
}

std::string prompt_line(const PromptTable& t, int32_t k, int32_t r) {
    const PromptField& f = t.fields[size_t(k)];
    std::string line = " " + t.label_text(k) + " [";
    if (f.is_text_field()) return line + t.default_text(k) + "] > ";
    // The caller supplies r; a value differing from it, such as 2.5 against 3, is shown in E10.3.
    if (std::fabs(f.value) < 1000.0f && f.value == float(r))
        return line + fio::fmt("(I4)", r) + "] >";
    return line + e10_3(f.value) + "] >";
}

void store_field(int32_t k, int32_t s, float d, std::string_view text, bool text_field) {
    if (s <= 0) {
        ItemReal(k) = d;
        if (!text_field)
            ItemText.set(item_number_text(d), k);
        else if (s == 0)
            ItemText.set(text, k);
        // s < 0 on a text field: the typed answer stays the item's text.
    }
    // Also runs for s > 0, rebuilding the integer from the real already stored.
    ItemInt(k) = round_half_up(ItemReal(k));
}

} // namespace korvid::prompter
