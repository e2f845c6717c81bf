// The unit table: files and sinks opened, bound, flushed and closed by unit number, the
// written-behind buffering and the reporting of failed writes. Transfers on a unit are in
// unit_transfers.cpp.
#include "platform/fio/units.hpp"

#include "platform/fio/unit_table.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/whole_file.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

namespace fs = std::filesystem;
using namespace detail;

namespace detail {

UnitMutex g_mutex;
thread_local int UnitMutex::depth_ = 0;

namespace {
std::unordered_map<int, std::unique_ptr<Unit>>& table() {
    static std::unordered_map<int, std::unique_ptr<Unit>> t;
    return t;
}
// The units the programs use (the console and 0..255) by number, beside the table: a command
// file's runner looks its unit up on every line.
constexpr int kNear = 256;
std::array<Unit*, kNear + 1> g_near{};
bool near(int unit) { return unit >= -1 && unit < kNear; }

void put_unit(int unit, std::unique_ptr<Unit> u) {
    if (near(unit)) g_near[size_t(unit + 1)] = u.get();
    table()[unit] = std::move(u);
}
} // namespace

Unit* find_unit_as_is(int unit) {
    if (near(unit)) return g_near[size_t(unit + 1)];
    auto it = table().find(unit);
    return it == table().end() ? nullptr : it->second.get();
}

void stream_from_memory(Unit& u) {
    if (u.memory_at < 0) return;
    fseeko(u.f, u.memory_at, SEEK_SET);
    u.memory_at = -1;
}

Unit* find_unit(int unit) {
    Unit* u = find_unit_as_is(unit);
    if (u) stream_from_memory(*u);
    return u;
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

} // namespace detail

namespace {

// The failure of a write on a unit: a file written whole can no longer be put in place; any
// other file is reported once, as soon as the lock is released (see report_failures).
thread_local std::vector<std::string> g_failures;
WriteFailureHook g_failure_hook = nullptr;
std::atomic<int> g_failures_reported{0};

// The unit numbers whose text files are written behind (set_write_behind).
std::bitset<256> g_behind;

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

} // namespace

// The size of a stream's buffer (0 while the stream has none yet).
size_t detail::buffer_size(Unit& u) {
    if (u.buffer_size == 0) u.buffer_size = __fbufsize(u.f);
    return u.buffer_size;
}

namespace {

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

} // namespace

IoStatus detail::write_failed(Unit& u, const std::string& what) {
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

namespace {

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

} // namespace

// Reports the failures of a call once its lock is released (a report may write to a unit).
IoStatus detail::reported(IoStatus st) {
    if (!g_failures.empty()) report_failures();
    return st;
}

namespace {

std::string canonical_of(const std::string& path) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : c.string();
}

} // namespace

// Hands the start of a line that a written-behind file holds back to the stream, where the
// unit's next transfer expects it.
void detail::spill_open_line(Unit& u) {
    if (u.open_line.empty()) return;
    std::fwrite(u.open_line.data(), 1, u.open_line.size(), u.f);
    u.open_line.clear();
}

// Ends a line that an earlier write left open (before repositioning or closing).
void detail::end_open_record(Unit& u) {
    if (u.open_record) {
        spill_open_line(u);
        std::fputc('\n', u.f);
        u.open_record = false;
    }
}

// Writes buffered output; a failure counts as a failed write.
void detail::flush_checked(Unit& u) {
    u.buffered_from = -1;
    if (std::fflush(u.f) != 0) {
        (void)write_failed(u, "cannot write " + u.path);
        std::clearerr(u.f);
    }
}

// Makes room in a written-behind file's buffer for a line of n bytes: what the buffer holds
// (whole lines) goes to the file first when the line would not fit after it, or would take it
// into the next page of the file.
void detail::room_for_line(Unit& u, size_t n) {
    if (!u.writing) return; // the stream is settled, and flushed, before the line is written
    const size_t pending = __fpending(u.f);
    if (pending == 0) return;
    if (u.buffered_from < 0) u.buffered_from = ftello(u.f) - off_t(pending);
    const off_t from = u.buffered_from, end = from + off_t(pending + n);
    if (pending + n > buffer_size(u) || from / kPage != (end - 1) / kPage) flush_checked(u);
}

// Switches a stream between reading and writing, as C streams require.
void detail::settle(Unit& u, bool write) {
    if (u.writing == write && !u.shared) return;
    spill_open_line(u);
    flush_checked(u);
    fseeko(u.f, ftello(u.f), SEEK_SET);
    u.writing = write;
}

namespace {

IoStatus close_locked(int unit, bool delete_file) {
    auto it = table().find(unit);
    if (it == table().end()) return {};
    std::unique_ptr<Unit> u = std::move(it->second);
    table().erase(it);
    if (near(unit)) g_near[size_t(unit + 1)] = nullptr;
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
        (void)::fcntl(::fileno(u->f), F_SETFD, FD_CLOEXEC);
        put_unit(unit, std::move(u));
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
        const WholeFile::Reach reach =
            is_handed_over(path) ? WholeFile::Reach::HandedOver : WholeFile::Reach::Disk;
        if (IoStatus st = u->whole->open(path, status == Status::Extend, reach); !st.ok())
            return st;
        u->f = u->whole->stream();
    } else if (create) {
        // ('e': a unit's file is no file of the programs kvd starts, which could write into its
        // journal or its listing)
        u->f = std::fopen(path.c_str(), status == Status::New ? "w+bxe" : "w+be");
    } else {
        u->f = std::fopen(path.c_str(), u->read_only ? "rbe" : "r+be");
        if (!u->f && !u->read_only && (errno == EACCES || errno == EROFS)) {
            u->f =
                std::fopen(path.c_str(), "rbe"); // like Fortran: read-only when writing is refused
            u->read_only = true;
        }
    }
    if (!u->f) return os_error("cannot open " + given);
    u->behind = written_behind(unit) && kind == Unit::Kind::Text && !u->whole;
    buffer_behind(*u);
    if (status == Status::Append) fseeko(u->f, 0, SEEK_END);
    put_unit(unit, std::move(u));
    return {};
}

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
    put_unit(unit, std::move(u));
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

bool mark_whole(int unit) {
    Lock lock(g_mutex);
    Unit* u = find_unit(unit);
    if (!u || !u->whole || !u->f || u->write_failed) return false;
    spill_open_line(*u);
    flush_checked(*u);
    return !u->write_failed && u->whole->mark_whole();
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
