// What the circular and the rectangular tomography layouts share.
#include "calculators/tomography_common.hpp"
#include "calculators/calc_support.hpp"
#include "core/unit_numbers.hpp"

#include "core/messages.hpp"
#include "core/tokeniser.hpp"
#include "graphics/axes.hpp"
#include "graphics/labels.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace korvid::calculators::tomography {

namespace rd = resdialogs;
using namespace korvid::core;

namespace {

constexpr int kFieldChars = 20;
using core::units::kConsole; // the console window
using core::units::kDataFile;
using core::units::kStatusWindow; // the status window, which also shows graphs

std::string field_text(const rd::Dialog& d, int id) {
    std::string s = d.text(id);
    // Cuts or pads to exactly the length that the number readers are told: "12.5" gets 16 blanks,
    // and characters after the twentieth are lost.
    s.resize(kFieldChars, ' ');
    return s;
}

// Keeps three significant digits. Since plotting, saving and computing read the fields and not the
// file, a loaded 0.12345 goes on as 0.123.
std::string real_text(float v) { return shown("(E10.3)", v); }

void set_group(rd::Dialog& d, const int* ids, int count, int in_use) {
    // Rows up to in_use are enabled and the rest disabled; a count of 0 or less disables the whole
    // column.
    for (int k = 1; k <= count; ++k) d.set_enabled(ids[k - 1], k <= in_use);
}

void set_position_row(rd::Dialog& d, const DialogIds& ids, int k, bool on) {
    d.set_enabled(ids.x[k - 1], on);
    d.set_enabled(ids.y[k - 1], on);
}

void set_ray_row(rd::Dialog& d, const DialogIds& ids, int j, bool on) {
    d.set_enabled(ids.emitter[j - 1], on);
    d.set_enabled(ids.detector[j - 1], on);
    d.set_enabled(ids.iref[j - 1], on);
    d.set_enabled(ids.intensity[j - 1], on);
}

std::string file_message(std::string_view file) {
    return " ERROR: " + std::string(file) + " cannot be opened";
}

// Fills the dialog from the defaults file; a record that cannot be read ends the filling with
// what was shown so far.
void load(rd::Dialog& d, const LayoutKind& kind) {
    const DialogIds& ids = kind.ids;
    const LoadedLayout loaded = read_defaults(kind.file, ids.sizes);
    // A negative count means that the file did not open, 0 that its first record could not be
    // read. In the second case the dialog is left as it is, without a message.
    if (loaded.records < 0) {
        message(kMsgError, file_message(kind.file));
        return;
    }
    if (loaded.records < 1) return;
    const Layout& l = loaded.layout;
    // A ray needs two positions, so n is at least 2, and at least one ray is in use. The upper
    // limits keep the counts within the tables.
    const int32_t n = std::max(2, std::min(kMaxPositions, l.n));
    const int32_t m = std::max(1, std::min(kMaxRays, l.m));
    d.set_text(kCountN, fio::fmt("(I4)", n));
    d.set_text(kCountM, fio::fmt("(I4)", m));
    d.set_text(kParamA, real_text(l.a));
    for (int s = 0; s < ids.sizes; ++s) d.set_text(ids.size[s], real_text(l.size[s]));
    d.set_text(kRhoRef, real_text(l.rhoref));
    // The head is record 1, so position k is record k + 1 and the rays follow the last position.
    // The filling stops at the first row that was not read.
    int record = 1;
    for (int k = 1; k <= kMaxPositions; ++k) {
        if (++record > loaded.records) return;
        d.set_text(ids.x[k - 1], real_text(l.pos[k - 1].x));
        d.set_text(ids.y[k - 1], real_text(l.pos[k - 1].y));
        // Rows beyond the count in use still show their values and are only disabled.
        if (k > n) set_position_row(d, ids, k, false);
    }
    for (int j = 1; j <= kMaxRays; ++j) {
        if (++record > loaded.records) return;
        const RayRow& r = l.rays[j - 1];
        d.set_text(ids.emitter[j - 1], fio::fmt("(I3)", r.emitter));
        d.set_text(ids.detector[j - 1], fio::fmt("(I3)", r.detector));
        d.set_text(ids.iref[j - 1], real_text(r.iref));
        d.set_text(ids.intensity[j - 1], real_text(r.intensity));
        if (j > m) set_ray_row(d, ids, j, false);
    }
    // Reached only when all records were read. The loops above disable rows but enable none, so
    // these calls give back rows that an earlier, smaller count had disabled.
    enable_rays(d, ids, m);
    enable_positions(d, ids, n);
}

// The defaults file lives in FILES below the current folder, made when missing as the model
// dialog makes it for its models. A file that cannot be written is told in the message window
// and on the console; the dialog keeps its fields and the file what it held.
void save(const rd::Dialog& d, const LayoutKind& kind) {
    if (!fio::find_folder("FILES")) {
        // With an error code the call does not throw. A folder that could not be made shows up as
        // a failed write below.
        std::error_code ec;
        std::filesystem::create_directory("FILES", ec);
    }
    std::string why;
    if (write_defaults(kind.file, read_fields(d, kind.ids), kind.ids.sizes, &why)) return;
    message(kMsgError, file_message(kind.file));
    (void)fio::write_line(kConsole, " ERROR: " + why);
    (void)fio::write_line(kConsole, " The defaults are not saved; the dialog keeps its fields.");
}

// The layout drawn in the graphs window: the section, the rays between their positions and the
// numbered positions. Stores nothing.
void plot(const rd::Dialog& d, const LayoutKind& kind) {
    const Layout raw = read_fields(d, kind.ids);
    // A count of 0 or less needs no care here: the loops do not run, and the section is drawn
    // alone.
    const int32_t n = std::min(kMaxPositions, raw.n);
    const int32_t m = std::min(kMaxRays, raw.m);
    const std::array<float, 4> r = plot_range(raw, kind);

    winshell::set_focus(kStatusWindow);
    // The setup fixes the coordinates for all that follows, so the range has to be known before
    // it.
    graphics::GMFSTW(2, 1, kStatusWindow, 2, 14, "X [m]", "Y [m]", 0, 1, 0, 1, r[0], r[1], r[2],
                     r[3]);
    graphics::GMFAXE(2, 7, 15);
    kind.outline(raw);
    for (int j = 1; j <= m; ++j) {
        const int32_t e = raw.rays[j - 1].emitter, dt = raw.rays[j - 1].detector;
        // A ray with a position number out of use is passed over without a message; the test also
        // keeps the indices below inside pos.
        if (e < 1 || e > n || dt < 1 || dt > n) continue;
        const float x[2] = {raw.pos[e - 1].x, raw.pos[dt - 1].x};
        const float y[2] = {raw.pos[e - 1].y, raw.pos[dt - 1].y};
        graphics::GMFPL(2, x, y, 11);
    }
    // Drawn after the rays, so that the numbered marks lie over the ends of the lines.
    for (int k = 1; k <= n; ++k) graphics::GMFMRKL(raw.pos[k - 1].x, raw.pos[k - 1].y, 37, k, 1);
    graphics::GMFSW(1);
    winshell::set_focus(kConsole);
}

} // namespace

