// Regression graphs: the fit of the one-variable regression report and the section and oblique
// views of the two-variable report, with the model values copied into the observation matrix.
#include "graphics/regression_graphs.hpp"
#include "core/unit_numbers.hpp"

#include "core/model_area.hpp"
#include "graphics/axes.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/markers.hpp"
#include "graphics/number_text.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::graphics {

namespace {

namespace ws = korvid::winshell;
using core::MOP;
using core::WPX;
using core::WPY;

using core::units::kDataFile;
using core::units::kModelWindow;
constexpr int32_t kCurvePoints = 200;
constexpr int32_t kGridX1 = 100, kGridX2 = 10;

// The viewer's turn counter, kept after the call for a look from outside.
int32_t g_turn = 0;

// The report open on unit 3: closed, and the current view set to 3, on every exit.
class Report {
  public:
    explicit Report(std::string_view name) {
        open_ = fio::open_text(kDataFile, name, fio::Status::Old, fio::Access::ReadOnly).ok();
    }
    ~Report() {
        if (!open_) return;
        (void)fio::close_unit(kDataFile);
        curve_links().set_current_view(3);
    }
    bool open() const { return open_; }

    bool skip(int64_t lines) {
        std::string line;
        for (int64_t i = 0; i < lines; ++i)
            if (!fio::read_line(kDataFile, line).ok()) return false;
        return true;
    }
    // Lines 1..4 and the counts N1 (line 2) and N2 (line 4).
    bool counts(int32_t& N1, int32_t& N2) {
        return skip(1) && fio::read_list(kDataFile, N1).ok() && skip(1) &&
               fio::read_list(kDataFile, N2).ok();
    }
    // From the start: skips the heading and the N1 + 2 lines before the measured points.
    bool to_points(int32_t N1) { return fio::rewind(kDataFile).ok() && skip(4 + int64_t(N1) + 2); }
    bool rewind() { return fio::rewind(kDataFile).ok(); }

