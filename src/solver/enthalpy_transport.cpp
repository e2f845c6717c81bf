// HHEXC and HRTD, the two-node thermal and concentration elements of the enthalpy-balancing
// pipe method: donor-cell balances whose storage, exchange and sources sit at the downstream
// node, and the fouling layer of the pipes.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/axial_dispersion.hpp"
#include "solver/enthalpy_exchanger.hpp"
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

[[noreturn]] void stop_journal(const std::string& line) {
    journal(line);
    network_stop(line);
}

[[noreturn]] void stop_rtd(int32_t ie) {
    const std::string line = fio::fmt("(A,I7)", " RTD: Zero cross section in element", ie);
    journal(line);
    console(line);
    network_stop(line);
}

} // namespace

void HHEXC(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS) {
    if (NNE != 2 && NNE != 4) return;
    const Groups g = groups_of(IE);
    METH = egp(g.eg, kEgType);
    if (MODE < 0) return;
    if (NNE == 4) {
        hhexc_exchanger(MODE, IE, NEQE, ESTIF, ERHS);
        return;
    }

    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_journal(fio::listed(" HHEXC: Zero length of element", IE));
    const double tm = (dofv(4, kTEMP, n1) + dofv(4, kTEMP, n2)) / 2;
    TEMP = tm;
    set_element_variables(IE, g.kind, n1, n2, 3);
    epar_put(IE, g.kind, kETMEAN, tm);
    const double kx = mpv(g.mp, kMpKX), cp = mpv(g.mp, kMpCP), rho = mpv(g.mp, kMpDENS);
    const double kappa = mpv(g.mp, kMpKAPPA);

    Section sec;
    if (!pipe_section(g.kind, g.rc, L, 3.141593, 3.141593, true, sec))
        stop_journal(fio::listed(" HHEXC: Zero cross section in element", IE));
    const double A = sec.area;

    double qs = 0;
    if (OHMI != 0) {
        const double e = (dofv(3, kVOLT, n2) - dofv(3, kVOLT, n1)) / L;
        const double dudy = rcp(g.rc, kRcDUDY);
        qs = kappa * (dudy * dudy + e * e);
        if (const int32_t f = egp(g.eg, kEgHeat); f != 0) qs += CURFUN(f);
        if (const int32_t f = egp(g.eg, kEgHsink); f != 0) qs += CURFUN(f);
    }

    if (MODE != 0) {
        grow_fouling(IE, g.kind, tm);
        // The heat the element's sources give, as the assembly below takes them.
        if (g.kind == kPIPE2D)
            POWERT = POWERT + qs * A * L;
        else if (g.kind == kCSTR || g.kind == kPUMP)
            POWERT = POWERT + qs * rcp(g.rc, kRcVOL);
        return;
    }

    const double rt = BL * std::max<double>(epar_get(IE, g.kind, kEQZ), 0.0) / kx +
                      std::max<double>(epar_get(IE, g.kind, kEFOUL), 0.0) +
                      1.0 / std::max<double>(rcp(g.rc, kRcALPHA), 1e-5);
    const double G = sec.perim * L / rt;
    const double v = epar_get(IE, g.kind, kEQ) / A;
    if (std::fabs(v) <= 1e-10) console(fio::fmt("(A,I6)", " Zero Flowrate in Element", IE));
    const double te = rcp(g.rc, kRcTE), vol = rcp(g.rc, kRcVOL);

    DonorCell d;
    d.W = v * A * rho * cp;
    d.X = G;
    d.outlet[0] = dofstat(kTEMP, n1) > 20;
    d.outlet[1] = dofstat(kTEMP, n2) > 20;
    if (g.kind == kPIPE2D) {
        double de;
        int32_t ireg;
        AXDISP(kx / (rho * cp), 2 * sec.R, std::fabs(epar_get(IE, g.kind, kERE)), std::fabs(v),
               TAUD, de, ireg);
        if (de <= 0) stop_journal(" HHEXC: Zero thermal dispersion coefficient");
        d.Kd = de * rho * cp * A / L;
        d.cap = A * rho * cp * L / 2;
        d.fs = G * te + qs * A * L;
    } else if (g.kind == kCSTR || g.kind == kPUMP) {
        d.pipe = false;
        d.cap = rho * cp * vol;
        d.fs = G * te + qs * vol;
    } else {
        // A two-node element of another kind carries no enthalpy here.
        zero_element(NEQE, ESTIF, ERHS);
        return;
    }
    const double told[2] = {dofv(3, kTEMP, n1), dofv(3, kTEMP, n2)};
    assemble_donor_cell(d, egp(g.eg, kEgTrans), told, NEQE, ESTIF, ERHS);
}

void HRTD(int32_t A, int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
          double* ERHS) {
    if (NNE != 2 || MODE < 0) return;
    const Species sp = species_of(A);
    const Groups g = groups_of(IE);
    const int32_t n1 = node_of(IE, 1), n2 = node_of(IE, 2);
    const double L = distance(node_xyz(n1), node_xyz(n2));
    if (!(L > 0)) stop_journal(fio::fmt("(A,I7)", " RTD: Zero length of element", IE));
    TEMP = (dofv(3, kTEMP, n1) + dofv(3, kTEMP, n2)) / 2;
    set_element_variables(IE, g.kind, n1, n2, 4);
    const double dm = mpv(g.mp, sp.mp_d), sink = mpv(g.mp, sp.mp_a);

    Section sec;
    if (!pipe_section(g.kind, g.rc, L, 3.141593, 3.141593, false, sec)) stop_rtd(IE);
    const double area = sec.area;

    double ss = 0, sk = 0;
    if (OHMI != 0) {
        if (const int32_t f = egp(g.eg, sp.eg_src); f != 0) ss = CURFUN(f);
        sk = sink;
        if (const int32_t f = egp(g.eg, sp.eg_sink); f != 0) sk += CURFUN(f);
    }
    if (MODE != 0) return;

    const double gw = sec.perim * L * std::max<double>(rcp(g.rc, sp.rc_k), 1e-5);
    const double ce = rcp(g.rc, sp.rc_ce), vol = rcp(g.rc, kRcVOL);
    const double v = epar_get(IE, g.kind, kEQ) / area;
    DonorCell d;
    d.W = v * area;
    d.outlet[0] = dofstat(sp.dof, n1) > 20;
    d.outlet[1] = dofstat(sp.dof, n2) > 20;
    // A valve carries its concentration like a pipe.
    if (g.kind == kPIPE2D || g.kind == kVALVE) {
        double de;
        int32_t ireg;
        AXDISP(dm, 2 * sec.R, std::fabs(epar_get(IE, g.kind, kERE)), std::fabs(v), TAUD, de, ireg);
        if (de <= 0) stop_journal(" RTD: Zero dispersion coefficient");
        d.Kd = de * area / L;
        d.cap = area * L / 2;
        d.X = sk * area * L + gw;
        d.fs = gw * ce + ss * area * L;
    } else if (g.kind == kCSTR || g.kind == kPUMP) {
        d.pipe = false;
        d.cap = vol;
        d.X = vol * sk + gw;
        d.fs = gw * ce + ss * vol;
    } else {
        zero_element(NEQE, ESTIF, ERHS);
        return;
    }
    const double told[2] = {std::max<double>(dofv(3, sp.dof, n1), 0.0),
                            std::max<double>(dofv(3, sp.dof, n2), 0.0)};
    assemble_donor_cell(d, egp(g.eg, kEgTrans), told, NEQE, ESTIF, ERHS);
}

} // namespace korvid::solver
