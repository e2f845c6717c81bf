// The EGLIST (dialog 102) and MPLIST (dialog 103) tables of the Properties menu: the integer
// parameters of all element groups and thirteen material properties of the material groups,
// changed in place on OK without a record in the session file.
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <array>
#include <cstdint>

namespace korvid::dialogs {

inline constexpr int kEglistDialog = 102;
inline constexpr int kMplistDialog = 103;

// EGLIST: one column per parameter, one cell per E-group 1..8.
inline constexpr int kEglistRows = 8, kEglistColumns = 12;
inline constexpr int kEglistCountBox = 1064;
enum class CellKind { Integer, ElementKind, Formulation };
struct EglistColumn {
    const char* header;
    int header_id;
    int32_t parameter; // E-group parameter number
    CellKind kind;
    std::array<int, kEglistRows> cell;
};
extern const std::array<EglistColumn, kEglistColumns> kEglistColumnTable;

// MPLIST: one row per property, a value and a function cell per MP group 1..4.
inline constexpr int kMplistRows = 13, kMplistGroups = 4;
inline constexpr int kMplistCountBox = 1143;
struct MplistRow {
    const char* label;
    int label_id;
    int32_t property;
    std::array<int, kMplistGroups> value;
    std::array<int, kMplistGroups> function;
};
extern const std::array<MplistRow, kMplistRows> kMplistRowTable;

void register_group_tables();

// Menu routines of "EGLIST-integer parameters of elements" and "MPLIST-material properties of
// elements"; the argument (the menu item's state) is not used.
void DEGROUP(int32_t state);
void DMPROP(int32_t state);

// Cell routines of the ELEMENT type and TYPE (method) columns: rewrite the cell as number,
// blanks and name whenever its text changes.
void WEGNAME(resdialogs::Dialog& d, int control, resdialogs::Event event);
void WEGROUP(resdialogs::Dialog& d, int control, resdialogs::Event event);

} // namespace korvid::dialogs
