// WPCS and RPCS.
#include "executor/geometry_file.hpp"

#include "executor/file_records.hpp"

#include "cmdline/command_files.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using namespace file_io;

namespace {

// One kind of entity given by point numbers: its count, points per entity and their slots.
struct EntityTable {
    const char* count_text;  // after the count on its line
    const char* heading;     // the column heading
    const char* what;        // the capacity message's name of the entity
    const char* points_what; // and of its point count
    int32_t capacity, max_points;
    int32_t& (*count)();
    int32_t& (*points)(int32_t);
    int32_t& (*point)(int32_t, int32_t);
};

const EntityTable kCurves{" NCR (No. of curves)",
                          " Index  NPTs PT1   PT2   PT3",
                          "CURVE",
                          "POINTS IN CURVE",
                          kMaxCurves,
                          3,
                          []() -> int32_t& { return NCR(); },
                          [](int32_t c) -> int32_t& { return NCRP(c); },
                          [](int32_t k, int32_t c) -> int32_t& { return ICR(k, c); }};
const EntityTable kSurfaces{" NSF (No. of surfaces)",
                            " Index  NPTs PT1   PT2   PT3   PT4   PT5   PT6   PT7   PT8",
                            "SURFACE",
                            "POINTS IN SURFACE",
                            kMaxSurfaces,
                            8,
                            []() -> int32_t& { return NSF(); },
                            [](int32_t s) -> int32_t& { return NSFP(s); },
                            [](int32_t k, int32_t s) -> int32_t& { return ISF(k, s); }};
const EntityTable kVolumes{" NVL (No. of volumes)",
                           " Index  NPTs PT1   PT2   PT3   PT4  PT5   PT6   PT7   PT8   PT9  "
                           "PT10  PT11  PT12  PT13  PT14  PT15  PT16  PT17  PT18  PT19  PT20",
                           "VOLUME",
                           "POINTS IN VOLUME",
                           kMaxVolumes,
                           20,
                           []() -> int32_t& { return NVL(); },
                           [](int32_t v) -> int32_t& { return NVLP(v); },
                           [](int32_t k, int32_t v) -> int32_t& { return IVL(k, v); }};

void write_entities(int32_t IU, const EntityTable& t) {
    const int32_t n = std::clamp<int32_t>(t.count(), 0, t.capacity);
    (void)fio::write_line(IU, "");
    (void)fio::write_fmt(IU, "(I6,A)", t.count(), t.count_text);
    (void)fio::write_line(IU, t.heading);
    std::vector<fio::Arg> args;
    for (int32_t e = 1; e <= n; ++e) {
        const int32_t np = t.points(e);
        args.assign({fio::Arg(e), fio::Arg(np)});
        for (int32_t k = 1; k <= std::clamp<int32_t>(np, 0, t.max_points); ++k)
            args.emplace_back(t.point(k, e));
        (void)fio::write_args(IU, fio::cached_format("(2I5,20I6)"), args);
    }
}

enum class Outcome { Done, Layout, Refused };

// Counts and points of one entity table after its blank line; echo: the listing lines of the
// curves.
Outcome read_entities(int32_t IU, const EntityTable& t, bool echo) {
    int32_t count = 0;
    if (!skip_lines(IU, 1) || !fio::read_list(IU, count).ok() || !skip_lines(IU, 1))
        return Outcome::Layout;
    if (count > t.capacity) {
        capacity_message(t.what, t.capacity);
        return Outcome::Refused;
    }
    if (count < 0) return Outcome::Layout;
    t.count() = count;
    int32_t number = 0, np = 0, points[20];
    for (int32_t e = 1; e <= count; ++e) {
        Statement s(IU);
        if (!s.read_values(number, np).ok()) return Outcome::Layout;
        if (np > t.max_points) {
            capacity_message(t.points_what, t.max_points);
            return Outcome::Refused;
        }
        if (np < 0) return Outcome::Layout;
        s.again();
        const fio::Target all[] = {number, np, std::span<int32_t>(points, size_t(np))};
        if (!s.read(all).ok()) return Outcome::Layout;
        t.points(e) = np;
        for (int32_t k = 1; k <= np; ++k) t.point(k, e) = points[k - 1];
        if (echo) {
            std::vector<fio::Arg> args{fio::Arg(number), fio::Arg(np)};
            for (int32_t k = 0; k < np; ++k) args.emplace_back(points[k]);
            (void)fio::write_args(kListing, fio::cached_format("(6I6)"), args);
        }
    }
    return Outcome::Done;
}

// The standard layout.
Outcome read_standard(int32_t IU) {
    int32_t count = 0;
    if (!skip_lines(IU, 1) || !fio::read_list(IU, count).ok()) return Outcome::Layout;
    // A count beyond the capacity is never stored: in a free-form list it is a point number.
    if (count >= 0 && count <= kMaxPoints) NPT = count;
    std::string line;
    if (!fio::read_line(IU, line).ok() || !line.starts_with(" Index")) return Outcome::Layout;
    if (count > kMaxPoints) {
        capacity_message("POINT", kMaxPoints);
        return Outcome::Refused;
    }
    if (count < 0) return Outcome::Layout;
    (void)fio::write_fmt(kListing, "(' Read x,y,z of',I6,' points')", count);
    int32_t number = 0;
    for (int32_t i = 1; i <= count; ++i) {
        if (!fio::read_list(IU, number, XPT(i), YPT(i), ZPT(i)).ok()) return Outcome::Layout;
        (void)fio::write_fmt(kListing, "(I6,3E12.4)", number, XPT(i), YPT(i), ZPT(i));
    }
    (void)fio::write_fmt(kConsole, "(' read ',I6,' X,Y,Z points correctly')", count);
    if (Outcome o = read_entities(IU, kCurves, true); o != Outcome::Done) return o;
    (void)fio::write_fmt(kConsole, "(' read ',I4,' curves correctly')", NCR());
    if (Outcome o = read_entities(IU, kSurfaces, false); o != Outcome::Done) return o;
    if (Outcome o = read_entities(IU, kVolumes, false); o != Outcome::Done) return o;
    (void)fio::write_fmt(kConsole, "(' Reading geometry completed',$)");
    return Outcome::Done;
}

// The free-form lists offered when the layout is not the standard one.
void read_free_form(int32_t IU) {
    format_message("Incompatible format for Point_Curve_Surfaces");
    console_line(" Data are not in the standard PCS format. It is possible");
    console_line("    1-read points in free format: ipt x y z (one line for each point)");
    console_line("    2-read lines (CR) in free format: icr ipt1 ipt2");
    console_line(" Any other number quits the operation. Please, specify number 0,1, or 2...");
    const int32_t key = cmdline::read_key();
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

void WPCS(int32_t IU) {
    (void)fio::write_line(IU, job_line());
    const int32_t npt = std::clamp<int32_t>(NPT, 0, kMaxPoints);
    (void)fio::write_line(IU, "");
    (void)fio::write_fmt(IU, "(I6,' NPT (No. of points)')", NPT());
    (void)fio::write_line(IU, " Index       X           Y         Z");
    for (int32_t i = 1; i <= npt; ++i)
        (void)fio::write_fmt(IU, "(I6,3E11.3)", i, XPT(i), YPT(i), ZPT(i));
    write_entities(IU, kCurves);
    write_entities(IU, kSurfaces);
    write_entities(IU, kVolumes);
}

void RPCS(int32_t IU) {
    WordSnapshot before;
    before.add(NPT.word, NVL.word);
    before.add(XPT.first, NVLP.last);
    switch (read_standard(IU)) {
    case Outcome::Done:
        break;
    case Outcome::Refused:
        before.restore();
        break;
    case Outcome::Layout:
        // What the standard reading took before the layout failed (a point number of a
        // free-form file read as the point count, say) is not the model's: the free-form
        // reading starts from the geometry as it was.
        before.restore();
        read_free_form(IU);
        break;
    }
    (void)fio::rewind(IU);
}

} // namespace korvid::executor
