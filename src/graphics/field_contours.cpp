// Colour contours of nodal fields over element meshes: triangle table, triangle raster and
// iso-lines, and the legend column and title box shared by the field pictures.
#include "graphics/field_contours.hpp"

#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "graphics/axes.hpp"
#include "graphics/number_text.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/format.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

// Local corners of the triangles per geometric node count.
constexpr int32_t kTri3[1][3] = {{1, 2, 3}};
constexpr int32_t kTri4[2][3] = {{1, 2, 3}, {1, 3, 4}};
constexpr int32_t kTri6[4][3] = {{1, 4, 6}, {4, 2, 5}, {5, 3, 6}, {5, 6, 4}};
constexpr int32_t kTri8[6][3] = {{1, 5, 8}, {5, 2, 6}, {6, 3, 7}, {7, 4, 8}, {8, 5, 7}, {7, 5, 6}};

// The node number of a node-list entry when it is one the model can hold, else 0.
int32_t node_at(const int32_t* IUE, int64_t entry) {
    if (entry < 1 || entry > core::kMaxConnectivity) return 0;
    const int64_t k = std::llabs(int64_t(IUE[entry - 1]));
    return k >= 1 && k <= core::kMaxNodes ? int32_t(k) : 0;
}

// The colour of a colour value, for the layer that colours a triangle again at another size.
uint32_t shade_rgb(int32_t code) { return uint32_t(GMFRGB(code)); }

} // namespace

void sort3(float* key, float* a, float* b) {
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (key[i] > key[i + 1]) {
                std::swap(key[i], key[i + 1]);
                std::swap(a[i], a[i + 1]);
                std::swap(b[i], b[i + 1]);
            }
}

void iso_segment(const float u[3], const float x[3], const float y[3], float c, float P[2],
                 float Q[2]) {
    auto at = [&](int a, int b, float out[2]) {
        const float t = u[b] == u[a] ? 0.5f : (c - u[a]) / (u[b] - u[a]);
        out[0] = x[a] + t * (x[b] - x[a]);
        out[1] = y[a] + t * (y[b] - y[a]);
    };
    at(0, 2, P);
    if (c <= u[1])
        at(0, 1, Q);
    else
        at(1, 2, Q);
}

void DECOMP(int32_t N, int32_t& NT, int32_t* IT) {
    const int32_t(*table)[3] = nullptr;
    switch (N) {
    case 3:
        NT = 1, table = kTri3;
        break;
    case 4:
        NT = 2, table = kTri4;
        break;
    case 6:
        NT = 4, table = kTri6;
        break;
    case 8:
        NT = 6, table = kTri8;
        break;
    default:
        return;
    }
    for (int32_t t = 0; t < NT; ++t)
        for (int32_t j = 0; j < 3; ++j) IT[3 * t + j] = table[t][j];
}

