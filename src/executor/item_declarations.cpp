// The items of the commands and what each needs first, as data: one row per item that names
// something or has a range. The ranges are the commands' own (their help's stated ranges, the
// capacities of the model's tables); an item a command takes as any number has no row.
#include "executor/item_declarations.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "executor/geometric_model.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;

namespace {

using K = ItemKind;
constexpr double kAny = 1e30;
constexpr int32_t kRows = rtd::kMopRows;

// clang-format off
constexpr ItemRule kRules[] = {
    // points, curves, surfaces and their meshes
    {"CIRCLE", 1, K::Count, 1, kMaxCurves, kZeroOk, "first curve"},
    {"CIRCLE", 4, K::Count, 1, kMaxCurves, 0, "segment count"},
    {"ARC", 1, K::Count, 1, kMaxCurves, kZeroOk, "first curve"},
    {"ARC", 5, K::Count, 1, kMaxCurves, 0, "segment count"},
    // (a group of 0 is the body's to say: it quits the generation)
    {"MCR2", 4, K::Count, 1, kMaxMpGroups, kZeroOk, "MP-group", {}, "nothing is made"},
    {"MCR2", 5, K::Count, 1, kMaxMpGroups, kZeroOk, "MP-group", {}, "nothing is made"},
    {"MCR2", 6, K::Count, 1, kMaxRcGroups, kZeroOk, "RC-group", {}, "nothing is made"},
    {"MCR2", 7, K::Count, 1, kMaxRcGroups, kZeroOk, "RC-group", {}, "nothing is made"},
    {"MCR2", 8, K::Count, 1, kMaxRcGroups, kZeroOk, "RC-group", {}, "nothing is made"},
    {"MND", 1, K::Node}, {"MND", 2, K::Node},
    {"MND", 6, K::Choice, 0, 0, 0, "control", "0-2"},
    // functions and integrals
    {"INTGCR", 1, K::Curve, 0, 0, kRequired}, {"INTGCR", 2, K::Function, 0, 0, kZeroOk},
    {"INTGSF", 1, K::Surface, 0, 0, kRequired}, {"INTGSF", 2, K::Function, 0, 0, kZeroOk},
    {"INTGEL", 2, K::Function, 0, 0, kZeroOk},
    {"INITIA", 2, K::Function, 0, 0, kZeroOk},
    // conditions: held values below 0, loads 1 to 10, transfer conditions 21 to 50
    {"NFCR", 3, K::Choice, 0, 0, 0, "status", "<0 1-10 21-50"},
    {"NFCT", 3, K::Choice, 0, 0, 0, "status", "<0 1-10 21-50"},
    {"NFSF", 3, K::Choice, 0, 0, 0, "status", "<0 1-10 21-50"},
    {"NF", 3, K::Choice, 0, 0, 0, "status", "<0 1-10 21-50"},
    {"NFPT", 3, K::Choice, 0, 0, 0, "status", "<0 1-10 21-50"},
    // runs
    // (the boxing program refuses a ratio that makes no box or too many)
    {"BOX", 1, K::Value, 0, kAny, kAboveLo, "box size ratio"},
    {"DETDEF", 8, K::Value, 0, kAny, kAboveLo, "aperture diameter"},
    {"TSTEP", 1, K::Count, 1, 2147483647.0, 0, "number of time steps"},
    {"TSTEP", 2, K::Value, 0, kAny, 0, "time step"},
    {"TRUSS", 1, K::Count, 1, 2147483647.0, 0, "number of random trials"},
    // columns of the observation matrix
    {"TCLEAR", 1, K::Column}, {"TCLEAR", 2, K::Column},
    {"WMODIF", 1, K::Column},
    {"INPUT", 1, K::Count, 0, 5, 0, "number of inputs"},
    {"INPUT", 2, K::Column}, {"INPUT", 3, K::Column}, {"INPUT", 4, K::Column},
    {"INPUT", 5, K::Column}, {"INPUT", 6, K::Column},
    {"MOMENT", 1, K::Column, 1, 10, kRequired}, {"FMOM", 1, K::Column, 1, 10, kRequired},
    {"IDMSER", 1, K::Column, 1, 10, kRequired}, {"PASERI", 1, K::Column, 1, 10, kRequired},
    {"TCLIP", 1, K::Column, 1, 10, kRequired}, {"TCZERI", 1, K::Column, 1, 10, kRequired},
    {"TCSET", 1, K::Column, 1, 10, kRequired}, {"TCINP", 1, K::Column, 1, 10, kRequired},
    {"TCSET", 2, K::Count, 1, 19, 0, "column kind"},
    {"COPYTO", 1, K::Column, 1, 10, kRequired}, {"COPYTO", 2, K::Column, 1, 10, kRequired},
    {"NORM", 1, K::Column, 1, 10, kRequired}, {"NORM", 2, K::Column, 1, 10, kRequired},
    {"SMOOTH", 1, K::Column, 1, 10, kRequired}, {"SMOOTH", 2, K::Column, 1, 10, kRequired},
    {"TCINT", 1, K::Column, 1, 10, kRequired}, {"TCINT", 2, K::Column, 1, 10, kRequired},
    {"TAIL", 1, K::Column, 1, 10, kRequired}, {"TAIL", 2, K::Column, 1, 10, kRequired},
    {"TAIL", 3, K::Choice, 0, 0, 0, "tail kind", "-3--1 1-3"},
    {"TCBGR", 1, K::Column, 1, 10, kRequired}, {"TCBGR", 2, K::Column, 1, 10, kRequired},
    {"TRCOR", 1, K::Column, 1, 10, kRequired}, {"TRCOR", 2, K::Column, 1, 10, kRequired},
    {"TCRND", 1, K::Column, 1, 10, kRequired}, {"TCRND", 2, K::Column, 1, 10, kRequired},
    {"TCDEC", 1, K::Column, 1, 10, kRequired}, {"TCDEC", 2, K::Column, 1, 10, kRequired},
    {"TCYSHF", 1, K::Column, 1, 10, kRequired}, {"TCYSHF", 2, K::Column, 1, 10, kRequired},
    {"TCSUB", 1, K::Column, 1, 10, kRequired}, {"TCSUB", 2, K::Column, 1, 10, kRequired},
    {"TCSUB", 3, K::Column, 1, 10, kRequired},
    {"TCJOIN", 1, K::Column, 1, 10, kRequired}, {"TCJOIN", 2, K::Column, 1, 10, kRequired},
    {"TCJOIN", 3, K::Column, 1, 10, kRequired},
    {"TCNT", 1, K::Count, 2, kRows, 0, "number of rows"},
    {"TCFFT", 1, K::Choice, 0, 0, 0, "method", "1-4"},
    {"TCFFT", 2, K::Column, 1, 10, kRequired}, {"TCFFT", 3, K::Column, 1, 10, kRequired},
    // pictures and lists of kvd's loop, checked before they draw, pick or ask
    {"GRAPH", 1, K::Count, 0, kDofSlots, 0, "DOF kind"},
    {"GRAPH", 2, K::Count, 0, 4, 0, "value set"},
    {"STREAM", 2, K::Count, 0, 2147483647.0, 0, "number of time steps"},
    {"EPLOT", 1, K::Element, 0, 0, kZeroOk}, {"EPLOT", 2, K::Element, 0, 0, kZeroOk},
    {"EPLOT", 4, K::Choice, 0, 0, 0, "group kind", "0-3"},
    {"GTC", 1, K::Count, 1, 10, 0, "number of curves"},
    {"GTC", 2, K::Column}, {"GTC", 3, K::Column}, {"GTC", 4, K::Column},
    {"GTC", 5, K::Column}, {"GTC", 6, K::Column}, {"GTC", 7, K::Column},
    {"GTC", 8, K::Column}, {"GTC", 9, K::Column}, {"GTC", 10, K::Column},
    {"GTC", 11, K::Column},
    {"TCPLOT", 1, K::Column},
    {"TCPXY", 1, K::Column}, {"TCPXY", 2, K::Column},
    {"TCPXYM", 1, K::Column}, {"TCPXYM", 2, K::Column},
    {"GTF", 1, K::Column}, {"GTL", 1, K::Column},
    {"NIDENT", 1, K::Choice, 0, 0, 0, "zone", "1-3"},
    {"NIDENT", 2, K::Count, 1, kDofSlots, 0, "DOF kind"},
    {"EIDENT", 1, K::Choice, 0, 0, 0, "choice", "1-6"},
    {"NFPLOT", 1, K::Node}, {"NFPLOT", 2, K::Node},
    {"NFPLOT", 4, K::Count, 1, kDofSlots, 0, "DOF kind"},
    {"PFPLOT", 1, K::Choice, 0, 0, 0, "zone", "1-3"},
    {"PFPLOT", 2, K::Count, 1, kDofSlots, 0, "DOF kind"},
    {"PFPLOT", 3, K::Choice, 0, 0, 0, "size", "0-3"},
    {"GFCR", 1, K::Curve}, {"GFCR", 2, K::Function},
    {"GD3", 1, K::Surface}, {"GD3", 2, K::Function},
    {"DETFUN", 1, K::Function},
    // (in a command file the body says it)
    {"PT", 1, K::Count, 1, kMaxPoints, kTypedOnly, "point", {}, "nothing is made"},
    // The groups and elements whose words a prompt offers: said before it offers any
    {"RCPUMP", 1, K::Count, 1, kMaxEGroups, kTypedOnly | kOwnRulesInFile, "E-group"},
    {"RCPUMP", 2, K::Count, 1, kMaxRcGroups, kTypedOnly | kOwnRulesInFile, "RC-group"},
    {"RCEPUM", 1, K::Element, 0, 0, kTypedOnly},
    {"RCROSS", 1, K::Count, 1, kMaxRcGroups, kTypedOnly | kOwnRulesInFile, "RC-group"},
    {"RCHEX", 1, K::Count, 1, kMaxRcGroups, kTypedOnly | kOwnRulesInFile, "RC-group"},
    {"RCHEV", 1, K::Count, 1, kMaxEGroups, kTypedOnly | kOwnRulesInFile, "E-group"},
    {"RCHEV", 2, K::Count, 1, kMaxRcGroups, kTypedOnly | kOwnRulesInFile, "RC-group"},
    {"RCEHEV", 1, K::Element, 0, 0, kTypedOnly},
    {"RCSTUB", 1, K::Count, 1, kMaxEGroups, kTypedOnly | kOwnRulesInFile, "E-group"},
    {"RCSTUB", 2, K::Count, 1, kMaxRcGroups, kTypedOnly | kOwnRulesInFile, "RC-group"},
    {"RCSTH", 1, K::Count, 1, kMaxEGroups, kTypedOnly | kOwnRulesInFile, "E-group"},
    {"RCSTH", 2, K::Count, 1, kMaxRcGroups, kTypedOnly | kOwnRulesInFile, "RC-group"},
};

constexpr Prerequisite kNeeds[] = {
    {"NFCR", kNeedsNodes}, {"NFCT", kNeedsNodes}, {"NFSF", kNeedsNodes},
    {"INITIA", kNeedsNodes}, {"DETDOF", kNeedsNodes | kNeedsElements},
    // the rows a column command works on
    {"MOMENT", kNeedsRows, 1}, {"FMOM", kNeedsRows, 1}, {"TCDEV", kNeedsRows, 1},
    {"NORM", kNeedsRows, 1}, {"TCNT", kNeedsRows, 1}, {"TMAX", kNeedsRows, 1},
    {"TCINT", kNeedsRows, 1}, {"TCSUB", kNeedsRows, 0}, {"TCLIP", kNeedsRows, 0},
    {"TCZERI", kNeedsRows, 0}, {"TCDEC", kNeedsRows, 2}, {"TAIL", kNeedsRows, 4},
    {"TCBGR", kNeedsRows, 4}, {"TRCOR", kNeedsRows, 4}, {"TCRND", kNeedsRows, 4},
    {"SMOOTH", kNeedsRows, 4}, {"TCJOIN", kNeedsRows, 4},
};
// Commands whose every item is a value taken as given (a coordinate, a tolerance, a property,
// a switch the body keeps), or whose items name a model, a file, a label or an expression the
// body reads as text (see items_read_by_body).
constexpr std::string_view kValuesOrTexts[] = {
    "ZDEF", "ND", "MPROP", "ACCURA", "OPTION", "FOAM", "FOAMS", "FOAMSE", "FOAMV", "PMERGE",
    "NMERGE", "NMERGS", "INIKVD", "METHOD", "PARLIM", "PARSET", "CRITER", "TCDT", "TCEND",
    "SCALE", "COMPAR", "CONVOL", "LINREG", "INIMOD", "OUTPUT", "PARLAB", "PARDEF", "FUNDEF",
    "FUNVAL", "WRITEB", "NAMEPR", "WRITE", "OPEN", "MOP", "CLOSE", "READB", "REOMAT", "READTS",
    "READ", "VALUE", "RMODEL", "TCFUN", "TCFR", "FLUENF", "FLUENT", "UNIFIL", "EPIPER", "EPIPE",
    "ELONEX", "SOLVE",
};
// Commands whose items name entities and groups that the body looks up where it finds them, and
// says by the same rule when they name nothing (see geometric_model.hpp); the control lines are
// declared beside them from their own list.
constexpr std::string_view kNamedByBody[] = {
    "ANALYS", "ACTSET", "PTCR2", "CR2PT", "CR3PT", "CRNPT", "CTR", "CRN", "SF4PT", "SF8PT", "SF3PT",
    "SF6PT", "SFCR", "VL8PT", "SFEXTR", "VLSF", "NDEL", "EDEL", "CRDEL", "SFDEL", "PTDEL", "EGROUP",
    "RCONST", "RCHEX", "RCPUMP", "RCEPUM", "RCHEV", "RCEHEV", "RCSTUB", "RCSTH", "RCROSS", "CURDEF",
    "E", "MVL", "MSF", "MCT", "PPT", "PARDEL", "MCR", "MCR4", "ATTACH", "ERMOD", "ERMEL", "ERMSF",
    "MOFE", "LTN", "CTN", "LTE", "CTE", "DETDEF", "INLET",
};
// clang-format on

std::string keyword() { return std::string(cmdline::trim_right(Keyword.view())); }

std::string number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// The item as typed, without blanks.
std::string typed_text(int32_t k) {
    std::string t(cmdline::trim_right(ItemText.view(k)));
    const size_t b = t.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : t.substr(b);
}

int32_t entity_count(ItemKind kind) {
    switch (kind) {
    case K::Node:
        return std::min<int32_t>(ND, kMaxNodes);
    case K::Element:
        return std::min<int32_t>(NE, kMaxElements);
    case K::Point:
        return std::min<int32_t>(NPT, kMaxPoints);
    case K::Curve:
        return std::min<int32_t>(NCR, kMaxCurves);
    case K::Surface:
        return std::min<int32_t>(NSF, kMaxSurfaces);
    case K::Volume:
        return std::min<int32_t>(NVL, kMaxVolumes);
    case K::Contour:
        return std::min<int32_t>(NCONT, kMaxContours);
    default:
        return 0;
    }
}

std::string_view entity_name(ItemKind kind) {
    switch (kind) {
    case K::Node:
        return "node";
    case K::Element:
        return "element";
    case K::Point:
        return "point";
    case K::Curve:
        return "curve";
    case K::Surface:
        return "surface";
    case K::Volume:
        return "volume";
    case K::Contour:
        return "contour";
    default:
        return "item";
    }
}

bool function_defined(int32_t f) {
    if (f >= -10 && f <= 50) return IFUN(f) != 0;
    return std::abs(f) >= 101 && std::abs(f) <= 105;
}

std::string choices_said(std::string_view choices) {
    std::string t;
    size_t at = 0;
    while (at < choices.size()) {
        size_t end = choices.find(' ', at);
        if (end == std::string_view::npos) end = choices.size();
        std::string r(choices.substr(at, end - at));
        at = end + 1;
        if (r == "<0") r = "below 0";
        else if (const size_t dash = r.find('-', 1); dash != std::string::npos)
            r = r.substr(0, dash) + " to " + r.substr(dash + 1);
        t += (t.empty() ? "" : at >= choices.size() ? " or " : ", ") + r;
    }
    return t;
}

// One item against its rule; false when it fails (said).
bool item_fits(const ItemRule& r) {
    const int32_t k = r.item;
    const int32_t n = ItemInt(k);
    const double v = double(ItemReal(k));
    const std::string shown = typed_text(k).empty() ? number(n) : typed_text(k);
    const auto out_of = [&](const std::string& range) {
        report_fault(" " + keyword() + ": item " + std::to_string(k) + " (" + shown +
                     ") is out of range: " + std::string(r.what) + " " + range +
                     "; nothing is done");
        return false;
    };
    switch (r.kind) {
    case K::Node:
    case K::Element:
    case K::Point:
    case K::Curve:
    case K::Surface:
    case K::Volume:
    case K::Contour: {
        if (n == 0 && (r.flags & kZeroOk)) return true;
        const int32_t m = (r.flags & kSigned) ? std::abs(n) : n;
        return geometry::names_one_of(k, m, entity_count(r.kind), entity_name(r.kind), r.instead);
    }
    case K::Function:
        if (!(n >= -10 && n <= 50) && !(std::abs(n) >= 101 && std::abs(n) <= 105)) {
            item_names_nothing(k, "function", "functions are -10 to 50 (and 101 to 105)");
            return false;
        }
        // A function below 0 may stand for what the command gives without one; one not defined
        // is 1, as a function's value is before FUNDEF or CURDEF: the line runs, and says so.
        if (n > 0 && !function_defined(n))
            report_warning(" " + keyword() + ": item " + std::to_string(k) + " (" + shown +
                           ") names no function defined (FUNDEF, CURDEF); its value is 1");
        return true;
    case K::Column: {
        const int32_t lo = r.lo == 0 && r.hi == 0 ? 1 : int32_t(r.lo);
        const int32_t hi = r.lo == 0 && r.hi == 0 ? rtd::kMopColumns : int32_t(r.hi);
        return geometry::names_in_range(k, n, lo, hi, "column", "nothing is done");
    }
    case K::Count:
        if (n == 0 && (r.flags & kZeroOk)) return true;
        if (v >= r.lo && v <= r.hi && double(n) >= r.lo && double(n) <= r.hi) return true;
        // A number of a table (a group, a curve of the table) is said as the bodies say theirs.
        if (r.hi < 2147483647.0 && r.lo >= 0 && r.lo <= 1 && r.what.find(' ') == std::string_view::npos) {
            item_names_nothing(k, r.what,
                               std::string(r.what) + "s are " + number(r.lo) + " to " +
                                   number(r.hi) + ": " +
                                   std::string(r.instead.empty() ? "nothing is done" : r.instead));
            return false;
        }
        return out_of(r.hi >= 2147483647.0 ? number(r.lo) + " or more"
                                           : number(r.lo) + " to " + number(r.hi));
    case K::Value:
        if (std::isfinite(v) && ((r.flags & kAboveLo) ? v > r.lo : v >= r.lo) && v <= r.hi)
            return true;
        return out_of(r.hi >= kAny ? ((r.flags & kAboveLo) ? "above " : "") + number(r.lo) +
                                         ((r.flags & kAboveLo) ? "" : " or more")
                                   : number(r.lo) + " to " + number(r.hi));
    case K::Choice:
        if (in_choices(n, r.choices)) return true;
        return out_of(choices_said(r.choices));
    }
    return true;
}

// The items of the line that are there (the last one given, at most 46).
int32_t items_given() { return std::clamp<int32_t>(ItemCount, 0, kMaxItems); }

bool needs_met(const Prerequisite& p) {
    if (p.needs & (kNeedsNodes | kNeedsElements)) {
        const bool elements = (p.needs & kNeedsElements) != 0;
        if (!(ND > 0 && (!elements || NE > 0))) {
            report_fault(" " + keyword() + ": the model has " +
                         std::string(ND <= 0 ? "no nodes" : "no elements") +
                         ": mesh it first (MCR, MSF, MVL, E or READ); nothing is done");
            return false;
        }
    }
    if ((p.needs & kNeedsRows) && rtd::mop_rows() <= p.rows) {
        const int32_t rows = rtd::mop_rows();
        report_fault(" " + keyword() + ": the observation matrix has " +
                     (rows == 0 ? std::string("no rows") : std::to_string(rows) + (rows == 1 ? " row" : " rows")) +
                     "; the command needs more than " + std::to_string(p.rows) +
                     " (T, ROM or READ fill it); nothing is done");
        return false;
    }
    return true;
}

// Items whose meaning depends on another item: the method of TCFFT and the three items per
// parameter of PARFIT.
bool dependent_items_fit(std::string_view command, bool typed) {
    const auto given = [&](int32_t k) {
        return k <= items_given() && !(typed && typed_text(k).empty());
    };
    bool ok = true;
    if (command == "TCFFT") {
        const int32_t mode = ItemInt(1);
        if (mode >= 1 && mode <= 3) {
            if (given(4) || !typed)
                ok = item_fits({"TCFFT", 4, K::Column, 1, 10}) && ok;
            if (given(5))
                ok = item_fits({"TCFFT", 5, K::Value, 0, 1, 0, "suppression level"}) && ok;
        } else if (mode == 4 && given(4)) {
            ok = item_fits({"TCFFT", 4, K::Value, -1, 1, 0, "smoothing level"}) && ok;
        }
    } else if (command == "PARFIT") {
        for (int32_t i = 1; 3 * i <= kMaxItems && i <= rtd::kMaxParameters; ++i) {
            if (given(3 * i - 1))
                ok = item_fits({"PARFIT", 3 * i - 1, K::Count, 0, 2147483647.0, 0, "fitting mode"}) && ok;
            if (given(3 * i) && !(ItemReal(3 * i) > 0.0f && ItemReal(3 * i) <= 1.0f))
                ok = item_fits({"PARFIT", 3 * i, K::Value, 1e-30, 1, 0, "relaxation factor"}) && ok;
        }
    }
    return ok;
}

} // namespace

