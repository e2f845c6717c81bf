// The unit table on a temporary folder: opening rules, sequential positioning, binary and
// direct-access files, sinks and inquiries.
#include "temp_folder.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"

#include <unistd.h>

#include <cstring>

using namespace korvid::fio;

using Units = TempFolder;

namespace {

std::vector<std::string> read_all(int unit) {
    std::vector<std::string> lines;
    std::string line;
    while (read_line(unit, line).ok()) lines.push_back(line);
    return lines;
}

} // namespace

TEST_F(Units, MissingFileIsReportedAndNeverCreated) {
    IoStatus st = open_text(1, "NOPE.TXT", Status::Old);
    EXPECT_EQ(st.code, kIoNoFile);
    EXPECT_NE(st.message.find("NOPE.TXT"), std::string::npos);
    EXPECT_EQ(open_text(1, "nope.txt", Status::Unknown, Access::ReadOnly).code, kIoNoFile);
    EXPECT_EQ(open_binary(1, "NOPE.BIN", Status::Append, Access::ReadOnly).code, kIoNoFile);
    EXPECT_FALSE(exists("NOPE.TXT") || exists("nope.txt") || exists("NOPE.BIN"));
    EXPECT_FALSE(is_open(1));
    std::string line;
    EXPECT_EQ(read_line(1, line).code, kIoNotOpen);
}

TEST_F(Units, ExistingFilesAreFoundWithoutRegardToCase) {
    put("Mixed.Txt", "one\n");
    put("Sub/Data.txt", "two\n");
    put("FILES/Preset.cfg", "three\n");
    std::string line;
    ASSERT_TRUE(open_text(2, "MIXED.TXT", Status::Old).ok());
    ASSERT_TRUE(read_line(2, line).ok());
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(open_text(3, "sub\\DATA.TXT  ", Status::Old).ok()); // backslash, trailing blanks
    ASSERT_TRUE(read_line(3, line).ok());
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(open_text(4, "PRESET.CFG", Status::Old, Access::ReadOnly).ok()); // from FILES/
    ASSERT_TRUE(read_line(4, line).ok());
    EXPECT_EQ(line, "three");

    // The data installed beside the programs, also under a name that says .\FILES\.
    std::string installed =
        program_folder() + "FILES/Installed-" + std::to_string(getpid()) + ".cfg";
    std::filesystem::create_directories(program_folder() + "FILES");
    put(installed, "four\n");
    std::string upper = "INSTALLED-" + std::to_string(getpid()) + ".CFG";
    EXPECT_EQ(find_existing(upper), installed);
    EXPECT_EQ(find_existing(".\\files\\" + upper), installed);
    EXPECT_FALSE(find_in_current(upper));
    std::filesystem::remove(installed);

    // An UNKNOWN open reuses the existing file instead of making a second one.
    close_unit(2);
    ASSERT_TRUE(open_text(2, "mixed.txt", Status::Append).ok());
    ASSERT_TRUE(write_line(2, "more").ok());
    close_unit(2);
    EXPECT_FALSE(exists("mixed.txt"));
    EXPECT_EQ(slurp("Mixed.Txt"), "one\nmore\n");
}

TEST_F(Units, NewFilesKeepTheirNameAsGiven) {
    ASSERT_TRUE(open_text(3, "NewName.Out", Status::New).ok());
    EXPECT_TRUE(exists("NewName.Out"));
    close_unit(3);
    EXPECT_EQ(open_text(3, "NEWNAME.OUT", Status::New).code, kIoExists);
    put("Folder/x", "");
    ASSERT_TRUE(open_text(3, "FOLDER\\Made.txt", Status::Unknown).ok()); // folder matched by case
    close_unit(3);
    EXPECT_TRUE(exists("Folder/Made.txt"));
}

