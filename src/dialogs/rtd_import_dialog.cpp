// The observation-matrix import dialog (109): a response file chosen by type and previewed,
// its header row, first data row and column assignment proposed and handed to REOMAT.
#include "core/unit_numbers.hpp"
#include "dialogs/rtd_dialogs.hpp"
#include "dialogs/rtd_support.hpp"

#include "core/model_area.hpp"
#include "executor/file_names.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "shell/help_windows.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace korvid::dialogs {

using namespace rtd_detail;

namespace {

// Lets the user pick a response file, see its first 15 lines and assign its columns to MOP
// columns, leaving the answer in the command items. DREOMAT returns at once if the command line
// already holds every item; otherwise it opens the dialog and FILLFILR lists the files of the
// chosen type. Selecting a file runs RRR, which classifies the lines with LINETYPE and proposes
// the header row, first data row and columns. Typed items then override the proposals, and after
// OK DREOMAT packs the boxes into the items.
constexpr int kResource = 109;
constexpr int kFileType = 1952, kFileList = 1317, kHeaderRow = 1348, kFirstRow = 1349;
constexpr int kColumnBox = 1338;  // 1338..1347 for MOP columns 1..10
constexpr int kPreviewRow = 1323; // 1323..1337 for lines 1..15
constexpr int kFillType1 = 6666;
using core::units::kDialogScratch;
constexpr int kCapacity = 200;

// The text is both the label shown and the key FILLFILR compares exactly, so the two uses cannot
// drift apart. Two masks are searched per type; the last type also looks in the FILES
// subdirectory.
struct FileType {
    const char* text;
    const char* mask1;
    const char* mask2;
};
constexpr std::array<FileType, 4> kTypes{{{"*.TXT,*.PRN", "*.TXT", "*.PRN"},
                                          {"*.DAT,*.CSV", "*.DAT", "*.CSV"},
                                          {"*.RES,*.OUT", "*.RES", "*.OUT"},
                                          {"FILES\\*.TXT", "*.TXT", ".\\FILES\\*.TXT"}}};

// Right-justifies v in w characters, so I(3, 7) gives two blanks and a 7.
std::string I(int w, int32_t v) { return fio::fmt("(I" + std::to_string(w) + ")", v); }

} // namespace

// A column begins at each non-blank that follows a blank or starts the line, so "1.5 2 -4E2" gives
// 3 columns of kind 1 and "TIME C1" gives 2 of kind 2. A comma is a numeric character and no
// separator: "1,2,3" is one column. A tab is not a blank here and makes the line text. A negative
// n is taken as 0, and n beyond the line stops at its end.
void LINETYPE(std::string_view line, int32_t n, int32_t& columns, int32_t& kind) {
    columns = 0;
    bool blank_before = true, any = false, text = false;
    const size_t end = std::min(line.size(), size_t(std::max(n, 0)));
    for (size_t i = 0; i < end; ++i) {
        const char c = line[i];
        if (c == ' ') {
            blank_before = true;
            continue;
        }
        if (blank_before) ++columns;
        blank_before = false;
        any = true;
        // A lower-case exponent letter is taken as numeric too, as most programs write one.
        const bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' ||
                             c == ',' || c == 'E' || c == 'e';
        text = text || !numeric;
    }
    // One non-numeric character anywhere makes the whole line text, whatever its other columns
    // hold.
    kind = !any ? 0 : text ? 2 : 1;
}

// The code 6666 bypasses the type box, which has no selection yet when the dialog opens. A text
// matching no type leaves the file list as it is.
void FILLFILR(rd::Dialog& d, int control, rd::Event) {
    const std::string type =
        control == kFillType1 ? kTypes[0].text : trim_right_copy(d.text(kFileType));
    for (const FileType& t : kTypes) {
        if (type != t.text) continue;
        // The vector is sized to the capacity passed along with it, and the copy loop relies on
        // the returned count staying within that size.
        std::vector<std::string> list(kCapacity);
        int32_t count = 0;
        shell::SHOWF2(t.mask1, t.mask2, list, kCapacity, count);
        d.set_item_count(kFileList, count);
        for (int32_t i = 1; i <= count; ++i)
            d.set_item(kFileList, i, trim_right_copy(list[size_t(i - 1)]));
        return;
    }
}

