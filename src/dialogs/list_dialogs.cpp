// DRCONST, DFUNCT and DTABLE: real constants, user functions and point tables as tables.
#include "dialogs/list_dialogs.hpp"

#include "calculators/dialog_layout.hpp"
#include "cmdline/command_items.hpp"
#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "platform/fio/units.hpp"
#include "shell/messages.hpp"

#include <algorithm>

namespace korvid::dialogs {

// Shows real constants, user functions and point tables as editable lists, with control numbers
// taken from constant arrays. The register functions build the layouts; DRCONST, DFUNCT and DTABLE
// each open one, fill it from the model, run it and write back only on OK. DFUNCT also translates
// its texts into code words. Functions and point tables share the array IFUN: an entry j names
// function slot j, an entry -j names table j, and both routines search it by value to find the
// number to show.
const std::array<RconstListRow, kRconstListRows> kRconstListRowTable{{
    {"HH thickness [m]", 1, {1149, 1166, 1176, 1186, 1196, 1206, 1239, 1251}},
    {"DD diameter [m]", 2, {1150, 1167, 1177, 1187, 1197, 1207, 1240, 1252}},
    {"PE pressure external [Pa]", 3, {1151, 1168, 1178, 1188, 1198, 1208, 1241, 1253}},
    {"ALPHA  [W/m.K]", 4, {1153, 1169, 1179, 1189, 1199, 1209, 1242, 1254}},
    {"TE temp. external [K]", 5, {1155, 1170, 1180, 1190, 1200, 1210, 1243, 1255}},
    {"AREA [m^2]", 6, {1157, 1171, 1181, 1191, 1201, 1211, 1244, 1256}},
    {"PERIMeter [m]", 7, {1159, 1172, 1182, 1192, 1202, 1212, 1245, 1257}},
    {"VOLume [m^3]", 8, {1161, 1173, 1183, 1193, 1203, 1213, 1246, 1258}},
    {"DUDY Elect.field [V/m]", 10, {1163, 1174, 1184, 1194, 1204, 1214, 1247, 1259}},
    {"JZ Moment of inertia", 11, {1165, 1175, 1185, 1195, 1205, 1215, 1248, 1260}},
    {"RA wall roughess [m]", 9, {1219, 1222, 1224, 1226, 1228, 1230, 1249, 1261}},
    {"ZETA local resistance", 12, {1221, 1223, 1225, 1227, 1229, 1231, 1250, 1262}},
    {"Wall PERMeability", 13, {1232, 1233, 1234, 1235, 1236, 1237, 1263, 1264}},
}};

// Static texts that DTABLE writes and never reads back, so the function number of a table cannot
// be changed in its dialog.
const std::array<int, kTableColumns> kTableNumberText{1441, 1442, 1443, 1444};
const std::array<int, kTableColumns> kTableKindText{1234, 1315, 1316, 1317};
// The first subscript is the point, the second the table, both from 0. Control numbers rise by 18
// from the first row to the second and by 9 after that, so they are listed, not computed.
const std::array<std::array<int, kTableColumns>, kTablePoints> kTableXBox{
    {{1226, 1228, 1230, 1232},
     {1244, 1246, 1248, 1250},
     {1253, 1255, 1257, 1259},
     {1262, 1264, 1266, 1268},
     {1271, 1273, 1275, 1277},
     {1280, 1282, 1284, 1286},
     {1289, 1291, 1293, 1295},
     {1298, 1300, 1302, 1304}}};
// Subscripts as in kTableXBox; a Y box has the number after its X box, as 1227 follows 1226.
const std::array<std::array<int, kTableColumns>, kTablePoints> kTableYBox{
    {{1227, 1229, 1231, 1233},
     {1245, 1247, 1249, 1251},
     {1254, 1256, 1258, 1260},
     {1263, 1265, 1267, 1269},
     {1272, 1274, 1276, 1278},
     {1281, 1283, 1285, 1287},
     {1290, 1292, 1294, 1296},
     {1299, 1301, 1303, 1305}}};

namespace {

using K = rd::ControlKind;
using calculators::Layout;

// Rows of the function dialog; row j edits function slot j.
constexpr int kFunctionSlots = 9;
using core::capacity::kFunctionFirst;
using core::capacity::kFunctionLast;
// The first bounds the code of one function, in the local buffer and in the copy to FUNCODE; the
// second is the exact length a text is cut or padded to.
constexpr int kCodeWords = 200, kTextLength = 80;
// The subscript is the value of TABARG, so the order is fixed: 0 is TIME, 4 is TEMP.
constexpr std::array<const char*, 6> kArgumentKinds{"TIME", "X   ", "Y   ", "Z   ", "TEMP", "UX  "};

// The real-constant table's capacity in groups; a count beyond it would address other data.
constexpr int32_t kRcGroups = core::kMaxRcGroups;

void register_rconst_list() {
    Layout l;
    l.label(5, 8, 80, "No.of RCONST groups:");
    l.edit(kRconstCountBox, 88, 6, 30);
    for (int g = 1; g <= kRconstListGroups; ++g)
        l.label(110 + 52 * (g - 1), 28, 46, "Group " + std::to_string(g), 1035 + g);
    for (int r = 1; r <= kRconstListRows; ++r) {
        const RconstListRow& row = kRconstListRowTable[size_t(r - 1)];
        const int y = 40 + 13 * (r - 1);
        l.label(5, y + 2, 100, row.caption);
        // Boxes take the x of their headings: group 3 stands at 110 + 52 * 2 = 214 and, being 48
        // wide, leaves 4 units to group 4.
        for (int g = 1; g <= kRconstListGroups; ++g)
            l.edit(row.box[size_t(g - 1)], 110 + 52 * (g - 1), y, 48);
    }
    l.note(5, 220, 200, 10, "Names of system vectors BOLD characters");
    l.button(rd::kOk, "&OK", 400, 218, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 460, 218, 50, 14);
    calculators::register_layout(
        kRconstListDialog, "RCLIST for listing and temporary changes of element parameters REAL.",
        533, 239, std::move(l));
}

void register_function_list() {
    Layout l;
    l.label(5, 10, 28, "Index");
    l.label(35, 10, 28, "Length", 1219);
    l.label(68, 10, 280, "FUNCTION(XX,TT,ZZ,TIME,TEMP,DP,II,PRES) ", 1220);
    l.group(rd::kNoId, "", 64, 20, 294, 146);
    for (int j = 1; j <= kFunctionSlots; ++j) {
        // The 15-unit step puts row 9 at 146, inside the frame that ends at 166; the length beside
        // the text is static because DFUNCT gets it from the translation.
        const int y = 26 + 15 * (j - 1);
        l.edit(function_index_box(j), 5, y, 25);
        l.add(K::Static, function_length_text(j), "0", 35, y + 2, 25, 10);
        l.edit(function_text_box(j), 68, y, 286);
    }
    l.button(rd::kOk, "&OK", 5, 168, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 168, 50, 14);
    calculators::register_layout(
        kFunctionListDialog,
        "FUNLIST for listing and temporary changes of functions defined by FUNDEF.", 363, 186,
        std::move(l));
}

void register_table_list() {
    Layout l;
    l.label(5, 9, 30, "Index");
    l.label(5, 23, 30, "X-type");
    for (int j = 1; j <= kTableColumns; ++j) {
        // Headings start 18 units to the right of the X boxes below; both formulas share the
        // column width of 86.
        const int x = 40 + 86 * (j - 1);
        l.add(K::Static, kTableNumberText[size_t(j - 1)], "", x, 8, 30, 10, rd::kBorder);
        l.add(K::Static, kTableKindText[size_t(j - 1)], "", x, 22, 30, 10, rd::kBorder);
    }
    // One text heads all four columns and its blanks do the aligning, so a new column width needs
    // new blanks here.
    l.add(K::Static, 1224,
          "Point        X1               Y1                   X2              Y2                "
          "   X3               Y3                   X4               Y4",
          5, 35, 362, 9);
    for (int i = 1; i <= kTablePoints; ++i) {
        const int y = 46 + 15 * (i - 1);
        l.label(8, y + 2, 10, std::to_string(i));
        for (int j = 1; j <= kTableColumns; ++j) {
            // An X box, a gap and a Y box take 41 + 2 + 41 = 84 of the 86 units; the fourth column
            // ends at 280 + 84 = 364, inside the width of 372.
            const int x = 22 + 86 * (j - 1);
            l.edit(kTableXBox[size_t(i - 1)][size_t(j - 1)], x, y, 41);
            l.edit(kTableYBox[size_t(i - 1)][size_t(j - 1)], x + 43, y, 41);
        }
    }
    l.button(rd::kOk, "&OK", 5, 166, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 166, 50, 14);
    calculators::register_layout(kTableListDialog,
                                 "CURLIST serves for listing and temporary changes of X,Y values "
                                 "(use CURDEF for new curves].",
                                 372, 182, std::move(l));
}

std::string e10(float v) { return shown_real(v, "(E10.3)"); }

} // namespace

// Has to run before the three routines below, which open these layouts by number.
void register_list_dialogs() {
    register_rconst_list();
    register_function_list();
    register_table_list();
}

void DRCONST(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kRconstListDialog)) return;
    d.set_text(kRconstCountBox, shown_int(core::NRC, "(I3)"));
    const int32_t shown = std::clamp<int32_t>(core::NRC, 0, kRconstListGroups);
    // The row order is not the constant order: the ninth row holds constant 10 and the eleventh
    // constant 9, so RCTAB is addressed through row.constant.
    for (int g = 1; g <= shown; ++g)
        for (const RconstListRow& row : kRconstListRowTable)
            d.set_text(row.box[size_t(g - 1)], e10(core::RCTAB(g, row.constant)));
    if (run_dialog(d) == rd::kOk) {
        const int32_t count = leading_int(d.text(kRconstCountBox), 200);
        if (count_in_table(count, kRcGroups, "No.of RCONST groups")) {
            core::NRC = count;
            // Reading goes up to the new count: raising it takes in boxes that were not filled at
            // opening, lowering it leaves the values of the dropped groups in RCTAB.
            for (int g = 1; g <= std::min(count, kRconstListGroups); ++g)
                for (const RconstListRow& row : kRconstListRowTable)
                    core::RCTAB(g, row.constant) =
                        leading_real(d.text(row.box[size_t(g - 1)]), 200);
        }
    }
    d.release();
}

