// The line cache of command files. A loop runs the same lines thousands of times; what was made
// of a line the first time is kept, so that the next passes do not read, classify, prepare,
// split, look up and translate it again, and what quiet lines write goes out a block at a time.
// Everything comes out as if every line were made afresh: with the cache off (line_cache_on)
// every line takes the full path, and the two must leave the same files, model and console.
//
// What is kept
// - Of each line of a running file, by its number in the file (up to kKnownLines): its text,
//   whether it runs quietly (quiet_line: an assignment of names, numbers and arithmetic only,
//   or a control line that jumps, loops or ends a branch), whether the session file keeps it as
//   a comment, and a serial number naming the text (a new number for each text taken in, in any
//   file, so that the same number always means the same text).
// - Of each quiet line, by its number, what the executor made of it (KnownLine): the line as
//   read, as the line editor left it, its split, its keyword's entry and what the evaluation of
//   the whole line found in it before translating it.
// - The journal lines and console echoes of quiet lines (the held output): at most kHeldLines
//   lines, for at most kHeldAtMost after the first of them.
// - Elsewhere, under the vouches below: the translations of texts over the dictionary
//   (core/procedure_cache.hpp) and of one-name items (command_items.cpp).
//
// When a kept line is still valid
// - A line's facts hold while its text is the same: read again from the same place of the same
//   kept lines of the file (the unit gives the same kept lines while the file is unchanged), or
//   compared equal to the text kept.
// - A KnownLine holds for the line that runs when it was made under the same line editor and the
//   runner names the same text (serial) or the 200 characters compare equal.
//
// What invalidates it
// - Another text at that number: new facts, a new serial, and the KnownLine is made anew.
// - A line the editor rewrites (it holds TCF) or one its split refused is never kept.
// - A line that is not quiet, a line run in step mode and every line of a run that is not
//   journalled (a replay, a run echoed elsewhere) run without the held output and the vouches:
//   the output held so far goes out before such a line, and after it nothing vouched for is
//   believed (the dictionary is compared again).
//
// What the runner vouches for, and only while a quiet line runs
// - The dictionary: nothing changes it but the translations and commits of dictionary.hpp, so a
//   kept translation is taken without comparing the whole dictionary, as long as no change was
//   counted (vouch_for_dictionary, doubt_dictionary).
// - The item texts: between two quiet lines nothing but the split and evaluations of the first
//   wrote an item text, so the next split blanks only those the first left written
//   (vouch_for_item_texts). Only when the executor says it splits quiet lines so (splits).
//
// The held output goes out (settle_command_output) before anything that may write to the
// console or the session file, read them, wait or start a program; a fault asks for its place
// first (command_file_place), which settles; a run ends with nothing held. A quiet line that
// wrote nothing out (held_output_written) wrote to no file, so the runner looks at the record
// files (a failed write stops the run) after the lines that wrote and not after it.
#pragma once

#include "cmdline/command_items.hpp"
#include "core/procedure_cache.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvid::cmdline {

inline constexpr int32_t kKnownLines = 1024;
// A kept line's text is followed by this many blanks, so that it can be copied 16 characters at
// a time.
inline constexpr size_t kKeptSlack = 16;

// The cache is on unless KORVID_LINE_CACHE=0 is in the environment. Off, every line of a command
// file takes the full path: nothing is kept or vouched for, no translation is taken from before
// and every journal line and echo is written as its line runs.
namespace detail {
extern bool g_line_cache_on;
}
inline bool line_cache_on() { return detail::g_line_cache_on; }
// Turns the cache on or off from the next line on (a comparison of the two in one process).
void set_line_cache(bool on);

// What the runner knows of one line's text.
struct LineText {
    bool quiet = false, comment = false;
    uint64_t serial = 0; // names the text; 0: not kept (past kKnownLines, or the cache is off)
};