// ---- fields ---------------------------------------------------------------------------------

int32_t field_int(const rd::Dialog& d, int id) {
    // The status is not looked at; v starts at 0, so a field from which nothing is stored counts
    // as 0. The later steps treat 0 as not given.
    int32_t v = 0, status = 0;
    TAKISD(field_text(d, id), kFieldChars, 0, v, status);
    return v;
}

float field_real(const rd::Dialog& d, int id) {
    float v = 0;
    int32_t status = 0;
    TAKERD(field_text(d, id), kFieldChars, 0, v, status);
    return v;
}

// Takes the fields as they stand, without limits or substitutes. Counts can therefore be out of
// range, and whoever uses the layout clamps them first.
Layout read_fields(const rd::Dialog& d, const DialogIds& ids) {
    Layout l;
    l.n = field_int(d, kCountN);
    l.m = field_int(d, kCountM);
    l.a = field_real(d, kParamA);
    l.rhoref = field_real(d, kRhoRef);
    for (int s = 0; s < ids.sizes; ++s) l.size[s] = field_real(d, ids.size[s]);
    // Disabled rows are read too, so saving keeps their values for the day the count is raised
    // again.
    for (int k = 0; k < kMaxPositions; ++k)
        l.pos[k] = {field_real(d, ids.x[k]), field_real(d, ids.y[k])};
    for (int j = 0; j < kMaxRays; ++j)
        l.rays[j] = {field_int(d, ids.emitter[j]), field_int(d, ids.detector[j]),
                     field_real(d, ids.iref[j]), field_real(d, ids.intensity[j])};
    return l;
}

void enable_positions(rd::Dialog& d, const DialogIds& ids, int32_t count) {
    // A count above the number of rows simply enables them all.
    set_group(d, ids.x.data(), kMaxPositions, count);
    set_group(d, ids.y.data(), kMaxPositions, count);
}

