// EPIPE, EPIPER and ELONEX against the structural routines they call, with their printed lines;
// FOAM, FOAMS, FOAMV and FOAMSE: the items reach the foam models and the estimate is printed.
#include "runs_fixture.hpp"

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
              (Lines{" EPIPE: item 6 (4) names no inflation model; NOT DEFINED MODEL for "
                     "inflation EPIPE (models 1, 2, 3): nothing is computed"}));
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
    exec("ELONEX 1.2,1,0.002,0.05,0.01,1,30523,431,5.366,3.559,-0.3172,100");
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
    // A fibre weight above 1 overflows the exponential: no halving (item 11 rounds to 0) leaves
    // the axial force of the stretch 5.0, which is -infinity. Nothing non-finite is printed or
    // stored.
    console->lines.clear();
    listing->lines.clear();
    exec("ELONEX 1.2,1,0.002,0.05,0.01,5,30523,431,5.366,3.559,-0.3172");
    EXPECT_EQ(integral(), f1);
    EXPECT_EQ(console->lines,
              (Lines{" No finite forces at Laxial 1.200: the model overflows; INTEGRAL and POWERF "
                     "unchanged"}));
    EXPECT_EQ(listing->lines.at(0).substr(0, 36), " No finite forces at Laxial 1.2000: ");
    for (const char* line : {"ELONEX 1.2,1,0.002,0.05,0.01,6", "ELONEX 1.2,1,0.002,0.05,0.01,0",
                             "ELONEX 1.2,1,0.002,0.05,0.01,9"}) {
        console->lines.clear();
        exec(line);
        EXPECT_NE(console->lines.at(0).find("NOT DEFINED MODEL for ELONEX"), std::string::npos)
            << line;
        EXPECT_EQ(console->lines.size(), 1u) << "nothing is printed as if it had computed";
        EXPECT_EQ(integral(), f1);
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
}

} // namespace
