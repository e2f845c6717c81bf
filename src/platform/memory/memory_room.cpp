/*
 * Works out how much more memory the process can get, as the least of several bounds, and puts
 * that figure into words for refusals. Two paths do this side by side: memory_room collects the
 * bounds with streams and strings, while say_no_room does it with stack buffers and plain system
 * calls, for when nothing can be allocated. In both, -1 stands for "no such bound" until a first
 * one is found. Both message makers first unmap a small reserve that set_aside_room mapped earlier
 * and that an atomic pointer holds. fit_to_limits stands apart: it lowers what later threads
 * claim.
 */
#include "platform/memory/memory_room.hpp"

#include <algorithm>
#include <atomic>
#include <sys/mman.h>
#include <cstring>
#include <fcntl.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace korvid::memory {

namespace {

constexpr double kMB = 1048576.0;
constexpr size_t kThreadStack = size_t(2) << 20;

// A "Key:  N kB" line of a /proc file, in bytes; -1 when it is not there.
double proc_kb(const char* file, std::string_view key) {
    // A file that cannot be opened fails at the first getline and so also ends in -1. The key is
    // matched as a plain prefix of the line, so it has to include the colon.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) {
            // The extraction skips the blanks and stops before the unit: "   2048 kB" gives 2048
            // and returns 2,097,152 bytes.
            double kb = -1;
            std::istringstream(line.substr(key.size())) >> kb;
            return kb < 0 ? -1 : kb * 1024.0;
        }
    return -1;
}

// One number from a control-group file; -1 when it is not there or says "max".
double group_value(const std::string& file) {
    std::ifstream in(file);
    std::string v;
    if (!(in >> v) || v == "max") return -1;
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // The whole word must be a number, so trailing characters make it unreadable. A negative one
    // is refused too, which keeps -1 free to mean "no value".
    return end && *end == '\0' && d >= 0 ? d : -1;
}

struct Limit {
    double left = -1; // bytes the limit still leaves; -1: no such limit
    std::string bound;
};

// Keeps the smaller bound. A negative figure is skipped as a missing limit, while 0 is a real one:
// nothing left. On a tie the earlier bound stays, so the order of the calls decides which one is
// named.
void take(Limit& least, double left, std::string bound) {
    if (left < 0) return;
    if (least.left < 0 || left < least.left) least = {left, std::move(bound)};
}

// The fields of a mountinfo line: the root within the file system and the mount point (fields
// 4 and 5), then, after the " - ", the type and the super options.
struct Mount {
    std::string root, point, type, options;
};

std::vector<Mount> group_mounts(const std::string& prefix) {
    std::vector<Mount> mounts;
    std::ifstream in(prefix + "/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string id, parent, dev;
        Mount m;
        if (!(s >> id >> parent >> dev >> m.root >> m.point)) continue;
        std::string w;
        // The number of optional fields before the lone "-" varies, so words are skipped until it
        // comes. A line without it runs out here, the next read fails and the line is dropped.
        while (s >> w && w != "-") {
        }
        std::string source;
        if (!(s >> m.type >> source >> m.options)) continue;
        if (m.type == "cgroup2" || m.type == "cgroup") mounts.push_back(std::move(m));
    }
    return mounts;
}

// Compares whole names between commas, so a longer name that merely contains the one sought does
// not count. Serves both the controller list of a group line and the options of a mount.
bool has_option(const std::string& options, std::string_view name) {
    std::istringstream s(options);
    std::string o;
    while (std::getline(s, o, ','))
        if (o == name) return true;
    return false;
}

