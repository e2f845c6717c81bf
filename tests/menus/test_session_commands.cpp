// Session, command-file, data-file, environment and inspection commands, run through the
// keyword dispatch on real files in a scratch folder.
#include "menu_fixture.hpp"

#include "core/dictionary.hpp"
#include "menus/session_commands.hpp"
#include "shell/dispatch_table.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// These commands work on real files, so the fixture can put a file on the session unit in place of
// the line sink. The listing and picture-list units are bound to sinks whose lines the tests read.
// Much of the state is global and has to be set back around a test.
class SessionCommands : public MenuTest {
  protected:
    // Handler state is reset before registration, and the prompted handlers are registered too
    // because some tests record ordinary commands such as PTXYZ and CR2PT.
    void SetUp() override {
        MenuTest::SetUp();
        reset_session_handlers();
        ASSERT_TRUE(register_session_handlers());
        ASSERT_TRUE(register_prompted_handlers());
        listing = std::make_shared<LineSink>();
        picture_list = std::make_shared<LineSink>();
        fio::bind(cmdline::kListingUnit, listing);
        fio::bind(39, picture_list);
        Recording = kFalse;
    }
    // Units, Recording and MacroActive are global and outlive the fixture object. A file left open
    // or a switch left on would carry over into the next test.
    void TearDown() override {
        fio::bind(cmdline::kListingUnit, nullptr);
        fio::bind(39, nullptr);
        fio::close_unit(cmdline::kSessionUnit);
        Recording = kFalse;
        MacroActive = kFalse;
        MenuTest::TearDown();
    }
    // A session file on unit 1 with these lines, positioned at its end as the main loop keeps it.
    void open_session(const std::string& text) {
        // The sink has to leave the unit before a file can be opened on it.
        fio::bind(cmdline::kSessionUnit, nullptr);
        put("TEST.SES", text);
        ASSERT_TRUE(fio::open_text(cmdline::kSessionUnit, "TEST.SES", fio::Status::Old).ok());
        std::string line;
        // Reading on until it fails finds the end of the file. As in Fortran, the backspace then
        // steps back over the end mark, so the next line written is added after the last one.
        while (fio::read_line(cmdline::kSessionUnit, line).ok()) {
        }
        fio::backspace(cmdline::kSessionUnit);
    }
    std::string session_text() {
        // Lines may still be waiting in the unit's buffer, so they are flushed before the file is
        // read from disk.
        fio::flush(cmdline::kSessionUnit);
        return slurp("TEST.SES");
    }
    std::shared_ptr<LineSink> listing, picture_list;
};

// The answer is the number of lines to keep, and the proposed 4 is the number of lines present.
// Keeping 2 cuts the last two and replays the rest through the executor, the C* comment line
// included.
TEST_F(SessionCommands, UndoCutsTheSessionAndReplaysTheKeptLines) {
    open_session("C* TEST 1.1.2026\nPT 1,0,0;\nPT 2,1,0;\nPT 3,2,0;\n");
    NPT = 3;
    answer({"2"});
    in_window_shell([&] { run("UNDO"); });
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"UNDO  ", 4}));
    EXPECT_EQ(picture_list->lines.front(), "   1:C* TEST 1.1.2026");
    EXPECT_EQ(picture_list->lines.size(), 4u);
    EXPECT_EQ(calls().executed, (std::vector<std::string>{"C* TEST 1.1.2026", "PT 1,0,0;"}));
    // The executor of the fixture only notes its lines and builds no model, so the count stays 0
    // after the replay.
    EXPECT_EQ(NPT(), 0); // the model was reset before the replay
    EXPECT_EQ(session_text(), "C* TEST 1.1.2026\nPT 1,0,0;\n");
    answer({"5", "0", "0"});
    run("PTXYZ"); // the next recorded line follows the kept ones
    EXPECT_EQ(session_text(), "C* TEST 1.1.2026\nPT 1,0,0;\nPTXYZ 5,0,0;\n");
}

