// The pipe element panel's calculator buttons: the heat-transfer, local-loss and stress
// calculators.
#include "calculators/heat_transfer_calculator.hpp"

namespace korvid::calculators {

void PIPALFA(resdialogs::Dialog& panel, int id, resdialogs::Event) {
    pipe_panel_calculator(panel, id, {RALFA, RZETA, RSTRESS});
}

} // namespace korvid::calculators
