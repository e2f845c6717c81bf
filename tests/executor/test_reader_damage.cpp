// Damaged model files, made from the model's own written files by mutations generated from each
// reader's declared layout: every one is read whole or refused with its line, and a refused file
// leaves every word of the model area as it was.
#include "executor/cfd_import.hpp"
#include "executor/column_readers.hpp"
#include "executor/elements_file.hpp"
#include "executor/epar_file.hpp"
#include "executor/file_layout.hpp"
#include "executor/geometry_file.hpp"
#include "executor/groups_file.hpp"
#include "executor/mesh_imports.hpp"
#include "executor/nodes_file.hpp"
#include "executor/observation_files.hpp"

#include "files_fixture.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "platform/fio/format.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <regex>
#include <set>

using namespace korvid;
using namespace korvid::core;
namespace layout = korvid::executor::layout;

namespace {

struct Reader {
    const char* name;
    const layout::Layout* layout;
    void (*write)(int32_t);
    void (*read)(int32_t);
    const char* file;
    // What a reading gives back is what the writer writes (a reader that keeps rows the file
    // does not give, or interpolates, is held only to its refusals).
    bool round_trip = true;
    // The reader counts the file's lines, blank ones too (READ 8 chooses its way by them).
    bool counts_lines = false;
    // Lines the writer cannot give back at the end of a file cut short (a keyword file's group
    // switches before an element that is not there).
    const char* trailing = nullptr;
};

void write_simplified(int32_t u);
void write_nodal_values(int32_t u);
void write_cosmos(int32_t u);
void write_table(int32_t u);
void write_titled_table(int32_t u);
void write_curve(int32_t u);
void write_patran(int32_t u);
void read_nodal_values(int32_t u) { executor::READCONC(u, 1, 1); }

// The tables of the readers whose layouts their items build, with the items each is given: ROM
// with a header line and three columns, READ 7 with a title passed over, READ 8 of x and y.
const int32_t kRomItems[] = {1, 2, 3, 1, 1, 2, 2, 3, 3};
const int32_t kRead7Items[] = {1, 1, 3, 0, 2};
const int32_t kRead8Items[] = {1, 2, 2, 1};
void read_rom(int32_t u) {
    const int32_t lf[] = {1, 2, 3};
    executor::REOMAT(u, lf, lf, 3, kRomItems[0], kRomItems[1]);
}
void read7(int32_t u) {
    const int32_t* i = kRead7Items;
    executor::READCO(u, i[0], i[1], i[2], i[3], i[4]);
}
void read8(int32_t u) {
    const int32_t* i = kRead8Items;
    executor::READTC(u, i[0], i[1], i[2], i[3]);
}
const layout::Layout* built(std::unique_ptr<layout::TableLayout> (*build)(std::span<const int32_t>),
                            std::span<const int32_t> items) {
    static std::vector<std::unique_ptr<layout::TableLayout>> kept;
    kept.push_back(build(items));
    return &kept.back()->layout();
}

// A neutral file's packets are walked by the import itself; the generator knows its lines only.
constexpr layout::Record kCards[] = {{layout::Kind::TextToEnd, "a card"}};
const layout::Layout kPatranCards{"neutral file", "", kCards};

const Reader kReaders[] = {
    {"READ 1", &layout::kNodesLayout, executor::WRNOD, executor::RENOD, "M.NOD"},
    {"READ 1", &layout::kSimplifiedNodesLayout, write_simplified, executor::RENOD, "S.NOD"},
    {"READ 2", &layout::kElementsLayout, executor::WRELE, executor::RELE, "M.ELE"},
    {"READ 3", &layout::kGroupsLayout, executor::WREGROUP, executor::REGROUP, "M.GRP"},
    {"READ 4", &layout::kEparLayout, executor::WREPAR, executor::RELPAR, "M.EPA"},
    {"READ 5", &layout::kGeometryLayout, executor::WPCS, executor::RPCS, "M.PCS"},
    {"READ 6", &layout::kObservationsLayout, executor::WRDAT, executor::REDAT, "M.DAT"},
    {"READ 11", &layout::kNodalValuesLayout, write_nodal_values, read_nodal_values, "M.RES"},
    {"READ 9", &layout::kCosmosLayout, write_cosmos, executor::READCOSM, "M.MOD", true, false,
     "ACTS"},
    {"ROM", built(layout::rom_layout, kRomItems), write_titled_table, read_rom, "M.LOG"},
    {"READ 7", built(layout::read7_layout, kRead7Items), write_table, read7, "M.TXT", false},
    {"READ 10", &kPatranCards, write_patran, executor::READPATR, "M.NEU"},
    {"READ 8", built(layout::read8_layout, kRead8Items), write_curve, read8, "C.TXT", false, true},
};

// What a mutation must give: a refusal, or either a refusal or a reading that fits.
enum class Expect { Refused, Either, Same };

struct Mutant {
    std::string what, text;
    Expect expect;
};

using Lines = std::vector<std::string>;

// The fixture's line splitting, for the generators outside it.
struct Splitter : korvid::test::FilesTest {
    using FilesTest::lines_of;
};
Lines split(const std::string& text) { return Splitter::lines_of(text); }

std::string join(const Lines& lines, const char* end = "\n") {
    std::string s;
    for (const auto& l : lines) s += l + end;
    return s;
}

bool real_token(const std::string& t) {
    static const std::regex kReal(R"([+-]?[0-9]*\.[0-9]+E[+-][0-9]+)");
    return std::regex_match(t, kReal);
}

// The tokens of a line with where each starts.
std::vector<std::pair<size_t, std::string>> tokens(const std::string& line) {
    std::vector<std::pair<size_t, std::string>> out;
    size_t p = 0;
    while ((p = line.find_first_not_of(' ', p)) != std::string::npos) {
        size_t e = line.find(' ', p);
        if (e == std::string::npos) e = line.size();
        out.emplace_back(p, line.substr(p, e - p));
        p = e;
    }
    return out;
}

std::string replaced(const std::string& line, size_t at, size_t n, const std::string& with) {
    return line.substr(0, at) + with + line.substr(at + n);
}

// The lines of the written file that the declaration makes lines of counts (a count some table
// takes its rows from) and lines of rows, walking the records with the counts the file holds.
struct Shape {
    std::set<size_t> count_lines, row_lines, row_starts;
    std::set<size_t> open_lines; // rows whose numbers run to the line's end: one more or less fits
    bool numbered = false;       // rows start with their own number
    bool tables = false;         // rows of a table, which may take one line more
    bool keyed = false;          // lines of no key are passed over
};

Shape shape_of(const layout::Layout& l, const Lines& text) {
    Shape s;
    std::set<int32_t> used;
    for (const auto& r : l.records)
        if (r.kind == layout::Kind::Rows) used.insert(r.count);
    std::vector<int64_t> counts;
    size_t line = 0;
    for (const auto& r : l.records) {
        switch (r.kind) {
        case layout::Kind::Line:
            ++line;
            break;
        case layout::Kind::Counts: {
            const auto t = tokens(text.at(line));
            const size_t n = r.statements[0].fields.size() +
                             size_t(r.statements[0].length ? r.statements[0].length({}) : 0);
            for (size_t k = 0; k < n; ++k) {
                if (used.count(int32_t(counts.size()))) s.count_lines.insert(line);
                counts.push_back(std::stoll(t.at(k).second));
            }
            ++line;
            break;
        }
        case layout::Kind::Rows:
            s.numbered = s.numbered || (!r.statements[0].fields.empty() &&
                                        r.statements[0].fields[0].kind == layout::Num::Int &&
                                        r.statements[0].fields[0].hi);
            for (int64_t k = 0; k < counts.at(size_t(r.count)); ++k) {
                s.row_starts.insert(line);
                for (size_t st = 0; st < r.statements.size(); ++st) s.row_lines.insert(line++);
            }
            break;
        case layout::Kind::RowsToEnd:
            s.numbered = true;
            while (line < text.size()) s.row_starts.insert(line), s.row_lines.insert(line++);
            break;
        case layout::Kind::TextToEnd:
            line = text.size();
            break;
        case layout::Kind::Table:
            s.tables = true;
            for (; line < text.size(); ++line) {
                s.row_lines.insert(line);
                s.open_lines.insert(line); // a number more is a column not asked for
            }
            break;
        case layout::Kind::Keyed:
            s.keyed = true;
            for (; line < text.size(); ++line)
                for (const auto& key : r.keys)
                    if (text[line].compare(key.column, key.text.size(), key.text) == 0) {
                        s.row_lines.insert(line);
                        if (key.statement.to_line_end) s.open_lines.insert(line);
                    }
            break;
        }
    }
    return s;
}

std::vector<Mutant> mutants(const layout::Layout& l, const std::string& whole) {
    const Lines text = split(whole);
    const Shape shape = shape_of(l, text);
    std::vector<Mutant> out;
    const auto with_line = [&](size_t k, const std::string& line) {
        Lines t = text;
        t[k] = line;
        return join(t);
    };
    out.push_back({"empty", "", Expect::Refused});
    out.push_back({"CR line ends", join(text, "\r"), Expect::Same});
    out.push_back({"CR LF line ends", join(text, "\r\n"), Expect::Same});
    out.push_back({"a blank line after the last", whole + "   \n", Expect::Same});
    out.push_back(
        {"binary bytes after the last line", whole + std::string("\0\n", 2), Expect::Refused});
    const bool open_end = l.records.back().kind == layout::Kind::TextToEnd || shape.keyed;
    out.push_back({"a line after the last", whole + "  1  2  3\n",
                   open_end       ? Expect::Same
                   : shape.tables ? Expect::Either
                                  : Expect::Refused});
    for (size_t k = 0; k < text.size(); ++k) {
        const std::string at = " (line " + std::to_string(k + 1) + ")";
        out.push_back(
            {"cut before" + at, join(Lines(text.begin(), text.begin() + long(k))), Expect::Either});
        out.push_back({"cut inside" + at,
                       join(Lines(text.begin(), text.begin() + long(k))) +
                           text[k].substr(0, text[k].size() / 2),
                       Expect::Either});
        out.push_back(
            {"binary bytes" + at,
             with_line(k, text[k].substr(0, text[k].size() / 2) + std::string("\x01\0\x7f", 3) +
                              text[k].substr(text[k].size() / 2)),
             Expect::Refused});
        const auto t = tokens(text[k]);
        if (shape.count_lines.count(k)) {
            const int64_t n = std::stoll(t[0].second);
            for (int64_t v : {n + 1, n - 1, int64_t(-5), int64_t(99999)})
                out.push_back({"count " + std::to_string(v) + at,
                               with_line(k, replaced(text[k], t[0].first, t[0].second.size(),
                                                     std::to_string(v))),
                               Expect::Refused});
        }
        if (!shape.row_lines.count(k)) continue;
        const Expect open = shape.open_lines.count(k) ? Expect::Either : Expect::Refused;
        out.push_back({"a number more" + at, with_line(k, text[k] + "  7"), open});
        if (shape.numbered && shape.row_starts.count(k))
            out.push_back({"own number 50000" + at,
                           with_line(k, replaced(text[k], t[0].first, t[0].second.size(), "50000")),
                           Expect::Refused});
        if (t.size() > 1)
            out.push_back({"a number less" + at, with_line(k, text[k].substr(0, t.back().first)),
                           shape.tables ? Expect::Refused : open});
        for (size_t i = 0; i < t.size(); ++i) {
            if (real_token(t[i].second)) {
                for (const char* bad : {"NaN", "1E39", "-1E39", "Inf"})
                    out.push_back(
                        {std::string(bad) + at,
                         with_line(k, replaced(text[k], t[i].first, t[i].second.size(), bad)),
                         Expect::Refused});
                out.push_back(
                    {"garbage" + at,
                     with_line(k, replaced(text[k], t[i].first, t[i].second.size(), "0.1X3")),
                     Expect::Refused});
            } else if (!shape.keyed || std::regex_match(t[i].second, std::regex("[0-9]+"))) {
                // An index beyond every capacity, where the declaration bounds one (in a keyed
                // file, not its key: a line of no key is passed over).
                out.push_back(
                    {"index 50000 in place of number " + std::to_string(i + 1) + at,
                     with_line(k, replaced(text[k], t[i].first, t[i].second.size(), "50000")),
                     Expect::Either});
            }
        }
    }
    return out;
}

// The words of each line of the text (line ends of any kind), numbers as their values, without
// blank lines at its end nor the lines that start with `trailing` there.
std::string normal(std::string text, const char* trailing = nullptr) {
    for (size_t p; (p = text.find('\r')) != std::string::npos;)
        text.replace(p, p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1, "\n");
    Lines lines;
    for (const std::string& line : split(text)) {
        std::string words;
        for (const auto& t : tokens(line)) {
            std::string w = t.second;
            char* end = nullptr;
            const double v = std::strtod(w.c_str(), &end);
            if (!w.empty() && *end == '\0' && std::isfinite(v)) w = fio::fmt("(G14.6)", float(v));
            words += (words.empty() ? "" : " ") + w;
        }
        lines.push_back(words);
    }
    while (!lines.empty() &&
           (lines.back().empty() || (trailing && lines.back().starts_with(trailing))))
        lines.pop_back();
    return join(lines);
}

// A nodal-value file of the first DOF kind's values.
void write_nodal_values(int32_t u) {
    (void)fio::write_line(u, " nodal values");
    (void)fio::write_fmt(u, "(I6)", ND());
    (void)fio::write_line(u, " node value");
    (void)fio::write_line(u, "");
    for (int32_t i = 1; i <= ND; ++i) (void)fio::write_fmt(u, "(I6,E11.3)", i, V1(LPU(1) + i));
}

// The simplified nodes file (a node cloud another program wrote): the count, then x, y, z and
// the first value of each node, as its declaration writes them.
void write_simplified(int32_t u) {
    layout::Reading r;
    r.counts = {ND()};
    auto& rows = r.tables.emplace_back();
    for (int32_t i = 1; i <= ND; ++i) rows.push_back({{XND(i), YND(i), ZND(i), V3(i)}});
    (void)layout::write(u, layout::kSimplifiedNodesLayout, r);
}

// The mesh as a keyword file: nodes, then each element after its groups.
void write_cosmos(int32_t u) {
    for (int32_t i = 1; i <= ND; ++i)
        (void)fio::write_line(u, fio::fmt("(' N,',I7,3E12.4)", i, XND(i), YND(i), ZND(i)));
    for (int32_t e = 1; e <= NE; ++e) {
        (void)fio::write_line(u, fio::fmt("(' ACTSET,GROUP,',I1)", IEGE(e)));
        (void)fio::write_line(u, fio::fmt("(' ACTSET,MAT,',I1)", IMPE(e)));
        (void)fio::write_line(u, fio::fmt("(' ACTSET,REAL,',I1)", IRCE(e)));
        std::string line = fio::fmt("(' E,',I7)", e);
        for (int32_t k = 1; k <= MUE(e); ++k) line += fio::fmt("(I7)", IUE(LUE(e) + k));
        (void)fio::write_line(u, line);
    }
}

// The first three columns of the observation matrix as a table.
void write_rows(int32_t u) {
    for (int32_t i = 1; i <= NTC; ++i)
        (void)fio::write_fmt(u, "(3E12.4)", MOP(i, 1), MOP(i, 2), MOP(i, 3));
}
void write_titled_table(int32_t u) {
    (void)fio::write_line(u, " time inlet outlet");
    write_rows(u);
}
void write_table(int32_t u) {
    (void)fio::write_line(u, " a log of the run");
    write_rows(u);
}
// A curve of x and y, at the times of the matrix and between them.
void write_curve(int32_t u) {
    for (int32_t i = 1; i <= 2 * NTC; ++i)
        (void)fio::write_fmt(u, "(2E12.4)", 0.25f * float(i - 1), 3.0f + 0.5f * float(i));
}

// The mesh as a neutral file: title, summary, node and element packets, the end packet.
void write_patran(int32_t u) {
    (void)fio::write_fmt(u, "(I2,8I8)", 25, 0, 0, 1, 0, 0, 0, 0, 0);
    (void)fio::write_line(u, "the model's mesh");
    (void)fio::write_fmt(u, "(I2,8I8)", 26, 0, 0, 1, ND(), NE(), 0, 0, 0);
    (void)fio::write_line(u, "12-28-2026   12:00:00         3.0");
    for (int32_t i = 1; i <= ND; ++i) {
        (void)fio::write_fmt(u, "(I2,8I8)", 1, i, 0, 2, 0, 0, 0, 0, 0);
        (void)fio::write_fmt(u, "(3E16.9)", XND(i), YND(i), ZND(i));
        (void)fio::write_line(u, "1G       6       0       0  000000");
    }
    for (int32_t e = 1; e <= NE; ++e) {
        (void)fio::write_fmt(u, "(I2,8I8)", 2, e, 5, 2, 0, 0, 0, 0, 0);
        (void)fio::write_fmt(u, "(4I8,3E16.9)", MUE(e), 0, 2, 0, 0.0f, 0.0f, 0.0f);
        std::string line;
        for (int32_t k = 1; k <= MUE(e); ++k) line += fio::fmt("(I8)", IUE(LUE(e) + k));
        (void)fio::write_line(u, line);
    }
    (void)fio::write_fmt(u, "(I2,8I8)", 99, 0, 0, 1, 0, 0, 0, 0, 0);
}

class ReaderDamage : public korvid::test::FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        cmdline::set_key_reader([]() { return int32_t('0'); });
        active_dofs({1, 12});
        ND = 3;
        for (int32_t i = 1; i <= 3; ++i) {
            XND(i) = 0.5f * float(i), YND(i) = -1.25f * float(i), ZND(i) = 0.0f;
            IPU(i) = i == 1 ? -1 : 0, V3(i) = 20.0f + float(i);
            V3(i + kMaxNodes) = -3.5e4f * float(i);
        }
        NE = 2, LUE(1) = 0;
        const int32_t nodes[2][3] = {{1, 2, 3}, {3, 2, 1}};
        for (int32_t e = 1; e <= 2; ++e) {
            IEGE(e) = e, IMPE(e) = 1, IRCE(e) = 1, MUE(e) = 3;
            for (int32_t k = 1; k <= 3; ++k) IUE(LUE(e) + k) = nodes[e - 1][k - 1];
            LUE(e + 1) = LUE(e) + 3;
        }
        NEG = 2, NRC = 1, NMP = 1;
        for (int32_t j = 1; j <= 20; ++j) EGTAB(1, j) = j % 4, EGTAB(2, j) = 3;
        EGTAB(1, 1) = 1, EGTAB(2, 1) = 11;
        NEPK(1) = 3;
        for (int32_t j = 1; j <= 30; ++j) RCTAB(1, j) = 0.25f * float(j);
        for (int32_t j = 1; j <= 26; ++j) MPTAB(1, j) = 1.5f * float(j), MPFUN(1, j) = j % 2;
        for (int32_t c = 1; c <= 15; ++c)
            EPAR(1, c) = 0.5f * float(c), EPAR(2, c) = -2.0f * float(c);
        seti(EPAR.word(2, 14), 12);
        seti(EPAR.word(2, 15), 0);
        NPT = 4;
        for (int32_t p = 1; p <= 4; ++p) XPT(p) = float(p), YPT(p) = float(p * p), ZPT(p) = 0.0f;
        NCR = 2, NCRP(1) = 2, ICR(1, 1) = 1, ICR(2, 1) = 2, NCRP(2) = 3, ICR(1, 2) = 2,
        ICR(2, 2) = 3, ICR(3, 2) = 4;
        NSF = 1, NSFP(1) = 4;
        for (int32_t k = 1; k <= 4; ++k) ISF(k, 1) = k;
        NVL = 0;
        NTC = 4;
        for (int32_t r = 1; r <= 4; ++r)
            for (int32_t c = 1; c <= 10; ++c) MOP(r, c) = float(r - 1) * 0.5f + float(c);
        QTC(1) = 1, QTC(2) = 3;
    }
    void TearDown() override {
        cmdline::set_key_reader(nullptr);
        FilesTest::TearDown();
    }

    static std::vector<Word>& area() {
        static std::vector<Word> a(size_t(kAreaWords) + 1);
        return a;
    }
    static void keep() { std::memcpy(area().data(), area_words(), area().size() * sizeof(Word)); }
    static bool as_kept() {
        return std::memcmp(area().data(), area_words(), area().size() * sizeof(Word)) == 0;
    }
    static void put_back() {
        std::memcpy(area_words(), area().data(), area().size() * sizeof(Word));
    }
};

