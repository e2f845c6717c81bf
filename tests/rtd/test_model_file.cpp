#include "model_fixture.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"

using namespace korvid;
using namespace korvid::rtd;

namespace {

using Model = test::Model;

// One tank with a time constant bound to K and a tank count bound to the table's own word.
const char* const kOneTank = "$PIC.BMP one tank\n"
                             "\\\\\n"
                             "REAL TAUX TAUX:=K\n"
                             "\\\\\n"
                             "DCM(1):=-CM(1)/TAUX YV(1):=CM(1)\n"
                             "\\\\PAR\n"
                             "IDENUM=1030201 METHOD=4 NEQ=1 NPAR=2 INP=1 OUT=1\n"
                             "X1=3 Y1=4\n"
                             "Time constant:K MIN=0.1 MAX=10 RELFAKT=1 REGRES=1 DEFAULT=2\n"
                             "Tanks:IP(2) MIN=1 MAX=9 REGRES=0 DEFAULT=3\n";

std::vector<int32_t> code_words() {
    std::vector<int32_t> c;
    for (int32_t k = 1; k <= INIPROGLEN() + MODLEN(); ++k) c.push_back(CodeArea(k));
    return c;
}

TEST_F(Model, ReadsTextHeaderColumnsAndParameters) {
    core::STEP = 50;
    const int32_t k = read_model(kOneTank);
    EXPECT_EQ(ActiveModel(), k);
    EXPECT_EQ(LineCount(), 7);
    EXPECT_GT(INIPROGLEN(), 0);
    EXPECT_GT(MODLEN(), 0);
    EXPECT_EQ(core::ModelText.view().substr(0, 19), "$PIC.BMP ONE TANK \\");
    EXPECT_EQ(IDENUM(), 1030201);
    EXPECT_EQ(METH(), 4);
    EXPECT_EQ(NEQ(), 1);
    EXPECT_EQ(NP(), 2);
    EXPECT_EQ(NINP(), 1);
    EXPECT_EQ(NOUT(), 1);
    EXPECT_EQ(VINP(1), 3);
    EXPECT_EQ(VOUT(1), 4);
    EXPECT_EQ(core::QTC(3), 4);
    EXPECT_EQ(core::QTC(4), 5);
    EXPECT_EQ(core::NTC(), 50);

    EXPECT_EQ(ParamText.trimmed(1), "Time constant");
    EXPECT_EQ(ParamName.trimmed(1), "K");
    EXPECT_FLOAT_EQ(PMIN(1), 0.1f);
    EXPECT_FLOAT_EQ(PMAX(1), 10.0f);
    EXPECT_FLOAT_EQ(RELAX(1), 1.0f);
    EXPECT_EQ(REGR(1), 1);
    EXPECT_EQ(PLOC(1), word_of("K"));
    EXPECT_EQ(PTYPE(1), 1);
    EXPECT_FLOAT_EQ(core::getr(word_of("K")), 2.0f);
    EXPECT_EQ(ParamName.trimmed(2), "IP(2)");
    EXPECT_EQ(PLOC(2), IP.word(2));
    EXPECT_EQ(PTYPE(2), 2);
    EXPECT_EQ(IP(2), 3);

    // The variable the INI text declares is the model area's first word.
    EXPECT_EQ(core::NameTable.NNAMES, core::NameTable.NBUILT + 1);
    EXPECT_EQ(word_of("TAUX"), kModelVarUsed + 1);
    const auto l = lines_of(listing->out);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].substr(0, 42), " INI section translated. Code length=   8.");
    EXPECT_EQ(l[0].substr(42), " Correctly translated all  17 characters of text.");
    EXPECT_EQ(l[1].substr(0, 37), " MOD section translated. Code length=");
    EXPECT_TRUE(test::messages().empty());
}

