// Prompt sets of file names, units, label text, ranges and single session settings.
#include "prompt_session.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

TEST_F(PromptSession, FileNamesOfferTheProblemAndTheCurrentFile) {
    run("key ENTER\nkey ENTER\nkey ENTER\nline other.cmd\nline 1\n", [&] {
        core::ProblemName.set("PUMP1");
        core::StartFile.set("DEFAULT");
        // The typed word and the prompt set differ: NEW uses the set FILE, and FILE uses FILESTEP.
        // The set name given to diap picks the fields.
        typed("NEW");
        EXPECT_EQ(diap(1, "FILE"), 0);
        EXPECT_EQ(item(1), "PUMP1");
        typed("WRITEB");
        EXPECT_EQ(diap(1, "FILEBIN"), 0);
        EXPECT_EQ(ItemInt(2), 1) << "the full database";
        typed("FILE");
        EXPECT_EQ(diap(1, "FILESTEP"), 0);
        // An answer keeps its typed form, while a default taken by Enter would be padded to five
        // characters.
        EXPECT_EQ(item(2), "1") << "the answer as typed";
    });
    EXPECT_TRUE(console->has(" File name (without extension, max.8 char.) [PUMP1] > "));
    EXPECT_TRUE(console->has(" File name (without extension, max. 8 char.) [PUMP1] > "));
    EXPECT_TRUE(console->has(" 0-shortened databaze, 1-full database [   1] >"));
    EXPECT_TRUE(console->has(" File name (max.12 characters) [DEFAULT] > "));
    EXPECT_TRUE(console->has(" Step by step (1) [   0] >"));
}

TEST_F(PromptSession, UnitNumberIsSharedByOpenAndClose) {
    // OPEN takes 12 and its file name, and CLOSE takes the offered unit. The second OPEN gets 13
    // but is cancelled at the file name, so the next CLOSE is offered 12 again.
    run("line 12\nkey ENTER\nkey ENTER\nline 13\nkey ESC\nkey ENTER\n", [&] {
        core::StartFile.set("RUN.CMD");
        typed("OPEN");
        EXPECT_EQ(diap(4, "OPEN"), 0);
        typed("CLOSE");
        EXPECT_EQ(diap(4, "CLOSE"), 0);
        EXPECT_EQ(ItemInt(1), 12);
        typed("OPEN");
        EXPECT_EQ(diap(4, "OPEN"), -1);
        typed("CLOSE");
        EXPECT_EQ(diap(4, "CLOSE"), 0);
        EXPECT_EQ(ItemInt(1), 12) << "Esc kept the last unit";
        typed("CLOSE 9");
        EXPECT_EQ(diap(4, "CLOSE"), 0);
        EXPECT_EQ(remembered().ModelKindOrUnit, 9) << "a typed unit is kept too";
    });
    EXPECT_TRUE(console->has(" Unit number [   7] >"));
    EXPECT_TRUE(console->has(" Unit number [  12] >"));
    EXPECT_TRUE(console->has(
        "\n Connect FILE to a free UNIT (you should not use any unit in the list above).\n"));
    EXPECT_TRUE(console->has(" File name (max.12 characters) [RUN.CMD] > "));
    const std::string text = console->text();
    const std::string close_hint = " Opened: 10-User\n Close one of files from the list above.\n";
    // First and last position differ only when the hint was printed more than once.
    EXPECT_NE(text.rfind(close_hint), text.find(close_hint)) << "also when nothing is asked";
}

TEST_F(PromptSession, RangesAndSingleSettings) {
    // No keys are scripted, so a field that was asked would be cancelled and diap would return -1;
    // the 0 results show that each semicolon answers everything.
    run("", [&] {
        typed("PTLIST;");
        EXPECT_EQ(diap(0, "FLI"), 0);
        EXPECT_EQ(item(1), "    1");
        EXPECT_EQ(item(2), "    0");
        EXPECT_EQ(item(3), "    1");
        typed("EPLOT;");
        // The key lands in a different field per set: 40 is the second item of EPLOT, while ACTSET
        // and UNDO take theirs as the first.
        EXPECT_EQ(diap(40, "EPLOT"), 0);
        EXPECT_EQ(ItemInt(2), 40);
        EXPECT_EQ(ItemInt(4), 0);
        EXPECT_EQ(ItemInt(5), 0);
        typed("ACTSET;");
        EXPECT_EQ(diap(3, "ACTSET"), 0);
        EXPECT_EQ(ItemInt(1), 3);
        EXPECT_EQ(ItemInt(2), 1);
        typed("BKCOLO;");
        EXPECT_EQ(diap(0, "ANALYS"), 0);
        EXPECT_EQ(ItemInt(1), 1) << "ANALYS offers 1 whatever the key";
        typed("UNDO;");
        EXPECT_EQ(diap(17, "UNDO"), 0);
        EXPECT_EQ(ItemInt(1), 17);
        typed("LA;");
        EXPECT_EQ(diap(1, "LATEX"), 0);
        // LATEX has a text default, so the item is the bare character without number padding.
        EXPECT_EQ(item(1), "_");
    });
    // The headings are printed even though a semicolon leaves nothing to ask.
    EXPECT_TRUE(console->has(" Plot elements. Filling by color according to groups assigned "
                             "(Egroups,RConst,Mprop).\n It is possible to select only elements "
                             "having specified group number.\n"));
    EXPECT_TRUE(console->has(" Activate groups for following meshing\n"));
    EXPECT_TRUE(console->has(" Activate DOF for meshing and dialogs.\n"));
}