// Each written file reads back to the model it came from, and writes the same file again.
TEST_F(ReaderDamage, WrittenFilesReadBackWhole) {
    for (const Reader& r : kReaders) {
        const std::string first = write_file(r.file, r.write);
        const int32_t faults = fault_count();
        read_text(r.file, first, r.read);
        EXPECT_EQ(fault_count(), faults) << r.name;
        EXPECT_EQ(write_file(r.file, r.write), first) << r.name;
    }
}

TEST_F(ReaderDamage, EveryMutationIsReadWholeOrRefusedWithItsLine) {
    for (const Reader& r : kReaders) {
        const std::string whole = write_file(r.file, r.write);
        read_text(r.file, whole, r.read); // the model as its file gives it back
        keep();
        for (const Mutant& m : mutants(*r.layout, whole)) {
            new_command_line();
            const int32_t faults = fault_count(), warnings = warning_count();
            console->lines.clear();
            read_text(r.file, m.text, r.read);
            const bool refused = fault_count() > faults;
            const bool warned = warning_count() > warnings;
            const std::string label = std::string(r.name) + ", " + m.what;
            const Expect expect = r.counts_lines && m.what.starts_with("a blank line")
                                      ? Expect::Either
                                      : m.expect;
            if (refused) {
                EXPECT_TRUE(as_kept()) << label << ": refused, and yet the model changed";
                const std::string said = console->lines.empty() ? "" : console->lines.back();
                EXPECT_TRUE(said.find(" line ") != std::string::npos ||
                            said.find(" Line ") != std::string::npos ||
                            said.find(" ends after line ") != std::string::npos)
                    << label << ": " << said;
                continue;
            }
            // Read as the file's reader reads such a file, and said, with the line: a table line
            // with fewer numbers fills the columns it has.
            if (warned) {
                EXPECT_NE(expect, Expect::Same) << label << ": read with a warning";
                bool with_line = false;
                for (const std::string& said : console->lines)
                    with_line = with_line || (said.find("WARNING") != std::string::npos &&
                                              said.find("line ") != std::string::npos);
                EXPECT_TRUE(with_line) << label << ": warned without the line";
                put_back();
                continue;
            }
            EXPECT_NE(expect, Expect::Refused) << label << ": read without a word";
            if (expect == Expect::Same) {
                EXPECT_TRUE(as_kept()) << label << ": read as another model";
            } else if (!as_kept() && !r.round_trip) {
                put_back();
            } else if (!as_kept()) {
                EXPECT_EQ(normal(write_file("W.TMP", r.write), r.trailing),
                          normal(m.text, r.trailing))
                    << label << ": read, but not as the file says";
                put_back();
            }
        }
    }
}

