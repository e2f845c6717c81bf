// The count in front of an echoed line, stepped on line by line, reads as the number printed
// right-justified in four characters would, across every carry and past the field's width.
#include "cmdline/echo_count.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace korvid::cmdline {
namespace {

TEST(EchoCount, EveryStepReadsAsTheCountPrintedInFourCharacters) {
    EchoCount count;
    for (int n = 1; n <= 10100; ++n) {
        count.step();
        ASSERT_EQ(count.count(), n);
        char printed[16];
        std::snprintf(printed, sizeof printed, "%4d", n);
        const std::string expected = n <= 9999 ? std::string(printed) : std::string("****");
        ASSERT_EQ(std::string(count.field(), 4), expected) << n;
    }
}

} // namespace
} // namespace korvid::cmdline
