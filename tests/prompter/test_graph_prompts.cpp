// Prompt sets of the list commands, graphs, response plots, detectors, picking, scale and grid.
#include "prompt_session.hpp"

#include "core/catalogue.hpp"
#include "graphics/plot_state.hpp"

#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

namespace {

// One row of the prompt table. The loop in GraphPromptSetsOfferTheirLabelsAndDefaults types cmd
// without items, calls diap with ikey, accepts the defaults and looks for every entry of lines in
// the console text. The entries are looked up separately, so a row fixes the wording and the
// defaults but not the order in which they appear.
struct PromptCase {
    const char* cmd;
    // The number diap receives before the command name. Several rows show it coming back as a
    // default: GFSF with 3 offers surface 3, GFCR with -2 offers curve -2, and CTN with 2 offers
    // UX, the second name of its list. Others limit it, as GCR does when 0 becomes curve 1.
    int32_t ikey;
    // Both the field count the prompt must build and the number of ENTER keys in the script. CTN
    // has 20: the parameter, the number of nodes and nine pairs of node and column, 2 + 2 * 9.
    int32_t fields;
    std::vector<std::string> lines; // prompt and help lines, as written
};

const std::vector<PromptCase>& prompt_cases() {
    // Built at the first call and kept, so the returned reference stays valid. Some defaults come
    // from small_model: STREAMN ends at node 7 because ND is 7, and the file names begin with
    // PLATE. In these rows a whole number is shown four wide and a fraction in exponent form, so
    // 300 reads [ 300] and 0.05 reads [ 0.500E-01].
    static const std::vector<PromptCase> cases = {
        {"EPLIST",
         5,
         4,
         {" [F1-mouse] first element [   1] >", " [F1-mouse] last element [   5] >",
          " increment [   1] >", " index/name of parameter [ENAlpha] > ",
          " Element parameter list (EQ-flowrate,ERE-Re,ETAU-stress,EII-invariant,EFOUL-fouling,"
          "EPOWER,\n ENA-alpha stress,ENB-beta stress,EMA-alpha moment,EMISE-von Mises...)\n"}},
        {"DOFLIS",
         9,
         1,
         {" Calculate and display min/max DOF-values\n"
          " 1-Bound.Cond.,2-result,3-Init.Cond.,4-temporary [   2] >"}},
        {"VARL", 1, 1, {" Only list of variabs=0, with comments =1 [   1] >"}},
        {"GCR",
         0,
         4,
         {" Graph XY - selected DOF along selected CURVE\n Curve [   1] >",
          " DOF:TEMP,PRES,... [TEMP] > ", " 1-Bound.Cond.,2-Result,3-Init.Cond. [   2] >",
          " Font height (pix) [  12] >"}},
        {"GFCR",
         -2,
         3,
         {" Graph XY - user function along selected CURVE. You can use function\n DOF(name,zone,"
          "x,y,z) or EPA(name,x,y,z) in expression, if the BOX operation has been done.\n"
          " Curve [  -2] >",
          " Index of function [   1] >"}},
        {"GFSF",
         3,
         4,
         {" Isolines of user function on selected SURFACE.", " Surface [   3] >",
          " Minimum [   0] >", " Maximum [   1] >"}},
        {"GPIPE",
         0,
         6,
         {" Graph 1D (Pipes,Heat exchangers,Shells)- selected degree of freedom visualised in "
          "colours.\n DOF:Temp,Pres,Cn,Ux,Uy,Rz,Volt [TEMP] > ",
          " 1-Bound.Cond.,2-result,3-Init.Cond. [   2] >", " Thickness [1-4] [   2] >",
          " Label X [X [m]] > ", " Label Y [Y [m]] > "}},
        {"GRAPH",
         3,
         12,
         {" Graph 2D - contours of selected degree of freedom\n"
          " DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,.. [UY] > ",
          " Plot Mesh (>0) [   0] >", " Value-max [   0] >", " Font height [pixels] [   0] >",
          " Label X [X-or axis] > ", " Label Y [Y-or radius] > "}},
        {"GVEL",
         1,
         10,
         {" Velocities Vx,Vx - arrows\n 1-Bound.Cond.,2-result,3-Init.Cond. [   2] >",
          " Step [   3] >", " Font height (pixels) [  12] >", " Label Y [Y-or radius] > "}},
        {"STREAM",
         1,
         2,
         {" Plot streamlines starting from points specified by mouse (L-click, R-click ends).\n"
          " Do not forget the BOX command, hich has had to be executed previously.\n"
          " Time step [ 0.500E-01] >",
          " No of time steps [  40] >"}},
        {"STREAMN",
         1,
         5,
         {" Plot streamlines starting from selected nodes.\n", " First node [   1] >",
          " Last node [   7] >", " step node [   1] >"}},
        {"TGRID",
         -3,
         1,
         {" TGRID-Contours of results calculated on an auxilliary rectangular grid\n"
          " Data from file $T000i.OUT.\n Index of time step [  -3] >"}},
        {"AGRID",
         1,
         4,
         {" Data from $Txxxx.OUT.\n Index of FIRST time step [   1] >",
          " Index of LAST time step [   1] >", " maximum value [ 300] >"}},
        {"GRAFUN",
         1,
         4,
         {" simultaneously TIME,XX,YY,ZZ,II,DP,RE,TEMP,UX,...RX,...VOLT,VX,...PRES,PS,OMG,...\n"
          " Index of function (-10:50) [  -1] >",
          " Range X from [   0] >", " to [   1] >"}},
        {"GRATIM",
         0,
         1,
         {" Time course of DOF in picked nodes (L-click select, R-click end) from PLATE.OUT\n"
          " Recorded parameter TEMP,UX,... [TEMP] > "}},
        {"GRATEL",
         2,
         1,
         {" Time course of EPAR in picked elements (L-click select, R-click end) from "
          "PLATE.TEP\n Recorded parameter ENA,ERE,... [ENBeta] > "}},
        {"CTN",
         2,
         20,
         {" Data are read from PLATE.OUT\n Recorded parameter TEMP,UX,... [UX] > ",
          " Number of nodes [   1] >", " [F1-mouse]  1. node index (; quit) [   1] >",
          "  1. node DOF into column [   2] >", " [F1-mouse]  9. node index (; quit) [   9] >",
          "  9. node DOF into column [  10] >"}},
        {"CTTN", 1, 20, {" Only data at time t specified in the 1st columns of MOP are saved\n"}},
        {"CTE",
         1,
         20,
         {" Time course of EPAR of specified elements transferred to columns of MOP.\n"
          " Data are read from PLATE.TEP\n Recorded parameter ETX,... [ENAlpha] > ",
          " Number of elements [   1] >", " [F1-mouse]  5. element index [   5] >",
          "  5. element EPAR to column [   6] >"}},
        {"NFPLOT",
         7,
         4,
         {" [F1-mouse] first node [   1] >", " [F1-mouse] last node [   7] >",
          " increment [   1] >", " DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,.. [TEMP] > "}},
        {"PFPLOT",
         0,
         3,
         {" Calculates min/max values of selected DOF and displays it graphically in points "
          "PT\n Analog devices are attached to points connected with nodes by operation "
          "NMERGE.\n Zone 1-Bound.Cond.,2-Result,3-Init.Cond. [   0] >",
          " Size (0-3) [   1] >"}},
        {"TCP",
         2,
         3,
         {" Plot a time curve (add into existing graph)\n"
          " [F1-mouse] Select curve (2,3,...,10) [   2] >",
          " 0-line, <10-points, >10-line+points [   0] >", " Color (0-black) [   0] >"}},
        {"DETPLO",
         1,
         3,
         {" Plot detectors\n Detector no. [   1] >", " Last detector [  10] >", " step [   1] >"}},
        {"TCL",
         -1,
         1,
         {" Plot intensity function Lambda(t)\n [F1-mouse] Select curve (2,3,...,10) [   2] >"}},
        {"TCF", -1, 1, {" Plot integral distribution F(t)\n"}},
        {"TCLEAR",
         2,
         2,
         {" Delete selected columns of MOP\n First deleted column [   2] >",
          " Last deleted column [  10] >"}},
        {"TCPXY",
         2,
         3,
         {" Plot XY curve. X,Y are arbitrary selected columnsof observation points matrix. Use "
          "CLS to rescale.\n Column of time (1,2,...,10) [   2] >",
          " Column of value (1,2,...,10) [   3] >"}},
        {"TCPXYM", 2, 3, {" Column of marks (1,2,...,10) [   1] >"}},
        {"EID",
         4,
         1,
         {" Information on elements selected by mouse (R-click terminates the operation)\n"
          " 1-Egroup,2-Rconst,3-Mprop,4-EPAR,5-geom,6-modify [   4] >"}},
        {"NID",
         3,
         2,
         {" Information on Nodes selected by mouse (R-click terminates the operation)\n"
          " Zone 1-Bound.Cond.,2-Result,3-Init.Cond. [   3] >",
          " DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,.. [TEMP] > "}},
        {"SCALE",
         0,
         6,
         {" Set range of X,Y in the window MODEL\n", " Label X [X] > ", " Label Y [Y] > "}},
        {"MAGNIF",
         0,
         3,
         {" Magnify and move range of X,Y in the window MODEL\n SCALE>1 increases range of axis "
          "(model appears smaller)\n MOVE>0 moves objects to the right or up\n"
          " Scale (relative) [   1] >",
          " move horizontal (relative) [   0] >"}},
        {"GRIDON",
         0,
         4,
         {" Grid for PT/ND definition using mouse (GRIDOF ends)\n Origin X [   0] >",
          " Increment DX [ 0.100E+00] >", " Increment DY [ 0.100E+00] >"}},
    };
    return cases;
}

// Script that answers n fields with ENTER, which takes the offered default. An n of 0 gives an
// empty script.
std::string enters(int32_t n) {
    std::string s;
    for (int32_t i = 0; i < n; ++i) s += "key ENTER\n";
    return s;
}

// Gives the commands of this file a common starting model. SETCOM comes first so that the
// assignments after it stand. The expected texts depend on these values, so a change here has to
// be carried into the prompt table.
void small_model() {
    core::SETCOM();
    core::ProblemName.set("PLATE");
    core::DT = 0.5f;
    core::STEP = 4;
    core::ND = 7;
    core::NTC = 5;
}

} // namespace