// Readings generated from a layout's declaration: every number within its declared range (and
// within what its descriptor writes), counts and list lengths small, reals of every magnitude.
class Generated {
  public:
    explicit Generated(uint32_t seed) : rng_(seed) {}

    layout::Reading of(const layout::Layout& l) {
        layout::Reading r;
        for (const auto& rec : l.records) {
            switch (rec.kind) {
            case layout::Kind::Line:
                r.lines.push_back(rec.starts_with.empty() ? " a line" : std::string(rec.starts_with));
                break;
            case layout::Kind::TextToEnd:
                break; // written for the file's reader, not read back
            case layout::Kind::Counts: {
                std::vector<double> v;
                statement(rec.statements[0], r, v, true);
                for (double x : v) r.counts.push_back(int64_t(x));
                break;
            }
            case layout::Kind::Rows:
            case layout::Kind::RowsToEnd: {
                const int64_t n = rec.kind == layout::Kind::Rows ? r.counts.at(size_t(rec.count)) : 3;
                auto& table = r.tables.emplace_back();
                for (int64_t k = 0; k < n; ++k) {
                    r.row = int32_t(k);
                    layout::Reading::Row row;
                    for (const auto& st : rec.statements) statement(st, r, row.values, false);
                    // A row's own number is its place, as the writers write it.
                    if (!row.values.empty() && !rec.statements[0].fields.empty() &&
                        rec.statements[0].fields[0].hi && rec.statements[0].fields[0].lo)
                        row.values[0] = double(k + 1);
                    table.push_back(std::move(row));
                }
                break;
            }
            case layout::Kind::Table:
            case layout::Kind::Keyed:
                break;
            }
        }
        r.row = 0;
        return r;
    }