void GMFCTR(const float* V3, const float* X3, const float* Y3, float VMIN, float VMAX, int32_t IC1,
            int32_t IC2) {
    if (VMAX <= VMIN) return;
    note_drawing();
    const GraphicsState& g = gstate();
    const double DYP = (g.FYMAX - g.FYMIN) / double(g.IFY2 - g.IFY1);
    float u[3] = {V3[0], V3[1], V3[2]}, x[3] = {X3[0], X3[1], X3[2]}, y[3] = {Y3[0], Y3[1], Y3[2]};
    sort3(x, u, y);
    int64_t px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        px[i] = trunc_int((x[i] - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN) + g.IFX1);
        py[i] = trunc_int((y[i] - g.FYMIN) * (g.IFY2 - g.IFY1) / (g.FYMAX - g.FYMIN) + g.IFY1);
    }
    const float D = (y[2] - y[0]) * x[1] + (y[1] - y[2]) * x[0] + (y[0] - y[1]) * x[2];
    if (D == 0.0f) return;
    const float A = (u[0] * (x[1] * y[2] - x[2] * y[1]) + u[1] * (x[2] * y[0] - x[0] * y[2]) +
                     u[2] * (x[0] * y[1] - x[1] * y[0])) /
                    D;
    const float B = ((y[2] - y[0]) * u[1] + (y[1] - y[2]) * u[0] + (y[0] - y[1]) * u[2]) / D;
    const float C = ((x[0] - x[2]) * u[1] + (x[2] - x[1]) * u[0] + (x[1] - x[0]) * u[2]) / D;
    // The pixels below are this triangle's at the frame's pixels; at other sizes it is
    // coloured again from its corners.
    ws::PointD corners[3];
    for (int i = 0; i < 3; ++i)
        corners[i] = {(x[i] - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN),
                      (y[i] - g.FYMIN) * (g.IFY2 - g.IFY1) / (g.FYMAX - g.FYMIN) + g.IFY1 - g.IFY2};
    ws::begin_shade(corners, u, VMIN, VMAX, IC1, IC2, shade_rgb);
    // Pixels outside the frame (the active viewport) cannot show: the walk is limited to it,
    // the edges' slopes are not.
    const int64_t cx1 = std::max(px[0], int64_t(std::min(g.IFX1, g.IFX2)));
    const int64_t cx2 = std::min(px[2], int64_t(std::max(g.IFX1, g.IFX2)));
    const int64_t rlo = std::min(g.IFY1, g.IFY2), rhi = std::max(g.IFY1, g.IFY2);
    for (int64_t ix = cx1; ix <= cx2; ++ix) {
        const float xw = float((ix - g.IFX1) * (g.FXMAX - g.FXMIN) / (g.IFX2 - g.IFX1) + g.FXMIN);
        const int64_t rlong =
            px[2] == px[0] ? py[0] : py[0] + (py[2] - py[0]) * (ix - px[0]) / (px[2] - px[0]);
        int64_t rshort;
        if (ix <= px[1])
            rshort =
                px[1] == px[0] ? py[1] : py[0] + (py[1] - py[0]) * (ix - px[0]) / (px[1] - px[0]);
        else
            rshort =
                px[2] == px[1] ? py[1] : py[1] + (py[2] - py[1]) * (ix - px[1]) / (px[2] - px[1]);
        const int64_t r1 = std::max(std::min(rlong, rshort), rlo);
        const int64_t r2 = std::min(std::max(rlong, rshort), rhi);
        for (int64_t iy = r1; iy <= r2; ++iy) {
            const float yw = float((iy - g.IFY1) * DYP + g.FYMIN);
            const float v = A + B * xw + C * yw;
            const int32_t c = colour_value(v, VMIN, VMAX, IC1, IC2);
            ws::set_pixel_rgb(int(ix - g.IFX1), int(iy - g.IFY2), ws::Rgb(GMFRGB(c)));
        }
    }
    ws::end_shade();
}

void GMFCTI(const float* V3, const float* X3, const float* Y3, const float* CL, int32_t NL,
            int32_t ICOL) {
    if (V3[0] == V3[1] && V3[1] == V3[2]) return;
    float u[3] = {V3[0], V3[1], V3[2]}, x[3] = {X3[0], X3[1], X3[2]}, y[3] = {Y3[0], Y3[1], Y3[2]};
    sort3(u, x, y);
    for (int32_t l = 0; l < NL; ++l) {
        const float c = CL[l];
        if (!(u[0] <= c && c <= u[2])) continue;
        float P[2], Q[2];
        iso_segment(u, x, y, c, P, Q);
        const float SX[2] = {P[0], Q[0]}, SY[2] = {P[1], Q[1]};
        GMFPL(2, SX, SY, ICOL);
    }
}

void contour_levels(float VMIN, float VMAX, float* CV) {
    for (int i = 1; i <= 10; ++i) CV[i - 1] = VMIN + float(i) * (VMAX - VMIN) / 10.0f;
}

int32_t colour_value(float v, float VMIN, float VMAX, int32_t IC1, int32_t IC2) {
    return trunc_int((v - VMIN) * float(IC2 - IC1) / (VMAX - VMIN) + float(IC1));
}

std::string level_text(float v) { return fio::fmt("(E12.5)", v); }

