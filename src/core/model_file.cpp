// WRITEBIN and READBIN: the binary model file, bit-exact copies of chosen words of the area.
#include "core/model_file.hpp"

#include "platform/fio/units.hpp"
#include "platform/fio/whole_file.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "platform/memory/large_pages.hpp"
#include "platform/memory/memory_room.hpp"
#include "platform/process/process.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace korvid::core {

static_assert(std::endian::native == std::endian::little,
              "the model file holds little-endian words copied straight from the area");

namespace {

// Forms of the file, the first word of its header. The first compact form carries the mesh's
// elements and nodes only; the current one also the particles stored after them (elements NE+1..
// NE+NPARTE, nodes ND+1..ND+NPARTN) and the groups given to new elements (IEGACT, IMPACT, IRCACT).
enum Form : int32_t { kFormCompactMesh = 0, kFormWhole = 1, kFormCompact = 2 };

// Counts that size the compact form; each is a word of the area carried by the file itself.
// ne and nd count the elements and nodes the file carries (particles included in the current
// form).
struct Counts {
    int32_t ne = 0, nd = 0, nj = 0, npt = 0, nconn = 0, ntc = 0;
};

// One stretch of the compact form in file order: for i = 0..n-1, for j = 0..width-1, the word
// base[j] + i; then `pad` words that hold no word of the area (written 0, dropped on read).
struct Piece {
    int32_t n = 0, width = 1, pad = 0;
    int32_t base[28] = {};
    int8_t mark = 0; // the reader's stages end after a marked piece (see kStage*)
    int64_t words() const { return int64_t(n) * width + pad; }
};

// Stage ends of the reader: after the first the group counts are known, after the second the
// connectivity length LUE(NE+1) (last word of the piece), after the third NTC (likewise).
enum : int8_t { kStageGroupCounts = 1, kStageConnectivity = 2, kStageRows = 3 };

Piece run(int32_t first, int32_t n, int8_t mark = 0) {
    Piece p;
    p.n = n;
    p.base[0] = first;
    p.mark = mark;
    return p;
}

Piece interleave(int32_t n, std::initializer_list<int32_t> bases) {
    Piece p;
    p.n = n;
    p.width = int32_t(bases.size());
    std::copy(bases.begin(), bases.end(), p.base);
    return p;
}

// Kind tables are stored kind by kind: the transpose of their order in the area.
Piece by_kind(int32_t first, int32_t entries) {
    Piece p;
    p.n = 19;
    p.width = entries;
    for (int32_t j = 0; j < entries; ++j) p.base[j] = first + 19 * j;
    return p;
}

// The compact form after its header, in file order.
std::vector<Piece> compact_plan(const Counts& c, int32_t form) {
    std::vector<Piece> plan;
    plan.reserve(48);
    plan.push_back(run(1, 2676, kStageGroupCounts)); // word 2676 is also IUE(1), stored again
    plan.push_back(by_kind(KEPN.first, 15));
    plan.push_back(by_kind(KEPF.first, 15));
    plan.push_back(by_kind(KNEP.first, 28));
    Piece element = interleave(c.ne, {MUE.first, MUX.first, IEGE.first, IRCE.first, IMPE.first});
    for (int32_t col = 1; col <= kEparColumns; ++col)
        element.base[element.width++] = EPAR.word(1, col);
    plan.push_back(element);
    plan.push_back(run(LUE.first, c.ne + 1, kStageConnectivity));
    plan.push_back(run(IUE.first, c.nconn));
    plan.push_back(interleave(c.nd, {XND.first, YND.first, ZND.first}));
    plan.push_back(run(JPU.first, c.nj));
    plan.push_back(run(LPU.first, kDofSlots));
    for (int32_t set = 0; set < 4; ++set) // IPU, then the value sets V1, V2, V3
        for (int32_t k = 0; k < c.nj; ++k)
            plan.push_back(run(IPU.first + set * kValueSetWords + k * kMaxNodes, c.nd));
    plan.push_back(run(BOXGRID.first, 12));
    plan.push_back(interleave(c.npt, {XPT.first, YPT.first, ZPT.first, NDPT.first}));
    plan.push_back(run(ISF.first, NCONTC.last - ISF.first + 1));
    plan.push_back(run(kUserVarFirst, NTC.word - kUserVarFirst + 1, kStageRows));
    // A full matrix stores NTC + 1 = 8,193 rows per column; the row beyond the capacity is
    // written as 0 and dropped on read, so no column's run reaches into the next one.
    const int32_t rows = std::min(c.ntc + 1, kMaxObsRows);
    for (int32_t col = 1; col <= 10; ++col) {
        Piece p = run(MOP.word(1, col), rows);
        p.pad = c.ntc + 1 - rows;
        plan.push_back(p);
    }
    plan.push_back(run(ITC.first, kAreaWords - ITC.first + 1));
    plan.push_back(run(QTC.first, 10));
    plan.push_back(run(COLKNAM.first, COLKNAM.words));
    if (form == kFormCompact) plan.push_back(run(CURGRP.first, 3)); // IEGACT, IMPACT, IRCACT
    return plan;
}

int64_t body_words(const std::vector<Piece>& plan) {
    int64_t n = 0;
    for (const Piece& p : plan) n += p.words();
    return n;
}

// What a reader found wrong; empty while nothing is.
using Problem = std::string;

Problem beyond(const char* what, int64_t value, int64_t capacity) {
    return std::string(what) + " = " + std::to_string(value) + " lies outside 0.." +
           std::to_string(capacity);
}

// Group counts among words 1..2676, held from `word1` on (word w at word1[w - 1]), checked
// against the capacities before they size anything.
Problem group_counts(const Word* word1, int32_t form, Counts& c) {
    const int64_t ne = word1[NE.word - 1].i, nd = word1[ND.word - 1].i;
    const int64_t npe = form == kFormCompact ? word1[NPARTE.word - 1].i : 0;
    const int64_t npn = form == kFormCompact ? word1[NPARTN.word - 1].i : 0;
    c.nj = word1[NJ.word - 1].i;
    c.npt = word1[NPT.word - 1].i;
    if (ne < 0 || ne > kMaxElements) return beyond("NE", ne, kMaxElements);
    if (nd < 0 || nd > kMaxNodes) return beyond("ND", nd, kMaxNodes);
    if (npe < 0 || ne + npe > kMaxElements) return beyond("NE + particles", ne + npe, kMaxElements);
    if (npn < 0 || nd + npn > kMaxNodes) return beyond("ND + particle nodes", nd + npn, kMaxNodes);
    if (c.nj < 0 || c.nj > kMaxActiveDof) return beyond("NJ", c.nj, kMaxActiveDof);
    if (c.npt < 0 || c.npt > kMaxPoints) return beyond("NPT", c.npt, kMaxPoints);
    c.ne = int32_t(ne + npe);
    c.nd = int32_t(nd + npn);
    return {};
}
Problem connectivity_fits(int32_t nconn) {
    if (nconn < 0 || nconn > kMaxConnectivity)
        return beyond("connectivity length LUE(NE+1)", nconn, kMaxConnectivity);
    return {};
}
Problem rows_fit(int32_t ntc) {
    if (ntc < 0 || ntc > kMaxObsRows) return beyond("NTC", ntc, kMaxObsRows);
    return {};
}

int64_t magnitude(int32_t v) { return v < 0 ? -int64_t(v) : int64_t(v); }

// Integer words A(i) = word first + i - 1 of the model just read, i = 1, 2, ...: in the area, or
// where they stand among the words read before they are put in place.
struct Column {
    const Word* at; // A(1)
    int64_t stride;
    int32_t operator()(int32_t i) const { return at[int64_t(i - 1) * stride].i; }
};

// The model a file brings, seen before it is put in place: the words read, in file order by
// the plan (the compact form; a word the form does not carry keeps its value in the area, and of
// a word carried twice the later copy counts, as after the scatter), or words 1.. in order (the
// whole form, plan null).
class Incoming {
  public:
    Incoming(const Word* words, const std::vector<Piece>* plan) : words_(words), plan_(plan) {}