bool in_choices(int32_t n, std::string_view choices) {
    size_t at = 0;
    while (at < choices.size()) {
        size_t end = choices.find(' ', at);
        if (end == std::string_view::npos) end = choices.size();
        const std::string_view r = choices.substr(at, end - at);
        at = end + 1;
        if (r == "<0") {
            if (n < 0) return true;
            continue;
        }
        const size_t dash = r.find('-', 1);
        int32_t a = 0, b = 0;
        std::from_chars(r.data(), r.data() + (dash == std::string_view::npos ? r.size() : dash), a);
        b = a;
        if (dash != std::string_view::npos) std::from_chars(r.data() + dash + 1, r.data() + r.size(), b);
        if (n >= a && n <= b) return true;
    }
    return false;
}

std::span<const ItemRule> item_rules() { return kRules; }
std::span<const Prerequisite> prerequisites() { return kNeeds; }

std::string_view declared_name(Body body) { return body_name(body); }

int32_t items_per_parameter(std::string_view command) {
    return command == "PARSET" ? 1 : command == "PARFIT" ? 3 : 0;
}

namespace {

// The declaration by command, made once: a command line asks for its rows at every pass of a
// loop, and most commands have none.
struct Declared {
    std::vector<const ItemRule*> rules;
    std::vector<const Prerequisite*> needs;
};
const std::unordered_map<std::string_view, Declared>& by_command() {
    static const std::unordered_map<std::string_view, Declared> index = [] {
        std::unordered_map<std::string_view, Declared> m;
        for (const ItemRule& r : kRules) m[r.command].rules.push_back(&r);
        for (const Prerequisite& p : kNeeds) m[p.command].needs.push_back(&p);
        for (std::string_view c : {std::string_view("TCFFT"), std::string_view("PARFIT")}) m[c];
        for (std::string_view c : kValuesOrTexts) m[c];
        for (std::string_view c : kNamedByBody) m[c];
        for (const cmdline::ControlKeyword& c : cmdline::kControlKeywords) m[trim_right(c.key6)];
        return m;
    }();
    return index;
}

} // namespace