TEST_F(Model, TerminatorTextAndCaseDoNotChangeWhatIsRead) {
    read_model(kOneTank);
    const std::vector<int32_t> code = code_words();
    std::string other = kOneTank;
    for (char& c : other)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    other.replace(other.find("\\\\\n"), 3, "\\\\ end of the description\n");
    other.replace(other.find("\\\\\n"), 3, "\\\\ini ends here\n");
    core::reset_dictionary();
    read_model(other, "M2.MDT");
    EXPECT_EQ(code_words(), code);
    EXPECT_EQ(IDENUM(), 1030201);
    EXPECT_EQ(VOUT(1), 4);
    EXPECT_EQ(PLOC(1), word_of("K"));
    EXPECT_EQ(ParamText.trimmed(1), "time constant"); // the description keeps its case
    EXPECT_EQ(core::ModelText.view().substr(0, 18), "$PIC.BMP ONE TANK ");
    EXPECT_TRUE(test::messages().empty());
}

std::string no_mod_refusal(const char* file) {
    return std::string(" RM: model file ") + file +
           ".MDT has no MOD section (the text between the second and the third section line); the "
           "model is not read";
}

TEST_F(Model, FaultyFilesGetTheirMessages) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"MOD syntax",
         "D\n\\\\\nA:=1\n\\\\\nB:=2 %% C:=3\n\\\\PAR\nNPAR=0\n",
         {"Syntax error in MOD section"}},
        // A model without a MOD section is refused: a run of it would be a flat curve.
        {"no MOD", "D\n\\\\\nA:=1\n\\\\\n\\\\PAR\nNPAR=0\n", {"Model section is missing", no_mod_refusal("F2")}},
        {"empty file", "", {"Empty model definition file", "Model section is missing", no_mod_refusal("F3")}},
        {"description only", "just text\n", {"Model section is missing", no_mod_refusal("F4")}},
    };
    char file[] = "F0.MDT";
    for (const auto& c : cases) {
        test::messages().clear();
        core::new_command_line(); // each is an RM line of its own
        ++file[1];
        read_model(c.text, file);
        EXPECT_EQ(test::messages(), c.messages) << c.name;
    }
}

TEST_F(Model, SyntaxErrorIsListedAndLeftInLowerCase) {
    read_model("D\n\\\\\nA:=1\n\\\\\nB:=2 %% C:=3\n\\\\PAR\nNPAR=0\n");
    const auto l = lines_of(listing->out);
    ASSERT_EQ(l.size(), 4u);
    // Said where a batch looks, as a fault of the line, before the listing's account of it.
    EXPECT_EQ(l[1], "Syntax error in MOD section");
    EXPECT_EQ(l[2], " MOD section error. Code length=   8. Correctly translated only   4 of  12 "
                    "characters.");
    EXPECT_EQ(l[3], " Please look at the text: Capitals denote correctly translated part.");
    EXPECT_NE(core::ModelText.view().find("B:=2 %% c:=3 \\\\PAR"), std::string_view::npos);
    // The count never passes the section's characters: an unfinished last statement, and an
    // empty section.
    const struct {
        const char* text;
        const char* line;
    } counts[] = {
        {"D\n\\\\\nA:=1\n\\\\\nDCM(1):=(1+\n\\\\PAR\nNPAR=0\n",
         " MOD section error. Code length=   0. Correctly translated only  11 of  11 characters."},
        {"D\n\\\\\n\\\\\nB:=2\n\\\\PAR\nNPAR=0\n",
         " INI section error. Code length=   0. Correctly translated only   0 of   0 "
         "characters."},
    };
    for (const auto& c : counts) {
        listing->out.clear();
        core::new_command_line();
        read_model(c.text, "COUNT.MDT");
        bool found = false;
        for (const std::string& line : lines_of(listing->out))
            if (line.find(" section error.") != std::string::npos) {
                const std::string head(c.line);
                EXPECT_EQ(line.substr(0, 32), head.substr(0, 32)) << c.text;
                EXPECT_EQ(line.substr(37), head.substr(37)) << c.text;
                found = true;
            }
        EXPECT_TRUE(found) << listing->out;
    }
}

