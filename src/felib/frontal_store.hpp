// Front store: the stack of eliminated equations of the frontal solvers, in the shared memory
// zone or on a sequential work file, read back newest first by the back-substitution.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvid::felib {

// The words the earlier generations of the solver may store.
inline constexpr int32_t kFrontZoneWords = 10'000'000;

// The shared block: the unit word, the zone IA(1..words) (IA(i) is IA[i]; word 0 unused) and
// the fill pointer, the last zone word in use (1 when empty). A record of N words occupies
// IA(IFILL+1..IFILL+N) and is followed by a length word N+1. The zone grows as the eliminated
// equations need, as far as memory allows: its pages cost nothing until a solve fills them.
// A pointer into it holds until the next record is stored.
struct FrontZone {
    int32_t IUNIT = 0;
    int32_t* IA = nullptr;
    int32_t IFILL = 0;
    int64_t words = 0; // the last word IA holds now
};
extern FrontZone g_front_zone;

// Bytes of memory a run may still take: the least of the machine's free memory (what it has
// free and in its caches), the process's limits and its control group's.
double memory_bytes_free();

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
    // A store of at most zone_words words; 0: as many as memory allows.
    FrontStore(int64_t zone_words, StoreTexts texts) : capacity_(zone_words), texts_(texts) {}
    void set_bound(int64_t zone_words) { capacity_ = zone_words; }
    bool open();                          // FEFOP$: an empty store
    bool write(int32_t n, const void* w); // FEFWR$: append n words as one record
    bool read(int32_t n, void* w);        // FEFRE$: the next record forward into w
    bool back(int32_t k);                 // FEFBC$: back up over k records
    int64_t words_used() const;           // zone words or file words written since open()
    // Room in the zone for the next record of n words, which the caller fills and then appends
    // with write(n, room) without a copy; nullptr on a file or where write would refuse.
    int32_t* room(int32_t n) const;
    // The words it may hold: its own bound, or what the zone holds and memory can still give.
    int64_t capacity() const;
    // What bounds that: the bound set, or what bounds the memory a run may take.
    std::string bound() const;
    // After a refusal: the words the last record needed, and the words the store could hold
    // then (its bound, or the zone it could not grow).
    int64_t refused_at() const { return refused_at_; }
    int64_t held_at_refusal() const { return held_at_refusal_; }

  private:
    bool fits(int64_t last) const; // the zone made to hold word `last`, within the bound
    int64_t capacity_;
    StoreTexts texts_;
    std::FILE* file_ = nullptr;
    int64_t file_words_ = 0;
    mutable int64_t refused_at_ = 0;
    mutable int64_t held_at_refusal_ = 0;
};

// The store of FMFRON (as large as memory allows, English texts) and its four operations by
// name.
FrontStore& front_store();
// The store of FDFRON: the same zone and texts.
FrontStore& double_front_store();
bool FEFOP_();
bool FEFWR_(int32_t n, const int32_t* w);
bool FEFRE_(int32_t n, int32_t* w);
bool FEFBC_(int32_t k);

} // namespace korvid::felib