// An empty name returns early and keeps the current preview and proposals.
void RRR(rd::Dialog& d, int, rd::Event) {
    std::string name = trim_right_copy(padded(d.text(kFileList), 20));
    if (name.empty()) return;
    executor::FOPEN(kDialogScratch, name);
    int32_t header = 0, first = 0, width = 0;
    bool ended = false;
    for (int32_t i = 1; i <= 15; ++i) {
        std::string line;
        // After the first failed read no further read is tried. The remaining rows are still
        // written, as blanks, so a short file leaves nothing of a longer one previewed before it.
        if (ended || !fio::read_line(kDialogScratch, line).ok()) {
            ended = true;
            line.clear();
        }
        line = padded(line, 200);
        if (!ended) {
            executor::LINETAB(line, 80);
            int32_t columns = 0, kind = 0;
            LINETYPE(line, 80, columns, kind);
            if (kind == 2 && header == 0) {
                header = i;
            } else if (kind == 1 && first == 0) {
                first = i;
                width = columns;
            }
        }
        d.set_text(kPreviewRow + i - 1, trim_right_copy(line));
    }
    d.set_text(kFirstRow, I(3, first));
    d.set_text(kHeaderRow, I(3, header));
    // File column k is proposed for MOP column k: a width of 3 fills the boxes with 1, 2, 3 and
    // blanks the others. Columns past the tenth get no proposal.
    for (int32_t k = 1; k <= 10; ++k) d.set_text(kColumnBox + k - 1, k <= width ? I(2, k) : " ");
    (void)fio::close_unit(kDialogScratch);
}

namespace rtd_detail {

void register_import_dialog() {
    using K = rd::ControlKind;
    rd::DialogTemplate t = make_template(
        kResource,
        "READ observation matrix (from files in the current directory or subdirectory FILES)", 577,
        316);
    auto& c = t.controls;
    c.push_back({K::ComboDropDown, kFileType, "", 7, 90, 88, 74});
    c.push_back({K::Static, rd::kNoId, "Select file type", 13, 81, 68, 8});
    c.push_back({K::ComboSimple, kFileList, "", 7, 109, 88, 200});
    c.push_back({K::Edit, kHeaderRow, "", 135, 7, 45, 15});
    // The labels are a little wider than the places they were drawn for, so that the dialog's
    // font shows them whole.
    c.push_back({K::Static, rd::kNoId, "Header row", 89, 9, 45, 11});
    c.push_back({K::Static, rd::kNoId, "(row of data that will be used as a header in MOP)", 181,
                 10, 175, 11});
    c.push_back({K::Edit, kFirstRow, "", 135, 23, 45, 15});
    c.push_back({K::Static, rd::kNoId, "First data row", 87, 26, 45, 11});
    c.push_back(
        {K::Static, rd::kNoId, "(row containing only numbers by default)", 181, 25, 138, 11});
    c.push_back({K::Static, rd::kNoId,
                 "Assign columns of data to columns 1,...,10 of observation matrix MOP", 151, 47,
                 240, 10});
    c.push_back({K::Static, rd::kNoId, "column MOP", 91, 55, 45, 9});
    c.push_back({K::Static, rd::kNoId, "column DATA", 90, 69, 45, 9});
    // The gaps alternate between 24 and 26 units, so the positions are listed and not computed.
    const int x[10] = {136, 160, 186, 210, 236, 260, 286, 310, 336, 360};
    for (int k = 0; k < 10; ++k) {
        c.push_back({K::Static, rd::kNoId, std::to_string(k + 1), x[k] + 5, 56, 15, 9});
        c.push_back({K::Edit, kColumnBox + k, "", x[k], 66, 20, 15});
    }
    // The preview ids run on from kPreviewRow, as RRR expects when it writes line i to kPreviewRow
    // + i - 1.
    for (int k = 0; k < 15; ++k) {
        c.push_back({K::Static, rd::kNoId, "Row" + std::to_string(k + 1), 110, 90 + 15 * k, 25, 10,
                     rd::kBorder});
        c.push_back({K::Static, kPreviewRow + k, "", 136, 90 + 15 * k, 439, 10, rd::kSunken});
    }
    c.push_back({K::Button, rd::kOk, "&OK", 500, 5, 50, 14, rd::kDefaultButton});
    c.push_back({K::Button, rd::kCancel, "&Cancel", 500, 22, 50, 14});
    rd::register_dialog(std::move(t));
}

} // namespace rtd_detail