TEST_F(Model, TrailingBlankLinesAndCommentsAreNoSyntaxError) {
    read_model("D\n\\\\\nA:=1\n\n{ initial state }\n\\\\\nB:=2\n   \n\\\\PAR\nNPAR=0\n");
    EXPECT_TRUE(test::messages().empty());
    EXPECT_GT(MODLEN(), 0);
}

TEST_F(Model, RefusalsLeaveTheActiveModelWhole) {
    const int32_t k = read_model(kOneTank);
    const std::vector<int32_t> code = code_words();
    const std::string text(core::ModelText.view());

    READMOD(0);
    READMOD(core::NMOD() + 1);
    EXPECT_EQ(test::messages(),
              (std::vector<std::string>{"Model is not defined", "Model is not defined"}));
    test::messages().clear();
    EXPECT_FALSE(READMOD(add_entry("GONE", "NOFILE.MDT")));
    // The window's message, then the fault of the line: where the file was looked for.
    ASSERT_EQ(test::messages().size(), 2u);
    EXPECT_EQ(test::messages()[0], "Model file .\\FILES\\NOFILE.MDT not found");
    EXPECT_EQ(test::messages()[1].rfind(" RM: model file NOFILE.MDT not found in FILES of the "
                                        "problem's folder nor in the FILES installed with the "
                                        "programs (",
                                        0),
              0u)
        << test::messages()[1];
    EXPECT_FALSE(std::filesystem::exists("FILES/NOFILE.MDT"));
    test::messages().clear();
    std::string lines;
    for (int i = 0; i < 41; ++i) lines += std::string(200, 'X') + "\n"; // 8241 characters
    read_model(lines, "LONG.MDT");
    ASSERT_EQ(test::messages().size(), 2u);
    EXPECT_EQ(test::messages()[0], "Text of model is too long...");

    EXPECT_EQ(ActiveModel(), k);
    EXPECT_EQ(code_words(), code);
    EXPECT_EQ(core::ModelText.view(), text);
    EXPECT_EQ(IDENUM(), 1030201);
}

TEST_F(Model, TextOfExactlyEightThousandCharactersFits) {
    // Three terminators and two statements (10 characters stored), the rest in description
    // lines of 100 stored characters each.
    auto file = [](int32_t extra) {
        std::string t;
        for (int i = 0; i < 79; ++i) t += std::string(99, 'D') + "\n";
        t += std::string(80 + extra, 'D') + "\n";
        return t + "\\\\\nA:=1\n\\\\\nB:=2\n\\\\\nNPAR=0\n";
    };
    read_model(file(0));
    EXPECT_TRUE(test::messages().empty());
    EXPECT_EQ(LineTable(LineCount()), 8000);
    read_model(file(1), "N.MDT");
    EXPECT_EQ(test::messages(),
              (std::vector<std::string>{"Text of model is too long...",
                                        " RM: the text of model file N.MDT is too long for the "
                                        "model's text store; the model is not read"}));
}

TEST_F(Model, ColumnsOutsideTheMatrixAreListedAndKept) {
    read_model("D\n\\\\\nA:=1\n\\\\\nB:=2\n\\\\PAR\nNPAR=0 INP=1 OUT=1\nY1=1 X1=11\n");
    const auto l = lines_of(listing->out);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2], " Index of input 11 should be >1");
    EXPECT_EQ(l[3], " Index of output  1 should be >1");
    EXPECT_EQ(VINP(1), 11);
    EXPECT_EQ(VOUT(1), 1);
    EXPECT_EQ(core::QTC(1), 0);
    EXPECT_EQ(core::NTC(), 0);
}

