// DEGROUP and DMPROP: the EGLIST and MPLIST tables, and the cell routines of the coded columns.
#include "dialogs/group_tables.hpp"

#include "calculators/dialog_layout.hpp"
#include "cmdline/command_items.hpp"
#include "core/catalogue.hpp"
#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "shell/messages.hpp"

#include <algorithm>

namespace korvid::dialogs {

// Lays out two dialogs from constant tables and copies group parameters between the model arrays
// and the edit boxes. A table row ties a parameter number to its control numbers, so layout,
// filling and storing walk the same rows. DEGROUP and DMPROP follow one path: open the registered
// layout, fill the boxes of the groups that exist and fit, run the dialog, and on OK check the
// count box before the count and the cells go into the model. The first element of a box array
// belongs to group 1, hence the i - 1 in the subscripts.
const std::array<EglistColumn, kEglistColumns> kEglistColumnTable{{
    {"ELEMENT type",
     1001,
     core::kEgEname,
     CellKind::ElementKind,
     {1009, 1010, 1011, 1012, 1042, 1050, 1099, 1107}},
    {"TRANSient static",
     1002,
     core::kEgTrans,
     CellKind::Integer,
     {1013, 1014, 1015, 1016, 1043, 1051, 1100, 1108}},
    {"GAUSS points",
     1003,
     core::kEgGauss,
     CellKind::Integer,
     {1017, 1018, 1019, 1020, 1044, 1052, 1101, 1109}},
    {"AXIS cartes./cyl.",
     1004,
     core::kEgAxis,
     CellKind::Integer,
     {1021, 1022, 1023, 1024, 1045, 1053, 1102, 1110}},
    {"STRESS strain",
     1005,
     core::kEgStress,
     CellKind::Integer,
     {1025, 1026, 1027, 1029, 1046, 1054, 1103, 1111}},
    {"TYPE (method)",
     1008,
     core::kEgType,
     CellKind::Formulation,
     {1030, 1031, 1032, 1033, 1047, 1055, 1104, 1112}},
    {"HYDRaulic character.",
     1028,
     core::kEgHydr,
     CellKind::Integer,
     {1034, 1035, 1036, 1037, 1048, 1056, 1105, 1113}},
    {"HEAT source",
     1006,
     core::kEgHeat,
     CellKind::Integer,
     {1038, 1039, 1040, 1041, 1049, 1057, 1106, 1114}},
    {"Heat SINK",
     1007,
     core::kEgHsink,
     CellKind::Integer,
     {1066, 1067, 1068, 1069, 1070, 1071, 1117, 1118}},
    {"CN SouRCe",
     1072,
     core::kEgCnSrc,
     CellKind::Integer,
     {1073, 1074, 1075, 1076, 1077, 1078, 1119, 1120}},
    {"CN SINK",
     1079,
     core::kEgCnSink,
     CellKind::Integer,
     {1080, 1081, 1082, 1083, 1084, 1085, 1121, 1122}},
    {"Number of parallel PIPEs",
     1086,
     core::kEgPipes,
     CellKind::Integer,
     {1087, 1088, 1089, 1090, 1091, 1092, 1123, 1124}},
}};

// The property number addresses both MPTAB and MPFUN, so the rows may stand in any display order.
// The two arrays behind it hold the value boxes and the function boxes of groups 1 to 4. Some
// control numbers, such as 1042, also occur in the EGLIST table; the tables belong to separate
// dialogs.
const std::array<MplistRow, kMplistRows> kMplistRowTable{{
    {"KX [W/m/K]", 1042, core::kMpKX, {1043, 1044, 1045, 1058}, {1046, 1047, 1048, 1059}},
    {"CP [J/kg/K]", 1049, core::kMpCP, {1050, 1051, 1052, 1060}, {1053, 1054, 1055, 1061}},
    {"DENS [kg/m^3]", 1062, core::kMpDENS, {1063, 1089, 1107, 1125}, {1064, 1090, 1108, 1126}},
    {"KAPPA [S/m]", 1065, core::kMpKAPPA, {1066, 1091, 1109, 1127}, {1067, 1092, 1110, 1128}},
    {"VISCosity mi [Pa.s]",
     1068,
     core::kMpVISC,
     {1069, 1093, 1111, 1129},
     {1070, 1094, 1112, 1130}},
    {"BETA ther.exp. [1/K]",
     1071,
     core::kMpBETA,
     {1072, 1095, 1113, 1131},
     {1073, 1096, 1114, 1132}},
    {"diff.coef DN [m^2/s]", 1074, core::kMpDN, {1075, 1097, 1115, 1133}, {1076, 1098, 1116, 1134}},
    {"preexp.factor AN", 1080, core::kMpAN, {1081, 1101, 1119, 1137}, {1082, 1102, 1120, 1138}},
    {"reaction enthalpy HN", 1147, core::kMpHN, {1145, 1148, 1150, 1152}, {1146, 1149, 1151, 1153}},
    {"melting point [C]", 1156, core::kMpTM, {1154, 1160, 1162, 1164}, {1155, 1161, 1163, 1165}},
    {"enthalpy of melting", 1159, core::kMpHM, {1157, 1166, 1168, 1170}, {1158, 1167, 1169, 1171}},
    {"modulus elasticity EX",
     1083,
     core::kMpEX,
     {1084, 1103, 1121, 1139},
     {1085, 1104, 1122, 1140}},
    {"Poisson's const MI", 1086, core::kMpMI, {1087, 1105, 1123, 1141}, {1088, 1106, 1124, 1142}},
}};

namespace {

using K = rd::ControlKind;

using core::kElementKinds;
// Highest method number that gets a name in the TYPE column; from 14 on the cell reads undef.
constexpr int kFormulations = 13;
// No single formula gives these numbers: after 1063 come the count box 1064 and its label 1065, so
// rows 7 and 8 continue at 1115.
constexpr std::array<int, kEglistRows> kRowLabel{1058, 1059, 1060, 1061, 1062, 1063, 1115, 1116};

// A coded cell: the number, blanks and the name; undef after `fallback` when out of range.
std::string coded(int32_t v, int32_t bound, std::string_view name, const std::string& fallback) {
    // Both forms fill seven characters before the name, so the names line up: one digit and six
    // blanks, or two digits and five. With a bound of 13, 7 and 12 get a name, while 0 and 14 give
    // the fallback followed by undef.
    if (v >= 1 && v <= 9) return fio::fmt("(I1)", v) + "      " + std::string(name);
    if (v >= 10 && v <= bound) return fio::fmt("(I2)", v) + "     " + std::string(name);
    return fallback + " undef";
}

// The fallback keeps an unknown number visible: 0 becomes a blank, the 0, three blanks and undef.
std::string kind_cell(int32_t v) {
    return coded(v, kElementKinds, core::kind_name(v), fio::fmt("(I2)", v) + "  ");
}
// The fallback has one blank more than in kind_cell, so undef starts at character 7 here and at
// character 6 there.
std::string formulation_cell(int32_t v) {
    return coded(v, kFormulations, core::method_name(v), fio::fmt("(I2)", v) + "   ");
}

// Only the two coded columns carry a name. DEGROUP reads the leading integer back from either
// form, so the number must stay in front.
std::string cell_text(const EglistColumn& c, int32_t v) {
    switch (c.kind) {
    case CellKind::ElementKind:
        return kind_cell(v);
    case CellKind::Formulation:
        return formulation_cell(v);
    default:
        return fio::listed(v);
    }
}

// The typed cell rewritten: the first integer of its first 15 characters with its name, or its
// first six characters and undef.
void rewrite_cell(rd::Dialog& d, int control, int32_t bound, std::string_view (*name)(int32_t)) {
    // The number is read before the text is cut or padded to the six characters that serve as
    // fallback. With a bound of 13, a typed 25 becomes 25, five blanks and undef. Rewriting that
    // result gives the same text again, so a repeated change event alters nothing further.
    std::string text = d.text(control).substr(0, 60);
    const int32_t v = leading_int(text, 15);
    text.resize(6, ' ');
    d.set_text(control, coded(v, bound, name(v), text));
}

void register_eglist() {
    calculators::Layout l;
    l.label(5, 8, 55, "No.of EGROUPS", 1065);
    l.edit(kEglistCountBox, 62, 6, 25);
    l.add(K::Static, 1000, "EGROUP     index", 2, 40, 30, 20);
    int x = 35;
    // An integer column is as wide as its two-word heading needs ("TRANSient static").
    constexpr int kIntegerColumn = 38;
    // The width follows from the cell kind and x moves on by the width plus 3: the first column
    // starts at 35, the second at 35 + 62 + 3 = 100.
    for (const EglistColumn& c : kEglistColumnTable) {
        const int w = c.kind == CellKind::ElementKind   ? 62
                      : c.kind == CellKind::Formulation ? 50
                                                        : kIntegerColumn;
        // The frame is 5 * 41 + 2 = 207 units wide and encloses this column and the next four, up
        // to CN SINK. Moving columns in or out of that run means changing the 5.
        if (c.parameter == core::kEgHydr)
            l.group(rd::kNoId, "Index of user defined functions", x - 2, 28,
                    5 * (kIntegerColumn + 3) + 2, 160);
        l.add(K::Static, c.header_id, c.header, x, 40, w, 26);
        for (int i = 1; i <= kEglistRows; ++i)
            l.edit(c.cell[size_t(i - 1)], x, 70 + 14 * (i - 1), w);
        x += w + 3;
    }
    // Row numbers use the 14-unit step of the cells and sit 2 units lower; both formulas must
    // change together.
    for (int i = 1; i <= kEglistRows; ++i)
        l.label(12, 72 + 14 * (i - 1), 10, std::to_string(i), kRowLabel[size_t(i - 1)]);
    l.button(rd::kOk, "&OK", 5, 194, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 194, 50, 14);
    // x now stands past the last column, at 563, so the dialog is 568 wide and grows with the
    // table.
    calculators::register_layout(kEglistDialog,
                                 "EGLIST for listing and temporary changes of EGROUP parameters",
                                 x + 5, 212, std::move(l));
}

void register_mplist() {
    calculators::Layout l;
    l.label(5, 8, 80, "No.of MPROP groups:", 1144);
    l.edit(kMplistCountBox, 88, 6, 25);
    constexpr std::array<int, kMplistGroups> kGroupHeader{1036, 1037, 1038, 1056};
    constexpr std::array<int, kMplistGroups> kFunctionHeader{1039, 1040, 1041, 1057};
    for (int j = 1; j <= kMplistGroups; ++j) {
        // Groups are 74 units apart: a value box of 46, a gap of 2, a function box of 22 and 4
        // units to the next group. Group 4 starts at 317 and ends at 387, inside the width of 392.
        const int x = 95 + 74 * (j - 1);
        l.label(x, 30, 46, "Group " + std::to_string(j), kGroupHeader[size_t(j - 1)]);
        // Over the function column and up to the next group's values: "function" is wider than
        // the column itself.
        l.add(K::Static, kFunctionHeader[size_t(j - 1)], "function " + std::to_string(j), x + 46,
              26, 28, 18);
    }
    for (int r = 1; r <= kMplistRows; ++r) {
        const MplistRow& row = kMplistRowTable[size_t(r - 1)];
        // The 14-unit step puts row 13 at 216, above the buttons at 234; a further row would need
        // the lower part moved down.
        const int y = 48 + 14 * (r - 1);
        l.label(5, y + 2, 88, row.label, row.label_id);
        for (int j = 1; j <= kMplistGroups; ++j) {
            // Must stay the same formula as for the headings, or these no longer stand over their
            // boxes.
            const int x = 95 + 74 * (j - 1);
            l.edit(row.value[size_t(j - 1)], x, y, 46);
            l.edit(row.function[size_t(j - 1)], x + 48, y, 22);
        }
    }
    l.note(5, 236, 150, 10, "BOLD-names of system vectors ");
    l.button(rd::kOk, "&OK", 260, 234, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 320, 234, 50, 14);
    calculators::register_layout(kMplistDialog,
                                 "MPLIST for listing and temporary changes material properties in "
                                 "MPROP",
                                 392, 254, std::move(l));
}

} // namespace

// Puts the layouts under the numbers that DEGROUP and DMPROP open, so it has to run before either
// of them.
void register_group_tables() {
    register_eglist();
    register_mplist();
}

// One routine serves the whole column, since the control number tells which cell changed.
void WEGNAME(rd::Dialog& d, int control, rd::Event) {
    rewrite_cell(d, control, kElementKinds, core::kind_name);
}

void WEGROUP(rd::Dialog& d, int control, rd::Event) {
    rewrite_cell(d, control, kFormulations, core::method_name);
}

// The model changes only after OK with an accepted count; otherwise NEG and EGTAB stay as they
// were.
void DEGROUP(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kEglistDialog)) return;
    d.set_text(kEglistCountBox, shown_int(core::NEG, "(I3)"));
    // NEG may exceed the rows on screen: 12 groups fill eight rows, and groups 9 to 12 are neither
    // shown nor changed.
    const int32_t rows = std::clamp<int32_t>(core::NEG, 0, kEglistRows);
    for (int i = 1; i <= rows; ++i) {
        for (const EglistColumn& c : kEglistColumnTable)
            d.set_text(c.cell[size_t(i - 1)], cell_text(c, core::EGTAB(i, c.parameter)));
        // Subscripts 5 and 0 are the positions of the TYPE (method) and ELEMENT type columns, so
        // reordering the table means changing them. The routines are attached after the row is
        // filled, so the filling does not call them.
        d.on(kEglistColumnTable[5].cell[size_t(i - 1)], rd::Event::EditChanged, WEGROUP);
        d.on(kEglistColumnTable[0].cell[size_t(i - 1)], rd::Event::EditChanged, WEGNAME);
    }
    if (run_dialog(d) == rd::kOk) {
        const int32_t count = leading_int(d.text(kEglistCountBox), 200);
        // A refused count drops the cell edits too, since both are stored under this one check.
        if (count_in_table(count, core::kMaxEGroups, "No.of EGROUPS")) {
            core::NEG = count;
            // The new count decides how far cells are read, not the rows filled at opening. Going
            // from 2 to 4 takes in rows 3 and 4 as typed; going from 5 to 3 leaves the parameters
            // of groups 4 and 5 in EGTAB.
            for (int i = 1; i <= std::min(count, kEglistRows); ++i)
                for (const EglistColumn& c : kEglistColumnTable)
                    core::EGTAB(i, c.parameter) = leading_int(d.text(c.cell[size_t(i - 1)]), 200);
        }
    }
    // Reached after OK and cancel alike; a dialog that failed to open has already returned.
    d.release();
}

