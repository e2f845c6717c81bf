// Journalling of commands, the command-file runner and its label table.
#include "cmdline/command_files.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/procedure_cache.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/edit.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace korvid::shell {

using namespace korvid::core;

bool BranchTaken = false;

namespace {

LineExecutor g_executor = nullptr;
bool g_executor_splits = false;

int32_t console_key() {
    std::string line;
    const int32_t unit = fio::is_open(kConsoleUnit) ? kConsoleUnit : fio::kConsole;
    if (!fio::read_line(unit, line).ok()) return kKeyEsc;
    if (line.empty()) return kKeyEnter;
    const auto c = static_cast<unsigned char>(line[0]);
    return c < 32 ? 200 + c : c;
}
KeyReader g_key_reader = console_key;

// The text without its trailing blanks (a line is short: no call for it).
std::string_view blank_trimmed(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// A line of a file as the runner hands it on: its first 200 characters, blank-padded.
void to_line(std::string_view text, char* line) {
    std::memset(line, ' ', kLineLength);
    std::memcpy(line, text.data(), std::min(text.size(), size_t(kLineLength)));
}

// A label name from a column of a scanned line up to column 40: leading blanks dropped, 4
// characters kept, cut by CITEM.
std::array<char, 4> scanned_name(std::string_view upper, size_t from_column) {
    std::array<char, 4> name;
    name.fill(' ');
    std::string_view rest = upper.substr(0, std::min<size_t>(upper.size(), 40));
    rest = rest.size() >= from_column ? rest.substr(from_column - 1) : std::string_view();
    const size_t lead = rest.find_first_not_of(' ');
    if (lead != std::string_view::npos) rest = rest.substr(lead);
    std::copy_n(rest.begin(), std::min<size_t>(rest.size(), 4), name.begin());
    CITEM(name.data());
    return name;
}

std::string upper40(const std::string& line) {
    std::string u = line;
    TUPC(static_cast<int32_t>(std::min<size_t>(u.size(), 40)), u.data(), u.data());
    return u;
}

void scan_labels(int32_t unit) {
    std::string line;
    int32_t number = 0;
    LabelCount = 0;
    fio::rewind(unit);
    while (fio::read_line(unit, line).ok()) {
        ++number;
        const std::string u = upper40(line);
        if (u.compare(0, 6, "#LABEL") != 0 || LabelCount >= 100) continue;
        const int32_t k = LabelCount + 1;
        const auto name = scanned_name(u, 8);
        LabelName.set(std::string_view(name.data(), 4), k);
        LabelLine(k) = number;
        ResumeLine(k) = number;
        LoopLimit(k) = -1;
        LabelCount = k;
    }
    fio::rewind(unit);
    number = 0;
    while (fio::read_line(unit, line).ok()) {
        ++number;
        const std::string u = upper40(line);
        if (u.compare(0, 5, "#LOOP") != 0) continue;
        const auto name = scanned_name(u, 7);
        int32_t k = 0;
        LABINT(std::string_view(name.data(), 4), k);
        if (k > 0) ResumeLine(k) = number;
    }
}

// What a run inside a run (a command that runs a file of its own) must give back to the outer
// run: its control flags and its label table.
constexpr size_t kLabelWords = ResumeLine.last - LabelCount.word + 1;

struct RunState {
    int32_t batch, step;
    bool branch;
    std::array<int32_t, kLabelWords> labels;
    std::array<char, 400> names;

    void save() {
        batch = BatchRunning;
        step = StepMode;
        branch = BranchTaken;
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i] = geti(LabelCount.word + static_cast<int32_t>(i));
        std::memcpy(names.data(), LabelName.ptr(1), names.size());
    }
    void restore() const {
        BatchRunning = batch;
        StepMode = step;
        BranchTaken = branch;
        for (size_t i = 0; i < labels.size(); ++i)
            seti(LabelCount.word + static_cast<int32_t>(i), labels[i]);
        std::memcpy(LabelName.ptr(1), names.data(), names.size());
    }
};

int g_depth = 0;

LineAccount g_account;
// The faults said up to the start of the line that runs, or to the end of the last line of a
// file it ran in turn: those after it are the line's own.
int32_t g_attributed = 0;

void begin_line() { g_attributed = fault_count(); }

void account_line() {
    ++g_account.run;
    if (fault_count() > g_attributed) ++g_account.refused;
    g_attributed = fault_count();
}

// The file of each run in progress, innermost last, with the number of the line it stands after:
// the runner, the jumps and the skips of the control lines keep it, so that a message can say
// where a line came from. (A deque: a run inside a run must not move the outer run's place.)
// What the runner made of a line of the file (by its number), kept while its text is the same:
// whether it runs quietly and whether the session file keeps it as a comment.
struct KnownText {
    std::string text;
    bool read = false, quiet = false, comment = false;
    uint64_t serial = 0; // names the text: a new number for each text taken in
    // The lines kept it was last read from (RunPlace::kept_serial, 0: none) and its place in
    // them: read from there again, it is the same text.
    uint64_t kept = 0;
    int32_t kept_line = -1;
};
constexpr int32_t kKnownTexts = 1024;

struct RunPlace {
    int32_t unit;
    std::string name;
    int32_t line;
    bool journal;            // its lines go into the session file
    bool journalled = false; // the line that runs now is the session file's last line
    std::vector<KnownText> known = {};
    // After a jump back over its file while the file is as it was, the runner reads the lines
    // kept of it itself (a loop's lines cost no call to the unit each), up to a line that is
    // not quiet or the end, where the unit is stood where the runner stands (hand_back): the
    // next of them to read, and whether a read has met the end.
    std::shared_ptr<const fio::KeptLines> kept = {};
    int32_t next = 0;
    bool past_end = false;
    int32_t jumps = 0; // jumps made in the lines kept
    uint64_t kept_serial = 0; // counts the lines kept taken up, so that each has its own number
    // The lines handed back last, which the line that runs may still be read from.
    std::shared_ptr<const fio::KeptLines> handed = {};
};

// The next line of the run's file (a view into text or into the lines kept); false at the end.
bool next_line(RunPlace& place, std::string& text, std::string_view& got) {
    if (!place.kept) {
        if (!fio::read_line(place.unit, text).ok()) return false;
        got = text;
        return true;
    }
    if (place.past_end) return false;
    if (place.next >= place.kept->count()) {
        place.past_end = true;
        return false;
    }
    got = place.kept->line(place.next++);
    return true;
}

// The unit reads on by itself from where the runner stands in the lines kept.
void hand_back(RunPlace& place) {
    if (!place.kept) return;
    fio::stand_in_kept(place.unit, *place.kept, place.next, place.past_end);
    place.handed = std::move(place.kept);
    place.kept.reset();
}

// The number of the line that runs quietly now (running_line_slot) and of its text
// (running_line_text), and the last number given to a text.
int32_t g_slot = 0;
uint64_t g_slot_text = 0, g_text_serials = 0;
std::deque<RunPlace> g_runs;
// The line WRITEL runs now is the session file's last line.
bool g_typed_journalled = false;

// The journal lines and console echoes of the lines that run quietly, held and written a block
// at a time: a file's loop runs its assignments by the thousand, and a write of a line to the
// session file and another to the console cost more than the assignment. A line runs quietly
// when it is an assignment of an expression without parentheses, blanks or separators
// (NAME:=A+B*2): it calls no function, starts no program and waits for nothing, so that the
// only things it can say are faults, and the place of a fault is asked for before the fault is
// written anywhere (command_file_place), which writes the held lines first. Every other line,
// a wait, a program start and the end of a run find nothing held.
struct HeldOutput {
    std::string journal, echo; // lines, each ended by a line end
    size_t last_journal = 0;   // where the journal's last line starts
    int32_t lines = 0;
    std::chrono::steady_clock::time_point since;
};
HeldOutput g_held;
// Held lines go out after this many lines or this long after the first of them, whichever
// comes first: a user watching the console or the session file sees them as they run.
constexpr int32_t kHeldLines = 256;
constexpr auto kHeldAtMost = std::chrono::milliseconds(250);

void write_held(int32_t unit, std::string& lines) {
    if (lines.empty()) return;
    lines.pop_back(); // the last line end is the write's own
    (void)fio::write_line(unit, lines);
    lines.clear();
}

bool name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9') || c == '_'; }

// NAME:=EXPRESSION where the expression holds names, numbers and the arithmetic operators only,
// or a control line that jumps, loops or ends a branch, with names and numbers for its items.
bool quiet_line(std::string_view t) {
    if (!t.empty() && t[0] == '#') {
        size_t end = 0;
        while (end < t.size() && t[end] != ' ' && t[end] != ',') ++end;
        if (end > 6) return false;
        char key[6];
        std::memset(key, ' ', sizeof key);
        std::memcpy(key, t.data(), end);
        TUPC(6, key, key);
        const std::string_view k(key, 6);
        if (k != "#LABEL" && k != "#GOTO " && k != "#LOOP " && k != "#ENDIF" && k != "#ELSE ")
            return false;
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
    if (t.substr(i, 2) != ":=" || i + 2 >= t.size()) return false;
    for (size_t k = i + 2; k < t.size(); ++k) {
        const char c = t[k];
        if (!name_char(c) && c != '.' && c != '+' && c != '-' && c != '*' && c != '/' &&
            c != '^')
            return false;
        if (column_function(k)) return false;
    }
    return true;
}

// The journal line of the line that runs now is held (not yet in the session file).
bool g_journal_held = false;

bool journalled_as_comment(std::string_view line);

// The line goes in as journal_form gives it (a quiet line is never blank).
void hold_journal(std::string_view line, bool comment) {
    g_journal_held = true;
    std::string& j = g_held.journal;
    const size_t at = j.size();
    g_held.last_journal = at;
    const size_t lead = comment ? 3 : 0;
    j.resize(at + lead + line.size() + 1);
    char* p = j.data() + at;
    if (comment) std::memcpy(p, "C* ", 3);
    std::memcpy(p + lead, line.data(), line.size());
    p[lead + line.size()] = '\n';
}

// echo: the line with its line end.
void hold_echo(std::string_view echo) {
    if (g_held.lines++ == 0) g_held.since = std::chrono::steady_clock::now();
    g_held.echo += echo;
    if (g_held.lines >= kHeldLines ||
        ((g_held.lines & 31) == 0 && std::chrono::steady_clock::now() - g_held.since >= kHeldAtMost))
        settle_command_output();
}

RunPlace* run_on(int32_t unit) {
    for (auto r = g_runs.rbegin(); r != g_runs.rend(); ++r)
        if (r->unit == unit) return &*r;
    return nullptr;
}

// The name of the file on a unit without its folder.
std::string file_name_of(int32_t unit) {
    return std::filesystem::path(fio::unit_name(unit)).filename().string();
}

// How a line of a command file goes into the session file: so that the session file, run
// again in any way, repeats what ran. A control line has done its work (the lines it repeated
// or skipped are journalled as they ran), so it goes in as a comment.
// A VALUE line asks at the keyboard; the value it set is journalled after it (journal_value),
// so a run of the session file sets it again without asking.
bool journalled_as_comment(std::string_view line) {
    // The keyword as the split takes it (line_keyword), without a string for it.
    char key[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    size_t b = 0;
    while (b < line.size() && line[b] == ' ') ++b;
    if (b < line.size()) {
        // Every keyword kept as a comment begins with '#', 'V' or 'A'.
        const char c = line[b];
        if (c != '#' && (c | 0x20) != 'v' && (c | 0x20) != 'a') return false;
        size_t e = b;
        while (e < line.size() && e - b < 6 && line[e] != ' ' && line[e] != ',' && line[e] != ';')
            ++e;
        std::memcpy(key, line.data() + b, e - b);
        TUPC(6, key, key);
    }
    const std::string_view k(key, 6);
    return control_keyword(k) || k == "VALUE " || k == "ASSIGN";
}

std::string journal_form(std::string_view line) {
    if (line.empty()) return "C*";
    return journalled_as_comment(line) ? "C* " + std::string(line) : std::string(line);
}

// After a "Q*" line the rest of the file did not run; it is kept in the session file as
// comments, where nothing runs it again.
void journal_rest_as_comments(int32_t unit, int32_t echo_unit, std::string_view stop) {
    fio::write_line(echo_unit, "C* " + std::string(stop));
    std::string text;
    while (fio::read_line(unit, text).ok()) {
        const std::string_view t = trim_right(text);
        fio::write_line(echo_unit, t.empty() ? std::string("C*") : "C* " + std::string(t));
    }
}

// A line's count as the format's I4 gives it: right-justified in four characters, "****" when
// it does not fit (a count is never below 1).
void count_field(int32_t count, char* field) {
    if (count > 9999) {
        std::memset(field, '*', 4);
        return;
    }
    if (count < 1) {
        std::string edited;
        fio::detail::edit_int(edited, count, 4, -1, false);
        std::memcpy(field, edited.data(), 4);
        return;
    }
    for (int k = 3; k >= 0; --k) {
        field[k] = count > 0 || k == 3 ? char('0' + count % 10) : ' ';
        count /= 10;
    }
}

// Why the run stops, once (a file run by a line of another stops both): on the console, in the
// listing and on standard error, which is all a batch stopped from outside leaves.
void say_run_stopped(const std::string& file, int32_t line) {
    static bool said = false;
    if (std::exchange(said, true)) return;
    const std::string why =
        process::stop_signal() != 0
            ? "kvd was stopped by " + process::signal_name(process::stop_signal())
            : std::string("the folder is another run's");
    const std::string stop =
        " STOPPED: " + why + "; " + file + " stops after its line " + std::to_string(line) + ".";
    fio::write_line(kConsoleUnit, stop);
    fio::write_line(kListingUnit, stop);
    fio::flush_all();
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", stop.c_str());
    std::fflush(stderr);
}

// Reads and runs lines to the end of the file, a "Q*" line of a scanned file or Esc.
void run_lines(int32_t unit, int32_t echo_unit, bool scan, RunPlace& place) {
    std::string text;
    char line[kLineLength];
    int32_t count = 0;
    BranchTaken = false;
    doubt_dictionary();
    const bool journal = scan && echo_unit == kSessionUnit;
    const int failures = fio::failed_writes();
    // A journal or listing that failed a write (a full disk), however early, or a journal that
    // could not be opened, would leave the work of every line after it in no file.
    const auto records_failed = [&] {
        return fio::failed_writes() > failures || fio::has_failed(kListingUnit) ||
               fio::has_failed(kSessionUnit) || (journal && !fio::is_open(kSessionUnit));
    };
    const auto stop_run = [&](const std::string& where) {
        settle_command_output();
        const std::string stop =
            " ERROR: a file could not be written; " + place.name + " stops " + where + ".";
        fio::write_line(kConsoleUnit, stop);
        fio::write_line(kListingUnit, stop);
        fio::flush_all();
        std::fprintf(stderr, "%s\n", stop.c_str());
        std::fflush(stderr);
    };
    if (records_failed()) {
        stop_run("before its first line");
        return;
    }
    // The item texts the last line left blank, when it ran quietly just before (0: not known).
    int32_t blank_from = 0;
    std::string_view read;
    const bool cache = line_cache_on();
    while (next_line(place, text, read)) {
        const int32_t number = ++place.line;
        // Where in the lines kept it was read from (serial 0: from the unit).
        const uint64_t kept_serial = place.kept ? place.kept_serial : 0;
        const int32_t kept_line = place.next - 1;
        const std::string_view whole = blank_trimmed(read);
        begin_line();
        const int32_t blank_before = std::exchange(blank_from, 0);
        // A longer line would run cut short; none of it runs.
        if (whole.size() > size_t(kLineLength)) {
            new_command_line();
            report_fault(" ERROR: the line is longer than 200 characters; it is not executed");
            account_line();
            continue;
        }
        to_line(read, line);
        if (scan && line[0] == 'Q' && line[1] == '*') {
            hand_back(place);
            settle_command_output();
            if (journal) journal_rest_as_comments(unit, echo_unit, whole);
            break;
        }
        // What a line is, known from an earlier pass while its text is the same.
        KnownText* known = nullptr;
        if (cache && number <= kKnownTexts) {
            if (place.known.size() < size_t(number)) place.known.resize(size_t(number));
            known = &place.known[size_t(number - 1)];
            const bool same_place =
                kept_serial != 0 && known->kept == kept_serial && known->kept_line == kept_line;
            if (!same_place && (!known->read || known->text != whole)) {
                known->text.assign(whole);
                known->quiet = quiet_line(whole);
                known->comment = journalled_as_comment(whole);
                known->read = true;
                known->serial = ++g_text_serials;
            }
            if (!same_place) {
                known->kept = kept_serial;
                known->kept_line = kept_line;
            }
        }
        const bool quiet = journal && StepMode == 0 && (known ? known->quiet : quiet_line(whole));
        if (!quiet) {
            hand_back(place);
            settle_command_output();
            doubt_dictionary();
            // A command may change the file (a program it starts may write it): what follows
            // comes from the file as it is then.
            fio::read_through(unit);
        }
        if (quiet) {
            hold_journal(whole, known ? known->comment : journalled_as_comment(whole));
            place.journalled = true;
        } else if (journal) {
            place.journalled = fio::write_line(echo_unit, journal_form(whole)).ok();
        } else if (scan) {
            fio::write_line(echo_unit, whole.empty() ? std::string_view("C*") : whole);
        }
        // The echo holds the whole line (cut at 20 characters it showed a line that was not
        // the one run). It is the record of the format (I4,':',A,'      '), put together from
        // its fields: the line count of a long run must not cost more than the line. Its text
        // is taken before the line runs (a jump may let go of the lines it was read from).
        constexpr size_t kEchoMost = 1000;
        char echo_text[4 + 1 + kEchoMost + 6 + 1];
        const std::string_view head = blank_trimmed(whole.substr(0, kEchoMost));
        std::memcpy(echo_text + 5, head.data(), head.size());
        const size_t echo_size = 5 + head.size() + 6;
        // A quiet line changes the dictionary through the translations and commits alone.
        vouch_for_dictionary(quiet);
        // Between two quiet lines nothing but their splits and evaluations writes an item text.
        if (quiet && g_executor_splits) vouch_for_item_texts(blank_before);
        g_slot = quiet && cache ? number : 0;
        g_slot_text = g_slot != 0 && known ? known->serial : 0;
        if (g_executor) g_executor(line, unit);
        g_slot = 0;
        g_slot_text = 0;
        vouch_for_item_texts(0);
        vouch_for_dictionary(false);
        if (quiet && g_executor_splits) blank_from = item_texts_blank_from();
        if (!quiet) doubt_dictionary();
        place.journalled = false;
        g_journal_held = false;
        account_line();
        ++count;
        count_field(count, echo_text);
        echo_text[4] = ':';
        std::memset(echo_text + echo_size - 6, ' ', 6);
        echo_text[echo_size] = '\n';
        const std::string_view echo(echo_text, echo_size);
        if (quiet) {
            hold_echo(std::string_view(echo_text, echo_size + 1));
        } else if (StepMode != 0) {
            settle_command_output();
            fio::write_text(kConsoleUnit, echo);
            fio::write_line(kConsoleUnit, " Press Enter,Esc,...");
            const int32_t key = read_key();
            if (key == kKeyEsc) break;
            if (key != kKeyEnter) StepMode = 0;
        } else {
            fio::write_line(kConsoleUnit, echo);
        }
        // A journal or listing that failed a write (a full disk) holds the lines up to the
        // failure and no more: running on would leave work that no file records.
        if (records_failed()) {
            stop_run("after its line " + std::to_string(number));
            break;
        }
        // A stop signal ends the run as Esc does, after the line that was running.
        if (process::stop_signal() != 0 || process::folder_refused()) {
            settle_command_output();
            say_run_stopped(place.name, number);
            break;
        }
    }
    hand_back(place);
    settle_command_output();
}

} // namespace

void settle_command_output() {
    if (g_held.lines == 0 && g_held.journal.empty()) return;
    write_held(kSessionUnit, g_held.journal);
    write_held(kConsoleUnit, g_held.echo);
    g_held.lines = 0;
    g_journal_held = false;
}

void set_line_executor(LineExecutor executor, bool splits) {
    g_executor = executor;
    g_executor_splits = splits;
}
LineExecutor line_executor() { return g_executor; }

int32_t running_line_slot() { return g_slot; }
uint64_t running_line_text() { return g_slot_text; }

void set_key_reader(KeyReader reader) { g_key_reader = reader ? reader : console_key; }
int32_t read_key() { return g_key_reader(); }
bool key_reader_installed() { return g_key_reader != console_key; }

void WRITEL(std::string_view keyword) {
    settle_command_output();
    bool fits = true;
    std::string items = canonical_items(&fits);
    if (!fits || keyword.size() + 1 + items.size() > size_t(kLineLength)) {
        fio::write_line(kConsoleUnit, " ERROR: the command line is longer than 200 characters;"
                                      " it is neither recorded nor executed.");
        return;
    }
    if (!g_executor) {
        message(kMsgError, " ERROR: no command executor; the command is not recorded");
        return;
    }
    std::string line = std::string(keyword) + ' ' + items;
    // A control line acts only inside a running command file, never here: the session file
    // keeps it as a comment, so that running the session file as a command file does not act
    // on it either. The record file, written to be run as a command file, keeps it as it is.
    const bool journalled =
        fio::write_line(kSessionUnit, control_line(line) ? "C* " + line : line).ok();
    if (Recording != kFalse) {
        TUPC(static_cast<int32_t>(items.size()), items.data(), items.data());
        line = std::string(keyword) + ' ' + items;
        fio::write_line(kRecordUnit, line);
        char name[40];
        fio::FINQUIRE(kRecordUnit, name);
        fio::write_line(kConsoleUnit, " Recording " + std::string(keyword) + " into file " +
                                          std::string(trim_right(std::string_view(name, 40))));
    }
    char buf[kLineLength];
    to_line(line, buf);
    const bool outer = std::exchange(g_typed_journalled, journalled);
    g_executor(buf, kSessionUnit);
    g_typed_journalled = outer;
}

void COMFIL(int32_t unit, int32_t echo_unit, bool scan) {
    if (!fio::is_open(unit)) {
        message(kMsgInfo, "UNIT not opened, try OPEN command");
        return;
    }
    const bool nested = g_depth > 0;
    RunState outer;
    if (nested) outer.save();
    ++g_depth;
    if (scan) {
        BatchRunning = kTrue;
        scan_labels(unit);
    } else {
        BatchRunning = kFalse;
    }
    fio::rewind(unit);
    char name[12];
    fio::FINQUIRE(unit, name);
    fio::write_fmt(kConsoleUnit, "(' Processing file [',A12,'] on unit',I2)",
                   std::string_view(name, 12), unit);
    g_runs.push_back({unit, file_name_of(unit), 0, scan && echo_unit == kSessionUnit});
    // The typed line that ran the file is no longer the session file's last line.
    const bool typed = std::exchange(g_typed_journalled, false);
    run_lines(unit, echo_unit, scan, g_runs.back());
    g_typed_journalled = typed && echo_unit != kSessionUnit;
    g_runs.pop_back();
    BatchRunning = kFalse;
    fio::backspace(unit);
    StepMode = 0;
    --g_depth;
    if (nested) outer.restore();
}

bool command_file_running() { return !g_runs.empty(); }

LineAccount line_account() { return g_account; }

void journal_value(std::string_view name, int32_t word, int32_t kind) {
    settle_command_output();
    if (!g_runs.empty() && g_runs.back().journal)
        fio::write_line(kSessionUnit, value_assignment(name, word, kind));
}

void unjournal_refused_line() {
    if (g_typed_journalled) {
        g_typed_journalled = false;
    } else {
        if (g_runs.empty() || !g_runs.back().journalled) return;
        g_runs.back().journalled = false;
        if (g_journal_held) {
            g_held.journal.resize(g_held.last_journal);
            g_journal_held = false;
            return;
        }
    }
    if (fio::backspace(kSessionUnit).ok()) (void)fio::endfile(kSessionUnit);
}

std::string command_file_place() {
    // Asked for before a fault is written: what the lines before it said goes out first.
    settle_command_output();
    if (g_runs.empty()) return {};
    const RunPlace& r = g_runs.back();
    return "line " + std::to_string(r.line) + " of " + r.name;
}

bool open_session_copy(int32_t unit) {
    settle_command_output();
    namespace fs = std::filesystem;
    const std::string session = file_name_of(kSessionUnit);
    if (session.empty()) return false;
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "korvid-session-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr) return false;
    const fs::path copy = fs::path(folder) / session;
    bool ok = fio::open_text(unit, copy.string(), fio::Status::Replace).ok();
    if (ok) {
        fio::rewind(kSessionUnit);
        std::string line;
        while (ok && fio::read_line(kSessionUnit, line).ok()) ok = fio::write_line(unit, line).ok();
        fio::backspace(kSessionUnit);
        ok = ok && fio::rewind(unit).ok();
    }
    // The open unit keeps the copy; its name goes from the folder at once, so that nothing is
    // left behind however the run ends.
    fs::remove_all(folder, ec);
    if (!ok) fio::close_unit(unit);
    return ok;
}

void LABINT(std::string_view name, int32_t& index) {
    index = 0;
    // Most often a label of the table, named in at most 4 characters: a loop's #LABEL line
    // looks its label up on every pass, and finds it without copies.
    // An item's text is 80 characters, most of them blanks.
    const auto blank_from_4 = [&] {
        const size_t n = name.size();
        if (n < 4 + 16) return name.find_first_not_of(' ', 4) == std::string_view::npos;
        const auto differs = [&](size_t at) {
            uint64_t w[2];
            std::memcpy(w, name.data() + at, 16);
            return ((w[0] ^ 0x2020202020202020ull) | (w[1] ^ 0x2020202020202020ull)) != 0;
        };
        for (size_t at = 4; at + 16 <= n; at += 16)
            if (differs(at)) return false;
        return !differs(n - 16);
    };
    if (name.size() <= 4 || blank_from_4()) {
        char key[4] = {' ', ' ', ' ', ' '};
        if (name.size() >= 4)
            std::memcpy(key, name.data(), 4);
        else
            std::memcpy(key, name.data(), name.size());
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        CITEM(key);
        uint32_t wanted;
        std::memcpy(&wanted, key, 4);
        const int32_t count = std::clamp<int32_t>(LabelCount, 0, 100);
        for (int32_t k = 1; k <= count; ++k) {
            uint32_t label;
            std::memcpy(&label, LabelName.ptr(k), 4);
            if (label == wanted) {
                index = k;
                return;
            }
        }
    }
    std::string n(name);
    if (n.size() < 4) n.resize(4, ' ');
    // Only the first 4 characters can match; the rest is upper-cased for the message alone
    // (an item keeps lower case where the translator stopped reading it).
    TUPC(static_cast<int32_t>(n.size()), n.data(), n.data());
    CITEM(n.data());
    const bool longer = n.find_first_not_of(' ', 4) != std::string::npos;
    const int32_t count = std::clamp<int32_t>(LabelCount, 0, 100);
    for (int32_t k = 1; k <= count && !longer; ++k) {
        if (LabelName.view(k) == std::string_view(n).substr(0, 4)) {
            index = k;
            return;
        }
    }
    // A jump or a loop without its label does not do what its line says.
    report_fault(" MISSING LABEL " + std::string(trim_right(n)));
}

void SKIPE(int32_t unit) {
    std::string text;
    std::string_view line;
    RunPlace* place = run_on(unit);
    while (place ? next_line(*place, text, line)
                 : (fio::read_line(unit, text).ok() && (line = text, true))) {
        if (place) ++place->line;
        if (line.size() >= 2 && line[0] == '#' && line[1] == 'E') return;
    }
}

void GOLINE(int32_t n, int32_t unit) {
    // A loop comes back here on every pass: the file is not read again while it is unchanged.
    RunPlace* place = run_on(unit);
    if (!place) {
        (void)fio::rewind_to_line(unit, n);
        return;
    }
    // While the runner reads the lines kept, only quiet lines ran since the last jump, and
    // they write nothing to the file: it is looked at again (whether another program changed
    // it) every so many jumps, not at each pass of a loop.
    constexpr int32_t kJumpsBetweenLooks = 256;
    if (!place->kept || ++place->jumps % kJumpsBetweenLooks == 0) {
        std::shared_ptr<const fio::KeptLines> kept = fio::rewind_to_kept(unit);
        if (kept != place->kept) {
            // The lines kept before may still hold the line that runs.
            if (place->kept) place->handed = std::move(place->kept);
            place->kept = std::move(kept);
            place->jumps = 0;
            ++place->kept_serial;
        }
    }
    if (!place->kept) {
        place->line = n > 0 ? fio::skip_lines(unit, n) : 0;
        return;
    }
    const int32_t lines = place->kept->count();
    place->next = std::clamp(n, 0, lines);
    place->past_end = n > lines;
    place->line = place->next;
}

void step_back(int32_t unit) {
    RunPlace* place = run_on(unit);
    if (place && place->kept) {
        // As a backspace: after the end of the file it stands before the end.
        if (place->past_end)
            place->past_end = false;
        else if (place->next > 0)
            --place->next;
    } else {
        fio::backspace(unit);
    }
    if (place && place->line > 0) --place->line;
}

void CLOSEFILE(std::string_view name) {
    const fio::FileInquiry f = fio::inquire(name);
    if (f.exists && f.opened) fio::close_unit(f.unit);
}

} // namespace korvid::shell
