// What the circular and the rectangular tomography layouts share: the layout values and the
// dialog rows that hold them, the defaults file, the preview plot, the chord geometry of a ray,
// the mean density along it, and the writing of the rays into the model.
#pragma once

#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/model_words_ralg.hpp"
#include "platform/resdialogs/resdialogs.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::calculators::tomography {

// Model words written only by the two layouts (no dictionary name): ray end points 2m and
// rays m; a, the reference density and the section's size.
using core::words::TOMOA;
using core::words::TOMOENDS;
using core::words::TOMORAYS;
using core::words::TOMORHO;
using core::words::TOMOSIZE1;
using core::words::TOMOSIZE2;

constexpr int kMaxPositions = 32;
constexpr int kMaxRays = 34;

// Identifiers the opening routine calls the dialog callback with itself.
constexpr int kInitialCall = 111111;
constexpr int kFinalCall = 222222;

// Controls both dialogs have.
enum CommonId : int {
    kCountN = 1673,
    kCountM = 1674,
    kParamA = 1787,
    kRhoRef = 1786,
    kReadDefault = 1990,
    kSaveDefault = 1944,
    kPlotGeometry = 1943,
};

// Mean density of a chord of length 0 (a ray that only touches the outline).
constexpr float kNoChordDensity = 1111.0f;

// The layout values as the fields hold them, before any limit is applied. size holds R (the
// circular section) or W and H (the rectangular one).
struct Position {
    float x = 0, y = 0;
};
struct RayRow {
    int32_t emitter = 0, detector = 0;
    float iref = 0, intensity = 0;
};
struct Layout {
    int32_t n = 0, m = 0;
    float a = 0, rhoref = 0;
    std::array<float, 2> size{};
    std::array<Position, kMaxPositions> pos{};
    std::array<RayRow, kMaxRays> rays{};
};

// The control identifiers of one dialog.
struct DialogIds {
    std::array<int, kMaxPositions> x{}, y{};
    std::array<int, kMaxRays> emitter{}, detector{}, iref{}, intensity{};
    std::array<int, 2> size{}; // R; or W, H
    int sizes = 1;             // how many of `size` the dialog has
};

// A calculator: its dialog, defaults file, plot frame and final computation.
struct LayoutKind {
    int resource;
    std::string_view symbol; // for the message when the dialog is missing
    std::string_view file;   // defaults file, always in FILES of the current folder
    const DialogIds& ids;
    // The plot's starting range (xmin, xmax, ymin, ymax) before the positions widen it; the
    // margins are the spans divided by the two divisors.
    std::array<float, 4> (*start_range)(const Layout& raw);
    float x_margin_divisor, y_margin_divisor;
    void (*outline)(const Layout& raw); // draws the section in the current set-up
    void (*compute)(const Layout& raw); // the final computation: rays into the model
};

// ---- fields ---------------------------------------------------------------------------------

// Numbers read from the first 20 characters of a field; 0 when it does not begin with one.
int32_t field_int(const resdialogs::Dialog& d, int id);
float field_real(const resdialogs::Dialog& d, int id);
// Every layout field as it stands.
Layout read_fields(const resdialogs::Dialog& d, const DialogIds& ids);

// Rows 1..count enabled, the rest of the group disabled (count below 1: all disabled).
void enable_positions(resdialogs::Dialog& d, const DialogIds& ids, int32_t count);
void enable_rays(resdialogs::Dialog& d, const DialogIds& ids, int32_t count);

// ---- defaults file --------------------------------------------------------------------------

// Records of the file: the header, 32 positions, 34 rays.
constexpr int kFileRecords = 1 + kMaxPositions + kMaxRays;

// Reads the file (created empty when missing) record by record; records tells how many were
// read before the end of the file or a record that could not be read. -1: no file to read.
struct LoadedLayout {
    Layout layout;
    int records = 0;
};
LoadedLayout read_defaults(std::string_view file, int sizes);
// Writes the 67 lines (emitter and detector numbers below 1 as 1, zero intensities as 1.0),
// replacing what the file held; a write that fails leaves the file as it was. False when it
// cannot be written, with the reason in why.
bool write_defaults(std::string_view file, const Layout& layout, int sizes,
                    std::string* why = nullptr);

// The text lines of the file for a layout.
std::vector<std::string> defaults_lines(const Layout& layout, int sizes);

// ---- geometry -------------------------------------------------------------------------------

struct Point {
    float x = 0, y = 0;
};
// The two crossings of a ray with the outline: p1 the first found, p2 the second.
struct Chord {
    Point p1, p2;
};

