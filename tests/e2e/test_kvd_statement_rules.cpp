// Statements and items as kvd reads them in a command file and typed at the prompt alike: what
// the translator refuses is said with its reason, an assignment to a name that begins as a
// keyword assigns, a product beyond the limit keeps its sign and is said, and a line or an item
// longer than it may be is refused naming its limit.
#include "kvd_folder.hpp"

#include <string>
#include <vector>

namespace {

class StatementRules : public korvid::e2e::KvdFolder {};

// Each line, and what the listing says of it (empty: nothing but its own output).
struct Said {
    std::string line, listing;
};

std::vector<Said> lines_and_listing() {
    std::string sum = "Y:=";
    for (int i = 0; i < 21; ++i) sum += "INTEGRAL+";
    sum += "1"; // 193 characters: read whole
    std::string too_long = "X:=";
    for (int i = 0; i < 22; ++i) too_long += "INTEGRAL+";
    too_long += "1"; // 202 characters
    std::string item = "1";
    for (int i = 0; i < 44; ++i) item += "+1"; // 89 characters
    return {
        {"INTEGRAL:=2", ""},
        {"DISP INTEGRAL", " INTEGRAL =   2"},
        {"X:=7", ""},
        {"X:=2**-1", " ERROR: a power's exponent that begins with a minus is written in parentheses"},
        {"X:=ALEN(1,5,0,0,2,0,0,1,1,1)", " ERROR: ALEN takes 11 arguments, not 10"},
        {"X:=PIN(1,2)", " ERROR: PIN takes 8 to 10 arguments, not 2"},
        {"DISP X", " X =   7"},
        {"Z:=-1E25*1E25", " WARNING: TINE: a product or quotient beyond 1E30 in magnitude is taken "
                          "as -1E20 in Z:=-1E25*1E25"},
        {"DISP Z", " Z =-0.1000E+21"},
        {too_long, " ERROR: the line is longer than 200 characters; it is not executed"},
        {sum, ""},
        {"DISP Y", " Y =  43"},
        {"PT 1," + item + ",0,0;", " has 89 characters; an item holds at most 80"},
        {"DISP NP", " NP =   0"},
    };
}

// The same lines in a command file and typed: the same values, the same refusals said, and the
// session file keeps only the lines that ran.
TEST_F(StatementRules, BothRoadsSayAndTakeTheSame) {
    const std::vector<Said> said = lines_and_listing();
    std::string file, typed = "key ENTER\n";
    for (const Said& s : said) {
        file += s.line + "\n";
        typed += "line " + s.line + "\n";
    }
    put("B.CMD", file);
    EXPECT_EQ(kvd("B B.CMD"), 256) << text("kvd.log"); // refusals: the batch fails
    ASSERT_EQ(kvd("T", typed + "line KONEC\nkey Y\n"), 0) << text("kvd.log");
    for (const char* problem : {"B", "T"}) {
        SCOPED_TRACE(problem);
        const std::string listing = text(std::string(problem) + ".DBG");
        size_t at = 0;
        for (const Said& s : said) {
            if (s.listing.empty()) continue;
            const size_t found = listing.find(s.listing, at);
            EXPECT_NE(found, std::string::npos) << s.line << "\n" << listing;
            if (found != std::string::npos) at = found;
        }
        const std::string session = text(std::string(problem) + ".SES");
        EXPECT_NE(session.find("\nINTEGRAL:=2\n"), std::string::npos) << session;
        EXPECT_NE(session.find("\nY:=INTEGRAL+"), std::string::npos) << session;
        for (const char* refused : {"X:=2**-1", "ALEN", "PIN", "X:=INTEGRAL", "PT 1"})
            EXPECT_EQ(session.find(refused), std::string::npos) << refused << "\n" << session;
    }
    EXPECT_TRUE(holds("B.DBG", "End of B.CMD: 14 lines run, 5 refused, 1 warning,"))
        << text("B.DBG");
}

// Typed only: a macro runs by its file's name alone (a name followed by more would drop it
// unread), and a prompt's answer longer than an item holds is said and asked again.
TEST_F(StatementRules, TypedTextBeyondWhatALineTakesIsRefused) {
    put("FOO", "X:=5\n");
    std::string answer = "1";
    for (int i = 0; i < 44; ++i) answer += "+1";
    ASSERT_EQ(kvd("T", "key ENTER\nline FOO 1\nline DISP X\nline FOO\nline DISP X\n"
                       "line ACCURA\nline " +
                           answer + "\nline 0.5;\nline KONEC\nkey Y\n"),
              0)
        << text("kvd.log");
    const std::string listing = text("T.DBG");
    EXPECT_NE(listing.find(" ERROR: FOO 1: the file FOO runs as a macro by its name alone"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find(" X =   0\n X =   5\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" ERROR: the answer is longer than 80 characters; it is not taken"),
              std::string::npos)
        << listing;
    EXPECT_TRUE(holds("T.SES", "\nACCURA 0.5")) << text("T.SES");
}

} // namespace
