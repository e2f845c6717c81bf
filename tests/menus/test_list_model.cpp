// Model lists into the listing file: ranges, entry layouts, coincidences and the contour count.
#include "list_fixture.hpp"

#include "core/run_status.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// Model counts and tables are written straight into the shared program state, the prompt's answers
// are queued with answer(), and a keyword is run. The command's output is then read back from two
// places: the listing, which receives the table, and the console, which receives refusals and
// remarks. Both keep growing from run to run, so a test that runs several lists clears them in
// between. The expected lines are compared column by column, which makes field widths and number
// formats part of what these tests hold fixed.
class ModelLists : public ListTest {};

// Reads the entry number from the first four columns; std::stoi skips the leading blanks. A
// coincidence line such as " PT   3   7 coincide" has no number there and would make std::stoi
// throw, so this suits lists of plain entries.
std::vector<int32_t> first_numbers(const std::vector<std::string>& lines) {
    std::vector<int32_t> out;
    for (const std::string& l : lines) out.push_back(std::stoi(l.substr(0, 4)));
    return out;
}

TEST_F(ModelLists, RangeStepsUpDownAndEmpty) {
    NPT = 12;
    // The twelve points get different x values so that no coincidence lines appear between the
    // entries; they would upset both the line count and first_numbers().
    for (int32_t p = 1; p <= 12; ++p) XPT(p) = float(p);
    struct Case {
        std::vector<std::string> answer;
        std::vector<int32_t> listed;
    };
    // The last number is listed when the step lands on it (1, 4, 7, 10) and is not rounded to
    // otherwise: from 1 by 4 the list stops at 9, since 13 is past 10. A range that points against
    // its step, 3 to 2 by 1, is accepted and lists nothing.
    const Case cases[] = {{{"1", "10", "3"}, {1, 4, 7, 10}},
                          {{"1", "10", "4"}, {1, 5, 9}},
                          {{"5", "1", "-1"}, {5, 4, 3, 2, 1}},
                          {{"3", "2", "1"}, {}}};
    for (const Case& c : cases) {
        listing->lines.clear();
        answer(c.answer);
        run("PTLIST");
        // Three heading lines come before the entries, and they are written for the empty range
        // too, so that case expects exactly 3 lines.
        ASSERT_EQ(listing->lines.size(), 3 + c.listed.size());
        EXPECT_EQ(listing->lines[1], " ------------------------------PTLIST");
        EXPECT_EQ(listing->lines[2], " PT        X        Y      Z");
        EXPECT_EQ(first_numbers(entries()), c.listed);
    }
    EXPECT_EQ(calls().prompts.front(), (std::pair<std::string, int32_t>{"FLI", 12}));
    EXPECT_TRUE(console->has(" Write list of keypoints PT into DBG-file"));
}

// A refused list writes nothing into the listing file and says why on the console; Esc says
// nothing.
TEST_F(ModelLists, RefusedRangesWriteNothingAndSayWhy) {
    // The counts show which bound applies. Material groups stop at NMP, so 3 is refused with 2
    // defined, while keypoints are refused from 301 on although NPT is just 5.
    NMP = 2;
    NPT = 5;
    NEG = 0;
    const struct {
        std::string keyword;
        Answer answer;
        std::string why; // empty: no line
    } cases[] = {
        {"MPLIST", {{"1", "3", "1"}}, " Nothing listed: the material groups defined are 1 to 2"},
        {"EGLIST", {{"1", "1", "1"}}, " Nothing listed: no element groups are defined"},
        {"PTLIST", {{"301", "1", "-1"}}, " Nothing listed: the keypoints are numbered 1 to 300"},
        {"NFLIST", {{"0", "5", "1"}}, " Nothing listed: the nodes are numbered 1 to 40000"},
        {"PTLIST", {{"1", "5", "0"}}, " Nothing listed: the increment must not be 0"},
        {"NDLIST", {{"1", "5", "1", "31"}}, " Nothing listed: the DOF kind must be 1 to 30"},
        {"EPLIST", {{"1", "5", "1", "29"}}, " Nothing listed: the parameter index must be 1 to 28"},
        {"DOFLIS", {{"5"}}, " Nothing listed: the value set must be 1 to 4"},
        {"PTLIST", {{"1", "5", "1"}, -1}, ""},
    };
    for (const auto& c : cases) {
        // The console is emptied for every case so that an earlier refusal cannot satisfy a later
        // check. The listing is left alone on purpose: it has to stay empty through the whole
        // loop.
        console->lines.clear();
        // The whole Answer is queued, because the last case carries the status -1 of Esc beside
        // its items.
        calls().answers.push_back(c.answer);
        run(c.keyword);
        EXPECT_TRUE(listing->lines.empty()) << c.keyword;
        // Looking for the common start of the refusals lets the Esc case prove that no reason of
        // any kind was printed.
        const bool said = console->has(" Nothing listed");
        if (c.why.empty())
            EXPECT_FALSE(said) << c.keyword;
        else
            EXPECT_TRUE(console->has(c.why)) << c.keyword << ": " << console->lines.back();
    }
}

