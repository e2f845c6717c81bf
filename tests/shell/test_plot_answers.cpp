// The answers to the executor's picture requests: every request the commands send has an
// answer, and the answers draw into the model window.
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "cmdline/model_reset.hpp"
#include "core/model_area.hpp"
#include "core/pumps.hpp"
#include "executor/operat.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"
#include "graphics/child_windows.hpp"
#include "graphics/curve_links.hpp"
#include "rtd/compartment_model.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/plot_links.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/file_lookup.hpp"
#include "shell/graphics_services.hpp"
#include "shell/loop_services.hpp"
#include "shell/plot_answers.hpp"
#include "shell_windows_fixture.hpp"
#include "window_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace korvid::shell;
using namespace korvid::shell::test;
namespace core = korvid::core;
namespace executor = korvid::executor;
namespace graphics = korvid::graphics;

namespace {

std::vector<std::string>& asked() {
    static std::vector<std::string> v;
    return v;
}

// The answer as kvd installs it, with each request's name noted on its way.
void note_and_answer(std::string_view routine, int32_t a, int32_t b) {
    asked().emplace_back(routine);
    answer_plot(routine, a, b);
}

void run(std::string_view text) {
    std::string l(text);
    l.resize(korvid::cmdline::kLineLength, ' ');
    executor::OPERAT(l.data(), 1);
}

// A fresh pipe-analysis model with kvd's graphics set-ups on open windows 10, 20 and 21.
void fresh_model() {
    core::clear_area();
    korvid::cmdline::ANASET(1);
    korvid::cmdline::INIT();
    executor::install_executor();
    graphics::install_plot_links();
    install_plot_answers();
    install_graphics_services();
    executor::set_plot_request_hook(note_and_answer);
    asked().clear();
    unanswered_plot_requests().clear();
    open_text_window(kStatusWindow);
    // The model window on white, as kvd's window list opens it.
    graphics::WOPENH(kModelWindow, "MODEL", 0, 0, 832, 660, 40, 100, 2, 16, 0, "   ", 0, 0, 0, 255,
                     255, 255, 0);
    graphics::GMFSTW(2, 0, kStatusWindow, 5, 8, "X", "Y", 0, 1, 0, 1, 0, 1, 0, 1);
    graphics::GMFSTW(1, 1, kModelWindow, 1, 16, "X", "Y", 0, 1, 0, 1, -0.05f, 1.05f, -0.05f, 1.05f);
    graphics::GRAPUT(1, -0.05f, 1.05f, -0.05f, 1.05f);
    graphics::plot_state().view = 1;
    graphics::GMFSW(1);
}

// Pixels of the model window that are not its background.
int drawn_pixels() {
    ws::set_active(kModelWindow);
    ws::WindowConfig cfg;
    ws::get_window_config(kModelWindow, cfg);
    const ws::PixelBlock all = ws::get_image(0, 0, cfg.pixel_width - 1, cfg.pixel_height - 1);
    int n = 0;
    for (uint32_t p : all.pixels) n += p != all.pixels.front();
    return n;
}

class PlotAnswers : public ::testing::Test {
  protected:
    void TearDown() override {
        // What the installers hung on the links goes back to the stand-ins for the other tests.
        executor::set_plot_request_hook(nullptr);
        executor::set_range_service(nullptr);
        graphics::reset_curve_links();
        graphics::picture_links() = graphics::PictureLinks{};
        korvid::cmdline::view_services() = korvid::cmdline::ViewServices{};
        korvid::cmdline::launcher_services().checkres = nullptr;
        korvid::core::set_pump_plot_hook(nullptr);
        korvid::core::set_pump_line_hook(nullptr);
        reset_loop_services();
        korvid::cmdline::set_install_folder(korvid::fio::program_folder());
        korvid::fio::close_all_files();
    }
    TempFolder folder_;
};

// Commands that reach each picture request of the executor, with the names each must send.
struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> names;
};

