// Dialog of the solid properties calculator.
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/kept_state.hpp"
#include "calculators/properties/property_plot.hpp"
#include "platform/fio/format.hpp"

namespace korvid::calculators {

using K = rd::ControlKind;
using fio::fmt;

SolidProps solid_kept;

namespace {

constexpr size_t kText = 60;

// The output lines: PLOT button (none for the melting data), value field, label, the value, its
// format and the plot's Y caption.
struct SolidLine {
    int button;
    int id;
    const char* label;
    float SolidProps::*value;
    const char* format;
    const char* caption;
};
// clang-format off
constexpr SolidLine kSolidLines[] = {
    {1898, 1895, "Density rho [kg/m^3]                   =", &SolidProps::rho, "(E11.4)", "Density kg/m^3"},
    {1899, 1896, "Specific heat capacity [J/kg/K]   =", &SolidProps::cp, "(E11.4)", "Cp J/kg/K"},
    {1900, 1897, "Thermal conductivity [W/m/K]     =", &SolidProps::lam, "(E11.4)", "lambda W/m/K"},
    {1904, 1903, "Young's modulus of elasticity [Pa]=", &SolidProps::young, "(E11.4)", "E Pa"},
    {1906, 1905, "Poisson's constant [-]                  =", &SolidProps::poisson, "(F11.4)", "mju [-]"},
    {1908, 1907, "Temp. dilatation alpha [1/K]       =", &SolidProps::alpha, "(E11.4)", "alfa [1/K]"},
    {1910, 1909, "Temp.expansion beta [1/K]        =", &SolidProps::beta, "(E11.4)", "beta [1/K]"},
    {1915, 1914, "Electrical conductivity [S/m]       =", &SolidProps::sigma, "(F11.4)", "kappa [S/m]"},
    {rd::kNoId, 1911, "melting point [C]                          =", &SolidProps::melt, "(F11.1)", ""},
    {rd::kNoId, 1913, "enthalpy of melting  [J/kg]          =", &SolidProps::hmelt, "(E11.4)", ""},
};
// clang-format on

} // namespace

void register_solid_dialog() {
    Layout l;
    l.add(K::ComboSimple, 1894, "", 5, 5, 120, 200);
    l.labelled_edit(132, 7, 70, "Temperature [C]=", 1901, 60);
    l.labelled_value(132, 22, 70, "T-range [C]:", 1902, 130);
    l.group(rd::kNoId, "Results", 130, 36, 230, 152);
    int y = 47;
    for (const SolidLine& s : kSolidLines) {
        l.plotted_value(135, y, 130, s.button, s.label, s.id, 60);
        y += 14;
    }
    l.ok_cancel(248, 192);
    register_layout(175, "Density, cp, k, E,mju for solids as a function of temperature", 365, 212,
                    std::move(l));
}

void DSOLID(int32_t&) {
    run_dialog(175, "IDD_SOLID", [](rd::Dialog& d) {
        fill_names(d, 1894, kSolids);
        d.on(1894, rd::Event::SelectionChanged, WSOLID);
        d.set_text(1901, "20.0");
        d.on(1901, rd::Event::EditChanged, WSOLID);
        for (const SolidLine& s : kSolidLines)
            if (s.button != rd::kNoId) d.on(s.button, rd::Event::Clicked, WSOLID);
        return true;
    });
}

void WSOLID(rd::Dialog& d, int id, rd::Event) {
    const int row = find_name(kSolids, d.text(1894), kText);
    if (row == 0) return;
    const float t = field_real(d, 1901);
    SolidProps& k = solid_kept;
    if (!TSOLID(row, t + 273.15f, k)) {
        put_text(d, 1902, "PROPERTIES NOT DEFINED YET", kText);
        return;
    }
    put_text(d, 1902, range_text(k.tlo, k.thi), kText);
    for (const SolidLine& s : kSolidLines) put_text(d, s.id, shown(s.format, k.*s.value), kText);
    for (const SolidLine& s : kSolidLines) {
        if (s.button != id || s.button == rd::kNoId) continue;
        plot_property(
            "T [C]", s.caption, k.tlo, k.thi,
            [&](float x) {
                TSOLID(row, x + 273.15f, k);
                return k.*s.value;
            },
            std::nullopt);
    }
}

} // namespace korvid::calculators
