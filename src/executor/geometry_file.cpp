// WPCS and RPCS.
#include "executor/geometry_file.hpp"

#include "executor/file_layout.hpp"
#include "executor/file_records.hpp"

#include "cmdline/command_files.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

// One kind of entity given by point numbers: its count, points per entity and their slots.
struct EntityTable {
    const char* heading;     // the column heading
    const char* what;        // the capacity message's name of the entity
    const char* points_what; // and of its point count
    int32_t capacity, max_points;
    int32_t& (*count)();
    int32_t& (*points)(int32_t);
    int32_t& (*point)(int32_t, int32_t);
};

const EntityTable kCurves{" Index  NPTs PT1   PT2   PT3",
                          "CURVE",
                          "POINTS IN CURVE",
                          kMaxCurves,
                          3,
                          []() -> int32_t& { return NCR(); },
                          [](int32_t c) -> int32_t& { return NCRP(c); },
                          [](int32_t k, int32_t c) -> int32_t& { return ICR(k, c); }};
const EntityTable kSurfaces{" Index  NPTs PT1   PT2   PT3   PT4   PT5   PT6   PT7   PT8",
                            "SURFACE",
                            "POINTS IN SURFACE",
                            kMaxSurfaces,
                            8,
                            []() -> int32_t& { return NSF(); },
                            [](int32_t s) -> int32_t& { return NSFP(s); },
                            [](int32_t k, int32_t s) -> int32_t& { return ISF(k, s); }};
const EntityTable kVolumes{" Index  NPTs PT1   PT2   PT3   PT4  PT5   PT6   PT7   PT8   PT9  "
                           "PT10  PT11  PT12  PT13  PT14  PT15  PT16  PT17  PT18  PT19  PT20",
                           "VOLUME",
                           "POINTS IN VOLUME",
                           kMaxVolumes,
                           20,
                           []() -> int32_t& { return NVL(); },
                           [](int32_t v) -> int32_t& { return NVLP(v); },
                           [](int32_t k, int32_t v) -> int32_t& { return IVL(k, v); }};

// An entity table's lines and rows into the Reading the writer writes.
void stage_entities(layout::Reading& r, const EntityTable& t) {
    const int32_t n = std::clamp<int32_t>(t.count(), 0, t.capacity);
    r.lines.push_back("");
    r.lines.push_back(t.heading);
    r.counts.push_back(t.count());
    auto& rows = r.tables.emplace_back(size_t(n));
    for (int32_t e = 1; e <= n; ++e) {
        const int32_t np = std::clamp<int32_t>(t.points(e), 0, t.max_points);
        auto& v = rows[size_t(e - 1)].values;
        v = {double(e), double(np)};
        for (int32_t k = 1; k <= np; ++k) v.push_back(t.point(k, e));
    }
}

using layout::Field;
using layout::Num;
using layout::Reading;
// An entity names the points of the same file.
int64_t file_points(const Reading& r) { return r.counts.at(0); }

constexpr Field kPointCount[] = {Field{"point count", Num::Int, layout::constant<0>,
                                        layout::constant<kMaxPoints>, "points a model holds",
                                        "POINT"}
                                      .as("I6")};
constexpr Field kPoint[] = {Field{"point number", Num::Int, layout::constant<1>,
                                  layout::constant<kMaxPoints>, "points a model holds"}
                                .as("I6"),
                            Field{"x", Num::Real}.as("E11.3"),
                            Field{"y", Num::Real}.as("E11.3"),
                            Field{"z", Num::Real}.as("E11.3")};
constexpr Field kCurveCount[] = {Field{"curve count", Num::Int, layout::constant<0>,
                                       layout::constant<kMaxCurves>, "curves a model holds",
                                       "CURVE"}
                                     .as("I6")};
constexpr Field kSurfaceCount[] = {Field{"surface count", Num::Int, layout::constant<0>,
                                         layout::constant<kMaxSurfaces>,
                                         "surfaces a model holds", "SURFACE"}
                                       .as("I6")};
constexpr Field kVolumeCount[] = {Field{"volume count", Num::Int, layout::constant<0>,
                                        layout::constant<kMaxVolumes>, "volumes a model holds",
                                        "VOLUME"}
                                      .as("I6")};
constexpr Field kCurve[] = {Field{"curve number", Num::Int, layout::constant<1>,
                                  layout::constant<kMaxCurves>, "curves a model holds"}
                                .as("I5"),
                            Field{"point count", Num::Int, layout::constant<0>,
                                  layout::constant<3>, "points of a curve", "POINTS IN CURVE"}
                                .as("I5")};
