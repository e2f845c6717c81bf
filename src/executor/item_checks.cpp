// The checks a command's line passes before its body runs, one row per body: what each item
// names and what the command needs first.
#include "executor/item_checks.hpp"
#include "core/unit_numbers.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "executor/file_names.hpp"
#include "executor/geometric_model.hpp"
#include "executor/item_counts.hpp"
#include "executor/item_declarations.hpp"
#include "executor/line_faults.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::trim_right;
using geometry::item_int;

namespace {

using core::units::kConsole;
constexpr int32_t kContourCurves = 50;
constexpr size_t kFileNameField = 20;

std::string keyword() { return std::string(trim_right(Keyword.view())); }

// Item k as typed, without the blanks around it.
std::string item_text(int32_t k) {
    if (k < 1 || k > kMaxItems) return {};
    const std::string_view t = trim_right(ItemText.view(k));
    const size_t b = t.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(b));
}

// The items of the line that are there (the last one given, at most 46).
int32_t items_given() { return std::clamp<int32_t>(ItemCount, 0, kMaxItems); }

// ---- what a command needs first ---------------------------------------------------------

// A control line acts on its label or condition: without one it would jump nowhere or skip
// every later line.
bool control_line_has_items() {
    if (items_given() >= 1 && !item_text(1).empty()) return true;
    const bool condition = cmdline::condition_keyword(Keyword.view());
    report_fault(" " + keyword() + ": the line names no " +
                     std::string(condition ? "condition" : "label") + "; nothing is done");
    return false;
}

// ---- what items name --------------------------------------------------------------------

// Items first, first + step, ... (count of them) each name one of the model's nodes.
bool names_nodes(int32_t first, int32_t count, int32_t step, std::string_view instead) {
    bool ok = true;
    const int32_t nodes = std::min<int32_t>(ND, kMaxNodes);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t k = first + j * step;
        if (k > kMaxItems) break;
        ok = geometry::names_one_of(k, std::abs(item_int(k)), nodes, "node", instead) && ok;
    }
    return ok;
}

bool names_elements(int32_t first, int32_t count, int32_t step, std::string_view instead) {
    bool ok = true;
    const int32_t elements = std::min<int32_t>(NE, kMaxElements);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t k = first + j * step;
        if (k > kMaxItems) break;
        ok = geometry::names_one_of(k, item_int(k), elements, "element", instead) && ok;
    }
    return ok;
}

// Item k is a model number of the command: one of those listed.
bool names_model(int32_t k, std::initializer_list<int32_t> models, std::string_view what,
                 std::string_view said) {
    const int32_t m = item_int(k);
    if (std::find(models.begin(), models.end(), m) != models.end()) return true;
    std::string listed;
    for (const int32_t n : models) listed += (listed.empty() ? "" : ", ") + std::to_string(n);
    item_names_nothing(k, what,
                       std::string(said) + " (models " + listed + "): nothing is computed");
    return false;
}

// A file to read that is not there is never made: the line is refused before it opens one.
bool file_to_read(int32_t k) {
    std::string name = item_text(k);
    if (name.size() > kFileNameField) name.resize(kFileNameField);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // An empty name is the body's to say.
    if (name.empty()) return true;
    const bool folder = name.find_first_of("\\/") != std::string::npos;
    if (folder ? fio::find_in_current(name) : fio::find_existing(name)) return true;
    report_fault(" ERROR: " + name + " is not read: there is no such file; nothing is opened");
    return false;
}

// An expression item that the command translates itself reads as an assignment line would.
bool expression_reads(int32_t k) {
    const std::string text = item_text(k);
    if (text.empty()) return true; // the body says an empty one
    const std::string why = cmdline::untranslated_reason(text);
    if (why.empty()) return true;
    std::string shown = text;
    TUPC(static_cast<int32_t>(shown.size()), shown.data(), shown.data());
    report_fault(" ERROR: item " + std::to_string(k) + " of " + keyword() + " (" + shown +
                 ") does not read: " + why + "; the line is not executed");
    return false;
}

// ---- the rows ---------------------------------------------------------------------------

bool open_line() {
    // The units the body refuses are said by the body.
    const int32_t unit = item_int(1);
    if (unit <= 0 || unit == kConsole || !unit_kept_by_kvd(unit).empty() || fio::is_sink(unit))
        return true;
    return file_to_read(2);
}

