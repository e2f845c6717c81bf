// The unit table: open files and sinks by unit number, with Fortran's sequential-file rules.
#include "platform/fio/units.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/whole_file.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

static_assert(std::endian::native == std::endian::little,
              "binary model and boxing files hold little-endian words");

namespace korvid::fio {

namespace {

namespace fs = std::filesystem;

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
    std::shared_ptr<TextSink> sink;
    std::unique_ptr<WholeFile> whole; // written whole: put in place when the unit is closed
};

std::recursive_mutex g_mutex;
using Lock = std::lock_guard<std::recursive_mutex>;

std::unordered_map<int, std::unique_ptr<Unit>>& table() {
    static std::unordered_map<int, std::unique_ptr<Unit>> t;
    return t;
}

Unit* find_unit(int unit) {
    auto it = table().find(unit);
    return it == table().end() ? nullptr : it->second.get();
}

IoStatus os_error(const std::string& what) {
    return IoStatus::error(kIoFailed, what + ": " + std::strerror(errno));
}
IoStatus not_open(int unit) {
    return IoStatus::error(kIoNotOpen, "unit " + std::to_string(unit) + " is not open");
}
IoStatus read_only(int unit) {
    return IoStatus::error(kIoFailed, "unit " + std::to_string(unit) + " is open for reading only");
}
IoStatus wrong_kind(int unit, const char* what) {
    return IoStatus::error(kIoWrongKind, "unit " + std::to_string(unit) + " is not " + what);
}

// The failure of a write on a unit: a file written whole can no longer be put in place; any
// other file is reported once, as soon as the lock is released (see report_failures).
thread_local std::vector<std::string> g_failures;
WriteFailureHook g_failure_hook = nullptr;
std::atomic<int> g_failures_reported{0};
std::string g_last_record;

// The unit numbers whose text files are written behind (set_write_behind).
std::bitset<256> g_behind;
constexpr auto kBehindAtMost = std::chrono::seconds(1);

bool written_behind(int unit) { return unit >= 0 && unit < int(g_behind.size()) && g_behind[unit]; }

// A file written behind is handed to the system in whole lines only, so that whenever its
// program dies (killed, a crash) the file ends at the end of a line: the stream's buffer, large
// enough for many lines, is written out before a line that would not fit in it, never by the C
// library half-way through a line, and a line written in pieces enters the stream only with its
// end (a line longer than the buffer goes out at once). A write the system is taking when the
// program is killed may stop at a page of the file: what is handed over at once stays within one
// page, but for a single line that crosses into the next.
constexpr size_t kBehindBuffer = size_t(1) << 16;
constexpr off_t kPage = 4096;

// Gives a written-behind text file a buffer of its own, when its stream has none yet.
void buffer_behind(Unit& u) {
    if (!u.behind || !u.f || u.kind != Unit::Kind::Text || u.whole || u.buffer) return;
    if (__fbufsize(u.f) != 0) return; // the stream has transferred data: it keeps its buffer
    u.buffer.reset(new char[kBehindBuffer]);
    if (std::setvbuf(u.f, u.buffer.get(), _IOFBF, kBehindBuffer) != 0) u.buffer.reset();
}

// The size of a stream's buffer (0 while the stream has none yet).
size_t buffer_size(Unit& u) {
    if (u.buffer_size == 0) u.buffer_size = __fbufsize(u.f);
    return u.buffer_size;
}

// Position just after the last line end at or before end (0 when there is none).
off_t last_line_end(int fd, off_t end) {
    char buf[4096];
    for (off_t q = end; q > 0;) {
        const off_t from = q > off_t(sizeof buf) ? q - off_t(sizeof buf) : 0;
        const ssize_t n = pread(fd, buf, static_cast<size_t>(q - from), from);
        if (n <= 0) return 0;
        for (off_t i = n - 1; i >= 0; --i)
            if (buf[i] == '\n') return from + i + 1;
        q = from;
    }
    return 0;
}

// A growing text file that could not take a write ends at its last whole line: what the stream
// still holds is dropped and the part of a line that reached the disk is cut off, so that a
// journal or a listing read or run again never meets half a line. Writes to it are refused from
// then on (see put), so it stays what it was up to that line, with no gap further on.
void end_at_last_line(Unit& u) {
    __fpurge(u.f);
    u.open_line.clear();
    u.buffered_from = -1;
    std::clearerr(u.f);
    const int fd = fileno(u.f);
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    const off_t keep = last_line_end(fd, st.st_size);
    if (keep < st.st_size) (void)!ftruncate(fd, keep);
    fseeko(u.f, keep, SEEK_SET);
    u.open_record = false;
    u.at_eof = false;
}

IoStatus write_failed(Unit& u, const std::string& what) {
    const int e = errno ? errno : EIO;
    IoStatus st = IoStatus::error(kIoFailed, what + ": " + std::strerror(e));
    if (u.whole)
        u.whole->mark_failed(e);
    else if (!u.write_failed)
        g_failures.push_back(st.message);
    if (u.kind == Unit::Kind::Text && !u.whole) end_at_last_line(u);
    u.write_failed = true;
    return st;
}

void report_failures() {
    std::vector<std::string> pending;
    pending.swap(g_failures);
    for (const std::string& m : pending) {
        ++g_failures_reported;
        if (g_failure_hook) {
            g_failure_hook(m);
        } else {
            std::fprintf(stderr, " ERROR: %s\n", m.c_str());
            std::fflush(stderr);
        }
    }
}

// Reports the failures of a call once its lock is released (a report may write to a unit).
IoStatus reported(IoStatus st) {
    if (!g_failures.empty()) report_failures();
    return st;
}

std::string canonical_of(const std::string& path) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : c.string();
}

