// Copies of a user's command file kept before a road replaces it.
#include "cmdline/kept_copies.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace korvid::cmdline {

namespace fs = std::filesystem;

namespace {

// Generations looked at before a copy is refused: a folder holding this many copies of one
// file, each with work of its own, is one to clear by hand.
constexpr int32_t kGenerations = 99;

// Lines are appended to `out`, and one trailing '\r' is dropped from each, so a file with CRLF
// ends compares equal to the same file with LF ends. False means that the file did not open or
// that reading broke off; in the second case `out` keeps the lines read before that.
bool read_lines(const std::string& path, std::vector<std::string>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
    }
    return !in.bad();
}

// Only blanks are cut, at both ends; a tab counts as text. A text of blanks alone gives an empty
// string.
std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// For a file "a.ses", n = 1 gives "a.ses.BAK" and n = 2 gives "a.ses.BAK2".
std::string generation(const std::string& path, int32_t n) {
    return path + ".BAK" + (n == 1 ? std::string() : std::to_string(n));
}

// A path that stat cannot find counts as writable, since no mode forbids it.
bool writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    // The mode decides for root too: a read-only copy keeps what it holds.
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string bare(const std::string& path) { return fs::path(path).filename().string(); }

// The file copied to generation g: written beside and put in place whole, so that a failed copy
// leaves the old one.
KeptCopy copied(const std::string& path, const std::string& g) {
    std::error_code ec;
    const std::string part = g + ".part";
    // A ".part" left by an earlier failed copy is overwritten. It stands in the same folder as
    // `g`, so the rename stays within one file system and replaces `g` in a single step.
    fs::copy_file(path, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, g, ec);
    if (!ec) return {true, bare(g), {}};
    fs::remove(part, ec);
    return {false, {}, "the copy " + bare(g) + " cannot be written"};
}

} // namespace

std::vector<std::string> work_of(std::span<const std::string> lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        std::string t = trimmed(l);
        // The "C*" is looked for after trimming, so an indented comment line is dropped too, while
        // a line holding just "C" counts as work.
        if (t.empty() || (t.size() >= 2 && (t[0] == 'C' || t[0] == 'c') && t[1] == '*')) continue;
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<std::string> work_of_file(const std::string& path, bool* read) {
    std::vector<std::string> lines;
    const bool ok = read_lines(path, lines);
    if (read) *read = ok;
    return work_of(lines);
}

// Order counts: {A, B, C} holds the work of {A, B}, but {A, C, B} does not. Empty work is held by
// anything. The size test must come first, because std::equal reads as many elements of `later` as
// `earlier` has.
bool holds_work_of(std::span<const std::string> later, std::span<const std::string> earlier) {
    return earlier.size() <= later.size() && std::equal(earlier.begin(), earlier.end(), later.begin());
}

// Equal names match even when no such file exists; two different names match only when both exist
// and lead to the same file.
bool same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

namespace {

// Every line that is not blank.
std::vector<std::string> lines_of(std::span<const std::string> lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (std::string t = trimmed(l); !t.empty()) out.push_back(std::move(t));
    return out;
}

using WorkOf = std::vector<std::string> (*)(std::span<const std::string>);

std::vector<std::string> file_work(const std::string& path, WorkOf of, bool* read) {
    std::vector<std::string> lines;
    const bool ok = read_lines(path, lines);
    if (read) *read = ok;
    return of(lines);
}

KeptCopy keep(const std::string& path, std::span<const std::string> replacing,
              std::span<const std::string> in_use, bool always, WorkOf of);

} // namespace

KeptCopy keep_copy(const std::string& path, std::span<const std::string> replacing,
                   std::span<const std::string> in_use, bool always) {
    return keep(path, replacing, in_use, always, work_of);
}

// With lines_of, comment lines count as work, so a replacement that lacks just a comment still
// causes a copy.
KeptCopy keep_lines(const std::string& path, std::span<const std::string> replacing) {
    return keep(path, replacing, {}, false, lines_of);
}

KeptCopy keep_bytes(const std::string& path, std::span<const std::string> in_use) {
    const auto bytes = [](const std::string& p, std::string& out) {
        std::ifstream in(p, std::ios::binary);
        if (!in) return false;
        out.assign(std::istreambuf_iterator<char>(in), {});
        return !in.bad();
    };
    KeptCopy out;
    std::string held;
    std::error_code ec;
    if (!fs::exists(path, ec)) return out;
    if (!bytes(path, held)) {
        out.error = bare(path) + " cannot be read: " + std::strerror(errno);
        return out;
    }
    for (int32_t n = 1; n <= kGenerations; ++n) {
        const std::string g = generation(path, n);
        if (fs::exists(g, ec)) {
            std::string other;
            // A copy that cannot be read is passed over like one with other bytes.
            if (bytes(g, other) && other == held) return {true, bare(g), {}};
            continue;
        }
        // No file `g` exists here, so a match comes from an equal name: a name in use is left free
        // even before its file is there.
        if (std::any_of(in_use.begin(), in_use.end(),
                        [&](const std::string& u) { return same_file(g, u); }))
            continue;
        return copied(path, g);
    }
    out.error = bare(path) + " has " + std::to_string(kGenerations) + " copies already";
    return out;
}

namespace {

// `of` decides what counts as work, for the file, its replacement and the older copies alike. The
// generations are tried from 1 upwards and the first one that may be written is taken.
KeptCopy keep(const std::string& path, std::span<const std::string> replacing,
              std::span<const std::string> in_use, bool always, WorkOf of) {
    KeptCopy out;
    bool read = false;
    const std::vector<std::string> work = file_work(path, of, &read);
    if (!read) {
        std::error_code ec;
        if (!fs::exists(path, ec)) return out; // nothing to keep
        out.error = bare(path) + " cannot be read: " + std::strerror(errno);
        return out;
    }
    // A file without work ends here too, as any replacement holds empty work; `always` skips this
    // test.
    if (!always && holds_work_of(of(replacing), work)) return out;
    const auto used = [&](const std::string& g) {
        return std::any_of(in_use.begin(), in_use.end(),
                           [&](const std::string& u) { return same_file(g, u); });
    };
    std::error_code ec;
    for (int32_t n = 1; n <= kGenerations; ++n) {
        const std::string g = generation(path, n);
        if (fs::exists(g, ec)) {
            if (used(g) || !writable(g)) continue;
            bool got = false;
            const std::vector<std::string> held = file_work(g, of, &got);
            // The copy already holds this work: nothing to write.
            if (got && held == work && !always) return {true, bare(g), {}};
            // A copy with work the file lacks is another session's: it stays.
            if (!got || !holds_work_of(work, held)) continue;
        }
        // Reached for a free name or for a copy whose work begins the file's. With file work {A,
        // B}, a .BAK holding {A, C} is passed over and a .BAK2 holding {A} is overwritten. With
        // `always`, a copy of equal work is written again.
        return copied(path, g);
    }
    out.error = bare(path) + " has " + std::to_string(kGenerations) +
                " copies that each hold work of their own";
    return out;
}

} // namespace

} // namespace korvid::cmdline
