// Dialog templates: their invariants and the registry; the scripted answer syntax.
#include "platform/resdialogs/answers.hpp"
#include "test_dialog_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using K = rd::ControlKind;

bool mentions(const std::vector<std::string>& faults, const std::string& what) {
    for (const std::string& f : faults)
        if (f.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(DialogTemplates, TheTestDialogsKeepTheInvariants) {
    EXPECT_TRUE(rd::check_template(test_template()).empty());
    EXPECT_TRUE(rd::check_template(inner_template()).empty());
}

TEST(DialogTemplates, BrokenTemplatesAreRefusedWithTheirFault) {
    struct Case {
        const char* name;
        std::function<void(rd::DialogTemplate&)> breaks;
        const char* fault;
    };
    const Case cases[] = {
        {"resource 0", [](rd::DialogTemplate& t) { t.resource = 0; }, "resource number"},
        {"no size", [](rd::DialogTemplate& t) { t.height = 0; }, "size must be positive"},
        {"id twice", [](rd::DialogTemplate& t) { t.controls[5].id = kCount; },
         "control 1217: identifier used twice"},
        {"edit without id", [](rd::DialogTemplate& t) { t.controls[6].id = rd::kNoId; },
         "needs an identifier"},
        {"past the right edge", [](rd::DialogTemplate& t) { t.controls[0].x = 251; },
         "control 1: lies outside"},
        {"past the bottom", [](rd::DialogTemplate& t) { t.controls[16].height = 101; },
         "control 1400: lies outside"},
        {"negative place", [](rd::DialogTemplate& t) { t.controls[4].y = -1; },
         "control 1900: lies outside"},
        {"empty control", [](rd::DialogTemplate& t) { t.controls[1].width = 0; },
         "control 2: the size must be positive"},
    };
    for (const Case& c : cases) {
        rd::DialogTemplate t = test_template();
        t.resource = 9100;
        c.breaks(t);
        const auto faults = rd::check_template(t);
        EXPECT_TRUE(mentions(faults, c.fault)) << c.name;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(rd::register_dialog(t)) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(rd::dialog_registered(t.resource)) << c.name;
        // Each fault is said, not only counted in the answer.
        for (const std::string& f : faults)
            EXPECT_NE(said.find(" ERROR: dialog template refused: " + f + "\n"), std::string::npos)
                << c.name << ": " << said;
    }
}

TEST(DialogTemplates, ADropDownComboIsMeasuredClosed) {
    // Its template height includes the list that drops below the dialog's edge.
    rd::DialogTemplate t = inner_template();
    t.controls.push_back({K::ComboDropDown, 20, "", 5, 30, 60, 80});
    EXPECT_TRUE(rd::check_template(t).empty());
    t.controls.back().kind = K::ComboSimple;
    EXPECT_TRUE(mentions(rd::check_template(t), "control 20: lies outside"));
}

TEST(DialogTemplates, RegistryReplacesAndLists) {
    register_test_dialogs();
    EXPECT_TRUE(rd::dialog_registered(kTestDialog));
    rd::DialogTemplate t = inner_template();
    t.caption = "Replaced";
    ASSERT_TRUE(rd::register_dialog(t));
    EXPECT_EQ(rd::dialog_template(kInnerDialog)->caption, "Replaced");
    const std::vector<int> all = rd::registered_dialogs();
    EXPECT_NE(std::find(all.begin(), all.end(), kTestDialog), all.end());
    EXPECT_FALSE(rd::dialog_template(4711).has_value());
    register_test_dialogs();
}

TEST(DialogAnswers, TheAnswerSyntaxParses) {
    using A = rd::detail::Answer;
    std::vector<std::string> errors;
    const auto a = rd::detail::parse_answers(
        " 1217=3; 1149 = 1.5E0 ;CHECK 1300=1; select 1400=2; select 1500=\"a;b \"\"c\"\" \"; "
        "1600=  two words  ; press 1; esc; Enter;; 1700=\"\"; bogus 5; press x; 12",
        errors);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a[0].kind, A::Set);
    EXPECT_EQ(a[0].id, 1217);
    EXPECT_EQ(a[0].value, "3");
    EXPECT_EQ(a[1].value, "1.5E0");
    EXPECT_EQ(a[2].kind, A::Check);
    EXPECT_EQ(a[3].kind, A::Select);
    EXPECT_EQ(a[4].value, "a;b \"c\" ");
    EXPECT_TRUE(a[4].quoted);
    EXPECT_EQ(a[5].value, "two words");
    EXPECT_EQ(a[6].kind, A::Press);
    EXPECT_EQ(a[6].id, 1);
    EXPECT_EQ(a[7].kind, A::Esc);
    EXPECT_EQ(a[8].kind, A::Enter);
    EXPECT_EQ(a[9].value, "");
    EXPECT_TRUE(a[9].quoted);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "not an answer: bogus 5");
}
