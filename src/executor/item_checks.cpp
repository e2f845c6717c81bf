// The checks a command's line passes before its body runs, by its command's record: what each
// item is and what the command needs first; then the items it does not use are said.
#include "executor/item_checks.hpp"
#include "core/unit_numbers.hpp"
#include "executor/compartment_commands.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "executor/file_names.hpp"
#include "executor/geometric_model.hpp"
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

std::string keyword() { return std::string(trim_right(Keyword.view())); }

// Item k as typed, without the blanks around it.
std::string typed_item(int32_t k) {
    if (k < 1 || k > kMaxItems) return {};
    const std::string_view t = trim_right(ItemText.view(k));
    const size_t b = t.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(t.substr(b));
}

// The items of the line that are there (the last one given, at most 46).
int32_t items_given() { return std::clamp<int32_t>(ItemCount, 0, kMaxItems); }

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
void say_items_ignored(const CommandRecord& r, std::string_view line) {
    // Without parameters of the compartment model the commands that set them say so.
    if (r.list != nullptr && r.list->counted_by == 0 && rtd::NP <= 0) return;
    const int32_t used = items_used(r);
    // Empty items at the end give nothing (a typed line's closing ';' leaves one).
    int32_t given = items_given();
    // PARLAB's items are its descriptions between commas, blanks and all.
    if (r.body == Body::PARLAB && !line.empty())
        given = std::min<int32_t>(given, int32_t(parlab_descriptions(line).size()));
    while (given > used && typed_item(given).empty()) --given;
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

bool refuse_before_body(Body body, std::string_view line) {
    const CommandRecord* r = record_of(body, keyword_as_compared());
    if (r == nullptr) return false;
    if (refuse_by_record(*r, false)) return true;
    say_items_ignored(*r, line);
    return false;
}

namespace {

// The record a typed or prompted line is checked by: its keyword's command, else the first form
// of its group of kvd's loop.
const CommandRecord* typed_record(std::string_view keyword, std::string_view group) {
    const KeywordEntry* e = find_keyword(keyword);
    return e ? record_of(e->body, e->literal) : loop_record(group);
}

} // namespace

bool refuse_typed_items(std::string_view group) {
    const std::string_view forms[] = {group};
    const KeywordEntry* e = find_keyword(Keyword.view());
    if (e == nullptr || body_name(e->body) == group || trim_right(e->literal) == group)
        return refuse_typed_items(std::span<const std::string_view>(forms));
    const std::string_view both[] = {group, body_name(e->body)};
    return refuse_typed_items(std::span<const std::string_view>(both));
}

bool refuse_typed_items(std::span<const std::string_view> forms) {
    g_typed = {keyword(), items_given()};
    while (g_typed.items > 0 && typed_item(g_typed.items).empty()) --g_typed.items;
    const KeywordEntry* e = find_keyword(Keyword.view());
    const auto named = [&](std::string_view form) {
        return std::find(forms.begin(), forms.end(), form) != forms.end();
    };
    // (a keyword with a record of its own, TCREG of the regressions, is its group's first form)
    const CommandRecord* own = e != nullptr ? record_of(e->body, e->literal) : nullptr;
    const bool of_body = e != nullptr && (named(body_name(e->body)) ||
                                          (own != nullptr && !own->keyword.empty() && named(own->keyword)));
    const CommandRecord* r = of_body ? record_of(e->body, e->literal)
                             : forms.empty() ? nullptr
                                             : loop_record(forms.front());
    const bool refused = r != nullptr && refuse_by_record(*r, true);
    // A refused line runs nothing that could take the count.
    if (refused) g_typed.items = -1;
    return refused;
}

bool refuse_prompted_items(std::string_view command) {
    const CommandRecord* r = typed_record(command, command);
    if (r == nullptr) return false;
    // The messages name the command whose prompt was answered; the items are those the prompt
    // filled in (every field it asked or defaulted has its text), beyond the count typed.
    const std::string kept(Keyword.view());
    const int32_t typed = ItemCount;
    int32_t filled = kMaxItems;
    while (filled > 0 && typed_item(filled).empty()) --filled;
    Keyword.set(std::string(command));
    ItemCount = std::max(typed, filled);
    const bool refused = refuse_by_record(*r, true);
    Keyword.set(kept);
    ItemCount = typed;
    return refused;
}

} // namespace korvid::executor
