// The heat-transfer coefficient calculator: its dialog, its case and material events, and the
// routine behind the pipe element panel's three calculator buttons.
//
// Results travel through the record CalcExchange (calc_exchange.hpp): ALFCASE is the case whose
// coefficient stands in ALFVAL, 0 when the last run yields none.
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>

namespace korvid::calculators {

// Dialog "Heat transfer ALPHA (auxilliary calculatiuons)".
constexpr int kHeatTransferDialog = 142;

// Registers the dialog's template; once per process, at start-up.
void register_heat_transfer_dialog();
resdialogs::DialogTemplate heat_transfer_template();

// Runs the calculator. IRET: 0 when it was left with "&Transfer ALPHA", -1 otherwise; not written
// when the dialog cannot be created. ALFCASE is 0 on entry and after any end but the transfer.
void RALFA(int32_t& IRET);

// The dialog's event routine: a case button prepares the parameter area and selects its case; a
// pick in the material list shows the material and, once a case is selected, computes.
void WALFA(resdialogs::Dialog& d, int id, resdialogs::Event event);

// The case the last case button selected (0: none since the program started); kept across runs.
extern int32_t ALFSEL;

// The other two calculators of the pipe element panel; each returns 0 when left with its
// transfer button, -1 otherwise, and leaves the status unwritten without its dialog.
void RZETA(int32_t& IRET);
void RSTRESS(int32_t& IRET);

// Buttons of the pipe element panel and the fields they fill.
constexpr int kPanelAlphaButton = 1805;
constexpr int kPanelZetaButton = 1807;
constexpr int kPanelStressButton = 1806;
constexpr int kPanelAlphaField = 1152;
constexpr int kPanelZetaField = 1220;

// The calculators the panel's buttons open.
struct PipePanelCalculators {
    void (*alpha)(int32_t&) = nullptr;
    void (*zeta)(int32_t&) = nullptr;
    void (*stress)(int32_t&) = nullptr;
};

// A press of button `id` of the pipe element panel: opens its calculator and copies the result
// back into the panel in E10.3 form (the coefficient only when a case produced it).
void pipe_panel_calculator(resdialogs::Dialog& panel, int id, const PipePanelCalculators& c);

// The pipe element panel's callback for its buttons 1805, 1807 and 1806 (RALFA, RZETA, RSTRESS).
void PIPALFA(resdialogs::Dialog& panel, int id, resdialogs::Event event);

} // namespace korvid::calculators
