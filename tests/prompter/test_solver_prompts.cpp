// Prompt sets of the solver options, solve, truss, time axis, parameter table and
// compartment-model settings.
#include "prompt_session.hpp"

#include "rtd/compartment_model.hpp"

#include <cmath>
#include <limits>

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::IALG;
using core::ItemInt;
using core::ItemReal;
using core::RALG;

namespace {

// Distinct run settings, so that each field shows which element it offers.
float r(int32_t k) { return 0.25f * float(k) + 0.125f; }
// Whole numbers, while r(k) = (2k + 1)/8 is never whole, so a field that offers IALG where RALG is
// expected, or the reverse, fails. Both are exact in a float for the k used here, which lets the
// values be compared with EXPECT_EQ.
float i(int32_t k) { return float(k); }

// "P1", "P2", ...: names of a long parameter table.
std::string name_p(int32_t j) {
    std::string s = "P";
    s += std::to_string(j);
    return s;
}

// Marks a field whose number is left unchecked, such as a name or a blank label. NaN equals
// nothing, itself included, so such a field has to be skipped with std::isnan; a plain comparison
// would fail.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

// Two parameters: A bound to a real user word, IP(2) bound to nothing with a blank description.
void parameter_table() {
    rtd::NP = 2;
    core::ParamName.set("A", 1);
    core::ParamText.set("Mean time", 1);
    // Word 41 of the area holds the value of A; type 1 goes with setr here, type 2 with seti in
    // the PARFIT test below. PARFIT and PARSET therefore offer 0.75 for A.
    rtd::PLOC(1) = 41;
    rtd::PTYPE(1) = 1;
    core::setr(41, 0.75f);
    rtd::PMIN(1) = 0.5f;
    rtd::PMAX(1) = 2.0f;
    rtd::REGR(1) = 2;
    // The PARFIT row expects 1 as the relaxation parameter of both entries, so this 0.3 shows that
    // the stored factor is not what the prompt offers.
    rtd::RELAX(1) = 0.3f;
    core::ParamName.set("IP(2)", 2);
    core::ParamText.set("", 2);
    // With location 0 there is no word to read: PARFIT and PARSET are expected to give this entry
    // a blank label, while PARLIM and PARLAB still show IP(2).
    rtd::PLOC(2) = 0;
    rtd::PMIN(2) = -1.0f;
    rtd::PMAX(2) = 3.0f;
    rtd::REGR(2) = 0;
}

struct Field {
    std::string label;
    float value;
};
// One command with the prompts expected from it; fields[0] is item 1, since the prompt table
// counts from 1. cmd goes to diap as written, trailing blank included, but through set_name for
// the typed line.
struct Case {
    std::string cmd;
    // First argument of diap. TRUSS passes 1000 and expects it back as the number of random
    // trials, although core::STEP is 40.
    int32_t ikey;
    std::vector<Field> fields;
};

} // namespace

