// Element panels of the identification: the values handed over and what is stored back.
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "graphics/element_panels.hpp"
#include "graphics/picking_links.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;
using namespace korvid::core;

namespace {

// Elements 1 and 2 pipes (E-group 1, RC groups 1 and 2, material 1), element 3 a heat
// exchanger of E-group 2 (RC group 3) coupling them, element 4 a pump of E-group 3.
void panel_model() {
    empty_model();
    SETCOM();
    for (int n = 1; n <= 8; ++n) add_node(n, float(n), 0);
    two_node_elements(4);
    NRC = 3;
    for (int e = 1; e <= 4; ++e) IMPE(e) = 1;
    IEGE(1) = IEGE(2) = 1, IEGE(3) = 2, IEGE(4) = 3;
    IRCE(1) = 1, IRCE(2) = 2, IRCE(3) = 3, IRCE(4) = 3;
    for (int g = 1; g <= 8; ++g)
        for (int p = 1; p <= 20; ++p) EGTAB(g, p) = 0;
    EGTAB(1, 1) = 1, EGTAB(2, 1) = 11, EGTAB(3, 1) = 8;
    for (int g = 1; g <= 15; ++g)
        for (int p = 1; p <= 30; ++p) RCTAB(g, p) = float(100 * g + p);
    for (int g = 1; g <= 5; ++g)
        for (int p = 1; p <= 26; ++p) MPTAB(g, p) = float(1000 * g + p);
    // The exchanger's stream elements, as integers in the columns of parameters 22 and 23.
    word_ref<int32_t>(EPAR.word(3, epar_column(11, 22))) = 1;
    word_ref<int32_t>(EPAR.word(3, epar_column(11, 23))) = 2;
}

PickedElement picked(int32_t IE) {
    PickedElement e;
    EXPECT_TRUE(gather_element(IE, e));
    return e;
}

} // namespace

TEST(ElementPanels, PipePanelMovesTheElementToAnotherRealConstantGroup) {
    panel_model();
    std::vector<int32_t> seen;
    panel_links().DIAPIPE = [&](int32_t& st, std::span<Word> a) {
        seen = {a[2].i, a[4].i, a[6].i, a[7].i, a[44].i};
        EXPECT_EQ(a[10].r, RCTAB(1, 2)); // DD of the element's group
        a[4].i = 5;
        a[10].r = 0.25f;
        a[14].r = 99; // ZETA as typed
        a[27].r = 1e-4f;
        a[28].r = 998;
        st = 0;
    };
    int32_t status = -1;
    pipe_panel(picked(1), status);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 1, 2, 1}));
    EXPECT_EQ(IRCE(1), 5);
    EXPECT_EQ(NRC, 5);
    EXPECT_EQ(RCTAB(5, 2), 0.25f);
    EXPECT_EQ(RCTAB(5, 9), 1e-4f);
    EXPECT_EQ(RCTAB(5, 12), 99.0f); // the typed ZETA goes into the new group
    EXPECT_EQ(RCTAB(1, 2), 102.0f); // the old group keeps its values
    EXPECT_EQ(MPTAB(1, 3), 998.0f);
    // Closed without OK: nothing stored.
    panel_links().DIAPIPE = [](int32_t& st, std::span<Word> a) {
        a[10].r = 7;
        st = -1;
    };
    pipe_panel(picked(1), status);
    EXPECT_EQ(RCTAB(5, 2), 0.25f);
    panel_links() = PanelLinks{};
}

TEST(ElementPanels, DoublePipeStreamsInOneMaterialGroupKeepTheSecond) {
    panel_model();
    panel_links().DEPIPE = [](int32_t& st, std::span<Word> a) {
        EXPECT_EQ(a[13].i, 1);
        EXPECT_EQ(a[14].i, 2);
        EXPECT_EQ(a[23].r, RCTAB(1, 2));
        EXPECT_EQ(a[24].r, RCTAB(2, 2));
        a[15].r = 900;
        a[16].r = 1000;
        a[24].r = 0.05f;
        st = 0;
    };
    int32_t status = 0;
    double_pipe_panel(picked(3), status);
    EXPECT_EQ(MPTAB(1, 3), 1000.0f);
    EXPECT_EQ(RCTAB(2, 2), 0.05f);
    EXPECT_EQ(RCTAB(1, 2), 102.0f);
    panel_links() = PanelLinks{};
}

TEST(ElementPanels, ShellAndTubeTubeSpacingWinsOverRoughness) {
    panel_model();
    EGTAB(2, 6) = 12;
    panel_links().DSTUB = [](int32_t& st, std::span<Word> a) {
        EXPECT_EQ(a[21].r, a[26].r); // RA in both fields
        a[21].r = 0.03f;
        a[26].r = 1e-5f;
        a[23].i = 7; // baffles
        st = 0;
    };
    int32_t status = 0;
    shell_tube_panel(picked(3), status);
    EXPECT_EQ(RCTAB(3, 9), 0.03f);
    EXPECT_EQ(EGTAB(2, 7), 7);
    panel_links() = PanelLinks{};
}

TEST(ElementPanels, MissingDialogsAndCancelledPumpPanel) {
    panel_model();
    EGTAB(2, 6) = 11;
    const std::vector<float> rc_before(&RCTAB(1, 1), &RCTAB(1, 1) + 15 * 30);
    // No chevron dialog: status -1, nothing stored.
    int32_t status = 0;
    chevron_panel(picked(3), status);
    EXPECT_EQ(status, -1);
    // No stirred-tank dialog after a pick that left 0: its own copies go back unchanged.
    EGTAB(2, 1) = 7;
    status = 0;
    cstr_panel(picked(3), status);
    EXPECT_EQ(IRCE(3), 3);
    EXPECT_EQ(std::vector<float>(&RCTAB(1, 1), &RCTAB(1, 1) + 15 * 30), rc_before);
    // The centrifugal pump's coefficients are the model's own: kept even when cancelled.
    EGTAB(3, 6) = 4;
    panel_links().DIAPUMC = [](int32_t& st, std::span<Word> a) {
        a[8].r = 1.23f;
        a[19].r = 5;
        st = -1;
    };
    centrifugal_pump_panel(picked(4), status);
    EXPECT_EQ(RCTAB(3, 22), 1.23f);
    EXPECT_EQ(MPTAB(1, 3), 1003.0f);
    panel_links() = PanelLinks{};
}
