// The pump and pipe element panels driven by scripted answers: shown in their formats, read
// back into the working copies only on OK.
#include "dialog_fixture.hpp"

#include "calculators/calc_exchange.hpp"
#include "core/command_faults.hpp"

using namespace dialog_test;

namespace {

dlg::PumpCentrifugalValues centrifugal() {
    dlg::PumpCentrifugalValues v;
    v.element = 7;
    v.egroup = 2;
    v.rcgroup = 3;
    v.mpgroup = 1;
    v.node1 = 11;
    v.node2 = 12;
    v.a = 1.5f;
    v.dpmax = 2E5f;
    v.Q = 0.01f;
    v.T = 20.4f;
    v.p1 = 1E5f;
    v.p2 = 3E5f;
    v.density = 998;
    v.viscosity = 0.001f;
    return v;
}

} // namespace

TEST_F(PanelTest, CentrifugalPumpShowsAndReadsBackOnOk) {
    dlg::PumpCentrifugalValues v = centrifugal();
    int32_t status = 99;
    const Shown s = run(
        "dialog 1824=\"\"; 1794=1000; press 1\n", dlg::kPumpCentrifugalPanel,
        [&] { dlg::DIAPUMC(status, v); }, {1823, 1612, 1830, 1794, 1068, 1831, 1832}, {},
        png("dialog-146"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.text_of(1823), "   7");
    EXPECT_EQ(s.text_of(1612), "  11");
    EXPECT_EQ(s.text_of(1830), " 0.200E+06");
    EXPECT_EQ(s.text_of(1068), "  0.0010");
    EXPECT_EQ(s.text_of(1831), " Q[m^3/s]= 0.100E-01          T[C]=  20.");
    EXPECT_EQ(s.text_of(1832), " p1[Pa]= 0.100E+06          p2[Pa]= 0.300E+06");
    EXPECT_FLOAT_EQ(v.a, 0.0f); // a cleared field reads back as 0
    EXPECT_FLOAT_EQ(v.density, 1000.0f);
    EXPECT_FLOAT_EQ(v.dpmax, 2E5f);
}

TEST_F(PanelTest, PumpPanelsCancelKeepTheCopies) {
    dlg::PumpCentrifugalValues v = centrifugal();
    int32_t status = 99;
    run("dialog 1824=9; esc\n", dlg::kPumpCentrifugalPanel, [&] { dlg::DIAPUMC(status, v); }, {});
    EXPECT_EQ(status, -1);
    EXPECT_FLOAT_EQ(v.a, 1.5f);
    dlg::PumpDisplacementValues w;
    w.function = 4;
    run("dialog 1815=5; press 2\n", dlg::kPumpDisplacementPanel, [&] { dlg::DIAPUMD(status, w); },
        {});
    EXPECT_EQ(status, -1);
    EXPECT_EQ(w.function, 4);
}

TEST_F(PanelTest, DisplacementPumpDescribesItsCharacteristic) {
    core::IFUN(3) = 2;
    core::FunctionText.set("Q=1E-3*DP", 2);
    core::IFUN(4) = -1;
    struct Case {
        int32_t function;
        const char* text;
    };
    for (const Case& c :
         {Case{3, "Q=1E-3*DP"}, Case{4, "Defined by a table"}, Case{0, "Defined by a table"},
          Case{51, "Defined by extended RTD model"}, Case{-11, "Defined by extended RTD model"}}) {
        dlg::PumpDisplacementValues v;
        v.function = c.function;
        v.Q = 2E-3f;
        v.T = 50;
        int32_t status = 99;
        const Shown s = run("dialog 1051=0.05; press 1\n", dlg::kPumpDisplacementPanel,
                            [&] { dlg::DIAPUMD(status, v); }, {1832, 1833, 1835, 1815});
        EXPECT_EQ(s.text_of(1832), c.text) << c.function;
        EXPECT_EQ(s.text_of(1833), " Q[m^3/S]= 0.200E-02");
        EXPECT_EQ(s.text_of(1835), " T[C]=  50.");
        EXPECT_EQ(status, 0);
        EXPECT_FLOAT_EQ(v.diameter, 0.05f);
        EXPECT_EQ(v.function, c.function);
    }
}

TEST_F(PanelTest, PipePanelRcGroupShownOnlyFieldsAndCalculators) {
    dlg::PipeValues v;
    v.rcgroup = 2;
    v.EX = 2E11f;
    v.ALPHA = 10;
    v.ZETA = 0.5f;
    v.ENA = 100;
    v.EMA = 200;
    v.ENB = 300;
    v.pressure = 1E5f;
    v.DD = 0.1f;
    v.HH = 0;
    v.tangential_stress = dlg::pipe_tangential_stress(v.pressure, v.DD, v.HH);
    int stress_runs = 0;
    dlg::set_calculator_routines([](int32_t& st) { st = -1; }, // ALPHA cancelled
                                 [](int32_t& st) {
                                     korvid::calculators::CalcExchange.zeta = 1.25f;
                                     st = 0;
                                 });
    dlg::set_stress_calculator([&](int32_t& st) {
        ++stress_runs;
        EXPECT_FLOAT_EQ(korvid::calculators::CalcExchange.pipeAxialForce, 100.0f);
        EXPECT_FLOAT_EQ(korvid::calculators::CalcExchange.pipeBendingMoment, 200.0f);
        EXPECT_FLOAT_EQ(korvid::calculators::CalcExchange.pipeTransverseForce, 300.0f);
        EXPECT_FLOAT_EQ(korvid::calculators::CalcExchange.pipeWallThickness, 0.0f);
        st = 0;
    });
    int32_t status = 99;
    const Shown s = run(
        "dialog 1145=16; 1160=1; press 1805; press 1807; press 1806; 1843=2; "
        "press 1\n",
        dlg::kPipePanel, [&] { dlg::DIAPIPE(status, v); }, {1152, 1220, 1673, 1160, 2}, {},
        png("dialog-156"));
    dlg::set_stress_calculator({});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stress_runs, 1);
    EXPECT_EQ(s.text_of(1152), "     10.0"); // ALPHA cancelled: unchanged
    EXPECT_EQ(s.text_of(1220), " 0.125E+01");
    EXPECT_EQ(s.text_of(1673), " 0.500E+10"); // HH 0: p DD / 2E-6
    EXPECT_EQ(v.rcgroup, 2);                  // 16 is not taken
    EXPECT_FLOAT_EQ(v.EX, 2E11f);             // shown only
    EXPECT_FLOAT_EQ(v.ZETA, 1.25f);
    EXPECT_EQ(v.parallel, 2);
    EXPECT_FLOAT_EQ(v.ALPHA, 10.0f);

    run("dialog 1145=5; press 1\n", dlg::kPipePanel, [&] { dlg::DIAPIPE(status, v); }, {});
    EXPECT_EQ(v.rcgroup, 5);
    v.DD = 7;
    run("dialog 1610=1; esc\n", dlg::kPipePanel, [&] { dlg::DIAPIPE(status, v); }, {});
    EXPECT_EQ(status, -1);
    EXPECT_FLOAT_EQ(v.DD, 7.0f);
}

