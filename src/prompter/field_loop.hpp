// The field entry loop: the second half of DIAP, after a definition has filled the table.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::prompter {

// Asks the fields the typed line did not give, stores every field into its command item, and on
// a completed prompt stores the remembered defaults of cmd. ISTAT: 0 completed (or ended by a
// dependent-field step), -1 cancelled (Esc, or a menu command that ran while it waited).
void field_loop(std::string_view cmd, int32_t& ISTAT);

// Counts the calls of DIAP, so that a prompt waiting in the line editor sees that another one
// ran on the table meanwhile.
void note_prompt_started();

} // namespace korvid::prompter
