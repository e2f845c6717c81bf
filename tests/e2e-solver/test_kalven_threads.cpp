// KALVEN's results do not depend on the threads its front may use: the histories of a run whose
// flushes are shared are the same bytes with one thread and with several. The front of the model
// is narrower than the width from which the solver shares by itself, so the run lowers it.
#include "kvd_road.hpp"

#include <cstdlib>

namespace korvid::e2e {
namespace {

using KalvenThreads = KvdRoad;

struct ThreadsVariable {
    ~ThreadsVariable() {
        unsetenv("KORVID_THREADS");
        unsetenv("KORVID_FRONT_SHARE_FROM");
    }
};

// A transient plate of 150 x 150 four-node elements with a source and held edges: its front
// holds some 150 equations.
TEST_F(KalvenThreads, HistoriesAreTheSameBytesForAnyNumberOfThreads) {
    ThreadsVariable restore;
    const std::string model = "ANALYS 1\nEGROUP 1,12,1,2,0,0,1\nMPROP 1,12,1,0,1,0,1,0\n"
                              "FUNDEF 1,1\nOHMI:=1\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                              "SF4PT 1,1,2,3,4\nMSF 1,150,150,1,1,4,0\nNFCR 1,1,-1,0,0,0\n"
                              "NFCR 2,1,-1,0,0,0\nNFCR 3,1,-1,0,0,0\nNFCR 4,1,-1,0,0,0\n"
                              "SOLVE 0,3,0.01,0,0,0,1\n";
    setenv("KORVID_FRONT_SHARE_FROM", "96", 1);
    std::string out, tep;
    for (const char* threads : {"1", "2", "5"}) {
        setenv("KORVID_THREADS", threads, 1);
        ASSERT_EQ(kvd("HEAT", model), 0) << threads << "\n" << text("kvd.log");
        if (out.empty()) {
            out = text("HEAT.OUT");
            tep = text("HEAT.TEP");
            ASSERT_GT(out.size(), 1000000u);
            continue;
        }
        EXPECT_TRUE(text("HEAT.OUT") == out) << threads << " threads";
        EXPECT_TRUE(text("HEAT.TEP") == tep) << threads << " threads";
    }
}

} // namespace
} // namespace korvid::e2e
