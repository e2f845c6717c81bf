// kvd run headless on a command file in a temporary folder, with the real solver programs it
// starts; the values the file shows with DISP are read back from the listing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::e2e {

class KvdRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvid-road-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs `kvd <problem> <problem>.CMD` on the given command lines; the exit status.
    int run(const std::string& problem, const std::string& commands) {
        problem_ = problem;
        std::ofstream(dir_ / (problem + ".CMD")) << commands;
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap '" KVD_PROGRAM "' " +
                                problem + " " + problem + ".CMD > kvd.log 2>&1";
        return std::system(cmd.c_str());
    }

    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::vector<std::string> v;
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    bool has_line(const std::string& name, const std::string& line) const {
        for (const std::string& l : lines(name))
            if (l == line) return true;
        return false;
    }
    bool contains(const std::string& name, const std::string& part) const {
        for (const std::string& l : lines(name))
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // The console window's text at the end of the run.
    std::string console_name() const { return "snap/10.txt"; }

    // The values the command file showed with DISP (" NAME = value"), the last one of a name.
    std::map<std::string, double> shown() const {
        std::map<std::string, double> v;
        for (const std::string& l : lines(problem_ + ".DBG")) {
            const size_t eq = l.find(" =");
            if (l.size() < 4 || l[0] != ' ' || eq == std::string::npos) continue;
            const std::string name = l.substr(1, eq - 1);
            if (name.find(' ') != std::string::npos) continue;
            try {
                v[name] = std::stod(l.substr(eq + 2));
            } catch (...) {
                v[name] = std::nan("");
            }
        }
        return v;
    }
    // One shown value; NaN when the file did not show it.
    double value(const std::string& name) const {
        const auto v = shown();
        const auto it = v.find(name);
        return it == v.end() ? std::nan("") : it->second;
    }

    // The phase powers of the last step block of the result history <problem>.OUT.
    std::vector<double> powers() const {
        std::vector<double> p;
        for (const std::string& l : lines(problem_ + ".OUT")) {
            if (l.find("(time,dtime,PowerE") == std::string::npos) continue;
            std::istringstream in(l.substr(0, l.find('(')));
            p.clear();
            for (double x; in >> x;) p.push_back(x);
        }
        // time, time step, then the seven powers
        if (p.size() >= 2) p.erase(p.begin(), p.begin() + 2);
        return p;
    }

    std::filesystem::path dir_;
    std::string problem_;
};

// Command lines that set S to the value of DOF kind `kind` (value set 2, the solution) at the
// node nearest to (x, y, z), and show it scaled by `scale` as NAME.
inline std::string show_node_value(const std::string& name, int kind, double x, double y, double z,
                                   double scale) {
    std::ostringstream s;
    // A label serves one loop of a command file: each value gets its own.
    const std::string label = "AT" + name;
    s << "I:=0\nJ:=0\nW:=1E30\n#LOOP " << label << " ND\nI:=I+1\n"
      << "P:=XND(I)-(" << x << ")\nQ:=YND(I)-(" << y << ")\nR:=ZND(I)-(" << z << ")\n"
      << "R:=P*P+Q*Q+R*R\n"
      << "#IF R<W\nW:=R\nJ:=I\n#ENDIF\n#LABEL " << label << "\n"
      << name << ":=V2(LPU(" << kind << ")+J)*" << scale << "\nDISP " << name << "\n";
    return s.str();
}

} // namespace korvid::e2e
