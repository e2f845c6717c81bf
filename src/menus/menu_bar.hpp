// kvd's menu bar: built once on the window library's own menus, switched between the
// finite-element and the RTD layout, greyed around a menu command, and its items enabled by
// what the model holds.
#pragma once

#include <cstdint>
#include <span>

namespace korvid::menus {

// 0 builds the bar; 1 the finite-element layout; 2 or more the RTD layout; -1 greys the
// program's top-level menus; any other negative value enables them.
void KVDENU(int32_t mode);
// Enables or greys the items that need a mesh, geometry, responses, a compartment model,
// parameters or detectors.
void KVDENA();

// 0 before the build, 1 finite-element layout, 2 RTD layout.
int32_t menu_layout_kind();
// Forgets the bar's layout (tests; the window shell's bar is left as it is).
void reset_menu_bar();

// The rows of the enabling table: the items first..last of a logical menu follow a condition.
enum class Needs : uint8_t {
    Mesh,
    Geometry,
    Responses,
    CompartmentModel,
    Nothing,
    Parameters,
    Detector
};
struct EnableRow {
    int32_t logical;
    int32_t first, last;
    Needs needs;
};
std::span<const EnableRow> enable_rows();
bool condition_holds(Needs needs);

} // namespace korvid::menus
