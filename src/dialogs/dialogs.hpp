// The dialog panels of kvd: the entry routines the menus, the prompter and the line editor call,
// and the registration of every dialog template of this library.
#pragma once

#include "dialogs/element_panels.hpp"
#include "dialogs/file_choosers.hpp"
#include "dialogs/group_editors.hpp"
#include "dialogs/group_tables.hpp"
#include "dialogs/list_dialogs.hpp"
#include "dialogs/option_dialog.hpp"

namespace korvid::dialogs {

// Registers the templates of dialogs 101 to 106, 108, 114 to 116, 122 and the element panels.
void register_dialog_panels();

// Registers every dialog kvd opens: the dialog panels, the RTD dialogs, the calculators and the
// line editor's history. The one registration of kvd's start-up; tests that open dialogs as kvd
// does register through it.
void register_every_dialog();

// Resources of every dialog registered here (for the template tests).
inline constexpr int kPanelResources[] = {
    kOptionDialog,          kRconstListDialog, kFunctionListDialog, kTableListDialog,
    kCommandFileDialog,     kRconstEditor,     kEgroupEditor,       kMpropEditor,
    kReadFileDialog,        kEglistDialog,     kMplistDialog,       kPumpCentrifugalPanel,
    kPumpDisplacementPanel, kPipePanel,        kChevronPanel,       kShellTubePanel,
    kDoublePipePanel,       kStirredTankPanel};

} // namespace korvid::dialogs
