// Dialogs through the program-thread API: control state, scripted answers, callbacks during the
// modal run, runs for a user played through the widgets, and pictures of a dialog.
#include "test_dialog_fixture.hpp"

#include "../../own_folder.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The test dialog with a few entries in its lists.
void fill(rd::Dialog& d) {
    register_test_dialogs();
    ASSERT_TRUE(d.init(kTestDialog));
    d.set_item_count(kList, 3);
    d.set_item(kList, 1, "alpha");
    d.set_item(kList, 2, "beta                ");
    d.set_item(kList, 3, "gamma");
    d.set_item_count(kFiles, 2);
    d.set_item(kFiles, 1, "a.geo");
    d.set_item(kFiles, 2, ".\\files\\b.geo");
    d.set_item_count(kType, 2);
    d.set_item(kType, 1, "Session (*.SES)");
    d.set_item(kType, 2, "Model (*.GEO)");
    d.set_item_count(kSortedBox, 3);
    d.set_item(kSortedBox, 1, "water");
    d.set_item(kSortedBox, 2, "Beer");
    d.set_item(kSortedBox, 3, "gravy");
}

} // namespace

TEST(Dialog, AnUnregisteredResourceFailsAndEveryCallOnItIsRefused) {
    rd::Dialog d;
    EXPECT_FALSE(d.init(4711));
    EXPECT_FALSE(d.initialised());
    EXPECT_FALSE(d.set_text(kValue, "1"));
    EXPECT_EQ(d.text(kValue), "");
    EXPECT_FALSE(d.on(rd::kOk, [](rd::Dialog&, int, rd::Event) {}));
    EXPECT_EQ(d.run_modal(), -1);
}

TEST(Dialog, ControlStateRoundTrips) {
    rd::Dialog d;
    fill(d);
    EXPECT_EQ(d.resource(), kTestDialog);
    // Texts, with the initial texts of the template.
    EXPECT_EQ(d.text(kShown), "0.100E+01");
    EXPECT_EQ(d.text(kResult), "....");
    EXPECT_EQ(d.text(rd::kOk), "&OK");
    for (int id : {int(kValue), int(kResult), int(kFrame), int(rd::kOk), int(kStep)}) {
        EXPECT_TRUE(d.set_text(id, "  0.150E+01 ")) << id;
        EXPECT_EQ(d.text(id), "  0.150E+01 ") << id;
    }
    EXPECT_FALSE(d.set_text(kList, "x")); // a list box's text is its selected entry
    EXPECT_FALSE(d.set_text(4711, "x"));

    // Entries, counted from 1; the count keeps the first ones and clears the selection.
    EXPECT_EQ(d.item_count(kList), 3);
    EXPECT_EQ(d.item(kList, 2), "beta                ");
    EXPECT_EQ(d.item(kList, 4), "");
    EXPECT_FALSE(d.set_item(kList, 4, "delta"));
    EXPECT_FALSE(d.set_item(kList, 0, "delta"));
    EXPECT_FALSE(d.set_item(kValue, 1, "x"));
    EXPECT_EQ(d.selection(kList), 0);
    EXPECT_EQ(d.text(kList), "");
    EXPECT_TRUE(d.set_selection(kList, 3));
    EXPECT_EQ(d.text(kList), "gamma");
    EXPECT_FALSE(d.set_selection(kList, 4));
    EXPECT_EQ(d.selection(kList), 3);
    EXPECT_TRUE(d.set_item_count(kList, 4));
    EXPECT_EQ(d.selection(kList), 0);
    EXPECT_EQ(d.item(kList, 3), "gamma");
    EXPECT_EQ(d.item(kList, 4), "");

    // A combo box: selecting puts the entry into its edit field; the field keeps typed text.
    EXPECT_TRUE(d.set_text(kFiles, "typed.geo"));
    EXPECT_TRUE(d.set_selection(kFiles, 2));
    EXPECT_EQ(d.text(kFiles), ".\\files\\b.geo");
    // A sorted list keeps the program's numbering.
    EXPECT_TRUE(d.set_selection(kSortedBox, 1));
    EXPECT_EQ(d.text(kSortedBox), "water");

    // Check boxes and radio groups.
    EXPECT_FALSE(d.checked(kStep));
    EXPECT_TRUE(d.set_checked(kStep, true));
    EXPECT_TRUE(d.checked(kStep));
    EXPECT_TRUE(d.set_checked(kLinear, true));
    EXPECT_TRUE(d.set_checked(kAlone, true)); // another group
    EXPECT_TRUE(d.set_checked(kLog, true));
    EXPECT_FALSE(d.checked(kLinear));
    EXPECT_TRUE(d.checked(kLog));
    EXPECT_TRUE(d.checked(kAlone));
    EXPECT_FALSE(d.set_checked(kList, true));

    // Enabling and showing.
    EXPECT_TRUE(d.enabled(kValue));
    EXPECT_TRUE(d.set_enabled(kValue, false));
    EXPECT_FALSE(d.enabled(kValue));
    EXPECT_TRUE(d.set_visible(kCompute, false));
    EXPECT_FALSE(d.visible(kCompute));

    // Events a control never raises are refused.
    auto cb = [](rd::Dialog&, int, rd::Event) {};
    EXPECT_TRUE(d.on(kList, cb));
    EXPECT_FALSE(d.on(kList, rd::Event::Clicked, cb));
    EXPECT_FALSE(d.on(kResult, cb));
    EXPECT_TRUE(d.on(kFiles, rd::Event::EditChanged, cb));

    // A new init starts from the template again.
    ASSERT_TRUE(d.init(kTestDialog));
    EXPECT_EQ(d.item_count(kList), 0);
    EXPECT_EQ(d.text(kValue), "");
    d.release();
    EXPECT_FALSE(d.initialised());
}

