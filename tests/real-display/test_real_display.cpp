// quendelhelp and kvd on a real X display, driven with the keys and the mouse of the X server
// (xdotool sends them through XTest, as a keyboard would): the text a key event carries, the
// window manager's sizes and the pictures on the screen are those a person meets.
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/project/project_model.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "test_real_display";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    return *a;
}

std::string output(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void xdo(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls until `done` holds, up to `seconds` (the machine may be loaded: the wait is generous,
// and nothing is judged by how long it took).
bool waitFor(const std::function<bool()>& done, int seconds = 60) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (done()) return true;
        pause(100);
    }
    return done();
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

fs::path tempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "realdisplayXXXXXX").string();
    const char* d = ::mkdtemp(tmpl.data());
    return d ? fs::path(d) : fs::temp_directory_path();
}

// A program started in a folder of its own; ended (by its own process id) when the test ends.
class Program {
  public:
    Program(const fs::path& dir, const std::string& exe, const std::string& args) {
        fs::create_directories(dir / "cfg");
        const std::string cmd = "cd '" + dir.string() + "' && (HOME='" + dir.string() +
                                "' XDG_CONFIG_HOME='" + (dir / "cfg").string() +
                                "' exec '" + exe + "' " + args + " > run.log 2>&1 & echo $!)";
        pid_ = std::atoi(output(cmd).c_str());
    }
    ~Program() {
        if (pid_ > 0 && running()) {
            ::kill(pid_, SIGTERM);
            waitFor([this] { return !running(); }, 10);
            if (running()) ::kill(pid_, SIGKILL);
        }
    }
    bool running() const { return pid_ > 0 && ::kill(pid_, 0) == 0 && !zombie(); }
    int pid() const { return pid_; }
    // The program's visible top-level X window whose name matches `name` (a regular
    // expression), or "" when none came.
    std::string window(const std::string& name, int seconds = 60) const {
        std::string id;
        waitFor(
            [&] {
                id = output("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                            " --name '" + name + "' 2>/dev/null | head -1");
                return !id.empty();
            },
            seconds);
        return id;
    }

  private:
    bool zombie() const {
        const std::string stat = slurp("/proc/" + std::to_string(pid_) + "/stat");
        const size_t close = stat.rfind(')');
        return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
    }
    int pid_ = 0;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

Geometry geometryOf(const std::string& id) {
    Geometry g;
    std::istringstream in(output("xwininfo -id " + id));
    for (std::string l; std::getline(in, l);) {
        auto value = [&](const char* key, int& v) {
            const size_t at = l.find(key);
            if (at != std::string::npos) v = std::atoi(l.c_str() + at + std::strlen(key));
        };
        value("Absolute upper-left X:", g.x);
        value("Absolute upper-left Y:", g.y);
        value("Width:", g.width);
        value("Height:", g.height);
    }
    return g;
}

// The screen as the X server holds it, saved beside the test for a person to look at.
QImage screenshot(const std::string& name) {
    app();
    QImage img = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    img.save(QString::fromStdString((fs::current_path() / (name + ".png")).string()));
    return img;
}

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool empty() const { return x2 < x1; }
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

Box colourBox(const QImage& img, QRgb colour) {
    Box b;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0xffffff) == (colour & 0xffffff)) {
                b.x1 = std::min(b.x1, x), b.x2 = std::max(b.x2, x);
                b.y1 = std::min(b.y1, y), b.y2 = std::max(b.y2, y);
            }
    }
    return b;
}

bool screenUsable() {
    return std::getenv("DISPLAY") && std::system("xwininfo -root >/dev/null 2>&1") == 0;
}

// Polls the project file until it holds (or lacks) a text after a save.
bool savedWith(const fs::path& file, const std::string& text, bool present) {
    return waitFor([&] { return has(slurp(file), text) == present; }, 30);
}

} // namespace

