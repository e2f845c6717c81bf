// Mouse picking of nodes, keypoints, curves, elements and time-curve points in the MODEL window.
#include "graphics/picking.hpp"
#include "core/unit_numbers.hpp"

#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "felib/curve_geometry.hpp"
#include "felib/transforms.hpp"
#include "graphics/labels.hpp"
#include "graphics/locator.hpp"
#include "graphics/markers.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/read.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace korvid::graphics {

namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

using core::units::kConsole;
using core::units::kListing;
using core::units::kModelWindow;
constexpr float kFar = 1.0E10f;

void focus_model_window() {
    ws::set_active(kModelWindow);
    ws::set_focus(kModelWindow);
}

// The texts of the typed-number prompt, per entity.
struct EntityWords {
    const char* ask;
    const char* resume;
};
constexpr EntityWords kNodeWords = {" Specify INDEX of node from keyboard",
                                    " Continue by mouse (R-click ends, Ctrl+L-click hidden node)"};
constexpr EntityWords kPointWords = {
    " Specify INDEX of POINT from keyboard",
    " Continue by mouse (R-click ends, Ctrl+L-click hidden point)"};
constexpr EntityWords kCurveWords = {
    " Specify INDEX of curve from keyboard",
    " Continue by mouse (R-click ends, Ctrl+L-click hidden curve)"};

// Asks on the console for an entity number; a line without one leaves N as it was.
void typed_number(const EntityWords& words, int32_t& N) {
    fio::write_line(kConsole, words.ask);
    std::array<char, 100> line;
    line.fill(' ');
    int32_t status = 0;
    call_GMFEDLC(kConsole, line, status);
    int32_t n = 0;
    if (fio::read_list(std::string_view(line.data(), line.size()), n).ok()) N = n;
    fio::write_line(kConsole, words.resume);
    focus_model_window();
}

// Projected point of a model point in the current view.
void project(float x, float y, float z, float& xr, float& yr) {
    float zr = z;
    felib::ROT(x, y, z, xr, yr, zr);
}

// Index of the nearest of `count` projected points (strict comparison: the lowest number of
// equally near ones), skipping `skip`; 0 when none came closer than kFar.
template <class PointOf>
int32_t nearest(int32_t count, float X, float Y, int32_t skip, PointOf point_of, float& xm,
                float& ym) {
    float dmin = kFar;
    int32_t found = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (i == skip) continue;
        float xr = 0, yr = 0;
        point_of(i, xr, yr);
        const float d = (yr - Y) * (yr - Y) + (xr - X) * (xr - X);
        if (d < dmin) {
            dmin = d;
            found = i;
            xm = xr;
            ym = yr;
        }
    }
    return found;
}

void node_point(int32_t i, float& xr, float& yr) { project(XND(i), YND(i), ZND(i), xr, yr); }
void keypoint_point(int32_t i, float& xr, float& yr) { project(XPT(i), YPT(i), ZPT(i), xr, yr); }

// The search of NIDENT and PIDENT: Shift asks for the number, Ctrl skips the last one.
void pick_point_entity(int32_t& N, int32_t& KEYSTATE, int32_t count, int32_t capacity,
                       const EntityWords& words, void (*point_of)(int32_t, float&, float&),
                       int32_t marker, bool labelled) {
    focus_model_window();
    float X = 0, Y = 0;
    GMFLCC(X, Y, KEYSTATE);
    count = std::clamp(count, 0, capacity);
    const auto mark = [&](float x, float y) {
        if (labelled)
            GMFMRKL(x, y, marker, N, 1);
        else
            GMFMRK(x, y, marker);
    };
    if (KEYSTATE & 4) {
        typed_number(words, N);
        KEYSTATE = 1;
        if (N >= 1 && N <= count) {
            float xr = 0, yr = 0;
            point_of(N, xr, yr);
            mark(xr, yr);
        }
        return;
    }
    int32_t skip = 0;
    if (KEYSTATE & 8) {
        skip = N;
        KEYSTATE = 1;
    }
    float xm = 0, ym = 0;
    const int32_t found = nearest(count, X, Y, skip, point_of, xm, ym);
    N = found > 0 ? found : 1;
    if (found > 0) mark(xm, ym);
}

