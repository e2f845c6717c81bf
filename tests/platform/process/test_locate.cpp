// A program is found as its user writes its name: the exact name first, else the first entry of
// its folder with the same name in another case, with or without ".EXE", in the named folder or
// in a folder of PATH. Checked on generated folders against the look-up done by the test, one
// name and one folder entry at a time.
#include "platform/process/process.hpp"

#include "../fio/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvid;
namespace fs = std::filesystem;

namespace {

class ProcessLocate : public TempFolder {};

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool runnable(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// The entry a name denotes in a folder: itself when it exists, else the first entry (in the
// folder's order) equal to it without regard to case; empty when none.
fs::path denoted(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (same_ignoring_case(e.path().filename().string(), name)) return e.path();
    return {};
}

// The program a name in one folder starts: the name, then without its ".EXE".
fs::path expected_in(const fs::path& folder, const std::string& name) {
    std::vector<std::string> forms{name};
    if (name.size() > 4 && same_ignoring_case(name.substr(name.size() - 4), ".EXE"))
        forms.push_back(name.substr(0, name.size() - 4));
    for (const std::string& f : forms) {
        const fs::path p = denoted(folder, f);
        if (!p.empty() && runnable(p)) return p;
    }
    return {};
}

std::string random_case(std::string s, std::mt19937& rng) {
    for (char& c : s)
        c = char(rng() % 2 ? std::toupper(static_cast<unsigned char>(c))
                           : std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

TEST_F(ProcessLocate, FindsTheEntryOfTheLookUpDoneNameByName) {
    std::mt19937 rng(32);
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir_ / ("Work" + std::to_string(round));
        const fs::path far = dir_ / ("far" + std::to_string(round));
        fs::create_directories(folder);
        fs::create_directories(far);
        // Entries named like the program in several cases, with and without ".exe": programs
        // that exit with their own number, files that cannot run, folders.
        int code = 10;
        for (const fs::path& where : {folder, far}) {
            const int entries = int(rng() % 7);
            for (int k = 0; k < entries; ++k) {
                const std::string name = random_case(rng() % 2 ? "qzprog.exe" : "qzprog", rng);
                const fs::path p = where / name;
                if (fs::exists(p)) continue;
                const int kind = int(rng() % 5);
                if (kind == 0) {
                    fs::create_directory(p);
                    continue;
                }
                std::ofstream(p) << "#!/bin/sh\nexit " << code++ << "\n";
                chmod(p.c_str(), kind == 1 ? 0644 : 0755);
            }
        }
        const std::string asked = random_case(rng() % 2 ? "qzprog.exe" : "qzprog", rng);
        // Named with its folder (the folder in another case), and by the name alone on PATH.
        const std::string typed_folder =
            rng() % 2 ? random_case(folder.filename().string(), rng) : folder.filename().string();
        const std::string named = typed_folder + "/" + asked;
        fs::path want =
            expected_in(dir_ / denoted(dir_, folder.filename().string()).filename(), asked);
        const auto code_of = [](const fs::path& p) {
            if (p.empty()) return -1;
            std::ifstream in(p);
            std::string line;
            std::getline(in, line);
            std::getline(in, line);
            return std::atoi(line.c_str() + 5);
        };
        EXPECT_EQ(process::run_program(named, ""), code_of(want)) << named;
        setenv("PATH", (far.string() + ":" + folder.string()).c_str(), 1);
        want = expected_in(far, asked);
        if (want.empty()) want = expected_in(folder, asked);
        EXPECT_EQ(process::run_program(asked, ""), code_of(want)) << asked;
        setenv("PATH", saved_path.c_str(), 1);
    }
}