void enable_rays(rd::Dialog& d, const DialogIds& ids, int32_t count) {
    set_group(d, ids.emitter.data(), kMaxRays, count);
    set_group(d, ids.detector.data(), kMaxRays, count);
    set_group(d, ids.iref.data(), kMaxRays, count);
    set_group(d, ids.intensity.data(), kMaxRays, count);
}

// ---- defaults file --------------------------------------------------------------------------

LoadedLayout read_defaults(std::string_view file, int sizes) {
    LoadedLayout out;
    if (!fio::open_text(kDataFile, file, fio::Status::Unknown).ok()) {
        out.records = -1;
        return out;
    }
    Layout& l = out.layout;
    // Counts the records read without error and passes the outcome on. The loops below stop at the
    // first failure, so records tells the caller how far the layout can be used.
    auto step = [&](fio::IoStatus st) {
        if (!st.ok()) return false;
        ++out.records;
        return true;
    };
    // The head has one size for a circular section and two for a rectangular one, so sizes must be
    // the value the file was written with.
    bool ok =
        step(sizes == 2 ? fio::read_list(kDataFile, l.n, l.m, l.a, l.rhoref, l.size[0], l.size[1])
                        : fio::read_list(kDataFile, l.n, l.m, l.a, l.rhoref, l.size[0]));
    for (int k = 0; ok && k < kMaxPositions; ++k)
        ok = step(fio::read_list(kDataFile, l.pos[k].x, l.pos[k].y));
    for (int j = 0; ok && j < kMaxRays; ++j) {
        RayRow& r = l.rays[j];
        ok = step(fio::read_list(kDataFile, r.emitter, r.detector, r.iref, r.intensity));
    }
    // Also reached after a failed record, so that the unit is free for the next reading or
    // writing.
    fio::close_unit(kDataFile);
    return out;
}

std::vector<std::string> defaults_lines(const Layout& l, int sizes) {
    std::vector<std::string> lines;
    lines.reserve(kFileRecords);
    lines.push_back(sizes == 2
                        ? fio::fmt("(2I5,4E11.3)", l.n, l.m, l.a, l.rhoref, l.size[0], l.size[1])
                        : fio::fmt("(2I5,3E11.3)", l.n, l.m, l.a, l.rhoref, l.size[0]));
    // All rows are written whatever n and m are, because the reader expects the full number of
    // records.
    for (const Position& p : l.pos) lines.push_back(fio::fmt("(2E11.3)", p.x, p.y));
    // An empty ray row is stored as 1, 1, 1.0, 1.0. Zero intensities become 1 in final_rays as
    // well, so the file holds what the computation would use.
    auto one = [](float v) { return v == 0 ? 1.0f : v; };
    for (const RayRow& r : l.rays)
        lines.push_back(fio::fmt("(2I5,2E11.3)", std::max(1, r.emitter), std::max(1, r.detector),
                                 one(r.iref), one(r.intensity)));
    return lines;
}

bool write_defaults(std::string_view file, const Layout& layout, int sizes, std::string* why) {
    // Written whole: a write that fails leaves the file as it was.
    fio::IoStatus st = fio::open_text(kDataFile, file, fio::Status::Rewrite);
    // After the first failure the remaining lines are skipped and st keeps the message of that
    // failure.
    for (const std::string& line : defaults_lines(layout, sizes))
        if (st.ok()) st = fio::write_line(kDataFile, line);
    // The unit is closed on both paths. After an error the result of closing is discarded so that
    // it cannot replace the first message; otherwise closing can itself fail, and its result
    // decides.
    if (!st.ok())
        (void)fio::close_unit(kDataFile, true);
    else
        st = fio::close_unit(kDataFile);
    // The caller may pass no string if it does not need the reason.
    if (!st.ok() && why) *why = st.message;
    return st.ok();
}

// ---- geometry -------------------------------------------------------------------------------

