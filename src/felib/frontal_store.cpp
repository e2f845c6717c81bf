#include "felib/frontal_store.hpp"

#include "felib/frontal_text.hpp"
#include "platform/fio/format.hpp"
#include "platform/memory/large_pages.hpp"
#include "platform/memory/memory_room.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace korvid::felib {

namespace {
// The stores' zone (see FrontStore::zone); what they keep of its tight form is g_z below.
FrontZone g_zone;

// The eliminated equations fill the zone from its start; in large pages a big model costs a
// handful of faults instead of one per 4 KB.
constexpr int64_t kFirstZoneWords = 16'000'000;
// IFILL and the length words are 4-byte integers.
constexpr int64_t kMostZoneWords = int64_t(INT32_MAX) - 64;

bool zone_at(int64_t n) {
    FrontZone& z = g_zone;
    auto* ia =
        static_cast<int32_t*>(memory::grow_zone(z.IA, size_t(z.words + 1) * 4, size_t(n + 1) * 4));
    if (!ia) return false;
    z.IA = ia;
    z.words = n;
    return true;
}

// The zone doubles as it fills, so that a large model grows it a handful of times; where the
// memory a run may take has no room for the double, it grows to an eighth beyond the word asked,
// and then to that word alone. It grows in place or is moved without a copy: the old and the
// new zone are never both held.
bool zone_to(int64_t words) {
    FrontZone& z = g_zone;
    if (words <= z.words) return true;
    if (words > kMostZoneWords) return false;
    int64_t n = std::max<int64_t>(kFirstZoneWords, z.words);
    while (n < words) n = std::min<int64_t>(n * 2, kMostZoneWords);
    for (const int64_t want : {n, std::min<int64_t>(words + words / 8, n), words})
        if (want >= words && zone_at(want)) return true;
    return false;
}

// The zone is made at the first record stored: a program that never solves (kvd, the tools)
// keeps its address space for the rest, which a limit of it would otherwise be short of.
const bool g_zone_ready = [] {
    g_zone.IFILL = 1;
    return true;
}();
} // namespace

namespace {

std::map<int32_t, std::FILE*>& units() {
    static std::map<int32_t, std::FILE*> table;
    return table;
}

// Unformatted sequential records on a std::FILE: each record is framed by its byte length
// before and after, so a backspace reads the trailing length and steps over the record.
class RecordFile {
  public:
    explicit RecordFile(std::FILE* f) : f_(f) {}
    bool rewind() { return std::fseek(f_, 0, SEEK_SET) == 0; }
    bool write(int32_t n, const void* w) {
        uint32_t len = static_cast<uint32_t>(n) * 4u;
        return std::fwrite(&len, 4, 1, f_) == 1 &&
               (n == 0 || std::fwrite(w, 4, static_cast<size_t>(n), f_) == size_t(n)) &&
               std::fwrite(&len, 4, 1, f_) == 1;
    }
    // Reads the first n words of the next record and steps past it; false when the record is
    // shorter than n words or the file fails.
    bool read(int32_t n, void* w) {
        uint32_t len = 0;
        if (std::fread(&len, 4, 1, f_) != 1 || len < static_cast<uint32_t>(n) * 4u) return false;
        if (n > 0 && std::fread(w, 4, static_cast<size_t>(n), f_) != size_t(n)) return false;
        return std::fseek(f_, static_cast<long>(len - static_cast<uint32_t>(n) * 4u) + 4,
                          SEEK_CUR) == 0;
    }
    // Backspace at the start of the file does nothing, as on a sequential unit.
    bool backspace() {
        long pos = std::ftell(f_);
        if (pos <= 0) return pos == 0;
        uint32_t len = 0;
        if (std::fseek(f_, -4, SEEK_CUR) != 0 || std::fread(&len, 4, 1, f_) != 1) return false;
        return std::fseek(f_, -static_cast<long>(len) - 8, SEEK_CUR) == 0;
    }

  private:
    std::FILE* f_;
};

void file_failed() {
    detail::console_error(fio::listed(" ERROR on the front file unit", g_zone.IUNIT));
}

} // namespace

void bind_front_unit(int32_t unit, std::FILE* file) {
    if (file)
        units()[unit] = file;
    else
        units().erase(unit);
}

