// The binary model file: exact layout of both forms, round trips, and refused files.
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/units.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace korvid::core;

namespace {

uint32_t hash_word(uint32_t seed, uint32_t w) {
    uint32_t x = seed * 0x9E3779B9u ^ w * 0x85EBCA6Bu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Every word of the area random (reals included: any bit pattern must travel unchanged).
void fill_area(uint32_t seed) {
    for (int32_t w = 1; w <= kAreaWords; ++w) seti(w, int32_t(hash_word(seed, uint32_t(w))));
}

// Index of the first word that differs from the seed's fill, 0 when the area is untouched.
int32_t first_change(uint32_t seed) {
    for (int32_t w = 1; w <= kAreaWords; ++w)
        if (geti(w) != int32_t(hash_word(seed, uint32_t(w)))) return w;
    return 0;
}

// Forms of the file: the earlier compact form (mesh only) and the current one.
constexpr int32_t kEarlierForm = 0, kCurrentForm = 2;

// ne and nd count what the file carries: the mesh's elements and nodes, and in the current form
// the particles after them.
struct Counts {
    int32_t ne, nd, nj, npt, nconn, ntc;
};

// A small random mesh over an area of random words: consistent connectivity, active DOF kinds,
// points and observation rows; the other counts and pointers within their capacities.
Counts build_model(uint32_t seed, int32_t ne, int32_t nd, int32_t nj, int32_t npt, int32_t ntc) {
    fill_area(seed);
    SETCOM();
    NE = ne;
    ND = nd;
    NJ = nj;
    NPT = npt;
    NTC = ntc;
    NPARTE = 0;
    NPARTN = 0;
    NCR = 0;
    NSF = 0;
    NVL = 0;
    NCONT = 0;
    for (int32_t p = 1; p <= npt; ++p) NDPT(p) = p % 3 == 0 ? -p : p;
    uint32_t r = seed;
    auto next = [&r] { return r = hash_word(r, 7u); };
    LUE(1) = 0;
    for (int32_t e = 1; e <= ne; ++e) {
        int32_t count = 2 + int32_t(next() % 7);
        MUE(e) = e % 5 == 0 ? -count : count;
        MUX(e) = e % 4 == 0 ? 1 : 0;
        LUE(e + 1) = LUE(e) + count;
        for (int32_t i = 1; i <= count; ++i) {
            int32_t node = 1 + int32_t(next() % uint32_t(nd));
            IUE(LUE(e) + i) = i == 1 && e % 3 == 0 ? -node : node;
        }
    }
    for (int32_t k = 1; k <= 30; ++k) LPU(k) = -1;
    for (int32_t s = 1; s <= nj; ++s) {
        JPU(s) = 1 + (s * 5) % 24;
        LPU(JPU(s)) = (s - 1) * kMaxNodes;
    }
    return {ne, nd, nj, npt, LUE(ne + 1), ntc};
}

// The compact form word by word as the group table lays it out: the area word that each
// position of the body carries, 0 for a row beyond the observation matrix's capacity. The
// current form adds the groups given to new elements (IEGACT, IMPACT, IRCACT) at its end.
std::vector<int32_t> reference_layout(const Counts& c, int32_t form = kCurrentForm) {
    std::vector<int32_t> v;
    auto run = [&v](int32_t first, int32_t n) {
        for (int32_t i = 0; i < n; ++i) v.push_back(first + i);
    };
    run(1, 2676);
    for (int32_t base : {282657, 282942})
        for (int32_t k = 1; k <= 19; ++k)
            for (int32_t j = 1; j <= 15; ++j) v.push_back(base + 19 * j + k);
    for (int32_t k = 1; k <= 19; ++k)
        for (int32_t j = 1; j <= 28; ++j) v.push_back(283227 + 19 * j + k);
    for (int32_t e = 1; e <= c.ne; ++e) {
        for (int32_t base : {202676, 242676, 883778, 923778, 963778}) v.push_back(base + e);
        for (int32_t col = 1; col <= 15; ++col) v.push_back(243778 + 40000 * col + e);
    }
    run(162676, c.ne + 1);
    run(2676, c.nconn);
    for (int32_t n = 1; n <= c.nd; ++n)
        for (int32_t base : {1003778, 1043778, 1083778}) v.push_back(base + n);
    run(1123779, c.nj);
    run(1123815, 30);
    for (int32_t s = 0; s <= 3; ++s)
        for (int32_t k = 1; k <= c.nj; ++k)
            for (int32_t n = 1; n <= c.nd; ++n)
                v.push_back(1123844 + 720000 * s + (k - 1) * 40000 + n);
    run(4803845, 12);
    for (int32_t p = 1; p <= c.npt; ++p)
        for (int32_t base : {4803856, 4804156, 4804456, 4804756}) v.push_back(base + p);
    run(4805057, 4808476 - 4805057 + 1);
    run(4808636, 4814435 - 4808636 + 1);
    for (int32_t col = 1; col <= 10; ++col)
        for (int32_t row = 1; row <= c.ntc + 1; ++row)
            v.push_back(row <= 8192 ? 4814436 + 8192 * (col - 1) + row - 1 : 0);
    run(4896356, 4907742 - 4896356 + 1);
    run(4896366, 10);
    run(4907687, 40);
    if (form == kCurrentForm) run(4808627, 3);
    return v;
}

// Words of a compact file, header included.
int64_t formula_words(const Counts& c, int32_t form = kCurrentForm) {
    return 24480 + 21LL * c.ne + c.nconn + 3LL * c.nd + c.nj + 4LL * c.nj * c.nd + 4LL * c.npt +
           10LL * (c.ntc + 1) + (form == kCurrentForm ? 3 : 0);
}

// A file image laid out by hand: header, then the words of the layout as the area holds them.
std::vector<int32_t> image_of(const Counts& c, int32_t form) {
    std::vector<int32_t> image = {form, kAreaWords};
    for (int32_t w : reference_layout(c, form)) image.push_back(w ? geti(w) : 0);
    return image;
}

std::vector<int32_t> write_image(int32_t flag) {
    std::FILE* f = std::tmpfile();
    WRITEBIN(f, flag);
    std::vector<int32_t> words(size_t(std::ftell(f)) / 4);
    EXPECT_EQ(std::ftell(f) % 4, 0);
    std::rewind(f);
    EXPECT_EQ(std::fread(words.data(), 4, words.size(), f), words.size());
    std::fclose(f);
    return words;
}

// READBIN on the first `bytes` bytes of an image (all of it by default); `why` gets the reason
// of a refusal.
int32_t read_image(const std::vector<int32_t>& words, size_t bytes = size_t(-1),
                   std::string* why = nullptr) {
    std::FILE* f = std::tmpfile();
    std::fwrite(words.data(), 1, std::min(bytes, words.size() * 4), f);
    std::rewind(f);
    int32_t error = 12345;
    READBIN(f, error, why);
    std::fclose(f);
    return error;
}

std::vector<Word> snapshot() { return {area_words(), area_words() + kAreaWords + 1}; }

constexpr uint32_t kModelSeed = 11, kOtherSeed = 29;

class ModelFile : public ::testing::Test {
  protected:
    void TearDown() override { clear_area(); }
};

} // namespace

TEST_F(ModelFile, FreshModelCompactSizeFollowsTheFormula) {
    clear_area();
    SETCOM();
    const std::vector<int32_t> image = write_image(0);
    EXPECT_EQ(int64_t(image.size()), formula_words({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.size(), 24493u);
    EXPECT_EQ(image[0], kCurrentForm);
    EXPECT_EQ(image[1], 4907742);
}

// Node counts of a few words and of many pages of each node column.
class CompactForm : public ModelFile, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CompactForm, IsTheGroupSequenceAndRoundTrips) {
    const Counts c = build_model(kModelSeed, 37, GetParam(), 5, 7, 100);
    const std::vector<Word> model = snapshot();
    const std::vector<int32_t> image = write_image(0);
    const std::vector<int32_t> layout = reference_layout(c);
    ASSERT_EQ(int64_t(layout.size()) + 2, formula_words(c));
    ASSERT_EQ(image.size(), 2 + layout.size());
    EXPECT_EQ(image[0], kCurrentForm);
    EXPECT_EQ(image[1], kAreaWords);
    for (size_t i = 0; i < layout.size(); ++i)
        ASSERT_EQ(image[2 + i], model[size_t(layout[i])].i) << "body word " << i;

    // Read into an area holding other data: carried words come back, the others are kept,
    // except the fourth value set of the active slots and nodes, which is cleared.
    std::vector<char> carried(kAreaWords + 1, 0);
    for (int32_t w : layout) carried[size_t(w)] = 1;
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    for (int32_t w = 1; w <= kAreaWords; ++w) {
        int32_t want = int32_t(hash_word(kOtherSeed, uint32_t(w)));
        if (carried[size_t(w)]) want = model[size_t(w)].i;
        const int32_t v4 = w - V4.first; // V4 index - 1
        if (v4 >= 0 && v4 < c.nj * kMaxNodes && v4 % kMaxNodes < c.nd) want = 0;
        ASSERT_EQ(geti(w), want) << "word " << w;
    }
}
INSTANTIATE_TEST_SUITE_P(ModelFile, CompactForm, ::testing::Values(53, 9001));

TEST_F(ModelFile, WholeFormCopiesEveryWord) {
    build_model(kModelSeed, 37, 53, 5, 7, 100);
    const std::vector<Word> model = snapshot();
    // Any nonzero request stores form flag 1; the model may begin anywhere in the file.
    std::FILE* f = std::tmpfile();
    std::fputs("LEAD", f);
    WRITEBIN(f, 5);
    EXPECT_EQ(std::ftell(f), 4 + 19630976);
    fill_area(kOtherSeed);
    std::fseek(f, 4, SEEK_SET);
    int32_t head[2] = {};
    ASSERT_EQ(std::fread(head, 4, 2, f), 2u);
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], kAreaWords);
    std::fseek(f, 4, SEEK_SET);
    int32_t error = 12345;
    READBIN(f, error);
    std::fclose(f);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(std::memcmp(area_words() + 1, model.data() + 1, sizeof(Word) * kAreaWords), 0);
}

