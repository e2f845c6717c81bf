// Text helpers of the help-authoring program.
#include "help-authoring/project/help_text.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace korvid::quendel {

// Gives the program its byte-string helpers, path handling, conversion between code page 1252 and
// UTF-8, and whole-file reading and writing. Case folding touches A to Z only, so it keeps lengths
// and offsets and does not depend on the locale; the searches and name comparisons build on that.
// Texts inside the program hold one byte per character. Writing goes through a temporary file that
// is filled first and then renamed over the target, so a failed write leaves the old file as it
// was.
std::string lowerAZ(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

std::string upperAZ(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

bool equalsNoCase(const std::string& a, const std::string& b) { return lowerAZ(a) == lowerAZ(b); }

// The hit is an offset into s itself, because folding changes no length.
size_t findNoCase(const std::string& s, const std::string& what, size_t from) {
    if (from > s.size()) return std::string::npos;
    return lowerAZ(s).find(lowerAZ(what), from);
}

// Strips control characters as well as blanks. The unsigned casts matter: where char is signed,
// bytes from 0x80 up would be negative and count as blanks.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (unsigned char)s[b] <= ' ') ++b;
    while (e > b && (unsigned char)s[e - 1] <= ' ') --e;
    return s.substr(b, e - b);
}

bool startsWith(const std::string& s, const std::string& head) {
    return s.size() >= head.size() && s.compare(0, head.size(), head) == 0;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Hits are sought in the folded copy, but the text between them is taken from s and keeps its
// case. Inserted text is not searched again: replacing "a" by "aa" in "aAb" gives "aaaab". An
// empty search text would match without end, hence the early return.
std::string replaceAllNoCase(const std::string& s, const std::string& what, const std::string& by) {
    if (what.empty()) return s;
    const std::string low = lowerAZ(s), w = lowerAZ(what);
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = low.find(w, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += by;
        pos = hit + what.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

// Accepts CR, LF and CR LF as breaks, even mixed. "a\r\n\nb" gives "a", "" and "b"; a break at the
// very end adds no empty line, and empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    size_t i = 0;
    bool pending = false; // text since the last break
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
            pending = true;
        }
        ++i;
    }
    if (pending) lines.push_back(cur);
    return lines;
}

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string r;
    for (const auto& l : lines) r += l + lineBreak;
    return r;
}

// Page indexes count from 0 and topic numbers from 1, so index 0 gives "0001". Numbers above 9999
// simply grow longer.
std::string topicNumber(int i) {
    // Any int: the largest one's successor is not an int.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04lld", (long long)i + 1);
    return buf;
}

std::string topicId(int i) { return "QDX_contents" + topicNumber(i); }

// Writes byte 0xE4 as \'E4, the RTF form. When both escapes are needed, escapeRtfChars has to come
// first, or it would double the backslashes added here.
std::string escapeHighChars(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (c >= 128) {
            r += "\\'";
            r += hex[c >> 4];
            r += hex[c & 15];
        } else
            r += char(c);
    }
    return r;
}

std::string escapeRtfChars(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\\' || c == '{' || c == '}') r += '\\';
        r += c;
    }
    return r;
}

std::string addTrailingBackslash(const std::string& folder) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
    return folder + "/";
}

// Takes an optional sign and 1 to 18 digits, nothing else. 18 digits always fit a long long, so
// the sum needs no overflow check; leading zeros count towards the limit. On failure value is left
// untouched.
bool parseWholeNumber(const std::string& s, long long& value) {
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i >= s.size() || s.size() - i > 18) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    value = neg ? -v : v;
    return true;
}

static size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// A separator in first place is kept, so "/a" gives "/" and not the empty string, which stands for
// a path with no folder.
std::string folderOf(const std::string& path) {
    size_t p = lastSeparator(path);
    if (p == std::string::npos) return "";
    if (p == 0) return path.substr(0, 1);
    return path.substr(0, p);
}

