// Invariants of the prompt-set catalogue.
#include "prompter/prompt_sets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace korvid::prompter;

// Names are compared without their trailing blanks, so a blank inside a name or a second copy of
// it would make the lookup ambiguous. insert(n).second is false for a duplicate.
TEST(PromptSets, NamesAreUniqueAndShort) {
    std::set<std::string_view> names;
    for (std::string_view n : prompt_set_names()) {
        EXPECT_FALSE(n.empty());
        EXPECT_LE(n.size(), 8u) << n;
        EXPECT_EQ(n.find(' '), std::string_view::npos) << n;
        EXPECT_TRUE(names.insert(n).second) << n;
    }
    // The count is fixed here, so adding or removing a set means changing it, along with the
    // positions checked in the lookup test below.
    EXPECT_EQ(names.size(), 204u);
    std::set<std::string_view> dependent;
    for (std::string_view n : dependent_set_names()) {
        EXPECT_GE(find_prompt_set(n), 0) << n;
        EXPECT_TRUE(dependent.insert(n).second) << n;
    }
    EXPECT_EQ(dependent.size(), 35u);
}

TEST(PromptSets, BuiltDefinitionsAndStepsBelongToTheCatalogue) {
    std::set<std::string_view> defined;
    for (const PromptSet& p : built_definitions()) {
        EXPECT_GE(find_prompt_set(p.name), 0) << p.name;
        // A set has either a table or a define function: having both or neither fails.
        EXPECT_TRUE((p.table != nullptr) != (p.define != nullptr)) << p.name;
        EXPECT_TRUE(defined.insert(p.name).second) << p.name;
        if (!p.table) continue;
        EXPECT_LE(p.table->fields.size(), 46u) << p.name;
        // Field 1 can never be dependent. The upper bound is the field count but at least 2, so a
        // one-field table must hold 2, just past its end, while a five-field table may hold 2 to
        // 5.
        EXPECT_GE(p.table->firstDependent, 2) << p.name;
        EXPECT_LE(size_t(p.table->firstDependent), std::max<size_t>(p.table->fields.size(), 2))
            << p.name;
        for (const FieldDef& f : p.table->fields) {
            SCOPED_TRACE(std::string(p.name) + ": " + std::string(f.label));
            EXPECT_LE(f.label.size(), 48u);
            EXPECT_TRUE(f.label.empty() || f.label.back() != ' ');
            EXPECT_GE(f.pick, 0);
            EXPECT_LE(f.pick, 6);
            EXPECT_GE(f.picture, 0);
            EXPECT_LE(f.picture, 100);
            EXPECT_FALSE(f.nameOrNumber && f.freeText);
        }
    }
    // begin and end come from two separate calls, so dependent_set_names() has to hand out the
    // same storage each time.
    std::set<std::string_view> dependent(dependent_set_names().begin(),
                                         dependent_set_names().end());
    for (const DependentSet& d : built_dependent_steps()) {
        EXPECT_TRUE(dependent.count(d.name)) << d.name;
        EXPECT_NE(d.step, nullptr) << d.name;
    }
}

TEST(PromptSets, MatchingIgnoresTrailingBlanksButNotCase) {
    EXPECT_EQ(find_prompt_set("ND"), find_prompt_set("ND  "));
    EXPECT_GE(find_prompt_set("ND"), 0);
    EXPECT_EQ(find_prompt_set("nd"), -1);
    EXPECT_EQ(find_prompt_set(" ND"), -1);
    EXPECT_EQ(find_prompt_set("PARDEL"), -1);
    EXPECT_EQ(find_prompt_set("NDEL"), 0);
    // Positions count from 0, so 203 is the last of the 204 names.
    EXPECT_EQ(find_prompt_set("PPT"), 203);
}

TEST(PromptSets, TheFirstEightyEightSetsAreAllDefined) {
    std::set<std::string_view> defined;
    for (const PromptSet& p : built_definitions()) defined.insert(p.name);
    const int32_t last = find_prompt_set("BOXTES");
    // This must stop the test: if BOXTES were not found, last would be -1 and the loop below would
    // check nothing.
    ASSERT_EQ(last, 87);
    for (int32_t i = 0; i <= last; ++i)
        EXPECT_TRUE(defined.count(prompt_set_names()[size_t(i)])) << prompt_set_names()[size_t(i)];
}