TEST_F(PromptSession, SolverAndModelSetsOfferTheModelsSettings) {
    // r(k) and i(k) tell the array element behind a prompt: gz expects RALG(30) = 7.625, the
    // source switch IALG(4) = 4. Some elements serve two commands, such as RALG(11) in OPTION and
    // ACCURA, so a changed index has to be changed in both rows.
    const std::vector<Case> cases = {
        {"OPTION",
         1,
         {{"gx [m/s^2]", r(1)},
          {"gy [m/s^2]", r(2)},
          {"gz [m/s^2]", r(30)},
          {"Source, e.g.ohmic (0-supressed)", i(4)},
          {"Upwind factor (0-1)", r(5)},
          {"Fouling (1-Ebert,>1 user function)", i(6)},
          {"MWR (0), Enthalpy (1), Convect.(2)", i(9)},
          {"Elimination treshold 5-50", i(7)},
          {"Minimum pivot for elimination", r(6)},
          {"Underrelaxation factor (0-1)", r(7)},
          {"Lambda for penalty method", r(9)},
          {"Theta (1-implicit,0-explicit)", r(24)},
          {"Tau-time constant of dispersion", r(31)},
          {"Boundary layer reduction coeff.", r(38)},
          {"Buoyancy (0-no,1-dens.,2-Boussin.)", i(3)},
          {"Phase change (0-cp(T),1-enthalpy)", i(10)},
          {"Mass (0), volumetric (1) flowrates", i(11)},
          {"Residuals for temperature", r(11)},
          {"Residuals for velocities", r(15)},
          {"ELEC iter.voltage", i(21)},
          {"FLOW iter.flow", i(22)},
          {"THER iter.temperature", i(23)},
          {"CONC iter.concentration", i(24)},
          {"COND iter.concentration", i(25)},
          {"CONA iter.concentration", i(26)},
          {"STAT iter.stress", i(27)},
          {"Function called at time step", i(15)}}},
        {"ACCURA",
         1,
         {{"EPS temperature", r(11)},
          {"EPS displacement", r(12)},
          {"EPS  rotation", r(13)},
          {"EPS voltage", r(14)},
          {"EPS velocity", r(15)},
          {"EPS pressure", r(16)},
          {"EPS omega", r(17)},
          {"EPS stream function", r(18)},
          {"EPS stream f.derivative", r(19)},
          {"EPS cn", r(20)}}},
        {"SOLVE",
         1,
         {{"Initial Time", 2.5f},
          {"No. of time steps", 40},
          {"dt [s]", 0.05f},
          {"Append (0-clear EPA,1-old EPA,2-continue)", 0},
          {"Iter voltage", i(21)},
          {"Iter flow", i(22)},
          {"Iter thermal", i(23)},
          {"Iter concentration CN", i(24)},
          {"Iter concentration CD", i(25)},
          {"Iter concentration CA", i(26)},
          {"Iter stress", i(27)}}},
        {"TRUSS ", 1000, {{"Number of random trials", 1000}, {"Increment U", 0.05f}}},
        {"TSTEP ", 1, {{"No. of time steps", 40}, {"Time step dt [s]", 0.05f}}},
        {"TMAX ", 1, {{"t-max", 1}}},
        {"TCNT", 1, {{"New number of points", 0}}},
        {"TCDT", 1, {{"New time step", 0.05f}}},
        {"METHOD",
         1,
         {{"M: 0-Euler,>0-RK fix.dt,<0-variab.step", 3},
          {"no.of equations", 12},
          {"no.of basic time steps", 40},
          {"basic time step", 0.05f}}},
        {"INPUT",
         1,
         {{"Number of stimulus functions X", 2},
          {"Index of TC as input X1", 3},
          {"Index of TC as input X2", 5}}},
        {"OUTPUT", 1, {{"Number of response functions Y", 1}, {"Index of TC as response Y1", 7}}},
        {"PARDEF",
         1,
         {{"Number of model parameters", 2},
          {" 1-parameter name", kAny},
          {" 2-parameter name", kAny}}},
        {"PARLIM",
         1,
         {{"A MIN Mean time", 0.5f}, {"A MAX Mean time", 2}, {"IP(2) MIN", -1}, {"IP(2) MAX", 3}}},
        {"PARFIT",
         1,
         {{"A Mean time", 0.75f},
          {"0-fixed,1-linear,2-Marquardt,3-Golden sect,>3 st", 2},
          {"Relaxation param.(0,1)", 1},
          {"", kAny},
          {"0-fixed,1-linear,2-Marquardt,3-Golden sect,>3 st", 0},
          {"Relaxation param.(0,1)", 1}}},
        {"PARSET", 1, {{"A Mean time", 0.75f}, {"", kAny}}},
        {"PARLAB", 1, {{"A", kAny}, {"IP(2)", kAny}}},
    };
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    run("", [&] {
        for (int32_t k = 1; k <= 50; ++k) {
            IALG(k) = k;
            RALG(k) = r(k);
        }
        core::TIME = 2.5f;
        core::STEP = 40;
        core::DT = 0.05f;
        core::ProblemName.set("TEST");
        rtd::METH = 3;
        rtd::NEQ = 12;
        rtd::NINP = 2;
        rtd::VINP(1) = 3;
        rtd::VINP(2) = 5;
        rtd::NOUT = 1;
        rtd::VOUT(1) = 7;
        parameter_table();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.cmd);
            // The closing semicolon accepts the defaults of the fields not typed, which is why the
            // empty script suffices and diap returns 0.
            typed(std::string(set_name(c.cmd)) + ";");
            EXPECT_EQ(diap(c.ikey, c.cmd), 0);
            const PromptTable& t = prompt_table();
            // Has to stop here on a mismatch, because the loop below indexes c.fields by the
            // table's count. The failed ASSERT returns from the lambda, so the remaining cases are
            // skipped.
            ASSERT_EQ(t.fieldCount, int32_t(c.fields.size()));
            for (int32_t k = 1; k <= t.fieldCount; ++k) {
                const Field& f = c.fields[size_t(k - 1)];
                SCOPED_TRACE(k);
                EXPECT_EQ(t.label_text(k), f.label);
                if (!std::isnan(f.value)) {
                    EXPECT_EQ(ItemReal(k), f.value);
                }
                // OPTION's fields 4 to 18 carry the codes 21 to 35 (field 4 gives 4 + 17 = 21);
                // its other fields and the other commands have 0.
                const int32_t picture = c.cmd == "OPTION" && k >= 4 && k <= 18 ? k + 17 : 0;
                EXPECT_EQ(t.fields[size_t(k)].pictureCode, picture);
            }
        }
        // Reads what the last case left in the table, so PARLAB has to stay last in the list. Its
        // label is the parameter's name and its item the description, blank for IP(2).
        EXPECT_EQ(item(1), "Mean time") << "PARLAB offers the description";
        EXPECT_EQ(item(2), "");
        EXPECT_TRUE(prompt_table().fields[1].freeText && prompt_table().fields[1].nameOrNumber);
    });
    EXPECT_EQ(pictures, std::vector<std::string>{"$RESPON.BMP"});
}