  private:
    // Digits a descriptor such as I6 holds for a value of either sign.
    static int64_t widest(std::string_view d) {
        const size_t at = d.find('I');
        if (at == std::string_view::npos) return INT32_MAX;
        const int w = std::atoi(std::string(d.substr(at + 1)).c_str());
        int64_t m = 1;
        for (int k = 1; k < w; ++k) m *= 10;
        return m - 1;
    }
    double integer(const layout::Field& f, const layout::Reading& r, std::string_view d, bool count) {
        int64_t lo = f.lo ? f.lo(r) : -50, hi = f.hi ? f.hi(r) : 50;
        if (lo == hi) return double(lo);
        const int64_t w = widest(d);
        hi = std::min(hi, w), lo = std::max(lo, -w / 10);
        if (count) hi = std::min(hi, lo + 3); // counts of rows stay small
        int64_t v = std::uniform_int_distribution<int64_t>(lo, std::max(lo, hi))(rng_);
        if (f.sign == layout::Sign::Signed && rng_() % 3 == 0) v = -v;
        return double(v);
    }
    double real() {
        const double m = std::uniform_real_distribution<double>(-1.0, 1.0)(rng_);
        const int e = std::uniform_int_distribution<int>(-30, 30)(rng_);
        return double(float(m * std::pow(10.0, e)));
    }
    void statement(const layout::Statement& s, const layout::Reading& r, std::vector<double>& out,
                   bool counts) {
        const size_t base = out.size();
        for (const auto& f : s.fields)
            out.push_back(f.kind == layout::Num::Int ? integer(f, r, f.write, counts) : real());
        int64_t n = 0;
        // A list whose items have no value they may take (points of a file without points)
        // is empty.
        const bool none = std::any_of(s.items.begin(), s.items.end(), [&](const auto& f) {
            return f.lo && f.hi && f.lo(r) > f.hi(r);
        });
        if (s.length_field >= 0) {
            double& len = out[base + size_t(s.length_field)];
            len = none ? 0.0 : std::copysign(std::min(std::fabs(len), 4.0), len);
            n = int64_t(std::fabs(len));
        } else if (s.length) {
            n = s.length(r);
        }
        for (int64_t g = 0; g < n; ++g)
            for (const auto& f : s.items) {
                const std::string_view d = s.item_format ? s.item_format(r, g) : f.write;
                const bool whole = f.kind == layout::Num::Int || d.starts_with("I");
                out.push_back(whole ? integer(f, r, d, false) : real());
            }
    }
    std::mt19937 rng_;
};