TEST_F(ModelFile, EmptyModelAndFullObservationMatrix) {
    // NE = 0 stores LUE(1) alone; NTC = 8192 stores 8193 rows per column, the last one 0,
    // and no column's run may reach into the next column.
    clear_area();
    SETCOM();
    NTC = kMaxObsRows;
    for (int32_t col = 1; col <= 10; ++col)
        for (int32_t row = 1; row <= kMaxObsRows; ++row) MOP(row, col) = float(col * 100000 + row);
    ITC(1) = 77;
    const std::vector<Word> model = snapshot();
    const std::vector<int32_t> image = write_image(0);
    const Counts c{0, 0, 0, 0, 0, kMaxObsRows};
    const std::vector<int32_t> layout = reference_layout(c);
    ASSERT_EQ(image.size(), 2 + layout.size());
    for (size_t i = 0; i < layout.size(); ++i)
        ASSERT_EQ(image[2 + i], layout[i] ? model[size_t(layout[i])].i : 0) << "body word " << i;

    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    for (int32_t col = 1; col <= 10; ++col)
        for (int32_t row : {1, 2, kMaxObsRows})
            EXPECT_EQ(MOP(row, col), float(col * 100000 + row)) << row << "," << col;
    EXPECT_EQ(ITC(1), 77);
    EXPECT_EQ(LUE(1), 0);
}