// Hands the start of a line that a written-behind file holds back to the stream, where the
// unit's next transfer expects it.
void spill_open_line(Unit& u) {
    if (u.open_line.empty()) return;
    std::fwrite(u.open_line.data(), 1, u.open_line.size(), u.f);
    u.open_line.clear();
}

// Ends a line that an earlier write left open (before repositioning or closing).
void end_open_record(Unit& u) {
    if (u.open_record) {
        spill_open_line(u);
        std::fputc('\n', u.f);
        u.open_record = false;
    }
}

// Writes buffered output; a failure counts as a failed write.
void flush_checked(Unit& u) {
    u.buffered_from = -1;
    if (std::fflush(u.f) != 0) {
        (void)write_failed(u, "cannot write " + u.path);
        std::clearerr(u.f);
    }
}

// Makes room in a written-behind file's buffer for a line of n bytes: what the buffer holds
// (whole lines) goes to the file first when the line would not fit after it, or would take it
// into the next page of the file.
void room_for_line(Unit& u, size_t n) {
    if (!u.writing) return; // the stream is settled, and flushed, before the line is written
    const size_t pending = __fpending(u.f);
    if (pending == 0) return;
    if (u.buffered_from < 0) u.buffered_from = ftello(u.f) - off_t(pending);
    const off_t from = u.buffered_from, end = from + off_t(pending + n);
    if (pending + n > buffer_size(u) || from / kPage != (end - 1) / kPage) flush_checked(u);
}

// Switches a stream between reading and writing, as C streams require.
void settle(Unit& u, bool write) {
    if (u.writing == write && !u.shared) return;
    spill_open_line(u);
    flush_checked(u);
    fseeko(u.f, ftello(u.f), SEEK_SET);
    u.writing = write;
}

// A write on a sequential text file makes its line the last one: what follows the current
// position is cut off, and a last line without its line end gets one first.
IoStatus start_writing(Unit& u, int unit) {
    if (u.read_only) return read_only(unit);
    if (u.writing) return {};
    settle(u, true);
    off_t pos = ftello(u.f);
    int fd = fileno(u.f);
    struct stat st {};
    if (fstat(fd, &st) == 0 && pos < st.st_size && ftruncate(fd, pos) != 0)
        return os_error("cannot cut " + u.path);
    char last = '\n';
    if (pos > 0 && pread(fd, &last, 1, pos - 1) == 1 && last != '\n') std::fputc('\n', u.f);
    u.at_eof = false;
    return {};
}

