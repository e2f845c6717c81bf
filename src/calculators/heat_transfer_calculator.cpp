// The heat-transfer coefficient calculator: dialog 142, its opening and its event routine.
#include "calculators/heat_transfer_calculator.hpp"

#include "calculators/calc_exchange.hpp"
#include "calculators/calc_support.hpp"
#include "calculators/heat_transfer_correlations.hpp"
#include "core/tokeniser.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"

#include <string>
#include <string_view>

namespace korvid::calculators {

namespace rd = resdialogs;

// The record is defined with the local-loss calculator, which shares it; this weak definition
// lets the heat-transfer calculator link in a program that does not hold that one.
[[gnu::weak]] CalcExchangeRecord CalcExchange;

int32_t ALFSEL = 0;

namespace {

enum Id : int {
    kPicture = 1817,
    kParam1 = 1811,
    kParam2 = 1812,
    kParam3 = 1813,
    kMaterials = 1807,
    kLabel1 = 1808,
    kLabel2 = 1809,
    kLabel3 = 1810,
    kAlpha = 1816,
    kParameters = 1818,
    kDensity = 1794,
    kHeat = 1049,
    kConductivity = 1793,
    kNote = 1821,
};

// Texts the routine writes are 22 characters long, the value at their start.
constexpr size_t kTextLength = 22;

// One case button: the labels of the three parameters, whether fields 1812 and 1813 take input,
// and the caption of the parameter box.
struct CaseButton {
    int button;
    int32_t hcase;
    std::string_view label1, label2, label3;
    bool field2, field3;
    std::string_view caption;
};

constexpr CaseButton kCases[] = {
    {1819, kForcedCylinder, "D [m]=", "v [m/s]=", "         ", true, false,
     "Forced conv.-cylinder"},
    {1820, kForcedAnnulus, "Dinner [m]=", "Douter [m]=", "v [m/s]=", true, true,
     "Forced conv.-annulus"},
    {1815, kNaturalWall, "Height [m]=", "Twall  [C]=", "Tfluid [C]=", true, true,
     "Natural conv.wall"},
    {1814, kNaturalCylinder, "Diameter[m]=", "Twall  [C]=", "Tfluid [C]=", true, true,
     "Natural conv.cyl."},
    {1353, kCondensation, "Height [m]=", "Tsteam [C]=", "Twall [C]=", true, true,
     "Condensing steam"},
    {1354, kInsulation, "Thickness [m]=", "              ", "              ", false, false,
     "Insullation"},
    {1355, kRadiation, "T1 [C]=", "T2 [C]=", "              ", true, false, "Radiation"},
};

std::string padded(std::string s) {
    s.resize(kTextLength, ' ');
    return s;
}

std::string field_text(const rd::Dialog& d, int id) { return padded(d.text(id)); }

float field_value(const rd::Dialog& d, int id) {
    float x = 0;
    int32_t status = 0;
    core::TAKERD(field_text(d, id), int32_t(kTextLength), 0, x, status);
    return x;
}

void show(rd::Dialog& d, int id, std::string text) { d.set_text(id, padded(std::move(text))); }

void select_case(rd::Dialog& d, const CaseButton& c) {
    d.set_text(kLabel1, c.label1);
    d.set_text(kLabel2, c.label2);
    d.set_text(kLabel3, c.label3);
    d.set_enabled(kParam2, c.field2);
    d.set_enabled(kParam3, c.field3);
    d.set_text(kParameters, c.caption);
    ALFSEL = c.hcase;
}

// A pick in the material list: its properties into CalcExchange and the dialog, then the
// coefficient of the selected case.
void pick_material(rd::Dialog& d) {
    CalcExchangeRecord& x = CalcExchange;
    const HeatMaterial m = heat_material(field_text(d, kMaterials));
    x.MATRHO = m.rho;
    x.MATVISC = m.visc;
    x.MATCP = m.cp;
    x.MATLAM = m.lam;
    x.MATBETA = m.beta;
    show(d, kDensity, shown("(F7.0)", m.rho));
    show(d, kHeat, shown("(F7.0)", m.cp));
    show(d, kConductivity, shown("(F8.3)", m.lam));
    if (ALFSEL == 0) return;

    const float p1 = field_value(d, kParam1);
    const float p2 = field_value(d, kParam2);
    const float p3 = field_value(d, kParam3);
    const HeatTransfer h = heat_transfer(ALFSEL, m, p1, p2, p3);
    // A coefficient that is not a number is no answer to pass to the panel either.
    if (!h.accepted || !structural::fit_to_show(h.alpha)) {
        x.ALFCASE = 0;
        d.set_text(kAlpha, "ALPHA cannot be computed");
        return;
    }
    x.ALFVAL = h.alpha;
    x.ALFCASE = ALFSEL;
    if (ALFSEL == kCondensation) x.MATRHO = h.rho;

    switch (x.ALFCASE) {
    case kForcedCylinder:
    case kForcedAnnulus:
        show(d, kNote, shown("('Re=',E10.3,' Pr=',F5.1)", h.Re, h.Pr));
        break;
    case kNaturalWall:
    case kNaturalCylinder:
        show(d, kNote, shown("('Ra=',E10.3,' Pr=',F5.1)", h.Ra, h.Pr));
        break;
    case kCondensation:
        show(d, kNote, "Condensation steam");
        break;
    case kInsulation:
        show(d, kNote, "Only conduction");
        break;
    default:
        show(d, kNote, "Radiation");
        break;
    }
    show(d, kAlpha, shown("(E10.3)", x.ALFVAL));
}

} // namespace

rd::DialogTemplate heat_transfer_template() {
    using K = rd::ControlKind;
    constexpr uint32_t kCaseButton = rd::kMultiLine;
    rd::DialogTemplate t;
    t.resource = kHeatTransferDialog;
    t.caption = "Heat transfer ALPHA (auxilliary calculatiuons)";
    t.width = 252;
    t.height = 292;
    t.x = 265;
    t.y = 60;
    t.controls = {
        {K::Picture, kPicture, "$DALPHA.BMP", 9, 20, 56, 221},
        {K::Button, 1819, "&Forced convection", 59, 23, 50, 20, kCaseButton},
        {K::Button, 1820, "&Anular forced convection", 59, 55, 50, 19, kCaseButton},
        {K::Button, 1815, "&Natural convection", 59, 88, 50, 19, kCaseButton},
        {K::Button, 1814, "Nat&ural convection", 59, 121, 50, 19, kCaseButton},
        {K::Button, 1353, "&Steam condensation", 59, 153, 50, 19, kCaseButton},
        {K::Button, 1354, "&Insulation", 59, 185, 50, 20, kCaseButton},
        {K::Button, 1355, "&Radiation", 59, 218, 50, 20, kCaseButton},
        {K::Edit, kParam1, "", 202, 202, 35, 12},
        {K::Edit, kParam2, "", 202, 216, 35, 12},
        {K::Edit, kParam3, "", 202, 230, 35, 12},
        {K::ComboSimple, kMaterials, "", 127, 45, 71, 95},
        {K::Button, rd::kOk, "&Transfer ALPHA", 202, 46, 35, 26,
         rd::kDefaultButton | rd::kMultiLine},
        {K::Button, rd::kCancel, "&Cancel", 202, 78, 35, 14},
        {K::Static, kLabel1, ",,,,,,,,,,,,,", 138, 203, 60, 10},
        {K::Static, kLabel2, ",,,,,,,,,,,,,", 138, 217, 60, 10},
        {K::Static, kLabel3, ",,,,,,,,,,,,,", 138, 232, 63, 10},
        {K::Static, rd::kNoId, "Alfa [W/m^2/K]=", 128, 17, 54, 10},
        // Two lines high: the refusal ("ALPHA cannot be computed") wraps where a value fits.
        {K::Static, kAlpha, "...........", 187, 15, 51, 19, rd::kBorder},
        {K::GroupBox, kParameters, "Parameters", 124, 186, 118, 64},
        {K::GroupBox, rd::kNoId, "Select material and calculate", 124, 5, 118, 179},
        {K::GroupBox, rd::kNoId, "Select type of heat transfer", 5, 5, 109, 245},
        {K::Static, rd::kNoId, "Density[kg/m^3]=", 130, 140, 58, 12},
        {K::Static, rd::kNoId, "heat cp[J/kg/K]=", 130, 155, 58, 12},
        {K::Static, rd::kNoId, "Lambda[W/m/K]=", 130, 170, 60, 12},
        {K::Static, kDensity, "....", 195, 140, 43, 10, rd::kBorder},
        {K::Static, kHeat, "....", 195, 155, 43, 10, rd::kBorder},
        {K::Static, kConductivity, "....", 195, 170, 43, 10, rd::kBorder},
        {K::Static, kNote, ".................", 129, 35, 109, 9},
        {K::Static, rd::kNoId,
         "Correlations after Whitaker, Dittus-Boelter, Churchill-Chu, McAdams and Nusselt "
         "(film condensation).",
         10, 259, 223, 21},
    };
    return t;
}

void register_heat_transfer_dialog() { rd::register_dialog(heat_transfer_template()); }

void WALFA(rd::Dialog& d, int id, rd::Event) {
    for (const CaseButton& c : kCases) {
        if (c.button != id) continue;
        select_case(d, c);
        return;
    }
    if (id == kMaterials) pick_material(d);
}

void RALFA(int32_t& IRET) {
    CalcExchange.ALFCASE = 0;
    rd::Dialog d;
    if (!d.init(kHeatTransferDialog)) {
        (void)fio::write_list(fio::kConsole, "ERROR DIALOG IDD_DALPHA NOT FOUND");
        return;
    }
    d.set_item_count(kMaterials, int(kHeatMaterialNames.size()));
    for (size_t k = 0; k < kHeatMaterialNames.size(); ++k)
        d.set_item(kMaterials, int(k + 1), kHeatMaterialNames[k]);
    for (const CaseButton& c : kCases) d.on(c.button, rd::Event::Clicked, WALFA);
    d.on(kMaterials, rd::Event::SelectionChanged, WALFA);

    if (run_calculator(d) == rd::kOk) {
        IRET = 0;
    } else {
        CalcExchange.ALFCASE = 0;
        IRET = -1;
    }
    d.release();
}

void pipe_panel_calculator(rd::Dialog& panel, int id, const PipePanelCalculators& c) {
    // E10.3 in a text of 20 characters, as the panel's fields take it.
    auto copy = [&](int field, float value) {
        panel.set_text(field, fio::fmt("(E10.3)", value) + std::string(10, ' '));
    };
    int32_t status = -1;
    switch (id) {
    case kPanelAlphaButton:
        c.alpha(status);
        if (status == 0 && CalcExchange.ALFCASE > 0) copy(kPanelAlphaField, CalcExchange.ALFVAL);
        break;
    case kPanelStressButton:
        c.stress(status);
        break;
    case kPanelZetaButton:
        // The local-loss calculator leaves the status unwritten without its dialog: nothing is
        // copied then.
        c.zeta(status);
        if (status == 0) copy(kPanelZetaField, CalcExchange.zeta);
        break;
    default:
        break;
    }
}

} // namespace korvid::calculators
