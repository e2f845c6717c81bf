// Dialogs of the local-loss coefficient and pipe stress calculators, opened from the menu and
// from the pipe panel and the constant editor.
#include "calculators/calc_exchange.hpp"
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/flow/pipe_flow.hpp"
#include "calculators/kept_state.hpp"
#include "platform/fio/format.hpp"

namespace korvid::calculators {

using K = rd::ControlKind;
using fio::fmt;

CalcExchangeRecord CalcExchange;
Fitting zeta_fitting = Fitting::None;

namespace {

// What each fitting button sets: its parameter labels, which of fields 1812 and 1813 are open,
// the caption of the parameter frame.
struct FittingButton {
    int id;
    const char* text;
    Fitting fitting;
    const char* labels[3];
    bool second, third;
    const char* caption;
};
// clang-format off
constexpr FittingButton kFittingButtons[] = {
    {1819, "&T-pipe", Fitting::TPipe,
     {"S1 [m^2]=", "S2 [m^2]=", "S3 [m^2]="}, true, true, "T-PIPE"},
    {1820, "Cross section &enlargement", Fitting::Enlargement,
     {"S1 [m^2]=", "S2 [m^2]=", "........."}, true, false, "Abrupt EXPANSION"},
    {1815, "Cross section &reduction", Fitting::Reduction,
     {"S1 [m^2]=", "S2 [m^2]=", "           "}, true, false, "Abrupt CONTRACTION"},
    {1814, "Conical e&xtension", Fitting::ConicalExtension,
     {"D1[m]=", "D2[m]=", "ANGLE FI [deg]="}, true, true, "Conical expansion"},
    {1353, "C&onical reduction", Fitting::ConicalReduction,
     {"ANGLE FI [deg]=", "               ", "               "}, false, false, "Conical diffusor"},
    {1354, "El&bow 90", Fitting::Elbow,
     {"R [m]=", "D [m]=", "              "}, true, false, "Elbow"},
};
// clang-format on

} // namespace

void register_fitting_dialogs() {
    {
        Layout l;
        l.group(rd::kNoId, "Select type of geometry", 5, 3, 120, 100);
        int y = 14;
        for (const FittingButton& b : kFittingButtons) {
            l.button(b.id, b.text, 10, y, 110, 13);
            y += 14;
        }
        l.group(1818, "Parameters", 132, 3, 150, 58);
        l.labelled_edit(137, 15, 65, ",,,,,,,,,,,,,", 1811, 70, 1808);
        l.labelled_edit(137, 29, 65, ",,,,,,,,,,,,,", 1812, 70, 1809);
        l.labelled_edit(137, 43, 65, ",,,,,,,,,,,,,", 1813, 70, 1810);
        l.group(rd::kNoId, "Result", 132, 65, 150, 25);
        l.labelled_value(137, 75, 30, "Zeta=", 1816, 80, "...........");
        l.label(5, 108, 277,
                "T-pipe: zeta = 0.32     Enlargement: (S1/S2-1)^2     Reduction: 0.5(1-S2/S1)");
        l.label(5, 118, 277, "Conical extension: 3.2 (1-(D1/D2)^2)^2 tan(FI/2)^1.25");
        l.label(5, 128, 277,
                "Conical reduction: 0.373/(1+1.44 exp(-0.036 FI))     Elbow: 0.21 sqrt(D/R)");
        l.note(5, 140, 277, 18,
               "Coefficients evaluated from engineering correlations of the "
               "textbook literature on pipe flow.");
        l.button(rd::kOk, "Transfer &ZETA", 132, 95, 72, 14, rd::kDefaultButton);
        l.button(rd::kCancel, "&Cancel", 210, 95, 72, 14);
        register_layout(152, "ZETA - coefficient of local losses", 287, 160, std::move(l));
    }
    {
        Layout l;
        l.group(rd::kNoId, "&Pipe dimensions", 5, 3, 150, 40);
        l.labelled_edit(10, 14, 65, "D [m]=", 1839, 75);
        l.labelled_edit(10, 28, 65, "s [m]=", 1840, 75);
        l.group(rd::kNoId, "&Forces", 5, 47, 150, 68);
        l.labelled_edit(10, 58, 65, "Faxial [N]=", 1841, 75);
        l.labelled_edit(10, 72, 65, "Bend.mom.[Nm]=", 1656, 75);
        l.labelled_edit(10, 86, 65, "Transv.force[N]=", 1843, 75);
        l.labelled_edit(10, 100, 65, "Pressure [Pa]=", 1844, 75);
        l.group(rd::kNoId, "Results (stresses)", 160, 3, 165, 56);
        l.value(1842, 165, 15, 155, "............");
        l.value(1845, 165, 29, 155, "............");
        l.value(1846, 165, 43, 155, "............");
        l.hidden_ok_cancel(240, 100);
        register_layout(153, "Calculate stresses in PIPE", 330, 120, std::move(l));
    }
}

void RZETA(int32_t& status) {
    const auto result = run_dialog(152, "IDD_DZETA", [](rd::Dialog& d) {
        for (const FittingButton& b : kFittingButtons) d.on(b.id, rd::Event::Clicked, WZETA);
        bind(d, {1811, 1812, 1813}, rd::Event::EditChanged, WZETA);
        return true;
    });
    if (result) status = status_of(*result);
}

void WZETA(rd::Dialog& d, int id, rd::Event) {
    const float p1 = field_real(d, 1811, 22), p2 = field_real(d, 1812, 22);
    const float p3 = field_real(d, 1813, 22);
    for (const FittingButton& b : kFittingButtons) {
        if (b.id != id) continue;
        d.set_text(1808, b.labels[0]);
        d.set_text(1809, b.labels[1]);
        d.set_text(1810, b.labels[2]);
        d.set_enabled(1812, b.second);
        d.set_enabled(1813, b.third);
        d.set_text(1818, b.caption);
        zeta_fitting = b.fitting;
    }
    float zeta = 0;
    if (!local_loss_coefficient(zeta_fitting, p1, p2, p3, zeta)) {
        put_text(d, 1816, "Invalid parameters", 22);
        return;
    }
    CalcExchange.zeta = zeta;
    put_text(d, 1816, shown("(F8.3)", zeta), 22);
}

void RSTRESS(int32_t& status) {
    const auto result = run_dialog(153, "IDD_STRESS", [](rd::Dialog& d) {
        const CalcExchangeRecord& x = CalcExchange;
        put_text(d, 1844, shown("(E10.3)", x.pipePressure), 11);
        put_text(d, 1841, shown("(E10.3)", x.pipeAxialForce), 11);
        put_text(d, 1656, shown("(E10.3)", x.pipeBendingMoment), 11);
        put_text(d, 1843, shown("(E10.3)", x.pipeTransverseForce), 11);
        put_text(d, 1839, shown("(F11.4)", x.pipeDiameter), 11);
        put_text(d, 1840, shown("(F11.4)", x.pipeWallThickness), 11);
        WSTRESS(d, 0, rd::Event::EditChanged);
        bind(d, {1839, 1840, 1841, 1656, 1843, 1844}, rd::Event::EditChanged, WSTRESS);
        return true;
    });
    if (result) status = status_of(*result);
}

void WSTRESS(rd::Dialog& d, int, rd::Event) {
    const float diameter = field_real(d, 1839, 50), wall = field_real(d, 1840, 50);
    const float faxial = field_real(d, 1841, 50), moment = field_real(d, 1656, 50);
    const float transverse = field_real(d, 1843, 50);
    (void)field_real(d, 1844, 50); // the pressure enters none of the three stresses
    const PipeStress s = pipe_stress(diameter, wall, faxial, moment, transverse);
    if (s.axial) put_text(d, 1842, shown("(' Sigma-axial [MPa]=',E10.3)", s.sigma / 1e6f), 50);
    if (s.bending)
        put_text(d, 1845, shown("(' Sigma-bending [MPa]=',E10.3)", s.sigma_b / 1e6f), 50);
    if (s.shear) put_text(d, 1846, shown("(' Tau [MPa]=',E10.3)", s.tau / 1e6f), 50);
}

} // namespace korvid::calculators
