/*
 * Tests the path from a keyword to the code that runs it: a keyword finds its table entry, the
 * entry gives a body, and the body runs whatever function is registered for it. Several keywords
 * may share one body, whose name is the first keyword listed for it. The table tests only read,
 * while the last test changes the registered functions and clears them before and after its
 * checks.
 */
#include "executor/keyword_table.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace korvid::executor;

namespace {

// The result is a view into the caller's text and lives only as long as that text does.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A registered function returns nothing, so these hold what note_body was given until the test
// reads them.
std::string g_line;
int32_t g_unit = 0;
void note_body(std::string_view line, int32_t unit) {
    g_line = line;
    g_unit = unit;
}

} // namespace

TEST(KeywordTable, EntriesAreUniqueAndEachReachesItself) {
    // The literals compared with a length other than 6.
    const std::map<std::string_view, size_t> lengths = {
        {"CRN", 3},   {"ARC", 3},   {"VLSF", 4},  {"FOAM", 4},  {"NLR2", 4},
        {"RCHEX", 5}, {"RCHEV", 5}, {"RCSTH", 5}, {"EPIPE", 5}, {"FOAMS", 5},
        {"FOAMV", 5}, {"TCREG", 5}, {"TCDEC", 5}, {"MPT", 7}};
    const auto entries = keyword_entries();
    // Adding or removing a keyword means changing this number as well.
    ASSERT_EQ(entries.size(), 217u);
    std::set<std::string> seen;
    for (const KeywordEntry& e : entries) {
        const std::string_view word = trimmed(e.literal);
        SCOPED_TRACE(std::string(word));
        ASSERT_FALSE(word.empty());
        EXPECT_LE(word.size(), 6u);
        const auto it = lengths.find(word);
        EXPECT_EQ(e.literal.size(), it == lengths.end() ? 6u : it->second);
        // Padding the trimmed word to six gives one key per keyword whatever the literal's length:
        // "MPT" with 7 characters and a second "MPT" with 6 would collide here.
        std::string key(word);
        key.resize(6, ' ');
        EXPECT_TRUE(seen.insert(key).second) << "twice";
        // Compares addresses, so the lookup must return this very entry and not another with the
        // same text.
        EXPECT_EQ(find_keyword(word), &e);
    }
}

TEST(KeywordTable, EntriesAreWholeWordsNeverPrefixes) {
    struct Case {
        const char* keyword;
        const char* body; // nullptr: no entry
    };
    // "CRNP" lies between "CRN" and "CRNPT" and must find neither. "#ELSEIF" has seven letters and
    // is found although no word in the table is longer than six.
    const Case cases[] = {
        {"CRN", "CRN"},        {"CRNPT", "CRNPT"},  {"CRNP", nullptr},   {"CR", nullptr},
        {"MPT", "MCT"},        {"MPTX", nullptr},   {"MP", "MPROP"},     {"#IF", "#IF"},
        {"#ELSEIF", "#ELSEI"}, {"TCREGR", nullptr}, {"TCREG", "LINREG"}, {"DSOLVE", "SOLVE"},
        {"SOLVED", nullptr},   {"F", "NF"},         {"CTO", "COPYTO"},   {"TCO", nullptr},
        {"", nullptr},         {"K", "ANALYS"},
    };
    for (const Case& c : cases) {
        const KeywordEntry* e = find_keyword(c.keyword);
        SCOPED_TRACE(c.keyword);
        if (c.body == nullptr) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(body_name(e->body), c.body);
        }
    }
}

TEST(KeywordTable, KeywordEqualPadsTheShorterText) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Only blanks at the end are ignored: "AB" and "A B" differ, and an empty text equals six
    // blanks.
    const Case cases[] = {
        {"MPT   ", "MPT    ", true}, {"MPT    ", "MPT", true}, {"CRN", "CRNPT ", false},
        {"", "      ", true},        {"AB ", "AB", true},      {"A", "B", false},
        {"AB", "A B", false},
    };
    for (const Case& c : cases) EXPECT_EQ(keyword_equal(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

TEST(KeywordTable, BodiesFollowTheTableOrder) {
    // Each body's first entry names it, and the bodies first appear in their own order.
    int32_t next = 0;
    for (const KeywordEntry& e : keyword_entries()) {
        const auto k = static_cast<int32_t>(e.body);
        // With next at 3, an entry of body 0 to 2 is a further keyword of a body already met, body
        // 3 is new, and body 4 would mean that 3 was passed over. A new body therefore needs the
        // same place in the enum and in the table.
        ASSERT_LE(k, next) << e.literal;
        if (k == next) {
            EXPECT_EQ(body_name(e.body), trimmed(e.literal));
            EXPECT_FALSE(body_description(e.body).empty()) << e.literal;
            ++next;
        }
    }
    EXPECT_EQ(next, kBodies);
    EXPECT_EQ(keyword_entries().size(), size_t(kKeywordEntries));
    // A row of separate entries gives each its own body; a shared row one body.
    EXPECT_NE(find_keyword("METHOD")->body, find_keyword("PARLAB")->body);
    EXPECT_EQ(body_description(Body::PARLAB), "compartment model and parameters");
    EXPECT_EQ(find_keyword("PSOLVE")->body, Body::SOLVE);
    EXPECT_EQ(body_description(Body::LTN), "loads nodal results of a time step from <problem>.OUT");
}

TEST(KeywordTable, UnregisteredBodiesAreReportedByName) {
    // Registered functions outlive a test, so it starts from none.
    clear_bodies();
    const KeywordEntry* e = find_keyword("IE");
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(has_body(e->body));
    EXPECT_FALSE(run_body(e->body, "IE 1,2;", 1));
    EXPECT_EQ(body_name(e->body), "INTGEL");

    set_body(Body::INTGEL, note_body);
    // The function was set once for the body, and a keyword other than the "IE" looked up above
    // reaches it too.
    EXPECT_TRUE(run_body(find_keyword("INTEL")->body, "INTEL 3;", 7));
    EXPECT_EQ(g_line, "INTEL 3;");
    EXPECT_EQ(g_unit, 7);
    EXPECT_FALSE(has_body(Body::INTGCR));
    clear_bodies();
    EXPECT_FALSE(has_body(Body::INTGEL));
}
