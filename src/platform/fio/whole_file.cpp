// Whole-file writes through a temporary file beside the target, renamed over it when complete.
#include "platform/fio/whole_file.hpp"

#include "platform/fio/file_lookup.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace korvid::fio {

namespace {

namespace fs = std::filesystem;

IoStatus failure(const std::string& path, int error_number) {
    return IoStatus::error(kIoFailed, "cannot write " + path + ": " + std::strerror(error_number));
}

std::string folder_of(const std::string& path) {
    const std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

// A hidden name in the file's folder that no other writer of this process uses at once.
std::string temporary_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return folder_of(path) + "/." + fs::path(path).filename().string() + "." +
           std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
}

// The permission bits a new file gets from the process's file-creation mask.
mode_t new_file_mode() {
    mode_t mask = 022;
    if (std::FILE* s = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, s))
            if (std::strncmp(line, "Umask:", 6) == 0)
                mask = mode_t(std::strtol(line + 6, nullptr, 8));
        std::fclose(s);
    }
    return 0666 & ~mask;
}

bool copy_contents(int from, int to) {
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

// The files a folder's runs hand each other, whose names the programs fix (the model, the box
// file, the logs and reports of fixed names: "$KALVEN.BIN", "ZOBRIN.DAT"): any run in the folder
// makes them anew, whoever made them last.
bool is_exchange_file(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (!name.empty() && name[0] == '$') return true;
    for (std::string_view f : {"ZOBRIN.DAT", "ZOBRIN.OUT", "ZOBRIN2.DAT", "ZOBRIN2.OUT"})
        if (iequal_names(name, f)) return true;
    return false;
}

// Whether this process may rename a file over the one at path: it may write and search the
// folder, and a folder with the sticky bit (as /tmp) keeps another user's file to that user.
bool folder_lets_replace(const std::string& path, const struct stat& st) {
    const std::string folder = folder_of(path);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t me = ::geteuid();
    return (dir.st_mode & S_ISVTX) == 0 || me == 0 || st.st_uid == me || dir.st_uid == me;
}

// Renaming over a file needs only the folder's permission, whatever the file's own mode says.
// A file that may not be written is refused as the shell's `>` refuses it: one whose mode lets
// no one write it (root included, whom the kernel would let through), or that this process may
// not write. An exchange file another user's run left (its mode lets only that user write it)
// is this run's to make anew where the folder lets it: the runs of a shared folder take turns.
bool may_replace(const std::string& path, const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return false;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
    return is_exchange_file(path) && folder_lets_replace(path, st);
}

// A nameless file can be given a name only through /proc.
bool nameless_files_usable() {
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Puts the complete new content, named `from`, in the place of `to`. Renaming over a file makes
// the file system write out the new file's data before the rename returns (ext4 so guards a file
// replaced without being synchronised): a handed-over file swaps the two names instead, which is
// as atomic, and its old content goes with the temporary name.
int put_in_place(const std::string& from, const std::string& to, bool swap) {
#ifdef RENAME_EXCHANGE
    if (swap && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        (void)::unlink(from.c_str());
        return 0;
    }
#endif
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The files handed from one program to the next. Each such file is read by its reader at once
// from the system's cache and rewritten at every exchange; waiting for the disk would only slow
// the exchange, as the old content stays in place until the new is complete in any case.
constexpr std::string_view kHandedOver[] = {"$KALVEN.BIN"};

// The descriptors of the files being handed over now, which send_to_disk leaves alone.
std::mutex g_handed_mutex;
std::vector<int> g_handed_fds;

void set_handed(int fd, bool on) {
    std::lock_guard lock(g_handed_mutex);
    std::erase(g_handed_fds, fd);
    if (on) g_handed_fds.push_back(fd);
}

bool is_handed(int fd) {
    std::lock_guard lock(g_handed_mutex);
    return std::find(g_handed_fds.begin(), g_handed_fds.end(), fd) != g_handed_fds.end();
}

// The files marked whole, as a signal handler reads them: names made before, plain stores. A
// slot is armed only while its descriptor is the file's.
struct WholeSlot {
    std::atomic<bool> armed{false};
    std::atomic<off_t> whole{0};
    int fd = -1;
    char target[4096] = "";
    char temp[4096] = "";  // the file's own temporary name, or the name a nameless one gets
    char proc[40] = "";    // /proc/self/fd/N of a nameless file; empty for a named one
};
constexpr int kWholeSlots = 8;
WholeSlot g_whole_slots[kWholeSlots];
std::mutex g_slots_mutex;
static_assert(std::atomic<off_t>::is_always_lock_free);

void disarm(int& slot) {
    if (slot < 0) return;
    g_whole_slots[slot].armed = false;
    std::lock_guard lock(g_slots_mutex);
    g_whole_slots[slot].fd = -1;
    slot = -1;
}

bool copy_name(char* to, size_t room, const std::string& from) {
    if (from.size() + 1 > room) return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

} // namespace

int place_whole_at_once() {
    int placed = 0;
    for (WholeSlot& s : g_whole_slots) {
        if (!s.armed.load()) continue;
        s.armed = false;
        if (::ftruncate(s.fd, s.whole.load()) != 0) continue;
        if (s.proc[0] &&
            ::linkat(AT_FDCWD, s.proc, AT_FDCWD, s.temp, AT_SYMLINK_FOLLOW) != 0)
            continue;
        if (::rename(s.temp, s.target) == 0)
            ++placed;
        else if (s.proc[0])
            (void)::unlink(s.temp);
    }
    return placed;
}

bool is_handed_over(std::string_view path) {
    const std::string name = fs::path(path).filename().string();
    for (std::string_view h : kHandedOver)
        if (iequal_names(name, h)) return true;
    return false;
}

WholeFile::WholeFile(WholeFile&& other) noexcept { *this = std::move(other); }

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
    if (this != &other) {
        discard();
        f_ = other.f_;
        buffer_ = std::move(other.buffer_);
        path_ = std::move(other.path_);
        temp_ = std::move(other.temp_);
        failed_errno_ = other.failed_errno_;
        reach_ = other.reach_;
        unsent_ = other.unsent_;
        sent_ = other.sent_;
        whole_slot_ = other.whole_slot_;
        other.whole_slot_ = -1;
        other.f_ = nullptr;
        other.temp_.clear();
    }
    return *this;
}

WholeFile::~WholeFile() { discard(); }

IoStatus WholeFile::open(const std::string& path, bool keep_old, Reach reach) {
    discard();
    failed_errno_ = 0;
    reach_ = reach;
    unsent_ = 0;
    sent_ = 0;
    std::error_code ec;
    // A symbolic link keeps pointing where it did: its target gets the new content.
    path_ = fs::is_symlink(path, ec) ? fs::canonical(path, ec).string() : path;
    if (ec) path_ = path;
    struct stat old {};
    const bool exists = ::stat(path_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return IoStatus::error(kIoFailed, "cannot write " + path + ": not a regular file");
    if (exists && !may_replace(path_, old))
        return IoStatus::error(kIoFailed, "cannot write " + path + ": " + std::strerror(EACCES) +
                                              ((old.st_mode & 0222) == 0
                                                   ? " (the file is read-only)"
                                                   : " (this user may not write the file)"));

    int fd = -1;
    if (nameless_files_usable())
        fd = ::open(folder_of(path_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) { // the file system has no nameless files: a hidden named one serves
        temp_ = temporary_name(path_);
        fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int e = errno;
            temp_.clear();
            return failure(path, e);
        }
        (void)::fchmod(fd, new_file_mode());
    }
    if (exists) (void)::fchmod(fd, old.st_mode & 07777);
    if (exists && keep_old) {
        const int from = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        const bool copied = from >= 0 && copy_contents(from, fd);
        const int e = errno;
        if (from >= 0) ::close(from);
        if (!copied) {
            ::close(fd);
            if (!temp_.empty()) ::unlink(temp_.c_str());
            temp_.clear();
            return failure(path, e);
        }
    }
    f_ = ::fdopen(fd, "w+b");
    if (!f_) {
        const int e = errno;
        ::close(fd);
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
        return failure(path, e);
    }
    // Large blocks: a result history is megabytes of short lines. The C library takes the size
    // only with a buffer of ours.
    constexpr size_t kBuffer = size_t(1) << 18;
    buffer_.reset(new char[kBuffer]);
    (void)std::setvbuf(f_, buffer_.get(), _IOFBF, kBuffer);
    if (keep_old) std::fseek(f_, 0, SEEK_END);
    if (reach_ == Reach::HandedOver) set_handed(fd, true);
    return {};
}

void send_to_disk(std::FILE* f, off_t& from) {
    const int fd = fileno(f);
    if (fd >= 0 && is_handed(fd)) return;
    if (std::fflush(f) != 0) return; // the stream keeps the error for its writer
    const off_t to = fd < 0 ? -1 : ::lseek(fd, 0, SEEK_CUR);
    if (to <= from) return;
    (void)::sync_file_range(fd, from, to - from, SYNC_FILE_RANGE_WRITE);
    from = to;
}

void WholeFile::send_written() {
    unsent_ = 0;
    if (f_) send_to_disk(f_, sent_);
}

void WholeFile::mark_failed(int error_number) {
    if (failed_errno_ == 0) failed_errno_ = error_number ? error_number : EIO;
}

IoStatus WholeFile::commit() {
    disarm(whole_slot_);
    if (!f_) return IoStatus::error(kIoNotOpen, "nothing to write for " + path_);
    int e = failed_errno_;
    if (e == 0 && std::ferror(f_)) e = errno ? errno : EIO;
    if (e == 0 && std::fflush(f_) != 0) e = errno;
    const int fd = fileno(f_);
    const bool to_disk = reach_ == Reach::Disk;
    if (to_disk) {
        if (e == 0 && ::fsync(fd) != 0) e = errno;
    } else {
        set_handed(fd, false);
    }
    std::string named = temp_;
    if (e == 0 && named.empty()) { // give the nameless file a name beside its target
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            named = temporary_name(path_);
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            e = errno;
            named.clear();
            if (e != EEXIST) break;
        }
        if (!named.empty()) e = 0;
    }
    if (std::fclose(f_) != 0 && e == 0) e = errno;
    f_ = nullptr;
    if (e == 0) e = put_in_place(named, path_, !to_disk);
    if (e != 0) {
        if (!named.empty()) ::unlink(named.c_str());
        temp_.clear();
        return failure(path_, e);
    }
    temp_.clear();
    if (!to_disk) return {};
    // The new name itself reaches the disk with the folder.
    const int dir = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

bool WholeFile::mark_whole() {
    if (!f_ || failed_errno_ != 0 || std::ferror(f_) || std::fflush(f_) != 0) {
        disarm(whole_slot_);
        return false;
    }
    const int fd = fileno(f_);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const off_t at = st.st_size;
    if (whole_slot_ < 0) {
        std::lock_guard lock(g_slots_mutex);
        for (int k = 0; k < kWholeSlots && whole_slot_ < 0; ++k) {
            WholeSlot& s = g_whole_slots[k];
            if (s.fd >= 0) continue;
            const std::string proc = temp_.empty() ? "/proc/self/fd/" + std::to_string(fd) : "";
            if (!copy_name(s.target, sizeof s.target, path_) ||
                !copy_name(s.temp, sizeof s.temp, temp_.empty() ? temporary_name(path_) : temp_) ||
                !copy_name(s.proc, sizeof s.proc, proc))
                return false;
            s.fd = fd;
            whole_slot_ = k;
        }
        if (whole_slot_ < 0) return false;
    }
    g_whole_slots[whole_slot_].whole = at;
    g_whole_slots[whole_slot_].armed = true;
    return true;
}

void WholeFile::discard() {
    disarm(whole_slot_);
    if (f_ && reach_ == Reach::HandedOver) set_handed(fileno(f_), false);
    if (f_) std::fclose(f_);
    f_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

KeptFiles::~KeptFiles() { release(); }

IoStatus KeptFiles::keep(std::string_view name) {
    Entry e{std::string(name), {}, {}};
    if (std::optional<std::string> found = find_in_current(name)) {
        e.path = *found;
        e.second = folder_of(e.path) + "/." + fs::path(e.path).filename().string() + ".kept";
        (void)::unlink(e.second.c_str()); // left by a program that did not end
        if (::link(e.path.c_str(), e.second.c_str()) != 0) {
            // A file system without hard links: a copy with the file's mode serves.
            struct stat st {};
            const int from = ::open(e.path.c_str(), O_RDONLY | O_CLOEXEC);
            const int to = from >= 0 && ::fstat(from, &st) == 0
                               ? ::open(e.second.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                        st.st_mode & 07777)
                               : -1;
            const bool copied = to >= 0 && copy_contents(from, to);
            const int err = errno;
            if (from >= 0) ::close(from);
            if (to >= 0 && ::close(to) != 0 && copied) {
                (void)::unlink(e.second.c_str());
                return failure(e.second, errno);
            }
            if (!copied) {
                if (to >= 0) (void)::unlink(e.second.c_str());
                return IoStatus::error(kIoFailed, "cannot keep " + e.path + ": " +
                                                      std::strerror(err ? err : EIO));
            }
        }
    }
    entries_.push_back(std::move(e));
    return {};
}

IoStatus KeptFiles::put_back() {
    IoStatus result;
    for (const Entry& e : entries_) {
        int err = 0;
        if (!e.second.empty()) {
            if (::rename(e.second.c_str(), e.path.c_str()) != 0) err = errno;
        } else if (std::optional<std::string> made = find_in_current(e.name)) {
            if (::unlink(made->c_str()) != 0 && errno != ENOENT) err = errno;
        }
        if (err != 0 && result.ok())
            result =
                IoStatus::error(kIoFailed, "cannot put back " + e.name + ": " + std::strerror(err));
    }
    for (const Entry& e : entries_)
        if (!e.second.empty()) (void)::unlink(e.second.c_str());
    entries_.clear();
    return result;
}

void KeptFiles::release() {
    for (const Entry& e : entries_)
        if (!e.second.empty()) (void)::unlink(e.second.c_str());
    entries_.clear();
}

} // namespace korvid::fio
