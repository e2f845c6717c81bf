// Prompt sets of the regressions, optimisers, model plot, tube models and foam models.
#include "prompt_session.hpp"

#include "prompter/rtd_model_prompts.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <utility>

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemReal;

namespace {

// Fields are numbered from 1 and fieldCount is itself a valid index, hence the inclusive bound. A
// first above fieldCount gives an empty list. The table read is the one left by the latest diap
// call, so call this before the next command rebuilds it.
std::vector<std::string> labels_from(int32_t first) {
    std::vector<std::string> v;
    for (int32_t k = first; k <= prompt_table().fieldCount; ++k)
        v.push_back(prompt_table().label_text(k));
    return v;
}
// ItemReal takes the same field number as label_text, so entry i here belongs to entry i of
// labels_from for the same first.
std::vector<float> items_from(int32_t first) {
    std::vector<float> v;
    for (int32_t k = first; k <= prompt_table().fieldCount; ++k) v.push_back(ItemReal(k));
    return v;
}

// Typed decimals go through the expression evaluator: equal to within a few units in the last
// place.
void expect_floats(const std::vector<float>& actual, const std::vector<float>& expected) {
    // ASSERT_EQ returns from this helper on a size mismatch, which keeps the loop from indexing
    // past the shorter vector. The calling test still goes on with its next statement.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << i;
}

// The search resumes one character after each hit, so overlapping hits count separately: "aa" is
// found twice in "aaa".
size_t occurrences(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

using Hints = std::vector<std::pair<int32_t, std::string>>;

// Fixture that records what the prompts show besides console text: picture names go to pictures
// and model hints to hints, in the order they arrive. Both lists grow through the whole test, so a
// test that compares them after several commands clears them in between.
class RtdModelPrompts : public PromptSession {
  protected:
    void SetUp() override {
        PromptSession::SetUp();
        // The replacement only notes the picture's name, which lets the tests compare names
        // without displaying a picture.
        prompter_services().DIAGRA = [this](std::string_view n) { pictures.emplace_back(n); };
        prompter::testing::set_model_hint_watcher(
            [this](int32_t mode, std::string_view text) { hints.emplace_back(mode, text); });
        model_words();
    }
    void TearDown() override {
        // The watcher's lambda holds this fixture's address, so it is removed while the fixture
        // still exists. Left in place, a hint from a later test would write into a destroyed
        // object.
        prompter::testing::set_model_hint_watcher(nullptr);
        PromptSession::TearDown();
    }
    // The model words the prompts offer, as an initialised model holds them.
    static void model_words() {
        // These globals surface as defaults: DT is the first foam field "Time step [s]" (0.25),
        // and ScaleSwitch, LambdaUp and LambdaDown are the last three OPTIMA fields (1, 10, 0.5).
        core::DT = 0.25f;
        rtd::ScaleSwitch = 1;
        rtd::LambdaUp = 10.0f;
        rtd::LambdaDown = 0.5f;
    }
    // The command with every field left to its default (no field is asked).
    static std::vector<float> offered(const std::string& cmd) {
        // The semicolon accepts the defaults for everything not typed. The command still completes
        // with 0, so it stores its answers like a typed one; calling this is therefore not a pure
        // read and can change what the next command offers.
        typed(cmd + ";");
        EXPECT_EQ(diap(1, cmd), 0) << cmd;
        return items_from(1);
    }
    // Filled by the DIAGRA replacement from SetUp.
    std::vector<std::string> pictures;
    Hints hints;
};

const std::string kModel = "Model (=0,1,2 ODE, =3,... file)";
const std::string kIter = "No of iterations";
// Four fields that LINREG, LAGREG and NELREG have in common after their first field. NLR2 has its
// own list because it asks for two X columns.
const std::vector<std::string> kRegressionColumns = {
    "Column of X", "Column of Y", "Column of prediction", "Column of sigma (>0)"};
// The Fung fields close the default field lists of both EPIPE and ELONEX, after six fixed fields
// each.
const std::vector<std::string> kFung = {"c1", "c2", "b1", "b2", "b3", "n-integ"};
// One value for each kFung label. The first five are the material constants at start; the final
// 100 is the default of n-integ, for which EPIPER offers 20 instead.
const std::vector<float> kFungValues = {30523, 431, 5.366f, 3.559f, -0.3172f, 100};

// Takes its first list by value because it is extended and returned. In calls with a braced first
// list, the named second vector decides between this overload and the float one.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Labels and defaults of every prompt set at program start, with the first console line and the
// picture each shows before its fields; the tube models open their default model's fields.
TEST_F(RtdModelPrompts, LabelsAndDefaultsAtStart) {
    // FOAM and FOAMS end with these same eight fields. FOAMV and FOAMSE spell out their own lists,
    // since their endings differ.
    const std::vector<std::string> foam_tail = {"time max [s]",
                                                "Alfa correction (1.phase)",
                                                "Alfa correction (foam phase)",
                                                "Alfa correction (free water phase)",
                                                "Alfa correction (bound water phase)",
                                                "col T",
                                                "col p",
                                                "col eps"};
    // One row per command. The values are matched by position with the labels, and first_line may
    // hold several console lines: it is the expected beginning of the output, not the whole of it.
    const struct Case {
        std::string cmd;
        std::vector<std::string> labels;
        std::vector<float> values;
        std::string first_line;
        std::vector<std::string> pictures;
    } cases[] = {
        {"LINREG",
         join({"Degree of polynomial"}, kRegressionColumns),
         {0, 2, 3, 4, 3},
         " Linear polynomial regression (data from observation matrix)\n"
         " High sigma decreases weights of corresponding points.\n",
         {}},
        {"LAGREG",
         join({"Degree of polynomial"}, kRegressionColumns),
         {0, 2, 3, 4, 3},
         " Laguerre function regression (data from observation matrix)\n",
         {}},
        {"NELREG",
         join({"Model (0-unknown,1-exp,2-double exp,3-Gauss,4-.."}, kRegressionColumns),
         {0, 2, 3, 4, 3},
         " Nonlinear regression (data from observation matrix)\n"
         " MODEL=0 best model selection, =1 exponential, =2 two exponentials, =3 Gauss\n"
         " =4 rational, =5 logistics, =6 series, =7 axial dispersion I., =8 axial disp.II "
         "(t^3/2),\n"
         " =9 sin, =10 sin+linear, =11 sin+sin, =12 power law, ...\n",
         {"$NELREG.BMP"}},
        {"NLR2",
         {"Model (0-unknown,1-linear,2-expon,3-power,...)", "Column of X1", "Column of X2",
          "Column of Y", "Column of prediction", "Column of weights (>0)"},
         {0, 2, 2, 3, 4, 3},
         " Nonlinear regression with two independent variables,e.g. Y=a1+a2*x1^a3*x2^a4\n"
         " Data are in the observation matrix (X1,X2,Y,Yprediction,Sigma)\n"
         " MODEL=0 best model selection, =1 linear, =2 bilinear, =3 quadratic,\n"
         " =4 exponential, =5,6 power law, =7 rational, =8,9 power-exp, =10,11 Gauss\n",
         {"$NLR2.BMP"}},
        {"OPTIMA",
         {kModel, kIter, "parameter scaling [1]", "lambda increase [>1]", "lambda decrease [<1]"},
         {7, 3, 1, 10, 0.5f},
         " Minimisation sum of squares in 0 pairs",
         {}},
        {"SOMA",
         {kModel, kIter, "Specimens (>2)", "Perturb (0,1)", "Step (0.11 - .9)", "MASS (1.1-3)",
          "Weight of initial estimate (0,1)"},
         {7, 3, 3, 0.9f, 0.3f, 2.5f, 0.8f},
         " SOMA migration algorithm for optimisation.\n Minimisation",
         {}},
        {"NELDER",
         {kModel, kIter, "No of steps in 1D optimisation", "Expansion (>1)", "Contraction (0,1)",
          "Simplex reduction (0-1)"},
         {7, 3, 1, 1.8f, 0.3f, 0.3f},
         " NELDER MEAD algorithm for optimisation.\n Minimisation",
         {}},
        {"RANDOM", {kModel, kIter}, {7, 3}, " RANDOM search.\n", {}},
        {"GMOD",
         {kModel, "Index of changed parameter", "Pmin", "Pmax", "No of changes", "Column of MOP",
          "Colour"},
         {7, 1, 0.1f, 1, 5, 4, 0},
         " Graph of model prediction. Select one of the following parameters which is to be "
         "changed:\n\n Sensitivity of prediction d(deltaY/Y)/d(deltaP/P) to the parameter "
         "relative changes is calculated.\n",
         {}},
        {"EPIPE",
         join({"measured outer R [m]", "initial inner ri [m]", "initial outer ro [m]",
               "axial stretch [-]", "opening angle alpha [deg]", "1-Fung,2-Holz,3-Gent"},
              kFung),
         join({0.01f, 0.0079877f, 0.009837f, 1.315f, 75, 1}, kFungValues),
         " Calculation of internal pressure (transmural pressure) given measured outer radius "
         "of aorta.\n Initial dimensions of unloaded aorta, as well as opening angle must be "
         "specified.\n Constitutive equation can be selected.\n 1-Fung C1,C2,B1,B2,B3, "
         "2-Holzapfel C1,k1,k2,(sin beta)^2,\n 3-NeoHook+Gent C,Jm,Mju,beta\n"
         " FUNG 5-param.model c1,c2,b1,b2,b3.\n",
         {"$EPIPE.BMP"}},
        {"EPIPER",
         {"measured outer R [m]", "twist [deg]", "initial inner ri [m]", "initial outer ro [m]",
          "axial stretch after load [-]", "axial stretch before load [-]",
          "opening angle alpha [deg]", "1-Fung (nd),4-Gent,5-Holz", "C (Hook)", "mju",
          "Jm (max.stretch iso)", "Jf (anisotropic)", "(SIN beta)**2", "n-integ"},
         {0.01f, 0, 0.0079877f, 0.009837f, 1.315f, 1, 75, 4, 3.559f, 30523, 431, 5.366f, 0, 20},
         " Calculation of pressure, load and moment given measured outer radius of aorta and "
         "twist.\n",
         {"$EPIPE.BMP"}},
        {"ELONEX",
         join({"Axial stretch [-]", "Transversal stretch [-]", "H-initial thickness [m]",
               "Width axial [m]", "Width transversal [m]", "Type (1-Fung bi,2-Fung uniax,3-..."},
              kFung),
         join({1.2f, 1, 0.002f, 0.05f, 0.01f, 1}, kFungValues),
         " Calculation of axial and transversal forces at sides of rectangular plate.\n\n"
         " Constitutive equation and type of loading can be selected.\n",
         {"$ELONEX.BMP"}},
        {"FOAM",
         join({"Time step [s]", "Thickness H [m]", "Mass [kg]", "Omega water [-]", "T0",
               "Vexpansion", "ALPHA crust", "PSI-permeability (0-constrained)",
               "Consistency preexp", "Bubble radius [m]"},
              foam_tail),
         {0.25f, 0.008f, 0.25f, 0.6f, 30, 3, 0.0001f, 2e-7f, 0.1f, 2e-6f, 500, 1, 1, 1, 1, 2, 3, 4},
         " Expansion of waffle (integral foam, Crust)\n",
         {}},
        {"FOAMS",
         join({"Time step [s]", "Thickness H [m]", "Mass [kg]", "Omega water [-]", "T0",
               "EPS-final", "K (eps=K.dpm)", "PSI-permeability (0-constrained)", "M-exponent eps",
               "N-exponent flowrate"},
              foam_tail),
         {0.25f, 0.008f, 0.25f, 0.6f, 30, 0.7f, 1.1f, 1e-19f, 1, 2, 500, 1, 1, 1, 1, 2, 3, 4},
         " Expansion of waffle (empirical power law model)\n",
         {}},
        {"FOAMSE",
         {"T-evaporation [C]", "time-evaporation [s]", "time to 100C", "Thickness H [m]",
          "Mass [kg]", "Omega water [-]", "T0", "EPS-final", "M-exponent eps",
          "N-exponent flowrate"},
         {110, 200, 30, 0.008f, 0.25f, 0.6f, 30, 0.7f, 1, 2},
         " ESTIMATE PARAMETERS OF EXPONENTIAL MODEL\n",
         {}},
        {"FOAMV",
         {"Time step [s]", "Thickness H [m]", "Mass [kg]", "Omega water [-]",
          "ALPHA<0 crust suppressed)", "PSI-permeability", "Consistency preexp",
          "Bubble radius initial [m]", "Bubble radius final [m]", "Porosity", "Transition T [C]",
          "time max [s]", "Alfa correction (I.phase)", "Alfa correction (II.phase)",
          "Alfa correction (bound water phase)"},
         {0.25f, 0.008f, 0.25f, 0.6f, 0.0001f, 2e-7f, 0.1f, 2e-6f, 0.002f, 0.7f, 110, 500, 1, 1, 1},
         " Expansion of waffle (smooth II+III transition)\n",
         {}},
    };
    // The input script is empty because the semicolon added by offered answers each field, so no
    // key is needed.
    run("", [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.cmd);
            // Answers stored by the previous row would otherwise appear as defaults here: NLR2 and
            // NELREG, for example, share columns. The model words are set again too, since the
            // foam commands write the time step.
            prompter::testing::reset_prompter_state();
            model_words();
            console->writes.clear();
            pictures.clear();
            // The command must run first: the labels, console text and pictures checked below are
            // what it leaves behind. Exact float comparison works because the defaults were never
            // typed and so did not pass through the expression evaluator.
            EXPECT_EQ(offered(c.cmd), c.values);
            EXPECT_EQ(labels_from(1), c.labels);
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test. Fields or further lines may follow the expected text.
            EXPECT_EQ(console->text().rfind(c.first_line, 0), 0u) << console->text();
            EXPECT_EQ(pictures, c.pictures);
        }
    });
}

