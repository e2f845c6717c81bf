// The items a command is counted to use are the items its help entry lists for a user, one by
// one: a command whose count says more or fewer would call items used that the help never names,
// or say items ignored that the help asks for.
#include "executor/item_counts.hpp"
#include "executor/keyword_table.hpp"
#include "platform/fio/file_lookup.hpp"

#include <gtest/gtest.h>

#include "../help_entries.hpp"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korvid::executor::test {
namespace {

using korvid::test::entry;
using korvid::test::help_lines;

// The numbers of the item lines under "Items, in order", in the order listed. The list ends
// at the first line that is not indented as its items are: a table the entry goes on with (the
// DOF kinds by number) numbers other things.
std::vector<int32_t> listed_items(const std::vector<std::string>& lines) {
    const std::regex item(R"(^      (\d+) \S)");
    std::vector<int32_t> out;
    bool in = false;
    for (const std::string& l : lines) {
        if (l.rfind("    Items, in order", 0) == 0) {
            in = true;
            continue;
        }
        if (in && l.rfind("      ", 0) != 0) break;
        std::smatch m;
        if (in && std::regex_search(l, m, item)) out.push_back(std::stoi(m[1]));
    }
    return out;
}

// The entry that names the keyword among those of command files, or none.
std::vector<std::string> entry_of_command_files(const std::vector<std::string>& help,
                                                std::string_view keyword) {
    const std::regex named("^    In command files:.* " + std::string(keyword) + "( |$)");
    for (size_t i = 0; i < help.size(); ++i) {
        if (!std::regex_search(help[i], named)) continue;
        size_t first = i;
        while (first > 0 && !help[first - 1].empty()) --first;
        std::vector<std::string> out;
        for (size_t j = first; j < help.size() && !help[j].empty(); ++j) out.push_back(help[j]);
        return out;
    }
    return {};
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Every keyword of a command with a count: the help's entry for it lists that many items.
TEST(ItemCounts, EveryCountedCommandsItemsAreThoseItsHelpLists) {
    const std::vector<std::string> help = help_lines();
    ASSERT_FALSE(help.empty());
    // Commands whose help says their line in words (the files they open, the curves of a
    // contour picked at the prompt) rather than item by item.
    const std::set<Body> said_in_words = {Body::OPEN, Body::MOP, Body::READB, Body::CTR};
    std::set<const ItemsUsed*> checked;
    for (const KeywordEntry& k : keyword_entries()) {
        const std::string keyword = trimmed(k.literal);
        const ItemsUsed* c = items_used_by(k.body, keyword);
        if (c == nullptr) continue;
        SCOPED_TRACE(keyword);
        std::vector<std::string> lines = entry_of_command_files(help, keyword);
        // A keyword the help does not name on its own is checked by its body's first one.
        if (lines.empty() && keyword == body_name(k.body)) lines = entry(help, keyword);
        if (lines.empty()) continue;
        checked.insert(c);
        const std::vector<int32_t> listed = listed_items(lines);
        if (said_in_words.count(c->body)) {
            EXPECT_LT(listed.size(), size_t(std::max(c->fixed, c->counting)));
            continue;
        }
        if (!c->told_by_line()) {
            std::vector<int32_t> want;
            for (int32_t n = 1; n <= c->fixed; ++n) want.push_back(n);
            EXPECT_EQ(listed, want);
        } else {
            // The counting item is listed, and the items it counts follow it.
            EXPECT_GE(listed.size(), size_t(c->counting));
            if (listed.size() >= size_t(c->counting))
                EXPECT_EQ(listed[size_t(c->counting) - 1], c->counting);
            EXPECT_GE(c->before, c->counting);
            EXPECT_GT(c->per, 0);
        }
    }
    // Every row is some keyword's, each checked, and a body has one row per keyword.
    std::set<std::pair<Body, std::string_view>> rows;
    for (const ItemsUsed& c : items_used_table()) {
        SCOPED_TRACE(std::string(body_name(c.body)) + " " + std::string(c.keyword));
        EXPECT_TRUE(checked.count(&c)) << "no help entry";
        EXPECT_TRUE(rows.insert({c.body, c.keyword}).second) << "counted twice";
    }
    EXPECT_EQ(items_used_by(Body::GOTO, "#GOTO"), nullptr);
}

// Every keyword's items are counted, or its body says why its line has no count; never both
// for one keyword, and a body says why once.
TEST(ItemCounts, EveryCommandHasACountOrSaysWhyItsLineHasNone) {
    for (const KeywordEntry& k : keyword_entries()) {
        const std::string keyword = trimmed(k.literal);
        SCOPED_TRACE(keyword);
        const bool counted = items_used_by(k.body, keyword) != nullptr;
        const bool open = items_open_for(k.body) != nullptr;
        EXPECT_TRUE(counted || open) << "neither counted nor said why not";
        // A body with an open row may count one keyword of its own.
        if (counted && open) {
            EXPECT_FALSE(items_used_by(k.body, keyword)->keyword.empty());
        }
    }
    std::set<Body> open;
    for (const ItemsOpen& o : items_open_table())
        EXPECT_TRUE(open.insert(o.body).second) << body_name(o.body) << " said twice";
}

TEST(ItemCounts, ACountToldByTheLineCountsItsGroupsAndNoMoreThanALineHolds) {
    const ItemsUsed* ctn = items_used_by(Body::CTN, "CTN");
    ASSERT_NE(ctn, nullptr);
    EXPECT_EQ(ctn->used(0, 46), 2);
    EXPECT_EQ(ctn->used(3, 46), 8);
    EXPECT_EQ(ctn->used(-1, 46), -1);
    EXPECT_EQ(ctn->used(47, 46), -1);
    const ItemsUsed* nf = items_used_by(Body::NF, "FND");
    ASSERT_NE(nf, nullptr);
    EXPECT_EQ(nf->used(99, 46), 4);
}

} // namespace
} // namespace korvid::executor::test