TEST(DialogScripted, AnswersSetControlsFireCallbacksAndPressOk) {
    std::vector<std::string> seen;
    int result = 0;
    rd::Dialog d;
    run_program("dialog 1217=3; 1149=1.5E0; check 1300=1; select 1400=2; select 1650=gravy\n"
                "line after\n",
                [&] {
                    fill(d);
                    auto note = [&](rd::Dialog& dlg, int id, rd::Event ev) {
                        EXPECT_TRUE(ws::on_program_thread());
                        seen.push_back(std::to_string(id) + ":" + std::to_string(int(ev)) + ":" +
                                       dlg.text(id));
                    };
                    d.on(kCount, note);
                    d.on(kStep, note);
                    d.on(kList, note);
                    result = d.run_modal();
                    // The dialog went on with no further dialog line: cancelled; the next
                    // line stays for the keys.
                    EXPECT_EQ(ws::read_key().ch, 'a');
                    return 0;
                });
    EXPECT_EQ(result, rd::kCancel);
    EXPECT_EQ(d.text(kCount), "3");
    EXPECT_EQ(d.text(kValue), "1.5E0");
    EXPECT_TRUE(d.checked(kStep));
    EXPECT_EQ(d.selection(kList), 2);
    EXPECT_EQ(d.text(kSortedBox), "gravy");
    const std::vector<std::string> want = {"1217:3:3", "1300:1:Step by step",
                                           "1400:2:beta                "};
    EXPECT_EQ(seen, want);

    run_program("dialog 1149=2\ndialog press 1; 1149=3\n", [&] {
        fill(d);
        result = d.run_modal(); // answers go on over the next dialog line
        return 0;
    });
    EXPECT_EQ(result, rd::kOk);
    EXPECT_EQ(d.text(kValue), "2"); // answers after the closing press are not applied
}

TEST(DialogScripted, CancelEscEnterAndButtonsWithoutCallbacks) {
    struct Case {
        const char* script;
        int result;
    };
    const Case cases[] = {
        {"dialog 1149=7; press 2", rd::kCancel},
        {"dialog esc", rd::kCancel},
        {"dialog enter", rd::kOk},               // the default button
        {"dialog press 1801", kMore},            // a button without a callback ends the dialog
        {"dialog press 1700; press 1", rd::kOk}, // a static is no button: skipped
        {"", rd::kCancel},                       // no input can come
        {"line Q", rd::kCancel},                 // the next input is no dialog line
    };
    for (const Case& c : cases) {
        int result = 0;
        run_program(c.script, [&] {
            rd::Dialog d;
            fill(d);
            result = d.run_modal();
            return 0;
        });
        EXPECT_EQ(result, c.result) << c.script;
    }
}