constexpr Field kSurface[] = {Field{"surface number", Num::Int, layout::constant<1>,
                                    layout::constant<kMaxSurfaces>, "surfaces a model holds"}
                                  .as("I5"),
                              Field{"point count", Num::Int, layout::constant<0>,
                                    layout::constant<8>, "points of a surface",
                                    "POINTS IN SURFACE"}
                                  .as("I5")};
constexpr Field kVolume[] = {Field{"volume number", Num::Int, layout::constant<1>,
                                   layout::constant<kMaxVolumes>, "volumes a model holds"}
                                 .as("I5"),
                             Field{"point count", Num::Int, layout::constant<0>,
                                   layout::constant<20>, "points of a volume", "POINTS IN VOLUME"}
                                 .as("I5")};
constexpr Field kEntityPoint[] = {
    Field{"point", Num::Int, layout::constant<1>, file_points, "points of the file"}.as("I6")};

constexpr layout::Statement kPointCountLine[] = {
    layout::captioned(kPointCount).laid_out({}, {}, "' NPT (No. of points)'")};
constexpr layout::Statement kCurveCountLine[] = {
    layout::captioned(kCurveCount).laid_out({}, {}, "' NCR (No. of curves)'")};
constexpr layout::Statement kSurfaceCountLine[] = {
    layout::captioned(kSurfaceCount).laid_out({}, {}, "' NSF (No. of surfaces)'")};
constexpr layout::Statement kVolumeCountLine[] = {
    layout::captioned(kVolumeCount).laid_out({}, {}, "' NVL (No. of volumes)'")};
constexpr layout::Statement kPointLine[] = {layout::numbers(kPoint)};
constexpr layout::Statement kCurveLine[] = {layout::listed(kCurve, 1, kEntityPoint)};
constexpr layout::Statement kSurfaceLine[] = {layout::listed(kSurface, 1, kEntityPoint)};
constexpr layout::Statement kVolumeLine[] = {layout::listed(kVolume, 1, kEntityPoint)};

// The line of the point heading; a file whose first lines are not these is taken as free-form
// lists.
constexpr int32_t kHeadingLine = 4;
constexpr layout::Record kRecords[] = {
    {layout::Kind::Line, "the job name"},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Counts, "the point count line", kPointCountLine},
    {layout::Kind::Line, "the point heading", {}, -1, 0, " Index"},
    {layout::Kind::Rows, "a point", kPointLine, 0},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Counts, "the curve count line", kCurveCountLine},
    {layout::Kind::Line, "the curve heading"},
    {layout::Kind::Rows, "a curve", kCurveLine, 1},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Counts, "the surface count line", kSurfaceCountLine},
    {layout::Kind::Line, "the surface heading"},
    {layout::Kind::Rows, "a surface", kSurfaceLine, 2},
    {layout::Kind::Line, "the blank line"},
    {layout::Kind::Counts, "the volume count line", kVolumeCountLine},
    {layout::Kind::Line, "the volume heading"},
    {layout::Kind::Rows, "a volume", kVolumeLine, 3},
};

// The entities of table k of the reading into the model; echo: the listing lines of the curves.
void store_entities(const Reading& r, size_t k, const EntityTable& t, bool echo) {
    t.count() = int32_t(r.counts[k]);
    int32_t e = 0;
    for (const auto& row : r.tables[k]) {
        const int32_t np = int32_t(row.values[1]);
        t.points(++e) = np;
        for (int32_t p = 1; p <= np; ++p) t.point(p, e) = int32_t(row.values[size_t(1 + p)]);
        if (echo) {
            std::vector<fio::Arg> args;
            for (double v : row.values) args.emplace_back(int32_t(v));
            (void)fio::write_args(kListing, fio::cached_format("(6I6)"), args);
        }
    }
}

void store_standard(const Reading& r) {
    const int32_t count = int32_t(r.counts[0]);
    NPT = count;
    (void)fio::write_fmt(kListing, "(' Read x,y,z of',I6,' points')", count);
    for (int32_t i = 1; i <= count; ++i) {
        const auto& v = r.tables[0][size_t(i - 1)].values;
        XPT(i) = float(v[1]), YPT(i) = float(v[2]), ZPT(i) = float(v[3]);
        (void)fio::write_fmt(kListing, "(I6,3E12.4)", int32_t(v[0]), XPT(i), YPT(i), ZPT(i));
    }
    (void)fio::write_fmt(kConsole, "(' read ',I6,' X,Y,Z points correctly')", count);
    store_entities(r, 1, kCurves, true);
    (void)fio::write_fmt(kConsole, "(' read ',I4,' curves correctly')", NCR());
    store_entities(r, 2, kSurfaces, false);
    store_entities(r, 3, kVolumes, false);
    (void)fio::write_fmt(kConsole, "(' Reading geometry completed',$)");
}