bool circle_chord(Point pe, Point pd, float R, Chord& c) {
    // Points of the line are pe + t * (pd - pe), and t solves A t^2 + B t + C = 0. For R = 1, pe =
    // (-2, 0) and pd = (2, 0), A = 16, B = -16, C = 3 and D = 64, so t1 = 0.75 and t2 = 0.25,
    // which give (1, 0) and (-1, 0).
    const float dx = pd.x - pe.x, dy = pd.y - pe.y;
    const float A = dx * dx + dy * dy;
    const float B = 2 * (pe.x * dx + pe.y * dy);
    const float C = pe.x * pe.x + pe.y * pe.y - R * R;
    const float D = B * B - 4 * A * C;
    // No chord when the line misses the circle or when both positions coincide, which would divide
    // by zero; the negated test also catches a NaN. A tangent passes with p1 equal to p2. On
    // failure c is not touched.
    if (!(D >= 0) || A == 0) return false;
    const float root = std::sqrt(D);
    const float t1 = (root - B) / (2 * A);
    const float t2 = -(B + root) / (2 * A);
    // Here t is not held to 0 to 1, so positions inside the circle still give the chord of the
    // whole line. The rectangle is handled differently and takes the segment alone.
    c.p1 = {pe.x + t1 * dx, pe.y + t1 * dy};
    c.p2 = {pe.x + t2 * dx, pe.y + t2 * dy};
    return true;
}

// A corner lies on two sides and is accepted twice: a later crossing at the same point as p1
// does not replace a p2 that differs from it, so a segment through two opposite corners keeps
// its diagonal rather than a chord of length 0.
bool rectangle_chord(Point pe, Point pd, float w2, float h2, Chord& c) {
    const float dx = pd.x - pe.x, dy = pd.y - pe.y;
    int found = 0;
    bool distinct = false; // p2 differs from p1
    // The rectangle is centred on the origin, with w2 and h2 as half its width and height. Each
    // call tests the crossing with the line of one side.
    auto accept = [&](float t, bool horizontal_side) {
        if (!(t >= 0 && t <= 1)) return;
        const Point p{pe.x + t * dx, pe.y + t * dy};
        // Only the coordinate along the side is tested. The other one lies on the side by the
        // choice of t, and rounding could make a test of it fail.
        if (horizontal_side ? !(std::fabs(p.x) <= w2) : !(std::fabs(p.y) <= h2)) return;
        if (found++ == 0) {
            c.p1 = p;
            return;
        }
        // With w2 = h2 = 1, a segment from (-2, -2) to (2, 2) meets the top at (1, 1) and the
        // bottom at (-1, -1). The right side gives (1, 1) again, which equals p1 and is ignored,
        // so the diagonal remains.
        const bool differs = p.x != c.p1.x || p.y != c.p1.y;
        if (differs || !distinct) c.p2 = p;
        distinct = distinct || differs;
    };
    // A segment parallel to a pair of sides would divide by zero there; the other pair is enough
    // to give both ends.
    if (dy != 0) {
        accept((h2 - pe.y) / dy, true);  // top
        accept(-(h2 + pe.y) / dy, true); // bottom
    }
    if (dx != 0) {
        accept((w2 - pe.x) / dx, false);  // right
        accept(-(w2 + pe.x) / dx, false); // left
    }
    // One crossing means that the segment ends inside, and that is no chord. Touching a single
    // corner can count as two crossings at one point; the length is then 0 and mean_density gives
    // kNoChordDensity.
    return found >= 2;
}

float chord_length(const Chord& c) {
    const float dx = c.p1.x - c.p2.x, dy = c.p1.y - c.p2.y;
    return std::sqrt(dx * dx + dy * dy);
}

float mean_density(float rhoref, float intensity, float iref, float a, float L) {
    if (L == 0) return kNoChordDensity;
    // The exponential law of attenuation solved for density, relative to the reference. Equal
    // intensities give rhoref; an intensity lower by the factor e, with a = 0.01 and L = 0.1,
    // gives rhoref + 1000. The caller makes sure that a and both intensities are positive.
    return rhoref - std::log(intensity / iref) / (a * L);
}

// ---- model ----------------------------------------------------------------------------------

