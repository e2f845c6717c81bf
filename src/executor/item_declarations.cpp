// The one check of a line's items against its command's record: each item by its kind and
// range, the counts its list tells, the ranges its items give, and what the command needs
// first. A line typed at the prompt is checked on the items typed; a line of a command file
// on every item given and on those the command cannot do without.
#include "executor/item_declarations.hpp"

#include "cmdline/command_items.hpp"
#include "core/capacities.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "core/unit_numbers.hpp"
#include "executor/file_names.hpp"
#include "executor/geometric_model.hpp"
#include "executor/line_faults.hpp"
#include "executor/tcmodify.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvid::executor {

using namespace korvid::core;

namespace {

using K = ItemKind;
// The whole numbers an item holds: beyond a million its INTEGER value is 0.
constexpr double kWhole = 1000000;
constexpr size_t kFileNameField = 20;

std::string keyword() { return std::string(cmdline::trim_right(Keyword.view())); }

std::string number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// The item as typed, without blanks.
std::string typed_text(int32_t k) {
    if (k < 1 || k > kMaxItems) return {};
    std::string t(cmdline::trim_right(ItemText.view(k)));
    const size_t b = t.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : t.substr(b);
}

// The item as a message shows it: as typed, upper case.
std::string shown(int32_t k) {
    std::string t = typed_text(k);
    if (t.empty()) return number(ItemInt(k));
    TUPC(static_cast<int32_t>(t.size()), t.data(), t.data());
    return t;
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

int32_t group_capacity(ItemKind kind) {
    return kind == K::EGroup ? kMaxEGroups : kind == K::MpGroup ? kMaxMpGroups : kMaxRcGroups;
}

bool function_defined(int32_t f) {
    if (f >= capacity::kFunctionFirst && f <= capacity::kFunctionLast) return IFUN(f) != 0;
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
        if (r == "<0")
            r = "below 0";
        else if (const size_t dash = r.find('-', 1); dash != std::string::npos)
            r = r.substr(0, dash) + " to " + r.substr(dash + 1);
        t += (t.empty() ? "" : at >= choices.size() ? " or " : ", ") + r;
    }
    return t;
}

std::string what_of(const ItemSpec& s) {
    return std::string(s.what.empty() ? item_kind_name(s.kind) : s.what);
}

std::string_view instead_of(const ItemSpec& s) {
    return s.instead.empty() ? std::string_view("nothing is done") : s.instead;
}

// A file to read that is not there is never made: the line is refused before it opens one.
bool file_to_read(int32_t k) {
    std::string name = typed_text(k);
    if (name.size() > kFileNameField) name.resize(kFileNameField);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // An empty name is the body's to say.
    if (name.empty()) return true;
    const bool folder = name.find_first_of("\\/") != std::string::npos;
    if (folder ? fio::find_in_current(name) : fio::find_existing(name)) return true;
    // A folder of the name is there, but is nothing to read.
    if (names_a_folder(name)) {
        report_fault(" ERROR: " + name + " is not read: it is a folder, not a file");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path file(fio::native_path(name));
    // Said as the readers say it, with the files looked for, so that a name typed without its
    // extension shows.
    std::string looked = std::filesystem::absolute(file, ec).string();
    if (!folder)
        looked += ", " + (std::filesystem::absolute("FILES", ec) / file).string() + ", " +
                  (std::filesystem::path(fio::program_folder()) / "FILES" / file).string();
    report_fault(" ERROR: " + name + " is not read: there is no such file",
                 "; looked for " + looked);
    return false;
}

// A column formula sets a column of the matrix row by row: "Cn=..." with n 1 to 10 (the line
// editor has made it "Cn(I)=...").
bool column_formula(int32_t k) {
    std::string t = typed_text(k);
    TUPC(static_cast<int32_t>(t.size()), t.data(), t.data());
    const size_t eq = t.find('=');
    std::string target = eq == std::string::npos ? std::string() : t.substr(0, eq);
    if (target.size() > 3 && target.ends_with("(I)")) target.resize(target.size() - 3);
    const bool column_name = target.size() >= 2 && target[0] == 'C' &&
                             target.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!column_name) {
        // A variable of the model may be set row by row as well; a formula without '=' sets
        // nothing.
        if (eq != std::string::npos && !target.empty()) return true;
        report_fault(" ERROR: item " + std::to_string(k) + " of " + keyword() + " (" + t +
                     ") is no column formula (C2=C1*2): it sets nothing; the line is not executed");
        return false;
    }
    const int32_t c = target.size() > 3 ? 99 : std::stoi(target.substr(1));
    if (c >= 1 && c <= rtd::kMopColumns) return true;
    report_fault(" ERROR: item " + std::to_string(k) + " of " + keyword() + " (" + t +
                 "): there is no column " + target +
                 "; the observation matrix has columns C1 "
                 "to C10; the line is not executed");
    return false;
}

// A column formula as the executor's line editor makes it before the line is split ("C2=C1*2"
// becomes "C2(I)=C1(I)*2"): a line typed at the prompt is checked before that.
std::string as_column_formula(const std::string& text) {
    if (text.find("(I)") != std::string::npos) return text;
    std::string line = "TCFUN " + text;
    line.resize(cmdline::kLineLength, ' ');
    TCMODIFY(line.data());
    line = std::string(cmdline::trim_right(line));
    const size_t b = line.find(' ');
    return b == std::string::npos ? text : line.substr(b + 1);
}

// An expression item that the command translates itself reads as an assignment line would.
bool expression_reads(const ItemSpec& s, int32_t k) {
    std::string text = typed_text(k);
    if (text.empty()) return true; // the body says an empty one
    if (s.what == "column formula") {
        // What it sets is said before how it reads.
        if (!column_formula(k)) return false;
        text = as_column_formula(text);
    }
    const std::string why = cmdline::untranslated_reason(text);
    if (!why.empty()) {
        std::string up = text;
        TUPC(static_cast<int32_t>(up.size()), up.data(), up.data());
        report_fault(" ERROR: item " + std::to_string(k) + " of " + keyword() + " (" + up +
                     ") does not read: " + why + "; the line is not executed");
        return false;
    }
    return true;
}

bool out_of(const ItemSpec& s, int32_t k, const std::string& range) {
    report_fault(" " + keyword() + ": item " + std::to_string(k) + " (" + shown(k) +
                 ") is out of range: " + what_of(s) + " " + range + "; " +
                 std::string(instead_of(s)));
    return false;
}

// A whole number of a range from lo: said as the number of a table ("points are 1 to 300") or
// as a range of values.
bool whole_in_range(const ItemSpec& s, int32_t k, int32_t n) {
    if (n >= s.lo && n <= s.hi) return true;
    const std::string w = what_of(s);
    if (s.hi < kWhole && s.lo >= 0 && s.lo <= 1 &&
        (w.find(' ') == std::string::npos || !s.instead.empty())) {
        item_names_nothing(k, w,
                           w + "s are " + number(s.lo) + " to " + number(s.hi) + ": " +
                               std::string(instead_of(s)));
        return false;
    }
    return out_of(s, k,
                  s.hi >= kWhole    ? number(s.lo) + " or more"
                  : s.lo <= -kWhole ? number(s.hi) + " or less"
                                    : number(s.lo) + " to " + number(s.hi));
}

int32_t items_given() { return std::clamp<int32_t>(ItemCount, 0, kMaxItems); }

// One item against its spec; false when it fails (said).
bool item_fits(const ItemSpec& s, int32_t k) {
    const int32_t n = ItemInt(k);
    const double v = double(ItemReal(k));
    if (whole_kind(s.kind) && !whole_number_fits(k, what_of(s))) return false;
    switch (s.kind) {
    case K::Contour:
        // A contour without curves is no contour either.
        if (n >= 1 && n <= kMaxContours && NCONTC(n) > 0) return true;
        item_names_nothing(k, "contour", "a contour (1 to 10) is made by CTR");
        return false;
    case K::Node:
    case K::Element:
    case K::Point:
    case K::Curve:
    case K::Surface:
    case K::Volume: {
        if (n == 0 && (s.flags & kZeroOk)) return true;
        if (s.flags & kClamped) return true;
        const int32_t m = (s.flags & kSigned) ? std::abs(n) : n;
        return geometry::names_one_of(k, m, entity_count(s.kind), item_kind_name(s.kind),
                                      s.instead);
    }
    case K::EGroup:
    case K::MpGroup:
    case K::RcGroup:
        if ((n == 0 && (s.flags & kZeroOk)) || (s.flags & kClamped)) return true;
        return geometry::names_in_range(k, n, 1, group_capacity(s.kind), item_kind_name(s.kind),
                                        instead_of(s));
    case K::Dof:
        if ((n == 0 && (s.flags & kZeroOk)) || (s.flags & kClamped)) return true;
        return geometry::names_in_range(k, n, 1, kDofSlots, "DOF kind", s.instead);
    case K::Function:
        if (!(n >= capacity::kFunctionFirst && n <= capacity::kFunctionLast) &&
            !(std::abs(n) >= 101 && std::abs(n) <= 105)) {
            item_names_nothing(k, "function", "functions are -10 to 50 (and 101 to 105)");
            return false;
        }
        // A function below 0 may stand for what the command gives without one; one not defined
        // is 1, as a function's value is before FUNDEF or CURDEF: the line runs, and says so.
        if (n > 0 && !function_defined(n))
            report_warning(" " + keyword() + ": item " + std::to_string(k) + " (" + shown(k) +
                           ") names no function defined (FUNDEF, CURDEF); its value is 1");
        return true;
    case K::Column:
        return geometry::names_in_range(k, n, int32_t(s.lo), int32_t(s.hi), "column",
                                        "nothing is done");
    case K::Row: {
        if (n == 0 && (s.flags & kZeroOk)) return true;
        const int32_t rows = rtd::mop_rows();
        if (n >= 1 && n <= rows) return true;
        const std::string has =
            rows <= 0 ? "the observation matrix has no rows"
                      : "the observation matrix has rows 1 to " + std::to_string(rows);
        // A row outside the matrix where the command cuts its range to it: it acts.
        if ((s.flags & kClamped) && rows >= 1) {
            item_names_nothing(k, "row",
                               has + ": row " + std::to_string(n < 1 ? 1 : rows) + " is taken");
            return true;
        }
        item_names_nothing(k, "row", has + ": " + std::string(instead_of(s)));
        return false;
    }
    case K::Whole:
        if (n == 0 && (s.flags & kZeroOk)) return true;
        if ((s.flags & kClamped) || (n < 0 && (s.flags & kNegativeOk))) return true;
        return whole_in_range(s, k, n);
    case K::Real: {
        // The bounds as the single precision of the value holds them.
        const double lo = double(float(s.lo)), hi = double(float(s.hi));
        const bool above = (s.flags & kAboveLo) ? v > lo : v >= lo;
        const bool below = (s.flags & kBelowHi) ? v < hi : v <= hi;
        if (std::isfinite(v) && above && below) return true;
        const std::string from = ((s.flags & kAboveLo) ? "above " : "") + number(s.lo);
        if (!std::isfinite(s.hi))
            return out_of(s, k, from + ((s.flags & kAboveLo) ? "" : " or more"));
        if (s.flags & (kAboveLo | kBelowHi))
            return out_of(s, k,
                          from + ((s.flags & kBelowHi) ? " and below " : " to ") + number(s.hi));
        return out_of(s, k, number(s.lo) + " to " + number(s.hi));
    }
    case K::Choice:
        if (in_choices(n, s.choices)) return true;
        return out_of(s, k, choices_said(s.choices));
    case K::FileToRead:
        if (s.flags & kUnitFirst) {
            const int32_t unit = ItemInt(1);
            if (unit <= 0 || unit == core::units::kConsole || !unit_kept_by_kvd(unit).empty() ||
                fio::is_sink(unit))
                return true;
        }
        return file_to_read(k);
    case K::Expression:
        return s.what == "condition" || expression_reads(s, k);
    case K::Given:
        if (std::isfinite(v)) return true;
        report_fault(" " + keyword() + ": item " + std::to_string(k) + " (" + shown(k) +
                     ") is no number the model can hold; nothing is done");
        return false;
    case K::FileToWrite:
    case K::Text:
        return true;
    }
    return true;
}

bool needs_met(const CommandRecord& r) {
    if (r.needs & (kNeedsNodes | kNeedsElements)) {
        const bool elements = (r.needs & kNeedsElements) != 0;
        if (!(ND > 0 && (!elements || NE > 0))) {
            report_fault(" " + keyword() + ": the model has " +
                         std::string(ND <= 0 ? "no nodes" : "no elements") +
                         ": mesh it first (MCR, MSF, MVL, E or READ); nothing is done");
            return false;
        }
    }
    if ((r.needs & kNeedsRows) && rtd::mop_rows() <= r.rows) {
        const int32_t rows = rtd::mop_rows();
        report_fault(" " + keyword() + ": the observation matrix has " +
                     (rows == 0 ? std::string("no rows")
                                : std::to_string(rows) + (rows == 1 ? " row" : " rows")) +
                     "; the command needs more than " + std::to_string(r.rows) +
                     " (T, ROM or READ fill it); nothing is done");
        return false;
    }
    return true;
}

// An item that is no value (a name not defined, a word), typed: said here; in a file the
// reading of the line's values has said it already.
bool no_value(const ItemSpec& s, int32_t k, bool typed) {
    if (!typed && !(s.flags & kByName)) return true;
    std::string text = typed_text(k);
    TUPC(static_cast<int32_t>(text.size()), text.data(), text.data());
    if (s.flags & kByName) {
        item_names_nothing(k, "DOF kind",
                           "DOF kinds are 1 to 30" +
                               (s.instead.empty() ? std::string() : ": " + std::string(s.instead)));
        return false;
    }
    say_unread_item(k, "; the line is not executed");
    return false;
}

bool text_kind(ItemKind kind) { return !whole_kind(kind) && kind != K::Real && kind != K::Given; }

// A list's count against the items the line gives, and against the most the command takes.
bool list_fits(const CommandRecord& r, bool typed) {
    if (r.list == nullptr || r.list->counted_by <= 0) return true;
    const ItemList& l = *r.list;
    const int32_t c = l.counted_by, n = ItemInt(c);
    // A count the command's own rules take in a file is theirs to say.
    if (const ItemSpec* s = declared_item(r, c); s != nullptr && (s->flags & kTypedOnly) && !typed)
        return true;
    const bool given = c <= items_given() && !typed_text(c).empty();
    if (!given || n <= 0) return true;
    if (n > l.most) {
        const ItemSpec* s = declared_item(r, c);
        if (s != nullptr && (s->flags & kClamped)) {
            report_warning(" " + keyword() + ": item " + std::to_string(c) + " (" + shown(c) +
                           ") counts more " + std::string(l.entries) + " than the command takes (" +
                           std::to_string(l.most) + "): " + std::to_string(l.most) + " are taken");
            return true;
        }
        // A count beyond its own range has been said with its item.
        if (s != nullptr && s->kind == ItemKind::Whole && n > s->hi) return true;
        report_fault(" " + keyword() + ": item " + std::to_string(c) + " (" + shown(c) +
                     ") counts more " + std::string(l.entries) + " than a line holds (" +
                     std::to_string(l.most) + "); nothing is done");
        return false;
    }
    // Typed, the prompt asks for the entries left out.
    if (typed) return true;
    const int32_t want = l.from - 1 + l.per * n;
    int32_t have = items_given();
    while (have > 0 && typed_text(have).empty()) --have;
    if (have >= want) return true;
    const int32_t whole = std::max(0, have - (l.from - 1)) / l.per;
    report_fault(" " + keyword() + ": item " + std::to_string(c) + " (" + shown(c) + ") counts " +
                 std::to_string(n) + " " + std::string(l.entries) + ", but the line gives " +
                 std::to_string(whole) +
                 (whole * l.per + l.from - 1 < have ? " and part of one" : "") +
                 "; nothing is done");
    return false;
}

} // namespace

