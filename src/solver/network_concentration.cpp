// RTD, the network concentration element of the standard pipe method: a tracer or dissolved
// component carried by the flow with Taylor dispersion, wall exchange, a sink and a source.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/axial_dispersion.hpp"
#include "solver/network_elements.hpp"
#include "solver/network_model.hpp"
#include "solver/network_transport.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::solver {

using namespace network;
using core::CURFUN;

namespace {
[[noreturn]] void stop_rtd(std::string_view text, int32_t ie) {
    const std::string line = fio::fmt("(A,I7)", text, ie);
    journal(line);
    console(line);
    network_stop(line);
}
} // namespace

void RTD(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
         double* ERHS) {
    if (MODE < 0 || NNE != 2) return;
    const Species sp = species_of(A);
    const Groups g = groups_of(IE);
    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_rtd(" RTD: Zero length of element", IE);
    const double told[2] = {std::max<double>(dofv(3, sp.dof, n1), 0.0),
                            std::max<double>(dofv(3, sp.dof, n2), 0.0)};
    const double h[2] = {transfer_coefficient(sp.dof, n1), transfer_coefficient(sp.dof, n2)};
    TEMP = (dofv(3, kTEMP, n1) + dofv(3, kTEMP, n2)) / 2;
    set_element_variables(IE, g.kind, n1, n2, 4);
    const double dm = mpv(g.mp, sp.mp_d), am = mpv(g.mp, sp.mp_a);

    const bool mixed = g.kind == kCSTR || g.kind == kPUMP;
    Section sec;
    if (!pipe_section(g.kind, g.rc, L, 3.141593, 3.141593, true, sec))
        stop_rtd(" RTD: Zero cross section in element", IE);
    const double area = sec.area, R = sec.R, perim = sec.perim;

    double ks = 0, src = 0;
    if (OHMI != 0) {
        ks = am;
        if (const int32_t f = egp(g.eg, sp.eg_sink); f != 0) ks += CURFUN(f);
        if (const int32_t f = egp(g.eg, sp.eg_src); f != 0) src = CURFUN(f);
    }
    if (MODE != 0) return;

    const double km = perim * std::max<double>(rcp(g.rc, sp.rc_k), 1e-5);
    const double ce = rcp(g.rc, sp.rc_ce);
    TwoNodeTransport t;
    t.L = L;
    t.mixed = mixed;
    t.v = epar_get(IE, g.kind, kEQ) / area;
    int32_t ireg;
    AXDISP(dm, 2 * R, std::fabs(epar_get(IE, g.kind, kERE)), std::fabs(t.v), TAUD, t.De, ireg);
    if (t.De <= 0) {
        journal(" RTD: Zero dispersion coefficient");
        network_stop(" RTD: Zero dispersion coefficient");
    }
    if (UPW != 0 && std::fabs(t.v) > 0) {
        double pe;
        t.W = upwind_shift(t.v, L, t.De, pe);
    }
    t.C = area;
    t.S = area * ks + km;
    t.F = area * src + km * ce;
    t.area = area;
    t.ext = ce;
    t.h[0] = h[0];
    t.h[1] = h[1];
    assemble_two_node(t, egp(g.eg, kEgTrans), told, NEQE, ESTIF, ERHS);
}

} // namespace korvid::solver
