// Fixture of the mouse handlers: scripted clicks and picks in world coordinates, the output,
// listing and MODEL windows captured, and a MODEL window set up on a known range.
#pragma once

#include "menu_fixture.hpp"

#include "graphics/child_windows.hpp"
#include "graphics/plot_links.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"
#include "menus/picking_commands.hpp"

#include <deque>

namespace korvid::menus::test {

struct Click {
    float x = 0, y = 0;
    int32_t key = 1;
};
// A pick: the entity (or row) and the key state; column for the samples of TIDENT.
struct Pick {
    int32_t n = 0, key = 1, column = 2;
};

struct MouseScript {
    std::deque<Click> clicks;
    std::deque<Pick> picks;
    std::vector<int32_t> passed_in;                        // the entity a pick routine was given
    std::vector<int32_t> shift_modes;                      // SHMOUSE calls
    std::vector<std::pair<int32_t, int32_t>> edits, nodes; // UEDIT, NIDINF
    std::vector<int32_t> elements;                         // EIDINF
    std::vector<std::array<float, 3>> streams;             // PSTREAM start and step
    std::vector<int32_t> stream_points;
};

inline MouseScript& script() {
    static MouseScript s;
    return s;
}

class PickingTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        script() = MouseScript{};
        reset_mouse_services();
        reset_picking_memory();
        ASSERT_TRUE(register_picking_handlers());
        graphics::install_plot_links();
        graphics::plot_state() = graphics::PlotState{};
        graphics::plot_state().view = 1;
        output = std::make_shared<LineSink>();
        listing = std::make_shared<LineSink>();
        fio::bind(11, output);
        fio::bind(cmdline::kListingUnit, listing);
        MouseServices& m = mouse_services();
        // An exhausted script answers as the window shell does: a right click.
        m.click = [](float& x, float& y, int32_t& key) {
            key = 2;
            if (script().clicks.empty()) return;
            const Click c = script().clicks.front();
            script().clicks.pop_front();
            x = c.x;
            y = c.y;
            key = c.key;
        };
        auto pick = [](int32_t& n, int32_t& key) {
            script().passed_in.push_back(n);
            key = 2;
            if (script().picks.empty()) return;
            const Pick p = script().picks.front();
            script().picks.pop_front();
            n = p.n;
            key = p.key;
        };
        m.pick_point = pick;
        m.pick_curve = pick;
        m.pick_row = [pick](int32_t& row, int32_t, int32_t& key) { pick(row, key); };
        m.pick_sample = [](int32_t& row, int32_t& column, int32_t& key) {
            key = 2;
            if (script().picks.empty()) return;
            const Pick p = script().picks.front();
            script().picks.pop_front();
            row = p.n;
            column = p.column;
            key = p.key;
        };
        m.shift_mouse = [](int32_t mode) { script().shift_modes.push_back(mode); };
        m.edit_curve = [](int32_t mode, int32_t c) { script().edits.emplace_back(mode, c); };
        m.node_info = [](int32_t set, int32_t kind) { script().nodes.emplace_back(set, kind); };
        m.element_info = [](int32_t mode) { script().elements.push_back(mode); };
        m.streamline = [](float x, float y, int32_t& n, float dt, float, float, int32_t, int32_t,
                          int32_t) {
            script().streams.push_back({x, y, dt});
            script().stream_points.push_back(n);
        };
    }
    void TearDown() override {
        fio::bind(11, nullptr);
        fio::bind(cmdline::kListingUnit, nullptr);
        reset_mouse_services();
        MenuTest::TearDown();
    }
    // The MODEL window open with set-up 1 on 0..10 x 0..10, then the body.
    static void in_model_window(const std::function<void()>& body) {
        in_window_shell([&] {
            graphics::WOPENH(20, "MODEL", 0, 0, 600, 500, 30, 80, 2, 16, 0, "   ", 0, 0, 0, 255,
                             255, 255, 0);
            graphics::GMFSTW(1, 1, 20, 3, 16, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 10);
            graphics::GMFSW(1);
            body();
        });
    }
    // The keyword typed with these items (the prompt then answers without asking).
    void run_typed(std::string_view keyword, const std::vector<std::string>& items) {
        for (int32_t i = 1; i <= core::kMaxItems; ++i) core::ItemText.set("", i);
        for (size_t i = 0; i < items.size(); ++i) {
            const auto k = static_cast<int32_t>(i + 1);
            core::ItemText.set(items[i], k);
            core::ItemReal(k) = std::strtof(items[i].c_str(), nullptr);
            core::ItemInt(k) = static_cast<int32_t>(std::lround(core::ItemReal(k)));
        }
        core::ItemCount = static_cast<int32_t>(items.size());
        answer({});
        const shell::DispatchGroup* g = shell::find_dispatch_group(keyword);
        ASSERT_NE(g, nullptr);
        bool flag = false;
        ASSERT_TRUE(shell::run_handler(*g, flag));
    }
    static void clicks(std::initializer_list<Click> c) { script().clicks.assign(c); }
    static void picks(std::initializer_list<Pick> p) { script().picks.assign(p); }
    static const std::vector<std::string>& executed() { return calls().executed; }
    std::shared_ptr<LineSink> output, listing;
};

} // namespace korvid::menus::test
