// Transfers on a unit: lines of text written and read, positioning, binary words and the
// records of direct-access files, each under the unit table's lock.
#include "platform/fio/units.hpp"

#include "platform/fio/unit_table.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace korvid::fio {

using namespace detail;

namespace {

// The last line written whole, to whichever unit or to standard output (last_record).
std::string g_last_record;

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
    if (u->whole) u->whole->wrote(text.size() + (end_line ? 1 : 0));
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
    struct stat st;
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

bool memory_allowed() {
    static const bool on = [] {
        const char* v = std::getenv("KORVID_LINE_CACHE");
        return v == nullptr || std::string_view(v) != "0";
    }();
    return on;
}

// The file's bytes as they are now, kept with the size and time of change they were seen at
// (those of a file unchanged since it was last seen). False when they cannot be read whole.
bool keep_in_memory(Unit& u) {
    if (u.memory_size == u.seen_size && u.memory_change.tv_sec == u.seen_change.tv_sec &&
        u.memory_change.tv_nsec == u.seen_change.tv_nsec)
        return true;
    u.memory_size = -1;
    // A file of a loop is a few lines; a large one is read as a stream.
    constexpr off_t kMost = off_t(1) << 22;
    if (u.seen_size < 0 || u.seen_size > kMost) return false;
    // A reader may still hold the lines kept before: they stay as they were.
    auto kept = std::make_shared<KeptLines>();
    std::string& m = kept->bytes;
    m.resize(size_t(u.seen_size));
    const int fd = fileno(u.f);
    size_t got = 0;
    while (got < m.size()) {
        const ssize_t n = pread(fd, m.data() + got, m.size() - got, off_t(got));
        if (n <= 0) return false;
        got += size_t(n);
    }
    for (size_t at = 0; at < got;) {
        kept->starts.push_back(uint32_t(at));
        const void* nl = std::memchr(m.data() + at, '\n', got - at);
        at = nl ? size_t(static_cast<const char*>(nl) - m.data()) + 1 : got;
    }
    kept->starts.push_back(uint32_t(got));
    u.memory = std::move(kept);
    u.memory_size = u.seen_size;
    u.memory_change = u.seen_change;
    return true;
}

} // namespace

IoStatus rewind_reading(int unit) {
    Lock lock(g_mutex);
    Unit* u = find_unit_as_is(unit);
    // A stream that wrote, or that was handed out, goes back as any other.
    if (!u || u->kind != Unit::Kind::Text || u->writing || u->open_record || u->shared ||
        !unchanged_since_seen(*u))
        return rewind(unit);
    u->record_at = -1;
    u->at_eof = false;
    // Read from memory, the stream is stood at the reading's place when it is wanted.
    u->memory_at = memory_allowed() && !u->whole && keep_in_memory(*u) ? 0 : -1;
    if (u->memory_at < 0) fseeko(u->f, 0, SEEK_SET);
    return {};
}

int rewind_to_line(int unit, int n) {
    {
        Lock lock(g_mutex);
        (void)rewind_reading(unit);
        Unit* u = find_unit_as_is(unit);
        if (u && u->kind == Unit::Kind::Text && u->memory_at == 0) {
            const int lines = u->memory->count();
            if (n <= 0) return 0;
            stand_in_kept(unit, *u->memory, std::min(n, lines), n > lines);
            return std::min(n, lines);
        }
    }
    return n > 0 ? skip_lines(unit, n) : 0;
}

std::shared_ptr<const KeptLines> rewind_to_kept(int unit) {
    Lock lock(g_mutex);
    (void)rewind_reading(unit);
    Unit* u = find_unit_as_is(unit);
    if (u && u->kind == Unit::Kind::Text && u->memory_at == 0) return u->memory;
    return nullptr;
}

void stand_in_kept(int unit, const KeptLines& kept, int next, bool past_end) {
    {
        Lock lock(g_mutex);
        Unit* u = find_unit_as_is(unit);
        if (!u || u->kind != Unit::Kind::Text) return;
        if (u->memory.get() == &kept && !u->writing && !u->open_record) {
            u->memory_at = off_t(kept.starts[size_t(std::clamp(next, 0, kept.count()))]);
            u->at_eof = past_end;
            u->record_at = -1;
            return;
        }
    }
    // The unit was read again meanwhile: it goes where the reader stands in the file as it is.
    (void)rewind(unit);
    std::string line;
    for (int k = 0; k < next && read_line(unit, line).ok(); ++k) {
    }
    if (past_end) (void)read_line(unit, line);
}

void read_through(int unit) {
    Lock lock(g_mutex);
    // The bytes kept are read again when the reader next goes back: a change that left the
    // file's size and time of change as they were is read as well.
    if (Unit* u = find_unit(unit)) u->memory_size = -1;
}

namespace {

// The next line of a unit read from memory, as next_line gives it from the stream.
IoStatus memory_line(Unit& u, std::string& line) {
    const std::string& m = u.memory->bytes;
    const size_t at = size_t(u.memory_at);
    if (at >= m.size()) {
        u.at_eof = true;
        return IoStatus::error(kIoEof, "end of file");
    }
    const void* nl = std::memchr(m.data() + at, '\n', m.size() - at);
    const size_t end = nl ? size_t(static_cast<const char*>(nl) - m.data()) : m.size();
    size_t n = end - at;
    if (n > 0 && m[at + n - 1] == '\r') --n;
    line.assign(m.data() + at, n);
    u.memory_at = off_t(nl ? end + 1 : end);
    return {};
}

} // namespace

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

int skip_lines(int unit, int n) {
    {
        Lock lock(g_mutex);
        Unit* u = find_unit_as_is(unit);
        // From memory, the lines are passed without a copy each.
        if (u && u->kind == Unit::Kind::Text && u->memory_at >= 0) {
            int k = 0;
            for (; k < n && !u->at_eof; ++k) {
                const std::string& m = u->memory->bytes;
                const size_t at = size_t(u->memory_at);
                if (at >= m.size()) {
                    u->at_eof = true;
                    break;
                }
                const void* nl = std::memchr(m.data() + at, '\n', m.size() - at);
                u->memory_at =
                    nl ? off_t(static_cast<const char*>(nl) - m.data()) + 1 : off_t(m.size());
            }
            return k;
        }
    }
    std::string line;
    int k = 0;
    while (k < n && read_line(unit, line).ok()) ++k;
    return k;
}

// Waiting for a line from standard input or a sink happens outside the table's lock, so that
// other threads can write to their units meanwhile.
IoStatus read_line(int unit, std::string& line) {
    line.clear();
    std::unique_lock<UnitMutex> lock(g_mutex);
    Unit* u = find_unit_as_is(unit);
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
    if (u->memory_at >= 0) return memory_line(*u, line);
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

} // namespace korvid::fio
