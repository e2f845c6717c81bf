// What every calculator dialog shares: opening by resource, reading and writing fields, text
// lookup in its tables, the window switch around a plot, and the hook tests watch dialogs by.
#pragma once

#include "core/unit_numbers.hpp"
#include "platform/fio/format.hpp"
#include "platform/resdialogs/resdialogs.hpp"
#include "structural/shown_results.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace korvid::calculators {

namespace rd = korvid::resdialogs;

// Window units the calculators' plots use: the graphs (status) window and the console.
using core::units::kConsole;
using core::units::kStatusWindow;

// Opens dialog `resource` (as open_calculator), lets `setup` fill it and hang its event routine,
// runs it modally (as run_calculator) and releases it. The run's result; nothing when the
// dialog did not open or `setup` refused it (returned false).
std::optional<int> run_dialog(int resource, std::string_view symbol,
                              const std::function<bool(rd::Dialog&)>& setup);
// The status the reporting calculators return: 0 for a run ended by button 1, -1 otherwise.
inline int32_t status_of(int result) { return result == rd::kOk ? 0 : -1; }

// Hangs the event routine on an event of each of the controls.
void bind(rd::Dialog& d, std::initializer_list<int> ids, rd::Event event, const rd::Callback& w);

// Initialises the dialog; when its resource is missing writes " ERROR DIALOG <symbol> NOT
// FOUND" to the console (" ERROR DIALOG NOT FOUND" for an empty symbol) and returns false.
bool open_calculator(rd::Dialog& d, int resource, std::string_view symbol);

// Runs the dialog modally and returns its result; the testing observer sees the dialog as it
// stands when the run has ended, before the caller releases it.
int run_calculator(rd::Dialog& d);

// The first real number of a field, read over its first n characters with the tokeniser's real
// reader; a field without a number reads as 0.
float field_real(const rd::Dialog& d, int id, int n = 24);
// The same for a signed integer.
int32_t field_int(const rd::Dialog& d, int id, int n = 22);

// Writes a line formed in a text of `width` characters into a control (longer lines are cut).
void put_text(rd::Dialog& d, int id, std::string_view text, size_t width);

// What a field shows in place of a result that is not a number, or one the quantity cannot take.
inline constexpr std::string_view kNotDefined = "NOT DEFINED";

// The text of results formed with a format, through the check every shown result passes: when
// one of them is not a finite number that single precision holds, kNotDefined.
template <class... T> std::string shown(std::string_view format, const T&... values) {
    if (!(structural::fit_to_show(double(values)) && ...)) return std::string(kNotDefined);
    return fio::fmt(format, values...);
}

// The same for a property that only a positive number can be (a density, a viscosity, a
// conductivity), or at least 0 when zero_allowed (a heat of vaporisation above the critical
// point): a correlation taken far outside its range gives no such value.
std::string shown_property(std::string_view format, float value, bool zero_allowed = false);

// Texts equal when both are taken into fields of n characters, blank-padded.
bool same_padded(std::string_view a, std::string_view b, size_t n);

// Position (1-based) of the first table text equal to the text in an n-character field; 0 when
// none is.
template <class Table, class Key>
int find_row(const Table& table, std::string_view text, size_t n, Key key) {
    int k = 0;
    for (const auto& row : table) {
        ++k;
        if (same_padded(key(row), text, n)) return k;
    }
    return 0;
}

// The same for a table of names.
template <class Names> int find_name(const Names& names, std::string_view text, size_t n) {
    return find_row(names, text, n, [](std::string_view s) { return s; });
}

// Fills a list or combo box with count entries, text(k) for k = 1..count.
void fill_list(rd::Dialog& d, int id, int count, const std::function<std::string(int)>& text);

// Fills a list or combo box with the texts of a table of names, in table order.
template <class Names> void fill_names(rd::Dialog& d, int id, const Names& names) {
    fill_list(d, id, int(names.size()), [&](int k) { return std::string(names[k - 1]); });
}

// The graphs window to the front for a plot, and the console back afterwards.
void show_graphs();
void show_console();

// Value line of the temperature-dependent property panels: (F6.1," , ",F6.1).
std::string range_text(float lo, float hi);

namespace testing {
// Called with every calculator dialog when its modal run has ended; empty: none.
void set_dialog_observer(std::function<void(const rd::Dialog&)> observer);
} // namespace testing

} // namespace korvid::calculators
