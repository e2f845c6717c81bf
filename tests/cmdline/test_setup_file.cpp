/*
 * Checks how CMD finds and reads the setup file $KORVID.CMD into the tables of external commands,
 * their prompts and the RTD models. A test writes a file with put, calls CMD, then looks at the
 * counts, the table entries and the messages caught by the fixture's console. The tables persist
 * from one CMD to the next, and several tests use this to show that a good file replaces them
 * whole and a refused one changes nothing.
 */
#include "cmdline/setup_file.hpp"

#include "shell_fixture.hpp"

#include "core/command_faults.hpp"

#include <algorithm>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;

namespace {

class SetupFile : public korvid::test::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // CMD's messages go to the fixture's console, where the tests search them.
        fio::bind(fio::kConsole, console);
    }
    void TearDown() override {
        // The binding is undone before the base fixture is torn down, so the unit does not keep
        // this test's console.
        fio::bind(fio::kConsole, nullptr);
        ShellTest::TearDown();
    }
    // Table entries are padded with blanks to a fixed width; these helpers trim them so that
    // expectations can be written plainly.
    static std::string key(int32_t c) { return std::string(trim_right(external_key(c))); }
    static std::string program(int32_t c) { return std::string(trim_right(external_program(c))); }
    static std::string label(int32_t c, int32_t j) {
        return std::string(trim_right(prompt_label(c, j)));
    }
};

// The file with carriage returns for line ends reads as with line feeds; one with bytes that are
// no text or a default beyond single precision is refused whole and the tables stay as they were.
TEST_F(SetupFile, LineEndsAndDamagedFilesReadWholeOrNotAtAll) {
    // Four backslashes in the source are two in the file, the mark that starts a section header.
    const std::string good =
        "site\n\\\\EXTER\nmycmd myprog\nSize: 0.5\n\\\\MODEL\ntank1 tank.mdt\n";
    std::string cr = good;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    for (const std::string& text : {good, cr}) {
        put("$KORVID.CMD", text);
        CMD();
        ASSERT_EQ(NEXTCMD(), 1) << text;
        // A key is the first four characters in upper case: mycmd becomes MYCM.
        EXPECT_EQ(key(1), "MYCM");
        EXPECT_EQ(prompt_default(1, 1), 0.5f);
        EXPECT_EQ(NMOD(), 1);
    }
    // 1E39 exceeds the largest single precision number, about 3.4E38. The second text needs its
    // length of 23 given, since the zero byte would otherwise end it.
    for (const std::string& bad : {std::string("site\n\\\\EXTER\nother x\nSize: 1E39\n"),
                                   std::string("site\n\\\\EXTER\nother x\0\x01\n", 23)}) {
        put("$KORVID.CMD", bad);
        const int32_t faults = core::fault_count();
        CMD();
        // A refused file counts as one fault. The counter is not reset between files, so it is
        // compared with its value just before.
        EXPECT_EQ(core::fault_count(), faults + 1);
        EXPECT_EQ(NEXTCMD(), 1);
        // Both bad files also hold one command, so the count alone would not show a replaced
        // table; the key would then be OTHE.
        EXPECT_EQ(key(1), "MYCM");
        EXPECT_EQ(NMOD(), 1);
    }
}

// The tables as they stand: what a refused file must leave.
std::string tables() {
    std::string t = std::to_string(NEXTCMD()) + "/" + std::to_string(NMOD());
    // The bound keeps the loop inside the table whatever the count word holds.
    for (int32_t c = 1; c <= std::min<int32_t>(NEXTCMD(), kMaxExternalCommands); ++c) {
        // Entries are taken with their padding, so that a change in the blanks shows as well.
        t += "|" + std::string(external_key(c)) + std::string(external_program(c));
        for (int32_t j = 1; j <= EXTITEMS(c); ++j)
            t += std::string(prompt_label(c, j)) + std::to_string(prompt_default(c, j));
    }
    for (int32_t m = 1; m <= NMOD(); ++m)
        t += "|" + std::string(MODKEY.view(m)) + std::string(MODNAME.view(m));
    return t;
}

