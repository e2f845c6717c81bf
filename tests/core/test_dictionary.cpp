#include "core/builtin_names.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/model_words_compartment.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace korvid::core;

namespace {

// Type of the words of each region that built-in names point into: R real, I integer, M mixed
// (decided per name below).
const std::map<std::string, char> kRegionType = {
    {"TIME", 'R'},
    {"point and flow values", 'R'},
    {"DOF identification", 'R'},
    {"user scalars A..Z", 'M'},
    {"element-kind identification", 'R'},
    {"EPAR-name identification", 'R'},
    {"solution-method identification", 'R'},
    {"NPART and spare", 'I'},
    {"geometry counts", 'I'},
    {"NE", 'I'},
    {"ND", 'I'},
    {"STEP", 'I'},
    {"DT", 'R'},
    {"IALG", 'I'},
    {"RALG", 'R'},
    {"NEG", 'I'},
    {"NRC", 'I'},
    {"NMP", 'I'},
    {"EGTAB", 'I'},
    {"RCTAB", 'R'},
    {"MPTAB", 'R'},
    {"EPAR", 'R'},
    {"XND", 'R'},
    {"YND", 'R'},
    {"ZND", 'R'},
    {"JPU", 'I'},
    {"LPU", 'I'},
    {"IPU", 'I'},
    {"V1", 'R'},
    {"V2", 'R'},
    {"V3", 'R'},
    {"XPT", 'R'},
    {"YPT", 'R'},
    {"ZPT", 'R'},
    {"RNG", 'R'},
    {"DEV", 'R'},
    {"MEAN", 'R'},
    {"compartment model and parameter table", 'M'},
    {"NTC", 'I'},
    {"observation matrix", 'R'},
    {"ITC", 'I'},
    {"QTC", 'I'},
    {"column comparison", 'M'},
    {"NMOD", 'I'},
    {"ENDC", 'I'},
};

// Integer names inside the mixed regions; the others there are real.
const std::set<std::string> kIntegersInMixed = {"I",    "METH",  "NEQ",   "NINP", "VINP",
                                                "NOUT", "VOUT",  "NP",    "IP",   "PLOC",
                                                "REGR", "KCOMP", "NCOMP", "ICOMP"};

const Region* region_of(int32_t w) {
    for (const Region& r : kRegions)
        if (w >= r.first && w <= r.last) return &r;
    return nullptr;
}

TEST(BuiltinNames, EveryNameResolvesToAWordOfItsType) {
    std::set<std::string> seen;
    std::set<int32_t> functions;
    for (int32_t k = 1; k <= kBuiltinCount; ++k) {
        const BuiltinName& b = kBuiltinNames[k - 1];
        std::string name = b.name;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_LE(name.size(), 8u);
        EXPECT_EQ(NameTable.name(k).substr(0, name.size()), name);
        if (b.kind == kFunction) {
            EXPECT_TRUE(b.value >= 1 && b.value <= 22) << name;
            EXPECT_TRUE(functions.insert(b.value).second) << name;
            EXPECT_STREQ(b.description, "") << name;
            continue;
        }
        ASSERT_TRUE(b.kind >= 1 && b.kind <= 4) << name;
        ASSERT_TRUE(valid_word(b.value)) << name;
        const Region* r = region_of(b.value);
        ASSERT_NE(r, nullptr) << name;
        auto t = kRegionType.find(r->name);
        ASSERT_NE(t, kRegionType.end()) << name << " lies in " << r->name;
        char type = t->second;
        if (type == 'M') type = kIntegersInMixed.count(name) ? 'I' : 'R';
        bool integer = b.kind == kIntScalar || b.kind == kIntArray;
        EXPECT_EQ(integer, type == 'I') << name << " in " << r->name;
    }
    EXPECT_EQ(seen.size(), 291u);
    EXPECT_EQ(functions.size(), 22u);
}

TEST(BuiltinNames, NamesAgreeWithTheModelAreaViews) {
    const struct {
        const char* name;
        int32_t word;
    } cases[] = {
        {"TIME", TIME.word},     {"NE", NE.word},           {"ND", ND.word},
        {"STEP", STEP.word},     {"DT", DT.word},           {"IALG", IALG.first},
        {"RALG", RALG.first},    {"ENAME", EGTAB.first},    {"HH", RCTAB.first},
        {"KX", MPTAB.first},     {"E1", EPAR.first},        {"XND", XND.first},
        {"JPU", JPU.first},      {"LPU", LPU.first},        {"IPU", IPU.first},
        {"V1", V1.first},        {"V2", V2.first},          {"V3", V3.first},
        {"XPT", XPT.first},      {"RNG", RNGMIN.first},     {"DEV", DEV.first},
        {"MEAN", MEAN.first},    {"NTC", NTC.word},         {"NT", NTC.word},
        {"C1", MOP.first},       {"C10", MOP.word(1, 10)},  {"ITC", ITC.first},
        {"QTC", QTC.first},      {"NMOD", NMOD.word},       {"ENDC", ENDC.word},
        {"NPT", NPT.word},       {"NVL", NVL.word},         {"E6", EPAR.word(1, 6)},
        {"FLOW", IALG.word(22)}, {"STATIC", IALG.word(27)}, {"TE", RCTAB.word(1, 5)},
    };
    for (const auto& c : cases) {
        int32_t k = find_name(c.name);
        ASSERT_GT(k, 0) << c.name;
        EXPECT_EQ(NameTable.def_value(k), c.word) << c.name;
    }
    EXPECT_EQ(NameTable.def_value(find_name("CLEN")), 18);
    EXPECT_EQ(NameTable.def_value(find_name("IEP")), 17);
    EXPECT_EQ(NameTable.def_kind(find_name("MAX")), kFunction);
    // Identification names hold their codes as word - 10, - 70, - 90, - 120.
    EXPECT_EQ(NameTable.def_value(find_name("HT")) - 10, 24);
    EXPECT_EQ(NameTable.def_value(find_name("CYLINDER")) - 70, 19);
    EXPECT_EQ(NameTable.def_value(find_name("EALPHA")) - 90, 27);
    EXPECT_EQ(NameTable.def_value(find_name("HAIR")) - 120, 13);
}

TEST(BuiltinNames, DescriptionsBelongToWords) {
    EXPECT_EQ(word_description(156), "number of finite elements (created by MCR,MSF,...)");
    EXPECT_EQ(word_description(157), "number of nodes (created by MCR,MSF,... or by ND)");
    EXPECT_EQ(word_description(155), "");
    EXPECT_EQ(word_description(5), "second invariant of rate od deformation");
    EXPECT_EQ(word_description(3), "");
    EXPECT_NE(word_description(V1.first), "");
    EXPECT_NE(word_description(V2.first), "");
    EXPECT_EQ(word_description(V3.first), "");
    EXPECT_EQ(word_description(EPAR.word(1, 6)), "");
    EXPECT_EQ(word_description(IRCE.first), "RC-GROUP index of an element ");
    EXPECT_EQ(word_description(words::RELAX.first),
              "lumped model parameters relaxation factor WM(1),..");
}

class DictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_dictionary(); }
    void TearDown() override { reset_dictionary(); }
};