const std::vector<Case> kCases = {
    {{"PT 1,0,0", "PT 2,1,0", "PT 3,1,1", "PT 4,0,1"}, {"PLOTPT"}},
    {{"ND 0.5,0.5"}, {"PLOTND"}},
    {{"CR2PT 0,1,3"}, {"PLOTCR"}},
    {{"CRN 5,4,1"}, {"PLOTCRN"}},
    {{"SF4PT 1,1,2,3,4"}, {"PLOTSF"}},
    {{"MSF 1,2,2,1,1,4,0"}, {"PLOTSF", "PLOTEL"}},
    {{"PT 5,0,0,1", "PT 6,1,0,1", "PT 7,1,1,1", "PT 8,0,1,1", "VL8PT 1,1,2,3,4,5,6,7,8"},
     {"PLOTPT", "PLOTVL"}},
    {{"NF 1,1,-1,5"}, {"GMFMRK"}},
    {{"NFCR 1,1,-1,0,0,0"}, {"GMFMRKS"}},
    {{"ERMEL 1,2,1,1"}, {"PLOTEL"}},
    {{"SCALE 0,10,0,1,T,C"}, {"GMFSTW", "GRAPUT", "GMFAXE", "PLOTAL"}},
    {{"DETDEF 1,0.5,0.5,0,1,0,0,0.1,0,0,0"}, {"DETPLO"}},
    {{"TRUSS 1,0"}, {"DEFPLOT"}},
    {{"TSTEP 10,1", "TCYSHF 1,3,1"}, {"GMFSWC", "GMFPL"}},
    {{"READ 6,M.DAT"}, {"GRANGE"}},
    {{"OPEN 7,M.DAT", "CLOSE 7"}, {"SHOWBEG", "SHOWUNIT"}},
    {{"SOLVE"}, {"OBR"}},
    // The regression programs are stand-ins that end well (see the test): the graph of the
    // report is asked for only after a run that succeeded.
    {{"LINREG 1,1,2,3,1"}, {"GREGR"}},
    {{"NLR2 1,1,2,3,4,1"}, {"GREGR2"}},
    {{"CONVOL"}, {"GRAFTC"}}, // with a compartment model taken as read (the session below)
};

