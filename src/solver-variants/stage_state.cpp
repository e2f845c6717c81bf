// INISTAGE, MFLUX, PEDGE and MOVNOD of the staged-pressure program.
#include "solver-variants/stage_state.hpp"

#include "core/element_groups.hpp"
#include "platform/fio/units.hpp"
#include "solver-variants/layer_support.hpp"
#include "solver-variants/staged_pressure.hpp"
#include "solver/element_data.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver_variants {

using namespace core;

void INISTAGE() {
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t n = 1; n <= nd; ++n)
        for (int32_t s : {3, 2}) {
            set_nodal(s, solver::kUX, n, 0.0f);
            set_nodal(s, solver::kUY, n, 0.0f);
        }
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    for (int32_t e = 1; e <= ne; ++e) {
        const float H = RCTAB(rcgroup_of(e), kRcHH);
        const float M = kLayerDensity * H * corner_measure(e, false);
        state(e, kEMISE) = 0.0f;
        state(e, kEII) = 20.0f;
        state(e, kEDISS) = 0.0f;
        state(e, kEFOUL) = H;
        state(e, kESXX) = 0.4f * M;
        state(e, kESYY) = 0.6f * M / 1.44f;
        state(e, kESXY) = 0.44f * state(e, kESYY);
    }
}

void MFLUX(int32_t IE) {
    const int32_t rc = rcgroup_of(IE), mp = mpgroup_of(IE);
    const float H = RCTAB(rc, kRcHH), TE = RCTAB(rc, kRcTE);
    const float T = state(IE, kEII);
    solver::dof_variable(solver::kTEMP) = T;
    float h = state(IE, kEFOUL), MF = state(IE, kESYY), MB = state(IE, kESXY);
    const float MS = state(IE, kESXX);
    const float M = MS + MF + MB;
    const float visc = property(mp, kMpVISC), kx = property(mp, kMpKX);
    const float beta = property(mp, kMpBETA), hm = property(mp, kMpHM);
    const float cp = property(mp, kMpCP), dn = property(mp, kMpDN);

    const float A0 = corner_measure(IE, false), A = corner_measure(IE, true);
    float pav = 0.0f;
    for (int32_t c = 1; c <= 3; ++c) pav += nodal(3, solver::kPRES, solver::element_node(IE, c));
    pav = std::max(std::min(pav / 3.0f, 100.0f), 1.0f);
    state(IE, kELAV) = A / A0;

    const int32_t stage = layer_stage(T, MF);
    if (stage == 1) {
        const float r = 2.0f * DT * A * kx / (H * cp * M);
        state(IE, kEII) = (T + r * TE) / (1.0f + r);
    } else if (stage == 2) {
        const float ts = 100.0f * std::pow(pav, 0.25f);
        const float tb = std::min(0.99f * TE, ts);
        const float d = std::max(H - h, 0.001f * H);
        const float G = 2.0f * kx * (TE - tb) / (d * hm);
        h = std::max(h - beta * DT * G, 0.0001f * H);
        MF -= G * DT * A;
        state(IE, kEII) = tb;
        state(IE, kEFOUL) = h;
        state(IE, kESYY) = MF;
    } else {
        const float s = DT * ((TE - T) * A * kx / H - hm * dn * MB);
        MB -= dn * DT * MB;
        state(IE, kEII) = (T + s * TE) / (1.0f + s);
        state(IE, kESXY) = MB;
    }
    if (IE == kTraceElement) {
        const int u = solver::kLogUnit;
        fio::write_line(u, "");
        fio::write_fmt(u,
                       "(' MFLUX ISTAGE=',I2,' H=',F6.3,' h=',E10.3,' T=',F7.1,' VISC=',E10.3,"
                       "' KX=',E10.3,' BETA=',E10.3,' R=',E10.3,' CP=',E10.3,' FI=',E10.3)",
                       stage, H, h, T, visc, kx, beta, hm, cp, dn);
        fio::write_fmt(u, "(' MS=',E10.3,' MF=',E10.3,' MB=',E10.3,' PMEAN=',E10.3)", MS, MF, MB,
                       pav);
    }
}

void PEDGE() { edge_pressures(0.001f); }

void MOVNOD() {
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t n = 1; n <= nd; ++n) {
        const float w = nodal(3, solver::kRZ, n);
        if (w == 0.0f) continue;
        const float ux = nodal(3, solver::kUX, n) + DT * nodal(3, solver::kVX, n) / w;
        const float uy = nodal(3, solver::kUY, n) + DT * nodal(3, solver::kVY, n) / w;
        for (int32_t s : {3, 2}) {
            set_nodal(s, solver::kUX, n, ux);
            set_nodal(s, solver::kUY, n, uy);
        }
    }
}

} // namespace korvid::solver_variants
