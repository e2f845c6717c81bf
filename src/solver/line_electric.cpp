// ELE1, the line conductor of the electric phase: pipes, trusses and beams carry current
// between the potentials of their two nodes.
#include "platform/fio/format.hpp"
#include "solver/network_elements.hpp"
#include "solver/network_model.hpp"

#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;

namespace {
[[noreturn]] void stop_ele1(std::string_view text, int32_t ie) {
    const std::string line = fio::listed(text, ie);
    journal(line);
    network_stop(line);
}
} // namespace

void ELE1(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (MODE < 0 || NNE != 2) return;
    const Groups g = groups_of(IE);
    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_ele1(" ELE1: Zero length of element", IE);
    double area = std::fabs(rcp(g.rc, kRcAREA)), R = rcp(g.rc, kRcDD) / 2;
    const double perim = rcp(g.rc, kRcPERIM);
    if (perim > 0 && R <= 0 && area > 0) R = 2 * area / perim;
    if (area <= 0 && R > 0) area = 3.14159 * R * R;
    if (area <= 0 || R <= 0) stop_ele1(" ELE1: Zero cross section in element", IE);
    TEMP = (dofv(3, kTEMP, n1) + dofv(3, kTEMP, n2)) / 2;
    CN = (dofv(3, kCN, n1) + dofv(3, kCN, n2)) / 2;
    const double G = mpv(g.mp, kMpKAPPA) * area / L;
    if (MODE != 0) {
        // The Joule heat of the conductor at the solved potentials: its share of the electric
        // phase's power, as the field elements give theirs.
        const double dv = dofv(3, kVOLT, n1) - dofv(3, kVOLT, n2);
        POWERE = POWERE + G * dv * dv;
        return;
    }
    const ElementMatrix S{ESTIF, NEQE};
    S(1, 1) = S(2, 2) = G;
    S(1, 2) = S(2, 1) = -G;
    for (int32_t i = 0; i < NEQE && i < 24; ++i) ERHS[i] = 0;
}

} // namespace korvid::solver