TEST_F(ModelFile, ForeignOrDamagedFilesLeaveTheAreaUnchanged) {
    const Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    const std::vector<int32_t> compact = write_image(0);
    const std::vector<int32_t> whole = write_image(1);
    const size_t lue_at = 2 + 2676 + 1102 + 21 * size_t(c.ne); // LUE(NE+1)
    const size_t ntc_at = size_t(formula_words(c)) - 10 * size_t(c.ntc + 1) - 11387 - 50 - 3 - 1;
    ASSERT_EQ(compact[ntc_at], c.ntc);
    ASSERT_EQ(compact[lue_at], c.nconn);

    struct Case {
        const char* what;
        const std::vector<int32_t>* image;
        size_t patch_at; // 0: no patch
        int32_t value;
        size_t bytes; // cut the file here
        int32_t error;
    };
    const size_t all = size_t(-1);
    const size_t cbytes = compact.size() * 4;
    const Case cases[] = {
        {"foreign word count", &compact, 1, 4907720, all, 4907720},
        {"foreign count, whole", &whole, 1, 4907743, all, 4907743},
        {"empty file", &compact, 0, 0, 0, -1},
        {"half a header", &compact, 0, 0, 4, -1},
        {"header only", &compact, 0, 0, 8, -1},
        {"inside the scalar words", &compact, 0, 0, 8 + 4 * 1000, -1},
        {"after the scalar words", &compact, 0, 0, 8 + 4 * 2676, -1},
        {"inside the element tables", &compact, 0, 0, 8 + 4 * 4000, -1},
        {"just before LUE(NE+1)", &compact, 0, 0, 4 * lue_at, -1},
        {"inside the value sets", &compact, 0, 0, cbytes / 2, -1},
        {"just before NTC", &compact, 0, 0, 4 * ntc_at, -1},
        {"inside the columns", &compact, 0, 0, 4 * ntc_at + 400, -1},
        {"last word missing", &compact, 0, 0, cbytes - 4, -1},
        {"last byte missing", &compact, 0, 0, cbytes - 1, -1},
        {"whole form cut", &whole, 0, 0, whole.size() * 4 - 4, -1},
    };
    fill_area(kOtherSeed);
    for (const Case& k : cases) {
        std::vector<int32_t> image = *k.image;
        if (k.patch_at) image[k.patch_at] = k.value;
        EXPECT_EQ(read_image(image, k.bytes), k.error) << k.what;
        ASSERT_EQ(first_change(kOtherSeed), 0) << k.what;
    }
}

