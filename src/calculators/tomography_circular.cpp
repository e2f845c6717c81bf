// Transmission tomography across a circular cross-section: dialog 138 and its computation.
#include "calculators/tomography_circular.hpp"

#include "graphics/primitives.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::calculators {

namespace rd = resdialogs;
using namespace korvid::core;

namespace tomography {

namespace {

// Identifier of the edit field for R, the one size this layout has; its value is size[0] in the
// layout.
constexpr int kRadius = 1672;

// The identifiers do not run in one sequence, so they are worked out piece by piece. The result
// ties each row of the dialog to its place in Layout, and the template, the reading and the
// enabling of rows all depend on it.
DialogIds circular_ids() {
    DialogIds ids;
    // For x, row 3 gives 1679, row 18 gives 1694, row 19 gives 1812 and row 31 gives 1899.
    for (int k = 1; k <= kMaxPositions; ++k) {
        int x = 0;
        if (k == 1)
            x = 1677;
        else if (k == 2)
            x = 1695;
        else if (k <= 18)
            x = 1676 + k;
        else if (k <= 30)
            x = 1812 + 2 * (k - 19);
        else
            x = 1899 + 2 * (k - 31);
        // The y field follows the x field, except in the first 18 rows.
        ids.x[k - 1] = x;
        // Row 3 gives 1697 and row 18 gives 1712, a block of its own after the x fields; row 19
        // gives 1813, right after its x.
        ids.y[k - 1] = k == 1 ? 1678 : k == 2 ? 1696 : k <= 18 ? 1694 + k : x + 1;
    }
    // The first 18 rays have one block of 18 numbers per column: ray 1 has 1713, 1731, 1749 and
    // 1767.
    for (int j = 1; j <= kMaxRays; ++j) {
        int e = 0, d = 0, r = 0, i = 0;
        if (j <= 18) {
            e = 1712 + j, d = 1730 + j, r = 1748 + j, i = 1766 + j;
        } else if (j == 19) {
            // Row 19 fits none of the formulas and is given by its numbers.
            e = 1785, d = 1788, r = 1800, i = 1801;
        } else if (j <= 24) {
            // Emitter and detector are neighbours here, and so are the two intensities: ray 20 has
            // 1790, 1791, 1802 and 1803.
            e = 1790 + 2 * (j - 20), d = e + 1, r = 1802 + 2 * (j - 20), i = r + 1;
        } else {
            // From here a ray has four numbers in a row, with a jump after ray 27: ray 25 starts
            // at 1854, ray 27 at 1862 and ray 28 at 1869.
            e = j <= 27 ? 1854 + 4 * (j - 25) : 1869 + 4 * (j - 28);
            d = e + 1, r = e + 2, i = e + 3;
        }
        ids.emitter[j - 1] = e, ids.detector[j - 1] = d, ids.iref[j - 1] = r;
        ids.intensity[j - 1] = i;
    }
    // The second size is a filler; loops over sizes stop at ids.sizes, which is 1.
    ids.size = {kRadius, 0};
    ids.sizes = 1;
    return ids;
}

// The radius of the final computation: a zero or negative one is taken as 1.0.
float final_radius(const Layout& raw) { return raw.size[0] <= 0 ? 1.0f : raw.size[0]; }

std::array<float, 4> start_range(const Layout& raw) {
    // For R = 0.5 this gives -0.6 to 0.6 on both axes. plot_range widens it for positions further
    // out and then adds a tenth of the width on each side, so without such positions the plot runs
    // from -0.72 to 0.72.
    const float R = raw.size[0];
    return {-1.2f * R, 1.2f * R, -1.2f * R, 1.2f * R};
}

// 50 straight segments, clockwise from the top.
void outline(const Layout& raw) {
    const float R = raw.size[0];
    float x[51], y[51];
    x[0] = 0, y[0] = R;
    for (int s = 1; s <= 50; ++s) {
        // The angle is measured from the y axis, hence sine for x. Step 25 gives the bottom, (0,
        // -R), and step 50 comes back to the top and closes the line, which is why there are 51
        // points.
        const float phi = 2 * s * 3.141593f / 50;
        x[s] = R * std::sin(phi);
        y[s] = R * std::cos(phi);
    }
    graphics::GMFPL(51, x, y, 12);
}

const LayoutKind& circular_kind() {
    // Built at the first call and not at program start, so that kCircularIds, itself filled at
    // start-up and defined further down, has its values by then. No initialiser of a global may
    // call this function.
    static const LayoutKind kind{kTomoCircularDialog,
                                 "IDD_ZTOMCIR",
                                 "FILES/$TOMOC.DAT",
                                 kCircularIds,
                                 start_range,
                                 10,
                                 10,
                                 outline,
                                 compute_circular};
    return kind;
}

} // namespace

const DialogIds kCircularIds = circular_ids();

void compute_circular(const Layout& raw) {
    // The preview works with R as entered; the substitute for a zero or negative radius applies to
    // the final computation alone.
    const float R = final_radius(raw);
    // With false, a ray whose emitter or detector number lies outside 1 to n is dropped, not
    // corrected. The chord finder captures nothing and takes the radius from the layout it is
    // given, by the same rule as R above.
    const FinalRays f = final_rays(raw, false, [](Point pe, Point pd, const Layout& l, Chord& c) {
        return circle_chord(pe, pd, final_radius(l), c);
    });
    store_rays(raw, f);

    // The circle: centre, four points on the axes and four between them (0.707, not 1/sqrt 2);
    // four quarter circles counter-clockwise from (R, 0), each by start, end and middle; the
    // disc on the eight points of the circle.
    const float c = 0.707f * R;
    // The numbers count within this list from 1, and store_outline shifts them past the two
    // key-points of each ray. With 3 rays the centre becomes key-point 7 and the first quarter {2,
    // 3, 6} becomes 8, 9, 12. The centre belongs to no curve and not to the disc.
    store_outline(f.m,
                  {{0, 0}, {R, 0}, {0, R}, {-R, 0}, {0, -R}, {c, c}, {-c, c}, {-c, -c}, {c, -c}},
                  {{2, 3, 6}, {3, 4, 7}, {4, 5, 8}, {5, 2, 9}}, {2, 3, 4, 5, 6, 7, 8, 9});
    // The radius used, so a substituted 1.0 is what the model holds.
    TOMOSIZE1 = R;
    report_skipped(f);
}

} // namespace tomography

