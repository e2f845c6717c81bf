#include "core/builtin_functions.hpp"
#include "core/builtin_names.hpp"
#include "core/command_faults.hpp"
#include "core/procedure_interp.hpp"
#include "platform/process/run_guard.hpp"
#include "expression_support.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvid::core;
using korvid::test::MessageLog;
using korvid::test::translate_proc;
using korvid::test::word_of;

namespace {

// Code of a translation and the pool words it used, for comparisons.
constexpr int32_t U = kUserVarFirst; // user word k is U + k

std::vector<std::string>& output() {
    static std::vector<std::string> lines;
    return lines;
}

class Procedure : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_dictionary();
        output().clear();
        set_unit_writer([](int32_t, std::string_view l) { output().emplace_back(l); });
    }
    void TearDown() override {
        set_unit_writer(nullptr);
        reset_dictionary();
    }
    // Translates and runs; the result (or -777 when the run failed).
    float run(const std::string& text) {
        auto t = translate_proc(text);
        EXPECT_EQ(t.status, 0) << text;
        float r = -777.0f;
        TINQ(t.code.data(), static_cast<int32_t>(t.code.size()), TFUW, r, 9);
        return r;
    }
    static int32_t code_of(int32_t status) { return (-status) % 10000; }
};

// A blank ends an expression: T Q after an assignment is the statement T and a statement that
// only names a value. Those are counted; a value a statement reads (a display, a condition, a
// loop limit) or a lone expression is not. A name written with blanks is read as one name where
// a statement begins: E M P is EMP, which is no name, so X:=T E M P is the one statement X:=T.
TEST_F(Procedure, IdleStatementsAreThoseThatOnlyNameAValueNothingReads) {
    const struct {
        const char* text;
        int32_t idle;
    } cases[] = {
        {"X:=T E M P", 0}, {"X:=T Q", 1},           {"T", 0},          {"T+1", 0},
        {"X:=1 Y:=2", 0},  {"DISP X,Y", 0},         {"DISP X Y", 1},   {"IF X THEN Y:=1", 0},
        {"X:=1 X+1", 0},   {"FOR I=1,3 DO DISP I", 0}, {"X:=1 ABS(X)", 0}, {"X:=1 VV(2)", 0},
        {"X:=T E", 1},
    };
    run("REAL VV(3) X:=0");
    for (const auto& c : cases) {
        auto t = translate_proc(c.text);
        ASSERT_EQ(t.status, 0) << c.text;
        EXPECT_EQ(idle_statements(t.code.data(), int32_t(t.code.size())), c.idle) << c.text;
    }
}

TEST_F(Procedure, IfElseTranslatesToTheWorkedCode) {
    int32_t X = word_of("X"), Y = word_of("Y");
    auto t = translate_proc("IF X>1 THEN Y:=1 ELSE Y:=2");
    EXPECT_EQ(t.status, 0);
    const std::vector<int32_t> expected = {
        100, 6,  -X, 1, -(U + 1), 1, 5,  0,  // condition, positions 1..8
        107, 21,                             // 9, 10
        100, 6,  -Y, 5, -(U + 2), 1, 14, 0,  // 11..18
        108, 29,                             // 19, 20
        100, 6,  -Y, 5, -(U + 3), 1, 14, 0}; // 21..28
    EXPECT_EQ(t.code, expected);
    EXPECT_EQ(t.end, 26);
    float r;
    setr(X, 2.0f);
    TINQ(t.code.data(), 28, TFUW, r, 9);
    EXPECT_FLOAT_EQ(getr(Y), 1.0f);
    setr(X, 0.0f);
    TINQ(t.code.data(), 28, TFUW, r, 9);
    EXPECT_FLOAT_EQ(getr(Y), 2.0f);
}

