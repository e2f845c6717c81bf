// A fixture for the run, model-file, curve and model commands: a fresh model after INIT in a
// temporary folder, the executor with these bodies installed, the console, listing and standard
// console units captured, the pictures asked for recorded, and fake console programs.
#pragma once

#include "../cmdline/shell_fixture.hpp"

#include "cmdline/launchers.hpp"
#include "cmdline/model_reset.hpp"
#include "core/messages.hpp"
#include "core/model_file.hpp"
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace korvid::test {

class RunsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        core::AnalysisKind = 1;
        cmdline::INIT();
        core::ENDC = 99999;
        listing = std::make_shared<Console>();
        terminal = std::make_shared<Console>();
        fio::bind(cmdline::kListingUnit, listing);
        fio::bind(fio::kConsole, terminal); // the pause reads here: no line, no wait
        executor::install_executor();
        executor::install_runs_bodies();
        plots().clear();
        messages().clear();
        executor::set_plot_request_hook([](std::string_view r, int32_t a, int32_t b) {
            plots().push_back(std::string(r) + " " + std::to_string(a) + " " + std::to_string(b));
        });
        core::set_message_hook([](int code, std::string_view t) {
            messages().push_back({code, std::string(t)});
        });
    }
    void TearDown() override {
        core::set_message_hook(nullptr);
        executor::set_plot_request_hook(nullptr);
        executor::clear_bodies();
        executor::set_tcmodify(nullptr);
        fio::bind(fio::kConsole, nullptr);
        fio::bind(cmdline::kListingUnit, nullptr);
        ShellTest::TearDown();
    }

    static void exec(std::string_view text) {
        std::string l = line200(text);
        executor::OPERAT(l.data(), 2);
    }

    struct Message {
        int code;
        std::string text;
        bool operator==(const Message&) const = default;
    };
    static std::vector<std::string>& plots() {
        static std::vector<std::string> p;
        return p;
    }
    static std::vector<Message>& messages() {
        static std::vector<Message> m;
        return m;
    }
    static bool plotted(std::string_view request) {
        for (const std::string& p : plots())
            if (p == request) return true;
        return false;
    }

    // A fake console program in folder bin/ that notes its name in ran.txt and, when an answer
    // file <NAME>.ans exists, copies it over $KALVEN.BIN as the model it writes back.
    static void fake_program(const std::string& name, const std::string& extra = "") {
        put_program("bin/" + name, "echo " + name +
                                       " >> ran.txt\n"
                                       "if [ -f " +
                                       name + ".ans ]; then cp " + name +
                                       ".ans '$KALVEN.BIN'; fi\n" + extra);
    }
    // The model as it stands, with a run status, saved as the answer of a fake program.
    static void answer(const std::string& name, int32_t status) {
        const int32_t kept = core::ENDC;
        core::ENDC = status;
        std::FILE* f = std::fopen((name + ".ans").c_str(), "wb");
        core::WRITEBIN(f, 0);
        std::fclose(f);
        core::ENDC = kept;
    }
    void install_here() { cmdline::set_install_folder((dir_ / "bin").string()); }
    static std::vector<std::string> ran() {
        std::vector<std::string> out;
        std::istringstream in(slurp("ran.txt"));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    std::shared_ptr<Console> listing, terminal;
};

} // namespace korvid::test
