// Every item of kvd's menu bar picked once on a real display, as a person picks it: the menu's
// title clicked, the item reached with the arrow keys and taken with Enter, what it opens
// closed again (Esc for a question or a dialog, a right click for a pick by the mouse). The
// frame is sized by the window manager before each pick and after it, and then the screen is
// measured: every picture fills its window, the rows of a text window stand one font height
// apart, no label or caption of a picture crosses another text or leaves its picture, the
// process lives, and a line typed at the prompt reaches the session file.
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/project/project_model.hpp"
#include "menus/library_menus.hpp"
#include "menus/menu_layout.hpp"
#include "places.hpp"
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
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using korvid::test::xtools::contents;
using korvid::test::xtools::output;
using korvid::test::xtools::xdo;
namespace pl = korvid::test::places;

namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool until(int ms, const std::function<bool()>& done) {
    for (int waited = 0; waited < ms; waited += 40) {
        if (done()) return true;
        pause_ms(40);
    }
    return done();
}

QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "test_real_display_sweep";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    return *a;
}

QImage grab() {
    app();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

bool displayUsable() {
    return std::getenv("DISPLAY") && std::system("xwininfo -root >/dev/null 2>&1") == 0 &&
           std::getenv("KORVID_REAL_DISPLAY_WM") && *std::getenv("KORVID_REAL_DISPLAY_WM");
}

// A program in a folder of its own (its home and settings there), its places kept in
// places.txt there; ended by its process id at the end.
class Program {
  public:
    Program(const fs::path& dir, const std::string& exe, const std::string& args) : dir_(dir) {
        fs::create_directories(dir / "cfg");
        const std::string cmd = "cd '" + dir.string() + "' && (HOME='" + dir.string() +
                                "' XDG_CONFIG_HOME='" + (dir / "cfg").string() +
                                "' EDITOR=true KORVID_PLACES='" + (dir / "places.txt").string() +
                                "' exec '" + exe + "' " + args + " > run.log 2>&1 & echo $!)";
        pid_ = std::atoi(output(cmd).c_str());
    }
    ~Program() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        until(10000, [this] { return !running(); });
        if (running()) ::kill(pid_, SIGKILL);
    }
    bool running() const {
        const std::string stat = contents("/proc/" + std::to_string(pid_) + "/stat");
        const size_t close = stat.rfind(')');
        return pid_ > 0 && ::kill(pid_, 0) == 0 && close != std::string::npos &&
               !(close + 2 < stat.size() && stat[close + 2] == 'Z');
    }
    pl::Places places() const { return pl::read_places((dir_ / "places.txt").string()); }
    std::string placesText() const { return contents(dir_ / "places.txt"); }
    std::string log() const { return contents(dir_ / "run.log"); }
    std::string session() const { return contents(dir_ / "PLATE.SES"); }
    // The visible window of the program whose title begins so, "" while there is none.
    std::string window(const std::string& title) const {
        return output("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                      " --name '^" + title + "' 2>/dev/null | head -1");
    }
    std::string frame() const { return window("KORVID"); }

  private:
    fs::path dir_;
    int pid_ = 0;
};

// kvd on the model PLATE.
class Kvd : public Program {
  public:
    explicit Kvd(const fs::path& dir) : Program(dir, KVD_PROGRAM, "PLATE") {}
};

// The frame sized by the window manager (out of its maximised state first).
void sizeFrame(const std::string& frame, int w, int h) {
    (void)std::system(
        ("wmctrl -i -r " + frame + " -b remove,maximized_vert,maximized_horz >/dev/null 2>&1")
            .c_str());
    xdo("windowsize --sync " + frame + " " + std::to_string(w) + " " + std::to_string(h));
}

void clickAt(const QRect& r, int button = 1) {
    xdo("mousemove " + std::to_string(r.center().x()) + " " + std::to_string(r.center().y()) +
        " click " + std::to_string(button));
}

// What the sweep finds wrong on the screen, for one item: empty when all holds.
struct Look {
    std::vector<std::string> faults;
    std::vector<QRect> spots; // where to look closer
    void add(const std::string& f) { faults.push_back(f); }
};

// The pixels of the screen measured against what the places say is there.
void measure(const QImage& img, const pl::Places& p, Look& look) {
    const pl::Top* main = p.main();
    if (!main) {
        look.add("no main window");
        return;
    }
    const QRect screen = img.rect() & main->rect & p.area;
    for (size_t i = 0; i < p.subs.size(); ++i) {
        const pl::Sub& s = p.subs[i];
        const std::string name = "window " + std::to_string(s.unit) + " (" + s.title + ")";
        for (const QRect& part : pl::shown_parts(p, i, screen)) {
            // Filled: no pixel of the viewport's own colour more than a text cell and a scroll
            // bar's room from its right and bottom edges (a text window grows in whole cells).
            // (In runs of a dozen pixels at least: a picture may hold the colour itself.)
            int blank = 0;
            for (int y = part.top(); y <= part.bottom() - 24; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                int run = 0;
                for (int x = part.left(); x <= part.right() - 24 + 1; ++x) {
                    const bool b = x <= part.right() - 24 && (row[x] & 0xffffff) == s.blank;
                    if (b) {
                        ++run;
                        continue;
                    }
                    if (run >= 12) blank += run;
                    run = 0;
                }
            }
            if (blank > 32)
                look.add(name + ": " + std::to_string(blank) + " pixels not drawn in its window");
            // The rows of a window of text, apart: the changes of colour along each row, summed
            // by the row's place in a pitch, leave some place of every pitch all but clear (the
            // spacing between two rows of text), for a pitch of most of a cell at least (a
            // listing keeps its rows a little closer than its font's cells). Rows drawn over
            // each other (at half the font's pitch) leave no pitch so.
            if (s.picture || s.cell <= 0 || part.height() < 4 * s.cell || part.width() < 40)
                continue;
            std::vector<long> changes;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                long n = 0;
                for (int x = part.left() + 1; x <= part.right(); ++x)
                    n += (row[x] & 0xffffff) != (row[x - 1] & 0xffffff);
                changes.push_back(n);
            }
            bool apart = false;
            for (int pitch = (3 * s.cell + 4) / 5; pitch <= 2 * s.cell && !apart; ++pitch) {
                std::vector<long> by(size_t(pitch), 0);
                for (size_t r = 0; r < changes.size(); ++r) by[r % size_t(pitch)] += changes[r];
                const long most = *std::max_element(by.begin(), by.end()),
                           least = *std::min_element(by.begin(), by.end());
                apart = most < 40 || 8 * least <= most;
            }
            if (!apart)
                look.add(name + ": its rows of text run into each other (no pitch of " +
                         std::to_string((3 * s.cell + 4) / 5) + " to " +
                         std::to_string(2 * s.cell) + " pixels leaves a row clear)");
        }
    }
    // Labels and captions: within their picture, crossing no other text; those on the screen
    // show ink.
    for (size_t i = 0; i < p.texts.size(); ++i) {
        const pl::Text& t = p.texts[i];
        if (t.role == "plain") continue;
        const pl::Sub* s = p.sub(t.unit);
        const std::string name = "window " + std::to_string(t.unit) + ": a " + t.role;
        if (s && !s->canvas.contains(t.rect)) look.add(name + " out of its picture");
        const auto box = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        for (size_t j = 0; j < p.texts.size(); ++j)
            if (j != i && p.texts[j].unit == t.unit && p.texts[j].rect.intersects(t.rect) &&
                (j > i || p.texts[j].role == "plain"))
            {
                look.add(name + " at " + box(t.rect) + " crosses a " + p.texts[j].role + " at " +
                         box(p.texts[j].rect));
                look.spots.push_back(t.rect | p.texts[j].rect);
            }
    }
}

