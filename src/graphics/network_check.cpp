// The results check after a solver run: pump operating points, flow arrows on the pipes and
// the flow summary of the network in the listing file.
#include "graphics/network_check.hpp"
#include "core/catalogue.hpp"
#include "core/element_kinds.hpp"
#include "core/epar_codes.hpp"
#include "core/group_columns.hpp"
#include "core/unit_numbers.hpp"

#include "core/model_area.hpp"
#include "core/pumps.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/primitives.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::graphics {

namespace {

using namespace core::element_kinds;
using namespace core::epar_codes;
using core::units::kListing;

// Element parameter p of element ie, from the column its kind keeps it in.
float epar(int32_t ie, int32_t kind, int32_t p) {
    const int32_t k = std::clamp(kind, int32_t(1), kElementKinds);
    return core::EPAR(ie, std::clamp(core::KNEP(k, p), int32_t(1), core::kEparColumns));
}

int32_t node(int32_t ie, int32_t k) {
    const int64_t at = int64_t(core::LUE(ie)) + k;
    if (at < 1 || at > core::kMaxConnectivity) return 0;
    return std::abs(core::IUE(int32_t(at)));
}

} // namespace

NetworkCheck network_check() {
    NetworkCheck c;
    float qmin = 1.0e10f, qmax = -1.0e10f, vt = 0.0f;
    const int32_t ne = std::clamp(int32_t(core::NE), int32_t(0), core::kMaxElements);
    auto groups = [](int32_t ie, int32_t& g, int32_t& r) {
        g = std::clamp(int32_t(core::IEGE(ie)), int32_t(1), core::kMaxEGroups);
        r = std::clamp(int32_t(core::IRCE(ie)), int32_t(1), core::kMaxRcGroups);
    };
    for (int32_t ie = 1; ie <= ne; ++ie) {
        int32_t g, r;
        groups(ie, g, r);
        const int32_t kind = core::EGTAB(g, core::kEgEname);
        if (kind == kPUMP) {
            vt += core::RCTAB(r, core::kRcVOL);
            if (core::EGTAB(g, core::kEgType) > 0) {
                const float q = epar(ie, kind, kEQ), lo = core::RCTAB(r, core::kRcR8),
                            hi = core::RCTAB(r, core::kRcR9);
                NetworkCheck::Pump p{ie, r, g, {}};
                if (q < lo)
                    p.warning =
                        fio::fmt("(' Calculated flowrate',E9.3,' <',E9.3,' (Qmin)')", q, lo);
                else if (q > hi)
                    p.warning =
                        fio::fmt("(' Calculated flowrate',E9.3,' >',E9.3,' (Qmax)')", q, hi);
                c.pumps.push_back(p);
            }
        } else if (kind == kCSTR) {
            vt += core::RCTAB(r, core::kRcVOL);
        } else if (kind == kPIPE2D) {
            const float q = epar(ie, kind, kEQ);
            qmin = std::min(qmin, q);
            qmax = std::max(qmax, q);
        }
    }
    c.volume = vt;
    if (!(qmax > qmin)) return c;
    c.flows = true;
    c.qref = std::max(std::abs(qmin), std::abs(qmax));
    for (int32_t ie = 1; ie <= ne; ++ie) {
        int32_t g, r;
        groups(ie, g, r);
        if (core::EGTAB(g, core::kEgEname) != kPIPE2D) continue;
        const int32_t n1 = node(ie, 1), n2 = node(ie, 2);
        if (n1 < 1 || n2 < 1 || n1 > core::kMaxNodes || n2 > core::kMaxNodes) continue;
        NetworkCheck::Arrow a;
        a.element = ie;
        const float q = epar(ie, kPIPE2D, kEQ), re = epar(ie, kPIPE2D, kERE);
        a.mode = std::abs(re) <= 2300.0f ? 0 : -1;
        project(core::XND(n1), core::YND(n1), core::ZND(n1), a.x[0], a.y[0]);
        project(core::XND(n2), core::YND(n2), core::ZND(n2), a.x[1], a.y[1]);
        a.fraction = 0.9f * q / c.qref;
        c.arrows.push_back(a);
        const float dx = core::XND(n2) - core::XND(n1), dy = core::YND(n2) - core::YND(n1),
                    dz = core::ZND(n2) - core::ZND(n1);
        c.volume +=
            std::abs(core::RCTAB(r, core::kRcAREA)) * std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return c;
}

void CHECKRES() {
    const NetworkCheck c = network_check();
    for (const NetworkCheck::Pump& p : c.pumps) {
        if (!p.warning.empty()) (void)fio::write_line(kListing, p.warning);
        core::PLOTCHAR(p.rc, p.eg);
        core::PictureFocus = 1;
    }
    if (!c.flows) return;
    float xmin, xmax, ymin, ymax;
    switch_picture(1, 1, xmin, xmax, ymin, ymax);
    for (const NetworkCheck::Arrow& a : c.arrows) GMFARROW(a.mode, a.x, a.y, a.fraction, 0);
    (void)fio::write_fmt(kListing,
                         "(' Flowrate=',E10.3,' pipe/CSTR/PUMP vol=',E10.3/' tmean=',E10.3)",
                         c.qref, c.volume, c.volume / c.qref);
}

} // namespace korvid::graphics