TEST_F(ModelLists, MaterialPropertiesOfOneGroup) {
    NMP = 1;
    MPTAB(1, 1) = 1500.0f;
    MPFUN(1, 1) = 3;
    answer({"1", "1", "1"});
    run("MPL");
    // One group fills 26 lines, one for each property, so the entry count does not depend on how
    // many properties are set.
    ASSERT_EQ(entries().size(), 26u);
    EXPECT_EQ(listing->lines[1], " ------------------------------MPLIS");
    // The bracketed 3 is the function number from MPFUN and 1.500E+03 the value from MPTAB; the
    // caption is cut to 27 characters.
    EXPECT_EQ(entries()[0], "  1:[ 3] 1.500E+03 " + std::string(mp_caption(1).substr(0, 27)));
    answer({"1", "1", "1"});
    // Real-constant groups are bounded by the number defined, so without this count the same range
    // 1 to 1 would be refused.
    NRC = 1;
    listing->lines.clear();
    run("RCLIST");
    ASSERT_EQ(entries().size(), 30u);
    // A real constant has no bracketed function number, and its caption is printed uncut.
    EXPECT_EQ(entries()[0], "  1: 0.000E+00 " + std::string(rc_caption(1)));
}

TEST_F(ModelLists, GroupsElementsAndParameters) {
    NEG = 1;
    answer({"1", "1", "1"});
    run("EGLIST");
    EXPECT_EQ(entries(), std::vector<std::string>{"  1: 0   0   0   0   0   0   " +
                                                  std::string(kind_name(1))});

    listing->lines.clear();
    NE = 1;
    // The offset 0 in LUE makes the element's node list start at IUE(1), and -3 in MUE still
    // yields three nodes, 5, 6 and 7; the minus sign does not reach the listing.
    IEGE(1) = 1, IRCE(1) = 2, IMPE(1) = 3, LUE(1) = 0, MUE(1) = -3;
    IUE(1) = 5, IUE(2) = 6, IUE(3) = 7;
    // The range runs past NE = 1. Element 2 is listed all the same, with zero group numbers and no
    // nodes.
    answer({"1", "2", "1"});
    run("EL");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"    1: 1  2  3    5    6    7", "    2: 0  0  0"}));

    // Element 1 of kind 1 has the parameter, element 2 has no group.
    listing->lines.clear();
    EGTAB(1, 1) = 1;
    // The parameter is looked up instead of written as a fixed number: p becomes the first name
    // that kind 1 has, which is what the prompt takes, and column is where KNEP says its value is
    // stored in EPAR. The two may differ, so neither can stand for the other.
    int32_t p = 0, column = 0;
    for (int32_t n = 1; n <= kEparNames && p == 0; ++n)
        if (KNEP(1, n) >= 1) p = n, column = KNEP(1, n);
    ASSERT_GT(p, 0);
    EPAR(1, column) = 2.5f;
    answer({"1", "2", "1", std::to_string(p)});
    run("EPLIST");
    ASSERT_EQ(listing->lines.size(), 3u);
    EXPECT_EQ(listing->lines[0], " ------------------------------EPLIST");
    EXPECT_EQ(listing->lines[2], "     1: 2.500E+00");
    EXPECT_TRUE(console->has(" is not defined in element"));
    answer({"1", "2", "1", "29"});
    listing->lines.clear();
    run("EPLIST");
    EXPECT_TRUE(listing->lines.empty());

    // A stress of a plane element is its mean over the element, and its heading says so; the
    // other parameters' headings name them alone.
    EGTAB(1, 1) = 12;
    // Picks a parameter of kind 12 that is neither a stress nor EMISE, as the counterexample whose
    // heading must not mention a mean.
    int32_t other = 0;
    for (int32_t n = 1; n <= kEparNames && other == 0; ++n)
        if (KNEP(12, n) >= 1 && epar_name(n).substr(0, 2) != "ES" &&
            epar_name(n).substr(0, 5) != "EMISE")
            other = n;
    // The empty string stands for the counterexample: it skips the search below, so q keeps the
    // value of other.
    for (const char* name : {"ESXX", "EMISE", ""}) {
        int32_t q = other;
        // The search has no early exit, so q ends at the last name with this prefix. If none
        // matched, q would remain other and the heading check would fail.
        for (int32_t n = 1; n <= kEparNames && *name; ++n)
            if (epar_name(n).substr(0, std::string_view(name).size()) == name) q = n;
        ASSERT_GT(q, 0) << name;
        listing->lines.clear();
        answer({"1", "1", "1", std::to_string(q)});
        run("EPLIST");
        ASSERT_EQ(listing->lines.size(), 3u) << epar_name(q);
        EXPECT_EQ(listing->lines[1].find("the element's mean stress") != std::string::npos,
                  *name != '\0')
            << listing->lines[1];
    }
}

