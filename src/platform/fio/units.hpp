// The unit table: files and text sinks addressed by unit number, as the programs use them.
//
// A unit holds a sequential text file, a binary stream of 4-byte little-endian words, a
// direct-access file of fixed-length records, or a text sink (a window of kvd). Sequential text
// units keep the Fortran rules: a write makes its line the last one of the file, BACKSPACE after
// the end of the file stands before the end (so the next write appends), ENDFILE cuts the file
// at the current line. Output to a unit that is neither open nor bound goes to standard output;
// the unit kConsole ('*') reads standard input unless it is bound. All calls are thread-safe.
#pragma once
#include "platform/fio/format.hpp"
#include "platform/fio/io_status.hpp"
#include "platform/fio/read.hpp"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::fio {

// The unit '*' of list-directed console output.
inline constexpr int kConsole = -1;

// How an open finds or makes its file. Old: the file must exist (looked up case-insensitively in
// the current folder, then FILES/ there, then the installed FILES/). New: it must not exist in
// the current folder and is created. Unknown: used when it exists in the current folder, else
// created. Replace: emptied or created. Append: as Unknown, positioned after its last line.
// Scratch: a nameless temporary file. A read-only open never creates a file.
// Rewrite and Extend write a file whole (see whole_file.hpp): the unit writes a temporary file
// beside the named one, which takes its place when the unit is closed and every write went
// through; until then, and for good when a write failed, the file keeps what it held. Rewrite
// starts empty, Extend from the file's content (positioned after it). close_unit reports a
// failure to put the file in place; close_unit with delete_file drops the new content, and so
// does a program that ends (or is killed) with the unit still open.
enum class Status { Old, New, Unknown, Replace, Append, Scratch, Rewrite, Extend };
enum class Access { ReadWrite, ReadOnly };

// A unit bound to something other than a file (a window): it receives every line written to the
// unit and may supply lines read from it. write() is called under the unit table's lock, so it
// must not wait for another thread that writes to a unit; read_line() is called without it.
class TextSink {
  public:
    virtual ~TextSink() = default;
    // end_line false: the next text continues the same line.
    virtual void write(std::string_view text, bool end_line) = 0;
    // The next line for a read of the unit; false when none can come.
    virtual bool read_line(std::string& line) {
        (void)line;
        return false;
    }
    // The name an inquiry reports for the unit.
    virtual std::string name() const { return "USER"; }
    // The unit was closed (the binding is gone).
    virtual void closed() {}
};

// ---- opening and closing ------------------------------------------------------------------

[[nodiscard]] IoStatus open_text(int unit, std::string_view name, Status status,
                                 Access access = Access::ReadWrite);
[[nodiscard]] IoStatus open_binary(int unit, std::string_view name, Status status,
                                   Access access = Access::ReadWrite);
// record_bytes: the fixed record length in bytes.
[[nodiscard]] IoStatus open_direct(int unit, std::string_view name, Status status, int record_bytes,
                                   Access access = Access::ReadWrite);
// Binds a unit (kConsole too) to a sink, closing what was open on it; nullptr unbinds.
void bind(int unit, std::shared_ptr<TextSink> sink);
// Closes a unit (no effect when nothing is open on it); delete_file removes its file.
IoStatus close_unit(int unit, bool delete_file = false);
// Closes every unit that holds a file (sinks stay bound); files written whole are put in place.
void close_all_files();
// Closes the units that write a file whole without putting them in place (a run that failed):
// those files keep what they held before.
void drop_whole_files();
// Writes buffered output of one unit, or of all, to its file.
void flush(int unit);
void flush_all();
// Text files on this unit number (0..255) are written behind: their lines wait in the unit's
// buffer until it is full, a second has passed since the file last took them, or the unit is
// repositioned, read, closed or flushed. For a journal that takes a command file's lines by
// the thousand: its program calls flush_all wherever it waits, starts a program or ends, so
// that the file is whole at each of those points. The file takes whole lines only, so that it
// ends at the end of a line whenever its program dies: a line still open (written in pieces)
// waits for its end through a flush, and goes out before it only when the unit is
// repositioned, read or closed. A file open on the unit when this is turned off is written out
// at once.
void set_write_behind(int unit, bool on);

// ---- sequential text units ----------------------------------------------------------------

IoStatus rewind(int unit);
// As rewind, for a reader that goes back to the start again and again (the loops of a command
// file): while the file stays as it was (its size and time of change), what was read ahead of
// it is kept rather than read again: from the second time on its lines are read from the bytes
// the file held then, until anything else is done with the unit or read_through says so.
// (KORVID_LINE_CACHE=0 in the environment reads the stream every time.)
IoStatus rewind_reading(int unit);
// The next lines of a unit rewind_reading went back over come from its file again, where the
// reading stands: the file may have been changed since.
void read_through(int unit);
// Reads up to n lines and drops them (a jump to a line of a file gone back over); the lines read.
int skip_lines(int unit, int n);
// The lines of a text file as a reader going back over it keeps them: they do not change once
// made (the file read again makes new ones).
struct KeptLines {
    std::string bytes;
    std::vector<uint32_t> starts; // where each line starts, then the size of the bytes
    int count() const { return static_cast<int>(starts.size()) - 1; }
    // Line k (from 0) without its line end, as read_line gives it.
    std::string_view line(int k) const {
        size_t end = starts[size_t(k) + 1];
        if (end > starts[size_t(k)] && bytes[end - 1] == '\n') --end;
        if (end > starts[size_t(k)] && bytes[end - 1] == '\r') --end;
        return std::string_view(bytes).substr(starts[size_t(k)], end - starts[size_t(k)]);
    }
};
// As rewind_reading, for a reader that then reads the lines itself while nothing else is done
// with the unit: the lines kept when they come from memory, nullptr when they come from the
// stream (read it as any other; the unit has been rewound).
std::shared_ptr<const KeptLines> rewind_to_kept(int unit);
// A reader of the lines rewind_to_kept gave hands the unit back: it stands where a reader of
// the unit would after `next` lines of them (past_end: a read has met the end of the file).
void stand_in_kept(int unit, const KeptLines& kept, int next, bool past_end);
// rewind_reading, then skip_lines(n): a jump to line n + 1 of a file gone back over, which
// from the bytes kept costs no more for a far line than for a near one.
int rewind_to_line(int unit, int n);
IoStatus backspace(int unit);
IoStatus endfile(int unit); // also cuts a binary unit at its current position
// The next line without its line end; kIoEof at the end of the file.
[[nodiscard]] IoStatus read_line(int unit, std::string& line);
IoStatus write_line(int unit, std::string_view text);
// Writes text and leaves the line open for the next output.
IoStatus write_text(int unit, std::string_view text);