IoStatus close_locked(int unit, bool delete_file) {
    auto it = table().find(unit);
    if (it == table().end()) return {};
    std::unique_ptr<Unit> u = std::move(it->second);
    table().erase(it);
    if (u->kind == Unit::Kind::Sink) {
        u->sink->closed();
        return {};
    }
    if (u->whole) {
        if (delete_file) {
            u->whole->discard();
            return {};
        }
        end_open_record(*u);
        return u->whole->commit();
    }
    end_open_record(*u);
    // What is buffered goes first, so that a file that cannot take it still ends at a whole line.
    if (u->kind == Unit::Kind::Text) flush_checked(*u);
    IoStatus st;
    if (std::fclose(u->f) != 0) st = os_error("cannot close " + u->path);
    if (delete_file && !u->path.empty() && std::remove(u->path.c_str()) != 0)
        st = os_error("cannot delete " + u->path);
    return st;
}

IoStatus open_file(int unit, std::string_view name, Status status, Access access, Unit::Kind kind,
                   int record_bytes) {
    Lock lock(g_mutex);
    if (unit < 0)
        return IoStatus::error(kIoBadUnit, "unit " + std::to_string(unit) + " cannot hold a file");
    close_locked(unit, false);
    auto u = std::make_unique<Unit>();
    u->kind = kind;
    u->record_bytes = record_bytes;
    u->read_only = access == Access::ReadOnly;
    if (status == Status::Scratch) {
        u->f = std::tmpfile();
        if (!u->f) return os_error("cannot make a scratch file");
        table()[unit] = std::move(u);
        return {};
    }
    std::string given = native_path(name);
    if (given.empty()) return IoStatus::error(kIoNoFile, "no file name");
    const bool whole = status == Status::Rewrite || status == Status::Extend;
    if (whole && u->read_only)
        return IoStatus::error(kIoWrongKind, "file " + given + " is written whole, not read");
    std::optional<std::string> found =
        status == Status::Old ? find_existing(name) : find_in_current(name);
    if (status == Status::Old && !found)
        return IoStatus::error(kIoNoFile, "file " + given + " does not exist");
    if (status == Status::New && found)
        return IoStatus::error(kIoExists, "file " + given + " exists already");
    if (!found && u->read_only)
        return IoStatus::error(kIoNoFile, "file " + given + " does not exist");
    bool create = !found || status == Status::Replace;
    std::string path = found ? *found : path_for_new(name);
    std::error_code ec;
    u->path = fs::absolute(path, ec).string();
    u->canonical = canonical_of(path);
    for (auto& [n, other] : table()) {
        if (other->kind != Unit::Kind::Sink && other->canonical == u->canonical)
            return IoStatus::error(kIoInUse, "file " + given + " is already open on unit " +
                                                 std::to_string(n));
    }
    if (whole) {
        u->whole = std::make_unique<WholeFile>();
        if (IoStatus st = u->whole->open(path, status == Status::Extend); !st.ok()) return st;
        u->f = u->whole->stream();
    } else if (create) {
        u->f = std::fopen(path.c_str(), status == Status::New ? "w+bx" : "w+b");
    } else {
        u->f = std::fopen(path.c_str(), u->read_only ? "rb" : "r+b");
        if (!u->f && !u->read_only && (errno == EACCES || errno == EROFS)) {
            u->f =
                std::fopen(path.c_str(), "rb"); // like Fortran: read-only when writing is refused
            u->read_only = true;
        }
    }
    if (!u->f) return os_error("cannot open " + given);
    u->behind = written_behind(unit) && kind == Unit::Kind::Text && !u->whole;
    buffer_behind(*u);
    if (status == Status::Append) fseeko(u->f, 0, SEEK_END);
    table()[unit] = std::move(u);
    return {};
}

// Output for units that are neither open nor bound.
IoStatus to_stdout(std::string_view text, bool end_line) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (end_line) std::fputc('\n', stdout);
    std::fflush(stdout);
    return {};
}

