// quendelhelp and kvd on a real X display, driven with the keys and the mouse of the X server
// (xdotool sends them through XTest, as a keyboard would): the text a key event carries, the
// window manager's sizes and the pictures on the screen are those a person meets.
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/project/project_model.hpp"
#include "x_tools.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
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

using korvid::test::xtools::output;
using korvid::test::xtools::xdo;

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
    Program(const fs::path& dir, const std::string& exe, const std::string& args,
            const std::string& env = "") {
        fs::create_directories(dir / "cfg");
        const std::string cmd = "cd '" + dir.string() + "' && (HOME='" + dir.string() +
                                "' XDG_CONFIG_HOME='" + (dir / "cfg").string() + "' " + env +
                                " exec '" + exe + "' " + args + " > run.log 2>&1 & echo $!)";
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

// The frame sized as a window manager sizes it: out of its maximised state first, where one
// maximised it.
void sizeFrame(const std::string& frame, int width, int height) {
    (void)std::system(
        ("wmctrl -i -r " + frame + " -b remove,maximized_vert,maximized_horz >/dev/null 2>&1")
            .c_str());
    xdo("windowsize --sync " + frame + " " + std::to_string(width) + " " + std::to_string(height));
}

// kvd's frame at 1280 x 1000 with the start question answered and the lines typed at its
// console; frame is its X window ("" when none came).
void startKvd(const Program& k, const std::vector<std::string>& lines, std::string& frame) {
    frame = k.window("^KORVID");
    if (frame.empty()) return;
    sizeFrame(frame, 1280, 1000);
    xdo("windowfocus --sync " + frame);
    pause(1000);
    xdo("key Return");
    for (const std::string& line : lines) {
        xdo("type --delay 20 '" + line + "'");
        xdo("key Return");
        pause(700);
    }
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
    app();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(g.x + g.width, screen.width());
    EXPECT_LE(g.y + g.height, screen.height());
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
// two sizes: each time the picture is drawn again to fill its window whole, at one scale.
TEST(RealDisplay, KvdPictureFollowsItsWindowsSize) {
    if (!screenUsable()) GTEST_SKIP() << "no X display";
    const fs::path dir = tempFolder();
    Program k(dir, KVD_PROGRAM, "FIN");
    std::string frame;
    startKvd(k,
             {"ANALYS 1;", "EGROUP 1,12;", "PT 1,0,0;", "PT 2,5,0;", "PT 3,5,1;", "PT 4,0,1;",
              "SF4PT 1,1,2,3,4;", "MSF 1,20,4,1,1,4,0;", "GRAPH 1,1,0,0,0,0,0,-1,1.3,0,X,Y;"},
             frame);
    ASSERT_FALSE(frame.empty()) << slurp(dir / "run.log");
    // The field is 0 everywhere: the colour of the value 0 on the scale -1..1.3, code 348 (no
    // level of the legend has it).
    const QRgb zero = 0xff5c00;
    Box atFirst;
    ASSERT_TRUE(waitFor([&] {
        atFirst = colourBox(screenshot("fin-first-size"), zero);
        return !atFirst.empty();
    })) << slurp(dir / "run.log");
    const double aspect = double(atFirst.width()) / atFirst.height();
    EXPECT_GT(aspect, 3.5); // 5:1 less the frame's lines

    // Window > Tile in a frame of a given size: the fin drawn again, whole inside the frame.
    auto tiled = [&](int width, int height, const std::string& name, Box& box) {
        sizeFrame(frame, width, height);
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
    // (A frame in which the graph window is smaller than its legend needs scrolls instead.)
    tiled(1200, 950, "fin-tiled-small", small);
    EXPECT_LT(small.width(), big.width());
    EXPECT_TRUE(k.running()) << slurp(dir / "run.log");
}

namespace {

// The colour of a colour code below 1024 by the colour scale's table: black to red, red to
// yellow, yellow to white, white to cyan.
QRgb scaleColour(int code) {
    const int l = code & 255;
    if (code < 256) return qRgb(code, 0, 0);
    if (code < 512) return qRgb(255, l, 0);
    if (code < 768) return qRgb(255, 255, l);
    return qRgb(255 - l, 255, 255);
}

bool near(QRgb a, QRgb b, int by = 2) {
    return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
           std::abs(qBlue(a) - qBlue(b)) <= by;
}

Box nearBox(const QImage& img, QRgb colour, int by = 2, QRect in = QRect()) {
    Box b;
    in = in.isNull() ? img.rect() : in & img.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (near(img.pixel(x, y), colour, by)) {
                b.x1 = std::min(b.x1, x), b.x2 = std::max(b.x2, x);
                b.y1 = std::min(b.y1, y), b.y2 = std::max(b.y2, y);
            }
    return b;
}

bool black(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 120; }

// Runs of black pixels along a row or a column between two places.
int blackRuns(const QImage& img, bool row, int at, int from, int to) {
    int runs = 0;
    bool in = false;
    for (int i = from; i <= to; ++i) {
        const bool b = black(row ? img.pixel(i, at) : img.pixel(at, i));
        if (b && !in) ++runs;
        in = b;
    }
    return runs;
}

// Rows holding a black pixel inside a rectangle: the height of the text written there. Lines
// across the rectangle (a frame's sides) are no text: rows black nearly all through are left
// out, and the text is looked for right of the last column black all through.
int textRows(const QImage& img, int x1, int y1, int x2, int y2) {
    x1 = std::max(0, x1), y1 = std::max(0, y1);
    x2 = std::min(img.width() - 1, x2), y2 = std::min(img.height() - 1, y2);
    if (x2 < x1 || y2 < y1) return 0;
    std::vector<bool> line(size_t(x2 - x1 + 1), false);
    for (int x = x1; x <= x2; ++x) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) n += black(img.pixel(x, y));
        line[size_t(x - x1)] = 5 * n >= 4 * (y2 - y1 + 1);
    }
    // Only right of the last such line: what lies left of a box's edge is not its text.
    for (int x = x2; x >= x1; --x)
        if (line[size_t(x - x1)]) {
            x1 = x + 1;
            break;
        }
    int rows = 0;
    for (int y = y1; y <= y2; ++y) {
        int n = 0, all = 0;
        for (int x = x1; x <= x2; ++x) {
            if (line[size_t(x - x1)]) continue;
            ++all;
            n += black(img.pixel(x, y));
        }
        if (n > 0 && 5 * n < 4 * all) ++rows;
    }
    return rows;
}

// The console: its prompts (cyan ">") at the start of lines, one above another.
bool consoleShows(const QImage& img, const Geometry& frame) {
    const QRgb cyan = qRgb(0, 255, 255);
    for (int x = frame.x; x < std::min(img.width(), frame.x + frame.width); ++x) {
        int prompts = 0;
        bool in = false;
        for (int y = frame.y; y < std::min(img.height(), frame.y + frame.height); ++y) {
            const bool c = (img.pixel(x, y) & 0xffffff) == (cyan & 0xffffff);
            if (c && !in) ++prompts;
            in = c;
        }
        if (prompts >= 2) return true;
    }
    return false;
}

// What the status window shows of a contour picture of a 30 x 10 plate with its mesh: the
// plate's colour, its mesh lines, the ten legend boxes with their labels.
struct Shown {
    Box plate;
    int columns = 0, rows = 0;
    std::vector<Box> boxes; // found ones, by level
    int labelHeight = 0; // the labels' height (the median of the boxes': a tick mark may reach one)
    bool labelsApart = true;
};

// The whole picture at one scale: every line of the 30 x 10 mesh (the frame of the plotted range
// may add one beside an edge) and every legend box at least 10 x 10 pixels.
void expect_whole(const Shown& s) {
    EXPECT_GE(s.columns, 31);
    EXPECT_LE(s.columns, 33);
    EXPECT_GE(s.rows, 11);
    EXPECT_LE(s.rows, 13);
    for (const Box& b : s.boxes) {
        EXPECT_FALSE(b.empty());
        EXPECT_GE(b.width(), 10);
        EXPECT_GE(b.height(), 10);
    }
}

// The largest patch of a colour: its pixels reach each other across gaps of a pixel or two (the
// mesh lines drawn over it).
Box largestPatch(const QImage& img, QRgb colour) {
    const int w = img.width(), h = img.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    const auto is = [&](int x, int y) {
        return (img.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    };
    Box best;
    long bestCount = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * w + x0] || !is(x0, y0)) continue;
            Box b;
            long count = 0;
            std::vector<QPoint> todo{{x0, y0}};
            seen[size_t(y0) * w + x0] = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                ++count;
                b.x1 = std::min(b.x1, p.x()), b.x2 = std::max(b.x2, p.x());
                b.y1 = std::min(b.y1, p.y()), b.y2 = std::max(b.y2, p.y());
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x] ||
                            !is(x, y))
                            continue;
                        seen[size_t(y) * w + x] = 1;
                        todo.emplace_back(x, y);
                    }
            }
            if (count > bestCount) bestCount = count, best = b;
        }
    return best;
}

