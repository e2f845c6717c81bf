// Model lists: material properties, real constants, element groups, elements, element
// parameters, nodes, fixed and loaded DOF, keypoints, surfaces, volumes, curves and contours
// into the listing file, and the contour count asked on the console.
#include "menus/list_commands.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "felib/integrals.hpp"
#include "menus/element_means.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;

namespace {

// The status of each list's last prompt (kept as the handlers keep theirs).
int32_t g_status[16];

struct Range {
    int32_t first = 0, last = 0, step = 0;
};

// The range lists, in the order of their slots in g_status.
enum RangeListId : int32_t {
    kMaterialList,
    kConstantList,
    kGroupList,
    kElementList,
    kParameterList,
    kNodeList,
    kFixedList,
    kPointList,
    kSurfaceList,
    kVolumeList,
    kCurveList,
    kRangeListCount
};

// A range list's prompt: the console note before it, the count and key it is asked with, what
// it lists and the numbers those may have (the groups defined when `defined`, else the table's
// capacity).
struct RangeList {
    std::string_view note;
    int32_t (*count)();
    std::string_view key, what;
    int32_t capacity;
    bool defined = false;
};

constexpr RangeList kRangeLists[] = {
    {" Write material properties of elements MPROP into DBG file.", [] { return NMP(); }, "FLI",
     "material groups", capacity::kMpGroups, true},
    {" Write real parameters of elements RCONST into DBG-file.", [] { return NRC(); }, "FLI",
     "real-constant groups", capacity::kRcGroups, true},
    {" Write integer parameters of elements EGROUP into DBG-file.", [] { return NEG(); }, "FLI",
     "element groups", capacity::kEGroups, true},
    {" Write element connectivity matrix (nodes of elements)", [] { return NE(); }, "FLI",
     "elements", capacity::kElements},
    {"", [] { return NE(); }, "EPLIST", "elements", capacity::kElements},
    {"", [] { return ND(); }, "NFPLOT", "nodes", capacity::kNodes},
    {" Fixed/loaded DOF (nodal parameter) list.", [] { return ND(); }, "FLI", "nodes",
     capacity::kNodes},
    {" Write list of keypoints PT into DBG-file", [] { return NPT(); }, "FLI", "keypoints",
     capacity::kPoints},
    {" Write list of surfaces SF into DBG-file", [] { return NSF(); }, "FLI", "surfaces",
     capacity::kSurfaces},
    {" Write list of volumes VL into DBG-file", [] { return NVL(); }, "FLI", "volumes",
     capacity::kVolumes},
    {" Write list of curves CR into DBG-file", [] { return NCR(); }, "FLI", "curves",
     capacity::kCurves},
};
static_assert(std::size(kRangeLists) == size_t(kRangeListCount));
static_assert(std::size(g_status) >= size_t(kRangeListCount));

int32_t defined(int32_t count, int32_t most) { return std::clamp(count, 0, most); }

// The prompt of a range list and its checks. The range must lie inside 1..cap at both ends, so
// that a downward range never starts beyond the table; a zero increment lists nothing. A range
// refused after the prompt is said on the console, so that an empty listing is never a mystery.
bool ask_range(RangeListId id, Range& r) {
    const RangeList& t = kRangeLists[id];
    if (!t.note.empty()) fio::write_line(kConsoleUnit, t.note);
    const int32_t count = t.count();
    const int32_t cap = t.defined ? defined(count, t.capacity) : t.capacity;
    if (prompt(count, t.key, g_status[id]) != 0) return false;
    r = {ItemInt(1), ItemInt(2), ItemInt(3)};
    const auto inside = [cap](int32_t n) { return n >= 1 && n <= cap; };
    if (!inside(r.first) || !inside(r.last)) {
        const std::string what(t.what);
        if (t.defined && cap < 1)
            nothing_listed("no " + what + " are defined");
        else if (t.defined)
            nothing_listed("the " + what + " defined are 1 to " + std::to_string(cap));
        else
            nothing_listed("the " + what + " are numbered 1 to " + std::to_string(cap));
        return false;
    }
    if (r.step == 0) {
        nothing_listed("the increment must not be 0");
        return false;
    }
    return true;
}

template <class Entry> void list_range(const Range& r, Entry entry) {
    const int32_t count = (r.last - r.first + r.step) / r.step;
    for (int32_t k = 0; k < count; ++k) entry(r.first + k * r.step);
}

} // namespace

