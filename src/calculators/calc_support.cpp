// What every calculator dialog shares: opening, field reading and writing, lookup, windows.
#include "calculators/calc_support.hpp"
#include "core/text_utils.hpp"

#include "core/tokeniser.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

namespace korvid::calculators {

using core::trim_right;

namespace {
std::function<void(const rd::Dialog&)>& observer() {
    static std::function<void(const rd::Dialog&)> f;
    return f;
}

} // namespace

bool open_calculator(rd::Dialog& d, int resource, std::string_view symbol) {
    if (d.init(resource)) return true;
    std::string line = "ERROR DIALOG ";
    if (!symbol.empty()) line.append(symbol).append(" ");
    line += "NOT FOUND";
    (void)fio::write_list(fio::kConsole, line);
    return false;
}

int run_calculator(rd::Dialog& d) {
    const int result = d.run_modal();
    if (observer()) observer()(d);
    return result;
}

std::optional<int> run_dialog(int resource, std::string_view symbol,
                              const std::function<bool(rd::Dialog&)>& setup) {
    rd::Dialog d;
    if (!open_calculator(d, resource, symbol)) return std::nullopt;
    if (!setup(d)) return std::nullopt;
    const int result = run_calculator(d);
    d.release();
    return result;
}

void bind(rd::Dialog& d, std::initializer_list<int> ids, rd::Event event, const rd::Callback& w) {
    for (int id : ids) d.on(id, event, w);
}

float field_real(const rd::Dialog& d, int id, int n) {
    float x = 0;
    int32_t st = 0;
    core::TAKERD(d.text(id), n, 0, x, st);
    return x;
}

int32_t field_int(const rd::Dialog& d, int id, int n) {
    int32_t i = 0, st = 0;
    core::TAKISD(d.text(id), n, 0, i, st);
    return i;
}

void put_text(rd::Dialog& d, int id, std::string_view text, size_t width) {
    d.set_text(id, text.substr(0, width));
}

bool same_padded(std::string_view a, std::string_view b, size_t n) {
    return trim_right(a.substr(0, n)) == trim_right(b.substr(0, n));
}

void fill_list(rd::Dialog& d, int id, int count, const std::function<std::string(int)>& text) {
    d.set_item_count(id, count);
    for (int k = 1; k <= count; ++k) d.set_item(id, k, text(k));
}

void show_graphs() { winshell::set_focus(kStatusWindow); }
void show_console() { winshell::set_focus(kConsole); }

std::string shown_property(std::string_view format, float value, bool zero_allowed) {
    const bool possible = zero_allowed ? value >= 0.0f : value > 0.0f;
    return possible ? shown(format, value) : std::string(kNotDefined);
}

std::string range_text(float lo, float hi) { return fio::fmt("(F6.1,' , ',F6.1)", lo, hi); }

namespace testing {
void set_dialog_observer(std::function<void(const rd::Dialog&)> f) { observer() = std::move(f); }
} // namespace testing

} // namespace korvid::calculators
