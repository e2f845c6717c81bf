// Result loading: histories written by the solver's own writer, read back by LTN, LTE, CTN and
// CTE.
#include "mesh_fixture.hpp"

#include "core/catalogue.hpp"
#include "core/command_faults.hpp"
#include "solver/histories.hpp"
#include "solver/run_control.hpp"

#include <filesystem>

using namespace korvid;
using namespace korvid::core;

namespace {

// Three nodes in a pipe analysis (15 active kinds) and two elements: a pipe and a heat
// exchanger naming it in its integer columns. Steps s = 0 (initial) .. 4 at time 0.5 s.
class ResultLoading : public test::MeshTest {
  protected:
    static constexpr int32_t kSteps = 4;
    static constexpr int32_t kHexc = 11;

    void SetUp() override {
        MeshTest::SetUp();
        ProblemName.set("RT");
        node(0, 0), node(1, 0), node(2, 0);
        element({1, 2});
        element({1, 2, 2, 3});
        EGTAB(2, kEgEname) = kHexc;
        IEGE(2) = 2;
        // Element numbers as a large model has them: as reals in a history they would not
        // come back.
        pipe_column(1) = 1234, pipe_column(2) = 39999;
    }

    static int32_t& pipe_column(int32_t which) {
        return word_ref<int32_t>(EPAR.word(2, epar_column(kHexc, 21 + which)));
    }
    // Value of node j, slot k at step s; parameter c of element e at step s; phase powers.
    static float dof_at(int32_t s, int32_t k, int32_t j) { return float(100 * s + 10 * k + j); }
    static float epar_at(int32_t s, int32_t e, int32_t c) { return float(100 * e + 10 * s + c); }
    static float power_at(int32_t s, int32_t p) { return float(s * 100 + p); }
    static bool integer_column(int32_t e, int32_t c) {
        return e == 2 && (KEPN(kHexc, c) == 22 || KEPN(kHexc, c) == 23);
    }

    static void set_step(int32_t s) {
        TIME = 0.5f * float(s);
        DT = 0.5f;
        for (int32_t k = 1; k <= NJ; ++k)
            for (int32_t j = 1; j <= ND; ++j) V3(kMaxNodes * (k - 1) + j) = dof_at(s, k, j);
        for (int32_t e = 1; e <= NE; ++e)
            for (int32_t c = 1; c <= kEparColumns; ++c)
                if (!integer_column(e, c)) EPAR(e, c) = epar_at(s, e, c);
        for (int32_t p = 1; p <= 7; ++p) executor::POWER(p) = power_at(s, p);
    }

    // The histories as a run of `steps` steps writes them; the model keeps its state after.
    static void write_histories(int32_t steps) {
        set_step(0);
        solver::open_histories(1);
        for (int32_t s = 1; s <= steps; ++s) {
            set_step(s);
            solver::write_step_blocks();
        }
        fio::close_unit(solver::kOutUnit);
        fio::close_unit(solver::kTepUnit);
        for (int32_t i = 1; i <= kMaxNodes * NJ; ++i) V3(i) = -1;
        for (int32_t e = 1; e <= NE; ++e)
            for (int32_t c = 1; c <= kEparColumns; ++c)
                if (!integer_column(e, c)) EPAR(e, c) = -1;
        for (int32_t p = 1; p <= 7; ++p) executor::POWER(p) = 0;
    }

