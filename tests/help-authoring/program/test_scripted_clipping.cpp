// Every window of quendelhelp, opened in the real program at its default size and at its smallest,
// shows its labels, buttons, group titles and table headings whole: the snapshots list what a
// widget cannot show in clipped.txt, which must not come.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/project_file.hpp"

#include <QImage>

using helpauth_test::app;
using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::saveProject;
using helpauth_test::slurp;
using namespace korvid::quendel;

namespace {

// Plays scripts in the real program and takes the lack of clipped.txt among a run's snapshots as
// proof that no text was cut off. A table of windows is turned into one long script by visit(),
// which opens each window twice, at its own size and then shrunk. A second run does the same for
// the main window at its smallest. As a window that never opened could not be reported as clipped,
// the test ends by looking for each form's heading in dialogs.txt.
const std::string kExe = QUENDELHELP_EXE;

// How a window is opened, the tab pages it has (selected in turn), and how it is left.
struct Window {
    std::string open;
    std::vector<std::string> tabs = {};
    // One Esc leaves a window opened from the main window. The Window Sizer is opened from within
    // Program Options, so its entry gives two.
    std::string close = "dialog esc\n";
};

std::string visit(const Window& w) {
    std::string s;
    // The empty string leaves the window as it opened. The second pass opens it anew and shrinks
    // it before the tabs are selected, so each tab page is laid out at both sizes: five tabs give
    // ten select lines.
    for (const char* size : {"", "resize min\n"}) {
        s += w.open;
        s += size;
        for (const std::string& t : w.tabs) s += "dialog select pagec=" + t + "\n";
        s += w.close;
    }
    return s;
}

} // namespace

TEST(ScriptedClipping, EveryWindowShowsItsTextsWholeAtDefaultAndSmallestSize) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    HelpProject p;
    p.helpFileTitle = "Every window";
    // A new project already has one page, so two calls give the three pages filled in below.
    p.createPage();
    p.createPage();
    p.pages[0].header = "First page";
    p.pages[0].keywords = "alpha;beta";
    // The bitmap named here must be the file saved below: the script later selects it as
    // lview=pic.bmp.
    p.pages[0].text = "<target>here</target> \\{bmc pic.bmp\\}\r\n";
    p.pages[1].header = "A popup";
    p.pages[1].popup = true;
    p.pages[2].header = "Third";
    const std::string path = saveProject(dir, "every.qdz", p);
    QImage img(4, 4, QImage::Format_RGB888);
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(dir + "/pic.bmp"), "BMP"));
    const std::vector<Window> windows = {
        {"menu Options/Project Options...\n",
         {"&Language", "Front &Page", "Misc &1", "Misc &2", "&Font"}},
        {"menu Tools/Insert Image...\ndialog file=" + dir + "/pic.bmp; press Open\n"},
        {"menu Tools/Make KLink...\n"},
        {"menu Format/Text Color...\n"},
        {"menu Options/Program Options...\n",
         {"&Editor and files", "Help &window", "Page &Jumper", "&Apps", "&Pages"}},
        {"menu Options/Program Options...\ndialog select pagec=Help &window; "
         "press butWindowSizer\n",
         {},
         "dialog esc\ndialog esc\n"},
        {"menu Tools/Insert Execute Macro...\n"},
        {"menu Tools/Insert Box...\n"},
        {"menu Tools/Insert Popup Link...\n"},
        {"menu Tools/Insert URL Link (web or E-mail address)...\n"},
        {"menu File/Show Project Stats...\n"},
        {"menu Tools/Insert Jump To Another Page...\n"},
        {"menu Tools/Keyword Editor...\n"},
        {"menu Tools/Insert Jump To A Target...\n"},
        {"menu Tools/Header Editor...\n"},
        {"menu Tools/Page Organizer...\n"},
        {"menu Options/Configure Snippets...\n"},
        {"menu File/Bitmap Information List...\n"},
        {"menu Help/About Quendel...\n"},
    };
    std::string script;
    for (const Window& w : windows) script += visit(w);
    // The main window, the bitmap viewer and a find window, at the end, as they stand.
    const auto atDefault = runProgram(kExe, dir, {path},
                                      script + "menu Search/Replace...\n"
                                               "menu File/Bitmap Information List...\n"
                                               "dialog select lview=pic.bmp\nkey F3\n",
                                      "default");
    ASSERT_EQ(atDefault.exitCode, 0) << atDefault.err;
    const auto atSmallest =
        runProgram(kExe, dir, {path}, "menu Search/Find...\nkey ESC\nresize min\nclick PlusMemo1\n",
                   "smallest");
    ASSERT_EQ(atSmallest.exitCode, 0) << atSmallest.err;
    for (const auto* run : {&atDefault, &atSmallest}) {
        // A skipped line could mean that a window was not opened or not resized, and then a
        // missing clipped.txt would prove nothing.
        EXPECT_FALSE(has(run->err, "skipped")) << run->err;
        EXPECT_FALSE(std::filesystem::exists(run->snapshots + "/clipped.txt"))
            << slurp(run->snapshots + "/clipped.txt");
    }
    // Every window came up.
    const std::string dialogs = slurp(atDefault.snapshots + "/dialogs.txt");
    // The newline in the searched heading ends the name; without it "=== form2" would also be
    // found in "=== form20".
    for (const char* form : {"form2", "form3", "form4", "form5", "form6", "form7", "form8", "form9",
                             "form10", "form11", "form12", "form13", "form14", "form15", "form16",
                             "form17", "form19", "form20", "form21"})
        EXPECT_TRUE(has(dialogs, std::string("=== ") + form + "\n")) << form;
}