void DFUNCT(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kFunctionListDialog)) return;
    const int32_t listed = std::clamp<int32_t>(core::NFUN, 0, kFunctionSlots);
    for (int j = 1; j <= listed; ++j) {
        d.set_text(function_text_box(j), core::FunctionText.view(j));
        // IFUN leads from number to slot, so the number of slot j is found by scanning. If several
        // numbers name the slot, the highest is shown, since later hits overwrite; if none does,
        // the index is not filled and the length stays 0.
        for (int k = kFunctionFirst; k <= kFunctionLast; ++k)
            if (core::IFUN(k) == j) {
                d.set_text(function_index_box(j), shown_int(k, "(I3)"));
                d.set_text(function_length_text(j), shown_int(core::LFUN(j), "(I3)"));
            }
    }
    if (run_dialog(d) == rd::kOk) {
        // Runs over all nine rows, not just the listed ones, so a function typed into a free row
        // is taken in too.
        for (int j = 1; j <= kFunctionSlots; ++j) {
            std::string text = d.text(function_text_box(j)).substr(0, kTextLength);
            // Only the first semicolon is replaced, and the text behind it stays: A;B becomes A B.
            if (const size_t semi = text.find(';'); semi != std::string::npos) text[semi] = ' ';
            // TRAN is told that the text has 80 characters, so shorter input must be padded before
            // its buffer is passed.
            text.resize(kTextLength, ' ');
            // TRAN gets a writable copy; whatever it does to that buffer, the text stored below is
            // the one typed.
            std::string work = text;
            int32_t code[kCodeWords] = {}, length = 0, status = 0;
            // A negative status carries the error position: -7 is reported as position 7. The slot
            // is written only after the status is known.
            cmdline::TRAN(work.data(), kTextLength, j, code, kCodeWords, length, status);
            // Half-translated code would evaluate to a fallback value: the slot keeps the text
            // and program it had, and the line says where the expression failed.
            if (status < 0) {
                (void)fio::write_fmt(cmdline::kConsoleUnit,
                                     "(' ERROR in expression of FUNLIST row',I4,' at position',I4)",
                                     j, -status);
            } else {
                // Keeps the copy within code[0] to code[199].
                length = std::clamp(length, 0, kCodeWords);
                // Words beyond the new length keep their old contents in FUNCODE; LFUN, set next,
                // tells how many belong to the program.
                for (int i = 1; i <= length; ++i) core::FUNCODE(i, j) = code[i - 1];
                core::LFUN(j) = length;
                core::FunctionText.set(text, j);
            }
            // A box without a number binds nothing (number 0 keeps what it names).
            bool found = false;
            const int32_t k = leading_int(d.text(function_index_box(j)), 200, &found);
            // Keeps the subscript of IFUN in range; the binding does not depend on whether the
            // row's text translated.
            if (found && k >= kFunctionFirst && k <= kFunctionLast) {
                // The number now leads to this slot, whatever it named before, a point table
                // included.
                core::IFUN(k) = j;
                // NFUN only grows here: binding row 7 when NFUN is 3 makes it 7, and slots 4 to 6
                // then count as well.
                if (core::NFUN < j) core::NFUN = j;
            }
        }
    }
    d.release();
}

