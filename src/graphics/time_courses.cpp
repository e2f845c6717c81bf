// Time courses from the result histories: element parameters (GRATE) and DOF values (GRATN) at
// picked entities, with field snapshots while the DOF history is read.
#include "graphics/time_courses.hpp"
#include "core/unit_numbers.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "graphics/axes.hpp"
#include "graphics/curve_links.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <functional>
#include <span>
#include <string>

namespace korvid::graphics {

namespace {

using namespace core;

using core::units::kDataFile;
using core::units::kStatusWindow;
constexpr int32_t kMaxColumns = 10;

using Pick = std::function<void(int32_t&, int32_t&)>;

// Picks up to nine entities (1..last) into ITC(2..); returns NSEL, 1 when nothing was picked. A
// click other than a plain left click on an entity ends the picking; the tenth is not asked for.
int32_t pick_entities(const Pick& pick, int32_t last) {
    int32_t NSEL = 1, N = 0, B = 0;
    while (NSEL < kMaxColumns) {
        pick(N, B);
        if (N < 1 || N > last || B != 1) break;
        ++NSEL;
        ITC(NSEL) = N;
    }
    return NSEL;
}

void write_selected(std::string_view heading, int32_t NSEL) {
    std::string line(heading);
    for (int32_t k = 2; k <= NSEL; ++k) line += fio::fmt("(I6)", ITC(k));
    (void)fio::write_line(fio::kConsole, line);
}

// Opens the history <job><extension> on unit 3 past its header line; false (unit 3 closed)
// when it is missing or empty.
bool open_history(const std::string& name) {
    std::string header;
    if (fio::open_text(kDataFile, name, fio::Status::Old, fio::Access::ReadOnly).ok() &&
        fio::read_line(kDataFile, header).ok())
        return true;
    (void)fio::close_unit(kDataFile);
    return false;
}

// The first value of a step's time line, announced on the console, and the names line after it.
bool read_step_head(const std::string& name, float& T) {
    if (!fio::read_list(kDataFile, T).ok()) return false;
    (void)fio::write_fmt(fio::kConsole, "(A,A,A,E10.3)", " Reading data ", name, " time=", T);
    std::string names;
    return fio::read_line(kDataFile, names).ok();
}

// The courses of the picked entities as they are read: one row per complete step.
struct Courses {
    int32_t NSEL = 1, IT = 0;
    float T = 0.0f, VMIN = 1.0e10f, VMAX = -1.0e10f;

