// Front store: the stack of eliminated equations of the frontal solvers, in the shared memory
// zone or on a sequential work file, read back newest first by the back-substitution.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvid::felib {

inline constexpr int32_t kFrontZoneWords = 10'000'000;
// The double-precision solver's view of the zone: its pivot rows take two words a value, and a
// record of a front of n equations 3n + 4 words where the single-precision one takes 2n + 4, so
// that every model the single-precision solver's store holds fits in one and a half times its
// words.
inline constexpr int32_t kDoubleZoneWords = 15'000'000;

// The shared block: the unit word, the zone IA(1..15,000,000) (IA(i) is IA[i]; word 0 unused)
// and the fill pointer, the last zone word in use (1 when empty). A record of N words occupies
// IA(IFILL+1..IFILL+N) and is followed by a length word N+1. The single-precision solvers see
// the first 10,000,000 words. The block is all zeros as built, so that the program file does
// not carry 60 MB of it and its pages cost nothing until a solve fills them; g_front_zone
// starts empty (IFILL 1) all the same.
struct FrontZone {
    int32_t IUNIT = 0;
    int32_t IA[kDoubleZoneWords + 1] = {};
    int32_t IFILL = 0;
};
extern FrontZone g_front_zone;

// Puts a sequential work file, opened by the caller for binary update (e.g. "w+b"), on a unit
// number that the solvers may be given as NUNIT; nullptr takes it off. Records are framed by a
// 4-byte length before and after, so that they can be stepped over backwards.
void bind_front_unit(int32_t unit, std::FILE* file);

// Console texts of one generation of the store.
struct StoreTexts {
    const char* full;    // append refused: followed by the zone size
    const char* overrun; // read beyond the zone
};

// The four store operations over a view of the shared zone of zone_words words (the earlier
// solvers see smaller views), or over the file bound to IUNIT when IUNIT > 0. Each returns
// false, after its message, when it refuses or fails; nothing is stored or read then.
class FrontStore {
  public:
    FrontStore(int32_t zone_words, StoreTexts texts) : capacity_(zone_words), texts_(texts) {}
    bool open();                          // FEFOP$: an empty store
    bool write(int32_t n, const void* w); // FEFWR$: append n words as one record
    bool read(int32_t n, void* w);        // FEFRE$: the next record forward into w
    bool back(int32_t k);                 // FEFBC$: back up over k records
    int64_t words_used() const;           // zone words or file words written since open()
    // Room in the zone for the next record of n words, which the caller fills and then appends
    // with write(n, room) without a copy; nullptr on a file or where write would refuse.
    int32_t* room(int32_t n) const;
    int32_t capacity() const { return capacity_; }

  private:
    int32_t capacity_;
    StoreTexts texts_;
    std::FILE* file_ = nullptr;
    int64_t file_words_ = 0;
};

// The store of FMFRON (10,000,000 words, English texts) and its four operations by name.
FrontStore& front_store();
// The store of FDFRON: the same zone and texts, 15,000,000 words.
FrontStore& double_front_store();
bool FEFOP_();
bool FEFWR_(int32_t n, const int32_t* w);
bool FEFRE_(int32_t n, int32_t* w);
bool FEFBC_(int32_t k);

} // namespace korvid::felib
