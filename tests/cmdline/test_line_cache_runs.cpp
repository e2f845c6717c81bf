// Generated command files run twice through COMFIL and the executor: once with the line cache
// (quiet lines held, kept lines, vouched dictionary and item texts) and once with every line
// forced through the full path. Before every line and at the end the two must agree on the whole
// model state: every word of the model area, the dictionary, the session file with what is held
// for it, the listing, the console with what is held for it, the faults and the line account.
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"

#include "shell_fixture.hpp"

#include "cmdline/line_cache.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/procedure_cache.hpp"

#include <fstream>
#include <limits>
#include <random>
#include <sstream>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::executor::Body;

namespace {

// A command that writes its items to the console, and one that writes them to the listing.
void say_items(int32_t unit) {
    std::string s(trim_right(Keyword.view()));
    for (int32_t i = 1; i <= ItemCount; ++i)
        s.append(i == 1 ? " " : ",")
            .append(trim_right(ItemText.view(i)))
            .append("=")
            .append(std::to_string(ItemReal(i)));
    fio::write_line(unit, s);
}
void to_console(std::string_view, int32_t) { say_items(kConsoleUnit); }
void to_listing(std::string_view, int32_t) { say_items(kListingUnit); }
// A command that leaves in a user variable what no assignment can: not a number, or an
// infinity (as a model read from a file may hold).
int g_pokes = 0;
void poke(std::string_view, int32_t) {
    ++g_pokes;
    static constexpr int32_t kWords[] = {41, 52, 64}; // A, L, X
    const int32_t k = std::clamp(ItemInt(1), 0, 5);
    area_words()[kWords[k % 3]].r = k < 3 ? std::numeric_limits<float>::quiet_NaN()
                                          : std::numeric_limits<float>::infinity();
}

class Program {
  public:
    explicit Program(unsigned seed) : rng_(seed) {}

    std::string text() {
        add("I:=0");
        add("X:=0");
        add("a:=1");
        for (int b = pick(3, 5); b > 0; --b) block(0);
        add("PT I,X,A");
        if (pick(0, 2) == 0) {
            add("Q*");
            add("I:=I+1000");
        }
        return out_;
    }

  private:
    std::mt19937 rng_;
    std::string out_;
    int labels_ = 0, names_ = 0;
    // Labels of the blocks open now, innermost last, with the labels that lines of each jump
    // forward to out of it: they are declared after its end.
    std::vector<std::vector<std::string>> exits_;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void add(const std::string& line) { out_ += line + "\n"; }
    std::string name() {
        // HT names a word that every evaluation sets to its code (an assignment to it lasts
        // until the next one).
        static const char* kNames[] = {"I", "X", "A", "x", "i", "B", "L", "l", "HT"};
        return kNames[pick(0, 8)];
    }
    std::string operand() {
        switch (pick(0, 4)) {
        case 0:
            return std::to_string(pick(0, 9));
        case 1:
            return std::to_string(pick(1, 9)) + "." + std::to_string(pick(0, 99));
        default:
            return name();
        }
    }
    // An expression of names, numbers and arithmetic (a quiet assignment's), deep terms.
    std::string expression(int depth) {
        static const char* kOps[] = {"+", "-", "*", "/"};
        std::string e = operand();
        for (int t = pick(0, depth); t > 0; --t) e += kOps[pick(0, 3)] + operand();
        return e;
    }
    std::string label() { return std::string(pick(0, 1) ? "L" : "lp") + std::to_string(labels_++); }
    // A loop's label: mostly its own, sometimes the name of a variable (which the lines assign,
    // and which another loop may take as well: the table then holds it twice).
    std::string loop_label() {
        static const char* kVariables[] = {"A", "I", "X", "L", "b"};
        return pick(0, 2) == 0 ? kVariables[pick(0, 4)] : label();
    }