TEST_F(PlotAnswers, EveryRequestOfTheCommandsIsAnswered) {
    std::filesystem::create_directories("bin");
    // Each writes its report, as the programs do: kvd reads none a run did not write.
    for (const auto& [program, report] :
         {std::pair{"bin/SOLVIK", "ZOBRIN.OUT"}, std::pair{"bin/ZOBRIN2", "ZOBRIN2.OUT"}}) {
        write_file(program, std::string("#!/bin/sh\necho fit > ") + report + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    }
    korvid::cmdline::set_install_folder((std::filesystem::current_path() / "bin").string());
    run_session("key ESC\n", [] {
        fresh_model();
        // An observation matrix of three rows: a header, the column kinds, then the rows.
        write_file("M.DAT", "Row Time\n1 2 0 0 0 0 0 0 0 0\n1 0 1 0 0 0 0 0 0 0 0\n"
                            "2 0.5 2 0 0 0 0 0 0 0 0\n3 1 3 0 0 0 0 0 0 0 0\n");
        // CONVOL runs a compartment model only when one has been read.
        korvid::rtd::ActiveModel = 1;
        korvid::rtd::MODLEN = 1;
        for (const Case& c : kCases) {
            asked().clear();
            for (const std::string& l : c.lines) run(l);
            for (const std::string& name : c.names)
                EXPECT_NE(std::find(asked().begin(), asked().end(), name), asked().end())
                    << c.lines.back() << " did not ask for " << name;
        }
        EXPECT_EQ(unanswered_plot_requests(), std::vector<std::string>{});
        // Every name of the answer is one the commands send. The results check is asked for by
        // the solver launcher after a run, which needs the solver program; the inlet arrows by
        // a flow analysis (the next test).
        std::set<std::string> sent{"CHECKRES", "GMFARROW"};
        for (const Case& c : kCases) sent.insert(c.names.begin(), c.names.end());
        const std::set<std::string> table(answered_plot_routines().begin(),
                                          answered_plot_routines().end());
        EXPECT_EQ(sent, table);
        // The model picture holds what the commands drew.
        EXPECT_GT(drawn_pixels(), 1000);
    });
}

// The inlet profile of a flow analysis draws markers and the velocity arrows of its nodes.
TEST_F(PlotAnswers, InletArrowsAndMarkersAreAnswered) {
    run_session("key ESC\n", [] {
        fresh_model();
        korvid::cmdline::ANASET(3);
        korvid::cmdline::INIT();
        for (const char* l : {"PT 1,0,0", "PT 2,1,0", "PT 3,1,1", "PT 4,0,1", "SF4PT 1,1,2,3,4",
                              "MSF 1,2,2,1,1,4,0"})
            run(l);
        ws::set_active(kModelWindow);
        ws::clear_screen();
        const int before = drawn_pixels();
        asked().clear();
        run("INLET 4,-1,1,0");
        EXPECT_NE(std::find(asked().begin(), asked().end(), "GMFARROW"), asked().end());
        EXPECT_NE(std::find(asked().begin(), asked().end(), "GMFMRK"), asked().end());
        EXPECT_EQ(unanswered_plot_requests(), std::vector<std::string>{});
        EXPECT_GT(drawn_pixels(), before);
    });
}

TEST_F(PlotAnswers, AnUnknownRequestIsNoted) {
    run_session("", [] {
        fresh_model();
        answer_plot("NOSUCH", 1, 2);
        EXPECT_EQ(unanswered_plot_requests(), std::vector<std::string>{"NOSUCH"});
    });
}

// A pump chosen from the database: its report reaches the listing and its characteristic is
// drawn in the picture window.
TEST_F(PlotAnswers, PumpCharacteristicIsDrawnInThePictureWindow) {
    run_session("", [] {
        fresh_model();
        graphics::WOPENH(22, "PICTURE", 0, 0, 436, 358, 20, 60, 4, 14, 0, "   ", 0, 0, 0, 255, 255,
                         255, 0);
        auto listing = std::make_shared<WindowSink>(kStatusWindow);
        korvid::fio::bind(korvid::cmdline::kListingUnit, listing);
        run("RCPUMP 2,2,1,0.05,0.003,20");
        korvid::fio::bind(korvid::cmdline::kListingUnit, nullptr);
        ASSERT_FALSE(listing->lines().empty());
        // The report, then where the pump came from: said in the listing too.
        const std::vector<std::string> lines = listing->lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2].substr(0, 16), " Design point Q=");
        EXPECT_EQ(lines.back().rfind("Pump selected from database $PUMPS.TXT", 0), 0u);
        ws::set_active(22);
        const ws::PixelBlock all = ws::get_image(0, 0, 435, 357);
        int drawn = 0;
        for (uint32_t p : all.pixels) drawn += (p & 0xffffff) != 0xffffff;
        EXPECT_GT(drawn, 2000);
    });
}

// The view reset fits the model picture to the model; the main loop's range store is the plot
// state's.
TEST_F(PlotAnswers, ViewResetFitsThePictureAndTheLoopStoresRanges) {
    run_session("", [] {
        fresh_model();
        run("PT 1,0,0");
        run("PT 2,10,5");
        korvid::cmdline::SET3D();
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        graphics::GRAGET(1, x0, x1, y0, y1);
        EXPECT_LE(x0, 0.0f);
        EXPECT_GE(x1, 10.0f);
        EXPECT_GE(y1, 5.0f);
        loop_services().GRAPUT(2, 1, 2, 3, 4);
        graphics::GRAGET(2, x0, x1, y0, y1);
        EXPECT_EQ((std::vector<float>{x0, x1, y0, y1}), (std::vector<float>{1, 2, 3, 4}));
    });
}

// Graphs go to the window the model's graph-unit word names.
TEST_F(PlotAnswers, GraphUnitComesFromTheModel) {
    run_session("", [] {
        fresh_model();
        core::seti(217, 40);
        EXPECT_EQ(graphics::curve_links().graph_unit(), 40);
        core::seti(217, 0);
        EXPECT_EQ(graphics::curve_links().graph_unit(), kStatusWindow);
    });
}

} // namespace