using namespace tomography;

rd::DialogTemplate tomography_circular_template() {
    using K = rd::ControlKind;
    rd::DialogTemplate t;
    t.resource = kTomoCircularDialog;
    t.caption = "TRANSMISSION TOMOGRAPHY - circular cross section, arbitrary position of "
                "emitters/detectors";
    t.width = 477;
    t.height = 426;
    t.controls = {
        {K::GroupBox, rd::kNoId, "Detector/emitters coordinates", 5, 10, 125, 352},
        {K::Static, rd::kNoId, " x [m]                y [m]", 30, 25, 90, 8},
        {K::GroupBox, rd::kNoId, "Rays (points and measured values)", 140, 10, 160, 372},
        {K::Static, rd::kNoId, "Emitter/detect       Iref                  I", 150, 25, 140, 8},
        {K::GroupBox, rd::kNoId, "Buttons", 338, 12, 89, 95},
        {K::Button, kReadDefault, "READ default", 345, 25, 75, 15},
        {K::Button, kSaveDefault, "SAVE default", 345, 46, 75, 15},
        {K::Button, kPlotGeometry, "PLOT geometry", 345, 65, 75, 15},
        {K::Button, rd::kOk, "&CALCULATE rays", 345, 86, 75, 15, rd::kDefaultButton},
        {K::Button, rd::kCancel, "SAVE", 435, 40, 25, 14, rd::kHidden},
        {K::Static, rd::kNoId, "No.of detectors/emitters =", 305, 122, 88, 9},
        {K::Edit, kCountN, "", 395, 120, 25, 13},
        {K::Static, rd::kNoId, "(max 32)", 423, 122, 35, 9},
        {K::Static, rd::kNoId, "No of rays=", 305, 138, 88, 9},
        {K::Edit, kCountM, "", 395, 136, 25, 13},
        {K::Static, rd::kNoId, "Circ.cross section,       R=", 305, 152, 88, 9},
        {K::Edit, kRadius, "", 394, 150, 47, 13},
        {K::Static, rd::kNoId, "[m]", 444, 152, 20, 9},
        {K::Picture, rd::kNoId, "$TOMOC.BMP", 340, 170, 125, 126},
        {K::Static, rd::kNoId, "Param. a  in previous formula=", 302, 297, 87, 17, rd::kAlignRight},
        {K::Edit, kParamA, "", 391, 299, 47, 13},
        {K::Static, rd::kNoId, "[m^2/kg]", 441, 301, 34, 9},
        {K::Static, rd::kNoId, "Reference density =", 302, 316, 87, 9, rd::kAlignRight},
        {K::Edit, kRhoRef, "", 391, 314, 47, 13},
        {K::Static, rd::kNoId, "[kg/m^3]", 441, 316, 34, 9},
        {K::Static, rd::kNoId,
         "This operation calculates intersections of rays and circle. Calculated coordinates "
         "define key-points and lines (you can plot them by PTPLOT and CRPLOT). Afterwards  the "
         "active lengths Li are calculated and used for calculation of mean densities along the",
         8, 385, 462, 24},
        {K::Static, rd::kNoId,
         "specified rays - these values are saved in the third column of MOP (the second column "
         "is prediction of model, use TCL for list).",
         8, 409, 462, 16},
    };
    // Listed one by one because the spacing is uneven: 225 to 234 is 9, 234 to 245 is 11.
    static constexpr int kPositionTops[] = {215, 225, 234, 245, 255, 265, 275,
                                            285, 295, 304, 315, 325, 335, 345};
    static constexpr int kRayTops[] = {215, 225, 235, 245, 255, 265, 275, 285,
                                       295, 305, 315, 326, 335, 345, 355, 365};
    // The row fields take their identifiers from the same table that read_fields uses, so a value
    // typed in a row reaches the matching place in Layout.
    add_rows(t.controls, kCircularIds,
             {10, 13, 25, 45, 75, 45, row_tops<kMaxPositions>(kPositionTops), 150, 170, 15, 195,
              245, 45, row_tops<kMaxRays>(kRayTops), "30    31  32"});
    return t;
}

void register_tomography_circular_dialog() { rd::register_dialog(tomography_circular_template()); }

void RTOMC(rd::Dialog& d, int id, rd::Event) { layout_event(d, id, circular_kind()); }

// Leaving the dialog with kOk, the button "&CALCULATE rays", starts the computation; any other way
// out leaves the model alone.
void DTOMC(int32_t&) { run_layout(circular_kind(), rd::kOk, RTOMC); }

} // namespace korvid::calculators
