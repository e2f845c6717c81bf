// bench-help-build: `quendelhelp /c` (the batch help build) of generated projects of 500 to
// 4,000 pages of three lines each, and of an older-format project of 8,000 pages, each a whole
// process without a display. For each: the wall and CPU time and the peak resident memory, the
// medians of the rounds; then the goal lines: 4,000 pages within a few seconds, time growing no
// faster than the pages, and memory above a one-page project's in proportion to the text.
#include "whole_process.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/project/project_model.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::bench;
using korvid::quendel::HelpProject;

namespace {

// Three lines a page, with the markup a page commonly holds (a jump to the next page, bold).
std::string pageText(int i, int pages) {
    const std::string next = korvid::quendel::topicNumber((i + 1) % pages);
    return "Page " + std::to_string(i + 1) + " tells <b>one thing</b> about the program.\r\n" +
           "See <jump=QDX_contents" + next + ">the next page</jump> for more.\r\n" +
           "The end of the page.\r\n";
}

void writeCurrent(const fs::path& file, int pages) {
    HelpProject p;
    p.helpFileTitle = "Bench help";
    p.pages.resize(size_t(pages));
    for (int i = 0; i < pages; ++i) {
        p.pages[size_t(i)].header = "Page " + std::to_string(i + 1);
        p.pages[size_t(i)].keywords = "key" + std::to_string(i + 1);
        p.pages[size_t(i)].text = pageText(i, pages);
    }
    std::string error;
    if (!korvid::quendel::writeProjectFile(p, file.string(), error))
        std::printf("  cannot write %s: %s\n", file.c_str(), error.c_str());
}

// The positional layout of version 0.4.40: settings, a record a page, then each page's text
// after its count of lines less one.
void writeOlder(const fs::path& file, int pages) {
    std::vector<std::string> l = {"##v##00.4.40",
                                  "Bench help",
                                  "0",
                                  "0",
                                  "16777215",
                                  "16777215",
                                  "Arial",
                                  "Arial",
                                  "0",
                                  "0",
                                  "0",
                                  "Contents",
                                  "",
                                  "0",
                                  "",
                                  "",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "",
                                  "-1",
                                  std::to_string(pages - 1)};
    for (int i = 0; i < pages; ++i)
        for (const std::string& s : {std::string("-1"), "Page " + std::to_string(i + 1),
                                     std::string(), "key" + std::to_string(i + 1)})
            l.push_back(s);
    for (int i = 0; i < pages; ++i) {
        l.push_back("2");
        for (const std::string& s : korvid::quendel::splitLines(pageText(i, pages))) l.push_back(s);
    }
    write_file(file, korvid::quendel::joinCrLf(l) + "\r\n");
}

struct Figures {
    double wall = 0, cpu = 0, mb = 0, textMb = 0;
    int failures = 0;
};

// One build in `folder`, from a project file left alone by the runs; the run must write the
// topic file.
bool buildOnce(const fs::path& folder, const std::string& program, double& wall, double& cpu,
               double& mb) {
    clear_except(folder, {"project.qdz"});
    const std::string project = (folder / "project.qdz").string();
    std::vector<std::string> argv = {program, "/c", project};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (std::FILE* null = std::fopen("/dev/null", "r+"))
            for (int fd = 0; fd < 3; ++fd) dup2(fileno(null), fd);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "cfg").c_str(), 1);
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return false;
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0)
        if (errno != EINTR) return false;
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
          1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    mb = double(ru.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(folder / "project.rtf");
}

Figures measure(const fs::path& folder, const std::string& program, int rounds) {
    Figures f;
    std::vector<double> wall, cpu, mb;
    for (int r = 0; r < rounds; ++r) {
        double w = 0, c = 0, m = 0;
        if (!buildOnce(folder, program, w, c, m)) ++f.failures;
        wall.push_back(w), cpu.push_back(c), mb.push_back(m);
    }
    f.wall = median(wall), f.cpu = median(cpu), f.mb = median(mb);
    f.textMb = double(fs::file_size(folder / "project.qdz")) / (1024.0 * 1024.0);
    return f;
}

void show(const std::string& label, const Figures& f) {
    std::printf("  %-30s %8.3f s wall %8.3f s CPU %8.1f MB peak  (project file %.2f MB)%s\n",
                label.c_str(), f.wall, f.cpu, f.mb, f.textMb, f.failures ? "  FAILED RUNS" : "");
}

} // namespace

int main() {
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const std::string program = (bin / "quendelhelp").string();
    if (access(program.c_str(), X_OK) != 0) {
        std::printf("bench-help-build: quendelhelp not found beside %s\n", bin.c_str());
        return 0;
    }
    std::string tmpl = (fs::temp_directory_path() / "korvid-help-build-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::printf("bench-help-build: no temporary folder\n");
        return 0;
    }
    const fs::path root = tmpl;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    unsetenv("KORVID_INPUT");
    unsetenv("KORVID_SNAPSHOTS");
    const int rounds = 5;
    std::printf("bench-help-build: quendelhelp /c, pages of three lines, median of %d rounds\n",
                rounds);

    auto project = [&](const std::string& name, int pages, bool older) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        if (older)
            writeOlder(folder / "project.qdz", pages);
        else
            writeCurrent(folder / "project.qdz", pages);
        return folder;
    };
    const Figures one = measure(project("p1", 1, false), program, rounds);
    show("1 page", one);
    const int sizes[] = {500, 1000, 2000, 4000};
    std::vector<Figures> figures;
    for (int n : sizes) {
        figures.push_back(measure(project("p" + std::to_string(n), n, false), program, rounds));
        show(std::to_string(n) + " pages", figures.back());
    }
    const Figures older = measure(project("older8000", 8000, true), program, rounds);
    show("8000 pages, version 0.4.40", older);

    const Figures& small = figures.front();
    const Figures& large = figures.back();
    bool failed = one.failures || older.failures;
    for (const Figures& f : figures) failed = failed || f.failures;
    std::printf("goal help build 4,000 pages <= 3 s wall: %.2f s (8,000 pages of the older "
                "format %.2f s)%s\n",
                large.wall, older.wall, failed ? " -- some runs failed" : "");
    // Start-up is most of a small build: the pages' own share is what the growth shows.
    std::printf("goal help build linear in the pages: 4,000 pages <= 8 x the CPU of 500: %.3f s "
                "against %.3f s (%.2f x; above a one-page project's %.3f s against %.3f s)\n",
                large.cpu, small.cpu, small.cpu > 0 ? large.cpu / small.cpu : 0.0,
                large.cpu - one.cpu, small.cpu - one.cpu);
    const double extraMb = large.mb - one.mb;
    std::printf("goal help build memory in proportion to the text: peak above a one-page "
                "project's at 4,000 pages <= 20 x the project file: %.1f MB for %.2f MB "
                "(%.1f x)\n",
                extraMb, large.textMb, large.textMb > 0 ? extraMb / large.textMb : 0.0);
    fs::remove_all(root);
    return 0;
}
