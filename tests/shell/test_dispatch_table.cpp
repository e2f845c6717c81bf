/*
 * Checks that a typed keyword reaches the right entry of the dispatch table and that the entry
 * then runs the right thing. An upper-cased word goes to find_dispatch_group, which gives a group;
 * the group holds either an action of the loop itself or the name of a routine, and a routine runs
 * only once a function is hung under that name with set_handler. The first tests read the table
 * alone, the Dispatch ones also hang and run handlers, and the last two compare the control forms
 * with the keyword lists of the executor and the command line.
 */
#include "cmdline/command_items.hpp"
#include "executor/keyword_table.hpp"
#include "shell/dispatch_table.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

using namespace korvid::shell;

namespace {

// The line split upper-cases the line before the keyword is taken.
std::string as_split(std::string_view typed) {
    std::string s(typed);
    // The cast matters: toupper is undefined for negative values, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Brings a form to exactly six characters, cut or filled with blanks, so that "XY" and "XY    "
// would count as the same key in the uniqueness check.
std::string padded6(std::string_view form) {
    std::string s(form.substr(0, 6));
    s.resize(6, ' ');
    return s;
}

// What note_flag saw last and how often it ran. SetUp resets the count only, so g_seen means
// something only after a run_handler call in the same test.
bool g_seen = false;
int g_calls = 0;
void note_flag(bool& flag) {
    g_seen = flag;
    ++g_calls;
}
// Writes through the reference, so a caller can tell whether its own variable or a temporary value
// was passed.
void flip_flag(bool& flag) { flag = !flag; }

// Handlers outlive a test, so they are cleared on both sides: before, to start from an empty
// table, and after, so that none stays hung for a later test.
class Dispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_handlers();
        g_calls = 0;
    }
    void TearDown() override { clear_handlers(); }
};

} // namespace

TEST(DispatchTable, VocabularyIsComplete) {
    const auto groups = dispatch_groups();
    ASSERT_EQ(groups.size(), 282u);
    size_t forms = 0;
    // Walks the forms as one array: each group's forms must begin where those of the group before
    // end. If the first group had two forms, the second would have to start at element 2.
    const std::string_view* next = groups.front().forms.data();
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].id, static_cast<int32_t>(i + 1));
        // Compares addresses, so the lookup must give the table's own element and not an equal
        // one. Ids run from 1 to 282; the ids just outside, 0 and 283, give null.
        EXPECT_EQ(dispatch_group(groups[i].id), &groups[i]);
        EXPECT_FALSE(groups[i].forms.empty()) << groups[i].id;
        EXPECT_EQ(groups[i].forms.data(), next) << "forms of group " << groups[i].id;
        next = groups[i].forms.data() + groups[i].forms.size();
        forms += groups[i].forms.size();
    }
    EXPECT_EQ(forms, 675u);
    EXPECT_EQ(dispatch_group(0), nullptr);
    EXPECT_EQ(dispatch_group(283), nullptr);
    // 258 handler routines of the R family and the two viewers.
    EXPECT_EQ(routine_names().size(), 260u);
}

TEST(DispatchTable, EveryFormIsUniqueAndReachesItsGroup) {
    std::set<std::string> seen;
    for (const DispatchGroup& g : dispatch_groups()) {
        for (std::string_view form : g.forms) {
            EXPECT_TRUE(!form.empty() && form.size() <= 6) << "'" << form << "'";
            for (char c : form)
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) ||
                            std::isdigit(static_cast<unsigned char>(c)) || c == '#' || c == '?' ||
                            c == '_')
                    << "'" << form << "' could never match an upper-cased line";
            // insert reports false for a key already in the set, so a form repeated within a group
            // or in two groups fails here.
            EXPECT_TRUE(seen.insert(padded6(form)).second) << "'" << form << "' twice";
            EXPECT_EQ(find_dispatch_group(form), &g) << form;
        }
    }
}

