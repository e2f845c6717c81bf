// GRAFUN, GFCR and GFSF (a user function over an interval, along a curve, over a surface), GCR
// (a DOF along a curve) and GTC (columns of the observation matrix against time).
#include "core/unit_numbers.hpp"
#include "menus/plot_commands.hpp"

#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/user_functions.hpp"
#include "executor/geometric_model.hpp"
#include "felib/point_location.hpp"
#include "felib/shape_plane.hpp"
#include "felib/transforms.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/plot_state.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::plotwords;

namespace {

using core::units::kModelWindow;
using core::units::kStatusWindow;
constexpr int32_t kSamples = 100;
constexpr int32_t kLastDofWord = 34; // TIME, XX, YY, ZZ ... the DOF words up to HT

// Function numbers the curve and surface graphs accept.
bool valid_function(int32_t f) {
    // Accepts -10 to 60, zero included, and 101 to 105 with either sign; 61 and -11 are refused.
    return (f >= -10 && f <= 60) || (std::abs(f) >= 101 && std::abs(f) <= 105);
}

std::string function_caption(int32_t f) { return fio::fmt("('Funct.',I3,' ')", f); }

// A point number outside the table is moved to the nearest valid one, so a lookup with it stays
// inside XPT, YPT and ZPT.
int32_t point_index(int32_t p) { return std::clamp<int32_t>(p, 1, kMaxPoints); }

// The defining points of curve c into XW, YW, ZW; their number (2 or 3).
int32_t curve_points(int32_t c, PlotScratch& s) {
    // Any count other than 2 is taken as 3. The first two points are the ends and the third lies
    // between them. The curve number is used as an index unchecked, so callers validate it first.
    const int32_t n = NCRP(c) == 2 ? 2 : 3;
    for (int32_t j = 1; j <= n; ++j) {
        const int32_t p = point_index(ICR(j, c));
        s.XW[size_t(j - 1)] = XPT(p), s.YW[size_t(j - 1)] = YPT(p), s.ZW[size_t(j - 1)] = ZPT(p);
    }
    return n;
}

// CURFUN is given only the function number, so the position reaches it through these shared words.
// They must be set before each evaluation and keep the last sample afterwards.
void set_sample_point(float x, float y, float z) {
    XX = x;
    YY = y;
    ZZ = z;
}

} // namespace

void RGRAFUN(bool&) {
    PlotRoutines& r = plot_routines();
    if (plot_prompt(1, "GRAFUN") != 0) return;
    const int32_t f = ItemInt(1);
    const float xmin = ItemReal(2), xmax = ItemReal(3);
    const PlotFont font = plot_font(ItemInt(4));
    float ymin = 1e10f, ymax = -1e10f;
    // GMFPLD receives xmin and this same step instead of an array of abscissas, so the sampling
    // loop and the plot call must share dx.
    const float dx = (xmax - xmin) / 100;
    float x = xmin;
    for (int32_t i = 1; i <= kSamples; ++i) {
        // Every one of these words takes the sample value, so the function is graphed against x
        // whichever of them it depends on.
        for (int32_t word = 1; word <= kLastDofWord; ++word) setr(word, x);
        WPY(i) = CURFUN(f);
        ymin = std::min(ymin, WPY(i));
        ymax = std::max(ymax, WPY(i));
        x += dx;
    }
    // A constant function would give an empty axis range; a constant 5 is drawn on 4 to 6.
    if (ymin >= ymax) ymin -= 1, ymax += 1;
    PlotScratch& s = plot_scratch();
    s.GLABEL = function_caption(f);
    r.focus(kStatusWindow);
    r.GMFSTW(2, 1, kStatusWindow, font.kind, font.height, "X", s.GLABEL, 0, 1, 0, 1, xmin, xmax,
             ymin, ymax);
    r.GMFAXE(2, 3, 15);
    r.GMFPLD(xmin, dx, kSamples, &WPY(1), 12);
    PictureFocus = 0;
    r.GMFSW(1);
}

