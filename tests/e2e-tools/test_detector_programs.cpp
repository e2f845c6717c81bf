// DORVEX and DORVEX1 on a small source near a detector's axis, against the single-ray kernel.
#include "tool_run.hpp"

#include <cmath>
#include <string>

namespace korvid::tools::e2e {
namespace {

using DetectorPrograms = ToolRun;

constexpr float kH = 0.01f; // half size of the source tetrahedron around the origin
// The value goes into item 2 of the DETDOF commands and into the exponent of unit_response(), so
// the program's result and the reference stay comparable when it changes.
constexpr float kMu = 0.8f;

// A small SOLID tetrahedron whose TEMP is the source, and detector 1 on the x axis looking
// back at it from x = 1.2 (back point 0.2 further).
void source_and_detector() {
    core::ProblemName.set("JOB");
    core::EGTAB(1, 1) = 17;
    core::NEG = 1;
    add_node(-kH, -kH, -kH), add_node(kH, -kH, -kH), add_node(-kH, kH, -kH), add_node(-kH, -kH, kH);
    add_element({1, 2, 3, 4});
    core::NJ = 1;
    core::JPU(1) = 1;
    // The loop must come before the next line, which gives slot 1 its offset 0; in the other order
    // slot 1 would end at -1 as well.
    for (int32_t k = 1; k <= core::kDofSlots; ++k) core::LPU(k) = -1;
    core::LPU(1) = 0;
    // Columns 1 and 4 are the x of the front point and of the back point. The y and z columns are
    // not set here, so the detector lies on the axis only if the area was clear beforehand.
    core::DETTAB(1, 1) = 1.2f, core::DETTAB(1, 4) = 1.4f;
    core::DETTAB(1, 7) = 0.1f, core::DETTAB(1, 10) = 50.0f;
}

// Response of a unit source density over the tetrahedron by method 3.
double unit_response() {
    // The legs are 2 * kH long, so the volume is (2 * kH)^3 / 6 = 1.33e-6. The centroid lies at x
    // = -kH / 2, which puts it 1.205 from the detector's front point and 1.405 from its back
    // point. The whole source is treated as sitting there, and the result is about 2.05e-8.
    const double volume = 8.0 * kH * kH * kH / 6, Z = 1.2 + kH / 2, Zb = Z + 0.2;
    return volume * std::exp(-kMu * Z) / (12.564 * Zb * Zb);
}

// A result history of the four nodes: the initial block and one step per value.
std::string history(std::initializer_list<std::pair<float, float>> steps) {
    std::string s = " SOLVE JOB      ND=     4\n";
    bool first = true;
    for (auto [t, v] : steps) {
        char line[160];
        // The first block has its own line form, marked INITIAL; later steps use the longer form
        // with the time in a 12-character field.
        if (first)
            std::snprintf(line, sizeof line, "%10.3E%15.3f (time, dtime) INITIAL\n", t, 1.0);
        else
            std::snprintf(line, sizeof line,
                          "%12.4E%15.2E 0.0 0.0 0.0 0.0 0.0 0.0 0.0 (time,...)\n", t, 1.0);
        s += line;
        s += "          TEMP\n";
        for (int32_t n = 1; n <= 4; ++n) {
            // All four nodes get the same value, so the source is uniform and the expected
            // response is simply that value times unit_response().
            std::snprintf(line, sizeof line, "%6d%11.3E\n", n, v);
            s += line;
        }
        first = false;
    }
    return s;
}

TEST_F(DetectorPrograms, DorvexInterpolatesTheHistoryBetweenItsSteps) {
    source_and_detector();
    // Row k stands for t = (k - 1) * 0.5, so row 6 would be t = 2.5, past the last step of the
    // history at t = 2.
    core::STEP = 6, core::DT = 0.5f;
    core::NTC = 6;
    core::MOP(6, 2) = -7.0f; // beyond the history's last step: kept
    // DETDOF: TEMP, attenuation, its function, method, 1 detector (1 into column 2), row 0.
    command("DETDOF", {1, kMu, 0, 3, 1, 1, 2, 0});
    write_model();
    put("JOB.OUT", history({{0, 1}, {1, 2}, {2, 4}}));
    ASSERT_EQ(run("DORVEX"), 0) << text("console.txt");
    // The checks on core below have to follow this call; before it the area still holds what the
    // test itself set up.
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::ENDC, 0);
    EXPECT_EQ(core::NTC, 6);
    // At t = 0.5 the value is halfway between 1 and 2, and at t = 1.5 halfway between 2 and 4; the
    // other rows fall on steps of the history.
    const float expected[5] = {1, 1.5f, 2, 3, 4}; // rows at t = 0, 0.5, 1, 1.5, 2
    for (int32_t k = 1; k <= 5; ++k) {
        EXPECT_FLOAT_EQ(core::MOP(k, 1), 0.5f * float(k - 1));
        // The tolerance is scaled by the unit response because the values are near 2e-8, where a
        // fixed tolerance of ordinary size would accept anything.
        EXPECT_NEAR(core::MOP(k, 2), expected[k - 1] * unit_response(), 2e-3 * unit_response())
            << "row " << k;
    }
    EXPECT_FLOAT_EQ(core::MOP(6, 2), -7.0f);
    EXPECT_TRUE(has("$DORVEX.OUT", " Responses from results [JOB] calculated for 1-detectors."));
    EXPECT_TRUE(has("$DORVEX.OUT", " LOADED DOF TIME="));
    EXPECT_TRUE(has("$DORVEX.OUT", " MOP(  3, 2)="));
    EXPECT_TRUE(has("console.txt", " Exit from DORVEX"));
}

// A missing history is not a failure: the exit code is 0 and NTC keeps its 2. The last check makes
// sure that looking for JOB.OUT does not create it.
TEST_F(DetectorPrograms, DorvexWithoutHistoryLeavesTheMatrixAndCreatesNoFile) {
    source_and_detector();
    core::STEP = 3, core::DT = 1.0f;
    core::NTC = 2;
    command("DETDOF", {1, kMu, 0, 3, 1, 1, 2, 0});
    write_model();
    ASSERT_EQ(run("DORVEX"), 0);
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::NTC, 2);
    EXPECT_TRUE(has("console.txt", " Not enough data points-processing terminated"));
    EXPECT_FALSE(fs::exists(path("JOB.OUT")));
}

