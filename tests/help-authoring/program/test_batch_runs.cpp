// quendelhelp /c on project files of every version, whole and damaged: the run always ends by
// itself, writes the help compiler's files only for a project it read whole, keeps the backup
// copy the readers make, and says what it decided for the user.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_file.hpp"

#include <filesystem>
#include <functional>

using helpauth_test::app;
using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::slurp;
using helpauth_test::spit;
using namespace korvid::quendel;

namespace {

const std::string kExe = QUENDELHELP_EXE;
// A batch run that waits for an answer never ends: it must end well within this.
constexpr int kTimeoutMs = 60000;

enum class Damage { None, PageMissing, CtrlZ };

// A two-page project (the second a popup page) in the layout of `version`: the positional
// layouts of the older versions, or the current keyed one. With PageMissing the file says it
// holds two pages and holds one; with CtrlZ a Ctrl+Z stands inside the first page's text.
std::string projectBytes(const std::string& version, Damage damage) {
    const std::string firstText = damage == Damage::CtrlZ ? "first\x1apage" : "first page";
    if (version == kVersionLine) {
        HelpProject p;
        p.helpFileTitle = "Batch help";
        p.createPage();
        p.pages[0].header = "One";
        p.pages[0].text = firstText + "\r\nsee QDX_contents0002\r\n";
        p.pages[1].header = "Two";
        p.pages[1].popup = true;
        p.pages[1].text = "second page\r\n";
        std::string text = projectFileText(p);
        if (damage == Damage::PageMissing) {
            const size_t at = text.find("pageC.pages[1]");
            text = text.substr(0, at) + kSecondSeparator + "\r\n" + pageMarkerLine(0) +
                   "\r\nfirst page\r\n";
        }
        return text;
    }
    std::vector<std::string> lines = {version,    "Batch help", "16777215", "0",
                                      "12845056", "16777215",   "Tahoma",   "Arial",
                                      "1",        "0",          "0",        "Contents"};
    const bool logo = version >= "##v##00.3.80", kind = version >= "##v##00.4.00",
               front = version >= "##v##00.4.30", about = version == "##v##00.4.40";
    if (front) lines.insert(lines.end(), {"Front", "0"});
    if (logo) lines.push_back("logo.bmp");
    if (front) lines.push_back("Btn");
    if (logo) lines.insert(lines.end(), {"2", "1"});
    if (front) lines.insert(lines.end(), {"0", "1"});
    if (about) lines.insert(lines.end(), {"1", "&About", "0"});
    lines.push_back("1");
    const int held = damage == Damage::PageMissing ? 1 : 2;
    for (int i = 0; i < held; ++i) {
        if (kind) lines.push_back(i == 0 ? "-1" : "0");
        lines.push_back(i == 0 ? "One" : "Two");
        if (front) lines.push_back(i == 0 ? "ONE" : "TWO");
        lines.push_back(i == 0 ? "one" : "two");
    }
    // Version 0.4.00 still wrote topic ids of the older form.
    const std::string jump =
        version == "##v##00.4.00" ? "see QDX_contents1" : "see QDX_contents0002";
    const std::vector<std::vector<std::string>> texts = {{firstText, jump}, {"second page"}};
    for (int i = 0; i < held; ++i) {
        lines.push_back(std::to_string(texts[size_t(i)].size() - 1));
        lines.insert(lines.end(), texts[size_t(i)].begin(), texts[size_t(i)].end());
    }
    return joinCrLf(lines);
}

const std::vector<std::string>& allVersions() {
    static const std::vector<std::string> v = {"##v##00.3.70", "##v##00.3.80", "##v##00.4.00",
                                               "##v##00.4.20", "##v##00.4.30", "##v##00.4.40",
                                               kVersionLine};
    return v;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

} // namespace

TEST(BatchRuns, EveryVersionWholeOrDamagedEndsAndWritesOnlyWhatWasReadWhole) {
    app();
    for (const std::string& version : allVersions())
        for (const Damage damage : {Damage::None, Damage::PageMissing, Damage::CtrlZ}) {
            const std::string what = version + (damage == Damage::None          ? " whole"
                                                : damage == Damage::PageMissing ? " page missing"
                                                                                : " Ctrl+Z");
            const std::string dir = helpauth_test::makeTempFolder();
            const std::string path = dir + "/help.qdz";
            spit(path, projectBytes(version, damage));
            const std::string before = slurp(path);
            const auto run = runProgram(kExe, dir, {"/c", path}, "", "snaps", {}, kTimeoutMs);
            ASSERT_NE(run.err, "did not end") << what;
            const bool older = version != kVersionLine;
            const bool built = exists(dir + "/help.rtf") && exists(dir + "/help.hpj");
            EXPECT_EQ(slurp(path), before) << what;
            if (damage == Damage::None) {
                EXPECT_EQ(run.exitCode, 0) << what << run.err;
                EXPECT_TRUE(built) << what;
                EXPECT_TRUE(exists(dir + "/help.cnt")) << what;
                // The readers of older versions make their backup in every mode, the current
                // one outside batch mode only.
                EXPECT_EQ(exists(dir + "/backup_of_qdz/help.qdz"), older) << what;
                if (older) EXPECT_EQ(slurp(dir + "/backup_of_qdz/help.qdz"), before) << what;
                // Version 0.4.00's question takes the answer of a window closed unanswered.
                EXPECT_EQ(has(run.err, "\"Change topic ID numbers?\" was not asked in batch mode; "
                                       "answered No"),
                          version == "##v##00.4.00")
                    << what << run.err;
                if (version == "##v##00.4.00")
                    EXPECT_TRUE(has(slurp(dir + "/help.rtf"), "see QDX_contents1")) << what;
            } else {
                // The run ends at the reading's error: nothing built, no backup of what was
                // not read, the cause on standard error.
                EXPECT_EQ(run.exitCode, 1) << what << run.err;
                EXPECT_FALSE(exists(dir + "/help.rtf")) << what;
                EXPECT_FALSE(exists(dir + "/help.hpj")) << what;
                EXPECT_FALSE(exists(dir + "/help.cnt")) << what;
                EXPECT_FALSE(exists(dir + "/backup_of_qdz/help.qdz")) << what;
                EXPECT_TRUE(has(run.err, "not read whole: no files written")) << what << run.err;
                if (damage == Damage::CtrlZ)
                    EXPECT_TRUE(has(run.err, "Ctrl+Z (byte 26)")) << what << run.err;
                else
                    EXPECT_TRUE(has(run.err, "is not a valid integer value")) << what << run.err;
            }
        }
}

// The path after the switch is taken from the folder the program starts in; a path the help
// compiler's code page cannot hold is refused before any file is written, and a path it can
// hold is written in that code page, as the rest of the files' text.
TEST(BatchRuns, ProjectPathsRelativeAndBeyondTheCodePage) {
    app();
    struct Case {
        const char* name;
        std::string folder; // below the test's folder, where the project is
        std::string arg;    // how the command line names it (relative to the test's folder)
        bool built;
    };
    const Case cases[] = {
        {"relative path", "sub", "sub/help.qdz", true},
        {"folder in the code page", "caf\xC3\xA9 \xE2\x82\xAC", "", true},
        {"folder beyond the code page", "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82", "",
         false},
    };
    for (const Case& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string folder = dir + "/" + c.folder;
        std::filesystem::create_directories(folder);
        spit(folder + "/help.qdz", projectBytes(kVersionLine, Damage::None));
        const std::string arg = c.arg.empty() ? folder + "/help.qdz" : c.arg;
        const auto run = runProgram(kExe, dir, {"/c", arg}, "", "snaps", {}, kTimeoutMs);
        ASSERT_NE(run.err, "did not end") << c.name;
        EXPECT_EQ(run.exitCode, c.built ? 0 : 1) << c.name << run.err;
        for (const char* ext : {".rtf", ".hpj", ".cnt"})
            EXPECT_EQ(exists(folder + "/help" + ext), c.built) << c.name << ext;
        if (!c.built) {
            EXPECT_TRUE(has(run.err, "code page 1252 has no byte for")) << c.name << run.err;
            continue;
        }
        // One encoding per file: the folder's name in the code page, beside the title.
        std::string inCodePage;
        ASSERT_TRUE(textFromUtf8(folder, inCodePage));
        const std::string hpj = slurp(folder + "/help.hpj");
        EXPECT_TRUE(has(hpj, "ERRORLOG=" + inCodePage + "/help.log\r\n")) << c.name << hpj;
        EXPECT_TRUE(has(hpj, "[FILES]\r\n" + inCodePage + "/help.rtf\r\n")) << c.name;
        EXPECT_EQ(has(hpj, folder), inCodePage == folder) << c.name;
        EXPECT_TRUE(has(slurp(folder + "/help.cnt"), ":Base help.hlp\r\n")) << c.name;
    }
}

// The About item's choice, however large the file gives it: held to the popup pages' list (or
// none), said on standard error, and the help project names an existing popup page or none.
TEST(BatchRuns, TheAboutChoiceIsHeldToThePopupPages) {
    app();
    struct Case {
        const char* tag;
        const char* topic; // of the About item's popup
        bool said;
    };
    // Pages 1 to 4; pages 2 and 4 are popup pages (entries 0 and 1 of the list).
    const Case cases[] = {{"1", "0004", false},          {"0", "0002", false},
                          {"-1", "0000", false},         {"2", "0000", true},
                          {"2147483647", "0000", true},  {"2147483648", "0000", true},
                          {"-2147483649", "0000", true}, {"-2", "0000", true}};
    for (const Case& c : cases) {
        HelpProject p;
        p.helpFileTitle = "About";
        for (int i = 0; i < 3; ++i) p.createPage();
        p.pages[1].popup = p.pages[3].popup = true;
        p.options.addAboutMenu = true;
        std::string text = projectFileText(p);
        const std::string key = "form2.CBoxPopupPagesForAboutMenu.Tag=";
        const size_t at = text.find(key) + key.size();
        text = text.substr(0, at) + c.tag + text.substr(text.find("\r\n", at));
        const std::string dir = helpauth_test::makeTempFolder();
        spit(dir + "/about.qdz", text);
        const auto run =
            runProgram(kExe, dir, {"/c", dir + "/about.qdz"}, "", "snaps", {}, kTimeoutMs);
        ASSERT_EQ(run.exitCode, 0) << c.tag << run.err;
        EXPECT_TRUE(has(slurp(dir + "/about.hpj"),
                        std::string("AppendItem(mnu_help, My_About, &About this help file..., "
                                    "PopupID(QDX_contents") +
                            c.topic + "))\r\n"))
            << c.tag << slurp(dir + "/about.hpj");
        EXPECT_EQ(has(run.err, key + c.tag +
                                   " names no popup page (the project has 2): -1 (none "
                                   "chosen) is taken"),
                  c.said)
            << c.tag << run.err;
    }
}

// /c replaces the output set an earlier build left whole or not at all, and exits 0 only when
// it wrote every file: a read-only topic file, a front page number that conflicts with a page,
// a faulty contents.dat each leave the three old files as they were and exit 1.
TEST(BatchRuns, TheOutputSetIsReplacedWholeOrNotAtAll) {
    app();
    struct Case {
        const char* name;
        std::function<void(const std::string& dir, HelpProject& p)> set;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"whole", [](const std::string&, HelpProject&) {}, 0},
        {"read-only topic file",
         [](const std::string& dir, HelpProject&) {
             std::filesystem::permissions(dir + "/help.rtf", std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::group_read |
                                                                 std::filesystem::perms::others_read);
         },
         1},
        {"front page number of a page",
         [](const std::string&, HelpProject& p) { p.options.frontpageIdNumber = 2; }, 1},
        {"faulty contents.dat",
         [](const std::string& dir, HelpProject&) {
             spit(dir + "/contents.dat", kVersionLine + "\r\n2000000000\r\nOne\r\n0\r\n1\r\n0\r\n");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = helpauth_test::makeTempFolder();
        for (const char* ext : {".cnt", ".rtf", ".hpj"}) spit(dir + "/help" + ext, "old");
        HelpProject p;
        p.helpFileTitle = "Outputs";
        p.createPage();
        p.pages[0].header = "One";
        p.pages[1].header = "Two";
        c.set(dir, p);
        spit(dir + "/help.qdz", projectFileText(p));
        const auto run =
            runProgram(kExe, dir, {"/c", dir + "/help.qdz"}, "", "snaps", {}, kTimeoutMs);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const char* ext : {".cnt", ".rtf", ".hpj"})
            EXPECT_EQ(slurp(dir + "/help" + ext) == "old", c.exitCode != 0) << ext << run.err;
        // Nothing half-made is left beside them.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            for (const char* ext : {".cnt.", ".rtf.", ".hpj."})
                EXPECT_FALSE(has(e.path().filename().string(), ext)) << e.path();
    }
}
