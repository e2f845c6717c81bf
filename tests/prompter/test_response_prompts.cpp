// Prompt sets of the response operations on the observation matrix.
#include "prompt_session.hpp"

#include "core/catalogue.hpp"
#include "executor/geometric_model.hpp"
#include "prompter/definitions.hpp"
#include "prompter/response_hooks.hpp"
#include "rtd/mop.hpp"
#include "shell/console_dialogs.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemCount;
using core::ItemInt;
using core::ItemReal;

namespace {

// What one command should offer. The three lists run in parallel, with field k at index k - 1, and
// need the same length because only the number of labels is checked against the table.
struct Expected {
    const char* cmd;
    int32_t ikey;
    std::vector<std::string> labels;
    std::vector<float> values;
    std::vector<int32_t> picks;
};

// Takes every default of the set (";" asks nothing) and checks its labels, numeric defaults and
// pick kinds.
void check_set(const Expected& c) {
    // Does the work of typed and diap directly, so the same check serves any command in a list of
    // cases. An ASSERT here ends just this call, and the loop in the test goes on with the next
    // case.
    SCOPED_TRACE(c.cmd);
    std::string line = std::string(c.cmd) + ";";
    // PROCOM is given the full line length, so the text is padded with blanks to that size first.
    line.resize(cmdline::kLineLength, ' ');
    ASSERT_EQ(cmdline::PROCOM(line.data(), cmdline::kLineLength), 0);
    // The start value is neither 0 nor -1, so a DIAP that never set the status would be noticed.
    int32_t status = 99;
    DIAP(c.ikey, c.cmd, status);
    ASSERT_EQ(status, 0);
    const PromptTable& t = prompt_table();
    // This has to stop the check, since the loop below uses the field number as an index into the
    // lists.
    ASSERT_EQ(t.fieldCount, int32_t(c.labels.size()));
    for (int32_t k = 1; k <= t.fieldCount; ++k) {
        EXPECT_EQ(t.label_text(k), c.labels[size_t(k - 1)]) << k;
        // A free-text field has no number to compare, so its entry in values is only a placeholder
        // that keeps the later entries in step.
        if (!t.fields[size_t(k)].freeText) {
            EXPECT_EQ(ItemReal(k), c.values[size_t(k - 1)]) << k;
        }
        EXPECT_EQ(t.fields[size_t(k)].pickKind, c.picks[size_t(k - 1)]) << k;
    }
}

} // namespace