// The answers kept by one command are the next defaults of the others; Esc keeps nothing and
// RANDOM keeps nothing.
TEST_F(RtdModelPrompts, RegressionAndOptimiserAnswersAreShared) {
    // All three script lines serve the bare LINREG below. The other commands carry their full
    // answers or end in a semicolon and consume nothing.
    run("line 9\nline 9\nkey ESC\n", [&] {
        // Model 5, X in column 2, Y in 6, prediction in 7, sigma in 8. LINREG then offers 5 as its
        // degree, so the model number and the polynomial degree share one remembered value.
        typed("NELREG 5,2,6,7,8");
        EXPECT_EQ(diap(1, "NELREG"), 0);
        EXPECT_EQ(offered("LINREG"), (std::vector<float>{5, 2, 6, 7, 8}));
        EXPECT_EQ(offered("NLR2"), (std::vector<float>{5, 2, 2, 6, 7, 8})) << "X2 untouched";

        // The two 9s answer the degree and the X column, then Esc stops at the third field. LAGREG
        // still offers 5 and 2, so answers already given are dropped along with the rest.
        typed("LINREG");
        EXPECT_EQ(diap(1, "LINREG"), -1);
        EXPECT_EQ(offered("LAGREG"), (std::vector<float>{5, 2, 6, 7, 8}));

        // Five of these seven answers are kept. The number of changes (8) and the colour (2) are
        // not: the next GMOD offers 5 and 0 again.
        typed("GMOD 1,3,0.5,2,8,9,2");
        EXPECT_EQ(diap(1, "GMOD"), 0);
        EXPECT_EQ(offered("GMOD"), (std::vector<float>{1, 3, 0.5f, 2, 5, 9, 0}));
        EXPECT_EQ(offered("LINREG")[3], 9.0f) << "the column of MOP is the prediction column";

        // Only model 1 and 50 iterations are typed. The 2 and 10 given to RANDOM next must leave
        // no trace, so RANDOM itself and then OPTIMA still offer 1 and 50.
        typed("NELDER 1,50;");
        EXPECT_EQ(diap(1, "NELDER"), 0);
        typed("RANDOM 2,10");
        EXPECT_EQ(diap(1, "RANDOM"), 0);
        EXPECT_EQ(offered("RANDOM"), (std::vector<float>{1, 50}));
        // The last three values come from the model words set in SetUp, not from NELDER's answers.
        EXPECT_EQ(offered("OPTIMA"), (std::vector<float>{1, 50, 1, 10, 0.5f}));
    });
}

