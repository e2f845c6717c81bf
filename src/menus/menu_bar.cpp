// The menu bar: its build, the layout switches, the busy greying and the enabling of items.
#include "menus/menu_bar.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "menus/handler_state.hpp"
#include "menus/menu_callbacks.hpp"
#include "menus/menu_layout.hpp"
#include "menus/menu_port.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "rtd/compartment_model.hpp"

#include <array>

namespace korvid::menus {

using namespace korvid::core;

namespace {

// Keeps the menu bar in step with the chosen layout and with what the model holds. KVDENU builds
// the bar in the RTD layout, then inserts or deletes the finite-element menus to switch. Code
// addresses a menu by a fixed logical number, and TopMenuTable in the handler state turns it into
// the present position, so each switch has to change that table too. After a successful call
// KVDENU runs KVDENA, which sets the item flags from kEnableRows. g_layout decides which switches
// are allowed, so the build must come first.
int32_t g_layout = 0;

// The index is the logical menu, the value its position on the bar, and 0 means the layout lacks
// it. Logical menus 5 to 10 are absent here, so 11 moves up to position 5 and 15 to position 9.
constexpr std::array<int32_t, kLogicalMenus + 1> kRtdPositions = {0, 1, 2, 3, 4, 0, 0, 0,
                                                                  0, 0, 0, 5, 6, 7, 8, 9};
constexpr std::array<int32_t, kLogicalMenus + 1> kFiniteElementPositions = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// clang-format off
constexpr EnableRow kEnableRows[] = {
    {kGraphicsMenu, 1, 15, Needs::Mesh},
    {kGraphicsMenu, 28, 32, Needs::Mesh},
    {kGraphicsMenu, 36, 40, Needs::Mesh},
    {kMeshingMenu, 4, 24, Needs::Geometry},
    {kBcMenu, 1, 11, Needs::Mesh},
    {kSolutionMenu, 5, 14, Needs::Mesh},
    {kResponsesMenu, 2, 44, Needs::Responses},
    {kGraphsMenu, 1, 8, Needs::Responses},
    {kModelsMenu, 1, 11, Needs::Responses},
    {kModelsMenu, 14, 20, Needs::CompartmentModel},
    {kModelsMenu, 22, 22, Needs::Nothing},
    {kModelsMenu, 23, 27, Needs::Parameters},
    {kDetectorsMenu, 5, 8, Needs::Detector},
};
// clang-format on

int32_t entry_flags(const MenuEntry& e) {
    switch (e.kind) {
    case EntryKind::Heading:
        return kGreyed;
    case EntryKind::Separator:
        return kSeparator;
    case EntryKind::Item:
        break;
    }
    return kEnabled;
}

bool append_entries(MenuPort& port, int32_t position, std::span<const MenuEntry> entries) {
    for (const MenuEntry& e : entries)
        if (!port.APPENDMENUQQ(position, entry_flags(e), e.text, entry_routine(e))) return false;
    return true;
}

// Each menu must exist before its entries are appended, because they are addressed by its
// position. Starting at 5, three tables land at 5, 6 and 7, and menus already there move to the
// right.
bool insert_menus(MenuPort& port, std::span<const MenuTable> tables, int32_t first_position) {
    int32_t p = first_position;
    for (const MenuTable& t : tables) {
        if (!port.INSERTMENUQQ(p, 0, kEnabled, t.title, [](bool&) {})) return false;
        if (!append_entries(port, p, t.entries)) return false;
        ++p;
    }
    return true;
}

bool build(MenuPort& port) {
    handler_state().TopMenuTable = kRtdPositions;
    // Comes first because the steps below rename items 1 and 2 of the File menu and append to the
    // File and View menus, which must exist by then.
    port.ensure_library_menus();
    if (!port.MODIFYMENUSTRINGQQ(kFileMenu, 1, "Print active window as a bitmap")) return false;
    if (!port.MODIFYMENUSTRINGQQ(kFileMenu, 2, "Save active window as a bitmap")) return false;
    if (!append_entries(port, kFileMenu, file_items())) return false;
    if (!append_entries(port, kViewMenu, view_items())) return false;
    if (!insert_menus(port, shared_menus(), kFunctionsMenu)) return false;
    // Set only after all the menus are in, so a failed first build leaves 0 and KVDENU then
    // refuses both layout switches.
    g_layout = 2;
    return true;
}

bool to_finite_element(MenuPort& port) {
    handler_state().TopMenuTable = kFiniteElementPositions;
    if (!insert_menus(port, finite_element_menus(), kGeometryMenu)) return false;
    g_layout = 1;
    return true;
}

bool to_rtd(MenuPort& port) {
    handler_state().TopMenuTable = kRtdPositions;
    for (size_t i = 0; i < finite_element_menus().size(); ++i)
        if (!port.DELETEMENUQQ(kGeometryMenu, 0)) return false;
    g_layout = 2;
    return true;
}

bool any_detector() {
    // A row counts as a detector when its first value is above zero, and one such row is enough.
    for (int32_t d = 1; d <= 10; ++d)
        if (DETTAB(d, 1) > 0.0f) return true;
    return false;
}

} // namespace

bool condition_holds(Needs needs) {
    switch (needs) {
    case Needs::Mesh:
        return ND() > 0 && NE() > 0;
    case Needs::Geometry:
        return NPT() > 0 && NCR() > 0;
    case Needs::Responses:
        return STEP() > 0 && NTC() > 0;
    case Needs::CompartmentModel:
        return rtd::ActiveModel() > 0;
    case Needs::Nothing:
        return true;
    case Needs::Parameters:
        return rtd::NP() > 0;
    case Needs::Detector:
        return any_detector();
    }
    return false;
}

std::span<const EnableRow> enable_rows() { return kEnableRows; }

void KVDENU(int32_t mode) {
    MenuPort& port = menu_port();
    bool ok = true;
    if (mode == 0)
        ok = build(port);
    else if (mode == 1 && g_layout >= 2)
        ok = to_finite_element(port);
    else if (mode >= 2 && g_layout == 1)
        ok = to_rtd(port);
    if (!ok) {
        fio::write_list(cmdline::kConsoleUnit, " Error in menu settings, PAUSE");
        process::console_pause();
        return;
    }
    KVDENA();
    if (mode < 0) {
        const int32_t flags = mode == -1 ? kGreyed : kEnabled;
        for (int32_t k = 1; k <= kLogicalMenus; ++k) {
            const int32_t position = handler_state().TopMenuTable[size_t(k)];
            // Item 0 addresses the top-level menu itself, whereas the rows of kEnableRows start at
            // item 1. Greying the bar therefore leaves the flags of the single items as KVDENA set
            // them.
            if (position > 0) (void)port.MODIFYMENUFLAGSQQ(position, 0, flags);
        }
    }
}

void KVDENA() {
    MenuPort& port = menu_port();
    const auto& table = handler_state().TopMenuTable;
    // Items outside the rows keep their flags: items 16 to 27 of the graphics menu are not touched
    // here. A row whose menu is absent from the layout is skipped, since position 0 is no menu.
    for (const EnableRow& r : kEnableRows) {
        const int32_t position = table[size_t(r.logical)];
        if (position <= 0) continue;
        const int32_t flags = condition_holds(r.needs) ? kEnabled : kGreyed;
        for (int32_t i = r.first; i <= r.last; ++i)
            (void)port.MODIFYMENUFLAGSQQ(position, i, flags);
    }
}

int32_t menu_layout_kind() { return g_layout; }

void reset_menu_bar() {
    g_layout = 0;
    // With all positions at 0, KVDENA skips each row until the next build fills the table.
    handler_state().TopMenuTable = {};
}

} // namespace korvid::menus
