// Time-curve graph of the observation matrix and the convergence graph of the optimisers.
#include "graphics/time_curve_graphs.hpp"
#include "core/unit_numbers.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "graphics/axes.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/format.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace korvid::graphics {

namespace {

using core::MOP;
using core::NTC;
using core::QTC;

// Column 1 of MOP holds the times, so curves start at column 2. Arrays sized kColumns + 1 are
// indexed by the column number itself.
constexpr int32_t kColumns = 10;
using core::units::kStatusWindow;
constexpr int32_t kMaxIterations = 200;

// Area and mean time of each column at its last evaluation, index 2..10.
float g_areas[kColumns + 1];
float g_mean[kColumns + 1];

// Logarithms of both quantities per iteration; entries of earlier runs stay until overwritten.
float g_log1[kMaxIterations], g_log2[kMaxIterations];

// GRAFTC asks this in both of its passes, so the columns that set the axis ranges are exactly
// those drawn. KIND is a column number for IFLAG 1 but a kind code for IFLAG 2.
bool selected(int32_t IFLAG, int32_t KIND, int32_t k) {
    switch (IFLAG) {
    case 0:
        return true;
    case 1:
        return k == KIND;
    case 2:
        return QTC(k) == KIND;
    default:
        return false;
    }
}

// A series of N logarithms drawn normalised onto 0..1 with markers, when it has any spread.
bool draw_normalised(const float* L, int32_t N, const float* X, int32_t KIND, int32_t ICOL) {
    float lo = 1.0e10f, hi = -1.0e10f;
    for (int32_t i = 0; i < N; ++i) lo = std::min(lo, L[i]), hi = std::max(hi, L[i]);
    // Without spread the division below would be by zero. A single iteration therefore always
    // gives false, which GRESID answers with a line of text.
    if (!(hi > lo)) return false;
    float Y[kMaxIterations];
    for (int32_t i = 0; i < N; ++i) {
        // Logarithms 2, 1 and 0 become 1, 0.5 and 0, so two quantities of very different size
        // share one axis.
        Y[i] = (L[i] - lo) / (hi - lo);
        GMFMRKS(X[i], Y[i], KIND);
    }
    GMFPL(N, X, Y, ICOL);
    return true;
}

} // namespace

// A column left out of the last evaluation keeps its earlier area; one outside 2..10 gives 0.
float GRAFTC_area(int32_t column) {
    return column >= 2 && column <= kColumns ? g_areas[column] : 0;
}
float GRAFTC_mean_time(int32_t column) {
    return column >= 2 && column <= kColumns ? g_mean[column] : 0;
}

void GRAFTC(int32_t IFLAG, int32_t KIND) {
    const int32_t n = std::min<int32_t>(NTC, core::kMaxObsRows);
    // One row spans no time interval; the stored areas and means stay as they were.
    if (n <= 1) return;
    float VMIN = 1.0e10f, VMAX = -1.0e10f, TMAXG = 0.0f;
    for (int32_t k = 2; k <= kColumns; ++k) {
        if (!selected(IFLAG, KIND, k)) continue;
        float AR = 0.0f, TM = 0.0f;
        for (int32_t i = 1; i <= n; ++i) {
            // The last row is paired with itself: its interval is 0 and adds no area, yet its
            // value still counts for VMIN and VMAX.
            const int32_t j = std::min(i + 1, n);
            const float t = MOP(i, 1), c = MOP(i, k);
            VMIN = std::min(VMIN, c);
            VMAX = std::max(VMAX, c);
            // Each value is held until the next time. Times 0, 1, 3 with values 2, 4, 1 give the
            // area 1*2 + 2*4 = 10 and the moment 2*0 + 8*1 = 8, so the mean time is 0.8.
            const float dA = (MOP(j, 1) - t) * c;
            AR = AR + dA;
            TM = TM + dA * t;
        }
        // A mean over an area near zero would be meaningless or a division by zero, so it becomes
        // 0.
        TM = std::abs(AR) > 1.0e-5f ? TM / AR : 0.0f;
        g_areas[k] = AR;
        g_mean[k] = TM;
        // The time axis ends at 1.8 times the largest mean time, not at the last row: a mean of
        // 0.8 gives 1.44.
        TMAXG = std::max(TMAXG, 1.8f * TM);
    }
    VMAX = VMAX + 0.01f * (VMAX - VMIN);
    // Areas and means are already stored here, so GRAFTC_area and GRAFTC_mean_time give the new
    // values even when nothing is drawn.
    if (!(TMAXG > 0.0f) || !(VMIN < VMAX)) return;

    GMFSTW(2, 1, kStatusWindow, 4, 10, "t", "Y", 0, 1, 0, 1, 0.0f, TMAXG, VMIN, VMAX);
    GMFAXE(2, 7, 15);
    const float DY = 0.05f * (VMAX - VMIN);
    float YTOP = VMAX - DY;
    GMFTEXT(0.75f * TMAXG, YTOP + 0.5f * DY, 0, 15, "Area      Tmean");
    for (int32_t k = 2; k <= kColumns; ++k) {
        if (!selected(IFLAG, KIND, k)) continue;
        GMFPL(n, &MOP(1, 1), &MOP(1, k), k);
        int32_t IMAX = 1;
        float peak = 0.0f;
        for (int32_t i = 1; i <= n; ++i)
            if (MOP(i, k) > peak) peak = MOP(i, k), IMAX = i;
        // A curve without positive area is still drawn but gets no peak marker and no legend row,
        // and YTOP moves only for rows written.
        if (g_areas[k] > 0.0f) {
            YTOP = YTOP - DY;
            GMFMRKL(MOP(IMAX, 1), MOP(IMAX, k), 30, k, 1);
            GMFMRKL(0.67f * TMAXG, YTOP, 30, k, 1);
            GMFILL(0.67f * TMAXG, YTOP, k, 0);
            const std::string line = fio::fmt("(2E10.2,1X,A8)", g_areas[k], g_mean[k],
                                              std::string(core::column_kind_name(QTC(k))));
            // GMFTEXT places the upper-left corner of the text, so half a row up brings the line
            // level with its marker.
            GMFTEXT(0.7f * TMAXG, YTOP + 0.5f * DY, 0, 28, line);
        }
        curve_links().set_time_graph_flag(1);
    }
}

