// kvd on the user's road: a command file run headless in a temporary folder of its own, with
// the real console programs beside kvd, and what the run left (listing, console window, files,
// the values the file showed with DISP).
#pragma once

#include "../folder_test.hpp"
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korvid::e2e {

namespace fs = std::filesystem;

class KvdRoad : public korvid::test::FolderTest {
  protected:
    KvdRoad() : FolderTest("road") {}

    // The shell line that runs kvd on `problem` with the command file `file` in the folder;
    // `limit_kb` > 0 limits the size of every file kvd and its programs write (a full disk seen
    // by files that grow past it), `input` names a script of typed input.
    std::string kvd_line(const std::string& problem, const std::string& file, int limit_kb = 0,
                         const std::string& input = "") const {
        std::string line = "cd '" + dir_.string() + "' && ";
        // The shell's blocks are 512 bytes.
        if (limit_kb > 0)
            line += "trap '' XFSZ; ulimit -f " + std::to_string(2 * limit_kb) + " && ";
        line += "exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                "KORVID_SNAPSHOTS=snap ";
        if (!input.empty()) line += "KORVID_INPUT=" + input + " ";
        line += "'" KVD_PROGRAM "' " + problem;
        if (!file.empty()) line += " " + file;
        return line + " > kvd.log 2>&1";
    }
    // Runs kvd on a command file written from `commands`; its exit status (-1: no exit).
    int kvd(const std::string& problem, const std::string& commands, int limit_kb = 0) const {
        put("RUN.CMD", commands);
        const int rc = std::system(kvd_line(problem, "RUN.CMD", limit_kb).c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Starts kvd the same way without waiting; its process id (the shell execs kvd).
    pid_t start_kvd(const std::string& problem, const std::string& commands) const {
        put("RUN.CMD", commands);
        const std::string line = kvd_line(problem, "RUN.CMD");
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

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

    fs::path path(const std::string& name) const { return dir_ / name; }
    // The name of the folder's file that matches `name` without regard to case ("" if none).
    std::string found(const std::string& name) const {
        const auto up = [](std::string s) {
            for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        for (const auto& e : fs::directory_iterator(dir_))
            if (up(e.path().filename()) == up(name)) return e.path().filename();
        return {};
    }
    std::string text(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::istringstream in(text(name));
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
        return text(name).find(part) != std::string::npos;
    }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    // The value DISP wrote for `name` into the listing (the last time), NaN when none.
    double shown(const std::string& listing, const std::string& name) const {
        double v = std::nan("");
        const std::string head = " " + name + " =";
        for (const std::string& l : lines(listing))
            if (l.rfind(head, 0) == 0) v = std::stod(l.substr(head.size()));
        return v;
    }
    // Names in the folder that begin with a dot: a whole-file write leaves none behind.
    std::vector<std::string> hidden_files() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string()[0] == '.') v.push_back(e.path().filename());
        return v;
    }

    // The child of `parent` running `program`, waited for up to `seconds`; 0 when none came.
    static pid_t child_named(pid_t parent, const std::string& program, double seconds) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& e : fs::directory_iterator("/proc")) {
                const std::string name = e.path().filename();
                if (name.find_first_not_of("0123456789") != std::string::npos) continue;
                std::ifstream stat(e.path() / "stat");
                std::string line;
                if (!std::getline(stat, line)) continue;
                const size_t open = line.find('('), close = line.rfind(')');
                if (open == std::string::npos || close == std::string::npos) continue;
                std::istringstream rest(line.substr(close + 2));
                char state = 0;
                int ppid = 0;
                rest >> state >> ppid;
                if (ppid == parent && line.substr(open + 1, close - open - 1) == program &&
                    state != 'Z')
                    return pid_t(std::stoi(name));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }
    // True while the process exists and has not ended (a zombie has ended).
    static bool running(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        const size_t close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
    }

    // The plate of the issue: 2 x 1, meshed into 3-node triangles 4 x 2 (or as asked), held at
    // 0 on its left and 200 on its right edge, so that T = 100 x.
    static std::string plate(const std::string& mesh = "MSF 1,4,2,1,1,3,0") {
        return "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
               "SF4PT 1,1,2,3,4\n" +
               mesh + "\nNFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,200,200,200\n";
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

    std::string problem_;
};

// A number for a command line, with the nine digits of its single-precision reading.
inline std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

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