// The explanation lists the comparison and the parameter table as they stand; the hints name
// what is missing, the comparison hint last.
TEST_F(RtdModelPrompts, OptimiserExplanationAndHints) {
    // The long name shows where each listing cuts: the OPTIMA table keeps six characters (VISCOS),
    // the GMOD list four (VISC).
    core::ParamName.set("A", 1);
    core::ParamName.set("VISCOSITY", 2);
    for (int32_t i = 3; i <= 12; ++i) core::ParamName.set(fio::fmt("('P',I0)", i), i);
    // One Enter for each of OPTIMA's five fields. The GMOD and loop commands below end in a
    // semicolon and need no keys.
    run("key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n", [&] {
        rtd::NP = 12;
        // A nonzero NCOMP does not silence the comparison hint by itself: it still appears here
        // with ICOMP(2) at 0. With 12 parameters defined, the parameter hint stays away.
        rtd::NCOMP = 2;
        rtd::ICOMP(1) = 4;
        rtd::ICOMP(2) = 0;
        typed("OPTIMA");
        EXPECT_EQ(diap(1, "OPTIMA"), 0);
        EXPECT_EQ(hints, (Hints{{4, "Use COMPAR,CRITER to define compared columns"}}));
        // These pictures accompany the fields as they are asked. With all fields defaulted by a
        // semicolon, as in the start test, OPTIMA shows none.
        EXPECT_EQ(pictures, (std::vector<std::string>{"$OMAMOD.BMP", "$OMAITER.BMP", "$OMAscal.BMP",
                                                      "$OMALAM.BMP"}));
        // Takes everything before the first field label, less the one character in front of it.
        // The table breaks after ten names, so P11 and P12 stand on a second line.
        EXPECT_EQ(console->text().substr(0, console->text().find(kModel) - 1),
                  " Minimisation sum of squares in 2 pairs of columns of observation matrix (  4"
                  "  0).\n"
                  " Optimised model can be either system of ordinary differential equations "
                  "(MOD-file)\n"
                  " or any sequence of KVD calculations described in a SESion-file.\n"
                  " Total number of model parameters is12:A      VISCOS P3     P4     P5     P6"
                  "     P7     P8     P9     P10    \n"
                  "P11    P12    \n");

        console->writes.clear();
        typed("GMOD;");
        EXPECT_EQ(diap(1, "GMOD"), 0);
        // Each entry takes seven characters: a two-digit index, a blank and the name padded or cut
        // to four. Nine entries fill a line, so the first line ends with P9.
        EXPECT_NE(console->text().find("\n 1 A    2 VISC 3 P3   4 P4   5 P5   6 P6   7 P7   8 P8"
                                       "   9 P9  \n"),
                  std::string::npos)
            << console->text();

        // With no parameters and no comparison, both hints become due. Only OPTIMA gives the
        // parameter hint; SOMA and RANDOM give just the comparison hint.
        rtd::NP = 0;
        rtd::NCOMP = 0;
        for (const char* cmd : {"OPTIMA", "SOMA", "RANDOM"}) {
            hints.clear();
            console->writes.clear();
            offered(cmd);
            // RANDOM prints its title and no parameter table, so its output is compared as a
            // whole.
            if (std::string(cmd) == "RANDOM") {
                EXPECT_EQ(console->text(), " RANDOM search.\n");
            } else {
                EXPECT_TRUE(console->has(" Total number of model parameters is 0:\n"));
            }
            // The wording differs by one blank after the comma, and the comparison is exact.
            const std::string compare = std::string(cmd) == "OPTIMA"
                                            ? "Use COMPAR,CRITER to define compared columns"
                                            : "Use COMPAR, CRITER to define compared columns";
            Hints expected{{4, compare}};
            // Inserted at the front because the order of the hints is part of the check.
            if (std::string(cmd) == "OPTIMA")
                expected.insert(
                    expected.begin(),
                    std::make_pair(4, std::string("Use PARDEF to define optimised parameters")));
            EXPECT_EQ(hints, expected) << cmd;
        }
        // ICOMP(1) still holds 4 from the start of the test, so with ICOMP(2) at 3 both columns
        // are set and neither hint is due.
        rtd::NP = 1;
        rtd::NCOMP = 1;
        rtd::ICOMP(2) = 3;
        hints.clear();
        offered("OPTIMA");
        EXPECT_TRUE(hints.empty());
    });
}