    Column column(int32_t first) const {
        if (!plan_) return {words_ + first - 1, 1};
        Column found{area_words() + first, 1};
        int64_t offset = 0;
        for (const Piece& p : *plan_) {
            for (int32_t j = 0; j < p.width; ++j)
                if (first >= p.base[j] && first < p.base[j] + p.n)
                    found = {words_ + offset + int64_t(first - p.base[j]) * p.width + j, p.width};
            offset += p.words();
        }
        return found;
    }
    int32_t word(int32_t w) const { return column(w)(1); }

  private:
    const Word* words_;
    const std::vector<Piece>* plan_;
};

// Every count, pointer and node number of the model a file brings, against its capacity: what
// the programs index their tables with. The first problem found, or nothing.
Problem model_problem(const Incoming& in, int32_t form) {
    Counts c;
    {
        Word scalars[2676]; // group_counts reads words 1..2676 in order
        for (int32_t w : {NE.word, ND.word, NPARTE.word, NPARTN.word, NJ.word, NPT.word})
            scalars[w - 1] = Word{.i = in.word(w)};
        if (Problem p = group_counts(scalars, form == kFormWhole ? kFormCompact : form, c);
            !p.empty())
            return p;
    }
    const Column lue = in.column(LUE.first), mue = in.column(MUE.first), mux = in.column(MUX.first),
                 iue = in.column(IUE.first), jpu = in.column(JPU.first), lpu = in.column(LPU.first),
                 ndpt = in.column(NDPT.first);
    if (Problem p = connectivity_fits(lue(c.ne + 1)); !p.empty()) return p;
    if (Problem p = rows_fit(in.word(NTC.word)); !p.empty()) return p;
    const struct {
        const char* name;
        int32_t value, capacity;
    } counts[] = {{"NCR", in.word(NCR.word), kMaxCurves},
                  {"NSF", in.word(NSF.word), kMaxSurfaces},
                  {"NVL", in.word(NVL.word), kMaxVolumes},
                  {"NCONT", in.word(NCONT.word), kMaxContours}};
    for (const auto& k : counts)
        if (k.value < 0 || k.value > k.capacity) return beyond(k.name, k.value, k.capacity);
    const int32_t nconn = lue(c.ne + 1);
    for (int32_t e = 1; e <= c.ne; ++e) {
        const auto el = [e](const char* what) { return "element " + std::to_string(e) + what; };
        if (magnitude(mue(e)) > kMaxNodesPerElement)
            return beyond(el(": node count").c_str(), mue(e), kMaxNodesPerElement);
        if (magnitude(mux(e)) > kMaxNodesPerElement)
            return beyond(el(": internal node count").c_str(), mux(e), kMaxNodesPerElement);
        if (magnitude(lue(e)) + magnitude(mue(e)) > kMaxConnectivity)
            return beyond(el(": end of its node list").c_str(),
                          magnitude(lue(e)) + magnitude(mue(e)), kMaxConnectivity);
    }
    for (int32_t i = 1; i <= nconn; ++i)
        if (magnitude(iue(i)) > kMaxNodes)
            return beyond(("node number IUE(" + std::to_string(i) + ")").c_str(), iue(i),
                          kMaxNodes);
    for (int32_t j = 1; j <= c.nj; ++j)
        if (jpu(j) < 1 || jpu(j) > kDofSlots)
            return beyond(("DOF kind JPU(" + std::to_string(j) + ")").c_str(), jpu(j), kDofSlots);
    // A kind's values run from LPU + 1 to LPU + the node capacity within the value sets.
    for (int32_t k = 1; k <= kDofSlots; ++k)
        if (lpu(k) >= 0 && lpu(k) > kValueSetWords - kMaxNodes)
            return beyond(("DOF offset LPU(" + std::to_string(k) + ")").c_str(), lpu(k),
                          kValueSetWords - kMaxNodes);
    for (int32_t p = 1; p <= c.npt; ++p)
        if (magnitude(ndpt(p)) > kMaxNodes)
            return beyond(("node of point " + std::to_string(p)).c_str(), ndpt(p), kMaxNodes);
    return {};
}

// Gathers words into large blocks so the file sees few, big writes.
class Writer {
  public:
    explicit Writer(std::FILE* f) : f_(f), buf_(kBlock) {}
    ~Writer() { flush(); }

