// Control lines typed at kvd's prompt: each is journalled and has no other effect there, #ELSEIF
// among them, which counts by its first six characters as it does in a command file.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

TEST_F(Kvd, ElseIfTypedAtThePromptIsAControlLineAsTheOthersAre) {
    ASSERT_EQ(kvd("T", "key ENTER\nline A:=1\nline #IF A=2\nline #ELSEIF A=1\nline B:=5\n"
                       "line #ELSE\nline #ENDIF\nline DISP B\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\nA:=1\nC* #IF A=2;\n"
                             "C* #ELSEI A=1;\nB:=5\nC* #ELSE ;\nC* #ENDIF ;\nDISP B\n");
    const std::string console = text("snap/10.txt");
    EXPECT_NE(console.find(" >#ELSEIF A=1\n >B:=5\n"), std::string::npos) << console;
    EXPECT_EQ(console.find("unrecognized"), std::string::npos) << console;
    EXPECT_EQ(console.find("Wrong syntax"), std::string::npos) << console;
    EXPECT_EQ(lines_with("T.DBG", " B ="), std::vector<std::string>{" B =   5"});
}

} // namespace