TEST_F(PromptSession, GraphPromptSetsOfferTheirLabelsAndDefaults) {
    for (const PromptCase& c : prompt_cases()) {
        SCOPED_TRACE(c.cmd);
        // The script holds one key per expected field, and the count is checked as well, so a
        // field gained or lost is noticed even when the listed texts are unchanged.
        run(enters(c.fields), [&] {
            small_model();
            typed(c.cmd);
            EXPECT_EQ(diap(c.ikey, c.cmd), 0);
            EXPECT_EQ(prompt_table().fieldCount, c.fields);
        });
        // Done after run has returned, when the output of the command is complete.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(console->has(line)) << line << "\nin:\n" << console->text();
    }
}

// The remembered DOF number is held within 1 to 30: 0 becomes 1 and 45 becomes 30. The limited
// number is stored before the first answer is read, so it survives a prompt that is left with ESC.
TEST_F(PromptSession, RememberedDofIsClampedForGoodAndPreviewOnlyWhenAsking) {
    std::vector<int32_t> previews;
    prompter_services().DRAWE = [&](int32_t mode) { previews.push_back(mode); };
    // The first GCR and NID ask, and each is left by one ESC. The two later commands have all
    // their items typed and must manage without a key, as the script has none left.
    run("key ESC\nkey ESC\n", [&] {
        small_model();
        remembered().CurrentDof = 0;
        typed("GCR");
        EXPECT_EQ(diap(1, "GCR"), -1);
        EXPECT_EQ(remembered().CurrentDof, 1) << "kept although the prompt was left";
        remembered().CurrentDof = 45;
        typed("NID");
        EXPECT_EQ(diap(1, "NID"), -1);
        EXPECT_EQ(remembered().CurrentDof, 30);
        // All four fields are given. The second is the DOF, so 5 becomes the remembered number,
        // while item 2 keeps the typed text and is not turned into a name.
        typed("GCR 2,5,2,12");
        EXPECT_EQ(diap(1, "GCR"), 0);
        EXPECT_EQ(remembered().CurrentDof, 5);
        EXPECT_EQ(item(2), "5");
        typed("GFSF 1,1,0,1");
        EXPECT_EQ(diap(1, "GFSF"), 0);
    });
    // Four commands give a single preview, with mode 2. The help text follows the same rule: GFSF
    // with four typed items must not print its Isolines heading.
    EXPECT_EQ(previews, std::vector<int32_t>{2}) << "none when every field was typed";
    EXPECT_EQ(console->text().find(" Isolines"), std::string::npos);
}