    // V3 of every node and slot against a function of (k, j).
    template <typename F> static void expect_dofs(F expected, const char* what) {
        for (int32_t k = 1; k <= NJ; ++k)
            for (int32_t j = 1; j <= ND; ++j)
                ASSERT_FLOAT_EQ(V3(kMaxNodes * (k - 1) + j), expected(k, j))
                    << what << ": slot " << k << " node " << j;
    }
    template <typename F> static void expect_epars(F expected, const char* what) {
        for (int32_t e = 1; e <= NE; ++e)
            for (int32_t c = 1; c <= kEparColumns; ++c)
                if (!integer_column(e, c)) {
                    ASSERT_FLOAT_EQ(EPAR(e, c), expected(e, c))
                        << what << ": element " << e << " column " << c;
                }
        EXPECT_EQ(pipe_column(1), 1234) << what;
        EXPECT_EQ(pipe_column(2), 39999) << what;
    }
};

TEST_F(ResultLoading, LtnLoadsOrInterpolatesTheStepsOfTime) {
    write_histories(kSteps);
    const struct {
        float time;
        float s; // step position: integral at a step, halfway between two
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {1.0f, 2}, {1.25f, 2.5f}, {2.0f, 4}, {0.5f, 1}};
    for (const auto& c : cases) {
        run("LTN " + std::to_string(c.time));
        EXPECT_EQ(TIME(), c.time);
        expect_dofs([&](int32_t k, int32_t j) { return 100 * c.s + 10.0f * float(k) + float(j); },
                    "LTN");
    }
    EXPECT_EQ(executor::POWER(3), power_at(1, 3)) << "the powers of the step loaded";
    EXPECT_TRUE(console->has(" LOADING DOF TIME="));
    // A time beyond the last step: TIME is set and the steps read stay.
    run("LT 100");
    EXPECT_EQ(TIME(), 100.0f);
}

TEST_F(ResultLoading, LteInterpolatesElementParametersAndKeepsThePipeLinks) {
    write_histories(kSteps);
    const struct { float time, s; } cases[] = {{0.2f, 1}, {0.75f, 1.5f}, {2.0f, 4}};
    for (const auto& c : cases) {
        run("LTE " + std::to_string(c.time));
        EXPECT_EQ(TIME(), c.time);
        expect_epars([&](int32_t e, int32_t col) { return 100.0f * e + 10 * c.s + float(col); },
                     "LTE");
    }
    EXPECT_TRUE(console->has(" LOADING EPAR TIME="));
    // An element whose kind the catalogue does not list ends the reading of the steps, after
    // the elements before it took the first step's record.
    EGTAB(2, kEgEname) = 0;
    run("LOADTE 1.0");
    EXPECT_EQ(EPAR(1, 1), epar_at(1, 1, 1));
    EXPECT_EQ(EPAR(2, 1), epar_at(4, 2, 1));
}

TEST_F(ResultLoading, CtnCopiesNodeHistoriesIntoColumns) {
    write_histories(kSteps);
    NTC = 3;
    QTC(4) = 7;
    // A pair whose column is the times' or none of the matrix is refused with the line.
    for (const char* refused : {"CTN 12,2,3,2,2,1", "CTN 12,2,3,2,2,11"}) {
        const int32_t faults = core::fault_count();
        run(refused);
        EXPECT_EQ(core::fault_count(), faults + 1) << refused;
        EXPECT_EQ(NTC(), 3) << refused;
    }
    // Kind 12 (PRES, slot 2): node 3 to column 2, node 1 to column 4, a repeat of node 3 to
    // column 5 that does nothing.
    run("CTN 12,3,3,2,1,4,3,5");
    EXPECT_EQ(NTC(), kSteps + 1);
    for (int32_t r = 1; r <= kSteps + 1; ++r) {
        EXPECT_EQ(MOP(r, 1), 0.5f * float(r - 1));
        EXPECT_EQ(MOP(r, 2), dof_at(r - 1, 2, 3));
        EXPECT_EQ(MOP(r, 4), dof_at(r - 1, 2, 1));
        EXPECT_EQ(MOP(r, 5), 0.0f);
        EXPECT_EQ(MOP(r, 3), 0.0f);
    }
    EXPECT_EQ((std::vector<int32_t>{QTC(1), QTC(2), QTC(3), QTC(4), QTC(5)}),
              (std::vector<int32_t>{1, 2, 0, 2, 0}));
    // HT is not active: the first active kind's values.
    run("CTN 24,1,2,6");
    EXPECT_EQ(MOP(3, 6), dof_at(2, 1, 2));
}

TEST_F(ResultLoading, CteCopiesElementHistoriesWithoutChangingTheColumnKinds) {
    write_histories(kSteps);
    NTC = 9;
    QTC(3) = 5;
    // Quantity 7 (EREynold) of element 1 into column 3, of element 2 into column 4.
    run("CTE 7,2,1,3,2,4");
    EXPECT_EQ(NTC(), 9);
    const int32_t pipe = epar_column(1, 7), hexc = epar_column(kHexc, 7);
    for (int32_t s = 1; s <= kSteps; ++s) {
        EXPECT_EQ(MOP(s, 1), 0.5f * float(s));
        EXPECT_EQ(MOP(s, 3), epar_at(s, 1, pipe));
        EXPECT_EQ(MOP(s, 4), epar_at(s, 2, hexc));
    }
    EXPECT_EQ((std::vector<int32_t>{QTC(1), QTC(3), QTC(4)}), (std::vector<int32_t>{0, 5, 0}));
    // A quantity the pipe does not hold gives 0; one outside the catalogue does nothing.
    run("CTE 22,1,1,5");
    EXPECT_EQ(MOP(2, 5), 0.0f);
    MOP(1, 6) = 9;
    run("CTE 29,1,1,6");
    EXPECT_EQ(MOP(1, 6), 9.0f);
}

TEST_F(ResultLoading, CtnStopsWhenTheMatrixIsFull) {
    NE = 0;
    write_histories(kMaxObsRows + 1807);
    run("CTN 1,1,1,2");
    EXPECT_EQ(NTC(), kMaxObsRows);
    // Times and values as their fields hold them: 4 and 3 digits.
    EXPECT_NEAR(MOP(kMaxObsRows, 1), 0.5f * float(kMaxObsRows - 1), 0.5f);
    EXPECT_NEAR(MOP(kMaxObsRows, 2), dof_at(kMaxObsRows - 1, 1, 1), 1000.0f);
    EXPECT_NEAR(MOP(kMaxObsRows - 1, 2), dof_at(kMaxObsRows - 2, 1, 1), 1000.0f);
}

TEST_F(ResultLoading, MissingOrShortHistoriesKeepWhatWasLoaded) {
    V3(1) = 5;
    run("LTN 1");
    run("CTN 1,1,1,2");
    EXPECT_EQ(TIME(), 1.0f);
    EXPECT_EQ(V3(1), 5.0f);
    EXPECT_EQ(NTC(), 0);
    EXPECT_FALSE(exists("RT.OUT")) << "reading never creates the history";
    EXPECT_EQ(console->lines, std::vector<std::string>(2, " ERROR: RT.OUT is not read: there is "
                                                          "no such file; nothing is loaded"));
    console->lines.clear();
    // A folder of the history's name is said as a folder.
    std::filesystem::create_directory("RT.OUT");
    run("LTN 1");
    EXPECT_EQ(console->lines, std::vector<std::string>{" ERROR: RT.OUT is not read: it is a "
                                                       "folder, not a file; nothing is loaded"});
    std::filesystem::remove("RT.OUT");
    console->lines.clear();
    // A history cut in the middle of step 2: step 1 stays loaded, step 2 partly.
    write_histories(2);
    const std::string out = slurp("RT.OUT");
    put("RT.OUT", out.substr(0, out.size() - 40));
    run("LTN 5");
    EXPECT_EQ(V3(1), dof_at(0, 1, 1)) << "the skip estimate reads the initial state only";
    run("CTN 1,1,3,2");
    EXPECT_EQ(NTC(), 3);
    EXPECT_EQ(MOP(2, 2), dof_at(1, 1, 3));
}

} // namespace
