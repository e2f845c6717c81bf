// A reset model in a temporary folder for the model-file routines: the console, the listing,
// the messages and the plot requests captured, units opened on files by name.
#pragma once

#include "executor/plot_requests.hpp"

#include "../cmdline/shell_fixture.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/model_reset.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"

#include <string>
#include <vector>

namespace korvid::test {

class FilesTest : public ShellTest {
  protected:
    static constexpr int32_t kUnit = 3;

    void SetUp() override {
        ShellTest::SetUp();
        listing = std::make_shared<Console>();
        fio::bind(cmdline::kListingUnit, listing);
        messages().clear();
        plots().clear();
        core::set_message_hook([](int code, std::string_view text) {
            messages().push_back(std::to_string(code) + ":" + std::string(text));
        });
        executor::set_plot_request_hook([](std::string_view routine, int32_t a, int32_t) {
            plots().push_back(std::string(routine) + "(" + std::to_string(a) + ")");
        });
        cmdline::set_key_reader(nullptr);
        cmdline::INIT();
        core::ProblemName.set("TEST");
    }
    void TearDown() override {
        executor::set_plot_request_hook(nullptr);
        core::set_message_hook(nullptr);
        fio::bind(cmdline::kListingUnit, nullptr);
        ShellTest::TearDown();
    }

    static std::vector<std::string>& messages() {
        static std::vector<std::string> m;
        return m;
    }
    static std::vector<std::string>& plots() {
        static std::vector<std::string> p;
        return p;
    }

    // Runs a writer on a new file of that name (unit 3, closed after).
    template <class F> static std::string write_file(const std::string& name, F&& writer) {
        EXPECT_TRUE(fio::open_text(kUnit, name, fio::Status::Replace).ok());
        writer(kUnit);
        (void)fio::close_unit(kUnit);
        return slurp(name);
    }
    // Puts the text into a file and runs a reader on it (unit 3, closed after).
    template <class F>
    static void read_text(const std::string& name, const std::string& text, F&& reader) {
        put(name, text);
        EXPECT_TRUE(fio::open_text(kUnit, name, fio::Status::Old, fio::Access::ReadOnly).ok());
        reader(kUnit);
        (void)fio::close_unit(kUnit);
    }
    // The lines of a text.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        size_t p = 0;
        while (p < text.size()) {
            size_t e = text.find('\n', p);
            if (e == std::string::npos) e = text.size();
            out.push_back(text.substr(p, e - p));
            p = e + 1;
        }
        return out;
    }
    // Active DOF kinds by their numbers, in slot order.
    static void active_dofs(std::initializer_list<int32_t> kinds) {
        int32_t j = 0;
        for (int32_t k : kinds) core::JPU(++j) = k;
        core::NJ = j;
        cmdline::ANASET(0);
    }

    std::shared_ptr<Console> listing;
    using Lines = std::vector<std::string>;
};

} // namespace korvid::test