TEST_F(ModelFile, CountsBeyondCapacitiesAreRefused) {
    const Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    const int32_t lue_word = LUE.word(c.ne + 1);
    struct Case {
        const char* what;
        int32_t word, value;
    };
    // Each count one beyond its capacity, in a file laid out consistently with that count, so
    // that a reader trusting it would find everything it asks for.
    const Case beyond[] = {{"NE above 40,000", 156, 40001},
                           {"ND above 40,000", 157, 40001},
                           {"NJ above 18", 180, 19},
                           {"NPT above 300", 151, 301},
                           {"LUE(NE+1) above 160,000", lue_word, 160001},
                           {"NTC above 8,192", NTC.word, 8193}};
    std::vector<std::vector<int32_t>> images;
    for (const Case& k : beyond) {
        const int32_t kept = geti(k.word);
        seti(k.word, k.value);
        images.push_back(image_of({NE, ND, NJ, NPT, LUE(NE + 1), NTC}, kCurrentForm));
        seti(k.word, kept);
    }
    // Negative counts, and counts beyond the capacities in the whole form.
    const std::vector<int32_t> compact = write_image(0);
    const std::vector<int32_t> whole = write_image(1);
    const size_t lue_at = 2 + 2676 + 1102 + 21 * size_t(c.ne);
    const size_t ntc_at = size_t(formula_words(c)) - 10 * size_t(c.ntc + 1) - 11387 - 50 - 3 - 1;
    ASSERT_EQ(compact[lue_at], c.nconn);
    ASSERT_EQ(compact[ntc_at], c.ntc);
    struct Patch {
        const char* what;
        bool whole;
        size_t at;
        int32_t value;
    };
    auto group2 = [](int32_t w) { return size_t(2 + w - 1); };
    const Patch patches[] = {
        {"NE negative", false, group2(156), -1},
        {"ND negative", false, group2(157), -3},
        {"NJ negative", false, group2(180), -1},
        {"NPT negative", false, group2(151), -1},
        {"LUE(NE+1) negative", false, lue_at, -1},
        {"NTC negative", false, ntc_at, -2},
        {"whole form, NE above 40,000", true, group2(156), 40001},
        {"whole form, NTC above 8,192", true, group2(NTC.word), 8193},
        {"whole form, LUE(NE+1) above 160,000", true, group2(lue_word), 160001},
    };

    fill_area(kOtherSeed);
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(read_image(images[i]), -1) << beyond[i].what;
        ASSERT_EQ(first_change(kOtherSeed), 0) << beyond[i].what;
    }
    for (const Patch& k : patches) {
        std::vector<int32_t> image = k.whole ? whole : compact;
        image[k.at] = k.value;
        if (!k.whole) image.resize(image.size() + 100000, 0);
        EXPECT_EQ(read_image(image), -1) << k.what;
        ASSERT_EQ(first_change(kOtherSeed), 0) << k.what;
    }
    // A count at its bound is valid: no connectivity at all.
    std::vector<int32_t> image = compact;
    image[lue_at] = 0;
    image.erase(image.begin() + long(lue_at + 1), image.begin() + long(lue_at + 1 + c.nconn));
    EXPECT_EQ(read_image(image), 0);
    EXPECT_EQ(LUE(c.ne + 1), 0);
}

