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

FrontZone g_front_zone;

namespace {
// The eliminated equations fill the zone from its start; in large pages a big model costs a
// handful of faults instead of one per 4 KB.
constexpr int64_t kFirstZoneWords = 16'000'000;
// IFILL and the length words are 4-byte integers.
constexpr int64_t kMostZoneWords = int64_t(INT32_MAX) - 64;

bool zone_at(int64_t n) {
    FrontZone& z = g_front_zone;
    auto* ia = static_cast<int32_t*>(
        memory::grow_zone(z.IA, size_t(z.words + 1) * 4, size_t(n + 1) * 4));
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
    FrontZone& z = g_front_zone;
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
    g_front_zone.IFILL = 1;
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
    detail::console_error(fio::listed(" ERROR on the front file unit", g_front_zone.IUNIT));
}

} // namespace

void bind_front_unit(int32_t unit, std::FILE* file) {
    if (file)
        units()[unit] = file;
    else
        units().erase(unit);
}

bool FrontStore::open() {
    FrontZone& z = g_front_zone;
    file_ = nullptr;
    file_words_ = 0;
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
    return true;
}

double memory_bytes_free() { return memory::memory_room().bytes; }

int64_t FrontStore::capacity() const {
    if (capacity_ > 0) return capacity_;
    const FrontZone& z = g_front_zone;
    // The zone grows without a copy. The rest of the run needs room too once the store is full
    // (the refinement's vectors, the results), more the larger the model: that much is left,
    // so that a model too large is refused by the store, saying what it needs.
    const double reserve = 16.0 * 1048576.0 + double(z.words) * 4 / 8;
    const double more = std::max(0.0, memory_bytes_free() - reserve) / 4;
    return std::min<int64_t>(kMostZoneWords, z.words + int64_t(std::min(more, 1e18)));
}

std::string FrontStore::bound() const {
    if (capacity_ > 0)
        return "KORVID_FRONT_STORE_WORDS=" + std::to_string(capacity_) + " bounds the store";
    return memory::memory_room().bound;
}

bool FrontStore::fits(int64_t last) const {
    if (capacity_ > 0) return last <= capacity_ && zone_to(last);
    if (last <= g_front_zone.words) return true;
    return last <= capacity() && zone_to(last);
}

bool FrontStore::write(int32_t n, const void* w) {
    FrontZone& z = g_front_zone;
    if (z.IUNIT > 0) {
        if (!file_ || !RecordFile(file_).write(n, w)) return file_failed(), false;
        file_words_ += n;
        return true;
    }
    if (n < 0 || !fits(int64_t(z.IFILL) + n + 1)) {
        refused_at_ = int64_t(z.IFILL) + n + 1;
        held_at_refusal_ = capacity_ > 0 ? capacity_ : std::min(capacity(), z.words);
        detail::console_error(fio::listed(texts_.full, int32_t(capacity())));
        return false;
    }
    if (n > 0 && w != &z.IA[z.IFILL + 1]) std::memcpy(&z.IA[z.IFILL + 1], w, size_t(n) * 4);
    z.IA[z.IFILL + n + 1] = n + 1;
    z.IFILL += n + 1;
    return true;
}

bool FrontStore::read(int32_t n, void* w) {
    FrontZone& z = g_front_zone;
    if (z.IUNIT > 0) {
        if (!file_ || !RecordFile(file_).read(n, w)) return file_failed(), false;
        return true;
    }
    const int64_t end = capacity_ > 0 ? std::min(capacity_, z.words) : z.words;
    if (n < 0 || int64_t(z.IFILL) + n > end || z.IFILL < 1) {
        detail::console_error(fio::listed(texts_.overrun));
        return false;
    }
    if (n > 0) std::memcpy(w, &z.IA[z.IFILL + 1], size_t(n) * 4);
    z.IFILL += n + 1;
    return true;
}

bool FrontStore::back(int32_t k) {
    FrontZone& z = g_front_zone;
    for (int32_t i = 0; i < k; ++i) {
        if (z.IUNIT > 0) {
            if (!file_ || !RecordFile(file_).backspace()) return file_failed(), false;
            continue;
        }
        // A length word that does not lead back into the zone means the records were not
        // read as they were written.
        const int64_t end = capacity_ > 0 ? std::min(capacity_, z.words) : z.words;
        int32_t to = z.IFILL >= 1 && z.IFILL <= end ? z.IFILL - z.IA[z.IFILL] : 0;
        if (to < 1 || to > z.IFILL) {
            detail::console_error(fio::listed(texts_.overrun));
            return false;
        }
        z.IFILL = to;
    }
    return true;
}

int32_t* FrontStore::room(int32_t n) const {
    FrontZone& z = g_front_zone;
    if (z.IUNIT > 0 || n < 0 || !fits(int64_t(z.IFILL) + n + 1)) return nullptr;
    return &z.IA[z.IFILL + 1];
}

int64_t FrontStore::words_used() const {
    return g_front_zone.IUNIT > 0 ? file_words_ : int64_t(g_front_zone.IFILL);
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
