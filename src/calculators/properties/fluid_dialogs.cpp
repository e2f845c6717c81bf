// Dialogs of the gas, aqueous solution and liquid (thermodynamic) property calculators.
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/kept_state.hpp"
#include "calculators/properties/property_plot.hpp"
#include "platform/fio/format.hpp"

namespace korvid::calculators {

using K = rd::ControlKind;
using fio::fmt;

GasProps gas_kept;
SolutionProps solution_kept;
ThermoProps thermo_kept;

namespace {

constexpr size_t kText = 60;

// A property line of the gas and liquid panels: PLOT button, value field, label, the value,
// its Y caption and its formula text.
template <class Props> struct PropertyLine {
    int button;
    int id;
    const char* label;
    float Props::*value;
    const char* caption;
    std::string Props::*text;
};

// clang-format off
constexpr PropertyLine<GasProps> kGasLines[] = {
    {1903, 1907, "Density rho [kg/m^3]                   =", &GasProps::rho, "Density kg/m^3", &GasProps::rhotext},
    {1904, 1908, "Specific heat capacity [J/kg/K]   =", &GasProps::cp, "Cp J/kg/K", &GasProps::cptext},
    {1905, 1909, "Thermal conductivity [W/m/K]     =", &GasProps::lam, "lambda W/m/K", &GasProps::lamtext},
    {1906, 1910, "viscosity [Pa.s]                             =", &GasProps::visc, "viscosity Pa.s", &GasProps::visctext},
};
constexpr PropertyLine<ThermoProps> kThermoLines[] = {
    {1868, 1859, "Density rho [kg/m^3]                   =", &ThermoProps::rho, "Density kg/m^3", &ThermoProps::rhotext},
    {1869, 1860, "Specific heat capacity [J/kg/K]   =", &ThermoProps::cp, "Cp J/kg/K", &ThermoProps::cptext},
    {1870, 1861, "Thermal conductivity [W/m/K]     =", &ThermoProps::lam, "lambda W/m/K", &ThermoProps::lamtext},
    {1871, 1862, "viscosity [Pa.s]                             =", &ThermoProps::visc, "viscosity Pa.s", &ThermoProps::visctext},
    {1872, 1863, "pressure of saturated vapour [Pa]=", &ThermoProps::p, "p sat [Pa]", &ThermoProps::ptext},
    {1873, 1864, "enthalpy of evaporation [J/kg]     =", &ThermoProps::r, "r-evaporat.J/kg", &ThermoProps::rtext},
};
// clang-format on

// Label controls of the two lines the polymer rows relabel.
constexpr int kViscLabel = 1876, kPressureLabel = 1877;

// The panel's lines in a group box, the viscosity and pressure labels carrying their ids.
template <class Line, size_t N>
void property_lines(Layout& l, const Line (&lines)[N], int x, int y) {
    for (const Line& s : lines) {
        l.button(s.button, "PLOT", x, y, 26, 12);
        const int label = s.id == 1910 || s.id == 1862 ? kViscLabel
                          : s.id == 1863               ? kPressureLabel
                                                       : rd::kNoId;
        l.label(x + 30, y + 2, 130, s.label, label);
        l.value(s.id, x + 162, y + 1, 60);
        y += 14;
    }
}

bool polymer_melt(int row) { return row == 51 || row == 52; }

} // namespace

void register_fluid_dialogs() {
    {
        Layout l;
        l.add(K::ComboSimple, 1913, "", 5, 5, 110, 160);
        l.labelled_edit(122, 7, 70, "Temperature [C]=", 1911, 60);
        l.labelled_value(122, 22, 70, "T-range [C]:", 1912, 130);
        l.group(rd::kNoId, "Results calculatred at atmospheric pressure 101.3 kPa", 120, 38, 235,
                70);
        property_lines(l, kGasLines, 125, 50);
        l.ok_cancel(243, 116);
        l.label(5, 170, 350,
                "Correlations from a published collection of properties of gases "
                "and liquids.");
        register_layout(
            176, "Vapours and gases. Thermodynamical properties as a function of temperature", 360,
            184, std::move(l));
    }
    {
        Layout l;
        l.add(K::ComboSimple, 1886, "", 5, 5, 110, 90);
        l.value(1893, 122, 5, 120);
        l.labelled_edit(122, 18, 70, "mass fraction [%]=", 1887, 50);
        l.value(1894, 122, 36, 140);
        l.labelled_edit(122, 49, 70, "Temperature [C]=", 1888, 50);
        l.labelled_value(122, 68, 70, "Viscosity [Pa.s]  =", 1891, 70);
        l.labelled_value(122, 82, 70, "Density [kg/m^3]=", 1892, 70);
        l.button(1889, "PLOT viscosity(w)", 5, 100, 80);
        l.button(1890, "PLOT density(w)", 90, 100, 80);
        l.ok_cancel(160, 120);
        register_layout(174, "Viscosity, density (T,mass fraction)", 270, 140, std::move(l));
    }
    {
        Layout l;
        l.add(K::ComboSimple, 1865, "", 5, 5, 110, 200);
        l.labelled_edit(122, 7, 70, "Temperature [C]=", 1866, 60);
        l.labelled_value(122, 22, 70, "T-range [C]:", 1874, 130);
        l.group(rd::kNoId, "Results", 120, 38, 235, 98);
        property_lines(l, kThermoLines, 125, 50);
        l.label(122, 140, 235, "log p = A + B/T + C log T + DT + ET^2 + 2.12490");
        l.label(122, 150, 235, "log rho = 3 + log A - (1 - T/Tk)^(2/7) log B");
        l.label(122, 160, 235, "r = 4.1868 r1 ((Tk - T)/(Tk - T1))^n");
        l.label(122, 170, 235, "cp = 4.1868 (A + BT + CT^2 + DT^3)");
        l.label(122, 180, 235, "log mu = A + B/T + CT + DT^2");
        l.label(122, 190, 235, "lambda = 4.1868E-4 (A + BT + CT^2)     (T in K)");
        l.ok_cancel(243, 204);
        l.label(5, 224, 350,
                "Correlations from a published collection of properties of gases "
                "and liquids.");
        register_layout(167, "Thermodynamical parameters as a function of temperature", 360, 238,
                        std::move(l));
    }
}

void DGAS(int32_t&) {
    run_dialog(176, "IDD_GAS", [](rd::Dialog& d) {
        fill_list(d, 1913, int(kGases.size()),
                  [](int k) { return std::string(kGases[k - 1].name); });
        d.on(1913, rd::Event::SelectionChanged, WGAS);
        d.set_text(1911, "20.0");
        d.on(1911, rd::Event::EditChanged, WGAS);
        for (const auto& s : kGasLines) d.on(s.button, rd::Event::Clicked, WGAS);
        return true;
    });
}

void WGAS(rd::Dialog& d, int id, rd::Event) {
    const int row = find_row(kGases, d.text(1913), kText, [](const GasRow& g) { return g.name; });
    if (row == 0) return;
    const float t = field_real(d, 1911);
    GasProps& k = gas_kept;
    TGAS(row, t + 273.15f, k);
    put_text(d, 1912, range_text(k.tmin, k.tmax), kText);
    for (const auto& s : kGasLines) put_text(d, s.id, shown_property("(E11.4)", k.*s.value), kText);
    for (const auto& s : kGasLines) {
        if (s.button != id) continue;
        const std::string title = k.*s.text;
        plot_property(
            "T [C]", s.caption, k.tmin, k.tmax,
            [&](float x) {
                TGAS(row, x + 273.15f, k);
                return k.*s.value;
            },
            title);
    }
}

void DGLY(int32_t&) {
    run_dialog(174, "IDD_GLY", [](rd::Dialog& d) {
        fill_names(d, 1886, kSolutions);
        d.on(1886, rd::Event::SelectionChanged, WGLY);
        d.set_text(1887, "90");
        d.set_text(1888, "20.0");
        bind(d, {1887, 1888}, rd::Event::EditChanged, WGLY);
        bind(d, {1889, 1890}, rd::Event::Clicked, WGLY);
        return true;
    });
}

void WGLY(rd::Dialog& d, int id, rd::Event) {
    const int row = find_name(kSolutions, d.text(1886), kText);
    if (row == 0) return;
    const float t = field_real(d, 1888), w = field_real(d, 1887);
    SolutionProps& k = solution_kept;
    if (!VGLY(row, t, w, k)) {
        put_text(d, 1894, "PROPERTIES NOT DEFINED YET", kText);
        return;
    }
    put_text(d, 1894, fmt("('T-range:',F6.1,' , ',F6.1)", k.tmin, k.tmax), kText);
    put_text(d, 1893, fmt("('W-range:',F6.1,' , ',F6.1)", k.wmin, k.wmax), kText);
    put_text(d, 1891, shown_property("(E11.4)", k.visc), kText);
    put_text(d, 1892, shown_property("(E11.4)", k.rho), kText);
    if (id != 1889 && id != 1890) return;
    const bool viscosity = id == 1889;
    plot_property(
        "w [%]", viscosity ? "viscosity Pa.s" : "Density kg/m^3", k.wmin, k.wmax,
        [&](float x) {
            VGLY(row, t, x, k);
            return viscosity ? k.visc : k.rho;
        },
        std::nullopt);
}

void DTHERMO(int32_t&) {
    run_dialog(167, "IDD_PROPERTIES", [](rd::Dialog& d) {
        fill_names(d, 1865, kThermoNames);
        d.on(1865, rd::Event::SelectionChanged, WTHERMO);
        d.set_text(1866, "20.0");
        d.on(1866, rd::Event::EditChanged, WTHERMO);
        for (const auto& s : kThermoLines) d.on(s.button, rd::Event::Clicked, WTHERMO);
        return true;
    });
}

void WTHERMO(rd::Dialog& d, int id, rd::Event) {
    const int row = find_name(kThermoNames, d.text(1865), kText);
    if (row == 0) return;
    const float t = field_real(d, 1866);
    ThermoProps& k = thermo_kept;
    if (!THERMO(row, t + 273.15f, k)) {
        put_text(d, 1874, "PROPERTIES NOT DEFINED", kText);
        return;
    }
    put_text(d, 1874, range_text(k.tmin, k.tmax), kText);
    // Far outside a substance's range a correlation gives no property (an infinite viscosity, a
    // negative conductivity): its field says so. The heat of vaporisation is 0 above the
    // critical point.
    for (const auto& s : kThermoLines)
        put_text(d, s.id, shown_property("(E11.4)", k.*s.value, s.id == 1864), kText);
    const bool polymer = polymer_melt(row);
    d.set_text(kViscLabel,
               polymer ? "K-consistency coef. [Pa.s^n]     =" : "viscosity [Pa.s]      =");
    d.set_text(kPressureLabel, polymer ? "n-flow behavior index [-]        ="
                                       : "pressure of saturated vapour [Pa]=");
    for (const auto& s : kThermoLines) {
        if (s.button != id) continue;
        // The consistency and flow-index plots of the polymer melts get an empty title band.
        const bool power_law = polymer && (s.id == 1862 || s.id == 1863);
        const std::string title = power_law ? std::string() : k.*s.text;
        const char* caption = !power_law ? s.caption : s.id == 1862 ? "K [Pa.s^n]" : "n [-]";
        plot_property(
            "T [C]", caption, k.tmin, k.tmax,
            [&](float x) {
                THERMO(row, x + 273.15f, k);
                return k.*s.value;
            },
            title);
    }
}

} // namespace korvid::calculators
