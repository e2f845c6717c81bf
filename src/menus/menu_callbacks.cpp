// Menu callbacks and the routines of the layout entries.
#include "menus/menu_callbacks.hpp"

#include "calculators/calculators.hpp"
#include "calculators/heat_transfer_calculator.hpp"
#include "calculators/tomography_circular.hpp"
#include "calculators/tomography_rectangular.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/launchers.hpp"
#include "platform/fio/units.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/menu_frame.hpp"

#include <array>
#include <map>
#include <string>

namespace korvid::menus {

namespace {

// Turns each layout entry into the routine that runs when the item is picked. entry_routine()
// chooses by the entry's kind: commands go through menu_command(), which finds the handler in the
// shell's dispatch groups, while dialogs, calculators and viewers are called without the busy
// protocol. Calculators and viewers are looked up once, when the entry is turned into a routine.
// Handlers and dialogs are looked up at each pick, so they may be registered after the menu bar is
// built.
constexpr std::array<std::string_view, 9> kDialogs = {
    "DFUNCT", "DTABLE", "DOPTION", "DEGROUP", "DRCONST", "DMPROP", "DEGRO", "DRCONS", "DMPRO"};

std::map<std::string, DialogRoutine, std::less<>>& dialogs() {
    // A static inside the function is created on first use, so a library may hang its dialog here
    // even from its own start-up code.
    static std::map<std::string, DialogRoutine, std::less<>> d;
    return d;
}

using Viewer = void (*)(int32_t);
struct NamedViewer {
    std::string_view name;
    Viewer routine;
};
constexpr NamedViewer kViewers[] = {
    {"MOBXOPED", cmdline::MOBXOPED}, {"RUNEXCEL", cmdline::RUNEXCEL}, {"RUNOUT", cmdline::RUNOUT},
    {"RUNTEP", cmdline::RUNTEP},     {"RUNJOU", cmdline::RUNJOU},     {"RUNREG", cmdline::RUNREG},
    {"RUNREG2", cmdline::RUNREG2},
};

using Calculator = void (*)(int32_t&);
// The calculators that the calculators' own menu table does not list.
struct NamedCalculator {
    std::string_view name;
    Calculator routine;
};
constexpr NamedCalculator kOtherCalculators[] = {
    {"RALFA", calculators::RALFA}, {"DTOMC", calculators::DTOMC}, {"DTOMR", calculators::DTOMR}};

// Two keys are in use: the routine name for the calculators listed here, tried first, and the
// exact menu text for those of the calculators' own table. Rewording a menu text in only one place
// would therefore lose the calculator.
Calculator find_calculator(std::string_view name, std::string_view text) {
    for (const NamedCalculator& c : kOtherCalculators)
        if (c.name == name) return c.routine;
    for (const calculators::CalculatorEntry& e : calculators::kCalculatorEntries)
        if (text == e.menu_text) return e.open;
    return nullptr;
}

Viewer find_viewer(std::string_view name) {
    for (const NamedViewer& v : kViewers)
        if (v.name == name) return v.routine;
    return nullptr;
}

// A null result covers both an unknown name and a group without a handler; menu_command() reports
// the two alike.
shell::Handler find_handler(std::string_view name) {
    for (const shell::DispatchGroup& g : shell::dispatch_groups())
        if (g.routine == name) return shell::handler_of(g);
    return nullptr;
}

} // namespace

void menu_command(std::string_view handler, bool& flag) {
    shell::MENSET();
    if (const shell::Handler fn = find_handler(handler)) {
        fn(flag);
    } else {
        std::string note(" ");
        note.append(handler).append(": this command is not available yet");
        fio::write_line(cmdline::kConsoleUnit, note);
    }
    // Reached on both paths, so the MENSET above is closed even when the command is only reported
    // as unavailable.
    shell::MENEND();
}

void set_dialog_routine(std::string_view name, DialogRoutine routine) {
    // A second call with the same name replaces the earlier routine. An empty one brings back the
    // error message, because the pick also tests that the function is set.
    dialogs()[std::string(name)] = std::move(routine);
}

bool is_dialog_name(std::string_view name) {
    for (std::string_view d : kDialogs)
        if (d == name) return true;
    return false;
}

bool has_calculator(std::string_view name, std::string_view menu_text) {
    return find_calculator(name, menu_text) != nullptr;
}

bool has_viewer(std::string_view name) { return find_viewer(name) != nullptr; }

MenuRoutine entry_routine(const MenuEntry& e) {
    switch (e.routine_kind) {
    case RoutineKind::None:
        return [](bool&) {};
    case RoutineKind::Callback:
        return [handler = callback_handler(e.routine)](bool& flag) { menu_command(handler, flag); };
    case RoutineKind::Dialog:
        // The name is copied into the routine, so a later pick does not depend on the entry's text
        // still being there. The status a dialog returns is local and goes no further.
        return [name = std::string(e.routine)](bool&) {
            int32_t status = -1;
            auto it = dialogs().find(name);
            if (it != dialogs().end() && it->second)
                it->second(status);
            else
                fio::write_line(cmdline::kConsoleUnit, " ERROR DIALOG NOT FOUND");
        };
    case RoutineKind::Calculator:
        // An unknown name gives a routine that does nothing, so the item can still be appended to
        // the menu.
        if (const Calculator c = find_calculator(e.routine, e.text))
            return [c](bool& flag) {
                // The item's flag is passed on as an integer, -1 for true and 0 for false. What
                // the calculator leaves in state is not copied back to the flag.
                int32_t state = flag ? -1 : 0;
                c(state);
            };
        return [](bool&) {};
    case RoutineKind::Viewer:
        if (const Viewer v = find_viewer(e.routine)) return [v](bool& flag) { v(flag ? -1 : 0); };
        return [](bool&) {};
    }
    return [](bool&) {};
}

} // namespace korvid::menus