// Files written before particles and active groups were carried still read: the particles and
// groups of the area stay as they were.
TEST_F(ModelFile, EarlierCompactFormStillReads) {
    const Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    const std::vector<Word> model = snapshot();
    const std::vector<int32_t> image = image_of(c, kEarlierForm);
    ASSERT_EQ(int64_t(image.size()), formula_words(c, kEarlierForm));
    std::vector<char> carried(kAreaWords + 1, 0);
    for (int32_t w : reference_layout(c, kEarlierForm)) carried[size_t(w)] = 1;
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    for (int32_t w = 1; w <= kAreaWords; ++w) {
        int32_t want = int32_t(hash_word(kOtherSeed, uint32_t(w)));
        if (carried[size_t(w)]) want = model[size_t(w)].i;
        const int32_t v4 = w - V4.first;
        if (v4 >= 0 && v4 < c.nj * kMaxNodes && v4 % kMaxNodes < c.nd) want = 0;
        ASSERT_EQ(geti(w), want) << "word " << w;
    }
}

// The particle solver gets the particle elements and their centre nodes, and the mesh programs
// the groups for new elements; both come back.
TEST_F(ModelFile, ParticlesAndActiveGroupsTravel) {
    Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    NPARTE = 2;
    NPARTN = 2;
    for (int32_t p = 1; p <= 2; ++p) {
        const int32_t e = c.ne + p, n = c.nd + p;
        MUE(e) = 1;
        MUX(e) = 0;
        LUE(e + 1) = LUE(e) + 1;
        IUE(LUE(e) + 1) = n;
        XND(n) = 0.25f * float(p);
    }
    CURGRP(1) = 3, CURGRP(2) = 2, CURGRP(3) = 5;
    const Counts carried{c.ne + 2, c.nd + 2, c.nj, c.npt, LUE(c.ne + 3), c.ntc};
    const std::vector<Word> model = snapshot();
    const std::vector<int32_t> image = write_image(0);
    const std::vector<int32_t> layout = reference_layout(carried);
    ASSERT_EQ(image.size(), 2 + layout.size());
    for (size_t i = 0; i < layout.size(); ++i)
        ASSERT_EQ(image[2 + i], model[size_t(layout[i])].i) << "body word " << i;
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    EXPECT_EQ(NPARTE(), 2);
    for (int32_t p = 1; p <= 2; ++p) {
        EXPECT_EQ(IUE(LUE(c.ne + p) + 1), c.nd + p) << p;
        EXPECT_EQ(XND(c.nd + p), 0.25f * float(p)) << p;
    }
    EXPECT_EQ(CURGRP(1), 3);
    EXPECT_EQ(CURGRP(2), 2);
    EXPECT_EQ(CURGRP(3), 5);
}

// A snapshot for any reader has the published layout word for word: header word 1 = 0, the
// mesh without its particles, no extra words; read back, it names no particles it did not
// bring.
TEST_F(ModelFile, SnapshotsForAnyReaderHaveThePublishedLayout) {
    Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    NPARTE = 2;
    NPARTN = 2;
    for (int32_t p = 1; p <= 2; ++p) {
        const int32_t e = c.ne + p, n = c.nd + p;
        MUE(e) = 1;
        LUE(e + 1) = LUE(e) + 1;
        IUE(LUE(e) + 1) = n;
    }
    const std::vector<Word> model = snapshot();
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(WRITEBIN(f, 0, CompactReader::AnyReader));
    std::vector<int32_t> image(size_t(std::ftell(f)) / 4);
    std::rewind(f);
    ASSERT_EQ(std::fread(image.data(), 4, image.size(), f), image.size());
    std::fclose(f);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], kAreaWords);
    const std::vector<int32_t> layout = reference_layout(c, kEarlierForm);
    ASSERT_EQ(int64_t(image.size()), formula_words(c, kEarlierForm));
    ASSERT_EQ(image.size(), 2 + layout.size());
    for (size_t i = 0; i < layout.size(); ++i)
        ASSERT_EQ(image[2 + i], model[size_t(layout[i])].i) << "body word " << i;
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    EXPECT_EQ(NE(), c.ne);
    EXPECT_EQ(NPARTE(), 0);
    EXPECT_EQ(NPARTN(), 0);
}