void GRESID(int32_t N, int32_t NMAX, float V1, float V2, int32_t IMODE) {
    // An iteration number below 1 has no entry to write (the history starts at 1).
    if (N > kMaxIterations || N < 1) return;
    // A value of 0 or less has no logarithm; the entry then keeps what it held.
    if (V1 > 0.0f) g_log1[N - 1] = std::log10(V1);
    if (V2 > 0.0f) g_log2[N - 1] = std::log10(V2);
    float X[kMaxIterations];
    for (int32_t i = 0; i < N; ++i) X[i] = float(i + 1);

    GMFSTW(3, 1, kStatusWindow, 5, 10, "iter", "SSQ", 0, 1, 0, 1, 1.0f, float(NMAX), -0.01f, 1.01f);
    GMFAXE(3, 7, 15);
    GMFFONT(5, 12);
    const float XC = 0.8f * float(NMAX);
    GMFTEXT(XC, 0.9f, 13, 22, "log Stdev (normalised)");
    if (IMODE == 0)
        GMFTEXT(XC, 0.8f, 12, 23, "Lambda (gradient/Gauss)");
    else
        GMFTEXT(XC, 0.8f, 12, 14, "1/Leader Index");
    if (!draw_normalised(g_log1, N, X, 40, 13)) {
        GMFFONT(2, 16);
        GMFTEXT(0.4f * float(NMAX), 0.5f, 12, 24, fio::fmt("('Iter=',I3,' SSQ=',E11.4)", N, V1));
    }
    draw_normalised(g_log2, N, X, 46, 12);
    winshell::set_focus(kStatusWindow);
    GMFSW(1);
}

std::string column_key_text(int32_t j) {
    std::string name;
    if (j >= 1 && j <= kColumns) {
        name = std::string(core::ColumnHeader.trimmed(j));
        if (name.empty() && QTC(j) > 0) name = std::string(core::column_kind_name(QTC(j)));
        // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, which
        // erases it all.
        name.erase(name.find_last_not_of(' ') + 1);
    }
    std::string role;
    const int32_t pairs = std::clamp(rtd::NCOMP(), 0, 5);
    // ICOMP is read in groups of three from index 1: the second pair has its model column at 4 and
    // its data column at 5. The first pair that names column j decides.
    for (int32_t k = 0; k < pairs && role.empty(); ++k) {
        if (rtd::ICOMP(3 * k + 1) == j) role = "(model)";
        if (rtd::ICOMP(3 * k + 2) == j) role = "(data)";
    }
    std::string text = "C" + std::to_string(j);
    for (const std::string& part : {name, role})
        if (!part.empty()) text += " " + part;
    return text;
}

void time_curve_key(const int32_t* columns, int32_t n) {
    bool seen[kColumns + 1] = {};
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < n; ++i)
        if (columns[i] > 1 && columns[i] <= kColumns && !seen[columns[i]])
            seen[columns[i]] = true, shown.push_back(columns[i]);
    if (shown.empty()) return;
    const GraphicsState& g = gstate();
    // Pixel rows count downwards, so a proper frame has its bottom IFY1 greater than its top IFY2.
    if (g.IFX2 <= g.IFX1 || g.IFY1 <= g.IFY2) return;
    // Laid out in pixels of the frame, drawn in its world units.
    const double px = world_per_pixel_x(), py = world_per_pixel_y();
    constexpr int kGap = 4, kLine = 30;
    const int row = winshell::font_height() + 2;
    int text = 0;
    for (int32_t j : shown) text = std::max(text, winshell::text_extent(column_key_text(j)));
    // The widest name sets the width: 60 pixels of text give 4 + 30 + 4 + 60 + 4 = 102.
    const int width = kGap + kLine + kGap + text + kGap;
    const int height = kGap + row * int(shown.size()) + kGap;
    const double x2 = g.FXMAX - kGap * px, x1 = x2 - width * px;
    const double y2 = g.FYMAX - kGap * py, y1 = y2 - height * py;
    // The box is painted before the lines and names, which would otherwise be covered.
    const int saved = winshell::set_color(15);
    winshell::rectangle_w(true, x1, y1, x2, y2);
    winshell::set_color(saved >= 0 ? saved : 0);
    GMFREC(float(x1), float(x2), float(y1), float(y2), 0);
    double top = y2 - kGap * py;
    for (int32_t j : shown) {
        // Three pixels thick: a colour a thin curve shows faintly is told apart in the key.
        for (int d = -1; d <= 1; ++d) {
            const float ym = float(top - row * py / 2 + d * py);
            GMFLINE(float(x1 + kGap * px), ym, float(x1 + (kGap + kLine) * px), ym, j);
        }
        const std::string t = column_key_text(j);
        GMFTEXT(float(x1 + (2 * kGap + kLine) * px), float(top), 0, int32_t(t.size()), t);
        top -= row * py;
    }
}

} // namespace korvid::graphics