void RMPLIST(bool&) {
    Range r;
    if (!ask_range(kMaterialList, r)) return;
    title_block("MPLIS", " MP Funct    VALUE");
    list_range(r, [](int32_t g) {
        for (int32_t i = 1; i <= 26; ++i)
            fio::write_fmt(kListingUnit, "(I3,':[',I2,']',ES10.3,1X,A27)", g, MPFUN(g, i),
                           MPTAB(g, i), mp_caption(i));
    });
}

void RRCLIST(bool&) {
    Range r;
    if (!ask_range(kConstantList, r)) return;
    title_block("RCLIST", "  RC   VALUE");
    list_range(r, [](int32_t g) {
        for (int32_t i = 1; i <= 30; ++i)
            fio::write_fmt(kListingUnit, "(I3,':',ES10.3,1X,A32)", g, RCTAB(g, i), rc_caption(i));
    });
}

void REGLIST(bool&) {
    Range r;
    if (!ask_range(kGroupList, r)) return;
    title_block("EGLIST", " EG S/T Gss x/r S/S Met f(p)  NAME");
    list_range(r, [](int32_t g) {
        const int32_t k = std::max(EGTAB(g, kEgEname), 1);
        fio::write_fmt(kListingUnit, "(I3,':',I2,5I4,3X,A)", g, EGTAB(g, kEgTrans),
                       EGTAB(g, kEgGauss), EGTAB(g, kEgAxis), EGTAB(g, kEgStress),
                       EGTAB(g, kEgType), EGTAB(g, kEgHydr), kind_name(k));
    });
}

void RELIST(bool&) {
    Range r;
    if (!ask_range(kElementList, r)) return;
    title_block("ELIST", " EL   EG RC MP  ND1  ND2  ND3  ND4  ND5  ND6  ND7  ND8  ND9 ND10 ND11 "
                         "ND12 ND13 ND14 ND15 ND16 ND17 ND18 ND19 ND20");
    list_range(r, [](int32_t e) {
        // A node count or start beyond the connectivity table is read no further than its end.
        const int32_t start = LUE(e);
        int32_t n = std::min(std::abs(MUE(e)), 20);
        if (start < 0 || start + n > IUE.size) n = 0;
        fio::write_line(kListingUnit,
                        fio::fmt("(I5,':',I2,2I3)", e, IEGE(e), IRCE(e), IMPE(e)) +
                            int_run(n, 5, [start](int32_t j) { return std::abs(IUE(start + j)); }));
    });
}

void REPLIST(bool&) {
    Range r;
    if (!ask_range(kParameterList, r)) return;
    const int32_t p = ItemInt(4);
    if (p < 1 || p > kEparNames) {
        nothing_listed("the parameter index must be 1 to " + std::to_string(kEparNames));
        return;
    }
    title_block("EPLIST",
                fio::fmt("(' EL',5X,A8)", epar_name(p)) +
                    (element_mean_stress(p).empty() ? "" : " the element's mean stress"),
                false);
    list_range(r, [p](int32_t e) {
        // An element without a valid group or kind has no column for any parameter.
        const int32_t g = IEGE(e);
        const int32_t k = g >= 1 && g <= capacity::kEGroups ? EGTAB(g, kEgEname) : 0;
        const int32_t c = k >= 1 && k <= kElementKinds ? KNEP(k, p) : 0;
        if (c >= 1 && c <= kEparColumns)
            fio::write_fmt(kListingUnit, "(I6,':',ES10.3)", e, EPAR(e, c));
        else
            fio::write_list(kConsoleUnit, " Parameter ", epar_name(p), " is not defined in element",
                            e);
    });
}

void RNDLIST(bool&) {
    Range r;
    if (!ask_range(kNodeList, r)) return;
    if (ItemInt(4) > capacity::kDofKinds) {
        nothing_listed("the DOF kind must be 1 to 30");
        return;
    }
    const int32_t K = std::max(ItemInt(4), 1);
    title_block("NDLIST", fio::fmt("(' ND       X        Y',5X,A4,'1',5X,A4,'2 STATUS')",
                                   dof_name(K), dof_name(K)));
    const int32_t nodes = defined(ND, capacity::kNodes);
    list_range(r, [K, nodes](int32_t n) {
        const int32_t j = LPU(K) + n;
        handler_state().EntryIndex = j;
        // A kind that is not stored (LPU -1) has no values: shown as zeros, nothing read.
        const bool stored = LPU(K) >= 0 && j >= 1 && j <= capacity::kSetWords;
        fio::write_fmt(kListingUnit, "(I5,':',2ES9.2,2ES10.3,I3)", n, XND(n), YND(n),
                       stored ? V1(j) : 0.0f, stored ? V2(j) : 0.0f, stored ? IPU(j) : 0);
        for (int32_t m = 1; m <= nodes; ++m)
            if (m != n && ZND(m) == ZND(n) && XND(m) == XND(n) && YND(m) == YND(n))
                fio::write_fmt(kListingUnit, "(' ND',I7,I7,' coincide')", n, m);
    });
}

