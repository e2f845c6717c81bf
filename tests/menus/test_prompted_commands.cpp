// The prompted command handlers: defaults, hints, remembered entities, journal keywords, notes
// and after-actions, reached through the keyword dispatch as a typed keyword is.
#include "menu_fixture.hpp"

#include "shell/dispatch_table.hpp"

#include <set>

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// A test queues answers, runs a keyword, and then reads back what the handler proposed, wrote to
// the session journal, passed to the executor or asked to be redrawn. Counts such as NPT and NCR
// are set by hand, since they decide the hints and the defaults.
class PromptedCommands : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal check, so a failed registration stops the test here instead of showing up later
        // as keywords that do nothing.
        ASSERT_TRUE(register_prompted_handlers());
    }
    // Reads the number proposed by the latest prompt. At least one prompt must have been given,
    // because back() on an empty list is undefined.
    int32_t last_default() const { return calls().prompts.back().second; }
    std::string last_prompt() const { return calls().prompts.back().first; }
};

TEST(PromptedTables, EveryHandlerIsKnownToTheDispatchAndHasOneRecord) {
    // The set spans the three tables, so a handler listed in two of them fails as well as one
    // listed twice in the same table.
    std::set<std::string_view> names;
    size_t total = 0;
    for (auto table : {model_commands(), solution_commands(), rtd_commands()}) {
        total += table.size();
        for (const PromptedCommand& c : table) {
            EXPECT_TRUE(names.insert(c.handler).second) << c.handler;
            EXPECT_FALSE(c.prompt.empty()) << c.handler;
            EXPECT_LE(c.journal().size(), 6u) << c.handler;
        }
    }
    EXPECT_EQ(prompted_handlers().size(), total); // the routine pool holds every record
    // Registration has to bear repetition, since the set-up of the fixture calls it again for the
    // tests that use it.
    EXPECT_TRUE(register_prompted_handlers());
}

// C2P is another keyword for CR2PT, and prompt and journal use the latter. One point brings the
// hint, but the hint does not stop the command. With 4 curves the proposed number is 4 + 1 = 5,
// and the same line goes to the journal and to the executor.
TEST_F(PromptedCommands, HintThenPromptWithTheNextNumberThenJournalAndExecute) {
    NPT = 1;
    NCR = 4;
    answer({"3", "1", "2"});
    run("C2P");
    ASSERT_EQ(calls().messages, std::vector<std::string>{"4:Define points first using PT"});
    EXPECT_EQ(last_prompt(), "CR2PT");
    EXPECT_EQ(last_default(), 5);
    EXPECT_EQ(session->lines, std::vector<std::string>{"CR2PT 3,1,2;"});
    EXPECT_EQ(calls().executed, std::vector<std::string>{"CR2PT 3,1,2;"});
}

// The seven keywords include some that draw a graph or show a table after recording, so Esc has to
// stop these after-actions too.
TEST_F(PromptedCommands, EscRecordsNothing) {
    for (std::string_view k : {"CR2PT", "MCR", "SOLVE", "TSTEP", "TCLIP", "TCSET", "WRITEB"}) {
        answer({}, -1);
        run(k);
    }
    EXPECT_TRUE(session->lines.empty());
    EXPECT_TRUE(calls().executed.empty());
    EXPECT_TRUE(calls().graphs.empty());
    EXPECT_EQ(calls().tables, 0);
}

TEST_F(PromptedCommands, HintsFollowTheirCountsAndComeInOrder) {
    // On an empty model three hints apply at once, and their order is part of what is checked.
    run("NFCT");
    EXPECT_EQ(calls().messages,
              (std::vector<std::string>{"4:Define contour using CT", "4:Define curve using C2P,C3P",
                                        "4:Create mesh using MCR,..."}));
    struct Case {
        std::string_view keyword;
        int32_t points, surfaces;
        bool shown;
    };
    // The cases sit on both sides of a limit: SF8PT hints at 7 points and is silent at 8, SFEXTR
    // is content with one surface, and VLSF still hints with one.
    for (const Case& c :
         {Case{"SF8PT", 7, 0, true}, Case{"SF8PT", 8, 0, false}, Case{"VLSF", 0, 1, true},
          Case{"SFEXTR", 0, 1, false}, Case{"SFEXTR", 0, 0, true}}) {
        // The number of messages is compared, so hints from the previous case would spoil the
        // count.
        calls().messages.clear();
        NPT = c.points;
        NSF = c.surfaces;
        run(c.keyword);
        EXPECT_EQ(calls().messages.size(), c.shown ? 1u : 0u) << c.keyword << c.points;
    }
    calls().messages.clear();
    NE = 1;
    // One element is not enough to silence the hint of MCR4.
    run("MCR4");
    EXPECT_EQ(calls().messages, std::vector<std::string>{"4:Define elements using MCR"});
}

