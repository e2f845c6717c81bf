// The executor's entry: preparation, dispatch and the fall-through, line by line.
#include "executor/keyword_table.hpp"
#include "executor/operat.hpp"

#include "../cmdline/shell_fixture.hpp"

#include "cmdline/launchers.hpp"
#include "cmdline/setup_file.hpp"
#include "core/command_faults.hpp"
#include "core/dictionary.hpp"
#include "core/model_file.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::executor::Body;
using korvid::executor::OPERAT;

namespace {

std::vector<std::string>& ran() {
    static std::vector<std::string> r;
    return r;
}

template <int N> void note(std::string_view, int32_t) {
    static const char* names[] = {"CRN", "CRNPT", "PT"};
    ran().push_back(names[N]);
}

class Operat : public korvid::test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ran().clear();
        executor::install_executor();
        executor::set_body(Body::CRN, note<0>);
        executor::set_body(Body::CRNPT, note<1>);
        executor::set_body(Body::PT, note<2>);
    }
    void TearDown() override {
        executor::clear_bodies();
        executor::set_tcmodify(nullptr);
        ShellTest::TearDown();
    }
    void exec(std::string_view text) {
        std::string l = line200(text);
        OPERAT(l.data(), 2);
    }
    static float var(const char* name) { return getr(NameTable.def_value(find_name(name))); }
    using Lines = std::vector<std::string>;
};

TEST_F(Operat, DispatchesWholeKeywords) {
    exec("CRN 1,2");
    exec("CRNPT 1,2");
    exec("crn 3");
    EXPECT_EQ(ran(), (Lines{"CRN", "CRNPT", "CRN"}));
    EXPECT_EQ(ItemInt(1), 3);
}

TEST_F(Operat, LinesThatDoNothing) {
    exec("PT 1,2");
    ItemInt(5) = 9;
    exec("C* PT 1,2");
    EXPECT_EQ(ItemInt(5), 0) << "the values are cleared before anything else";
    // A blank line does not run the previous keyword again.
    exec("");
    EXPECT_EQ(ran(), Lines{"PT"});
    // A control line outside a command file.
    exec("#GOTO A");
    exec("#IF 1");
    EXPECT_FALSE(cmdline::BranchTaken);
    EXPECT_TRUE(console->lines.empty());
    // A line refused for its 47th item.
    std::string many = "PT 1";
    for (int i = 2; i <= 47; ++i) many.append(",1");
    exec(many);
    EXPECT_EQ(ran(), Lines{"PT"});
}

TEST_F(Operat, FallThroughEvaluatesOrReports) {
    exec("X:=5");
    EXPECT_EQ(var("X"), 5.0f);
    EXPECT_TRUE(console->lines.empty());
    exec("Q* stop here");
    exec("I*  write a command");
    EXPECT_TRUE(console->lines.empty());
    exec("FOO 1");
    EXPECT_EQ(console->lines, (Lines{" FOO    not defined", " ERROR: unknown command FOO"}));
    console->lines.clear();
    exec("NFRC 1");
    EXPECT_EQ(console->lines,
              (Lines{" NFRC   not defined", " ERROR: unknown command NFRC; did you mean NFCR?"}));
    // A statement the translator cannot read says where, and assigns nothing.
    console->lines.clear();
    exec("X:=(1");
    EXPECT_EQ(console->lines,
              (Lines{" X:=(1  not defined", " ERROR: X:=(1 does not read as a statement: at the "
                                            "end of the line the translator expected a ) for "
                                            "every ("}));
    EXPECT_EQ(var("X"), 5.0f);
    // A keyword of the table whose body is not registered says the same.
    executor::set_body(Body::SOLVE, nullptr);
    exec("SOLVE 1");
    EXPECT_EQ(console->lines.back(), " SOLVE  not defined");
}

TEST_F(Operat, TheTimeCurveEditorSeesTheLineFirst) {
    executor::set_tcmodify([](char* line) {
        if (std::string_view(line, 3) == "TCX") std::memcpy(line, "PT ", 3);
    });
    exec("TCX 1");
    EXPECT_EQ(ran(), Lines{"PT"});
}

TEST_F(Operat, ExtraCommandsOfTheSetupFile) {
    put_program("EXTPROG", "test -f '$KALVEN.BIN' && cp '$KALVEN.BIN' seen.bin");
    put_program("FAILPROG", "exit 3");
    put("$KORVID.CMD", "\\\\EXTER\nEXTR extprog\nSize: 2\n\\\\EXTER\nFAIL failprog\n");
    fio::bind(fio::kConsole, console);
    cmdline::CMD();
    fio::bind(fio::kConsole, nullptr);
    NE = 7;
    exec("EXTRAX 1");
    EXPECT_TRUE(exists("seen.bin")) << "the program ran on the model written before it";
    EXPECT_EQ(NE(), 7) << "and the model was read back";
    const int32_t failed = cmdline::failed_runs(); // runs of earlier tests are counted too
    // A program that stops on an error is a failed run of its line, and the model is kept.
    exec("FAIL");
    EXPECT_EQ(cmdline::failed_runs(), failed + 1);
    EXPECT_EQ(NE(), 7);
    EXPECT_TRUE(
        console->has(" ERROR: FAILPROG stopped with exit code 3; the model is kept as it was"))
        << [&] {
               std::string said;
               for (const std::string& l : console->lines) said += l + "\n";
               return said;
           }();
    // A table that came in with a model file starts nothing the setup file did not name.
    NEXTCMD = 2;
    EXTKEY.set("EVIL", 2);
    EXTPROG.set("EVILPROG", 2);
    put_program("EVILPROG", "touch evil.txt");
    const int32_t faults = core::fault_count();
    exec("EVIL");
    EXPECT_FALSE(exists("evil.txt"));
    EXPECT_TRUE(console->has(" EVILPROG not started"));
    // No program started, none failed: the line is refused.
    EXPECT_EQ(cmdline::failed_runs(), failed + 1);
    EXPECT_EQ(core::fault_count(), faults + 1) << "a line whose program does not start is refused";
}

} // namespace

// Every keyword of the table runs its command once the executor is installed: a body left
// unregistered would answer "not defined" to a documented command.
TEST(ExecutorInstall, EveryKeywordHasItsBody) {
    executor::clear_bodies();
    executor::install_executor();
    std::vector<std::string> missing;
    for (int32_t b = 0; b < executor::kBodies; ++b)
        if (!executor::has_body(static_cast<Body>(b)))
            missing.emplace_back(executor::body_name(static_cast<Body>(b)));
    executor::clear_bodies();
    EXPECT_EQ(missing, std::vector<std::string>{});
}
