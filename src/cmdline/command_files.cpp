// Journalling of commands, the command-file runner and its label table.
#include "cmdline/command_files.hpp"

#include "cmdline/command_items.hpp"
#include "cmdline/echo_count.hpp"
#include "cmdline/line_cache.hpp"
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvid::cmdline {

using namespace korvid::core;

bool BranchTaken = false;

namespace {

LineExecutor g_executor = nullptr;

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
    const int32_t faults = fault_count();
    if (faults > g_attributed) ++g_account.refused;
    g_attributed = faults;
}

// The file of each run in progress, innermost last, with the number of the line it stands after:
// the runner, the jumps and the skips of the control lines keep it, so that a message can say
// where a line came from. (A deque: a run inside a run must not move the outer run's place.)
struct RunPlace {
    int32_t unit;
    std::string name;
    int32_t line;
    bool journal;            // its lines go into the session file
    bool journalled = false; // the line that runs now is the session file's last line
    FileLineCache cache = {};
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
    bool at_end = false; // the run read its file to the end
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

// As next_line, for the runner's loop: a line of the lines kept is only counted off, its text
// is taken (kept_text) when what the cache knows of that place does not already give it.
bool next_line_counted(RunPlace& place, std::string& text, std::string_view& got) {
    if (!place.kept) return next_line(place, text, got);
    if (place.past_end) return false;
    if (place.next >= place.kept->count()) {
        place.past_end = true;
        return false;
    }
    ++place.next;
    return true;
}

// The text of the line next_line_counted counted off last in the lines kept.
std::string_view kept_text(const RunPlace& place) { return place.kept->line(place.next - 1); }

// The unit reads on by itself from where the runner stands in the lines kept.
void hand_back(RunPlace& place) {
    if (!place.kept) return;
    fio::stand_in_kept(place.unit, *place.kept, place.next, place.past_end);
    place.handed = std::move(place.kept);
    place.kept.reset();
}

std::deque<RunPlace> g_runs;
// The line WRITEL runs now is the session file's last line.
bool g_typed_journalled = false;

RunPlace* run_on(int32_t unit) {
    for (auto r = g_runs.rbegin(); r != g_runs.rend(); ++r)
        if (r->unit == unit) return &*r;
    return nullptr;
}

// The name of the file on a unit without its folder.
std::string file_name_of(int32_t unit) {
    return std::filesystem::path(fio::unit_name(unit)).filename().string();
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

// The journal and the listing of a run: a failed write (a full disk), however early, or a
// journal that could not be opened, would leave the work of every line after it in no file.
class RunRecords {
  public:
    RunRecords(bool journal, const std::string& file)
        : journal_(journal), file_(file), failures_(fio::failed_writes()) {}
    bool failed() const {
        return fio::failed_writes() > failures_ || fio::has_failed(kListingUnit) ||
               fio::has_failed(kSessionUnit) || (journal_ && !fio::is_open(kSessionUnit));
    }
    void stop(const std::string& where) const {
        settle_command_output();
        const std::string stop =
            " ERROR: a file could not be written; " + file_ + " stops " + where + ".";
        fio::write_line(kConsoleUnit, stop);
        fio::write_line(kListingUnit, stop);
        fio::flush_all();
        std::fprintf(stderr, "%s\n", stop.c_str());
        std::fflush(stderr);
    }

  private:
    bool journal_;
    const std::string& file_;
    int failures_;
};

// The console echo of a line: the whole line (cut at 20 characters it showed a line that was
// not the one run), as the record of the format (I4,':',A,'      ') put together from its
// fields, since the line count of a long run must not cost more than the line. Its text is
// taken before the line runs (a jump may let go of the lines it was read from).
class LineEcho {
  public:
    LineEcho() = default;
    explicit LineEcho(std::string_view whole) { take(whole); }
    void take(std::string_view whole) {
        const std::string_view head = blank_trimmed(whole.substr(0, kMost));
        std::memcpy(text_ + 5, head.data(), head.size());
        size_ = 5 + head.size() + 6;
    }
    void count(const EchoCount& count) {
        std::memcpy(text_, count.field(), 4);
        text_[4] = ':';
        std::memset(text_ + size_ - 6, ' ', 6);
        text_[size_] = '\n';
    }
    std::string_view line() const { return {text_, size_}; }
    std::string_view with_end() const { return {text_, size_ + 1}; }

  private:
    static constexpr size_t kMost = 1000;
    char text_[4 + 1 + kMost + 6 + 1];
    size_t size_ = 0;
};

// Before a line that is not quiet: what the quiet lines held goes out, the unit reads on by
// itself, and the dictionary is compared again. A command may change the file (a program it
// starts may write it): what follows comes from the file as it is then.
void leave_quiet_lines(RunPlace& place, int32_t unit) {
    hand_back(place);
    settle_command_output();
    doubt_dictionary();
    fio::read_through(unit);
}

// The line goes into the session file (held, when it is quiet), or into the echo file of a run
// that is not journalled.
// kept: whole is a kept line's text (see hold_kept_journal).
void journal_line(RunPlace& place, int32_t echo_unit, bool scan, std::string_view whole, bool quiet,
                  const LineText& facts, bool kept) {
    if (quiet) {
        if (kept)
            hold_kept_journal(whole, facts.comment);
        else
            hold_journal(whole, facts.comment);
        place.journalled = true;
    } else if (place.journal) {
        place.journalled = fio::write_line(echo_unit, journal_form(whole)).ok();
    } else if (scan) {
        fio::write_line(echo_unit, whole.empty() ? std::string_view("C*") : whole);
    }
}

// The echo on the console; in step mode it waits for a key: false after Esc.
bool echo_line(const LineEcho& echo, bool quiet) {
    if (quiet) {
        hold_echo(echo.with_end());
    } else if (StepMode != 0) {
        settle_command_output();
        fio::write_text(kConsoleUnit, echo.line());
        fio::write_line(kConsoleUnit, " Press Enter,Esc,...");
        const int32_t key = read_key();
        if (key == kKeyEsc) return false;
        if (key != kKeyEnter) StepMode = 0;
    } else {
        fio::write_line(kConsoleUnit, echo.line());
    }
    return true;
}

// Reads and runs lines to the end of the file, a "Q*" line of a scanned file or Esc.
void run_lines(int32_t unit, int32_t echo_unit, bool scan, RunPlace& place) {
    std::string text;
    std::string_view read;
    char line[kLineLength];
    EchoCount count;
    BranchTaken = false;
    doubt_dictionary();
    const RunRecords records(place.journal, place.name);
    if (records.failed()) {
        records.stop("before its first line");
        return;
    }
    while (next_line_counted(place, text, read) || (place.at_end = true, false)) {
        const int32_t number = ++place.line;
        // Where in the lines kept it was read from (serial 0: from the unit).
        const uint64_t kept_serial = place.kept ? place.kept_serial : 0;
        const int32_t kept_line = place.next - 1;
        // A line read again from where it was read before is the text it was then.
        const FileLineCache::Known* again = place.cache.again(number, kept_serial, kept_line);
        if (!again && place.kept) read = kept_text(place);
        const std::string_view whole =
            again ? std::string_view(again->line, again->text.size()) : blank_trimmed(read);
        begin_line();
        place.cache.line_read();
        if (again) {
            std::memcpy(line, again->line, kLineLength);
        } else {
            // A longer line would run cut short; none of it runs.
            if (whole.size() > size_t(kLineLength)) {
                new_command_line();
                report_fault(" ERROR: the line is longer than 200 characters; it is not executed");
                account_line();
                continue;
            }
            to_line(read, line);
        }
        if (scan && line[0] == 'Q' && line[1] == '*') {
            hand_back(place);
            settle_command_output();
            if (place.journal) {
                journal_rest_as_comments(unit, echo_unit, whole);
                place.at_end = true;
            }
            break;
        }
        const LineText facts =
            again ? again->facts : place.cache.know(number, whole, kept_serial, kept_line);
        const bool quiet = place.journal && StepMode == 0 && facts.quiet && line_cache_on();
        if (!quiet) leave_quiet_lines(place, unit);
        journal_line(place, echo_unit, scan, whole, quiet, facts, again != nullptr);
        // The echo of a quiet line the cache knows is made where it is held, from the kept text
        // (which the line cannot let go of).
        const bool echo_in_place = quiet && again;
        LineEcho echo;
        if (!echo_in_place) echo.take(whole);
        const uint64_t written = held_output_written();
        place.cache.before_executor(quiet, number, facts);
        if (g_executor) g_executor(line, unit);
        place.cache.after_executor(quiet);
        place.journalled = false;
        account_line();
        count.step();
        if (echo_in_place) {
            hold_echo_of(count.field(), whole);
        } else {
            echo.count(count);
            if (!echo_line(echo, quiet)) break;
        }
        // A journal or listing that failed a write (a full disk) holds the lines up to the
        // failure and no more: running on would leave work that no file records. A quiet line
        // that wrote nothing out (its journal line and echo are held) wrote to no file.
        const bool wrote = !quiet || held_output_written() != written;
        if (wrote && records.failed()) {
            records.stop("after its line " + std::to_string(number));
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

void set_line_executor(LineExecutor executor, bool splits) {
    g_executor = executor;
    set_executor_splits(splits);
}
LineExecutor line_executor() { return g_executor; }

void set_key_reader(KeyReader reader) { g_key_reader = reader ? reader : console_key; }
int32_t read_key() { return g_key_reader(); }
bool key_reader_installed() { return g_key_reader != console_key; }

namespace {

// An item that holds '=' (a prompt's answer A=2) would make the line a statement when it is split
// again to run: its items would be lost, and the command would run on none. Such a line is
// refused here, naming the item, and neither recorded nor run.
bool refuse_items_lost(std::string_view line) {
    std::string upper(line);
    TUPC(static_cast<int32_t>(upper.size()), upper.data(), upper.data());
    const std::string key6 = line_keyword(upper);
    if (!keeps_no_items(upper, key6)) return false;
    const std::string_view keyword = trim_right(key6);
    for (int32_t k = 1; k <= kMaxItems; ++k) {
        const std::string_view text = trim_right(ItemText.view(k));
        if (text.find('=') == std::string_view::npos) continue;
        const size_t lead = text.find_first_not_of(' ');
        report_fault(equals_item_fault(keyword, k, upper_ascii(text.substr(lead))));
        return true;
    }
    return false;
}

} // namespace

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
    if (refuse_items_lost(line)) return;
    say_items_dropped(keyword);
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
    RunState outer{}; // read back only when nested, but the compiler cannot see it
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
    // A run read to its end stands before the end again; one stopped after a line stands after
    // it, so that a journal cut there keeps the line that ran.
    const bool at_end = g_runs.back().at_end;
    g_runs.pop_back();
    BatchRunning = kFalse;
    if (at_end) fio::backspace(unit);
    StepMode = 0;
    --g_depth;
    if (nested) outer.restore();
}

bool command_file_running() { return !g_runs.empty(); }

void end_runs_at_unfinished_line() {
    if (g_runs.empty()) return;
    account_line();
    g_runs.clear();
    g_depth = 0;
    g_typed_journalled = false;
    BatchRunning = kFalse;
    StepMode = 0;
}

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
        if (take_back_held_journal()) return;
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

namespace {

// LABINT past its quick look: the name compared as a whole, or said missing.
[[gnu::noinline]] void label_by_whole_name(std::string_view name, int32_t& index) {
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

} // namespace

namespace {

// What LABINT's quick look makes of a name: whether it is blank from its fifth character, and
// its 4 characters as the label table holds them. A function of the text alone.
struct LabelKey {
    bool quick = false;
    uint32_t key = 0;
};

LabelKey label_key(std::string_view name) {
    // An item's text is 80 characters, most of them blanks.
    const auto blank_from_4 = [&] {
        const size_t n = name.size();
        if (n < 4 + 16) return name.find_first_not_of(' ', 4) == std::string_view::npos;
        const auto differs = [&](size_t at) {
            uint64_t w[2];
            std::memcpy(w, name.data() + at, 16);
            return (w[0] ^ 0x2020202020202020ull) | (w[1] ^ 0x2020202020202020ull);
        };
        // An item's text in five looks, the last two overlapping.
        if (n == size_t(kItemLength))
            return (differs(4) | differs(20) | differs(36) | differs(52) | differs(64)) == 0;
        for (size_t at = 4; at + 16 <= n; at += 16)
            if (differs(at) != 0) return false;
        return differs(n - 16) == 0;
    };
    LabelKey made;
    if (!(name.size() <= 4 || blank_from_4())) return made;
    char key[4] = {' ', ' ', ' ', ' '};
    if (name.size() >= 4)
        std::memcpy(key, name.data(), 4);
    else
        for (size_t i = 0; i < name.size(); ++i) key[i] = name[i];
    // Upper case and cut at the first blank, comma or semicolon, as CITEM cuts.
    bool cut = false;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        cut = cut || c == ' ' || c == ',' || c == ';';
        if (cut) c = ' ';
    }
    made.quick = true;
    std::memcpy(&made.key, key, 4);
    return made;
}

// A loop's #LABEL line looks its label up on every pass with the same item text: the key made
// of the last item text is kept with it.
struct KeptLabelKey {
    bool valid = false;
    char text[kItemLength];
    LabelKey made;
};
KeptLabelKey g_kept_label_key;

} // namespace

void LABINT(std::string_view name, int32_t& index) {
    index = 0;
    // Most often a label of the table, named in at most 4 characters: found without copies.
    LabelKey made;
    KeptLabelKey& kept = g_kept_label_key;
    if (name.size() == size_t(kItemLength)) {
        if (!kept.valid || !same_item_text(kept.text, name.data())) {
            std::memcpy(kept.text, name.data(), sizeof kept.text);
            kept.made = label_key(name);
            kept.valid = true;
        }
        made = kept.made;
    } else {
        made = label_key(name);
    }
    if (made.quick) {
        const int32_t count = std::clamp<int32_t>(LabelCount, 0, 100);
        const char* const names = LabelName.ptr(1);
        for (int32_t k = 0; k < count; ++k) {
            uint32_t label;
            std::memcpy(&label, names + 4 * k, 4);
            if (label == made.key) {
                index = k + 1;
                return;
            }
        }
    }
    label_by_whole_name(name, index);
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

} // namespace korvid::cmdline
