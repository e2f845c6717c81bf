// What an element routine keeps, element by element: nothing the first time an element forms
// it, a slot from the second time on, the slot's content as kept until it is replaced, and
// nothing for element numbers outside 1..the capacity, whatever the model's element count,
// over generated sequences of calls checked against a plain map of what was asked.
#include "core/model_area.hpp"
#include "solver/plane_fields.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

namespace korvid::solver::testing {
namespace {

TEST(ElementKeep, KeepsFromTheSecondFormingOnAndOnlyInRange) {
    std::mt19937 rng(49);
    for (int32_t round = 0; round < 40; ++round) {
        const int32_t ne = int32_t(rng() % 60);
        core::NE = ne;
        fields::ElementKeep keep;
        std::set<int32_t> seen;
        std::map<int32_t, double> held; // what each element's slot holds (absent: empty)
        for (int32_t call = 0; call < 400; ++call) {
            // Mostly the model's elements, some past NE, some outside the capacity.
            const int32_t pick = int32_t(rng() % 10);
            const int32_t ie = pick == 0   ? core::kMaxElements + 1 - int32_t(rng() % 3)
                               : pick == 1 ? -int32_t(rng() % 2)
                                           : 1 + int32_t(rng() % uint32_t(ne + 8));
            const bool in_range = ie >= 1 && ie <= core::kMaxElements;
            if (rng() % 3 == 0) {
                std::vector<double>* k = keep.kept(ie);
                const auto it = held.find(ie);
                if (it == held.end()) {
                    EXPECT_TRUE(k == nullptr || k->empty()) << ie;
                } else {
                    ASSERT_NE(k, nullptr) << ie;
                    ASSERT_EQ(k->size(), 1u);
                    EXPECT_EQ((*k)[0], it->second);
                }
                continue;
            }
            std::vector<double>* slot = keep.to_keep(ie);
            const bool expect_slot = in_range && (held.count(ie) || seen.count(ie));
            if (in_range) seen.insert(ie);
            ASSERT_EQ(slot != nullptr, expect_slot) << "round " << round << " element " << ie;
            if (!slot) continue;
            if (rng() % 4 == 0) {
                slot->clear(); // kept nothing after all (a zero determinant)
                held.erase(ie);
            } else {
                const double v = double(rng());
                slot->assign(1, v);
                held[ie] = v;
            }
        }
        keep.clear();
        for (const auto& [ie, v] : held) {
            const std::vector<double>* k = keep.kept(ie);
            EXPECT_TRUE(k == nullptr || k->empty());
        }
    }
    core::NE = 0;
}

} // namespace
} // namespace korvid::solver::testing