namespace {

// ---- the zone's entries -----------------------------------------------------------------
// The zone holds its records as entries one after another from word 2 on, each closed by a
// word that leads back over it:
//   a record of N words:        [-(N + 1)] [N words] [N + 1]
//   an eliminated equation:     [hw + 4 wpr] [head, hw words] [a pad word where the row would
//                               not be aligned] [pivot row, nf wpr words] [changes] [-length]
// The changes give the equation's DOF numbers from those of the equation stored before it:
//   [d + 1] [the number taken out at d] [np] [ne] [np x (position, before, after)] [|ne| numbers]
// the list before with its entry d taken out (d + 1 = 0: none), np entries changed, then ne
// numbers added at its end (ne < 0: -ne taken off it, kept for the way back). Each step is
// undone as easily as it is done, so that the numbers are given whole going either way.
constexpr int32_t kChangeHead = 4;

struct ZoneState {
    int64_t end = 1;           // the zone's last word in use
    int64_t at = 1;            // the word before the cursor: the next entry starts after it
    int32_t sub = 0;           // records of the equation at the cursor already read
    std::vector<int32_t> lf;   // the DOF numbers of the last equation before the cursor
    int32_t lfq = -1;          // its pivot's position (-1: not known)
    std::vector<int32_t> next; // while sub is 2: the numbers of the equation at the cursor
    std::vector<int32_t> tail; // the DOF numbers of the last equation in the zone
    int32_t tailq = -1;
    uint64_t generation = 0;
    // An equation between elimination() and commit().
    int64_t p = 0, len = 0, rowpos = 0, words = 0;
    int32_t hw = 0, nf = 0, wpr = 0;
    std::vector<int32_t> changes;
    const int32_t* lfront = nullptr;
    int32_t head[2] = {0, 0};
    std::vector<uint64_t> row; // the row on a file unit
    bool pending = false;
};
ZoneState g_z;

inline int32_t index_of(int32_t g) { return (g < 0 ? -g : g) - 1; }

// The changes from `prev` (pivot at q, -1: not known) to `cur`. Where the caller knows the
// positions that may differ from the list before (hints, nhints >= 0), they alone are compared.
void encode(const std::vector<int32_t>& prev, int32_t q, const int32_t* cur, int32_t nf,
            const int32_t* hints, int32_t nhints, std::vector<int32_t>& out) {
    const int32_t P = int32_t(prev.size());
    const int32_t d = P > 0 ? (q >= 0 && q < P ? q : P - 1) : -1;
    const int32_t B = P - (d >= 0 ? 1 : 0);
    out.assign(kChangeHead, 0);
    out[0] = d + 1;
    out[1] = d >= 0 ? prev[size_t(d)] : 0;
    const int32_t m = std::min(B, nf);
    const int32_t* pv = prev.data();
    int32_t np = 0;
    const auto patch = [&](int32_t i, int32_t before) {
        out.push_back(i);
        out.push_back(before);
        out.push_back(cur[i]);
        ++np;
    };
    if (hints && nhints >= 0) {
        thread_local std::vector<int32_t> at;
        at.assign(hints, hints + nhints);
        std::sort(at.begin(), at.end());
        int32_t seen = -1;
        for (const int32_t i : at) {
            if (i == seen || i < 0 || i >= m) continue;
            seen = i;
            const int32_t was = pv[d < 0 || i < d ? i : i + 1];
            if (was != cur[i]) patch(i, was);
        }
    } else {
        // Taken out at the end, the common case: the lists agree up to it, and are compared
        // eight numbers at a time.
        const int32_t split = d >= 0 ? std::min(d, m) : m;
        int32_t i = 0;
        for (; i + 8 <= split; i += 8) {
            int32_t diff = 0;
            for (int32_t k = 0; k < 8; ++k) diff |= pv[i + k] ^ cur[i + k];
            if (diff)
                for (int32_t k = 0; k < 8; ++k)
                    if (pv[i + k] != cur[i + k]) patch(i + k, pv[i + k]);
        }
        for (; i < split; ++i)
            if (pv[i] != cur[i]) patch(i, pv[i]);
        for (; i < m; ++i)
            if (pv[i + 1] != cur[i]) patch(i, pv[i + 1]);
    }
    out[2] = np;
    if (nf >= B) {
        out[3] = nf - B;
        out.insert(out.end(), cur + B, cur + nf);
    } else {
        out[3] = -(B - nf);
        for (int32_t j = nf; j < B; ++j) out.push_back(pv[j < d || d < 0 ? j : j + 1]);
    }
}

// The words the changes take, from their head; -1 where they cannot be.
int64_t change_words(const int32_t* c, int64_t room) {
    if (room < kChangeHead || c[2] < 0) return -1;
    const int64_t n = kChangeHead + 3 * int64_t(c[2]) + (c[3] < 0 ? -int64_t(c[3]) : c[3]);
    return n <= room ? n : -1;
}

// The numbers after the changes c, or before them (backward), in place. False where the
// changes do not fit the list.
bool apply(const int32_t* c, std::vector<int32_t>& lf, bool backward) {
    const int32_t d = c[0] - 1, np = c[2], ne = c[3];
    const int32_t* patches = c + kChangeHead;
    const int32_t* extra = patches + 3 * np;
    if (!backward) {
        if (d >= 0) {
            if (d >= int32_t(lf.size())) return false;
            lf.erase(lf.begin() + d);
        }
        for (int32_t k = 0; k < np; ++k) {
            const int32_t at = patches[3 * k];
            if (at < 0 || at >= int32_t(lf.size())) return false;
            lf[size_t(at)] = patches[3 * k + 2];
        }
        if (ne >= 0) {
            lf.insert(lf.end(), extra, extra + ne);
        } else {
            if (-ne > int32_t(lf.size())) return false;
            lf.resize(lf.size() - size_t(-ne));
        }
        return true;
    }
    if (ne >= 0) {
        if (ne > int32_t(lf.size())) return false;
        lf.resize(lf.size() - size_t(ne));
    } else {
        lf.insert(lf.end(), extra, extra - ne);
    }
    for (int32_t k = np; k-- > 0;) {
        const int32_t at = patches[3 * k];
        if (at < 0 || at >= int32_t(lf.size())) return false;
        lf[size_t(at)] = patches[3 * k + 1];
    }
    if (d >= 0) {
        if (d > int32_t(lf.size())) return false;
        lf.insert(lf.begin() + d, c[1]);
    }
    return true;
}

// The same over a walk's arrays, n entries in use and room for the list after the change (see
// room_for).
bool apply_raw(const int32_t* c, int32_t* lf, int32_t* ix, int32_t& n, bool backward) {
    const int32_t d = c[0] - 1, np = c[2], ne = c[3];
    const int32_t* patches = c + kChangeHead;
    const int32_t* extra = patches + 3 * np;
    if (!backward) {
        if (d >= 0) {
            if (d >= n) return false;
            if (d < n - 1) {
                std::memmove(lf + d, lf + d + 1, size_t(n - 1 - d) * 4);
                std::memmove(ix + d, ix + d + 1, size_t(n - 1 - d) * 4);
            }
            --n;
        }
        for (int32_t k = 0; k < np; ++k) {
            const int32_t at = patches[3 * k];
            if (at < 0 || at >= n) return false;
            lf[at] = patches[3 * k + 2];
            ix[at] = index_of(patches[3 * k + 2]);
        }
        if (ne < 0 && -ne > n) return false;
        for (int32_t k = 0; k < ne; ++k) lf[n + k] = extra[k], ix[n + k] = index_of(extra[k]);
        n += ne;
        return true;
    }
    if (ne > n) return false;
    for (int32_t k = 0; k < -ne; ++k) lf[n + k] = extra[k], ix[n + k] = index_of(extra[k]);
    n -= ne;
    for (int32_t k = np; k-- > 0;) {
        const int32_t at = patches[3 * k];
        if (at < 0 || at >= n) return false;
        lf[at] = patches[3 * k + 1];
        ix[at] = index_of(patches[3 * k + 1]);
    }
    if (d >= 0) {
        if (d > n) return false;
        if (d < n) {
            std::memmove(lf + d + 1, lf + d, size_t(n - d) * 4);
            std::memmove(ix + d + 1, ix + d, size_t(n - d) * 4);
        }
        lf[d] = c[1];
        ix[d] = index_of(c[1]);
        ++n;
    }
    return true;
}

// Words a list needs to take the change c: its own and those the change adds.
inline int32_t room_for(const int32_t* c, int32_t n) { return n + 1 + (c[3] < 0 ? -c[3] : c[3]); }

// An equation's entry at p: its head words and Real words, its front, where its row and its
// changes lie and its length; false where p holds none.
struct Entry {
    int32_t hw = 0, wpr = 0, nf = 0;
    int64_t row = 0, changes = 0, len = 0;
};
inline int64_t row_at(int64_t p, int32_t hw, int32_t wpr) {
    const int64_t r = p + 1 + hw;
    return wpr == 2 ? r + (r & 1) : r;
}
bool entry_at(int64_t p, Entry& e) {
    const FrontZone& z = g_zone;
    if (p < 2 || p > g_z.end) return false;
    const int32_t tag = z.IA[p];
    if (tag <= 4) return false;
    e.hw = tag % 4;
    e.wpr = tag / 4;
    if (e.hw < 1 || e.hw > 2 || e.wpr < 1 || e.wpr > 2 || p + e.hw > g_z.end) return false;
    e.nf = z.IA[p + 1];
    if (e.nf < 1) return false;
    e.row = row_at(p, e.hw, e.wpr);
    e.changes = e.row + int64_t(e.nf) * e.wpr;
    const int64_t n = change_words(&z.IA[std::min(e.changes, g_z.end)], g_z.end - e.changes);
    if (n < 0) return false;
    e.len = e.changes + n + 1 - p;
    return p + e.len - 1 <= g_z.end && z.IA[p + e.len - 1] == -int32_t(e.len);
}

// The pivot position of an equation from its head.
int32_t pivot_of(const int32_t* head, int32_t hw) { return hw == 1 ? head[0] - 1 : head[1] - 1; }

} // namespace

