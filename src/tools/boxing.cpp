// BRAXEL: the box grid words and the box file $BRAXEL.BIN for the BOX command.
#include "tools/boxing.hpp"

#include "core/box_file.hpp"
#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/text_utils.hpp"
#include "felib/box_values.hpp"
#include "felib/point_in_element.hpp"
#include "felib/transforms.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/model_words.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace korvid::tools {

using namespace core;

namespace {

bool line_kind(int32_t k) {
    return k == kPIPE2D || k == kTRUSS2D || k == kBEAM2D || k == kCSTR || k == kPUMP || k == kVALVE;
}
bool area_kind(int32_t k) { return k == kPLANE2D || k == kFLOW2D; }

// Coordinates of the element's nodes from..to (1-based) into the shape from point `at`; false
// when a node number lies outside the node table.
bool take_nodes(int32_t e, int32_t from, int32_t to, ElementShape& s, int32_t at) {
    for (int32_t j = from; j <= to; ++j) {
        const int32_t nd = std::abs(iue_at(LUE(e) + j));
        if (nd < 1 || nd > kMaxNodes) return false;
        s.x[at] = XND(nd), s.y[at] = YND(nd), s.z[at] = ZND(nd);
        ++at;
    }
    return true;
}

int32_t geometric_nodes(int32_t e) { return std::abs(MUE(e)) - std::abs(MUX(e)); }

// The segment of the element's first two nodes with the kind's radius (axisymmetric models).
void segment(int32_t e, ElementShape& s) {
    s.n = 0;
    if (std::abs(MUE(e)) < 2 || !take_nodes(e, 1, 2, s, 0)) return;
    s.n = 2;
    const float dx = s.x[1] - s.x[0], dy = s.y[1] - s.y[0], dz = s.z[1] - s.z[0];
    s.radius = felib::RADEL(s.kind, std::sqrt(dx * dx + dy * dy + dz * dz), s.rcgroup);
    felib::BOXCYL(s.x, s.y, s.z, s.radius, s.xmin, s.xmax, s.ymin, s.ymax, s.zmin, s.zmax);
}

} // namespace

void BOXNODES(int32_t e, ElementShape& s) {
    const int32_t n = std::min(geometric_nodes(e), 20);
    s.n = n > 0 && take_nodes(e, 1, n, s, 0) ? n : 0;
}

void BOXLINE(int32_t e, ElementShape& s) {
    s.n = 0;
    if (std::abs(MUE(e)) < 2 || !take_nodes(e, 1, 2, s, 8)) return;
    const float* X = s.x + 8;
    const float* Y = s.y + 8;
    const float* Z = s.z + 8;
    const float dx = X[1] - X[0], dy = Y[1] - Y[0], dz = Z[1] - Z[0];
    const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
    float a = 0, b = 0;
    if (s.axis <= 1) {
        a = b = s.radius = felib::RADEL(s.kind, L, s.rcgroup);
    } else {
        float p = 0, q = 0;
        felib::RECTAB(RCTAB(s.rcgroup, kRcDD), RCTAB(s.rcgroup, kRcAREA), p, q);
        a = p / 2, b = q / 2;
    }
    const float u[4] = {-a, -a, a, a}, v[4] = {b, -b, -b, b};
    for (int32_t k = 0; k < 8; ++k)
        felib::TKEZXYZ(s.axis, X, Y, Z, k < 4 ? 0.0f : L, u[k % 4], v[k % 4], s.x[k], s.y[k],
                       s.z[k]);
    s.n = 8;
}

void BOXPRISM(int32_t e, ElementShape& s) {
    s.n = 0;
    const float h = RCTAB(s.rcgroup, kRcHH) / 2;
    int32_t n = geometric_nodes(e);
    if (n == 6 || n == 7) n = 3;
    if (n == 8 || n == 9) n = 4;
    // Both layers must fit the shape's 20 points.
    if (n <= 0 || 2 * n > 20 || !take_nodes(e, 1, n, s, 0) || !take_nodes(e, 1, n, s, n)) return;
    for (int32_t k = 0; k < n; ++k) s.z[k] += h, s.z[n + k] -= h;
    s.n = 2 * n;
    if (MUE(e) == -4 && n == 4) {
        // A mid-side triangle (three side midpoints and the centroid): its corners, in each
        // layer, make the prism a wedge.
        float xt[3], yt[3], xb[3], yb[3];
        TEXP(s.x, s.y, xt, yt);
        TEXP(s.x + 4, s.y + 4, xb, yb);
        for (int32_t k = 0; k < 3; ++k) {
            s.x[k] = xt[k], s.y[k] = yt[k];
            s.x[3 + k] = xb[k], s.y[3 + k] = yb[k], s.z[3 + k] = s.z[4 + k];
        }
        s.n = 6;
    }
}

