// Transmission tomography across a rectangular cross-section: dialog 139 and its computation.
#include "calculators/tomography_rectangular.hpp"

#include "graphics/primitives.hpp"

#include <algorithm>

namespace korvid::calculators {

namespace rd = resdialogs;
using namespace korvid::core;

namespace tomography {

namespace {

// Together with kParamA (1787) and kRhoRef (1786) these ids form the run 1785 to 1788, so neither
// may be reused for a row field below.
constexpr int kWidth = 1785;
constexpr int kHeight = 1788;

// Builds the table that links row k of the dialog to its control ids, at index k - 1. The ids do
// not follow one formula, so each range of rows has its own. The template creates the fields from
// this same table.
DialogIds rectangular_ids() {
    DialogIds ids;
    for (int k = 1; k <= kMaxPositions; ++k) {
        // Rows 1 and 2 take x and y side by side; rows 3 to 18 take all x ids in one run (1679 to
        // 1694) and all y ids in another (1697 to 1712). From row 19 the pairs are adjacent again:
        // 1789 and 1790, up to 1815 and 1816 for row 32.
        if (k == 1)
            ids.x[0] = 1677, ids.y[0] = 1678;
        else if (k == 2)
            ids.x[1] = 1695, ids.y[1] = 1696;
        else if (k <= 18)
            ids.x[k - 1] = 1676 + k, ids.y[k - 1] = 1694 + k;
        else
            ids.x[k - 1] = 1751 + 2 * k, ids.y[k - 1] = 1752 + 2 * k;
    }
    // Rows 28 to 31 pair their numbers and their intensities from two separate runs of ids.
    static constexpr int kLater[][4] = {
        {1883, 1884, 1885, 1886}, {1887, 1888, 1889, 1890}, {1891, 1892, 1899, 1900},
        {1893, 1894, 1901, 1902}, {1895, 1896, 1903, 1904}, {1897, 1898, 1905, 1906},
        {1907, 1908, 1909, 1910}, {1911, 1912, 1913, 1914}, {1915, 1916, 1917, 1918}};
    for (int i = 1; i <= kMaxRays; ++i) {
        int e = 0, d = 0, r = 0, v = 0;
        if (i <= 18) {
            e = 1712 + i, d = 1730 + i, r = 1748 + i, v = 1766 + i;
        } else if (i <= 25) {
            // Two interleaved runs: row 19 gives 1855, 1856, 1869 and 1870, row 25 gives 1867,
            // 1868, 1881 and 1882.
            e = 1817 + 2 * i, d = 1818 + 2 * i, r = 1831 + 2 * i, v = 1832 + 2 * i;
        } else {
            // Row 26 is entry 0 and row 34 entry 8, so the table needs exactly nine entries.
            const int* row = kLater[i - 26];
            e = row[0], d = row[1], r = row[2], v = row[3];
        }
        ids.emitter[i - 1] = e, ids.detector[i - 1] = d, ids.iref[i - 1] = r;
        ids.intensity[i - 1] = v;
    }
    ids.size = {kWidth, kHeight};
    // The default is 1, which would count the width alone and leave out the height.
    ids.sizes = 2;
    return ids;
}

// With W = 2 and H = 1 this gives x from -1.1 to 1.1 and y from -0.55 to 0.55. The divisors 20 and
// 10 then make both margins 0.11 if no position lies outside.
std::array<float, 4> start_range(const Layout& raw) {
    const float w2 = raw.size[0] / 2, h2 = raw.size[1] / 2;
    return {-1.1f * w2, 1.1f * w2, -1.1f * h2, 1.1f * h2};
}

// Bottom, right, top, left.
void outline(const Layout& raw) {
    const float w2 = raw.size[0] / 2, h2 = raw.size[1] / 2;
    // The first corner is repeated as the fifth, so that side s can be drawn as the two points
    // from index s on, the last side included.
    const float cx[5] = {-w2, w2, w2, -w2, -w2};
    const float cy[5] = {-h2, -h2, h2, h2, -h2};
    for (int s = 0; s < 4; ++s) graphics::GMFPL(2, cx + s, cy + s, 12);
}

const LayoutKind& rectangular_kind() {
    static const LayoutKind kind{kTomoRectangularDialog,
                                 "IDD_ZTOMREC",
                                 "FILES/$TOMOR.DAT",
                                 kRectangularIds,
                                 start_range,
                                 20,
                                 10,
                                 outline,
                                 compute_rectangular};
    return kind;
}

} // namespace

// The extern declaration in the header gives this const external linkage. It is filled by a
// function call, so the initialiser of a static object in another source file must not rely on it.
const DialogIds kRectangularIds = rectangular_ids();

void compute_rectangular(const Layout& raw) {
    const float W = raw.size[0], H = raw.size[1];
    const float w2 = W / 2, h2 = H / 2;
    // True makes a blank emitter or detector number count as position 1 instead of leaving the ray
    // out. The lambda captures nothing, as ChordFinder is a plain function pointer, and so takes
    // the sizes from the layout passed to it.
    const FinalRays f = final_rays(raw, true, [](Point pe, Point pd, const Layout& l, Chord& c) {
        return rectangle_chord(pe, pd, l.size[0] / 2, l.size[1] / 2, c);
    });
    // The rays go in before the outline, which is numbered after them by the limited count f.m,
    // not raw.m. With m = 5 the chord ends are key-points 1 to 10, the corners 11 to 14 and the
    // sides curves 6 to 9.
    store_rays(raw, f);

    // The four corners; the right, top, left and bottom sides; the surface on the corners.
    store_outline(f.m, {{w2, -h2}, {w2, h2}, {-w2, h2}, {-w2, -h2}},
                  {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {1, 2, 3, 4});
    TOMOSIZE1 = W;
    TOMOSIZE2 = H;
    report_skipped(f);
}

} // namespace tomography

using namespace tomography;

rd::DialogTemplate tomography_rectangular_template() {
    using K = rd::ControlKind;
    rd::DialogTemplate t;
    t.resource = kTomoRectangularDialog;
    t.caption = "Transmission tomography - rectangular cross section";
    t.width = 492;
    t.height = 441;
    t.x = 0;
    t.y = 0;
    t.controls = {
        {K::Edit, kCountN, "", 427, 130, 25, 13},
        {K::Edit, kCountM, "", 427, 145, 25, 13},
        {K::Edit, kWidth, "", 427, 161, 47, 13},
        {K::Edit, kHeight, "", 427, 178, 47, 13},
        {K::Static, rd::kNoId, "No.of detect./emitters =\n\nNo of rays =\n\nWidth =\n\nHeight =",
         350, 131, 75, 59, rd::kAlignRight},
        {K::Edit, kParamA, "", 405, 338, 47, 13},
        {K::Edit, kRhoRef, "", 405, 357, 47, 13},
        {K::Static, rd::kNoId, "Param. a in previous formula=\nReference density =", 310, 342, 93,
         30, rd::kAlignRight},
        {K::Static, rd::kNoId, "[m^2/kg]", 455, 338, 30, 10},
        {K::Static, rd::kNoId, "[kg/m^3]", 455, 357, 30, 10},
        {K::GroupBox, rd::kNoId, "Detector/emitters coordinates", 7, 10, 140, 355},
        {K::Static, rd::kNoId, "x [m]                     y[m]", 36, 25, 73, 8},
        {K::GroupBox, rd::kNoId, "Rays", 150, 10, 155, 375},
        {K::Static, rd::kNoId, "Emitter/detect         Iref                I", 158, 25, 110, 8},
        {K::GroupBox, rd::kNoId, "Buttons", 355, 25, 85, 90},
        {K::Button, kReadDefault, "READ default", 361, 36, 75, 15},
        {K::Button, kSaveDefault, "SAVE default", 361, 57, 75, 15},
        {K::Button, kPlotGeometry, "PLOT geometry", 361, 76, 75, 15},
        {K::Button, kTomoCalculateRays, "&CALCULATE rays", 361, 97, 75, 15, rd::kDefaultButton},
        {K::Button, rd::kCancel, "&SAVE", 450, 65, 25, 14, rd::kHidden},
        {K::Picture, rd::kNoId, "$TOMOR.BMP", 349, 209, 125, 126},
        {K::Static, rd::kNoId,
         "This operation calculates intersections of rays and RECTANGLE. Calculated coordinates "
         "define key-points and lines (you can plot them by PTPLOT and CRPLOT). ",
         10, 390, 448, 16},
        {K::Static, rd::kNoId,
         "Afterwards  the active lengths Li are calculated and used for calculation of mean "
         "densities along thespecified rays - these values are saved in the third column of MOP "
         "(the second column is prediction of model, use TCL for list).",
         10, 411, 409, 23},
    };
    // Tops of rows 19 to 32. row_tops reads one entry for each row after the 18th, so this needs
    // 14 entries and the ray list 16.
    static constexpr int kPositionTops[] = {215, 225, 234, 244, 255, 265, 274,
                                            284, 295, 305, 314, 324, 335, 345};
    static constexpr int kRayTops[] = {215, 225, 234, 244, 255, 265, 275, 285,
                                       295, 305, 316, 326, 337, 346, 356, 366};
    // The values fill RowGeometry by position, so their order must follow its members; two swapped
    // integers would still compile.
    add_rows(t.controls, kRectangularIds,
             {15, 10, 31, 53, 89, 55, row_tops<kMaxPositions>(kPositionTops), 165, 185, 15, 205,
              255, 45, row_tops<kMaxRays>(kRayTops), "30    31 32"});
    return t;
}

void register_tomography_rectangular_dialog() {
    rd::register_dialog(tomography_rectangular_template());
}

// The event kind is ignored: the control identifier alone selects the action.
void RTOMR(rd::Dialog& d, int id, rd::Event) { layout_event(d, id, rectangular_kind()); }

// Passing the button's id makes leaving by it the case that leads to the final call of RTOMR, and
// so to compute_rectangular.
void DTOMR(int32_t&) { run_layout(rectangular_kind(), kTomoCalculateRays, RTOMR); }

} // namespace korvid::calculators
