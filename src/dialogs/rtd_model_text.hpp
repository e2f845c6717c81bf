// The 59 text lines of the compartment-model dialog, shared with its model parameters dialog.
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>

namespace korvid::dialogs::rtd_detail {

inline constexpr int32_t kTextLines = 59;
inline constexpr size_t kLineLength = 200;

// Control of text line k (1..59) of dialog 107.
int text_line_id(int32_t k);

void register_model_parameters_dialog();
// The Modify par. branch: dialog 112 on the text lines of the model dialog.
void modify_parameters(resdialogs::Dialog& text);

} // namespace korvid::dialogs::rtd_detail