TEST(DispatchTable, GroupsAreWellFormed) {
    for (const DispatchGroup& g : dispatch_groups()) {
        SCOPED_TRACE(g.id);
        if (g.kind == ActionKind::Loop) {
            EXPECT_NE(g.loop, LoopAction::None);
            EXPECT_TRUE(g.routine.empty());
            EXPECT_EQ(g.routine_slot, -1);
            EXPECT_FALSE(g.description.empty());
        } else {
            EXPECT_EQ(g.loop, LoopAction::None);
            // Stops the test at a negative slot, since the next line casts it to size_t and would
            // index far outside the names.
            ASSERT_GE(g.routine_slot, 0);
            EXPECT_EQ(routine_names()[static_cast<size_t>(g.routine_slot)], g.routine);
            EXPECT_TRUE(g.description.empty());
            if (g.kind == ActionKind::Handler) {
                EXPECT_EQ(g.routine.front(), 'R') << g.routine;
            }
        }
        // Only groups of RTCPXY may carry a fixed flag value; every other group must be marked as
        // taking the work flag.
        if (g.flag != HandlerFlag::WorkFlag) {
            EXPECT_EQ(g.routine, "RTCPXY");
        }
    }
}

TEST(DispatchTable, KeywordsReachTheirActions) {
    struct Case {
        const char* typed;
        const char* routine; // nullptr: a loop action or no match
        LoopAction loop;     // None with no routine: no match
    };
    using enum LoopAction;
    // Six characters decide, and they must match in full: SOLVEDX still reaches RSOLVED because
    // the seventh letter is dropped, while TCREGR differs from TCREG in its sixth and finds
    // nothing. A shortened word matches only when it is a form itself, as N is and NE is not.
    const Case cases[] = {
        {"n", nullptr, NewProblem},
        {"ne", nullptr, None},
        {"NEW", nullptr, NewProblem},
        {"START", nullptr, NewProblem},
        {"VARIABLE", nullptr, LocateVariable},
        {"TCREGR", nullptr, None},
        {"TCREG", "RTCREG", None},
        {"TCR", "RTCREG", None},
        {"MOPED", "MOBXOPED", None},
        {"NOTEPAD", "MOBXOPED", None},
        {"NOTEPA", "MOBXOPED", None},
        {"EXCEL", "RUNEXCEL", None},
        {"Q", nullptr, EndProgram},
        {"EXIT", nullptr, EndProgram},
        {"QUIT", nullptr, EndProgram},
        {"KONEC", nullptr, EndProgram},
        {"SOLVEDX", "RSOLVED", None},
        {"ANALYSIS", "RANALYS", None},
        {"CRN", "RCRN", None},
        {"CRNPT", "RCRNPT", None},
        {"CR", nullptr, None},
        {"#GOTO", nullptr, ControlLine},
        {"#ELSEI", nullptr, ControlLine},
        {"#ELSEIF", nullptr, ControlLine},
        {"?", nullptr, HelpOnItem},
        {"PGDN", nullptr, ListingDownPage},
        {"IMOD", nullptr, InimodDirect},
        {"APIPE", nullptr, OptionPrompted},
        {"", nullptr, None},
        {"      ", nullptr, None},
    };
    for (const Case& c : cases) {
        const DispatchGroup* g = find_dispatch_group(as_split(c.typed));
        SCOPED_TRACE(c.typed);
        // None in both columns means that no group may be found, so the case ends here before g is
        // dereferenced.
        if (c.routine == nullptr && c.loop == None) {
            EXPECT_EQ(g, nullptr);
            continue;
        }
        ASSERT_NE(g, nullptr);
        if (c.routine != nullptr) {
            EXPECT_EQ(g->routine, c.routine);
        } else {
            EXPECT_EQ(g->kind, ActionKind::Loop);
            EXPECT_EQ(g->loop, c.loop);
        }
    }
    EXPECT_EQ(find_dispatch_group("MOPED")->kind, ActionKind::Viewer);
    EXPECT_EQ(find_dispatch_group("KONEC")->description, "end of the program");
}