// The limit of each group from the process's own up to the mount's root: memory.max against
// memory.current (cgroup v2), memory.limit_in_bytes against memory.usage_in_bytes (v1).
void group_limits(const std::string& prefix, Limit& least) {
    const std::vector<Mount> mounts = group_mounts(prefix);
    std::ifstream in(prefix + "/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        // A line reads "5:cpu,memory:/a/b". Only the first two colons divide it, so a path may
        // hold colons itself. With no colon at all, a + 1 wraps to 0 and the second search fails
        // as well, which the next test catches.
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        // In cgroup v2 the controller list is empty ("0::/path"); in v1 it must name memory to
        // matter here.
        const bool v2 = controllers.empty();
        if (!v2 && !has_option(controllers, "memory")) continue;
        for (const Mount& m : mounts) {
            if (v2 ? m.type != "cgroup2" : (m.type != "cgroup" || !has_option(m.options, "memory")))
                continue;
            // A mount of a group below the root shows the groups under its own root only.
            std::string rel = path;
            // With the root "/a", the path "/a/b/c" becomes "/b/c". A path equal to the root
            // becomes empty, which stands for the mount point itself.
            if (m.root != "/" && rel.compare(0, m.root.size(), m.root) == 0)
                rel = rel.substr(m.root.size());
            const char* limit_file = v2 ? "/memory.max" : "/memory.limit_in_bytes";
            const char* use_file = v2 ? "/memory.current" : "/memory.usage_in_bytes";
            // Climbs from "/x/y" to "/x" to "/", offering each group's remainder to take, because
            // an ancestor's limit binds the process as well. The mount's root is read before the
            // loop ends.
            for (;;) {
                const std::string dir = prefix + m.point + (rel == "/" ? "" : rel);
                const double limit = group_value(dir + limit_file);
                // v1 writes "no limit" as the largest page-aligned number.
                if (limit >= 0 && limit < 4.0e18) {
                    // A use that cannot be read counts as 0, so the whole limit is then taken as
                    // left.
                    const double used = std::max(0.0, group_value(dir + use_file));
                    // Held at 0 when the use exceeds the limit: take would otherwise drop the
                    // negative figure as no limit at all.
                    take(least, std::max(0.0, limit - used),
                         "the control group's limit of " + megabytes(limit) + " (" +
                             std::string(v2 ? "memory.max" : "memory.limit_in_bytes") + ", " +
                             megabytes(used) + " in use)");
                }
                if (rel.empty() || rel == "/") break;
                const size_t up = rel.find_last_of('/');
                rel = up == 0 || up == std::string::npos ? "/" : rel.substr(0, up);
            }
            // Only the first mount that fits the line is walked.
            break;
        }
    }
}

// ---- without taking memory: a line in a buffer of its own ----

