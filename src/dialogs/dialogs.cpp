// Registration of every dialog template of the dialog panels.
#include "dialogs/dialogs.hpp"

namespace korvid::dialogs {

void register_dialog_panels() {
    register_file_choosers();
    register_option_dialog();
    register_list_dialogs();
    register_group_editors();
    register_group_tables();
    register_element_panels();
    register_exchanger_panels();
}

} // namespace korvid::dialogs
