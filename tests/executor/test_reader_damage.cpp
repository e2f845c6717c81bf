// Damaged model files, made from the model's own written files by mutations generated from each
// reader's declared layout: every one is read whole or refused with its line, and a refused file
// leaves every word of the model area as it was.
#include "executor/cfd_import.hpp"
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

#include <cstring>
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
};

void write_simplified(int32_t u);
void write_nodal_values(int32_t u);
void read_nodal_values(int32_t u) { executor::READCONC(u, 1, 1); }

const Reader kReaders[] = {
    {"READ 1", &layout::kNodesLayout, executor::WRNOD, executor::RENOD, "M.NOD"},
    {"READ 1", &layout::kSimplifiedNodesLayout, write_simplified, executor::RENOD, "S.NOD"},
    {"READ 2", &layout::kElementsLayout, executor::WRELE, executor::RELE, "M.ELE"},
    {"READ 3", &layout::kGroupsLayout, executor::WREGROUP, executor::REGROUP, "M.GRP"},
    {"READ 4", &layout::kEparLayout, executor::WREPAR, executor::RELPAR, "M.EPA"},
    {"READ 5", &layout::kGeometryLayout, executor::WPCS, executor::RPCS, "M.PCS"},
    {"READ 6", &layout::kObservationsLayout, executor::WRDAT, executor::REDAT, "M.DAT"},
    {"READ 11", &layout::kNodalValuesLayout, write_nodal_values, read_nodal_values, "M.RES"},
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
    bool numbered = false; // rows start with their own number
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
    const bool open_end = l.records.back().kind == layout::Kind::TextToEnd;
    out.push_back({"a line after the last", whole + "  1  2  3\n",
                   open_end ? Expect::Same : Expect::Refused});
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
        out.push_back({"a number more" + at, with_line(k, text[k] + "  7"), Expect::Refused});
        if (shape.numbered && shape.row_starts.count(k))
            out.push_back({"own number 50000" + at,
                           with_line(k, replaced(text[k], t[0].first, t[0].second.size(), "50000")),
                           Expect::Refused});
        if (t.size() > 1)
            out.push_back({"a number less" + at, with_line(k, text[k].substr(0, t.back().first)),
                           Expect::Refused});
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
            } else {
                // An index beyond every capacity, where the declaration bounds one.
                out.push_back(
                    {"index 50000 in place of number " + std::to_string(i + 1) + at,
                     with_line(k, replaced(text[k], t[i].first, t[i].second.size(), "50000")),
                     Expect::Either});
            }
        }
    }
    return out;
}

// The words of each line of the text (line ends of any kind), without blank lines at its end.
std::string normal(std::string text) {
    for (size_t p; (p = text.find('\r')) != std::string::npos;)
        text.replace(p, p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1, "\n");
    Lines lines;
    for (const std::string& line : split(text)) {
        std::string words;
        for (const auto& t : tokens(line)) words += (words.empty() ? "" : " ") + t.second;
        lines.push_back(words);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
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

// The simplified nodes file: the count, then x, y, z and the first value of each node.
void write_simplified(int32_t u) {
    (void)fio::write_fmt(u, "(I6)", ND());
    for (int32_t i = 1; i <= ND; ++i)
        (void)fio::write_fmt(u, "(4E11.3)", XND(i), YND(i), ZND(i), V3(i));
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
            const int32_t faults = fault_count();
            console->lines.clear();
            read_text(r.file, m.text, r.read);
            const bool refused = fault_count() > faults;
            const std::string label = std::string(r.name) + ", " + m.what;
            if (refused) {
                EXPECT_TRUE(as_kept()) << label << ": refused, and yet the model changed";
                const std::string said = console->lines.empty() ? "" : console->lines.back();
                EXPECT_TRUE(said.find(" line ") != std::string::npos ||
                            said.find(" Line ") != std::string::npos ||
                            said.find(" ends after line ") != std::string::npos)
                    << label << ": " << said;
                continue;
            }
            EXPECT_NE(m.expect, Expect::Refused) << label << ": read without a word";
            if (m.expect == Expect::Same) {
                EXPECT_TRUE(as_kept()) << label << ": read as another model";
            } else if (!as_kept()) {
                EXPECT_EQ(normal(write_file("W.TMP", r.write)), normal(m.text))
                    << label << ": read, but not as the file says";
                put_back();
            }
        }
    }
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
    for (const char* kind :
         {"READ 1", "READ 2", "READ 3", "READ 4", "READ 5", "READ 6", "READ 11", "READTS"})
        EXPECT_TRUE(declared.count(kind)) << kind << " has no declared layout";
}

} // namespace