TEST_F(Procedure, ForLoopCode) {
    int32_t I = word_of("I");
    auto t = translate_proc("FOR I=1,3 DO DISP I");
    char label[8] = {'I', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const std::vector<int32_t> expected = {100,
                                           3,
                                           -(U + 1),
                                           1,
                                           0,
                                           112,
                                           I,
                                           2,
                                           115,
                                           I,
                                           2,
                                           100,
                                           3,
                                           -(U + 2),
                                           1,
                                           0,
                                           113,
                                           114,
                                           I,
                                           2,
                                           116,
                                           I,
                                           2,
                                           35,
                                           100,
                                           3,
                                           -I,
                                           2,
                                           0,
                                           111,
                                           pack_chars(label),
                                           pack_chars(label + 4),
                                           108,
                                           18,
                                           117};
    EXPECT_EQ(t.code, expected);
}

TEST_F(Procedure, RunsStatementsLoopsAndDisplays) {
    setr(word_of("XX"), 1.0f);
    EXPECT_FLOAT_EQ(run("X:=XX+1 Y:=X*2 Y"), 4.0f);
    EXPECT_FLOAT_EQ(run("2*XX"), 2.0f);

    run("FOR I=1,3 DO DISP I");
    EXPECT_EQ(output(), (std::vector<std::string>{" I =   1", " I =   2", " I =   3"}));
    EXPECT_EQ(geti(word_of("I")), 4);
    output().clear();
    run("FOR I=3,1 DO DISP I");
    EXPECT_TRUE(output().empty());
    EXPECT_EQ(geti(word_of("I")), 3);

    // WHILE goes on only for values above 0.1.
    run("X:=0.1 WHILE X DO X:=5");
    EXPECT_FLOAT_EQ(getr(word_of("X")), 0.1f);

    // Declarations at the start; BEGIN written as "[".
    run("INTEGER I REAL A(10),B I:=0 WHILE I<10 DO [I:=I+1 A(I):=I]");
    EXPECT_EQ(geti(U + 1), 10);
    for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(getr(U + 1 + k), float(k));
}

// A FOR loop whose counter could never pass its limit (single precision stops adding 1 at 2^24;
// and below -2^24 a step may be lost, the first one included; an INTEGER counter, compared as
// a single-precision value, stops at 2147483647) is refused before its first pass: nothing of
// its body runs. The loops at the edge of those ranges run their whole count.
TEST_F(Procedure, ForLoopsThatCouldNeverEndAreRefusedBeforeTheirFirstPass) {
    const MessageLog log;
    const struct {
        const char* loop;
        float runs; // passes of the body; -1: refused
    } cases[] = {
        {"FOR Z=16777200,16777300", -1},  {"FOR Z=1,1E30", -1},
        {"FOR Z=-16777300,-16777200", -1}, {"FOR Z=16777000,16777215", 216},
        {"FOR Z=-16777216,-16777210", -1}, {"FOR Z=-16777214,-16777210", 5},
        {"FOR Z=5,1E30", -1},
        {"FOR Z=20000000,1", 0},           {"FOR N=1,2147483647", -1},
        {"FOR N=2147483000,2147483600", -1}, {"FOR N=1000,1100", 101},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("INTEGER N REAL Z,X X:=0 ") + c.loop + " DO X:=X+1 X";
        const float got = run(text);
        if (c.runs < 0) {
            EXPECT_EQ(code_of(EvalStatus[1]), -kErrRange) << c.loop;
            EXPECT_FLOAT_EQ(getr(U + 3), 0.0f) << c.loop;
        } else {
            EXPECT_EQ(EvalStatus[1], 0) << c.loop;
            EXPECT_FLOAT_EQ(got, c.runs) << c.loop;
        }
        reset_dictionary();
    }
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.find(" TINQ: FOR from 16777200 to 16777300: its counter stops at 16777216 in "
                      "single precision (+1 no longer changes it), the loop would never end") !=
               std::string::npos;
    }));
}

// A stop signal ends a loop at its next pass, however many it had left, as an error of the
// evaluation (in a process of its own: the signal stays taken).
TEST(ProcedureStop, AStopSignalEndsALoopAtItsNextPass) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        korvid::process::install_stops();
        korvid::process::take_stop_signals();
        reset_dictionary();
        auto t = translate_proc("REAL X X:=0 WHILE 1 DO [X:=X+1 DISP X]");
        set_unit_writer([](int32_t, std::string_view) {
            static int passes = 0;
            if (++passes == 1000) ::raise(SIGTERM);
        });
        float r = 0;
        TINQ(t.code.data(), static_cast<int32_t>(t.code.size()), TFUW, r, 9);
        ::_exit((-EvalStatus[1]) % 10000 == -kErrNotCompleted && getr(U + 1) == 1000.0f ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Procedure, DisplayAndTraceLines) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"X:=5 DISP X", " X =   5"},
        {"X:=1234 DISP X", " X =    1234"},
        {"X:=0.5 DISP X", " X =    0.500000"},
        {"X:=0.001 DISP X", " X = 0.1000E-02"},
        {"X:=12345.5 DISP X", " X = 0.1235E+05"},
        {"X:=-0.001 DISP X", " X =-0.1000E-02"},
        {"X:=-3.5E6 DISP X", " X =-3500000"},
        {"X:=1.0E9 DISP X", " X = 0.1000E+10"},
        {"IF 1 THEN [DISP X]", " X = 0.1000E+10"}, // the "]" is cut from the label
        // A label longer than 8 characters is the expression as written, whole.
        {"DISP GAMMA(0.5)", " GAMMA(0.5) =    1.772454"},
        {"DISP MAX(1,2,3)+100", " MAX(1,2,3)+100 = 103"},
        {"IF 1 THEN [DISP ABS(-2.5)*2]", " ABS(-2.5)*2 =   5"},
    };
    for (const auto& c : cases) {
        output().clear();
        run(c.text);
        ASSERT_EQ(output().size(), 1u) << c.text;
        EXPECT_EQ(output()[0], c.line);
    }
    output().clear();
    run("DON X:=2 DOFF X:=3");
    EXPECT_EQ(output(), (std::vector<std::string>{" Index RPN:   2 Result:  0.2000E+01"}));
}