IoStatus put(int unit, std::string_view text, bool end_line) {
    if (end_line) g_last_record.assign(text);
    Unit* u = find_unit(unit);
    if (!u) return to_stdout(text, end_line);
    if (u->kind == Unit::Kind::Sink) {
        u->sink->write(text, end_line);
        return {};
    }
    if (u->kind != Unit::Kind::Text) return wrong_kind(unit, "a text file");
    // A file that failed a write keeps its whole lines up to the failure and takes no more: a
    // journal with a gap would replay as something that never ran.
    if (u->write_failed && !u->whole)
        return IoStatus::error(kIoFailed, "cannot write " + u->path + ": an earlier write failed");
    if (u->behind) {
        if (!end_line) { // held back until the line's end comes
            IoStatus st = start_writing(*u, unit);
            if (!st.ok()) return st;
            u->open_line.append(text);
            u->open_record = true;
            return {};
        }
        const size_t n = u->open_line.size() + text.size() + 1;
        room_for_line(*u, n);
        IoStatus st = start_writing(*u, unit);
        if (!st.ok()) return st;
        spill_open_line(*u);
        std::fwrite(text.data(), 1, text.size(), u->f);
        std::fputc('\n', u->f);
        u->open_record = false;
        if (n > buffer_size(*u)) flush_checked(*u); // what the buffer could not take is out
        if (std::ferror(u->f)) {
            IoStatus failed = write_failed(*u, "cannot write " + u->path);
            std::clearerr(u->f);
            return failed;
        }
        return {};
    }
    IoStatus st = start_writing(*u, unit);
    if (!st.ok()) return st;
    std::fwrite(text.data(), 1, text.size(), u->f);
    if (end_line) std::fputc('\n', u->f);
    u->open_record = !end_line;
    if (std::ferror(u->f)) {
        IoStatus failed = write_failed(*u, "cannot write " + u->path);
        std::clearerr(u->f);
        return failed;
    }
    return {};
}

// Start of the line that ends just before pos (pos itself stands at a line start or at the end).
off_t previous_line_start(int fd, off_t pos) {
    char buf[4096];
    off_t q = pos; // bytes before q are still to be searched
    bool skip_end = true;
    while (q > 0) {
        off_t from = q > off_t(sizeof buf) ? q - off_t(sizeof buf) : 0;
        ssize_t n = pread(fd, buf, static_cast<size_t>(q - from), from);
        if (n <= 0) return 0;
        for (off_t i = n - 1; i >= 0; --i) {
            if (skip_end) { // the line end of the line being stepped back over
                skip_end = false;
                if (buf[i] == '\n') continue;
            }
            if (buf[i] == '\n') return from + i + 1;
        }
        q = from;
    }
    return 0;
}

template <class Word> IoStatus read_words_t(int unit, std::span<Word> words) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    if (!u) return not_open(unit);
    if (u->kind != Unit::Kind::Binary) return wrong_kind(unit, "a binary file");
    settle(*u, false);
    size_t n = std::fread(words.data(), 4, words.size(), u->f);
    if (n == words.size()) return {};
    if (std::ferror(u->f)) {
        std::clearerr(u->f);
        return os_error("cannot read " + u->path);
    }
    return IoStatus::error(kIoEof, "end of file " + u->path);
}

template <class Word> IoStatus write_words_t(int unit, std::span<const Word> words) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    if (!u) return not_open(unit);
    if (u->kind != Unit::Kind::Binary) return wrong_kind(unit, "a binary file");
    if (u->read_only) return read_only(unit);
    settle(*u, true);
    if (std::fwrite(words.data(), 4, words.size(), u->f) != words.size())
        return write_failed(*u, "cannot write " + u->path);
    return {};
}

class UnitSource final : public RecordSource {
  public:
    explicit UnitSource(int unit) : unit_(unit) {}
    IoStatus next(std::string& record) override { return read_line(unit_, record); }

  private:
    int unit_;
};

} // namespace

IoStatus open_text(int unit, std::string_view name, Status status, Access access) {
    return reported(open_file(unit, name, status, access, Unit::Kind::Text, 0));
}

IoStatus open_binary(int unit, std::string_view name, Status status, Access access) {
    return reported(open_file(unit, name, status, access, Unit::Kind::Binary, 0));
}

