// The optimisation parameter dialog (123): parameter rows, comparison table, number of
// iterations and a preview of the observation matrix, shown before each optimisation.
#include "dialogs/rtd_dialogs.hpp"
#include "dialogs/rtd_support.hpp"

#include "core/model_area.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <span>

namespace korvid::dialogs {

using namespace rtd_detail;

namespace {

// Builds dialog 123 from tables of control numbers and runs it over the live optimiser settings.
// DPARAM fills the fields from the parameter table, the target settings of the MOP comparison and
// the words of the model area that parameters are bound to, waits for the user, and on OK reads
// the fields back into the same places. The editable numbers go out and come back through Shown,
// which remembers each text so that an unreadable one can be skipped. Template and both passes use
// the same tables, so a control number changed here changes for them together.
constexpr int kResource = 123;
constexpr int kRows = 15;

// Controls of parameter row r: description, name, value, min, max, relaxation, method.
struct RowIds {
    int text, name, value, min, max, relax, method;
};
// The numbers follow no fixed step, so they must be looked up here and not computed from r. Row 1
// begins with its description at 1576, row 2 has its value at 1583 but its description at 1588,
// and from row 11 on descriptions and names come from a separate run starting at 1678.
constexpr std::array<RowIds, kRows> kRowIds{{
    {1576, 1577, 1578, 1579, 1580, 1581, 1582},
    {1588, 1589, 1583, 1584, 1585, 1586, 1587},
    {1595, 1596, 1590, 1591, 1592, 1593, 1594},
    {1609, 1610, 1604, 1605, 1606, 1607, 1608},
    {1616, 1617, 1611, 1612, 1613, 1614, 1615},
    {1623, 1624, 1618, 1619, 1620, 1621, 1622},
    {1630, 1631, 1625, 1626, 1627, 1628, 1629},
    {1637, 1638, 1632, 1633, 1634, 1635, 1636},
    {1644, 1645, 1639, 1640, 1641, 1642, 1643},
    {1651, 1652, 1646, 1647, 1648, 1649, 1650},
    {1678, 1679, 1653, 1654, 1655, 1656, 1657},
    {1680, 1681, 1658, 1659, 1660, 1661, 1662},
    {1682, 1683, 1663, 1664, 1665, 1666, 1667},
    {1684, 1685, 1668, 1669, 1670, 1671, 1672},
    {1686, 1687, 1673, 1674, 1675, 1676, 1677},
}};

constexpr int kCriterion = 1597, kFirstRow = 1598, kLastRow = 1599, kPairCount = 2062;
constexpr int kIterations = 2046, kModelText = 2063;
// Entry p of the three arrays belongs to column pair p + 1. Pair 1 has 1600, 1601 and 1602, while
// pair 2 has 1603, 1688 and 1689.
constexpr std::array<int, 5> kModelCol{1600, 1603, 1690, 1693, 1696};
constexpr std::array<int, 5> kDataCol{1601, 1688, 1691, 1694, 1697};
constexpr std::array<int, 5> kWeightCol{1602, 1689, 1692, 1695, 1698};
constexpr int kColumnLabel = 2048; // 2048..2057 for MOP columns 1..10
constexpr int kPreviewRow = 2058;  // 2058..2061 for MOP rows 1..4

std::string I(int w, int32_t v) { return fio::fmt("(I" + std::to_string(w) + ")", v); }

// The texts the fields were opened with. A field that still shows the asterisks of a value too
// wide for it holds no number; taken back it would turn that value into 0, so it is left alone.
class Shown {
  public:
    // Keeps a reference, so the dialog must outlive this object.
    explicit Shown(rd::Dialog& d) : d_(d) {}
    void put(int id, const std::string& text) {
        // The trimmed text is both stored and displayed, because untouched_overflow compares the
        // field with the stored copy character for character.
        text_[id] = trim_right_copy(text);
        d_.set_text(id, text_[id]);
    }
    // True only when the text put was nothing but asterisks and the field still holds it. A method
    // of 100 in two places shows as **: left alone it stays 100, but once the user types 5 the
    // texts differ and 5 is taken. A field never put, or put empty, counts as readable.
    bool untouched_overflow(int id) const {
        const auto it = text_.find(id);
        if (it == text_.end() || it->second.empty()) return false;
        return it->second.find_first_not_of('*') == std::string::npos && d_.text(id) == it->second;
    }
    // A field the user has emptied is taken as 0, since field_int returns 0 when it finds no
    // number.
    void take(int id, int32_t& target) const {
        if (!untouched_overflow(id)) target = field_int(d_, id);
    }
    void take(int id, float& target) const {
        if (!untouched_overflow(id)) target = field_real(d_, id);
    }

