// A reset model in a temporary folder on which command lines run through the executor with the
// geometry bodies, the console, the listing, the messages and the plot requests captured.
#pragma once

#include "executor/geometric_model.hpp"
#include "executor/geometry_bodies.hpp"
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"
#include "executor/plot_requests.hpp"

#include "../cmdline/shell_fixture.hpp"

#include "cmdline/model_reset.hpp"
#include "core/messages.hpp"

#include <string>
#include <vector>

namespace korvid::test {

class GeometryTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        listing = std::make_shared<Console>();
        fio::bind(cmdline::kListingUnit, listing);
        messages().clear();
        plots().clear();
        core::set_message_hook([](int code, std::string_view text) {
            messages().push_back(GeometryTest::text(code, ":", text));
        });
        executor::set_plot_request_hook([](std::string_view routine, int32_t a, int32_t b) {
            plots().push_back(GeometryTest::text(routine, "(", a, ",", b, ")"));
        });
        cmdline::INIT();
        executor::install_executor();
        executor::install_geometry_bodies();
    }
    void TearDown() override {
        executor::clear_bodies();
        executor::set_plot_request_hook(nullptr);
        core::set_message_hook(nullptr);
        fio::bind(cmdline::kListingUnit, nullptr);
        ShellTest::TearDown();
    }
    // Runs each line as a command file line would run.
    void run(std::initializer_list<std::string_view> lines) {
        for (std::string_view text : lines) {
            std::string l = line200(text);
            executor::OPERAT(l.data(), 2);
        }
    }
    static std::vector<std::string>& messages() {
        static std::vector<std::string> m;
        return m;
    }
    static std::vector<std::string>& plots() {
        static std::vector<std::string> p;
        return p;
    }
    // The parts one after the other, numbers in decimal.
    template <class... T> static std::string text(const T&... parts) {
        std::string s;
        (append_part(s, parts), ...);
        return s;
    }
    static void append_part(std::string& s, std::string_view v) { s.append(v); }
    static void append_part(std::string& s, int32_t v) { s.append(std::to_string(v)); }

    // Points of curve c as (start, end, middle) and of surface s in slot order.
    static std::vector<int32_t> curve(int32_t c) {
        using executor::IPCR;
        return {executor::KCR(c), IPCR(1, c), IPCR(2, c), IPCR(3, c)};
    }
    static std::vector<int32_t> surface(int32_t s) {
        std::vector<int32_t> p;
        for (int32_t k = 1; k <= executor::KSF(s); ++k) p.push_back(executor::IPSF(k, s));
        return p;
    }
    static std::vector<int32_t> volume(int32_t v) {
        std::vector<int32_t> p;
        for (int32_t k = 1; k <= executor::KVL(v); ++k) p.push_back(executor::IPVL(k, v));
        return p;
    }
    // Points 1..n at (x, y, 0) from a list of x, y pairs.
    void points(std::initializer_list<std::pair<float, float>> xy) {
        int32_t p = 0;
        for (auto [x, y] : xy) {
            ++p;
            core::XPT(p) = x, core::YPT(p) = y, core::ZPT(p) = 0.0f;
        }
        core::NPT = p;
    }
    // Straight curves from (start, end) pairs, numbered from 1.
    void straight(std::initializer_list<std::pair<int32_t, int32_t>> ends) {
        int32_t c = 0;
        for (auto [s, e] : ends) {
            ++c;
            executor::KCR(c) = 2, executor::IPCR(1, c) = s, executor::IPCR(2, c) = e;
            executor::IPCR(3, c) = 0;
        }
        core::NCR = c;
    }

    std::shared_ptr<Console> listing;
    using Ints = std::vector<int32_t>;
    using Lines = std::vector<std::string>;
};

} // namespace korvid::test