uint64_t zone_generation() { return g_z.generation; }
double zone_bytes_used() { return double(g_z.end) * 4.0; }

bool FrontStore::open() {
    FrontZone& z = g_zone;
    file_ = nullptr;
    file_words_ = 0;
    g_z.pending = false;
    if (z.IUNIT > 0) {
        auto it = units().find(z.IUNIT);
        if (it == units().end()) {
            detail::console_error(fio::listed(" Front file unit", z.IUNIT, " is not open"));
            return false;
        }
        file_ = it->second;
        if (!RecordFile(file_).rewind()) return file_failed(), false;
        return true;
    }
    z.IFILL = 1;
    g_z.end = g_z.at = 1;
    g_z.sub = 0;
    g_z.lf.clear();
    g_z.lfq = -1;
    g_z.tail.clear();
    g_z.tailq = -1;
    ++g_z.generation;
    return true;
}

double memory_bytes_free() { return memory::memory_room().bytes; }

namespace {
// The zone's words memory can still give: the zone grows without a copy, and the rest of the
// run needs room too once the store is full (the refinement's vectors, the results), more the
// larger the model: that much is left, so that a model too large is refused by the store,
// saying what it needs.
int64_t zone_room_words() {
    const FrontZone& z = g_zone;
    const double reserve = 16.0 * 1048576.0 + double(z.words) * 4 / 8;
    const double more = std::max(0.0, memory_bytes_free() - reserve) / 4;
    return std::min<int64_t>(kMostZoneWords, z.words + int64_t(std::min(more, 1e18)));
}
} // namespace

