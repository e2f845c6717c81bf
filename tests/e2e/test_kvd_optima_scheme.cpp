// A fit runs its model hundreds of times and each run of a tank-series model draws the tank
// scheme; the drawing is left out where no one could see it. What the status window shows when
// the fit has ended must be the scheme of the fit's best point exactly as one more run of the
// model draws it: the same pixels and the same text, on a display nobody sees (offscreen) and on
// one that could be looked at (VNC).
#include "kvd_folder.hpp"

#include <cstdlib>
#include <string>

namespace {

class KvdOptimaScheme : public korvid::e2e::KvdFolder {
  protected:
    // kvd typing the script on a platform, its windows saved in snap/.
    int typed_on(const std::string& platform, const std::string& script) {
        put("input.txt", script);
        std::filesystem::remove_all(dir_ / "snap");
        const std::string cmd =
            "cd '" + dir_.string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=" + platform +
            " KORVID_SNAPSHOTS=snap KORVID_INPUT=input.txt HOME=home "
            "VISUAL=true EDITOR=true timeout 300 '" KVD_PROGRAM "' T > kvd.log 2>&1";
        return std::system(cmd.c_str());
    }

    // Two parallel tank series (five parameters) to be fitted to their own response, from a
    // start away from it, by the model file on unit 7, which MOR runs once more.
    void set_up_fit() {
        put("FIT.CMD", "PASERI 3,A,B,F,R,M\n");
        put("run.cmd", "T 200,0.25\nPASERI 4,2,8,0.4,3,10\nPARDEF 5,A,B,F,R,M\n"
                       "PARLIM 1,20,1,20,0.01,0.99,0.1,10,1,100\n"
                       "PARFIT 2.5,2,1,7,2,1,0.5,2,1,2,2,1,12,2,1\nCOMPAR 1,1,200,3,4,0\n"
                       "OPEN 7,FIT.CMD\n");
        ASSERT_EQ(kvd("T run.cmd"), 0) << text("kvd.log");
    }
};

TEST_F(KvdOptimaScheme, TheFitEndsShowingTheSchemeOfItsBestPoint) {
    set_up_fit();
    if (HasFatalFailure()) return;
    const std::string start = "key ENTER\nkey Y\n",
                      fit = start + "line OPTIMA 7,8,1,10,0.5\ndialog press 1\n";
    ASSERT_EQ(typed_on("offscreen", start + "line MOR\nline Q\nkey y\n"), 0) << text("kvd.log");
    const std::string at_start = text("snap/21.png");
    for (const char* platform : {"offscreen", "vnc:size=1280x1024:port=0"}) {
        SCOPED_TRACE(platform);
        ASSERT_EQ(typed_on(platform, fit + "line Q\nkey y\n"), 0) << text("kvd.log");
        const std::string picture = text("snap/21.png"), shown = text("snap/21.txt");
        ASSERT_FALSE(picture.empty()) << text("kvd.log");
        // The fit moved the parameters: its scheme lists other values than the start's.
        EXPECT_FALSE(picture == at_start);
        ASSERT_EQ(typed_on(platform, fit + "line MOR\nline Q\nkey y\n"), 0) << text("kvd.log");
        EXPECT_TRUE(text("snap/21.png") == picture);
        EXPECT_EQ(text("snap/21.txt"), shown);
    }
}

// The other optimisers draw the schemes of their runs the same way: the status window they leave
// is the scheme of the point they end with, as one more run of the model draws it.
TEST_F(KvdOptimaScheme, EveryOptimiserEndsShowingTheSchemeOfItsPoint) {
    set_up_fit();
    if (HasFatalFailure()) return;
    ASSERT_EQ(typed_on("offscreen", "key ENTER\nkey Y\nline MOR\nline Q\nkey y\n"), 0)
        << text("kvd.log");
    const std::string start = text("snap/21.txt");
    // RANDOM's trials around a start this near the answer do not beat it: it ends where it
    // began, its last trial elsewhere.
    const struct {
        const char* fit;
        bool moves;
    } fits[] = {{"NELDER 7,12,1,1.8,0.3,0.3", true},
                {"SOMA 7,2,3,0.9,0.3,2.5,0.8", true},
                {"RANDOM 7,15", false}};
    for (const auto& [fit, moves] : fits) {
        SCOPED_TRACE(fit);
        const std::string typed =
            "key ENTER\nkey Y\nline " + std::string(fit) + "\ndialog press 1\n";
        ASSERT_EQ(typed_on("offscreen", typed + "line Q\nkey y\n"), 0) << text("kvd.log");
        const std::string picture = text("snap/21.png"), shown = text("snap/21.txt");
        ASSERT_FALSE(picture.empty()) << text("kvd.log");
        // The fit ran to its end and moved the parameters from the start's where it could.
        EXPECT_NE(text("snap/10.txt").find("Final SSQ="), std::string::npos);
        EXPECT_EQ(shown != start, moves);
        ASSERT_EQ(typed_on("offscreen", typed + "line MOR\nline Q\nkey y\n"), 0) << text("kvd.log");
        EXPECT_TRUE(text("snap/21.png") == picture);
        EXPECT_EQ(text("snap/21.txt"), shown);
    }
}

} // namespace
