// Runs an RTD dialog routine as kvd's program thread would, with scripted input, and gives back
// the texts and enabled states of chosen controls as the dialog stood when its run ended.
#pragma once

#include "core/model_area.hpp"
#include "dialogs/rtd_dialogs.hpp"
#include "graphics/child_windows.hpp"
#include "platform/fio/units.hpp"
#include "platform/resdialogs/resdialogs.hpp"
#include "platform/winshell/winshell.hpp"

#include "../own_folder.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rtd_test {

namespace dlg = korvid::dialogs;
namespace rd = korvid::resdialogs;
namespace ws = korvid::winshell;
namespace core = korvid::core;

struct Shown {
    std::map<int, std::string> text;
    std::map<int, bool> enabled;
    int runs = 0;
    std::string at(int id) const {
        auto it = text.find(id);
        return it == text.end() ? "<none>" : it->second;
    }
};

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The windows kvd opens that the panels draw into: console, graphics, status, picture, messages.
inline void open_windows() {
    for (int unit : {10, 20, 21, 22, 40})
        korvid::graphics::WOPENH(unit, "w", 0, 0, 640, 400, 25, 80, 4, 16, 0, "   ", 0, 0, 0, 255,
                                 255, 255, 0);
}

// Runs body with the script; records the controls `ids` of dialog `resource` each time its run
// ends (the last run wins).
inline Shown run_with(std::string_view script, int resource, const std::vector<int>& ids,
                      const std::function<void()>& body) {
    static char name[] = "test_dialogs";
    static char* argv[] = {name, nullptr};
    Shown shown;
    dlg::testing::set_dialog_observer([&](const rd::Dialog& d) {
        if (d.resource() != resource) return;
        ++shown.runs;
        for (int id : ids) {
            shown.text[id] = trimmed(d.text(id));
            shown.enabled[id] = d.enabled(id);
        }
    });
    ws::testing::set_script(script);
    ws::run(1, argv, [&] {
        open_windows();
        body();
        korvid::fio::flush_all();
        return 0;
    });
    dlg::testing::set_dialog_observer({});
    return shown;
}

// A fresh current folder with a FILES sub-folder; the previous one comes back at the end.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name) : folder_("rtd-dialogs-" + name) {
        std::filesystem::create_directories(folder_.path() / "FILES");
    }
    std::filesystem::path path() const { return folder_.path(); }

  private:
    korvid::test::OwnFolder folder_;
};

} // namespace rtd_test