TEST(PanelResources, MissingResourceMessages) {
    rd::Dialog d;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(dlg::panel::open_panel(d, 4711, "IDD_PIPE3D"));
    EXPECT_FALSE(dlg::open_dialog(d, 4711));
    fio::flush_all();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " ERROR DIALOG IDD_PIPE3D NOT FOUND\n ERROR DIALOG NOT FOUND\n");
}

// A panel's edits reach the model and no command line: the user is told once per command line,
// where a batch says things, how to keep them. A panel closed unchanged or cancelled says nothing.
TEST_F(PanelTest, EditedValuesAreSaidNotToBeInTheSession) {
    korvid::core::set_faults_to_standard_error(true);
    const auto said = [&](const std::vector<std::string>& scripts) {
        korvid::core::detail::forget_said();
        dlg::PipeValues v;
        v.DD = 0.02f;
        v.RA = 1E-4f;
        int32_t status = 99;
        ::testing::internal::CaptureStderr();
        for (const std::string& script : scripts)
            run(script, dlg::kPipePanel, [&] { dlg::DIAPIPE(status, v); }, {});
        const std::string err = ::testing::internal::GetCapturedStderr();
        size_t n = 0;
        for (size_t at = err.find("not in the session file"); at != std::string::npos;
             at = err.find("not in the session file", at + 1))
            ++n;
        return std::pair{n, v};
    };
    const auto [twice, edited] =
        said({"dialog 1610=0.05; 1164=0.002; press 1\n", "dialog 1610=0.06; press 1\n"});
    EXPECT_EQ(twice, 1u);
    EXPECT_FLOAT_EQ(edited.DD, 0.06f);
    EXPECT_FLOAT_EQ(edited.RA, 0.002f);
    EXPECT_EQ(said({"press 1\n"}).first, 0u);
    EXPECT_EQ(said({"dialog 1610=0.05; esc\n"}).first, 0u);
    korvid::core::set_faults_to_standard_error(false);
}