// Ctrl+Z and Shift+Ctrl+Z, whose key events on X carry the control character U+001A, undo
// and redo in the page editor and the header field and are never refused as typed text; in
// the Keyword Editor they raise no refusal either; the dialog comes up whole on the screen, and
// a menu opens from its key.
TEST(RealDisplay, QuendelhelpShortcutsWorkInEveryEditor) {
    if (!screenUsable()) GTEST_SKIP() << "no X display";
    const fs::path dir = tempFolder();
    korvid::quendel::HelpProject p;
    p.helpFileTitle = "Keys";
    p.pages[0].header = "Head";
    p.pages[0].text = "Base\r\n";
    std::vector<std::string> events;
    p.addExistingPages(events);
    std::string err;
    const fs::path file = dir / "keys.qdz";
    ASSERT_TRUE(korvid::quendel::writeProjectFile(p, file.string(), err)) << err;

    Program q(dir, QUENDELHELP_PROGRAM, "'" + file.string() + "'");
    const std::string main = q.window("^Quendel");
    ASSERT_FALSE(main.empty()) << slurp(dir / "run.log");
    xdo("windowfocus --sync " + main);
    pause(500);
    const auto refusal = [&] { return q.window("^ Quendel$", 2); };

    // Into the page editor, as a person would: a click on its text.
    xdo("mousemove --window " + main + " 300 300 click 1");
    xdo("key ctrl+End");
    xdo("type --delay 30 abc");
    xdo("key ctrl+z");
    xdo("key ctrl+shift+z");
    xdo("key F2");
    EXPECT_TRUE(savedWith(file, "abc", true)) << "redo in the page editor";
    EXPECT_TRUE(refusal().empty()) << "Ctrl+Z refused in the page editor";
    xdo("key ctrl+z");
    xdo("key F2");
    EXPECT_TRUE(savedWith(file, "abc", false)) << "undo in the page editor";
    screenshot("quendelhelp-after-undo");

    // The header field (Alt+D). A save gives the page editor the focus again: Alt+D after it.
    xdo("key alt+d");
    xdo("key End");
    xdo("type --delay 30 XYZ");
    xdo("key ctrl+z");
    xdo("key ctrl+shift+z");
    xdo("key F2");
    EXPECT_TRUE(savedWith(file, "HeadXYZ", true)) << "redo in the header field";
    EXPECT_TRUE(refusal().empty()) << "Ctrl+Z refused in the header field";
    xdo("key alt+d");
    xdo("key ctrl+z");
    xdo("key F2");
    EXPECT_TRUE(savedWith(file, "HeadXYZ", false)) << "undo in the header field";

    // The Keyword Editor (Shift+Ctrl+K): placed whole on the screen, its keys its own.
    xdo("key ctrl+shift+k");
    const std::string keywords = q.window("Keyword");
    ASSERT_FALSE(keywords.empty());
    const Geometry g = geometryOf(keywords);
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, 1280);
    EXPECT_LE(g.y + g.height, 1024);
    xdo("windowfocus --sync " + keywords);
    xdo("type --delay 30 word");
    xdo("key ctrl+z");
    xdo("key ctrl+shift+z");
    pause(500);
    EXPECT_TRUE(refusal().empty()) << "Ctrl+Z refused in the Keyword Editor";
    screenshot("quendelhelp-keyword-editor");
    xdo("key Escape");
    waitFor([&] { return q.window("Keyword", 1).empty(); }, 20);

    // A menu opened from its key: a new window of the program, on the screen.
    xdo("windowfocus --sync " + main);
    const auto windows = [&] {
        return output("xdotool search --all --onlyvisible --pid " + std::to_string(q.pid()) +
                      " --name '' 2>/dev/null | wc -l");
    };
    const int before = std::atoi(windows().c_str());
    xdo("key alt+e");
    EXPECT_TRUE(waitFor([&] { return std::atoi(windows().c_str()) > before; }, 20))
        << "no menu came up";
    screenshot("quendelhelp-edit-menu");
    xdo("key Escape");
    EXPECT_TRUE(q.running()) << slurp(dir / "run.log");
}

// A contour picture of a 5:1 fin in kvd's status window, then the windows tiled in frames of
// three sizes: each time the picture is drawn again to fill its window whole, at one scale.
TEST(RealDisplay, KvdPictureFollowsItsWindowsSize) {
    if (!screenUsable()) GTEST_SKIP() << "no X display";
    const fs::path dir = tempFolder();
    Program k(dir, KVD_PROGRAM, "FIN");
    const std::string frame = k.window("^KORVID");
    ASSERT_FALSE(frame.empty()) << slurp(dir / "run.log");
    xdo("windowsize --sync " + frame + " 1280 1000");
    xdo("windowfocus --sync " + frame);
    pause(1000);
    xdo("key Return");
    for (const char* line :
         {"ANALYS 1;", "EGROUP 1,12;", "PT 1,0,0;", "PT 2,5,0;", "PT 3,5,1;", "PT 4,0,1;",
          "SF4PT 1,1,2,3,4;", "MSF 1,20,4,1,1,4,0;", "GRAPH 1,1,0,0,0,0,0,-1,1,0,X,Y;"}) {
        xdo(std::string("type --delay 20 '") + line + "'");
        xdo("key Return");
        pause(700);
    }
    // The field is 0 everywhere: the colour of the value 0 on the scale -1..1.
    const QRgb zero = 0xff2c00;
    Box atFirst;
    ASSERT_TRUE(waitFor([&] {
        atFirst = colourBox(screenshot("fin-first-size"), zero);
        return !atFirst.empty();
    })) << slurp(dir / "run.log");
    const double aspect = double(atFirst.width()) / atFirst.height();
    EXPECT_GT(aspect, 3.5); // 5:1 less the frame's lines

    // Window > Tile in a frame of a given size: the fin drawn again, whole inside the frame.
    auto tiled = [&](int width, int height, const std::string& name, Box& box) {
        xdo("windowsize --sync " + frame + " " + std::to_string(width) + " " +
            std::to_string(height));
        pause(500);
        xdo("key alt+w");
        pause(500);
        xdo("key t");
        Box last;
        EXPECT_TRUE(waitFor(
            [&] {
                pause(300);
                box = colourBox(screenshot(name), zero);
                const bool settled = !box.empty() && box.x1 == last.x1 && box.x2 == last.x2 &&
                                     box.y1 == last.y1 && box.y2 == last.y2;
                last = box;
                return settled;
            },
            30))
            << name;
        const Geometry f = geometryOf(frame);
        EXPECT_LE(box.x2, f.x + f.width) << name;
        EXPECT_LE(box.y2, f.y + f.height) << name;
        // At one scale: a 5:1 fin stays 5:1.
        EXPECT_NEAR(double(box.width()) / box.height(), aspect, 0.12 * aspect) << name;
    };
    Box big, small;
    tiled(1280, 1000, "fin-tiled-large", big);
    tiled(800, 600, "fin-tiled-small", small);
    EXPECT_LT(small.width(), big.width());
    EXPECT_TRUE(k.running()) << slurp(dir / "run.log");
}
