// The results check after a solver run: pump operating points, flow arrows on the pipes and
// the flow summary of the network in the listing file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvid::graphics {

// Called by the solver launcher after a run that ended without error.
void CHECKRES();

// What CHECKRES shows, computed from the model.
struct NetworkCheck {
    struct Pump { // a pump with a database record, in element order
        int32_t element = 0, rc = 0, eg = 0;
        std::string warning; // its flow-range record for the listing, or empty
    };
    struct Arrow {
        int32_t element = 0;
        int32_t mode = 0;           // 0 laminar, -1 turbulent
        float x[2] = {}, y[2] = {}; // projected first two nodes
        float fraction = 0;         // 0.9 Q / QREF
    };
    std::vector<Pump> pumps;
    bool flows = false; // pipe flow rates differ: arrows and summary
    std::vector<Arrow> arrows;
    float qref = 0, volume = 0;
};
NetworkCheck network_check();

} // namespace korvid::graphics
