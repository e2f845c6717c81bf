// The fixture of the e2e tests of kvd: kvd run headless in a fresh folder of its own, with a
// script of typed input, and the files and window texts it leaves read back.
#pragma once

#include "../folder_test.hpp"
#include "window_pictures.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::e2e {

namespace fs = std::filesystem;
using korvid::e2e::DrawnText;
namespace ws = korvid::winshell;

// Palette colours of the windows and the colour of error messages.
constexpr ws::Rgb kAqua = ws::rgb(0, 255, 255), kWhite = ws::rgb(255, 255, 255),
                  kRed = ws::rgb(255, 0, 0);
constexpr const char* kListingFont = "t'Courier'h14f";

class Kvd : public korvid::test::FolderTest {
  public:
    Kvd() : FolderTest("kvd") {}

    // Runs kvd in the folder with the arguments, typing the script when one is given; the
    // windows are saved in snap/. env: further VAR=value words for kvd's environment.
    int kvd(const std::string& args, const std::string& script = "",
            const std::string& env_more = "") {
        std::string env = "QT_QPA_PLATFORM=offscreen KORVID_SNAPSHOTS=snap " + env_more;
        if (!script.empty()) {
            put("input.txt", script);
            env += " KORVID_INPUT=input.txt";
        }
        fs::remove_all(dir_ / "snap");
        const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                env + " '" KVD_PROGRAM "' " + args + " > kvd.log 2>&1";
        return std::system(cmd.c_str());
    }

    void put(const std::string& name, const std::string& text) const {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // A file's text with the date and time of its opening lines made constant.
    std::string text(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        static const std::regex stamp(R"(date:\d\d\.\d\d\.\d\d at \d\d:\d\d)");
        std::string t = std::regex_replace(s.str(), stamp, "date:DD.MM.YY at hh:mm");
        while (!t.empty() && t.back() == '\n' && t.size() >= 2 && t[t.size() - 2] == '\n')
            t.pop_back(); // the window's last, empty row
        return t;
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
    bool exists(const std::string& name) const { return fs::exists(dir_ / name); }

    // How far a window picture of the folder differs from showing each text (0: exactly).
    std::vector<int> pictured(const std::string& png, const std::vector<DrawnText>& texts) const {
        return korvid::e2e::text_mismatches((dir_ / png).string(), texts);
    }
    // The lines of a file as they stand.
    std::vector<std::string> raw_lines(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::vector<std::string> v;
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    // The listing window's header with the count of the listing file's lines and its lines
    // first..last, numbered, 11 pixels apart from the second row (the rows below the
    // descenders of the row above are compared).
    std::vector<DrawnText> listing_window(const std::string& listing, int first, int last) const {
        const std::vector<std::string> file = raw_lines(listing);
        char head[64];
        std::snprintf(head, sizeof head, "There are %4d lines in DBG file", int(file.size()));
        std::vector<DrawnText> out{{kListingFont, 0, 0, kAqua, head, 11}};
        for (int i = first; i <= last && i <= int(file.size()); ++i) {
            const int y = 11 * (i - first + 1);
            char number[8];
            std::snprintf(number, sizeof number, i <= 999 ? "%3d" : "%4d", i);
            out.push_back({kListingFont, 0, y, kAqua, number, 11, 3});
            out.push_back({kListingFont, 20, y, kWhite, file[size_t(i - 1)], 11, 3});
        }
        return out;
    }
};

} // namespace korvid::e2e
