// Tests of the shared help-file utilities.
#include "help-authoring/build/help_file_utilities.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_state.hpp"
#include "helpauth_fixture.hpp"

#include <QImage>

#include <filesystem>
#include <stdexcept>

using namespace korvid::quendel;
using helpauth_test::makeTempFolder;
using helpauth_test::slurp;
using helpauth_test::spit;
namespace fs = std::filesystem;

// Checks the small helpers that the help build shares: text and number formatting, topic ids, file
// sizes, path spelling, the temporary folder, file type registration and colour depths. Most tests
// run a table of inputs against exact results, with the limits on both sides of a rule next to
// each other. Helpers that touch the disk work in fresh temporary folders, and registration takes
// its data folder and its notification callback as arguments, so nothing outside those folders is
// changed.
TEST(HelpFileUtilities, TextsAndTopicNumbers) {
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(-3), "");
    EXPECT_EQ(topicNumber(0), "0001");
    EXPECT_EQ(topicNumber(41), "0042");
    EXPECT_EQ(topicNumber(9998), "9999");
    EXPECT_EQ(topicNumber(10000), "10001");
    EXPECT_EQ(addTrailingBackslash(""), "");
    EXPECT_EQ(addTrailingBackslash("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(digitsToInt("1,234 KB"), 1234);
    EXPECT_EQ(digitsToInt("1.234 KB"), 1234);
    EXPECT_EQ(digitsToInt(""), 0);
    EXPECT_EQ(digitsToInt("KB"), 0);
    // Far more digits than an INTEGER holds must not wrap round to a small or negative size.
    EXPECT_EQ(digitsToInt("99,999,999,999,999,999,999"), INT32_MAX);
}

// An id is any twelve characters followed by four digits whose value lies between 1 and n; what
// follows them is ignored. So "abcdefghijkl0002" passes, while 0003 fails with n = 2 and 0000
// fails with any n.
TEST(HelpFileUtilities, TopicIds) {
    struct Case {
        const char* text;
        int n;
        bool ok;
    } cases[] = {
        {"QDX_contents0003", 5, true},    {"QDX_contents0003", 2, false},
        {"QDX_contents0000", 99, false},  {"QDX_contents12a4", 9999, false},
        {"QDX_contents000", 5, false},    {"abcdefghijkl0002", 2, true},
        {"QDX_contents0002xyz", 2, true}, {"QDX_contents9999", 9999, true},
    };
    for (const Case& c : cases) EXPECT_EQ(isTopicId(c.text, c.n), c.ok) << c.text << " " << c.n;
}

// Sizes are rounded to the nearest KB: 511 bytes give 0 and 512 give 1. A missing file and a
// folder both count as "0" instead of raising an error.
TEST(HelpFileUtilities, FileSizeInKbAndReadingItBack) {
    const std::string dir = makeTempFolder();
    EXPECT_EQ(fileSizeInKb(dir + "/none.rtf", ","), "0");
    EXPECT_EQ(fileSizeInKb(dir, ","), "0");
    struct Case {
        size_t bytes;
        const char* kb;
    } cases[] = {{0, "0"}, {511, "0"}, {512, "1"}, {2048, "2"}, {1234 * 1024 + 100, "1,234"}};
    for (const Case& c : cases) {
        spit(dir + "/f.rtf", std::string(c.bytes, 'x'));
        EXPECT_EQ(fileSizeInKb(dir + "/f.rtf", ","), c.kb) << c.bytes;
        // Reading the text back must give the same number whichever separator was used: "1.234"
        // and "1,234" both become 1234.
        EXPECT_EQ(digitsToInt(fileSizeInKb(dir + "/f.rtf", ".")), digitsToInt(c.kb));
    }
    EXPECT_EQ(groupThousands(1234567, "."), "1.234.567");
    EXPECT_EQ(groupThousands(123, ","), "123");
}

// Each part of the path is matched without regard to case and replaced by the spelling stored on
// disk.
TEST(HelpFileUtilities, LongFileNameTakesTheStoredSpelling) {
    const std::string dir = makeTempFolder();
    fs::create_directories(dir + "/Help Project/Pages");
    spit(dir + "/Help Project/Pages/Manual.QDZ", "x");
    EXPECT_EQ(longFileName(dir + "/help project/PAGES/manual.qdz"),
              dir + "/Help Project/Pages/Manual.QDZ");
    // Backslashes are accepted as separators and a "." part is dropped, so a path in Windows style
    // ends in the same result.
    EXPECT_EQ(longFileName(dir + "\\Help Project\\Pages\\.\\Manual.qdz"),
              dir + "/Help Project/Pages/Manual.QDZ");
    const std::string missing = dir + "/Help Project/Gone/Manual.qdz";
    try {
        longFileName(missing);
        // Without this line the test would pass when no exception is thrown at all.
        FAIL() << "no error for a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Path " + missing + " does not exist!");
    }
}

