// The items of the running line as the bodies read them: through these readers, which know the
// record of the command whose body runs. While the reads are audited (the tests), a read of an
// item the record does not declare, or of a real as a whole number, is kept, so that a body
// and its record cannot part.
#pragma once

#include "core/model_area.hpp"
#include "executor/command_records.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::executor {

namespace checked {
extern bool g_audit;
// How a body read an item: its whole number, its real value, its text.
enum class Read : uint8_t { Whole, Real, Text };
void note(int32_t k, Read how);
} // namespace checked

// Item k's whole number, real value and text (blank-padded, 80 characters); 0 or blanks beyond
// the 46 items, so a command that reads further (MPROP, CTR) never reads past them.
inline int32_t item_whole(int32_t k) {
    if (checked::g_audit) checked::note(k, checked::Read::Whole);
    return k >= 1 && k <= core::kMaxItems ? core::ItemInt(k) : 0;
}
inline float item_value(int32_t k) {
    if (checked::g_audit) checked::note(k, checked::Read::Real);
    return k >= 1 && k <= core::kMaxItems ? core::ItemReal(k) : 0.0f;
}
std::string_view item_text(int32_t k);

// The record of the body that runs (null between bodies), set by the executor around a body.
class RunningRecord {
  public:
    explicit RunningRecord(const CommandRecord* record);
    ~RunningRecord();
    RunningRecord(const RunningRecord&) = delete;
    RunningRecord& operator=(const RunningRecord&) = delete;

  private:
    const CommandRecord* outer_;
};

// A read the record of the running body does not declare.
struct UndeclaredRead {
    std::string command; // the record's body name, or its keyword
    int32_t item;
    checked::Read how;
    std::string why;
};
// Starts (and clears) or ends the audit of the bodies' reads.
void audit_item_reads(bool on);
std::vector<UndeclaredRead> undeclared_reads();

} // namespace korvid::executor