int64_t FrontStore::capacity() const {
    if (capacity_ > 0) return capacity_;
    // The records' words the zone's room would hold, at the tightness of those it holds.
    const FrontZone& z = g_zone;
    const double per_word = g_z.end > 1 ? std::max(1.0, double(z.IFILL) / double(g_z.end)) : 1.0;
    const double more = double(zone_room_words() - g_z.end) * per_word;
    return std::min<int64_t>(kMostZoneWords, z.IFILL + int64_t(std::max(0.0, more)));
}

std::string FrontStore::bound() const {
    if (capacity_ > 0)
        return "KORVID_FRONT_STORE_WORDS=" + std::to_string(capacity_) + " bounds the store";
    return memory::memory_room().bound;
}

bool FrontStore::fits(int64_t words, int64_t last) const {
    if (words > kMostZoneWords) return false;
    if (capacity_ > 0 && words > capacity_) return false;
    if (last <= g_zone.words) return true;
    if (capacity_ <= 0 && last > zone_room_words()) return false;
    return zone_to(last);
}

void FrontStore::refuse(int64_t words) const {
    refused_at_ = words;
    held_at_refusal_ = capacity_ > 0 ? capacity_ : std::min<int64_t>(capacity(), words - 1);
    bytes_at_refusal_ = double(g_z.end) * 4.0;
    room_at_refusal_ = capacity_ > 0 ? 0.0 : double(zone_room_words()) * 4.0;
    detail::console_error(fio::listed(texts_.full, int32_t(capacity())));
}