// GE and EPLIST share the remembered parameter number. GE also lists the calculated parameters out
// of NEPK, KEPN and KEPF, so it is called once before those tables are filled, which gives the
// Sorry text, and once after.
TEST_F(PromptSession, ElementParameterGraphListsCalculatedParameters) {
    // Five answers for the five fields of GE, 7 for the parameter and then four defaults; the ESC
    // leaves EPLIST. The second GE has all its items typed and needs no key.
    run("line 7\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ESC\n", [&] {
        small_model();
        typed("GE");
        EXPECT_EQ(diap(1, "GE"), 0);
        typed("EPLIST");
        EXPECT_EQ(diap(0, "EPLIST"), -1);
        EXPECT_EQ(prompt_table().field(4).value, 7.0f) << "the parameter GE remembered";
        EXPECT_EQ(prompt_table().default_text(4), cmdline::trim_right(core::epar_name(7)));
        // Kind 1 gets parameters 3 and 4, kind 5 gets parameter 3. KEPF is set just for the two
        // entries of parameter 3, and the list expected below names parameter 3 twice and does not
        // name 4.
        core::NEPK(1) = 2;
        core::KEPN(1, 1) = 3;
        core::KEPF(1, 1) = 1;
        core::KEPN(1, 2) = 4;
        core::NEPK(5) = 1;
        core::KEPN(5, 1) = 3;
        core::KEPF(5, 1) = 2;
        // The list of parameters is expected on the console even though no field is left to ask.
        // The typed 1 replaces the remembered 7.
        typed("GE 1,0,0,0,0");
        EXPECT_EQ(diap(1, "GE"), 0);
        EXPECT_EQ(prompt_table().GraphElementParameter, 1);
    });
    const std::string third(core::epar_name(3));
    EXPECT_TRUE(console->has(" Graph of element parameters: Sorry no paramater has been "
                             "calculated.\n Element parameter (name) [ENAlpha] > "));
    EXPECT_TRUE(console->has(" Graph of element parameters: " + third + "  " + third + " \n"))
        << "a name of two kinds is listed twice\n"
        << console->text();
}