    void line(int depth) {
        switch (pick(0, 21)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: // quiet assignments
            add(name() + ":=" + expression(3));
            break;
        case 5: { // a quiet line of any length up to the longest, blanks after it or none
            std::string t = name() + ":=" + operand();
            const size_t size = size_t(pick(8, 200));
            while (t.size() + 2 <= size) t += pick(0, 1) ? "+1" : "-X";
            add(t + std::string(size_t(pick(0, 2)) * size_t(pick(0, 30)), ' '));
            break;
        }
        case 6:
            if (pick(0, 1)) add("HT:=" + expression(1)); // a code's word, set again by the next
            add("I:=I+1");
            break;
        case 7: // assignments that are not quiet: blanks, parentheses, calls, a remark
            add(pick(0, 1) ? name() + " := " + expression(2)
                           : name() + ":=(" + expression(2) + ")*2");
            break;
        case 8:
            add(name() + ":=SQRT(ABS(" + expression(1) + "))+SIN(" + operand() + ")");
            break;
        case 9:
            add(name() + ":=" + expression(1) + " ; a remark");
            break;
        case 10: // failures: a division by zero, a name not defined, a command not defined
            add(pick(0, 1) ? name() + ":=" + operand() + "/0"
                           : "Z:=NOPE" + std::to_string(pick(1, 3)) + "+1");
            break;
        case 11:
            add("FOO " + operand() + ",ZZ");
            break;
        case 12: { // a name declared in the middle of the file
            const std::string n = "N" + std::to_string(names_++);
            add(n + ":=I+1");
            add("REAL " + n + " " + n + ":=I*2");
            add(n + ":=" + n + "+X");
            break;
        }
        case 13: // output lines
            add("PT " + expression(1) + "," + name());
            break;
        case 14:
            add("ND " + name() + "," + operand());
            break;
        case 15: { // a branch
            add("#IF " + name() + ">" + operand());
            add(name() + ":=" + expression(2));
            if (pick(0, 1)) {
                add("#ELSE");
                add(name() + ":=" + expression(1));
            }
            add("#ENDIF");
            break;
        }
        case 16: { // a jump over a line
            const std::string over = label();
            add("#GOTO " + over);
            add("I:=I+500");
            add("#LABEL " + over);
            break;
        }
        case 17:
        case 18:
            if (depth < 2) block(depth + 1);
            break;
        case 19:
            switch (pick(0, 3)) {
            case 0:
                add("I:=I+1" + std::string(200, ' ') + "+1"); // too long to run
                break;
            case 1: // a word that holds no number
                add("ZDEF " + std::to_string(pick(0, 5)));
                break;
            default:
                if (!exits_.empty()) { // out of the loop, forward past its end
                    const std::string out = label();
                    add("#GOTO " + out);
                    exits_.back().push_back(out);
                }
                break;
            }
            break;
        case 20:
            add("   ");
            break;
        default:
            add("C* a comment");
            break;
        }
    }
    void block(int depth) {
        const std::string l = loop_label();
        // A label whose variable holds no number, read at every pass.
        static const std::string kPoked[] = {"A", "L", "X"};
        for (int k = 0; k < 3; ++k)
            if (l == kPoked[k] && pick(0, 1) == 0) add("ZDEF " + std::to_string(k + 3 * pick(0, 1)));
        // Into the loop, past its #LOOP line, with its counts as they stand.
        if (pick(0, 5) == 0) add("#GOTO " + l);
        add("#LOOP " + l + " " + std::to_string(pick(1, 5)));
        exits_.emplace_back();
        for (int k = pick(2, 8); k > 0; --k) line(depth);
        // In either case, and now and then with an item the label line does not read.
        add(std::string(pick(0, 3) == 0 ? "#label " : "#LABEL ") + l +
            (pick(0, 5) == 0 ? ",X" : ""));
        for (const std::string& out : exits_.back()) add("#LABEL " + out);
        exits_.pop_back();
    }
};

// The state of the run before each line it runs, and at its end.
std::vector<std::string>* g_states = nullptr;
std::vector<Word> g_area_before;
int32_t g_faults_at_start = 0;
LineAccount g_account_at_start;
std::shared_ptr<korvid::test::Console> g_console;
// States taken while the session file had lines held for it.
int g_held_states = 0;

std::string slurp_file(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words of the area changed since the last state: from equal starts, equal changes after
// every line are equal areas after every line.
void changed_words(std::ostringstream& out) {
    const Word* area = area_words();
    constexpr size_t kChunk = 1024;
    const size_t n = size_t(kAreaWords) + 1;
    for (size_t at = 0; at < n; at += kChunk) {
        const size_t m = std::min(kChunk, n - at);
        if (std::memcmp(area + at, g_area_before.data() + at, m * sizeof(Word)) == 0) continue;
        for (size_t w = at; w < at + m; ++w) {
            if (std::memcmp(&area[w], &g_area_before[w], sizeof(Word)) == 0) continue;
            int32_t bits;
            std::memcpy(&bits, &area[w], sizeof bits);
            out << " w" << w << '=' << bits;
        }
        std::memcpy(g_area_before.data() + at, area + at, m * sizeof(Word));
    }
}

void take_state() {
    fio::flush_all();
    std::ostringstream out;
    out << "area:";
    changed_words(out);
    const Dictionary& d = NameTable;
    out << "\nnames " << d.NNAMES << " used " << d.NUSED << ':';
    for (int32_t k = 0; k < std::clamp(d.NNAMES, 0, kMaxNames); ++k)
        out << ' ' << std::string_view(d.VARNAM + size_t(k) * kNameLength, kNameLength) << '/'
            << d.VARDEF[2 * k] << '/' << d.VARDEF[2 * k + 1];
    out << "\nfaults " << fault_count() - g_faults_at_start << " lines "
        << line_account().run - g_account_at_start.run << " refused "
        << line_account().refused - g_account_at_start.refused << " branch " << BranchTaken;
    if (!held_journal().empty()) ++g_held_states;
    out << "\n--- session\n" << slurp_file("T.SES") << held_journal();
    out << "--- listing\n" << slurp_file("T.DBG");
    out << "--- console\n";
    for (const std::string& l : g_console->lines) out << l << '\n';
    out << held_echo();
    g_states->push_back(out.str());
}

void run_line(char* line, int32_t unit) {
    take_state();
    executor::OPERAT(line, unit);
}

class LineCacheRuns : public korvid::test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        executor::install_executor();
        set_line_executor(run_line, true);
        executor::set_body(Body::PT, to_console);
        executor::set_body(Body::ND, to_listing);
        executor::set_body(Body::ZDEF, poke);
        g_console = console;
        // As the shell says them: on the console, after what the lines before said.
        set_message_hook([](int code, std::string_view text) {
            fio::write_line(kConsoleUnit, std::to_string(code) + std::string(text));
        });
    }
    void TearDown() override {
        executor::clear_bodies();
        set_message_hook(nullptr);
        set_line_cache(true);
        g_states = nullptr;
        g_console.reset();
        ShellTest::TearDown();
    }

