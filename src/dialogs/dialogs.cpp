// Registration of every dialog template kvd opens.
#include "dialogs/dialogs.hpp"

#include "calculators/calculators.hpp"
#include "dialogs/rtd_dialogs.hpp"
#include "shell/history_dialog.hpp"

namespace korvid::dialogs {

// Registers the dialog templates by calling each group's own registration in turn.
// register_every_dialog builds on register_dialog_panels, so a panel group added to the latter is
// registered with kvd's other dialogs too.
void register_dialog_panels() {
    register_file_choosers();
    register_option_dialog();
    register_list_dialogs();
    register_group_editors();
    register_group_tables();
    register_element_panels();
    register_exchanger_panels();
}

void register_every_dialog() {
    register_dialog_panels();
    register_rtd_dialogs();
    calculators::register_calculator_dialogs();
    shell::register_history_dialog();
}

} // namespace korvid::dialogs
