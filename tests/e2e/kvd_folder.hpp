// A fresh folder in which the real kvd runs headless: a command file or a scripted session in,
// the problem's files, the windows' texts and the saved dialogs out. HOME and XDG_CONFIG_HOME
// point into the folder, so nothing a run keeps per user lands outside it.
#pragma once

#include "../folder_test.hpp"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::e2e {

class KvdFolder : public korvid::test::FolderTest {
  protected:
    KvdFolder() : FolderTest("kvd") {}

    // Runs kvd in the folder with the arguments, typing the script when one is given; the
    // windows and the dialogs that ran are saved in snap/, kvd's own output in kvd.log.
    int kvd(const std::string& args, const std::string& script = "") {
        return kvd_as("", KVD_PROGRAM, args, script);
    }
    // The same with `program` (a copy of kvd) under `prefix`, a command that runs the rest as its
    // arguments (setpriv for another user); empty for none.
    int kvd_as(const std::string& prefix, const std::string& program, const std::string& args,
               const std::string& script = "") {
        std::string env = "QT_QPA_PLATFORM=offscreen KORVID_SNAPSHOTS=snap HOME=home "
                          "XDG_CONFIG_HOME=home/.config";
        if (!script.empty()) {
            put("input.txt", script);
            env += " KORVID_INPUT=input.txt";
        }
        std::filesystem::remove_all(dir_ / "snap");
        std::filesystem::create_directories(dir_ / "home");
        const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                env + " " + prefix + " '" + program + "' " + args +
                                " > kvd.log 2>&1";
        return std::system(cmd.c_str());
    }

    void put(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string text(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> v;
        std::istringstream in(text(name));
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    // The lines of a file that begin with the prefix.
    std::vector<std::string> lines_with(const std::string& name, const std::string& prefix) const {
        std::vector<std::string> v;
        for (const std::string& l : lines(name))
            if (l.rfind(prefix, 0) == 0) v.push_back(l);
        return v;
    }
    // Whether some line of the file holds the text.
    bool holds(const std::string& name, const std::string& part) const {
        return text(name).find(part) != std::string::npos;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
};

// The clock minute that a run's listing window opens with ("date:18.12.26 at 12:32"), from the
// text of its snapshot: two runs compared byte for byte that opened in different minutes differ
// there and nowhere else, and are run again.
inline std::string opening_minute(const std::string& listing_snapshot) {
    const size_t at = listing_snapshot.find(" date:");
    if (at == std::string::npos) return {};
    const size_t end = listing_snapshot.find('\n', at);
    return listing_snapshot.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace korvid::e2e
