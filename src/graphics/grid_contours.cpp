// Colour contours of a field on a regular rectangular grid, and its class-coloured variant.
#include "graphics/grid_contours.hpp"

#include "graphics/axes.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/winshell/winshell.hpp"

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

// Both triangles of every cell, row by row: A = (I+1,J), (I,J+1), (I,J) and
// B = (I+1,J), (I,J+1), (I+1,J+1). Corner positions are found by adding the steps repeatedly.
template <class Fn>
void each_cell_triangle(const float* V, int32_t NX, int32_t NY, float XMIN, float YMIN, float DX,
                        float DY, Fn&& fn) {
    // Node numbers count from 1 with x running fastest: for NX = 5, v(2, 3) is V[2 * 5 + 1] =
    // V[11]. The 64-bit product keeps the index of a large grid from overflowing.
    auto v = [&](int32_t i, int32_t j) { return V[int64_t(j - 1) * NX + (i - 1)]; };
    float y = YMIN;
    for (int32_t J = 1; J < NY; ++J) {
        float x = XMIN;
        const float y1 = y + DY;
        for (int32_t I = 1; I < NX; ++I) {
            const float x1 = x + DX;
            // Both triangles share the diagonal from (I+1,J) to (I,J+1), so the linear values of
            // the two agree along it and iso-lines cross it without a break.
            const float AV[3] = {v(I + 1, J), v(I, J + 1), v(I, J)};
            const float AX[3] = {x1, x, x}, AY[3] = {y, y1, y};
            fn(AV, AX, AY);
            const float BV[3] = {v(I + 1, J), v(I, J + 1), v(I + 1, J + 1)};
            const float BX[3] = {x1, x, x1}, BY[3] = {y, y1, y1};
            fn(BV, BX, BY);
            // The right edge is carried over rather than computed anew, so neighbouring cells have
            // exactly the same corner coordinates and no gap opens between them.
            x = x1;
        }
        y = y1;
    }
}

} // namespace

void GMFRCTR(int32_t N, std::string_view TITLE, int32_t NCH, const float* V, int32_t NX, int32_t NY,
             float XMIN, float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1,
             int32_t IC2, int32_t ICOL) {
    // At least two nodes each way are needed for a cell, and the steps below divide by NX - 1 and
    // NY - 1.
    if (NX <= 1 || NY <= 1) return;
    float CV[10];
    contour_levels(VMIN, VMAX, CV);
    GMFAXE(N, 7, 15);
    contour_legend(CV, XMAX, YMIN, YMAX, VMIN, VMAX, IC1, IC2, ICOL, LegendLabel::Narrow);
    const float DX = (XMAX - XMIN) / float(NX - 1), DY = (YMAX - YMIN) / float(NY - 1);
    contour_title_box(TITLE, NCH, XMIN, XMAX, XMIN + DX, ICOL, ICOL);
    each_cell_triangle(V, NX, NY, XMIN, YMIN, DX, DY,
                       [&](const float* v, const float* x, const float* y) {
                           GMFCTR(v, x, y, VMIN, VMAX, IC1, IC2);
                       });
    // A second run over the cells, after all are painted; in a single run the triangles of a later
    // cell could paint over iso-lines along the shared edge.
    each_cell_triangle(
        V, NX, NY, XMIN, YMIN, DX, DY,
        [&](const float* v, const float* x, const float* y) { GMFCTI(v, x, y, CV, 10, ICOL); });
    GMFREC(XMIN, XMAX, YMIN, YMAX, 0);
}

// The order of drawing matters: outline and iso-lines come first because they are the boundaries
// in ICOL at which the fills stop.
void GMFRCTS(int32_t N, std::string_view TITLE, int32_t NCH, const float* V, int32_t NX, int32_t NY,
             float XMIN, float XMAX, float YMIN, float YMAX, const float* CL, const int32_t* ICOLS,
             int32_t NCL, int32_t ICOL) {
    if (NY <= 1 || NCL <= 1 || NX <= 1) return;
    GMFAXE(N, 7, 15);
    GMFREC(XMIN, XMAX, YMIN, YMAX, ICOL); // the outer boundary of the fills
    const float DX = (XMAX - XMIN) / float(NX - 1), DY = (YMAX - YMIN) / float(NY - 1);
    each_cell_triangle(
        V, NX, NY, XMIN, YMIN, DX, DY,
        [&](const float* v, const float* x, const float* y) { GMFCTI(v, x, y, CL, NCL, ICOL); });
    float y = YMIN;
    for (int32_t J = 1; J <= NY; ++J) {
        float x = XMIN;
        for (int32_t I = 1; I <= NX; ++I) {
            const float v = V[int64_t(J - 1) * NX + (I - 1)];
            // Finds the first class whose limit is not below v. With limits 10, 20, 30 a value of
            // 20 gives k = 1, 20.5 gives 2, and 31 runs through to NCL. A value that is not a
            // number also ends at NCL.
            int32_t k = 0;
            while (k < NCL && !(CL[k] >= v)) ++k;
            if (k < NCL) { // a node above every limit starts no fill
                float xp = x, yp = y;
                // Nodes on the rim lie on the outline itself, where a fill could not start inside
                // a region, so they are moved inward by a small part of a cell: for NX = 11 and DX
                // = 0.1 by about 0.009.
                if (I == 1) xp += DX / float(NX);
                if (I == NX) xp -= DX / float(NX);
                if (J == 1) yp += DY / float(NY);
                if (J == NY) yp -= DY / float(NY);
                // Filling from each node, not once per class, reaches the separate regions that
                // one class may form.
                GMFILL(xp, yp, ICOLS[k], ICOL);
            }
            x = x + DX;
        }
        // Progress of the fills, as a bar left of the grid.
        const int prev = ws::set_color(0);
        // The bar reaches up to the current row, so it has no height at the first row and spans
        // the whole grid at the last.
        ws::rectangle_w(true, XMIN - DX, YMIN, XMIN - DX / float(NX), y);
        if (prev >= 0) ws::set_color(prev);
        y = y + DY;
    }
    const GraphicsState& g = gstate();
    const float XL = XMAX, XR = float(g.FXMAX), XT = XL + 0.1f * (XR - XL);
    const float H = (YMAX - YMIN) / float(NCL);
    const int step = legend_label_step(H, NCL);
    float Y0 = YMIN;
    for (int32_t i = 0; i < NCL; ++i) {
        GMFREC(XL, XR, Y0, Y0 + H, ICOL);
        // The row is outlined before and labelled after the fill: the outline bounds it, and a
        // label already written in ICOL would stop it.
        GMFILL((XL + XR) / 2, Y0 + H / 2, ICOLS[i], ICOL);
        // A label may use the height of step rows, ending at the top of row i. With H = 0.1, step
        // = 2 and Y0 = 0.4 it gets the band from 0.3 to 0.5. Colour 0 replaces ICOL where the
        // class colour would hide the text.
        if (legend_row_labelled(i, NCL, step))
            legend_label(CL[i], XT, Y0 + H - H * step, H * step, ICOLS[i] == ICOL ? 0 : ICOL,
                         LegendLabel::Narrow);
        Y0 = Y0 + H;
    }
    contour_title_box(TITLE, NCH, XMIN, XMAX, XMIN + DX, ICOL, ICOL);
}

} // namespace korvid::graphics
