// DOPTION: the analysis options in dialog 101, stored on OK and recorded as an OPTION line.
#include "dialogs/option_dialog.hpp"

#include "calculators/dialog_layout.hpp"
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"

namespace korvid::dialogs {

// Shows 27 analysis options in one dialog and, on OK, writes them to the model words and appends
// an OPTION line to the session. kOptionSettings drives it all: the position of an entry, counted
// from one, is its item number in the layout calls and in the recorded line, so reordering entries
// changes both. register_option_dialog lays the boxes out; DOPTION fills them, runs the dialog,
// builds the record, checks that it would replay the same and only then touches the model.
const std::array<OptionSetting, kOptionItems> kOptionSettings{{
    {1000, "Gx", "GX                  GY", 252, true, "(F8.3)"},
    {1001, "Gy", "", 253, true, "(F8.3)"},
    {1019, "Gz", "", 281, true, "(F8.3)"},
    {1002, "Source   (0/1)", "OHMI", 205, false, "(I5)"},
    {1009, "Upwind", "RUPW", 256, true, "(F8.3)"},
    {1003, "Fouling 1-Ebert >1-user function", "RT", 207, false, "(I5)"},
    {1012, "0-MWR, 1-Enth.balance, 2-characteristics", "HEPI", 210, false, "(I5)"},
    {1010, "Elimination treshold", "", 208, false, "(I5)"},
    {1013, "PIVOT", "", 257, true, "(E10.3)"},
    {1011, "Underrelaxation", "RELFAKT", 258, true, "(F8.3)"},
    {1014, "Penalty fact.", "LAMBDA", 260, true, "(E10.3)"},
    {1016, "Explicit (0) / implicit (1)", "THETA", 275, true, "(F8.3)"},
    {1039, "TAU axial dispersion", "TAUD", 282, true, "(E10.3)"},
    {1042, "Boundary layer correct.", "BL", 289, true, "(F8.3)"},
    {1541, "Buoyancy 1-density 2-Boussinesq", "BUOY", 204, false, "(I5)"},
    {1048, "1-T,H  2-Lemmon 3,4-Lewis 5-Guidice", "PHASE", 211, false, "(I5)"},
    {1050, "Flowrate balances 0-mass balances  1-volume balances", "VOLFLOW", 212, false, "(I5)"},
    {1015, "Residuals temperature", "", 262, true, "(E10.3)"},
    {1025, "Residuals velocity", "", 266, true, "(E10.3)"},
    {1034, "Electric", "", 222, false, "(I5)"},
    {1035, "Flow", "", 223, false, "(I5)"},
    {1036, "Thermal", "", 224, false, "(I5)"},
    {1037, "Conc. CN", "", 225, false, "(I5)"},
    {1044, "Conc. CD", "", 226, false, "(I5)"},
    {1046, "Conc. CA", "", 227, false, "(I5)"},
    {1038, "Stress", "", 228, false, "(I5)"},
    {1052, "User function called at each time step", "", 216, false, "(I5)"},
}};

namespace {

using K = rd::ControlKind;

// One setting's cell: its heading above the box where it has one, the box, its label under the
// box in `lines` lines (the labels wrap within the cell).
void cell(calculators::Layout& l, int item, int x, int y, int w, int lines) {
    const OptionSetting& s = kOptionSettings[size_t(item - 1)];
    // The heading of Gx names Gy's box beside it as well, and spans both cells.
    const int span = item == 1 ? 2 * w : w;
    // The heading strip stays reserved even when the heading is empty, because the box is always 9
    // units down; the boxes of one row therefore line up.
    if (*s.heading) l.add(K::Static, rd::kNoId, s.heading, x + 2, y, span - 4, 8);
    l.add(K::Edit, s.edit, "", x + 2, y + 9, 46, 12);
    // The label's height is 8 units a line plus 1: three lines give 25, so a cell at y 9 ends at 9
    // + 22 + 25 = 56, inside the first group's 58.
    l.add(K::Static, rd::kNoId, s.label, x + 2, y + 22, w - 4, 8 * lines + 1);
}

void cells(calculators::Layout& l, std::initializer_list<int> items, int x, int y, int w,
           int lines) {
    for (int item : items) {
        cell(l, item, x, y, w, lines);
        x += w;
    }
}

} // namespace

// Every item from 1 to 27 has to appear in exactly one cells call, because DOPTION fills and reads
// the box of each setting. The order within a call sets only the position on screen, not the
// recorded order.
void register_option_dialog() {
    calculators::Layout l;
    // The cells are as wide as their labels need to wrap into the lines given: three for the
    // buoyancy and phase-change models, two for the pipe methods across the whole width.
    l.group(rd::kNoId,
            "Problem specification (&gravity, buoyancy model, heat source, phase changes, fouling "
            "models)",
            0, 0, 428, 58);
    cells(l, {1, 2, 3, 15, 4, 16, 6}, 3, 9, 60, 3);
    l.group(rd::kNoId, "&Finite Element Method ", 0, 60, 212, 50);
    cells(l, {5, 10, 12}, 3, 69, 69, 2);
    l.group(rd::kNoId, "Frontal method (&solver)", 214, 60, 214, 50);
    cells(l, {9, 8}, 217, 69, 69, 2);
    l.note(3, 112, 422, 18,
           "Min.PIVOT and Elimination treshold (minimum no.of equations when frontal solver "
           "starts elimination) concerns frontal method and default values are usually a best "
           "compromise between accuracy and speed.  ");
    l.group(rd::kNoId, "&Pipes and heat exchangers (methods selection)", 0, 132, 428, 49);
    cells(l, {13, 7, 17, 14}, 3, 141, 105, 2);
    l.group(rd::kNoId, "&Navier Stokes and transport equations", 0, 183, 428, 70);
    cells(l, {11, 27}, 3, 192, 105, 2);
    cells(l, {19, 18}, 3, 221, 105, 1);
    l.note(216, 193, 208, 56,
           "Residuals of velocity and temperature represent desired accuracy. Iteration loops "
           "will be terminated if the norms of relative differences of calculated variables in "
           "subsequent iterations are less than these prescribed values.");
    l.group(rd::kNoId, "&Iterations", 0, 255, 428, 36);
    // These settings have no heading, so their cells can start at the group's own top: the boxes
    // lie at 264 and the labels end at 286, before the frame ends at 291.
    cells(l, {20, 21, 22, 23, 24, 25, 26}, 3, 255, 60, 1);
    l.button(rd::kOk, "&OK", 5, 294, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "&Cancel", 60, 294, 50, 14);
    calculators::register_layout(kOptionDialog,
                                 "OPTIONs - recorded into the session file if confirmed by OK", 428,
                                 310, std::move(l));
}

void DOPTION(int32_t) {
    rd::Dialog d;
    if (!open_dialog(d, kOptionDialog)) return;
    d.set_text(rd::kOk, "OK record");
    for (const OptionSetting& s : kOptionSettings)
        d.set_text(s.edit, s.real ? shown_real(core::getr(s.word), s.format)
                                  : shown_int(core::geti(s.word), s.format));
    if (run_dialog(d) != rd::kOk) {
        d.release();
        return;
    }
    // One copy of each text, cut to 80 characters, feeds both the recorded item and the stored
    // value, so the two come from the same input.
    std::array<std::string, kOptionItems> texts;
    for (int k = 1; k <= kOptionItems; ++k) {
        texts[size_t(k - 1)] = d.text(kOptionSettings[size_t(k - 1)].edit).substr(0, 80);
        core::ItemText.set(left_adjusted(texts[size_t(k - 1)]), k);
    }
    core::Keyword.set("OPTION");
    core::ItemCount = kOptionItems;
    cmdline::TPREDUC(1, kOptionItems);
    const std::string line = record_line("OPTION", kOptionItems);
    // A line that would replay otherwise than stored is refused before anything changes.
    if (!record_replays(line, kOptionItems)) {
        // By now the item texts, the keyword and the item count have been overwritten, but no
        // model word has; the dialog closes and the entries made in it are dropped.
        refuse_record("OPTION");
        d.release();
        return;
    }
    // The real flag also chose getr or geti when the box was filled, so a word is read and stored
    // as the same type. Item 1 (Gx) goes as REAL to word 252, item 4 (Source) as INTEGER to word
    // 205.
    for (int k = 1; k <= kOptionItems; ++k) {
        const OptionSetting& s = kOptionSettings[size_t(k - 1)];
        if (s.real)
            core::setr(s.word, leading_real(texts[size_t(k - 1)]));
        else
            core::seti(s.word, leading_int(texts[size_t(k - 1)]));
    }
    append_session(line);
    d.release();
}

} // namespace korvid::dialogs