void BOXRANGE(ElementShape& s) {
    s.xmin = s.ymin = s.zmin = 1.0e10f;
    s.xmax = s.ymax = s.zmax = -1.0e10f;
    for (int32_t k = 0; k < s.n; ++k) {
        s.xmin = std::min(s.xmin, s.x[k]), s.xmax = std::max(s.xmax, s.x[k]);
        s.ymin = std::min(s.ymin, s.y[k]), s.ymax = std::max(s.ymax, s.y[k]);
        s.zmin = std::min(s.zmin, s.z[k]), s.zmax = std::max(s.zmax, s.z[k]);
    }
}

void BOXELEM(int32_t e, ElementShape& s) {
    s = ElementShape{};
    s.egroup = egroup_of(e);
    s.rcgroup = rcgroup_of(e);
    s.kind = EGTAB(s.egroup, kEgEname);
    s.axis = EGTAB(s.egroup, kEgAxis);
    if (s.axis == 1) {
        if (area_kind(s.kind) || s.kind == 10) {
            BOXNODES(e, s);
            BOXRANGE(s);
            float ymax = -1.0e10f;
            for (int32_t k = 0; k < s.n; ++k) ymax = std::max(ymax, s.y[k]);
            s.ymin = s.zmin = -ymax;
            s.ymax = s.zmax = ymax;
        } else {
            segment(e, s);
        }
        return;
    }
    if (line_kind(s.kind))
        BOXLINE(e, s);
    else if (area_kind(s.kind))
        BOXPRISM(e, s);
    else
        BOXNODES(e, s);
    BOXRANGE(s);
}

int32_t BOXINEL(const ElementShape& s, float x, float y, float z) {
    int32_t in = 0;
    if (s.axis == 1) {
        if (area_kind(s.kind) || s.kind == 10) {
            // A body of revolution about the x axis: the section holds (x, r). A shell (kind
            // 10) has no area in its section and so holds no box centre.
            const float r = std::sqrt(y * y + z * z);
            if (s.n == 3 || s.n == 6) {
                felib::EINS2D3(s.x, s.y, x, r, in);
                return in != 0 ? 1 : 0;
            }
            if (s.n == 4 || s.n == 8) felib::EINS2D4(s.x, s.y, x, r, in);
            return in;
        }
        if (s.n == 2) felib::EINSCYL(s.x, s.y, s.z, s.radius, x, y, z, in);
        return in;
    }
    if (line_kind(s.kind)) {
        if (s.n != 8) return 0;
        if (s.axis == 0)
            felib::EINSCYL(s.x + 8, s.y + 8, s.z + 8, s.radius, x, y, z, in);
        else
            felib::EINSP(8, s.x, s.y, s.z, x, y, z, in);
        return in;
    }
    // A plane element of no thickness (HH 0) is a flat prism that holds no point: it holds the
    // points of its section, whatever their z (the grid of a flat model has one box along z).
    if (area_kind(s.kind) && s.n >= 6 && !(s.zmax > s.zmin)) {
        const int32_t corners = s.n / 2;
        if (corners == 3) {
            felib::EINS2D3(s.x, s.y, x, y, in);
            return in != 0 ? 1 : 0;
        }
        if (corners == 4) felib::EINS2D4(s.x, s.y, x, y, in);
        return in;
    }
    if (s.n > 0) felib::EINSP(s.n, s.x, s.y, s.z, x, y, z, in);
    return in;
}

