// The heat-exchanger and stirred-tank panels driven by scripted answers: read back on every
// close, and the stirred tank's RC-group entry.
#include "dialog_fixture.hpp"

using namespace dialog_test;

TEST_F(PanelTest, ChevronPanelReadsBackOnEscLikeOk) {
    for (const char* close : {"esc", "press 1"}) {
        dlg::ChevronValues v;
        v.gauss = 1;
        v.axis = 2;
        v.dp1 = 200;
        v.PE = 30;
        int32_t status = 99;
        const Shown s = run(
            std::string("dialog 1609=60; 1605=4; ") + close + "\n", dlg::kChevronPanel,
            [&] { dlg::DCHEV(status, v); }, {1620, 1602, 1609}, {}, png("dialog-124"));
        EXPECT_EQ(status, 0) << close;
        EXPECT_EQ(s.text_of(1620), "    200.");
        EXPECT_FLOAT_EQ(v.PE, 60.0f) << close;
        EXPECT_EQ(v.axis, 4) << close; // read into its working copy
    }
}

TEST_F(PanelTest, ShellTubePanelKeepsBothRaFieldsAndDiscardsMprops) {
    dlg::ShellTubeValues v;
    v.gauss = 3;
    v.RA_spacing = 0.02f;
    v.RA_roughness = 0.02f;
    v.TRANS = 2;
    int32_t status = 99;
    const Shown s = run(
        "dialog 1014=0.025; 1016=1E-5; 1628=9; 1012=4; enter\n", dlg::kShellTubePanel,
        [&] { dlg::DSTUB(status, v); }, {1014, 1016, 1628}, {}, png("dialog-119"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.text_of(1628), "9");
    EXPECT_EQ(v.gauss, 3); // shown only
    EXPECT_FLOAT_EQ(v.RA_spacing, 0.025f);
    EXPECT_FLOAT_EQ(v.RA_roughness, 1E-5f);
    EXPECT_EQ(v.TRANS, 4);
}

TEST_F(PanelTest, DoublePipePanelStreams) {
    dlg::DoublePipeValues v;
    v.pipe1 = 21;
    v.pipe2 = 22;
    v.DENS2 = 998;
    v.HEAT1 = 3;
    v.m2 = 2;
    int32_t status = 99;
    const Shown s = run(
        "dialog 1655=1000; 1648=\"\"; 1605=5; esc\n", dlg::kDoublePipePanel,
        [&] { dlg::DEPIPE(status, v); }, {1652, 1667, 1655, 2}, {}, png("dialog-131"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.text_of(1652), "   21");
    EXPECT_EQ(s.text_of(1667), "   22");
    EXPECT_FLOAT_EQ(v.DENS2, 1000.0f);
    EXPECT_EQ(v.HEAT1, 0); // a cleared field reads back as 0
    EXPECT_EQ(v.m2, 2);    // the stream's MPROP is shown only
}

TEST_F(PanelTest, StirredTankRcGroupEntry) {
    struct Case {
        const char* entry;
        int32_t rcgroup;
    };
    for (const Case& c : {Case{"7", 7}, Case{"16", 3}, Case{"0", 0}, Case{"x", 0}}) {
        dlg::StirredTankValues v;
        v.rcgroup = 3;
        v.dp = -200;
        v.VOL = 1;
        int32_t status = 99;
        const Shown s = run(std::string("dialog 1929=") + c.entry + "; 1937=2; esc\n",
                            dlg::kStirredTankPanel, [&] { dlg::DIACSTR(status, v); }, {1939, 1});
        EXPECT_EQ(status, 0) << c.entry;
        EXPECT_EQ(v.rcgroup, c.rcgroup) << c.entry;
        EXPECT_FLOAT_EQ(v.VOL, 2.0f) << c.entry;
        EXPECT_EQ(s.text_of(1939), "-0.200E+03");
        EXPECT_EQ(s.text_of(1), "OK");
    }
}