// The selector's answer chooses the model's fields, whose defaults are the remembered constants
// within the model's limits; a selector without a model leaves the definition's fields.
TEST_F(RtdModelPrompts, TubeModelFieldsFollowTheSelector) {
    // The line stops just before the selector field. The count includes the fixed fields: six for
    // ELONEX and EPIPE, eight for EPIPER. EPIPER model 4 thus has 8 + 6 = 14. Rows without a model
    // expect one remaining field with an empty label.
    const struct Case {
        std::string line, selector;
        int32_t count;
        std::vector<std::string> labels;
        std::vector<float> values;
        std::string model_line;
    } cases[] = {
        {"ELONEX 1.2,1,0.002,0.05,0.01",
         "3.6",
         11,
         {"C", "k1", "k2", "(SIN beta)**2", "n-integ"},
         {2, 0.5f, 0.8f, -0.4f, 100},
         " Holzapfel 4-param.model C,k1,k2,beta."},
        {"ELONEX 1.2,1,0.002,0.05,0.01",
         "8",
         11,
         {"c", "mju", "Jm (max.stretch)", "(SIN beta)**2", "ITER"},
         {2, 0.5f, 0.8f, -0.4f, 100},
         " Gent 4-param.model C,mju,Jm,beta."},
        {"EPIPE 0.01,0.008,0.0098,1.3,75",
         "2",
         11,
         {"C", "k1", "k2", "(SIN beta)**2", "n-integ"},
         {2, 0.5f, 0.8f, 0, 100},
         " Holzapfel 4-param.model C,k1,k2,beta."},
        {"EPIPE 0.01,0.008,0.0098,1.3,75",
         "3",
         10,
         {"C (Hook)", "mju", "Jm (max.stretch)", "(SIN beta)**2"},
         {2, 0.5f, 0.8f, 0},
         " Gent+Hook-Drask 4-param.model C,mju,Jm,beta."},
        {"EPIPER 0.01,0,0.008,0.0098,1.3,1,75",
         "3",
         13,
         {"C (Hook)", "mju", "Jf (anisotropic)", "(SIN beta)**2", "n-integ"},
         {-0.4f, 2, 1.1f, 0.9f, 20},
         " Gent+Hook 4-param C,mju,Jf,beta."},
        {"EPIPER 0.01,0,0.008,0.0098,1.3,1,75",
         "4",
         14,
         {"C (Hook)", "mju", "Jm (max.stretch iso)", "Jf (anisotropic)", "(SIN beta)**2",
          "n-integ"},
         {-0.4f, 2, 1.1f, 1.1f, 0.9f, 20},
         " Gent+Hook 5-param C,mju,Jm,Jf,beta."},
        {"EPIPER 0.01,0,0.008,0.0098,1.3,1,75",
         "5",
         13,
         {"C", "k1", "k2", "(SIN beta)**2", "n-integ"},
         {2, 0.5f, 0.8f, 0, 20},
         " Holzapfel 4-param.model C,k1,k2,beta."},
        {"ELONEX 1.2,1,0.002,0.05,0.01", "10", 7, {""}, {}, ""},
        {"EPIPE 0.01,0.008,0.0098,1.3,75", "4", 7, {""}, {}, ""},
        {"EPIPER 0.01,0,0.008,0.0098,1.3,1,75", "2", 9, {""}, {}, ""},
    };
    // Each selector answered at its prompt, then typed on the line with the rest left to the
    // defaults: the model on the line decides the fields either way.
    std::string script;
    // One script line per row, in row order, used by the pass that stops at the selector prompt.
    // The pass with the selector on the line reads none, so the script stays in step. The
    // semicolon leaves the model's own fields to their defaults.
    for (const Case& c : cases) script += "line " + c.selector + ";\n";
    run(script, [&] {
        for (const Case& c : cases)
            for (const std::string& line : {c.line, c.line + "," + c.selector + ";"}) {
                SCOPED_TRACE(line + " / " + c.selector);
                // The pass before may have stored its answers, so the state is reset before the
                // constants are set; the other way round, the reset could undo them.
                prompter::testing::reset_prompter_state();
                // Index 0 is a filler; the constants sit at 1 to 5. ELONEX offers the -0.4 at
                // index 4 unchanged as (SIN beta)**2, while EPIPE raises it to 0. EPIPER model 4
                // reads indices 4, 1, 2, 3, 5: C is -0.4, mju 2, Jm and Jf go from 0.5 and 0.8 up
                // to 1.1, and 1.5 comes down to 0.9.
                remembered().TubeMaterialParameter = {0, 2.0f, 0.5f, 0.8f, -0.4f, 1.5f};
                console->writes.clear();
                typed(line);
                EXPECT_EQ(diap(1, c.line.substr(0, c.line.find(' '))), 0);
                // Number of the first field that depends on the selector: 7 for ELONEX and EPIPE,
                // 9 for EPIPER. Reading from here leaves the geometry and the selector out of the
                // comparison.
                const int32_t first = prompt_table().firstDependentField;
                EXPECT_EQ(prompt_table().fieldCount, c.count);
                EXPECT_EQ(labels_from(first), c.labels);
                // An empty list means the row makes no claim about values; comparing it would
                // fail, because one unlabelled field remains.
                if (!c.values.empty()) {
                    EXPECT_EQ(items_from(first), c.values);
                }
                const std::string text = console->text();
                // Without a model no description may appear, not even that of the default model.
                // With one, the line must come exactly once, whether the selector was typed or
                // answered at the prompt.
                if (c.model_line.empty()) {
                    EXPECT_EQ(text.find("-param"), std::string::npos);
                } else {
                    EXPECT_EQ(occurrences(text, c.model_line + "\n"), 1u);
                }
            }
    });
}

