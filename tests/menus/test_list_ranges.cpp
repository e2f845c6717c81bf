// Every range list against the model's capacities: the prompt it asks (key and count), the
// numbers it refuses and the last number it still lists, over generated model counts.
#include "list_fixture.hpp"

#include <random>

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// Applies one check to eleven list commands from a table of their prompt keys, limits and wording.
// For each command four model counts are tried, and each count is run first just past the last
// permitted number, then exactly on it. The limit comes either from the count of defined groups or
// from the fixed capacity, and the expected refusal is built from the same limit.
class RangeLists : public ListTest {};

struct RangeCase {
    std::string keyword, key, what;
    int32_t capacity;
    bool defined; // the groups defined bound the range, not the capacity
    // A reference into the model's state, so assigning to it in the loop changes the count the
    // command reads.
    int32_t& count;
    std::vector<std::string> more; // items after the range
};

TEST_F(RangeLists, EachListAsksItsCountAndRefusesBeyondItsNumbers) {
    const RangeCase cases[] = {
        {"MPLIST", "FLI", "material groups", 5, true, NMP(), {}},
        {"RCLIST", "FLI", "real-constant groups", 15, true, NRC(), {}},
        {"EGLIST", "FLI", "element groups", 8, true, NEG(), {}},
        {"ELIST", "FLI", "elements", 40000, false, NE(), {}},
        {"EPLIST", "EPLIST", "elements", 40000, false, NE(), {"1"}},
        {"NDLIST", "NFPLOT", "nodes", 40000, false, ND(), {"1"}},
        {"NFLIST", "FLI", "nodes", 40000, false, ND(), {}},
        {"PTLIST", "FLI", "keypoints", 300, false, NPT(), {}},
        {"SFLIST", "FLI", "surfaces", 100, false, NSF(), {}},
        {"VLLIST", "FLI", "volumes", 10, false, NVL(), {}},
        {"CRLIST", "FLI", "curves", 300, false, NCR(), {}},
    };
    // The constant seed repeats the same sequence, so a failing count can be met again.
    std::mt19937 random(52);
    for (const RangeCase& c : cases)
        for (int round = 0; round < 4; ++round) {
            // Counts below, at and beyond the capacity, and none.
            const int32_t count = round == 0 ? 0
                                  : round == 1
                                      ? c.capacity
                                      : std::uniform_int_distribution<int32_t>(
                                            1, c.capacity + 3)(random);
            c.count = count;
            // Two examples: 7 material groups with a capacity of 5 give 5, while 0 elements still
            // give 40000, as elements are bounded by capacity alone.
            const int32_t last = c.defined ? std::min(count, c.capacity) : c.capacity;
            const auto run_range = [&](int32_t first, int32_t to) {
                listing->lines.clear();
                console->lines.clear();
                calls().prompts.clear();
                std::vector<std::string> items{std::to_string(first), std::to_string(to), "1"};
                items.insert(items.end(), c.more.begin(), c.more.end());
                answer(items);
                run(c.keyword);
            };
            const std::string where = c.keyword + " count " + std::to_string(count);

            // The range runs against its step, such as 301 to 1 by 1, and must still be refused
            // for its first number instead of passing as an empty range.
            run_range(last + 1, 1);
            ASSERT_FALSE(calls().prompts.empty()) << where;
            // The prompt shows the count as it stands, even when it exceeds the capacity.
            EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{c.key, count}))
                << where;
            EXPECT_TRUE(listing->lines.empty()) << where;
            const std::string why =
                c.defined && last < 1 ? "no " + c.what + " are defined"
                : c.defined ? "the " + c.what + " defined are 1 to " + std::to_string(last)
                            : "the " + c.what + " are numbered 1 to " + std::to_string(last);
            EXPECT_TRUE(console->has(" Nothing listed: " + why)) << where;

            // With no groups defined there is no valid number left to list.
            if (last < 1) continue;
            // For the lists bounded by capacity the last number is listed even when the count is
            // 0.
            run_range(last, last);
            EXPECT_FALSE(console->has(" Nothing listed")) << where;
            EXPECT_FALSE(listing->lines.empty()) << where;
        }
}

} // namespace
} // namespace korvid::menus::test
