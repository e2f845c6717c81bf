// The console program frame (model read, run status word, keys, no write-back on failure),
// BRAXEL's box file and TELVAR's dispatch, run as whole programs.
#include "tool_run.hpp"

#include <array>
#include <cstring>
#include <vector>

namespace korvid::tools::e2e {
namespace {

using Frame = ToolRun;
using Boxing = ToolRun;
using Telvar = ToolRun;

// Exit code 1 means that the model could not be read, as opposed to 2 for a model that was read
// but refused. The run must not leave a new model file behind either.
TEST_F(Frame, MissingModelFileEndsAtOnceWithoutBannerOrFile) {
    EXPECT_EQ(run("BRAXEL"), 1);
    EXPECT_EQ(text("console.txt"), "");
    EXPECT_FALSE(fs::exists(path("$KALVEN.BIN")));
}

TEST_F(Frame, ModelFileOfAnotherLayoutIsNeitherProcessedNorOverwritten) {
    const int32_t header[4] = {0, 1234, 7, 8};
    put("$KALVEN.BIN", std::string(reinterpret_cast<const char*>(header), sizeof header));
    const std::string before = text("$KALVEN.BIN");
    // The loop runs three programs on the same file, since the refusal belongs to the frame they
    // share and not to one program's own work.
    for (const char* program : {"VOSKAM", "TELVAR", "DORVEX"}) {
        EXPECT_EQ(run(program), 1) << program;
        EXPECT_TRUE(text("$KALVEN.BIN") == before) << program;
    }
}

// One record per box: the element number in the first of its four words, zeros after it.
std::vector<int32_t> records(const std::string& bytes) {
    // The division rounds down to whole words, so the copy below stays inside the string whatever
    // its length.
    std::vector<int32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    std::vector<int32_t> r;
    for (size_t i = 0; i + 3 < words.size(); i += 4) {
        EXPECT_EQ(words[i + 1] | words[i + 2] | words[i + 3], 0) << "record " << i / 4 + 1;
        r.push_back(words[i]);
    }
    // An incomplete last record is skipped by the loop and reported here. It is an EXPECT because
    // ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(words.size() % 4, 0u);
    return r;
}

// BOXGRID mixes types: the box counts in words 4, 8 and 12 are read as integers, while origins and
// box sizes are reals and have to go through getr().
float grid(int32_t k) { return core::getr(core::BOXGRID.word(k)); }

TEST_F(Boxing, EveryBoxHoldsTheElementAroundItsCentre) {
    two_by_two();
    write_model();
    ASSERT_EQ(run("BRAXEL"), 0);
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::ENDC, 0);
    EXPECT_FLOAT_EQ(core::getr(273), 0.3f); // BOXRATIO 0 replaced
    const int32_t nx = core::BOXGRID(4), ny = core::BOXGRID(8), nz = core::BOXGRID(12);
    EXPECT_EQ(nx, 6); // (2.004 / 0.3) boxes across
    EXPECT_EQ(ny, 6);
    EXPECT_EQ(nz, 3);
    const std::vector<int32_t> r = records(text("$BRAXEL.BIN"));
    // This must be an ASSERT, as the loops below index r by the grid's counts and would run past
    // its end if records were missing.
    ASSERT_EQ(int32_t(r.size()), nx * ny * nz);
    for (int32_t k = 1; k <= nz; ++k)
        for (int32_t j = 1; j <= ny; ++j)
            for (int32_t i = 1; i <= nx; ++i) {
                const float x = grid(1) + (float(i) - 0.5f) * grid(3);
                const float y = grid(5) + (float(j) - 0.5f) * grid(7);
                // The four elements meet at (1, 1), numbered along x first: a centre at (0.5, 1.5)
                // gives 1 + 2 = 3. The layer k does not matter.
                const int32_t expected = (x < 1 ? 1 : 2) + (y < 1 ? 0 : 2);
                // Records run fastest along x, then y, then z: with 6 x 6 boxes per layer, i = 2,
                // j = 3, k = 1 is index (0 * 6 + 2) * 6 + 1 = 13.
                EXPECT_EQ(r[size_t(((k - 1) * ny + (j - 1)) * nx + i - 1)], expected)
                    << i << "," << j << "," << k;
            }
    EXPECT_TRUE(has("console.txt", " Exit from BRAXEL"));
    EXPECT_TRUE(has("console.txt", " Size of voxels dx,dy,dz:"));
}

TEST_F(Boxing, KeyStopsTheEntryPassAfterTheFirstElementAndIsReported) {
    struct Case {
        const char* keys;
        int32_t code;
    };
    for (Case c : {Case{"\x1b", 27}, Case{"q", 'q'}}) {
        core::clear_area();
        two_by_two();
        write_model();
        // A stop by key is a regular end: the exit code is 0 and the model is written back with
        // the key's code in ENDC.
        ASSERT_EQ(run("BRAXEL", c.keys), 0);
        ASSERT_TRUE(read_model());
        EXPECT_EQ(core::ENDC, c.code);
        EXPECT_EQ(core::BOXGRID(4), 6); // the grid stands
        const std::vector<int32_t> r = records(text("$BRAXEL.BIN"));
        // Just element 1 was entered before the stop, so a box holds either 1 or the 0 of an empty
        // box.
        for (int32_t v : r) EXPECT_TRUE(v == 0 || v == 1);
        EXPECT_TRUE(has("console.txt", " Exit from BRAXEL"));
        EXPECT_FALSE(has("console.txt", " Processed element:"));
    }
}

TEST_F(Boxing, GridBeyondThirtyTwoBitRecordNumbersIsRefused) {
    two_by_two();
    // A tiny element far from the others: boxes of 3e-5 over 1000 units on x and y.
    const int32_t a = add_node(1000, 1000), b = add_node(1000.0001f, 1000),
                  c = add_node(1000.0001f, 1000.0001f), d = add_node(1000, 1000.0001f);
    // This gives some 3e7 boxes along x and as many along y, about 1e15 in one layer, against the
    // 2.1e9 a signed 32-bit number can hold.
    add_element({a, b, c, d});
    command("BOX", {0.3f});
    write_model();
    const std::string before = text("$KALVEN.BIN");
    EXPECT_EQ(run("BRAXEL"), 2);
    EXPECT_TRUE(text("$KALVEN.BIN") == before);
    EXPECT_TRUE(has("console.txt", " ERROR: too many boxes"));
    EXPECT_TRUE(has("errors.txt", " ERROR: too many boxes"));
}

TEST_F(Telvar, UnknownKeywordRunsNothingAndKeepsTheOldLog) {
    command("XXXXXX", {});
    core::MOP(1, 2) = 5.0f;
    write_model();
    // The old log must survive because an unknown keyword ends the run before the log is opened,
    // still with exit code 0.
    put("$TELVAR.OUT", " earlier run\n");
    ASSERT_EQ(run("TELVAR"), 0);
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::ENDC, 0);
    EXPECT_EQ(text("$TELVAR.OUT"), " earlier run\n");
    EXPECT_EQ(text("console.txt"), "");
}

TEST_F(Telvar, FailedWritesKeepTheModelAndTheLog) {
    command("INTEGR", {});
    expect_failed_writes_keep_files("TELVAR", "$TELVAR.OUT");
}

TEST_F(Telvar, KeywordLineOpensANewLog) {
    command("INTEGR", {});
    write_model();
    put("$TELVAR.OUT", " earlier run\n more of it\n");
    const std::string before = text("$KALVEN.BIN");
    // The code is kept for later because its expected value depends on the headers found when this
    // test is compiled; the log checks hold in both cases.
    const int code = run("TELVAR");
    // With start position 0, rfind can match only at the beginning, so this tests that the new log
    // starts with the title.
    EXPECT_EQ(text("$TELVAR.OUT").rfind(" Response to stimulus functions (I.C.respected\n", 0), 0u);
    EXPECT_FALSE(has("$TELVAR.OUT", "earlier"));
#if __has_include("rtd/model_runner.hpp") || __has_include("rtd/compartment_model.hpp")
    EXPECT_EQ(code, 0);
#else
    // Without the compartment-model routines nothing ran: the model is not written back.
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(text("$KALVEN.BIN") == before);
#endif
}

} // namespace
} // namespace korvid::tools::e2e