// MCR proposes the smaller of NCR and the remembered number plus one. After 3 that is MIN(5, 4) =
// 4, and after a cancelled 5 it is MIN(5, 6) = 5.
TEST_F(PromptedCommands, MeshedEntityIsRememberedEvenWhenCancelled) {
    run("MCR"); // no curves: MIN(0, 1)
    EXPECT_EQ(last_default(), 0);
    NCR = 5;
    answer({"3"});
    run("MCR");
    EXPECT_EQ(last_default(), 1);
    answer({"5"}, -1); // the answer stays remembered after Esc
    run("MCR");
    EXPECT_EQ(last_default(), 4);
    run("MCR");
    EXPECT_EQ(last_default(), 5); // MIN(NCR, 6)
    NCR = 0;
    NSF = 2; // ERMSF proposes MIN(LAST, NSF)
    // ERMSF proposes the remembered number itself, not the next one. Nothing is remembered at
    // first, hence 0; the cancelled 7 is then cut to the 2 existing surfaces.
    answer({"7"}, -1);
    run("ERMSF");
    EXPECT_EQ(last_default(), 0);
    run("ERMSF");
    EXPECT_EQ(last_default(), 2);
}

// Unlike MCR, CRN forgets a cancelled answer. After 4 it proposes 5, and the 9 given with Esc does
// not turn that into 10.
TEST_F(PromptedCommands, CurveDensityRemembersOnlyAnsweredCurves) {
    answer({"4"});
    run("CRN");
    EXPECT_EQ(last_default(), 1);
    answer({"9"}, -1);
    run("CRN");
    EXPECT_EQ(last_default(), 5);
    run("CRN");
    EXPECT_EQ(last_default(), 5);
}

TEST_F(PromptedCommands, DefaultsFromCountsCapsMouseEntryAndConstants) {
    struct Case {
        std::string_view keyword;
        int32_t expected;
    };
    // The counts are chosen to show the caps. With NMP, NEG and NRC at 5, 8 and 15 the proposals
    // stay there instead of moving on to 6, 9 and 16.
    ND = 45;
    handler_state().EntryIndex = 46;
    NSF = 2;
    NCR = 7;
    NMP = 5;
    NEG = 8;
    NRC = 15;
    NE = 12;
    for (const Case& c : {Case{"NF", 45}, Case{"ATTACH", 2}, Case{"MPROP", 5}, Case{"EGROUP", 8},
                          Case{"RCONST", 15}, Case{"RCHEX", 15},
                          Case{"RCROSS", 15}, Case{"RCESTU", 12}, Case{"RCESTH", 12},
                          Case{"TRUSS", 1000}, Case{"E", 4}, Case{"TCLEAR", 2},
                          Case{"MOMENT", -1}, Case{"TCRND", -1}}) {
        run(c.keyword);
        EXPECT_EQ(last_default(), c.expected) << c.keyword;
    }
    // Below the cap the next free number is proposed, 2 + 1 = 3.
    NMP = 2;
    run("MPROP");
    EXPECT_EQ(last_default(), 3);
}

TEST_F(PromptedCommands, JournalKeywordsThatDifferFromThePrompt) {
    struct Case {
        std::string_view keyword, prompt, line;
    };
    // Prompt and journal keyword are separate, so DSOLVE and PSOLVE share the SOLVE prompt but
    // keep their own names in the session. Trailing blanks count as well: TSTEP drops the one in
    // its prompt name, while RCSTH keeps it and so has two blanks before the item.
    for (const Case& c :
         {Case{"DSOLVE", "SOLVE", "DSOLVE 1;"}, Case{"PSOLVE", "SOLVE", "PSOLVE 1;"},
          Case{"CONVOL", "METHOD", "CONVOL 1;"}, Case{"TSTEP", "TSTEP ", "TSTEP 1;"},
          Case{"TMAX", "TMAX ", "TMAX 1;"}, Case{"TRUSS", "TRUSS ", "TRUSS 1;"},
          Case{"WB", "FILEBIN", "WRITEB 1;"}, Case{"RCSTH", "RCSTH ", "RCSTH  1;"}}) {
        session->lines.clear();
        answer({"1"});
        run(c.keyword);
        EXPECT_EQ(last_prompt(), c.prompt) << c.keyword;
        EXPECT_EQ(session->lines, std::vector<std::string>{std::string(c.line)}) << c.keyword;
    }
}