// A damaged word that would make a program index past a table refuses the file, naming what is
// wrong; the area stays as it was.
TEST_F(ModelFile, DamagedPointersAreRefusedWithTheirName) {
    const Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    const struct {
        const char* what;
        int32_t word, value;
        const char* named;
    } cases[] = {
        {"element node count", MUE.word(3), 16777220, "element 3: node count"},
        {"internal node count", MUX.word(2), 21, "element 2: internal node count"},
        {"node list beyond the table", LUE.word(2), kMaxConnectivity, "element 2: end of"},
        {"DOF offset", LPU.word(5), INT_MAX, "LPU(5)"},
        {"negative DOF offset is inactive, a huge one is not", LPU.word(6), kValueSetWords,
         "LPU(6)"},
        {"node number", IUE.word(4), kMaxNodes + 1, "IUE(4)"},
        {"DOF kind", JPU.word(2), 31, "JPU(2)"},
        {"node of a point", NDPT.word(2), -50000, "node of point 2"},
        {"curve count", NCR.word, kMaxCurves + 1, "NCR"},
        {"particles beyond the elements", NPARTE.word, kMaxElements - c.ne + 1, "particles"},
    };
    for (const auto& k : cases) {
        build_model(kModelSeed, 37, 53, 5, 7, 100);
        seti(k.word, k.value);
        const std::vector<int32_t> compact = write_image(0);
        const std::vector<int32_t> whole = write_image(1);
        fill_area(kOtherSeed);
        for (const std::vector<int32_t>* image : {&compact, &whole}) {
            std::string why;
            EXPECT_EQ(read_image(*image, size_t(-1), &why), -1) << k.what;
            EXPECT_NE(why.find(k.named), std::string::npos) << k.what << ": " << why;
            ASSERT_EQ(first_change(kOtherSeed), 0) << k.what;
        }
    }
    build_model(kModelSeed, 37, 53, 5, 7, 100);
    std::vector<int32_t> image = write_image(0);
    image[0] = 3;
    std::string why;
    EXPECT_EQ(read_image(image, size_t(-1), &why), -1);
    EXPECT_EQ(why, "unknown form 3 in the file's header");
}

// Word 2676 is carried twice, as the last scalar word and as IUE(1); the later copy is the one
// that lands in the area, and so the one that is checked.
TEST_F(ModelFile, OfAWordCarriedTwiceTheLaterCopyIsChecked) {
    const Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    const std::vector<int32_t> compact = write_image(0);
    const size_t scalar_at = 2 + 2675, iue_at = 2 + 2676 + 1102 + 21 * size_t(c.ne) + 1;
    ASSERT_EQ(compact[scalar_at], compact[iue_at]);
    const int32_t good = compact[iue_at], bad = kMaxNodes + 1;

    std::vector<int32_t> image = compact;
    image[iue_at] = bad;
    fill_area(kOtherSeed);
    std::string why;
    EXPECT_EQ(read_image(image, size_t(-1), &why), -1);
    EXPECT_NE(why.find("IUE(1)"), std::string::npos) << why;
    EXPECT_EQ(first_change(kOtherSeed), 0);

    image = compact;
    image[scalar_at] = bad;
    EXPECT_EQ(read_image(image, size_t(-1), &why), 0) << why;
    EXPECT_EQ(IUE(1), good);
}

// The status word is found in every form without reading the model; a foreign file has none.
TEST_F(ModelFile, StatusWordIsReadWithoutTheModel) {
    const Counts c = build_model(kModelSeed, 37, 53, 5, 7, 100);
    ENDC = 4321;
    const std::vector<int32_t> current = write_image(0), whole = write_image(1);
    const std::vector<int32_t> earlier = image_of(c, kEarlierForm);
    std::vector<int32_t> foreign = current;
    foreign[1] = 12345;
    const struct {
        const char* what;
        const std::vector<int32_t>* image;
        bool found;
    } cases[] = {{"compact", &current, true},
                 {"earlier compact", &earlier, true},
                 {"whole", &whole, true},
                 {"foreign word count", &foreign, false}};
    for (const auto& k : cases) {
        std::FILE* f = std::tmpfile();
        std::fwrite(k.image->data(), 4, k.image->size(), f);
        std::rewind(f);
        int32_t status = 0;
        EXPECT_EQ(read_status_word(f, status), k.found) << k.what;
        if (k.found) {
            EXPECT_EQ(status, 4321) << k.what;
        }
        std::fclose(f);
    }
}