// CTN and CTE: a kind or quantity, a count m of pairs, then m pairs (entity, column).
int32_t pair_count() { return std::max(0, item_int(2)); }

bool ctr_line() {
    const int32_t n = item_int(2);
    if (!geometry::names_in_range(2, n, 1, kContourCurves, "curve count", "nothing is defined"))
        return false;
    bool ok = true;
    const int32_t curves = std::min<int32_t>(NCR, kMaxCurves);
    for (int32_t j = 1; j <= n && j + 2 <= kMaxItems; ++j)
        ok =
            geometry::names_one_of(j + 2, item_int(j + 2), curves, "curve", "nothing is defined") &&
            ok;
    if (n + 2 > kMaxItems) {
        report_fault(" CTR: item 2 (" + std::to_string(n) +
                     ") counts more curves than a line holds (" + std::to_string(kMaxItems - 2) +
                     "); nothing is defined");
        ok = false;
    }
    return ok;
}

bool pardef_line() {
    const int32_t n = item_int(1);
    if (n <= 0) return true; // the table is emptied, as the command says
    if (!geometry::names_in_range(1, n, 1, rtd::kMaxParameters, "parameter count",
                                  "nothing is defined"))
        return false;
    if (n + 1 > items_given()) {
        report_fault(" PARDEF: item 1 (" + std::to_string(n) + ") counts " + std::to_string(n) +
                     " parameters, but the line names " +
                     std::to_string(std::max(0, items_given() - 1)) + "; nothing is defined");
        return false;
    }
    return true;
}

bool e_line() {
    const int32_t n = item_int(1);
    // The count itself is the body's to say.
    if (n < 1 || n > kMaxItems - 1) return true;
    return names_nodes(2, n, 1, "no element is made");
}

// Items first..last each name one of the count entities.
bool name_each(std::initializer_list<int32_t> items, int32_t count, std::string_view what,
               std::string_view instead) {
    bool ok = true;
    for (const int32_t k : items)
        ok = geometry::names_one_of(k, item_int(k), count, what, instead) && ok;
    return ok;
}

int32_t curves() { return std::min<int32_t>(NCR, kMaxCurves); }
int32_t surfaces() { return std::min<int32_t>(NSF, kMaxSurfaces); }

// The keyword's entry as the table compares it (an abbreviation is its own entry).
std::string_view keyword_as_compared() {
    const KeywordEntry* e = find_keyword(Keyword.view());
    return e == nullptr ? std::string_view() : e->literal;
}

// The items typed on kvd's prompt line, before its prompt filled in the rest: the line the
// executor then runs under that keyword says only typed items beyond its count, not the fields
// a prompt fills to the most a line of the command holds (CTN's twenty).
struct TypedLine {
    std::string keyword;
    int32_t items = -1;
};
TypedLine g_typed;

// Items the command does not use are left as they are, and said once for the line.
void say_items_ignored(Body body) {
    const ItemsUsed* count = items_used_by(body, keyword_as_compared());
    const int32_t per = items_per_parameter(body_name(body));
    if (count == nullptr && per == 0) return;
    // The parameters of the compartment model tell the items of the commands that set them.
    const int32_t parameters = std::clamp<int32_t>(rtd::NP, 0, rtd::kMaxParameters);
    if (count == nullptr && parameters == 0) return;
    const int32_t used = count ? count->used(item_int(count->counting), kMaxItems) : per * parameters;
    // Empty items at the end give nothing (a typed line's closing ';' leaves one).
    int32_t given = items_given();
    while (given > used && item_text(given).empty()) --given;
    if (g_typed.items >= 0 && g_typed.keyword == keyword()) given = std::min(given, g_typed.items);
    g_typed.items = -1;
    if (used < 0 || given <= used) return;
    const std::string from = std::to_string(used + 1), to = std::to_string(given);
    report_warning(
        " " + keyword() + ": " +
        (given == used + 1 ? "item " + from + " is" : "items " + from + " to " + to + " are") +
        " not used; ignored");
}

} // namespace

