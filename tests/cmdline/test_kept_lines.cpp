// A command file's lines run again (a loop) take what was kept of them: the line's split, the
// translations of its name items, the item texts known to be blank. Each case generates a block
// of lines and runs it pass after pass twice from one starting state: once as the runner of a
// command file does when it may keep things (splits kept by the line's place, the runner's
// vouches, what the evaluation of a line found in it before translating it), once with every
// line split and translated afresh. After every line the two runs must agree on all that the
// line left: the line's text, PROCOM's answer, keyword, ';' position, item texts, values and
// whether they read, the journal's line, the evaluation's failure and the translation's error,
// the faults said, the values of the variables; and at the end the whole model area.
#include "shell_fixture.hpp"

#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_cache.hpp"

#include <random>
#include <sstream>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::test::ShellTest;

namespace {

// The commands that read their first item themselves (a label's name).
uint64_t first_item_read(std::string_view keyword) {
    return keyword == "#LABEL" || keyword == "#GOTO " || keyword == "#LOOP " ? 1u : 0u;
}

// The messages said (the faults among them), in order.
std::vector<std::string> g_said;

constexpr const char* kNames[] = {"I", "X", "Y", "K", "L", "A1", "l", "x"};
constexpr const char* kUndefined[] = {"FOO", "ZZ9", "Q_"};

class LineGenerator {
  public:
    explicit LineGenerator(unsigned seed) : rng_(seed) {}

    std::string line() {
        switch (pick(10)) {
        case 0:
            return blanks() + "#LABEL" + blanks(1) + label();
        case 1:
            return "#LOOP " + label() + " " + std::to_string(1 + pick(20));
        case 2:
            return "#IF " + operand() + (pick(2) ? ">" : "=") + operand();
        case 3:
            return "#ENDIF";
        case 4:
            return "K " + operand() + "," + operand() + (pick(2) ? ",," : " , ") + expression(2) +
                   remark();
        case 5:
            return "";
        default:
            return blanks() + std::string(kNames[pick(6)]) + ":=" + expression(3) + remark();
        }
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string blanks(int least = 0) { return std::string(size_t(least + pick(3)), ' '); }
    std::string label() {
        static constexpr const char* kLabels[] = {"L", "LAB1", "L2", "X", "FOO", "l"};
        return kLabels[pick(6)];
    }
    std::string remark() {
        switch (pick(4)) {
        case 0:
            return " ; a remark, X:=99";
        case 1:
            return ";";
        default:
            return "";
        }
    }
    std::string operand() {
        switch (pick(6)) {
        case 0:
            return kUndefined[pick(3)];
        case 1:
        case 2:
            return std::to_string(pick(9)) + (pick(2) ? ".5" : "");
        default:
            return kNames[pick(8)];
        }
    }
    std::string expression(int depth) {
        if (depth == 0 || pick(3) == 0) return operand();
        static constexpr const char* kOps[] = {"+", "-", "*", "/"};
        std::string e = expression(depth - 1) + kOps[pick(4)] + expression(depth - 1);
        if (pick(3) == 0) e = "(" + e + ")";
        if (pick(8) == 0) e += "/0";
        return e;
    }
    std::mt19937 rng_;
};

class KeptLines : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        initial = NameTable;
        set_items_read_by_command(first_item_read);
        set_message_hook([](int code, std::string_view text) {
            g_said.push_back(std::to_string(code) + std::string(text));
        });
    }
    void TearDown() override {
        set_items_read_by_command(nullptr);
        set_message_hook(nullptr);
        vouch_for_item_texts(0);
        vouch_for_dictionary(false);
        NameTable = initial;
        forget_translations();
        ShellTest::TearDown();
    }

    // What a line left.
    std::string state(const std::string& line, int32_t answer, bool evaluated, int32_t status) {
        std::ostringstream out;
        out << '[' << line << "]\nanswer " << answer << " keyword [" << Keyword.view() << "] semicolon "
            << SemicolonPos() << " items " << ItemCount() << " failed " << evaluation_failed()
            << "\njournal [" << canonical_line(Keyword.view()) << "]\n";
        if (evaluated)
            out << "line status " << status << " error [" << translation_error() << "]\n";
        for (int32_t k = 1; k <= kMaxItems; ++k) {
            std::string text(ItemText.view(k));
            std::replace(text.begin(), text.end(), '\0', ' ');
            out << '[' << text << "] " << ItemReal(k) << ' ' << ItemInt(k) << ' '
                << item_translated(k) << '\n';
        }
        out << "faults " << fault_count() - faults_before << '\n';
        for (const std::string& said : g_said) out << said << '\n';
        g_said.clear();
        for (const char* name : kNames) {
            std::string upper(name);
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (const int32_t k = find_name(upper))
                out << upper << '=' << getr(NameTable.def_value(k)) << ' ';
        }
        return out.str();
    }