// Closes what an item left open, as a person would, until the program is back at its prompt
// (a wait there that began after `since`) with no dialog and no menu up: false when it never
// came back.
bool backToPrompt(Kvd& k, unsigned long long since = 0) {
    int quiet = 0, idle = 0;
    for (int round = 0; round < 80; ++round) {
        const pl::Places p = k.places();
        if (!k.running()) return false;
        // The item has not begun yet; one the window shell carries out itself (a window
        // command, a copy) never leaves the prompt.
        if (p.wait == "prompt" && p.prompts <= since && p.menus.empty() && !p.dialog() &&
            ++idle < 16) {
            pause_ms(60);
            continue;
        }
        if (!p.menus.empty()) {
            xdo("key Escape");
        } else if (const pl::Top* d = p.dialog()) {
            // The keys to the dialog (a click on its margin, where nothing is), then Esc.
            if (!d->active) clickAt(QRect(d->rect.topLeft() + QPoint(2, 2), QSize(1, 1)));
            xdo("key Escape");
        } else if (p.wait == "mouse") {
            const pl::Sub* active = nullptr;
            for (const pl::Sub& s : p.subs)
                if (s.active) active = &s;
            if (active) clickAt(active->view & p.main()->rect, 3);
        } else if (p.wait == "key") {
            xdo("key Escape");
        } else if (p.wait == "prompt") {
            if (++quiet >= 2) return true;
            pause_ms(60);
            continue;
        }
        quiet = 0;
        pause_ms(120);
    }
    return false;
}