bool whole_number_fits(int32_t k, std::string_view what) {
    const double v = double(ItemReal(k));
    // A word the translator did not read is said as such.
    if (!cmdline::item_translated(k) && !typed_text(k).empty()) return true;
    if (std::isfinite(v) && std::fabs(v) <= kWhole && v == std::floor(v)) return true;
    // An expression is said with its value, which is what is beyond.
    const std::string t = typed_text(k);
    char* end = nullptr;
    (void)std::strtod(t.c_str(), &end);
    const bool literal = !t.empty() && end != nullptr && *end == '\0';
    const std::string head = " " + keyword() + ": item " + std::to_string(k) + " (" + shown(k) +
                             (literal ? std::string() : " = " + number(v)) + ")";
    if (!std::isfinite(v) || std::fabs(v) > kWhole)
        report_fault(head +
                     " is beyond the whole numbers an item holds (-1000000 to 1000000), as " +
                     std::string(what) + "; nothing is done");
    else
        report_fault(head + " is not a whole number, as " + std::string(what) +
                     " is; nothing is done");
    return false;
}

std::string_view declared_name(Body body) { return body_name(body); }

bool refuse_by_record(const CommandRecord& r, bool typed) {
    if (!needs_met(r)) return true;
    const int32_t given_count = items_given();
    // The items declared up to the last given or the last the command cannot do without.
    int32_t last = std::max<int32_t>(given_count, items_used(r));
    for (const ItemSpec& s : r.items)
        if (s.flags & kRequired) last = std::max<int32_t>(last, s.last_item());
    last = std::clamp<int32_t>(last, 0, kMaxItems);
    for (int32_t k = 1; k <= last; ++k) {
        const ItemSpec* spec = declared_item(r, k);
        if (spec == nullptr) continue;
        const ItemSpec& s = *spec;
        const bool given = k <= given_count && !(typed && typed_text(k).empty());
        if (!given && (typed || !(s.flags & kRequired))) continue;
        // In a file the command's own rules hold; what no rule can take (a real for a whole
        // number, a number beyond what an item holds) is said here.
        if ((s.flags & kTypedOnly) && !typed) {
            if (given && whole_kind(s.kind) && cmdline::item_translated(k) &&
                !whole_number_fits(k, what_of(s)))
                return true;
            continue;
        }
        // An item the command cannot do without, left out.
        if (!given || ((s.flags & kRequired) && text_kind(s.kind) && typed_text(k).empty())) {
            if (text_kind(s.kind))
                report_fault(" " + keyword() + ": the line names no " + what_of(s) +
                             "; nothing is done");
            else
                report_fault(" " + keyword() + ": item " + std::to_string(k) + " (" + what_of(s) +
                             ") is missing; nothing is done");
            return true;
        }
        if (!text_kind(s.kind) && !cmdline::item_translated(k) && !typed_text(k).empty()) {
            if (!no_value(s, k, typed)) return true;
            continue;
        }
        // The line is refused by its first item that does not fit.
        if (!item_fits(s, k)) return true;
        // The last of a range may not come before its first.
        if ((s.flags & kRangeFirst) && k + 1 <= given_count && !typed_text(k + 1).empty() &&
            cmdline::item_translated(k + 1) && ItemInt(k + 1) < ItemInt(k)) {
            report_fault(" " + keyword() + ": item " + std::to_string(k + 1) + " (" + shown(k + 1) +
                         ") comes before item " + std::to_string(k) + " (" + shown(k) +
                         "): the range selects nothing; " + std::string(instead_of(s)));
            return true;
        }
    }
    return !list_fits(r, typed);
}

} // namespace korvid::executor
