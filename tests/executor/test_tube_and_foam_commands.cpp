// EPIPE, EPIPER and ELONEX against the structural routines they call, with their printed lines;
// FOAM, FOAMS, FOAMV and FOAMSE: the items reach the foam models and the estimate is printed.
#include "runs_fixture.hpp"

#include "core/command_faults.hpp"
#include "executor/command_records.hpp"
#include "structural/shown_results.hpp"
#include "executor/keyword_table.hpp"
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#include "structural/tension_test.hpp"
#include "structural/tube_inflation.hpp"
#include "structural/twisted_tube.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::structural;
using Lines = std::vector<std::string>;

namespace {

class Tubes : public korvid::test::RunsTest {
  protected:
    static float& integral() { return word_ref<float>(274); }
    static float& powerf() { return word_ref<float>(291); }
    static float& moment() { return word_ref<float>(292); }
};

TEST_F(Tubes, InflationModels) {
    integral() = 1.5f;
    powerf() = 2.0f;
    // A model without a routine is refused, with the model's message: nothing is printed as
    // if it had computed.
    exec("EPIPE 0.01,0.0079877,0.009837,1.315,75,4");
    EXPECT_EQ(console->lines,
              (Lines{" EPIPE: item 6 (4) is out of range: inflation model 1 to 3; NOT DEFINED "
                     "MODEL for inflation EPIPE"}));
    EXPECT_EQ(listing->lines, console->lines);
    EXPECT_EQ(integral(), 1.5f);
    EXPECT_EQ(powerf(), 2.0f);
    console->lines.clear();
    exec("EPIPE 0.01,0.0079877,0.009837,1.315,75,2,30523,431,5.366,0.9,100");
    // The routine on the values the line's items hold.
    const auto R = [](int32_t k) { return ItemReal(k); };
    float p = 0, f = 0;
    AORTAH(R(1), R(2), R(3), R(4), R(5), R(7), R(8), R(9), R(10), 100, p, f);
    EXPECT_EQ(integral(), p);
    EXPECT_EQ(powerf(), f);
    EXPECT_EQ(console->lines.at(0),
              " Holzapfel: C1= 0.305E+05 k1=  431.000 k2=    5.366 sin2=0.900");
    EXPECT_EQ(console->lines.size(), 3u);
    console->lines.clear();
    exec("EPIPE 0.01,0.0143537,0.016203,1.315,75,3,1000,431,5.366,0.9");
    EXPECT_EQ(console->lines.at(1), " Ri= 0.01435 Ro= 0.01620 Lamz= 1.315 Theta= 75.00");
}

TEST_F(Tubes, TorsionModels) {
    exec("EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,4,1000,431,5,10,0.5,50");
    const auto R = [](int32_t k) { return ItemReal(k); };
    float p = 0, f = 0, m = 0;
    AORTAGT(R(1), R(3), R(4), R(2), R(5), R(6), R(7), R(9), R(10), R(11), R(12), R(13), p, f, m,
            50);
    EXPECT_EQ(integral(), p);
    EXPECT_EQ(powerf(), f);
    EXPECT_EQ(moment(), m);
    ASSERT_EQ(listing->lines.size(), 5u);
    EXPECT_EQ(listing->lines[0],
              " Gent2: c= 0.100E+04 mju= 0.431E+03 Jm=   5.000 Jf=  10.000 sin2=0.500");
    EXPECT_EQ(listing->lines[1], "") << "the Gent forms end their line with an empty one";
    EXPECT_EQ(listing->lines[4].substr(0, 24), " TORSIONAL MOMENT [N.m]=");
    // No Fung form: nothing is computed, and the results of the last model are printed again
    // and stored, as for a model number without a routine (which also says so).
    integral() = 0.0f;
    console->lines.clear();
    exec("EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,1");
    EXPECT_EQ(integral(), p);
    EXPECT_EQ(console->lines.size(), 3u);
    exec("EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,7");
    EXPECT_TRUE(console->has(" NOT DEFINED MODEL for torsion EPIPER"));
    EXPECT_EQ(moment(), m);
}

// Types as the prompt numbers them: 1-3 Fung, 4-5 Holzapfel, 7-8 Gent.
TEST_F(Tubes, TensionTestTypes) {
    exec("ELONEX 1.2,1,0.002,0.05,0.01,1,30523,431,5.366,3.559,-0.3172");
    const auto R = [](int32_t k) { return ItemReal(k); };
    float f1 = 0, f2 = 0, s[6];
    ELONEXF(R(1), R(2), R(3), R(4), R(5), R(7), R(8), R(9), R(10), R(11), f1, f2, s[0], s[1], s[2],
            s[3], s[4], s[5]);
    EXPECT_EQ(integral(), f1);
    EXPECT_EQ(powerf(), f2);
    EXPECT_EQ(listing->lines.at(0).substr(0, 36), " Faxial(Laxial 1.2000,Ltran 1.0000)=");
    EXPECT_EQ(listing->lines.at(1).substr(0, 36), " Ftrans(Laxial 1.2000,Ltran 1.0000)=");
    EXPECT_EQ(console->lines.at(0).substr(0, 34), " Faxial(Laxial 1.200,Ltran 1.000)=");
    // A uniaxial form solves the transversal stretch into the printed copy of item 2.
    listing->lines.clear();
    exec("ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,0.9,100");
    float lam2 = R(2);
    ELONEXH1(R(1), lam2, R(3), R(4), R(5), R(7), R(8), R(9), R(10), 100, f1, f2);
    EXPECT_EQ(integral(), f1);
    EXPECT_NE(lam2, 1.0f);
    EXPECT_EQ(listing->lines.at(0).substr(0, 36),
              fio::fmt("(' Faxial(Laxial',F7.4,',Ltran',F7.4,')=')", R(1), lam2));
    EXPECT_EQ(ItemReal(2), 1.0f);
    // A fibre weight above 1 is outside the model: refused by the item, nothing printed as if
    // it had computed, INTEGRAL and POWERF as they were.
    console->lines.clear();
    listing->lines.clear();
    exec("ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,3.559,100");
    EXPECT_EQ(integral(), f1);
    EXPECT_EQ(console->lines, (Lines{" ELONEX: item 10 (3.559) is out of range: (SIN beta)**2 0 "
                                     "to 1; nothing is done"}));
}

// The type number chooses the routine as the prompt numbers the types; every other number is
// refused. Each routine is called apart on the same items: the stored forces are its.
TEST_F(Tubes, TensionTypeNumbersChooseTheirRoutines) {
    const std::string geometry = "ELONEX 1.2,1,0.002,0.05,0.01,";
    const std::string fung = ",30523,431,5.366,3.559,-0.3172,100",
                      other = ",30523,431,5.366,0.9,100";
    using Forces = std::pair<float, float>;
    const auto fung_routine = [](auto routine) {
        return [routine] {
            float l2 = 1, f1 = 0, f2 = 0, s[6];
            routine(1.2f, l2, 0.002f, 0.05f, 0.01f, 30523, 431, 5.366f, 3.559f, -0.3172f, 100, f1,
                    f2, s[0], s[1], s[2], s[3], s[4], s[5]);
            return Forces{f1, f2};
        };
    };
    const auto plate_routine = [](auto routine) {
        return [routine] {
            float f1 = 0, f2 = 0;
            routine(1.2f, 1.0f, 0.002f, 0.05f, 0.01f, 30523, 431, 5.366f, 0.9f, f1, f2);
            return Forces{f1, f2};
        };
    };
    const auto halving_routine = [](auto routine) {
        return [routine] {
            float l2 = 1, f1 = 0, f2 = 0;
            routine(1.2f, l2, 0.002f, 0.05f, 0.01f, 30523, 431, 5.366f, 0.9f, 100, f1, f2);
            return Forces{f1, f2};
        };
    };
    const std::function<Forces()> none;
    const struct {
        int type;
        std::function<Forces()> routine; // empty: refused
    } table[] = {
        {0, none},
        {1,
         [] {
             float f1 = 0, f2 = 0, s[6];
             ELONEXF(1.2f, 1.0f, 0.002f, 0.05f, 0.01f, 30523, 431, 5.366f, 3.559f, -0.3172f, f1, f2,
                     s[0], s[1], s[2], s[3], s[4], s[5]);
             return Forces{f1, f2};
         }},
        {2, fung_routine(ELONEXF1)},
        {3, fung_routine(ELONEXFT1)},
        {4, plate_routine(ELONEXH)},
        {5, halving_routine(ELONEXH1)},
        {6, none},
        {7, plate_routine(ELONEXG)},
        {8, halving_routine(ELONEXG1)},
        {9, none},
        {10, none},
        {-1, none},
    };
    for (const auto& row : table) {
        integral() = 7.0f;
        powerf() = 8.0f;
        const int32_t refusals = refusals_said();
        console->lines.clear();
        exec(geometry + std::to_string(row.type) + (row.type <= 3 ? fung : other));
        if (!row.routine) {
            EXPECT_EQ(refusals_said(), refusals + 1) << row.type;
            EXPECT_TRUE(console->has(" ELONEX: item 6 (" + std::to_string(row.type) +
                                     ") is out of range: tension model 1 to 5 or 7 to 8; NOT "
                                     "DEFINED MODEL for ELONEX"))
                << row.type;
            EXPECT_EQ(integral(), 7.0f) << row.type;
            EXPECT_EQ(powerf(), 8.0f) << row.type;
            continue;
        }
        EXPECT_EQ(refusals_said(), refusals) << row.type;
        const Forces f = row.routine();
        EXPECT_EQ(integral(), f.first) << row.type;
        EXPECT_EQ(powerf(), f.second) << row.type;
    }
}

// The uniaxial Holzapfel plate without fibres is neo-Hookean: S2 = 2C(1 - 1/(X1 X2^2)) vanishes
// at Ltran = 1/sqrt(Laxial). A halving that ends far from a root is no root: refused, and the
// Ftrans of the line before is not printed again.
TEST_F(Tubes, UniaxialFormsPrintOnlyARoot) {
    exec("ELONEX 1.2,1,0.002,0.05,0.01,5,30523,0,0,0.9,100");
    ASSERT_EQ(console->lines.size(), 2u);
    EXPECT_EQ(console->lines[1].substr(0, 34),
              fio::fmt("(' Ftrans(Laxial',F6.3,',Ltran',F6.3,')=')", 1.2f, 1.0f / std::sqrt(1.2f)));
    EXPECT_LT(std::fabs(powerf()), 1e-3f);
    const float f1 = integral(), f2 = powerf();
    for (const char* line : {"ELONEX 1.2,0.9,0.001,0.01,0.01,5,1,1,1,1,1",
                             "ELONEX 1.2,0.9,0.001,0.01,0.01,8,1,1,1,1,1",
                             "ELONEX 1.2,0.9,0.001,0.01,0.01,5,30523,0,0,0.9,0",
                             "ELONEX 1.2,0.9,0.001,0.01,0.01,2,30523,431,5.366,3.559,-0.3172,-1"}) {
        console->lines.clear();
        const int32_t refusals = refusals_said();
        exec(line);
        EXPECT_EQ(refusals_said(), refusals + 1) << line;
        bool said = false;
        for (const std::string& l : console->lines) {
            EXPECT_EQ(l.find("Ftrans"), std::string::npos) << line << ": " << l;
            said = said || l.find(" ELONEX: No root for transversal stretch") == 0;
        }
        EXPECT_TRUE(said) << line;
        EXPECT_EQ(integral(), f1) << line;
        EXPECT_EQ(powerf(), f2) << line;
    }
}

// Every declared domain of the tube and foam models, at its bounds and just beyond, and every
// real item of each model's sample line over values far outside anything sensible: the line
// either prints and stores finite numbers or is refused, and nothing that is not a number is
// ever printed.
TEST_F(Tubes, EveryModelAnswersANumberOrRefuses) {
    const auto items_of = [](const std::string& line) {
        std::vector<std::string> items;
        std::string rest = line.substr(line.find(' ') + 1);
        for (size_t at = 0;;) {
            const size_t comma = rest.find(',', at);
            items.push_back(rest.substr(at, comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        return items;
    };
    const auto with = [](const std::string& keyword, std::vector<std::string> items, size_t k,
                         float v) {
        items[k - 1] = fio::fmt("(ES14.6)", v);
        std::string line = keyword + " ";
        for (size_t i = 0; i < items.size(); ++i) line += (i ? "," : "") + items[i];
        return line;
    };
    const auto check = [&](const std::string& line, std::optional<bool> refused) {
        console->lines.clear();
        listing->lines.clear();
        integral() = 3.0f;
        const int32_t before = refusals_said();
        exec(line);
        const bool was_refused = refusals_said() > before;
        std::string said;
        for (const std::string& l : console->lines) said += l + "\n";
        if (refused) EXPECT_EQ(was_refused, *refused) << line << "\n" << said;
        for (const std::string& l : listing->lines) {
            EXPECT_EQ(l.find("NaN"), std::string::npos) << line << ": " << l;
            EXPECT_EQ(l.find("Inf"), std::string::npos) << line << ": " << l;
        }
        if (was_refused)
            EXPECT_EQ(integral(), 3.0f) << line;
        else
            EXPECT_TRUE(structural::fit_to_show(integral())) << line;
    };
    // A line of each model that computes a finite answer.
    const std::pair<const char*, const char*> samples[] = {
        {"EPIPE", "EPIPE 0.01,0.0079877,0.009837,1.315,75,1,30523,431,5.366,3.559,-0.3172,100"},
        {"EPIPE", "EPIPE 0.01,0.0079877,0.009837,1.315,75,2,30523,431,5.366,0.9,100"},
        {"EPIPE", "EPIPE 0.01,0.0143537,0.016203,1.315,75,3,1000,431,5.366,0.9"},
        {"EPIPER", "EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,3,1000,431,10,0.5,50"},
        {"EPIPER", "EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,4,1000,431,5,10,0.5,50"},
        {"EPIPER", "EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,5,30523,431,5.366,0.5,20"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,1,30523,431,5.366,3.559,-0.3172,100"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,2,30523,431,5.366,3.559,-0.3172,100"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,3,30523,431,5.366,3.559,-0.3172,100"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,4,30523,431,5.366,0.9,100"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,0.9,100"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,7,30523,431,5.366,0.9,100"},
        {"ELONEX", "ELONEX 1.2,1,0.002,0.05,0.01,8,30523,431,5.366,0.9,100"},
        {"FOAMSE", "FOAMSE 110,200,30,0.008,0.25,0.6,30,0.7,1,2"},
    };
    for (const auto& [keyword_text, sample] : samples) {
        const std::string keyword = keyword_text;
        const std::vector<std::string> items = items_of(sample);
        check(sample, false);
        // The ranges of the values the record declares for the sample's model.
        const executor::KeywordEntry* e = executor::find_keyword(keyword);
        ASSERT_NE(e, nullptr);
        const executor::CommandRecord* r = executor::record_of(e->body, keyword);
        ASSERT_NE(r, nullptr);
        std::vector<executor::ItemSpec> domains(r->items.begin(), r->items.end());
        for (const executor::ItemVariant& v : r->variants)
            if (executor::in_choices(std::stoi(items[size_t(v.selector) - 1]), v.values))
                domains.insert(domains.end(), v.items.begin(), v.items.end());
        for (const executor::ItemSpec& d : domains) {
            if (d.kind != executor::ItemKind::Real) continue;
            const bool lo_open = (d.flags & executor::kAboveLo) != 0;
            const bool hi_open = (d.flags & executor::kBelowHi) != 0;
            for (const auto& [bound, open, outward] :
                 {std::tuple{float(d.lo), lo_open, -1.0f}, std::tuple{float(d.hi), hi_open, 1.0f}}) {
                if (!std::isfinite(bound)) continue;
                const float beyond = bound + outward * std::max(1e-3f, std::fabs(bound) * 1e-3f);
                // A closed bound is the item's own: the line may still be refused, by a
                // result that is no number, never by this item.
                check(with(keyword, items, size_t(d.item), bound),
                      open ? std::optional<bool>(true) : std::nullopt);
                if (!open)
                    EXPECT_FALSE(console->has(": item " + std::to_string(d.item) + " ("))
                        << with(keyword, items, size_t(d.item), bound);
                check(with(keyword, items, size_t(d.item), beyond), true);
            }
        }
        // The model item and the counts that end a line are not values of the model.
        const size_t model_item = keyword == "EPIPER" ? 8 : keyword == "FOAMSE" ? 0 : 6;
        const size_t last = keyword == "FOAMSE" ? items.size() : items.size() - 1;
        for (size_t k = 1; k <= last; ++k) {
            if (k == model_item) continue;
            for (const float v : {-1.0f, 0.0f, 1e-30f, 1e30f, 3e38f})
                check(with(keyword, items, k, v), std::nullopt);
        }
    }
}

using Foams = korvid::test::RunsTest;

TEST_F(Foams, ItemsReachTheModels) {
    exec("FOAM 0.5,0.008,0.25,0.6,35,3,1E-4,2E-7,0.1,2E-6,500,1,1.1,1.2,1.3,2,3,4");
    EXPECT_EQ(DT(), 0.5f);
    EXPECT_EQ(ItemReal(3), 0.25f) << "the model lowers a copy of the mass";
    EXPECT_EQ(NTC(), 1000) << "t_max / DT rows";
    EXPECT_EQ(MOP(1, 2), 35.0f) << "T0";
    EXPECT_NEAR(MOP(1000, 1), 499.5f, 0.05f);
    const float t_end = MOP(1000, 2);
    exec("FOAMS 0.25,0.008,0.25,0.6,30,0.7,2,1E-9,1,2,400,1,1,1,1,5,6,7");
    EXPECT_EQ(DT(), 0.25f);
    EXPECT_EQ(NTC(), 1600);
    EXPECT_EQ(MOP(1, 5), 30.0f);
    EXPECT_EQ(MOP(1, 6), 1.0f);
    EXPECT_EQ(MOP(1000, 2), t_end) << "column 2 is not FOAMS's this time";
    exec("FOAMV 2,0.008,0.25,0.6,1E-4,2E-7,0.1,2E-6,0.002,0.7,110,12,1,1,1");
    EXPECT_EQ(DT(), 2.0f);
    EXPECT_EQ(NTC(), 6) << "item 12 is t_max";
    EXPECT_EQ(MOP(6, 1), 10.0f);
    EXPECT_GT(MOP(6, 2), 30.0f);
}

TEST_F(Foams, EstimateIsPrintedTwice) {
    exec("FOAMSE 110,200,30,0.008,0.25,0.6,30,0.7,1,2");
    EXPECT_EQ(listing->lines, Lines{"K= 0.172E-04 PSI= 0.988E-19 A1= 1.717 A3= 1.748"});
    EXPECT_EQ(console->lines, Lines{"K= 0.172E-04 PSI= 0.988E-19 A1= 1.717 A3= 0.175E+01"});
    // At or below 99.99 C the vapour has no overpressure: K and PSI would be infinite.
    console->lines.clear();
    exec("FOAMSE 99,200,30,0.008,0.25,0.6,30,0.7,1,2");
    EXPECT_EQ(console->lines, Lines{" FOAMSE: item 1 (99) is out of range: T-evaporation [C] above "
                                    "99.99 and below 180; nothing is done"});
}

// A sine squared above 1 or a Gent limit of 0 gives no number: refused by the item.
TEST_F(Tubes, TorsionItemsOutsideTheModel) {
    moment() = 5.0f;
    exec("EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,5,30523,431,5.366,1.5,20");
    EXPECT_EQ(console->lines, Lines{" EPIPER: item 12 (1.5) is out of range: (SIN beta)**2 0 to 1; "
                                    "nothing is done"});
    console->lines.clear();
    exec("EPIPER 0.01,0.1,0.0079877,0.009837,1.315,1,75,3,1000,431,0,0.5,50");
    EXPECT_EQ(console->lines, Lines{" EPIPER: item 11 (0) is out of range: Jf (anisotropic) above "
                                    "0; nothing is done"});
    EXPECT_EQ(moment(), 5.0f);
}

} // namespace
