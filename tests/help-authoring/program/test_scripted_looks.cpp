// How quendelhelp looks and feels, in the real program: the hint pause, the font chooser's
// colour, the pressed look of the colour boxes, the toolbars' pictures and the window's edge.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/project_file.hpp"

#include <QImage>
#include <QRect>

using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::saveProject;
using helpauth_test::slurp;
using helpauth_test::spit;
using helpauth_test::writeConfig;
using namespace korvid::quendel;

namespace {

using helpauth_test::app;

const std::string kExe = QUENDELHELP_EXE;

void writeIni(const std::string& dir, const std::string& text) {
    writeConfig(dir, "quendelhelp.ini", text);
}

// A project whose text colour 3 is one no other part of the windows shows.
constexpr int32_t kOddColour = 0x563412; // #123456
std::string oddColourProject(const std::string& dir) {
    HelpProject p;
    p.helpFileTitle = "Looks";
    p.colours.colour[2] = kOddColour;
    return saveProject(dir, "looks.qdz", p);
}

// The rectangle of a picture that holds exactly the colour #123456.
QRect oddColourArea(const std::string& png) {
    const QImage img(QString::fromStdString(png));
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == 0x123456) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(ScriptedLooks, TheHintWaitsThePauseTheOptionsGive) {
    app();
    const struct {
        const char* ini;    // the stored choice
        const char* before; // lines before the pointer comes to rest
        int rest;           // how long it rests on the Save button, ms
        bool shown;
    } cases[] = {
        // No settings file: "Show immediately", 1 ms.
        {"", "", 300, true},
        // "Normal behaviour": 500 ms.
        {"[form6]\r\nRGroupHintPause=1\r\n", "", 100, false},
        {"[form6]\r\nRGroupHintPause=1\r\n", "", 1500, true},
        // "Don't show at all", chosen in the window; then back to immediately.
        {"",
         "menu Options/Program Options...\n"
         "dialog select pagec=&Editor and files; select RGroupHintPause=2; press ButOK\n",
         1500, false},
        {"[form6]\r\nRGroupHintPause=2\r\n",
         "menu Options/Program Options...\n"
         "dialog select pagec=&Editor and files; select RGroupHintPause=0; press ButOK\n",
         300, true},
        // Once up, a hint stays 6 seconds.
        {"", "", 8000, false},
        // No item chosen keeps the pause the program had: its own default is longer than this.
        {"[form6]\r\nRGroupHintPause=-3\r\n", "", 300, false},
    };
    for (const auto& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        writeIni(dir, c.ini);
        const auto run = runProgram(
            kExe, dir, {},
            std::string(c.before) + "hover SButSave " + std::to_string(c.rest) + "\n", "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(has(run.err, "skipped")) << run.err;
        const std::string tip = slurp(run.snapshots + "/tooltip.txt");
        EXPECT_EQ(tip, c.shown ? " Save (F2) \n" : "") << c.ini << c.before << c.rest;
    }
}

TEST(ScriptedLooks, TheEditorFontComesWithItsColour) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const auto run = runProgram(kExe, dir, {},
                                "click PlusMemo1\n"
                                "line IIIIIIIIIIII\n"
                                "menu Options/Program Options...\n"
                                "dialog select pagec=&Editor and files; press ButBrowseEditorFont\n"
                                "dialog font=DejaVu Sans,14; color=#123456; press OK\n"
                                "dialog press ButOK\n"
                                // Cancelled, the chooser changes nothing.
                                "menu Options/Program Options...\n"
                                "dialog press ButBrowseEditorFont\n"
                                "dialog color=Red; press Cancel\n"
                                // Esc anywhere in the chooser ends the chooser.
                                "dialog press ButBrowseEditorFont\n"
                                "key ESC\n"
                                "dialog press ButOK\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string ini = slurp(dir + "/cfg/quendelhelp/quendelhelp.ini");
    EXPECT_TRUE(has(ini, "editorFontName=DejaVu Sans\r\neditorFontSize=14\r\neditorFontColor=" +
                             std::to_string(kOddColour) + "\r\n"))
        << ini;
    EXPECT_TRUE(has(slurp(run.snapshots + "/form6.txt"), "STextEditorFont:  DejaVu Sans, 14"));
    // The chooser starts from the editor's colour, one outside its sixteen.
    EXPECT_TRUE(has(slurp(run.snapshots + "/FontD.txt"), "color: Custom"));
    // The page's text is drawn in the chosen colour.
    EXPECT_GT(oddColourArea(run.snapshots + "/form1.png").height(), 8);
}

TEST(ScriptedLooks, AColourBoxLosesItsBorderWhileTheButtonIsHeld) {
    app();
    const struct {
        const char* script;
        const char* window;
        QSize area; // of colour 3: the whole box when pressed, inside the border when not
    } cases[] = {
        // (the first window's boxes stand closed up, 15 high, so that all sixteen show)
        {"click sTextColor3 held\n", "form1", QSize(21, 15)},
        {"click sTextColor3 right\n", "form1", QSize(19, 13)},
        {"menu Format/Text Color...\nclick sTextColor3 held\n", "form5", QSize(24, 20)},
        {"menu Format/Text Color...\nclick sTextColor3\n", "form5", QSize(22, 18)},
    };
    for (const auto& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = oddColourProject(dir);
        const auto run = runProgram(kExe, dir, {path}, c.script, "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(has(run.err, "skipped")) << run.err;
        EXPECT_EQ(oddColourArea(run.snapshots + "/" + c.window + ".png").size(), c.area)
            << c.script;
    }
}

TEST(ScriptedLooks, ToolbarsShowPicturesAndTheLogoGivesWayAtTheEdge) {
    app();
    const struct {
        int width;
        bool logo;
    } cases[] = {{620, true}, {450, false}};
    for (const auto& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        writeIni(dir, "[form1]\r\nwidth=" + std::to_string(c.width) + "\r\n");
        const auto run = runProgram(kExe, dir, {}, "", "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string form = slurp(run.snapshots + "/form1.txt");
        EXPECT_EQ(has(form, "ImageLogo: [picture]"), c.logo) << form;
        // Every toolbar button shows its picture, none a caption; nothing folds them away.
        for (const char* b : {"SButOpen", "SButBookmarkSet", "SButCompile", "SButAlignLeft",
                              "SButMakeKLink", "SButGotoFirstPage", "SButListBitmaps"})
            EXPECT_TRUE(has(form, std::string(b) + ": [picture]\n")) << b << "\n" << form;
        EXPECT_FALSE(has(form, "qt_toolbar_ext_button")) << form;
        const QImage img(QString::fromStdString(run.snapshots + "/form1.png"));
        EXPECT_EQ(img.width(), c.width);
    }
}

TEST(ScriptedLooks, SnippetNamesStandBehindTheirPicture) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    writeConfig(
        dir, "snippets/snippets.1",
        "##v##00.5.20\r\nTags\r\n0\r\n##snippet0####################\r\nItalic\r\n##0start##\r\n"
        "<i>\r\n##0end##\r\n</i>\r\n");
    const auto run = runProgram(kExe, dir, {}, "menu Options/Configure Snippets...\n", "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string form = slurp(run.snapshots + "/form20.txt");
    EXPECT_TRUE(has(form, "lbox: * Italic")) << form;
    // The item's picture: a light yellow card, found nowhere else in the window.
    const QImage img(QString::fromStdString(run.snapshots + "/form20.png"));
    int card = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) card += (img.pixel(x, y) & 0xffffff) == 0xffffc8;
    EXPECT_GT(card, 40);
    for (const char* b : {"SButAddSnippet", "SButCopy", "SButRenameSnippet", "SButDelete"})
        EXPECT_TRUE(has(form, std::string(b) + ": [picture]\n")) << b << "\n" << form;
}