namespace {

struct Axis {
    float lo = 1.0e10f, hi = -1.0e10f, ext = 1.0e10f, size = 0;
    bool extent = false;  // an element has an extent along the axis
    double count = 0;     // as sized, before it is known to be a count that fits
    int32_t thinnest = 0; // the element of the smallest extent
};

// Grid of one axis from the elements' range and smallest extent.
void size_axis(Axis& a, float ratio) {
    const float margin = (a.hi - a.lo) * 0.001f;
    a.size = a.ext * ratio;
    if (a.lo == a.hi) {
        a.count = 1, a.lo = -1.0e10f, a.hi = 1.0e10f, a.size = 2.0e10f;
    } else if (a.size > 0) {
        a.lo -= margin, a.hi += margin;
        a.count = std::trunc(double((a.hi - a.lo) / a.size));
    } else {
        a.count = 10;
    }
}

// First and last box index of the range lo..hi on an axis (empty when last < first).
void index_range(float lo, float hi, float glo, float size, int32_t count, int32_t& first,
                 int32_t& last) {
    const double f = std::trunc(double((lo - glo) / size)) + 1;
    const double l = std::trunc(double((hi - glo) / size)) + 1;
    first = int32_t(std::max(1.0, std::min(f, double(count) + 1)));
    last = int32_t(std::min(double(count), std::max(l, 0.0)));
}

constexpr const char* kAxisName[3] = {"X", "Y", "Z"};

int64_t g_box_limit = kMaxBoxes;

// A grid that cannot be made, or cannot serve its readers, ends the run: the model and the
// box file stay as they were.
[[noreturn]] void refuse(const std::string& line) {
    (void)fio::write_line(fio::kConsole, line);
    fatal_stop();
}

// A sized count held where an integer can take it (a count far beyond I4 shows asterisks).
int32_t shown(double count) { return int32_t(std::clamp(count, -1.0e9, 1.0e9)); }
int64_t whole(double count) { return int64_t(std::clamp(count, -1.0e11, 1.0e11)); }

// The grid must have boxes, a size on every axis and room in memory.
void check_grid(const Axis (&ax)[3]) {
    for (int32_t a = 0; a < 3; ++a)
        if (!(ax[a].size > 0.0f))
            refuse(fio::fmt("(' ERROR: no box was made: element',I6,' has no extent along ',A,"
                            "', so its boxes would have none')",
                            ax[a].thinnest, kAxisName[a]));
    for (int32_t a = 0; a < 3; ++a)
        if (ax[a].count < 1)
            refuse(fio::fmt("(' ERROR: no box was made: boxes of',ES10.3,' are larger than the "
                            "model along ',A,' - lower the box ratio')",
                            ax[a].size, kAxisName[a]));
    const double boxes = ax[0].count * ax[1].count * ax[2].count;
    if (boxes > double(g_box_limit))
        refuse(fio::fmt("(' ERROR: too many boxes NX,NY,NZ=',3I11,',',ES10.3,' in all, at most',I9,"
                        "' fit in memory - enlarge the box ratio')",
                        whole(ax[0].count), whole(ax[1].count), whole(ax[2].count), boxes,
                        g_box_limit));
}

// The boxes go to the file in record order, in large blocks: four words a record, the element
// first.
void write_box_file(const std::vector<int32_t>& boxes) {
    constexpr size_t kBlock = size_t(1) << 16;
    std::vector<int32_t> words(size_t(kBoxRecordWords) * kBlock, 0);
    for (size_t at = 0; at < boxes.size(); at += kBlock) {
        const size_t n = std::min(kBlock, boxes.size() - at);
        for (size_t i = 0; i < n; ++i) words[size_t(kBoxRecordWords) * i] = boxes[at + i];
        const std::span<const int32_t> block(words.data(), size_t(kBoxRecordWords) * n);
        if (!fio::write_records(felib::kBoxUnit, int32_t(at + 1), block).ok())
            refuse(" ERROR: cannot write $BRAXEL.BIN");
    }
}

// The entry pass: each element's number into the boxes whose centres it holds, a later element
// over an earlier one. A key ends it after the element, or within an element that covers many
// boxes, so that a run of any size can be interrupted. Returns the boxes entered.
int64_t enter_elements(std::vector<int32_t>& boxes) {
    constexpr int64_t kKeyEvery = int64_t(1) << 20; // boxes tested between two key checks
    const int32_t nx = box_count(1), ny = box_count(2), nz = box_count(3);
    const float dx = box_size(1), dy = box_size(2), dz = box_size(3);
    int64_t written = 0, tested = 0;
    ElementShape s;
    // A line element narrower than the boxes (the grid is not sized by its width) holds the box
    // centres within reach of every point of their boxes from its axis: half a box along each
    // axis, and up to the grid's end in the last box of an axis, which takes the rest of the
    // grid; an axis of one box over a flat model has its centres in the model's plane.
    const int32_t count[3] = {nx, ny, nz};
    float half[3], last[3];
    for (int32_t a = 0; a < 3; ++a) {
        const float size = box_size(a + 1);
        const bool flat = box_lo(a + 1) <= -1.0e10f;
        half[a] = flat ? 0.0f : 0.5f * size;
        last[a] = flat ? 0.0f
                       : std::max(half[a], box_hi(a + 1) - (box_lo(a + 1) +
                                                             (float(count[a]) - 0.5f) * size));
    }
    auto reach = [&](int32_t i, int32_t j, int32_t k) {
        const float h[3] = {i == nx ? last[0] : half[0], j == ny ? last[1] : half[1],
                            k == nz ? last[2] : half[2]};
        return std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    };
    const float width = reach(nx, ny, nz);
    for (int32_t e = 1; e <= NE; ++e) {
        BOXELEM(e, s);
        const bool cylinder = line_kind(s.kind) && ((s.axis == 0 && s.n == 8) ||
                                                    (s.axis == 1 && s.n == 2));
        const float own = std::max(s.radius, 0.0f);
        const bool thin = cylinder && !(own >= reach(1, 1, 1));
        if (thin && width > own) {
            const float more = width - own;
            s.xmin -= more, s.xmax += more, s.ymin -= more, s.ymax += more;
            s.zmin -= more, s.zmax += more;
        }
        int32_t i0, i1, j0, j1, k0, k1;
        index_range(s.xmin, s.xmax, box_lo(1), dx, nx, i0, i1);
        index_range(s.ymin, s.ymax, box_lo(2), dy, ny, j0, j1);
        index_range(s.zmin, s.zmax, box_lo(3), dz, nz, k0, k1);
        for (int32_t k = k0; k <= k1; ++k) {
            const float zc = box_lo(3) + (float(k) - 0.5f) * dz;
            for (int32_t j = j0; j <= j1; ++j) {
                const float yc = box_lo(2) + (float(j) - 0.5f) * dy;
                for (int32_t i = i0; i <= i1; ++i) {
                    if (++tested % kKeyEvery == 0 && key_pressed()) return written;
                    const float xc = box_lo(1) + (float(i) - 0.5f) * dx;
                    if (thin) s.radius = std::max(own, reach(i, j, k));
                    if (BOXINEL(s, xc, yc, zc) != 1) continue;
                    ++written;
                    boxes[size_t((int64_t(k - 1) * ny + (j - 1)) * nx + i - 1)] = e;
                }
            }
        }
        if (key_pressed()) break;
        (void)fio::write_list(fio::kConsole, " Processed element: ", e,
                              " boxes written:", int32_t(std::min<int64_t>(written, 2147483647)));
    }
    return written;
}

void build_boxes() {
    if (const fio::IoStatus st = create_box_file(felib::kBoxUnit); !st.ok())
        refuse(" ERROR: " + st.message);
    if (!(BOXRATIO > 0.0f)) BOXRATIO = 0.3f;
    Axis ax[3];
    ElementShape s;
    int32_t sized = 0;
    for (int32_t e = 1; e <= NE; ++e) {
        BOXELEM(e, s);
        if (s.kind == 9 || s.kind == 11) continue;
        ++sized;
        const float lo[3] = {s.xmin, s.ymin, s.zmin}, hi[3] = {s.xmax, s.ymax, s.zmax};
        // A line element (a pipe, a pump, a bar) sizes the boxes along its axis only, by the
        // extent of its segment: boxes as thin as its width across it would number millions
        // over a network, and it is entered with a width of at least half a box's diagonal.
        const bool line = line_kind(s.kind) && s.axis <= 1 && s.n >= 2;
        const float* seg[3] = {s.x + (s.n == 8 ? 8 : 0), s.y + (s.n == 8 ? 8 : 0),
                               s.z + (s.n == 8 ? 8 : 0)};
        for (int32_t a = 0; a < 3; ++a) {
            ax[a].lo = std::min(ax[a].lo, lo[a]), ax[a].hi = std::max(ax[a].hi, hi[a]);
            const float extent = line ? std::fabs(seg[a][1] - seg[a][0]) : hi[a] - lo[a];
            if (line && !(extent > 0)) continue;
            ax[a].extent = ax[a].extent || extent > 0;
            if (extent < ax[a].ext) ax[a].ext = extent, ax[a].thinnest = e;
        }
    }
    if (sized == 0) refuse(" ERROR: no box was made: the model has no element to size the boxes");
    bool spans[3];
    for (int32_t a = 0; a < 3; ++a) spans[a] = ax[a].lo < ax[a].hi;
    for (Axis& a : ax) size_axis(a, BOXRATIO);
    // An axis along which the model spans but no element has an extent (parallel lines of no
    // width): its boxes are as fine as the finest of the other axes.
    float finest = 0;
    for (const Axis& a : ax)
        if (a.extent && a.size > 0 && a.count >= 1 && (finest == 0 || a.size < finest))
            finest = a.size;
    for (int32_t a = 0; a < 3; ++a)
        if (!ax[a].extent && spans[a] && finest > 0) {
            // Across lines that lie side by side (or across one line's width) one box may be
            // all there is.
            ax[a].size = finest;
            ax[a].count = std::max(1.0, std::trunc(double((ax[a].hi - ax[a].lo) / finest)));
        }
    // Coordinates beyond the range of REAL numbers (or not numbers) size no grid at all.
    for (int32_t a = 0; a < 3; ++a)
        if (!std::isfinite(ax[a].count) || !std::isfinite(ax[a].lo) || !std::isfinite(ax[a].hi))
            refuse(fio::fmt("(' ERROR: no box was made: the elements reach from',ES10.3,' to',"
                            "ES10.3,' along ',A,', beyond what a box grid can span')",
                            ax[a].lo, ax[a].hi, kAxisName[a]));
    (void)fio::write_fmt(fio::kConsole, "(' BOXRATIO=',F6.2,' Edim:',3F8.3,' NBOX:',3I4)",
                         BOXRATIO(), ax[0].ext, ax[1].ext, ax[2].ext, shown(ax[0].count),
                         shown(ax[1].count), shown(ax[2].count));
    check_grid(ax);
    for (int32_t a = 0; a < 3; ++a)
        set_box_axis(a + 1, ax[a].lo, ax[a].hi, ax[a].size, int32_t(ax[a].count));
    const int64_t total = int64_t(ax[0].count) * int64_t(ax[1].count) * int64_t(ax[2].count);
    (void)fio::write_fmt(fio::kConsole,
                         "(' Boxes NX*NY*NZ=',I11,' in',I12,' bytes of $BRAXEL.BIN')", total,
                         total * kBoxRecordBytes);

    std::vector<int32_t> boxes;
    try {
        boxes.assign(size_t(total), 0);
    } catch (const std::bad_alloc&) {
        refuse(fio::fmt("(' ERROR: too many boxes:',I11,' do not fit in memory - enlarge the "
                        "box ratio')",
                        total));
    }
    (void)enter_elements(boxes);
    write_box_file(boxes);

    (void)fio::write_line(fio::kConsole, " Exit from BRAXEL");
    // The box file is put in place before the model that describes its grid goes back: a model
    // written back always comes with its boxes.
    if (const fio::IoStatus st = fio::close_unit(felib::kBoxUnit); !st.ok())
        refuse(" ERROR: " + st.message);
    write_model_back();
    (void)fio::write_fmt(fio::kConsole, "(' BOX X:',2E9.2,' Y:',2E9.2,' Z:',2E9.2)", box_lo(1),
                         box_hi(1), box_lo(2), box_hi(2), box_lo(3), box_hi(3));
    (void)fio::write_fmt(fio::kConsole, "(' Size of voxels dx,dy,dz:',3E9.2)", box_size(1),
                         box_size(2), box_size(3));
}

} // namespace

void limit_boxes(int64_t boxes) {
    g_box_limit = boxes > 0 ? std::min(boxes, kMaxBoxes) : kMaxBoxes;
}

int MAIN_BRAXEL() {
    return run_program({" BRAXEL read KALVEN.BIN successfully",
                        " You can quit computation by pressing any key..."},
                       build_boxes);
}

} // namespace korvid::tools
