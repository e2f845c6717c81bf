#include "felib/frontal_store.hpp"

#include "felib/frontal_text.hpp"
#include "platform/fio/format.hpp"
#include "platform/memory/large_pages.hpp"

#include <cstring>
#include <map>

namespace korvid::felib {

FrontZone g_front_zone;

namespace {
// The eliminated equations fill the zone from its start; in large pages a big model costs a
// handful of faults instead of one per 4 KB.
const bool g_zone_ready = [] {
    memory::prefer_large_pages(g_front_zone.IA, sizeof g_front_zone.IA);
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

bool FrontStore::write(int32_t n, const void* w) {
    FrontZone& z = g_front_zone;
    if (z.IUNIT > 0) {
        if (!file_ || !RecordFile(file_).write(n, w)) return file_failed(), false;
        file_words_ += n;
        return true;
    }
    if (n < 0 || int64_t(z.IFILL) + n + 1 > capacity_) {
        detail::console_error(fio::listed(texts_.full, capacity_));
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
    if (n < 0 || int64_t(z.IFILL) + n > capacity_ || z.IFILL < 1) {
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
        int32_t to = z.IFILL >= 1 && z.IFILL <= capacity_ ? z.IFILL - z.IA[z.IFILL] : 0;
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
    if (z.IUNIT > 0 || n < 0 || int64_t(z.IFILL) + n + 1 > capacity_) return nullptr;
    return &z.IA[z.IFILL + 1];
}

int64_t FrontStore::words_used() const {
    return g_front_zone.IUNIT > 0 ? file_words_ : int64_t(g_front_zone.IFILL);
}

namespace {
constexpr StoreTexts kStoreTexts{" Too short zone COMMON//", " READ failed - too short zone IA//"};
} // namespace

FrontStore& front_store() {
    static FrontStore store(kFrontZoneWords, kStoreTexts);
    return store;
}

FrontStore& double_front_store() {
    static FrontStore store(kDoubleZoneWords, kStoreTexts);
    return store;
}

bool FEFOP_() { return front_store().open(); }
bool FEFWR_(int32_t n, const int32_t* w) { return front_store().write(n, w); }
bool FEFRE_(int32_t n, int32_t* w) { return front_store().read(n, w); }
bool FEFBC_(int32_t k) { return front_store().back(k); }

} // namespace korvid::felib
