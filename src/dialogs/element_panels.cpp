// DIAPUMC, DIAPUMD and DIAPIPE: the pump and pipe element panels on their field tables.
#include "dialogs/element_panels.hpp"

#include "calculators/calc_exchange.hpp"
#include "calculators/heat_transfer_calculator.hpp"
#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "dialogs/panel_fields.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <vector>

namespace korvid::dialogs {

namespace {

using panel::Field;
using panel::FieldKind;
using FK = FieldKind;

// Defines the two pump panels and the pipe panel as tables of fields, each tying a control id, a
// caption and an edit descriptor to a member of the panel's value struct. One table serves both
// the template, made in register_element_panels, and the run of the panel, so the two stay in
// step. The DIAPUMC, DIAPUMD and DIAPIPE routines add what a table cannot express: composed result
// lines, calculator buttons and a range check on the RC group. DIAPIPE also hands the pipe's loads
// and sizes to the calculators through the shared CalcExchange.
constexpr const char* kCentrifugalSymbol = "IDD_EIDPUMC";
constexpr const char* kDisplacementSymbol = "IDD_EIDPUMD";
constexpr const char* kPipeSymbol = "IDD_PIPE3D";
constexpr int kRcGroups = core::kMaxRcGroups;

// Identification of the element: number, groups and nodes, I4 each.
template <class V> void add_ids(std::vector<Field<V>>& f, int element_id, FieldKind rc_kind) {
    using panel::field;
    f.push_back(field<V>(element_id, FK::Static, "Element number=", "(I4)", &V::element));
    f.push_back(field<V>(1601, FK::Static, "EGROUP:", "(I4)", &V::egroup));
    // The pumps pass Static here and the pipe passes Shown, because DIAPIPE reads this control
    // back itself.
    f.push_back(field<V>(1145, rc_kind, "RCONST:", "(I4)", &V::rcgroup));
    f.push_back(field<V>(1146, FK::Static, "MPROP:", "(I4)", &V::mpgroup));
    f.push_back(field<V>(1612, FK::Static, "connects nodes:", "(I4)", &V::node1));
    // The caption is empty because the second node continues the "connects nodes:" pair of the
    // field before.
    f.push_back(field<V>(1613, FK::Static, "", "(I4)", &V::node2));
}

template <class V> void add_fluid(std::vector<Field<V>>& f, const char* caption) {
    using panel::field;
    // The same ids serve all three panels, which works because a control id has to be unique only
    // within its own dialog.
    f.push_back(panel::section<V>(caption));
    f.push_back(field<V>(1794, FK::Edit, "Rho [kg/m^3]=", "(F8.0)", &V::density));
    f.push_back(field<V>(1068, FK::Edit, "Visosity [Pa.s]=", "(F8.4)", &V::viscosity));
    f.push_back(field<V>(1049, FK::Edit, "cp [J/kg/K]=", "(F8.0)", &V::heat_capacity));
    f.push_back(field<V>(1793, FK::Edit, "Lambda [W/m/K]=", "(F8.1)", &V::heat_conductivity));
}

} // namespace

const std::vector<Field<PumpCentrifugalValues>>& centrifugal_fields() {
    using V = PumpCentrifugalValues;
    using panel::field;
    // Built on the first call and kept, so the returned reference stays valid. The entries hold
    // member pointers and no values, which lets every opening of the panel share one table.
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        add_ids(t, 1823, FK::Static);
        t.push_back(panel::section<V>("   Calculated hydraulic characteristics"));
        t.push_back(field<V>(1824, FK::Edit, "a=", "(E10.3)", &V::a));
        t.push_back(field<V>(1825, FK::Edit, "b=", "(E10.3)", &V::b));
        t.push_back(field<V>(1826, FK::Edit, "c=", "(E10.3)", &V::c));
        t.push_back(field<V>(1827, FK::Edit, "e=", "(E10.3)", &V::e));
        t.push_back(field<V>(1828, FK::Edit, "f=", "(E10.3)", &V::f));
        t.push_back(field<V>(1829, FK::Edit, "dpmin[Pa]=", "(E10.3)", &V::dpmin));
        t.push_back(field<V>(1830, FK::Edit, "dpmax=", "(E10.3)", &V::dpmax));
        add_fluid(t, "Fluid properties");
        t.push_back(panel::section<V>("Results (pressures, flowrate, temperature)"));
        // The two result lines are tied to no member, since each shows two values; DIAPUMC writes
        // their text.
        t.push_back(panel::control<V>(1831, FK::Line, ""));
        t.push_back(panel::control<V>(1832, FK::Line, ""));
        return t;
    }();
    return f;
}

