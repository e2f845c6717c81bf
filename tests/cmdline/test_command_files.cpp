// Command files run through COMFIL and the executor's entry, in a temporary folder: what ran,
// what the session file and the listing hold, and that a replay repeats the run.
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"

#include "shell_fixture.hpp"

#include "core/messages.hpp"

#include <cctype>
#include <random>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::executor::Body;

namespace {

std::vector<std::string>& ran() {
    static std::vector<std::string> r;
    return r;
}

// A keyword body that notes the command it ran.
void note(std::string_view, int32_t) {
    std::string s(trim_right(Keyword.view()));
    for (int32_t i = 1; i <= ItemCount; ++i)
        s.append(i == 1 ? " " : ",").append(trim_right(ItemText.view(i)));
    ran().push_back(s);
}

// A body that runs a command file of its own, as the compartment-model commands do.
void run_inner(std::string_view, int32_t) {
    ran().push_back("INNER");
    COMFIL(7, kListingUnit, true);
}

class CommandFiles : public korvid::test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ran().clear();
        executor::install_executor();
        executor::set_body(Body::PT, note);
        executor::set_body(Body::ND, note);
        ASSERT_TRUE(fio::open_text(kSessionUnit, "T.SES", fio::Status::Replace).ok());
        ASSERT_TRUE(fio::open_text(kListingUnit, "T.DBG", fio::Status::Replace).ok());
    }
    void TearDown() override {
        executor::clear_bodies();
        set_key_reader(nullptr);
        ShellTest::TearDown();
    }
    // Runs text as a command file on unit 2 with its label scan, journalled in the session.
    std::vector<std::string> run(const std::string& text, int32_t echo = kSessionUnit) {
        put("RUN.CMD", text);
        EXPECT_TRUE(fio::open_text(2, "RUN.CMD", fio::Status::Old).ok());
        ran().clear();
        COMFIL(2, echo, true);
        fio::close_unit(2);
        return ran();
    }
    // The session file's lines so far.
    std::vector<std::string> session() {
        fio::flush_all();
        std::vector<std::string> lines;
        std::istringstream in(slurp("T.SES"));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Replays the session file as the start-up and UNDO do.
    std::vector<std::string> replay() {
        ran().clear();
        COMFIL(kSessionUnit, kSessionUnit, false);
        return ran();
    }
    using Lines = std::vector<std::string>;
};

TEST_F(CommandFiles, CountedLoops) {
    EXPECT_EQ(run("#LOOP A 3\nPT 1,2,3\n#LABEL A\n"), Lines(3, "PT 1,2,3"));
    EXPECT_EQ(run("#LOOP A 0\nPT 1\n#LABEL A\n"), Lines{"PT 1"});
    EXPECT_EQ(run("#LOOP A 1\nPT 1\n#LABEL A\n"), Lines{"PT 1"});
    EXPECT_EQ(run("#LABEL A\nPT 1\n#LOOP A 3\n"), Lines{"PT 1"});
    // Loops inside loops, with labels of their own.
    EXPECT_EQ(run("#LOOP OUT 2\nPT 1\n#LOOP IN 2\nND 2\n#LABEL IN\n#LABEL OUT\nPT 3\n"),
              (Lines{"PT 1", "ND 2", "ND 2", "PT 1", "ND 2", "ND 2", "PT 3"}));
    EXPECT_EQ(BatchRunning(), kFalse);
    EXPECT_EQ(StepMode(), 0);
}

TEST_F(CommandFiles, JumpsForwardAndBack) {
    EXPECT_EQ(run("PT 1\n#GOTO B\nPT 2\n#LABEL B\nPT 3\n"), (Lines{"PT 1", "PT 3"}));
    // Back to a label until a condition written with '=' holds, then forward past the loop.
    EXPECT_EQ(run("#LABEL A\nPT 1\nI:=I+1\n#IF I>=3\n#GOTO B\n#ENDIF\n#GOTO A\n#LABEL B\nPT 9\n"),
              (Lines{"PT 1", "PT 1", "PT 1", "PT 9"}));
    // A jump to a label that a "#LOOP" names continues after that "#LOOP" line.
    EXPECT_EQ(run("PT 0\n#GOTO C\nPT 1\n#LOOP C 1\nPT 2\n#LABEL C\n"), (Lines{"PT 0", "PT 2"}));
}

TEST_F(CommandFiles, ConditionalBlocks) {
    const std::string block = "PT 1\n#ELSEIF %\nPT 2\n#ELSE\nPT 3\n#ENDIF\nND 4\n";
    auto with = [&](const char* c1, const char* c2) {
        std::string b = block;
        b.replace(b.find('%'), 1, c2);
        return run(std::string("#IF ") + c1 + "\n" + b);
    };
    EXPECT_EQ(with("1", "1"), (Lines{"PT 1", "ND 4"}));
    EXPECT_EQ(with("0", "1"), (Lines{"PT 2", "ND 4"}));
    EXPECT_EQ(with("0", "0"), (Lines{"PT 3", "ND 4"}));
    // A false outer condition skips to the first line beginning with "#E" of an inner block.
    EXPECT_EQ(run("#IF 0\nPT 1\n#IF 1\nPT 2\n#ENDIF\nPT 3\n#ENDIF\nND 4\n"),
              (Lines{"PT 3", "ND 4"}));
    // With no "#E" line after a false condition the run ends.
    EXPECT_EQ(run("#IF 0\nPT 1\nPT 2\n"), Lines{});
}

