// The one check of a line's items, called as the executor and kvd's prompt call it: a line whose
// item names nothing, lies out of its range or comes before what its command needs is refused
// with one line that names the item; a line that fits passes in silence, or says once the items
// its command does not use.
#include "mesh_fixture.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "executor/item_checks.hpp"
#include "executor/keyword_table.hpp"

using namespace korvid;
using namespace korvid::core;

namespace {

class ItemChecks : public test::MeshTest {
  protected:
    void SetUp() override {
        MeshTest::SetUp();
        // A unit square (4 points, curves, nodes; surface 1 and one element), function 1
        // defined, and an observation matrix of 10 rows.
        unit_square();
        IFUN(1) = 1;
        NTC = 10;
    }
    // The line split as the executor splits it; whether the check refused it, and what it said.
    struct Said {
        bool refused;
        std::vector<std::string> lines;
    };
    Said split(std::string_view text) {
        console->lines.clear();
        std::string l = line200(text);
        EXPECT_EQ(cmdline::PROCOM(l.data(), int32_t(l.size())), 0) << text;
        return {false, {}};
    }
    Said in_a_file(std::string_view text) {
        split(text);
        const executor::KeywordEntry* e = executor::find_keyword(Keyword.view());
        EXPECT_NE(e, nullptr) << text;
        const bool refused = e != nullptr && executor::refuse_before_body(e->body);
        return {refused, console->lines};
    }
    Said typed(std::string_view text, std::string_view group) {
        split(text);
        const bool refused = executor::refuse_typed_items(group);
        return {refused, console->lines};
    }
};

struct Case {
    const char* line;
    bool refused;
    const char* said; // the one line said; "" for none
};

void expect_case(const Case& c, bool refused, const std::vector<std::string>& lines) {
    EXPECT_EQ(refused, c.refused);
    if (*c.said == '\0') {
        EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front(), c.said);
    }
}

TEST_F(ItemChecks, ALineOfACommandFileIsRefusedByTheItemThatDoesNotFit) {
    const Case cases[] = {
        {"COPYTO 2,3", false, ""},
        {"COPYTO 2,77", true,
         " COPYTO: item 2 (77) names no column; columns are 1 to 10: nothing is done"},
        {"COPYTO 2", true, " COPYTO: item 2 (column) is missing; nothing is done"},
        {"BOX 0", true,
         " BOX: item 1 (0) is out of range: box size ratio above 0; nothing is done"},
        {"BOX 0.3", false, ""},
        {"TAIL 2,3,0", true,
         " TAIL: item 3 (0) is out of range: tail kind -3 to -1 or 1 to 3; nothing is done"},
        {"TAIL 2,3,-2", false, ""},
        {"TCSET 2,20", true,
         " TCSET: item 2 (20) is out of range: column kind 1 to 19; nothing is done"},
        {"NFCR 1,1,0", true,
         " NFCR: item 3 (0) is out of range: status below 0, 1 to 10 or 21 to 50; nothing is done"},
        {"NFCR 1,1,-1", false, ""},
        {"INTGCR 9,1", true, " INTGCR: item 1 (9) names no curve; the model has curves 1 to 4"},
        {"INTGCR 1,51", true,
         " INTGCR: item 2 (51) names no function; functions are -10 to 50 (and 101 to 105)"},
        {"MND 9,1", true, " MND: item 1 (9) names no node; the model has nodes 1 to 4"},
        {"T 0,1", true,
         " T: item 1 (0) is out of range: number of time steps 1 or more; nothing is done"},
        {"TCFFT 1,2,3,4,1.5", true,
         " TCFFT: item 5 (1.5) is out of range: suppression level 0 to 1; nothing is done"},
        {"TCFFT 4,2,3,0.5", false, ""},
        {"#IF", true, " #IF: the line names no condition; nothing is done"},
        {"PMERGE", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Said s = in_a_file(c.line);
        expect_case(c, s.refused, s.lines);
    }
}

// A function of the table that no FUNDEF or CURDEF defined is 1: the line runs, and says so.
TEST_F(ItemChecks, AFunctionNotDefinedIsAWarningAndTheLineRuns) {
    const Said s = in_a_file("INTGCR 1,7");
    EXPECT_FALSE(s.refused);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_NE(s.lines.front().find("INTGCR: item 2 (7) names no function defined (FUNDEF, "
                                   "CURDEF); its value is 1"),
              std::string::npos)
        << s.lines.front();
}

TEST_F(ItemChecks, ACommandBeforeWhatItNeedsIsRefused) {
    NTC = 0;
    Said s = in_a_file("MOMENT 2");
    EXPECT_TRUE(s.refused);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines.front(), " MOMENT: the observation matrix has no rows; the command needs "
                               "more than 1 (T, ROM or READ fill it); nothing is done");
    ND = 0;
    s = in_a_file("NFCR 1,1,-1");
    EXPECT_TRUE(s.refused);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines.front(), " NFCR: the model has no nodes: mesh it first (MCR, MSF, MVL, E "
                               "or READ); nothing is done");
}

