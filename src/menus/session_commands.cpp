// UNDO and SAVE: the session file listed in a window, cut and replayed, or copied.
#include "menus/session_commands.hpp"

#include "cmdline/command_files.hpp"
#include "cmdline/command_items.hpp"
#include "cmdline/kept_copies.hpp"
#include "cmdline/model_reset.hpp"
#include "core/model_area.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/loop_services.hpp"
#include "shell/window_table.hpp"

#include "core/unit_numbers.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korvid::menus {

using namespace korvid::core;
using cmdline::kConsoleUnit;
using cmdline::kSessionUnit;
namespace ws = korvid::winshell;

namespace {

constexpr int32_t kListUnit = shell::kSearchWindow;
// The copy SAVE writes goes through the unit one command reads or writes through, never the
// record file's: SAVE while RECORD runs would end the recording.
constexpr int32_t kCopyUnit = core::units::kDataFile;

int32_t g_undo_status = 0, g_save_status = 0;

void remember_line(const std::string& line) {
    auto& b = handler_state().LineBuffer;
    b.fill(' ');
    std::copy_n(line.begin(), std::min(line.size(), b.size()), b.begin());
}

// Lists the session file numbered in window 39 and leaves it at its end; the line count.
int32_t list_session(std::string_view title) {
    fio::rewind(kSessionUnit);
    shell::open_table_window(kListUnit, shell::window_table().mode, title);
    ws::set_focus(kListUnit);
    ws::set_bk_color(3);
    ws::clear_screen();
    int32_t count = 0;
    std::string line;
    while (fio::read_line(kSessionUnit, line).ok()) {
        remember_line(line);
        ++count;
        ws::set_text_color(11);
        fio::write_text(kListUnit, fio::fmt("(I4,':')", count));
        ws::set_text_color(15);
        fio::write_line(kListUnit, std::string_view(line).substr(0, 35));
    }
    fio::backspace(kSessionUnit);
    return count;
}

} // namespace

void RUNDO(bool&) {
    const int32_t count = list_session("UNDO");
    g_undo_status = -1;
    shell::loop_services().DIAP(count, "UNDO  ", g_undo_status);
    const int32_t n = ItemInt(1);
    if (n > 0 && g_undo_status == 0 && n < count) {
        fio::rewind(kSessionUnit);
        std::string line;
        std::vector<std::string> first;
        for (int32_t i = 1; i <= n; ++i)
            if (fio::read_line(kSessionUnit, line).ok()) remember_line(line), first.push_back(line);
        // The lines cut off are kept in a copy of the whole session first; a session that
        // cannot be kept is not cut.
        fio::flush_all();
        const std::string path = fio::unit_name(kSessionUnit);
        const cmdline::KeptCopy copy = cmdline::keep_copy(path, first);
        if (!copy.error.empty()) {
            fio::write_line(kConsoleUnit, " ERROR: the session cannot be kept (" + copy.error +
                                              "): UNDO does not cut it");
            (void)fio::rewind(kSessionUnit);
            while (fio::read_line(kSessionUnit, line).ok()) {
            }
            fio::backspace(kSessionUnit);
            ws::close_window(kListUnit);
            return;
        }
        if (copy.kept)
            fio::write_line(kConsoleUnit,
                            " The session before UNDO is kept in " + copy.name);
        fio::endfile(kSessionUnit);
        fio::rewind(kSessionUnit);
        cmdline::INIT();
        cmdline::SET3D();
        cmdline::COMFIL(kSessionUnit, kSessionUnit, false);
    }
    ws::close_window(kListUnit);
}

void RSAVE(bool&) {
    list_session("SAVE session file");
    fio::write_line(kConsoleUnit, " Safe current session file as ...");
    g_save_status = -1;
    shell::loop_services().DIAP(1, "FILENAM", g_save_status);
    if (g_save_status == 0) {
        std::string name(cmdline::trim_right(ItemText.view(1)));
        name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
        if (name.size() > 20) name.resize(20);
        handler_state().CommandFileName = name;
        // The next file-name prompt offers it.
        if (!name.empty()) StartFile.set(name);
        fio::close_unit(kCopyUnit);
        fio::flush_all();
        cmdline::KeptCopy kept;
        if (const auto there = fio::find_in_current(name); there && !fio::inquire(name).opened) {
            // Another file of the name (another problem's session, an earlier copy) keeps its
            // work in a copy of its own first.
            std::vector<std::string> session;
            fio::rewind(kSessionUnit);
            std::string line;
            while (fio::read_line(kSessionUnit, line).ok()) session.push_back(line);
            fio::backspace(kSessionUnit);
            kept = cmdline::keep_lines(*there, session);
        }
        if (fio::inquire(name).opened) {
            // A file in use (the session file itself, a macro) would be cut by the copy.
            fio::write_line(kConsoleUnit, " File " + name + " is in use; no copy is written");
        } else if (!kept.error.empty()) {
            fio::write_line(kConsoleUnit, " File " + name + " cannot be kept (" + kept.error +
                                              "); no copy is written over it");
        } else if (!fio::open_text(kCopyUnit, name, fio::Status::Replace).ok()) {
            // The copy is not made; the session file stays where it was.
            fio::write_line(kConsoleUnit, " Unable to open file " + name);
        } else {
            fio::rewind(kSessionUnit);
            std::string line;
            while (fio::read_line(kSessionUnit, line).ok())
                fio::write_line(kCopyUnit, cmdline::trim_right(line));
            fio::backspace(kSessionUnit);
            fio::close_unit(kCopyUnit);
            if (kept.kept)
                fio::write_line(kConsoleUnit,
                                " The old " + name + " is kept in " + kept.name);
        }
    }
    ws::close_window(kListUnit);
}

} // namespace korvid::menus