TEST_F(CommandFiles, BlankLinesCommentsAndErrors) {
    EXPECT_EQ(run("PT 1\n\nC* PT 7\n#GOTO Z\nFOO 1\n   \nND 5\n"), (Lines{"PT 1", "ND 5"}));
    EXPECT_TRUE(console->has(" MISSING LABEL Z"));
    EXPECT_TRUE(console->has(" FOO    not defined"));
    // A keyword of the table whose body is not registered is reported the same way.
    executor::set_body(executor::Body::SOLVE, nullptr);
    EXPECT_EQ(run("SOLVE 1\nPT 2\n"), Lines{"PT 2"});
    EXPECT_TRUE(console->has(" SOLVE  not defined"));
    // Control lines without their condition or label are refused: they skip and jump nowhere.
    EXPECT_EQ(run("#IF ;\nPT 2\n#ENDIF\n#LABEL\n#LOOP\nPT 1\n"), (Lines{"PT 2", "PT 1"}));
    EXPECT_TRUE(console->has(" #IF: the line names no condition; nothing is done"));
    EXPECT_TRUE(console->has(" #LABEL: the line names no label; nothing is done"));
    // Labels of more than 4 characters are reported, never confused with a shorter one.
    EXPECT_EQ(run("#LOOP LOOP1 3\nPT 1\n#LABEL LOOP1\n"), Lines{"PT 1"});
    EXPECT_TRUE(console->has(" MISSING LABEL LOOP1"));
    // A unit that is not open: a message and nothing else.
    static std::string said;
    set_message_hook([](int, std::string_view s) { said = s; });
    COMFIL(5, kSessionUnit, true);
    set_message_hook(nullptr);
    EXPECT_EQ(said, "UNIT not opened, try OPEN command");
}

TEST_F(CommandFiles, TheJournalHoldsWhatRanAndRunsAgainToTheSame) {
    run("#LOOP A 2\nPT 1\n\n#LABEL A\n#IF 0\nPT 2\n#ELSE\nND 3\n#ENDIF\nPT 1\nQ*\nND 9\n");
    const Lines ran_first = {"PT 1", "PT 1", "ND 3", "PT 1"};
    // Each pass of the loop and the branch taken; control lines, the "Q*" line and the lines
    // after it as comments, where they act no more.
    const Lines journal = {"C* #LOOP A 2", "PT 1",        "C*",       "C* #LABEL A", "PT 1",
                           "C*",           "C* #LABEL A", "C* #IF 0", "C* #ELSE",    "ND 3",
                           "C* #ENDIF",    "PT 1",        "C* Q*",    "C* ND 9"};
    EXPECT_EQ(session(), journal);
    EXPECT_EQ(replay(), ran_first);
    // The replay leaves the session positioned after its last line: new commands append.
    ItemText.set("4", 1);
    WRITEL("ND");
    const Lines after = session();
    ASSERT_EQ(after.size(), journal.size() + 1);
    EXPECT_EQ(after.back(), "ND 4;");
    // The session file run as a command file, with its labels scanned, runs the same lines.
    fio::flush_all();
    const std::string copy = slurp("T.SES");
    const Lines again = {"PT 1", "PT 1", "ND 3", "PT 1", "ND 4"};
    EXPECT_EQ(run(copy, kListingUnit), again);
    EXPECT_EQ(replay(), again);
}

TEST_F(CommandFiles, TheListingAndTheConsole) {
    run("PT 1,2\nPT 3\n", kListingUnit);
    fio::flush_all();
    EXPECT_EQ(slurp("T.DBG"), "PT 1,2\nPT 3\n");
    EXPECT_EQ(session(), Lines{});
    EXPECT_TRUE(console->has(" Processing file [RUN.CMD     ] on unit 2"));
    EXPECT_TRUE(console->has("   1:PT 1,2      "));
    EXPECT_TRUE(console->has("   2:PT 3      "));
}

TEST_F(CommandFiles, StepMode) {
    set_key_reader([] { return kKeyEsc; });
    StepMode = 1;
    EXPECT_EQ(run("PT 1\nPT 2\n"), Lines{"PT 1"});
    EXPECT_EQ(StepMode(), 0);
    EXPECT_TRUE(console->has(" Press Enter,Esc,..."));
    // Any key but Enter and Esc runs the rest without stops.
    static int keys = 0;
    keys = 0;
    set_key_reader([] { return ++keys, int32_t(' '); });
    StepMode = 1;
    EXPECT_EQ(run("PT 1\nPT 2\nPT 3\n").size(), 3u);
    EXPECT_EQ(keys, 1);
}

