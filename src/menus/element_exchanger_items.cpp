// RCESTU and RCESTH recorded as the RCSTUB and RCSTH lines of the element's groups.
#include "menus/element_exchanger_items.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <string>

namespace korvid::menus {

using namespace korvid::core;

namespace {

// Fields of the segmental set (items 3 to 21) and of the helical set as RCESTH asks them (2 to
// 22).
constexpr int32_t kSegmentalLast = 21, kHelicalLast = 22;

// The element of item 1 and its groups, or false with the reason said.
bool element_groups(std::string_view command, int32_t& g, int32_t& r) {
    const int32_t e = ItemInt(1);
    const std::string said = " " + std::string(command) + ": ";
    if (e < 1 || e > std::min<int32_t>(NE, kMaxElements)) {
        report_fault(said + "item 1 (" + std::to_string(e) + ") names no element; " +
                     (NE > 0 ? "the model has elements 1 to " + std::to_string(NE)
                             : std::string("the model has no elements")) +
                     ": nothing is changed");
        return false;
    }
    g = IEGE(e);
    r = IRCE(e);
    if (g < 1 || g > kMaxEGroups || r < 1 || r > kMaxRcGroups) {
        report_fault(said + "element " + std::to_string(e) + " has E-group " + std::to_string(g) +
                     " and RC-group " + std::to_string(r) + "; E-groups are 1 to " +
                     std::to_string(kMaxEGroups) + ", RC-groups 1 to " +
                     std::to_string(kMaxRcGroups) + ": nothing is changed");
        return false;
    }
    return true;
}

void set_groups(int32_t g, int32_t r, int32_t last) {
    ItemText.set(std::to_string(g), 1);
    ItemText.set(std::to_string(r), 2);
    ItemCount = std::max<int32_t>(ItemCount, last);
}

} // namespace

bool segmental_items_of_element() {
    int32_t g = 0, r = 0;
    if (!element_groups("RCESTU", g, r)) return false;
    set_groups(g, r, kSegmentalLast);
    return true;
}

bool helical_items_of_element() {
    int32_t g = 0, r = 0;
    if (!element_groups("RCESTH", g, r)) return false;
    for (int32_t i = kHelicalLast; i >= 2; --i) ItemText.set(ItemText.view(i), i + 1);
    set_groups(g, r, kHelicalLast + 1);
    return true;
}

} // namespace korvid::menus