FinalRays final_rays(const Layout& raw, bool numbers_from_one, ChordFinder chord) {
    FinalRays f;
    f.n = std::min(kMaxPositions, std::max(2, raw.n));
    f.m = std::min(kMaxRays, std::max(1, raw.m));
    // Only an exact zero is replaced. A negative parameter stays, and the test in the loop then
    // skips each ray.
    f.a = raw.a == 0 ? 1.0f : raw.a;
    // A copy, so the substitutes below go to the model but not back into the caller's layout.
    f.rays = raw.rays;
    for (int j = 1; j <= f.m; ++j) {
        RayRow& r = f.rays[j - 1];
        RayOutcome& o = f.out[j - 1];
        // The two layouts treat bad numbers differently: either a number below 1 is raised to 1,
        // or a ray with any number out of range is dropped and its intensities are not stored
        // either.
        if (numbers_from_one) {
            r.emitter = std::max(1, r.emitter);
            r.detector = std::max(1, r.detector);
        } else if (r.emitter < 1 || r.detector < 1 || r.emitter > f.n || r.detector > f.n) {
            o.recorded = false;
            continue;
        }
        if (r.iref == 0) r.iref = 1.0f;
        if (r.intensity == 0) r.intensity = 1.0f;
        // The skips from here on leave recorded alone, so such a ray can still have its
        // intensities stored.
        if (!(f.a > 0 && r.intensity > 0 && r.iref > 0)) continue;
        // Needed when numbers were raised to 1, since their upper limit has not been tested on
        // that path; it guards the indexing of pos.
        if (r.emitter > f.n || r.detector > f.n) continue;
        const Position pe = raw.pos[r.emitter - 1], pd = raw.pos[r.detector - 1];
        if (!chord({pe.x, pe.y}, {pd.x, pd.y}, raw, o.chord)) continue;
        o.computed = true;
        o.density = mean_density(raw.rhoref, r.intensity, r.iref, f.a, chord_length(o.chord));
    }
    return f;
}

void store_rays(const Layout& raw, const FinalRays& f) {
    // These key-points share their numbers with the ray ends and the outline, which are written
    // later and take precedence, so this loop has to come first.
    for (int k = 1; k <= f.n; ++k) {
        XPT(k) = raw.pos[k - 1].x;
        YPT(k) = raw.pos[k - 1].y;
    }
    for (int j = 1; j <= f.m; ++j) {
        const RayOutcome& o = f.out[j - 1];
        if (o.recorded) {
            MOP(j, 4) = f.rays[j - 1].iref;
            MOP(j, 5) = f.rays[j - 1].intensity;
        }
        if (o.computed) MOP(j, 3) = o.density;
        // Each ray is a curve of two key-points with fixed numbers: ray 3 is curve 3 and joins
        // key-points 5 and 6. The numbering holds for skipped rays too, so the outline can start
        // at 2m + 1.
        NCRP(j) = 2;
        ICR(1, j) = 2 * j - 1;
        ICR(2, j) = 2 * j;
    }
    // A ray without a chord keeps its two key-points at the origin, whatever an earlier
    // computation left there.
    for (int j = 1; j <= f.m; ++j) {
        const RayOutcome& o = f.out[j - 1];
        const Chord c = o.computed ? o.chord : Chord{};
        XPT(2 * j - 1) = c.p1.x;
        YPT(2 * j - 1) = c.p1.y;
        XPT(2 * j) = c.p2.x;
        YPT(2 * j) = c.p2.y;
    }
    NTC = f.m;
    TOMOENDS = 2 * f.m;
    TOMORAYS = f.m;
    // The parameter after substitution, as used for the densities.
    TOMOA = f.a;
    TOMORHO = raw.rhoref;
}

void store_outline(int32_t m, const std::vector<Point>& points,
                   const std::vector<std::vector<int32_t>>& curves,
                   const std::vector<int32_t>& surface) {
    const int32_t first = 2 * m; // the key-point before the outline's first
    for (size_t k = 0; k < points.size(); ++k) {
        XPT(first + 1 + int32_t(k)) = points[k].x;
        YPT(first + 1 + int32_t(k)) = points[k].y;
    }
    for (size_t c = 0; c < curves.size(); ++c) {
        // The outline's curves follow the rays, one curve per ray: with 3 rays the first of them
        // is curve 4.
        const int32_t curve = m + 1 + int32_t(c);
        NCRP(curve) = int32_t(curves[c].size());
        for (size_t i = 0; i < curves[c].size(); ++i)
            ICR(1 + int32_t(i), curve) = first + curves[c][i];
    }
    NSFP(1) = int32_t(surface.size());
    for (size_t k = 0; k < surface.size(); ++k) ISF(1 + int32_t(k), 1) = first + surface[k];
    // The totals are set, not added to, so the model's counts afterwards cover just the rays and
    // the outline. For 3 rays and the circle, with 9 points and 4 arcs, NPT is 15 and NCR is 7.
    NPT = first + int32_t(points.size());
    NCR = m + int32_t(curves.size());
    NSF = 1;
}

void report_skipped(const FinalRays& f) {
    // One message covers all reasons for a skipped ray: a number out of range, a value that is not
    // positive, or no chord. A chord of length 0 counts as computed and is not reported.
    for (int j = 1; j <= f.m; ++j)
        if (!f.out[j - 1].computed)
            message(kMsgError, fio::fmt("(' Zero parameter or intersection, ray',I3)", j));
}