const std::vector<Field<PumpDisplacementValues>>& displacement_fields() {
    using V = PumpDisplacementValues;
    using panel::field;
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        add_ids(t, 1823, FK::Static);
        t.push_back(panel::section<V>("Hydraulic characteristics Q=f(delta p)"));
        t.push_back(field<V>(1815, FK::Edit,
                             "Hydraulic characteristics defined by user function number", "(I6)",
                             &V::function));
        // In this panel 1832 carries the description of the characteristic, while in the
        // centrifugal panel the same id is a result line. Code that sets it must know which panel
        // it has.
        t.push_back(panel::control<V>(1832, FK::Static, "Q [m^3/s]="));
        t.push_back(panel::section<V>("Geometry"));
        t.push_back(field<V>(1050, FK::Edit, "Volume[m^3]=", "(E10.3)", &V::volume));
        t.push_back(field<V>(1051, FK::Edit, "D[m]=", "(E10.3)", &V::diameter));
        add_fluid(t, "Fluid properties");
        t.push_back(panel::section<V>("Results (pressures, flowrate, temperature)"));
        // DIAPUMD writes the temperature to 1835, the flow rate to 1833 and both pressures to
        // 1834.
        t.push_back(panel::control<V>(1835, FK::Line, ""));
        t.push_back(panel::control<V>(1833, FK::Line, ""));
        t.push_back(panel::control<V>(1834, FK::Line, ""));
        return t;
    }();
    return f;
}