TEST_F(CommandFiles, ARunInsideARunKeepsTheOuterLabels) {
    executor::set_body(Body::MOP, run_inner);
    put("INNER.CMD", "#LOOP X 2\nND 5\n#LABEL X\n");
    ASSERT_TRUE(fio::open_text(7, "INNER.CMD", fio::Status::Old).ok());
    EXPECT_EQ(run("#LOOP A 2\nMOP\n#LABEL A\nPT 1\n"),
              (Lines{"INNER", "ND 5", "ND 5", "INNER", "ND 5", "ND 5", "PT 1"}));
}

TEST_F(CommandFiles, WritelJournalsThenRuns) {
    ItemText.set("1", 1);
    ItemText.set("2", 2);
    WRITEL("PT");
    EXPECT_EQ(ran(), Lines{"PT 1,2"});
    EXPECT_EQ(session(), Lines{"PT 1,2;"});
    // Recording: the record file gets the line too, upper-cased.
    ASSERT_TRUE(fio::open_text(kRecordUnit, "REC.TXT", fio::Status::Replace).ok());
    Recording = kTrue;
    ItemText.set("x", 1);
    WRITEL("ND");
    fio::flush_all();
    EXPECT_EQ(slurp("REC.TXT"), "ND X,2;\n");
    EXPECT_EQ(session().back(), "ND x,2;");
    EXPECT_TRUE(console->has(" Recording ND into file REC.TXT"));
    Recording = kFalse;
    // A line that would not fit in 200 characters is neither journalled nor run: items that
    // find no room, or items that fit but not with the keyword.
    ran().clear();
    for (int32_t i = 1; i <= 3; ++i) ItemText.set(std::string(70, '7'), i);
    WRITEL("PT");
    ItemText.set(std::string(80, '7'), 1);
    ItemText.set(std::string(80, '7'), 2);
    ItemText.set(std::string(38, '7'), 3);
    ASSERT_EQ(canonical_items().size(), 200u);
    WRITEL("PT");
    EXPECT_EQ(ran(), Lines{});
    EXPECT_EQ(session().size(), 2u);
    EXPECT_TRUE(console->has("longer than 200 characters"));
    // A control line typed at the prompt does nothing: the session file keeps it as a
    // comment, the record file (written to be run as a command file) as it is.
    for (int32_t i = 1; i <= 3; ++i) ItemText.set("", i);
    ItemText.set("A", 1);
    ASSERT_TRUE(fio::open_text(kRecordUnit, "REC.TXT", fio::Status::Replace).ok());
    Recording = kTrue;
    WRITEL("#GOTO");
    Recording = kFalse;
    fio::flush_all();
    EXPECT_EQ(session().back(), "C* #GOTO A;");
    EXPECT_EQ(slurp("REC.TXT"), "#GOTO A;\n");
    EXPECT_FALSE(console->has("MISSING"));
}

} // namespace

// The label an item text names is the same whether the text was looked up just before or not:
// texts drawn again and again from a few, against the same texts one blank longer (which are
// looked up afresh each time), over label tables with names that differ in case, blanks,
// commas and semicolons.
TEST_F(CommandFiles, ALabelLookedUpAgainIsTheLabelLookedUpAfresh) {
    std::mt19937 gen(20261219);
    const std::string alphabet = "ABab ,;1";
    const auto draw = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(gen)];
        return s;
    };
    for (int table = 0; table < 20; ++table) {
        const int32_t count = std::uniform_int_distribution<int32_t>(1, 6)(gen);
        for (int32_t k = 1; k <= count; ++k) {
            std::string name = draw(4);
            CITEM(name.data());
            for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
            LabelName.set(name, k);
        }
        LabelCount = count;
        // Names of the table as typed (lower case here and there, cut by what follows), and
        // texts that name nothing or more than a label.
        std::vector<std::string> texts;
        for (int t = 0; t < 8; ++t) {
            const int32_t k = std::uniform_int_distribution<int32_t>(1, count)(gen);
            std::string text = t < 6 ? std::string(trim_right(LabelName.view(k)))
                                     : draw(std::uniform_int_distribution<size_t>(1, 5)(gen));
            for (char& c : text)
                if (gen() % 2) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (text.size() < 4 && gen() % 2) text += draw(1);
            text.resize(size_t(kItemLength), ' ');
            if (t == 7) text[40] = 'A'; // not blank after its name
            texts.push_back(text);
        }
        for (int look = 0; look < 200; ++look) {
            const std::string& text =
                texts[std::uniform_int_distribution<size_t>(0, texts.size() - 1)(gen)];
            int32_t again = -1, afresh = -1;
            LABINT(text, again);
            LABINT(text + ' ', afresh);
            ASSERT_EQ(again, afresh) << '[' << text << ']';
        }
    }
}