namespace {

// Writing at the cursor drops what lies after it; an equation read into its middle leaves the
// records read as records of their own.
void cut_at_cursor() {
    ZoneState& s = g_z;
    FrontZone& z = g_zone;
    if (s.sub == 0) {
        if (s.at != s.end) {
            s.end = s.at;
            s.tail = s.lf;
            s.tailq = s.lfq;
        }
        return;
    }
    Entry e;
    const int64_t p = s.at + 1;
    if (!entry_at(p, e)) return;
    int32_t head[2] = {z.IA[p + 1], e.hw == 2 ? z.IA[p + 2] : 0};
    std::vector<int32_t> lf = s.sub == 2 ? s.next : std::vector<int32_t>();
    const int32_t sub = s.sub;
    s.end = s.at;
    s.sub = 0;
    s.tail = s.lf;
    s.tailq = s.lfq;
    const auto put = [&](int32_t n, const int32_t* w) {
        int32_t* ia = z.IA;
        ia[s.end + 1] = -(n + 1);
        if (n > 0) std::memmove(&ia[s.end + 2], w, size_t(n) * 4);
        ia[s.end + n + 2] = n + 1;
        s.end += n + 2;
    };
    // The records read took as many words as these entries and more: they fit where it lay.
    put(e.hw, head);
    if (sub == 2) put(int32_t(lf.size()), lf.data());
    s.at = s.end;
}

} // namespace

bool FrontStore::write(int32_t n, const void* w) {
    FrontZone& z = g_zone;
    if (z.IUNIT > 0) {
        if (!file_ || !RecordFile(file_).write(n, w)) return file_failed(), false;
        file_words_ += n;
        return true;
    }
    if (n < 0) {
        refuse(int64_t(z.IFILL) + 1);
        return false;
    }
    cut_at_cursor();
    const int64_t words = int64_t(z.IFILL) + n + 1;
    if (!fits(words, g_z.end + n + 2)) {
        refuse(words);
        return false;
    }
    int32_t* ia = z.IA;
    ia[g_z.end + 1] = -(n + 1);
    if (n > 0) std::memcpy(&ia[g_z.end + 2], w, size_t(n) * 4);
    ia[g_z.end + n + 2] = n + 1;
    g_z.end += n + 2;
    g_z.at = g_z.end;
    z.IFILL = int32_t(words);
    ++g_z.generation;
    return true;
}

void* FrontStore::elimination(int32_t hw, const int32_t* head, int32_t nf, const int32_t* lfront,
                              int32_t wpr, const int32_t* changed, int32_t nchanged) {
    FrontZone& z = g_zone;
    ZoneState& s = g_z;
    s.pending = false;
    s.hw = hw;
    s.nf = nf;
    s.wpr = wpr;
    s.lfront = lfront;
    s.head[0] = head[0];
    s.head[1] = hw == 2 ? head[1] : 0;
    if (z.IUNIT > 0) {
        s.row.resize((size_t(nf) * size_t(wpr) + 1) / 2 + 1);
        s.pending = true;
        return s.row.data();
    }
    // The positions given are those since the last equation written: where the cursor stands
    // elsewhere, every one is compared.
    const bool at_end = s.sub == 0 && s.at == s.end;
    cut_at_cursor();
    encode(s.tail, s.tailq, lfront, nf, at_end ? changed : nullptr, nchanged, s.changes);
    s.p = s.end + 1;
    s.rowpos = row_at(s.p, hw, wpr);
    s.len = s.rowpos - s.p + int64_t(nf) * wpr + int64_t(s.changes.size()) + 1;
    s.words = int64_t(hw) + 1 + nf + 1 + int64_t(nf) * wpr + 1;
    if (nf < 1 || !fits(int64_t(z.IFILL) + s.words, s.p + s.len - 1)) {
        refuse(int64_t(z.IFILL) + s.words);
        return nullptr;
    }
    int32_t* ia = z.IA;
    ia[s.p] = hw + 4 * wpr;
    ia[s.p + 1] = s.head[0];
    if (hw == 2) ia[s.p + 2] = s.head[1];
    if (s.rowpos > s.p + 1 + hw) ia[s.p + 1 + hw] = 0;
    s.pending = true;
    return &ia[s.rowpos];
}