Shown look(const QImage& img, QRgb plateColour, const std::vector<QRgb>& levels) {
    Shown s;
    s.plate = largestPatch(img, plateColour);
    if (s.plate.empty()) return s;
    // Along the rows and columns of pixels of the plate's middle: the most lines one crosses
    // (one that runs along a mesh line crosses none).
    for (int y = s.plate.y1 + s.plate.height() / 3; y <= s.plate.y2 - s.plate.height() / 3; ++y)
        s.columns = std::max(s.columns, blackRuns(img, true, y, s.plate.x1 - 2, s.plate.x2 + 2));
    for (int x = s.plate.x1 + s.plate.width() / 3; x <= s.plate.x2 - s.plate.width() / 3; ++x)
        s.rows = std::max(s.rows, blackRuns(img, false, x, s.plate.y1 - 2, s.plate.y2 + 2));
    // The legend: right of the plate, beside it.
    const QRect legend(QPoint(s.plate.x2 + 1, s.plate.y1 - 3 * s.plate.height()),
                       QPoint(s.plate.x2 + 400, s.plate.y2 + 3 * s.plate.height()));
    for (QRgb c : levels) {
        Box b = nearBox(img, c, 2, legend);
        // Only the legend, right of the plate.
        if (!b.empty() && b.x1 <= s.plate.x2) b = Box{};
        s.boxes.push_back(b);
    }
    std::vector<std::pair<int, int>> labels;
    std::vector<int> heights;
    for (const Box& b : s.boxes) {
        if (b.empty() || b.height() < 10) continue;
        heights.push_back(textRows(img, s.plate.x2 + 3, b.y1 + 1, b.x1 - 2, b.y2 - 1));
        labels.emplace_back(b.y1, b.y2);
    }
    if (!heights.empty()) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        s.labelHeight = heights[heights.size() / 2];
    }
    std::sort(labels.begin(), labels.end());
    for (size_t i = 1; i < labels.size(); ++i)
        if (labels[i].first < labels[i - 1].second - 2) s.labelsApart = false; // a shared edge
    return s;
}

} // namespace

