// A damaged model file gives an error, never a crash: one bad word in $KALVEN.BIN makes KALVEN
// refuse the file with a message naming the word and leave it as it was; READB in kvd refuses
// it the same way and keeps its model.
#include "kvd_road.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"

#include <climits>
#include <cstdio>

namespace korvid::e2e {
namespace {

class DamagedModelFile : public KvdRoad {
  protected:
    // The plate as kvd writes it, set to solve one step of its thermal phase, read into the
    // area; then one word damaged and the model written as `name`.
    void damaged(const std::string& name, int32_t word, int32_t value) {
        std::FILE* f = std::fopen(path(plate_file_).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int32_t error = 0;
        core::READBIN(f, error);
        std::fclose(f);
        ASSERT_EQ(error, 0);
        core::ItemReal(1) = 0, core::ItemInt(2) = 1, core::ItemReal(3) = 0;
        for (int32_t k = 4; k <= 9; ++k) core::ItemInt(k) = k == 7 ? 1 : 0;
        core::seti(word, value);
        f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        core::WRITEBIN(f, 0);
        std::fclose(f);
    }
    void SetUp() override {
        KvdRoad::SetUp();
        ASSERT_EQ(kvd("PLATE", plate() + "WRITEB PLATE,0\n"), 0) << text("kvd.log");
        plate_file_ = found("PLATE.BIN");
        ASSERT_FALSE(plate_file_.empty());
    }
    std::string plate_file_;
};

const struct {
    const char* what;
    int32_t word, value;
    const char* named;
} kDamage[] = {
    {"element-node count", core::MUE.word(1), 16777220, "element 1: node count"},
    {"DOF offset of TEMP", core::LPU.word(1), INT_MAX, "LPU(1)"},
    {"node number", core::IUE.word(2), 40001, "IUE(2)"},
};

TEST_F(DamagedModelFile, KalvenRefusesItAndLeavesItAsItWas) {
    for (const auto& d : kDamage) {
        damaged("$KALVEN.BIN", d.word, d.value);
        const std::string before = text("$KALVEN.BIN");
        const int rc = std::system(("cd '" + dir_.string() +
                                    "' && '" KALVEN_EXE "' < /dev/null > console.txt 2> errors.txt")
                                       .c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << d.what << ": KALVEN crashed";
        EXPECT_EQ(WEXITSTATUS(rc), 1) << d.what;
        EXPECT_TRUE(contains("errors.txt", d.named)) << d.what << "\n" << text("errors.txt");
        EXPECT_TRUE(contains("console.txt", " ERROR reading $KALVEN.BIN")) << d.what;
        EXPECT_TRUE(text("$KALVEN.BIN") == before) << d.what;
    }
}

TEST_F(DamagedModelFile, ReadbRefusesItAndKeepsTheModel) {
    for (const auto& d : kDamage) {
        damaged("BAD.BIN", d.word, d.value);
        fs::remove_all(path("snap"));
        // The refused file fails the batch, and the listing says why.
        ASSERT_EQ(kvd("OTHER", "ND 5,5\nND 6,6\nREADB BAD\nDISP ND\n"), 1) << d.what;
        EXPECT_EQ(shown("OTHER.DBG", "ND"), 2.0) << d.what << ": the model read in part";
        EXPECT_TRUE(contains("snap/10.txt", d.named)) << d.what << "\n" << text("snap/10.txt");
        EXPECT_TRUE(contains("OTHER.DBG", " ERROR: BAD.BIN is not read: ")) << d.what;
    }
}

} // namespace
} // namespace korvid::e2e