bool FrontStore::commit() {
    FrontZone& z = g_zone;
    ZoneState& s = g_z;
    if (!s.pending) return false;
    s.pending = false;
    if (z.IUNIT > 0)
        return write(s.hw, s.head) && write(s.nf, s.lfront) && write(s.nf * s.wpr, s.row.data());
    int32_t* ia = z.IA;
    const int64_t c = s.rowpos + int64_t(s.nf) * s.wpr;
    std::memcpy(&ia[c], s.changes.data(), s.changes.size() * 4);
    ia[s.p + s.len - 1] = -int32_t(s.len);
    apply(s.changes.data(), s.tail, false);
    s.tailq = pivot_of(s.head, s.hw);
    s.end = s.at = s.p + s.len - 1;
    s.lf = s.tail;
    s.lfq = s.tailq;
    z.IFILL += int32_t(s.words);
    ++s.generation;
    return true;
}

bool FrontStore::read(int32_t n, void* w) {
    FrontZone& z = g_zone;
    if (z.IUNIT > 0) {
        if (!file_ || !RecordFile(file_).read(n, w)) return file_failed(), false;
        return true;
    }
    ZoneState& s = g_z;
    const auto overrun = [&] {
        detail::console_error(fio::listed(texts_.overrun));
        return false;
    };
    const int64_t bound = capacity_ > 0 ? capacity_ : kMostZoneWords;
    if (n < 0 || int64_t(z.IFILL) + n > bound || z.IFILL < 1 || s.at >= s.end) return overrun();
    const int64_t p = s.at + 1;
    const int32_t* ia = z.IA;
    if (ia[p] < 0) { // a record of its own
        const int32_t N = -ia[p] - 1;
        if (s.sub != 0 || n != N || p + N + 1 > s.end) return overrun();
        if (n > 0) std::memcpy(w, &ia[p + 1], size_t(n) * 4);
        s.at = p + N + 1;
        z.IFILL += n + 1;
        return true;
    }
    Entry e;
    if (!entry_at(p, e)) return overrun();
    switch (s.sub) {
    case 0:
        if (n != e.hw) return overrun();
        std::memcpy(w, &ia[p + 1], size_t(n) * 4);
        break;
    case 1:
        if (n != e.nf) return overrun();
        s.next = s.lf;
        if (!apply(&ia[e.changes], s.next, false) || int32_t(s.next.size()) != e.nf)
            return overrun();
        std::memcpy(w, s.next.data(), size_t(n) * 4);
        break;
    default:
        if (n != e.nf * e.wpr) return overrun();
        std::memcpy(w, &ia[e.row], size_t(n) * 4);
        s.lf.swap(s.next);
        s.lfq = pivot_of(&ia[p + 1], e.hw);
        s.at = p + e.len - 1;
        s.sub = 0;
        z.IFILL += n + 1;
        return true;
    }
    ++s.sub;
    z.IFILL += n + 1;
    return true;
}

bool FrontStore::back(int32_t k) {
    FrontZone& z = g_zone;
    ZoneState& s = g_z;
    for (int32_t i = 0; i < k; ++i) {
        if (z.IUNIT > 0) {
            if (!file_ || !RecordFile(file_).backspace()) return file_failed(), false;
            continue;
        }
        const auto overrun = [&] {
            detail::console_error(fio::listed(texts_.overrun));
            return false;
        };
        const int32_t* ia = z.IA;
        if (s.sub > 0) {
            Entry e;
            if (!entry_at(s.at + 1, e)) return overrun();
            z.IFILL -= (s.sub == 1 ? e.hw : e.nf) + 1;
            --s.sub;
            continue;
        }
        if (s.at <= 1 || s.at > s.end) return overrun();
        const int32_t trailer = ia[s.at];
        if (trailer > 0) { // a record of its own
            const int64_t p = s.at - trailer;
            if (p < 2 || ia[p] != -trailer) return overrun();
            s.at = p - 1;
            z.IFILL -= trailer;
            continue;
        }
        const int64_t p = s.at + trailer + 1;
        Entry e;
        if (!entry_at(p, e) || p + e.len - 1 != s.at) return overrun();
        s.next = s.lf;
        if (!apply(&ia[e.changes], s.lf, true)) return overrun();
        s.lfq = ia[e.changes] - 1;
        s.at = p - 1;
        s.sub = 2;
        z.IFILL -= e.nf * e.wpr + 1;
    }
    return true;
}