TEST_F(DetectorPrograms, DorvexNegativeStepCountLeavesAnEmptyMatrix) {
    source_and_detector();
    core::STEP = -3, core::DT = 1.0f;
    command("DETDOF", {1, kMu, 0, 3, 1, 1, 2, 0});
    write_model();
    // The history is valid, so the result comes from the negative STEP and not from a lack of
    // data.
    put("JOB.OUT", history({{0, 1}, {1, 2}}));
    ASSERT_EQ(run("DORVEX"), 0);
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::NTC, 0);
}

TEST_F(DetectorPrograms, DorvexBadParametersStopWithoutWriteBack) {
    struct Case {
        float method, count;
        const char* message;
    };
    for (Case c : {Case{9, 1, " Incorrect method selected (1-6)"},
                   Case{3, 0, " Incorrect number of detectors"},
                   Case{3, 11, " Incorrect number of detectors"}}) {
        // source_and_detector() connects nodes 1 to 4, so its nodes must be the first in the area;
        // without the clearing, the previous case's nodes would still be there.
        core::clear_area();
        source_and_detector();
        command("DETDOF", {1, kMu, 0, c.method, c.count, 1, 2, 0});
        write_model();
        const std::string before = text("$KALVEN.BIN");
        EXPECT_EQ(run("DORVEX"), 2);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(text("$KALVEN.BIN") == before);
        EXPECT_TRUE(has("$DORVEX.OUT", c.message)) << c.message;
    }
}

TEST_F(DetectorPrograms, Dorvex1FillsOnlyItsRowCells) {
    source_and_detector();
    // DORVEX1 gets no history file here: its source is the current solution in V3, so the value 2
    // at all nodes must give twice the unit response.
    for (int32_t n = 1; n <= 4; ++n) core::V3(n) = 2.0f;
    core::NTC = 6;
    // These two cells share a row or a column with the results and must come back unchanged.
    core::MOP(5, 1) = 9.0f;
    core::MOP(4, 3) = -1.0f;
    // Two detectors (both number 1) into columns 3 and 4 of row 5.
    command("DETDOF", {1, kMu, 0, 3, 2, 1, 3, 1, 4, 5});
    write_model();
    ASSERT_EQ(run("DORVEX1"), 0) << text("console.txt");
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::ENDC, 0);
    EXPECT_NEAR(core::MOP(5, 3), 2.0 * unit_response(), 2e-3 * unit_response());
    // Exact equality is right here, since both columns come from the same detector and the same
    // source.
    EXPECT_EQ(core::MOP(5, 3), core::MOP(5, 4));
    EXPECT_FLOAT_EQ(core::MOP(5, 1), 9.0f);
    EXPECT_FLOAT_EQ(core::MOP(4, 3), -1.0f);
    EXPECT_TRUE(has("$DORVEX1.OUT", " Results in the row of MOP=   5"));
    EXPECT_TRUE(has("console.txt", " Exit from DORVEX1"));
}

TEST_F(DetectorPrograms, FailedWritesKeepTheModelAndTheLog) {
    source_and_detector();
    core::STEP = 4, core::DT = 0.5f;
    command("DETDOF", {1, kMu, 0, 3, 1, 1, 2, 0});
    // The history is needed for DORVEX to get past its check for data points and have results to
    // write.
    put("JOB.OUT", history({{0, 1}, {1, 2}, {2, 4}}));
    expect_failed_writes_keep_files("DORVEX", "$DORVEX.OUT");
    core::clear_area();
    source_and_detector();
    // For DORVEX1 the last item is the row of MOP, so it is 5 here instead of the 0 given to
    // DORVEX.
    command("DETDOF", {1, kMu, 0, 3, 1, 1, 3, 5});
    expect_failed_writes_keep_files("DORVEX1", "$DORVEX1.OUT");
}

// An INTEGER item word beyond what a command makes is refused before anything uses it.
TEST_F(DetectorPrograms, IntegerItemsBeyondTheirRangeAreRefused) {
    // Item 2 is left out because it is the attenuation, a real number and not an INTEGER word.
    for (const char* program : {"DORVEX", "DORVEX1"})
        for (int32_t k : {1, 3, 4, 5, 6, 7, 8})
            for (int32_t v : {INT32_MAX, INT32_MIN}) {
                core::clear_area();
                source_and_detector();
                command("DETDOF", {1, kMu, 0, 3, 1, 1, 2, 5});
                // The word is overwritten after command() has stored the regular items; set
                // earlier, it would be replaced by them.
                core::ItemInt(k) = v;
                write_model();
                const std::string before = text("$KALVEN.BIN");
                EXPECT_EQ(run(program), 2) << program << " item " << k << " = " << v;
                EXPECT_TRUE(text("$KALVEN.BIN") == before) << program << " item " << k;
                EXPECT_TRUE(has("errors.txt", " ERROR: item")) << program << " item " << k;
            }
}

} // namespace
} // namespace korvid::tools::e2e