// The cache of one running file (a run inside a run has its own).
class FileLineCache {
  public:
    // A line has been read: what the last line vouched for the item texts is taken.
    void line_read() { blank_before_ = std::exchange(blank_from_, 0); }
    // The facts of line number, text whole, read from line kept_line of the kept lines
    // numbered kept (0: read from the unit itself). Asked at every line: what holds for a line
    // read again from the same place is given at once.
    LineText know(int32_t number, std::string_view whole, uint64_t kept, int32_t kept_line) {
        if (const Known* k = again(number, kept, kept_line)) return k->facts;
        return know_anew(number, whole, kept, kept_line);
    }

    struct Known {
        std::string text; // without trailing blanks, at most kLineLength characters
        bool read = false;
        LineText facts;
        // The kept lines it was last read from (0: none) and its place in them.
        uint64_t kept = 0;
        int32_t kept_line = -1;
        // text as the runner hands it on, blank-padded, and kKeptSlack blanks more
        char line[kLineLength + kKeptSlack];
    };
    // What know gave for line number when it was read from the same place of the same kept
    // lines: its text is the one read again, so the line needs neither trimming nor padding.
    // nullptr when it is not known so; the Known lives until the next line is known.
    const Known* again(int32_t number, uint64_t kept, int32_t kept_line) const {
        if (kept != 0 && line_cache_on() && number >= 1 && number <= known_count_) {
            const Known& k = known_[size_t(number - 1)];
            if (k.kept == kept && k.kept_line == kept_line) return &k;
        }
        return nullptr;
    }
    // Just before and just after the executor runs the line (quiet as the runner runs it).
    inline void before_executor(bool quiet, int32_t number, const LineText& text);
    inline void after_executor(bool quiet);

  private:
    LineText know_anew(int32_t number, std::string_view whole, uint64_t kept, int32_t kept_line);

    std::vector<Known> known_;
    int32_t known_count_ = 0; // known_.size(), without a division at every line
    // The item texts the last line left blank, when it ran quietly just before (0: not known).
    int32_t blank_from_ = 0, blank_before_ = 0;
};

// How the session file keeps a line of a command file that ran: as a comment ("C* ...") when it
// is a control line (it has done its work: the lines it repeated or skipped are journalled as
// they ran), a VALUE line (the value it set is journalled after it, journal_value) or an ASSIGN
// line, so that the session file, run again in any way, repeats what ran.
bool journalled_as_comment(std::string_view line);

// The line runs quietly when a journalled run runs it outside step mode: NAME:=EXPRESSION
// where the expression holds names, numbers and the arithmetic operators only, or a control
// line that jumps, loops or ends a branch, with names and numbers for its items. It calls no
// function, starts no program and waits for nothing: the only things it can say are faults.
bool quiet_line(std::string_view text);

// The executor splits a quiet line with PROCOM and the evaluations of command_items alone and
// writes no item text otherwise (see set_line_executor).
void set_executor_splits(bool splits);

// What the executor made of a quiet line (OPERAT keeps it).
using LineEditorFn = void (*)(char* line);
struct KnownLine {
    bool valid = false;
    LineEditorFn editor = nullptr;
    uint64_t text = 0; // the runner's serial of raw, 0: not known
    char raw[kLineLength], prepared[kLineLength];
    bool as_read = false; // prepared is raw (the line read needs no preparing)
    LineSplit split;
    const void* entry = nullptr; // the executor's entry of its keyword
    LineFacts facts;             // of prepared, as the whole line is evaluated
    bool checks_inert = false;   // the executor's checks before its keyword's body say nothing