TEST_F(Procedure, StoresTruncateWhereAssignmentsRound) {
    int32_t I = word_of("I");
    for (float v : {2.7f, -2.7f}) {
        auto t = translate_proc(v > 0 ? "2.7" : "-2.7");
        t.code.insert(t.code.end(), {112, I, 2});
        float r;
        TINQ(t.code.data(), static_cast<int32_t>(t.code.size()), TFUW, r, 9);
        EXPECT_EQ(geti(I), v > 0 ? 2 : -2);
    }
    run("I:=2.7");
    EXPECT_EQ(geti(I), 3);
}

TEST_F(Procedure, SyntaxErrorsAndTrailingText) {
    const struct {
        std::string text;
        int32_t code; // 0: success
        int32_t end;
        const char* after; // the text as left, when checked
    } cases[] = {
        {"WHILE I < 10 DO X:=1", 4023, -7, nullptr},
        {"WHILE X>1 D0 X:=0", 4023, -9, nullptr},
        {"INTEGER I", 4027, -9, nullptr},
        {"X:=1 %%ab", 0, 4, "X:=1 %%ab"},
        {"x:=1 #y", 0, 4, "X:=1 #y"},
        {"", 4027, 0, nullptr},
        // An ELSE that follows no IF body is not taken: the rest stays untranslated.
        {"X:=1 ELSE Y:=2", 0, 4, "X:=1 else y:=2"},
    };
    for (const auto& c : cases) {
        auto t = translate_proc(c.text);
        EXPECT_EQ(code_of(t.status), c.code) << c.text;
        EXPECT_EQ(t.end, c.end) << c.text;
        if (c.after) {
            EXPECT_EQ(t.text, c.after);
        }
    }
    auto t = translate_proc("X:=1 ELSE Y:=2");
    EXPECT_EQ(t.code.size(), 8u);
    EXPECT_EQ(t.code.back(), 0); // the end word of X:=1 is untouched
    EXPECT_EQ(code_of(translate_proc("X:=1 [ ]").status), 4027);
}

TEST_F(Procedure, CapacitiesAreErrors) {
    // More than 20 pending grammar symbols.
    std::string nested = "X:=1";
    for (int i = 0; i < 12; ++i) nested += " [X:=1";
    auto t = translate_proc(nested + std::string(12, ']'));
    EXPECT_EQ(code_of(t.status), 4009);
    // Code capacity.
    t = translate_proc("X:=1 Y:=2 Z:=3", 0, 12);
    EXPECT_EQ(code_of(t.status), 4015);
    EXPECT_LT(t.end, 0);
    t = translate_proc("X:=1 DON DON DON DON", 0, 10);
    EXPECT_EQ(code_of(t.status), 4015);
}

TEST_F(Procedure, DeclarationsTakeUserWordsAndCommit) {
    auto t = translate_proc("REAL XA,XB INTEGER XC(10) XA:=1");
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(NameTable.NNAMES, 294);
    EXPECT_EQ(NameTable.def_value(find_name("XA")), U + 1);
    EXPECT_EQ(NameTable.def_value(find_name("XB")), U + 2);
    EXPECT_EQ(NameTable.def_value(find_name("XC")), U + 3);
    EXPECT_EQ(NameTable.def_kind(find_name("XC")), kIntArray);
    EXPECT_EQ(NameTable.NUSED, 13); // 12 words of variables and the constant 1

    // A name declared again re-uses its entry with a fresh word.
    translate_proc("REAL XA XA:=2");
    EXPECT_EQ(NameTable.NNAMES, 294);

    // Using names declares nothing.
    int32_t used = NameTable.NUSED;
    translate_proc("XA:=XB");
    EXPECT_EQ(NameTable.NUSED, used);
}

