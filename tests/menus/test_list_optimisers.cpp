// Optimiser, model-prediction, optimisation-file and compartment-model commands.
#include "list_fixture.hpp"

#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// Drives the parameter-fitting and model commands with their optimisers and dialogs replaced
// through list_services(), so that what a command would hand over is recorded instead of computed.
// A fitting command asks its prompt, shows the marked entries on the console, opens the parameter
// dialog, calls its optimiser and writes the parameter table to the listing; the tests stop it at
// different points of this path. The same record type holds both the calls that were made and the
// calls that are expected. Since the replacements refer to the fixture object, they are of use
// just while that test runs.
struct Fit {
    std::string method;
    int32_t kind = 0;
    std::vector<int32_t> entries;
    int32_t iterations = 0;
    std::vector<float> settings;
};

class OptimiserCommands : public ListTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, so nothing it prepares can replace the services and
        // parameters installed below.
        ListTest::SetUp();
        ListServices& s = list_services();
        // Takes the place of the dialog: it counts its calls, may change the iteration count and
        // returns the chosen status, where -1 means Cancel.
        s.parameter_dialog = [this](int32_t& status) {
            ++dialogs;
            // Item 2 is the iteration count. It is written both as text and as a number, so the
            // two forms of the item agree whichever one the command reads.
            if (!dialog_iterations.empty())
                ItemText.set(dialog_iterations, 2), ItemInt(2) = std::stoi(dialog_iterations);
            status = dialog_status;
        };
        // The entry list is copied, because the span only borrows the caller's storage and the
        // checks run after the command has returned. Each service below holds its own copy of this
        // lambda.
        auto fit = [this](std::string m, int32_t kind, std::span<const int32_t> list, int32_t nit,
                          std::vector<float> settings) {
            fits.push_back({std::move(m), kind, {list.begin(), list.end()}, nit, settings});
        };
        s.OPTIMA = [fit](int32_t k, std::span<const int32_t> l, int32_t n, float&) {
            fit("OPTIMA", k, l, n, {});
        };
        // The integer setting is stored as a float in front of the other three, so one vector can
        // hold the settings of any method.
        s.NELDER = [fit](int32_t k, std::span<const int32_t> l, int32_t n, int32_t n1d, float a,
                         float b, float c, float&) {
            fit("NELDER", k, l, n, {float(n1d), a, b, c});
        };
        // Here the output float& comes before the settings, whereas NELDER has it last; the
        // recorded order is that of the settings alone.
        s.SOMA = [fit](int32_t k, std::span<const int32_t> l, int32_t n, float&, int32_t sp,
                       float a, float b, float c, float d) {
            fit("SOMA", k, l, n, {float(sp), a, b, c, d});
        };
        s.RANDM = [fit](int32_t k, std::span<const int32_t> l, int32_t n, float&) {
            fit("RANDOM", k, l, n, {});
        };
        // Three real entries with stored values; the second is not fitted.
        rtd::NP = 3;
        const char* names[] = {"K1", "K2", "TAU"};
        for (int32_t i = 1; i <= 3; ++i) {
            rtd::PTYPE(i) = 1;
            // The values are 0.5, 1.0 and 1.5. With entry 2 unmarked in REGR, a fit is expected to
            // receive the indices 1 and 3.
            rtd::RP(i) = 0.5f * float(i);
            rtd::REGR(i) = i == 2 ? 0 : 1;
            ParamName.set(names[i - 1], i);
        }
    }
    int32_t dialogs = 0, dialog_status = 0;
    // Left empty, the dialog does not touch the iteration count, and the one from the prompt is
    // passed on.
    std::string dialog_iterations;
    std::vector<Fit> fits;
};