IoStatus open_direct(int unit, std::string_view name, Status status, int record_bytes,
                     Access access) {
    if (record_bytes < 1) return IoStatus::error(kIoWrongKind, "record length must be positive");
    return reported(open_file(unit, name, status, access, Unit::Kind::Direct, record_bytes));
}

void bind(int unit, std::shared_ptr<TextSink> sink) {
    Lock lock(g_mutex);
    close_locked(unit, false);
    if (!sink) return;
    auto u = std::make_unique<Unit>();
    u->kind = Unit::Kind::Sink;
    u->sink = std::move(sink);
    table()[unit] = std::move(u);
}

IoStatus close_unit(int unit, bool delete_file) {
    IoStatus st;
    {
        Lock lock(g_mutex);
        st = close_locked(unit, delete_file);
    }
    return reported(st);
}

void close_all_files() {
    {
        Lock lock(g_mutex);
        std::vector<int> units;
        for (auto& [n, u] : table())
            if (u->kind != Unit::Kind::Sink) units.push_back(n);
        for (int n : units) close_locked(n, false);
    }
    (void)reported({});
}

void flush(int unit) {
    {
        Lock lock(g_mutex);
        Unit* u = find_unit(unit);
        if (u && u->f) flush_checked(*u);
    }
    (void)reported({});
}

void flush_all() {
    {
        Lock lock(g_mutex);
        for (auto& [n, u] : table())
            if (u->f) flush_checked(*u);
        std::fflush(stdout);
    }
    (void)reported({});
}

void drop_whole_files() {
    Lock lock(g_mutex);
    std::vector<int> units;
    for (auto& [n, u] : table())
        if (u->whole) units.push_back(n);
    for (int n : units) close_locked(n, true);
}

void set_write_failure_hook(WriteFailureHook hook) {
    Lock lock(g_mutex);
    g_failure_hook = hook;
}

int failed_writes() { return g_failures_reported.load(); }

void set_write_behind(int unit, bool on) {
    {
        Lock lock(g_mutex);
        if (unit < 0 || unit >= int(g_behind.size())) return;
        g_behind[size_t(unit)] = on;
        if (Unit* u = find_unit(unit); u && u->f) {
            u->behind = on && u->kind == Unit::Kind::Text && !u->whole;
            if (on) {
                buffer_behind(*u);
            } else {
                spill_open_line(*u);
                flush_checked(*u);
            }
        }
    }
    (void)reported({});
}

bool has_failed(int unit) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    if (u && u->whole && u->f && !u->write_failed) flush_checked(*u); // see written()
    return u && u->write_failed;
}

std::string last_record() {
    Lock lock(g_mutex);
    return g_last_record;
}

namespace {

// The file unit of a positioning statement, with an open line ended and buffered output written;
// nullptr when there is none, st telling why (a sink has nothing to position: st is ok).
Unit* to_position(int unit, IoStatus& st) {
    Unit* u = find_unit(unit);
    if (!u) st = not_open(unit);
    if (!u || u->kind == Unit::Kind::Sink) return nullptr;
    end_open_record(*u);
    flush_checked(*u);
    u->writing = false;
    u->record_at = -1;
    return u;
}

} // namespace

IoStatus rewind(int unit) {
    Lock lock(g_mutex);
    IoStatus st;
    Unit* u = to_position(unit, st);
    if (!u) return st;
    fseeko(u->f, 0, SEEK_SET);
    u->at_eof = false;
    return {};
}

namespace {

// The file of a unit holds what it held when a reader last went back over it: the same size
// and the same time of change. The file as it is now is remembered for the next time.
bool unchanged_since_seen(Unit& u) {
    struct stat st {};
    if (fstat(fileno(u.f), &st) != 0) {
        u.seen_size = -1;
        return false;
    }
    const bool same = u.seen_size == st.st_size && u.seen_change.tv_sec == st.st_mtim.tv_sec &&
                      u.seen_change.tv_nsec == st.st_mtim.tv_nsec;
    u.seen_size = st.st_size;
    u.seen_change = st.st_mtim;
    return same;
}

} // namespace