TEST_F(SessionCommands, UndoOutsideTheKeptRangeChangesNothing) {
    const std::string text = "C* TEST\nPT 1,0,0;\nPT 2,1,0;\n";
    open_session(text);
    // With three lines, an answer of 3 would cut nothing and 0 would keep nothing, and both are
    // refused. 1 would be valid, so its case shows that Esc alone is enough to leave the file as
    // it was.
    for (const Answer& a : {Answer{{"3"}, 0}, Answer{{"0"}, 0}, Answer{{"1"}, -1}}) {
        calls().answers.push_back(a);
        in_window_shell([&] { run("UNDO"); });
    }
    EXPECT_TRUE(calls().executed.empty());
    EXPECT_EQ(session_text(), text);
    // An empty session has no lines to keep, so the prompt proposes 0.
    open_session("");
    in_window_shell([&] { run("UNDO"); });
    EXPECT_EQ(calls().prompts.back().second, 0);
}

// Only blanks at the end of a line are dropped; the empty line stays. The copy thus has as many
// lines as the session.
TEST_F(SessionCommands, SaveCopiesTheSessionWithoutTrailingBlanks) {
    open_session("C* TEST\nPT 1,0,0;   \n\n");
    answer({"COPY.SES"});
    in_window_shell([&] { run("SAVE"); });
    EXPECT_EQ(slurp("COPY.SES"), "C* TEST\nPT 1,0,0;\n\n");
    EXPECT_EQ(handler_state().CommandFileName, "COPY.SES");
    EXPECT_EQ(console->lines.back(), " Safe current session file as ...");
    EXPECT_TRUE(session->lines.empty());
    // The session file itself is never the target of its copy.
    answer({"TEST.SES"});
    // The blanks after the second line are still there, which shows that the file was not
    // rewritten. The name is remembered all the same.
    in_window_shell([&] { run("SAVE"); });
    EXPECT_EQ(session_text(), "C* TEST\nPT 1,0,0;   \n\n");
    EXPECT_EQ(handler_state().CommandFileName, "TEST.SES");
}

TEST_F(SessionCommands, BatchRunsTheFileStraightToTheExecutor) {
    open_session("");
    put("B.CMD", "PT 1;\nPT 1;\nQ*\nPT 9;\n");
    // Stands in for the file dialog of F: it leaves the name in item 1, and 0 in item 2 so that
    // the file runs without stepping.
    frame_services().choose_command_file = [](int32_t& status) {
        ItemText.set("B.CMD", 1);
        ItemInt(2) = 0;
        status = 0;
    };
    run("F");
    EXPECT_EQ(calls().executed, (std::vector<std::string>{"PT 1;", "PT 1;"}));
    // The shell's batch runner journals the lines as they run; the "Q*" line and the lines
    // after it, which did not run, as comments.
    EXPECT_EQ(session_text(), "PT 1;\nPT 1;\nC* Q*\nC* PT 9;\n");
    // The batch has run to its end within the command, so the command file must be closed again.
    EXPECT_FALSE(fio::is_open(2));
    EXPECT_EQ(StepMode(), 0);
    EXPECT_EQ(handler_state().CommandFileName, "B.CMD");
    EXPECT_EQ(console->lines.front(), " Interpret session file as a batch (including #LOOP, but "
                                      "graphic commands are suppressed).");

    calls().executed.clear();
    // FILE asks for name and step mode in a prompt where F uses the dialog. The executor list was
    // cleared, so the 2 lines counted below come from this run alone.
    answer({"B.CMD", "0"});
    run("FILE");
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"FILESTEP", 1}));
    EXPECT_EQ(calls().executed.size(), 2u);
}

TEST_F(SessionCommands, CancelledChoicesChangeNothing) {
    for (std::string_view k : {"F", "M", "MOP", "READB", "REOMAT"}) run(k); // no dialogs yet
    for (std::string_view k : {"FILE", "MACRO", "RECORD", "READ"}) run(k);  // Esc
    // Even the remembered file name must stay empty, because a cancelled choice is not to be
    // offered later as if it had been used.
    EXPECT_TRUE(session->lines.empty());
    EXPECT_TRUE(calls().executed.empty());
    EXPECT_EQ(MacroActive(), kFalse);
    EXPECT_EQ(Recording(), kFalse);
    EXPECT_TRUE(handler_state().CommandFileName.empty());
}

// Unlike a batch, a macro is only opened here: unit 4 stays open, MacroActive is set and nothing
// has been executed yet. The main loop is to read the lines, and as none runs in this test the
// unit is closed by hand.
TEST_F(SessionCommands, MacroIsHandedToTheMainLoop) {
    put("RUN.MAC", "PT 1;\n");
    // The macro's prompt asks for its file alone: an item 2 left by an earlier line asks no steps.
    core::ItemInt(2) = 1;
    answer({"RUN.MAC"});
    in_window_shell([&] { run("MACRO"); });
    EXPECT_EQ(MacroActive(), kTrue);
    EXPECT_EQ(StepMode(), 0);
    EXPECT_TRUE(fio::is_open(4));
    EXPECT_TRUE(calls().executed.empty());
    fio::close_unit(4);
}

