// A reset model with the executor and the mesh family's bodies installed, command lines run
// through OPERAT, and the console, listing, information unit, messages and plot requests
// captured.
#pragma once

#include "../cmdline/shell_fixture.hpp"

#include "executor/keyword_table.hpp"
#include "executor/mesh_bodies.hpp"
#include "executor/mesh_views.hpp"
#include "executor/operat.hpp"
#include "executor/plot_requests.hpp"

#include "cmdline/model_reset.hpp"
#include "core/messages.hpp"

#include <string>
#include <utility>
#include <vector>

namespace korvid::test {

struct PlotRequest {
    std::string routine;
    int32_t a, b;
    bool operator==(const PlotRequest&) const = default;
};

// The plot hook set in SetUp captures nothing, so it needs a place with static life to write to.
// The log outlives each test, which is why SetUp empties it.
inline std::vector<PlotRequest>& plot_log() {
    static std::vector<PlotRequest> log;
    return log;
}
inline std::vector<std::string>& message_log() {
    static std::vector<std::string> log;
    return log;
}

// Tests build a small model with the static helpers, send a command through run, then look at the
// model arrays, the three captured units and the two logs. The helpers append to whatever the
// model holds and return the new number, counted from 1.
class MeshTest : public ShellTest {
  protected:
    // The model is reset before the executor and the mesh bodies go in, and the hooks are set
    // last, after the logs are cleared. Nothing that the reset itself reports or plots can
    // therefore appear in a test's logs.
    void SetUp() override {
        ShellTest::SetUp();
        // A pipe analysis (TEMP, PRES, VOLT, CN, CD, CA, UX .. RZ, VX .. VZ): INIT keeps it and
        // gives E-group 1 its element kind.
        cmdline::ANASET(1);
        cmdline::INIT();
        executor::install_executor();
        executor::install_mesh_bodies();
        listing = std::make_shared<Console>();
        info = std::make_shared<Console>();
        star = std::make_shared<Console>();
        fio::bind(executor::kListing, listing);
        fio::bind(executor::kInfo, info);
        fio::bind(fio::kConsole, star);
        plot_log().clear();
        message_log().clear();
        executor::set_plot_request_hook([](std::string_view r, int32_t a, int32_t b) {
            plot_log().push_back({std::string(r), a, b});
        });
        core::set_message_hook(
            [](int, std::string_view text) { message_log().emplace_back(text); });
    }
    // The hooks, bodies and unit bindings belong to the whole program, not to this object, so each
    // is undone here before the base class takes down its own part.
    void TearDown() override {
        core::set_message_hook(nullptr);
        executor::set_plot_request_hook(nullptr);
        executor::clear_bodies();
        fio::bind(executor::kListing, nullptr);
        fio::bind(executor::kInfo, nullptr);
        fio::bind(fio::kConsole, nullptr);
        ShellTest::TearDown();
    }

    static void run(std::string_view text) {
        // OPERAT is given a writable pointer, so the text is first copied into a local line that
        // lives until the call returns.
        std::string l = line200(text);
        executor::OPERAT(l.data(), 1);
    }

    // Geometry and mesh written straight into the model.
    static int32_t point(float x, float y, float z = 0.0f) {
        const int32_t p = core::NPT + 1;
        core::NPT = p;
        core::XPT(p) = x, core::YPT(p) = y, core::ZPT(p) = z;
        return p;
    }
    static int32_t curve(int32_t a, int32_t b, int32_t mid = 0) {
        const int32_t c = core::NCR + 1;
        core::NCR = c;
        // A curve with no middle point counts 2 points and keeps 0 in its third slot; any other
        // value of mid makes it a 3-point curve.
        core::NCRP(c) = mid ? 3 : 2;
        core::ICR(1, c) = a, core::ICR(2, c) = b, core::ICR(3, c) = mid;
        return c;
    }
    static int32_t surface(std::initializer_list<int32_t> points) {
        const int32_t s = core::NSF + 1;
        core::NSF = s;
        core::NSFP(s) = int32_t(points.size());
        int32_t k = 1;
        for (int32_t p : points) core::ISF(k++, s) = p;
        return s;
    }
    static int32_t node(float x, float y, float z = 0.0f) {
        const int32_t n = core::ND + 1;
        core::ND = n;
        core::XND(n) = x, core::YND(n) = y, core::ZND(n) = z;
        return n;
    }
    static int32_t element(std::initializer_list<int32_t> nodes) {
        const int32_t e = core::NE + 1;
        core::NE = e;
        // LUE(e) is the offset just before the first node of element e, and LUE(e + 1) is where
        // the next one starts. With LUE(e) = 8 and 4 nodes, the nodes go to IUE 9 to 12 and LUE(e
        // + 1) becomes 12. Elements must thus be added in order.
        core::LUE(e + 1) = core::LUE(e) + int32_t(nodes.size());
        int32_t j = 1;
        for (int32_t n : nodes) core::IUE(core::LUE(e) + j++) = n;
        core::MUE(e) = int32_t(nodes.size());
        return e;
    }
    // A unit square: points 1-4, curves 1-4 round it, surface 1, one element on 4 nodes.
    static void unit_square() {
        // Points and nodes are added in pairs, so node n lies on point n. The fixed numbers used
        // below hold only if the model was empty before the call.
        for (auto [x, y] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}}) {
            point(x, y);
            node(x, y);
        }
        // The remainder closes the loop: the curves join 1-2, 2-3, 3-4 and, for p = 4, 4 % 4 + 1 =
        // 1, so 4-1.
        for (int32_t p = 1; p <= 4; ++p) curve(p, p % 4 + 1);
        surface({1, 2, 3, 4});
        element({1, 2, 3, 4});
    }
    static std::vector<int32_t> nodes_of(int32_t e) {
        std::vector<int32_t> v;
        // MUE may carry a sign, so its absolute value is taken as the node count.
        for (int32_t i = 1; i <= std::abs(core::MUE(e)); ++i) v.push_back(executor::node_of(e, i));
        return v;
    }
    static size_t plots(std::string_view routine) {
        size_t n = 0;
        for (const PlotRequest& p : plot_log()) n += p.routine == routine;
        return n;
    }

    std::shared_ptr<Console> listing, info, star;
};

} // namespace korvid::test
