// Faults of a command's input: one line to every place a user or a batch looks, and a count.
#include "core/command_faults.hpp"
#include "core/text_utils.hpp"
#include "core/unit_numbers.hpp"

#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

namespace korvid::core {

const EvaluationScope* detail::g_evaluation_scope = nullptr;

namespace {

using core::units::kConsole;
using core::units::kListing;
// An expression longer than this is shown by its start in a message.
constexpr size_t kShownExpression = 60;

PlaceSource g_place = nullptr;
bool g_stderr = false;
bool g_failure_counted = false; // count_program_failure ran; report_run_failure says it
int32_t g_faults = 0, g_warnings = 0, g_programs = 0, g_refusals = 0, g_program_failures = 0;
std::set<std::string> g_said; // texts said during the current command line

// The text has not been said yet during the current command line.
bool first_said(std::string_view text) {
    detail::g_said_any = true;
    return g_said.insert(std::string(text)).second;
}
const EvaluationScope*& g_scope = detail::g_evaluation_scope;

std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \0", 0, 2);
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \0", std::string_view::npos, 2);
    return std::string(s.substr(b, e - b + 1));
}

// The message window, the console and the listing where the program has them (a console
// program has neither: its messages go to standard output once), and standard error in kvd.
void say(int32_t code, std::string_view text, std::string_view after_place) {
    std::string line(text);
    if (g_place) {
        if (const std::string place = g_place(); !place.empty()) line += " (" + place + ")";
    }
    line += after_place;
    message(code, line);
    if (fio::is_open(kConsole)) (void)fio::write_line(kConsole, line);
    if (fio::is_open(kListing)) (void)fio::write_line(kListing, line);
    if (g_stderr) {
        // What the console said before it comes first where both outputs are one terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

} // namespace

void set_place_source(PlaceSource source) { g_place = source; }

void set_faults_to_standard_error(bool on) { g_stderr = on; }

void report_fault(std::string_view text, std::string_view after_place) {
    ++g_faults;
    ++g_refusals;
    if (!first_said(text)) return;
    say(kMsgError, text, after_place);
}

void item_names_nothing(int32_t k, std::string_view what, std::string_view detail) {
    // The translator leaves lower case after the place where it stopped reading.
    const std::string item =
        upper_locale(k >= 1 && k <= kMaxItems ? trimmed(ItemText.view(k)) : "");
    std::string text = " " + trimmed(Keyword.view()) + ": item " + std::to_string(k) + " (" + item +
                       ") names no " + std::string(what);
    if (!detail.empty()) text += "; " + std::string(detail);
    // What the command did instead ("point 4 is taken"): it acted, as its rules say.
    const std::string_view d(detail);
    const bool taken = d.find(" is taken") != std::string_view::npos ||
                       d.find(" are taken") != std::string_view::npos;
    // The line runs as its rules allow: a warning, never a refusal that acted anyway.
    if (taken) {
        report_warning(text);
        return;
    }
    report_fault(text);
}

void report_warning(std::string_view text) {
    ++g_warnings;
    if (!first_said(text)) return;
    say(kMsgNote, text, {});
}

void report_note(std::string_view text) {
    if (!first_said(text)) return;
    say(kMsgInfo, text, {});
}

void report_idle_statements(std::string_view line, int32_t idle) {
    const std::string text = upper_locale(trimmed(line));
    report_warning(" WARNING: " + text + ": " + std::to_string(idle) +
                   (idle == 1 ? " word after the first statement names a value that nothing uses"
                              : " words after the first statement name values that nothing uses") +
                   "; a blank ends an expression");
}

std::string evaluation_place() {
    const EvaluationScope* s = g_scope;
    if (s == nullptr) return {};
    std::string shown = upper_locale(trimmed(s->text_));
    if (shown.size() > kShownExpression) shown = shown.substr(0, kShownExpression) + "...";
    if (s->item_ <= 0) return " in " + shown;
    return " in item " + std::to_string(s->item_) + " (" + shown + ") of " + trimmed(s->keyword_);
}

void report_evaluation_fault(std::string_view text) {
    if (g_scope && g_scope->quiet_) return;
    if (g_place == nullptr) {
        // A console program: said as the evaluator always said it, at every failure.
        ++g_faults;
        message(kMsgError, text);
        return;
    }
    report_fault(std::string(text) + evaluation_place());
}

void report_evaluation_warning(std::string_view text) {
    if (g_scope && g_scope->quiet_) return;
    if (g_place == nullptr) {
        // No command lines: said once a run.
        if (!first_said(text)) return;
        ++g_warnings;
        message(kMsgNote, text);
        return;
    }
    // A loop's line may replace thousands of values: one warning for the line.
    const std::string line = std::string(text) + evaluation_place();
    if (!first_said(line)) return;
    ++g_warnings;
    say(kMsgNote, line, {});
}

void report_run_failure(std::string_view text) {
    // A failure just counted is the run of the line itself: where it is read, it is said with
    // the line of the file, as a fault is. Other lines (what the model check found before a
    // solver could start) stand among the program's own lines as written, and standard error,
    // read apart from them, gets the line of the file.
    if (std::exchange(g_failure_counted, false)) {
        say(kMsgError, text, {});
        return;
    }
    message(kMsgError, text);
    if (fio::is_open(kConsole)) (void)fio::write_line(kConsole, text);
    if (fio::is_open(kListing)) (void)fio::write_line(kListing, text);
    if (g_stderr) {
        std::string line(text);
        if (g_place) {
            if (const std::string place = g_place(); !place.empty()) line += " (" + place + ")";
        }
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

void count_program_start() { ++g_programs; }

int32_t programs_started() { return g_programs; }

void count_program_failure() {
    ++g_program_failures;
    g_failure_counted = true;
}

int32_t programs_failed() { return g_program_failures; }

int32_t fault_count() { return g_faults; }

int32_t refusals_said() { return g_refusals; }

void count_program_warnings(int32_t n) { g_warnings += std::max(0, n); }

bool is_warning_line(std::string_view line) {
    constexpr std::string_view kWord = "WARNING";
    for (size_t at = line.find(kWord); at != std::string_view::npos;
         at = line.find(kWord, at + 1)) {
        const bool starts = at == 0 || line[at - 1] == ' ';
        const size_t after = at + kWord.size();
        const bool ends = after == line.size() || line[after] == ':' || line[after] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

int32_t warning_count() { return g_warnings; }

bool detail::g_said_any = false;

void detail::forget_said() {
    g_said.clear();
    g_said_any = false;
}

} // namespace korvid::core
