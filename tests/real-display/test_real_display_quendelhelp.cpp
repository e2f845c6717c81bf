// quendelhelp's windows and dialogs on a real X display, driven by the X server's keys (xdotool,
// through XTest): the sizes the window system is told, and what keys do where the focus is.
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/project/project_model.hpp"
#include "x_tools.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const auto& run = korvid::test::xtools::output;
const auto& keys = korvid::test::xtools::xdo;

// Polls `done` up to `seconds`: a loaded machine is slow, and nothing is judged by the time.
bool within(int seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// quendelhelp on a project, in a folder of its own; ended by its process id at the end.
class Quendelhelp {
  public:
    Quendelhelp(const fs::path& dir, const fs::path& project) : dir_(dir) {
        const std::string cmd = "cd '" + dir.string() + "' && (HOME='" + dir.string() +
                                "' XDG_CONFIG_HOME='" + (dir / "cfg").string() + "' exec '" +
                                QUENDELHELP_PROGRAM + "' '" + project.string() +
                                "' > run.log 2>&1 & echo $!)";
        pid_ = std::atoi(run(cmd).c_str());
    }
    ~Quendelhelp() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        within(10, [this] { return ::kill(pid_, 0) != 0 || zombie(); });
        if (::kill(pid_, 0) == 0 && !zombie()) ::kill(pid_, SIGKILL);
    }
    // The visible window of the program whose title matches `title`, "" when none comes.
    std::string window(const std::string& title, int seconds = 60) const {
        std::string id;
        within(seconds, [&] {
            id = run("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                     " --name '" + title + "' 2>/dev/null | head -1");
            return !id.empty();
        });
        return id;
    }
    std::string log() const { return contents(dir_ / "run.log"); }

  private:
    bool zombie() const {
        const std::string stat = contents("/proc/" + std::to_string(pid_) + "/stat");
        const size_t close = stat.rfind(')');
        return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
    }
    fs::path dir_;
    int pid_ = 0;
};

bool displayUsable() {
    return std::getenv("DISPLAY") && std::system("xwininfo -root >/dev/null 2>&1") == 0;
}

} // namespace

// The Text Color window tells the window system one size, its own, as its smallest and largest;
// Save As with a name typed bare saves under .qdz; Ctrl+Up moves the Page Organizer's selection
// while one of its buttons has the focus.
TEST(RealDisplayQuendelhelp, FixedTextColorWindowSaveAsNamingAndOrganizerKeys) {
    if (!displayUsable()) GTEST_SKIP() << "no X display";
    std::string tmpl = (fs::temp_directory_path() / "realdisplayqhXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "cfg");
    korvid::quendel::HelpProject p;
    p.helpFileTitle = "Keys";
    p.createPage();
    p.createPage();
    for (int i = 0; i < 3; ++i) {
        p.pages[size_t(i)].header = "P" + std::to_string(i + 1);
        p.pages[size_t(i)].text = "Text of page " + std::to_string(i + 1) + "\r\n";
    }
    std::vector<std::string> events;
    p.addExistingPages(events);
    std::string err;
    ASSERT_TRUE(korvid::quendel::writeProjectFile(p, (dir / "start.qdz").string(), err)) << err;

    Quendelhelp q(dir, dir / "start.qdz");
    const std::string main = q.window("^Quendel");
    ASSERT_FALSE(main.empty()) << q.log();
    keys("windowfocus --sync " + main);

    keys("key ctrl+alt+c");
    const std::string colours = q.window("Text color configuration");
    ASSERT_FALSE(colours.empty()) << q.log();
    const std::string size = run("xwininfo -id " + colours + " | grep -E 'Width|Height'");
    EXPECT_NE(size.find("Width: 365"), std::string::npos) << size;
    EXPECT_NE(size.find("Height: 418"), std::string::npos) << size;
    const std::string hints = run("xprop -id " + colours + " WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("minimum size: 365 by 418"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 365 by 418"), std::string::npos) << hints;
    keys("windowfocus --sync " + colours);
    keys("key Escape");
    EXPECT_TRUE(within(20, [&] { return q.window("Text color configuration", 1).empty(); }));

    keys("windowfocus --sync " + main);
    keys("key alt+f");
    keys("key a");
    const std::string save = q.window(" Save QDZ file");
    ASSERT_FALSE(save.empty()) << q.log();
    keys("windowfocus --sync " + save);
    keys("key ctrl+a");
    keys("type --delay 30 alpha");
    keys("key Return");
    EXPECT_TRUE(within(30, [&] { return fs::exists(dir / "alpha.qdz"); }));
    EXPECT_FALSE(fs::exists(dir / "alpha"));

    // The list has the focus first: the last page selected, then Tab to the first button.
    keys("windowfocus --sync " + main);
    keys("key F5");
    const std::string organizer = q.window("Page Organizer");
    ASSERT_FALSE(organizer.empty()) << q.log();
    keys("windowfocus --sync " + organizer);
    keys("key End");
    keys("key Tab");
    keys("key ctrl+Up");
    keys("key alt+o");
    EXPECT_TRUE(within(20, [&] { return q.window("Page Organizer", 1).empty(); }));
    keys("windowfocus --sync " + main);
    keys("key F2");
    EXPECT_TRUE(within(30, [&] {
        const std::string saved = contents(dir / "alpha.qdz");
        const size_t two = saved.find("Text of page 2"), three = saved.find("Text of page 3");
        return two != std::string::npos && three != std::string::npos && three < two;
    })) << contents(dir / "alpha.qdz");
}

