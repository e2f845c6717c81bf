// Shared services of the dialog panels: opening, number fields, record lines, previews, seams.
#include "dialogs/dialog_support.hpp"
#include "core/text_utils.hpp"
#include "core/unit_numbers.hpp"

#include "calculators/heat_transfer_calculator.hpp"
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "core/tokeniser.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/read.hpp"
#include "platform/fio/units.hpp"
#include "shell/messages.hpp"

namespace korvid::dialogs {

using core::trim_right;

namespace {

// Opens and runs dialogs for the panels, turns numbers into field text and back, builds and checks
// the command line an editor records, reads file previews, and reaches calculators and the picture
// window through replaceable routines. Those routines and the observer sit in function-local
// statics, constructed on first use, so they can be installed even while other globals are still
// being initialised. record_line and record_replays both read the shared core::ItemText, so the
// items must not change between building a line and checking it.
std::function<void(const rd::Dialog&)>& observer() {
    static std::function<void(const rd::Dialog&)> f;
    return f;
}

PictureRoutine& picture_routine() {
    static PictureRoutine f;
    return f;
}

// Starts with the calculator's own routine; installing an empty one turns run_alpha_calculator
// into a no-op that leaves the status as it was.
CalculatorRoutine& alpha_routine() {
    static CalculatorRoutine f = [](int32_t& s) { calculators::RALFA(s); };
    return f;
}

CalculatorRoutine& zeta_routine() {
    static CalculatorRoutine f = [](int32_t& s) { calculators::RZETA(s); };
    return f;
}

CalculatorRoutine& stress_routine() {
    static CalculatorRoutine f = [](int32_t& s) { calculators::RSTRESS(s); };
    return f;
}

using core::units::kDialogScratch;

// The preview reads through unit 39 as the choosers always did, unless that unit is taken (a
// window bound to it, say): opening a file there would close what it holds.
int preview_unit() {
    if (!fio::is_open(kDialogScratch)) return kDialogScratch;
    // With 39 taken and 90 open, 91 is given; when all ten are open too, the result 0 makes
    // read_preview fail.
    for (int u = 90; u <= 99; ++u)
        if (!fio::is_open(u)) return u;
    return 0;
}

} // namespace

bool open_dialog(rd::Dialog& d, int resource) {
    if (d.init(resource)) return true;
    (void)fio::write_list(fio::kConsole, "ERROR DIALOG NOT FOUND");
    return false;
}

int run_dialog(rd::Dialog& d) {
    const int result = d.run_modal();
    // Called after the modal loop but while the caller still owns d. The test is needed because
    // calling an empty std::function throws.
    if (observer()) observer()(d);
    return result;
}

std::string shown_real(float v, std::string_view format, std::string_view wide) {
    std::string s = fio::fmt(format, v);
    // Fortran fills a field that is too narrow with asterisks: 12345 in (I4) gives ****. The wide
    // text is returned without a second test.
    if (s.find('*') != std::string::npos) s = fio::fmt(wide, v);
    return s;
}

std::string shown_int(int32_t v, std::string_view format, std::string_view wide) {
    std::string s = fio::fmt(format, v);
    if (s.find('*') != std::string::npos) s = fio::fmt(wide, v);
    return s;
}

float leading_real(std::string_view text, int32_t n, bool* found) {
    float v = 0;
    int32_t st = 0;
    // The count is cut to the text's length, so the default 80 reads just two characters of "12".
    // Only a positive status counts as a number, and a result of 0 is ambiguous unless the caller
    // asks for found.
    core::TAKERD(text, std::min<int32_t>(n, int32_t(text.size())), 0, v, st);
    if (found) *found = st > 0;
    return st > 0 ? v : 0.0f;
}

int32_t leading_int(std::string_view text, int32_t n, bool* found) {
    int32_t v = 0, st = 0;
    core::TAKISD(text, std::min<int32_t>(n, int32_t(text.size())), 0, v, st);
    if (found) *found = st > 0;
    return st > 0 ? v : 0;
}

bool free_int(std::string_view text, int32_t& value) {
    // Reads into a copy that starts as the present value, so neither a failed read nor one that
    // assigns nothing alters the caller's number.
    int32_t v = value;
    if (!fio::read_list(text, v).ok()) return false;
    value = v;
    return true;
}

bool free_real(std::string_view text, float& value) {
    float v = value;
    if (!fio::read_list(text, v).ok()) return false;
    value = v;
    return true;
}

std::string left_adjusted(std::string_view text) {
    const size_t lead = text.find_first_not_of(' ');
    // The length is kept in every case: "  ab" becomes "ab  ", and an all-blank text comes back as
    // the same number of blanks.
    if (lead == std::string_view::npos) return std::string(text.size(), ' ');
    std::string s(text.substr(lead));
    s.append(lead, ' ');
    return s;
}

std::string record_line(std::string_view keyword, int32_t n) {
    std::string line(trim_right(keyword));
    line += ' ';
    // Items joined by commas, blank ones kept in their places: a blank item in the middle is a
    // value of its own, which the line must not lose.
    for (int32_t i = 1; i <= std::min(n, core::kMaxItems); ++i) {
        // Items "1", blank and "5" under EGROUP give "EGROUP 1,,5"; with n = 0 the line is the
        // keyword and its blank.
        if (i > 1) line += ',';
        line += trim_right(core::ItemText.view(i));
    }
    return line;
}

bool record_replays(std::string_view line, int32_t n) {
    if (int32_t(line.size()) > cmdline::kLineLength) return false;
    for (int32_t i = 1; i <= std::min(n, core::kMaxItems); ++i) {
        // Depth restarts with each item: "F(1,2)" passes, "1,2" is refused, and a semicolon is
        // refused even inside parentheses.
        int depth = 0;
        for (char c : core::ItemText.view(i)) {
            if (c == ';') return false;
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth <= 0) return false;
        }
    }
    return true;
}