const std::vector<Field<PipeValues>>& pipe_fields() {
    using V = PipeValues;
    using panel::field;
    static const std::vector<Field<V>> f = [] {
        std::vector<Field<V>> t;
        // The RC group is read back apart: only 1 to 15 is taken.
        add_ids(t, 1796, FK::Shown);
        t.push_back(panel::section<V>("Auxilliary calculations"));
        // The buttons have no member. DIAPIPE connects their clicks through the kPanelAlphaButton,
        // kPanelZetaButton and kPanelStressButton constants, so these ids must stay equal to
        // those.
        t.push_back(panel::control<V>(1805, FK::Button, "&ALPHA-heat transfer"));
        t.push_back(panel::control<V>(1807, FK::Button, "&ZETA-friction losses"));
        t.push_back(panel::control<V>(1806, FK::Button, "&STRESS"));
        t.push_back(field<V>(1220, FK::Edit, "ZETA=", "(F9.3)", &V::ZETA));
        // The end of this section caption labels the next field, whose own caption is empty, so
        // nothing may be put between them. The permeability below is labelled in the same way.
        t.push_back(panel::section<V>("Geometry of pipe. No.of parallel pipes="));
        t.push_back(field<V>(1843, FK::Edit, "", "(I6)", &V::parallel));
        t.push_back(field<V>(1610, FK::Edit, "diameter De[m]=", "(F8.5)", &V::DD));
        t.push_back(field<V>(1156, FK::Edit, "cross.section A[m^2]=", "(F8.5)", &V::AREA));
        t.push_back(field<V>(1158, FK::Edit, "Perimeter [m]=", "(F9.4)", &V::PERIM));
        t.push_back(field<V>(1159, FK::Edit, "h [m] wall thickness=", "(F8.5)", &V::HH));
        t.push_back(panel::section<V>("Wall of pipe (properties)  Permeability="));
        t.push_back(field<V>(1844, FK::Edit, "", "(E10.3)", &V::PERM));
        // This field and the next two are Shown like the RC group, but DIAPIPE has no separate
        // read for them.
        t.push_back(field<V>(1160, FK::Shown, "E-Young [Pa]=", "(E10.3)", &V::EX));
        t.push_back(field<V>(1161, FK::Shown, "mi-Poisson [-]=", "(F6.2)", &V::MI));
        t.push_back(field<V>(1163, FK::Shown, "thermal exp.[1/K]", "(E10.3)", &V::expansion));
        t.push_back(field<V>(1164, FK::Edit, "roughness [m]=", "(F8.5)", &V::RA));
        t.push_back(panel::section<V>("Packing (tube filled by balls)"));
        t.push_back(field<V>(1803, FK::Edit, "Porosity [0-1]=", "(F9.2)", &V::EPS));
        t.push_back(field<V>(1153, FK::Edit, "Diameter of balls [m]", "(F9.6)", &V::Db));
        t.push_back(
            panel::section<V>("External heat transfer and internal heat sources (electr.field)"));
        t.push_back(field<V>(1797, FK::Edit, "Texternal [C]=", "(F6.1)", &V::TE));
        t.push_back(field<V>(1152, FK::Edit, "Alpha[W/m^2/K]=", "(F9.1)", &V::ALPHA));
        t.push_back(field<V>(1795, FK::Edit, "Int.source funct", "(I3)", &V::heat));
        t.push_back(field<V>(1162, FK::Edit, "E-transversal[V/m]=", "(E10.3)", &V::DUDY));
        add_fluid(t, "Fluid properties MPROP");
        t.push_back(panel::section<V>("FLOW results (single tube in a bundle)"));
        t.push_back(field<V>(1801, FK::Static, "Flow[m^3/s]=", "(E10.3)", &V::EQ));
        t.push_back(field<V>(1799, FK::Static, "v [m/s]=", "(F7.3)", &V::EVX));
        t.push_back(field<V>(1040, FK::Static, "TauW [Pa]=", "(F9.2)", &V::ETAU));
        t.push_back(field<V>(1798, FK::Static, "Re=", "(E10.3)", &V::ERE));
        t.push_back(field<V>(1800, FK::Static, "pressure [Pa]=", "(E10.3)", &V::pressure));
        t.push_back(panel::section<V>("THERM results"));
        t.push_back(field<V>(1007, FK::Static, "Fouling [m]=", "(F8.5)", &V::EFOUL));
        t.push_back(field<V>(1802, FK::Static, "Thermal boundary layer [m]=", "(F8.5)", &V::EQZ));
        t.push_back(field<V>(1655, FK::Static, "Twall [C]=", "(F6.1)", &V::wall_temperature));
        t.push_back(
            field<V>(1671, FK::Static, "Tfluid -mean [C]=", "(F6.1)", &V::fluid_temperature));
        t.push_back(panel::section<V>("STRESS results (3D - element parameters)"));
        t.push_back(field<V>(1672, FK::Static, "ENA axial force [N]=", "(E10.3)", &V::ENA));
        t.push_back(field<V>(1657, FK::Static, "ENB trans.force [N]=", "(E10.3)", &V::ENB));
        t.push_back(field<V>(1656, FK::Static, "EMA bend.mom.[Nm]=", "(E10.3)", &V::EMA));
        t.push_back(field<V>(1658, FK::Static, "EMB torq.mom.[Nm]=", "(E10.3)", &V::EMB));
        // DIAPIPE does not work this value out, so the caller must have filled it in;
        // pipe_tangential_stress gives it from pressure, diameter and wall thickness.
        t.push_back(
            field<V>(1673, FK::Static, "Sigma tangential [Pa]=", "(E10.3)", &V::tangential_stress));
        t.push_back(field<V>(1674, FK::Static, "Sigma Mises [Pa]=", "(E10.3)", &V::EMISE));
        return t;
    }();
    return f;
}

namespace {

// Ten characters just hold a sign, three decimals and a two-digit exponent, enough for any finite
// float: -1234.5 gives -0.123E+04.
std::string e10(float v) { return fio::fmt("(E10.3)", v); }
// Whole degrees with a trailing point: 20.4 gives "  20.". The field holds about -999 to 9999 and
// shows asterisks beyond that, as there is no wider format to fall back on here.
std::string f50(float v) { return fio::fmt("(F5.0)", v); }
const std::string kTenBlanks(10, ' ');

// The characteristic function described: its text, "Defined by a table", or outside the
// function numbers the extended RTD model.
std::string characteristic(int32_t n) {
    // Must come before the lookup, because IFUN is indexed by function number and has no entry for
    // a number outside this range.
    if (n < core::capacity::kFunctionFirst || n > core::capacity::kFunctionLast)
        return "Defined by extended RTD model";
    const int32_t k = core::IFUN(n);
    if (k <= 0) return "Defined by a table";
    // A positive k is the function's place in FunctionText; one past its count gives an empty text
    // instead of a read beyond the area.
    return k <= core::FunctionText.count ? std::string(core::FunctionText.view(k)) : std::string();
}

} // namespace