TEST_F(OptimiserCommands, MarquardtTakesTheMarkedEntriesAndTheDialogsIterations) {
    // The items are the kind, the iterations and three settings, which end up in IALG(17),
    // RALG(36) and RALG(37). The 3 iterations given here are overridden by the 20 of the dialog.
    answer({"0", "3", "1", "5", "0.2"});
    dialog_iterations = "20";
    run("OPTIMA");
    EXPECT_EQ(IALG(17), 1);
    EXPECT_FLOAT_EQ(RALG(36), 5.0f);
    EXPECT_FLOAT_EQ(RALG(37), 0.2f);
    // The number in front counts the marked entries, so TAU is shown as 2 although its index is 3.
    // The optimiser, in contrast, receives the real index.
    EXPECT_EQ(console->lines, (std::vector<std::string>{"  1  K1           0.500E+00",
                                                        "  2  TAU          0.150E+01"}));
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_EQ(fits[0].entries, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(fits[0].iterations, 20);
    EXPECT_EQ(handler_state().HKEY, 0);
    EXPECT_EQ(listing->lines[1], " No. Variable    Value       Min      Max  Regr Relax");
    // A fit leaves no line in the session file and executes no further command.
    EXPECT_TRUE(session->lines.empty());
    EXPECT_TRUE(calls().executed.empty());
}

TEST_F(OptimiserCommands, EachMethodGetsItsOwnSettings) {
    struct Case {
        std::string keyword;
        std::vector<std::string> items;
        Fit expected;
    };
    // The first two items of each answer are the kind and the iterations and the rest are
    // settings. For SIMPLE, "1", "4" become kind 1 and 4 iterations, and "2", "1.8", "0.3", "0.25"
    // follow as settings.
    const Case cases[] = {
        {"SIMPLE",
         {"1", "4", "2", "1.8", "0.3", "0.25"},
         {"NELDER", 1, {1, 3}, 4, {2, 1.8f, 0.3f, 0.25f}}},
        {"GENETI",
         {"7", "5", "3", "0.9", "0.3", "2.5", "0.8"},
         {"SOMA", 7, {1, 3}, 5, {3, 0.9f, 0.3f, 2.5f, 0.8f}}},
        {"RANDOM", {"2", "12"}, {"RANDOM", 2, {1, 3}, 12, {}}},
    };
    for (const Case& c : cases) {
        fits.clear();
        answer(c.items);
        run(c.keyword);
        ASSERT_EQ(fits.size(), 1u) << c.keyword;
        EXPECT_EQ(fits[0].method, c.expected.method);
        EXPECT_EQ(fits[0].kind, c.expected.kind);
        EXPECT_EQ(fits[0].entries, c.expected.entries);
        EXPECT_EQ(fits[0].iterations, c.expected.iterations);
        // The sizes are asserted first because the loop below indexes both vectors by the expected
        // length.
        ASSERT_EQ(fits[0].settings.size(), c.expected.settings.size());
        for (size_t i = 0; i < c.expected.settings.size(); ++i)
            EXPECT_FLOAT_EQ(fits[0].settings[i], c.expected.settings[i]);
    }
    // The prompt key is not always the typed keyword: SIMPLE asks as NELDER and GENETI as SOMA.
    EXPECT_EQ(calls().prompts[0].first, "NELDER");
    EXPECT_EQ(calls().prompts[1].first, "SOMA");
    EXPECT_EQ(calls().prompts[2].first, "RANDOM");
}

TEST_F(OptimiserCommands, CancelEscAndNothingMarked) {
    // Cancel in the dialog: the selection is still shown, nothing runs, nothing is listed.
    dialog_status = -1;
    answer({"0", "3"});
    run("RANDOM");
    // The two lines are the marked entries K1 and TAU, printed before the dialog returned its
    // Cancel.
    EXPECT_EQ(console->lines.size(), 2u);
    EXPECT_TRUE(fits.empty());
    EXPECT_TRUE(listing->lines.empty());
    // Esc in the prompt: no dialog.
    answer({"0"}, -1);
    run("OPT");
    // The count is still the 1 from the cancelled run above.
    EXPECT_EQ(dialogs, 1);
    // Nothing marked: no console lines; the optimiser gets no entries, the table is listed.
    dialog_status = 0;
    console->lines.clear();
    for (int32_t i = 1; i <= 3; ++i) rtd::REGR(i) = 0;
    answer({"0", "3", "1", "10", "0.5"});
    run("MARQUA");
    EXPECT_TRUE(console->lines.empty());
    // An empty selection does not stop the command: the optimiser is called once, with no entries.
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_TRUE(fits[0].entries.empty());
    EXPECT_FALSE(listing->lines.empty());
}

TEST_F(OptimiserCommands, WithoutTheParameterDialogNothingRuns) {
    reset_list_services(); // the dialog's seam as the program starts
    // OPTIMA is replaced again after the reset, so that a call made despite the missing dialog
    // would leave a trace in fits.
    list_services().OPTIMA = [this](int32_t, std::span<const int32_t>, int32_t, float&) {
        fits.push_back({});
    };
    answer({"0", "3", "1", "10", "0.5"});
    run("OPTIMA");
    EXPECT_TRUE(console->has(" ERROR DIALOG NOT FOUND"));
    EXPECT_TRUE(fits.empty());
}

TEST_F(OptimiserCommands, ModelPredictionChecksColumnAndEntry) {
    std::vector<std::vector<float>> plots;
    // All seven arguments are stored as floats in one row, which allows a single comparison to
    // check their order.
    list_services().model_prediction = [&plots](int32_t k, int32_t p, float a, float b, int32_t n,
                                                int32_t c, int32_t col) {
        plots.push_back({float(k), float(p), a, b, float(n), float(c), float(col)});
    };
    const std::pair<Answer, bool> cases[] = {
        {{{"0", "2", "0.1", "1", "5", "4", "3"}}, true},
        {{{"0", "2", "0.1", "1", "5", "1", "3"}}, false},     // column 1
        {{{"0", "4", "0.1", "1", "5", "4", "3"}}, false},     // entry beyond NP
        {{{"0", "2", "0.1", "1", "5", "4", "3"}, -1}, false}, // Esc
    };
    // The sixth item is the column under test and the second the entry: column 4 with entry 2
    // draws, while column 1, or entry 4 with NP = 3, does not.
    for (const auto& [a, drawn] : cases) {
        console->lines.clear();
        calls().answers.push_back(a);
        run("GMOD");
        // Esc produces the same message as a wrong item, so the text is expected whenever nothing
        // is drawn.
        EXPECT_EQ(console->has(" GMOD-incorrect parameter"), !drawn);
    }
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0], (std::vector<float>{0, 2, 0.1f, 1, 5, 4, 3}));
}