TEST_F(DictionaryTest, ResetKeepsTheBuiltinNamesOnly) {
    EXPECT_EQ(NameTable.NBUILT, 291);
    EXPECT_EQ(NameTable.NNAMES, 291);
    EXPECT_EQ(NameTable.NUSED, 0);
    EXPECT_EQ(find_name("TIME"), 1);
    EXPECT_EQ(find_name("ENDC"), 291);
    EXPECT_EQ(find_name("NOSUCH"), 0);
}

TEST_F(DictionaryTest, CommitTakesOverNewNamesAndKeptWords) {
    open_translation(NameTable.NNAMES);
    // A translation that declared one name at the first user word and used one more word.
    std::memcpy(NameTable.VARNAM + 291 * kNameLength, "XNEW    ", kNameLength);
    NameTable.wrk_value(292) = kUserVarFirst + 1;
    NameTable.wrk_kind(292) = kRealScalar;
    EXPECT_TRUE(commit_translation(292, kUserVarFirst + 2, 0));
    EXPECT_EQ(NameTable.NNAMES, 292);
    EXPECT_EQ(NameTable.NUSED, 2);
    EXPECT_EQ(NameTable.def_value(find_name("XNEW")), kUserVarFirst + 1);

    // No new name and flag 0: nothing changes; a positive flag keeps the words.
    EXPECT_FALSE(commit_translation(292, kUserVarFirst + 5, 0));
    EXPECT_EQ(NameTable.NUSED, 2);
    EXPECT_TRUE(commit_translation(292, kUserVarFirst + 5, 3));
    EXPECT_EQ(NameTable.NUSED, 5);

    // An overflowed area commits nothing.
    EXPECT_FALSE(commit_translation(293, kUserVarFirst + 300, 1));
    EXPECT_EQ(NameTable.NNAMES, 292);
}

} // namespace
