// Heat exchangers between curves (MCR2, MCR4) and the element value routines RANGE and MOFE.
#include "mesh_fixture.hpp"

#include "executor/element_values.hpp"
#include "executor/hexc_elements.hpp"

#include "core/catalogue.hpp"

using namespace korvid;
using namespace korvid::core;
using korvid::executor::node_of;

namespace {

class Exchanger : public test::MeshTest {
  protected:
    // The two pipe numbers a coupling element names.
    static std::pair<int32_t, int32_t> pipes_of(int32_t e) {
        return {word_ref<int32_t>(EPAR.word(e, epar_column(11, 22))),
                word_ref<int32_t>(EPAR.word(e, epar_column(11, 23)))};
    }
};

TEST_F(Exchanger, OneDivisionMakesTwoPipesAndTheirCoupling) {
    curve(point(0, 0), point(1, 0));
    curve(point(0, 1), point(1, 1));
    // C1, C2, N, MP1, MP2, RC1, RC2, RCX, EGP, EGX
    run("MCR2 1,2,1,2,3,4,5,6,1,2");
    ASSERT_EQ(ND(), 4);
    ASSERT_EQ(NE(), 3);
    EXPECT_EQ(nodes_of(1), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(nodes_of(2), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(nodes_of(3), (std::vector<int32_t>{1, 3, 2, 4}));
    EXPECT_EQ(pipes_of(3), std::make_pair(1, 2));
    EXPECT_EQ((std::vector<int32_t>{IEGE(1), IRCE(1), IMPE(1)}), (std::vector<int32_t>{1, 4, 2}));
    EXPECT_EQ((std::vector<int32_t>{IEGE(2), IRCE(2), IMPE(2)}), (std::vector<int32_t>{1, 5, 3}));
    EXPECT_EQ((std::vector<int32_t>{IEGE(3), IRCE(3)}), (std::vector<int32_t>{2, 6}));
    EXPECT_EQ(EGTAB(1, kEgEname), 1);
    EXPECT_EQ(EGTAB(2, kEgEname), 11);
    EXPECT_EQ(LUE(4), 8);
    EXPECT_EQ(plots("PLOTEL"), 3u);
}

TEST_F(Exchanger, StationsFaceEachOtherWhenTheCurvesRunOppositeWays) {
    curve(point(0, 0), point(4, 0));
    curve(point(4, 1), point(0, 1));
    run("MCR2 1,2,4,1,1,1,1,1,1,2");
    ASSERT_EQ(ND(), 10);
    ASSERT_EQ(NE(), 12);
    for (int32_t n = 1; n <= ND; n += 2) EXPECT_EQ(XND(n), XND(n + 1)) << "station of node " << n;
    // Station by station: pipe on C1, pipe on C2, coupling of the two.
    for (int32_t e = 3; e <= 12; e += 3) EXPECT_EQ(pipes_of(e), std::make_pair(e - 2, e - 1));
}

TEST_F(Exchanger, RefusedArrangementsGenerateNothing) {
    curve(point(0, 0), point(1, 0));
    curve(point(0, 1), point(1, 1));
    // An item that names no curve or E-group is said (console and message window) with the
    // message of the command.
    const struct {
        const char* line;
        const char* console;
        std::vector<std::string> messages;
    } cases[] = {
        {"MCR2 1,2,2,1,1,0,1,1,1,2", " Zero group number - quit element generation",
         {" Zero group number - quit element generation"}},
        {"MCR2 1,3,2,1,1,1,1,1,1,2",
         " MCR2: item 2 (3) names no curve; the model has curves 1 to 2: nothing is made",
         {"Error in CR-number",
          " MCR2: item 2 (3) names no curve; the model has curves 1 to 2: nothing is made"}},
        {"MCR2 0,2,2,1,1,1,1,1,1,2",
         " MCR2: item 1 (0) names no curve; the model has curves 1 to 2: nothing is made",
         {"Error in CR-number",
          " MCR2: item 1 (0) names no curve; the model has curves 1 to 2: nothing is made"}},
        // No divisions: no nodes at NaN, and the line says why.
        {"MCR2 1,2,0,1,1,1,1,1,1,2",
         " MCR2: item 3 (0) is out of range: elements per curve 1 or more; nothing is made",
         {" MCR2: item 3 (0) is out of range: elements per curve 1 or more; nothing is made"}},
        {"MCR2 1,2,2,1,1,1,1,1,9,2",
         " MCR2: item 9 (9) names no E-group; E-groups are 1 to 8: nothing is made",
         {" MCR2: item 9 (9) names no E-group; E-groups are 1 to 8: nothing is made"}},
        {"MCR2 1,2,25000,1,1,1,1,1,1,2", " MAX.NODE=", {fio::listed(" MAX.NODE=", kMaxNodes)}},
    };
    for (const auto& c : cases) {
        console->lines.clear();
        test::message_log().clear();
        run(c.line);
        EXPECT_EQ(ND(), 0) << c.line;
        EXPECT_EQ(NE(), 0) << c.line;
        if (c.console) {
            EXPECT_TRUE(console->has(c.console)) << c.line;
        } else {
            EXPECT_TRUE(console->lines.empty()) << c.line;
        }
        EXPECT_EQ(test::message_log(), c.messages) << c.line;
    }
    EXPECT_EQ(EGTAB(1, 2), 0) << "nothing was written past the E-group table";
}

// Five pipes on each of two straight curves, made in a scrambled order.
class ExistingPipes : public Exchanger {
  protected:
    void SetUp() override {
        Exchanger::SetUp();
        curve(point(0, 0), point(5, 0));
        curve(point(0, 1), point(5, 1));
        for (int32_t i = 0; i <= 5; ++i) node(float(i), 0), node(float(i), 1);
        // Node 2i + 1 at (i, 0), 2i + 2 at (i, 1).
        for (int32_t i : {3, 0, 4, 1, 2}) {
            element({2 * i + 1, 2 * i + 3});
            element({2 * i + 4, 2 * i + 2}); // the upper pipes run backwards
        }
    }
};

TEST_F(ExistingPipes, CouplesThePipesInTheOrderOfTheirPosition) {
    float key = 0;
    executor::XYELE(2, key);
    EXPECT_EQ(key, 3.0f);
    element({1, 12}); // a diagonal between the curves lies on neither
    run("MCR4 1,2,3,2");
    ASSERT_EQ(NE(), 16);
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t e = 12 + i;
        const auto [a, b] = pipes_of(e);
        float ka = 0, kb = 0;
        executor::XYELE(a, ka);
        executor::XYELE(b, kb);
        EXPECT_EQ(ka, float(i)) << "coupling " << e;
        EXPECT_EQ(kb, float(i)) << "coupling " << e;
        EXPECT_EQ(YND(node_of(a, 1)), 0.0f);
        EXPECT_EQ(nodes_of(e), (std::vector<int32_t>{node_of(a, 1), node_of(a, 2), node_of(b, 1),
                                                     node_of(b, 2)}));
        EXPECT_EQ(IEGE(e), 2);
        EXPECT_EQ(IRCE(e), 3);
    }
    EXPECT_EQ(EGTAB(2, kEgEname), 11);
}

TEST_F(ExistingPipes, UnequalCountsAndZeroGroupsGenerateNothing) {
    NE = 9; // five pipes on the first curve, four on the second
    run("MCR4 1,2,3,2");
    EXPECT_TRUE(console->has(" Number of elements on curves  5  4: the pipes do not face one "
                             "another; nothing is made"));
    EXPECT_EQ(NE(), 9);
    NE = 10;
    run("MCR4 1,2,0,2");
    EXPECT_TRUE(console->has(" Zero group number - quit HEXC element generation"));
    run("MCR4 1,7,3,2"); // no such curve: nothing, and it is said
    EXPECT_EQ(NE(), 10);
    EXPECT_EQ(console->lines.size(), 3u);
    EXPECT_EQ(console->lines.back(),
              " MCR4: item 2 (7) names no curve; the model has curves 1 to 2: nothing is made");
}

TEST_F(Exchanger, RangeOfEachActiveKind) {
    node(0, 0), node(1, 0), node(2, 0);
    const int32_t temp = LPU(1), pres = LPU(12);
    V2(temp + 1) = 5, V2(temp + 2) = -3, V2(temp + 3) = 7;
    V2(pres + 2) = 2;
    IPU(temp + 2) = -1;
    executor::RANGE(2);
    EXPECT_EQ(std::make_pair(RNGMIN(1), RNGMAX(1)), std::make_pair(-3.0f, 7.0f));
    EXPECT_EQ(std::make_pair(RNGMIN(12), RNGMAX(12)), std::make_pair(0.0f, 2.0f));
    EXPECT_EQ(std::make_pair(RNGMIN(24), RNGMAX(24)), std::make_pair(1.0e10f, -1.0e10f));
    executor::RANGE(0);
    EXPECT_EQ(std::make_pair(RNGMIN(1), RNGMAX(1)), std::make_pair(-1.0f, 0.0f));
    NJ = 0;
    executor::RANGE(2);
    for (int32_t k = 1; k <= kDofSlots; ++k)
        EXPECT_EQ(std::make_pair(RNGMIN(k), RNGMAX(k)), std::make_pair(1.0e10f, -1.0e10f));
}

TEST_F(Exchanger, ElementMeansOfANodalValue) {
    for (int32_t i = 1; i <= 4; ++i) V2(LPU(1) + node(float(i), 0)) = float(i);
    element({1, 2, 3, 4});
    element({-3, 4}); // a sign left by the prefront
    EPAR(1, 6) = 99;
    run("MOFE 1,2");
    EXPECT_EQ(EPAR(1, 2), 2.5f);
    EXPECT_EQ(EPAR(2, 2), 3.5f);
    run("MOFE 1,6"); // beyond the five columns
    run("MOFE 0,3");
    EXPECT_EQ(EPAR(1, 6), 99.0f);
    EXPECT_EQ(EPAR(1, 3), 0.0f);
    run("MOFE 24,3"); // HT is not active in a pipe analysis
    EXPECT_EQ(EPAR(1, 3), 0.0f);
}

} // namespace