// Edits the coordinates of existing points only; the numbers of tables and points, the argument
// kinds and the bindings in IFUN are not stored.
void DTABLE(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kTableListDialog)) return;
    const int32_t tables = std::clamp<int32_t>(core::NTAB, 0, kTableColumns);
    // Serves both filling and storing, so the boxes read on OK are the ones that were filled. A
    // table of 12 points shows its first eight, and the other four keep their values.
    const auto points = [](int j) { return std::clamp<int32_t>(core::TABN(j), 0, kTablePoints); };
    for (int j = 1; j <= tables; ++j) {
        const int32_t kind = core::TABARG(j);
        // Guards the subscript of kArgumentKinds; for other values the X-type text stays blank.
        if (kind >= 0 && kind <= 5)
            d.set_text(kTableKindText[size_t(j - 1)], kArgumentKinds[size_t(kind)]);
        // An entry of -3 puts its number k above the third column; as in DFUNCT, the highest
        // matching k remains.
        for (int k = kFunctionFirst; k <= kFunctionLast; ++k)
            if (core::IFUN(k) == -j)
                d.set_text(kTableNumberText[size_t(j - 1)], shown_int(k, "(I3)"));
        for (int i = 1; i <= kTablePoints; ++i) {
            const int x = kTableXBox[size_t(i - 1)][size_t(j - 1)];
            const int y = kTableYBox[size_t(i - 1)][size_t(j - 1)];
            if (i <= points(j)) {
                d.set_text(x, e10(core::TABX(i, j)));
                d.set_text(y, e10(core::TABY(i, j)));
            } else {
                // A box behind the last point is disabled, because the storing loop stops at
                // points(j) and would ignore its text.
                d.set_enabled(x, false);
                d.set_enabled(y, false);
            }
        }
    }
    // Columns without a table are disabled whole: with NTAB = 2 these are columns 3 and 4.
    for (int j = tables + 1; j <= kTableColumns; ++j)
        for (int i = 1; i <= kTablePoints; ++i) {
            d.set_enabled(kTableXBox[size_t(i - 1)][size_t(j - 1)], false);
            d.set_enabled(kTableYBox[size_t(i - 1)][size_t(j - 1)], false);
        }
    if (run_dialog(d) == rd::kOk)
        for (int j = 1; j <= tables; ++j)
            for (int i = 1; i <= points(j); ++i) {
                core::TABX(i, j) =
                    leading_real(d.text(kTableXBox[size_t(i - 1)][size_t(j - 1)]), 200);
                core::TABY(i, j) =
                    leading_real(d.text(kTableYBox[size_t(i - 1)][size_t(j - 1)]), 200);
            }
    d.release();
}

} // namespace korvid::dialogs
