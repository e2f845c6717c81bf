// Folders and texts beyond ASCII in the real program: paths are the system's UTF-8, the texts of
// a project keep the project file's code page (Windows 1252), and a character that code page
// cannot hold is said where it comes in, never saved as "?".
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

const std::string kExe = QUENDELHELP_EXE;

void writeBitmap(const std::string& path) {
    QImage img(4, 4, QImage::Format_RGB888);
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP")) << path;
}

// A saved project in `folder` whose page names the bitmaps pic.bmp and été.bmp (the page text
// in the project's code page).
std::string projectWithBitmaps(const std::string& folder) {
    std::filesystem::create_directories(std::filesystem::u8path(folder));
    HelpProject p;
    p.helpFileTitle = "Accents";
    p.pages[0].header = "Pictures";
    p.pages[0].text = "\\{bmc pic.bmp\\}\r\n\\{bmc \xe9t\xe9.bmp\\}\r\n";
    writeBitmap(folder + "/pic.bmp");
    writeBitmap(folder + "/\xc3\xa9t\xc3\xa9.bmp");
    return saveProject(folder, "accents.qdz", p);
}

} // namespace

// In a folder named café € the bitmaps of the list are found and read, and the window's title
// names the folder as it is.
TEST(ScriptedEncoding, BitmapsAndTitleInAFolderNamedBeyondAscii) {
    app();
    const std::string dir = helpauth_test::makeTempFolder() + "/caf\xc3\xa9 \xe2\x82\xac";
    const std::string path = projectWithBitmaps(dir);
    const auto run = runProgram(kExe, dir, {path},
                                "menu File/Bitmap Information List...\n"
                                "key ESC\n",
                                "snaps", {{"LC_ALL", "C"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string list = slurp(run.snapshots + "/form21.txt");
    EXPECT_TRUE(has(list, "pic.bmp | 0 | Yes | 16,777,216")) << list;
    EXPECT_TRUE(has(list, "\xc3\xa9t\xc3\xa9.bmp | 0 | Yes | 16,777,216")) << list;
    EXPECT_TRUE(has(list, "STextHelpProjectPath:  " + dir + "/")) << list;
    const std::string form = slurp(run.snapshots + "/form1.txt");
    EXPECT_TRUE(has(form, "title: Quendel v0.6.1 - " + path + "\n")) << form;
}

// Typed, pasted, given as a dialog's answer or taken from a file's name: what code page 1252
// holds (é, €) is saved as its byte; what it cannot hold (ł, ź) is refused with a report, and
// never reaches the file as "?".
TEST(ScriptedEncoding, WhatTheCodePageCannotHoldIsSaidWhereItComesIn) {
    app();
    const std::string dir = helpauth_test::makeTempFolder() + "/\xc5\x81\xc3\xb3"
                                                              "d\xc5\xba";
    const std::string path = projectWithBitmaps(dir);
    writeBitmap(dir + "/\xc5\x82.bmp"); // ł.bmp
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "key ctrl+END\n"
                                "line \xc3\xa9\xe2\x82\xac typed\n" // é€
                                "key \xc5\x82\n"                    // ł
                                "dialog press OK\n"
                                // The path of a bitmap, copied from the bitmap list, holds Ł and ź.
                                "menu File/Bitmap Information List...\n"
                                "dialog select lview=pic.bmp\n"
                                "key F9\n"
                                "key ESC\n"
                                "click PlusMemo1\n"
                                "key ctrl+V\n"
                                "dialog press OK\n"
                                "menu Edit/Paste\n"
                                "dialog press OK\n"
                                // A dialog's answer, and a bitmap whose name holds ł.
                                "menu Tools/Insert Jump To Another Page...\n"
                                "dialog EditHotspotText=\xc5\x82\n"
                                "dialog press OK\n"
                                "dialog press ButBrowseForImage\n"
                                "dialog file=" +
                                    dir +
                                    "/\xc5\x82.bmp; press Open\n"
                                    "dialog select lview=0; press ButOK\n"
                                    "dialog press OK\n"
                                    "dialog press ButCancel\n"
                                    "key F2\n",
                                "snaps", {{"LC_ALL", "C"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
    const std::string noL = "which has no character '\xc5\x82' (U+0142)";
    EXPECT_TRUE(has(dialogs, noL + ".\n  It was not typed.")) << dialogs;
    EXPECT_TRUE(has(dialogs, "which has no characters '\xc5\x81' (U+0141), '\xc5\xba' (U+017A)."
                             "\n  The text was not pasted."))
        << dialogs;
    EXPECT_TRUE(has(dialogs, noL + ".\n  Change the text and try again.")) << dialogs;
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "\\{bmc \xe9t\xe9.bmp\\}\r\n\xe9\x80 typed\r\n")) << saved;
    EXPECT_FALSE(has(saved, "?")) << saved;
}