// The menu of the bar with this title opened by a click on it: its places, or none.
std::optional<pl::Menu> openMenu(Program& k, const std::string& title) {
    pl::Places p;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The bar where it is now (the frame may just have been sized).
        pause_ms(150);
        p = k.places();
        for (const pl::BarItem& b : p.bar)
            if (b.text == title) clickAt(b.rect);
        if (until(3000, [&] {
                p = k.places();
                return !p.menus.empty() && !p.menus.front().items.empty();
            }) &&
            p.menus.front().title == title)
            return p.menus.front();
        xdo("key Escape");
        xdo("key Escape");
    }
    return std::nullopt;
}

// The arrow keys pressed from the menu's active item to `now` (one of `enabled`, the menu's
// enabled items in order): true when the menu then shows the item with `text` active.
bool downTo(const Program& k, const std::vector<const pl::Item*>& enabled, const pl::Item* now,
            const std::string& text) {
    const long at = std::find(enabled.begin(), enabled.end(), now) - enabled.begin();
    long from = -1;
    for (size_t e = 0; e < enabled.size(); ++e)
        if (enabled[e]->active) from = long(e);
    // (A menu may open on its checked item, below the one wanted: up from there.)
    std::string keys;
    for (long n = from; n < at; ++n) keys += " Down";
    for (long n = at; from >= 0 && n < from; ++n) keys += " Up";
    if (!keys.empty()) xdo("key --delay 8" + keys);
    return until(3000, [&] {
        const pl::Places q = k.places();
        if (q.menus.empty()) return false;
        for (const pl::Item& it : q.menus.front().items)
            if (it.active) return it.text == text;
        return false;
    });
}

struct Entry {
    std::string menu, item;
};

// The items of the program's own menu layout, and the library's, as the bar shows them.
std::vector<Entry> layoutEntries() {
    using namespace korvid::menus;
    std::vector<Entry> out;
    const auto add = [&](const std::string& menu, std::span<const MenuEntry> entries) {
        for (const MenuEntry& e : entries)
            if (e.kind == EntryKind::Item) out.push_back({menu, std::string(e.text)});
    };
    out.push_back({"&File", "Print active window as a bitmap"});
    out.push_back({"&File", "Save active window as a bitmap"});
    add("&File", file_items());
    for (const auto& i : edit_menu_items()) out.push_back({"&Edit", i.text});
    add("&View", view_items());
    for (auto tables : {shared_menus(), finite_element_menus()})
        for (const MenuTable& t : tables) add(std::string(t.title), t.entries);
    return out;
}

} // namespace

// The model the items work on: a meshed plate with its curves, responses, a compartment model,
// parameters and a detector, so that no item is greyed.
// The finite-element menus are on the bar from STATUS 1 on, which the RTD commands undo.
const std::vector<std::string> kModel = {
    "ANALYS 1;",        "EGROUP 1,12;",          "PT 1,0,0;",
    "PT 2,30,0;",       "PT 3,30,10;",      "PT 4,0,10;",            "CR2PT 1,1,2;",
    "SF4PT 1,1,2,3,4;", "MSF 1,30,10,1,1,4,0;", "T 200,0.25;",       "PASERI 4,2,8,0.4,3,10;",
    "PARDEF 2,A,B;",    "RM TANK;",         "DETDEF 1,1.2,0,0,1.4,0,0,0.1,10,2,50;", "STATUS 1;"};