TEST_F(Model, ParameterLineVariants) {
    ParamText.set("kept description", 1);
    core::setr(word_of("X"), 7.5f);
    read_model("D\n\\\\\nA:=1\n\\\\\nB:=2\n\\\\PAR\nNPAR=3\n"
               ":X MAX=4 MIN=-1.5E1\n"
               "Nothing here:NOSUCH MIN=1 DEFAULT=5\n"
               "Counter:I regres=3 default=-4\n");
    EXPECT_EQ(ParamText.trimmed(1), "kept description");
    EXPECT_EQ(PLOC(1), word_of("X"));
    EXPECT_FLOAT_EQ(PMIN(1), -15.0f);
    EXPECT_FLOAT_EQ(PMAX(1), 4.0f);
    EXPECT_EQ(REGR(1), 0); // absent keys read 0, not the number in their column
    EXPECT_FLOAT_EQ(RELAX(1), 0.0f);
    EXPECT_FLOAT_EQ(core::getr(word_of("X")), 7.5f); // no DEFAULT
    EXPECT_EQ(PTYPE(2), 0);
    EXPECT_EQ(PTYPE(3), 2);
    EXPECT_EQ(REGR(3), 3);
    EXPECT_EQ(core::geti(word_of("I")), -4);
}

TEST_F(Model, ModelWithoutDeclarationsLeavesOnlyTheBuiltInNames) {
    read_model(kOneTank);
    read_model("D\n\\\\\nA:=1\n\\\\\nB:=2\n\\\\PAR\nNPAR=0\n", "P.MDT");
    EXPECT_EQ(core::NameTable.NNAMES, core::NameTable.NBUILT);
}

// A header beyond the tables (20 parameters, 5 inputs and outputs) is refused with its line, and
// the model read before stays whole.
TEST_F(Model, HeaderBeyondTheTablesIsRefused) {
    read_model(kOneTank);
    const int32_t np = NP(), active = ActiveModel();
    const int32_t faults = core::fault_count();
    read_model("D\n\\\\\nA:=1\n\\\\\nB:=2\n\\\\PAR\nNPAR=25 INP=6 OUT=0\nX1=2 X6=3\n");
    EXPECT_EQ(core::fault_count(), faults + 1);
    EXPECT_EQ(NP(), np);
    EXPECT_EQ(ActiveModel(), active);
}

TEST_F(Model, ShippedModelsTranslate) {
    for (const char* file : {"TANKS.MDT", "DEADZONE.MDT"}) {
        test::messages().clear();
        listing->out.clear();
        READMOD(add_entry("SHIP", file));
        EXPECT_TRUE(test::messages().empty()) << file;
        EXPECT_EQ(listing->out.find("error"), std::string::npos) << file << listing->out;
        EXPECT_GT(MODLEN(), 0) << file;
        for (int32_t i = 1; i <= NP(); ++i) EXPECT_GT(PTYPE(i), 0) << file << " entry " << i;
    }
}

} // namespace

namespace {

// A regression code is a treatment (1 to 3) or a number of scan steps: one beyond a million is
// no number a run can take (the scheme's colour and the scan would overflow), and the file is
// refused with its line; codes within the range are kept as written.
TEST_F(Model, BoundsThatAreNoNumberOfSinglePrecisionRefuseTheFile) {
    for (const char* bound : {"MAX=1E39", "MAX=-1E39", "MAX=NaN", "MAX=inf"}) {
        read_model(kOneTank);
        PMAX(1) = 77.0f;
        const int32_t faults = core::fault_count();
        std::string text(kOneTank);
        text.replace(text.find("MAX=10"), 6, bound);
        read_model(text);
        EXPECT_EQ(core::fault_count(), faults + 1) << bound;
        EXPECT_EQ(PMAX(1), 77.0f) << bound;
    }
}

TEST_F(Model, RegressionCodesBeyondTheirRangeRefuseTheFile) {
    const struct {
        const char* written;
        int32_t read; // 0: refused
    } cases[] = {{"2147483647", 0},    {"-2147483648", 0}, {"99999999999", 0}, {"1000001", 0},
                 {"1000000", 1000000}, {"3", 3},           {"-1", -1}};
    for (const auto& c : cases) {
        read_model(kOneTank);
        REGR(1) = 77;
        const int32_t faults = core::fault_count();
        std::string text(kOneTank);
        const size_t at = text.find("REGRES=1");
        text.replace(at, 8, std::string("REGRES=") + c.written);
        read_model(text);
        EXPECT_EQ(core::fault_count(), faults + (c.read == 0 ? 1 : 0)) << c.written;
        EXPECT_EQ(REGR(1), c.read == 0 ? 77 : c.read) << c.written;
    }
}

} // namespace