// Whether every number of the layout has the descriptor its writer writes it with.
bool writable(const layout::Layout& l) {
    for (const auto& rec : l.records) {
        if (rec.kind == layout::Kind::Table || rec.kind == layout::Kind::Keyed) return false;
        for (const auto& st : rec.statements) {
            for (const auto& f : st.fields)
                if (f.write.empty()) return false;
            for (const auto& f : st.items)
                if (f.write.empty() && !st.item_format) return false;
        }
    }
    return true;
}

// One declaration, two directions: every layout a writer of the model files writes from is
// written from a generated Reading, read back whole as the same numbers (reals as their
// descriptors round them) and written again as the same bytes.
TEST_F(ReaderDamage, GeneratedReadingsOfEveryWrittenLayoutGoRoundWhole) {
    const std::set<const layout::Layout*> written = {
        &layout::kNodesLayout,   &layout::kSimplifiedNodesLayout, &layout::kElementsLayout,
        &layout::kGroupsLayout,  &layout::kEparLayout,            &layout::kGeometryLayout,
        &layout::kObservationsLayout};
    for (const auto& d : layout::declared_layouts()) {
        if (!written.count(d.layout)) continue;
        ASSERT_TRUE(writable(*d.layout)) << d.reader << ": a number has no descriptor";
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            const std::string label = std::string(d.reader) + " (" +
                                      std::string(d.layout->file_kind) + "), seed " +
                                      std::to_string(seed);
            const layout::Reading r = Generated(seed).of(*d.layout);
            const auto write = [&](const layout::Reading& from) {
                return write_file("G.TXT", [&](int32_t u) {
                    ASSERT_TRUE(layout::write(u, *d.layout, from).ok());
                });
            };
            const std::string first = write(r);
            layout::Reading back;
            layout::Refusal why;
            bool read = false;
            read_text("G.TXT", first, [&](int32_t u) {
                read = layout::read(u, *d.layout, back, &why);
            });
            ASSERT_TRUE(read) << label << ": line " << why.line << ": " << why.what << "\n"
                              << first;
            EXPECT_EQ(back.counts, r.counts) << label;
            ASSERT_EQ(back.tables.size(), r.tables.size()) << label;
            for (size_t t = 0; t < r.tables.size(); ++t) {
                ASSERT_EQ(back.tables[t].size(), r.tables[t].size()) << label;
                for (size_t k = 0; k < r.tables[t].size(); ++k) {
                    const auto& a = r.tables[t][k].values;
                    const auto& b = back.tables[t][k].values;
                    ASSERT_EQ(a.size(), b.size()) << label << ", row " << k;
                    for (size_t i = 0; i < a.size(); ++i)
                        // 0.ddd: three digits keep a relative 5E-3.
                        EXPECT_NEAR(b[i], a[i], std::fabs(a[i]) * 5.0e-3) << label;
                }
            }
            EXPECT_EQ(write(back), first) << label;
        }
    }
}

