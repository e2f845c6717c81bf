// The compartment-model dialog (107): a model of the model list chosen, its MDT text loaded
// into 59 edit lines, saved back to the library, copied into the current folder on OK; and
// the picture of the model-file naming (165).
#include "core/unit_numbers.hpp"
#include "dialogs/rtd_dialogs.hpp"
#include "dialogs/rtd_model_text.hpp"
#include "dialogs/rtd_support.hpp"

#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "graphics/help_pictures.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "rtd/compartment_model.hpp"
#include "shell/messages.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

namespace korvid::dialogs {

using namespace rtd_detail;

namespace {

constexpr int kResource = 107, kNamingResource = 165;
constexpr int kList = 1263, kSave = 1350, kModify = 1352, kHelpName = 1353;
constexpr int kCopyOnOk = 8888;
using core::units::kDialogScratch; // scratch unit of the dialog

int32_t model_count() { return std::clamp(core::NMOD(), 0, int32_t(core::MODKEY.count)); }

// The last text line in use, at least 10; 59 when the last line is in use.
int32_t write_count(const rd::Dialog& d) {
    for (int32_t k = kTextLines; k >= 10; --k)
        if (!trim_right_copy(d.text(text_line_id(k))).empty()) return k;
    return 10;
}

// Writes text lines 1..N without trailing blanks as the whole content of the file; nothing when
// the last line is in use (the file keeps its content; it is made empty when it is missing).
// The file is written whole: a failed write leaves it as it was, and the user is told in the
// message window and on the console, with what became of the text (`kept`).
void write_text(const rd::Dialog& d, const std::string& name, std::string_view kept) {
    (void)fio::close_unit(kDialogScratch);
    const int32_t n = write_count(d);
    fio::IoStatus st = fio::open_text(
        kDialogScratch, name, n == kTextLines ? fio::Status::Unknown : fio::Status::Rewrite);
    for (int32_t k = 1; k <= n && n < kTextLines && st.ok(); ++k)
        st = fio::write_line(kDialogScratch,
                             trim_right_copy(padded(d.text(text_line_id(k)), kLineLength)));
    const fio::IoStatus closed = fio::close_unit(kDialogScratch);
    if (st.ok()) st = closed;
    if (st.ok()) return;
    shell::HELPC(6, "Model text not written");
    (void)fio::write_line(cmdline::kConsoleUnit, " ERROR: " + st.message);
    (void)fio::write_line(cmdline::kConsoleUnit, " " + std::string(kept));
}

// The scheme picture a model's first line names by a word beginning with "$".
void show_picture(const std::string& line1) {
    const size_t p = line1.find('$');
    const std::string name =
        p == std::string::npos ? "$NORESP.BMP" : trim_right_copy(line1.substr(p, 12));
    graphics::DIAGRA(name);
}

void load(rd::Dialog& d) {
    d.set_enabled(kSave, false);
    bool ended = false;
    for (int32_t k = 1; k <= kTextLines; ++k) {
        std::string line;
        if (ended || !fio::read_line(kDialogScratch, line).ok()) {
            ended = true;
            line.clear();
            d.set_enabled(kSave, true);
        }
        line = padded(line, kLineLength);
        d.set_text(text_line_id(k), trim_right_copy(line));
        if (k == 1) show_picture(line);
    }
}

void show_naming_picture() {
    // The picture stays beside the model dialog until the user closes it.
    static rd::Dialog picture;
    register_rtd_dialogs();
    if (!picture.init(kNamingResource)) {
        (void)fio::write_line(fio::kConsole, " ERROR DIALOG COMPART NOT FOUND");
        return;
    }
    picture.show_modeless();
}

} // namespace

namespace rtd_detail {

int text_line_id(int32_t k) {
    if (k <= 25) return 1237 + (k - 1);
    if (k <= 30) return 1296 + (k - 26);
    return 1301 + (k - 31);
}

void register_model_dialogs() {
    using K = rd::ControlKind;
    rd::DialogTemplate t =
        make_template(kResource,
                      "RTD Models can be edited immediately after selection. Press Save model "
                      "for permanent changes.",
                      585, 477);
    auto& c = t.controls;
    c.push_back({K::Button, rd::kOk, "&OK", 0, 5, 40, 14, rd::kDefaultButton});
    c.push_back({K::Button, rd::kCancel, "&Cancel", 0, 25, 40, 14});
    c.push_back({K::Button, kSave, "&Save model", 0, 50, 40, 14});
    c.push_back({K::Button, kModify, "&Modify par.", 0, 71, 40, 15});
    c.push_back({K::Button, kHelpName, "&HELP name", 0, 90, 40, 15});
    c.push_back({K::ListBox, kList, "", 0, 108, 40, 363, rd::kBorder});
    c.push_back({K::GroupBox, rd::kNoId, "RTD model", 51, 0, 530, 30});
    c.push_back({K::Edit, text_line_id(1), "", 61, 10, 427, 15});
    for (int32_t k = 2; k <= 30; ++k)
        c.push_back({K::Edit, text_line_id(k), "", 45, 35 + 15 * (k - 2), 270, 15});
    for (int32_t k = 31; k <= kTextLines; ++k)
        c.push_back({K::Edit, text_line_id(k), "", 315, 35 + 15 * (k - 31), 270, 15});
    rd::register_dialog(std::move(t));

    rd::DialogTemplate p =
        make_template(kNamingResource, "Available MDT files (naming conventions)", 427, 354);
    p.x = 180;
    p.y = 0;
    p.controls.push_back({K::Picture, rd::kNoId, "$MDTNAME.BMP", 0, 0, 427, 353});
    p.controls.push_back(
        {K::Button, rd::kOk, "OK", 0, 0, 40, 14, rd::kDefaultButton | rd::kHidden});
    p.controls.push_back({K::Button, rd::kCancel, "Cancel", 0, 0, 40, 14, rd::kHidden});
    rd::register_dialog(std::move(p));

    register_model_parameters_dialog();
}

} // namespace rtd_detail

void RMM(rd::Dialog& d, int control, rd::Event) {
    if (control == kHelpName) {
        show_naming_picture();
        return;
    }
    const int32_t pos = d.selection(kList);
    if (pos < 1 || pos > model_count()) return;
    if (control == kCopyOnOk) {
        write_text(d, core::MODNAME.trimmed(pos),
                   "The edited model text is not copied into the current folder.");
        return;
    }
    // The library copy in the folder FILES. Only Save model writes it, into FILES below the
    // current folder (made when missing; the installed FILES beside the programs is not
    // written); reading takes it wherever the lookup finds it, and it is made (empty) only when
    // it exists nowhere.
    const std::string name = ".\\FILES\\" + core::MODNAME.trimmed(pos);
    if (control == kSave) {
        if (!fio::find_folder("FILES")) {
            std::error_code ec;
            std::filesystem::create_directory("FILES", ec);
        }
        write_text(d, name, "The model is not saved; the dialog keeps the edited text.");
        return;
    }
    (void)fio::close_unit(kDialogScratch);
    const bool opened =
        fio::find_existing(name)
            ? fio::open_text(kDialogScratch, name, fio::Status::Old, fio::Access::ReadOnly).ok()
            : fio::open_text(kDialogScratch, name, fio::Status::Unknown).ok();
    if (!opened) return;
    if (control == kList) load(d);
    if (control == kModify) modify_parameters(d);
    (void)fio::close_unit(kDialogScratch);
}

void DMODEL(int32_t& status) {
    status = -1;
    rd::Dialog d;
    if (!open_dialog(d, kResource)) return;
    const int32_t n = model_count();
    d.set_item_count(kList, n);
    for (int32_t i = 1; i <= n; ++i) d.set_item(kList, i, trim_right_copy(core::MODKEY.view(i)));
    const int32_t active = rtd::ActiveModel();
    if (active >= 1 && active <= n)
        d.set_text(text_line_id(1), std::string(core::MODKEY.view(active)) + "-ACTIVE");
    for (int id : {kList, kSave, kModify, kHelpName}) d.on(id, RMM);
    if (run_dialog(d) == rd::kOk) {
        const int32_t pos = d.selection(kList);
        if (pos >= 1 && pos <= n) {
            status = 0;
            core::ItemText.set(core::MODKEY.view(pos), 1);
            RMM(d, kCopyOnOk, rd::Event::Clicked);
        }
    }
    d.release();
}

} // namespace korvid::dialogs