std::string key_text(float v) {
    std::string t = level_text(v);
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

namespace {

// Gap between the parts of a key row, and the least width of its colour mark, pixels; a key's
// colour mark shows at least this many pixels each way.
constexpr int kKeyGap = 4, kKeyMark = 12, kLeastMark = 10;

// Width of the widest key text of the levels in the current font, pixels.
int key_text_width(const float* CV) {
    int w = 0;
    for (int i = 0; i < 10; ++i) w = std::max(w, ws::text_extent(key_text(CV[i])));
    return w;
}

// Room of the key's texts at the picture's own pixels: a quarter more than the widest, so
// that the picture can be drawn down to four fifths of its size with every label whole.
int key_text_room(const float* CV) { return key_text_width(CV) * 5 / 4; }

} // namespace

std::string legend_top_text(float v, LegendLabel label) {
    const std::string t = level_text(v);
    if (label == LegendLabel::Wide) return t.substr(0, 8);
    if (t[0] == '-') return std::string(1, '-').append(t, 2, 5); // the sign kept
    return t.substr(2, 6);
}

int legend_label_step(float H, int rows) {
    // A label is a line of the current font: rows lower than that take a label only every few
    // rows, so that no two labels print over each other.
    const double per = std::abs(world_per_pixel_y());
    const double rowPixels = per > 0 ? std::abs(H) / per : 0;
    const int need = ws::font_height() + 1;
    if (rowPixels >= need) return 1;
    if (rowPixels <= 0) return std::max(1, rows);
    return std::clamp(int(std::ceil(need / rowPixels)), 1, std::max(1, rows));
}

bool legend_row_labelled(int i, int rows, int step) {
    // From the top row down, each label over the rows it stands for; a last group too low for
    // its label goes without.
    return (rows - 1 - i) % step == 0 && (step == 1 || i + 1 >= step);
}

void legend_label(float v, float XT, float Y0, float H, int32_t ICOL, LegendLabel label) {
    // The label hangs from a pixel below the row's top line, so that the line never runs
    // through its first row of pixels, at this size or drawn larger.
    const float top = Y0 + H - float(std::abs(world_per_pixel_y()));
    if (label == LegendLabel::Wide) {
        // The whole number on one line: a mantissa over its exponent reads as two numbers.
        const std::string t = key_text(v);
        GMFTEXT(XT, top, ICOL, int32_t(t.size()), t);
        return;
    }
    const std::string t = level_text(v), mantissa = legend_top_text(v, label);
    GMFTEXT(XT, top, ICOL, int32_t(mantissa.size()), mantissa);
    if (H >= gstate().CHARH) GMFTEXT(XT, Y0 + H / 2, ICOL, 4, t.substr(8, 4));
}

void contour_legend(const float* CV, float XMAX, float YMIN, float YMAX, float VMIN, float VMAX,
                    int32_t IC1, int32_t IC2, int32_t ICOL, LegendLabel label) {
    const float XL = XMAX, XR = float(gstate().FXMAX);
    float XT = XL + 0.1f * (XR - XL), XM = (XL + XR) / 2;
    float H = (YMAX - YMIN) / 10;
    // A field much wider than high leaves rows lower than a line of the font: the rows take
    // the room of the frame below the title box then, up to two lines each, from the field's
    // bottom, or lower where they would reach the title box.
    const int line = std::max(kLeastMark, ws::font_height() + 1);
    float Y0 = YMIN;
    if (const double per = std::abs(world_per_pixel_y()); per > 0 && std::abs(H) < line * per) {
        const GraphicsState& g = gstate();
        const double HB = (g.FYMAX - g.FYMIN) / 11, top = g.FYMAX - HB / 5 - HB - 2 * per;
        const double room = top - g.FYMIN;
        H = float(std::max(double(H), std::min(room / 10, 2 * line * per)));
        Y0 = float(std::max(g.FYMIN, std::min(double(YMIN), top - 10.0 * H)));
    }
    if (label == LegendLabel::Wide) {
        // The text from the row's left edge, the colour mark right of it.
        const double px = world_per_pixel_x();
        XT = float(XL + kKeyGap * px);
        XM = std::max(XM, float(XT + (key_text_room(CV) + kKeyGap) * px));
    }
    // Every row has its box and its label. Where the window is too small for a label a row,
    // the picture is drawn no smaller than its rows need (its window scrolls): a row as high as
    // a line of the font, its label beside its box, the box at least kLeastMark pixels.
    for (int i = 0; i < 10; ++i) {
        GMFREC(XL, XR, Y0, Y0 + H, ICOL);
        const float TV[3] = {CV[i], CV[i], CV[i]};
        const float TX[3] = {XR, XR, XM}, TY[3] = {Y0, Y0 + H, Y0 + H / 2};
        GMFCTR(TV, TX, TY, VMIN, VMAX, IC1, IC2);
        legend_label(CV[i], XT, Y0, H, ICOL, label);
        const ws::Point lo = ws::view_coord_w(XT, Y0), mid = ws::view_coord_w(XM, Y0 + H),
                        hi = ws::view_coord_w(XR, Y0 + H);
        const std::string shown =
            label == LegendLabel::Wide ? key_text(CV[i]) : legend_top_text(CV[i], label);
        ws::keep_readable(lo.x, lo.y, mid.x, mid.y, ws::text_extent(shown) + kKeyGap, line);
        ws::keep_readable(mid.x, lo.y, hi.x, hi.y, kLeastMark, kLeastMark);
        Y0 = Y0 + H;
    }
}

void contour_title_box(std::string_view TITLE, int32_t NCH, float XMIN, float XMAX, float XFILL,
                       int32_t IBOUND, int32_t ICOL) {
    if (NCH <= 0) return;
    const GraphicsState& g = gstate();
    const double HB = (g.FYMAX - g.FYMIN) / 11, HB5 = HB / 5;
    const double YT = g.FYMAX - HB5, YB = YT - HB;
    GMFREC(XMIN, XMAX, float(YB), float(YT), IBOUND);
    GMFILL(XFILL, float(YT - HB5), 14, IBOUND);
    GMFILL(XFILL, float(YB + HB5), 14, IBOUND);
    if (IBOUND != ICOL) GMFREC(XMIN, XMAX, float(YB), float(YT), ICOL);
    GMFTEXT(XMIN, float(YT), ICOL, std::min<int32_t>(NCH, int32_t(TITLE.size())), TITLE);
}

bool open_field_picture(int32_t IFLAG, int32_t N, int32_t NE, float XMIN, float XMAX, float YMIN,
                        float YMAX, float VMIN, float VMAX, int32_t ICOL, float* CV) {
    if (NE < 1) return false;
    contour_levels(VMIN, VMAX, CV);
    if (IFLAG % 2 != 0) {
        // The field at one scale in x and y, with room for the key's texts on one line (the
        // set-up's font, as GMFCOM selects it, measures them).
        GMFCOM(N);
        const int key =
            kKeyGap + key_text_room(CV) + kKeyGap + std::max(kKeyMark, ws::font_height()) + kKeyGap;
        equal_scale(N, XMIN, XMAX, YMIN, YMAX, key);
        GMFAXE(N, 7, 15);
    }
    if (VMIN >= VMAX) return false;
    GMFREC(XMIN, XMAX, YMIN, YMAX, ICOL);
    return true;
}

void close_field_picture(const float* CV, std::string_view TITLE, int32_t NCH, float XMIN,
                         float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1,
                         int32_t IC2, int32_t ICOL) {
    contour_legend(CV, XMAX, YMIN, YMAX, VMIN, VMAX, IC1, IC2, ICOL, LegendLabel::Wide);
    // A box as wide as its title needs, up to the frame's edge: at one scale a narrow field
    // would leave the title running out of it.
    const std::string_view shown =
        TITLE.substr(0, size_t(std::clamp<int64_t>(NCH, 0, TITLE.size())));
    const float need = float(XMIN + (ws::text_extent(shown) + 2 * kKeyGap) * world_per_pixel_x());
    const float right = std::clamp(need, XMAX, std::max(XMAX, float(gstate().FXMAX)));
    contour_title_box(TITLE, NCH, XMIN, right, XMIN + (XMAX - XMIN) / 20, 1, ICOL);
}

ElementTriangles element_triangles(const ElementMesh& m, int32_t e) {
    ElementTriangles r;
    if (e < 1 || e > core::kMaxElements) return r;
    const int32_t mue = m.MUE[e - 1];
    const int64_t L = m.LUE[e - 1];
    auto place = [&](int t, int j, int32_t k) {
        r.tri[t].node[j] = k;
        r.tri[t].x[j] = m.X[k - 1];
        r.tri[t].y[j] = m.Y[k - 1];
    };
    if (mue == -4) {
        float x[4], y[4];
        for (int j = 0; j < 4; ++j) {
            const int32_t k = node_at(m.IUE, L + j + 1);
            if (k == 0) return r;
            r.nodes[j] = k;
            x[j] = m.X[k - 1];
            y[j] = m.Y[k - 1];
        }
        core::TEXP(x, y, r.tri[0].x, r.tri[0].y);
        for (int j = 0; j < 3; ++j) r.tri[0].node[j] = r.nodes[j];
        r.midpoint = true;
        r.NT = 1;
        return r;
    }
    const int64_t n = std::llabs(int64_t(mue)) - m.NEX[e - 1];
    if (n < 3 || n > core::kMaxNodesPerElement) return r;
    int32_t NT = 0, IT[18];
    DECOMP(int32_t(n), NT, IT);
    for (int32_t t = 0; t < NT; ++t)
        for (int j = 0; j < 3; ++j) {
            const int32_t k = node_at(m.IUE, L + IT[3 * t + j]);
            if (k == 0) return r;
            place(t, j, k);
        }
    r.NT = NT;
    return r;
}

void midpoint_corner_values(const float* v, float* corner) {
    corner[0] = v[1] + v[2] - v[0];
    corner[1] = v[0] + v[2] - v[1];
    corner[2] = v[0] + v[1] - v[2];
}

void GMFECTR(const FieldPicture& p, const ElementMesh& mesh, const float* V) {
    const float XMIN = p.XMIN, XMAX = p.XMAX, YMIN = p.YMIN, YMAX = p.YMAX;
    const float *X = mesh.X, *Y = mesh.Y;
    const int32_t NE = mesh.NE;
    float CV[10];
    if (!open_field_picture(p.IFLAG, p.N, NE, XMIN, XMAX, YMIN, YMAX, p.VMIN, p.VMAX, p.ICOL, CV))
        return;
    const float DX = (XMAX - XMIN) / 20, DY = (YMAX - YMIN) / 20;
    const float BX1 = XMIN - DX / 5, BX2 = XMAX + DX / 5, BY1 = YMIN - DY / 5, BY2 = YMAX + DY / 5;
    auto inside = [&](int32_t k) {
        return X[k - 1] >= BX1 && X[k - 1] <= BX2 && Y[k - 1] >= BY1 && Y[k - 1] <= BY2;
    };
    const int32_t ne = std::min(NE, core::kMaxElements);
    // Every colour is painted before any iso-line, so that no line is covered by a triangle.
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t e = 1; e <= ne; ++e) {
            const ElementTriangles et = element_triangles(mesh, e);
            for (int32_t t = 0; t < et.NT; ++t) {
                const auto& tr = et.tri[t];
                float v[3];
                if (et.midpoint) {
                    // The whole element is dropped unless all four of its nodes are in.
                    if (!std::all_of(et.nodes, et.nodes + 4, inside)) break;
                    const float vm[3] = {V[et.nodes[0] - 1], V[et.nodes[1] - 1],
                                         V[et.nodes[2] - 1]};
                    midpoint_corner_values(vm, v);
                } else {
                    if (!std::all_of(tr.node, tr.node + 3, inside)) continue; // no clipping
                    for (int j = 0; j < 3; ++j) v[j] = V[tr.node[j] - 1];
                }
                if (pass == 0)
                    GMFCTR(v, tr.x, tr.y, p.VMIN, p.VMAX, p.IC1, p.IC2);
                else
                    GMFCTI(v, tr.x, tr.y, CV, 10, p.ICOL);
            }
        }
    close_field_picture(CV, p.TITLE, p.NCH, XMIN, XMAX, YMIN, YMAX, p.VMIN, p.VMAX, p.IC1, p.IC2,
                        p.ICOL);
}

} // namespace korvid::graphics
