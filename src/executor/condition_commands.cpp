// Boundary and initial conditions: DOF status and values at nodes, curves, contours, surfaces
// and keypoints, initial values from user functions, clearing of the mesh, element means.
#include "executor/element_values.hpp"
#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"
#include "executor/mesh_bodies.hpp"
#include "executor/mesh_views.hpp"
#include "executor/plot_requests.hpp"

#include "core/capacities.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/user_functions.hpp"
#include "felib/boundary_values.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace core;

namespace {

using geometry::names_in_range;
using geometry::names_one_of;

// Whether item k names a DOF kind (1..30); said when not.
bool dof_kind(int32_t item, int32_t k) { return names_in_range(item, k, 1, kDofSlots, "DOF kind"); }

// Item `item` names a DOF kind the analysis does not hold.
void not_in_analysis(int32_t item) {
    core::item_names_nothing(item, "DOF kind of the analysis", "use command ANALYSIS");
}
void undefined_dof(int32_t item) {
    message(kMsgInfo, "Undefined DOF, use command ANALYSIS");
    not_in_analysis(item);
}

// Markers are asked for by node number and marker kind; the picture projects the node (ROT).
void mark(std::string_view routine, int32_t n, int32_t kind) { request_plot(routine, n, kind); }

// Every node whose status for kind k is negative, with the marker form of curves and contours.
void mark_fixed_nodes(int32_t k) {
    for (int32_t n = 1; n <= node_total(); ++n)
        if (const int32_t i = dof_index(k, n); i > 0 && IPU(i) < 0)
            mark("GMFMRKS", n, MRKDOF(k) + 40);
}

// Status and values of kind k at the nodes on curve c, values P at its start, end, middle.
void curve_values(int32_t c, int32_t k, int32_t status, const float* P) {
    const EntityPoints p = curve_points(c);
    felib::FMND3CR(p.X, p.Y, p.Z, P, NCRP(c), k, status, &XND(1), &YND(1), &ZND(1), node_total(),
                   felib::model_dof_tables(), TOL);
    if (LPU(k) < 0)
        undefined_dof(2);
    else
        mark_fixed_nodes(k);
}

// NFCR curve, kind, status, value at start, end, middle.
void body_nfcr(std::string_view, int32_t) {
    const int32_t c = item_whole(1), k = item_whole(2);
    const bool curve = names_one_of(1, c, std::min<int32_t>(NCR, kMaxCurves), "curve");
    if (!dof_kind(2, k) || !curve) return;
    const float P[3] = {item_value(4), item_value(5), item_value(6)};
    curve_values(c, k, item_whole(3), P);
}

// NFCT contour, kind, status, value: every curve of the contour in turn.
void body_nfct(std::string_view, int32_t) {
    const int32_t t = item_whole(1), k = item_whole(2);
    // A contour without curves is no contour either.
    const bool contour = t >= 1 && t <= kMaxContours && NCONTC(t) > 0;
    if (!contour) core::item_names_nothing(1, "contour", "a contour (1 to 10) is made by CTR");
    if (!dof_kind(2, k) || !contour) return;
    const float P[3] = {item_value(4), item_value(4), item_value(4)};
    const int32_t curves = std::clamp<int32_t>(NCONTC(t), 0, ICRCT.rows);
    for (int32_t j = 1; j <= curves; ++j) {
        const int32_t c = ICRCT(j, t);
        if (c < 1 || c > NCR) continue;
        curve_values(c, k, item_whole(3), P);
    }
}

// NFSF surface (negative: mark the nodes), kind, status, values at the surface's points.
void body_nfsf(std::string_view, int32_t) {
    const int32_t s = std::abs(item_whole(1)), k = item_whole(2);
    const bool surface = names_one_of(1, s, std::min<int32_t>(NSF, kMaxSurfaces), "surface");
    if (!dof_kind(2, k) || !surface) return;
    const EntityPoints p = surface_points(s);
    float P[8] = {};
    for (int32_t j = 1; j <= p.count; ++j) P[j - 1] = item_value(j + 3);
    felib::FMND3SF(p.X, p.Y, p.Z, P, NSFP(s), k, item_whole(3), &XND(1), &YND(1), &ZND(1),
                   node_total(), felib::model_dof_tables(), TOL);
    if (LPU(k) < 0) {
        undefined_dof(2);
        return;
    }
    if (item_whole(1) >= 0) return;
    for (int32_t n = 1; n <= node_total(); ++n) {
        const int32_t i = dof_index(k, n);
        if (i == 0) continue;
        if (IPU(i) < 0) mark("GMFMRK", n, MRKDOF(k) + 30);
        if (IPU(i) > 0) mark("GMFMRK", n, MRKDOF(k) + 50);
    }
}

// Status and value of kind k at node n, with its marker.
void node_value(int32_t n, int32_t k) {
    const int32_t i = dof_index(k, n);
    if (i == 0) {
        undefined_dof(2);
        return;
    }
    IPU(i) = item_whole(3);
    V1(i) = item_value(4);
    mark("GMFMRK", n, k + 29);
}

// NF node, kind, status, value.
void body_nf(std::string_view, int32_t) {
    const int32_t n = item_whole(1), k = item_whole(2);
    const bool node = names_one_of(1, n, node_total(), "node");
    if (!dof_kind(2, k) || !node) return;
    node_value(n, k);
}

// NFPT keypoint, kind, status, value: at the node nearest to the keypoint.
void body_nfpt(std::string_view, int32_t) {
    const int32_t p = item_whole(1), k = item_whole(2);
    const bool point = names_one_of(1, p, std::min<int32_t>(NPT, kMaxPoints), "point");
    if (!dof_kind(2, k) || !point) return;
    const int32_t nearest = nearest_node(p);
    if (nearest == 0) {
        message(kMsgInfo, "Undefined DOF, use command ANALYSIS");
        core::report_fault(" " + Keyword.trimmed() +
                           ": there is no node nearest to the point: the model has no nodes");
        return;
    }
    node_value(nearest, k);
}

// INITIA kind, function: V3 of every node from the function, fixed nodes from their input
// value scaled by the function their status names.
void body_initia(std::string_view, int32_t) {
    const int32_t k = item_whole(1), f = item_whole(2);
    const bool function = (f >= capacity::kFunctionFirst && f <= capacity::kFunctionLast) ||
                          (std::abs(f) >= 101 && std::abs(f) <= 105);
    if (!function)
        core::item_names_nothing(2, "function", "functions are -10 to 50 (and 101 to 105)");
    if (!dof_kind(1, k) || !function) return;
    TIME = 0.0f;
    if (LPU(k) < 0) {
        undefined_dof(1);
        return;
    }
    // The DOF variables the functions read: kinds 1..NJ that are active, from V3.
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    for (int32_t n = 1; n <= node_total(); ++n) {
        const int32_t i = dof_index(k, n);
        if (i == 0) continue;
        for (int32_t j = 1; j <= nj; ++j)
            if (const int32_t d = dof_index(j, n)) dof_variable(j) = V3(d);
        XX = XND(n);
        YY = YND(n);
        ZZ = ZND(n);
        if (IPU(i) < 0)
            V3(i) = CURFUN(IPU(i)) * V1(i);
        else
            V3(i) = f == 0 ? 0.0f : CURFUN(f);
    }
}

// INIKVD: no nodes, no elements, every DOF status and value cleared.
void body_inikvd(std::string_view, int32_t) {
    NE = 0;
    ND = 0;
    for (int32_t i = 1; i <= kValueSetWords; ++i) {
        IPU(i) = 0;
        V1(i) = 0.0f;
        V2(i) = 0.0f;
        V3(i) = 0.0f;
        V4(i) = 0.0f;
    }
}

// MOFE kind, column 1..5.
void body_mofe(std::string_view, int32_t) {
    const int32_t k = item_whole(1);
    const bool column = names_in_range(2, item_whole(2), 1, 5, "element parameter column");
    if (!dof_kind(1, k) || !column) return;
    if (LPU(k) < 0) return not_in_analysis(1);
    MOFE(k, item_whole(2));
}

} // namespace

void install_condition_command_bodies() {
    set_body(Body::NFCR, body_nfcr);
    set_body(Body::NFCT, body_nfct);
    set_body(Body::NFSF, body_nfsf);
    set_body(Body::NF, body_nf);
    set_body(Body::NFPT, body_nfpt);
    set_body(Body::INITIA, body_initia);
    set_body(Body::INIKVD, body_inikvd);
    set_body(Body::MOFE, body_mofe);
}

} // namespace korvid::executor