  private:
    bool open_ = false;
};

// The four heading lines from the start of the report, rows 1..4 of the MODEL window (colours
// 0 and 11 alternating); X2 text, when given, stands in columns 52 to 64 of line 1.
bool write_heading(const std::string& x2_text = {}) {
    if (!fio::rewind(kDataFile).ok()) return false;
    for (int row = 1; row <= 4; ++row) {
        std::string line;
        if (!fio::read_line(kDataFile, line).ok()) return false;
        line.resize(80, ' ');
        if (row == 1 && !x2_text.empty()) line.replace(51, x2_text.size(), x2_text);
        ws::set_text_color(row % 2 == 1 ? 0 : 11);
        ws::set_text_position(row, 1);
        ws::out_text(line);
    }
    return true;
}

// A measured point's model value goes into row i of the column while the matrix has the row.
void store_model_value(int32_t i, int32_t ICOL, float value) {
    if (i <= core::kMaxObsRows) MOP(i, ICOL) = value;
}

// An axis length used as a divisor: a range without width counts as 1.
float span(float lo, float hi) { return hi > lo ? hi - lo : 1.0f; }

struct Grid2 {
    int32_t N1 = 0, N2 = 0;
    float X1MIN = 0, X1MAX = 0, X2MIN = 0, X2MAX = 0, YMIN = 0, YMAX = 0;
    float DX1 = 0, DX2 = 0;
    float W(int32_t i, int32_t j) const { return WPY((j - 1) * kGridX1 + i); }
};

// Section of the surface at the PMODE-th value of x2, with the measured points shaded by their
// distance from it. False when the report ended early.
bool draw_section(Report& r, const Grid2& g, int32_t PMODE, int32_t ICOL) {
    const float X2S = g.X2MIN + float(PMODE - 1) * g.DX2;
    GMFSTW(1, 1, kModelWindow, 3, 16, "X1", "Y", 0, 1, 0, 0.89f, g.X1MIN, g.X1MAX, g.YMIN, g.YMAX);
    GMFAXE(1, 7, 15);
    GMFPLD(g.X1MIN, g.DX1, kGridX1, &WPY((PMODE - 1) * kGridX1 + 1), 0);
    if (!write_heading(fio::fmt("('X2=',E10.3)", X2S)) || !r.skip(int64_t(g.N1) + 2)) return false;
    for (int32_t i = 1; i <= g.N2; ++i) {
        float x1 = 0, x2 = 0, y = 0, model = 0;
        if (!fio::read_list(kDataFile, x1, x2, y, model).ok()) return false;
        store_model_value(i, ICOL, model);
        const float D = std::abs(X2S - x2) / span(g.X2MIN, g.X2MAX);
        GMFMRGB(x1, y, g.X1MIN, g.X1MAX, g.YMIN, g.YMAX, 1.0f / (400.0f * D * D + 30.0f),
                trunc_int(500.0f * D + 100.0f));
        if (D < 0.05f) GMFMRKS(x1, y, 40);
    }
    return true;
}

// Oblique view of the surface turned by TURN. False when the report ended early.
bool draw_oblique(Report& r, const Grid2& g, int32_t TURN) {
    const float YB = std::min(g.YMIN, 0.0f), X1B = std::min(g.X1MIN, 0.0f);
    const float X2B = std::min(g.X2MIN, 0.0f);
    const float depth = span(X2B, g.X2MAX);
    const float PX = 0.5f * std::sin(0.1f * float(TURN) + 1.0f) * (g.X1MAX - X1B) / depth;
    const float PY = 0.5f * std::cos(0.1f * float(TURN)) * (g.YMAX - YB) / depth;
    auto px = [&](float x1, float x2) { return x1 - PX * x2; };
    auto py = [&](float x2, float y) { return y - PY * x2; };

    const float XL = std::min(0.0f, -PX * g.X2MAX), XR = g.X1MAX - PX * g.X2MIN;
    const float YL = std::min(0.0f, YB - PY * g.X2MAX),
                YU = std::max(g.YMAX, g.YMAX - PY * g.X2MIN);
    const float MX = 0.15f * (XR - XL), MY = 0.15f * (YU - YL);
    GMFSTW(1, 1, kModelWindow, 3, 16, "X1", "Y", 0, 1, 0, 1, XL - MX, XR + MX, YL - MY, YU + MY);
    GMFSW(1);

    GMFLINE(0, 0, g.X1MAX, 0, 12);
    GMFLINEA(0.9f * g.X1MAX, 0, g.X1MAX, 0, 12);
    GMFTEXT(g.X1MAX, 0, 12, 2, "X1");
    GMFLINE(0, 0, 0, g.YMAX, 12);
    GMFLINEA(0, 0.9f * g.YMAX, 0, g.YMAX, 12);
    GMFTEXT(0.05f * MX, g.YMAX, 12, 1, "Y");
    const float EX = px(0, g.X2MAX), EY = py(g.X2MAX, 0);
    GMFLINE(0, 0, EX, EY, 12);
    GMFLINEA(0.8f * EX, 0.8f * EY, EX, EY, 12);
    GMFTEXT(EX, EY, 12, 2, "X2");

    const float RX[4] = {px(g.X1MIN, g.X2MIN), px(g.X1MAX, g.X2MIN), px(g.X1MAX, g.X2MAX),
                         px(g.X1MIN, g.X2MAX)};
    const float RY[4] = {py(g.X2MIN, 0), py(g.X2MIN, 0), py(g.X2MAX, 0), py(g.X2MAX, 0)};
    GMFPLC(4, RX, RY, 11);

    float X[kGridX1], Y[kGridX1];
    for (int32_t j = 1; j <= kGridX2; ++j) {
        const float x2 = g.X2MIN + float(j - 1) * g.DX2;
        for (int32_t i = 1; i <= kGridX1; ++i) {
            X[i - 1] = px(g.X1MIN + float(i - 1) * g.DX1, x2);
            Y[i - 1] = py(x2, g.W(i, j));
        }
        GMFPL(kGridX1, X, Y, 0);
    }
    for (int32_t i = 1; i <= kGridX1; i += 3) {
        const float x1 = g.X1MIN + float(i - 1) * g.DX1;
        for (int32_t j = 1; j <= kGridX2; ++j) {
            const float x2 = g.X2MIN + float(j - 1) * g.DX2;
            X[j - 1] = px(x1, x2);
            Y[j - 1] = py(x2, g.W(i, j));
        }
        GMFPL(kGridX2, X, Y, 0);
    }

    if (!r.to_points(g.N1)) return false;
    for (int32_t i = 1; i <= g.N2; ++i) {
        float x1 = 0, x2 = 0, y = 0, model = 0;
        if (!fio::read_list(kDataFile, x1, x2, y, model).ok()) return false;
        const float bx = px(x1, x2), by = py(x2, 0);
        GMFLINE(bx, by, bx, py(x2, model), 11);
        GMFLINE(bx, by, bx, py(x2, y), 11);
        GMFMRKS(bx, py(x2, y), 27);
        GMFMRKS(bx, py(x2, model), 37);
        GMFMRKS(bx, by, 40);
    }
    return true;
}

// The viewer's next picture by the key: 1..10 sections, 11 the oblique view, 12 quit.
int32_t next_mode(char C, int32_t& TURN) {
    if (C >= '1' && C <= '9') return C - '0';
    switch (C) {
    case 'A':
    case 'a':
        return 10;
    case 'B':
    case 'b':
        TURN -= 2;
        break;
    case 'C':
    case 'c':
        TURN += 1;
        break;
    case 'D':
    case 'd':
        TURN += 2;
        break;
    case 'F':
    case 'f':
        TURN += 3;
        break;
    case 'Q':
    case 'q':
        return 12;
    default:
        break;
    }
    return 11;
}

} // namespace