// Items beyond those the command uses are said once, and the line runs; items a command uses
// by the line's own count are not said.
TEST_F(ItemChecks, ItemsACommandDoesNotUseAreSaidOnceAndTheLinePasses) {
    const Case cases[] = {
        {"K 1,1,2,3", false, " K: items 2 to 4 are not used; ignored"},
        {"ANALYS 1,7", false, " ANALYS: item 2 is not used; ignored"},
        {"ACTSET 1,1,1,2,3", false, " ACTSET: items 3 to 5 are not used; ignored"},
        {"RCROSS 1,0,0,1,2,3", false, " RCROSS: items 4 to 6 are not used; ignored"},
        {"COPYTO 2,3,1,2,3", false, " COPYTO: items 3 to 5 are not used; ignored"},
        {"PMERGE 1", false, " PMERGE: item 1 is not used; ignored"},
        {"INPUT 2,2,3", false, ""},
        {"INPUT 1,2,3", false, " INPUT: item 3 is not used; ignored"},
        {"CURDEF 1,0,2,0,0,1,1", false, ""},
        {"CURDEF 1,0,2,0,0,1,1,5", false, " CURDEF: item 8 is not used; ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Said s = in_a_file(c.line);
        expect_case(c, s.refused, s.lines);
    }
}

// Typed at the prompt, only the items typed are checked (the prompt asks for the rest); kvd's
// own pictures are checked by their group's first form.
TEST_F(ItemChecks, ATypedLineIsCheckedOnTheItemsTyped) {
    const struct {
        Case c;
        const char* group;
    } cases[] = {
        {{"COPYTO 2", false, ""}, "COPYTO"},
        {{"COPYTO 77", true,
          " COPYTO: item 1 (77) names no column; columns are 1 to 10: nothing is done"},
         "COPYTO"},
        {{"PT -7,0.5,0.5", true,
          " PT: item 1 (-7) names no point; points are 1 to 300: nothing is made"},
         "PT"},
        {{"GRAPH 77,2", true,
          " GRAPH: item 1 (77) is out of range: DOF kind 0 to 30; nothing is done"},
         "GRAPH"},
        {{"GTC 3,1,77", true,
          " GTC: item 3 (77) names no column; columns are 1 to 10: nothing is done"},
         "GTC"},
    };
    for (const auto& [c, group] : cases) {
        SCOPED_TRACE(c.line);
        const Said s = typed(c.line, group);
        expect_case(c, s.refused, s.lines);
    }
}

// A typed line's prompt fills a counted line to the most it holds: only the items typed beyond
// the count are said when the line runs.
TEST_F(ItemChecks, FieldsAPromptFilledInAreNoItemsTypedBeyondTheCount) {
    EXPECT_FALSE(typed("CTN 1,1,3,2", "CTN").refused);
    // (the line the prompt made: the remembered pairs after the one counted)
    Said s = in_a_file("CTN 1,1,3,2,4,3,2,4");
    EXPECT_FALSE(s.refused);
    EXPECT_TRUE(s.lines.empty()) << s.lines.front();
    EXPECT_FALSE(typed("CTN 1,1,3,2,4", "CTN").refused);
    s = in_a_file("CTN 1,1,3,2,4,3,2,4");
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines.front(), " CTN: item 5 is not used; ignored");
    // A line of a command file after it is its own.
    s = in_a_file("CTN 1,1,3,2,4,3,2,4");
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines.front(), " CTN: items 5 to 8 are not used; ignored");
}

// The answers of a prompt are checked under the prompt's command, whatever line came before
// (a menu pick asks every field).
TEST_F(ItemChecks, ThePromptsAnswersAreCheckedAsTheItemsOfItsCommand) {
    split("TCLIP -5");
    Keyword.set("ZDEF");
    console->lines.clear();
    EXPECT_TRUE(executor::refuse_prompted_items("TCLIP"));
    ASSERT_EQ(console->lines.size(), 1u);
    EXPECT_EQ(console->lines.front(),
              " TCLIP: item 1 (-5) names no column; columns are 1 to 10: nothing is done");
    EXPECT_EQ(cmdline::trim_right(Keyword.view()), "ZDEF");
    split("SMOOTH 2,3,1");
    EXPECT_FALSE(executor::refuse_prompted_items("SMOOTH"));
    EXPECT_TRUE(console->lines.empty());
}

} // namespace
