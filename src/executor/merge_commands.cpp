// Node and point merging and the group changes of a tidied mesh.
#include "executor/keyword_table.hpp"
#include "executor/mesh_bodies.hpp"
#include "executor/mesh_views.hpp"
#include "executor/plot_requests.hpp"
#include "executor/renumbering.hpp"
#include "executor/checked_items.hpp"

#include "core/command_faults.hpp"
#include "felib/node_merge.hpp"
#include "felib/point_location.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::executor {

using namespace core;

namespace {

void compress() {
    fio::write_fmt(kInfo, "(' COMPRESSING',I6,' NODES BEGINS')", ND());
    NCOMPRES();
    fio::write_fmt(kListing, "(' NCOMPRES ND=',I6)", ND());
}

void body_pmerge(std::string_view, int32_t) {
    fio::write_fmt(kInfo, "(' MERGING',I6,' POINTS USING TOLERANCE',E9.2,' BEGINS')", NPT(), TOL());
    PMERGE(TOL);
    fio::write_fmt(kListing, "(/,' PMERGE using tolerance',E9.2,' NPT=',I6)", TOL(), NPT());
}

void body_nmerge(std::string_view, int32_t) {
    fio::write_fmt(kInfo, "(' MERGING',I6,' NODES USING TOLERANCE',E9.2,' BEGINS')", ND(), TOL());
    felib::FFMERGE(&XND(1), &YND(1), &ZND(1), node_total(), &IUE(1), &LUE(1), &MUE(1),
                   element_total(), TOL, kMaxConnectivity);
    fio::write_fmt(kListing, "(/,' NMERGE using tolerance',E9.2,' ND=',I6)", TOL(), ND());
    compress();
    const int32_t npt = std::clamp<int32_t>(NPT, 0, kMaxPoints);
    fio::write_fmt(kInfo, "(' ASSIGNMENT NODES TO',I4,' POINTS BEGINS')", NPT());
    for (int32_t p = 1; p <= npt; ++p) {
        NDPT(p) = nearest_node(p);
        fio::write_fmt(kListing, "(' Point',I3,' Nearest node',I6)", p, NDPT(p));
    }
}

// NMERGS XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX.
void body_nmergs(std::string_view, int32_t) {
    fio::write_fmt(kInfo, "(' MERGING NODES USING TOLERANCE',E9.2,' BEGINS')", TOL());
    felib::FFMERGS(item_value(1), item_value(2), item_value(3), item_value(4), item_value(5), item_value(6),
                   &XND(1), &YND(1), &ZND(1), node_total(), &IUE(1), &LUE(1), &MUE(1),
                   element_total(), TOL, kMaxConnectivity);
    fio::write_fmt(kListing, "(/,' NMERGS using tolerance',E9.2,' ND=',I6)", TOL(), ND());
    compress();
}

// Whether the group items first .. first + 2 (E-, RC-, MP-group) name groups of the tables (a
// number below 1 stands for group 1); said when not, and then no element is changed.
bool groups_named(int32_t first) {
    static constexpr struct {
        int32_t capacity;
        const char* what;
    } kGroups[] = {
        {kMaxEGroups, "E-group"}, {kMaxRcGroups, "RC-group"}, {kMaxMpGroups, "MP-group"}};
    bool named = true;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t k = first + i, cap = kGroups[i].capacity;
        // (a number beyond an INTEGER's range is no group either)
        if (item_whole(k) > cap || item_value(k) > float(cap) || item_value(k) < -2147483648.0f)
            named = geometry::names_in_range(k, item_whole(k) > cap ? item_whole(k) : cap + 1, 1, cap,
                                             kGroups[i].what, "no element is changed") &&
                    named;
        else if (item_whole(k) < 1) // group 1 is taken, as the command's rule says; said
            core::item_names_nothing(k, kGroups[i].what,
                                     std::string(kGroups[i].what) + "s are 1 to " +
                                         std::to_string(cap) + ": " + kGroups[i].what +
                                         " 1 is taken");
    }
    return named;
}

// Groups of element e, each at least 1, and its picture in the group-change colours.
void regroup(int32_t e, int32_t eg, int32_t rc, int32_t mp) {
    IEGE(e) = std::max(1, eg);
    IRCE(e) = std::max(1, rc);
    IMPE(e) = std::max(1, mp);
    request_plot("PLOTEL", e, 11);
}

// ERMOD shape (0 sphere, else cube), keypoint, radius, E-, RC-, MP-group.
void body_ermod(std::string_view, int32_t) {
    const float r = item_value(3);
    const int32_t p = item_whole(2);
    const bool point = geometry::names_one_of(2, p, std::min<int32_t>(NPT, kMaxPoints), "point",
                                              "no element is changed");
    if (!groups_named(4) || !point || r <= 0.0f) return;
    float x, y, z;
    point_xyz(p, x, y, z);
    int32_t count = 0;
    for (int32_t e = 1; e <= element_total(); ++e) {
        float xc, yc, zc;
        element_centre(e, xc, yc, zc);
        const float dx = xc - x, dy = yc - y, dz = zc - z;
        const float d = item_whole(1) == 0 ? std::sqrt(dx * dx + dy * dy + dz * dz)
                                        : std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)});
        if (d > r) continue;
        ++count;
        regroup(e, item_whole(4), item_whole(5), item_whole(6));
    }
    fio::write_fmt(kListing, "(I8,'-elem.modified to EG=',I5,' RC=',I5,' MP=',I5)", count,
                   item_whole(4), item_whole(5), item_whole(6));
}

// ERMEL element, E-, RC-, MP-group.
void body_ermel(std::string_view, int32_t) {
    const int32_t e = item_whole(1);
    const bool element = geometry::names_one_of(1, e, element_total(), "element");
    if (!groups_named(2) || !element) return;
    regroup(e, item_whole(2), item_whole(3), item_whole(4));
}

// ERMSF surface, E-, RC-, MP-group: the elements whose centre projects inside the surface.
void body_ermsf(std::string_view, int32_t) {
    const int32_t s = item_whole(1);
    const bool surface = geometry::names_one_of(1, s, std::min<int32_t>(NSF, kMaxSurfaces),
                                                "surface", "no element is changed");
    if (!groups_named(2) || !surface) return;
    const EntityPoints p = surface_points(s);
    for (int32_t e = 1; e <= element_total(); ++e) {
        float xc, yc, zc;
        element_centre(e, xc, yc, zc);
        int32_t inside = 0;
        felib::FXYZINSF(p.X, p.Y, p.Z, p.count, xc, yc, zc, inside, TOL);
        if (inside == 1) regroup(e, item_whole(2), item_whole(3), item_whole(4));
    }
}

} // namespace

void install_merge_command_bodies() {
    set_body(Body::PMERGE, body_pmerge);
    set_body(Body::NMERGE, body_nmerge);
    set_body(Body::NMERGS, body_nmergs);
    set_body(Body::ERMOD, body_ermod);
    set_body(Body::ERMEL, body_ermel);
    set_body(Body::ERMSF, body_ermsf);
}

} // namespace korvid::executor
