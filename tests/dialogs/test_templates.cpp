// The dialog tables of the panels: every template sound, and the control tables that the
// routines address consistent with the templates.
#include "dialogs/dialogs.hpp"

#include "platform/resdialogs/resdialogs.hpp"

#include <gtest/gtest.h>

#include <set>

namespace dlg = korvid::dialogs;
namespace rd = korvid::resdialogs;

namespace {

bool has(const rd::DialogTemplate& t, int id, rd::ControlKind kind) {
    for (const rd::ControlTemplate& c : t.controls)
        if (c.id == id) return c.kind == kind;
    return false;
}

} // namespace

TEST(PanelTemplates, EveryDialogRegisteredAndSound) {
    dlg::register_dialog_panels();
    for (int id : dlg::kPanelResources) {
        const auto t = rd::dialog_template(id);
        ASSERT_TRUE(t) << id;
        const auto faults = rd::check_template(*t);
        EXPECT_TRUE(faults.empty()) << id << ": " << (faults.empty() ? "" : faults[0]);
        EXPECT_TRUE(has(*t, rd::kOk, rd::ControlKind::Button)) << id;
        EXPECT_TRUE(has(*t, rd::kCancel, rd::ControlKind::Button)) << id;
    }
}

TEST(PanelTemplates, OptionBoxesAreDistinctEditsInItemOrder) {
    dlg::register_dialog_panels();
    const auto t = rd::dialog_template(dlg::kOptionDialog);
    ASSERT_TRUE(t);
    std::set<int> boxes, words;
    for (const dlg::OptionSetting& s : dlg::kOptionSettings) {
        EXPECT_TRUE(has(*t, s.edit, rd::ControlKind::Edit)) << s.edit;
        EXPECT_TRUE(boxes.insert(s.edit).second) << s.edit;
        EXPECT_TRUE(words.insert(s.word).second) << s.word;
        // Run settings only: IALG 202..251, RALG 252..301.
        EXPECT_TRUE(s.real ? s.word >= 252 && s.word <= 301 : s.word >= 202 && s.word <= 251)
            << s.word;
    }
    EXPECT_EQ(dlg::kOptionSettings.back().word, 216); // the user function called each step
}

TEST(PanelTemplates, ListAndEditorRowsAddressEditBoxes) {
    dlg::register_dialog_panels();
    const auto rc = rd::dialog_template(dlg::kRconstListDialog);
    std::set<int> constants;
    for (const dlg::RconstListRow& row : dlg::kRconstListRowTable) {
        EXPECT_TRUE(constants.insert(row.constant).second);
        for (int id : row.box) EXPECT_TRUE(has(*rc, id, rd::ControlKind::Edit)) << id;
    }
    EXPECT_EQ(constants.size(), 13u);
    EXPECT_EQ(*constants.rbegin(), 13);

    const auto tb = rd::dialog_template(dlg::kTableListDialog);
    for (int i = 0; i < dlg::kTablePoints; ++i)
        for (int j = 0; j < dlg::kTableColumns; ++j) {
            EXPECT_TRUE(has(*tb, dlg::kTableXBox[i][j], rd::ControlKind::Edit));
            EXPECT_TRUE(has(*tb, dlg::kTableYBox[i][j], rd::ControlKind::Edit));
        }

    const auto check_rows = [](int resource, const auto& rows) {
        const auto t = rd::dialog_template(resource);
        for (const dlg::EditorRow& r : rows) {
            EXPECT_TRUE(has(*t, r.value, rd::ControlKind::Edit)) << resource << " " << r.value;
            if (r.function) {
                EXPECT_TRUE(has(*t, r.function, rd::ControlKind::Edit)) << r.function;
            }
            EXPECT_TRUE(has(*t, r.caption, rd::ControlKind::Static)) << r.caption;
        }
    };
    check_rows(dlg::kMpropEditor, dlg::kMpropEditorRows);
    check_rows(dlg::kEgroupEditor, dlg::kEgroupEditorRows);
    check_rows(dlg::kRconstEditor, dlg::kRconstEditorRows);
}
