// The items a command's record counts are the items its help entry lists for a user, one by
// one: a record that says more or fewer would call items used that the help never names, or
// say items ignored that the help asks for; and every body has its record.
#include "executor/command_records.hpp"
#include "executor/keyword_table.hpp"
#include "platform/fio/file_lookup.hpp"

#include <gtest/gtest.h>

#include "../help_entries.hpp"

#include <algorithm>
#include <fstream>
#include <map>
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

// The most items a line of the record takes: its count, its variants' and its list's.
int32_t most_items(const CommandRecord& r) {
    int32_t n = r.count;
    for (const ItemVariant& v : r.variants) n = std::max<int32_t>(n, v.count);
    if (r.list) n = std::max<int32_t>(n, r.list->from - 1 + r.list->per * r.list->most + r.list->after);
    return n;
}

// Every keyword of a command with a fixed count: the help's entry for it lists that many items;
// a command whose items a list or another item tells lists its first items and the counting one.
TEST(CommandRecords, EveryCountedCommandsItemsAreThoseItsHelpLists) {
    const std::vector<std::string> help = help_lines();
    ASSERT_FALSE(help.empty());
    // Commands whose help says their line in words (the files they open, the curves of a
    // contour picked at the prompt) rather than item by item.
    const std::set<Body> said_in_words = {Body::OPEN, Body::MOP, Body::READB, Body::CTR,
                                          Body::PT,   Body::ND,  Body::VALUE};
    std::set<const CommandRecord*> checked;
    for (const KeywordEntry& k : keyword_entries()) {
        const std::string keyword = trimmed(k.literal);
        const CommandRecord* r = record_of(k.body, keyword);
        ASSERT_NE(r, nullptr) << keyword;
        if (r->open != OpenItems::Counted) continue;
        SCOPED_TRACE(keyword);
        std::vector<std::string> lines = entry_of_command_files(help, keyword);
        // A keyword the help does not name on its own is checked by its body's first one.
        if (lines.empty() && keyword == body_name(k.body)) lines = entry(help, keyword);
        if (lines.empty()) continue;
        checked.insert(r);
        const std::vector<int32_t> listed = listed_items(lines);
        if (said_in_words.count(r->body)) {
            EXPECT_LE(listed.size(), size_t(std::max<int32_t>(r->count, 1)));
            continue;
        }
        if (r->list == nullptr && r->variants.empty()) {
            std::vector<int32_t> want;
            for (int32_t n = 1; n <= r->count; ++n) want.push_back(n);
            EXPECT_EQ(listed, want);
        } else {
            // The items before the list or the variants are listed, and no more than a line of
            // the command takes.
            const int32_t first = r->list ? r->list->from - 1 : r->count;
            EXPECT_GE(listed.size(), size_t(std::min<int32_t>(first, r->list ? r->list->counted_by : first)));
            EXPECT_LE(listed.empty() ? 0 : listed.back(), most_items(*r));
        }
    }
    for (const CommandRecord& r : command_records()) {
        if (r.loop || r.open != OpenItems::Counted) continue;
        SCOPED_TRACE(std::string(body_name(r.body)) + " " + std::string(r.keyword));
        EXPECT_TRUE(checked.count(&r)) << "no help entry";
    }
}

// Every body has one record and a keyword of its own at most one more; a keyword's record
// names a keyword of its body; every item of a record lies within a line.
TEST(CommandRecords, EveryBodyHasOneRecordAndEveryItemALine) {
    std::map<std::pair<Body, std::string_view>, int> seen;
    for (const CommandRecord& r : command_records()) {
        SCOPED_TRACE(std::string(r.loop ? r.keyword : body_name(r.body)) + " " + std::string(r.keyword));
        if (!r.loop) {
            const int n = ++seen[std::pair<Body, std::string_view>(r.body, r.keyword)];
            EXPECT_EQ(n, 1) << "recorded twice";
        }
        if (!r.loop && !r.keyword.empty()) {
            bool of_body = false;
            for (const KeywordEntry& k : keyword_entries())
                of_body = of_body || (k.body == r.body && trimmed(k.literal) == r.keyword);
            EXPECT_TRUE(of_body);
        }
        const auto in_line = [&](const ItemSpec& s) {
            EXPECT_GE(s.item, 1);
            EXPECT_LE(s.last_item(), 46);
        };
        for (const ItemSpec& s : r.items) in_line(s);
        for (const ItemVariant& v : r.variants)
            for (const ItemSpec& s : v.items) in_line(s);
        EXPECT_LE(most_items(r), 46);
        // A record that counts its items has them all declared.
        if (r.open == OpenItems::Counted && r.list == nullptr && r.variants.empty()) {
            for (int32_t k = 1; k <= r.count; ++k)
                EXPECT_NE(declared_item(r, k), nullptr) << "item " << k;
        }
    }
    for (int32_t b = 0; b < kBodies; ++b) {
        const int n = seen[std::pair<Body, std::string_view>(Body(b), std::string_view())];
        EXPECT_EQ(n, 1) << body_name(Body(b));
    }
}

} // namespace
} // namespace korvid::executor::test
