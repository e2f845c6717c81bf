// The table readers of the observation matrix (ROM, READ 7 and READ 8) on damaged tables and on
// the tables instruments and spreadsheets write: read whole, or refused with the line and every
// word of the model area as it was.
#include "executor/ascii_model_files.hpp"

#include "files_fixture.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace korvid;
using namespace korvid::core;
using korvid::executor::READCO;
using korvid::executor::READTC;
using korvid::executor::REOMAT;

namespace {

class ReaderTables : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        NTC = 5;
        for (int32_t r = 1; r <= 5; ++r)
            for (int32_t c = 1; c <= 10; ++c) MOP(r, c) = float(r - 1) + 0.01f * float(c);
        kept.assign(area_words(), area_words() + kAreaWords + 1);
    }
    void put_back() { std::memcpy(area_words(), kept.data(), kept.size() * sizeof(Word)); }
    bool as_kept() const {
        return std::memcmp(kept.data(), area_words(), kept.size() * sizeof(Word)) == 0;
    }
    std::vector<Word> kept;
};

using Read = std::function<void(int32_t)>;

const int32_t kTable[] = {1, 2, 3}, kMatrix[] = {1, 2, 3};
const Read kRom = [](int32_t u) { REOMAT(u, kTable, kMatrix, 3, 1, 2); };
const Read kRead7 = [](int32_t u) { READCO(u, 1, 1, 3, 1, 2); };
const Read kRead8 = [](int32_t u) { READTC(u, 1, 2, 4, 2); };

const char* const kTableText = " t[s]  C1  C2\n 0.0 1.0 2.0\n 0.5 1.5 2.5\n 1.0 2.0 3.0\n";

// Damage that no reader may take: each is refused with its line and changes nothing.
TEST_F(ReaderTables, DamagedTablesAreRefusedAndChangeNothing) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"header only", " t[s]  C1  C2\n"},
        {"header and blank lines", " t[s]  C1  C2\n\n   \n"},
        {"NaN", " t[s]  C1  C2\n 0.0 1.0 2.0\n 0.5 NaN 2.5\n"},
        {"1E39", " t[s]  C1  C2\n 0.0 1.0 2.0\n 0.5 1E39 2.5\n"},
        {"-1E39", " t[s]  C1  C2\n 0.0 -1E39 2.0\n"},
        {"binary bytes", std::string(" t[s]  C1  C2\n 0.0 1.0 2.0\n 0.5 \x01\0\x02 2.5\n", 38)},
        {"garbage", " t[s]  C1  C2\n 0.0 1.0 2.0\n 0.5 abc 2.5\n"},
        {"header only, CR line ends", " t[s]  C1  C2\r"},
    };
    const struct {
        const char* name;
        const Read* read;
    } readers[] = {{"ROM", &kRom}, {"READ 7", &kRead7}, {"READ 8", &kRead8}};
    for (const auto& r : readers)
        for (const auto& c : cases) {
            new_command_line();
            const int32_t faults = fault_count();
            read_text("D.TXT", c.text, *r.read);
            EXPECT_GT(fault_count(), faults) << r.name << ", " << c.what << ": read without a word";
            EXPECT_TRUE(as_kept()) << r.name << ", " << c.what << ": the model changed";
            const std::string said = console->lines.empty() ? "" : console->lines.back();
            EXPECT_NE(said.find("D.TXT"), std::string::npos)
                << r.name << ", " << c.what << ": " << said;
        }
}

// The same table with any line ends, and a spreadsheet's comma-separated export whose first row
// has no decimal point, read as the table they are.
TEST_F(ReaderTables, LineEndsAndSeparatorsOfTheWholeFile) {
    const std::string lf = kTableText;
    std::string cr = lf, crlf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const std::string csv = "t,C1,C2\n0,0,0\n0.5,1.5,2.5\n1,2,3.0\n";
    for (const std::string& text : {lf, cr, crlf, csv}) {
        const int32_t faults = fault_count();
        read_text("T.CSV", text, kRom);
        EXPECT_EQ(fault_count(), faults) << text;
        EXPECT_EQ(NTC(), 3) << text;
        EXPECT_EQ(MOP(2, 1), 0.5f) << text;
        EXPECT_EQ(MOP(2, 3), 2.5f) << text;
        EXPECT_EQ(MOP(3, 2), 2.0f) << text;
        EXPECT_EQ(MOP(1, 2), text == csv ? 0.0f : 1.0f) << text;
    }
    // Without a decimal point anywhere, a comma is a decimal comma.
    read_text("E.TXT", " t C1\n 0 1,5\n 1 2,25\n", [](int32_t u) {
        const int32_t t[] = {1, 2}, m[] = {1, 2};
        REOMAT(u, t, m, 2, 1, 2);
    });
    EXPECT_EQ(MOP(1, 2), 1.5f);
    EXPECT_EQ(MOP(2, 2), 2.25f);
}

// A table cut at every line: with a data line it is read to where it stops, without one it is
// refused.
TEST_F(ReaderTables, EveryCutOfATable) {
    const Lines whole = lines_of(kTableText);
    for (int32_t lines = 0; lines <= int32_t(whole.size()); ++lines) {
        std::string cut;
        for (int32_t k = 0; k < lines; ++k) cut += whole[size_t(k)] + "\n";
        put_back();
        const int32_t faults = fault_count();
        read_text("C.TXT", cut, kRom);
        if (lines < 2) {
            EXPECT_GT(fault_count(), faults) << lines;
            EXPECT_TRUE(as_kept()) << lines;
        } else {
            EXPECT_EQ(fault_count(), faults) << lines;
            EXPECT_EQ(NTC(), lines - 1) << lines;
        }
    }
}

// READ 7 names table columns that a line must hold: none of the matrix's is a refusal, not a
// matrix of nothing.
TEST_F(ReaderTables, Read7WithoutAColumnOfTheMatrix) {
    const int32_t faults = fault_count();
    read_text("T.TXT", kTableText, [](int32_t u) { READCO(u, 50000, 1, 2, 1, 2); });
    EXPECT_GT(fault_count(), faults);
    EXPECT_TRUE(as_kept());
}

} // namespace
