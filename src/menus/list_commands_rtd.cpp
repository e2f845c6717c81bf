// RTD lists: the parameter table, the active compartment model and the detector table, and one
// interpolation through the boxing file at a typed point.
#include "menus/list_commands.hpp"

#include "core/model_area.hpp"
#include "felib/box_values.hpp"
#include "menus/list_commands_support.hpp"
#include "rtd/compartment_model.hpp"

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;

namespace {
int32_t g_boxtes_status = 0;
} // namespace

void RPALIST(bool&) {
    fio::write_line(kConsoleUnit, " Model parameters written into DBG file");
    rtd::PALIST(kListingUnit);
}

void RMODLIS(bool&) { rtd::MODLIST(); }

void RDETLIS(bool&) {
    title_block("DETLIST", " Index  FRONT X,Y,Z  BACK X,Y,Z   D");
    for (int32_t i = 1; i <= 10; ++i)
        fio::write_fmt(kListingUnit, "(I3,3E9.2,2X,3E9.2,E11.2)", i, DETTAB(i, 1), DETTAB(i, 2),
                       DETTAB(i, 3), DETTAB(i, 4), DETTAB(i, 5), DETTAB(i, 6), DETTAB(i, 7));
}

void RBOXTES(bool&) {
    if (prompt(1, "BOXTES", g_boxtes_status) != 0) return;
    const int32_t dof = ItemInt(4);
    if (dof < 1) return;
    int32_t element = 0;
    float value = 0.0f;
    felib::DOFINT(dof, ItemInt(5), ItemReal(1), ItemReal(2), ItemReal(3), element, value);
    fio::write_fmt(kConsoleUnit, "(' element',I6,' interp.value=',E11.4)", element, value);
}

void reset_rtd_lists() { g_boxtes_status = 0; }

} // namespace korvid::menus