// Every set taken with its defaults (";" asks nothing) on a fresh run: labels, defaults, picks.
TEST_F(PromptSession, ResponseSetsOfferTheirLabelsAndDefaults) {
    // The cases share one run and one set of remembered values. That works because taking a
    // default stores the same value again, so curve 2 as source and 3 as target are still offered
    // at the end. A case that typed its own numbers would change the defaults of those after it.
    const std::vector<Expected> cases = {
        {"MOMENT", -1, {"Index of curve (=2,3,...)"}, {2}, {0}},
        {"FMOM", -1, {"Index of curve (=2,3,...)", "Point separating tail"}, {2, 1}, {5, 6}},
        {"NORM",
         -1,
         {"Index of source curve (=2,3,...)", "Index of normalised curve (=2,3,...)",
          "0-unit area,1-unit mean time"},
         {2, 3, 0},
         {5, 5, 0}},
        {"TCINT",
         -1,
         {"Index of source curve (=2,3,...)", "Index of integrated F-curve (=2,3,...)"},
         {2, 3},
         {5, 0}},
        {"IDMSER",
         1,
         {"Index of new curve (=2,3,...)", "No.of mixers (can be real!)", "Mean residence time"},
         {2, 2, 1},
         {0, 0, 0}},
        {"CRITER", 1, {"Criterion for TC comparison"}, {2}, {0}},
        {"COPYTO",
         -1,
         {"Copy FROM (curve index 2,3...)", "TO (curve index 2,3,...)"},
         {2, 3},
         {0, 0}},
        {"TCJOIN",
         -1,
         {"Basic source curve", "Resulting composed curve", "Inserted curve"},
         {2, 3, 4},
         {5, 0, 5}},
        {"TCSUB",
         -1,
         {"Basic source curve", "Resulting curve", "Subtracted curve"},
         {2, 3, 4},
         {5, 0, 5}},
        {"PASERI",
         1,
         {"Index of new curve (=2,3,...)", "No.of mixers 1.serie", "No.of mixers 2.serie",
          "f=Q1/Q flowrate ratio", "alfa=t2/t1 residence times ratio", "Mean residence time"},
         {2, 2, 2, 0.5f, 1, 1},
         {0, 0, 0, 0, 0, 0}},
        {"SMOOTH",
         -1,
         {"Index of source curve (=2,3,...)", "Smoothed curve index (=2,3,...)",
          "Method 0-linear,>0-quadratic,<0-median"},
         {2, 3, 1},
         {5, 0, 0}},
        {"TCEDIT", -1, {"Index of edited curve (=2,3,...)", "Editing mode (0-7)"}, {2, 1}, {5, 0}},
        {"TCINP",
         1,
         {"Index of column in observation matrix", "First row of data to be read from keyboard"},
         {2, 1},
         {0, 0}},
        {"TCLIST", -1, {"First row to be displayed", "Format (1-G9.4, 2-E9.2)"}, {1, 1}, {0, 0}},
        {"WMODIF", -1, {"Column index of weights", "Multiply weigths by"}, {2, 1}, {0, 0}},
        {"TCFR", -1, {"First row", "Last row", "Assign Ck=..."}, {1, 250, 0}, {0, 0, 0}},
        {"TCRND",
         -1,
         {"Index of SOURCE curve", "NOISED curve index", "Noise 0-absolute,1-relative",
          "Value of mean amplitude"},
         {2, 3, 1, 0.1f},
         {5, 0, 0, 0}},
        {"TCDEC",
         -1,
         {"Index of SOURCE curve", "Corrected curve", "T1/2 [hours]"},
         {2, 3, 0},
         {5, 0, 0}},
    };
    run("", [&] {
        // This comes back as the default last row of TCFR, so the two numbers must be changed
        // together.
        core::NTC = 250;
        rtd::KCOMP = 2;
        for (const Expected& c : cases) check_set(c);
    });
}

// NORM stores its curves as the shared source 4 and target 6, and the commands after it must offer
// them. TCINT reads the shared values but does not store its own answers, so its 9 and 9 are gone
// when it asks again.
TEST_F(PromptSession, CurveIndicesAreSharedAndKeptOnlyByTheStoringCommands) {
    run("line 4\nline 6\nline 1\n"          // NORM 4,6,1
        "key ENTER\n"                       // MOMENT offers 4
        "line 9\nline 9\n"                  // TCINT 9,9 stores nothing
        "key ENTER\nkey ENTER\n"            // TCINT again: 4 and 6
        "line 5\nkey ESC\n"                 // SMOOTH cancelled in field 2
        "key ENTER\nline 2.5\nkey ENTER\n"  // IDMSER 4, 2.5, 1
        "key ENTER\nkey ENTER\nkey ENTER\n" // IDMSER again
        "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n", // PASERI
        [&] {
            core::NTC = 30;
            // The time step and the number of steps appear in the headings checked at the end, as
            // 0.10E+00 and 100.
            core::DT = 0.1f;
            core::STEP = 100;
            typed("NORM");
            ASSERT_EQ(diap(-1, "NORM"), 0);
            typed("MOMENT");
            ASSERT_EQ(diap(-1, "MOMENT"), 0);
            EXPECT_EQ(ItemInt(1), 4);
            typed("TCINT");
            ASSERT_EQ(diap(-1, "TCINT"), 0);
            typed("TCINT");
            ASSERT_EQ(diap(-1, "TCINT"), 0);
            EXPECT_EQ(ItemInt(1), 4);
            EXPECT_EQ(ItemInt(2), 6);
            typed("SMOOTH");
            // The 5 was already answered when ESC left field 2. Answers are stored once the whole
            // prompt has been completed, so the source curve stays 4.
            EXPECT_EQ(diap(-1, "SMOOTH"), -1);
            EXPECT_EQ(remembered().SourceCurve, 4);
            typed("IDMSER");
            ASSERT_EQ(diap(1, "IDMSER"), 0);
            typed("IDMSER");
            ASSERT_EQ(diap(1, "IDMSER"), 0);
            EXPECT_EQ(ItemReal(2), 2.5f);
            typed("PASERI");
            ASSERT_EQ(diap(1, "PASERI"), 0);
            // PASERI takes the number of mixers of its first series from the value IDMSER stored.
            // The second series has a default of its own, 2.
            EXPECT_EQ(ItemReal(2), 2.5f) << "shared with the tank series";
            EXPECT_EQ(ItemReal(3), 2.0f);
        });
    EXPECT_TRUE(console->has(" 0-unit area,1-unit mean time [   0] >"));
    EXPECT_TRUE(console->has(" No.of mixers (can be real!) [ 0.250E+01] >"));
    EXPECT_TRUE(console->has(
        " Impulse response of a series of mixers for timestep 0.10E+00 and 100 points\n"));
    EXPECT_TRUE(console->has(" Impulse response of two parallel series of mixers for time step "
                             "0.10E+00 and 100 points\n"));
    EXPECT_TRUE(console->has(
        " Calculate moments (area, center, variance) of a time curve (max.index10)\n"));
}

