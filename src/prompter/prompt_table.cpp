// The prompt table and the remembered answers: one instance each for the whole run.
#include "prompter/prompt_table.hpp"

#include <algorithm>

namespace korvid::prompter {

namespace {

// Keeps labels and text defaults in fixed, blank-padded character arrays without a terminator, and
// trims the padding when they are read back as strings. The table and the remembered answers are
// function-local statics, so all callers share and change the same state.
template <size_t N> void put(std::array<char, N>& a, std::string_view text) {
    const size_t n = std::min(text.size(), N);
    std::copy_n(text.begin(), n, a.begin());
    std::fill(a.begin() + long(n), a.end(), ' ');
}

template <size_t N> std::string trimmed(const std::array<char, N>& a) {
    const std::string_view v(a.data(), N);
    const size_t e = v.find_last_not_of(' ');
    // An all-blank array has no last character to find, so it gives an empty string.
    return e == std::string_view::npos ? std::string() : std::string(v.substr(0, e + 1));
}

} // namespace

void PromptTable::set_label(int32_t k, std::string_view text) { put(field(k).label, text); }
void PromptTable::set_default_text(int32_t k, std::string_view text) {
    put(field(k).defaultText, text);
}
std::string PromptTable::label_text(int32_t k) const { return trimmed(fields[size_t(k)].label); }
std::string PromptTable::default_text(int32_t k) const {
    return trimmed(fields[size_t(k)].defaultText);
}
void PromptTable::define(int32_t k, std::string_view label, float value) {
    set_label(k, label);
    field(k).value = value;
}

PromptTable& prompt_table() {
    static PromptTable t;
    return t;
}

RememberedDefaults& remembered() {
    static RememberedDefaults r;
    return r;
}

namespace testing {

void reset_prompter_state() {
    // Assigning fresh objects resets the contents in place, so references already taken from
    // prompt_table() or remembered() stay valid.
    prompt_table() = PromptTable{};
    remembered() = RememberedDefaults{};
}

} // namespace testing

} // namespace korvid::prompter