TEST_F(SessionCommands, RecordingCopiesRecordedLinesUntilEndrec) {
    // The old file is longer than the new recording, so a leftover line would show if it were
    // overwritten without being emptied first.
    put("REC.M", "OLD LINE 1\nOLD LINE 2\nOLD LINE 3\n");
    answer({"REC.M"});
    // The file exists: RECORD asks before it writes over it.
    in_window_shell([&] { run("RECORD"); }, "key y\n");
    EXPECT_EQ(Recording(), kTrue);
    NPT = 3;
    answer({"1", "2", "3"});
    run("CR2PT");
    in_window_shell([&] { run("ENDREC"); });
    EXPECT_EQ(Recording(), kFalse);
    EXPECT_EQ(PictureFocus(), 1);
    // Only the command between RECORD and ENDREC is in the file, not the two keywords themselves.
    EXPECT_EQ(slurp("REC.M"), "CR2PT 1,2,3;\n");
    console->lines.clear();
    // With no recording active, ENDREC only writes a note.
    run("ENDREC");
    EXPECT_EQ(console->lines, std::vector<std::string>{" There are no records"});
}

// A batch adds the lines it runs to the session. Reading that same file directly would keep
// meeting its own new lines, so the run works on a copy: one line runs once and the file ends with
// two.
TEST_F(SessionCommands, TheSessionFileRunsFromACopyAndIsNeverRecordedInto) {
    open_session("PT 1;\n");
    // Run as a batch, it runs as it stood; the lines that run are journalled after it.
    answer({"TEST.SES", "0"});
    run("FILE");
    EXPECT_EQ(calls().executed, std::vector<std::string>{"PT 1;"});
    EXPECT_EQ(session_text(), "PT 1;\nPT 1;\n");
    // The name is given in lower case on purpose, because the check for a file in use has to
    // ignore case.
    answer({"test.ses"});
    run("RECORD");
    EXPECT_EQ(Recording(), kFalse);
    EXPECT_EQ(console->lines.back(), " File test.ses is in use; choose another file");
    answer({"TEST.SES"});
    in_window_shell([&] { run("MACRO"); });
    EXPECT_EQ(MacroActive(), kTrue);
    std::string line;
    // The macro unit delivers the session's first line while the session itself stays open on its
    // own unit, with its contents unchanged.
    ASSERT_TRUE(fio::read_line(4, line).ok());
    EXPECT_EQ(line, "PT 1;");
    fio::close_unit(4);
    EXPECT_TRUE(fio::is_open(cmdline::kSessionUnit));
    EXPECT_EQ(session_text(), "PT 1;\nPT 1;\n");
}

TEST_F(SessionCommands, OptimisationModelFileIsRecordedAsMop) {
    frame_services().choose_file = [](int32_t& status, std::string_view mask, int32_t item) {
        EXPECT_EQ(mask, "*.GEO");
        ItemText.set("MODEL.GEO", item);
        status = 0;
    };
    run("MOP");
    EXPECT_EQ(session->lines, std::vector<std::string>{"MOP MODEL.GEO;"});
    EXPECT_EQ(PictureFocus(), 1);
}

TEST_F(SessionCommands, ReadRecordsTheFileAsFoundAndChecksTheSecondPrompt) {
    put("FILES/Data.txt", "0 1\n1 2\n");
    // READ with choice 8 asks twice, so two answers are queued. The name is typed in capitals and
    // found as Data.txt, the spelling that is then remembered.
    answer({"8", "DATA.TXT"});
    answer({"1", "2", "11", "1"}); // column 11 of the matrix does not exist
    in_window_shell([&] { run("READ"); });
    EXPECT_EQ(calls().prompts.back().first, "READTC");
    // The refused second prompt keeps the command out of the journal, but the table is still shown
    // and the file is closed again.
    EXPECT_TRUE(session->lines.empty());
    EXPECT_EQ(calls().tables, 1);
    EXPECT_EQ(console->lines.back(), ", file [Data.txt] is closed.");
    EXPECT_FALSE(fio::is_open(3));
    EXPECT_EQ(handler_state().ReadFileName, "Data.txt");

    // Choice 6 needs no second prompt, so READ is the last one recorded. The journal takes the
    // name as spelled on disk, not as typed.
    answer({"6", "data.txt"});
    in_window_shell([&] { run("READ"); });
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"READ", 8}));
    EXPECT_EQ(session->lines, std::vector<std::string>{"READ 6,Data.txt;"});
    EXPECT_EQ(calls().tables, 2);
    // With choice 1 the table count stays at 2, so this choice shows no table.
    answer({"1", "data.txt"});
    in_window_shell([&] { run("READ"); });
    EXPECT_EQ(calls().tables, 2);
}