void RNFLIST(bool&) {
    Range r;
    if (!ask_range(kFixedList, r)) return;
    title_block("NFLIST", " ND  PAR  FUN  VALUE(B.C.)");
    const int32_t kinds = defined(NJ, capacity::kActiveDof);
    list_range(r, [kinds](int32_t n) {
        for (int32_t k = 1; k <= kinds; ++k) {
            const int32_t j = (k - 1) * capacity::kNodes + n;
            if (IPU(j) != 0)
                fio::write_fmt(kListingUnit, "(I4,1X,A4,I5.2,':',ES10.3)", n, dof_name(JPU(k)),
                               IPU(j), V1(j));
        }
    });
}

void RPTLIST(bool&) {
    Range r;
    if (!ask_range(kPointList, r)) return;
    title_block("PTLIST", " PT        X        Y      Z");
    const int32_t points = defined(NPT, capacity::kPoints);
    list_range(r, [points](int32_t p) {
        fio::write_fmt(kListingUnit, "(I4,':',3ES9.2)", p, XPT(p), YPT(p), ZPT(p));
        for (int32_t q = 1; q <= points; ++q)
            if (q != p && ZPT(q) == ZPT(p) && XPT(q) == XPT(p) && YPT(q) == YPT(p))
                fio::write_fmt(kListingUnit, "(' PT',I4,I4,' coincide')", p, q);
    });
}

namespace {

// SFLIST and VLLIST: each entity's keypoints after its number.
template <class Count, class Point>
void list_point_sets(RangeListId id, std::string_view title, std::string_view columns, int32_t most,
                     Count points, Point point) {
    Range r;
    if (!ask_range(id, r)) return;
    title_block(title, columns);
    list_range(r, [&](int32_t s) {
        fio::write_line(kListingUnit,
                        fio::fmt("(I4,': ')", s) + int_run(std::clamp(points(s), 0, most), 4,
                                                           [&](int32_t i) { return point(i, s); }));
    });
}

} // namespace

void RSFLIST(bool&) {
    list_point_sets(
        kSurfaceList, "SFLIST", "  SF   PT1 PT2 PT3 PT4 pt5 pt6 pt7 pt8", 8,
        [](int32_t s) { return NSFP(s); }, [](int32_t i, int32_t s) { return ISF(i, s); });
}

void RVLLIST(bool&) {
    list_point_sets(
        kVolumeList, "VLLIST", "  VL   pt1 pt2 pt3 pt4 pt5 pt6 pt7 pt8", 20,
        [](int32_t v) { return NVLP(v); }, [](int32_t i, int32_t v) { return IVL(i, v); });
}

void RCRLIST(bool&) {
    Range r;
    if (!ask_range(kCurveList, r)) return;
    float total = 0.0f;
    title_block("CRLIS", " CR     L[m]     PT1  PT2  pt3");
    list_range(r, [&total](int32_t c) {
        float length = 0.0f;
        felib::CURLEN(c, length);
        fio::write_line(kListingUnit, fio::fmt("(I4,ES10.3,':')", c, length) +
                                          int_run(std::clamp(NCRP(c), 0, 3), 5,
                                                  [c](int32_t i) { return ICR(i, c); }));
        total += length;
    });
    fio::write_fmt(kListingUnit, "(' Total length of curves=',E10.3,' [m]')", total);
}

void RCTLIST(bool&) {
    title_block("CONTOURS", " CT   CR1  CR2...");
    for (int32_t c = 1; c <= defined(NCONT, capacity::kContours); ++c)
        fio::write_line(kListingUnit,
                        fio::fmt("(I4,':')", c) +
                            int_run(std::clamp(NCONTC(c), 0, capacity::kContourCurves), 5,
                                    [c](int32_t i) { return ICRCT(i, c); }));
}

void RNCT(bool&) {
    fio::write_fmt(kConsoleUnit, "(' No.of contours is',I2,'. Define new number of contours:')",
                   NCONT());
    // The model holds at most ten contours: another answer leaves the count as it was.
    int32_t n = 0;
    if (!fio::read_list(kConsoleUnit, n).ok() || n < 0 || n > capacity::kContours) {
        fio::write_line(kConsoleUnit, " Number of contours must be 0 to 10; not changed");
        return;
    }
    NCONT = n;
}

} // namespace korvid::menus