    // It holds for line (as read) under editor; taking it, it names the text running now.
    bool holds(const char* line, LineEditorFn under);
    // Made anew from line as read: nothing kept until keep.
    void start(const char* line);
    void keep(const char* prepared_line, LineEditorFn under, const LineSplit& made,
              const void* keyword_entry);
};
namespace detail {
// The number in its file of the line that runs quietly now (0: none) and the serial of its text.
extern int32_t g_slot;
extern uint64_t g_slot_text;
extern std::vector<KnownLine> g_known_lines;
extern int32_t g_known_count; // g_known_lines.size()
extern bool g_executor_splits;
KnownLine* known_line_anew();
} // namespace detail
// The KnownLine of the quiet line that runs now, nullptr when none runs or the cache is off.
inline KnownLine* running_known_line() {
    const int32_t slot = detail::g_slot;
    if (slot < 1 || slot > kKnownLines) return nullptr;
    if (slot <= detail::g_known_count) return &detail::g_known_lines[size_t(slot - 1)];
    return detail::known_line_anew();
}

inline bool KnownLine::holds(const char* line, LineEditorFn under) {
    const uint64_t serial = detail::g_slot_text;
    if (!valid || editor != under ||
        !((serial != 0 && text == serial) || std::memcmp(raw, line, kLineLength) == 0))
        return false;
    text = serial;
    return true;
}

inline void FileLineCache::before_executor(bool quiet, int32_t number, const LineText& text) {
    if (!line_cache_on()) core::forget_translations();
    core::vouch_for_dictionary(quiet);
    if (quiet && detail::g_executor_splits) vouch_for_item_texts(blank_before_);
    detail::g_slot = quiet && line_cache_on() ? number : 0;
    detail::g_slot_text = detail::g_slot != 0 ? text.serial : 0;
}

// The held output: the journal line of the line that runs now (journal_form of a quiet line,
// never blank) and its console echo (with its line end).
inline void hold_journal(std::string_view line, bool comment);
inline void hold_echo(std::string_view echo);
// The same for an echo made in place from its count (4 characters) and the line's text without
// trailing blanks, as the runner's echo of a line puts them together. text is a kept line's
// (Known::line), which may be read up to 16 characters past its end; so may the line of
// hold_kept_journal, which is hold_journal otherwise.
inline void hold_echo_of(const char* count, std::string_view text);
inline void hold_kept_journal(std::string_view line, bool comment);
// The journal line of the line that runs now is held: it is dropped, true. False when it is not
// held (it went to the session file or never was journalled).
bool take_back_held_journal();
// Counts the times what was held has been written out: a quiet line that wrote nothing out said
// nothing either (whatever it says, it settles first), and wrote to no file.
inline uint64_t held_output_written();
// What is held now: journal lines and console echoes, each ended by a line end. What is held
// goes out by settle_command_output.
std::string_view held_journal();
std::string_view held_echo();
// Writes out the journal lines and console echoes that quiet lines hold back to write a block at
// a time. Whatever may write to the console or the session file, read them, wait or start a
// program calls this first; a run ends with nothing held.
void settle_command_output();