TEST_F(PromptSession, OptionExplainsAndShowsEachFieldsPicture) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // Enter accepts field 4, the first one not typed; the first Esc leaves OPTION at field 5 and
    // the second leaves ACCURA at its first field, so both calls return -1.
    run("key ENTER\nkey ESC\nkey ESC\n", [&] {
        IALG(4) = 0;
        RALG(5) = 0.8f;
        typed("OPTION 0,-9.81,0");
        EXPECT_EQ(diap(1, "OPTION"), -1);
        RALG(11) = 0.001f;
        typed("ACCURA");
        EXPECT_EQ(diap(1, "ACCURA"), -1);
    });
    EXPECT_EQ(pictures, (std::vector<std::string>{"$OPSOURCE.BMP", "$OPUPW.BMP"}));
    EXPECT_TRUE(
        console->has(" Specify parameters for SOLUTION. These parameters are also in the dialog "
                     "SOLUTION->OPTION.\n"
                     " Most of parametersare defined as simple variables, e.g. GY-gravity,\n"
                     " and therefore you can change or check their values by GY=9.81 or DISP GY.\n"
                     " The names of variables will be shown in the window DIALOG.\n"
                     " Source, e.g.ohmic (0-supressed) [   0] >"));
    EXPECT_TRUE(console->has(" Upwind factor (0-1) [ 0.800E+00] >"));
    EXPECT_FALSE(console->has("gx [")) << "typed fields are not asked";
    EXPECT_TRUE(console->has(" Relative accuracy tested in iteration loops in each time step\n"
                             " EPS temperature [ 0.100E-02] >"));
}

TEST_F(PromptSession, SolveKeepsTheResultModeOfCompletedPromptsOnly) {
    // Keys in the order used: a bare semicolon takes the default 0; 2 with a semicolon completes
    // the second call; 1 followed by Esc abandons the third; 0.6 completes the fourth. The two
    // Enters accept the first two fields of the bare SOLVE, and nothing is left for TRUSS.
    run("line ;\nline 2;\nline 1\nkey ESC\nline 0.6;\nkey ENTER\nkey ENTER\n", [&] {
        core::ProblemName.set("TEST");
        core::STEP = 1000;
        typed("SOLVE 0,10,0.1");
        EXPECT_EQ(diap(1, "SOLVE"), 0);
        EXPECT_EQ(remembered().SolveResultMode, 0);
        typed("SOLVE 0,10,0.1");
        EXPECT_EQ(diap(1, "SOLVE"), 0);
        EXPECT_EQ(remembered().SolveResultMode, 2);
        typed("SOLVE 0,10,0.1");
        EXPECT_EQ(diap(1, "SOLVE"), -1);
        EXPECT_EQ(remembered().SolveResultMode, 2) << "Esc keeps the mode saved before";
        // The 0.6 answered here has to come out as 1; cutting off the fraction would give 0.
        typed("SOLVE 0,10,0.1");
        EXPECT_EQ(diap(1, "SOLVE"), 0);
        EXPECT_EQ(remembered().SolveResultMode, 1) << "the item's integer value";
        typed("SOLVE");
        EXPECT_EQ(diap(1, "SOLVE"), -1) << "script ran out on field 3";
        typed("TRUSS");
        EXPECT_EQ(diap(1000, "TRUSS "), -1);
    });
    EXPECT_TRUE(console->has(" Option APPEND defines initial actions (concerns files TEST.OUT "
                             "TEST.TEP):\n (0) Open new OUT-file (DOF), new TEP-file (EPARameters) "
                             "and clear EPARameter matrix\n"));
    EXPECT_TRUE(console->has(" Append (0-clear EPA,1-old EPA,2-continue) [   0] >"));
    EXPECT_TRUE(console->has(" Append (0-clear EPA,1-old EPA,2-continue) [   2] >"));
    EXPECT_TRUE(console->has(" No. of time steps [ 0.100E+04] >"));
    EXPECT_TRUE(console->has(" Number of random trials [ 0.100E+04] >"));
}

