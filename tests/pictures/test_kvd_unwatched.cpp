// A batch of kvd that nobody watches (no display, no script) makes its frame, its windows'
// pictures and their fonts only when something draws on them or looks: the windows it saves are
// byte for byte those of the same batch run on a display, where every window is made and
// painted as it opens.
#include "../e2e/kvd_folder.hpp"
#include "../e2e/picture_pixels.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace e2e = korvid::e2e;
using KvdUnwatched = korvid::e2e::KvdFolder;

// A square meshed n x n (drawn in the model window) and values shown on the console.
std::string mesh_commands(int n) {
    const std::string m = std::to_string(n);
    return "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
           "MSF 1," +
           m + "," + m + ",1,1,4,0\nX:=ND\nDISP X,NE\n";
}

// The clock minute a run's listing window opened with.
std::string opening_minute(const std::map<std::string, std::string>& files) {
    const auto f = files.find("30.txt");
    return f == files.end() ? std::string() : e2e::opening_minute(f->second);
}

} // namespace

TEST_F(KvdUnwatched, ItsSavedWindowsAreThoseOfTheSameBatchOnADisplay) {
    for (int n : {3, 8}) {
        SCOPED_TRACE("mesh " + std::to_string(n) + " x " + std::to_string(n));
        std::map<std::string, std::map<std::string, std::string>> saved; // by run, by file
        // The listing window opens with the clock's minute: two runs on either side of a minute's
        // turn differ there and nowhere else, so such a pair is run again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            saved.clear();
            for (const std::string platform : {"offscreen", "vnc:size=1280x1024:port=0"}) {
                for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
                put("mesh.cmd", mesh_commands(n));
                fs::create_directories(dir_ / "home");
                // The VNC platform is a display no one looks at: the frame and the windows are made
                // and painted on it from the start.
                const std::string cmd =
                    "cd '" + dir_.string() +
                    "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=" + platform +
                    " KORVID_SNAPSHOTS=snap HOME=home XDG_CONFIG_HOME=home/.config "
                    "timeout 120 '" KVD_PROGRAM "' P mesh.cmd > kvd.log 2>&1";
                ASSERT_EQ(std::system(cmd.c_str()), 0) << platform << "\n" << text("kvd.log");
                for (const auto& e : fs::directory_iterator(dir_ / "snap"))
                    saved[platform][e.path().filename().string()] =
                        text("snap/" + e.path().filename().string());
            }
            if (opening_minute(saved["offscreen"]) ==
                opening_minute(saved["vnc:size=1280x1024:port=0"]))
                break;
        }
        const auto& unwatched = saved["offscreen"];
        const auto& shown = saved["vnc:size=1280x1024:port=0"];
        ASSERT_TRUE(unwatched.count("20.png") && unwatched.count("10.png"));
        // The model window holds the mesh: more than one colour.
        const e2e::Picture model = e2e::read_picture((dir_ / "snap/20.png").string());
        ASSERT_FALSE(model.empty());
        EXPECT_GT(std::set<uint32_t>(model.rgb.begin(), model.rgb.end()).size(), 1u);
        ASSERT_EQ(unwatched.size(), shown.size());
        for (const auto& [name, bytes] : shown) {
            ASSERT_TRUE(unwatched.count(name)) << name;
            EXPECT_TRUE(unwatched.at(name) == bytes) << name << " differs";
        }
    }
}
