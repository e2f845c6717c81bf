// Front store: the stack of eliminated equations of the frontal solvers, in the shared memory
// zone or on a sequential work file, read back newest first by the back-substitution.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace korvid::felib {

// The words the earlier generations of the solver may store.
inline constexpr int32_t kFrontZoneWords = 10'000'000;

// The shared block: the unit word, the zone IA(1..words) (IA(i) is IA[i]; word 0 unused) and
// the fill pointer. IFILL counts the words the records take as the store lays them out on the
// page: a record of N words followed by its length word N+1, IFILL on the last word in use, 1
// when the store is empty. Every bound and every figure of the store is told in those words.
// The zone itself holds them more tightly: an eliminated equation's three records (its front's
// size, the front's DOF numbers and the pivot row) are kept as one entry, the DOF numbers as
// the few changes from the equation stored before, the pivot row as it is. The zone grows as
// the eliminated equations need, as far as memory allows: its pages cost nothing until a solve
// fills them. A pointer into it holds until the next record is stored.
struct FrontZone {
    int32_t IUNIT = 0;
    int32_t* IA = nullptr;
    int32_t IFILL = 0;
    int64_t words = 0; // the last word IA holds now
};
// The zone is one for the process: the solvers' stores (front_store(), double_front_store() and
// the earlier generations' stores) store into it one solve at a time, and the walk of a solve's
// records and the back-substitution read what the last solve left there. The stores own it: only
// a store grows, fills or empties it, and the engine reaches it through the store it was given
// (FrontStore::zone()).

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
    // The zone it stores into, shared with the other stores; its unit word says whether the
    // records go to a work file instead.
    FrontZone& zone() const;
    bool open();                          // FEFOP$: an empty store
    bool write(int32_t n, const void* w); // FEFWR$: append n words as one record
    bool read(int32_t n, void* w);        // FEFRE$: the next record forward into w
    bool back(int32_t k);                 // FEFBC$: back up over k records
    int64_t words_used() const;           // words written since open(), IFILL in the zone

    // The three records of one eliminated equation: the head (its front's size nf and, in
    // head_words 2, the pivot's position), the front's nf DOF numbers and its pivot row of nf
    // Reals of real_words words each. elimination() gives the room where the caller puts the
    // row (aligned for the Real), which commit() then stores with the other two; the numbers
    // are taken at elimination(). nullptr, after its message, where the store refuses them. A
    // caller that knows where the DOF numbers may differ from those of the equation it stored
    // last (their list with its pivot taken out) gives those positions, nchanged of them.
    void* elimination(int32_t head_words, const int32_t* head, int32_t nf, const int32_t* lfront,
                      int32_t real_words, const int32_t* changed = nullptr, int32_t nchanged = -1);
    bool commit();
    // At the start of the records, as after backing up over every one of them.
    void to_start();

    // The words it may hold: its own bound, or what the zone holds and memory can still give.
    int64_t capacity() const;
    // What bounds that: the bound set, or what bounds the memory a run may take.
    std::string bound() const;
    // After a refusal: the words the last record needed, and the words the store could hold
    // then (its bound, or the zone it could not grow); and the bytes of memory the zone used
    // for the words it held, and could still have taken, then.
    int64_t refused_at() const { return refused_at_; }
    int64_t held_at_refusal() const { return held_at_refusal_; }
    double bytes_at_refusal() const { return bytes_at_refusal_; }
    double room_at_refusal() const { return room_at_refusal_; }

  private:
    // The zone's entries made to reach word `last`, and the words of the records to reach
    // `words`, within the bound.
    bool fits(int64_t words, int64_t last) const;
    void refuse(int64_t words) const;
    int64_t capacity_;
    StoreTexts texts_;
    std::FILE* file_ = nullptr;
    int64_t file_words_ = 0;
    mutable int64_t refused_at_ = 0;
    mutable int64_t held_at_refusal_ = 0;
    mutable double bytes_at_refusal_ = 0, room_at_refusal_ = 0;
};

// The eliminated equations the zone holds, walked oldest first or newest first, each with its
// front's DOF numbers given whole: signed as stored, and as indexes of X (|g| - 1). The walk is
// of the zone as the last solve left it; false where it holds anything else (a record that is
// no eliminated equation, or entries that do not fit together).
class EliminationWalk {
  public:
    bool first();
    bool last();
    bool next(); // false after the last
    bool back(); // false before the first
    int32_t nf() const { return nf_; }
    int32_t head(int32_t i) const { return head_[i]; }
    int32_t head_words() const { return hw_; }
    const int32_t* lfront() const { return lf_.data(); }
    const int32_t* index() const { return ix_.data(); }
    const void* row() const { return row_; }
    // Where the entry lies and how long it is, for fetching the ones beside it.
    const int32_t* at() const;
    int64_t words() const { return len_; }

  private:
    bool load(int64_t start);
    bool step(bool backward); // the numbers after the entry's changes, or before them
    int64_t start_ = 0, len_ = 0;
    int32_t nf_ = 0, hw_ = 0, n_ = 0;
    int32_t head_[2] = {0, 0};
    const void* row_ = nullptr;
    const int32_t* delta_ = nullptr;
    std::vector<int32_t> lf_, ix_;
};

// The zone's state: changed by every open() and write; a walk of a solve's records is valid
// while it is the same.
uint64_t zone_generation();
// The zone's bytes in use, in its own tight form.
double zone_bytes_used();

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
