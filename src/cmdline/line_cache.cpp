// What is kept of the lines of running command files, and the output their quiet lines hold.
#include "cmdline/line_cache.hpp"

#include "core/procedure_cache.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace korvid::cmdline {

using namespace korvid::core;

// Classifies lines, keeps what was made of them and gathers the output of quiet ones into blocks.
// FileLineCache::know_anew gives a new text its facts and a serial; g_slot and g_slot_text then
// lead to the line's KnownLine, which start opens and keep completes. Journal lines and echoes
// gather in g_held until settle_command_output writes them. All running files share the KnownLines
// by line number, so a run inside a run can replace those of the outer one.
bool detail::g_line_cache_on = [] {
    // Asked at every line: the environment is read once, before any line runs.
    const char* v = std::getenv("KORVID_LINE_CACHE");
    return v == nullptr || std::string_view(v) != "0";
}();
bool detail::g_executor_splits = false;
int32_t detail::g_slot = 0;
uint64_t detail::g_slot_text = 0;
std::vector<KnownLine> detail::g_known_lines;
int32_t detail::g_known_count = 0;
detail::HeldOutput detail::g_held;
bool detail::g_journal_held = false;
uint64_t detail::g_held_written = 0;

namespace {

using detail::g_held;
using detail::g_held_written;
using detail::g_journal_held;
using detail::g_known_lines;
using detail::HeldLines;
// The last serial given to a text.
uint64_t g_text_serials = 0;

void write_held(int32_t unit, HeldLines& lines) {
    if (lines.empty()) return;
    const std::string_view text = lines.view();
    // The last line end is the write's own.
    (void)fio::write_line(unit, text.substr(0, text.size() - 1));
    lines.cut(0);
}

bool name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9') || c == '_'; }

} // namespace

bool quiet_line(std::string_view t) {
    if (!t.empty() && t[0] == '#') {
        size_t end = 0;
        while (end < t.size() && t[end] != ' ' && t[end] != ',') ++end;
        // A longer word is no six-character key, and copying it would overrun key.
        if (end > 6) return false;
        char key[6];
        std::memset(key, ' ', sizeof key);
        std::memcpy(key, t.data(), end);
        TUPC(6, key, key);
        const std::string_view k(key, 6);
        if (const ControlKeyword* c = find_control_keyword(k); !c || !c->quiet) return false;
        for (const char c : t.substr(end))
            if (!name_char(c) && c != ' ' && c != ',' && c != '.' && c != '+' && c != '-')
                return false;
        return true;
    }
    if (t.empty() || !name_start(t[0])) return false;
    // A column function line (one that holds TCF) is rewritten before it is split.
    const auto column_function = [&](size_t k) {
        return k >= 2 && (t[k] | 0x20) == 'f' && (t[k - 1] | 0x20) == 'c' &&
               (t[k - 2] | 0x20) == 't';
    };
    size_t i = 1;
    while (i < t.size() && name_char(t[i])) {
        if (column_function(i)) return false;
        ++i;
    }
    // Something must follow the sign: for A:= alone, i + 2 is 3, already the size.
    if (t.substr(i, 2) != ":=" || i + 2 >= t.size()) return false;
    // Brackets, quotes and blanks refuse the line: A:=B+2*C is quiet, A:=SIN(B) is not.
    for (size_t k = i + 2; k < t.size(); ++k) {
        const char c = t[k];
        if (!name_char(c) && c != '.' && c != '+' && c != '-' && c != '*' && c != '/' && c != '^')
            return false;
        if (column_function(k)) return false;
    }
    return true;
}