TEST(DialogScripted, AnswersTheUserCouldNotGiveAreSkipped) {
    rd::Dialog d;
    ::testing::internal::CaptureStderr();
    run_program("dialog 1149=5; 1150=9; 1217=4; 4711=1; select 1400=9; select 1400=\"none\"; "
                "check 1310=0; check 1300=2; press 1800; press 1",
                [&] {
                    fill(d);
                    d.set_enabled(kCount, false);
                    d.set_visible(kCompute, false);
                    return d.run_modal();
                });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.text(kValue), "5");
    EXPECT_EQ(d.text(kShown), "0.100E+01");
    EXPECT_EQ(d.text(kCount), "");
    for (const char* why :
         {"1150=9: the edit box is read-only", "1217=4: the control is disabled", "no control 4711",
          "no entry 9 (the list has 3)", "no entry \"none\"", "cleared by checking another",
          "answered 0 or 1", "press 1800: the control is hidden"})
        EXPECT_NE(err.find(why), std::string::npos) << why << "\n" << err;
}

TEST(DialogScripted, ACallbackChangesOtherControlsAndMayEndTheDialog) {
    rd::Dialog d;
    int result = 0;
    std::string result_text;
    run_program("dialog 1149=2.5; press 1800; 1149=4; press 1800; press 1\n"
                "dialog 1149=1; press 1800; press 1\n",
                [&] {
                    fill(d);
                    d.on(kCompute, [](rd::Dialog& dlg, int, rd::Event) {
                        const double v = std::atof(dlg.text(kValue).c_str());
                        dlg.set_text(kResult, std::to_string(int(v * 2)));
                        dlg.set_enabled(kValue, v < 3);
                        if (v == 1) dlg.end(77);
                    });
                    result = d.run_modal();
                    result_text = d.text(kResult);
                    EXPECT_FALSE(d.enabled(kValue));
                    return d.run_modal();
                });
    EXPECT_EQ(result, rd::kOk);
    EXPECT_EQ(result_text, "8");
    // The second run: 1149 is disabled now, so typing 1 is skipped and 4 stays; the callback
    // does not end the dialog, OK does.
    EXPECT_EQ(d.text(kValue), "4");

    run_program("dialog 1149=1; press 1800; press 1", [&] {
        fill(d);
        d.on(kCompute, [](rd::Dialog& dlg, int, rd::Event) { dlg.end(77); });
        result = d.run_modal();
        return 0;
    });
    EXPECT_EQ(result, 77);
}

TEST(DialogScripted, ACallbackRunsAnotherDialogOnTheNextLine) {
    rd::Dialog outer;
    run_program("dialog press 1801; press 1\n"
                "dialog 10=0.625E+03; enter\n",
                [&] {
                    fill(outer);
                    outer.on(kMore, [](rd::Dialog& dlg, int, rd::Event) {
                        static rd::Dialog inner; // one dialog object serves every call
                        ASSERT_TRUE(inner.init(kInnerDialog));
                        if (inner.run_modal() == rd::kOk) dlg.set_text(kValue, inner.text(10));
                        inner.release();
                    });
                    EXPECT_EQ(outer.run_modal(), rd::kOk);
                    return 0;
                });
    EXPECT_EQ(outer.text(kValue), "0.625E+03");
}