// Crossings of the whole line through the emitter pe and the detector pd with the circle of
// radius R about the origin; p1 is the one further along towards the detector. False when the
// two points coincide or the line misses the circle.
bool circle_chord(Point pe, Point pd, float R, Chord& c);
// Crossings of the segment from pe to pd with the outline of the rectangle |x| <= w2,
// |y| <= h2, sides tested top, bottom, right, left (bounds inclusive): p1 the first accepted,
// p2 the last (the last apart from p1, when a corner is met twice). False with fewer than two.
bool rectangle_chord(Point pe, Point pd, float w2, float h2, Chord& c);
float chord_length(const Chord& c);
// rhoref - ln(I / Iref) / (a L); kNoChordDensity when L is 0.
float mean_density(float rhoref, float intensity, float iref, float a, float L);

// ---- model ----------------------------------------------------------------------------------

// One ray of the final computation.
struct RayOutcome {
    bool recorded = true;  // its intensities go into the observation matrix
    bool computed = false; // a chord was found: density holds its mean density
    Chord chord;
    float density = 0;
};

// Rays 1..m of the final computation, with the limits both layouts apply: n in 2..32, m in
// 1..34, a blank a as 1.0 and zero intensities as 1.0.
struct FinalRays {
    int32_t n = 0, m = 0;
    float a = 0;
    std::array<RayRow, kMaxRays> rays{}; // as used: limits applied
    std::array<RayOutcome, kMaxRays> out{};
};
using ChordFinder = bool (*)(Point pe, Point pd, const Layout& raw, Chord& c);
// Evaluates the rays: emitter and detector numbers below 1 are taken as 1 when
// `numbers_from_one`, otherwise such a ray is not recorded at all; a ray is computed when a, I
// and Iref are positive, both numbers name one of positions 1..n and `chord` finds its chord.
FinalRays final_rays(const Layout& raw, bool numbers_from_one, ChordFinder chord);

// Writes what both layouts write for rays 1..m: positions 1..n as key-points first, then the
// chord end points as key-points 1..2m (a ray without a chord at the origin), curves 1..m,
// the observation matrix rows (C3 of computed rays, C4 and C5 of recorded ones), NTC and the
// model words of the ray counts, a and the reference density.
void store_rays(const Layout& raw, const FinalRays& f);

// Writes the cross-section after the m rays: its key-points `points` from number 2m+1 on, the
// curves through them (NCR = m + their count) and the one surface on them. Curves and surface
// name the key-points by their place in `points`, counted from 1.
void store_outline(int32_t m, const std::vector<Point>& points,
                   const std::vector<std::vector<int32_t>>& curves,
                   const std::vector<int32_t>& surface);

// Tells the user which rays got no chord.
void report_skipped(const FinalRays& f);

// ---- dialog ---------------------------------------------------------------------------------

// Where a dialog puts its rows (dialog units): the number label and the two fields of each
// position row, the four fields of each ray row, and the top of every row. The labels of
// position rows 30 to 32 are one text, "30    31  32" or as the dialog spells it.
struct RowGeometry {
    int label_x, label_w;
    int x_at, x_w, y_at, y_w;
    std::array<int, kMaxPositions> position_top;
    int emitter_at, detector_at, number_w, iref_at, intensity_at, intensity_w;
    std::array<int, kMaxRays> ray_top;
    std::string_view last_labels;
};
// Appends the row fields and labels to a dialog's controls.
void add_rows(std::vector<resdialogs::ControlTemplate>& controls, const DialogIds& ids,
              const RowGeometry& g);
// Row tops 1 to 18 at 35 + 10 (row - 1), the later ones as given.
template <size_t N, size_t M> constexpr std::array<int, N> row_tops(const int (&later)[M]) {
    std::array<int, N> t{};
    for (size_t k = 0; k < N; ++k) t[k] = k < 18 ? int(35 + 10 * k) : later[k - 18];
    return t;
}

// The dialog callback of a layout, by control identifier (see the LayoutKind's calculator).
void layout_event(resdialogs::Dialog& d, int id, const LayoutKind& kind);
// Opens the dialog, fills it from the file, runs it and makes the final call on `calculate`.
void run_layout(const LayoutKind& kind, int calculate, const resdialogs::Callback& callback);

// The plot range for a layout: start range widened to hold positions 1..min(n, 32), then the
// margins added (xmin, xmax, ymin, ymax).
std::array<float, 4> plot_range(const Layout& raw, const LayoutKind& kind);

} // namespace korvid::calculators::tomography
