// One worked example of examples/ run the way its header says: kvd headless on the command file
// in a temporary folder of its own, then, where the example has one, the typed session that
// follows it. The values the example shows with DISP are read back from the listing file.
#pragma once

#include "../folder_test.hpp"
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace korvid::examples {

namespace fs = std::filesystem;

inline std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class ExampleRun : public korvid::test::FolderTest {
  protected:
    ExampleRun() : FolderTest("example") {}

    // Copies the example (and the files it uses) from examples/ and runs it as its header's
    // "kvd PROBLEM FILE" line says; kvd's exit status. The problem name is kept for value().
    int run(const std::string& example, const std::vector<std::string>& also = {}) {
        for (const std::string& f : also) copy(f);
        copy(example);
        problem_.clear();
        std::ifstream in(source(example));
        for (std::string l; std::getline(in, l) && problem_.empty();) {
            if (l.rfind("C*", 0) != 0) continue;
            std::istringstream words(l.substr(2));
            std::string w, name;
            if (words >> w >> name && w == "kvd") problem_ = name;
        }
        EXPECT_FALSE(problem_.empty()) << example << " names no \"kvd PROBLEM FILE\" line";
        return kvd(problem_ + " " + example, "", "batch");
    }
    // The typed session of the example (its .input file), after run(); kvd's exit status.
    int typed(const std::string& input) {
        copy(input);
        return kvd(problem_, input, "typed");
    }

    // A typed session of the test's own after run(), the script given as text; kvd's exit
    // status.
    int typed_script(const std::string& script) {
        std::ofstream(dir_ / "own.input", std::ios::binary) << script;
        return kvd(problem_, "own.input", "typed");
    }

    // The last value DISP wrote for a name into the problem's listing (" NAME =value"); NaN
    // when the listing has none.
    double value(const std::string& name) const {
        const std::vector<double> all = values(name);
        return all.empty() ? std::nan("") : all.back();
    }
    std::vector<double> values(const std::string& name) const {
        return numbers(problem_ + ".DBG", " " + name + " =");
    }
    // Every number that follows `head` at the start of a line of a file of the folder.
    std::vector<double> numbers(const std::string& file, const std::string& head) const {
        std::istringstream in(text(file));
        std::vector<double> v;
        for (std::string l; std::getline(in, l);)
            if (l.rfind(head, 0) == 0) v.push_back(std::strtod(l.c_str() + head.size(), nullptr));
        return v;
    }
    // A file of the folder, found in any case as kvd finds files.
    std::string text(const std::string& name) const {
        fs::path file = dir_ / name;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (upper(fs::relative(e.path(), dir_).string()) == upper(name)) file = e.path();
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    const std::string& problem() const { return problem_; }
    // What a failed check prints: the end of the console window and of kvd's output.
    std::string log() const {
        auto tail = [](const std::string& t) {
            return t.size() > 3000 ? t.substr(t.size() - 3000) : t;
        };
        return "console:\n" + tail(text("batch/10.txt")) + tail(text("typed/10.txt")) + "\nkvd:\n" +
               tail(text("kvd.log"));
    }

  private:
    static fs::path source(const std::string& name) {
        return fs::path(KORVID_SOURCE_DIR) / "examples" / name;
    }
    void copy(const std::string& name) const {
        fs::copy_file(source(name), dir_ / name, fs::copy_options::overwrite_existing);
    }
    // kvd without a display; the optimiser's report goes to an editor that returns at once.
    int kvd(const std::string& args, const std::string& input, const std::string& snapshots) {
        std::string env =
            "QT_QPA_PLATFORM=offscreen VISUAL=true EDITOR=true KORVID_SNAPSHOTS=" + snapshots;
        if (!input.empty()) env += " KORVID_INPUT=" + input;
        const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                env + " '" KVD_PROGRAM "' " + args + " >> kvd.log 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    std::string problem_;
};

} // namespace korvid::examples