TEST_F(OptimiserCommands, CompartmentModelIsRecordedAndSwitchesToRtd) {
    int32_t model_dialogs = 0;
    // Counts its calls and cancels; neither the session file nor the menu mode may change after
    // that.
    list_services().model_dialog = [&model_dialogs](int32_t& status) {
        ++model_dialogs;
        status = -1;
    };
    run("RMODEL"); // bare keyword: the dialog, cancelled
    EXPECT_EQ(model_dialogs, 1);
    EXPECT_TRUE(session->lines.empty());
    EXPECT_EQ(MenuMode(), 0);

    // The dialog hands over the chosen name through item 1, from which the recorded line is built.
    list_services().model_dialog = [](int32_t& status) {
        ItemText.set("CSTR", 1);
        status = 0;
    };
    run("RM");
    EXPECT_EQ(session->lines, std::vector<std::string>{"RMODEL CSTR;"});
    EXPECT_EQ(MenuMode(), 2);

    // Typed with a name: no dialog.
    MenuMode = 1;
    list_services().model_dialog = [&model_dialogs](int32_t& status) {
        ++model_dialogs, status = 0;
    };
    // With a name in item 1 and an item count of 1, the command is called directly, as for a
    // complete typed line. The count of dialogs must therefore stay at 1.
    ItemText.set("TANK", 1);
    ItemCount = 1;
    bool flag = false;
    RRMODEL(flag);
    EXPECT_EQ(model_dialogs, 1);
    EXPECT_EQ(session->lines.back(), "RMODEL TANK;");
    EXPECT_EQ(calls().executed.back(), "RMODEL TANK;");
    EXPECT_EQ(MenuMode(), 2);
}

TEST_F(OptimiserCommands, MorCopiesAndRunsTheOpenedFile) {
    put("OPT.GEO", "PT 1,0,0;\nPT 2,1,0;\n");
    // MOR works on a file that is already open on unit 7 and does not ask for a name, so it has to
    // be opened first.
    ASSERT_TRUE(fio::open_text(7, "OPT.GEO", fio::Status::Old).ok());
    run("MOR");
    fio::close_unit(7);
    EXPECT_TRUE(console->has(" Running session file opened on unit 7"));
    // Every line goes both into the listing and to execution, in file order, but not into the
    // session file.
    EXPECT_EQ(listing->lines, (std::vector<std::string>{"PT 1,0,0;", "PT 2,1,0;"}));
    EXPECT_EQ(calls().executed, (std::vector<std::string>{"PT 1,0,0;", "PT 2,1,0;"}));
    EXPECT_TRUE(session->lines.empty());
}

} // namespace
} // namespace korvid::menus::test