TEST(ModelFileUnits, UnitFormsGoThroughTheUnitTable) {
    namespace fio = korvid::fio;
    korvid::core::clear_area();
    korvid::core::SETCOM();
    korvid::core::NE = 0;
    korvid::core::ENDC = 4321;
    std::string name = ::testing::TempDir() + "unit_model.bin";
    ASSERT_TRUE(fio::open_binary(3, name, fio::Status::Replace).ok());
    korvid::core::WRITEBIN(3, 0);
    ASSERT_TRUE(fio::close_unit(3).ok());
    korvid::core::ENDC = 0;
    ASSERT_TRUE(fio::open_binary(3, name, fio::Status::Old).ok());
    int32_t err = 99;
    korvid::core::READBIN(3, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(korvid::core::ENDC(), 4321);
    ASSERT_TRUE(fio::close_unit(3).ok());
    korvid::core::READBIN(3, err); // unit no longer open
    EXPECT_EQ(err, -1);
}

// The room a read takes follows the words the file holds: a file cut anywhere is refused with
// the area as it was, a longer file reads as the model alone, and a stream whose length is not
// known (a pipe) reads as the file does.
TEST_F(ModelFile, ReadsAsMuchAsTheFileHoldsWhateverItsLength) {
    build_model(kModelSeed, 41, 67, 4, 5, 30);
    const std::vector<int32_t> image = write_image(0);
    // The area as the whole file leaves it over the same words (the words the form does not
    // carry keep theirs).
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    const std::vector<Word> model = snapshot();
    const auto same_as_model = [&model] {
        return std::memcmp(model.data(), area_words(), model.size() * sizeof(Word)) == 0;
    };

    std::mt19937 rng(49);
    std::uniform_int_distribution<size_t> cut(0, image.size() * 4 - 1);
    fill_area(kOtherSeed);
    for (int i = 0; i < 40; ++i) {
        const size_t bytes = cut(rng);
        EXPECT_EQ(read_image(image, bytes), -1) << bytes;
        ASSERT_EQ(first_change(kOtherSeed), 0) << bytes;
    }

    std::vector<int32_t> longer = image;
    longer.insert(longer.end(), 5000, 77);
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(longer), 0);
    EXPECT_TRUE(same_as_model());

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&image, out = ends[1]] {
        const char* p = reinterpret_cast<const char*>(image.data());
        for (size_t left = image.size() * 4; left > 0;) {
            const ssize_t n = ::write(out, p, left);
            if (n <= 0) break;
            p += n, left -= size_t(n);
        }
        ::close(out);
    });
    std::FILE* in = ::fdopen(ends[0], "rb");
    ASSERT_NE(in, nullptr);
    fill_area(kOtherSeed);
    int32_t error = 12345;
    READBIN(in, error);
    writer.join();
    std::fclose(in);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(same_as_model());
}

// A model that starts inside a longer file (after other records, at a word boundary or not)
// reads as the file of the model alone does, and the stream then stands after its last word.
TEST_F(ModelFile, ModelInsideALongerFileReadsFromWhereTheStreamStands) {
    build_model(kModelSeed, 41, 67, 4, 5, 30);
    const std::vector<int32_t> image = write_image(0);
    fill_area(kOtherSeed);
    ASSERT_EQ(read_image(image), 0);
    const std::vector<Word> model = snapshot();

    std::mt19937 rng(83);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t before :
         {size_t(1), size_t(3), size_t(4), size_t(8), size_t(4093), size_t(4096), size_t(12292)}) {
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        for (size_t i = 0; i < before; ++i) std::fputc(byte(rng), f);
        std::fwrite(image.data(), 4, image.size(), f);
        const int32_t after = 0x5EA1ED;
        std::fwrite(&after, 4, 1, f);
        ASSERT_EQ(std::fseek(f, long(before), SEEK_SET), 0);
        fill_area(kOtherSeed);
        int32_t error = 12345;
        READBIN(f, error);
        EXPECT_EQ(error, 0) << before;
        EXPECT_EQ(std::memcmp(model.data(), area_words(), model.size() * sizeof(Word)), 0)
            << before;
        EXPECT_EQ(std::ftell(f), long(before + image.size() * 4)) << before;
        int32_t next = 0;
        EXPECT_EQ(std::fread(&next, 4, 1, f), 1u);
        EXPECT_EQ(next, after) << before;
        std::fclose(f);
    }
}
