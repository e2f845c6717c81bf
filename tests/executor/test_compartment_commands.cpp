// RM, METHOD, INPUT, OUTPUT, CONVOL, the parameter table, WMODIF and COMPAR through the executor.
#include "runs_fixture.hpp"

#include "core/dictionary.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::rtd;
using Lines = std::vector<std::string>;

namespace {

class Compartments : public korvid::test::RunsTest {
  protected:
    static float var(const char* name) { return getr(NameTable.def_value(find_name(name))); }
};

TEST_F(Compartments, ModelFilesAreChosenByTheirKey) {
    NMOD = 3;
    MODKEY.set("TIS ", 1);
    MODNAME.set("tis.mdt", 1);
    MODKEY.set("DEAD", 2);
    MODNAME.set("dead.mdt", 2);
    MODKEY.set("TIS ", 3);
    MODNAME.set("tis2.mdt", 3);
    exec("RM tis");
    Lines reading;
    for (const std::string& l : console->lines)
        if (l.rfind(" Reading", 0) == 0) reading.push_back(l);
    EXPECT_EQ(reading, (Lines{" Reading model from file tis.mdt     ",
                              " Reading model from file tis2.mdt    "}))
        << "every entry of the key, in list order; a short key is padded";
    // A key no model has is said with the models there are; nothing is read.
    console->lines.clear();
    exec("RMODEL NONE");
    EXPECT_EQ(console->lines, (Lines{" RMODEL: item 1 (NONE) names no model of the setup file; "
                                     "its models are TIS, DEAD, TIS"}));
}

TEST_F(Compartments, MethodPortsAndTheRunColumns) {
    // A model has been read (its model section translated).
    ActiveModel = 1;
    MODLEN = 1;
    exec("METHOD 1,3,50,0.2");
    EXPECT_EQ(METH(), 1);
    EXPECT_EQ(NEQ(), 3);
    EXPECT_EQ(STEP(), 50);
    EXPECT_EQ(DT(), 0.2f);
    exec("INPUT 2,2,3");
    EXPECT_EQ(NINP(), 2);
    EXPECT_EQ(VINP(2), 3);
    exec("OUTPUT 9,4,5,6,7,8,9,10,11,12");
    EXPECT_EQ(NOUT(), 5) << "at most five outputs";
    EXPECT_EQ(VOUT(5), 8);
    EXPECT_EQ(VOUT(1), 4);
    // Runs in this process; outputs outside the matrix are passed over.
    seti(213, 1);
    static int runs = 0;
    runs = 0;
    cmdline::launcher_services().telvar_in_process = [] { ++runs; };
    // An output outside the matrix is refused with its line.
    exec("OUTPUT 2,12,4");
    EXPECT_EQ(console->lines.back(),
              " OUTPUT: item 2 (12) names no column; columns are 1 to 10: nothing is done");
    exec("OUTPUT 2,5,4");
    NTC = 7;
    exec("CONVOL 0,2,30,0.5");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(NTC(), 30);
    EXPECT_EQ(QTC(4), 5);
    EXPECT_EQ(ITC(4), 2);
    EXPECT_TRUE(plotted("GRAFTC 2 4"));
    exec("OUTPUT 0");
    exec("IMPULS 0,2,40,0.5");
    EXPECT_EQ(NTC(), 30) << "no valid output column: the row count stays";
    EXPECT_EQ(STEP(), 40);
    exec("INIMOD");
    EXPECT_EQ(runs, 3);
    // More steps than the matrix has rows: refused before the time axis changes.
    console->lines.clear();
    exec("IMPULS 0,2,9000,0.25");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(STEP(), 40);
    EXPECT_EQ(DT(), 0.5f);
    EXPECT_EQ(console->lines, (Lines{" IMPULS: 9000 steps asked (item 3), the matrix holds 8192 "
                                     "rows; nothing is done"}));
}

// Without a model the commands that run it or set its ports have nothing to act on, and without
// a parameter table PARSET nothing to set: each line is refused by name and changes nothing (the
// time axis, the ports, the run count).
TEST_F(Compartments, WithoutAModelItsCommandsAreRefused) {
    seti(213, 1);
    static int runs = 0;
    runs = 0;
    cmdline::launcher_services().telvar_in_process = [] { ++runs; };
    ActiveModel = 0;
    NP = 0;
    STEP = 7;
    DT = 0.5f;
    for (const char* line : {"INPUT 1,2", "OUTPUT 1,3", "IMPULS 4,50,200,0.02",
                             "CONVOL 4,50,200,0.02", "INTEGR 4,50,200,0.02", "INIMOD"}) {
        console->lines.clear();
        exec(line);
        const std::string keyword = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_EQ(console->lines, (Lines{" " + keyword +
                                         ": no RTD model has been activated (read one with RM); "
                                         "nothing is done"}))
            << line;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(STEP(), 7);
    EXPECT_EQ(DT(), 0.5f);
    EXPECT_EQ(NINP(), 0);
    console->lines.clear();
    exec("PARSET 1,2");
    ASSERT_EQ(console->lines.size(), 1u);
    EXPECT_EQ(console->lines[0].rfind(" PARSET: the parameter table is empty", 0), 0u);
}

TEST_F(Compartments, ParameterTableBindsVariables) {
    exec("A:=1");
    exec("PARDEF 3,A,NE,1+2");
    EXPECT_EQ(NP(), 3);
    EXPECT_EQ(PTYPE(1), 1);
    EXPECT_EQ(PTYPE(2), 2);
    EXPECT_EQ(PLOC(2), 156);
    EXPECT_EQ(PTYPE(3), 0);
    EXPECT_EQ(PLOC(3), 0);
    EXPECT_EQ(ParamName.trimmed(2), "NE");
    EXPECT_EQ(console->lines.at(1), " P 2  Intg   [NE] at       156");
    EXPECT_EQ(console->lines.at(2), " P 3  Undef. [1+2] at         0");
    exec("PARLAB first,second,third");
    EXPECT_EQ(ParamText.trimmed(2).substr(0, 1), "S") << "the text as the item holds it";
    // A description holds blanks: the texts between the commas, whole.
    console->lines.clear();
    exec("PARLAB Mean time,  second one ,third");
    EXPECT_TRUE(console->lines.empty()) << "blanks within a description are no items beyond";
    EXPECT_EQ(ParamText.trimmed(1), "MEAN TIME");
    EXPECT_EQ(ParamText.trimmed(2), "SECOND ONE");
    EXPECT_EQ(ParamText.trimmed(3), "THIRD");
    exec("PARLAB a,b,c,d");
    EXPECT_EQ(console->lines, std::vector<std::string>{" PARLAB: item 4 is not used; ignored"});
    exec("PARLIM 0,1,2,3,4,5");
    EXPECT_EQ(PMIN(2), 2.0f);
    EXPECT_EQ(PMAX(3), 5.0f);
    exec("PARFIT 0.5,2,0.1,7.6,1,0.2,9,3,0.3");
    EXPECT_EQ(var("A"), 0.5f);
    EXPECT_EQ(NE(), 8) << "an integer word takes the rounded value";
    EXPECT_EQ(REGR(3), 3) << "an unbound entry keeps its mode";
    EXPECT_EQ(RELAX(3), 0.3f);
    exec("PARSET 4.5,3");
    EXPECT_EQ(var("A"), 4.5f);
    EXPECT_EQ(NE(), 3);
    // A smaller table hides the entries above it without clearing them.
    exec("PARDEF 1,A");
    EXPECT_EQ(NP(), 1);
    EXPECT_EQ(PLOC(2), 156);
    // At most 20 entries: a count beyond them, or beyond the names given, defines nothing.
    for (const char* line : {"PARDEF 25,A", "PARDEF 3,A,B"}) {
        exec(line);
        EXPECT_EQ(NP(), 1) << line;
    }
}

TEST_F(Compartments, WeightsAndComparedPairs) {
    exec("T 10,1");
    for (int32_t i = 1; i <= 10; ++i) MOP(i, 3) = 1.0f;
    exec("WMODIF 3,2,4,6");
    EXPECT_EQ(MOP(3, 3), 1.0f);
    EXPECT_EQ(MOP(4, 3), 2.0f);
    EXPECT_EQ(MOP(6, 3), 2.0f);
    EXPECT_EQ(MOP(7, 3), 1.0f);
    for (const char* refused : {"WMODIF 3,5,4,4", "WMODIF 1,5,1,3", "WMODIF 3,5,0,3",
                                "WMODIF 3,5,5,11", "WMODIF 11,5,1,3"})
        exec(refused);
    EXPECT_EQ(MOP(4, 3), 2.0f);
    EXPECT_EQ(MOP(1, 1), 0.0f);
    exec("COMPAR 1,2,9,4,5,6");
    EXPECT_EQ(NCOMP(), 1);
    EXPECT_EQ(ICOMP(1), 4);
    EXPECT_EQ(ICOMP(3), 6);
    // A pair count beyond five, or a column outside the matrix, is refused whole: the table
    // the optimisers compare stays as it was.
    for (const char* refused : {"COMPAR 6,1,9,7,7,7", "COMPAR 1,1,9,99,5,0", "COMPAR 1,1,9,4,0,0",
                                "COMPAR 2,1,9,4,5,0,6,7,11", "COMPAR 1,9,1,4,5,0",
                                "COMPAR 1,1,100,4,5,0"}) {
        console->lines.clear();
        exec(refused);
        EXPECT_EQ(NCOMP(), 1) << refused;
        EXPECT_EQ(IROW1(), 2) << refused;
        EXPECT_EQ(IROW2(), 9) << refused;
        EXPECT_EQ(ICOMP(1), 4) << refused;
        ASSERT_EQ(console->lines.size(), 1u) << refused;
        EXPECT_EQ(console->lines[0].rfind(" COMPAR: item ", 0), 0u) << console->lines[0];
    }
    exec("CRITER 3");
    EXPECT_EQ(KCOMP(), 3);
}

} // namespace