TEST_F(PromptSession, TimeAxisDefaultsFallBackOnTheObservationMatrix) {
    struct Row {
        std::string cmd;
        int32_t step, rows;
        float dt;
        std::vector<float> expected;
    };
    // With STEP and DT zero, TSTEP takes the row count and the spacing of the time column: 101
    // rows give 101 and 0.5. Zero or one row gives no spacing, hence 1 and 1. TMAX takes the last
    // time instead, 0.5 * 100 = 50, and not 20 * 0.1 = 2. TCNT fits (rows + 1) / 2 in whole
    // numbers: 101 gives 51, 100 gives 50 and 1 gives 1.
    const std::vector<Row> rows = {
        {"TSTEP", 0, 0, 0.0f, {1, 1}},
        {"TSTEP", 0, 101, 0.0f, {101, 0.5f}},
        {"TSTEP", 0, 1, 0.0f, {1, 1}},
        {"TSTEP", 20, 101, 0.1f, {20, 0.1f}},
        {"TMAX", 20, 101, 0.1f, {50}},
        {"TMAX", 20, 9000, 0.1f, {1}},
        {"TCNT", 0, 101, 0.0f, {51}},
        {"TCNT", 0, 100, 0.0f, {50}},
        {"TCNT", 0, 1, 0.0f, {1}},
        {"TCDT", 0, 0, 0.5f, {0.5f}},
        {"TSTEP", 0, 9000, 0.0f, {9000, 0.5f}},
    };
    run("", [&] {
        // Time column with a step of 0.5 in rows 1 to 8192. The 9000 used twice above lies past
        // it: TMAX then falls back to 1, while TSTEP still offers 9000 steps and the spacing 0.5.
        for (int32_t r = 1; r <= 8192; ++r) core::MOP(r, 1) = 0.5f * float(r - 1);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.cmd + " " + std::to_string(row.rows));
            core::STEP = row.step;
            core::DT = row.dt;
            core::NTC = row.rows;
            typed(row.cmd + ";");
            EXPECT_EQ(diap(1, row.cmd), 0);
            for (size_t k = 0; k < row.expected.size(); ++k)
                EXPECT_FLOAT_EQ(ItemReal(int32_t(k + 1)), row.expected[k]);
        }
    });
    EXPECT_TRUE(console->has(" New time step will be calculated as the difference (tmax-tmin)/n. "
                             "Current n=   1\n"));
    EXPECT_TRUE(
        console->has(" Recalculate columns C2,C3,...C10 to a new time step.  Number of rows "
                     "will be adjusted\n so that the time range would be preserved. "
                     "Current time step= 0.500E+00\n"));
}

