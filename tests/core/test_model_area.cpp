/*
 * Checks the numbering of the model area's words by comparing the region table, the named views
 * and the raw word accessors with one another. Words run from 1 to kAreaWords in one global area,
 * so the tests that write to it clear it before they end.
 */
#include "core/model_area.hpp"

#include <gtest/gtest.h>

using namespace korvid::core;

TEST(ModelArea, RegionMapTilesTheAreaExactly) {
    int32_t next = 1;
    for (const Region& r : kRegions) {
        // A gap, an overlap or a table entry out of order fails here.
        EXPECT_EQ(r.first, next) << r.name;
        EXPECT_LE(r.first, r.last) << r.name;
        next = r.last + 1;
    }
    EXPECT_EQ(next, kAreaWords + 1);
}

TEST(ModelArea, ViewsAddressTheirWords) {
    clear_area();
    // Columns lie one after another: row 3 adds 2 words and column 2 adds 8, giving word 752.
    EGTAB(3, 2) = 7;
    EXPECT_EQ(geti(742 + 2 + 8), 7);
    EPAR(5, 2) = 1.5f;
    EXPECT_EQ(getr(283779 + 4 + 40000), 1.5f);
    // Subscripts may be negative: -10 and 50 lie 60 words apart.
    IFUN(-10) = 4;
    IFUN(50) = 9;
    EXPECT_EQ(geti(4808936), 4);
    EXPECT_EQ(geti(4808996), 9);
    NE = 12;
    EXPECT_EQ(geti(156), 12);
    EXPECT_EQ(NE(), 12);
    ProblemName.set("TEST");
    EXPECT_EQ(ProblemName.view(), "TEST    ");
    EXPECT_EQ(ProblemName.trimmed(), "TEST");
    ItemText.set("ABC", 2);
    EXPECT_EQ(std::string(text_ptr(4905844) + 80, 3), "ABC");
    setr(1, 2.5f);
    EXPECT_EQ(TIME(), 2.5f);
    ENDC = 99999;
    EXPECT_EQ(geti(kAreaWords), 99999);
    clear_area();
}

// Clearing a run hands its whole pages back; the words at the run's ends, on partial pages,
// and the words beside the run must come out right all the same.
TEST(ModelArea, ZeroWordsClearsTheRunAndNothingElse) {
    struct Run {
        int32_t first;
        int64_t count;
    };
    for (const Run run : {Run{1, 1}, Run{5, 3000}, Run{1023, 2050}, Run{1, kModelPartLast},
                          Run{4096, 1024 * 1024 + 7}}) {
        for (int32_t w = 1; w <= kAreaWords; w += 97) seti(w, w);
        // The stride of 97 can miss the words at and beside the run's ends, so they are set here;
        // a run from word 1 skips word 0.
        for (int64_t w : {int64_t(run.first) - 1, int64_t(run.first), run.first + run.count - 1,
                          run.first + run.count})
            if (w >= 1 && w <= kAreaWords) seti(int32_t(w), int32_t(w));
        zero_words(run.first, run.count);
        const int64_t end = run.first + run.count;
        int64_t wrong = 0;
        for (int32_t w = 1; w <= kAreaWords; ++w) {
            const bool inside = w >= run.first && w < end;
            const bool set =
                w % 97 == 1 || w == run.first - 1 || w == run.first || w == end - 1 || w == end;
            const int32_t expected = inside || !set ? 0 : w;
            // Every mismatch is counted, but only the first three are reported.
            if (geti(w) != expected && ++wrong <= 3)
                ADD_FAILURE() << "run " << run.first << "+" << run.count << ": word " << w << " is "
                              << geti(w) << ", expected " << expected;
        }
        EXPECT_EQ(wrong, 0);
        // The next run fills only scattered words and expects 0 in the others.
        clear_area();
    }
}