float observation(int32_t row, int32_t col) { return MOP(row, col); }

// Distances in the time-curve graph, in fractions of its range (view 2).
struct GraphScale {
    float DX = 1, DY = 1;
    float distance(int32_t row, int32_t col, float X, float Y) const {
        const float a = (observation(row, col) - Y) / DY, b = (observation(row, 1) - X) / DX;
        return a * a + b * b;
    }
};
GraphScale graph_scale() {
    float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    GRAGET_link(2, XMIN, XMAX, YMIN, YMAX);
    return {std::max(1.0E-5f, XMAX - XMIN), std::max(1.0E-5f, YMAX - YMIN)};
}

int32_t obs_rows() { return std::clamp<int32_t>(NTC, 0, kMaxObsRows); }

void set_item(int32_t k, float v) {
    ItemReal(k) = v;
    ItemText.set(fio::fmt("(E10.3)", v), k);
}

} // namespace

void GRAVEL(int32_t IE, float& XC, float& YC, float& ZC) {
    XC = YC = ZC = 0;
    if (IE < 1 || IE > kMaxElements) return;
    const int32_t NN = std::clamp(std::abs(MUE(IE)), 1, kMaxNodesPerElement);
    float sx = 0, sy = 0, sz = 0;
    for (int32_t j = 1; j <= NN; ++j) {
        int32_t k = std::max(1, std::abs(iue_at(LUE(IE) + j)));
        if (k > kMaxNodes) k = 1; // a stray entry reads as node 1, as one below 1 does
        sx += XND(k);
        sy += YND(k);
        sz += ZND(k);
    }
    XC = sx / float(NN);
    YC = sy / float(NN);
    ZC = sz / float(NN);
}

void NIDENT(int32_t& N, int32_t& KEYSTATE) {
    pick_point_entity(N, KEYSTATE, ND, kMaxNodes, kNodeWords, node_point, 20, true);
}

void PIDENT(int32_t& N, int32_t& KEYSTATE) {
    pick_point_entity(N, KEYSTATE, NPT, kMaxPoints, kPointWords, keypoint_point, 37, false);
}

void CIDENT(int32_t& N, int32_t& KEYSTATE) {
    focus_model_window();
    float X = 0, Y = 0;
    GMFLCC(X, Y, KEYSTATE);
    const int32_t count = std::clamp<int32_t>(NCR, 0, kMaxCurves);
    const auto mark = [&] {
        call_PLOTCR(N, 11, 1);
        *plot_state_link().curves = 1;
    };
    if (KEYSTATE & 4) {
        typed_number(kCurveWords, N);
        KEYSTATE = 1;
        mark();
        return;
    }
    int32_t skip = 0;
    if (KEYSTATE & 8) {
        skip = N;
        KEYSTATE = 1;
    }
    float dmin = kFar;
    int32_t found = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (i == skip) continue;
        const int32_t np = NCRP(i) == 3 ? 3 : 2;
        float xs[3] = {}, ys[3] = {}, zs[3] = {};
        for (int32_t k = 0; k < np; ++k) {
            const int32_t p = std::clamp(ICR(k + 1, i), 1, kMaxPoints);
            project(XPT(p), YPT(p), ZPT(p), xs[k], ys[k]);
        }
        float d = kFar;
        felib::PTCRDIST(xs, ys, zs, np, X, Y, 0.0f, d);
        if (d < dmin) {
            dmin = d;
            found = i;
        }
    }
    N = found > 0 ? found : 1;
    if (found > 0) mark();
}