void DMPROP(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kMplistDialog)) return;
    d.set_text(kMplistCountBox, shown_int(core::NMP, "(I3)"));
    // With NMP = 6, groups 5 and 6 have no boxes and keep their values.
    const int32_t groups = std::clamp<int32_t>(core::NMP, 0, kMplistGroups);
    for (int j = 1; j <= groups; ++j)
        for (const MplistRow& row : kMplistRowTable) {
            d.set_text(row.value[size_t(j - 1)],
                       shown_real(core::MPTAB(j, row.property), "(E10.3)"));
            d.set_text(row.function[size_t(j - 1)],
                       shown_int(core::MPFUN(j, row.property), "(I3)"));
        }
    if (run_dialog(d) == rd::kOk) {
        const int32_t count = leading_int(d.text(kMplistCountBox), 200);
        if (count_in_table(count, core::kMaxMpGroups, "No.of MPROP groups")) {
            core::NMP = count;
            // Bounded by the count just stored and by the four groups on screen, so j stays inside
            // the box arrays.
            for (int j = 1; j <= std::min(count, kMplistGroups); ++j)
                for (const MplistRow& row : kMplistRowTable) {
                    core::MPTAB(j, row.property) =
                        leading_real(d.text(row.value[size_t(j - 1)]), 200);
                    core::MPFUN(j, row.property) =
                        leading_int(d.text(row.function[size_t(j - 1)]), 200);
                }
        }
    }
    d.release();
}

} // namespace korvid::dialogs