namespace {

// The lines after the texts are read as their keys declare them: a tab is a blank, a value is
// one number and a key stands once, a count holds to its table, and no section line stands where
// the header is. A file that does not fit is refused with its line, the model read before kept.
TEST_F(Model, KeysAreReadWholeOrTheFileIsRefused) {
    const auto edited = [](const char* from, const char* to) {
        std::string t(kOneTank);
        t.replace(t.find(from), std::strlen(from), to);
        return t;
    };
    const struct {
        std::string text;
        const char* said; // empty: read
    } cases[] = {
        {edited("DEFAULT=2", "DEFAULT=\t4"), ""},
        {edited("DEFAULT=2", "DEFAULT= {four} 4"), ""},
        {edited("MIN=0.1 MAX=10", "MIN=0.1,MAX=10"), ""},
        {edited("DEFAULT=2", "DEFAULT=1,000"),
         "line 9 of model file M.MDT: parameter 1 DEFAULT=1,000 is no number the file's keys "
         "take (a decimal comma is written as a point)"},
        {edited("NEQ=1", "NEQ=99999"),
         "line 7 of model file M.MDT: NEQ=99999 is outside 0..200 equations a model holds"},
        {edited("NPAR=2", "NPAR=2 NEQ=3"),
         "line 7 of model file M.MDT: NEQ= stands twice in the line"},
        {edited("\\\\PAR\n", "\\\\MOD\n\\\\PAR\n"),
         "line 7 of model file M.MDT: a section line (\\\\PAR) stands where the header"},
        {edited("X1=3", "X1=3X"), "line 8 of model file M.MDT: X1=3X is no number"},
    };
    for (const auto& c : cases) {
        read_model(kOneTank);
        PMAX(1) = 77.0f;
        const int32_t faults = core::fault_count();
        core::new_command_line();
        test::messages().clear();
        read_model(c.text);
        if (*c.said == 0) {
            EXPECT_EQ(core::fault_count(), faults) << c.text;
            EXPECT_EQ(PMAX(1), 10.0f) << c.text;
            continue;
        }
        EXPECT_EQ(core::fault_count(), faults + 1) << c.text;
        EXPECT_EQ(PMAX(1), 77.0f) << c.text;
        bool said = false;
        for (const std::string& m : test::messages()) said = said || m.find(c.said) != m.npos;
        EXPECT_TRUE(said) << c.said;
    }
    // The tab before the default is passed over: the bound variable takes 4.
    read_model(edited("DEFAULT=2", "DEFAULT=\t4"));
    EXPECT_EQ(core::getr(PLOC(1)), 4.0f);
}

// A built-in name the texts declare again is said: the texts read their own variable.
TEST_F(Model, ABuiltInNameDeclaredAgainIsSaid) {
    const int32_t warnings = core::warning_count();
    std::string text(kOneTank);
    text.replace(text.find("REAL TAUX TAUX:=K"), 17, "REAL K,TAUX TAUX:=1");
    read_model(text);
    EXPECT_EQ(core::warning_count(), warnings + 1);
    bool said = false;
    for (const std::string& m : test::messages())
        said = said || m.find("M.MDT declares K, a built-in name, again") != m.npos;
    EXPECT_TRUE(said);
}

} // namespace