// A valid file damaged line by line: each damage is read whole or refused with its line, and a
// refused one leaves the tables as the valid file made them; a cut after a header, bytes that
// are no text and a default beyond single precision must be refused.
TEST_F(SetupFile, EveryDamageIsReadWholeOrRefusedWithItsLine) {
    const std::vector<std::string> good = {"site notes: 3 commands",
                                           "\\\\EXTER",
                                           "mycmd myprog",
                                           "Size: 0.5",
                                           "Count: 3",
                                           "\\\\MODEL",
                                           "tank1 tank.mdt",
                                           "\\\\MODEL",
                                           "cstr cstr.mdt"};
    const auto join = [](const std::vector<std::string>& l) {
        std::string t;
        for (const auto& x : l) t += x + "\n";
        return t;
    };
    put("$KORVID.CMD", join(good));
    CMD();
    const std::string kept = tables();
    ASSERT_EQ(NMOD(), 2);
    // When refused is set the file must be refused; when it is not, either outcome is accepted,
    // provided that a refusal leaves the tables alone.
    struct Damage {
        std::string what, text;
        bool refused;
    };
    std::vector<Damage> damages;
    for (size_t k = 0; k < good.size(); ++k) {
        const std::vector<std::string> before(good.begin(), good.begin() + long(k));
        const bool header = good[k].starts_with("\\\\");
        // The file now ends with line k, so it must be refused when that line is a header with
        // nothing after it. For k = 0 the file is empty.
        damages.push_back({"cut before line " + std::to_string(k + 1), join(before),
                           k > 0 && good[k - 1].starts_with("\\\\")});
        damages.push_back({"cut after line " + std::to_string(k + 1),
                           join(before) + good[k] + "\n", header});
        std::vector<std::string> b = good;
        // The length of 2 is given because the text begins with a zero byte.
        b[k].insert(b[k].size() / 2, std::string("\0\x01", 2));
        damages.push_back({"binary bytes in line " + std::to_string(k + 1), join(b), true});
        if (good[k].find(": ") != std::string::npos && header == false && k > 0) {
            for (const char* bad : {"1E39", "-1E39", "9E99"}) {
                b = good;
                // Keeps the label with its colon and blank and replaces the number: "Size: 0.5"
                // becomes "Size: 1E39".
                b[k] = b[k].substr(0, b[k].find(": ") + 2) + bad;
                damages.push_back({std::string(bad) + " in line " + std::to_string(k + 1),
                                   join(b), true});
            }
        }
    }
    std::vector<std::string> one = good;
    // Index 6 is the first model's line, "tank1 tank.mdt"; without its second item no file is
    // named.
    one[6] = "tank1";
    damages.push_back({"a model line without its file", join(one), true});
    for (const Damage& d : damages) {
        new_command_line();
        const int32_t faults = core::fault_count();
        // The valid file is read again before each damage, because a damaged file that was
        // accepted has replaced the tables.
        put("$KORVID.CMD", join(good));
        CMD();
        put("$KORVID.CMD", d.text);
        // Clears what the valid file printed, so a line number found below comes from the damaged
        // one.
        console->lines.clear();
        CMD();
        if (core::fault_count() > faults) {
            EXPECT_EQ(tables(), kept) << d.what;
            EXPECT_TRUE(console->has(" line ")) << d.what;
        } else {
            EXPECT_FALSE(d.refused) << d.what << ": read without a word";
        }
    }
}

TEST_F(SetupFile, SectionsPromptsAndModels) {
    // Headers match in either case and may carry text after the word, but must start in column 1.
    // The indented one is therefore passed over along with the IGN line after it, and three models
    // remain.
    put("$KORVID.CMD", "Extra commands and RTD models of this site\n"
                       "\\\\exter anything after column 7\n"
                       "mycmd  myprog\n"
                       "Mesh size [m]: 0.25\n"
                       "Count:3\n"
                       "Label without number:\n"
                       ":a colon in column 1 ends the prompts\n"
                       "\\\\MODEL\n"
                       "tank1  tank.mdt\n"
                       "second name line, skipped\n"
                       "\\\\Model\n"
                       "CSTR cstr.mdt\n"
                       "\\\\EXTER\n"
                       "TWO\n"
                       "\\\\MODEL\n"
                       "XY xy.mdt\n"
                       " \\\\MODEL indented: no header\n"
                       "IGN ign.mdt\n");
    CMD();
    ASSERT_EQ(NEXTCMD(), 2);
    EXPECT_EQ(key(1), "MYCM");
    EXPECT_EQ(program(1), "MYPROG");
    ASSERT_EQ(EXTITEMS(1), 3);
    // Labels keep their case and inner blanks, while keys and program names are put in upper case.
    EXPECT_EQ(label(1, 1), "Mesh size [m]");
    EXPECT_EQ(label(1, 2), "Count");
    EXPECT_EQ(label(1, 3), "Label without number");
    EXPECT_EQ(prompt_default(1, 1), 0.25f);
    EXPECT_EQ(prompt_default(1, 2), 3.0f);
    // A label with nothing after its colon is still a prompt, with a default of 0.
    EXPECT_EQ(prompt_default(1, 3), 0.0f);
    // One item serves as name and program; the prompts end at the header that follows.
    EXPECT_EQ(key(2), "TWO");
    EXPECT_EQ(program(2), "TWO");
    EXPECT_EQ(EXTITEMS(2), 0);
    ASSERT_EQ(NMOD(), 3);
    const char* keys[] = {"TANK", "CSTR", "XY  "};
    const char* files[] = {"TANK.MDT    ", "CSTR.MDT    ", "XY.MDT      "};
    for (int32_t m = 1; m <= 3; ++m) {
        EXPECT_EQ(MODKEY.view(m), keys[m - 1]);
        EXPECT_EQ(MODNAME.view(m), files[m - 1]);
    }
    EXPECT_TRUE(console->has(" Setup file $KORVID.CMD from the current directory"));
    // The message shows the name in full, although the key keeps four characters.
    EXPECT_TRUE(console->has("     External program called as: MYCMD  MYPROG"));
    EXPECT_TRUE(console->has("     Number of RTD models:  3"));
    // Four characters of the keyword find the first command with that key.
    EXPECT_EQ(find_external_command("MYCMDX"), 1);
    EXPECT_EQ(find_external_command("TWO   "), 2);
    EXPECT_EQ(find_external_command("MYC   "), 0);
    EXPECT_TRUE(program_start_approved("MYPROG"));
}

