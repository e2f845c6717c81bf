// The option dialog (dialog 101): the analysis options of the run-setting area, recorded as an
// OPTION command line in the session file when confirmed by OK.
#pragma once

#include <array>
#include <cstdint>

namespace korvid::dialogs {

inline constexpr int kOptionDialog = 101;
inline constexpr int kOptionItems = 27;

// One setting: its edit box, the label beside it, the heading above it (empty: none), its model
// word, REAL or INTEGER, and its display format. In the item order of the OPTION command.
struct OptionSetting {
    int edit;
    const char* label;
    const char* heading;
    int32_t word;
    bool real;
    const char* format;
};
extern const std::array<OptionSetting, kOptionItems> kOptionSettings;

void register_option_dialog();

// Menu callback of "OPTIONs"; the argument (the item's checked flag) is not used.
void DOPTION(int32_t checked);

} // namespace korvid::dialogs
