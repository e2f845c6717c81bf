// The three group editors of the Properties menu: material properties (dialog 116, MPROP),
// element groups (dialog 115, EGROUP) and real constants (dialog 114, RCONST). Each edits one
// group for a chosen element kind, stores the fields on OK and records the command line in the
// session file without running it.
#pragma once

#include "core/group_columns.hpp"
#include "platform/resdialogs/resdialogs.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace korvid::dialogs {

inline constexpr int kMpropEditor = 116;
inline constexpr int kEgroupEditor = 115;
inline constexpr int kRconstEditor = 114;

// Control numbers with which the opening routines call their callback directly.
inline constexpr int kPrepare = 1111, kConfirm = 2222;

// One row of an editor: value box, function box (0: none) and caption.
struct EditorRow {
    int value;
    int function;
    int caption;
};

// ---- material-property editor ----------------------------------------------------------------
inline constexpr int kMpropRows = 23;
inline constexpr int kMpKindList = 1491, kMpGroupBox = 1490, kMpLastText = 1539,
                     kMpGroupsText = 1492, kMpMaterialList = 1551;
extern const std::array<EditorRow, kMpropRows> kMpropEditorRows;

// A material of the preset list: the values of properties 1..8, 18 and 20.
inline constexpr int kPresetProperties = 10;
inline constexpr std::array<int32_t, kPresetProperties> kPresetProperty{
    core::kMpKX, core::kMpCP,   core::kMpDENS, core::kMpKAPPA, core::kMpEX,
    core::kMpMI, core::kMpVISC, core::kMpBETA, core::kMpALFA,  core::kMpHM};
struct MaterialPreset {
    const char* name;
    std::array<float, kPresetProperties> value;
};
extern const std::array<MaterialPreset, 14> kMaterialPresets;
// The formats of the ten preset properties, in kPresetProperty order.
extern const std::array<const char*, kPresetProperties> kPresetFormat;

void DMPRO(int32_t checked);
void RMPRO(resdialogs::Dialog& d, int control, int32_t& status);

// ---- element-group editor --------------------------------------------------------------------
inline constexpr int kEgroupRows = 15;
inline constexpr int kEgKindList = 1468, kEgGroupBox = 1467, kEgLastText = 1496,
                     kEgGroupsText = 1469;
extern const std::array<EditorRow, kEgroupRows> kEgroupEditorRows;

void DEGRO(int32_t checked);
void RMEGR(resdialogs::Dialog& d, int control, int32_t& status);

// ---- real-constant editor --------------------------------------------------------------------
inline constexpr int kRconstRows = 20;
inline constexpr int kRcKindList = 1463, kRcGroupBox = 1440, kRcLastText = 1540,
                     kRcGroupsText = 1466, kAlphaButton = 1822, kZetaButton = 1220;
extern const std::array<EditorRow, kRconstRows> kRconstEditorRows;

void DRCONS(int32_t checked);
void RMCON(resdialogs::Dialog& d, int control, int32_t& status);

void register_group_editors();

// Forgets what the callbacks keep between openings (selected kind, group, groups found).
void reset_group_editors();

} // namespace korvid::dialogs