TEST_F(ModelLists, NodesWithValuesAndCoincidences) {
    ND = 3;
    XND(1) = 1, XND(3) = 1; // nodes 1 and 3 coincide
    // LPU holds the offset of a kind's values in the value set: with 0, the value of node 2 is
    // V1(2).
    LPU(1) = 0;
    V1(2) = 4.0f;
    IPU(2) = -1;
    // The fourth item is the DOF kind; 0 is accepted and shows the TEMP columns.
    answer({"1", "2", "1", "0"});
    run("NDLIST");
    EXPECT_EQ(listing->lines[2], " ND       X        Y     TEMP1     TEMP2 STATUS");
    // Node 1 is reported as coinciding with node 3 although the range ends at 2, so the comparison
    // covers nodes that are not listed.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"    1: 1.00E+00 0.00E+00 0.000E+00 0.000E+00  0",
                                        " ND      1      3 coincide",
                                        "    2: 0.00E+00 0.00E+00 4.000E+00 0.000E+00 -1"}));
    // The shared index is left at 2, the end of the range, and not at 3, where a plain loop
    // counter would stop.
    EXPECT_EQ(handler_state().EntryIndex, 2);

    // A kind that is not stored shows zeros instead of reading before the value set.
    listing->lines.clear();
    // With the offset -1, node 1 would be read from V1(0), in front of the first value.
    LPU(2) = -1;
    answer({"1", "1", "1", "2"});
    run("NDLIST");
    EXPECT_EQ(entries().front(), "    1: 1.00E+00 0.00E+00 0.000E+00 0.000E+00  0");

    // The values of a run whose iterations did not settle are said to be no answer.
    listing->lines.clear();
    ENDC = kStatusNotAnAnswer;
    answer({"1", "1", "1", "1"});
    run("NDLIST");
    // The status is put back before the checks, because a failing ASSERT leaves the test at once.
    ENDC = 0;
    ASSERT_GE(listing->lines.size(), 4u);
    // The note takes the place of the column heading, which moves down one line.
    EXPECT_EQ(listing->lines[2], kNotAnAnswerNote);
    EXPECT_EQ(listing->lines[3], " ND       X        Y     TEMP1     TEMP2 STATUS");
}

