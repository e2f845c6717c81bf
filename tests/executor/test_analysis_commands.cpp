// Analysis kind, active groups, E-groups, real constants, material properties and the
// ready-made heat-exchanger and channel forms.
#include "geometry_fixture.hpp"

#include "core/catalogue.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::executor;

namespace {

using Lines = std::vector<std::string>;

class GroupCommands : public test::GeometryTest {
  protected:
    // The last n lines of the console.
    Lines last_lines(size_t n) const {
        const Lines& l = console->lines;
        return Lines(l.end() - std::ptrdiff_t(std::min(n, l.size())), l.end());
    }
    // The first element kind that uses at least `n` entries of a per-kind count table.
    template <typename Counts> static int32_t kind_using(Counts counts, int32_t n) {
        for (int32_t k = 1; k <= kElementKinds; ++k)
            if (counts(k) >= n) return k;
        return 0;
    }
    // A line of the keyword, group items and items 3.. valued 3, 4, ...
    static std::string numbered(const std::string& head, int32_t last) {
        std::string line = head;
        for (int32_t i = 3; i <= last; ++i) line += text(",", i);
        return line;
    }
};

TEST(GeometryBodies, EveryKeywordOfTheFamilyHasItsBody) {
    executor::clear_bodies();
    executor::install_geometry_bodies();
    const char* keywords[] = {
        "ANALYS", "K",      "ACTSET", "ZDEF",   "PT",     "PTXYZ",  "PTCR2",  "ND",
        "CR2PT",  "C2P",    "CR3PT",  "C3P",    "CRNPT",  "CNP",    "CTR",    "CRN",
        "CIRCLE", "CIR",    "ARC",    "SF4PT",  "S4P",    "SF8PT",  "S8P",    "SF3PT",
        "S3P",    "SF6PT",  "S6P",    "SFCR",   "VL8PT",  "V8P",    "SFEXTR", "SFEX",
        "VLSF",   "NDEL",   "EDEL",   "CRDEL",  "SFDEL",  "PTDEL",  "MPROP",  "MP",
        "EGROUP", "EG",     "RCONST", "RC",     "RCHEX",  "RCPUMP", "RCEPUM", "RCHEV",
        "RCEHEV", "RCSTUB", "RCSTH",  "RCROSS", "FUNDEF", "FD",     "CURDEF", "FUNVAL",
        "FV",     "INTGCR", "IC",     "INTGSF", "IS",     "INTGEL", "INTEL",  "IE"};
    for (const char* k : keywords) {
        const executor::KeywordEntry* e = executor::find_keyword(k);
        ASSERT_NE(e, nullptr) << k;
        EXPECT_TRUE(executor::has_body(e->body)) << k;
    }
    EXPECT_FALSE(executor::has_body(Body::PMERGE)) << "the merge commands are not this family's";
    executor::clear_bodies();
}

TEST_F(GroupCommands, AnalysisKindAndActiveGroups) {
    run({"ANALYS 2"});
    EXPECT_EQ(AnalysisKind(), 2);
    EXPECT_EQ(NJ(), 18);
    run({"K 4"});
    EXPECT_EQ(NJ(), 1);
    struct Case {
        const char* line;
        Ints active; // E, MP, RC
    };
    const Case cases[] = {{"ACTSET 1,20", {8, 1, 1}},
                          {"ACTSET 2,0", {8, 1, 1}},
                          {"ACTSET 2,4", {8, 4, 1}},
                          {"ACTSET 3,99", {8, 4, 15}},
                          {"ACTSET 4,2", {8, 4, 15}}};
    for (const Case& c : cases) {
        run({c.line});
        EXPECT_EQ((Ints{IEGACT(), IMPACT(), IRCACT()}), c.active) << c.line;
    }
}

TEST_F(GroupCommands, ElementGroups) {
    const int32_t k = kind_using(NEGK, 3);
    ASSERT_GT(k, 0);
    run({numbered(text("EGROUP 2,", k), 2 + NEGK(k))});
    EXPECT_EQ((Ints{NEG(), IEGACT(), ProposedKind(), EGTAB(2, 1)}), (Ints{2, 2, k, k}));
    for (int32_t j = 2; j <= NEGK(k); ++j) EXPECT_EQ(EGTAB(2, LEGK(k, j)), j + 1) << j;
    EXPECT_EQ(console->lines.back(), text(" E-group has been defined for elements ", kind_name(k)));
    // A group above the table names no group: it is said, and no group is written (the last
    // group is no stand-in for it); the active group stays as it was.
    const Ints before = {NEG(), EGTAB(7, 1), EGTAB(8, 1)};
    run({text("EG 20,", k)});
    EXPECT_EQ((Ints{NEG(), EGTAB(7, 1), EGTAB(8, 1)}), before);
    EXPECT_EQ(IEGACT(), 2);
    EXPECT_EQ(console->lines.back(),
              " EG: item 1 (20) names no E-group; E-groups are 1 to 8: nothing is defined");
    // A kind that uses its name only.
    if (const int32_t k1 = kind_using([](int32_t i) { return NEGK(i) == 1 ? 1 : 0; }, 1)) {
        const std::vector<int32_t> old = {EGTAB(3, 2), EGTAB(3, 3)};
        run({text("EGROUP 3,", k1, ",5,6")});
        EXPECT_EQ(EGTAB(3, 1), k1);
        EXPECT_EQ((Ints{EGTAB(3, 2), EGTAB(3, 3)}), old);
    }
    // A kind outside 1..19: the message and the item said; the active group and kind stay.
    const int32_t groups = NEG();
    const Ints active = {IEGACT(), ProposedKind()};
    run({"EGROUP 3,20,1"});
    EXPECT_EQ(last_lines(2), (Lines{" ERROR in element group parameter",
                                    " EGROUP: item 2 (20) names no element kind; element kinds "
                                    "are 1 to 19: nothing is defined"}));
    EXPECT_EQ((Ints{IEGACT(), ProposedKind(), NEG()}), (Ints{active[0], active[1], groups}));
    run({"EGROUP 0,1"});
    EXPECT_EQ(last_lines(2), (Lines{" ERROR in element group parameter",
                                    " EGROUP: item 1 (0) names no E-group; E-groups are 1 to 8: "
                                    "nothing is defined"}));
}

TEST_F(GroupCommands, RealConstantsAndMaterialProperties) {
    const int32_t k = kind_using(NRCK, 2);
    ASSERT_GT(k, 0);
    run({numbered(text("RCONST 4,", k), 2 + NRCK(k))});
    EXPECT_EQ((Ints{NRC(), IRCACT(), ProposedKind()}), (Ints{4, 4, k}));
    for (int32_t j = 1; j <= NRCK(k); ++j) EXPECT_EQ(RCTAB(4, LRCK(k, j)), float(j + 2)) << j;
    EXPECT_EQ(console->lines.back(),
              text(" RC-group has been defined for elements ", kind_name(k)));
    run({"RC 2,0"});
    EXPECT_EQ(last_lines(2), (Lines{" ERROR in real const group parameter",
                                    " RC: item 2 (0) names no element kind; element kinds are 1 "
                                    "to 19: nothing is defined"}));
    EXPECT_EQ((Ints{IRCACT(), ProposedKind()}), (Ints{2, 0}));

    const int32_t m = kind_using(NMPK, 2);
    ASSERT_GT(m, 0);
    run({numbered(text("MPROP 3,", m), 46)});
    EXPECT_EQ((Ints{NMP(), IMPACT(), ProposedKind()}), (Ints{3, 3, m}));
    for (int32_t j = 1; j <= NMPK(m); ++j) {
        const int32_t s = LMPK(m, j);
        // Pairs beyond the 46 items of a line read as 0.
        EXPECT_EQ(MPTAB(3, s), 2 * j + 1 <= 46 ? float(2 * j + 1) : 0.0f) << j;
        EXPECT_EQ(MPFUN(3, s), 2 * j + 2 <= 46 ? 2 * j + 2 : 0) << j;
    }
    run({"MP 6,1"});
    EXPECT_EQ(last_lines(2), (Lines{" ERROR in material properties parameter",
                                    " MP: item 1 (6) names no MP-group; MP-groups are 1 to 5: "
                                    "nothing is defined"}));
    run({"MP 1,0"});
    EXPECT_EQ(last_lines(2), (Lines{" ERROR in material properties parameter",
                                    " MP: item 2 (0) names no element kind; element kinds are 1 "
                                    "to 19: nothing is defined"}));
    EXPECT_EQ(IMPACT(), 3);
}

TEST_F(GroupCommands, ChannelAndHeatTransferConstants) {
    run({"RCROSS 3,0.1,0.2"});
    EXPECT_NEAR(RCTAB(3, 2), 0.133333f, 1e-6f);
    EXPECT_NEAR(RCTAB(3, 6), 0.02f, 1e-8f);
    run({"RCROSS 3,0.2,0.1"});
    EXPECT_NEAR(RCTAB(3, 2), 0.133333f, 1e-6f);
    EXPECT_NEAR(RCTAB(3, 6), -0.02f, 1e-8f);
    EXPECT_EQ(NRC(), 1) << "RCROSS leaves the group count";
    run({"RCROSS 20,1,1", "RCROSS 4,0,1"});
    EXPECT_EQ(IRCACT(), 4) << "the active group is stored unclamped before the checks";
    EXPECT_EQ(RCTAB(4, 2), 0.0f);

    run({"RCHEX 20,2.5,300"});
    EXPECT_EQ((Ints{IRCACT(), NRC()}), (Ints{15, 15}));
    EXPECT_EQ(RCTAB(15, 6), 2.5f);
    EXPECT_EQ(RCTAB(15, 4), 300.0f);
}

TEST_F(GroupCommands, HeatExchangerForms) {
    // Items valued by their number: each slot shows which item it took.
    run({numbered("RCHEV 2,3", 12)});
    EXPECT_EQ((Ints{EGTAB(2, 1), EGTAB(2, 6), EGTAB(2, 3), EGTAB(2, 4), EGTAB(2, 7)}),
              (Ints{11, 11, 3, 4, 5}));
    EXPECT_EQ((std::vector<float>{RCTAB(3, 1), RCTAB(3, 4), RCTAB(3, 8)}),
              (std::vector<float>{6, 9, 12}));
    EXPECT_EQ((Ints{NEG(), NRC(), IEGACT(), IRCACT()}), (Ints{2, 3, 2, 3}));

    // The tube passes go to a parameter of their own (17): TRANS stays the time switch.
    run({numbered("RCSTUB 4,5", 21)});
    EXPECT_EQ((Ints{EGTAB(4, 6), EGTAB(4, 17), EGTAB(4, 5), EGTAB(4, 7), EGTAB(4, 2)}),
              (Ints{12, 5, 6, 7, 0}));
    EXPECT_EQ((std::vector<float>{RCTAB(5, 2), RCTAB(5, 1), RCTAB(5, 13), RCTAB(5, 4)}),
              (std::vector<float>{8, 9, 10, 21}));

    run({numbered("RCSTH 5,6", 23)});
    EXPECT_EQ((Ints{EGTAB(5, 6), EGTAB(5, 17), EGTAB(5, 8), EGTAB(5, 2)}), (Ints{13, 6, 8, 0}));
    EXPECT_EQ((std::vector<float>{RCTAB(6, 1), RCTAB(6, 12), RCTAB(6, 11)}),
              (std::vector<float>{9, 16, 23}));

    // Refused groups: the stub and hairpin forms keep them active, the chevron form does not.
    run({"RCSTUB 9,2,7"});
    EXPECT_EQ((Ints{IEGACT(), IRCACT()}), (Ints{9, 2}));
    run({"RCHEV 0,2,7"});
    EXPECT_EQ((Ints{IEGACT(), IRCACT()}), (Ints{9, 2}));

    // The element form: the element's groups, items one earlier.
    NE = 2;
    IEGE(1) = 0, IRCE(1) = 7;
    IEGE(2) = 6, IRCE(2) = 7;
    run({"RCEHEV 1,3,4,5,6,7,8,9,10,11", "RCEHEV 3,1"});
    EXPECT_EQ((Ints{IEGACT(), IRCACT(), EGTAB(6, 1)}), (Ints{9, 2, 0}))
        << "an element without an E-group changes nothing";
    run({"RCEHEV 2,2,3,4,5,6,7,8,9,10,11"});
    EXPECT_EQ((Ints{IEGACT(), IRCACT(), EGTAB(6, 1), EGTAB(6, 3), EGTAB(6, 7)}),
              (Ints{6, 7, 11, 2, 4}));
    EXPECT_EQ((std::vector<float>{RCTAB(7, 1), RCTAB(7, 8)}), (std::vector<float>{5, 11}));
}

TEST_F(GroupCommands, PumpsNeedValidGroups) {
    // No pump database here: a refused command must not reach it, so the groups show the refusal.
    run({"RCPUMP 0,3,1,0.1,0.01,20"});
    EXPECT_EQ((Ints{IEGACT(), IRCACT()}), (Ints{0, 3}));
    run({"RCEPUM 5,1,0.1,0.01,20"});
    EXPECT_EQ((Ints{IEGACT(), IRCACT()}), (Ints{0, 3}));
}

} // namespace
