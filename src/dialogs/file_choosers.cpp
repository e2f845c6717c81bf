// DIAFIL1 and DIAFIL: file choosers over the working directory and FILES, with previews.
#include "dialogs/file_choosers.hpp"
#include "core/text_utils.hpp"

#include "calculators/dialog_layout.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "platform/fio/format.hpp"
#include "shell/help_windows.hpp"

#include <array>
#include <vector>

namespace korvid::dialogs {

using core::trim_right_copy;

namespace {

using K = rd::ControlKind;
using calculators::Layout;

constexpr int kNameCapacity = 200;
constexpr int kNameLength = 20;

// Dialog 122.
constexpr int kList1 = 1574, kMaskText = 1803;
constexpr int kPreview1Lines = 25, kPreview1Width = 100;

// Dialog 108.
constexpr int kStepBox = 1316, kTypeBox = 1948, kList = 1268, kInitialFill = 6666;
constexpr int kPreviewLines = 50, kPreviewWidth = 50;

struct FileType {
    const char* label;
    const char* mask;
};
constexpr std::array<FileType, 4> kFileTypes{{{"Session (*.SES)", "*.SES"},
                                              {"Model (*.GEO)", "*.GEO"},
                                              {"Macro (*.M*)", "*.M*"},
                                              {"Text files (*.TXT)", "*.TXT"}}};
constexpr int kModelType = 2;

int preview1_id(int k) { return k <= 6 ? 1574 + k : 1577 + k; }

// Lines 1..3 are 1264..1266, lines 4..50 are 1269..1315.
int preview_id(int k) { return k <= 3 ? 1263 + k : 1265 + k; }

// SHOWF2 over the mask and .\FILES\ followed by it, into a list box.
void fill_names(rd::Dialog& d, int id, std::string_view mask) {
    std::vector<std::string> names(kNameCapacity);
    int32_t count = 0;
    shell::SHOWF2(mask, ".\\FILES\\" + std::string(mask), names, kNameCapacity, count);
    d.set_item_count(id, count);
    for (int k = 1; k <= count; ++k) d.set_item(id, k, trim_right_copy(names[size_t(k - 1)]));
}

// The name under the cursor of a list: its first 20 characters, trailing blanks dropped.
std::string chosen_name(const rd::Dialog& d, int id) {
    return trim_right_copy(std::string_view(d.text(id)).substr(0, kNameLength));
}

// Fills preview lines 1..n; false when the file is open elsewhere (all lines then say so) or
// cannot be opened (the lines keep their text).
bool fill_preview(rd::Dialog& d, std::string_view name, int n, int width, int (*line_id)(int),
                  std::string* first_line) {
    if (const int32_t unit = open_unit_of(name); unit > 0) {
        const std::string text = "This file is already opened on UNIT=" + fio::fmt("(I3)", unit);
        for (int k = 1; k <= n; ++k) d.set_text(line_id(k), text);
        return false;
    }
    std::vector<std::string> lines;
    if (!read_preview(name, n, width, lines)) return false;
    for (int k = 1; k <= n; ++k) d.set_text(line_id(k), lines[size_t(k - 1)]);
    if (first_line) *first_line = lines.front();
    return true;
}

// OK with a name that is not blank: the name into command item `item`.
bool take_name(const rd::Dialog& d, int id, int32_t item) {
    const std::string name = trim_right_copy(std::string_view(d.text(id)).substr(0, 200));
    // A typed name longer than the item would be cut into the name of another file.
    if (name.empty() || name.size() > size_t(core::ItemText.len)) return false;
    core::ItemText.set(name, item);
    return true;
}

// The picture a command file names in its first line: the 12 characters from a "$" in columns
// 1 to 39, else $NORESP.BMP.
std::string picture_of(std::string_view first_line) {
    const size_t k = first_line.find('$');
    if (k == std::string_view::npos || k >= 39) return "$NORESP.BMP";
    return trim_right_copy(first_line.substr(k, 12));
}

} // namespace

void register_file_choosers() {
    Layout a;
    a.add(K::ComboSimple, kList1, "", 0, 39, 85, 230);
    a.button(rd::kOk, "&OK", 0, 20, 40, 14, rd::kDefaultButton);
    a.button(rd::kCancel, "&Cancel", 50, 20, 35, 14);
    a.add(K::Static, rd::kNoId, "Files:", 7, 7, 19, 11);
    a.add(K::Static, kMaskText, "Static", 28, 5, 43, 11, rd::kSunken);
    a.group(rd::kNoId, "", 90, 0, 412, 263);
    for (int k = 1; k <= kPreview1Lines; ++k)
        a.add(K::Static, preview1_id(k), std::to_string(k), 96, 10 * k, 403, 10);
    calculators::register_layout(kReadFileDialog,
                                 "Read selected FILE. Listed files are either in the working "
                                 "directory or in the subdirectory /FILES",
                                 502, 271, std::move(a));

    Layout b;
    b.button(rd::kOk, "&OK", 5, 5, 50, 14, rd::kDefaultButton);
    b.button(rd::kCancel, "&Cancel", 5, 25, 50, 14);
    b.add(K::CheckBox, kStepBox, "Step by step", 7, 46, 55, 10);
    b.add(K::Static, rd::kNoId, "Select file type :", 20, 57, 52, 9);
    b.add(K::ComboDropDown, kTypeBox, "", 0, 67, 95, 74);
    b.add(K::ComboSimple, kList, "", 0, 83, 95, 189);
    b.group(rd::kNoId, "File text ", 96, 3, 428, 265);
    for (int k = 1; k <= kPreviewLines; ++k) {
        const int row = (k - 1) % 25;
        b.add(K::Static, preview_id(k), std::to_string(k), k <= 25 ? 99 : 309, 15 + 10 * row, 210,
              10);
    }
    calculators::register_layout(kCommandFileDialog,
                                 "Session files selected from the working directory or direcory "
                                 "FILES will be interpreted as a batch or as a macro",
                                 525, 272, std::move(b));
}

void DIAFIL1(int32_t& status, std::string_view mask, int32_t item) {
    status = -1;
    if (item < 1 || item > core::kMaxItems) return;
    rd::Dialog d;
    if (!open_dialog(d, kReadFileDialog)) return;
    fill_names(d, kList1, mask);
    d.set_text(kMaskText, mask);
    d.on(kList1, rd::Event::SelectionChanged, RFF1);
    if (run_dialog(d) == rd::kOk && take_name(d, kList1, item)) status = 0;
    d.release();
}

void RFF1(rd::Dialog& d, int, rd::Event) {
    const std::string name = chosen_name(d, kList1);
    if (name.empty()) return;
    fill_preview(d, name, kPreview1Lines, kPreview1Width, preview1_id, nullptr);
}

void DIAFIL(int32_t& status) {
    status = -1;
    // The command file and the step mode typed on the line need no dialog; a name typed alone
    // is filled into it.
    const int32_t typed = core::ItemCount;
    const std::string typed_name =
        typed >= 1 ? trim_right_copy(core::ItemText.view(1)) : std::string();
    if (typed >= 2 && !typed_name.empty()) {
        status = 0;
        return;
    }
    rd::Dialog d;
    if (!open_dialog(d, kCommandFileDialog)) return;
    d.set_item_count(kTypeBox, int(kFileTypes.size()));
    for (int k = 1; k <= int(kFileTypes.size()); ++k)
        d.set_item(kTypeBox, k, kFileTypes[size_t(k - 1)].label);
    d.on(kTypeBox, rd::Event::SelectionChanged, FILLFILE);
    d.on(kTypeBox, rd::Event::EditChanged, FILLFILE);
    // The list starts with the model files; the type box says so.
    d.set_selection(kTypeBox, kModelType);
    FILLFILE(d, kInitialFill, rd::Event::SelectionChanged);
    d.on(kList, rd::Event::SelectionChanged, RFF);
    d.set_checked(kStepBox, true);
    if (!typed_name.empty()) {
        d.set_text(kList, typed_name);
        RFF(d, kList, rd::Event::SelectionChanged);
    }
    const int result = run_dialog(d);
    const bool step = d.checked(kStepBox);
    if (result == rd::kOk && take_name(d, kList, 1)) {
        status = 0;
        core::ItemInt(2) = step ? 1 : 0;
    }
    d.release();
}

void FILLFILE(rd::Dialog& d, int control, rd::Event) {
    const std::string type =
        control == kInitialFill
            ? std::string(kFileTypes[kModelType - 1].label)
            : trim_right_copy(std::string_view(d.text(kTypeBox)).substr(0, 128));
    for (const FileType& t : kFileTypes)
        if (type == t.label) fill_names(d, kList, t.mask);
}

void RFF(rd::Dialog& d, int, rd::Event) {
    const std::string name = chosen_name(d, kList);
    if (name.empty()) return;
    std::string first;
    if (fill_preview(d, name, kPreviewLines, kPreviewWidth, preview_id, &first))
        show_picture(picture_of(first));
}

} // namespace korvid::dialogs