bool journalled_as_comment(std::string_view line) {
    // The keyword as the split takes it (line_keyword), without a string for it.
    char key[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    size_t b = 0;
    while (b < line.size() && line[b] == ' ') ++b;
    if (b < line.size()) {
        // Every keyword kept as a comment begins with '#', 'V' or 'A'.
        const char c = line[b];
        if (c != '#' && (c | 0x20) != 'v' && (c | 0x20) != 'a') return false;
        // At most six characters are taken, so ASSIGNMENT is looked up as ASSIGN, and VALUE,X as
        // VALUE with a blank.
        size_t e = b;
        while (e < line.size() && e - b < 6 && line[e] != ' ' && line[e] != ',' && line[e] != ';')
            ++e;
        std::memcpy(key, line.data() + b, e - b);
        TUPC(6, key, key);
    }
    const std::string_view k(key, 6);
    return control_keyword(k) || k == "VALUE " || k == "ASSIGN";
}

void detail::HeldLines::grow(size_t more) {
    // Doubling keeps regrowth rare; the second term covers a first or very long line: with nothing
    // held, 80 more characters give 4176. The bytes may move, so a view taken earlier no longer
    // holds.
    bytes_.resize(std::max(2 * bytes_.size(), size_ + more + 4096));
}

void detail::held_echo_due() {
    // echo_held asks only at every 32nd line or once kHeldLines is reached, which spares most
    // echoes a reading of the clock.
    if (g_held.lines >= kHeldLines || std::chrono::steady_clock::now() - g_held.since >= kHeldAtMost)
        settle_command_output();
}

LineText FileLineCache::know_anew(int32_t number, std::string_view whole, uint64_t kept,
                                  int32_t kept_line) {
    if (!line_cache_on() || number < 1 || number > kKnownLines)
        return {quiet_line(whole), journalled_as_comment(whole), 0};
    if (known_.size() < size_t(number)) {
        known_.resize(size_t(number));
        known_count_ = number;
    }
    Known& k = known_[size_t(number - 1)];
    const bool same_place = kept != 0 && k.kept == kept && k.kept_line == kept_line;
    if (same_place) return k.facts;
    // The test of read matters for an empty line: its text equals that of a fresh Known, whose
    // facts were never worked out.
    if (!k.read || k.text != whole) {
        k.text.assign(whole);
        std::memset(k.line, ' ', sizeof k.line);
        std::memcpy(k.line, whole.data(), std::min(whole.size(), size_t(kLineLength)));
        // Counted up before use, so 0 stays free for a text not kept. A text that returns after
        // another gets a new number: A 1, B 2, A 3.
        k.facts = {quiet_line(whole), journalled_as_comment(whole), ++g_text_serials};
        k.read = true;
    }
    // The same text from another place keeps its facts and serial; only the place is renewed.
    k.kept = kept;
    k.kept_line = kept_line;
    return k.facts;
}

void set_executor_splits(bool splits) { detail::g_executor_splits = splits; }

void set_line_cache(bool on) {
    detail::g_line_cache_on = on;
    g_known_lines.clear();
    detail::g_known_count = 0;
    forget_translations();
}

void KnownLine::start(const char* line) {
    // Until keep runs the entry cannot hold, so a line given up midway is made anew next time.
    valid = false;
    text = detail::g_slot_text;
    facts = {};
    checks_inert = false;
    std::memcpy(raw, line, kLineLength);
}

void KnownLine::keep(const char* prepared_line, LineEditorFn under, const LineSplit& made,
                     const void* keyword_entry) {
    valid = true;
    editor = under;
    std::memcpy(prepared, prepared_line, kLineLength);
    // Compares with the raw that start copied, so start must have run for this line first.
    as_read = std::memcmp(prepared, raw, kLineLength) == 0;
    split = made;
    entry = keyword_entry;
}

KnownLine* detail::known_line_anew() {
    // Reached only when g_slot is past the count, so it never shrinks the vector. Going from 3 to
    // slot 10 adds entries 4 to 10, none valid yet, and may move the earlier ones.
    g_known_lines.resize(size_t(g_slot));
    detail::g_known_count = g_slot;
    return &g_known_lines[size_t(g_slot - 1)];
}

std::string_view held_journal() { return g_held.journal.view(); }
std::string_view held_echo() { return g_held.echo.view(); }

bool take_back_held_journal() {
    if (!g_journal_held) return false;
    // The running line is the journal's last, so cutting at its start removes nothing else. Its
    // echo is not touched.
    g_held.journal.cut(g_held.last_journal);
    g_journal_held = false;
    return true;
}

void settle_command_output() {
    // With nothing held the count of writes must not move, since callers read it to learn whether
    // anything went out.
    if (g_held.lines == 0 && g_held.journal.empty()) return;
    write_held(kSessionUnit, g_held.journal);
    write_held(kConsoleUnit, g_held.echo);
    ++g_held_written;
    g_held.lines = 0;
    // The running line's journal has left the buffer, so it can no longer be taken back.
    g_journal_held = false;
}

} // namespace korvid::cmdline