namespace {

struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// The inside of a window on the screen.
Place placeOf(const std::string& id) {
    Place p;
    std::istringstream in(run("xwininfo -id " + id));
    for (std::string l; std::getline(in, l);) {
        const auto value = [&](const std::string& key, int& v) {
            const size_t at = l.find(key);
            if (at != std::string::npos) v = std::atoi(l.c_str() + at + key.size());
        };
        value("Absolute upper-left X:", p.x);
        value("Absolute upper-left Y:", p.y);
        value("Width:", p.width);
        value("Height:", p.height);
    }
    return p;
}

} // namespace

// Three sessions one after another, each opening the Keyword Editor: it comes up at the same
// place each time (the place written is the one read back, whatever frame the window manager
// puts around it). The Insert Jump dialog, never shown before, comes up in the middle of the
// screen, and its closing writes its list's sort state into the settings file at once.
TEST(RealDisplayQuendelhelp, DialogPlacesHoldFromSessionToSessionAndTheJumpListWritesItsSort) {
    if (!displayUsable()) GTEST_SKIP() << "no X display";
    std::string tmpl = (fs::temp_directory_path() / "realdisplayqhXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "cfg");
    korvid::quendel::HelpProject p;
    p.helpFileTitle = "Places";
    p.createPage();
    p.pages[0].text = "One\r\n";
    p.pages[1].text = "Two\r\n";
    std::vector<std::string> events;
    p.addExistingPages(events);
    std::string err;
    ASSERT_TRUE(korvid::quendel::writeProjectFile(p, (dir / "places.qdz").string(), err)) << err;
    const fs::path ini = dir / "cfg" / "quendelhelp" / "quendelhelp.ini";
    std::vector<Place> places;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        Quendelhelp q(dir, dir / "places.qdz");
        const std::string main = q.window("places.qdz");
        ASSERT_FALSE(main.empty()) << q.log();
        keys("windowfocus --sync " + main);
        if (session == 0) {
            keys("key ctrl+shift+j");
            const std::string jump = q.window("Insert jump", 20);
            ASSERT_FALSE(jump.empty()) << q.log();
            const Place j = placeOf(jump);
            const std::string screen = run("xwininfo -root | grep -E 'Width|Height'");
            const int sw = std::atoi(screen.c_str() + screen.find("Width:") + 6),
                      sh = std::atoi(screen.c_str() + screen.find("Height:") + 7);
            EXPECT_NEAR(j.x + j.width / 2, sw / 2, 30) << "not in the middle of the screen";
            EXPECT_NEAR(j.y + j.height / 2, sh / 2, 40) << "not in the middle of the screen";
            keys("windowfocus --sync " + jump);
            keys("key Escape");
            EXPECT_TRUE(within(20, [&] {
                return contents(ini).find("lviewAscending") != std::string::npos;
            })) << "the sort state is not in the settings file after the dialog closed";
            keys("windowfocus --sync " + main);
        }
        keys("key ctrl+shift+k");
        const std::string keywords = q.window("Keyword", 20);
        ASSERT_FALSE(keywords.empty()) << q.log();
        places.push_back(placeOf(keywords));
        keys("windowfocus --sync " + keywords);
        keys("key Escape");
        within(20, [&] { return q.window("Keyword", 1).empty(); });
        keys("windowfocus --sync " + main);
        keys("key alt+F4");
        EXPECT_TRUE(within(30, [&] { return q.window("places.qdz", 1).empty(); })) << q.log();
    }
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_EQ(places[i].x, places[0].x) << "session " << i;
        EXPECT_EQ(places[i].y, places[0].y) << "session " << i;
    }
}

// An older project whose topic ids the start renumbers on the user's Yes: the project is
// changed, so closing the window asks whether to save it rather than end and lose the work.
TEST(RealDisplayQuendelhelp, TopicIdsRenumberedAtTheStartAreAChangeToSave) {
    if (!displayUsable()) GTEST_SKIP() << "no X display";
    std::string tmpl = (fs::temp_directory_path() / "realdisplayqhXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "cfg");
    // Version 0.4.00: the settings, the logo's place, one page (its kind, header, keywords), its
    // text of one line naming a topic id of the old form.
    const char* lines[] = {"##v##00.4.00",
                           "Old help",
                           "16777215",
                           "0",
                           "12845056",
                           "16777215",
                           "Tahoma",
                           "Arial",
                           "1",
                           "0",
                           "0",
                           "Contents",
                           "logo.bmp",
                           "2",
                           "1",
                           "0",
                           "0",
                           "Head",
                           "Keys",
                           "0",
                           "See QDX_contents7 here"};
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    const fs::path file = dir / "old.qdz";
    std::ofstream(file, std::ios::binary) << text;

    Quendelhelp q(dir, file);
    const std::string question = q.window("Topic IDs");
    ASSERT_FALSE(question.empty()) << q.log();
    keys("windowfocus --sync " + question);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    keys("key alt+y");
    ASSERT_TRUE(within(20, [&] { return q.window("Topic IDs", 1).empty(); })) << q.log();
    const std::string main = q.window("old.qdz");
    ASSERT_FALSE(main.empty()) << q.log();
    keys("windowfocus --sync " + main);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    keys("key alt+F4");
    const std::string save = q.window("Save changes", 20);
    EXPECT_FALSE(save.empty()) << "closed without asking to save the renumbered project";
    if (!save.empty()) {
        keys("windowfocus --sync " + save);
        keys("key alt+n");
    }
    EXPECT_TRUE(within(30, [&] { return q.window("old.qdz", 1).empty(); })) << q.log();
}