// The dialog supplies one name, but the journal line gets two items: the name without its
// extension, then the full file name.
TEST_F(SessionCommands, ReadbRecordsTheNameWithoutExtension) {
    frame_services().choose_file = [](int32_t& status, std::string_view, int32_t item) {
        ItemText.set("MODEL1.BIN", item);
        status = 0;
    };
    run("READB");
    EXPECT_EQ(session->lines, std::vector<std::string>{"READB MODEL1,MODEL1.BIN;"});
}

TEST_F(SessionCommands, StatusAndNumberingSwitches) {
    answer({"7"});
    run("STATUS");
    EXPECT_EQ(MenuMode(), 7);
    // A reference, so the comparisons below see the switches as the commands change them.
    auto& sw = handler_state().NUMSW;
    answer({"0"});
    run("ACTNUM");
    // The checks start at the fifth switch. ACTNUM 0 turns on that one and the next four and
    // leaves the tenth alone. INACTNUM 2 turns off the second of them, at index 5, and INACTNUM 9
    // turns off the whole group.
    EXPECT_EQ(std::vector<int32_t>(sw.begin() + 4, sw.end()),
              (std::vector<int32_t>{1, 1, 1, 1, 1, 0}));
    answer({"2"});
    run("INACTNUM");
    EXPECT_EQ(std::vector<int32_t>(sw.begin() + 4, sw.end()),
              (std::vector<int32_t>{1, 0, 1, 1, 1, 0}));
    answer({"9"});
    run("INACTNUM");
    EXPECT_EQ(std::vector<int32_t>(sw.begin() + 4, sw.end()),
              (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    run("INIKVD");
    // A single line in the journal also shows that STATUS, ACTNUM and INACTNUM were not recorded.
    EXPECT_EQ(session->lines, std::vector<std::string>{"INIKVD ;"});
    EXPECT_TRUE(session->lines.size() == 1u && calls().executed.size() == 1u);
}

TEST_F(SessionCommands, TranseListsNamesAndTheCodeFourToALine) {
    // The number of names is compared exactly, so entries defined by earlier tests have to be
    // removed first.
    reset_dictionary();
    cmdline::CurrentCode.length = 9;
    for (int32_t i = 0; i < 9; ++i) cmdline::CurrentCode.code[i] = i + 1;
    run("TRANSE");
    ASSERT_EQ(console->lines.size(), 4u);
    EXPECT_EQ(console->lines[3], " NVARSYS= 291 NVARTOT= 291 NCONST=   0 NCRPN=  9");
    // The listing has a heading, 291 names, a second heading and the code. Nine code words at four
    // to a line take three lines, the last with the 9 alone, and the second heading falls at index
    // 292.
    ASSERT_EQ(listing->lines.size(), 1u + 291u + 1u + 3u);
    EXPECT_EQ(listing->lines[0], "  ATTRIBUTES");
    EXPECT_EQ(listing->lines[292], "  RPN");
    EXPECT_EQ(listing->lines.back(), "          9");
    // The current code is global, so its length is set back for the tests that follow.
    cmdline::CurrentCode.length = 0;
}

TEST_F(SessionCommands, DispcPrintsTheWordAsAReal) {
    setr(200, 2.5f);
    // One input line serves one run. Only 200 leads to a value; 0 and the text x are refused, so
    // the four console lines are one from each of the three runs plus the printed 2.5 after the
    // first.
    console->input = {"200", "0", "x"};
    run("DISPC");
    run("DISPC");
    run("DISPC");
    ASSERT_EQ(console->lines.size(), 4u);
    EXPECT_EQ(console->lines[1], "   2.50000000    ");
}

} // namespace
} // namespace korvid::menus::test
