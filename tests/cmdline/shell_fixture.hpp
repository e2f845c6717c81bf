// A test fixture for the shell's command-line services: a fresh model area and dictionary, a
// temporary folder to run in (the file tests' TempFolder), and the console unit captured line by
// line.
#pragma once

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/procedure_interp.hpp"
#include "platform/fio/units.hpp"

#include "../platform/fio/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvid::test {

// Collects the lines written to a unit and answers its reads from a list.
class Console final : public fio::TextSink {
  public:
    void write(std::string_view text, bool end_line) override {
        open_ += text;
        if (end_line) {
            lines.push_back(open_);
            open_.clear();
        }
    }
    bool read_line(std::string& line) override {
        if (input.empty()) return false;
        line = input.front();
        input.erase(input.begin());
        // As kvd's console reader does: the line read is shown where the prompt left off, and
        // the console line ends.
        if (echo) write(line, true);
        return true;
    }
    std::string name() const override { return "Console"; }
    bool has(std::string_view text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines, input;
    bool echo = false;

  private:
    std::string open_;
};

class ShellTest : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        core::clear_area();
        core::reset_dictionary();
        cmdline::BranchTaken = false;
        console = std::make_shared<Console>();
        fio::bind(cmdline::kConsoleUnit, console);
        core::set_unit_writer([](int32_t, std::string_view) {});
    }
    void TearDown() override {
        core::set_unit_writer(nullptr);
        fio::bind(cmdline::kConsoleUnit, nullptr);
        TempFolder::TearDown();
    }

    // A command line as the callers pass it: 200 characters, blank-padded.
    static std::string line200(std::string_view text) {
        std::string l(text);
        l.resize(cmdline::kLineLength, ' ');
        return l;
    }
    static std::string item(int32_t i) {
        return std::string(cmdline::trim_right(core::ItemText.view(i)));
    }
    // An executable shell script in the current folder.
    static void put_program(const std::string& name, const std::string& body) {
        put(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(name, std::filesystem::perms::owner_all);
    }

    std::shared_ptr<Console> console;
};

} // namespace korvid::test
