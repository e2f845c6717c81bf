// Helpers of the structural tests: relative comparison and captured console lines.
#pragma once

#include "core/messages.hpp"
#include "platform/fio/units.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace korvid::test {

// |value - expected| within rel * |expected|.
inline ::testing::AssertionResult near_rel(double value, double expected, double rel) {
    if (std::fabs(value - expected) <= rel * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << value << " differs from " << expected << " by more than " << rel << " relative";
}

// Collects the lines the routines write on the console window while it lives; a message shown
// in the message window instead is collected too, so that a test sees where each line went.
class ConsoleLines {
  public:
    ConsoleLines() {
        lines().clear();
        messages().clear();
        fio::bind(10, std::make_shared<Sink>());
        core::set_message_hook([](int, std::string_view s) { messages().emplace_back(s); });
    }
    ~ConsoleLines() {
        fio::bind(10, nullptr);
        core::set_message_hook(nullptr);
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static std::vector<std::string>& messages() {
        static std::vector<std::string> m;
        return m;
    }

  private:
    class Sink final : public fio::TextSink {
      public:
        void write(std::string_view text, bool end_line) override {
            line_ += text;
            if (!end_line) return;
            lines().push_back(line_);
            line_.clear();
        }

      private:
        std::string line_;
    };
};

} // namespace korvid::test