    void put(const Word* w, size_t n) {
        if (n >= kBlock / 4) { // long runs go straight from the area
            flush();
            write(w, n);
            return;
        }
        while (n > 0) {
            const size_t k = std::min(n, kBlock - len_);
            std::memcpy(buf_.data() + len_, w, k * sizeof(Word));
            len_ += k, w += k, n -= k;
            if (len_ == kBlock) flush();
        }
    }
    void put(Word w) {
        buf_[len_++] = w;
        if (len_ == kBlock) flush();
    }
    // Words i = 0..n-1 of each of the `width` columns starting at `base`, row by row: whole rows
    // go into the block without a test for its end at every word.
    void put_rows(const Word* area, const int32_t* base, int32_t width, int32_t n) {
        for (int32_t i = 0; i < n;) {
            const int32_t rows = std::min<int32_t>(n - i, int32_t((kBlock - len_) / size_t(width)));
            if (rows == 0) {
                flush();
                continue;
            }
            Word* to = buf_.data() + len_;
            for (int32_t r = i; r < i + rows; ++r)
                for (int32_t j = 0; j < width; ++j) *to++ = area[base[j] + r];
            len_ += size_t(rows) * size_t(width);
            i += rows;
        }
    }
    void flush() {
        write(buf_.data(), len_);
        len_ = 0;
    }
    // True when every word went out to the stream.
    bool finish() {
        flush();
        return ok_ && std::fflush(f_) == 0;
    }

