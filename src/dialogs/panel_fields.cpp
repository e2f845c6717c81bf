// Layout of the element panels from their field tables, and their opening.
#include "dialogs/panel_fields.hpp"

#include "calculators/dialog_layout.hpp"
#include "core/command_faults.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <string>

namespace korvid::dialogs::panel {

namespace {

using K = rd::ControlKind;

// Turns a flat list of panel items into a two-column dialog layout, and opens panels.
// register_panel cuts the list into sections at each Section item, place draws the controls of one
// section row by row, and Section::height tells how far down the next one must start. height and
// place have to advance in the same way, both through row_height, or frames and controls drift
// apart.
constexpr int kColumnWidth = 255, kRow = 14, kLabelWidth = 132, kValueWidth = 62;
// Characters a label box holds on one line in the panels' font; a longer label wraps into a
// second line and its row is that much taller.
constexpr size_t kLabelCharacters = 34;
constexpr int kLine = 8;

// A label of 34 characters keeps one line and one of 35 takes two; two is the upper limit, and a
// missing label counts as one line.
int label_lines(const Item& it) {
    return it.label && std::char_traits<char>::length(it.label) > kLabelCharacters ? 2 : 1;
}
int row_height(const Item& it) { return kRow + kLine * (label_lines(it) - 1); }

struct Section {
    const char* caption = nullptr; // nullptr: the unframed top
    std::vector<Item> items;
    // The caption takes 12 units, or 2 without one, and 4 are left below: a captioned section with
    // a one-line and a two-line field is 12 + 4 + 14 + 22 = 52 high.
    int height() const {
        int h = (caption ? 12 : 2) + 4;
        for (const Item& it : items) h += row_height(it);
        return h;
    }
};

void place(calculators::Layout& l, const Section& s, int x, int y) {
    if (s.caption) l.group(rd::kNoId, s.caption, x, y, kColumnWidth - 5, s.height() - 2);
    int row = y + (s.caption ? 12 : 2);
    for (const Item& it : s.items) {
        switch (it.kind) {
        case FieldKind::Button:
            l.button(it.id, it.label, x + 5, row, 100, 12);
            break;
        case FieldKind::Line:
            l.add(K::Static, it.id, "", x + 5, row + 1, kColumnWidth - 15, 10);
            break;
        default:
            if (label_lines(it) > 1)
                l.note(x + 5, row + 2, kLabelWidth, 9 + kLine, it.label);
            else
                l.label(x + 5, row + 2, kLabelWidth, it.label);
            if (it.kind == FieldKind::Static)
                l.add(K::Static, it.id, "", x + 8 + kLabelWidth, row + 1, kValueWidth, 10,
                      rd::kSunken);
            else
                l.edit(it.id, x + 8 + kLabelWidth, row, kValueWidth);
            break;
        }
        row += row_height(it);
    }
}

} // namespace

void register_panel(int resource, const char* caption, const std::vector<Item>& items,
                    bool cancel_visible, const char* ok, const char* cancel) {
    std::vector<Section> sections(1);
    for (const Item& it : items) {
        if (it.kind == FieldKind::Section)
            sections.push_back({it.label, {}});
        else
            sections.back().items.push_back(it);
    }
    calculators::Layout l;
    std::array<int, 2> height{};
    place(l, sections[0], 0, 0);
    height.fill(sections[0].height());
    for (size_t k = 1; k < sections.size(); ++k) {
        // Both columns start below the top section, then each section goes to the shorter column,
        // the left one on a tie. Starting from 34, sections of 100, 60 and 50 go left, right,
        // right, and the columns end at 134 and 144.
        const int c = height[0] <= height[1] ? 0 : 1;
        place(l, sections[k], 3 + c * kColumnWidth, height[c]);
        height[size_t(c)] += sections[k].height();
    }
    const int bottom = std::max(height[0], height[1]) + 4;
    l.button(rd::kOk, ok, 5, bottom, 50, 14, rd::kDefaultButton);
    l.button(rd::kCancel, cancel, 60, bottom, 50, 14, cancel_visible ? 0u : uint32_t(rd::kHidden));
    calculators::register_layout(resource, caption, 2 * kColumnWidth + 6, bottom + 18,
                                 std::move(l));
}

bool open_panel(rd::Dialog& d, int resource, const char* symbol) {
    if (d.init(resource)) return true;
    (void)fio::write_list(fio::kConsole, std::string("ERROR DIALOG ") + symbol + " NOT FOUND");
    // On false, run_panel returns at once and leaves the status and the panel's values as they
    // were.
    return false;
}

const char* const kEditsNotKept =
    " NOTE: values edited in an element panel are stored in the model, not in the session file: "
    "a replay of the session does not repeat them; WRITEB keeps the model with them, READB reads "
    "it back";

void say_edits_not_kept() { core::report_note(kEditsNotKept); }

} // namespace korvid::dialogs::panel