void RGFCR(bool&) {
    PlotRoutines& r = plot_routines();
    const int32_t status = plot_prompt(1, "GFCR");
    const int32_t c = ItemInt(1), f = ItemInt(2);
    // Both limits matter: NCR is the number of curves in the model, while kMaxCurves bounds the
    // table that curve_points indexes.
    if (c > NCR || status != 0 || c <= 0 || c > kMaxCurves || !valid_function(f)) return;
    const PlotFont font = plot_font(ItemInt(3));
    PlotScratch& s = plot_scratch();
    // A two-point curve gets its midpoint as third point. The quadratic coefficient b then becomes
    // zero apart from rounding, and the same formula yields a straight line.
    if (curve_points(c, s) == 2) {
        s.XW[2] = (s.XW[0] + s.XW[1]) / 2;
        s.YW[2] = (s.YW[0] + s.YW[1]) / 2;
        s.ZW[2] = (s.ZW[0] + s.ZW[1]) / 2;
    }
    // The quadratic through point 1 (t = 0), point 3 (t = 0.5) and point 2 (t = 1).
    float a[3], b[3];
    const std::array<float, 8>* w[3] = {&s.XW, &s.YW, &s.ZW};
    for (int k = 0; k < 3; ++k) {
        const auto& p = *w[k];
        // The coordinate is p[0] + a t + b t². With ends 0 and 10 and middle point 6, a = 14 and b
        // = -4, which gives 7 - 1 = 6 at t = 0.5 and 10 at t = 1.
        a[k] = 4 * p[2] - p[1] - 3 * p[0];
        b[k] = 2 * (p[0] + p[1]) - 4 * p[2];
    }
    float ymin = 1e10f, ymax = -1e10f;
    for (int32_t i = 1; i <= kSamples; ++i) {
        // Dividing by 99 makes the 100 samples include both ends: i = 1 gives t = 0 and i = 100
        // gives t = 1.
        const float t = float(i - 1) / 99;
        set_sample_point(s.XW[0] + a[0] * t + b[0] * t * t, s.YW[0] + a[1] * t + b[1] * t * t,
                         s.ZW[0] + a[2] * t + b[2] * t * t);
        WPX(i) = t;
        WPY(i) = CURFUN(f);
        ymin = std::min(ymin, WPY(i));
        ymax = std::max(ymax, WPY(i));
    }
    if (ymin >= ymax) ymin = ymax - 1;
    r.focus(kStatusWindow);
    s.GLABEL = function_caption(f);
    r.GMFSTW(2, 1, GraphUnit, font.kind, font.height, "t (rel.dist.)", s.GLABEL, 0, 1, 0, 1, 0, 1,
             ymin, ymax);
    r.GMFAXE(2, 3, 15);
    r.GMFPL(kSamples, &WPX(1), &WPY(1), 12);
    r.GMFSW(1);
}

