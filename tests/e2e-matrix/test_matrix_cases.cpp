// The verification matrix's cases through kvd: each pair's case on three meshes, its error
// against the solution known apart falling at its order (or nil on every mesh).
#include "../e2e-solver/kvd_road.hpp"
#include "matrix_cases.hpp"
#include "matrix_cases_more.hpp"

#include <cctype>
#include <cmath>
#include <string>

namespace korvid::matrix {
namespace {

// The pairs that have a case, in the table's order.
const std::vector<Pair>& cased_pairs() {
    static const std::vector<Pair> pairs = [] {
        std::vector<Pair> v;
        for (const Pair& p : dispatcher_pairs())
            if (case_for(p)) v.push_back(p);
        return v;
    }();
    return pairs;
}

class MatrixCase : public e2e::KvdRoad, public ::testing::WithParamInterface<size_t> {};

TEST_P(MatrixCase, FallsAtItsOrder) {
    const Pair& p = cased_pairs()[GetParam()];
    const Case c = *case_for(p);
    SCOPED_TRACE(p.key() + " against " + c.reference);
    double e[3];
    for (int32_t level = 1; level <= 3; ++level) {
        ASSERT_EQ(kvd("MX", c.commands(level)), 0)
            << "level " << level << "\n" << text("MX.DBG");
        e[level - 1] = shown("MX.DBG", "E");
        ASSERT_TRUE(std::isfinite(e[level - 1])) << text("MX.DBG");
        if (!c.said.empty()) {
            EXPECT_TRUE(contains("MX.DBG", c.said)) << text("MX.DBG");
        }
    }
    std::printf("%s: E %.3e %.3e %.3e\n", p.key().c_str(), e[0], e[1], e[2]);
    if (c.order == 0) {
        for (double v : e) EXPECT_LE(v, c.tolerance);
        return;
    }
    // An error at the rounding of the values is exact already: no order to see.
    for (int32_t i = 0; i < 2; ++i) {
        if (e[i + 1] <= 2e-6) continue;
        EXPECT_GE(std::log2(e[i] / e[i + 1]), c.order - c.tolerance)
            << "levels " << i + 1 << " and " << i + 2 << ": " << e[i] << ", " << e[i + 1];
    }
}

std::string name_of(const ::testing::TestParamInfo<size_t>& info) {
    std::string s = std::to_string(info.param) + "_" + cased_pairs()[info.param].key();
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Pairs, MatrixCase, ::testing::Range<size_t>(0, cased_pairs().size()),
                         name_of);

} // namespace
} // namespace korvid::matrix