IoStatus write_args(int unit, const Format& format, std::span<const Arg> args);
IoStatus write_list_args(int unit, std::span<const Arg> args);
IoStatus read_args(int unit, const Format& format, std::span<const Target> targets);
IoStatus read_list_args(int unit, std::span<const Target> targets);

// write_fmt(9, "(' Integral=',E10.3)", v): one or more lines by the format. (The names keep
// clear of the C library's read, write and close.)
template <class... T> IoStatus write_fmt(int unit, std::string_view format, const T&... args) {
    const Arg a[] = {Arg(args)..., Arg()};
    return write_args(unit, cached_format(format), std::span<const Arg>(a, sizeof...(T)));
}
template <class... T> IoStatus write_fmt(int unit, const Format& format, const T&... args) {
    const Arg a[] = {Arg(args)..., Arg()};
    return write_args(unit, format, std::span<const Arg>(a, sizeof...(T)));
}
// One list-directed line: write_list(kConsole, " Nodes:", nd).
template <class... T> IoStatus write_list(int unit, const T&... args) {
    const Arg a[] = {Arg(args)..., Arg()};
    return write_list_args(unit, std::span<const Arg>(a, sizeof...(T)));
}
// Free-format read of the next line(s): read_list(3, n, x, y, z).
template <class... T> [[nodiscard]] IoStatus read_list(int unit, T&&... targets) {
    const std::array<Target, sizeof...(T)> t{Target(targets)...};
    return read_list_args(unit, t);
}
template <class... T>
[[nodiscard]] IoStatus read_fmt(int unit, std::string_view format, T&&... targets) {
    const std::array<Target, sizeof...(T)> t{Target(targets)...};
    return read_args(unit, cached_format(format), t);
}

// ---- binary stream and direct-access units -------------------------------------------------

// The stream of an open binary unit (nullptr for any other unit); the model file's reader and
// writer work on it directly. Its position is the unit's position; code that switches it between
// reading and writing itself repositions it first, as C streams require.
std::FILE* binary_stream(int unit);
// Consecutive words; kIoEof when the file ends before all were read.
IoStatus read_words(int unit, std::span<int32_t> words);
IoStatus read_words(int unit, std::span<float> words);
IoStatus write_words(int unit, std::span<const int32_t> words);
IoStatus write_words(int unit, std::span<const float> words);
// Record numbers count from 1. A read takes the first words of the record (kIoNoRecord beyond
// the end of the file); a write fills the rest of the record with zeros.
IoStatus read_record(int unit, int32_t record, std::span<int32_t> words);
IoStatus write_record(int unit, int32_t record, std::span<const int32_t> words);
// Consecutive records from `first`, each taking a record's length of words (words.size() must
// be a whole number of records): a large file is written at the speed of the disk.
IoStatus write_records(int unit, int32_t first, std::span<const int32_t> words);

// ---- failed writes ------------------------------------------------------------------------

// A write to a file that grows (a journal, a listing, a log) that fails is reported at once,
// once per open of the unit, through this hook (default: a line on standard error); the write
// itself returns the failure too. Files written whole report through close_unit instead.
using WriteFailureHook = void (*)(const std::string& message);
void set_write_failure_hook(WriteFailureHook hook);

// True when a write to the unit's file failed since it was opened. A sequential text file that
// failed a write ends at its last whole line and refuses further writes until it is opened
// again, so that it holds no half line and no gap.
bool has_failed(int unit);

// A file written whole whose content, as it stands now, is whole (see WholeFile::mark_whole):
// a signal that ends the program at once puts that much of it in place (place_whole_at_once).
// False for a unit that is no such file, or failed.
bool mark_whole(int unit);

// The number of failed writes reported so far in this process (through the hook).
int failed_writes();

// The last complete line written to any unit or to standard output (a program's stop message
// is the last thing it wrote).
std::string last_record();

// ---- inquiry ------------------------------------------------------------------------------

bool is_open(int unit); // a file or a sink
bool is_sink(int unit); // bound to a sink (a window)
// The full name of the unit's file (absolute path), its sink's name, or "" when not open.
std::string unit_name(int unit);

struct FileInquiry {
    bool exists = false;
    bool opened = false;
    int unit = 0;     // the unit it is open on
    std::string path; // where it was found
};
// Looks a file up as an OLD open would, and tells whether it is open and on which unit.
FileInquiry inquire(std::string_view name);

// The name of the file open on IU without its folder, cut or blank-padded to NAME's length;
// all blanks when nothing is open on IU.
void FINQUIRE(int32_t IU, std::span<char> NAME);

} // namespace korvid::fio
