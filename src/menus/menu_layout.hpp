// The menu layout of kvd as data: the program's items of the window library's File and View
// menus, the Functions and RTD menus of both layouts, and the six finite-element menus.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::menus {

enum class EntryKind : uint8_t { Item, Heading, Separator };

// What picking the entry calls: nothing; a command's callback (RR + handler name, run through
// the busy protocol); or, directly, a dialog panel, an engineering calculator or a viewer.
enum class RoutineKind : uint8_t { None, Callback, Dialog, Calculator, Viewer };

struct MenuEntry {
    std::string_view text;
    EntryKind kind = EntryKind::Item;
    RoutineKind routine_kind = RoutineKind::None;
    std::string_view routine;
};

struct MenuTable {
    int32_t logical = 0;    // 1..15
    std::string_view title; // the top-level entry's text
    std::span<const MenuEntry> entries;
};

// Logical menus.
inline constexpr int32_t kFileMenu = 1, kEditMenu = 2, kViewMenu = 3, kFunctionsMenu = 4,
                         kGeometryMenu = 5, kGraphicsMenu = 6, kPropertiesMenu = 7,
                         kMeshingMenu = 8, kBcMenu = 9, kSolutionMenu = 10, kResponsesMenu = 11,
                         kGraphsMenu = 12, kModelsMenu = 13, kDetectorsMenu = 14,
                         kCorrelationsMenu = 15;

// The program's items that follow the library's own items of File and View.
std::span<const MenuEntry> file_items();
std::span<const MenuEntry> view_items();
// Functions, R-responses, R-graphs, R-models/optim, R-CT/detectors, Correlations, in bar order.
std::span<const MenuTable> shared_menus();
// Geometry, Graphics, Properties, Meshing, BC/IC, Solution, in bar order.
std::span<const MenuTable> finite_element_menus();
// The table of a logical menu 4..15; nullptr for the library's menus and outside.
const MenuTable* menu_table(int32_t logical);

// The handler a callback runs: its name without the first R ("RRSOLVE" runs "RSOLVE").
inline std::string_view callback_handler(std::string_view callback) { return callback.substr(1); }

namespace layout {
constexpr MenuEntry item(std::string_view text, std::string_view callback) {
    return {text, EntryKind::Item, RoutineKind::Callback, callback};
}
constexpr MenuEntry idle(std::string_view text) {
    return {text, EntryKind::Item, RoutineKind::None, {}};
}
constexpr MenuEntry separator(std::string_view text) {
    return {text, EntryKind::Separator, RoutineKind::None, {}};
}
constexpr MenuEntry heading(std::string_view text) {
    return {text, EntryKind::Heading, RoutineKind::None, {}};
}
constexpr MenuEntry dialog(std::string_view text, std::string_view routine) {
    return {text, EntryKind::Item, RoutineKind::Dialog, routine};
}
constexpr MenuEntry calculator(std::string_view text, std::string_view routine) {
    return {text, EntryKind::Item, RoutineKind::Calculator, routine};
}
constexpr MenuEntry viewer(std::string_view text, std::string_view routine) {
    return {text, EntryKind::Item, RoutineKind::Viewer, routine};
}
} // namespace layout

} // namespace korvid::menus
