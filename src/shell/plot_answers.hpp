// kvd's answer to the pictures the executor's commands ask for: each requested routine name is
// turned into the call of the graphics routine (or the shell's window routine) it stands for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::shell {

// Hangs the answer on the executor's picture requests, and the graphics' automatic range on
// the executor's range service.
void install_plot_answers();

// The routine names the answer knows, in the order of its table.
std::span<const std::string_view> answered_plot_routines();

// The request as the executor sends it (what the hook receives); a name the answer does not know
// writes a note on the console and is remembered.
void answer_plot(std::string_view routine, int32_t a, int32_t b);
// Names asked for that had no answer, in order of arrival (tests).
std::vector<std::string>& unanswered_plot_requests();

} // namespace korvid::shell