TEST_F(Dispatch, HandlersAreHungByNameAndReportedUntilThen) {
    const DispatchGroup* solve = find_dispatch_group("THERMA");
    const DispatchGroup* xy = find_dispatch_group("XY");
    const DispatchGroup* xym = find_dispatch_group("XYM");
    const DispatchGroup* quit = find_dispatch_group("QUIT");
    ASSERT_TRUE(solve && xy && xym && quit);

    bool work = true;
    EXPECT_FALSE(has_handler(*solve));
    EXPECT_FALSE(run_handler(*solve, work));
    // A name one letter off and an empty one are both refused. The empty name matters because loop
    // groups have an empty routine.
    EXPECT_FALSE(set_handler("RSOLVX", note_flag));
    EXPECT_FALSE(set_handler("", note_flag));
    EXPECT_EQ(g_calls, 0);

    EXPECT_TRUE(set_handler("RSOLVE", note_flag));
    // THERMA is a form of the group whose routine is RSOLVE, so registering by routine name is
    // enough to reach it from the keyword.
    EXPECT_EQ(handler_of(*solve), &note_flag);
    EXPECT_TRUE(run_handler(*solve, work));
    EXPECT_EQ(g_calls, 1);

    // One registration serves both RTCPXY groups.
    EXPECT_TRUE(set_handler("RTCPXY", note_flag));
    EXPECT_TRUE(has_handler(*xy) && has_handler(*xym));
    EXPECT_FALSE(has_handler(*quit));
    // A loop group has no routine to hang a function on, so run_handler returns false whatever has
    // been registered.
    EXPECT_FALSE(run_handler(*quit, work));

    clear_handlers();
    EXPECT_FALSE(has_handler(*solve));
}

TEST_F(Dispatch, XyFormsFixTheFlagOthersPassTheWorkFlag) {
    ASSERT_TRUE(set_handler("RTCPXY", note_flag));
    ASSERT_TRUE(set_handler("RTCPLOT", flip_flag));
    // Both starting values are tried, so a fixed flag can't pass by happening to equal the work
    // flag.
    for (bool work : {false, true}) {
        for (const char* form : {"TCPXY", "XY", "TCPXYM", "XYM"}) {
            // The last letter tells the expected value: XYM and TCPXYM must hand true to the
            // handler, XY and TCPXY false.
            const bool want = std::string_view(form).back() == 'M';
            bool flag = work;
            ASSERT_TRUE(run_handler(*find_dispatch_group(form), flag));
            EXPECT_EQ(g_seen, want) << form;
            EXPECT_EQ(flag, work) << form << ": a fixed value leaves the work flag alone";
        }
        // Every other handler gets the work flag itself, by reference.
        bool flag = work;
        ASSERT_TRUE(run_handler(*find_dispatch_group("TCP"), flag));
        EXPECT_EQ(flag, !work);
    }
}

// What the loop records through the recorder must be a keyword the executor knows.
TEST(DispatchTable, RecordedLoopCommandsReachTheExecutor) {
    using korvid::executor::find_keyword;
    // Goes from form to executor entry and back to the name of its body, so a form that reached
    // another keyword's body would fail too.
    for (const DispatchGroup& g : dispatch_groups()) {
        if (g.loop != LoopAction::ControlLine) continue;
        for (std::string_view form : g.forms) {
            const auto* e = find_keyword(form);
            ASSERT_NE(e, nullptr) << form;
            EXPECT_EQ(korvid::executor::body_name(e->body), form);
        }
    }
    // NEW records ANALYS; OPEN, OPTION and INIMOD record themselves; VALUE goes to the session.
    for (const char* k : {"ANALYS", "OPEN", "OPTION", "INIMOD", "VALUE"})
        EXPECT_NE(find_keyword(k), nullptr) << k;
}

// A typed control line is run by the same keywords as one in a command file: the loop's control
// forms are the declared control keywords, each once.
TEST(DispatchTable, TheLoopsControlLinesAreTheDeclaredControlKeywords) {
    // A multiset keeps repeats, so a form listed twice on one side makes the two unequal; a set
    // would hide it.
    std::multiset<std::string> loop;
    for (const DispatchGroup& g : dispatch_groups())
        if (g.kind == ActionKind::Loop && g.loop == LoopAction::ControlLine)
            for (std::string_view f : g.forms) loop.insert(std::string(f));
    std::multiset<std::string> declared;
    // Cuts the key at its first blank, "#GOTO " giving "#GOTO". A key that fills all six places,
    // such as "#ELSEI", has no blank: find gives npos and substr keeps it whole.
    for (const korvid::cmdline::ControlKeyword& c : korvid::cmdline::kControlKeywords)
        declared.insert(std::string(c.key6.substr(0, c.key6.find(' '))));
    EXPECT_EQ(loop, declared);
}