    std::vector<std::string> run(const std::string& text, bool cache) {
        set_line_cache(cache);
        clear_area();
        reset_dictionary();
        forget_translations();
        BranchTaken = false;
        console->lines.clear();
        EXPECT_TRUE(fio::open_text(kSessionUnit, "T.SES", fio::Status::Replace).ok());
        EXPECT_TRUE(fio::open_text(kListingUnit, "T.DBG", fio::Status::Replace).ok());
        put("RUN.CMD", text);
        EXPECT_TRUE(fio::open_text(2, "RUN.CMD", fio::Status::Old).ok());
        std::vector<std::string> states;
        g_states = &states;
        g_area_before.assign(area_words(), area_words() + kAreaWords + 1);
        // The faults and the account count the whole session: each run from its start.
        g_faults_at_start = fault_count();
        g_account_at_start = line_account();
        COMFIL(2, kSessionUnit, true);
        take_state();
        g_states = nullptr;
        fio::close_unit(2);
        fio::close_unit(kSessionUnit);
        fio::close_unit(kListingUnit);
        return states;
    }
};

TEST_F(LineCacheRuns, QuietLinesLeaveTheModelTheFullPathLeavesAfterEveryLine) {
    int held[2] = {0, 0};
    g_pokes = 0;
    // A label declared twice sends its jumps past the loops between: a file may run few lines,
    // the files together run many.
    constexpr unsigned kSeeds = 12;
    size_t states = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string text = Program(seed).text();
        g_held_states = 0;
        const std::vector<std::string> fast = run(text, true);
        held[0] += g_held_states;
        g_held_states = 0;
        const std::vector<std::string> full = run(text, false);
        held[1] += g_held_states;
        ASSERT_GT(fast.size(), 5u) << text;
        ASSERT_EQ(fast.size(), full.size()) << text;
        states += fast.size();
        for (size_t k = 0; k < fast.size(); ++k) {
            ASSERT_EQ(fast[k], full[k]) << "before line run " << k + 1 << " of\n" << text;
        }
    }
    // The fast path ran (lines were held), the full one never held a line.
    EXPECT_GT(held[0], 0);
    EXPECT_EQ(held[1], 0);
    EXPECT_GT(g_pokes, 0);
    EXPECT_GT(states, 20u * kSeeds);
}

} // namespace