    void new_row() {
        ++IT;
        MOP(IT, 1) = T;
    }
    void store(int32_t k, float v) {
        MOP(IT, k) = v;
        VMIN = std::min(VMIN, v);
        VMAX = std::max(VMAX, v);
    }
    // Closes the history, draws the courses when they vary, and makes set-up 1 current.
    void finish(std::string_view caption) const;
};

// The graph of columns 2..NSEL over rows 1..IT with the picked numbers as labels; the columns
// become result courses (kind 2) that a redraw replays.
void draw_courses(std::string_view caption, int32_t NSEL, int32_t IT, float T, float VMIN,
                  float VMAX) {
    GMFSTW(2, 1, kStatusWindow, 5, 12, "time", caption, 0, 1, 0, 1, 0.0f, T, VMIN, VMAX);
    GMFAXE(2, 7, 15);
    QTC(1) = 1;
    for (int32_t k = 2; k <= NSEL; ++k) {
        QTC(k) = 2;
        curve_links().set_time_course_flag(k, 2);
        GMFPL(IT, &MOP(1, 1), &MOP(1, k), k);
        GMFTEXT(0.1f * float(k) * T, VMAX, k, 6, fio::fmt("(I6.2)", ITC(k)));
    }
    NTC = std::max<int32_t>(NTC, IT);
}

void Courses::finish(std::string_view caption) const {
    (void)fio::close_unit(kDataFile);
    if (VMIN < VMAX) draw_courses(caption, NSEL, IT, T, VMIN, VMAX);
    GMFSW(1);
}

int32_t kind_of(int32_t e) { return EGTAB(egroup_of(e), kEgEname); }
int32_t epar_count(int32_t kind) {
    return kind >= 1 && kind <= kElementKinds ? std::clamp<int32_t>(NEPK(kind), 0, kEparColumns)
                                              : 0;
}

// One element's record: its number, then its kind's parameters into EPAR (those read before a
// failure stay stored).
bool read_element(int32_t e) {
    const int32_t n = epar_count(kind_of(e));
    float values[kEparColumns];
    for (int32_t c = 1; c <= n; ++c) values[c - 1] = EPAR(e, c);
    int32_t number = 0;
    const bool ok = fio::read_list(kDataFile, number, std::span<float>(values, size_t(n))).ok();
    for (int32_t c = 1; c <= n; ++c) EPAR(e, c) = values[c - 1];
    return ok;
}

// One node's record: its number, then one value per active DOF kind into V3.
bool read_node(int32_t node, int32_t nj) {
    float values[kMaxActiveDof];
    for (int32_t j = 1; j <= nj; ++j) values[j - 1] = V3(kMaxNodes * (j - 1) + node);
    int32_t number = 0;
    const bool ok = fio::read_list(kDataFile, number, std::span<float>(values, size_t(nj))).ok();
    for (int32_t j = 1; j <= nj; ++j) V3(kMaxNodes * (j - 1) + node) = values[j - 1];
    return ok;
}

} // namespace

int32_t snapshot_interval(int32_t dof_structure, int32_t steps) {
    return dof_structure == 1 ? std::max(2, steps / 20) : std::max(5, steps / 5);
}

void GRATE(int32_t& IKEY) {
    int32_t ISTAT = 0;
    CurveLinks& links = curve_links();
    links.DIAP(IKEY, "GRATEL", ISTAT);
    const int32_t P = ItemInt(1);
    if (ISTAT != 0 || P < 1 || P > kEparNames) {
        (void)fio::write_fmt(fio::kConsole, "(A,I6,A,I3,A)", " wrong index of element parameter", P,
                             " (should be from 1 to", kEparNames, ")");
        return;
    }
    IKEY = P;
    (void)fio::write_line(fio::kConsole, " Use mouse to select elements (R-click ends)");
    float X1, X2, Y1, Y2;
    links.GMFSWC(1, 1, X1, X2, Y1, Y2);
    const int32_t NSEL = pick_entities(links.EIDENT, core::capacity::kElements);
    if (NSEL == 1) return GMFSW(1);
    write_selected(" Selected elements:", NSEL);

    const std::string name = ProblemName.trimmed() + ".TEP";
    if (!open_history(name)) return;
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    Courses c;
    c.NSEL = NSEL;
    while (c.IT < kMaxObsRows) {
        if (!read_step_head(name, c.T)) break;
        bool complete = true;
        for (int32_t e = 1; e <= ne && complete; ++e) complete = read_element(e);
        if (!complete) break;
        c.new_row();
        for (int32_t k = 2; k <= NSEL; ++k) {
            const int32_t E = ITC(k);
            const int32_t col = epar_column(kind_of(E), IKEY);
            if (col >= 1 && col <= kEparColumns) c.store(k, EPAR(E, col));
        }
    }
    c.finish(epar_name(IKEY));
}

void GRATN(int32_t& IKEY) {
    int32_t ISTAT = 0;
    CurveLinks& links = curve_links();
    links.DIAP(IKEY, "GRATIM", ISTAT);
    const int32_t P = ItemInt(1);
    if (ISTAT != 0 || P < 1 || P > kDofSlots) return;
    // A kind that the analysis does not carry has no column in the value sets.
    if (LPU(P) < 0) {
        (void)fio::write_line(fio::kConsole, " Warning: undefined DOF (change kind of analysis)");
        return;
    }
    IKEY = P;
    float X1, X2, Y1, Y2;
    links.GMFSWC(1, 1, X1, X2, Y1, Y2);
    const int32_t NSEL = pick_entities(links.NIDENT, core::capacity::kNodes);
    if (NSEL == 1) return GMFSW(1);
    write_selected(" Selected nodes:", NSEL);
    (void)fio::write_fmt(fio::kConsole, "(A,4E10.2)", " Opening GRAPH window in range:", X1, X2, Y1,
                         Y2);
    winshell::set_focus(kStatusWindow);
    GMFSTW(2, 0, kStatusWindow, 5, 12, "X", "Y", 0, 1, 0, 1, X1, X2, Y1, Y2);

    const std::string name = ProblemName.trimmed() + ".OUT";
    if (!open_history(name)) return;
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    const int32_t L = LPU(IKEY);
    const int32_t structure = AnalysisKind;
    const int32_t NSKIP = snapshot_interval(structure, STEP);
    int32_t first = -1;
    Courses c;
    c.NSEL = NSEL;
    while (c.IT < kMaxObsRows) {
        if (!read_step_head(name, c.T)) break;
        float CMIN = 1.0e10f, CMAX = -1.0e10f;
        bool complete = true;
        for (int32_t i = 1; i <= nd; ++i) {
            if (!(complete = read_node(i, nj))) break;
            const float w = V3(L + i);
            WPX(i) = w;
            V2(L + i) = w;
            CMIN = std::min(CMIN, w);
            CMAX = std::max(CMAX, w);
        }
        if (!complete) break;
        if (CMAX > CMIN && (c.IT % NSKIP == 0 || c.IT < 3)) {
            (void)fio::write_fmt(fio::kConsole, "(A,E10.3)", " Graph for time=", c.T);
            const std::string title = " TIME:" + fio::fmt("(F9.0)", c.T) + " ";
            winshell::set_focus(kStatusWindow);
            if (structure > 1) {
                links.GMFECTR({.IFLAG = first,
                               .N = 2,
                               .TITLE = title,
                               .NCH = 15,
                               .XMIN = X1,
                               .XMAX = X2,
                               .YMIN = Y1,
                               .YMAX = Y2,
                               .VMIN = CMIN,
                               .VMAX = CMAX,
                               .IC1 = 1,
                               .IC2 = kFieldTopColour,
                               .ICOL = 0},
                              &XND(1), &YND(1), &WPX(1), ne);
            } else {
                if (first & 1) GMFAXE(2, 7, 15);
                for (int32_t e = 1; e <= ne; ++e)
                    links.GPIPE(e, 2, 0, IKEY, 2, CMIN, CMAX, 0, kFieldTopColour);
            }
            first = 0;
        }
        c.new_row();
        for (int32_t k = 2; k <= NSEL; ++k) c.store(k, V3(L + ITC(k)));
    }
    c.finish(dof_name(IKEY));
}

} // namespace korvid::graphics