TEST_F(PromptSession, GpipeLabelsAreTakenAsTypedAndTheValueSetIsShared) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // GPIPE uses six answers: the default DOF, value set 3, two defaults, the default X label and
    // a typed Y label. The ESC then leaves GRAPH at its first question.
    run("key ENTER\nline 3\nkey ENTER\nkey ENTER\nkey ENTER\nline Axial position (m)\n"
        "key ESC\n",
        [&] {
            small_model();
            typed("GPIPE");
            EXPECT_EQ(diap(1, "GPIPE"), 0);
            EXPECT_EQ(item(1), "TEMP");
            EXPECT_EQ(item(5), "X [m]");
            // A label answer is taken whole; its blanks and parentheses must not split or shorten
            // it.
            EXPECT_EQ(item(6), "Axial position (m)");
            typed("GRAPH");
            EXPECT_EQ(diap(1, "GRAPH"), -1);
            // GRAPH was left before field 2 could be answered, so the 3 is the value set chosen in
            // GPIPE, now offered as a default.
            EXPECT_EQ(prompt_table().field(2).value, 3.0f);
        });
    EXPECT_EQ(pictures, (std::vector<std::string>{"$GD1.BMP", "$GD2.BMP"}));
}

// The first field of GTC sets how many curve fields follow it: a count of 3 gives 1 + 3 = 4
// fields, and a count of 50 is cut to ten curves, giving 1 + 10 = 11.
TEST_F(PromptSession, CurveCountOfGtcKeepsThatManyCurveFields) {
    // The first GTC reads four answers: the count 3, two default curves and curve 7 in field 4.
    // The second reads the 50 and nothing more.
    run("line 3\nkey ENTER\nkey ENTER\nline 7\nline 50\n", [&] {
        small_model();
        typed("GTC");
        EXPECT_EQ(diap(-1, "GTC"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 4);
        EXPECT_EQ(ItemInt(4), 7);
        // Ten curves or more: curves 1 to 10 are taken without asking, no field past them.
        typed("GTC");
        EXPECT_EQ(diap(-1, "GTC"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 11);
        EXPECT_EQ(ItemInt(11), 10);
    });
    EXPECT_TRUE(console->has(
        " Time curves - automatic scale according to selected curves for plotting i=2,...10\n"
        " Number of curves for plotting [  10] >"));
    // Curve 3 is the last one asked for in the first call, and the second call asks for no curve,
    // so a prompt for curve 4 may not come from either.
    EXPECT_TRUE(console->has(" Index of curve 3 [   3] >"));
    EXPECT_FALSE(console->has(" Index of curve 4 [   4] >"));
}

// DETDEF has 11 fields, the detector number and ten words of DETTAB. DETDOF and DETFUN depend on
// the detector count in field 5: each detector adds a pair of fields, its number and its column,
// ahead of the last field.
TEST_F(PromptSession, DetectorPromptsBuildTheirDependentFields) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // The first line answers DETDEF, the next two DETDOF and the last DETFUN. DETDOF reads ten
    // answers: source 2, attenuation 0.5, two defaults, 2 detectors, four defaults for their pairs
    // and time step 4.
    run("line 3\nkey ENTER\nline 0.25\nkey ESC\n"
        "line 2\nline 0.5\nkey ENTER\nkey ENTER\nline 2\nkey ENTER\nkey ENTER\nkey ENTER\n"
        "key ENTER\nline 4\n"
        "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nline 11\nkey ESC\n",
        [&] {
            small_model();
            // Word j of detector 3 is j / 4, so a shown default tells which word it came from:
            // Front X offers word 1 as 0.25 and Front Y offers word 2 as 0.5. Item 3 is then
            // answered with 0.25 in place of 0.5, and the answer is kept after ESC.
            for (int32_t j = 1; j <= 10; ++j) core::DETTAB(3, j) = float(j) / 4.0f;
            typed("DETDEF");
            EXPECT_EQ(diap(1, "DETDEF"), -1);
            EXPECT_EQ(prompt_table().fieldCount, 11);
            EXPECT_EQ(ItemReal(3), 0.25f);
            typed("DETDOF");
            EXPECT_EQ(diap(1, "DETDOF"), 0);
            // Five fields up to the count, 2 * 2 for the detectors and one for the time step make
            // 10.
            EXPECT_EQ(prompt_table().fieldCount, 10);
            EXPECT_EQ(ItemInt(10), 4);
            EXPECT_EQ(remembered().CurrentDof, 2);
            EXPECT_EQ(remembered().DetectorAttenuation, 0.5f);
            EXPECT_EQ(remembered().DetectorCount, 2);
            typed("DETFUN");
            EXPECT_EQ(diap(1, "DETFUN"), -1);
            EXPECT_EQ(prompt_table().fieldCount, 6) << "eleven detectors add no fields";
        });
    EXPECT_TRUE(
        console->has(" Specify parameters for a collimated detector\n Detector no. [   1] >"));
    EXPECT_TRUE(console->has(" Front X [ 0.250E+00] >"));
    EXPECT_TRUE(console->has(" Front Y [ 0.500E+00] >"));
    EXPECT_TRUE(console->has(" Source TEMP,CN,CD,CA [TEMP] > "));
    EXPECT_TRUE(console->has(" No.of detectors [   1] >"));
    EXPECT_TRUE(console->has("   2. detector no. [   2] >"));
    EXPECT_TRUE(console->has("   2. response in column [   3] >"));
    EXPECT_TRUE(console->has(" time step (row of MOP) [   0] >"));
    EXPECT_TRUE(console->has(" (without and with the near source correction).\n"));
    EXPECT_EQ(pictures, (std::vector<std::string>{"$DETECT.BMP", "$DETREC.BMP", "$DETREC.BMP"}));
}

TEST_F(PromptSession, ScaleOffersTheRangeOfTheCurrentGraph) {
    graphics::plot_state().view = 3; // counts as the time-curve graph
    run("key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nline Elapsed (s)\n", [&] {
        small_model();
        // Replaces the 5 of small_model, because three rows are filled here and the range has to
        // come from those rows.
        core::NTC = 3;
        // Column 1 runs from 0 to 2 and column 2 from 0 to 10. The upper ends are offered 1
        // percent higher, 2 * 1.01 = 2.02 and 10 * 1.01 = 10.1, while the lower ends stay at 0.
        for (int32_t r = 1; r <= 3; ++r) {
            core::MOP(r, 1) = float(r - 1);
            core::MOP(r, 2) = 5.0f * float(r - 1);
        }
        typed("SCALE");
        EXPECT_EQ(diap(0, "SCALE"), 0);
        EXPECT_EQ(item(5), "X");
        EXPECT_EQ(item(6), "Elapsed (s)");
    });
    // The plot state is not local to this test, so the view is put back for the tests that run
    // after it.
    graphics::plot_state().view = 0;
    EXPECT_TRUE(console->has(" xmin [   0] >"));
    EXPECT_TRUE(console->has(" xmax [ 0.202E+01] >"));
    EXPECT_TRUE(console->has(" ymin [   0] >"));
    EXPECT_TRUE(console->has(" ymax [ 0.101E+02] >")) << console->text();
}
