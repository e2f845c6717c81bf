// The file dialog of the line editor, asked as a prompt in the console window until kvd's dialogs
// are up; a typed or scripted line answers it.
#include "shell/console_dialogs.hpp"

#include "core/model_area.hpp"
#include "platform/fio/dir_search.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/format.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/line_reading.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <cctype>

namespace korvid::shell {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

namespace {

void prompt(std::string_view text) {
    ws::set_focus(kConsole);
    ws::set_text_color(11);
    ws::out_text(text);
    ws::set_text_color(15);
}

// Names matching mask in the current folder, its FILES and the installed FILES, each once.
std::vector<std::string> matching_files(std::string_view mask) {
    std::vector<std::string> names;
    const std::string m(mask);
    for (const std::string& folder :
         {std::string(), std::string("FILES/"), fio::program_folder() + "FILES/"}) {
        const fio::DirSearch found(folder + m);
        for (const std::string& n : found.names()) {
            const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& o) {
                return fio::iequal_names(o, n);
            });
            if (!seen) names.push_back(n);
        }
    }
    return names;
}

} // namespace

namespace {
FileChooser g_chooser = nullptr;
}

void set_file_chooser(FileChooser chooser) { g_chooser = chooser; }

void DIAFIL1(int32_t& status, std::string_view mask, int32_t item) {
    if (g_chooser) return g_chooser(status, mask, item);
    status = -1;
    if (item < 1 || item > core::kMaxItems) return;
    std::string list = " Files " + std::string(mask) + ":";
    const std::vector<std::string> names = matching_files(mask);
    for (const std::string& n : names) list += " " + n;
    if (names.empty()) list += " none found";
    prompt(list);
    ws::write_text(kConsole, "");
    prompt(" File to open (empty line cancels)>");
    std::string name;
    if (read_plain_line(kConsole, 80, name) != 0 || name.empty()) return;
    // A name typed without extension gets the mask's.
    const size_t base = name.find_last_of("/\\");
    const bool has_dot =
        name.find('.', base == std::string::npos ? 0 : base + 1) != std::string::npos;
    if (!has_dot && mask.size() > 1 && mask[0] == '*' && mask[1] == '.' &&
        mask.find_first_of("*?", 1) == std::string_view::npos)
        name += std::string(mask.substr(1));
    if (name.size() > 80 || !fio::find_existing(name)) {
        prompt(" File not found: " + name);
        ws::write_text(kConsole, "");
        return;
    }
    core::ItemText.set(name, item);
    status = 0;
}

} // namespace korvid::shell