// The fields of the numbers of one record's row (or count line), in order, as the declaration
// gives them for these values.
std::vector<const layout::Field*> fields_of(std::span<const layout::Statement> statements,
                                            const std::vector<double>& v, const layout::Reading& r) {
    std::vector<const layout::Field*> out;
    for (const auto& s : statements) {
        const size_t base = out.size();
        for (const auto& f : s.fields) out.push_back(&f);
        int64_t n = 0;
        if (s.length_field >= 0 && base + size_t(s.length_field) < v.size())
            n = int64_t(std::fabs(v[base + size_t(s.length_field)]));
        else if (s.length)
            n = s.length(r);
        for (int64_t g = 0; g < n; ++g)
            for (const auto& f : s.items) out.push_back(&f);
    }
    return out;
}

// A number that a descriptor Iw writes in its width.
bool fits_width(std::string_view d, int64_t v) {
    const size_t at = d.find('I');
    if (at == std::string_view::npos) return false;
    return int64_t(std::to_string(v).size()) <= std::atoi(std::string(d.substr(at + 1)).c_str());
}

// Every integer a layout declares a range for, written one beyond either end of its range (as
// the bounds of the model and the file give it there), refuses the file with its line: files
// generated from each written layout's declaration.
TEST_F(ReaderDamage, EveryNumberBeyondItsDeclaredRangeIsRefusedByItsLine) {
    const std::set<const layout::Layout*> written = {
        &layout::kNodesLayout,   &layout::kSimplifiedNodesLayout, &layout::kElementsLayout,
        &layout::kGroupsLayout,  &layout::kEparLayout,            &layout::kGeometryLayout,
        &layout::kObservationsLayout};
    int32_t campaign = 0;
    for (const auto& d : layout::declared_layouts()) {
        if (!written.count(d.layout)) continue;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const layout::Reading r = Generated(seed).of(*d.layout);
            // Each value of each table and count line in turn.
            struct Place {
                int32_t table; // -1: the counts
                size_t row, value;
                const layout::Field* field;
            };
            std::vector<Place> places;
            size_t table = 0, count = 0;
            for (const auto& rec : d.layout->records) {
                if (rec.kind == layout::Kind::Counts) {
                    std::vector<double> v(r.counts.begin() + long(count), r.counts.end());
                    const auto f = fields_of(rec.statements, v, r);
                    for (size_t i = 0; i < f.size(); ++i) places.push_back({-1, 0, count + i, f[i]});
                    count += f.size();
                } else if (rec.kind == layout::Kind::Rows || rec.kind == layout::Kind::RowsToEnd) {
                    for (size_t k = 0; k < r.tables[table].size(); ++k) {
                        layout::Reading at = r;
                        at.row = int32_t(k);
                        const auto f = fields_of(rec.statements, r.tables[table][k].values, at);
                        for (size_t i = 0; i < f.size(); ++i)
                            places.push_back({int32_t(table), k, i, f[i]});
                    }
                    ++table;
                }
            }
            for (const Place& p : places) {
                const layout::Field& f = *p.field;
                if (f.kind != layout::Num::Int || f.write.empty()) continue;
                layout::Reading at = r;
                at.row = int32_t(p.row);
                for (const bool above : {false, true}) {
                    const layout::Bound b = above ? f.hi : f.lo;
                    if (!b) continue;
                    const int64_t bound = b(at);
                    int64_t v = above ? bound + 1 : bound - 1;
                    // A signed field holds the bounds' negatives too: below it is 0.
                    if (f.sign == layout::Sign::Signed && !above) v = 0;
                    if (!fits_width(f.write, v)) continue;
                    layout::Reading bad = r;
                    if (p.table >= 0) bad.tables[size_t(p.table)][p.row].values[p.value] = double(v);
                    else bad.counts[p.value] = v;
                    const std::string text = write_file("B.TXT", [&](int32_t u) {
                        (void)layout::write(u, *d.layout, bad);
                    });
                    layout::Reading back;
                    layout::Refusal why;
                    bool read = true;
                    read_text("B.TXT", text, [&](int32_t u) {
                        read = layout::read(u, *d.layout, back, &why);
                    });
                    ++campaign;
                    EXPECT_FALSE(read) << d.reader << ": " << f.name << " " << v
                                       << " read without a word\n" << text;
                    EXPECT_GT(why.line, 0) << d.reader << ": " << f.name << " " << v;
                }
            }
        }
    }
    EXPECT_GT(campaign, 100);
}

