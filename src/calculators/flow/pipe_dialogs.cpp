// Dialogs of the pipe pressure-drop, porous-layer and yield-stress flow calculators.
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/flow/pipe_flow.hpp"
#include "calculators/kept_state.hpp"
#include "platform/fio/format.hpp"

namespace korvid::calculators {

using K = rd::ControlKind;
using fio::fmt;

YieldFlowKept yield_flow_kept;

namespace {

void fluid_list(Layout& l, int id) {
    l.group(rd::kNoId, "Select material and calculate", 5, 3, 125, 184);
    l.add(K::ComboSimple, id, "", 10, 14, 115, 168);
}

// Density and viscosity of the fluid picked in the list, shown in their fields.
const Fluid& show_fluid(rd::Dialog& d, int list, int rho_id, int mu_id, size_t width) {
    const Fluid& f = fluid_by_name(d.text(list), width);
    put_text(d, rho_id, shown("(F7.0)", f.rho), width);
    put_text(d, mu_id, shown("(F10.6)", f.mu), width);
    return f;
}

void fill_fluids(rd::Dialog& d, int id) {
    fill_list(d, id, int(kFluids.size()), [](int k) { return std::string(kFluids[k - 1].name); });
}

} // namespace

void register_pipe_dialogs() {
    {
        Layout l;
        fluid_list(l, 1807);
        l.labelled_value(138, 6, 64, "Density[kg/m^3]=", 1794, 60, "....");
        l.labelled_value(138, 19, 64, "Viscosirty [Pa.s]=", 1867, 60, "....");
        l.group(1818, "Parameters of pipe", 135, 32, 190, 74);
        l.labelled_edit(142, 44, 70, "Diameter [m]=", 1811, 70, 1808);
        l.labelled_edit(142, 58, 70, "Length [m] =", 1812, 70, 1809);
        l.labelled_edit(142, 72, 70, "Flowrate [l/s]=", 1813, 70, 1810);
        l.labelled_edit(142, 86, 70, "Roughness [mm]=", 1815, 70, 1814);
        l.group(rd::kNoId, "Results", 135, 110, 190, 77);
        l.labelled_value(142, 122, 80, "dp [Pa]=", 1816, 90);
        l.labelled_value(142, 134, 80, "Re=", 1838, 90);
        l.labelled_value(142, 146, 80, "Mean velocity [m/s]", 1840, 90);
        l.labelled_value(142, 158, 80, "Tau wall [Pa] =", 1841, 90);
        l.label(142, 169, 80, "Laminar sublayer");
        l.label(142, 177, 80, "thickness [mm]");
        l.value(1839, 224, 172, 90);
        l.label(5, 192, 320, "dp = lambda*(L/D)*rho*u^2/2          lambda = 64/Re   (Re < 2300)");
        l.label(5, 203, 320, "lambda = [2*log10(0.27*k/D + (7/Re)^0.9)]^(-2)   (turbulent flow)");
        l.hidden_ok_cancel(240, 216);
        register_layout(150, "Pressure drop in a pipe", 330, 234, std::move(l));
    }
    {
        Layout l;
        fluid_list(l, 1847);
        l.labelled_value(138, 6, 64, "Density[kg/m^3]=", 1850, 60, "....");
        l.labelled_value(138, 19, 64, "Viscosirty [Pa.s]=", 1851, 60, "....");
        l.group(1818, "Parameters of pipe", 135, 32, 200, 88);
        l.labelled_edit(142, 44, 90, "Flowrate [l/s]=", 1852, 70, 1810);
        l.labelled_edit(142, 58, 90, "Diameter of pipe [m]=", 1853, 70, 1808);
        l.labelled_edit(142, 72, 90, "Length of pipe [m] =", 1854, 70, 1809);
        l.labelled_edit(142, 86, 90, "Diameter of balls [mm]=", 1819, 70, 1817);
        l.labelled_edit(142, 100, 90, "Porosity eps [-]=", 1924, 70, 1814);
        l.group(rd::kNoId, "Results (Carman correlation)", 135, 124, 200, 40);
        l.labelled_value(142, 136, 40, "dp [Pa]=", 1848, 140, "...........");
        l.labelled_value(142, 149, 40, "Re=", 1849, 140, ".................");
        l.label(5, 192, 330,
                "u = 4Q/(pi D^2)    Re = u d rho/((1-eps) mu)    psi = 160/Re + 3.1/Re^0.1");
        l.label(5, 203, 330, "dp = psi rho u^2 L (1-eps)/(d eps^3)");
        l.note(5, 214, 330, 18,
               "Valid for monodisperse spherical particles (correlation from the literature "
               "on flow through fixed beds).");
        l.hidden_ok_cancel(250, 234);
        register_layout(160, "Pressure drop through a porous layer", 340, 252, std::move(l));
    }
    {
        Layout l;
        l.group(rd::kNoId, "Define pipe and pressure drop", 5, 3, 130, 56);
        l.labelled_edit(10, 15, 40, "D [m]=", 1839, 80);
        l.labelled_edit(10, 29, 40, "L [m]=", 1840, 80);
        l.labelled_edit(10, 43, 40, "dp[Pa]=", 1841, 80);
        l.button(1819, "&Herschel Bulkley", 142, 8, 80, 14);
        l.button(1820, "&Casson", 142, 26, 80, 14);
        l.group(1846, "Rheological parameters", 5, 63, 130, 56);
        l.labelled_edit(10, 75, 55, "Tau0 [Pa] =", 1811, 65, 1808);
        l.labelled_edit(10, 89, 55, "", 1812, 65, 1809);
        l.labelled_edit(10, 103, 55, "", 1813, 65, 1810);
        l.group(rd::kNoId, "Results", 5, 123, 230, 38);
        l.labelled_value(10, 135, 110, "Volumetric flowrate [m^3/s]=", 1844, 100, ".............");
        l.labelled_value(10, 147, 110, "Mean velocity u [m/s]=", 1845, 100, ".............");
        l.label(142, 50, 95, "Herschel-Bulkley:");
        l.label(142, 60, 95, "tau = tau0 + K*gamma^n");
        l.label(142, 76, 95, "Casson:");
        l.label(142, 86, 95, "sqrt(tau) = sqrt(tau0)");
        l.label(142, 95, 95, "         + Ke*sqrt(gamma)");
        l.hidden_ok_cancel(150, 166);
        register_layout(157, "Flowrate in a pipe. Non-Newtonian.", 240, 184, std::move(l));
    }
}

void DPRES(int32_t&) {
    run_dialog(150, "IDD_PRESSURE", [](rd::Dialog& d) {
        fill_fluids(d, 1807);
        return d.on(1807, rd::Event::SelectionChanged, WPRES);
    });
}

void WPRES(rd::Dialog& d, int id, rd::Event) {
    if (id != 1807) return;
    const Fluid& f = show_fluid(d, 1807, 1794, 1867, 24);
    const float diameter = field_real(d, 1811), length = field_real(d, 1812);
    const float q = field_real(d, 1813) / 1000.0f, rough = field_real(d, 1815) / 1000.0f;
    PipeDrop r;
    if (!pipe_pressure_drop(f.rho, f.mu, diameter, length, q, rough, r)) return;
    put_text(d, 1816, shown("(E10.3)", r.dp), 24);
    put_text(d, 1838, shown(r.re <= 2300.0f ? "(F10.3)" : "(E10.3)", r.re), 24);
    put_text(d, 1840, shown("(F12.4)", r.u), 24);
    put_text(d, 1841, shown("(F12.4)", r.tau), 24);
    if (r.has_sublayer) put_text(d, 1839, shown("(F12.3)", r.sublayer_mm), 24);
}

void DPORES(int32_t&) {
    run_dialog(160, "IDD_POROUS", [](rd::Dialog& d) {
        fill_fluids(d, 1847);
        return d.on(1847, rd::Event::SelectionChanged, WPORES);
    });
}

void WPORES(rd::Dialog& d, int id, rd::Event) {
    if (id != 1847) return;
    const Fluid& f = show_fluid(d, 1847, 1850, 1851, 30);
    const float diameter = field_real(d, 1853), length = field_real(d, 1854);
    const float q = field_real(d, 1852) / 1000.0f, eps = field_real(d, 1924);
    const float ball = field_real(d, 1819) / 1000.0f;
    PorousDrop r;
    if (!porous_pressure_drop(f.rho, f.mu, diameter, length, q, eps, ball, r)) {
        put_text(d, 1849, "Invalid data for tube", 30);
        return;
    }
    put_text(d, 1848, shown("(E10.3)", r.dp), 30);
    if (r.re <= 2300.0f)
        put_text(d, 1849, shown("(F10.3,TR5,'v=',F6.3,'[m/s]')", r.re, r.u), 30);
    else
        put_text(d, 1849, shown("(E10.3,TR5,'v=',F6.2,'[m/s]')", r.re, r.u), 30);
}

void DFLOW(int32_t& status) {
    const auto result = run_dialog(157, "IDD_FLOWRATE", [](rd::Dialog& d) {
        bind(d, {1819, 1820}, rd::Event::Clicked, WFLOW);
        bind(d, {1811, 1812, 1813}, rd::Event::EditChanged, WFLOW);
        return true;
    });
    if (result) status = status_of(*result);
}

void WFLOW(rd::Dialog& d, int id, rd::Event) {
    const float tau0 = field_real(d, 1811, 22), p2 = field_real(d, 1812, 22);
    const float p3 = field_real(d, 1813, 22), diameter = field_real(d, 1839, 22);
    const float dp = field_real(d, 1841, 22), length = field_real(d, 1840, 22);
    YieldFlowKept& kept = yield_flow_kept;
    if (id == 1820) {
        d.set_text(1808, "tau0 [Pa]=");
        d.set_text(1809, "Ke [Pa.s^2]=");
        d.set_text(1810, ".........");
        d.set_enabled(1812, true);
        d.set_enabled(1813, false);
        d.set_text(1846, "Casson");
        kept.model = Rheology::Casson;
    } else if (id == 1819) {
        d.set_text(1808, "tau0 [Pa]=");
        d.set_text(1809, "K [Pa.s^n]=");
        d.set_text(1810, "n [-]=");
        d.set_enabled(1812, true);
        d.set_enabled(1813, true);
        d.set_text(1846, "Herschel Bulkley");
        kept.model = Rheology::HerschelBulkley;
    }
    float q = 0;
    switch (yield_fluid_flowrate(kept.model, diameter, length, dp, tau0, p2, p3, q)) {
    case YieldFlow::InvalidParams:
        put_text(d, 1844, " invalid params", 22);
        return;
    case YieldFlow::YieldAboveWall:
        // No flow: the wall stress cannot overcome the yield stress.
        put_text(d, 1844, "T0>Twall", 22);
        kept.last_q = 0;
        break;
    case YieldFlow::InvalidN:
        put_text(d, 1844, "invalid N", 22);
        put_text(d, 1845, "", 22);
        return;
    case YieldFlow::Ok:
        put_text(d, 1844, shown("(E10.3)", q), 22);
        kept.last_q = q;
        break;
    }
    put_text(d, 1845, shown("(E10.3)", mean_velocity(kept.last_q, diameter)), 22);
}

} // namespace korvid::calculators