IoStatus rewind_reading(int unit) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    // A stream that wrote, or that was handed out, goes back as any other.
    if (!u || u->kind != Unit::Kind::Text || u->writing || u->open_record || u->shared ||
        !unchanged_since_seen(*u))
        return rewind(unit);
    u->record_at = -1;
    fseeko(u->f, 0, SEEK_SET);
    u->at_eof = false;
    return {};
}

IoStatus backspace(int unit) {
    Lock lock(g_mutex);
    IoStatus st;
    Unit* u = to_position(unit, st);
    if (!u) return st;
    if (u->kind != Unit::Kind::Text) return wrong_kind(unit, "a text file");
    off_t pos = ftello(u->f);
    if (u->at_eof) { // after the end of the file: stand before it, where a write appends
        u->at_eof = false;
    } else if (pos > 0) {
        pos = previous_line_start(fileno(u->f), pos);
    }
    fseeko(u->f, pos, SEEK_SET);
    return {};
}

IoStatus endfile(int unit) {
    Lock lock(g_mutex);
    IoStatus st;
    Unit* u = to_position(unit, st);
    if (!u) return st;
    if (u->kind == Unit::Kind::Direct) return wrong_kind(unit, "a sequential file");
    if (u->read_only) return read_only(unit);
    off_t pos = ftello(u->f);
    if (ftruncate(fileno(u->f), pos) != 0) return os_error("cannot cut " + u->path);
    fseeko(u->f, pos, SEEK_SET);
    u->at_eof = u->kind == Unit::Kind::Text;
    return {};
}

namespace {

// One line of a stream without its line end (a carriage return before it goes too).
IoStatus next_line(std::FILE* f, std::string& line, bool& eof) {
    // getline's buffer, kept per thread and freed when the thread ends.
    struct LineBuffer {
        char* data = nullptr;
        size_t cap = 0;
        ~LineBuffer() { std::free(data); }
    };
    thread_local LineBuffer lb;
    char*& buf = lb.data;
    ssize_t n = getline(&buf, &lb.cap, f);
    if (n < 0) {
        if (std::ferror(f)) {
            std::clearerr(f);
            return os_error("cannot read");
        }
        eof = true;
        return IoStatus::error(kIoEof, "end of file");
    }
    if (n > 0 && buf[n - 1] == '\n') --n;
    if (n > 0 && buf[n - 1] == '\r') --n;
    line.assign(buf, static_cast<size_t>(n));
    return {};
}

} // namespace

// Waiting for a line from standard input or a sink happens outside the table's lock, so that
// other threads can write to their units meanwhile.
IoStatus read_line(int unit, std::string& line) {
    line.clear();
    std::unique_lock<std::recursive_mutex> lock(g_mutex);
    Unit* u = find_unit(unit);
    if (!u) {
        if (unit != kConsole) return not_open(unit);
        lock.unlock();
        bool eof = false;
        return next_line(stdin, line, eof);
    }
    if (u->kind == Unit::Kind::Sink) {
        std::shared_ptr<TextSink> sink = u->sink;
        lock.unlock();
        if (sink->read_line(line)) return {};
        return IoStatus::error(kIoEof, "no more input for unit " + std::to_string(unit));
    }
    if (u->kind != Unit::Kind::Text) return wrong_kind(unit, "a text file");
    if (u->at_eof) return IoStatus::error(kIoEof, "end of file " + u->path);
    settle(*u, false);
    return next_line(u->f, line, u->at_eof);
}

namespace {

// Text files are written through at the end of every write, so that what a program has written
// is in the file for other programs and readers, and is not lost if the program dies.
// A failed flush is a failed write: on a full disk the lines never reach the file.
// A file written whole is the exception: no reader sees it before it is put in place, nor
// anything of it when the program dies, so it is written in large blocks, at the speed of the
// disk; has_failed and the close write out what is buffered before they answer.
// A unit written behind reaches the file at the latest a second after it last did, and whenever
// its program flushes before it waits, starts a program or ends (set_write_behind).
IoStatus written(int unit, IoStatus st) {
    Unit* u = find_unit(unit);
    if (!u || !u->f || u->whole) return st;
    if (u->behind) {
        const auto now = std::chrono::steady_clock::now();
        if (now - u->flushed_at < kBehindAtMost) return st;
        u->flushed_at = now;
    }
    if (std::fflush(u->f) != 0) {
        IoStatus failed = write_failed(*u, "cannot write " + u->path);
        std::clearerr(u->f);
        if (st.ok()) st = failed;
    }
    return st;
}

} // namespace

