// The column-name rewrite on lines of every length: the padding blanks are skipped in blocks, and
// what the rewrite leaves must not depend on where the last character stands.
#include "rtd/mop.hpp"
#include "rtd/responses.hpp"
#include "rtd_fixture.hpp"

#include <cctype>
#include <string>

namespace korvid::rtd {
namespace {

using ColumnAssignPadding = test::Rtd;

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A line whose last non-blank stands at every column: it comes back upper-cased and otherwise
// as it was (no TCF in it), with I untouched.
TEST_F(ColumnAssignPadding, ALineWithoutColumnFunctionsIsOnlyUpperCased) {
    const std::string word = "copyto c2 c3 ab";
    for (size_t last = 0; last <= 200; ++last) {
        std::string line(200, ' ');
        for (size_t k = 0; k < last; ++k) line[k] = word[k % word.size()];
        I = 5;
        std::string changed = line;
        ASSERT_TRUE(TCMODIFY(changed.data())) << last;
        EXPECT_EQ(changed, upper(line)) << last;
        EXPECT_EQ(I(), 5) << last;
    }
}

// TCF found wherever it ends, up to the last column, with blanks (in runs of every length)
// before it: the bare column names are rewritten.
TEST_F(ColumnAssignPadding, ColumnFunctionsAreFoundAtEveryPlace) {
    for (size_t gap = 0; gap <= 180; gap += 7) {
        const std::string body = "tcfun c3=c2";
        std::string line(200, ' ');
        line.replace(gap, body.size(), body);
        I = 5;
        ASSERT_TRUE(TCMODIFY(line.data())) << gap;
        std::string expected(200, ' ');
        expected.replace(gap, 17, "TCFUN C3(I)=C2(I)");
        EXPECT_EQ(line, expected) << gap;
        EXPECT_EQ(I(), 8192) << gap;
    }
    // The last three columns.
    std::string tail(200, ' ');
    tail.replace(197, 3, "tcf");
    ASSERT_TRUE(TCMODIFY(tail.data()));
    EXPECT_EQ(tail.substr(197), "TCF");
    EXPECT_EQ(I(), 8192);
}

} // namespace
} // namespace korvid::rtd