bool is_declared(std::string_view command) { return by_command().count(command) != 0; }

bool refuse_declared(std::string_view command, bool typed) {
    const auto found = by_command().find(command);
    if (found == by_command().end()) return false;
    for (const Prerequisite* p : found->second.needs)
        if (!needs_met(*p)) return true;
    bool ok = true;
    for (const ItemRule* rule : found->second.rules) {
        const ItemRule& r = *rule;
        const bool given = r.item <= items_given() && !(typed && typed_text(r.item).empty());
        if (!given && (typed || !(r.flags & kRequired))) continue;
        if ((r.flags & kTypedOnly) && !typed) continue;
        // An item the command cannot do without, left out.
        if (!given) {
            const std::string_view what = !r.what.empty()        ? r.what
                                          : r.kind == K::Column   ? std::string_view("column")
                                          : r.kind == K::Function ? std::string_view("function")
                                                                  : entity_name(r.kind);
            report_fault(" " + keyword() + ": item " + std::to_string(r.item) + " (" +
                         std::string(what) + ") is missing; nothing is done");
            ok = false;
            continue;
        }
        // An item that is no value is said where a file's values are read; typed, here.
        if (given && !cmdline::item_translated(r.item) && !typed_text(r.item).empty()) {
            if (typed) {
                std::string text = typed_text(r.item);
                TUPC(static_cast<int32_t>(text.size()), text.data(), text.data());
                const std::string why = cmdline::untranslated_reason(text);
                report_fault(" ERROR: item " + std::to_string(r.item) + " of " + keyword() + " (" +
                             text + ") is not a value" + (why.empty() ? "" : ": " + why) +
                             "; the line is not executed");
                ok = false;
            }
            continue;
        }
        ok = item_fits(r) && ok;
    }
    ok = dependent_items_fit(command, typed) && ok;
    return !ok;
}

} // namespace korvid::executor