std::string fileNameOf(const std::string& path) {
    size_t p = lastSeparator(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

// The dot is part of the result. Looking only at the file name keeps a dot in a folder from
// counting: "a.b/c" has no extension.
std::string extensionOf(const std::string& path) {
    std::string name = fileNameOf(path);
    size_t d = name.rfind('.');
    return d == std::string::npos ? "" : name.substr(d);
}

std::string withoutExtension(const std::string& path) {
    return path.substr(0, path.size() - extensionOf(path).size());
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return addTrailingBackslash(folder) + name;
}

namespace {

// Bytes 0x80 to 0x9F of code page 1252; 0 marks the five unassigned ones.
constexpr char16_t kHighChars[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough because the callers' characters come from codePageChar and fit 16 bits.
// 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

// An unassigned byte maps to the character of the same number, so 0x81 survives the way to UTF-8
// and back.
char16_t codePageChar(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    const char16_t c = kHighChars[b - 0x80];
    return c ? c : char16_t(b);
}

// The inverse of codePageChar, or -1 when no byte stands for c. U+20AC gives 0x80, while U+0080
// gives -1 because that byte is already taken.
int codePageByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHighChars[i] ? kHighChars[i] == c : c == char32_t(0x80 + i)) return 0x80 + i;
    return -1;
}

std::string utf8FromText(const std::string& text) {
    std::string out;
    for (const char ch : text) appendUtf8(out, codePageChar((unsigned char)ch));
    return out;
}

// Converts to the end even when something does not fit, puts '?' in its place and returns false. A
// well-formed character outside the code page costs one '?'; in a malformed sequence only the
// first byte is skipped, so E2 41 gives "?A".
bool textFromUtf8(const std::string& utf8, std::string& text) {
    text.clear();
    bool whole = true;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = (unsigned char)utf8[i];
        // The leading bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        const int n = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + size_t(n) <= utf8.size();
        for (int k = 1; ok && k < n; ++k) {
            const unsigned char f = (unsigned char)utf8[i + size_t(k)];
            ok = (f >> 6) == 2;
            c = (c << 6) | (f & 0x3F);
        }
        const int byte = ok ? codePageByte(c) : -1;
        text += byte >= 0 ? char(byte) : '?';
        whole = whole && byte >= 0;
        i += ok ? size_t(n) : 1;
    }
    return whole;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    // Testing in rather than ss lets an empty file succeed, since inserting nothing sets the fail
    // bit of ss alone.
    return !in.bad();
}

bool readOnlyFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The mode bits decide, not access(2): root passes that, and a rename in a writable folder
    // would replace the file whoever owns it. Root counts any write bit.
    const uid_t uid = ::geteuid();
    if (uid == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (st.st_uid == uid) return (st.st_mode & S_IWUSR) == 0;
    // The group bits decide for a member of the file's group, and the bits for others only for
    // everyone else. Supplementary groups count too; the first getgroups call merely asks how many
    // there are.
    bool group = st.st_gid == ::getegid();
    if (!group) {
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(size_t(n > 0 ? n : 0));
        if (n > 0 && ::getgroups(n, groups.data()) == n)
            for (gid_t g : groups) group = group || g == st.st_gid;
    }
    return (st.st_mode & (group ? S_IWGRP : S_IWOTH)) == 0;
}

// On success the caller owns the file named in staged and must rename or remove it. On failure no
// temporary file remains, and the target is not touched in either case.
bool stageWholeFile(const std::string& path, const std::string& bytes, std::string& staged,
                    std::string& error) {
    if (readOnlyFile(path)) {
        error = "Cannot write file " + path + ": " + path + " is read-only";
        return false;
    }
    // Beside the target, so that the rename cannot cross file systems.
    std::string tmp = path + ".XXXXXX";
    // mkstemp writes the chosen name into tmp and creates the file for its owner alone, which is
    // why the permissions are set further down.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = "Cannot write file " + path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    int fault = 0;
    while (done < bytes.size() && !fault) {
        // write may take only part of the bytes, so the loop goes on from done; an interrupted
        // call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            fault = n < 0 ? errno : ENOSPC;
        else
            done += size_t(n);
    }
    // The bytes must reach the disk before a rename, or a crash could leave the target's name on
    // an incomplete file. close can also report a late write error, but the first fault is the one
    // kept.
    if (!fault && ::fsync(fd) != 0) fault = errno;
    if (::close(fd) != 0 && !fault) fault = errno;
    // A new file gets the permissions a file created by the program would have.
    struct stat old;
    if (!fault) {
        if (::stat(path.c_str(), &old) == 0)
            ::chmod(tmp.c_str(), old.st_mode & 07777);
        else {
            // The mask can only be read by setting it, so it is put back at once. A mask of 022
            // gives 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(tmp.c_str(), 0666 & ~mask);
        }
    }
    if (fault) {
        ::unlink(tmp.c_str());
        error = "Cannot write file " + path + ": " + std::strerror(fault);
        return false;
    }
    staged = tmp;
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::string tmp;
    if (!stageWholeFile(path, bytes, tmp, error)) return false;
    // The rename replaces the target in one step, so a reader finds either the old content or the
    // new.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Saved first because unlink may overwrite errno.
        const int fault = errno;
        ::unlink(tmp.c_str());
        error = "Cannot write file " + path + ": " + std::strerror(fault);
        return false;
    }
    return true;
}

bool copyWholeFile(const std::string& from, const std::string& to, std::string& error) {
    std::string bytes;
    if (!readWholeFile(from, bytes)) {
        error = "Cannot read file " + from;
        return false;
    }
    return writeWholeFile(to, bytes, error);
}

// Folders and devices do not count as files; a symbolic link counts when it leads to a regular
// file.
bool fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Finds a file whose name differs in case only: "foo.txt" finds "Foo.TXT". The folder is put
// before the name as it stands, so it needs its trailing separator or must be empty for the
// current one. With no match, or a folder that cannot be read, the exact path comes back, so a
// result does not prove that the file exists.
std::string pathNoCase(const std::string& folder, const std::string& name) {
    const std::string exact = folder + name;
    if (fileExists(exact) || name.empty()) return exact;
    const std::string want = lowerAZ(name);
    std::error_code ec;
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
         !ec && it != end; it.increment(ec))
        if (lowerAZ(it->path().filename().string()) == want && fileExists(it->path().string()))
            matches.push_back(it->path().filename().string());
    // Several spellings of one name: the first in byte order, whatever the folder's order.
    if (matches.empty()) return exact;
    return folder + *std::min_element(matches.begin(), matches.end());
}

} // namespace korvid::quendel
