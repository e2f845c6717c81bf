// Dialog of the multiple-branching pressure-drop calculator: its data file, the level table,
// the computation and the pressure-drop curve.
#include "calculators/calc_support.hpp"
#include "calculators/calculators.hpp"
#include "calculators/dialog_layout.hpp"
#include "calculators/flow/branching.hpp"
#include "calculators/kept_state.hpp"
#include "core/unit_numbers.hpp"
#include "graphics/axes.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>

namespace korvid::calculators {

using fio::fmt;

BranchData branch_data;

namespace {

using core::units::kDataFile;

// The six edits of level i (1..8), in the order of BranchData's level arrays.
int level_edit(int column, int i) { return 1953 + 8 * column + (i - 1); }

constexpr std::array<float, kMaxLevels> BranchData::*kColumns[] = {
    &BranchData::d1, &BranchData::d2,  &BranchData::l1,
    &BranchData::l2, &BranchData::eps, &BranchData::ball};

void enable_levels(rd::Dialog& d, int32_t n) {
    for (int i = 1; i <= kMaxLevels; ++i)
        for (int c = 0; c < 6; ++c) d.set_enabled(level_edit(c, i), i <= n);
}

// Fills the fields from the records read from the data file.
void show_file_values(rd::Dialog& d, const BranchData& g, int records) {
    if (records < 1) return;
    put_text(d, 2009, shown("(E10.3)", g.mu), 20);
    put_text(d, 1819, shown("(E10.3)", g.q), 20);
    put_text(d, 2010, shown("(F10.1)", g.rho), 20);
    put_text(d, 2011, shown("(I2)", g.n), 20);
    if (records < 2) return;
    put_text(d, 2023, shown("(E10.3)", g.area), 20);
    put_text(d, 2024, shown("(E10.3)", g.bed_length), 20);
    put_text(d, 2026, shown("(E10.3)", g.bed_eps), 20);
    put_text(d, 2025, shown("(E10.3)", g.bed_ball), 20);
    for (int i = 1; i <= records - 2; ++i) {
        for (int c = 0; c < 6; ++c) {
            put_text(d, level_edit(c, i), fmt("(F10.4)", (g.*kColumns[c])[i - 1]), 20);
            d.set_enabled(level_edit(c, i), i <= g.n);
        }
    }
}

// The total pressure drop against the flowrate, from 0 to q, with the levels' share.
void plot_branching(const BranchData& g, int32_t n) {
    float qk[50], total[50], levels[50];
    float pmax = 0;
    for (int k = 1; k <= 50; ++k) {
        BranchResult r;
        qk[k - 1] = float(k) * g.q / 50.0f;
        WBRANCHDP(g, qk[k - 1], n, r);
        total[k - 1] = r.total;
        float s = 0;
        for (int j = 0; j < n; ++j) s += r.dp[j];
        levels[k - 1] = s;
        pmax = std::max(pmax, r.total);
    }
    if (!(g.q > 0 && pmax > 0)) return; // no range to draw over
    show_graphs();
    graphics::GMFSTW(2, 1, kStatusWindow, 2, 14, "Q[m3/s]", "p[Pa]", 0, 1, 0, 1, 0, g.q, 0, pmax);
    graphics::GMFAXE(2, 3, 15);
    graphics::GMFPL(50, qk, total, 12);
    graphics::GMFPL(50, qk, levels, 11);
    graphics::GMFSW(1);
    show_console();
}

} // namespace

void register_branch_dialog() {
    Layout l;
    l.labelled_edit(5, 5, 68, "viscosity [Pa.s]=", 2009, 60);
    l.labelled_edit(150, 5, 68, "density [kg/m3]=", 2010, 60);
    l.labelled_edit(5, 19, 68, "flowrate [m3/s] =", 1819, 60);
    l.labelled_edit(150, 19, 68, "No.of levels=", 2011, 30);
    const char* const header[] = {"D1[m]", "D2[m]", "L1[m]", "L2[m]", "porosity", "Dball[m]"};
    l.label(5, 37, 22, "LEVEL");
    for (int c = 0; c < 6; ++c) l.label(30 + 52 * c, 37, 48, header[c]);
    l.label(344, 37, 58, "delta p[Pa]");
    l.label(406, 37, 58, "Reynolds Re");
    for (int i = 1; i <= kMaxLevels; ++i) {
        const int y = 47 + 14 * (i - 1);
        l.label(12, y + 2, 12, std::to_string(i));
        for (int c = 0; c < 6; ++c) l.edit(level_edit(c, i), 30 + 52 * c, y, 48);
        l.value(2000 + i, 344, y + 1, 58, "0");
        l.value(2013 + i, 406, y + 1, 58);
    }
    l.group(rd::kNoId, "Final porous layer", 5, 162, 460, 40);
    l.labelled_edit(10, 172, 130, "Cross section of porous layer [m2] =", 2023, 60);
    l.labelled_edit(240, 172, 130, "Length of porous layer [m] =", 2024, 60);
    l.labelled_edit(10, 186, 130, "Diameter of filling balls [m] =", 2025, 60);
    l.labelled_edit(240, 186, 130, "Porosity of fixed bed=", 2026, 60);
    l.button(2012, "Calculate p[Pa]", 5, 208, 70);
    l.button(2013, "Save data", 80, 208, 60);
    l.button(2022, "Plot ", 145, 208, 50);
    l.labelled_value(210, 210, 48, "Delta p [Pa]", 2027, 90);
    l.button(rd::kOk, "OK", 415, 208, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, "Cancel", 360, 208, 50, 14, rd::kHidden);
    l.note(5, 228, 460, 18,
           "Each level: a feeding pipe D1, L1 splits into two branches D2, L2 (the flow halves). "
           "The last level feeds a porous layer of the given cross section and length.");
    register_layout(181, "Pressure drop in multiple branching", 470, 250, std::move(l));
}

void DBRANCH(int32_t& status) {
    const auto result = run_dialog(181, "IDD_BRANCH", [](rd::Dialog& d) {
        // Without its data file (a problem's folder without FILES, say) the calculator still
        // opens, with its own texts; "Save data" then says that it cannot write the file.
        if (fio::open_text(kDataFile, kBranchFile, fio::Status::Unknown).ok()) {
            show_file_values(d, branch_data, read_branch_records(kDataFile, branch_data));
            (void)fio::close_unit(kDataFile);
        }
        bind(d, {2012, 2013, 2022}, rd::Event::Clicked, WBRANCH);
        return true;
    });
    if (result) status = status_of(*result);
}

void WBRANCH(rd::Dialog& d, int id, rd::Event) {
    BranchData& g = branch_data;
    const int32_t n = std::clamp(field_int(d, 2011, 22), int32_t(1), int32_t(kMaxLevels));
    g.n = n;
    g.rho = field_real(d, 2010, 22);
    g.mu = field_real(d, 2009, 22);
    g.q = field_real(d, 1819, 22);
    g.area = field_real(d, 2023, 22);
    g.bed_length = field_real(d, 2024, 22);
    g.bed_eps = field_real(d, 2026, 22);
    g.bed_ball = field_real(d, 2025, 22);
    for (int i = 1; i <= n; ++i)
        for (int c = 0; c < 6; ++c) (g.*kColumns[c])[i - 1] = field_real(d, level_edit(c, i), 22);
    enable_levels(d, n);

    if (id == 2012) {
        BranchResult r;
        WBRANCHDP(g, g.q, n, r);
        put_text(d, 2027, shown("(F13.0)", r.total), 22);
        for (int i = 1; i <= n; ++i) {
            put_text(d, 2000 + i, shown("(F12.1)", r.dp[i - 1]), 22);
            put_text(d, 2013 + i, shown("(F12.1)", r.re[i - 1]), 22);
        }
    } else if (id == 2013) {
        if (!fio::open_text(kDataFile, kBranchFile, fio::Status::Replace).ok()) {
            (void)fio::write_list(fio::kConsole, "Data not saved: cannot open", kBranchFile);
            return;
        }
        if (!write_branch_file(kDataFile, g))
            (void)fio::write_list(fio::kConsole, "Data not saved completely:", kBranchFile);
        (void)fio::close_unit(kDataFile);
    } else if (id == 2022) {
        plot_branching(g, n);
    }
}

} // namespace korvid::calculators
