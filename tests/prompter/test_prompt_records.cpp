// The prompts of the commands against the commands' records: a prompt asks no more fields than
// a line of its command takes, and a field the mouse answers picks the kind of thing its item
// is (a node for a node, a column of the matrix for a column).
#include "executor/command_records.hpp"
#include "executor/keyword_table.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace ex = korvid::executor;
namespace pr = korvid::prompter;

const ex::CommandRecord* record_named(std::string_view name) {
    if (const ex::KeywordEntry* e = ex::find_keyword(name)) {
        const ex::CommandRecord* r = ex::record_of(e->body, name);
        // A prompt of its own (READTC of READ's second stage) is not its keyword's.
        // (a prompt named as another keyword of the body asks for something else: TCF is the
        // graph of a column, not TCFUN's formula)
        return name == ex::body_name(e->body) || (r && r->keyword == name) ? r : nullptr;
    }
    return ex::loop_record(name);
}

int32_t most_items(const ex::CommandRecord& r) {
    if (r.open != ex::OpenItems::Counted) return 46;
    int32_t n = r.count;
    for (const ex::ItemVariant& v : r.variants) n = std::max<int32_t>(n, v.count);
    if (r.list) n = std::max<int32_t>(n, r.list->from - 1 + r.list->per * r.list->most + r.list->after);
    return n < 0 ? 46 : n;
}

// The kinds of item a pick of the mouse can answer: the thing itself, or the number of one that
// may yet be made (CRN's curve, MCR's last curve).
bool picks(int32_t pick, const ex::ItemSpec& s) {
    using K = ex::ItemKind;
    const ex::ItemKind kind = s.kind;
    const auto numbers = [&](std::string_view what) {
        return kind == K::Whole && s.what.find(what) != std::string_view::npos;
    };
    if (numbers(pick == pr::PickCurve ? "curve" : pick == pr::PickKeypoint ? "point" : "-"))
        return true;
    switch (pick) {
    case pr::PickNode:
        return kind == K::Node;
    case pr::PickKeypoint:
        return kind == K::Point;
    case pr::PickCurve:
        return kind == K::Curve;
    case pr::PickElement:
        return kind == K::Element;
    case pr::PickTimeCurveColumn:
        return kind == K::Column;
    case pr::PickTimeCurveRow:
        return kind == K::Row;
    default:
        return true;
    }
}

TEST(PromptRecords, EveryPromptOfACommandAsksItsItemsAndPicksTheirKinds) {
    int checked = 0;
    for (const std::span<const pr::PromptSet>& family : pr::definition_families()) {
        for (const pr::PromptSet& set : family) {
            if (set.table == nullptr) continue;
            const ex::CommandRecord* r = record_named(set.name);
            if (r == nullptr) continue;
            SCOPED_TRACE(std::string(set.name));
            ++checked;
            const auto& fields = set.table->fields;
            EXPECT_LE(int32_t(fields.size()), most_items(*r)) << "more fields than items";
            for (size_t f = 0; f < fields.size(); ++f) {
                const int32_t k = int32_t(f) + 1;
                if (fields[f].pick == pr::PickNone) continue;
                const ex::ItemSpec* s = ex::declared_item(*r, k);
                // (a variant's items, whichever the line selects)
                for (const ex::ItemVariant& v : r->variants)
                    for (const ex::ItemSpec& i : v.items)
                        if (s == nullptr && k >= i.item && k <= i.last_item()) s = &i;
                // (a list's entries, however many the line counts)
                if (s == nullptr && r->list && k >= r->list->from)
                    for (const ex::ItemSpec& e : r->list->entry)
                        if ((k - r->list->from) % r->list->per + 1 == e.item) s = &e;
                ASSERT_NE(s, nullptr) << "field " << k << " picks an item the record leaves out";
                EXPECT_TRUE(picks(fields[f].pick, *s))
                    << "field " << k << " picks " << fields[f].pick << " for a "
                    << ex::item_kind_name(s->kind);
            }
        }
    }
    EXPECT_GT(checked, 40);
}

} // namespace