TEST_F(Procedure, ConstantsAreKeptOnlyForKeptCode) {
    translate_proc("2.5+2.5+7", 0);
    EXPECT_EQ(NameTable.NUSED, 0);
    translate_proc("2.5+2.5+7", 4);
    EXPECT_EQ(NameTable.NUSED, 2);
}

TEST_F(Procedure, DeclaredBuiltinGetsAWordForThisTextOnly) {
    setr(1, 0.25f);
    run("REAL TIME TIME:=5");
    EXPECT_FLOAT_EQ(getr(1), 0.25f);
    EXPECT_FLOAT_EQ(getr(U + 1), 5.0f);
    EXPECT_EQ(NameTable.def_value(find_name("TIME")), 1);
}

TEST_F(Procedure, NameAndAreaLimits) {
    std::string text = "REAL N1";
    for (int i = 2; i <= 59; ++i) text += ",N" + std::to_string(i);
    auto t = translate_proc(text + " N1");
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(NameTable.NNAMES, 350);
    reset_dictionary();
    t = translate_proc(text + ",N60 N1");
    EXPECT_EQ(code_of(t.status), 4022);
    EXPECT_EQ(NameTable.NNAMES, 350); // the 59 before are kept

    reset_dictionary();
    t = translate_proc("REAL ZA(299) ZA(I)");
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(NameTable.NUSED, 299);
    reset_dictionary();
    t = translate_proc("REAL ZA(300) ZA(I)");
    EXPECT_EQ(code_of(t.status), 4014);
    EXPECT_EQ(NameTable.NNAMES, 291); // nothing of that text is committed
    EXPECT_EQ(NameTable.NUSED, 0);
    t = translate_proc("REAL ZA(0) ZA(I)"); // a dimension below 1
    EXPECT_EQ(code_of(t.status), 4025);

    // A text that declares a name and then fails keeps the name.
    reset_dictionary();
    t = translate_proc("REAL XQ XQ:=(");
    EXPECT_LT(t.status, 0);
    EXPECT_GT(find_name("XQ"), 0);
}

TEST_F(Procedure, LoopVariableMustBeAScalar) {
    // A function name would step word 1..22, an array name its first element only.
    for (const char* text :
         {"X:=1 FOR MAX=1,2 DO X:=2", "X:=1 FOR XND=1,2 DO X:=2", "X:=1 FOR NOSUCH=1,2 DO X:=2"})
        EXPECT_EQ(code_of(translate_proc(text).status), 4027) << text;
    EXPECT_EQ(translate_proc("X:=1 FOR J=1,2 DO X:=2").status, 0);
}

TEST_F(Procedure, ProgramStartsOnlyFromRunWrittenAsSuch) {
    auto has_run = [](const std::vector<int32_t>& code) {
        for (size_t i = 0; i < code.size(); ++i)
            if (code[i] == 118 && (i == 0 || code[i - 1] != 100)) return true;
        return false;
    };
    const struct {
        const char* text;
        bool run;
    } cases[] = {
        {"RUNWAY", false},
        {"R UN X", false},
        {"RU{x}N X", false},
        {"X:=1 RUNX", false},
        {"RUN ../X", false},
        {"RUN A;B", false},
        {"RUN ABCDEFGHIJKLMNOP", false},
        {"RUN", false},
        {"RUN NOTEPAD", true},
        {"X:=1 RUN PROG1 X:=2", true},
    };
    for (const auto& c : cases) {
        auto t = translate_proc(c.text);
        EXPECT_EQ(has_run(t.code), c.run) << c.text;
    }
    auto t = translate_proc("RUN NOTEPAD");
    char name[12];
    std::memcpy(name, "NOTEPAD     ", 12);
    EXPECT_EQ(t.code, (std::vector<int32_t>{118, pack_chars(name), pack_chars(name + 4),
                                            pack_chars(name + 8)}));
}