// The session file's road: replay to the end, back over the end, append; cut after a line.
TEST_F(Units, SequentialPositioningFollowsFortran) {
    ASSERT_TRUE(open_text(1, "S.SES", Status::Unknown).ok());
    for (const char* l : {"L1", "L2", "L3", "L4"}) ASSERT_TRUE(write_line(1, l).ok());
    ASSERT_TRUE(rewind(1).ok());
    EXPECT_EQ(read_all(1), (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
    ASSERT_TRUE(backspace(1).ok()); // after the end: stands before it, so a write appends
    ASSERT_TRUE(write_line(1, "L5").ok());
    EXPECT_EQ(slurp("S.SES"), "L1\nL2\nL3\nL4\nL5\n");

    std::string line;
    ASSERT_TRUE(rewind(1).ok());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(read_line(1, line).ok());
    ASSERT_TRUE(backspace(1).ok());
    ASSERT_TRUE(backspace(1).ok());
    ASSERT_TRUE(read_line(1, line).ok());
    EXPECT_EQ(line, "L2");
    ASSERT_TRUE(write_line(1, "X").ok()); // a write makes its line the last one
    EXPECT_EQ(slurp("S.SES"), "L1\nL2\nX\n");
    EXPECT_TRUE(read_line(1, line).eof());

    ASSERT_TRUE(rewind(1).ok());
    ASSERT_TRUE(read_line(1, line).ok());
    ASSERT_TRUE(endfile(1).ok()); // keeps the lines read so far
    EXPECT_TRUE(read_line(1, line).eof());
    EXPECT_EQ(slurp("S.SES"), "L1\n");
    ASSERT_TRUE(backspace(1).ok());
    ASSERT_TRUE(write_line(1, "L2").ok());
    EXPECT_EQ(slurp("S.SES"), "L1\nL2\n");

    ASSERT_TRUE(rewind(1).ok());
    ASSERT_TRUE(backspace(1).ok()); // at the start: nothing to step over
    ASSERT_TRUE(read_line(1, line).ok());
    EXPECT_EQ(line, "L1");
}

TEST_F(Units, LinesWithoutAFinalLineEnd) {
    put("a.txt", "a\r\nb");
    ASSERT_TRUE(open_text(5, "a.txt", Status::Old).ok());
    EXPECT_EQ(read_all(5), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(backspace(5).ok());
    ASSERT_TRUE(write_line(5, "c").ok()); // the last line gets its end before the new one
    EXPECT_EQ(slurp("a.txt"), "a\r\nb\nc\n");
    ASSERT_TRUE(rewind(5).ok());
    std::string line;
    ASSERT_TRUE(read_line(5, line).ok());
    ASSERT_TRUE(read_line(5, line).ok());
    ASSERT_TRUE(backspace(5).ok());
    ASSERT_TRUE(read_line(5, line).ok());
    EXPECT_EQ(line, "b");
}

TEST_F(Units, FormattedAndFreeFormatTransfers) {
    ASSERT_TRUE(open_text(9, "t.dbg", Status::Replace).ok());
    ASSERT_TRUE(write_fmt(9, "(' Integral=',E10.3)", 1234.5f).ok());
    ASSERT_TRUE(write_fmt(9, "(I3,$)", 7).ok());
    ASSERT_TRUE(write_fmt(9, "(A)", " more").ok());
    ASSERT_TRUE(write_list(9, 1, 2.5f, "x").ok());
    ASSERT_TRUE(write_fmt(9, "(2I3)", 1, 2, 3).ok());
    EXPECT_EQ(slurp("t.dbg"),
              " Integral= 0.123E+04\n  7 more\n           1   2.50000000     x\n  1  2\n  3\n");
    ASSERT_TRUE(rewind(9).ok());
    std::string skip;
    ASSERT_TRUE(read_line(9, skip).ok());
    int32_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(read_fmt(9, "(I3)", a).ok());
    EXPECT_EQ(a, 7);
    float x = 0;
    std::string s;
    ASSERT_TRUE(read_list(9, a, x, s).ok());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(s, "x");
    ASSERT_TRUE(read_list(9, a, b, c).ok()); // goes on to the next line for the third value
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
    EXPECT_TRUE(read_list(9, a).eof());
}

TEST_F(Units, OneFileOnOneUnitAndCloseWithDelete) {
    ASSERT_TRUE(open_text(7, "w.txt", Status::Unknown).ok());
    EXPECT_EQ(open_text(8, "W.TXT", Status::Unknown).code, kIoInUse);
    ASSERT_TRUE(open_text(7, "w.txt", Status::Unknown).ok()); // reopening on its own unit is fine
    ASSERT_TRUE(close_unit(7, true).ok());
    EXPECT_FALSE(exists("w.txt"));
    EXPECT_TRUE(close_unit(7).ok()); // closing a closed unit does nothing
}

TEST_F(Units, InquireAndFINQUIRE) {
    put("data.txt", "x\n");
    FileInquiry q = inquire("DATA.TXT");
    EXPECT_TRUE(q.exists);
    EXPECT_FALSE(q.opened);
    ASSERT_TRUE(open_text(12, "Data.TXT", Status::Old).ok());
    q = inquire("data.txt");
    EXPECT_TRUE(q.opened);
    EXPECT_EQ(q.unit, 12);
    EXPECT_FALSE(inquire("other.txt").exists);
    EXPECT_TRUE(is_open(12));
    EXPECT_EQ(unit_name(12), (dir_ / "data.txt").string());

    ASSERT_TRUE(open_binary(3, "$KALVEN.BIN", Status::Unknown).ok());
    char name8[8], name14[14];
    FINQUIRE(3, name8);
    EXPECT_EQ(std::string(name8, 8), "$KALVEN.");
    FINQUIRE(3, name14);
    EXPECT_EQ(std::string(name14, 14), "$KALVEN.BIN   ");
    FINQUIRE(44, name8);
    EXPECT_EQ(std::string(name8, 8), "        ");

    // A deep folder does not cut the file's own name.
    std::string deep(70, 'd');
    put(deep + "/f.txt", "");
    ASSERT_TRUE(open_text(13, deep + "\\f.txt", Status::Old).ok());
    FINQUIRE(13, name8);
    EXPECT_EQ(std::string(name8, 8), "f.txt   ");
}

TEST_F(Units, BinaryWordsRoundTrip) {
    const int32_t ints[] = {0, 4907742, -1, INT32_MIN};
    const float reals[] = {1.5f, -0.0f, 3.4028235e38f, 1e-45f};
    ASSERT_TRUE(open_binary(3, "$KALVEN.BIN", Status::Unknown).ok());
    ASSERT_TRUE(write_words(3, ints).ok());
    ASSERT_TRUE(write_words(3, reals).ok());
    close_unit(3);
    std::string bytes = slurp("$KALVEN.BIN");
    ASSERT_EQ(bytes.size(), 32u);                                      // no record markers
    EXPECT_EQ(bytes.substr(4, 4), std::string("\xDE\xE2\x4A\x00", 4)); // little-endian 4907742

    ASSERT_TRUE(open_binary(3, "$kalven.bin", Status::Unknown).ok()); // reused from its start
    int32_t i2[4];
    float r2[4];
    ASSERT_TRUE(read_words(3, i2).ok());
    ASSERT_TRUE(read_words(3, r2).ok());
    EXPECT_EQ(std::memcmp(i2, ints, sizeof ints), 0);
    EXPECT_EQ(std::memcmp(r2, reals, sizeof reals), 0);
    EXPECT_TRUE(read_words(3, std::span<int32_t>(i2, 1)).eof());

    std::FILE* f = binary_stream(3); // the model file code reads and writes on the stream
    ASSERT_NE(f, nullptr);
    std::rewind(f);
    int32_t w = 0;
    ASSERT_EQ(std::fread(&w, 4, 1, f), 1u);
    EXPECT_EQ(w, 0);
    ASSERT_TRUE(endfile(3).ok()); // a shorter model may cut the rest
    close_unit(3);
    EXPECT_EQ(slurp("$KALVEN.BIN").size(), 4u);

    ASSERT_TRUE(open_text(4, "t.txt", Status::Unknown).ok());
    EXPECT_EQ(binary_stream(4), nullptr);
    EXPECT_EQ(write_words(4, ints).code, kIoWrongKind);
}

TEST_F(Units, DirectAccessRecords) {
    ASSERT_TRUE(open_direct(6, "$BRAXEL.BIN", Status::Unknown, 16).ok());
    const int32_t e3[] = {17}, e1[] = {5};
    ASSERT_TRUE(write_record(6, 3, e3).ok());
    ASSERT_TRUE(write_record(6, 1, e1).ok());
    EXPECT_EQ(slurp("$BRAXEL.BIN").size(), 48u); // each record filled to its length
    int32_t v = -1;
    ASSERT_TRUE(read_record(6, 3, std::span<int32_t>(&v, 1)).ok());
    EXPECT_EQ(v, 17);
    ASSERT_TRUE(read_record(6, 2, std::span<int32_t>(&v, 1)).ok());
    EXPECT_EQ(v, 0);
    EXPECT_EQ(read_record(6, 4, std::span<int32_t>(&v, 1)).code, kIoNoRecord);
    EXPECT_EQ(read_record(6, 0, std::span<int32_t>(&v, 1)).code, kIoNoRecord);
}

// Records written in one sweep, then reads and writes that jump about, and a rewind: every
// transfer lands on its own record, whatever the last one left the stream at.
TEST_F(Units, DirectAccessSweepsAndJumps) {
    ASSERT_TRUE(open_direct(6, "SWEEP.BIN", Status::Replace, 8).ok());
    const int32_t sweep[] = {1, 10, 2, 20, 3, 30, 4, 40};
    ASSERT_TRUE(write_records(6, 1, sweep).ok());
    const int32_t odd[] = {5, 50, 6};
    EXPECT_EQ(write_records(6, 5, odd).code, kIoWrongKind); // not a whole number of records
    int32_t v[2] = {};
    ASSERT_TRUE(read_record(6, 2, v).ok());
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 20);
    const int32_t fifth[] = {5};
    ASSERT_TRUE(write_record(6, 5, fifth).ok());
    ASSERT_TRUE(read_record(6, 3, v).ok());
    EXPECT_EQ(v[0], 3);
    const int32_t third[] = {33, 330};
    ASSERT_TRUE(write_records(6, 3, third).ok()); // straight after the read of record 3
    ASSERT_TRUE(rewind(6).ok());
    const int32_t again[] = {55};
    ASSERT_TRUE(write_record(6, 5, again).ok()); // where the last write ended, but rewound since
    const int32_t first[] = {11};
    ASSERT_TRUE(write_record(6, 1, first).ok());
    ASSERT_TRUE(write_record(6, 2, first).ok()); // where the last write ended
    close_unit(6);
    const std::string bytes = slurp("SWEEP.BIN");
    ASSERT_EQ(bytes.size(), 40u);
    std::vector<int32_t> w(10);
    std::memcpy(w.data(), bytes.data(), bytes.size());
    EXPECT_EQ(w, (std::vector<int32_t>{11, 0, 11, 0, 33, 330, 4, 40, 55, 0}));
}

namespace {

class Recorder final : public TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        out += std::string(text) + (end_line ? "\n" : "|");
    }
    bool read_line(std::string& line) override {
        if (input.empty()) return false;
        line = input.front();
        input.erase(input.begin());
        return true;
    }
    std::string name() const override { return "Console"; }
    void closed() override { was_closed = true; }
    std::string out;
    std::vector<std::string> input;
    bool was_closed = false;
};

} // namespace

TEST_F(Units, SinksAndTheStandardOutput) {
    auto sink = std::make_shared<Recorder>();
    sink->input = {"3 4"};
    bind(10, sink);
    EXPECT_TRUE(is_open(10));
    EXPECT_EQ(unit_name(10), "Console");
    ASSERT_TRUE(write_fmt(10, "(A,$)", " Press Enter").ok());
    ASSERT_TRUE(write_fmt(10, "(I3/I3)", 1, 2).ok());
    EXPECT_EQ(sink->out, " Press Enter|  1\n  2\n");
    int32_t a = 0, b = 0;
    ASSERT_TRUE(read_list(10, a, b).ok());
    EXPECT_EQ(a + b, 7);
    EXPECT_TRUE(read_list(10, a).eof());
    close_unit(10);
    EXPECT_TRUE(sink->was_closed);
    EXPECT_FALSE(is_open(10));

    testing::internal::CaptureStdout();
    ASSERT_TRUE(write_fmt(10, "(' Not bound:',I2)", 5).ok());
    ASSERT_TRUE(write_list(kConsole, "star").ok());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Not bound: 5\n star\n");
}