namespace {

// The items typed on the REOMAT line: the file, the header row, the first data row, the count
// n of columns and n pairs (the file's column, the MOP column). All of them make the dialog
// needless; some of them are filled into it.
bool every_item_typed() {
    const int32_t typed = core::ItemCount;
    if (typed < 4 || trim_right_copy(core::ItemText.view(1)).empty()) return false;
    // Item 4 is read only after the test above shows that it was typed. Three pairs need 4 + 6 =
    // 10 items; a count of 0 or less needs just the first four.
    return typed >= 4 + 2 * std::max(core::ItemInt(4), 0);
}

void fill_typed(rd::Dialog& d) {
    const int32_t typed = core::ItemCount;
    if (typed < 1) return;
    const std::string name = trim_right_copy(core::ItemText.view(1));
    if (name.empty()) return;
    // The name goes into the box first because RRR reads it back from there.
    d.set_text(kFileList, name);
    // The preview proposes the rows from the file's own lines; a name that is no file is left
    // for the user to mend.
    if (fio::find_in_current(name) || fio::find_existing(name))
        RRR(d, kFileList, rd::Event::SelectionChanged);
    // Typed rows are written after RRR has run, so they replace its proposals.
    if (typed >= 2) d.set_text(kHeaderRow, I(3, core::ItemInt(2)));
    if (typed >= 3) d.set_text(kFirstRow, I(3, core::ItemInt(3)));
    if (typed < 4) return;
    // Once a column count is typed, the proposed assignment is dropped entirely and only the typed
    // pairs fill boxes.
    for (int k = 0; k < 10; ++k) d.set_text(kColumnBox + k, "0");
    // Pair j sits in items 2j+3 (file column) and 2j+4 (MOP column). With n = 3 but only 8 items
    // typed, pairs 1 and 2 are taken and the third is left out; a half-typed pair is skipped in
    // the same way.
    for (int32_t j = 1; j <= std::min(core::ItemInt(4), 10) && 2 * j + 4 <= typed; ++j) {
        const int32_t mop = core::ItemInt(2 * j + 4);
        if (mop >= 1 && mop <= 10) d.set_text(kColumnBox + mop - 1, I(2, core::ItemInt(2 * j + 3)));
    }
}

} // namespace

// The status stays -1 on cancel, on an empty file name and when the dialog cannot be opened.
void DREOMAT(int32_t& status) {
    status = -1;
    if (every_item_typed()) {
        status = 0;
        return;
    }
    rd::Dialog d;
    if (!open_dialog(d, kResource)) return;
    d.set_item_count(kFileType, 4);
    for (int k = 1; k <= 4; ++k) d.set_item(kFileType, k, kTypes[size_t(k - 1)].text);
    d.on(kFileType, rd::Event::SelectionChanged, FILLFILR);
    d.on(kFileType, rd::Event::EditChanged, FILLFILR);
    FILLFILR(d, kFillType1, rd::Event::SelectionChanged);
    d.set_text(kFirstRow, "1");
    d.set_text(kHeaderRow, "0");
    for (int k = 0; k < 10; ++k) d.set_text(kColumnBox + k, "0");
    d.on(kFileList, rd::Event::SelectionChanged, RRR);
    // This has to follow the default texts above, which would otherwise overwrite the typed values
    // and the proposals.
    fill_typed(d);
    if (run_dialog(d) == rd::kOk) {
        const std::string name = trim_right_copy(padded(d.text(kFileList), 200));
        if (!name.empty()) {
            status = 0;
            core::ItemText.set(name.substr(0, 80), 1);
            // Each item is stored both as text and as an integer, so that readers of either form
            // get the same answer.
            const std::string first = trim_right_copy(d.text(kFirstRow));
            core::ItemText.set(first, 3);
            core::ItemInt(3) = leading_int(first);
            const std::string header = trim_right_copy(d.text(kHeaderRow));
            core::ItemText.set(header, 2);
            core::ItemInt(2) = leading_int(header);
            int32_t np = 0;
            // Used boxes are packed without gaps. If MOP boxes 2 and 5 hold 1 and 3, items 5 and 6
            // become 1 and 2, items 7 and 8 become 3 and 5, and the count in item 4 is 2. A file
            // column outside 1 to 20 leaves its MOP column out.
            for (int32_t k = 1; k <= 10; ++k) {
                const std::string box = d.text(kColumnBox + k - 1);
                const int32_t column = leading_int(box);
                if (column < 1 || column > 20) continue;
                ++np;
                const int32_t q = 2 * np + 3;
                core::ItemText.set(box.substr(0, std::min<size_t>(box.size(), 80)), q);
                core::ItemInt(q) = column;
                core::ItemText.set(I(3, k), q + 1);
                core::ItemInt(q + 1) = k;
            }
            core::ItemText.set(I(3, np), 4);
            core::ItemInt(4) = np;
        }
    }
    d.release();
}

} // namespace korvid::dialogs