TEST_F(Procedure, RunStartsOnlyProgramsThatARunStatementNamed) {
    namespace fs = std::filesystem;
    const korvid::test::OwnFolder folder("run");
    for (const char* prog : {"markprog", "evilprog"}) {
        std::ofstream(prog) << "#!/bin/sh\ntouch " << prog << ".ran\n";
        fs::permissions(prog, fs::perms::owner_all);
    }
    MessageLog log;
    // Code from elsewhere (a model file) naming a program no RUN statement named: refused.
    char name[12];
    std::memcpy(name, "EVILPROG    ", 12);
    int32_t code[4] = {118, pack_chars(name), pack_chars(name + 4), pack_chars(name + 8)};
    float r;
    TINQ(code, 4, TFUW, r, 9);
    EXPECT_FALSE(fs::exists("evilprog.ran"));
    ASSERT_EQ(MessageLog::lines().size(), 1u);
    EXPECT_NE(MessageLog::lines()[0].find("EVILPROG refused"), std::string::npos);

    run("RUN markprog");
    EXPECT_TRUE(fs::exists("markprog.ran"));
}

// A program a RUN statement started is counted as the account counts every other, and one that
// ends with another code than 0, or cannot start, is said and counted as failed.
TEST_F(Procedure, RunCountsItsProgramAndSaysOneThatFailed) {
    namespace fs = std::filesystem;
    const korvid::test::OwnFolder folder("runcount");
    std::ofstream("goodprog") << "#!/bin/sh\nexit 0\n";
    std::ofstream("badprog") << "#!/bin/sh\nexit 3\n";
    for (const char* prog : {"goodprog", "badprog"})
        fs::permissions(prog, fs::perms::owner_all);
    const int32_t started = programs_started(), failed = programs_failed();
    MessageLog log;
    run("RUN goodprog");
    EXPECT_EQ(programs_started(), started + 1);
    EXPECT_EQ(programs_failed(), failed);
    EXPECT_TRUE(MessageLog::lines().empty());
    run("RUN badprog");
    EXPECT_EQ(programs_started(), started + 2);
    EXPECT_EQ(programs_failed(), failed + 1);
    ASSERT_FALSE(MessageLog::lines().empty());
    EXPECT_NE(MessageLog::lines().back().find("RUN BADPROG ended with exit code 3"),
              std::string::npos)
        << MessageLog::lines().back();
    fs::remove("goodprog");
    run("RUN goodprog");
    EXPECT_EQ(programs_started(), started + 2) << "a program that is not there never started";
    EXPECT_EQ(programs_failed(), failed + 2);
    EXPECT_NE(MessageLog::lines().back().find("RUN GOODPROG could not be started"),
              std::string::npos);
}

// Code that does not come from the translator (a damaged model file, say) is read no further
// than its last word and writes no word outside the model area. Each code sits at the end of a
// readable page with unreadable pages on both sides, so a read past either end stops the test.
TEST_F(Procedure, HandMadeCodeStaysInsideItsArrays) {
    const long page = sysconf(_SC_PAGESIZE);
    auto* guarded = static_cast<char*>(
        mmap(nullptr, size_t(3 * page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(guarded, MAP_FAILED);
    ASSERT_EQ(mprotect(guarded + page, size_t(page), PROT_READ | PROT_WRITE), 0);
    const int32_t A = word_of("A");
    const struct {
        std::vector<int32_t> code;
        bool out_of_range; // the interpreter reports an index out of range
    } cases[] = {
        {{100, 50, -A, 1}, false},        // evaluation longer than the code
        {{112, 0, 1}, true},              // store into no word
        {{112, kAreaWords + 5, 2}, true}, // store beyond the area
        {{108, -3}, false},               // jump before the code
        {{107}, false},                   // operand missing
        {{116, A, 1}, false},             // operands missing
        {{999}, false},                   // not an opcode
    };
    const std::vector<Word> before(area_words(), area_words() + kAreaWords + 1);
    for (const auto& c : cases) {
        MessageLog log;
        const size_t bytes = c.code.size() * sizeof(int32_t);
        auto* code = reinterpret_cast<int32_t*>(guarded + 2 * page - long(bytes));
        std::memcpy(code, c.code.data(), bytes);
        float r = 1.0f;
        TINQ(code, static_cast<int32_t>(c.code.size()), TFUW, r, 9);
        const bool reported = std::any_of(
            MessageLog::lines().begin(), MessageLog::lines().end(),
            [](const std::string& l) { return l.find("Index out of range") != std::string::npos; });
        EXPECT_EQ(reported, c.out_of_range) << c.code[0];
        EXPECT_EQ(std::memcmp(before.data(), area_words(), before.size() * sizeof(Word)), 0)
            << "code " << c.code[0] << " changed the model area";
    }
    munmap(guarded, size_t(3 * page));
}

} // namespace
