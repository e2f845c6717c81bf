// The prompt families of the RTD models beyond the regressions and optimisers: the tube models
// with their dependent fields and the foam models; and the road of their hint messages.
#pragma once

#include "prompter/prompt_sets.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace korvid::prompter {

std::span<const PromptSet> tube_model_sets();
std::span<const DependentSet> tube_model_steps();
std::span<const PromptSet> foam_model_sets();

// A hint in the message window (the messages routine; tests may watch it).
void model_hint(int32_t mode, std::string_view text);

namespace testing {
// Routes model_hint to a watcher instead of the message window; nullptr puts it back.
void set_model_hint_watcher(std::function<void(int32_t, std::string_view)> watcher);
} // namespace testing

} // namespace korvid::prompter
