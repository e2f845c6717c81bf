// Dialogs of the electric conductivity calculators: liquids against temperature, and aqueous
// mixtures against temperature and mass fraction.
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/kept_state.hpp"
#include "calculators/properties/property_plot.hpp"
#include "platform/fio/format.hpp"

namespace korvid::calculators {

using K = rd::ControlKind;
using fio::fmt;

ElecProps elec_kept;
ElemixProps elemix_kept;

namespace {
constexpr size_t kText = 60;
}

void register_conductivity_dialogs() {
    {
        Layout l;
        l.add(K::ComboSimple, 1914, "", 5, 5, 125, 130, rd::kSorted);
        l.labelled_edit(138, 7, 70, "Temperature [C]=", 1915, 60);
        l.group(rd::kNoId, "Results", 135, 24, 200, 62);
        l.labelled_value(140, 36, 105, "T-range [C]:", 1916, 85);
        l.labelled_value(140, 50, 105, "Electric conductivity [S/m]=", 1918, 85);
        l.button(1917, "PLOT", 140, 66, 40);
        l.ok_cancel(224, 118);
        register_layout(177, "Specific electrical conductivity as a function of temperature", 340,
                        140, std::move(l));
    }
    {
        Layout l;
        l.add(K::ComboSimple, 1919, "", 5, 5, 125, 90, rd::kSorted);
        l.labelled_edit(138, 7, 70, "Temperature [C]=", 1923, 60);
        l.labelled_edit(138, 21, 70, "Mass fraction [%]=", 1924, 60);
        l.group(rd::kNoId, "Results", 135, 38, 200, 76);
        // (wide enough for the not-defined line as well as the range)
        l.labelled_value(140, 50, 70, "T-range [C]:", 1922, 120);
        l.labelled_value(140, 64, 105, "Range [%]:", 1925, 85);
        l.labelled_value(140, 78, 105, "Electric conductivity [S/m]=", 1921, 85);
        l.button(1920, "PLOT", 140, 94, 40);
        l.ok_cancel(224, 118);
        register_layout(178, "Specific electrical conduvities for solutions and mixtures", 340, 140,
                        std::move(l));
    }
}

void DELEC(int32_t&) {
    run_dialog(177, "IDD_ELEC", [](rd::Dialog& d) {
        fill_names(d, 1914, kElecLiquids);
        d.on(1914, rd::Event::SelectionChanged, WELEC);
        d.set_text(1915, "20.0");
        d.on(1915, rd::Event::EditChanged, WELEC);
        return d.on(1917, rd::Event::Clicked, WELEC);
    });
}

void WELEC(rd::Dialog& d, int id, rd::Event) {
    const int row = find_name(kElecLiquids, d.text(1914), kText);
    if (row == 0) return;
    const float t = field_real(d, 1915);
    ElecProps& k = elec_kept;
    TELEC(row, t + 273.15f, k);
    put_text(d, 1916, range_text(k.tlo, k.thi), kText);
    put_text(d, 1918, shown("(E11.4)", k.kappa), kText);
    if (id != 1917) return;
    plot_property(
        "T [C]", "Kappa S/m", k.tlo, k.thi,
        [&](float x) {
            TELEC(row, x + 273.15f, k);
            return k.kappa;
        },
        k.text);
}

void DELEMIX(int32_t&) {
    run_dialog(178, "IDD_ELEMIX", [](rd::Dialog& d) {
        fill_names(d, 1919, kMixtures);
        d.on(1919, rd::Event::SelectionChanged, WELEMIX);
        d.set_text(1923, "20.0");
        d.set_text(1924, "30.0");
        bind(d, {1923, 1924}, rd::Event::EditChanged, WELEMIX);
        return d.on(1920, rd::Event::Clicked, WELEMIX);
    });
}

void WELEMIX(rd::Dialog& d, int id, rd::Event) {
    const int row = find_name(kMixtures, d.text(1919), kText);
    if (row == 0) return;
    const float t = field_real(d, 1923), w = field_real(d, 1924);
    ElemixProps& k = elemix_kept;
    if (!TELEMIX(row, t, w, k)) {
        put_text(d, 1922, "PROPERTIES NOT DEFINED", kText);
        return;
    }
    put_text(d, 1922, range_text(k.tlo, k.thi), kText);
    put_text(d, 1925, range_text(k.wlo, k.whi), kText);
    put_text(d, 1921, shown("(E11.4)", k.kappa), kText);
    if (id != 1920) return;
    plot_property(
        "T [C]", "Kappa S/m", k.tlo, k.thi,
        [&](float x) {
            ElemixProps scratch = k; // keeps the ranges shown
            TELEMIX(row, x, w, scratch);
            return scratch.kappa;
        },
        k.text);
}

} // namespace korvid::calculators