int32_t GREGR2_turn() { return g_turn; }

void GREGR(int32_t ICOL) {
    if (ICOL < 1 || ICOL > 10) return;
    Report r("ZOBRIN.OUT");
    if (!r.open()) return;
    int32_t N1 = 0, N2 = 0;
    float XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0;
    if (!r.counts(N1, N2) || !r.skip(int64_t(N1) + N2 + 3) ||
        !fio::read_list(kDataFile, XMIN, XMAX, YMIN, YMAX).ok())
        return;
    ws::set_focus(kModelWindow);
    ws::set_bk_color(15);
    ws::set_text_color(15);
    ws::clear_screen();
    GMFSTW(1, 1, kModelWindow, 3, 16, "X", "Y", 0, 1, 0, 0.89f, XMIN, XMAX, YMIN, YMAX);
    GMFAXE(1, 7, 15);
    for (int32_t i = 1; i <= kCurvePoints; ++i)
        if (!fio::read_list(kDataFile, WPX(i), WPY(i)).ok()) return;
    GMFPL(kCurvePoints, &WPX(1), &WPY(1), 0);
    if (!write_heading() || !r.skip(int64_t(N1) + 2)) return;
    for (int32_t i = 1; i <= N2; ++i) {
        float x = 0, y = 0, model = 0;
        if (!fio::read_list(kDataFile, x, y, model).ok()) return;
        store_model_value(i, ICOL, model);
        GMFMRKS(x, y, 30);
    }
}

void GREGR2(int32_t ICOL) {
    if (ICOL < 1 || ICOL > 10) return;
    Report r("ZOBRIN2.OUT");
    if (!r.open()) return;
    Grid2 g;
    if (!r.counts(g.N1, g.N2) || !r.skip(int64_t(g.N1) + g.N2 + 3) ||
        !fio::read_list(kDataFile, g.X1MIN, g.X1MAX, g.X2MIN, g.X2MAX, g.YMIN, g.YMAX).ok())
        return;
    ws::set_focus(kModelWindow);
    ws::set_bk_color(15);
    ws::set_text_color(11);
    g.DX1 = (g.X1MAX - g.X1MIN) / 99.0f;
    g.DX2 = (g.X2MAX - g.X2MIN) / 9.0f;
    for (int32_t i = 1; i <= kGridX1 * kGridX2; ++i) {
        float x1 = 0, x2 = 0;
        if (!fio::read_list(kDataFile, x1, x2, WPY(i)).ok()) return;
    }
    int32_t PMODE = 1;
    int32_t& TURN = g_turn;
    TURN = 0;
    while (PMODE != 12) {
        ws::set_active(kModelWindow);
        ws::clear_screen();
        if (PMODE >= 1 && PMODE <= 10) {
            if (!draw_section(r, g, PMODE, ICOL)) return;
        } else {
            ++TURN;
            if (!draw_oblique(r, g, TURN)) return;
        }
        // Asked in the console window, where the user types the key.
        fio::write_line(core::units::kConsole,
                        " Select index of X2 (1,...9,A), 3D graph (B,C,...), or quit (Q)");
        char C = ' ';
        int32_t K = 0;
        curve_links().GCU(C, K);
        // Once no key can come any more, every read gives Esc: the viewer ends instead of
        // turning the picture for ever.
        if (K == 227 && ws::input_exhausted())
            PMODE = 12;
        else
            PMODE = K == winshell::kMenuEnded ? 11 : next_mode(C, TURN);
    }
}

} // namespace korvid::graphics