TEST_F(SetupFile, WhereTheFileIsFoundAndRereading) {
    // Without a setup file of the user's the one installed with the programs (in their FILES)
    // names the shipped compartment models.
    CMD();
    EXPECT_TRUE(console->has(" Setup file $KORVID.CMD from the directory FILES"));
    EXPECT_TRUE(console->has("     Number of RTD models:  2"));
    EXPECT_EQ(MODNAME.view(1), "TANKS.MDT   ");
    EXPECT_EQ(MODNAME.view(2), "DEADZONE.MDT");
    // A FILES directory under the current one is used ahead of the installed one: one model is
    // found instead of two.
    std::filesystem::create_directory("FILES");
    put("FILES/$KORVID.CMD", "\\\\EXTER\nA1 P1\n\\\\EXTER\nB1 P2\n\\\\MODEL\nM M.MDT\n");
    CMD();
    EXPECT_TRUE(console->has(" Setup file $KORVID.CMD from the directory FILES"));
    EXPECT_EQ(NEXTCMD(), 2);
    EXPECT_EQ(NMOD(), 1);
    // A reread replaces everything; without a file the tables stay as they were.
    put("$KORVID.CMD", "\\\\EXTER\nC1 P3\n");
    CMD();
    EXPECT_EQ(NEXTCMD(), 1);
    EXPECT_EQ(key(1), "C1");
    EXPECT_EQ(NMOD(), 0);
    std::filesystem::remove("$KORVID.CMD");
    std::filesystem::remove_all("FILES");
    // With both files removed the installed one is read again: command C1 goes and the two shipped
    // models return.
    CMD();
    EXPECT_EQ(NEXTCMD(), 0);
    EXPECT_EQ(NMOD(), 2);
}

TEST_F(SetupFile, EntriesBeyondTheTablesAreIgnored) {
    std::string text;
    // Each list runs past its limit: 11 commands and then MANY for 10 places, 47 prompts for 46,
    // 201 models for 200. Numbered names and defaults show which entries were kept.
    for (int c = 1; c <= 11; ++c)
        text.append("\\\\EXTER\nCMD").append(std::to_string(c)).append(" P\n");
    text += "\\\\EXTER\nMANY P\n";
    for (int j = 1; j <= 47; ++j)
        text.append("L")
            .append(std::to_string(j))
            .append(":")
            .append(std::to_string(j))
            .append("\n");
    for (int m = 1; m <= 201; ++m)
        text.append("\\\\MODEL\nM").append(std::to_string(m)).append(" F.MDT\n");
    put("$KORVID.CMD", text);
    CMD();
    EXPECT_EQ(NEXTCMD(), 10);
    EXPECT_EQ(key(10), "CMD1"); // CMD10 keeps four characters
    EXPECT_EQ(NMOD(), 200);
    // The last place holds the 200th model, so the 201st was dropped and did not overwrite it.
    EXPECT_EQ(MODKEY.view(200), "M200");
    EXPECT_TRUE(console->has("More than 10 external commands"));
    EXPECT_TRUE(console->has("More than 200 RTD models"));
    // 47 prompt lines of a command that fits: 46 kept.
    put("$KORVID.CMD", text.substr(text.find("\\\\EXTER\nMANY")));
    CMD();
    EXPECT_EQ(NEXTCMD(), 1);
    EXPECT_EQ(EXTITEMS(1), 46);
    // Prompt j has the default j, so 46 here means that the first 46 were kept in order and the
    // last one dropped.
    EXPECT_EQ(prompt_default(1, 46), 46.0f);
    EXPECT_TRUE(console->has("More than 46 prompt lines"));
}

} // namespace