  private:
    rd::Dialog& d_;
    std::map<int, std::string> text_;
};

} // namespace

namespace rtd_detail {

// Must run once before the dialog is opened; register_rtd_dialogs does this. The captions that are
// never addressed again use kNoId, while fields that DPARAM fills need their own numbers.
void register_optimisation_dialog() {
    using K = rd::ControlKind;
    rd::DialogTemplate t =
        make_template(kResource, "Optimisation- modification of parameters", 622, 322);
    auto& c = t.controls;
    c.push_back({K::Button, rd::kOk, "&OK", 565, 150, 50, 14, rd::kDefaultButton});
    c.push_back({K::Button, rd::kCancel, "&Cancel", 565, 168, 50, 14});
    const std::pair<const char*, int> heads[] = {{"Description", 5}, {"Name", 129},
                                                 {"Value", 182},     {"Min", 234},
                                                 {"Max", 281},       {"Relfact", 328}};
    for (const auto& [head, x] : heads) c.push_back({K::Static, rd::kNoId, head, x, 8, 45, 9});
    // On one line above the other heads, ending over the method column: the column is too narrow
    // for the head's words.
    c.push_back({K::Static, rd::kNoId, "Method (>3-steps of linear search]", 262, 0, 120, 8,
                 rd::kAlignRight});
    c.push_back({K::GroupBox, rd::kNoId, "", 126, 12, 54, 186});
    for (int r = 0; r < kRows; ++r) {
        const RowIds& id = kRowIds[size_t(r)];
        // Rows are 12 apart and the fields 11 high, so they do not overlap; the last row, r = 14,
        // starts at 188.
        const int y = 20 + 12 * r;
        c.push_back({K::Static, id.text, "", 5, y + 1, 120, 9});
        c.push_back({K::Static, id.name, "", 129, y + 1, 48, 9, rd::kSunken});
        c.push_back({K::Edit, id.value, "", 182, y, 50, 11});
        c.push_back({K::Edit, id.min, "", 234, y, 45, 11});
        c.push_back({K::Edit, id.max, "", 281, y, 45, 11});
        c.push_back({K::Edit, id.relax, "", 328, y, 32, 11});
        c.push_back({K::Edit, id.method, "", 362, y, 20, 11});
    }
    c.push_back({K::GroupBox, rd::kNoId, "Target", 392, 4, 226, 126});
    c.push_back({K::Static, rd::kNoId, "Criterion (0-abs.values, 1-relative, 2-squares,...)", 398,
                 16, 180, 9});
    c.push_back({K::Edit, kCriterion, "", 585, 14, 25, 11});
    c.push_back({K::Static, rd::kNoId, "First row of MOP:", 398, 30, 62, 9});
    c.push_back({K::Edit, kFirstRow, "", 460, 28, 40, 11});
    c.push_back({K::Static, rd::kNoId, "Last row of MOP:", 506, 30, 62, 9});
    c.push_back({K::Edit, kLastRow, "", 570, 28, 40, 11});
    c.push_back({K::Static, rd::kNoId, "Number of column pairs=", 398, 44, 90, 9});
    c.push_back({K::Edit, kPairCount, "", 490, 42, 25, 11});
    c.push_back({K::Static, rd::kNoId,
                 "Columns of MOP:       1.pair   2.pair   3.pair   4.pair   5.pair ", 398, 60, 215,
                 9});
    const char* pair_rows[] = {"Model prediction", "Experimental data", "Weights"};
    for (int k = 0; k < 3; ++k) {
        const int y = 72 + 16 * k;
        c.push_back({K::Static, rd::kNoId, pair_rows[k], 398, y + 1, 62, 9});
        // Rows of this block are the three roles and columns the five pairs, so pair p sits at x =
        // 465 + 30p in each role's row.
        const auto& ids = k == 0 ? kModelCol : k == 1 ? kDataCol : kWeightCol;
        for (int p = 0; p < 5; ++p)
            c.push_back({K::Edit, ids[size_t(p)], "", 465 + 30 * p, y, 25, 12});
    }
    c.push_back({K::Static, rd::kNoId, "Number of iterations=", 398, 136, 80, 9});
    c.push_back({K::Edit, kIterations, "", 480, 134, 25, 11});
    c.push_back({K::Static, kModelText, "", 398, 150, 190, 80});
    c.push_back({K::Static, rd::kNoId, "MOP", 5, 236, 24, 9});
    for (int k = 0; k < 10; ++k)
        c.push_back({K::Static, rd::kNoId, "C" + std::to_string(k + 1), 32 + 58 * k, 236, 54, 9});
    for (int k = 0; k < 10; ++k)
        c.push_back({K::Static, kColumnLabel + k, "", 32 + 58 * k, 248, 54, 10, rd::kSunken});
    for (int r = 0; r < 4; ++r)
        c.push_back({K::Static, kPreviewRow + r, "", 5, 262 + 14 * r, 612, 11, rd::kSunken});
    rd::register_dialog(std::move(t));
}

} // namespace rtd_detail

// ISTAT stays -1 when the dialog cannot be opened or is left without OK, and becomes 0 only after
// the fields have been taken back.
void DPARAM(int32_t& ISTAT) {
    using rtd::ICOMP;
    ISTAT = -1;
    rd::Dialog d;
    if (!open_dialog(d, kResource)) return;
    Shown shown(d);

    // The model the optimiser fits.
    const int32_t kind = core::ItemInt(1);
    std::string model;
    if (kind == 0) {
        model = "RTD model: IMPULSE response.";
    } else if (kind == 1) {
        model = "RTD model: STIMULUS response.";
    } else if (kind == 2) {
        model = "RTD model: INITIAL conditions.";
    } else if (kind >= 3) {
        // From 3 upwards the kind is itself the unit number of the batch file. The name is passed
        // on with its full length of 40, so it needs no terminating zero.
        std::array<char, 40> name;
        fio::FINQUIRE(kind, name);
        model = "Model defined as a batch-file [" + trim_right_copy({name.data(), name.size()}) +
                "] opened on a unit=" + I(2, kind);
    } else {
        model = "RTD model: undefined kind=" + I(2, kind);
    }
    d.set_text(kModelText, model);

    // Parameter rows; equal limits and a zero relaxation factor are mended in the table.
    const int32_t n = std::clamp(rtd::NP(), 0, kRows);
    // Parameters count from 1 and the control table from 0. With more than 15 parameters, those
    // past the fifteenth are neither shown, mended nor taken back.
    for (int32_t i = 1; i <= n; ++i) {
        const RowIds& id = kRowIds[size_t(i - 1)];
        d.set_text(id.text, trim_right_copy(blank_nuls(core::ParamText.view(i))));
        d.set_text(id.name, trim_right_copy(blank_nuls(core::ParamName.view(i))));
        const int32_t w = rtd::PLOC(i);
        const bool bound = core::valid_word(w);
        // The parameter type decides how the bound word is read, and the reading back below must
        // make the same choice. An integer parameter without a word shows its stored real rounded:
        // 2.7 + 0.5 is cut to 3.
        if (rtd::PTYPE(i) == 1)
            shown.put(id.value, fio::fmt("(E11.4)", bound ? core::getr(w) : rtd::RP(i)));
        else
            shown.put(id.value, I(5, bound ? core::geti(w) : rtd::truncate_int(rtd::RP(i) + 0.5f)));
        // An entry bound to no word has no variable to change: its stored value is shown only.
        if (!bound) d.set_enabled(id.value, false);
        // Mended in the table itself before the dialog runs, so the new limits remain even after
        // Cancel. Limits of 5 and 5 become 0 and 1.
        if (rtd::PMIN(i) == rtd::PMAX(i)) {
            rtd::PMIN(i) = 0.0f;
            rtd::PMAX(i) = 1.0f;
        }
        if (rtd::RELAX(i) == 0.0f) rtd::RELAX(i) = 1.0f;
        shown.put(id.min, fio::fmt("(E10.3)", rtd::PMIN(i)));
        shown.put(id.max, fio::fmt("(E10.3)", rtd::PMAX(i)));
        shown.put(id.method, I(2, rtd::REGR(i)));
        shown.put(id.relax, fio::fmt("(F6.3)", rtd::RELAX(i)));
    }

    // Target fields.
    shown.put(kCriterion, I(2, rtd::KCOMP()));
    shown.put(kFirstRow, I(7, rtd::IROW1()));
    shown.put(kLastRow, I(7, rtd::IROW2()));
    shown.put(kIterations, I(3, core::ItemInt(2)));
    shown.put(kPairCount, I(3, rtd::NCOMP()));

    // Pairs in use, and the labels of the columns they name (a later label replaces one before).
    const int32_t pairs = rtd::NCOMP();
    // Fields of unused pairs are disabled by the pair count at opening. Typing a higher count does
    // not enable more of them until the dialog is opened again.
    for (int32_t k = 1; k <= 5; ++k) {
        const int ids[3] = {kModelCol[size_t(k - 1)], kDataCol[size_t(k - 1)],
                            kWeightCol[size_t(k - 1)]};
        if (k > pairs) {
            for (int id : ids) d.set_enabled(id, false);
            continue;
        }
        const char* label[3] = {"Model", "Data", "Weight"};
        for (int j = 0; j < 3; ++j) {
            // ICOMP holds three columns per pair in the order model, data, weight. The weight of
            // pair 2 (k = 2, j = 2) is entry 3 + 2 + 1 = 6.
            const int32_t col = ICOMP(3 * (k - 1) + j + 1);
            shown.put(ids[j], I(2, col));
            // The range test keeps the computed control number among the column labels: column 3
            // gives 2050, while column 0 would give 2047 and gets no label.
            if (col > 0 && col <= rtd::kMopColumns)
                d.set_text(kColumnLabel + col - 1, label[j] + std::to_string(k));
        }
    }

    for (int32_t r = 1; r <= 4; ++r) {
        // Ten values of 12 places each make one line of 120 characters per MOP row. The preview is
        // never read back.
        std::array<float, 10> row;
        for (int32_t c = 1; c <= 10; ++c) row[size_t(c - 1)] = core::MOP(r, c);
        put(d, kPreviewRow + r - 1, fio::fmt("(10E12.3)", std::span<const float>(row)));
    }

    // Leaving by another way than OK skips the whole block, so nothing typed reaches the settings.
    if (run_dialog(d) == rd::kOk) {
        for (int32_t i = 1; i <= n; ++i) {
            const RowIds& id = kRowIds[size_t(i - 1)];
            // Method, relaxation and limits belong to the parameter table and are taken even for a
            // parameter without a word; only the value needs one.
            shown.take(id.method, rtd::REGR(i));
            shown.take(id.relax, rtd::RELAX(i));
            shown.take(id.max, rtd::PMAX(i));
            shown.take(id.min, rtd::PMIN(i));
            const int32_t w = rtd::PLOC(i);
            if (!core::valid_word(w)) continue;
            // The type of the reference selects the overload of take: a float word is read with
            // field_real, an integer word with field_int. A mismatch with PTYPE would store the
            // wrong bit pattern in the model area.
            if (rtd::PTYPE(i) == 1)
                shown.take(id.value, core::word_ref<float>(w));
            else
                shown.take(id.value, core::word_ref<int32_t>(w));
        }
        shown.take(kCriterion, rtd::KCOMP());
        shown.take(kFirstRow, rtd::IROW1());
        shown.take(kLastRow, rtd::IROW2());
        // Uses the pair count from opening, matching the fields that were enabled. If 2 is raised
        // to 4, pairs 3 and 4 keep their ICOMP entries for now. The indices match the filling
        // loop: k = 2 gives 4, 5 and 6.
        for (int32_t k = 1; k <= std::min(pairs, 5); ++k) {
            shown.take(kModelCol[size_t(k - 1)], ICOMP(3 * k - 2));
            shown.take(kDataCol[size_t(k - 1)], ICOMP(3 * k - 1));
            shown.take(kWeightCol[size_t(k - 1)], ICOMP(3 * k));
        }
        shown.take(kIterations, core::ItemInt(2));
        shown.take(kPairCount, rtd::NCOMP());
        ISTAT = 0;
    }
    // Reached after OK and after Cancel alike; the early return above happens before there is an
    // opened dialog to release.
    d.release();
}

} // namespace korvid::dialogs