// The contours of a 30 x 10 plate with its mesh, then the windows tiled in frames of three
// sizes and the graph's window maximised: the picture is drawn for the pixels it has, every
// mesh line there, ten legend boxes of at least 10 x 10 pixels each beside its label, the
// labels at the font's own height at every size; the console stays on the screen and takes
// keys; the resolution said at the start is the screen's.
TEST(RealDisplay, KvdGraphIsDrawnForTheWindowsPixels) {
    if (!screenUsable()) GTEST_SKIP() << "no X display";
    const fs::path dir = tempFolder();
    const char* kvd = std::getenv("KORVID_REAL_DISPLAY_KVD");
    Program k(dir, kvd ? kvd : KVD_PROGRAM, "PLATE", "KORVID_SNAPSHOTS=snap");
    std::string frame;
    startKvd(k,
             {"ANALYS 1;", "EGROUP 1,12;", "PT 1,0,0;", "PT 2,30,0;", "PT 3,30,10;", "PT 4,0,10;",
              "SF4PT 1,1,2,3,4;", "MSF 1,30,10,1,1,4,0;", "GRAPH 1,1,0,0,0,0,1,-1,1.3,0,X,Y;"},
             frame);
    ASSERT_FALSE(frame.empty()) << slurp(dir / "run.log");
    // The field is 0 everywhere on the scale -1..1.3 of codes 1..800: code 348; the levels
    // -1 + 0.23 i have the codes trunc(79.9 i + 1).
    const QRgb plate = scaleColour(348);
    std::vector<QRgb> levels;
    for (int i = 1; i <= 10; ++i) levels.push_back(scaleColour(int(79.9 * i + 1.0001)));

    ASSERT_TRUE(waitFor([&] { return !largestPatch(screenshot("plate-graph"), plate).empty(); }))
        << slurp(dir / "run.log");

    int labelHeight = 0;
    int typed = 90;
    auto settle = [&](const std::string& name) {
        QImage img, last;
        waitFor(
            [&] {
                pause(400);
                img = screenshot(name);
                const bool same = !last.isNull() && img == last;
                last = img;
                return same;
            },
            30);
        return img;
    };
    for (const auto& [w, h] : {std::pair{1280, 1000}, {800, 600}, {400, 250}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        sizeFrame(frame, w, h);
        pause(500);
        xdo("key alt+w");
        pause(500);
        xdo("key t");
        const QImage img = settle("plate-tiled-" + size);
        const Geometry f = geometryOf(frame);
        EXPECT_TRUE(consoleShows(img, f)) << "no console on the screen";
        const Shown s = look(img, plate, levels);
        EXPECT_LE(s.plate.x2, f.x + f.width);
        EXPECT_LE(s.plate.y2, f.y + f.height);
        if (w == 1280) {
            // Room enough for the whole picture at one scale: every line of the mesh (the
            // frame of the plotted range may add one beside an edge).
            expect_whole(s);
            labelHeight = s.labelHeight;
            EXPECT_GE(labelHeight, 6);
        }
        // The labels shown are at the font's own height; no two overlap.
        if (s.labelHeight > 0) {
            EXPECT_LE(std::abs(s.labelHeight - labelHeight), 1) << s.labelHeight;
        }
        EXPECT_TRUE(s.labelsApart);
        // The console takes keys: the line typed is run (it reaches the session file).
        const std::string pt = "PT " + std::to_string(++typed) + ",1,1;";
        xdo("type --delay 20 '" + pt + "'");
        xdo("key Return");
        EXPECT_TRUE(waitFor([&] { return has(slurp(dir / "PLATE.SES"), pt.substr(0, 6)); }, 30))
            << slurp(dir / "PLATE.SES");
    }

    // The graph's window maximised in the 800 x 600 frame: found by its title box (yellow),
    // its title bar double-clicked.
    sizeFrame(frame, 800, 600);
    xdo("key alt+w");
    pause(300);
    xdo("key t");
    QImage img = settle("plate-before-maximise");
    const Box title = largestPatch(img, qRgb(255, 255, 0));
    ASSERT_FALSE(title.empty());
    int bar = -1;
    const int x = (title.x1 + title.x2) / 2;
    for (int y = title.y1 - 1; y > 0 && bar < 0; --y) {
        const QRgb c = img.pixel(x, y);
        const bool plain = (c & 0xffffff) == 0xffffff || black(c);
        int same = 0;
        for (int dx = -20; dx <= 20; ++dx)
            same += img.pixel(std::clamp(x + dx, 0, img.width() - 1), y) == c;
        if (!plain && same > 35) bar = y;
    }
    ASSERT_GT(bar, 0) << "no title bar above the graph";
    xdo("mousemove " + std::to_string(x) + " " + std::to_string(bar) + " click --repeat 2 1");
    img = settle("plate-maximised");
    const Shown s = look(img, plate, levels);
    expect_whole(s);
    EXPECT_LE(std::abs(s.labelHeight - labelHeight), 1) << s.labelHeight;
    EXPECT_TRUE(s.labelsApart);
    EXPECT_GT(s.plate.width(), 300); // drawn larger, at one scale
    EXPECT_NEAR(double(s.plate.width()) / s.plate.height(), 3.0, 0.3);

    // The resolution said at the start is the screen's: seen in the first window's text
    // saved as the program ends.
    xdo("windowfocus --sync " + frame);
    xdo("type --delay 20 'Q'");
    xdo("key Return");
    pause(500);
    xdo("type --delay 20 'Y'");
    EXPECT_TRUE(waitFor([&] { return !k.running(); }, 60));
    app();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    char said[64];
    std::snprintf(said, sizeof said, " SCREEN RESOLUTION%8dx%8d", screen.width(), screen.height());
    EXPECT_TRUE(has(slurp(dir / "snap/1.txt"), said)) << slurp(dir / "snap/1.txt");
}

namespace {

// The title bar above a window's yellow title box (the contour picture's): a row of one colour
// that is neither the picture's white nor black. -1 where none is found.
int titleBarAbove(const QImage& img, const Box& title) {
    const int x = (title.x1 + title.x2) / 2;
    for (int y = title.y1 - 1; y > 0; --y) {
        const QRgb c = img.pixel(x, y);
        const bool plain = (c & 0xffffff) == 0xffffff || black(c);
        int same = 0;
        for (int dx = -20; dx <= 20; ++dx)
            same += img.pixel(std::clamp(x + dx, 0, img.width() - 1), y) == c;
        if (!plain && same > 35) return y;
    }
    return -1;
}

QImage settled(const std::string& name) {
    QImage img, last;
    waitFor(
        [&] {
            pause(400);
            img = screenshot(name);
            const bool same = !last.isNull() && img == last;
            last = img;
            return same;
        },
        30);
    return img;
}

} // namespace

// The status window maximised by its title bar before any Tile, then the frame sized by the
// window manager to three sizes with the windows tiled and cascaded there: the picture fills
// the maximised window at the first sizing already, and after every window command the line
// typed reaches the prompt and the session file, the process alive throughout. The screenshots
// of each size stay beside the test.
TEST(RealDisplay, KvdTakesEverySizingAndGivesTheKeysBackAfterEachWindowCommand) {
    if (!screenUsable()) GTEST_SKIP() << "no X display";
    if (!std::getenv("KORVID_REAL_DISPLAY_WM") || !*std::getenv("KORVID_REAL_DISPLAY_WM"))
        GTEST_SKIP() << "no window manager (openbox) on the display";
    const fs::path dir = tempFolder();
    Program k(dir, KVD_PROGRAM, "PLATE");
    std::string frame;
    startKvd(k,
             {"ANALYS 1;", "EGROUP 1,12;", "PT 1,0,0;", "PT 2,30,0;", "PT 3,30,10;", "PT 4,0,10;",
              "SF4PT 1,1,2,3,4;", "MSF 1,30,10,1,1,4,0;", "GRAPH 1,1,0,0,0,0,1,-1,1.3,0,X,Y;"},
             frame);
    ASSERT_FALSE(frame.empty()) << slurp(dir / "run.log");
    const QRgb plate = scaleColour(348);
    QImage img;
    ASSERT_TRUE(waitFor([&] {
        return !largestPatch(img = screenshot("kvd-first"), plate).empty();
    })) << slurp(dir / "run.log");
    const Box before = largestPatch(img, plate);
    const Box title = largestPatch(img, qRgb(255, 255, 0));
    ASSERT_FALSE(title.empty());
    const int bar = titleBarAbove(img, title);
    ASSERT_GT(bar, 0) << "no title bar above the status picture";
    const int x = (title.x1 + title.x2) / 2;
    xdo("mousemove " + std::to_string(x) + " " + std::to_string(bar) + " click --repeat 2 1");
    img = settled("kvd-status-maximised-first");
    const Box after = largestPatch(img, plate);
    // Drawn again for the maximised window's pixels: far larger, at one scale (30 x 10).
    EXPECT_GT(after.width(), 2 * before.width());
    EXPECT_NEAR(double(after.width()) / after.height(), 3.0, 0.3);
    xdo("mousemove " + std::to_string(x) + " " + std::to_string(bar) + " click --repeat 2 1");

    int typed = 90;
    const auto typeLine = [&](const std::string& after) {
        const std::string pt = "PT " + std::to_string(++typed) + ",1,1;";
        xdo("type --delay 20 '" + pt + "'");
        xdo("key Return");
        EXPECT_TRUE(waitFor([&] { return has(slurp(dir / "PLATE.SES"), pt.substr(0, 6)); }, 30))
            << "the line typed after " << after << " never reached the session file";
        EXPECT_TRUE(k.running()) << after << "\n" << slurp(dir / "run.log");
    };
    for (const auto& [w, h] : {std::pair{1600, 1000}, {800, 600}, {400, 250}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        sizeFrame(frame, w, h);
        pause(500);
        xdo("key alt+w");
        pause(400);
        xdo("key t");
        settled("kvd-tiled-" + size);
        typeLine("Tile at " + size);
        xdo("key alt+w");
        pause(400);
        xdo("key c");
        settled("kvd-cascaded-" + size);
        typeLine("Cascade at " + size);
        // The console in front, its prompt's row on the screen: a cyan prompt below the frame's
        // menu bar.
        const Geometry f = geometryOf(frame);
        const QImage shown = screenshot("kvd-console-" + size);
        if (w >= 800) EXPECT_TRUE(consoleShows(shown, f)) << "no console on the screen";
    }
    EXPECT_TRUE(k.running()) << slurp(dir / "run.log");
}

// A project of 10,000 pages opens, its window sized by the window manager before and after;
// the editor's popup items that run the event loop inside their command (Jump To Page, Add To
// Keywords, Show Links To This Page) each leave the program alive, and a save after them
// writes every page.
TEST(RealDisplay, QuendelhelpATenThousandPageProjectOpensAndItsPopupItemsLeaveItAlive) {
    if (!screenUsable()) GTEST_SKIP() << "no X display";
    const fs::path dir = tempFolder();
    korvid::quendel::HelpProject p;
    p.helpFileTitle = "Large";
    constexpr int kPages = 10000;
    for (int i = 1; i < kPages; ++i) p.createPage();
    for (int i = 0; i < kPages; ++i) {
        char next[8];
        std::snprintf(next, sizeof next, "%04d", (i + 1) % kPages + 1);
        p.pages[size_t(i)].header = "Page " + std::to_string(i + 1);
        p.pages[size_t(i)].text =
            std::string("<jump=QDX_contents") + next + ">next</jump> is the next page.\r\n";
    }
    std::vector<std::string> events;
    p.addExistingPages(events);
    std::string err;
    const fs::path file = dir / "large.qdz";
    ASSERT_TRUE(korvid::quendel::writeProjectFile(p, file.string(), err)) << err;

    Program q(dir, QUENDELHELP_PROGRAM, "'" + file.string() + "'");
    // Opened whole: its title names the file once its pages are laid out.
    const std::string main = q.window("large.qdz", 180);
    ASSERT_FALSE(main.empty()) << slurp(dir / "run.log");
    const auto alive = [&] { return q.running() && !q.window("^Quendel", 5).empty(); };
    // The title names the file as its reading starts; the pages are in once the progress
    // window of the reading has gone.
    pause(500);
    EXPECT_TRUE(waitFor([&] { return q.window("Loading|Preparing", 1).empty(); }, 180));
    xdo("windowsize --sync " + main + " 900 700");
    xdo("windowfocus --sync " + main);
    pause(800);
    screenshot("quendelhelp-10000-pages");
    // Each item through its key in the popup.
    for (const char* item : {"e", "d", "l"}) {
        // Into the page's text, below its header and keywords.
        xdo("mousemove --window " + main + " 450 600 click 1");
        xdo("key ctrl+Home");
        // The caret inside the jump's topic id: the popup finds it there and selects it.
        for (int i = 0; i < 10; ++i) xdo("key Right");
        xdo("mousemove --window " + main + " 450 600 click 3"); // the editor's popup
        pause(1000);
        xdo(std::string("key ") + item);
        pause(1500);
        screenshot(std::string("quendelhelp-10000-after-") + item);
        xdo("key Escape");
        EXPECT_TRUE(alive()) << "the popup's item '" << item << "' ended the program\n"
                             << slurp(dir / "run.log");
        xdo("windowfocus --sync " + main);
    }
    xdo("windowsize --sync " + main + " 700 520");
    const auto written = fs::last_write_time(file);
    xdo("key F2");
    EXPECT_TRUE(waitFor(
        [&] { return fs::last_write_time(file) != written && has(slurp(file), "Page 10000"); },
        120))
        << slurp(dir / "run.log");
    // The items did their work: the jump went to page 2, whose jump's topic id went into its
    // keywords.
    EXPECT_TRUE(has(slurp(file), "pageKeywords(1).Text=QDX_contents0003\r\n"));
    screenshot("quendelhelp-10000-saved");
    EXPECT_TRUE(alive()) << slurp(dir / "run.log");
}
