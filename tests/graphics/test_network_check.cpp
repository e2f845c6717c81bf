// The results check of a pipe network: pump range warnings, flow arrows and the summary.
#include "core/pumps.hpp"
#include "graphics/network_check.hpp"
#include "model_plots_fixture.hpp"
#include "platform/fio/units.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr int32_t kPipe2D = 1, kCstr = 7, kPump = 8;

// Lines written to the listing unit.
struct Lines : fio::TextSink {
    std::vector<std::string> lines;
    std::string open;
    void write(std::string_view text, bool end_line) override {
        open += text;
        if (end_line) {
            lines.push_back(open);
            open.clear();
        }
    }
};

// Groups: 1 pipes, 2 pumps with a database record, 3 tanks, 4 pumps without one; element
// parameters EQ in column 1 and ERE in column 2 for every kind.
void network_groups() {
    reset_model();
    core::EGTAB(1, 1) = kPipe2D;
    core::EGTAB(2, 1) = kPump;
    core::EGTAB(2, 6) = 5;
    core::EGTAB(3, 1) = kCstr;
    core::EGTAB(4, 1) = kPump;
    for (int k = 1; k <= 19; ++k) {
        core::KNEP(k, 6) = 1;
        core::KNEP(k, 7) = 2;
    }
}

// Pipe ie from (x1, 0) to (x2, 0) in real-constant set 1 with flow q and Reynolds number re.
void pipe(int32_t ie, float x1, float x2, float q, float re) {
    add_node(2 * ie - 1, x1, 0);
    add_node(2 * ie, x2, 0);
    add_element(ie, 1, {2 * ie - 1, 2 * ie});
    core::EPAR(ie, 1) = q;
    core::EPAR(ie, 2) = re;
}

} // namespace

TEST(NetworkCheck, ArrowsFollowFlowAndReynoldsNumber) {
    network_groups();
    pipe(1, 0, 1, 5.0f, 100.0f);
    NetworkCheck c = network_check();
    EXPECT_FALSE(c.flows); // one pipe: no arrows, no summary
    EXPECT_TRUE(c.arrows.empty());

    pipe(2, 1, 2, -2.0f, 2300.0f);
    pipe(3, 2, 3, 1.0f, 2300.5f);
    core::EPAR(1, 1) = 0.5f;
    c = network_check();
    ASSERT_TRUE(c.flows);
    EXPECT_FLOAT_EQ(c.qref, 2.0f);
    ASSERT_EQ(c.arrows.size(), 3u);
    EXPECT_FLOAT_EQ(c.arrows[1].fraction, -0.9f);
    EXPECT_FLOAT_EQ(c.arrows[2].fraction, 0.45f);
    EXPECT_EQ(c.arrows[0].mode, 0);
    EXPECT_EQ(c.arrows[1].mode, 0);  // exactly 2300: laminar
    EXPECT_EQ(c.arrows[2].mode, -1); // turbulent
    EXPECT_FLOAT_EQ(c.arrows[2].x[0], 2.0f);
    EXPECT_FLOAT_EQ(c.arrows[2].x[1], 3.0f);
}

TEST(NetworkCheck, PumpsTanksAndVolumes) {
    network_groups();
    core::RCTAB(1, 6) = 0.5f;  // pipe section
    core::RCTAB(2, 8) = 3.0f;  // pump volume
    core::RCTAB(2, 29) = 4.0f; // Qmin above Qmax: only the Qmin warning
    core::RCTAB(2, 30) = 1.0f;
    core::RCTAB(3, 8) = 10.0f; // tank volume
    core::RCTAB(4, 8) = 7.0f;
    pipe(1, 0, 2, 1.0f, 0.0f);
    pipe(2, 2, 6, 2.0f, 0.0f);
    add_element(3, 2, {2, 3}, 2);
    core::EPAR(3, 1) = 2.0f;
    add_element(4, 3, {3}, 3);
    add_element(5, 4, {3, 4}, 4); // a pump without a database record: its volume only
    const NetworkCheck c = network_check();
    ASSERT_EQ(c.pumps.size(), 1u);
    EXPECT_EQ(c.pumps[0].element, 3);
    EXPECT_EQ(c.pumps[0].rc, 2);
    EXPECT_EQ(c.pumps[0].eg, 2);
    EXPECT_EQ(c.pumps[0].warning, " Calculated flowrate0.200E+01 <0.400E+01 (Qmin)");
    // Pumps and tanks 3 + 10 + 7, pipes 0.5 * (2 + 4).
    EXPECT_FLOAT_EQ(c.volume, 23.0f);

    core::RCTAB(2, 29) = 1.0f;
    core::RCTAB(2, 30) = 1.5f;
    EXPECT_EQ(network_check().pumps[0].warning, " Calculated flowrate0.200E+01 >0.150E+01 (Qmax)");
    // Within the working range: no warning.
    core::RCTAB(2, 30) = 4.0f;
    EXPECT_EQ(network_check().pumps[0].warning, "");
}

TEST(NetworkCheck, ListingCharacteristicsAndArrowsDrawn) {
    std::vector<std::pair<int32_t, int32_t>> charts;
    static std::vector<std::pair<int32_t, int32_t>>* seen;
    seen = &charts;
    core::set_pump_plot_hook([](int32_t r, int32_t g) { seen->emplace_back(r, g); });
    auto listing = std::make_shared<Lines>();
    fio::bind(9, listing);
    run_program([&] {
        model_plot();
        network_groups();
        int switches = 0;
        model_plot_links().switch_picture = [&](int32_t n, int32_t view, float&, float&, float&,
                                                float&) {
            EXPECT_EQ(n, 1);
            EXPECT_EQ(view, 1);
            GMFSW(1);
            ++switches;
        };
        core::RCTAB(1, 6) = 1.0f;
        core::RCTAB(2, 8) = 2.0f;
        core::RCTAB(2, 30) = 1.0f;
        pipe(1, 1, 5, 1.0f, 100.0f);
        pipe(2, 5, 9, 3.0f, 5000.0f);
        add_element(3, 2, {2, 3}, 2);
        core::EPAR(3, 1) = 3.0f;
        for (int n = 1; n <= 4; ++n) core::YND(n) = 5.0f;
        CHECKRES();
        EXPECT_EQ(switches, 1);
        EXPECT_EQ(core::PictureFocus, 1);
        // The arrows' heads: cyan on the laminar pipe, red on the turbulent one.
        EXPECT_TRUE(colour_near(3, 5, 11) || colour_near(3.1f, 5, 11));
        EXPECT_TRUE(colour_near(7, 5, 12) || colour_near(7.1f, 5, 12));
    });
    fio::bind(9, nullptr);
    core::set_pump_plot_hook(nullptr);
    EXPECT_EQ(charts, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}}));
    EXPECT_EQ(listing->lines,
              (std::vector<std::string>{" Calculated flowrate0.300E+01 >0.100E+01 (Qmax)",
                                        " Flowrate= 0.300E+01 pipe/CSTR/PUMP vol= 0.100E+02",
                                        " tmean= 0.333E+01"}));
}