// The prompt has three fixed fields and three more for each pair, so two pairs give 3 + 2 * 3 = 9
// fields, no pairs give 3, and five pairs give 18. The script therefore holds nine entries for the
// first run, three for the second and one closed by ";" for the third.
TEST_F(PromptSession, ComparisonAsksThePairsCountedInItsFirstField) {
    run("key ENTER\nkey ENTER\nkey ENTER\n"
        "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
        "line 0\nkey ENTER\nkey ENTER\n"
        "line 9;\n",
        [&] {
            core::NTC = 300;
            rtd::NCOMP = 2;
            rtd::IROW1 = 5;
            // The stored last row lies beyond the 300 rows in use, so the prompt offers 300
            // instead of 400.
            rtd::IROW2 = 400;
            // Entries 4 to 6 belong to the second pair. Three fixed fields come first, so entry k
            // is offered in item k + 3: these three reach items 7, 8 and 9.
            rtd::ICOMP(4) = 3;
            rtd::ICOMP(5) = 1;
            rtd::ICOMP(6) = 7;
            typed("COMPAR");
            ASSERT_EQ(diap(-1, "COMPAR"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 9);
            EXPECT_EQ(ItemInt(3), 300);
            EXPECT_EQ(ItemInt(7), 3);
            EXPECT_EQ(ItemInt(8), 2) << "a data column below 2 is offered as 2";
            EXPECT_EQ(ItemInt(9), 7);
            typed("COMPAR");
            ASSERT_EQ(diap(-1, "COMPAR"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 3);
            // More pairs than the table holds: the five labelled pairs are asked.
            typed("COMPAR");
            ASSERT_EQ(diap(-1, "COMPAR"), 0);
            // The answer 9 is cut to five pairs, which gives 3 + 5 * 3 = 18 fields.
            EXPECT_EQ(prompt_table().fieldCount, 18);
            EXPECT_EQ(prompt_table().label_text(18), "5-pair. Weighting coeffs.(2,...10)");
        });
    EXPECT_TRUE(console->has(" Number of TC pairs (max.5) [   2] >"));
    EXPECT_TRUE(console->has(" First row of observation matrix [   5] >"));
    EXPECT_TRUE(console->has(" 2-pair. Weighting coeffs.(2,...10) [   7] >"));
    EXPECT_FALSE(console->has(" 3-pair. Model prediction (2,...10) [   2] >\n 3"));
}

TEST_F(PromptSession, ColumnHeaderAsksTheLabelOfUserKindsOnly) {
    // TCSET takes two answers for kind 5 and three for kinds 12 and 10, which also ask for a
    // label. The last three entries belong to TCFR: two rows accepted and a formula. TCFUN ends
    // with ";" and needs none.
    run("key ENTER\nline 5\n"
        "key ENTER\nline 12\nkey ENTER\n"
        "key ENTER\nline 9.6\nline Tracer\n"
        "key ENTER\nkey ENTER\nline C3=0.5*9\n",
        [&] {
            core::SETCOM();
            core::NTC = 819;
            typed("TCSET");
            ASSERT_EQ(diap(1, "TCSET"), 0);
            // This has to be checked here, before the next TCSET, because the console keeps its
            // text and the label prompt of a user kind would be found later on.
            EXPECT_FALSE(console->has("Label (max.8")) << "a built-in kind is not renamed";
            typed("TCSET");
            ASSERT_EQ(diap(1, "TCSET"), 0);
            EXPECT_EQ(item(3), "data");
            typed("TCSET");
            ASSERT_EQ(diap(1, "TCSET"), 0);
            // A real answer to a whole-number field is rounded, not cut: 9.6 gives 10.
            EXPECT_EQ(ItemInt(2), 10);
            EXPECT_EQ(item(3), "Tracer");
            typed("TCFR");
            ASSERT_EQ(diap(-1, "TCFR"), 0);
            EXPECT_EQ(item(3), "C3=0.5*9");
            typed("TCFUN;");
            ASSERT_EQ(diap(-1, "TCFUN"), 0);
            EXPECT_EQ(item(1), "C1=0");
        });
    EXPECT_TRUE(console->has(" Label (max.8 characters) [data] > "));
    EXPECT_TRUE(console->has(" Loop over 819 data points."));
    EXPECT_TRUE(
        console->has(" (time is usually the first column of observation matrix). NDAT= 819, "
                     "list of columns used:\n"));
    EXPECT_FALSE(console->has("Error parameter"));
}

// The curve shifts, corrections and result loads on a fresh run (";": defaults taken).
TEST_F(PromptSession, ShiftAndCorrectionSetsOfferTheirDefaults) {
    // As in the list above, the defaults are expected to be the start values. Those of LTN and
    // UNIFIL come from the model instead: 1.5 is TIME, 40 is STEP and 0.25 is DT, all set in the
    // body of the run.
    const std::vector<Expected> cases = {
        {"LTN", 1, {"Results from time [s]"}, {1.5f}, {0}},
        {"TCXSHF",
         -1,
         {"Index of source curve (2,3,...)", "Index of modified curve (2,3,...)",
          "Time Shift by increment"},
         {2, 3, 0},
         {5, 0, 0}},
        {"TCOSHF",
         -1,
         {"Index of source curve (2,3,...)", "Index of modified curve (2,3,...)", "Time shift",
          "Vertical Shift"},
         {2, 3, 0, 0},
         {5, 0, 0, 0}},
        {"TCEND",
         -1,
         {"Initial time for all curves", "Maximum time for all curves"},
         {0, 0},
         {0, 0}},
        {"TAIL",
         -1,
         {"Select source curve (=2,3,...)", "Corrected curve (=2,3,...)",
          "Tail: 1-exp(t), 2-t.exp(t), 3-A/t^3"},
         {2, 3, 1},
         {5, 0, 0}},
        {"TCREG",
         -1,
         {"Select source curve (=2,3,...)", "Corrected curve (=2,3,...)",
          "Regr.funct.: 0-any, 1-exp, 2-doubl.exp"},
         {2, 3, 0},
         {5, 0, 0}},
        {"TCLIP", -1, {"Index of curve (=2,3,...)"}, {2}, {5}},
        {"TCZERI",
         -1,
         {"Index of curve (=2,3,...)", "Time of first nonzero value"},
         {2, 0},
         {5, 0}},
        {"TCBGR",
         -1,
         {"Source curve (curve index 2,3,...)", "corrected curve (index 2,3,...)"},
         {2, 3},
         {5, 0}},
        {"TRCOR",
         -1,
         {"Source curve (curve index 2,3,...)", "corrected curve (index 2,3,...)",
          "RC or volume of detector", "No.of Laguerre functions in serie",
          "noise filtering (1), without filter (0)"},
         {2, 3, 0, 20, 0},
         {5, 0, 0, 0, 0}},
        {"UNIFIL",
         1,
         {"File.OUT (without postfix)", "from Fluent files", "no.of steps (files)", "time step"},
         {0, 0, 40, 0.25f},
         {0, 0, 0, 0}},
        {"READTS",
         1,
         {"Basic file name (12 char)", "file number", "name of DOF",
          "1-B.C.,2-results,3-initial cond."},
         {1, 1, 1, 3},
         {0, 0, 0, 0}},
    };
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    run("", [&] {
        core::NTC = 50;
        core::TIME = 1.5f;
        core::STEP = 40;
        core::DT = 0.25f;
        core::ProblemName.set("PIPE");
        for (const Expected& c : cases) check_set(c);
        // This reads what READTS, the last case in the list, left in item 1. A case added after
        // READTS would overwrite it.
        EXPECT_EQ(item(1), "CN______.RES");
        typed("UNIFIL;");
        ASSERT_EQ(diap(1, "UNIFIL"), 0);
        EXPECT_EQ(item(1), "PIPE");
        EXPECT_EQ(item(2), "Z0000000.RES");
        // The time is already on the line, so LTE writes no hint about its file, which the last
        // check confirms.
        typed("LTE 3");
        ASSERT_EQ(diap(1, "LTE"), 0);
    });
    // The pictures follow the order of the cases, and the other commands show none. The names are
    // compared exactly, including their mix of upper and lower case.
    EXPECT_EQ(pictures,
              (std::vector<std::string>{"$tail.BMP", "$TCREG.BMP", "$tcbgr.BMP", "$trcor.BMP"}));
    EXPECT_TRUE(console->has(" Read data from PIPE.OUT file (time history DOF)\n"));
    EXPECT_FALSE(console->has(".TEP file")) << "typed with its time: no hint";
}

TEST_F(PromptSession, FftFieldsFollowTheOperationAndShareTheirColumns) {
    // The first TCFFT ends with ";" and uses no entry. The next one takes five: operation 2,
    // columns 2, 5 and 7, and smoothing 0.5. The last two commands take one entry each and accept
    // the rest.
    run("line 2\nline 2\nline 5\nline 7\nline 0.5\nline 1;\nline 2.6;\n", [&] {
        core::NTC = 500;
        typed("TCFFT;");
        ASSERT_EQ(diap(1, "TCFFT"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 4);
        EXPECT_EQ(ItemInt(2), 2);
        EXPECT_EQ(ItemInt(3), 4);
        EXPECT_EQ(ItemReal(4), 1.0f);
        EXPECT_EQ(prompt_table().fields[4].pickKind, int32_t(PickTimeCurveColumn));
        typed("TCFFT");
        ASSERT_EQ(diap(1, "TCFFT"), 0); // convolution: X 2, E 5, Y 7, smoothing 0.5
        typed("TCFFT");
        ASSERT_EQ(diap(1, "TCFFT"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 7);
        // Columns are kept by their role and not by their item number. Operation 2 asked E in item
        // 3 and Y in item 4, whereas operation 1 asks them the other way round, so the kept 7 and
        // 5 change places.
        EXPECT_EQ(ItemInt(3), 7);
        EXPECT_EQ(ItemInt(4), 5);
        EXPECT_EQ(ItemReal(5), 0.5f);
        EXPECT_EQ(ItemReal(7), 0.001f);
        typed("TCFFT");
        ASSERT_EQ(diap(1, "TCFFT"), 0);
        // The answer 2.6 is rounded to operation 3, the cross-correlation, and not cut to 2, the
        // convolution.
        EXPECT_EQ(prompt_table().fieldCount, 5);
        EXPECT_EQ(prompt_table().label_text(4), "Cross-correlation Rxy=X*Y (2,..,10)");
    });
    EXPECT_TRUE(console->has(" Impulse response  E (2,..,10) [   4] >"));
    EXPECT_TRUE(console->has("number of points ( 500) and will be rounded to\n"));
    EXPECT_TRUE(console->has(" Smoothing level <0 activate Wiener filter, value 1 activates "
                             "interactive PSD cutoff\n"));
}

TEST_F(PromptSession, VerticalShiftOffersTheLevelFoundOnTheGraph) {
    float level = 0.25f;
    // The hook holds level by reference, so the assignment further down changes what the next
    // TCYSHF sees.
    response_hooks().GtdAverageLevel = [&] { return level; };
    run("", [&] {
        core::NTC = 5;
        typed("TCYSHF;");
        ASSERT_EQ(diap(-1, "TCYSHF"), 0);
        // The offered shift is the negative of the level found, so a level of 0.25 gives -0.25,
        // which moves the curve back to zero.
        EXPECT_EQ(ItemReal(3), -0.25f);
        level = 0.0f;
        typed("TCYSHF;");
        ASSERT_EQ(diap(-1, "TCYSHF"), 0);
        EXPECT_EQ(ItemReal(3), 0.0f);
    });
    // The hook refers to a local variable and must not outlive this test. A failed ASSERT inside
    // the body leaves just the lambda, so this line is still reached.
    reset_response_hooks();
    EXPECT_TRUE(
        console->has(" Default increment has been calculated by GTD operation.  0.250E+00\n"));
    EXPECT_TRUE(
        console->has(" New zero level can be located by mouse, if the INCREMENT=0 (default).\n"));
}

namespace {
int32_t g_chooser_status = 0;
// Stands in for the file dialog. It writes the name into the item it is asked for when the status
// is 0, and leaves the item alone otherwise.
void choose_template(int32_t& status, std::string_view, int32_t item) {
    status = g_chooser_status;
    if (status == 0) core::ItemText.set("$FLUENT1.SCF", item);
}
} // namespace

TEST_F(PromptSession, FileCommandsAskFromTheirOwnFirstField) {
    // The name is returned with trailing blanks on purpose: the console text checked below shows
    // it as [DATA.TXT], without them.
    response_hooks().ReadFileName = [] { return std::string("DATA.TXT    "); };
    shell::set_file_chooser(choose_template);
    // NAME takes the first ENTER and WRITE the other three entries, one for each of its fields.
    // Every later command has to manage without input, either through its ";" or because it asks
    // nothing.
    run("key ENTER\nline 7\nkey ENTER\nkey ENTER\n", [&] {
        core::ProblemName.set("PIPE");
        typed("NAME");
        ASSERT_EQ(diap(1, "NAME"), 0);
        EXPECT_EQ(item(1), "PIPE");
        typed("WRITE");
        ASSERT_EQ(diap(6, "WRITE"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 3);
        EXPECT_EQ(ItemInt(3), 2);
        // The second stage of READ keeps what the line typed from field 3 on, and takes its
        // defaults for the fields the line left out.
        typed("READTC 8,DATA.TXT,9,9;");
        ASSERT_EQ(diap(1, "READTC"), 0);
        EXPECT_EQ(ItemInt(3), 9);
        EXPECT_EQ(ItemInt(4), 9);
        EXPECT_EQ(ItemInt(5), 2);
        g_chooser_status = 0;
        // The typed 5 and 6 do not survive: item 1 becomes the name set by the chooser and item 2
        // its default text.
        typed("FLUENT 5,6;");
        ASSERT_EQ(diap(1, "FLUENT"), 0);
        EXPECT_EQ(item(1), "$FLUENT1.SCF");
        EXPECT_EQ(item(2), "problem");
        EXPECT_EQ(ItemInt(4), 500);
        EXPECT_EQ(ItemInt(8), 40);
        // A chooser that reports -1 ends the whole prompt with -1.
        g_chooser_status = -1;
        typed("FLUENF;");
        EXPECT_EQ(diap(1, "FLUENF"), -1);
        typed("CMD");
        EXPECT_EQ(diap(1, "CMD"), 0);
        // PPT depends on the active group: with 18 in EGTAB(1, 1) it is accepted, and with 17 it
        // is refused.
        executor::IEGACT = 1;
        core::EGTAB(1, 1) = 18;
        typed("PPT;");
        ASSERT_EQ(diap(1, "PPT"), 0);
        EXPECT_EQ(ItemInt(2), 2);
        EXPECT_EQ(prompt_table().fields[1].pickKind, int32_t(PickKeypoint));
        core::EGTAB(1, 1) = 17;
        typed("PPT;");
        EXPECT_EQ(diap(1, "PPT"), -1);
        executor::IEGACT = 0;
        typed("PPT;");
        EXPECT_EQ(diap(1, "PPT"), -1) << "no active group: refused, nothing read past the table";
    });
    shell::set_file_chooser(nullptr);
    reset_response_hooks();
    EXPECT_TRUE(console->has(" Change problem name [PIPE] > "));
    EXPECT_TRUE(console->has(" Column of C-values (=2,3,...) [   2] >"));
    EXPECT_TRUE(console->has(" in specified columns of data file [DATA.TXT].\n"));
    EXPECT_TRUE(
        console->has(" This command reads the file $KORVID.CMD, which contains definitions of\n"));
}

// A step of a prompt set defined elsewhere, run under a stand-in definition that leaves the
// table as that definition does: `count` fields, the selector before field `first`.
void use_step(std::string_view name, Definition define) {
    // Fetches the real dependent step by name, so the tests exercise it and replace just the
    // definition that would run before it. If the step is missing, the ASSERT leaves this helper
    // and nothing is overridden.
    const DependentStep step = dependent_step_of(name);
    ASSERT_NE(step, nullptr) << name;
    prompter::testing::override_prompt_set(name, define, step);
}

TEST_F(PromptSession, CountedFieldsOfDetectorsPortsParametersAndCurves) {
    use_step("DETDOF", [](int32_t) {
        PromptTable& t = prompt_table();
        t.fieldCount = 6;
        t.firstDependentField = 6;
        set_values({1, 0, 0, 1, 1});
        return DefinitionEnd::Prompt;
    });
    use_step("INPUT", [](int32_t) {
        prompt_table().fieldCount = 3;
        set_values({2, 2, 3, 4, 5, 6});
        return DefinitionEnd::Prompt;
    });
    use_step("PARDEF", [](int32_t) {
        prompt_table().fieldCount = 2;
        return DefinitionEnd::Prompt;
    });
    use_step("GTC", [](int32_t) {
        prompt_table().fieldCount = 11;
        set_values({10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        return DefinitionEnd::Prompt;
    });
    // DETDOF uses the first two entries, one per run, and INPUT the third. PARDEF takes the 2 and
    // both ENTERs, which accept the two names. GTC gets the final 10, with nothing left for a
    // further question.
    run("line 10;\nline 11;\nline 9;\nline 2\nkey ENTER\nkey ENTER\nline 10\n", [&] {
        core::ParamName.set("ALPHA", 1);
        core::ParamName.set("BETA", 2);
        typed("DETDOF 1,0,0,1");
        ASSERT_EQ(diap(1, "DETDOF"), 0);
        // Detector n takes fields 4 + 2n and 5 + 2n, so detector 1 has 6 and 7 and detector 10 has
        // 24 and 25. One closing field follows, which makes 26.
        EXPECT_EQ(prompt_table().fieldCount, 26);
        EXPECT_EQ(prompt_table().label_text(6), "  1. detector no.");
        EXPECT_EQ(prompt_table().label_text(25), " 10. response in column");
        EXPECT_EQ(ItemInt(24), 10);
        // The columns offered stop at 10.
        EXPECT_EQ(ItemInt(25), 10) << "the last response column";
        EXPECT_EQ(ItemInt(26), 0);
        typed("DETDOF 1,0,0,1");
        ASSERT_EQ(diap(1, "DETDOF"), 0);
        // Eleven detectors are more than the step accepts, so the table keeps the six fields of
        // its definition.
        EXPECT_EQ(prompt_table().fieldCount, 6);
        typed("INPUT");
        ASSERT_EQ(diap(1, "INPUT"), 0);
        // The answer 9 is cut to 5, and with the count itself in field 1 that makes six fields.
        EXPECT_EQ(prompt_table().fieldCount, 6) << "five model inputs at most";
        typed("PARDEF");
        ASSERT_EQ(diap(1, "PARDEF"), 0);
        // Field 1 holds the count, so parameter n is offered in item n + 1 and the second name
        // lands in item 3.
        EXPECT_EQ(item(3), "BETA");
        typed("GTC");
        ASSERT_EQ(diap(1, "GTC"), 0) << "ten curves: none asked";
        EXPECT_EQ(ItemInt(11), 10);
    });
    EXPECT_TRUE(console->has(" 1-parameter name [ALPHA] > "));
}
