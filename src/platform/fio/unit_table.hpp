// The unit table as its two halves share it: what a unit holds, the lock, and the helpers that
// keep a unit's stream, its written-behind buffer and its failures in order. Only units.cpp
// (opening, closing, flushing, failures, inquiry) and unit_transfers.cpp (reading, writing and
// positioning records) include it.
#pragma once
#include "platform/fio/io_status.hpp"
#include "platform/fio/whole_file.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace korvid::fio {
class TextSink;   // units.hpp
struct KeptLines; // units.hpp
}

namespace korvid::fio::detail {

struct Unit {
    enum class Kind { Text, Binary, Direct, Sink } kind = Kind::Text;
    std::FILE* f = nullptr;
    std::string path;      // absolute; empty for a scratch file
    std::string canonical; // for telling whether two names are one file
    bool read_only = false;
    int record_bytes = 0;
    bool at_eof = false;       // a read has met the end of the file
    bool writing = false;      // the last transfer was a write
    bool open_record = false;  // a write left its line open
    bool shared = false;       // binary_stream handed the stream out: its direction is unknown
    bool write_failed = false; // a write went wrong (reported once)
    bool behind = false;       // written behind (set_write_behind): it reaches the file in lines
    std::chrono::steady_clock::time_point flushed_at{}; // a written-behind file last reached disk
    std::unique_ptr<char[]> buffer; // the stream's, for a file written behind; outlives it
    size_t buffer_size = 0;         // the stream's buffer size once known
    off_t buffered_from = -1;       // written behind: the file offset of the buffer's first byte
    std::string open_line;          // written behind: the start of a line whose end has not come
    off_t record_at = -1;           // direct access: where the stream stands (-1 not known)
    // The file as a reader going back last found it (size -1: not looked at), so that a reader
    // going back over an unchanged file keeps what it has read ahead.
    off_t seen_size = -1;
    timespec seen_change{};
    // A text file gone back over while unchanged is read from its bytes as they were then
    // (kept with the size and time of change they were read at), from the place of its next
    // line (-1: the stream is read, and stands where reading goes on).
    std::shared_ptr<KeptLines> memory; // shared with a reader of its lines (rewind_to_kept)
    off_t memory_size = -1;
    timespec memory_change{};
    off_t memory_at = -1;
    std::shared_ptr<TextSink> sink;
    std::unique_ptr<WholeFile> whole; // written whole: put in place when the unit is closed
};

// The unit table's lock, taken again by the thread that holds it. A transfer takes it once
// or twice, and a command file's loop makes a transfer or two a line: the holder's depth is
// kept by the thread itself (there is one such lock), so that taking it again costs no more
// than a count, and taking it first no more than a plain mutex.
class UnitMutex {
  public:
    void lock() {
        if (depth_++ == 0) m_.lock();
    }
    void unlock() {
        if (--depth_ == 0) m_.unlock();
    }

  private:
    std::mutex m_;
    static thread_local int depth_;
};
extern UnitMutex g_mutex;
using Lock = std::lock_guard<UnitMutex>;

// The unit on a number, nullptr when none is open or bound there (with the lock held). A unit
// read from memory is handed back with its stream standing where the reading stands.
Unit* find_unit(int unit);
// The unit as it is, also while it is read from memory (read_line and rewind_reading).
Unit* find_unit_as_is(int unit);
// Stands a unit read from memory at the place of its next line in the stream again.
void stream_from_memory(Unit& u);

IoStatus os_error(const std::string& what);
IoStatus not_open(int unit);
IoStatus read_only(int unit);
IoStatus wrong_kind(int unit, const char* what);

// A written-behind unit reaches its file at the latest this long after it last did.
constexpr auto kBehindAtMost = std::chrono::seconds(1);

// Records the failure of a write on u (see units.cpp) and returns it.
IoStatus write_failed(Unit& u, const std::string& what);
// Reports the failures of a call once its lock is released (a report may write to a unit).
IoStatus reported(IoStatus st);

// The size of a stream's buffer (0 while the stream has none yet).
size_t buffer_size(Unit& u);
// Hands the start of a line that a written-behind file holds back to the stream.
void spill_open_line(Unit& u);
// Ends a line that an earlier write left open (before repositioning or closing).
void end_open_record(Unit& u);
// Writes buffered output; a failure counts as a failed write.
void flush_checked(Unit& u);
// Makes room in a written-behind file's buffer for a line of n bytes.
void room_for_line(Unit& u, size_t n);
// Switches a stream between reading and writing, as C streams require.
void settle(Unit& u, bool write);

} // namespace korvid::fio::detail
