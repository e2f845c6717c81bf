// User functions as expressions and tables, value assignment, and the integral commands.
#include "geometry_fixture.hpp"

#include "core/user_functions.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::executor;

namespace {

// Runs command lines that define functions, evaluate them, assign their values to variables and
// integrate them, then checks the shared tables, the console and the listing. A function number
// leads through IFUN to its definition: a positive entry is a program slot, a negative one a
// table, and 0 means none. Later commands in a test build on the slots earlier ones took, so their
// order matters.
class FunctionCommands : public test::GeometryTest {};

TEST_F(FunctionCommands, ProgramsAndTablesTakeSlotsOnce) {
    run({"FUNDEF 5,2*XX+1", "FD 5,3*XX+1;"});
    EXPECT_EQ((Ints{NFUN(), IFUN(5)}), (Ints{1, 1})) << "a redefinition keeps its slot";
    EXPECT_EQ(FunctionText.trimmed(1), "3*XX+1");
    XX = 2.0f;
    EXPECT_EQ(CURFUN(5), 7.0f);
    // An expression that does not translate leaves the program as it was.
    run({"FD 5,3*(XX+"});
    EXPECT_EQ(CURFUN(5), 7.0f);
    EXPECT_EQ(FunctionText.trimmed(1), "3*XX+1");
    EXPECT_TRUE(console->has(" ERROR in expression of function   5 at position"));
    // Only -10 gets a slot; 51 and -11 are outside the accepted numbers, so NFUN stops at 2.
    run({"FUNDEF -10,TIME", "FD 51,1", "FD -11,1"});
    EXPECT_EQ((Ints{NFUN(), IFUN(-10)}), (Ints{2, 2}));

    // A table replaces the program; its program slot stays taken.
    run({"CURDEF 5,1,3,0,0,1,10,2,30"});
    // IFUN is -1 because the function now leads to table 1, which holds the points (0,0), (1,10)
    // and (2,30).
    EXPECT_EQ((Ints{NTAB(), IFUN(5), TABARG(1), TABN(1)}), (Ints{1, -1, 1, 3}));
    XX = 1.5f;
    // Halfway between (1,10) and (2,30), linear interpolation gives 20.
    EXPECT_EQ(CURFUN(5), 20.0f);
    run({"FD 6,XX"});
    // Slot 1 is not handed out again, and slot 2 belongs to function -10.
    EXPECT_EQ(IFUN(6), 3);
    // At most 8 points are kept.
    std::string line = "CURDEF 7,0,10";
    for (int i = 1; i <= 10; ++i) line += text(",", i, ",", 10 * i);
    run({line});
    EXPECT_EQ(TABN(2), 8);
    EXPECT_EQ((std::vector<float>{TABX(8, 2), TABY(8, 2)}), (std::vector<float>{8, 80}));
    // With all nine program slots given out, a function without a program gets none.
    for (int f = 10; f <= 15; ++f) run({text("FD ", f, ",1")});
    EXPECT_EQ(NFUN(), 9);
    run({"FD 20,1"});
    EXPECT_EQ((Ints{NFUN(), IFUN(20)}), (Ints{9, 0}));
    run({"FD 15,2"});
    EXPECT_EQ(FunctionText.trimmed(9), "2") << "an existing program can still change";
}

TEST_F(FunctionCommands, ValueOfAFunctionIntoAVariable) {
    struct Case {
        const char* value;
        const char* variable;
        float real;
        int32_t integer;
    };
    // An integer variable gets the value rounded down, not cut towards zero: -0.5 gives -1.
    const Case cases[] = {{"2.7", "STEP", 0, 2}, {"-0.5", "STEP", 0, -1}, {"2.7", "DT", 2.7f, 0}};
    for (const Case& c : cases) {
        run({text("FD 1,", c.value), text("FUNVAL ", c.variable, ",1")});
        if (std::string_view(c.variable) == "STEP")
            EXPECT_EQ(STEP(), c.integer) << c.value;
        else
            EXPECT_FLOAT_EQ(DT(), c.real);
    }
    EXPECT_EQ(console->lines.back(),
              text(" Value  0.270E+01 assigned to DT", std::string(78, ' ')));
    console->lines.clear();
    run({"FV FOO,1", "FV XX+1,1"});
    EXPECT_EQ(console->lines, (Lines{" Undefined variable.",
                                     " FV: item 1 (FOO) names no variable; nothing is assigned",
                                     " Undefined variable.",
                                     " FV: item 1 (XX+1) names no variable; nothing is assigned"}));
}

TEST_F(FunctionCommands, IntegralsGoToTheListing) {
    // The curve is 2 long and the surface 2 by 1. With function 3 equal to 1, the integrals are
    // the length and the area, both 2.
    points({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    straight({{1, 2}});
    NSF = 1;
    KSF(1) = 4;
    for (int32_t k = 1; k <= 4; ++k) IPSF(k, 1) = k;
    run({"ANALYS 1", "FD 3,1", "INTGCR 1,3", "IS 1,3", "IE 1,3,1,1,1"});
    EXPECT_NEAR(INTEGRAL(), 0.0f, 1e-6f) << "no elements: the last integral is 0";
    // The element integral without elements is refused where the line's user reads.
    const std::string refused = " INTGEL ERROR - WRONG INDEX OF ELEMENT: items 3 and 4 (1, 1); "
                                "the model has no elements";
    ASSERT_EQ(listing->lines.size(), 4u);
    EXPECT_EQ(listing->lines[0], " Integral (CR 1,function  3)= 0.200E+01");
    EXPECT_EQ(listing->lines[1], " Integral (SF 1,function  3)= 0.200E+01");
    EXPECT_EQ(listing->lines[2], refused);
    EXPECT_EQ(listing->lines[3], " Integral (DOF 1*function  3)= 0.000E+00");
    // Integral values go to the listing alone, while the refusal also appears on the console.
    EXPECT_EQ(console->lines, Lines{refused});
}

} // namespace