void EIDENT(int32_t& N, int32_t& KEYSTATE) {
    focus_model_window();
    float X = 0, Y = 0;
    GMFLCC(X, Y, KEYSTATE);
    const int32_t count = std::clamp<int32_t>(NE, 0, kMaxElements);
    float xm = 0, ym = 0;
    const int32_t found = nearest(
        count, X, Y, 0,
        [](int32_t i, float& xr, float& yr) {
            float xc = 0, yc = 0, zc = 0;
            GRAVEL(i, xc, yc, zc);
            project(xc, yc, zc, xr, yr);
        },
        xm, ym);
    N = found > 0 ? found : 1;
    if (found > 0) GMFMRKL(xm, ym, 20, N, 1);
}

void TIDENT(int32_t& IROW, int32_t& ICOL, int32_t& KEYSTATE) {
    focus_model_window();
    float X = 0, Y = 0;
    GMFLCC(X, Y, KEYSTATE);
    float dmin = kFar;
    ICOL = 2;
    IROW = 1;
    const GraphScale scale = graph_scale();
    const int32_t rows = obs_rows();
    bool found = false;
    for (int32_t j = 2; j <= 10; ++j) {
        if (plot_flag_tc(j) == 0) continue;
        for (int32_t i = 1; i <= rows; ++i) {
            const float d = scale.distance(i, j, X, Y);
            if (d < dmin) {
                dmin = d;
                ICOL = j;
                IROW = i;
                found = true;
            }
        }
    }
    if (found) GMFMRKL(observation(IROW, 1), observation(IROW, ICOL), 20, ICOL, 1);
}

void UIDENT(int32_t& IROW, int32_t ICOL, int32_t& KEYSTATE) {
    focus_model_window();
    float X = 0, Y = 0;
    GMFLCC(X, Y, KEYSTATE);
    IROW = 1;
    if (ICOL < 1 || ICOL > 10) return;
    const GraphScale scale = graph_scale();
    float dmin = kFar;
    bool found = false;
    for (int32_t i = 1; i <= obs_rows(); ++i) {
        const float d = scale.distance(i, ICOL, X, Y);
        if (d < dmin) {
            dmin = d;
            IROW = i;
            found = true;
        }
    }
    if (found) GMFMRKL(observation(IROW, 1), observation(IROW, ICOL), 20, IROW, 1);
}

void SHMOUSE(int32_t MODE) {
    static const char* const hints[] = {
        " Use mouse to locate a new zero level (L-click confirms, R-click quit)",
        " Use mouse to locate a time origin (L-click confirms, R-click quit)",
        " Use mouse to locate a new origin (L-click confirms, R-click quit)",
        " Use mouse to locate a INITIAL and FINAL TIME (L-click confirms, R-click quit)",
        " Use mouse to locate end-point of a ZERO initial part (L-click confirms, R-click quit)"};
    if (MODE >= 1 && MODE <= 5) fio::write_line(kConsole, hints[MODE - 1]);
    focus_model_window();
    GMFSW(1);
    float X = 0, Y = 0;
    int32_t key = 0;
    GMFLCC(X, Y, key);
    if (key != 1) return;
    switch (MODE) {
    case 1:
        set_item(3, -Y);
        fio::write_fmt(kListing, "(A,E10.3)", " Y-shift using mouse=", Y);
        break;
    case 2:
        set_item(3, -X);
        fio::write_fmt(kListing, "(A,E10.3)", " X-shift using mouse=", X);
        break;
    case 3:
        set_item(3, -X);
        set_item(4, -Y);
        fio::write_fmt(kListing, "(A,2E10.3)", " X,Y-shifts using mouse=", X, Y);
        break;
    case 4: {
        set_item(1, X);
        GMFHV(2, X, 13);
        float X2 = 0, Y2 = 0;
        GMFLCC(X2, Y2, key); // the second click is taken whatever its button
        GMFHV(2, X2, 13);
        set_item(2, X2);
        fio::write_fmt(kListing, "(A,2E10.3)", " New INITIAL/END time=", ItemReal(1), ItemReal(2));
        break;
    }
    case 5:
        set_item(2, X);
        fio::write_fmt(kListing, "(A,E10.3)", " Time ending zero part=", X);
        break;
    default:
        break;
    }
}

} // namespace korvid::graphics