// A key as the console says it.
std::string key_name(int32_t key) {
    if (key == 27 || key == 227) return "Esc";
    if (key == 13 || key == 213) return "Enter";
    if (key > 32 && key < 127) return std::string(1, char(key));
    return std::to_string(key);
}

// The free-form lists offered when the layout is not the standard one; why: where the standard
// layout is not met, as the refusal says it.
void read_free_form(int32_t IU, const std::string& why) {
    format_message("Incompatible format for Point_Curve_Surfaces");
    console_line(" Data are not in the standard PCS format. It is possible");
    console_line("    1-read points in free format: ipt x y z (one line for each point)");
    console_line("    2-read lines (CR) in free format: icr ipt1 ipt2");
    console_line(" Any other number quits the operation. Please, specify number 0,1, or 2...");
    const int32_t key = cmdline::read_key();
    // The answer is said where the question stands, so that a listing shows what was chosen.
    const bool chosen = key == '1' || key == '2';
    console_line(chosen ? " " + std::string(1, char(key)) + " taken"
                        : " No list chosen (key " + key_name(key) + ")");
    if (!chosen) {
        core::report_fault(" ERROR: " + FileLines(IU).file() + " is not read: " + why +
                           ", and neither free-form list (1 or 2) was chosen; the model is kept "
                           "as it was.");
        return;
    }
    if (key == '1') {
        (void)fio::write_fmt(kConsole, "(' Reading points from unit',I3)", IU);
        (void)fio::rewind(IU);
        format_message("Read coordinates of selected POINTs I,X,Y,Z in free format");
        int32_t i = 0;
        float x = 0, y = 0, z = 0;
        while (fio::read_list(IU, i, x, y, z).ok() && i >= 1 && i <= kMaxPoints) {
            XPT(i) = x, YPT(i) = y, ZPT(i) = z;
            NPT = std::max<int32_t>(NPT, i);
            (void)fio::write_fmt(kConsole, "('  reading key-point',I5)", i);
        }
    } else if (key == '2') {
        format_message("Read selected CURVES I,IP1,IP2 in free format");
        (void)fio::rewind(IU);
        int32_t i = 0, p1 = 0, p2 = 0;
        while (fio::read_list(IU, i, p1, p2).ok() && i >= 1 && i <= kMaxCurves) {
            NCRP(i) = 2, ICR(1, i) = p1, ICR(2, i) = p2;
            NCR = std::max<int32_t>(NCR, i);
            (void)fio::write_fmt(kConsole, "('  reading line CR',I5)", i);
        }
    }
}

} // namespace

const layout::Layout layout::kGeometryLayout{
    "geometry file", "Incompatible format for Point_Curve_Surfaces", kRecords};

void WPCS(int32_t IU) {
    const int32_t npt = std::clamp<int32_t>(NPT, 0, kMaxPoints);
    layout::Reading r;
    r.lines = {job_line(), "", " Index       X           Y         Z"};
    r.counts = {NPT()};
    auto& points = r.tables.emplace_back(size_t(npt));
    for (int32_t i = 1; i <= npt; ++i)
        points[size_t(i - 1)].values = {double(i), XPT(i), YPT(i), ZPT(i)};
    for (const EntityTable* t : {&kCurves, &kSurfaces, &kVolumes}) stage_entities(r, *t);
    (void)layout::write(IU, layout::kGeometryLayout, r);
}

void RPCS(int32_t IU) {
    // A file whose point heading is not where the standard layout has it is taken as free-form
    // lists; one that has it is read whole as that layout or refused.
    std::string line;
    layout::TextLines lines(IU);
    int32_t n = 0;
    while (n < kHeadingLine && lines.next(line)) ++n;
    const bool standard = n == kHeadingLine && line.starts_with(" Index");
    (void)fio::rewind(IU);
    layout::Reading r;
    // An empty file is no list of any kind.
    if (!standard && n > 0)
        read_free_form(IU, n < kHeadingLine
                               ? "it ends after line " + std::to_string(n) +
                                     ", before the point heading of the standard PCS format"
                               : "line " + std::to_string(n) +
                                     " is not the point heading ( Index) of the standard PCS "
                                     "format");
    else if (layout::read(IU, layout::kGeometryLayout, r))
        store_standard(r);
    (void)fio::rewind(IU);
}

} // namespace korvid::executor