IoStatus write_line(int unit, std::string_view text) {
    IoStatus st;
    {
        Lock lock(g_mutex);
        st = written(unit, put(unit, text, true));
    }
    return reported(st);
}

IoStatus write_text(int unit, std::string_view text) {
    IoStatus st;
    {
        Lock lock(g_mutex);
        st = written(unit, put(unit, text, false));
    }
    return reported(st);
}

IoStatus write_args(int unit, const Format& format, std::span<const Arg> args) {
    thread_local std::vector<std::string> records;
    records.clear();
    bool closed = format.write(args, records);
    IoStatus st;
    {
        Lock lock(g_mutex);
        for (size_t i = 0; i < records.size() && st.ok(); ++i)
            st = put(unit, records[i], closed || i + 1 < records.size());
        st = written(unit, st);
    }
    return reported(st);
}

IoStatus write_list_args(int unit, std::span<const Arg> args) {
    std::string record = list_record(args);
    IoStatus st;
    {
        Lock lock(g_mutex);
        st = written(unit, put(unit, record, true));
    }
    return reported(st);
}

IoStatus read_args(int unit, const Format& format, std::span<const Target> targets) {
    UnitSource src(unit);
    return read_formatted(src, format, targets);
}

IoStatus read_list_args(int unit, std::span<const Target> targets) {
    UnitSource src(unit);
    return read_list(src, targets);
}

std::FILE* binary_stream(int unit) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    if (!u || u->kind != Unit::Kind::Binary) return nullptr;
    settle(*u, false);
    u->shared = true;
    return u->f;
}

IoStatus read_words(int unit, std::span<int32_t> words) { return read_words_t(unit, words); }
IoStatus read_words(int unit, std::span<float> words) { return read_words_t(unit, words); }
IoStatus write_words(int unit, std::span<const int32_t> words) {
    return reported(write_words_t(unit, words));
}
IoStatus write_words(int unit, std::span<const float> words) {
    return reported(write_words_t(unit, words));
}

namespace {

// The direct-access unit positioned at a record for a read or a write. A transfer that goes on
// where the last one of the same direction ended leaves the stream alone: a flush and a seek
// before every record would have the C library refill its buffer for each one, reading the
// file again as it is written.
Unit* direct_unit(int unit, int32_t record, bool write, IoStatus& st) {
    Unit* u = find_unit(unit);
    if (!u) {
        st = not_open(unit);
    } else if (u->kind != Unit::Kind::Direct) {
        st = wrong_kind(unit, "a direct-access file");
    } else if (record < 1) {
        st = IoStatus::error(kIoNoRecord, "record " + std::to_string(record) + " does not exist");
    } else {
        const off_t at = off_t(record - 1) * u->record_bytes;
        if (u->record_at == at && u->writing == write) return u;
        if (u->writing) flush_checked(*u);
        u->record_at = -1;
        if (fseeko(u->f, at, SEEK_SET) == 0) {
            u->record_at = at;
            u->writing = write;
            return u;
        }
        st = os_error("cannot reach record " + std::to_string(record) + " of " + u->path);
    }
    return nullptr;
}

} // namespace

IoStatus read_record(int unit, int32_t record, std::span<int32_t> words) {
    Lock lock(g_mutex);
    IoStatus st;
    Unit* u = direct_unit(unit, record, false, st);
    if (!u) return st;
    size_t n = std::min(words.size(), static_cast<size_t>(u->record_bytes) / 4);
    // Only the first words are read: the next record is reached by a seek.
    u->record_at = -1;
    if (std::fread(words.data(), 4, n, u->f) != n) {
        std::clearerr(u->f);
        return IoStatus::error(kIoNoRecord, "record " + std::to_string(record) + " of " + u->path +
                                                " does not exist");
    }
    return {};
}