bool refuse_before_body(Body body) {
    bool ok = true;
    switch (body) {
    case Body::OPEN:
        ok = open_line();
        break;
    case Body::MOP:
        ok = file_to_read(1);
        break;
    case Body::CTN:
        ok = names_nodes(3, pair_count(), 2, "nothing is loaded");
        break;
    case Body::CTE:
        ok = names_elements(3, pair_count(), 2, "nothing is loaded");
        break;
    case Body::CTR:
        ok = ctr_line();
        break;
    case Body::PARDEF:
        ok = pardef_line();
        break;
    case Body::E:
        ok = e_line();
        break;
    case Body::EPIPE_:
        ok = names_model(6, {1, 2, 3}, "inflation model", "NOT DEFINED MODEL for inflation EPIPE");
        break;
    case Body::EPIPER:
        ok = names_model(8, {1, 3, 4, 5}, "torsion model", "NOT DEFINED MODEL for torsion EPIPER");
        break;
    case Body::ELONEX:
        // The types as the command's prompt and help number them (see its body).
        ok = names_model(6, {1, 2, 3, 4, 5, 7, 8}, "tension model", "NOT DEFINED MODEL for ELONEX");
        break;
    case Body::TCFUN:
        ok = expression_reads(1);
        break;
    case Body::PTCR2:
        ok = name_each({1, 2}, curves(), "curve", "no point is made");
        break;
    case Body::SFEXTR:
        ok = geometry::names_in_range(1, item_int(1), 1, kMaxVolumes, "volume", "nothing is made") &
             name_each({2}, surfaces(), "surface", "nothing is made");
        break;
    case Body::VLSF:
        ok = geometry::names_in_range(1, item_int(1), 1, kMaxVolumes, "volume", "nothing is made") &
             name_each({2, 3}, surfaces(), "surface", "nothing is made");
        break;
    case Body::WRITE:
        // The problem takes its new name only from a line that writes.
        ok = geometry::names_in_range(1, item_int(1), 1, 7, "file kind", "nothing is written");
        break;
    case Body::TCFR:
        ok = expression_reads(3);
        break;
    case Body::GOTO:
    case Body::LABEL:
    case Body::LOOP:
    case Body::IF:
    case Body::ELSEI:
        ok = control_line_has_items();
        break;
    default:
        break;
    }
    // The declared items and needs of every command (and of a keyword of its own, where the
    // keywords of one body take different items).
    ok = !refuse_declared(declared_name(body)) && ok;
    if (ok) {
        const std::string own(trim_right(keyword_as_compared()));
        if (own != declared_name(body) && is_declared(own)) ok = !refuse_declared(own);
    }
    if (!ok) return true;
    say_items_ignored(body);
    return false;
}

namespace {

bool typed_items_refused(std::string_view group) {
    const KeywordEntry* e = find_keyword(Keyword.view());
    const std::string_view name = e ? declared_name(e->body) : group;
    // A file to read is looked for before anything asks for more.
    if (e && e->body == Body::MOP && items_given() >= 1 && !file_to_read(1)) return true;
    if (e && e->body == Body::OPEN && items_given() >= 2 && !open_line()) return true;
    if (refuse_declared(name, true)) return true;
    const std::string own(e ? trim_right(e->literal) : std::string_view());
    return e && own != name && is_declared(own) && refuse_declared(own, true);
}

} // namespace

bool refuse_typed_items(std::string_view group) {
    g_typed = {keyword(), items_given()};
    while (g_typed.items > 0 && item_text(g_typed.items).empty()) --g_typed.items;
    const bool refused = typed_items_refused(group);
    // A refused line runs nothing that could take the count.
    if (refused) g_typed.items = -1;
    return refused;
}

bool refuse_prompted_items(std::string_view command) {
    const KeywordEntry* e = find_keyword(command);
    const std::string_view name = e ? declared_name(e->body) : command;
    const std::string own(e ? trim_right(e->literal) : std::string_view());
    // The messages name the command whose prompt was answered; the items are those the prompt
    // filled in (every field it asked or defaulted has its text), beyond the count typed.
    const std::string kept(Keyword.view());
    const int32_t typed = ItemCount;
    int32_t filled = kMaxItems;
    while (filled > 0 && item_text(filled).empty()) --filled;
    Keyword.set(std::string(command));
    ItemCount = std::max(typed, filled);
    const bool refused = refuse_declared(name, true) ||
                         (e && own != name && is_declared(own) && refuse_declared(own, true));
    Keyword.set(kept);
    ItemCount = typed;
    return refused;
}

} // namespace korvid::executor
