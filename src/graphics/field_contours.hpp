// Colour contours of nodal fields over element meshes: triangle table, triangle raster and
// iso-lines, and the legend column and title box shared by the field pictures.
#pragma once

#include "graphics/field_picture.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::graphics {

// The connectivity arrays of an element mesh as the contour routines take them (arrays
// numbered from 1, passed as pointers to their first entry).
struct ElementMesh {
    const float *X, *Y;
    const int32_t *IUE, *LUE, *MUE, *NEX;
    int32_t NE;
};

// Colour contours of the nodal field V (numbered from 1, like the mesh) over the elements
// 1..NE of the mesh, ten iso-lines, a legend column right of XMAX and a title box of NCH
// characters; IFLAG odd draws the axes of set-up N first.
void GMFECTR(const FieldPicture& p, const ElementMesh& mesh, const float* V);

// Triangles of an element of N geometric nodes: NT and the local corners IT(3, 6), stored as
// IT[3 * (t - 1) + (j - 1)]. Node counts other than 3, 4, 6 and 8 leave NT and IT unchanged.
void DECOMP(int32_t N, int32_t& NT, int32_t* IT);

// Paints one triangle pixel by pixel in the colour of the linearly interpolated value.
void GMFCTR(const float* V3, const float* X3, const float* Y3, float VMIN, float VMAX, int32_t IC1,
            int32_t IC2);
// Draws the segments of the NL levels CL through one triangle in colour index ICOL.
void GMFCTI(const float* V3, const float* X3, const float* Y3, const float* CL, int32_t NL,
            int32_t ICOL);

// Two passes of compare-and-swap over the pairs (1,2) and (2,3) by key; equal keys keep order.
void sort3(float* key, float* a, float* b);
// The iso-line segment of level c through a triangle sorted by value (u1 <= c <= u3): P on the
// edge 1-3, Q on 1-2 or 2-3.
void iso_segment(const float u[3], const float x[3], const float y[3], float c, float P[2],
                 float Q[2]);

// ---- pieces shared by the contour, grid and vector pictures ------------------------------

// CV(i) = VMIN + i (VMAX - VMIN) / 10, i = 1..10, into CV[0..9].
void contour_levels(float VMIN, float VMAX, float* CV);

// Colour value of v on IC1..IC2 over VMIN..VMAX, truncated toward zero and not clamped.
int32_t colour_value(float v, float VMIN, float VMAX, int32_t IC1, int32_t IC2);

// Colour code at the top of the field pictures' scale (GMFRGB): the ramp runs from black over
// red, yellow and white to a pale cyan at the top.
inline constexpr int32_t kFieldTopColour = 800;

// The 12-character exponent text of a level (" 0.12345E+02").
std::string level_text(float v);
// A level as the colour key of the field pictures shows it: the exponent text on one line,
// without its leading blank ("0.12345E+02").
std::string key_text(float v);

// How the legend labels a level: the whole mantissa (characters 1 to 8) or the narrow one of the
// grid pictures (characters 3 to 8, a negative level as "-" and four digits).
enum class LegendLabel { Wide, Narrow };

// Ten legend rows of height (YMAX - YMIN) / 10 from YMIN up between XMAX and the frame's right
// edge, each outlined in ICOL with a solid triangle in the colour of its level and the label.
void contour_legend(const float* CV, float XMAX, float YMIN, float YMAX, float VMIN, float VMAX,
                    int32_t IC1, int32_t IC2, int32_t ICOL, LegendLabel label);
// Every how many of `rows` legend rows H high (world units) a label goes, from the top row down,
// for labels in the current font not to overlap: 1 when each row has room for its own.
int legend_label_step(float H, int rows);
bool legend_row_labelled(int i, int rows, int step);
// The part of a level's label written at the top of its legend row.
std::string legend_top_text(float v, LegendLabel label);
// Writes a level's label at the top of a legend row: the whole number on one line (Wide), or the
// narrow mantissa with the exponent at mid-row when the row is at least one text line high.
void legend_label(float v, float XT, float Y0, float H, int32_t ICOL, LegendLabel label);

// Title box across XMIN..XMAX under the frame's top edge, filled yellow from two points at
// x = XFILL; IBOUND is the colour of the outline that bounds the fill (the box is drawn in it
// first and then again in ICOL when they differ); TITLE(1:NCH) is written in ICOL.
void contour_title_box(std::string_view TITLE, int32_t NCH, float XMIN, float XMAX, float XFILL,
                       int32_t IBOUND, int32_t ICOL);

// The opening of a field picture over an element mesh: the levels into CV, the axes of set-up
// N when IFLAG is odd, and the plot range outlined in ICOL. False when nothing more is to be
// drawn (no elements, or no value range: then the axes only).
bool open_field_picture(int32_t IFLAG, int32_t N, int32_t NE, float XMIN, float XMAX, float YMIN,
                        float YMAX, float VMIN, float VMAX, int32_t ICOL, float* CV);
// Its close: the legend column of the ten levels and the title box.
void close_field_picture(const float* CV, std::string_view TITLE, int32_t NCH, float XMIN,
                         float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1,
                         int32_t IC2, int32_t ICOL);

// ---- element triangles -------------------------------------------------------------------

// The triangles of one element as the contour routines draw them. NT is 0 for an element with
// fewer than three geometric nodes, a node count without a triangle table, or a node list or
// node number outside the model's capacities. For the midpoint-triangle form (MUE -4) nodes
// holds its three mid-side nodes and its centroid, and the one triangle is the corner triangle
// they define, its node[j] the mid-side node opposite corner j; otherwise node[] are the
// triangle's corners.
struct ElementTriangles {
    int32_t NT = 0;
    bool midpoint = false;
    int32_t nodes[4] = {};
    struct {
        int32_t node[3];
        float x[3], y[3];
    } tri[6];
};
ElementTriangles element_triangles(const ElementMesh& m, int32_t e);

// Values at the corners of a midpoint triangle from the values v at its mid-side nodes 1..3:
// the corners of the linear field, v2 + v3 - v1 and so on.
void midpoint_corner_values(const float* v, float* corner);

} // namespace korvid::graphics