// Runs for a user: the widgets live on the GUI thread, the callbacks run on the program thread
// while the dialog waits, and a callback sets and reads controls without deadlock.
TEST(DialogForUser, CallbacksRunOnTheProgramThreadWhileTheDialogWaits) {
    rd::Dialog d;
    std::vector<std::string> typed;
    int result = 0;
    rd::testing::queue_gui_answers("1149=123; press 1800; select 1400=3; select 1500=2; "
                                   "select 1600=\"Model (*.GEO)\"; check 1311=1; press 1801; "
                                   "enter");
    rd::testing::queue_gui_answers("10=42; press 1");
    run_for_user([&] {
        fill(d);
        d.on(kValue, [&](rd::Dialog& dlg, int, rd::Event) {
            EXPECT_TRUE(ws::on_program_thread());
            // A slow callback: the keys typed meanwhile wait and come in order.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            typed.push_back(dlg.text(kValue));
        });
        d.on(kCompute, [](rd::Dialog& dlg, int, rd::Event) {
            dlg.set_text(kResult, "twice " + dlg.text(kValue));
            dlg.set_item_count(kList, 3);
            dlg.set_item(kList, 3, "computed");
        });
        d.on(kType, [](rd::Dialog& dlg, int, rd::Event) {
            dlg.set_text(kResult, dlg.text(kType) + " " + dlg.text(kFiles));
        });
        d.on(kMore, [](rd::Dialog& dlg, int, rd::Event) {
            rd::Dialog inner;
            ASSERT_TRUE(inner.init(kInnerDialog));
            if (inner.run_modal() == rd::kOk) dlg.set_text(kCount, inner.text(10));
        });
        result = d.run_modal();
        return 0;
    });
    EXPECT_EQ(result, rd::kOk);
    const std::vector<std::string> want = {"1", "12", "123"};
    EXPECT_EQ(typed, want);
    EXPECT_EQ(d.text(kResult), "Model (*.GEO) .\\files\\b.geo");
    EXPECT_EQ(d.selection(kList), 3);
    EXPECT_EQ(d.text(kList), "computed");
    EXPECT_TRUE(d.checked(kLog));
    EXPECT_EQ(d.text(kCount), "42");
}

TEST(DialogForUser, EscAndTheEndOfTheAnswersCancel) {
    for (const char* answers : {"1149=5; esc", "1149=5"}) {
        rd::Dialog d;
        int result = 0;
        rd::testing::queue_gui_answers(answers);
        run_for_user([&] {
            fill(d);
            result = d.run_modal();
            return 0;
        });
        EXPECT_EQ(result, rd::kCancel) << answers;
        EXPECT_EQ(d.text(kValue), "5") << answers;
    }
}

TEST(DialogForUser, TheProgramStoppedInACallbackTakesTheDialogAlong) {
    rd::testing::queue_gui_answers("press 1800");
    const int code = run_for_user([] {
        rd::Dialog d;
        fill(d);
        d.on(kCompute, [](rd::Dialog&, int, rd::Event) { ws::stop_program(5); });
        d.run_modal();
        return 0;
    });
    EXPECT_EQ(code, 5);
    // The next session's dialog runs as usual.
    rd::testing::queue_gui_answers("press 1801");
    int result = 0;
    run_for_user([&] {
        rd::Dialog d;
        fill(d);
        result = d.run_modal();
        return 0;
    });
    EXPECT_EQ(result, kMore);
}

TEST(DialogPicture, SnapshotsAndSavedPicturesHaveTheDialogSize) {
    const korvid::test::OwnFolder folder("resdialogs-snapshots", false);
    const fs::path& dir = folder.path();
    setenv("KORVID_SNAPSHOTS", dir.c_str(), 1);
    rd::DialogTemplate big = test_template();
    big.resource = 104;
    big.width = 533;
    big.height = 239;
    run_program("dialog 1149=0.150E+01; check 1300=1; select 1400=2; check 1310=1; press 1", [&] {
        rd::register_dialog(big);
        rd::Dialog d;
        fill(d);
        d.set_text(kResult, "  0.631E+03");
        d.set_selection(kType, 2);
        d.run_modal();
        EXPECT_TRUE(d.init(104));
        EXPECT_TRUE(d.save_image((dir / "104.png").string()));
        return 0;
    });
    unsetenv("KORVID_SNAPSHOTS");
    QImage shot((dir / ("dialog-" + std::to_string(kTestDialog) + ".png")).c_str());
    ASSERT_FALSE(shot.isNull());
    // MS Sans Serif 8 measures 6 x 13 pixels per character on the original platform, so a
    // dialog of 533 x 239 units has a client area of 800 x 388 pixels (plus caption and frame).
    QImage big_shot((dir / "104.png").c_str());
    ASSERT_FALSE(big_shot.isNull());
    EXPECT_EQ(big_shot.width(), 800 + 2);
    EXPECT_EQ(shot.width(), 450 + 2);
    EXPECT_EQ(big_shot.height() - shot.height(), 388 - 293);
}