void RGFSF(bool&) {
    PlotRoutines& r = plot_routines();
    const int32_t status = plot_prompt(1, "GFSF");
    const int32_t sf = ItemInt(1), f = ItemInt(2);
    const float fmin = ItemReal(3), fmax = ItemReal(4);
    PlotScratch& s = plot_scratch();
    // Ten levels cut the range into eleven equal bands, leaving out both ends: 0 to 11 gives 1, 2,
    // ... 10. They are stored before the checks, so a refused command also overwrites the scratch
    // levels.
    const float df = (fmax - fmin) / 11;
    for (int32_t k = 1; k <= 10; ++k) s.levels[size_t(k - 1)] = fmin + float(k) * df;
    if (sf > NSF || status != 0 || sf <= 0 || sf > kMaxSurfaces || !valid_function(f)) return;
    // Eight is the capacity of the scratch point arrays and of the shape function arrays below.
    const int32_t np = std::clamp<int32_t>(NSFP(sf), 0, 8);
    for (int32_t k = 1; k <= np; ++k) {
        const int32_t p = point_index(ISF(k, sf));
        s.XW[size_t(k - 1)] = XPT(p), s.YW[size_t(k - 1)] = YPT(p), s.ZW[size_t(k - 1)] = ZPT(p);
    }
    r.focus(kModelWindow);
    float gmin = 1e10f, gmax = -1e10f;
    // Picture positions and values of the previous and the current grid row.
    struct Row {
        float x[31], y[31], v[31];
    } rows[2];
    Row* prev = &rows[0];
    Row* cur = &rows[1];
    for (int32_t i = 1; i <= 31; ++i) {
        for (int32_t j = 1; j <= 31; ++j) {
            float shf[8] = {}, dnr[8], dns[8];
            // The local coordinates run from -1 to 1 in steps of 1/15: index 1 gives -1, 16 gives
            // 0 and 31 gives 1.
            felib::FDQ(np, float(j - 16) / 15, float(i - 16) / 15, shf, dnr, dns);
            float x = 0, y = 0, z = 0;
            for (int32_t k = 0; k < np; ++k) {
                x += shf[k] * s.XW[size_t(k)];
                y += shf[k] * s.YW[size_t(k)];
                z += shf[k] * s.ZW[size_t(k)];
            }
            // The function is evaluated at the model position; the rotated coordinates serve only
            // to place the point in the picture.
            set_sample_point(x, y, z);
            const float v = CURFUN(f);
            float xp = x, yp = y, zp = z;
            felib::ROT(x, y, z, xp, yp, zp);
            cur->x[j - 1] = xp, cur->y[j - 1] = yp, cur->v[j - 1] = v;
            gmin = std::min(gmin, v);
            gmax = std::max(gmax, v);
        }
        // The first row has no predecessor to form cells with.
        if (i > 1) {
            auto triangle = [&](const Row& r1, int32_t j1, const Row& r2, int32_t j2, const Row& r3,
                                int32_t j3) {
                const Row* rr[3] = {&r1, &r2, &r3};
                const int32_t jj[3] = {j1, j2, j3};
                for (int32_t k = 0; k < 3; ++k) {
                    // The work arrays are packed as the contour routines are called below: x in
                    // WPX(1..3), y in WPX(4..6) and values in WPY(1..3). This overwrites whatever
                    // nodal field they held.
                    WPX(k + 1) = rr[k]->x[jj[k] - 1];
                    WPX(k + 4) = rr[k]->y[jj[k] - 1];
                    WPY(k + 1) = rr[k]->v[jj[k] - 1];
                }
                r.GMFCTR(&WPY(1), &WPX(1), &WPX(4), fmin, fmax, 0, graphics::kFieldTopColour);
                // The isolines follow the fill of the same triangle, so they are not painted over
                // by it.
                r.GMFCTI(&WPY(1), &WPX(1), &WPX(4), s.levels.data(), 10, 0);
            };
            for (int32_t j = 1; j <= 30; ++j) {
                // Each grid cell is split along the diagonal from cur j to prev j + 1; both
                // triangles use that edge, so they cover the cell without a gap.
                triangle(*cur, j, *prev, j + 1, *prev, j);
                triangle(*cur, j, *prev, j + 1, *cur, j + 1);
            }
        }
        // Only the pointers change places; the older row is refilled in the next pass.
        std::swap(prev, cur);
    }
    // These are the extremes actually sampled, while the colours follow the requested fmin and
    // fmax, so the two ranges can differ.
    fio::write_fmt(cmdline::kListingUnit, "(' FUNCTION(',I3,') MIN',E9.2,' MAX',E9.2)", f, gmin,
                   gmax);
}