// EPIPE and EPIPER share geometry and constants, EPIPER's Gent forms read the constants in
// another order than it stores them, and ELONEX reads them but never stores them.
TEST_F(RtdModelPrompts, TubeAnswersAreRememberedByPosition) {
    run("", [&] {
        // Stores 10, 20, 30, 40, 0.5 at positions 1 to 5, in field order C, mju, Jm, Jf, (SIN
        // beta)**2.
        typed("EPIPER 0.012,5,0.008,0.0098,1.3,1.1,60,4,10,20,30,40,0.5,20");
        EXPECT_EQ(diap(1, "EPIPER"), 0);
        // The 9s stand where the material constants are. If ELONEX stored them, they would show up
        // in the EPIPER defaults read next.
        typed("ELONEX 1.3,1,0.002,0.05,0.01,1,9,9,9,9,9,100");
        EXPECT_EQ(diap(1, "ELONEX"), 0);
        // Reading in the order 4, 1, 2, 3, 5 turns the stored 10, 20, 30, 40, 0.5 into 40, 10, 20,
        // 30, 0.5. Because this call also stores what it offers, positions 1 to 5 now hold that
        // new order, which EPIPE then shows as c1 to b3. Another EPIPER call before EPIPE would
        // rotate them again.
        const std::vector<float> epiper = offered("EPIPER");
        // Skips the eight fixed fields, from the outer radius to the model selector.
        EXPECT_EQ(std::vector<float>(epiper.begin() + 8, epiper.end()),
                  (std::vector<float>{40, 10, 20, 30, 0.5f, 20}));
        EXPECT_EQ(epiper[1], 5.0f) << "the twist";
        EXPECT_FLOAT_EQ(epiper[5], 1.1f) << "the stretch before load";
        // That EPIPER stored its Gent fields back in its own order.
        expect_floats(offered("EPIPE"),
                      {0.012f, 0.008f, 0.0098f, 1.3f, 60, 1, 40, 10, 20, 30, 0.5f, 100});
        EXPECT_FLOAT_EQ(offered("ELONEX")[0], 1.3f);
    });
}

