// Invariants of the menu layout tables: every entry reaches a routine that exists, texts are as
// the bar needs them, and the enabling table addresses items that exist.
#include "menus/menu_bar.hpp"
#include "menus/menu_callbacks.hpp"
#include "menus/menu_layout.hpp"
#include "shell/dispatch_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvid::menus::test {
namespace {

// Checks the tables behind the menu bar as plain data, with no window open. The entries of the
// File, View, shared and finite element menus are gathered into one list, which the tests for
// reachable routines and for duplicates walk. The other tests fetch a menu by its logical number
// through menu_table and fix sizes, order, enabling ranges and shared routines. Adding or moving
// an entry shifts the item numbers after it, so the tables, the enabling rows and the numbers here
// have to change together.
std::vector<std::span<const MenuEntry>> all_entry_lists() {
    std::vector<std::span<const MenuEntry>> out{file_items(), view_items()};
    for (auto tables : {shared_menus(), finite_element_menus()})
        for (const MenuTable& t : tables) out.push_back(t.entries);
    return out;
}

bool dispatch_knows(std::string_view routine) {
    const auto names = shell::routine_names();
    return std::find(names.begin(), names.end(), routine) != names.end();
}

TEST(MenuLayout, EveryEntryReachesAKnownRoutine) {
    for (auto entries : all_entry_lists())
        for (const MenuEntry& e : entries) {
            // Adds the item text to each failure in this round, since the expectations below do
            // not print it.
            SCOPED_TRACE(std::string(e.text));
            EXPECT_FALSE(e.text.empty());
            // Headings and separators may not carry a routine, and the None case then requires the
            // name to be empty too.
            if (e.kind != EntryKind::Item) {
                EXPECT_EQ(e.routine_kind, RoutineKind::None);
            }
            switch (e.routine_kind) {
            case RoutineKind::None:
                EXPECT_TRUE(e.routine.empty());
                break;
            case RoutineKind::Callback:
                EXPECT_TRUE(e.routine.starts_with("RR"));
                // The RR name is not looked up itself; callback_handler turns it into the name
                // under which the dispatch table must know the handler.
                EXPECT_TRUE(dispatch_knows(callback_handler(e.routine)));
                break;
            case RoutineKind::Dialog:
                EXPECT_TRUE(is_dialog_name(e.routine));
                break;
            case RoutineKind::Calculator:
                // Found by routine and text together, so rewording such an item can cut it off
                // from its calculator.
                EXPECT_TRUE(has_calculator(e.routine, e.text));
                break;
            case RoutineKind::Viewer:
                EXPECT_TRUE(has_viewer(e.routine));
                break;
            }
        }
}

// A text stands twice in one menu only where the two items open different routines.
TEST(MenuLayout, ItemsAreUniqueWithinAMenu) {
    for (auto entries : all_entry_lists()) {
        // Made anew for each menu, so the same item may stand in two menus.
        std::set<std::pair<std::string_view, std::string_view>> seen;
        for (const MenuEntry& e : entries)
            if (e.kind == EntryKind::Item) {
                EXPECT_TRUE(seen.insert({e.text, e.routine}).second) << e.text;
            }
    }
}

TEST(MenuLayout, MenusInBarOrderWithTheirSizes) {
    // Keyed by logical number, not by position on the bar. The sizes count entries of all kinds.
    const std::map<int32_t, std::pair<std::string_view, size_t>> expected = {
        {4, {"Fu&nctions", 20}},       {5, {"Geo&Metry", 40}},       {6, {"&Graphics", 40}},
        {7, {"&Properties", 28}},      {8, {"&Meshing", 24}},        {9, {"&BC/IC", 11}},
        {10, {"So&lution", 14}},       {11, {"R-responses", 44}},    {12, {"R-gr&aphs", 8}},
        {13, {"R-models/&optim", 38}}, {14, {"R-CT/&detectors", 8}}, {15, {"&Correlations", 23}}};
    for (const auto& [logical, want] : expected) {
        const MenuTable* t = menu_table(logical);
        ASSERT_NE(t, nullptr) << logical;
        EXPECT_EQ(t->title, want.first);
        EXPECT_EQ(t->entries.size(), want.second) << want.first;
    }
    EXPECT_EQ(file_items().size(), 23u);
    EXPECT_EQ(view_items().size(), 14u);
    int32_t previous = 0;
    // exchange returns the old number and stores the new one, so the numbers must rise strictly
    // but may leave a gap for the finite element menus.
    for (const MenuTable& t : shared_menus())
        EXPECT_GT(t.logical, std::exchange(previous, t.logical));
    // Starting from 4, the finite element menus must be numbered 5, 6 and so on without a gap.
    previous = 4;
    for (const MenuTable& t : finite_element_menus()) EXPECT_EQ(t.logical, ++previous);
}

TEST(MenuLayout, EnablingRowsAddressExistingItems) {
    for (const EnableRow& r : enable_rows()) {
        const MenuTable* t = menu_table(r.logical);
        ASSERT_NE(t, nullptr);
        // Rows hold an inclusive range counted from 1, so for R-responses with 44 entries the last
        // item may be 44 but not 45.
        EXPECT_GE(r.first, 1);
        EXPECT_LE(r.first, r.last);
        EXPECT_LE(r.last, static_cast<int32_t>(t->entries.size())) << t->title;
    }
}

TEST(MenuLayout, SharedItemsRunTheSameCallbacks) {
    // Item numbers count from 1 as on the bar, so item 17 reads entries[16]. The direct use of
    // file_items()[3] below counts from 0 and means the fourth entry.
    auto routine_of = [](int32_t logical, size_t item) {
        return menu_table(logical)->entries[item - 1].routine;
    };
    EXPECT_EQ(routine_of(kResponsesMenu, 17), routine_of(kModelsMenu, 31));  // COMPAR
    EXPECT_EQ(routine_of(kResponsesMenu, 18), routine_of(kModelsMenu, 32));  // CRITER
    EXPECT_EQ(routine_of(kGraphsMenu, 8), routine_of(kGraphicsMenu, 38));    // TID
    EXPECT_EQ(routine_of(kGraphicsMenu, 39), routine_of(kSolutionMenu, 12)); // RUNOUT
    EXPECT_EQ(file_items()[3].routine, "RRFI");
    EXPECT_EQ(routine_of(kFunctionsMenu, 18), "RRDISPC");
    EXPECT_EQ(routine_of(kBcMenu, 10), "RRNFLIST");
    EXPECT_EQ(routine_of(kBcMenu, 11), "RRDOFLIST");
}

} // namespace
} // namespace korvid::menus::test