struct Line {
    // Text beyond the buffer is dropped silently, and n never passes 639. No NUL is added, so the
    // text must be written by its length.
    char text[640];
    size_t n = 0;
    void add(const char* s) {
        while (s && *s && n + 1 < sizeof text) text[n++] = *s++;
    }
    // A whole number; every three digits grouped by a comma when `grouped`.
    void add_number(unsigned long long v, bool grouped = false) {
        // Digits come out lowest first and are copied backwards below. A 64-bit number has at most
        // 20 of them.
        char digits[24];
        int k = 0;
        do {
            digits[k++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        for (int i = k; i > 0 && n + 1 < sizeof text; --i) {
            text[n++] = digits[i - 1];
            // i - 1 digits are still to come, and a comma goes in where that is a multiple of
            // three: 1234567 gets one with 6 left and one with 3 left, "1,234,567".
            if (grouped && i > 1 && (i - 1) % 3 == 0 && n + 1 < sizeof text) text[n++] = ',';
        }
    }
    // Whole megabytes (2^20), as megabytes() writes them.
    void add_mb(double bytes) {
        unsigned long long mb = bytes > 0 ? (unsigned long long)(bytes / kMB + 0.5) : 0;
        // 300,000 bytes are about 0.29 MB and round to 0; they are shown as 1 MB, so that a little
        // is not read as nothing.
        if (bytes > 0 && mb == 0) mb = 1;
        add_number(mb, true);
        add(" MB");
    }
};

// Reads a small file into buf (NUL-ended); its length, 0 when it cannot be read.
size_t read_small(const char* path, char* buf, size_t room) {
    // When the open fails, buf is left untouched and not even ended, so callers must test the
    // result before they use the text.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    size_t n = 0;
    for (;;) {
        // One byte is kept back for the NUL. A longer file is cut at room - 1 bytes.
        const ssize_t got = ::read(fd, buf + n, room - 1 - n);
        if (got <= 0) break;
        n += size_t(got);
        if (n + 1 >= room) break;
    }
    ::close(fd);
    buf[n] = '\0';
    return n;
}

// The number after "key" in text ("VmSize:   1234 kB"), in kB; -1 when not there.
double kb_after(const char* text, const char* key) {
    // Finds the first occurrence anywhere in the text, not just at the start of a line.
    const char* at = std::strstr(text, key);
    if (!at) return -1;
    at += std::strlen(key);
    while (*at == ' ' || *at == '\t') ++at;
    if (*at < '0' || *at > '9') return -1;
    double v = 0;
    while (*at >= '0' && *at <= '9') v = v * 10 + (*at++ - '0');
    return v;
}

// The whole number a text begins with (0 when none).
double leading_number(const char* text) {
    // Stops at the newline that ends a control-group file. "max" would give 0, a limit of nothing,
    // so say_no_room checks for a leading digit before it reads a limit this way.
    double v = 0;
    while (*text >= '0' && *text <= '9') v = v * 10 + (*text++ - '0');
    return v;
}

// The allocation-free counterpart of Limit: a code and two figures are kept in place of the text,
// and the words are chosen only when the line is built.
struct Least {
    double left = -1;
    int which = 0; // 1 free, 2 virtual memory, 3 data, 4 control group
    double limit = 0, used = 0;
};

void least_of(Least& l, double left, int which, double limit, double used) {
    if (left < 0) return;
    if (l.left < 0 || left < l.left) l = {left, which, limit, used};
}

} // namespace

void say_no_room(const char* program, const char* what, double need_bytes) {
    give_back_room();
    // One buffer serves three files in turn, so the figures of each must be taken before the next
    // is read.
    char buf[4096];
    Least least;
    if (read_small("/proc/meminfo", buf, sizeof buf) > 0) {
        const double avail = kb_after(buf, "MemAvailable:");
        if (avail >= 0) least_of(least, avail * 1024.0, 1, 0, 0);
    }
    // Read once for both limits below. Without it, or without the key, the use counts as 0 and the
    // whole limit as left.
    const bool have_status = read_small("/proc/self/status", buf, sizeof buf) > 0;
    rlimit r{};
    if (::getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
        const double used = have_status ? std::max(0.0, kb_after(buf, "VmSize:")) * 1024.0 : 0;
        least_of(least, std::max(0.0, double(r.rlim_cur) - used), 2, double(r.rlim_cur), used);
    }
    if (::getrlimit(RLIMIT_DATA, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
        const double used = have_status ? std::max(0.0, kb_after(buf, "VmData:")) * 1024.0 : 0;
        least_of(least, std::max(0.0, double(r.rlim_cur) - used), 3, double(r.rlim_cur), used);
    }
    // The process's own group (cgroup v2: the line "0::/path").
    if (read_small("/proc/self/cgroup", buf, sizeof buf) > 0) {
        const char* at = std::strstr(buf, "0::");
        if (at) {
            char path[1024] = "/sys/fs/cgroup";
            size_t n = std::strlen(path);
            // Keeps 16 bytes free for the longest name appended below, "/memory.current" with its
            // NUL. A longer group path is cut.
            for (at += 3; *at && *at != '\n' && n + 16 < sizeof path; ++at) path[n++] = *at;
            path[n] = '\0';
            char value[64];
            // The 12 bytes include the NUL. The other name is later written over this one at the
            // same n, which stays at the end of the group's path.
            std::memcpy(path + n, "/memory.max", 12);
            // "max" does not begin with a digit and so sets no bound. Unlike group_limits, only
            // the process's own group is looked at, not those above it.
            if (read_small(path, value, sizeof value) > 0 && value[0] >= '0' && value[0] <= '9') {
                const double limit = leading_number(value);
                std::memcpy(path + n, "/memory.current", 16);
                const double used =
                    read_small(path, value, sizeof value) > 0 ? leading_number(value) : 0;
                least_of(least, std::max(0.0, limit - used), 4, limit, used);
            }
        }
    }
    Line line;
    line.add(" ERROR: ");
    line.add(program && *program ? program : "the program");
    line.add(" cannot have the memory it needs");
    if (what && *what) {
        line.add(" for ");
        line.add(what);
    }
    line.add(need_bytes > 0 ? ": about " : ": ");
    if (need_bytes > 0) {
        line.add_mb(need_bytes);
        line.add(" needed, ");
    }
    // If no bound could be read, left is still -1; this prints "0 MB" and the switch falls to
    // "free memory".
    line.add_mb(std::max(0.0, least.left));
    line.add(" to be had (");
    switch (least.which) {
    case 2:
    case 3:
        line.add(least.which == 2 ? "the process's limit of virtual memory, "
                                  : "the process's limit of data, ");
        line.add_mb(least.limit);
        line.add(least.which == 2 ? " (ulimit -v " : " (ulimit -d ");
        // ulimit counts in units of 1024 bytes, and the number is left ungrouped, in the form the
        // command takes.
        line.add_number((unsigned long long)(least.limit / 1024));
        line.add("), ");
        line.add_mb(least.used);
        line.add(" of it in use");
        break;
    case 4:
        line.add("the control group's limit of ");
        line.add_mb(least.limit);
        line.add(" (memory.max, ");
        line.add_mb(least.used);
        line.add(" in use)");
        break;
    default:
        line.add("free memory");
    }
    line.add(").\n");
    // A write may take only part of the line, so the rest is offered again; a failed one ends the
    // attempt.
    for (size_t done = 0; done < line.n;) {
        const ssize_t w = ::write(STDERR_FILENO, line.text + done, line.n - done);
        if (w <= 0) break;
        done += size_t(w);
    }
}

namespace detail {
// The control groups' least room under a root other than "/" (tests give a made tree).
double group_room(const std::string& prefix, std::string* bound) {
    // With no limit found the result is -1 and the bound is empty.
    Limit least;
    group_limits(prefix, least);
    if (bound) *bound = least.bound;
    return least.left;
}
} // namespace detail

Room memory_room() {
    Limit least;
    double avail = proc_kb("/proc/meminfo", "MemAvailable:");
    if (avail < 0) {
        // Where the kernel gives no MemAvailable, the free pages times the page size stand in. If
        // that fails too, the figure is 0, which take accepts as a real bound.
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        avail = pages > 0 && size > 0 ? double(pages) * double(size) : 0.0;
    }
    take(least, avail, "free memory (" + megabytes(avail) + " free now)");
    rlimit r{};
    if (getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
        const double size = std::max(0.0, proc_kb("/proc/self/status", "VmSize:"));
        // For example, "ulimit -v 2097152" is 2,048 MB; with 500 MB mapped, 1,548 MB are left. A
        // use above the limit leaves 0.
        take(least, std::max(0.0, double(r.rlim_cur) - size),
             "the process's limit of virtual memory, " + megabytes(double(r.rlim_cur)) +
                 " (ulimit -v " + std::to_string(r.rlim_cur / 1024) + "), " + megabytes(size) +
                 " of it in use");
    }
    if (getrlimit(RLIMIT_DATA, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
        const double data = std::max(0.0, proc_kb("/proc/self/status", "VmData:"));
        take(least, std::max(0.0, double(r.rlim_cur) - data),
             "the process's limit of data, " + megabytes(double(r.rlim_cur)) + " (ulimit -d " +
                 std::to_string(r.rlim_cur / 1024) + "), " + megabytes(data) + " of it in use");
    }
    group_limits("", least);
    return {std::max(0.0, least.left), least.bound};
}

void fit_to_limits() {
    rlimit as{}, data{};
    const bool limited = (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) ||
                         (getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY);
    if (!limited) return;
    (void)mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attr;
    // A failure here leaves the single heap set just before in force and the stacks as they were.
    if (pthread_getattr_default_np(&attr) != 0) return;
    size_t stack = 0;
    // The default is only ever lowered: one already at or below 2 MB is kept. It applies to
    // threads started afterwards without a stack size of their own.
    if (pthread_attr_getstacksize(&attr, &stack) == 0 && stack > kThreadStack)
        (void)pthread_attr_setstacksize(&attr, kThreadStack);
    (void)pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
}

std::string megabytes(double bytes) {
    const double mb = bytes / kMB;
    // Rounds to the nearest, halves upwards: 1.5 MB gives 2. Any positive amount gives at least 1,
    // and zero or less gives 0.
    const long long whole = bytes > 0 ? std::max(1LL, (long long)std::llround(mb)) : 0;
    std::string digits = std::to_string(whole), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits from it to the end are a multiple of three:
        // in "12345" that is the third, giving "12,345".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out + " MB";
}

std::string need_against_room(double need_bytes, const Room& room) {
    return "about " + megabytes(need_bytes) + " needed, " + megabytes(room.bytes) +
           " to be had (" + room.bound + ")";
}

namespace {
// Used for both the mapping and the unmapping, which must agree on the length.
constexpr size_t kSetAside = size_t(2) << 20;
std::atomic<void*> g_set_aside{nullptr};
} // namespace

void set_aside_room() {
    // A second call keeps the reserve already held. After give_back_room a new one can be mapped.
    if (g_set_aside.load()) return;
    // Mapped, not touched: it takes room under a limit of address space or of data, and no
    // memory of the machine.
    void* p = ::mmap(nullptr, kSetAside, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A refused mapping is not reported; the program simply runs without the reserve.
    if (p != MAP_FAILED) g_set_aside = p;
}

void give_back_room() {
    // Taking the pointer and clearing it are one atomic step, so repeated or simultaneous calls
    // unmap the reserve once. Repeats do happen: on_terminate gives it back, and the message
    // makers it then calls do so again.
    if (void* p = g_set_aside.exchange(nullptr)) (void)::munmap(p, kSetAside);
}

std::string out_of_memory_line(std::string_view program, double asked_bytes) {
    // Must come before memory_room, whose streams and strings allocate. The room then reported
    // already includes what was given back. An allocation can still fail here and throw;
    // on_terminate catches that and turns to say_no_room.
    give_back_room();
    const Room room = memory_room();
    std::string line = " ERROR: " + std::string(program) + " cannot have the memory it needs";
    if (asked_bytes > 0)
        line += ": " + need_against_room(asked_bytes, room);
    else
        line += "; " + megabytes(room.bytes) + " to be had (" + room.bound + ")";
    return line + ".";
}

} // namespace korvid::memory