// The foam commands share their remembered parameters and write the model's time step.
TEST_F(RtdModelPrompts, FoamParametersAreShared) {
    run("key ESC\n", [&] {
        // Sets the values FOAM is expected to share: thickness 0.01, crust 0.0002, permeability
        // 0.5, consistency 0.2, initial bubble radius 0.25 and end time 800.
        typed("FOAMV 0.2,0.01,0.3,0.5,0.0002,0.5,0.2,0.25,0.003,0.65,120,800,1,1,1");
        EXPECT_EQ(diap(1, "FOAMV"), 0);
        EXPECT_FLOAT_EQ(core::DT(), 0.2f);
        // Its permeability of 1e-19 is remembered apart from the other one: FOAM still offers the
        // 0.5 typed in FOAMV.
        typed("FOAMS 0.2,0.01,0.3,0.5,30,0.65,1.1,1e-19,1.5,2,800,1,1,1,1,2,3,4");
        EXPECT_EQ(diap(1, "FOAMS"), 0);
        const std::vector<float> foam = offered("FOAM");
        // Picks by zero-based position, so foam[6] is the seventh field, "ALPHA crust", and
        // foam[10] is "time max [s]".
        const std::vector<float> shared = {foam[1], foam[6], foam[7], foam[8], foam[9], foam[10]};
        expect_floats(shared, {0.01f, 0.0002f, 0.5f, 0.2f, 0.25f, 800});
        const std::vector<float> foamse = offered("FOAMSE");
        // The first three are still the start values; the 120 typed as FOAMV's transition
        // temperature does not reach T-evaporation. The exponent 1.5 comes from FOAMS.
        expect_floats({foamse[0], foamse[1], foamse[2], foamse[7], foamse[8]},
                      {110, 200, 30, 0.65f, 1.5f});
        // With nothing on the line the first field is asked, and the script's only key, Esc, ends
        // the command there.
        typed("FOAMV");
        EXPECT_EQ(diap(1, "FOAMV"), -1);
        EXPECT_FLOAT_EQ(core::DT(), 0.2f) << "Esc keeps the time step";
    });
}

// Whole numbers below 1000 show in integer form, the others in exponent form.
TEST_F(RtdModelPrompts, FoamEstimatePromptLines) {
    // One Enter for each of FOAMSE's ten fields, so every prompt line is written with its default.
    std::string keys;
    for (int i = 0; i < 10; ++i) keys += "key ENTER\n";
    run(keys, [&] {
        typed("FOAMSE");
        EXPECT_EQ(diap(1, "FOAMSE"), 0);
    });
    // The integer form is four characters wide, giving " 110" and "   2". The exponent form has a
    // mantissa below 1 with three decimals, so 0.008 appears as 0.800E-02 and 0.6 as 0.600E+00.
    for (const char* line : {" T-evaporation [C] [ 110] >", " Thickness H [m] [ 0.800E-02] >",
                             " Omega water [-] [ 0.600E+00] >", " N-exponent flowrate [   2] >"})
        EXPECT_TRUE(console->has(line)) << line << "\n" << console->text();
}