TEST_F(PromptSession, ParameterNamesFollowTheCountUpToTheTable) {
    // One answer for each prompt: the count becomes 3, Enter keeps A, B replaces IP(2), and the
    // last Enter keeps the blank third name. The typed count takes effect within the same call,
    // giving 1 + 3 = 4 fields.
    run("line 3\nkey ENTER\nline B\nkey ENTER\n", [&] {
        parameter_table();
        core::ParamName.set("", 3);
        typed("PARDEF");
        EXPECT_EQ(diap(1, "PARDEF"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 4);
        EXPECT_EQ(item(2), "A");
        EXPECT_EQ(item(3), "B");
        EXPECT_EQ(item(4), "");
        for (int32_t j = 1; j <= 20; ++j) core::ParamName.set(name_p(j), j);
        // More than the 20 names set above: the set stops at 1 + 20 = 21 fields instead of
        // following the count to 26.
        rtd::NP = 25;
        typed("PARDEF;");
        EXPECT_EQ(diap(1, "PARDEF"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 21) << "the table holds 20 parameters";
        EXPECT_EQ(prompt_table().label_text(21), "20-parameter name");
        EXPECT_EQ(item(21), "P20");
    });
    EXPECT_TRUE(console->has(" Hint: You can see the list of system variables by pressing [F2].\n"
                             " Number of model parameters [   2] >"));
    EXPECT_TRUE(console->has(" 1-parameter name [A] > "));
    EXPECT_TRUE(console->has(" 3-parameter name [] > "));
}

TEST_F(PromptSession, FittingATableBeyondFifteenEntriesAsksTheFirstFifteen) {
    run("", [&] {
        rtd::NP = 17;
        for (int32_t j = 1; j <= 17; ++j) {
            core::ParamName.set(name_p(j), j);
            core::ParamText.set("", j);
            rtd::PLOC(j) = 41 + j;
            rtd::PTYPE(j) = 2;
            core::seti(41 + j, 10 * j);
        }
        rtd::PLOC(17) = core::kAreaWords + 5; // beyond the area: taken as bound to nothing
        typed("PARFIT;");
        EXPECT_EQ(diap(1, "PARFIT"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 45);
        // Each parameter has three fields (value, mode, relaxation), so 15 of them make 45. Item
        // 43 = 3 * 14 + 1 is the value of parameter 15, whose word 56 holds 10 * 15 = 150.
        EXPECT_EQ(ItemReal(43), 150.0f) << "an integer word converted";
        typed("PARSET;");
        EXPECT_EQ(diap(1, "PARSET"), 0);
        // PARSET has one field for each parameter and takes all 17. The sixteenth is labelled by
        // its name alone, as its description is blank; the seventeenth has no label because its
        // location is out of range.
        EXPECT_EQ(prompt_table().fieldCount, 17);
        EXPECT_EQ(prompt_table().label_text(16), "P16");
        EXPECT_EQ(prompt_table().label_text(17), "");
        // An empty table is no error: PARLIM returns 0 without fields and still prints its heading
        // with the count 0.
        rtd::NP = 0;
        typed("PARLIM;");
        EXPECT_EQ(diap(1, "PARLIM"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 0);
    });
    EXPECT_TRUE(console->has(" Only parameters 1 to15 fit in one PARFIT command; set the others "
                             "by PARSET.\n"));
    EXPECT_TRUE(
        console->has(" Set lower and upper bound of parameters (number of parameters= 0\n"));
}

TEST_F(PromptSession, InputAndOutputAskAsManyColumnsAsTheCount) {
    // The first line serves INPUT: count 3, then Enter for three columns. The second serves
    // OUTPUT: 9 is cut to 5, so five Enters follow. The last answers the only prompt of the second
    // INPUT.
    run("line 3\nkey ENTER\nkey ENTER\nkey ENTER\n"
        "line 9\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
        "line 2\n",
        [&] {
            rtd::NINP = 2;
            rtd::VINP(1) = 3;
            rtd::VINP(2) = 5;
            typed("INPUT");
            EXPECT_EQ(diap(1, "INPUT"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 4);
            EXPECT_EQ(ItemInt(3), 5);
            EXPECT_EQ(ItemInt(4), 0);
            rtd::NOUT = 2;
            typed("OUTPUT");
            EXPECT_EQ(diap(1, "OUTPUT"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 6) << "the model holds five responses";
            // Starting from 0 columns, the typed 2 adds no index fields, unlike the 3 typed when
            // the count stood at 2.
            rtd::NINP = 0;
            typed("INPUT");
            EXPECT_EQ(diap(1, "INPUT"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 1) << "only the count is asked";
        });
    EXPECT_TRUE(console->has(" Select TC-curves as input functions X(i,t), i=1,... 5\n"));
    EXPECT_TRUE(console->has(" Index of TC as input X3 [   0] >"));
    EXPECT_TRUE(console->has(" Select TC functions as responses Y(i,t), i=1,... 5\n"));
    EXPECT_TRUE(console->has(" Index of TC as response Y5 ["));
}
