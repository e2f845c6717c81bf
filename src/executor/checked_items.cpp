// The checked readers' audit: each read of a running body against its record.
#include "executor/checked_items.hpp"

#include <algorithm>

namespace korvid::executor {

namespace checked {
bool g_audit = false;
} // namespace checked

namespace {

const CommandRecord* g_running = nullptr;
std::vector<UndeclaredRead> g_undeclared;

std::string command_of(const CommandRecord& r) {
    return std::string(r.keyword.empty() ? body_name(r.body) : r.keyword);
}

} // namespace

std::string_view item_text(int32_t k) {
    if (checked::g_audit) checked::note(k, checked::Read::Text);
    // The blanks are static because a view of them is returned and must outlive the call.
    static const std::string kBlank(80, ' ');
    return k >= 1 && k <= core::kMaxItems ? core::ItemText.view(k) : std::string_view(kBlank);
}

// Reads made while no record is set are ignored. A read is kept once per command, item and way of
// reading, so a body that loops over an item adds one entry.
void checked::note(int32_t k, Read how) {
    if (g_running == nullptr) return;
    const CommandRecord& r = *g_running;
    std::string why;
    const ItemSpec* s = declared_item(r, k);
    if (s == nullptr)
        why = "not declared";
    else if (k >= 1 && k <= 64 && (r.unused & (uint64_t(1) << (k - 1))) != 0)
        why = "declared unused";
    else if (how == Read::Whole && !whole_kind(s->kind))
        why = "read as a whole number, declared " + std::string(item_kind_name(s->kind));
    if (why.empty()) return;
    const auto same = [&](const UndeclaredRead& u) {
        return u.command == command_of(r) && u.item == k && u.how == how;
    };
    if (std::none_of(g_undeclared.begin(), g_undeclared.end(), same))
        g_undeclared.push_back({command_of(r), k, how, why});
}

// The record in force is saved here and put back by the destructor, so a body run from within
// another hands the audit back to the outer one.
RunningRecord::RunningRecord(const CommandRecord* record) : outer_(g_running) {
    g_running = record;
}
RunningRecord::~RunningRecord() { g_running = outer_; }

// Ending the audit clears the list too: undeclared_reads has to be called before the audit is
// switched off.
void audit_item_reads(bool on) {
    checked::g_audit = on;
    g_undeclared.clear();
}

std::vector<UndeclaredRead> undeclared_reads() { return g_undeclared; }

} // namespace korvid::executor