// The mesh imports (READ 9, READ 10) take no declared layout: an empty file, garbage or bytes
// that are no text import nothing, said as a fault, and leave the model as it was.
TEST_F(ReaderDamage, MeshImportsOfNothingAreFaults) {
    keep();
    for (void (*import)(int32_t) : {executor::READCOSM, executor::READPATR})
        for (const std::string& text : {std::string(), std::string("garbage 1 2 3\nmore\n"),
                                        std::string("\x01\0\x7f\n", 4)}) {
            new_command_line();
            const int32_t faults = fault_count();
            read_text("M.MOD", text, import);
            EXPECT_EQ(fault_count(), faults + 1) << text;
            EXPECT_TRUE(as_kept()) << text;
            put_back();
        }
}

// Every layout the readers declare is damaged above, and every model file the READ command
// reads by its kind has its layout declared.
TEST_F(ReaderDamage, EveryDeclaredLayoutIsDamaged) {
    std::set<const layout::Layout*> damaged;
    for (const Reader& r : kReaders) damaged.insert(r.layout);
    std::set<std::string> declared;
    for (const auto& d : layout::declared_layouts()) {
        declared.insert(std::string(d.reader));
        EXPECT_FALSE(d.layout->records.empty()) << d.reader;
        EXPECT_FALSE(d.layout->format_message.empty()) << d.reader;
        EXPECT_TRUE(damaged.count(d.layout)) << d.reader << " is not damaged by the test";
    }
    std::set<std::string> read;
    for (const Reader& r : kReaders) read.insert(r.name);
    for (const auto& b : layout::item_built_layouts())
        EXPECT_TRUE(read.count(std::string(b.reader))) << b.reader << " is not damaged by the test";
    for (const char* kind : {"READ 1", "READ 2", "READ 3", "READ 4", "READ 5", "READ 6", "READ 7",
                             "READ 8", "READ 9", "READ 11", "READTS", "ROM"}) {
        bool found = false;
        for (const auto& d : layout::declared_layouts()) found = found || d.reader == kind;
        for (const auto& b : layout::item_built_layouts()) found = found || b.reader == kind;
        EXPECT_TRUE(found) << kind << " has no declared layout";
    }
}

} // namespace