class KvdSweep : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(KvdSweep, EveryItemPickedLeavesTheWindowsWholeAndTheKeysAtThePrompt) {
    if (!displayUsable()) GTEST_SKIP() << "no X display with a window manager";
    std::string tmpl = (fs::temp_directory_path() / "sweepXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    Kvd k(dir);
    std::string frame;
    ASSERT_TRUE(until(60000, [&] { return !(frame = k.frame()).empty(); })) << k.log();
    sizeFrame(frame, 1600, 1000);
    xdo("windowfocus --sync " + frame);
    ASSERT_TRUE(until(30000, [&] { return !k.places().wait.empty(); })) << k.log();
    xdo("key Return");
    int typed = 0;
    const auto typeLine = [&](const std::string& line) {
        xdo("type --delay 4 '" + line + "'");
        xdo("key Return");
    };
    const auto buildModel = [&] {
        for (const std::string& l : kModel) {
            ASSERT_TRUE(until(30000, [&] { return k.places().wait == "prompt"; })) << k.log();
            typeLine(l);
        }
        ASSERT_TRUE(backToPrompt(k)) << k.log();
    };
    buildModel();

    const std::vector<std::string>& menus = GetParam();
    // The layout's items of these menus must all be found on the bar.
    std::set<std::pair<std::string, std::string>> owed;
    for (const Entry& e : layoutEntries())
        if (std::find(menus.begin(), menus.end(), e.menu) != menus.end())
            owed.insert({e.menu, e.item});

    // Every item where KORVID_SWEEP_EVERY is 1, else one of so many, each menu from its own
    // offset (a sweep of all takes minutes).
    const char* stride = std::getenv("KORVID_SWEEP_EVERY");
    const int every = std::max(1, stride ? std::atoi(stride) : 20);
    const std::pair<int, int> after[] = {{800, 600}, {400, 250}, {1600, 1000}, {1000, 700}};
    int picked = 0;
    std::vector<std::string> faults;
    for (const std::string& title : menus) {
        SCOPED_TRACE(title);
        int offset = 0;
        for (const char c : title) offset += static_cast<unsigned char>(c);
        // The items as the bar shows them now (the window list and the help topics are the
        // library's, made when the menu opens).
        std::vector<pl::Item> items;
        // The frame sized before each pick (at its first, before the menu is read).
        const auto sizeAndFindTheMenu = [&](int i) {
            sizeFrame(frame, i % 2 ? 1280 : 1600, 1000);
            return until(5000, [&] {
                const pl::Places p = k.places();
                return std::any_of(p.bar.begin(), p.bar.end(),
                                   [&](const pl::BarItem& b) { return b.text == title; });
            });
        };
        ASSERT_TRUE(sizeAndFindTheMenu(0)) << "no menu " << title << " on the bar";
        {
            const std::optional<pl::Menu> m = openMenu(k, title);
            ASSERT_TRUE(m.has_value()) << "the menu did not open\n" << k.placesText();
            for (const pl::Item& it : m->items)
                if (it.kind != 's') items.push_back(it);
            xdo("key Escape");
            ASSERT_TRUE(backToPrompt(k));
        }
        for (int i = 0; i < int(items.size()); ++i) {
            const pl::Item target = items[size_t(i)];
            SCOPED_TRACE(target.text);
            owed.erase({title, target.text});
            // State's Resume is picked right after Pause, below.
            if (title == "&State" && target.text == "&Resume") continue;
            // Of a sample, the items at their menu's own offset in the stride.
            if ((i + offset) % every != 0 && target.text != "&Pause") continue;
            if (i > 0) {
                ASSERT_TRUE(sizeAndFindTheMenu(i)) << "no menu " << title << " on the bar";
            }
            bool took = false;
            unsigned long long since = 0;
            for (int attempt = 0; attempt < 2 && !took; ++attempt) {
                const std::optional<pl::Menu> menu = openMenu(k, title);
                if (!menu) {
                    grab().save(QString::fromStdString(
                        (fs::current_path() / ("sweep-menu-" + std::to_string(picked) + ".png"))
                            .string()));
                    FAIL() << "the menu did not open\n" << k.placesText();
                }
                const pl::Item* now = nullptr;
                std::vector<const pl::Item*> enabled;
                int n = 0;
                for (const pl::Item& it : menu->items) {
                    if (it.kind == 's') continue;
                    if (it.enabled) enabled.push_back(&it);
                    if (n++ == i && it.enabled && it.text == target.text) now = &it;
                }
                // A heading stays greyed; an item greyed after an item before undid the model
                // is picked in the model made again.
                const bool heading = target.text.starts_with("---");
                if (!now) {
                    xdo("key Escape");
                    ASSERT_TRUE(backToPrompt(k));
                    if (heading) break;
                    if (attempt == 0) {
                        buildModel();
                        continue;
                    }
                    faults.push_back(title + " / " + target.text + ": greyed");
                    break;
                }
                const bool reached = downTo(k, enabled, now, target.text);
                ASSERT_TRUE(reached) << "the arrow keys did not reach the item";
                since = k.places().prompts;
                xdo("key Return");
                took = true;
                ++picked;
                std::fprintf(stderr, "%d %s / %s\n", picked, title.c_str(), target.text.c_str());
                if (title == "&State" && target.text == "&Pause") {
                    EXPECT_TRUE(until(5000, [&] {
                        return output("xdotool getwindowname " + frame).find("paused") !=
                               std::string::npos;
                    })) << "the frame does not say it is paused";
                    ASSERT_TRUE(openMenu(k, title).has_value());
                    xdo("key Down Down Return");
                    EXPECT_TRUE(until(5000, [&] {
                        return output("xdotool getwindowname " + frame).find("paused") ==
                               std::string::npos;
                    })) << "Resume did not end the pause";
                }
            }
            if (!took) continue;
            // Whatever it opened closed again, the frame sized anew and the screen measured.
            const bool back = backToPrompt(k, since);
            ASSERT_TRUE(k.running()) << "ended by " << target.text << "\n" << k.log();
            EXPECT_TRUE(back) << "no prompt after " << target.text;
            // (named copies: clang 14 lets no lambda capture a structured binding)
            const int w = after[size_t(picked) % std::size(after)].first;
            const int h = after[size_t(picked) % std::size(after)].second;
            sizeFrame(frame, w, h);
            // The screen taken where the windows stood still over it (their frames, views and
            // pictures alike before and after); a fault counts where a second screen, taken a
            // moment later, shows it too (a window may still be taking its room).
            pl::Places shown;
            QImage img;
            Look look;
            for (int shot = 0; shot < 2; ++shot) {
                until(3000, [&] {
                    pause_ms(shot ? 500 : 150);
                    const pl::Places before = k.places();
                    img = grab();
                    shown = k.places();
                    return before.subs.size() == shown.subs.size() &&
                           std::equal(before.subs.begin(), before.subs.end(), shown.subs.begin(),
                                      [](const pl::Sub& a, const pl::Sub& b) {
                                          return a.frame == b.frame && a.view == b.view &&
                                                 a.canvas == b.canvas;
                                      });
                });
                look = Look();
                measure(img, shown, look);
                if (look.faults.empty()) break;
            }
            for (const std::string& f : look.faults)
                faults.push_back(std::to_string(picked) + " " + title + " / " + target.text +
                                 " at " + std::to_string(w) + "x" + std::to_string(h) + ": " + f);
            // Every screen measured is kept where KORVID_SWEEP_SHOTS is set (to look at).
            if (look.faults.empty() && std::getenv("KORVID_SWEEP_SHOTS"))
                img.save(QString::fromStdString(
                    (fs::current_path() / ("shot-" + std::to_string(picked) + "-" +
                                           std::to_string(w) + "x" + std::to_string(h) + ".png"))
                        .string()));
            if (!look.faults.empty()) {
                const std::string shot = "sweep-" + std::to_string(picked);
                img.save(QString::fromStdString((fs::current_path() / (shot + ".png")).string()));
                std::ofstream(fs::current_path() / (shot + ".places")) << k.placesText();
                for (size_t n = 0; n < look.spots.size() && n < 4; ++n)
                    img.copy(look.spots[n].adjusted(-40, -20, 40, 20))
                        .scaled(look.spots[n].adjusted(-40, -20, 40, 20).size() * 3)
                        .save(QString::fromStdString(
                            (fs::current_path() / (shot + "-" + std::to_string(n) + ".png"))
                                .string()));
            }
            // The keys are the prompt's: a line typed reaches the session file.
            // (A point of its own each time, of the 300 there may be.)
            const std::string line = "PT " + std::to_string(100 + ++typed % 200) + ",1,1;";
            xdo("windowfocus --sync " + frame);
            typeLine(line);
            const bool reached = until(10000, [&] {
                return k.session().find(line.substr(0, 7)) != std::string::npos;
            });
            EXPECT_TRUE(reached) << "the line typed after " << target.text
                                 << " never reached the session file\n"
                                 << k.placesText();
            if (!reached)
                grab().save(QString::fromStdString(
                    (fs::current_path() / ("sweep-keys-" + std::to_string(picked) + ".png"))
                        .string()));
            ASSERT_TRUE(backToPrompt(k)) << k.log();
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
    std::string missing;
    for (const auto& [m, i] : owed) missing += m + " / " + i + "\n";
    EXPECT_TRUE(owed.empty()) << "items of the layout not on the bar:\n" << missing;
    EXPECT_GT(picked, 0);
    EXPECT_TRUE(k.running()) << k.log();
}

// The menus in groups, each swept by a kvd of its own where every item is picked (which
// takes minutes), and all of them in one, where a sample is.
const std::vector<std::vector<std::string>> kGroups = {
    {"&File", "&Edit", "&View", "Fu&nctions", "&State", "&Window", "&Help"},
    {"Geo&Metry", "&Graphics"},
    {"&Properties", "&Meshing", "&BC/IC", "So&lution"},
    {"R-responses", "R-gr&aphs"},
    {"R-models/&optim", "R-CT/&detectors", "&Correlations"}};

std::vector<std::vector<std::string>> sweeps() {
    std::vector<std::vector<std::string>> out = kGroups;
    std::vector<std::string> all;
    for (const auto& g : kGroups) all.insert(all.end(), g.begin(), g.end());
    out.push_back(all);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Menus, KvdSweep, ::testing::ValuesIn(sweeps()));

// Closes what an item of quendelhelp left open (menus with Esc, dialogs with Esc, and a tool
// window that Esc does not close with the window manager's Alt+F4 while it has the keys) until
// its main window has the keys again with nothing else up: false when it never did.
bool backToMain(Program& q) {
    int tries = 0;
    for (int round = 0; round < 60; ++round) {
        const pl::Places p = q.places();
        if (!q.running()) return false;
        const pl::Top* main = nullptr;
        for (const pl::Top& t : p.tops)
            if (t.name == "form1") main = &t;
        const pl::Top* d = p.dialog();
        if (!p.menus.empty()) {
            xdo("key Escape");
        } else if (d) {
            if (!d->active) clickAt(QRect(d->rect.topLeft() + QPoint(3, 3), QSize(1, 1)));
            else if (++tries > 2 && !(main && main->active)) xdo("key alt+F4");
            else xdo("key Escape");
        } else if (main && main->active) {
            return true;
        } else if (main) {
            clickAt(QRect(main->rect.topLeft() + QPoint(main->rect.width() / 2, 2), QSize(1, 1)));
        }
        pause_ms(150);
    }
    return false;
}

// Every item of quendelhelp's menu bar picked on a project of three pages (a sample where
// KORVID_SWEEP_EVERY is not 1), the frame sized by the window manager before and after: the
// program lives, what the item opened closes again, and the main window takes each size.
TEST(QuendelhelpSweep, EveryItemPickedLeavesTheProgramAliveAndItsWindowSized) {
    if (!displayUsable()) GTEST_SKIP() << "no X display with a window manager";
    std::string tmpl = (fs::temp_directory_path() / "sweepqhXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    korvid::quendel::HelpProject project;
    project.helpFileTitle = "Sweep";
    project.createPage();
    project.createPage();
    for (int i = 0; i < 3; ++i) {
        project.pages[size_t(i)].header = "P" + std::to_string(i + 1);
        project.pages[size_t(i)].text = "Text of page " + std::to_string(i + 1) + "\r\n";
    }
    std::vector<std::string> events;
    project.addExistingPages(events);
    std::string err;
    ASSERT_TRUE(korvid::quendel::writeProjectFile(project, (dir / "start.qdz").string(), err))
        << err;
    Program q(dir, QUENDELHELP_PROGRAM, "'" + (dir / "start.qdz").string() + "'");
    std::string frame;
    ASSERT_TRUE(until(60000, [&] { return !(frame = q.window("Quendel")).empty(); })) << q.log();
    sizeFrame(frame, 1000, 700);
    xdo("windowfocus --sync " + frame);
    ASSERT_TRUE(until(30000, [&] { return !q.places().bar.empty(); })) << q.log();
    ASSERT_TRUE(backToMain(q)) << q.placesText();

    const char* stride = std::getenv("KORVID_SWEEP_EVERY");
    const int every = std::max(1, stride ? std::atoi(stride) : 24);
    const std::pair<int, int> after[] = {{800, 600}, {640, 480}, {1200, 900}};
    std::vector<std::string> titles;
    for (const pl::BarItem& b : q.places().bar) titles.push_back(b.text);
    std::vector<std::string> faults;
    int picked = 0, offset = 0;
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        const std::optional<pl::Menu> m = openMenu(q, title);
        ASSERT_TRUE(m.has_value()) << "the menu did not open\n" << q.placesText();
        std::vector<pl::Item> items;
        for (const pl::Item& it : m->items)
            if (it.kind != 's') items.push_back(it);
        ASSERT_TRUE(backToMain(q));
        for (size_t i = 0; i < items.size(); ++i) {
            const pl::Item target = items[i];
            // Exit ends the program (its own tests hold what it asks).
            if (target.text.find("E&xit") != std::string::npos || !target.enabled) continue;
            if (++offset % every != 0) continue;
            SCOPED_TRACE(target.text);
            sizeFrame(frame, picked % 2 ? 900 : 1000, 700);
            const std::optional<pl::Menu> menu = openMenu(q, title);
            ASSERT_TRUE(menu.has_value()) << q.placesText();
            std::vector<const pl::Item*> enabled;
            const pl::Item* now = nullptr;
            for (const pl::Item& it : menu->items)
                if (it.kind != 's' && it.enabled) {
                    enabled.push_back(&it);
                    if (it.text == target.text) now = &it;
                }
            if (!now) {
                ASSERT_TRUE(backToMain(q));
                continue; // greyed since (an item before changed the project)
            }
            // (The page list is made anew each time it opens: an item it no longer holds where
            // it stood is passed over.)
            if (!downTo(q, enabled, now, target.text)) {
                std::fprintf(stderr, "not reached: %s / %s\n", title.c_str(), target.text.c_str());
                ASSERT_TRUE(backToMain(q));
                continue;
            }
            xdo("key Return");
            ++picked;
            std::fprintf(stderr, "%d %s / %s\n", picked, title.c_str(), target.text.c_str());
            pause_ms(300);
            const bool back = backToMain(q);
            ASSERT_TRUE(q.running()) << "ended by " << target.text << "\n" << q.log();
            if (!back) faults.push_back(title + " / " + target.text + ": left a window up");
            // (named copies: clang 14 lets no lambda capture a structured binding)
            const int w = after[size_t(picked) % std::size(after)].first;
            const int h = after[size_t(picked) % std::size(after)].second;
            sizeFrame(frame, w, h);
            int width = 0;
            const bool sized = until(3000, [&] {
                for (const pl::Top& t : q.places().tops)
                    if (t.name == "form1") width = t.rect.width();
                return std::abs(width - w) <= 2;
            });
            if (!sized)
                faults.push_back(title + " / " + target.text + ": the main window is " +
                                 std::to_string(width) + " pixels wide, not " + std::to_string(w));
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
    EXPECT_GT(picked, 0);
    EXPECT_TRUE(q.running()) << q.log();
}