void FrontStore::to_start() {
    if (g_zone.IUNIT > 0) {
        if (file_) RecordFile(file_).rewind();
        return;
    }
    g_zone.IFILL = 1;
    g_z.at = 1;
    g_z.sub = 0;
    g_z.lf.clear();
    g_z.lfq = -1;
}

FrontZone& FrontStore::zone() const { return g_zone; }

int64_t FrontStore::words_used() const {
    return g_zone.IUNIT > 0 ? file_words_ : int64_t(g_zone.IFILL);
}

// ---- the walk -----------------------------------------------------------------------------

const int32_t* EliminationWalk::at() const { return &g_zone.IA[start_]; }

bool EliminationWalk::load(int64_t start) {
    Entry e;
    if (!entry_at(start, e)) return false;
    const int32_t* ia = g_zone.IA;
    start_ = start;
    len_ = e.len;
    nf_ = e.nf;
    hw_ = e.hw;
    head_[0] = ia[start + 1];
    head_[1] = e.hw == 2 ? ia[start + 2] : 0;
    row_ = &ia[e.row];
    delta_ = &ia[e.changes];
    return pivot_of(head_, hw_) >= 0 && pivot_of(head_, hw_) < nf_;
}

bool EliminationWalk::step(bool backward) {
    const int32_t need = room_for(delta_, n_);
    if (int32_t(lf_.size()) < need) {
        lf_.resize(size_t(need) * 2);
        ix_.resize(size_t(need) * 2);
    }
    return apply_raw(delta_, lf_.data(), ix_.data(), n_, backward);
}

bool EliminationWalk::first() {
    n_ = 0;
    return g_z.end > 1 && load(2) && step(false) && n_ == nf_;
}

bool EliminationWalk::next() {
    return start_ + len_ <= g_z.end && load(start_ + len_) && step(false) && n_ == nf_;
}

bool EliminationWalk::last() {
    if (g_z.end <= 1) return false;
    const int32_t trailer = g_zone.IA[g_z.end];
    if (trailer >= 0 || !load(g_z.end + trailer + 1)) return false;
    n_ = int32_t(g_z.tail.size());
    if (lf_.size() < size_t(n_) + 1) {
        lf_.resize(size_t(n_) * 2 + 1);
        ix_.resize(size_t(n_) * 2 + 1);
    }
    std::copy(g_z.tail.begin(), g_z.tail.end(), lf_.begin());
    for (int32_t r = 0; r < n_; ++r) ix_[size_t(r)] = index_of(lf_[size_t(r)]);
    return n_ == nf_;
}

bool EliminationWalk::back() {
    if (start_ <= 2) return false;
    const int32_t trailer = g_zone.IA[start_ - 1];
    if (trailer >= 0 || !step(true)) return false;
    return load(start_ + trailer) && n_ == nf_;
}

namespace {
constexpr StoreTexts kStoreTexts{" Too short zone COMMON//", " READ failed - too short zone IA//"};
} // namespace

// KORVID_FRONT_STORE_WORDS in the environment bounds the store to that many words, as a
// machine with that little memory would: a run's refusal on memory can be seen anywhere.
int64_t store_bound() {
    const char* v = std::getenv("KORVID_FRONT_STORE_WORDS");
    if (!v || !*v) return 0;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    return *end == '\0' && n > 0 ? std::min<int64_t>(n, kMostZoneWords) : 0;
}

FrontStore& front_store() {
    static FrontStore store(store_bound(), kStoreTexts);
    return store;
}

FrontStore& double_front_store() {
    static FrontStore store(store_bound(), kStoreTexts);
    return store;
}

bool FEFOP_() { return front_store().open(); }
bool FEFWR_(int32_t n, const int32_t* w) { return front_store().write(n, w); }
bool FEFRE_(int32_t n, int32_t* w) { return front_store().read(n, w); }
bool FEFBC_(int32_t k) { return front_store().back(k); }

} // namespace korvid::felib