TEST_F(ModelLists, FixedDofAndWideNodeNumbers) {
    // Five digits do not fit the four-column node field, which is then filled with asterisks. Node
    // 12344 is not fixed and gives no entry, so a single line remains.
    ND = 12345;
    NJ = 1;
    JPU(1) = 1;
    IPU(12345) = -1;
    V1(12345) = 2.0f;
    answer({"12344", "12345", "1"});
    run("NFLIST");
    EXPECT_EQ(entries(), std::vector<std::string>{"**** TEMP  -01: 2.000E+00"});
}

TEST_F(ModelLists, KeypointCoincidenceIsReportedFromBothSides) {
    NPT = 10;
    for (int32_t p = 1; p <= 10; ++p) XPT(p) = float(p);
    XPT(7) = 3;
    answer({"1", "10", "1"});
    run("PTL");
    const auto e = entries();
    // Gives the position of a line, or e.size() if it is absent. Should both lines of a pair be
    // missing, size is compared with size + 1 and the check still fails.
    const auto at = [&e](const std::string& s) {
        return std::find(e.begin(), e.end(), s) - e.begin();
    };
    // The remark has to stand directly below the point it belongs to, hence the + 1.
    EXPECT_EQ(at(" PT   3   7 coincide"), at("   3: 3.00E+00 0.00E+00 0.00E+00") + 1);
    EXPECT_EQ(at(" PT   7   3 coincide"), at("   7: 3.00E+00 0.00E+00 0.00E+00") + 1);
    listing->lines.clear();
    answer({"1", "5", "1"});
    run("PTL");
    const auto five = entries();
    // In the range 1 to 5 point 7 is not listed but is still compared, so the pair is reported
    // once, from point 3.
    EXPECT_EQ(std::count_if(five.begin(), five.end(),
                            [](const std::string& s) { return s.find("coincide") != s.npos; }),
              1);
}

TEST_F(ModelLists, SurfacesVolumesCurvesAndContours) {
    NSF = 1, NSFP(1) = 3, ISF(1, 1) = 1, ISF(2, 1) = 2, ISF(3, 1) = 3;
    answer({"1", "1", "1"});
    run("SFLIST");
    EXPECT_EQ(entries(), std::vector<std::string>{"   1:    1   2   3"});

    listing->lines.clear();
    // Point 1 lies at the origin and point 2 at (3, 4), so the curve between them is 5 long.
    NPT = 2, XPT(2) = 3, YPT(2) = 4;
    NCR = 1, NCRP(1) = 2, ICR(1, 1) = 1, ICR(2, 1) = 2;
    answer({"1", "1", "1"});
    run("CRLIST");
    EXPECT_EQ(entries(), (std::vector<std::string>{"   1 5.000E+00:    1    2",
                                                   " Total length of curves= 0.500E+01 [m]"}));
    listing->lines.clear();
    // The total is written even when the range is empty, and then it is zero: it sums the listed
    // curves, not the defined ones.
    answer({"5", "4", "1"});
    run("CRLIST");
    EXPECT_EQ(entries(), std::vector<std::string>{" Total length of curves= 0.000E+00 [m]"});

    // The number of contours is read from the console's input, not from the queued prompt answers.
    console->input = {"3"};
    run("NCONTO");
    EXPECT_TRUE(console->has(" No.of contours is 0. Define new number of contours:"));
    EXPECT_EQ(NCONT(), 3);
    // Contours 1 and 3 get no curves and must still appear, as bare numbers.
    NCONTC(2) = 2, ICRCT(1, 2) = 4, ICRCT(2, 2) = 1;
    listing->lines.clear();
    run("CTLIST");
    EXPECT_EQ(listing->lines[1], " ------------------------------CONTOURS");
    EXPECT_EQ(entries(), (std::vector<std::string>{"   1:", "   2:    4    1", "   3:"}));

    // A count of 11 is refused and the former 3 stays in force.
    console->input = {"11"};
    run("NC");
    EXPECT_EQ(NCONT(), 3);
}

} // namespace
} // namespace korvid::menus::test