namespace {

// Writes one record at the unit's position: the words, then zeros to the record's end.
bool put_record(Unit& u, std::span<const int32_t> words) {
    size_t n = std::min(words.size(), static_cast<size_t>(u.record_bytes) / 4);
    size_t rest = static_cast<size_t>(u.record_bytes) - 4 * n;
    static const char zeros[64] = {};
    bool ok = std::fwrite(words.data(), 4, n, u.f) == n;
    while (ok && rest > 0) {
        size_t k = std::min(rest, sizeof zeros);
        ok = std::fwrite(zeros, 1, k, u.f) == k;
        rest -= k;
    }
    u.record_at = ok ? u.record_at + u.record_bytes : -1;
    return ok;
}

IoStatus write_records_locked(int unit, int32_t first, std::span<const int32_t> words,
                              size_t per_record) {
    Lock lock(g_mutex);
    IoStatus st;
    Unit* u = direct_unit(unit, first, true, st);
    if (!u) return st;
    if (u->read_only) return read_only(unit);
    const size_t count = per_record == 0 ? 1 : words.size() / per_record;
    if (count > 0 && int64_t(first) + int64_t(count) - 1 > std::numeric_limits<int32_t>::max())
        return IoStatus::error(kIoNoRecord, "records beyond number 2147483647 do not exist");
    if (per_record > 0 && 4 * per_record == size_t(u->record_bytes)) { // whole records: one sweep
        if (std::fwrite(words.data(), 4, words.size(), u->f) != words.size()) {
            u->record_at = -1;
            return write_failed(*u, "cannot write " + u->path);
        }
        u->record_at += off_t(words.size()) * 4;
        return {};
    }
    for (size_t r = 0; r < count; ++r) {
        const std::span<const int32_t> part =
            per_record == 0 ? words : words.subspan(r * per_record, per_record);
        if (!put_record(*u, part)) return write_failed(*u, "cannot write " + u->path);
    }
    return {};
}

} // namespace

IoStatus write_record(int unit, int32_t record, std::span<const int32_t> words) {
    return reported(write_records_locked(unit, record, words, 0));
}

IoStatus write_records(int unit, int32_t first, std::span<const int32_t> words) {
    IoStatus st;
    {
        Lock lock(g_mutex);
        const Unit* u = find_unit(unit);
        const size_t per = u && u->kind == Unit::Kind::Direct ? size_t(u->record_bytes) / 4 : 1;
        if (per == 0 || words.size() % per != 0)
            return IoStatus::error(kIoWrongKind, "unit " + std::to_string(unit) +
                                                     ": the words do not fill whole records");
        st = write_records_locked(unit, first, words, per);
    }
    return reported(st);
}

bool is_open(int unit) {
    Lock lock(g_mutex);
    return find_unit(unit) != nullptr;
}

bool is_sink(int unit) {
    Lock lock(g_mutex);
    const Unit* u = find_unit(unit);
    return u && u->kind == Unit::Kind::Sink;
}

std::string unit_name(int unit) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    if (!u) return {};
    return u->kind == Unit::Kind::Sink ? u->sink->name() : u->path;
}

FileInquiry inquire(std::string_view name) {
    FileInquiry r;
    std::optional<std::string> found = find_existing(name);
    if (!found) return r;
    r.exists = true;
    r.path = *found;
    std::string canonical = canonical_of(*found);
    Lock lock(g_mutex);
    for (auto& [n, u] : table()) {
        if (u->kind != Unit::Kind::Sink && u->canonical == canonical) {
            r.opened = true;
            r.unit = n;
        }
    }
    return r;
}

// The whole name is used, not its first 60 characters, so that a deep folder cannot cut the
// file's own name.
void FINQUIRE(int32_t IU, std::span<char> NAME) {
    std::string full = unit_name(IU);
    size_t cut = full.find_last_of("/\\");
    std::string_view base =
        cut == std::string::npos ? std::string_view(full) : std::string_view(full).substr(cut + 1);
    size_t n = std::min(base.size(), NAME.size());
    std::copy_n(base.data(), n, NAME.data());
    std::fill(NAME.begin() + static_cast<std::ptrdiff_t>(n), NAME.end(), ' ');
}

} // namespace korvid::fio