  private:
    static constexpr size_t kBlock = size_t(1) << 16;
    // Every few megabytes the words written go on their way to the disk while the model is
    // still being written: the file's synchronisation then waits for the last of them only.
    static constexpr size_t kSendEvery = size_t(1) << 18;
    void write(const Word* w, size_t n) {
        if (ok_ && n > 0) ok_ = std::fwrite(w, sizeof(Word), n, f_) == n;
        unsent_ += n;
        if (ok_ && unsent_ >= kSendEvery) {
            unsent_ = 0;
            fio::send_to_disk(f_, sent_);
        }
    }
    std::FILE* f_;
    std::vector<Word> buf_;
    size_t len_ = 0;
    bool ok_ = true;
    size_t unsent_ = 0; // words
    off_t sent_ = 0;
};

void gather(Writer& out, const Piece& p) {
    const Word* area = area_words();
    if (p.width == 1) {
        out.put(area + p.base[0], size_t(p.n));
    } else {
        out.put_rows(area, p.base, p.width, p.n);
    }
    for (int32_t i = 0; i < p.pad; ++i) out.put(Word{0});
}

const Word* scatter(const Word* in, const Piece& p) {
    Word* area = area_words();
    if (p.width == 1) {
        std::copy(in, in + p.n, area + p.base[0]);
        in += p.n;
    } else {
        for (int32_t i = 0; i < p.n; ++i)
            for (int32_t j = 0; j < p.width; ++j) area[p.base[j] + i] = *in++;
    }
    return in + p.pad;
}

// Room for the words of a file as read, before they are checked and put in place: a zone, which
// the next model file read by this program takes again without touching new memory.
struct Staging {
    explicit Staging(int64_t words)
        : bytes(size_t(words) * sizeof(Word)),
          words(static_cast<Word*>(memory::acquire_zone(bytes))) {
        // The member, not the parameter of the same name: a map that failed is no zone.
        if (!this->words) throw std::bad_alloc();
    }
    ~Staging() { memory::release_zone(words, bytes); }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    size_t bytes;
    Word* words;
};

bool read_words(std::FILE* f, Word* to, int64_t n) {
    return n == 0 || std::fread(to, sizeof(Word), size_t(n), f) == size_t(n);
}

// Words of the plan up to the end of the piece marked `mark`.
int64_t words_through(const std::vector<Piece>& plan, int8_t mark) {
    int64_t n = 0;
    for (const Piece& p : plan) {
        n += p.words();
        if (p.mark == mark) break;
    }
    return n;
}

const Problem kShort = "the file ends early or cannot be read";

// The area is changed only by a file that was read whole and passed every check: the words are
// checked where they were read, then put in place.
Problem read_whole(std::FILE* f) {
    const Staging staged(kAreaWords);
    if (!read_words(f, staged.words, kAreaWords)) return kShort;
    if (Problem p = model_problem(Incoming(staged.words, nullptr), kFormWhole); !p.empty())
        return p;
    std::copy(staged.words, staged.words + kAreaWords, area_words() + 1);
    return {};
}

// The words a file holds from the stream's position on; -1 when that is not known (no regular
// file).
int64_t words_left(std::FILE* f) {
    struct stat st {};
    const off_t at = ftello(f);
    if (at < 0 || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return std::max<int64_t>(0, (int64_t(st.st_size) - int64_t(at)) / int64_t(sizeof(Word)));
}

// The compact body is staged in file order, stage by stage as its counts become known, and
// scattered into the area only once all of it was read and every count fits. The room is the
// model's, not the capacity's: a file cannot bring more words than it holds, and the room taken
// again by the next read is cleared only as far as this one's. The words are read, not mapped:
// a file cut short by another program while it is read must end the read with its message, not
// the program.
Problem read_compact(std::FILE* f, int32_t form) {
    static const int64_t kMostWords = body_words(compact_plan(
        {kMaxElements, kMaxNodes, kMaxActiveDof, kMaxPoints, kMaxConnectivity, kMaxObsRows},
        kFormCompact));
    const int64_t left = words_left(f);
    const Staging staged(left < 0 ? kMostWords : std::clamp<int64_t>(left, 1, kMostWords));
    Word* s = staged.words;
    const int64_t room = int64_t(staged.bytes / sizeof(Word));
    // Words have..upto-1 of the body; a file that ends before them ends early.
    const auto read_to = [&](int64_t have, int64_t upto) {
        return upto <= room && read_words(f, s + have, upto - have);
    };

    Counts c;
    int64_t have = words_through(compact_plan(c, form), kStageGroupCounts);
    if (!read_to(0, have)) return kShort;
    if (Problem p = group_counts(s, form, c); !p.empty()) return p; // words 1..2676 in order

    int64_t upto = words_through(compact_plan(c, form), kStageConnectivity);
    if (!read_to(have, upto)) return kShort;
    have = upto;
    c.nconn = s[have - 1].i;
    if (Problem p = connectivity_fits(c.nconn); !p.empty()) return p;

    upto = words_through(compact_plan(c, form), kStageRows);
    if (!read_to(have, upto)) return kShort;
    have = upto;
    c.ntc = s[have - 1].i;
    if (Problem p = rows_fit(c.ntc); !p.empty()) return p;

    const std::vector<Piece> plan = compact_plan(c, form);
    upto = body_words(plan);
    if (!read_to(have, upto)) return kShort;

    if (Problem p = model_problem(Incoming(s, &plan), form); !p.empty()) return p;
    const Word* in = s;
    for (const Piece& p : plan) in = scatter(in, p);
    // The published layout carries no particles: counts of them among its scalar words would
    // name rows the file did not bring.
    if (form == kFormCompactMesh) {
        NPARTE = 0;
        NPARTN = 0;
    }
    // The fourth value set is work data of kvd's streamlines; it is not carried, so it is
    // cleared for the slots and nodes just read (pages the program never touched stay so).
    for (int32_t k = 1; k <= c.nj; ++k)
        memory::zero_range(&V4((k - 1) * kMaxNodes + 1), size_t(c.nd) * sizeof(float));
    return {};
}

} // namespace

bool WRITEBIN(std::FILE* f, int32_t flag, CompactReader readers) {
    Writer out(f);
    const int32_t form = flag != 0                                ? kFormWhole
                         : readers == CompactReader::OwnPrograms ? kFormCompact
                                                                  : kFormCompactMesh;
    const Word head[2] = {{.i = form}, {.i = kAreaWords}};
    out.put(head, 2);
    if (form == kFormWhole) {
        out.put(area_words() + 1, kAreaWords);
        return out.finish();
    }
    // Counts are clamped so that a damaged model never makes the writer read past an array
    // (the reader then refuses the file); a model within its capacities is written as it is.
    Counts c;
    c.ne = std::clamp(NE(), 0, kMaxElements);
    c.nd = std::clamp(ND(), 0, kMaxNodes);
    if (form == kFormCompact) {
        c.ne += std::clamp(NPARTE(), 0, kMaxElements - c.ne);
        c.nd += std::clamp(NPARTN(), 0, kMaxNodes - c.nd);
    }
    c.nj = std::clamp(NJ(), 0, kMaxActiveDof);
    c.npt = std::clamp(NPT(), 0, kMaxPoints);
    c.nconn = std::clamp(LUE(c.ne + 1), 0, kMaxConnectivity);
    c.ntc = std::clamp(NTC(), 0, kMaxObsRows);
    for (const Piece& p : compact_plan(c, form)) gather(out, p);
    return out.finish();
}

void READBIN(std::FILE* f, int32_t& error, std::string* why) {
    Word head[2];
    Problem p;
    if (!read_words(f, head, 2)) {
        p = kShort;
    } else if (head[1].i != kAreaWords) {
        error = head[1].i;
        if (why)
            *why = "the file holds a model of " + std::to_string(head[1].i) + " words, not " +
                   std::to_string(kAreaWords);
        return;
    } else if (head[0].i == kFormWhole || head[0].i == kFormCompact ||
               head[0].i == kFormCompactMesh) {
        // The room the words are read into may be more than the process can have: the file is
        // then refused, the model kept, as for any file that cannot be read.
        try {
            p = head[0].i == kFormWhole ? read_whole(f) : read_compact(f, head[0].i);
        } catch (const std::bad_alloc&) {
            memory::give_back_room();
            p = process::program_name() + " cannot have the memory it needs to read it: " +
                memory::need_against_room(double(kAreaWords) * sizeof(Word), memory::memory_room());
        }
    } else {
        p = "unknown form " + std::to_string(head[0].i) + " in the file's header";
    }
    error = p.empty() ? 0 : -1;
    if (why) *why = p;
}

namespace {

// Words of the area's last run (from ITC to the status word) read from a model file without
// reading the model; false when the file is no model file of this layout.
bool read_tail_words(std::FILE* f, int32_t first, int32_t count, Word* out) {
    Word head[2];
    if (std::fseek(f, 0, SEEK_SET) != 0 || !read_words(f, head, 2) || head[1].i != kAreaWords)
        return false;
    // The status word is the last word of the area: the last word of the whole form, and in the
    // compact forms the last word of group 14, before the groups that follow it.
    int64_t after = 0;
    if (head[0].i == kFormCompactMesh || head[0].i == kFormCompact) {
        const std::vector<Piece> tail = compact_plan({}, head[0].i);
        for (auto p = tail.rbegin(); p != tail.rend() && p->base[0] != ITC.first; ++p)
            after += p->words();
    } else if (head[0].i != kFormWhole) {
        return false;
    }
    const int64_t from_end = after + (kAreaWords - first + 1);
    return fseeko(f, -4 * from_end, SEEK_END) == 0 && read_words(f, out, count);
}

} // namespace

bool read_status_word(std::FILE* f, int32_t& status) {
    Word w;
    if (!read_tail_words(f, kAreaWords, 1, &w)) return false;
    status = w.i;
    return true;
}

bool read_problem_name(std::FILE* f, std::string& name) {
    static_assert(ProblemName.first >= ITC.first);
    Word w[2];
    if (!read_tail_words(f, ProblemName.first, 2, w)) return false;
    name.assign(reinterpret_cast<const char*>(w), sizeof w);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    return true;
}

bool WRITEBIN(int32_t unit, int32_t flag, CompactReader readers) {
    std::FILE* f = fio::binary_stream(unit);
    return f && WRITEBIN(f, flag, readers);
}

void READBIN(int32_t unit, int32_t& error, std::string* why) {
    std::FILE* f = fio::binary_stream(unit);
    if (!f) {
        error = -1;
        if (why) *why = "the model file is not open";
        return;
    }
    READBIN(f, error, why);
}

} // namespace korvid::core