// ---- dialog ---------------------------------------------------------------------------------

void add_rows(std::vector<rd::ControlTemplate>& controls, const DialogIds& ids,
              const RowGeometry& g) {
    using K = rd::ControlKind;
    for (int k = 1; k <= kMaxPositions; ++k) {
        const int top = g.position_top[k - 1];
        // Rows up to 29 have a label each. From row 30 on, one taller text holds the remaining
        // numbers, so g.last_labels has to fit the spacing of those rows.
        if (k < 30)
            controls.push_back(
                {K::Static, rd::kNoId, std::to_string(k), g.label_x, top + 2, g.label_w, 8});
        if (k == 30)
            controls.push_back(
                {K::Static, rd::kNoId, std::string(g.last_labels), g.label_x, top, g.label_w, 31});
        controls.push_back({K::Edit, ids.x[k - 1], "", g.x_at, top, g.x_w, 12});
        controls.push_back({K::Edit, ids.y[k - 1], "", g.y_at, top, g.y_w, 12});
    }
    for (int j = 1; j <= kMaxRays; ++j) {
        const int top = g.ray_top[j - 1];
        controls.push_back({K::Edit, ids.emitter[j - 1], "", g.emitter_at, top, g.number_w, 12});
        controls.push_back({K::Edit, ids.detector[j - 1], "", g.detector_at, top, g.number_w, 12});
        controls.push_back({K::Edit, ids.iref[j - 1], "", g.iref_at, top, g.intensity_w, 12});
        controls.push_back(
            {K::Edit, ids.intensity[j - 1], "", g.intensity_at, top, g.intensity_w, 12});
    }
}

std::array<float, 4> plot_range(const Layout& raw, const LayoutKind& kind) {
    // The range starts from the section and can only grow, so the section stays visible wherever
    // the positions are.
    std::array<float, 4> r = kind.start_range(raw);
    const int32_t n = std::min(kMaxPositions, raw.n);
    for (int k = 0; k < n; ++k) {
        r[0] = std::min(r[0], raw.pos[k].x);
        r[1] = std::max(r[1], raw.pos[k].x);
        r[2] = std::min(r[2], raw.pos[k].y);
        r[3] = std::max(r[3], raw.pos[k].y);
    }
    // The margin comes from the widened range: with x from -0.6 to 0.6 and a position at 1.0, the
    // width is 1.6 and a divisor of 10 gives -0.76 to 1.16.
    const float dx = (r[1] - r[0]) / kind.x_margin_divisor;
    const float dy = (r[3] - r[2]) / kind.y_margin_divisor;
    return {r[0] - dx, r[1] + dx, r[2] - dy, r[3] + dy};
}

void layout_event(rd::Dialog& d, int id, const LayoutKind& kind) {
    switch (id) {
    case kCountN:
        // Comes with each change of the count, so rows follow the typing; an empty field reads as
        // 0 and disables them all.
        enable_positions(d, kind.ids, std::min(kMaxPositions, field_int(d, kCountN)));
        break;
    case kCountM:
        enable_rays(d, kind.ids, std::min(kMaxRays, field_int(d, kCountM)));
        break;
    case kReadDefault:
    case kInitialCall:
        load(d, kind);
        break;
    case kSaveDefault:
        save(d, kind);
        break;
    case kPlotGeometry:
        plot(d, kind);
        break;
    case kFinalCall:
        // The fields are read here, so the dialog must still exist when this event is sent.
        kind.compute(read_fields(d, kind.ids));
        break;
    default:
        break;
    }
}

void run_layout(const LayoutKind& kind, int calculate, const rd::Callback& callback) {
    rd::Dialog d;
    if (!d.init(kind.resource)) {
        (void)fio::write_list(fio::kConsole,
                              "ERROR DIALOG " + std::string(kind.symbol) + " NOT FOUND");
        return;
    }
    // Fills the dialog from the defaults file before the handlers are attached and before the user
    // sees it.
    callback(d, kInitialCall, rd::Event::Clicked);
    for (int id : {kCountN, kCountM, kReadDefault, kSaveDefault, kPlotGeometry}) d.on(id, callback);
    // The final call comes before release, because the computation reads its input from the
    // dialog's fields.
    if (d.run_modal() == calculate) callback(d, kFinalCall, rd::Event::Clicked);
    d.release();
}

} // namespace korvid::calculators::tomography
