// The pump of the pipe network: a flow source set from the pressure rise of the last iterate by
// its stored characteristic (linear, quadratic, bounded by a hyperbola and Qmax) or a function.
#include "core/user_functions.hpp"
#include "platform/fio/format.hpp"
#include "solver/network_model.hpp"
#include "solver/pipe_hydraulics.hpp"
#include "solver/pump_notes.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::solver {

using namespace network;
using core::CURFUN;

// Turns the pressures handed in into a flow that the network sees as a pure source: K is 0 and G
// equals Q. With a type of 0 or less a user function of DP gives the flow outright; otherwise the
// stored characteristic does, scaled by that function when one is set, and the head goes back into
// the element's RC group.
void PUMPCH(int32_t IE, const PipeEnds& in, PipeFlow& out) {
    const float *T = in.T, *P = in.P;
    const int32_t IRC = in.IRC, IMP = in.IMP, IEG = in.IEG;
    float &K = out.K, &G = out.G, &RHO = out.RHO, &Q = out.Q;
    TEMP = (T[0] + T[1]) / 2;
    RHO = mpv(IMP, kMpDENS);
    float dp = P[0] - P[1];
    // Infinity must skip the loop, since dividing it by 10 would never end it. A drop of 3E17
    // takes three passes to reach 3E14, each one counted.
    while (std::isfinite(dp) && std::fabs(dp) > 1e15f) {
        note_pump_drop_too_high();
        dp /= 10;
    }
    const int32_t type = egp(IEG, kEgType), hydr = egp(IEG, kEgHydr);
    if (type <= 0) {
        DP = dp;
        Q = CURFUN(hydr);
        K = 0;
        G = Q;
        return;
    }
    const float a = rcp(IRC, kRcEPS), b = rcp(IRC, kRcDB), c = rcp(IRC, kRcR3);
    const float e = rcp(IRC, kRcR4), f = rcp(IRC, kRcR5), dpmin = rcp(IRC, kRcR6);
    const float dpmax = rcp(IRC, kRcR7), qmin = rcp(IRC, kRcR8), qmax = rcp(IRC, kRcR9);
    journal(fio::fmt("(10X,'PUMP Qmin=',E10.3,' Qmax=',E10.3,'  dpmin=',E10.3,' dpmax=',E10.3,"
                     "' Q(dpmin)=',E10.3)",
                     qmin, qmax, dpmin, dpmax, e + f * dpmin));
    const float h = -dp; // the pressure rise P2 - P1
    if (dp >= 0) {
        Q = e;
        journal(fio::fmt("(10X,'PUMP reversed pressure, substituted Q=',E10.3)", Q));
    } else if (h < dpmin) {
        Q = e + f * h;
        journal(fio::fmt("(10X,'PUMP dp too small, linear characteristics Q=',E10.3)", Q));
    } else {
        const float qq = a + b * h + c * h * h;
        // h is not 0 here, so the division holds. The hyperbola is a floor that equals Qmin at
        // dpmin and half of it at twice dpmin; Qmax is applied last and wins over it.
        Q = std::min(std::max(qmin * dpmin / h, qq), qmax);
        if (Q == qq)
            journal(fio::fmt("(10X,'PUMP quadratic characteristics QQ=',E10.3)", qq));
        else
            journal(fio::fmt("(10X,'PUMP quadratic characteristics QQ=',E10.3,"
                             "' was corrected by hyperbolic function Q=',E10.3)",
                             qq, Q));
    }
    const float head = -dp / 9810.0f;
    rcp(IRC, kRcHH) = head;
    if (hydr > 0) Q *= CURFUN(hydr);
    if (Q < qmin) {
        // With RELFAKT 0.3, Q 2 and a stored flow of 4, the result is 3.4.
        const float qprev = epar_at(IE, std::max(epacol(kPUMP, kEQ), 1));
        Q = core::RELFAKT * Q + (1 - core::RELFAKT) * qprev;
        journal(fio::fmt("(10X,'PUMP Q is less than QMIN=',E10.3,'. Underrelax with previous Q=',"
                         "E10.3)",
                         qmin, qprev));
    }
    journal(
        fio::fmt("(10X,'PUMP Q [l/s]=',E10.3,' (p2-p1)/(RHO*g)=',F6.1,' [m]')", 1000 * Q, head));
    K = 0;
    G = Q;
}

} // namespace korvid::solver
