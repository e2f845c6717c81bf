// Transient runs solve a step whose matrix has not changed from the factors of the last
// elimination: their histories are the same bytes as those of runs that eliminate every step
// (KORVID_FRONT_REUSE=0), for element forms of 3, 4, 6 and 8 nodes, single and double
// precision, a conductivity that depends on the temperature, and a source and a held edge value
// that follow the time. (A line cannot give a function that assigns the time step: the run
// keeps its step, and a changed one is tested where the matrices are formed and solved.)
#include "kvd_road.hpp"

#include <cstdlib>

namespace korvid::e2e {
namespace {

using TransientReuse = KvdRoad;

struct ReuseVariable {
    ~ReuseVariable() { unsetenv("KORVID_FRONT_REUSE"); }
};

struct Case {
    int nodes;
    const char* solve;  // SOLVE or DSOLVE
    const char* kx;     // conductivity: its value and function
    const char* source; // function 1, the source
    const char* edge;   // status code of the held left edge (a function's for -2)
};

std::string commands(const Case& c) {
    std::string m = "ANALYS 1\nEGROUP 1,12,1,0,0,0,1\n";
    m += std::string("MPROP 1,12,") + c.kx + ",1,0,1,0\n";
    m += std::string("FUNDEF 1,") + c.source + "\n";
    m += "FUNDEF 2,1+0.5*TEMP\n";
    m += "FUNDEF -2,1+TIME*10\n";
    m += "OHMI:=1\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.6\nPT 4,0,0.6\nSF4PT 1,1,2,3,4\n";
    m += "MSF 1,7,5,1,1," + std::to_string(c.nodes) + ",0\n";
    m += "NFCR 1,1,-1,0,0,0\nNFCR 2,1,-1,0,0,0\nNFCR 3,1,-1,0,0,0\n";
    m += std::string("NFCR 4,1,") + c.edge + ",1,1,1\n";
    m += std::string(c.solve) + " 0,6,0.01,0,0,0,1\n";
    return m;
}

TEST_F(TransientReuse, HistoriesAreThoseOfAnEliminationEveryStep) {
    ReuseVariable restore;
    std::vector<Case> cases;
    for (int nodes : {3, 4, 6, 8})
        for (const char* solve : {"SOLVE", "DSOLVE"})
            cases.push_back({nodes, solve, "1,0", "1", "-1"});
    for (const char* solve : {"SOLVE", "DSOLVE"}) {
        cases.push_back({4, solve, "1,2", "1", "-1"});         // k(T)
        cases.push_back({8, solve, "1,0", "1+TIME*20", "-2"}); // source and edge in time
        cases.push_back({3, solve, "1,2", "1+TIME", "-2"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(commands(c));
        unsetenv("KORVID_FRONT_REUSE");
        ASSERT_EQ(kvd("HEAT", commands(c)), 0) << text("kvd.log");
        const std::string out = text("HEAT.OUT"), tep = text("HEAT.TEP");
        ASSERT_GT(out.size(), 1000u);
        setenv("KORVID_FRONT_REUSE", "0", 1);
        ASSERT_EQ(kvd("HEAT", commands(c)), 0) << text("kvd.log");
        EXPECT_TRUE(text("HEAT.OUT") == out);
        EXPECT_TRUE(text("HEAT.TEP") == tep);
    }
}

} // namespace
} // namespace korvid::e2e
