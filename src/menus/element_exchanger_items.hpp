// The shell-and-tube exchanger of an existing element, prompted by RCESTU and RCESTH, recorded as
// the RCSTUB or RCSTH line of the element's groups: the line a command file and the session file
// run again, with the same words stored.
#pragma once

namespace korvid::menus {

// The items the prompt left (element, an unused item, the 19 segmental fields) become RCSTUB's:
// the element's E-group and RC group, then the same fields. False, said, when the element or its
// groups name nothing.
bool segmental_items_of_element();
// The items the prompt left (element, the 21 helical fields) become RCSTH's: the element's
// E-group and RC group, then the fields one item higher.
bool helical_items_of_element();

} // namespace korvid::menus
