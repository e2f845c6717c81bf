// kvd shows the pictures on the user's road: a prompted field, a command's prompt, the element
// identification, the compartment-model dialog and the calculators each put the picture the build
// rendered, pixel for pixel, where the user sees it. Each session runs the real kvd in a fresh
// folder without a display.
#include "../folder_test.hpp"
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The pictures as installed beside the program: what kvd loads.
QImage installed(const std::string& name) {
    const fs::path p = fs::path(KVD_PROGRAM).parent_path() / "FILES" / name;
    return QImage(QString::fromStdString(p.string()), "BMP");
}

// Whether the screen shows the picture with its upper-left corner at (x, y), as far as the
// screen reaches.
bool shows_at(const QImage& screen, const QImage& pic, int x, int y) {
    const int w = std::min(pic.width(), screen.width() - x),
              h = std::min(pic.height(), screen.height() - y);
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if ((screen.pixel(x + i, y + j) ^ pic.pixel(i, j)) & 0xFFFFFFu) return false;
    return true;
}

// Where the screen shows the whole picture, if it does.
std::optional<QPoint> find(const QImage& screen, const QImage& pic) {
    for (int y = 0; y + pic.height() <= screen.height(); ++y)
        for (int x = 0; x + pic.width() <= screen.width(); ++x)
            if (screen.pixel(x, y) == pic.pixel(0, 0) && shows_at(screen, pic, x, y))
                return QPoint(x, y);
    return std::nullopt;
}

class Shown : public korvid::test::FolderTest {
  protected:
    Shown() : FolderTest("shown") {}

    // Runs kvd on a new problem in a folder of its own with the typed script; the windows and
    // dialogs land in snap/.
    void session(const std::string& script) {
        run_ = dir_ / ("run" + std::to_string(++runs_));
        fs::create_directories(run_);
        // The compartment models of this site: the dead-zone model of the shipped library.
        std::ofstream(run_ / "$KORVID.CMD") << "\\\\MODEL\nDEAD DEADZONE.MDT\n";
        std::ofstream(run_ / "input.txt") << "key ENTER\n" << script;
        const std::string cmd = "cd '" + run_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "KORVID_SNAPSHOTS=snap KORVID_INPUT=input.txt '" KVD_PROGRAM
                                "' T > kvd.log 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    QImage snapshot(const std::string& file) const {
        return QImage(QString::fromStdString((run_ / "snap" / file).string()));
    }
    std::string console() const {
        std::ifstream in(run_ / "snap" / "10.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path run_;
    int runs_ = 0;
};

// The picture window (unit 22) shows a picture at (50, 10) after each of these sessions.
TEST_F(Shown, PictureWindowShowsThePictureOfTheFieldCommandElementAndModel) {
    // A model of one pipe element, for the identification.
    const std::string pipe = "line ANALYS 1\nline EGROUP 1,1;\nline RCONST 1,1;\nline MPROP 1,1;\n"
                             "line PT 1,0,0\nline PT 2,1,0\nline CR2PT 1,1,2;\nline MCR 1,2;\n";
    const struct {
        const char* what;
        std::string script;
        const char* picture;
    } cases[] = {
        // The pipe's material fields: KX, its function, CP, its function, then DENS is asked.
        {"MPROP density field",
         "line ANALYS 1\nline MPROP\nline 1\nline PIPE2D\nkey ENTER\nkey "
         "ENTER\nkey ENTER\nkey ENTER\n",
         "$MPDENS.BMP"},
        {"BOX command", "line BOX\n", "$BOX.BMP"},
        {"identification of a pipe", pipe + "line EID\nline 0\nclick 20 300 300\n", "$EIDPIPE.BMP"},
        {"compartment-model dialog", "line RMODEL\ndialog select 1263=1; press 2\n", "$DEADZN.BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session(c.script);
        const QImage pic = installed(c.picture);
        ASSERT_FALSE(pic.isNull()) << c.picture << " is not installed";
        const QImage window = snapshot("22.png");
        ASSERT_FALSE(window.isNull()) << console();
        EXPECT_TRUE(shows_at(window, pic, 50, 10)) << console();
    }
}

// Pictures in dialog frames: the naming picture beside the model dialog and the heat-transfer
// calculator's (whose case buttons cover the picture's right edge from x = 74 on).
TEST_F(Shown, DialogsShowTheirPictures) {
    const struct {
        const char* what;
        const char* script;
        const char* dialog;
        const char* picture;
        int visible_width;
    } cases[] = {
        {"naming of the model files", "line RMODEL\ndialog press 1353; press 2\n", "dialog-165.png",
         "$MDTNAME.BMP", 641},
        {"heat-transfer calculator",
         "menu Correlations/Heat transfer coefficient (outer surface of 1D elements)\n"
         "dialog press 2\n",
         "dialog-142.png", "$DALPHA.BMP", 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session(c.script);
        const QImage pic = installed(c.picture);
        ASSERT_FALSE(pic.isNull()) << c.picture << " is not installed";
        const QImage dialog = snapshot(c.dialog);
        ASSERT_FALSE(dialog.isNull()) << c.dialog << " was not shown\n" << console();
        EXPECT_TRUE(find(dialog.convertToFormat(QImage::Format_RGB32),
                         pic.copy(0, 0, c.visible_width, pic.height()))
                        .has_value());
    }
}

} // namespace