    // The block of lines run passes times, each line as the runner runs it; kept: as the runner
    // does when it keeps things, otherwise afresh. The states after each line, and the area.
    std::vector<std::string> run(const std::vector<std::string>& block, int passes, bool kept,
                                 std::vector<Word>& area) {
        clear_area();
        NameTable = initial;
        CurrentCode = {};
        forget_translations();
        g_said.clear();
        faults_before = fault_count();
        struct Known {
            bool valid = false;
            std::string prepared;
            LineSplit split;
            LineFacts facts; // of prepared, as evaluate_line keeps them
        };
        std::vector<Known> known(block.size());
        std::vector<std::string> states;
        int32_t blank_from = 0;
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t n = 0; n < block.size(); ++n) {
                std::string line = line200(block[n]);
                std::fill_n(&ItemInt(1), kMaxItems, 0);
                std::fill_n(&ItemReal(1), kMaxItems, 0.0f);
                if (!kept) forget_translations();
                vouch_for_dictionary(kept);
                vouch_for_item_texts(kept ? blank_from : 0);
                int32_t answer = 0;
                const bool again = kept && known[n].valid;
                if (again) {
                    line = known[n].prepared;
                    answer = PROCOM(line.data(), known[n].split);
                } else {
                    LineSplit split;
                    answer = PROCOM(line.data(), kLineLength, split);
                    if (kept && split.known) known[n] = {true, line, split, {}};
                }
                // A line whose keyword is no command is evaluated whole.
                const bool evaluated = answer == 0 && !trim_right(line).empty() &&
                                       !control_keyword(Keyword.view()) &&
                                       Keyword.view() != "K     " && Keyword.view() != "NODE  ";
                int32_t status = 0;
                if (evaluated && again)
                    evaluate_line(line.data(), kLineLength, status, known[n].facts);
                else if (evaluated)
                    evaluate_line(line.data(), kLineLength, status);
                vouch_for_item_texts(0);
                vouch_for_dictionary(false);
                blank_from = kept ? item_texts_blank_from() : 0;
                states.push_back(state(line, answer, evaluated, status));
            }
        }
        area.assign(area_words(), area_words() + kAreaWords + 1);
        return states;
    }

    Dictionary initial{};
    int32_t faults_before = 0;
};

TEST_F(KeptLines, LeaveWhatLinesRunAfreshLeave) {
    const std::vector<std::string> fixed = {
        "#LOOP L 10", "I:=I+1", "X:=X+I ; sum", "#LABEL L", "y:=X/(I-I)", "Y:=FOO+1",
        "#LABEL FOO", "#LABEL l", "K L, FOO, 1/0", "node 1, 2 ,3;junk", "#IF X>3", "#ENDIF",
        "", "A1:=(X+1", "I:=I+1;",
        // Names that the items above read are declared after the first pass.
        "REAL FOO FOO:=2", "REAL LAB1 LAB1:=7"};
    std::vector<std::vector<std::string>> blocks = {fixed};
    blocks.push_back({"#LOOP L 10", "I:=I+1", "X:=X+I", "#LABEL L", "#LABEL LAB1", "L:=L+1"});
    for (unsigned seed = 1; seed <= 6; ++seed) {
        LineGenerator g(seed);
        std::vector<std::string> block;
        for (int n = 0; n < 14; ++n) block.push_back(g.line());
        blocks.push_back(block);
    }
    for (const std::vector<std::string>& block : blocks) {
        std::vector<Word> kept_area, fresh_area;
        const std::vector<std::string> fresh = run(block, 4, false, fresh_area);
        const std::vector<std::string> kept = run(block, 4, true, kept_area);
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE("pass " + std::to_string(i / block.size() + 1) + ", line [" +
                         block[i % block.size()] + "]");
            ASSERT_EQ(kept[i], fresh[i]);
        }
        EXPECT_TRUE(std::memcmp(kept_area.data(), fresh_area.data(),
                                kept_area.size() * sizeof(Word)) == 0);
    }
}

} // namespace
