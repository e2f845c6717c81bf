// The named model words of the region headers: each name is declared once, with one word range
// and one type, inside the region its header is for, and as the dictionary has it; and no word
// gets a second name that the dictionary does not give it.
#include "core/builtin_names.hpp"
#include "core/model_area.hpp"
#include "core/model_words_column_comparison.hpp"
#include "core/model_words_comparison_rows.hpp"
#include "core/model_words_compartment.hpp"
#include "core/model_words_curgrp.hpp"
#include "core/model_words_dof_identification.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_mptab.hpp"
#include "core/model_words_point_values.hpp"
#include "core/model_words_ralg.hpp"
#include "core/model_words_rctab.hpp"
#include "core/model_words_step_counts.hpp"
#include "core/model_words_user_scalars.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace korvid::core;

namespace {

const WordTable kTables[] = {
    words::kPointValueWords,
    words::kDofIdentificationWords,
    words::kUserScalarWords,
    words::kStepCountWords,
    words::kIalgWords,
    words::kRalgWords,
    words::kRcTabWords,
    words::kMpTabWords,
    words::kCurgrpWords,
    words::kCompartmentWords,
    words::kColumnComparisonWords,
    words::kComparisonRowWords,
};

struct Located {
    WordEntry entry;
    std::string_view region;
};

std::vector<Located> all_entries() {
    std::vector<Located> all;
    for (const WordTable& t : kTables)
        for (size_t k = 0; k < t.count; ++k) all.push_back({t.entries[k], t.region});
    return all;
}

const Region* region_named(std::string_view name) {
    for (const Region& r : kRegions)
        if (name == r.name) return &r;
    return nullptr;
}

const BuiltinName* dictionary_entry(std::string_view name) {
    for (const BuiltinName& b : kBuiltinNames)
        if (b.kind >= kRealScalar && b.kind <= kIntArray && name == b.name) return &b;
    return nullptr;
}

std::string described(const WordEntry& e) {
    return std::string(e.name) + " (" + std::to_string(e.first) + ".." + std::to_string(e.last) +
           (e.real ? ", real)" : ", integer)");
}

// Two names for the same words are the dictionary's own second names (TAU and DE beside II,
// IP beside RP) or none at all.
bool dictionary_pair(const WordEntry& a, const WordEntry& b) {
    const BuiltinName* da = dictionary_entry(a.name);
    const BuiltinName* db = dictionary_entry(b.name);
    return da && db && da->value == db->value;
}

} // namespace

TEST(ModelWords, EveryTableBelongsToOneRegionOfTheMapAndHoldsOnlyItsWords) {
    for (const WordTable& t : kTables) {
        const Region* r = region_named(t.region);
        ASSERT_NE(r, nullptr) << "no region named " << t.region;
        EXPECT_GT(t.count, 0u) << t.region;
        for (size_t k = 0; k < t.count; ++k) {
            const WordEntry& e = t.entries[k];
            EXPECT_LE(e.first, e.last) << described(e);
            EXPECT_TRUE(e.first >= r->first && e.last <= r->last)
                << described(e) << " lies outside region " << t.region;
        }
    }
}

TEST(ModelWords, EveryNameIsDeclaredOnceWithOneWordRangeAndType) {
    std::map<std::string_view, int> seen;
    for (const Located& l : all_entries()) ++seen[l.entry.name];
    for (const auto& [name, count] : seen)
        EXPECT_EQ(count, 1) << name << " declared " << count << " times";
}

TEST(ModelWords, NoWordHasASecondNameOrTypeThatTheDictionaryDoesNotGive) {
    const std::vector<Located> all = all_entries();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const WordEntry &a = all[i].entry, &b = all[j].entry;
            const bool overlap = a.first <= b.last && b.first <= a.last;
            if (!overlap || dictionary_pair(a, b)) continue;
            // An array may hold words that also have names of their own (POWER and POWERE),
            // read the same way; two scalars or two equal arrays are two names for one thing.
            const bool same_shape = a.array == b.array && a.first == b.first && a.last == b.last;
            EXPECT_FALSE(same_shape)
                << described(a) << " and " << described(b) << " name the same words";
            EXPECT_EQ(a.real, b.real)
                << described(a) << " and " << described(b) << " read a word differently";
        }
}

TEST(ModelWords, NamesTheDictionaryHasAgreeWithItsWordAndKind) {
    int in_dictionary = 0;
    for (const Located& l : all_entries()) {
        const BuiltinName* d = dictionary_entry(l.entry.name);
        if (!d) continue;
        ++in_dictionary;
        const Region* r = region_named(l.region);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(d->value - r->first, l.entry.first - r->first)
            << described(l.entry) << ": the dictionary has word " << d->value << " of " << l.region;
        const bool real = d->kind == kRealScalar || d->kind == kRealArray;
        const bool array = d->kind == kRealArray || d->kind == kIntArray;
        EXPECT_EQ(real, l.entry.real)
            << described(l.entry) << ": the dictionary's kind is " << d->kind;
        EXPECT_EQ(array, l.entry.array)
            << described(l.entry) << ": the dictionary's kind is " << d->kind;
    }
    EXPECT_GT(in_dictionary, 0);
}

// The views the tables make are the words the tables list.
TEST(ModelWords, ViewsAreTheWordsTheirRowsList) {
    EXPECT_EQ(&words::POWERE(), &word_ref<float>(290)); // RALG(39)
    EXPECT_EQ(&words::POWER(1), &words::POWERE());
    EXPECT_EQ(&words::POWER(3), &words::POWERT());
    EXPECT_EQ(&words::IP(1), &word_ref<int32_t>(words::RP.word(1)));
    EXPECT_EQ(words::LineTable.size, 200);
    EXPECT_EQ(&words::IEGACT(), &CURGRP(1));
    EXPECT_EQ(&words::PHASEIT(1), &IALG(21)); // IALG(20 + k) of phase k
}
