// The front store's eliminated equations: what goes in as three records comes back as those
// records, read forward, backed over and walked either way, in memory (where the zone holds them
// tightly) as on a file unit, and counted in the records' own words.
#include "felib/frontal_store.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace korvid::felib;

namespace {

struct Equation {
    std::vector<int32_t> head, lfront, row; // row: the pivot row's words
};

// Fronts as an elimination leaves them one after another: the last pivot taken out, signs
// turned, new DOFs added at the end and the next pivot brought to the last position (head of
// one word), or taken where it stands (head of two words); `wild` also gives fronts that have
// nothing to do with the one before.
std::vector<Equation> fronts(unsigned seed, int32_t hw, int32_t wpr, int count, bool wild) {
    std::mt19937 rng(seed);
    std::vector<Equation> out;
    std::vector<int32_t> front;
    int32_t next_dof = 1, pivot = -1;
    for (int k = 0; k < count; ++k) {
        if (pivot >= 0) front.erase(front.begin() + pivot);
        if (wild && rng() % 5 == 0) {
            front.clear();
            for (uint32_t n = 1 + rng() % 9; n-- > 0;) front.push_back(int32_t(rng() % 50) + 1);
        }
        for (int32_t& g : front)
            if (rng() % 7 == 0) g = -g;
        for (uint32_t n = rng() % 4; n-- > 0;) front.push_back(next_dof++);
        if (front.empty()) front.push_back(next_dof++);
        pivot = int32_t(rng() % front.size());
        if (hw == 1) {
            std::swap(front[size_t(pivot)], front.back());
            pivot = int32_t(front.size()) - 1;
        }
        Equation e;
        e.head = {int32_t(front.size())};
        if (hw == 2) e.head.push_back(pivot + 1);
        e.lfront = front;
        for (size_t w = 0; w < front.size() * size_t(wpr); ++w) e.row.push_back(int32_t(rng()));
        out.push_back(e);
    }
    return out;
}

int64_t records_words(const std::vector<Equation>& eqs) {
    int64_t w = 1;
    for (const Equation& e : eqs) w += int64_t(e.head.size() + e.lfront.size() + e.row.size()) + 3;
    return w;
}

bool put(const Equation& e, int32_t wpr) {
    void* room = front_store().elimination(int32_t(e.head.size()), e.head.data(),
                                           int32_t(e.lfront.size()), e.lfront.data(), wpr);
    if (!room) return false;
    std::memcpy(room, e.row.data(), e.row.size() * 4);
    return front_store().commit();
}

// Reads the three records of the equation before the cursor, leaving the cursor before it.
Equation read_back(const Equation& like) {
    Equation e;
    e.head.resize(like.head.size());
    e.lfront.resize(like.lfront.size());
    e.row.resize(like.row.size());
    EXPECT_TRUE(FEFBC_(3));
    EXPECT_TRUE(FEFRE_(int32_t(e.head.size()), e.head.data()));
    EXPECT_TRUE(FEFRE_(int32_t(e.lfront.size()), e.lfront.data()));
    EXPECT_TRUE(FEFRE_(int32_t(e.row.size()), e.row.data()));
    EXPECT_TRUE(FEFBC_(3));
    return e;
}

struct Unit {
    std::FILE* f = std::tmpfile();
    explicit Unit(bool on) {
        bind_front_unit(17, f);
        front_store().zone().IUNIT = on ? 17 : 0;
    }
    ~Unit() {
        front_store().zone().IUNIT = 0;
        bind_front_unit(17, nullptr);
        std::fclose(f);
    }
};

TEST(FrontStoreEquations, ComeBackAsTheirRecordsEitherWay) {
    struct Case {
        int32_t hw, wpr;
        bool wild, file;
    } cases[] = {{1, 1, false, false}, {1, 2, false, false}, {2, 1, false, false},
                 {2, 2, true, false},  {1, 1, true, false},  {1, 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hw << " " << c.wpr << " " << c.wild << " " << c.file);
        const Unit unit(c.file);
        const std::vector<Equation> eqs =
            fronts(unsigned(7 * c.hw + c.wpr), c.hw, c.wpr, 300, c.wild);
        ASSERT_TRUE(FEFOP_());
        for (const Equation& e : eqs) ASSERT_TRUE(put(e, c.wpr));
        EXPECT_EQ(front_store().words_used(),
                  c.file ? records_words(eqs) - 1 - 3 * 300 : records_words(eqs));
        if (!c.file) {
            EXPECT_EQ(front_store().zone().IFILL, records_words(eqs));
            if (!c.wild) EXPECT_LT(zone_bytes_used(), 4.0 * double(records_words(eqs)));
            // Walked newest first, then oldest first.
            EliminationWalk w;
            ASSERT_TRUE(w.last());
            for (size_t k = eqs.size(); k-- > 0;) {
                if (k + 1 < eqs.size()) ASSERT_TRUE(w.back());
                const Equation& e = eqs[k];
                ASSERT_EQ(w.nf(), int32_t(e.lfront.size())) << k;
                EXPECT_EQ(std::vector<int32_t>(w.lfront(), w.lfront() + w.nf()), e.lfront) << k;
                for (int32_t r = 0; r < w.nf(); ++r)
                    EXPECT_EQ(w.index()[r], std::abs(e.lfront[size_t(r)]) - 1);
                EXPECT_EQ(w.head(0), e.head[0]);
                EXPECT_EQ(std::memcmp(w.row(), e.row.data(), e.row.size() * 4), 0) << k;
            }
            EXPECT_FALSE(w.back());
            ASSERT_TRUE(w.first());
            for (size_t k = 0; k < eqs.size(); ++k) {
                if (k > 0) ASSERT_TRUE(w.next());
                EXPECT_EQ(std::vector<int32_t>(w.lfront(), w.lfront() + w.nf()), eqs[k].lfront);
            }
            EXPECT_FALSE(w.next());
        }
        // Newest first through the four operations, as the back-substitution reads them.
        for (size_t k = eqs.size(); k-- > 0;) {
            const Equation e = read_back(eqs[k]);
            EXPECT_EQ(e.head, eqs[k].head) << k;
            EXPECT_EQ(e.lfront, eqs[k].lfront) << k;
            EXPECT_EQ(e.row, eqs[k].row) << k;
        }
        if (!c.file) EXPECT_EQ(front_store().zone().IFILL, 1);
    }
}

// Writing where the cursor stands drops what follows, as in the page layout: an equation read
// into its middle keeps the records read, and the next record follows them.
TEST(FrontStoreEquations, AWriteInTheMiddleKeepsWhatWasRead) {
    const Unit unit(false);
    const std::vector<Equation> eqs = fronts(3, 1, 1, 4, false);
    ASSERT_TRUE(FEFOP_());
    for (const Equation& e : eqs) ASSERT_TRUE(put(e, 1));
    const Equation& last = eqs.back();
    ASSERT_TRUE(FEFBC_(1)); // before the last pivot row
    const int32_t extra[3] = {41, 42, 43};
    ASSERT_TRUE(FEFWR_(3, extra));
    EXPECT_EQ(front_store().zone().IFILL, records_words(eqs) - int32_t(last.row.size()) - 1 + 4);
    int32_t got[3] = {};
    std::vector<int32_t> lf(last.lfront.size());
    ASSERT_TRUE(FEFBC_(2));
    ASSERT_TRUE(FEFRE_(int32_t(lf.size()), lf.data()));
    EXPECT_EQ(lf, last.lfront);
    ASSERT_TRUE(FEFRE_(3, got));
    EXPECT_EQ(std::vector<int32_t>(got, got + 3), std::vector<int32_t>(extra, extra + 3));
    // The equations before it are whole.
    ASSERT_TRUE(FEFBC_(3));
    const Equation e = read_back(eqs[2]);
    EXPECT_EQ(e.lfront, eqs[2].lfront);
    EXPECT_EQ(e.row, eqs[2].row);
}

// A bound is one of the records' words, however tightly the zone holds them.
TEST(FrontStoreEquations, ABoundCountsTheRecordsWords) {
    const Unit unit(false);
    const std::vector<Equation> eqs = fronts(5, 1, 1, 50, false);
    struct Bound {
        int64_t at;
        explicit Bound(int64_t w) : at(w) { front_store().set_bound(w); }
        ~Bound() { front_store().set_bound(0); }
    } bound(records_words(eqs) - 1);
    ASSERT_TRUE(FEFOP_());
    for (size_t k = 0; k + 1 < eqs.size(); ++k) ASSERT_TRUE(put(eqs[k], 1));
    const Equation& e = eqs.back();
    EXPECT_EQ(
        front_store().elimination(1, e.head.data(), int32_t(e.lfront.size()), e.lfront.data(), 1),
        nullptr);
    EXPECT_EQ(front_store().refused_at(), records_words(eqs));
    EXPECT_FALSE(front_store().commit());
    EXPECT_EQ(front_store().zone().IFILL, records_words(eqs) - int64_t(e.lfront.size() * 2 + 4));
}

} // namespace
