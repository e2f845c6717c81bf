// Runs a dialog panel as kvd's program thread would, with scripted answers, on a fresh model in
// a temporary folder with a session file; gives back the controls as the dialog stood when its
// run ended, and the session lines written.
#pragma once

#include "cmdline/command_items.hpp"
#include "cmdline/model_reset.hpp"
#include "core/catalogue.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/panel_fields.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dialog_test {

namespace dlg = korvid::dialogs;
namespace rd = korvid::resdialogs;
namespace ws = korvid::winshell;
namespace core = korvid::core;
namespace fio = korvid::fio;
namespace fs = std::filesystem;

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// What a dialog showed when its run ended.
struct Shown {
    std::map<int, std::string> text;
    std::map<int, bool> enabled;
    std::map<int, std::vector<std::string>> items;
    std::vector<std::string> clipped; // texts not shown whole in their boxes
    int runs = 0;
    std::string text_of(int id) const {
        auto it = text.find(id);
        return it == text.end() ? "<none>" : it->second;
    }
    bool enabled_of(int id) const {
        auto it = enabled.find(id);
        return it != enabled.end() && it->second;
    }
};

// A fresh current folder with a FILES sub-folder and an open session file (unit 1), a model
// reset to its defaults; the folder goes at the end.
class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::make_unique<korvid::test::OwnFolder>("dialogs");
        dir_ = folder_->path();
        fs::create_directories(dir_ / "FILES");
        core::clear_area();
        korvid::cmdline::INIT();
        core::reset_dictionary();
        dlg::reset_group_editors();
        ASSERT_TRUE(fio::open_text(1, "TEST.SES", fio::Status::Replace).ok());
    }
    void TearDown() override {
        fio::close_all_files();
        dlg::testing::set_dialog_observer({});
        dlg::set_picture_routine({});
        dlg::set_calculator_routines({}, {});
        folder_.reset();
    }

    // Writes a text file in the temporary folder.
    void write_file(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }

    // The lines of the session file so far.
    std::vector<std::string> session() {
        fio::flush(1);
        std::ifstream in(dir_ / "TEST.SES");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // Runs body with the script (for_user: with the answers queued for the widgets instead);
    // records the given controls of dialog `resource` when its run
    // ends (the last run wins); saves a picture when png is given.
    Shown run(std::string_view script, int resource, const std::function<void()>& body,
              const std::vector<int>& ids, const std::vector<int>& lists = {},
              const std::string& png = "", bool for_user = false) {
        static char name[] = "test_dialogs";
        static char* argv[] = {name, nullptr};
        Shown shown;
        dlg::register_dialog_panels();
        dlg::testing::set_dialog_observer([&](const rd::Dialog& d) {
            if (d.resource() != resource) return;
            ++shown.runs;
            for (int id : ids) {
                shown.text[id] = trimmed(d.text(id));
                shown.enabled[id] = d.enabled(id);
            }
            for (int id : lists) {
                std::vector<std::string>& v = shown.items[id];
                v.clear();
                for (int k = 1; k <= d.item_count(id); ++k) v.push_back(trimmed(d.item(id, k)));
            }
            shown.clipped = d.clipped_texts();
            if (!png.empty()) d.save_image(png);
        });
        if (!for_user) ws::testing::set_script(script);
        ws::testing::set_interactive(for_user);
        ws::run(1, argv, [&] {
            body();
            return 0;
        });
        ws::testing::set_interactive(false);
        return shown;
    }

    std::unique_ptr<korvid::test::OwnFolder> folder_;
    fs::path dir_;
};

// Pictures of dialogs, to be looked at (see picture_folder).
inline std::string png(const std::string& name) {
    return (korvid::test::picture_folder("dialogs") / (name + ".png")).string();
}

} // namespace dialog_test