TEST_F(PromptedCommands, MergesRecordTheItemsAsTheyStandWithoutPrompt) {
    // A merge asks nothing, so its item is put in place by hand and the handler is called
    // directly. The later run of PM does not see this item, which is why its line is recorded with
    // no items.
    ItemText.set("0.001", 1);
    ItemCount = 1;
    bool flag = false;
    ASSERT_TRUE(shell::run_handler(*shell::find_dispatch_group("NMERGE"), flag));
    run("PM");
    EXPECT_TRUE(calls().prompts.empty());
    EXPECT_EQ(session->lines, (std::vector<std::string>{"NMERGE 0.001;", "PMERGE ;"}));
    EXPECT_EQ(calls().messages, std::vector<std::string>{"4:Create mesh using MCR,MSF,MVL"});
}

// ANALYS is the exception to the rule that Esc records nothing: the line is written despite the
// status of -1, and status row 0 is redrawn.
TEST_F(PromptedCommands, AnalysisIsRecordedEvenWhenCancelledAndRedrawsTheStatusHeader) {
    answer({"2"}, -1);
    run("ANALYS");
    EXPECT_EQ(session->lines, std::vector<std::string>{"ANALYS 2;"});
    EXPECT_EQ(calls().status_rows, std::vector<int32_t>{0});
}

TEST_F(PromptedCommands, ParticleSolveHintWhenEitherMeshOrParticlesAreMissing) {
    // A mesh alone does not satisfy PSOLVE. The hint goes away only once particles exist as well.
    ND = 10;
    run("PSOLVE");
    EXPECT_EQ(calls().messages,
              std::vector<std::string>{"4:Create mesh using MCR,..., particles using PPT"});
    calls().messages.clear();
    NPARTE = 3;
    run("PSOLVE");
    EXPECT_TRUE(calls().messages.empty());
}

TEST_F(PromptedCommands, ConsoleNotesBeforeThePrompt) {
    // No answers are queued, so the notes have to come out before the prompt and do not depend on
    // its outcome. The old STEP and DT are printed as they stood when the command began.
    STEP = 100;
    DT = 0.5f;
    run("TSTEP");
    run("WRITEB");
    run("TRUSS");
    STEP = 0;
    run("TMAX");
    EXPECT_EQ(console->lines,
              (std::vector<std::string>{
                  " Time steps definition. Old values are STEP= 100 DT= 0.50E+00. These values "
                  "will be used",
                  " for computation, and for the observation matrix definition (no.of rows and "
                  "1st column).",
                  " Writing database to a file.BIN",
                  " Structural analysis of a system of trusses by Monte Carlo method.",
                  " No. of time steps will be adjusted according to specified maximum time",
                  " Current tmax= 0.00E+00"}));
}

// The graph shows the curve that the command wrote, against curve 1. That number is item 1 for
// TCLIP, item 2 for TCRND and item 4 for TCFFT, giving 3, 5 and 6. TCSET shows the table instead
// of a graph.
TEST_F(PromptedCommands, GraphAndTableAfterRecordedMatrixCommands) {
    NTC = 20;
    answer({"0"});
    run("TCLIP"); // curve 0: neither recorded nor drawn
    answer({"3"});
    run("TCLIP");
    answer({"2", "5"});
    run("TCRND");
    answer({"1", "2", "3", "6"});
    run("TCFFT");
    answer({"A"});
    run("TCSET");
    EXPECT_EQ(session->lines,
              (std::vector<std::string>{"TCLIP 3;", "TCRND 2,5;", "TCFFT 1,2,3,6;", "TCSET A;"}));
    EXPECT_EQ(calls().graphs, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 5}, {1, 6}}));
    EXPECT_EQ(calls().tables, 1);
    EXPECT_EQ(calls().messages,
              std::vector<std::string>{"4:Time steps must be defined using TIMES"});
}

} // namespace
} // namespace korvid::menus::test