float pipe_tangential_stress(float pressure, float DD, float HH) {
    // Thin-wall hoop stress p * D / (2 * h): 1.0E6 Pa, 0.1 m and 0.005 m give 1.0E7 Pa. The floor
    // of 1.0E-6 m keeps a zero or negative thickness from dividing by zero or turning the sign;
    // with HH = 0 the same pipe gives 5.0E10 Pa.
    return pressure * DD / (2.0f * std::max(HH, 1.0E-6f));
}

void DIAPUMC(int32_t& status, PumpCentrifugalValues& v) {
    panel::run_panel<PumpCentrifugalValues>(
        status, v, kPumpCentrifugalPanel, kCentrifugalSymbol, centrifugal_fields(), false,
        [&](rd::Dialog& d) {
            // Two values share one control, so the text is put together here and not by the field
            // table. The values are only shown; nothing reads these lines back.
            d.set_text(1831, " Q[m^3/s]=" + e10(v.Q) + kTenBlanks + "T[C]=" + f50(v.T));
            d.set_text(1832, " p1[Pa]=" + e10(v.p1) + kTenBlanks + "p2[Pa]=" + e10(v.p2));
        },
        [](const rd::Dialog&) {});
}

void DIAPUMD(int32_t& status, PumpDisplacementValues& v) {
    panel::run_panel<PumpDisplacementValues>(
        status, v, kPumpDisplacementPanel, kDisplacementSymbol, displacement_fields(), false,
        [&](rd::Dialog& d) {
            // Taken from v.function as it stands when the panel is set up; no callback on field
            // 1815 is installed here to renew it after an edit.
            d.set_text(1832, characteristic(v.function));
            d.set_text(1835, " T[C]=" + f50(v.T));
            d.set_text(1833, " Q[m^3/S]=" + e10(v.Q));
            d.set_text(1834, " p1[Pa]=" + e10(v.p1) + kTenBlanks + "p2[Pa]=" + e10(v.p2));
        },
        [](const rd::Dialog&) {});
}

void DIAPIPE(int32_t& status, PipeValues& v) {
    auto& x = calculators::CalcExchange;
    // Filled before the panel runs, because the calculators are started from its buttons while
    // run_panel is still active. These are the values on entry; a diameter or thickness edited in
    // the panel is not copied again here.
    x.pipeAxialForce = v.ENA;
    x.pipeBendingMoment = v.EMA;
    x.pipeTransverseForce = v.ENB;
    x.pipePressure = v.pressure;
    x.pipeDiameter = v.DD;
    x.pipeWallThickness = v.HH;
    panel::run_panel<PipeValues>(
        status, v, kPipePanel, kPipeSymbol, pipe_fields(), false,
        [](rd::Dialog& d) {
            // The run_ functions are passed, not the calculators themselves, so routines installed
            // through set_calculator_routines or set_stress_calculator take effect. The callback
            // captures nothing and so does not depend on this call's locals.
            const rd::Callback buttons = [](rd::Dialog& dlg, int id, rd::Event) {
                calculators::pipe_panel_calculator(
                    dlg, id, {run_alpha_calculator, run_zeta_calculator, run_stress_calculator});
            };
            // One callback serves the three buttons; the id it receives tells
            // pipe_panel_calculator which was pressed.
            for (int id : {calculators::kPanelAlphaButton, calculators::kPanelZetaButton,
                           calculators::kPanelStressButton})
                d.on(id, rd::Event::Clicked, buttons);
        },
        [&](const rd::Dialog& d) {
            bool found = false;
            const int32_t r = leading_int(d.text(1145), 200, &found);
            // Text without a leading number, or a group outside 1..kRcGroups such as 0, leaves the
            // old group in place without a message.
            if (found && r >= 1 && r <= kRcGroups) v.rcgroup = r;
        });
}

void register_element_panels() {
    // The resource number and field table in each call must be the pair that the matching DIA
    // routine gives to run_panel; otherwise the panel would look for controls its template does
    // not have.
    panel::register_panel(kPumpCentrifugalPanel,
                          "PUMP centrifugal (press Esc or Enter to close the dialog)",
                          panel::items<PumpCentrifugalValues>(centrifugal_fields()), true);
    panel::register_panel(kPumpDisplacementPanel,
                          "Positive displacement pump (Esc or Enter closes the dialog)",
                          panel::items<PumpDisplacementValues>(displacement_fields()), true);
    panel::register_panel(kPipePanel, "PIPE2D or PIPE3D (modify element parameters)",
                          panel::items<PipeValues>(pipe_fields()), false);
}

} // namespace korvid::dialogs