// The candidates are the system folder, then qdx_temp in the program folder, then the program
// folder itself. Each result ends in a slash, so that a file name can be appended directly.
TEST(HelpFileUtilities, TempFolderFallsBackInOrder) {
    const std::string sys = makeTempFolder();
    const std::string prog = makeTempFolder();
    EXPECT_EQ(tempFolder(sys, prog), sys + "/");
    // No system folder: qdx_temp in the program folder is made.
    EXPECT_EQ(tempFolder(sys + "/gone", prog), prog + "/qdx_temp/");
    EXPECT_TRUE(fs::is_directory(prog + "/qdx_temp"));
    // qdx_temp cannot be made (a file holds its name): the program folder itself.
    const std::string prog2 = makeTempFolder();
    spit(prog2 + "/qdx_temp", "");
    // An empty system folder name is treated like one that does not exist.
    EXPECT_EQ(tempFolder("", prog2), prog2 + "/");
}

TEST(HelpFileUtilities, RegisterFileTypeWritesTheAssociation) {
    const std::string home = makeTempFolder();
    int notified = 0;
    // Stands in for telling the desktop about the change. It counts its calls, so the test can
    // show that only a completed registration notifies.
    FileTypeRegistry reg{home, [&](const std::string& h) {
                             EXPECT_EQ(h, home);
                             ++notified;
                         }};
    registerFileType("qdz", "/opt/my tools/quendelhelp", reg);
    EXPECT_EQ(notified, 1);
    // The file names and the MIME type are built from the extension: "qdz" gives qdzfile.
    const std::string mime = slurp(home + "/mime/packages/qdzfile.xml");
    EXPECT_NE(mime.find("type=\"application/x-qdzfile\""), std::string::npos);
    EXPECT_NE(mime.find("<comment>Quendel Project</comment>"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.qdz\"/>"), std::string::npos);
    const std::string desk = slurp(home + "/applications/qdzfile.desktop");
    // The program path is quoted so that a blank in it cannot start another program.
    EXPECT_NE(desk.find("\nExec=\"/opt/my tools/quendelhelp\" %f\n"), std::string::npos);
    EXPECT_NE(desk.find("\nMimeType=application/x-qdzfile;\n"), std::string::npos);
    // A desktop entry is unescaped twice, first as a string and then as a quoted argument, so $
    // and the quote each need two backslashes in the file. A percent sign is doubled because a
    // single one starts a field code such as %f.
    EXPECT_EQ(openCommandLine("/a/$x\"y%z"), "\"/a/\\\\$x\\\\\"y%%z\" %f");

    // An extension that would reach outside the data folder, or an unwritable folder, is an
    // error and nothing is reported as done.
    for (const char* bad : {"", "../x", "q z", "qdz\n"})
        EXPECT_THROW(registerFileType(bad, "/p", reg), std::runtime_error) << bad;
    // A line break in the program path would start a new key in the desktop entry.
    EXPECT_THROW(registerFileType("qdz", "/p\nX-Evil=1", reg), std::runtime_error);
    // A plain file takes the place of the data folder, so the folders below it cannot be made.
    spit(home + "/blocked", "");
    EXPECT_THROW(
        registerFileType("qdz", "/p", FileTypeRegistry{home + "/blocked", reg.notifyChanged}),
        std::runtime_error);
    // Still the one call from the successful registration; none of the failed ones reached the
    // callback.
    EXPECT_EQ(notified, 1);
}

// The text is the number of colours, two to the power of the bit depth: 15 bits give 32,768. For
// 32 bits that is 4,294,967,296, which no longer fits a 32-bit integer.
TEST(HelpFileUtilities, ColorDepth) {
    struct Case {
        PixelFormat f;
        const char* text;
    } cases[] = {{PixelFormat::Device, "Device Dependent"},
                 {PixelFormat::Bit1, "2"},
                 {PixelFormat::Bit4, "16"},
                 {PixelFormat::Bit8, "256"},
                 {PixelFormat::Bit15, "32,768"},
                 {PixelFormat::Bit16, "65,536"},
                 {PixelFormat::Bit24, "16,777,216"},
                 {PixelFormat::Bit32, "4,294,967,296"},
                 {PixelFormat::Custom, "Custom"},
                 {PixelFormat::Other, "0"}};
    for (const Case& c : cases) EXPECT_EQ(colorDepthText(c.f, ","), c.text);
    EXPECT_EQ(pixelFormatOf(QImage(4, 4, QImage::Format_Mono)), PixelFormat::Bit1);
    EXPECT_EQ(pixelFormatOf(QImage(4, 4, QImage::Format_RGB888)), PixelFormat::Bit24);
    EXPECT_EQ(pixelFormatOf(QImage(4, 4, QImage::Format_RGB32)), PixelFormat::Bit32);
    // A null image has no usable format and must map to Other, which the table above shows as "0".
    EXPECT_EQ(pixelFormatOf(QImage()), PixelFormat::Other);

    ProgramState st;
    st.commandLine = "quendelhelp /c x"; // batch: no message box
    st.programFolder = makeTempFolder();
    // A missing bitmap gives "0" rather than a crash, and the failure is recorded in error.log in
    // the program folder.
    EXPECT_EQ(ColorDepth(st, nullptr), "0");
    EXPECT_NE(slurp(st.programFolder + "/error.log")
                  .find("Erroneous procedure: qdxFiler.function ColorDepth(myBitmap: TBitmap): "
                        "String;\r\n"),
              std::string::npos);
}