void RGCR(bool&) {
    PlotRoutines& r = plot_routines();
    const int32_t status = plot_prompt(1, "GCR");
    const int32_t c = ItemInt(1), k = ItemInt(2), set = ItemInt(3);
    // The tests run left to right, so k is known to be in range before LPU(k) is read.
    if (set > 4 || set < 1 || k <= 0 || k > kDofSlots || c > NCR || status != 0 || c <= 0 ||
        c > kMaxCurves || LPU(k) < 0)
        return;
    const PlotFont font = plot_font(ItemInt(4));
    PlotScratch& s = plot_scratch();
    const int32_t npc = curve_points(c, s);
    int32_t n = 0;
    float vmin = 1e10f, vmax = -1e10f;
    const int32_t nodes = std::clamp<int32_t>(ND, 0, kMaxNodes);
    for (int32_t i = 1; i <= nodes; ++i) {
        // The start value -1 marks a node as off the curve unless FTN3CR sets t. The cut at -0.5
        // still keeps a node slightly before the start, such as t = -0.01.
        float t = -1;
        felib::FTN3CR(s.XW.data(), s.YW.data(), s.ZW.data(), npc, XND(i), YND(i), ZND(i),
                      executor::TOL, t);
        if (t <= -0.5f) continue;
        n = std::min(kMaxObsRows, n + 1); // beyond the work rows the last entry is overwritten
        WPX(n) = t;
        WPY(n) = plot_nodal_value(set, k, i);
        vmin = std::min(vmin, WPY(n));
        vmax = std::max(vmax, WPY(n));
    }
    if (vmin >= vmax) vmin = vmax - 1;
    r.focus(kStatusWindow);
    r.GMFSTW(2, 1, GraphUnit, font.kind, font.height, "t (rel.dist.)", dof_name(k), 0, 1, 0, 1, 0,
             1, vmin, vmax);
    r.GMFAXE(2, 3, 15);
    // Nodes were collected in number order, not along the curve. Sorting the pairs by t keeps the
    // joined line from running back and forth.
    rtd::FSORT(n, &WPX(1), &WPY(1));
    r.GMFPL(n, &WPX(1), &WPY(1), 12);
    r.GMFSW(1);
}

void RGTC(bool&) {
    PlotRoutines& r = plot_routines();
    if (plot_prompt(-1, "GTC") != 0) return;
    // A typed line may carry column items up to the last item.
    const int32_t n = std::min(ItemInt(1), kMaxItems - 1);
    const int32_t rows = std::clamp<int32_t>(NTC, 0, kMaxObsRows);
    // Column 1 is the time axis and is not drawn as a curve. The result 0 means no column, which
    // the loops below use directly as their condition: 1 and 11 give 0, 4 gives 4.
    auto drawn_column = [](int32_t field) {
        const int32_t j = ItemInt(field);
        return j > 1 && j <= 10 ? j : 0;
    };
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // For ten columns the range comes from GRANGE; otherwise only the requested columns are
    // scanned.
    if (n == 10) {
        r.GRANGE(2, 1, 5, xmin, xmax, ymin, ymax);
    } else {
        // The time range is taken from the first and last rows, so it relies on the rows being in
        // time order.
        xmin = MOP(1, 1);
        xmax = MOP(std::max(1, rows), 1);
        ymin = 1e10f, ymax = -1e10f;
        for (int32_t field = 2; field <= n + 1; ++field)
            if (const int32_t j = drawn_column(field))
                for (int32_t i = 1; i <= rows; ++i) {
                    ymin = std::min(ymin, MOP(i, j));
                    ymax = std::max(ymax, MOP(i, j));
                }
    }
    r.GRAPUT(2, xmin, xmax, ymin, ymax);
    graphics::PlotState& ps = graphics::plot_state();
    // With no valid column or no rows, the scan leaves ymin above ymax and the drawing is skipped.
    // The state changes at the end still take place.
    if (xmax > xmin && ymin < ymax) {
        r.GMFSTW(1, 1, kModelWindow, 1, 16, "time", "Y", 0, 1, 0, 1, xmin, xmax, ymin, ymax);
        r.GMFAXE(1, 3, 15);
        r.CLEARPLOT();
        std::vector<int32_t> drawn;
        for (int32_t field = 2; field <= n + 1; ++field)
            if (const int32_t j = drawn_column(field)) {
                // The column number doubles as the curve's colour, so the key needs only the list
                // of columns drawn.
                r.GMFPL(rows, &MOP(1, 1), &MOP(1, j), j);
                ps.timeCourse[j - 1] = 1;
                drawn.push_back(j);
            }
        r.time_curve_key(drawn.data(), int32_t(drawn.size()));
    }
    r.GMFSW(1);
    ps.timeGraph = 1;
    MenuMode = 3;
    ps.view = 2;
}

} // namespace korvid::menus