namespace detail {

// Lines held to be written at once, each ended by a line end. Its room only grows, so that
// holding a line is a copy and nothing more.
class HeldLines {
  public:
    std::string_view view() const { return {bytes_.data(), size_}; }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void cut(size_t size) { size_ = size; }
    // Appends head, then line, then a line end.
    void append_line(std::string_view head, std::string_view line) {
        const size_t n = head.size() + line.size() + 1;
        if (size_ + n > bytes_.size()) grow(n);
        char* at = bytes_.data() + size_;
        if (!head.empty()) std::memcpy(at, head.data(), head.size());
        if (!line.empty()) std::memcpy(at + head.size(), line.data(), line.size());
        at[n - 1] = '\n';
        size_ += n;
    }
    // Appends count, ':', text, six blanks and a line end; text may be read up to the next
    // multiple of 16 characters past its end.
    void append_echo(const char* count, std::string_view text) {
        const size_t n = 5 + text.size() + 6 + 1;
        if (size_ + n + 16 > bytes_.size()) grow(n + 16);
        char* at = bytes_.data() + size_;
        std::memcpy(at, count, 4);
        at[4] = ':';
        copy_in_sixteens(at + 5, text);
        std::memset(at + 5 + text.size(), ' ', 6);
        at[n - 1] = '\n';
        size_ += n;
    }
    // append_line of a line that may be read up to the next multiple of 16 past its end.
    void append_kept_line(std::string_view head, std::string_view line) {
        const size_t n = head.size() + line.size() + 1;
        if (size_ + n + 16 > bytes_.size()) grow(n + 16);
        char* at = bytes_.data() + size_;
        if (!head.empty()) std::memcpy(at, head.data(), head.size());
        copy_in_sixteens(at + head.size(), line);
        at[n - 1] = '\n';
        size_ += n;
    }
    // Appends text as it is (its line ends with it).
    void append(std::string_view text) {
        if (text.empty()) return;
        if (size_ + text.size() > bytes_.size()) grow(text.size());
        std::memcpy(bytes_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }

  private:
    void grow(size_t more);
    // A kept line is mostly a few words: a call to copy them costs more than the copy. Writes up
    // to the next multiple of 16 past the text's end, which the room must have.
    static void copy_in_sixteens(char* to, std::string_view text) {
        for (size_t k = 0; k < text.size(); k += 16) {
#if defined(__SSE2__)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k)));
#else
            std::memcpy(to + k, text.data() + k, std::min<size_t>(16, text.size() - k));
#endif
        }
    }
    std::vector<char> bytes_;
    size_t size_ = 0;
};

// A file's loop runs its assignments by the thousand, and a write of a line to the session file
// and another to the console cost more than the assignment.
struct HeldOutput {
    HeldLines journal, echo; // lines, each ended by a line end
    size_t last_journal = 0; // where the journal's last line starts
    int32_t lines = 0;
    std::chrono::steady_clock::time_point since;
};
extern HeldOutput g_held;
// The journal line of the line that runs now is held (not yet in the session file).
extern bool g_journal_held;
// Counts the times held output was written out.
extern uint64_t g_held_written;
// Held lines go out after this many lines or this long after the first of them, whichever
// comes first: a user watching the console or the session file sees them as they run.
inline constexpr int32_t kHeldLines = 256;
inline constexpr auto kHeldAtMost = std::chrono::milliseconds(250);
void held_echo_due();

} // namespace detail

inline void FileLineCache::after_executor(bool quiet) {
    detail::g_slot = 0;
    detail::g_slot_text = 0;
    vouch_for_item_texts(0);
    core::vouch_for_dictionary(false);
    if (quiet && detail::g_executor_splits) blank_from_ = item_texts_blank_from();
    if (!quiet) core::doubt_dictionary();
    detail::g_journal_held = false;
}

inline void hold_journal(std::string_view line, bool comment) {
    detail::HeldOutput& held = detail::g_held;
    detail::g_journal_held = true;
    held.last_journal = held.journal.size();
    held.journal.append_line(comment ? std::string_view("C* ", 3) : std::string_view(), line);
}

namespace detail {
// A line's echo has been added to the held output.
inline void echo_held() {
    HeldOutput& held = g_held;
    const int32_t lines = ++held.lines;
    if (lines == 1) held.since = std::chrono::steady_clock::now();
    if (lines >= kHeldLines || (lines & 31) == 0) held_echo_due();
}
} // namespace detail

inline void hold_echo(std::string_view echo) {
    detail::g_held.echo.append(echo);
    detail::echo_held();
}

inline void hold_kept_journal(std::string_view line, bool comment) {
    detail::HeldOutput& held = detail::g_held;
    detail::g_journal_held = true;
    held.last_journal = held.journal.size();
    held.journal.append_kept_line(comment ? std::string_view("C* ", 3) : std::string_view(), line);
}

inline void hold_echo_of(const char* count, std::string_view text) {
    detail::g_held.echo.append_echo(count, text);
    detail::echo_held();
}

inline uint64_t held_output_written() { return detail::g_held_written; }

} // namespace korvid::cmdline