void append_session(std::string_view line) { (void)fio::write_line(cmdline::kSessionUnit, line); }

void refuse_record(std::string_view keyword) {
    shell::HELPC(6, "Record line of " + std::string(trim_right(keyword)) + " would not replay");
    (void)fio::write_line(cmdline::kConsoleUnit,
                          " Record line too long or an item holds a comma or semicolon "
                          "(nothing stored, nothing recorded)");
}

bool count_in_table(int32_t count, int32_t capacity, std::string_view what) {
    if (count >= 0 && count <= capacity) return true;
    const std::string text = std::string(what) + " must be 0 to " + std::to_string(capacity);
    shell::HELPC(6, text);
    (void)fio::write_line(cmdline::kConsoleUnit, " " + text + " (nothing changed)");
    return false;
}

int32_t open_unit_of(std::string_view name) {
    const fio::FileInquiry q = fio::inquire(trim_right(name));
    return q.exists && q.opened ? q.unit : 0;
}

bool read_preview(std::string_view name, int lines, int width, std::vector<std::string>& out) {
    const int unit = preview_unit();
    if (unit == 0) return false;
    if (!fio::open_text(unit, trim_right(name), fio::Status::Old, fio::Access::ReadOnly).ok()) {
        fio::close_unit(unit);
        return false;
    }
    // Sized before reading, so on success the caller gets exactly `lines` entries, empty past the
    // end of the file. On failure out is untouched. The count must not be negative, as it is
    // converted to size_t.
    out.assign(size_t(lines), std::string());
    bool ended = false;
    for (int k = 0; k < lines && !ended; ++k) {
        std::string line;
        const fio::IoStatus st = fio::read_line(unit, line);
        if (st.eof()) ended = true;
        // A failed read leaves entry k empty; unless the file has ended, reading goes on with
        // entry k + 1.
        if (!st.ok()) continue;
        if (int(line.size()) > width) line.resize(size_t(width));
        out[size_t(k)] = line;
    }
    fio::close_unit(unit);
    return true;
}

void set_picture_routine(PictureRoutine routine) { picture_routine() = std::move(routine); }

void show_picture(std::string_view name) {
    if (picture_routine()) picture_routine()(name);
}

void set_calculator_routines(CalculatorRoutine alpha, CalculatorRoutine zeta) {
    alpha_routine() = std::move(alpha);
    zeta_routine() = std::move(zeta);
}

void run_alpha_calculator(int32_t& status) {
    if (alpha_routine()) alpha_routine()(status);
}

void run_zeta_calculator(int32_t& status) {
    if (zeta_routine()) zeta_routine()(status);
}

void set_stress_calculator(CalculatorRoutine stress) { stress_routine() = std::move(stress); }

void run_stress_calculator(int32_t& status) {
    if (stress_routine()) stress_routine()(status);
}

namespace testing {
void set_dialog_observer(std::function<void(const rd::Dialog&)> f) { observer() = std::move(f); }
} // namespace testing

} // namespace korvid::dialogs
