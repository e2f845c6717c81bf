// VOSKAM: triangular mesh of the region bounded by the model's contours, for the MRG command.
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cstdlib>

namespace korvid::tools {

using namespace core;

namespace {

// The MRG command's items, by position.
struct MrgItems {
    int32_t nct, ngx, ngy, nne, nin, nsmo, nref;
    float wbnd, control;
};

MrgItems mrg_items() {
    return {item_int(1), item_int(2), item_int(3),  std::abs(item_int(4)), std::abs(item_int(5)),
            item_int(6), item_int(7), item_real(8), item_real(9)};
}

// Points and elements into the model: nodes ND + 1.., then the elements of every triangle.
void store_mesh(const PlaneMesh& m, const std::vector<int32_t>& mid, int32_t nne, int32_t nin) {
    ensure_model_room(m.n, elements_per_triangle(nne, nin) * m.nt, nne);
    const int32_t nd0 = ND;
    store_nodes(nd0 + 1, m.x.data(), m.y.data(), m.n);
    ND = nd0 + m.n;
    for (int32_t t = 1; t <= m.nt; ++t) {
        int32_t c[3], md[3];
        for (int32_t k = 0; k < 3; ++k)
            c[k] = nd0 + m.corner(t, k + 1), md[k] = nd0 + mid[size_t(3 * (t - 1) + k)];
        append_triangle_elements(nne, nin, c, md);
    }
}

void mesh_contours() {
    open_log(kLogUnit, "$MOBREX.OUT");
    const MrgItems it = mrg_items();
    raise_active_groups();
    if (it.nct < 1 || it.nct > kMaxContours)
        data_stop(fio::listed(" ERROR: number of contours", it.nct, " outside 1..10"));

    require_contours(it.nct);
    require_element_form(it.nne, it.nin);
    set_capacity_source("the grid " + std::to_string(it.ngx) + " x " + std::to_string(it.ngy) +
                            " over contours 1.." + std::to_string(it.nct) +
                            (it.nref > 0 ? ", refined " + std::to_string(it.nref) + " times" : ""),
                        "use a coarser grid or fewer refinements, or mesh the region in parts");

    PlaneMesh m;
    frame_key_points();
    const GridBox box = widened_key_box(it.ngx, it.ngy);
    boundary_points(m, it.nct, box, it.ngx, it.ngy);
    const ContourCurves curves = contour_curve_list(it.nct);
    const double step = std::max(box.hx, box.hy);
    split_crossing_chords(m, curves);
    make_corner_fans(m, curves, step);
    grid_points(m, it.nct, box, it.ngx, it.ngy);

    triangulate_points(m, it.control);

    clip_outside(m, it.nct);
    recover_segments(m);
    // Clipping by centroids and one triangle per missing segment leave gaps and overlaps
    // wherever the triangulation crossed the boundary: the region is covered exactly here.
    conform_to_boundary(m);
    CTMESM(m, it.wbnd, std::abs(it.nsmo));
    const felib::PlaneRegion region = contour_region(it.nct, true);
    improve_shape(m, region);
    // Room for the points refinement and the mid-side points make of them: each about four
    // times as many.
    int32_t room = kMeshPoints / 4;
    for (int32_t r = 1; r <= std::min(it.nref, 6); ++r) room /= 4;
    (void)refine_shape(m, curves, step, std::max(room, m.n));
    CTSORT(m);
    for (int32_t r = 1; r <= it.nref; ++r) refine(m, &region);
    // The sides that refinement bent onto the curves are set before any smoothing: smoothing
    // moves points and nothing else, so a smoothed mesh has the triangles of the one it smooths.
    if (it.nref > 0) (void)swap_toward_delaunay(m);
    if (it.nref > 0 && it.nsmo < 0) CTSMOOT(m, m.nb, it.wbnd, std::abs(it.nsmo));

    std::vector<int32_t> mid(size_t(3 * m.nt));
    MIDNOD(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), m.n, kMeshPoints);
    side_points_on_curves(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), region);
    const int32_t ne0 = NE;
    store_mesh(m, mid, it.nne, it.nin);
    const MeshGrid grid{double(std::max(box.hx, box.hy)) * mesh_unit(), box.key_w * mesh_unit(),
                        box.key_h * mesh_unit(), it.ngx, it.ngy};
    const std::vector<CornerFan> fans = corner_fans(m);
    check_new_elements(ne0, contour_region(it.nct, false), "", &grid, &fans);
    write_model_back();
}

} // namespace

int MAIN_MOBREX() {
    return run_program(
        {" MOBREX read KALVEN.BIN successfully", " You can quit computation by Ctrl C...", ""},
        mesh_contours);
}

} // namespace korvid::tools
