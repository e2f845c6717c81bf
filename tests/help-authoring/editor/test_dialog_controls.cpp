// Every dialog of the main window, opened the way its command opens it: its controls carry the
// names the program's documents give them (the names scripts and the settings file use), and
// it opens inside the screen, whether its place is stored or not, and wherever the stored place
// was.
#include "helpauth_fixture.hpp"
#include "qt_app.hpp"

#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/progress_window.hpp"
#include "help-authoring/windows/window_sizer.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace korvid::quendel;

namespace {

// The named controls of each dialog, as the documents of the program name them.
const std::map<std::string, std::vector<std::string>>& documentedControls() {
    // The lambda runs once, on the first call, and the map then lives until the program ends, so
    // the returned reference stays valid and both tests that read it share one copy.
    static const std::map<std::string, std::vector<std::string>> m = [] {
        std::map<std::string, std::vector<std::string>> d;
        // Both ends are included: numbered("sTextColor", 1, 16) gives sTextColor1 to sTextColor16,
        // sixteen names. A `from` above `to` gives an empty list.
        auto numbered = [](const std::string& stem, int from, int to) {
            std::vector<std::string> v;
            for (int i = from; i <= to; ++i) v.push_back(stem + std::to_string(i));
            return v;
        };
        // Appends rather than replaces, so one dialog can be described in several calls. form5
        // gets 5 names here, then 16 and 16 numbered ones, 37 in all. The first call for a dialog
        // creates its entry, and an entry alone already demands that the dialog opens.
        auto add = [&d](const std::string& dialog, std::vector<std::string> names) {
            auto& v = d[dialog];
            v.insert(v.end(), names.begin(), names.end());
        };
        // Names are compared character by character with the object names found in the dialog,
        // case included. Mixed forms such as STextTextFont beside sTextFontSizeForText must
        // therefore stay exactly as they are unless the dialog's object names change with them.
        add("form2", {"pagec",
                      "ButOK",
                      "ButCancel",
                      "ButHelp",
                      "ButReset",
                      "ButSetAsDefault",
                      "ButBrowseFont1",
                      "ButBrowseFont2",
                      "ButBrowseForLogoImage",
                      "STextForeHeadline",
                      "STextForeText",
                      "STextBackHeadline",
                      "STextBackText",
                      "STextHeadlineFont",
                      "STextTextFont",
                      "sTextFontSizeForHeadline",
                      "sTextFontSizeForText",
                      "CBoxBold",
                      "CBoxNoForeColor",
                      "CBoxLanguageID",
                      "CBoxCharSet",
                      "LabelHeadlineSample",
                      "LabelTextSample",
                      "EditContents",
                      "EditFrontpageName",
                      "CBoxDontMakeFrontpage",
                      "EditLogoPath",
                      "EditFrontpageButtonCaption",
                      "RGroupHorizontalAlignment",
                      "RGroupVerticalAlignment",
                      "CBoxBlankLineBeforeEachHeading",
                      "CBoxMakeFrontPageButton",
                      "SpinEditFrontpageIDnumber",
                      "CBoxAddAboutMenu",
                      "EditAboutMenuCaption",
                      "CBoxPopupPagesForAboutMenu",
                      "EditConstantNameFilePrefix",
                      "EditConstantNameFileExt",
                      "CBoxDontMakeHeadersKeywords",
                      "CBoxDontMakeTargetsKeywords"});
        add("form3",
            {"ButOK", "ButCancel", "ButHelp", "ButCopyImage", "LabelProjectPath", "LabelImagePath",
             "LabelFilnavn", "RGroupAlignment", "CBoxTranparentImage", "GBoxTransparent",
             "GBoxCopyImage", "LabelImageIsInDiffFolder", "PanelBillede", "Image1", "GBoxImageData",
             "LabelNumOfColors", "LabelWidth", "LabelHeight", "LabelFileSize"});
        add("form4",
            {"EditHotspot", "ButBrowseForImage", "Label6", "Label3", "Label2",
             "CBoxAlsoShowHelpFileTitle", "CBoxGoDirectlyIfOnlyOne", "CBoxReturnValue", "butAdd",
             "butRemove", "lbox", "lview", "LabelExplain", "ButOK", "ButCancel", "ButHelp"});
        add("form5",
            {"ButOK", "ButCancel", "ButHelp", "ButLoadDefaultColors", "ButSetAsDefaultColors"});
        add("form5", numbered("sTextColor", 1, 16));
        add("form5", numbered("sTextComment", 1, 16));
        add("form6", {"pagec",
                      "ButOK",
                      "ButCancel",
                      "ButHelp",
                      "CBoxLoadLatestProjectAtStartup",
                      "CBoxCreateEventLog",
                      "CBoxDelete_rtf",
                      "CBoxDelete_hpj",
                      "CBoxDelete_ph",
                      "RGroupHintPause",
                      "STextEditorFont",
                      "ButBrowseEditorFont",
                      "STextEditorBackgroundColor",
                      "CBoxHighlightFormattingCode",
                      "CBoxHighligtImageCode",
                      "CBoxHighligtComments",
                      "CBoxHighligtTargets",
                      "CBoxHighligtKALinks",
                      "CBoxHighligtURLs",
                      "STextFormatCodeFontColor",
                      "STextFormatCodeBackColor",
                      "STextImageCodeFontColor",
                      "STextImageCodeBackColor",
                      "STextCommentFontColor",
                      "STextCommentBackColor",
                      "STextTargetsFontColor",
                      "STextTargetsBackColor",
                      "STextKALinksFontColor",
                      "STextKALinksBackColor",
                      "STextHttpFontColor",
                      "STextHttpBackColor",
                      "CBoxDontHighligtBraces",
                      "CBoxShowEndOfPage",
                      "CBoxEnableDragAndDropOfText",
                      "CBoxSelectActivePage",
                      "SpinEditLeftMargin",
                      "SpinEditTabLength",
                      "CBoxDontTellMeAboutLinksWhenDeletingAPage",
                      "EditCompilerPath",
                      "ButBrowseForHelpCompiler",
                      "CBoxMaximizeHelpWindow",
                      "EditLeft",
                      "EditTop",
                      "EditWidth",
                      "EditHeight",
                      "butWindowSizer",
                      "CBoxOnTop",
                      "CBoxSkipTopSpace",
                      "RGroupLinkColor",
                      "RGroupPageJumperWidth",
                      "STextPageJumperColor1",
                      "STextPageJumperColor2",
                      "STextPageJumperFontColor",
                      "CBoxDontColorPageJumper",
                      "SButOddLinesWindowsColor",
                      "SButEvenLinesWindowsColor",
                      "SButFontWindowsColor",
                      "ButtonUseWindowsColors",
                      "editBitmapEditorPath",
                      "butBrowseForBitmapEditor"});
        // Adds SButNoBackColor1 to SButNoBackColor6 to the form6 entry begun above.
        add("form6", numbered("SButNoBackColor", 1, 6));
        add("form7",
            {"Label1", "ButOK", "ButCancel", "GroupBox1", "BitBTopleft", "BitBBottomleft",
             "BitBTopright", "BitBBottomright", "BitBLeft", "BitBRight", "BitBTop", "BitBBottom"});
        // The names form8 and form12 have in common. Each then adds its own: form8 ends with 13 +
        // 4 = 17 names, form12 with 13 + 2 = 15. A control put in this list is demanded of both
        // dialogs.
        const std::vector<std::string> macro = {"Label6",
                                                "EditHotspotText",
                                                "CBoxInsertShortcutBitmap",
                                                "ImageShortcutBitmap",
                                                "Label1",
                                                "Label3",
                                                "CBoxDisplayState",
                                                "Label4",
                                                "lview",
                                                "ButOK",
                                                "ButCancel",
                                                "ButShowExample",
                                                "ButHelp"};
        add("form8", macro);
        add("form8", {"EditProgramFilename", "Label2", "EditArguments", "Label5"});
        add("form12", macro);
        add("form12", {"EditURL", "butAddHttp"});
        add("form10", {"Label1", "butLeft", "butCenter", "butRight"});
        // Two separate entries with equal contents, so each of the two dialogs has to open in its
        // own right.
        for (const char* pageLink : {"form11", "form14"})
            add(pageLink, {"Label6", "EditHotspotText", "ButBrowseForImage", "Label1", "lview",
                           "ButOK", "ButCancel", "ButHelp"});
        add("form16", {"Label6", "EditHotspotText", "ButBrowseForImage", "Label3", "Label2",
                       "Label1", "lview", "ButOK", "ButCancel", "ButHelp"});
        add("form13", {"ToolBar1", "tbutSaveAs", "tbutPrint", "tbutHelp", "tbutExit", "pMemo"});
        add("form15", {"PanelTop",
                       "Label1",
                       "EditSearchWord",
                       "SButPrev",
                       "SButNext",
                       "LabelNothingFound",
                       "CBoxFindWholeLinesOnly",
                       "Bevel1",
                       "Memo",
                       "PanelRight",
                       "ButOK",
                       "ButCancel",
                       "ButHelp",
                       "butJumpToFirstPage",
                       "butJumpToLastPage",
                       "butPrevPage",
                       "butNextPage",
                       "PanelBund",
                       "LabelTxt",
                       "LabelNumOfChars"});
        add("form17", {"PanelTop", "Label1", "SpinEditMaxLength", "LabelPrefix", "EditPrefix",
                       "ButWritePageConstants", "ButCopyPageConstantName", "PanelRight",
                       "butSuggestPageConstantName", "butSuggestConstantNamesForAll",
                       "butCheckForDuplicates", "butFixDuplicates", "ComboBoxProgLanguage",
                       "ButCancel", "ButOK", "ButHelp", "PanelLeft", "sGrid", "PanelBottom"});
        // This dialog has an entry here but none in the stored-place list of the screen test
        // below, so there it is checked only at the place it takes by itself.
        add("form18", {"PanelText", "Animate1", "LabelTxt", "LabelNummer", "pbar"});
        add("form19",
            {"Panel1", "PanelRight", "lbox", "BitButInsertHeading", "BitButDeleteHeading",
             "BitButRight", "BitButLeft", "BitButMoveUp", "BitButMoveDown", "BitButSortAlpha",
             "BitButPreviewFrontpage", "ButCancel", "ButOK", "ButHelp"});
        add("form20", {"ToolBar1",
                       "Bevel1",
                       "PanelRight",
                       "Splitter1",
                       "memo1",
                       "memo2",
                       "PanelLeft",
                       "PanelLeftForovenMedEditBox",
                       "EditButtonText",
                       "SButAddSnippet",
                       "SButCopy",
                       "SButPaste",
                       "SButRenameSnippet",
                       "SButDelete",
                       "SButMoveUp",
                       "SButMoveDown",
                       "lbox",
                       "ButOK",
                       "ButCancel",
                       "ButHelp"});
        add("form20", numbered("tb", 1, 6));
        add("form21",
            {"ToolBar1", "tbHelp", "tbShow", "tbEdit", "tbRefresh", "tbFindInEditor",
             "tbInsertInEditor", "tbCopyName", "tbCopyPath", "STextHelpProjectPath", "lview"});
        return d;
    }();
    return m;
}

// Filled in two steps: the names when the Show event arrives, the rest when the timer of that
// event runs. If the window is destroyed in between, the geometry and flags keep their default
// values.
struct Shown {
    std::set<std::string> names;
    QRect frame;
    QSize client, smallest, largest;
    Qt::WindowFlags flags;
};

// Records every window that comes up (its named controls and its place) and closes it once its
// wait has begun; `before` runs on a window first (to open the windows it opens).
class Watcher : public QObject {
  public:
    // Keyed by the window's object name. A dialog that comes up twice under one name leaves only
    // its latest record.
    std::map<std::string, Shown> shown;
    // Also keyed by object name. The function gets the window while it is still open, after its
    // geometry has been recorded and before it is closed.
    std::map<std::string, std::function<void(QWidget*)>> before;

  protected:
    // Installed on the application object, so events of its other objects pass through here too.
    // It answers false on each path, which lets the event go on to its receiver: the watcher only
    // looks and never swallows a Show.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        // The cheap type test comes first, and the null test must stand before isWindow(). Only
        // top-level QDialogs go further, so child widgets and other kinds of window are neither
        // recorded nor closed.
        if (e->type() != QEvent::Show || !w || !w->isWindow() || !qobject_cast<QDialog*>(w))
            return false;
        const std::string name = w->objectName().toStdString();
        Shown s;
        // Searches the whole tree below the dialog, and for QObject rather than QWidget, so named
        // objects that are not widgets count too. Names Qt gives to its own inner parts also land
        // in the set, which does no harm because the tests only ask whether documented names are
        // present.
        for (QObject* c : w->findChildren<QObject*>())
            if (!c->objectName().isEmpty()) s.names.insert(c->objectName().toStdString());
        // Stored at once, so the dialog counts as opened even if it is gone before the timer runs.
        // The whole record is replaced, which also clears the geometry of an earlier showing.
        shown[name] = s;
        // The pointer turns null when the widget is destroyed. Closing waits for a zero timer
        // because a modal dialog gets its Show event before the loop of exec() runs; the timer
        // fires inside that loop, where reject() ends it and the command that opened the dialog
        // can return.
        QPointer<QWidget> guarded = w;
        // Its place once it is shown and waits.
        QTimer::singleShot(0, w, [this, guarded, name] {
            if (!guarded) return;
            // Looked up again by name because the local record of the event handler is gone by
            // now. A std::map keeps references valid when other entries are added, so further
            // dialogs recorded meanwhile do not disturb this one.
            Shown& s = shown[name];
            // The frame includes title bar and borders and serves the check against the screen.
            // size() below leaves them out and serves the comparison with the documented client
            // area.
            s.frame = guarded->frameGeometry();
            s.client = guarded->size();
            s.smallest = guarded->minimumSize();
            s.largest = guarded->maximumSize();
            s.flags = guarded->windowFlags();
            // The function may open another window and wait in that window's own event loop. That
            // window then passes through this same filter and is recorded and closed by its own
            // timer before control comes back here.
            if (auto it = before.find(name); it != before.end()) it->second(guarded);
            // Tested a second time because the function just run may have closed or destroyed the
            // window.
            if (!guarded || !guarded->isVisible()) return;
            if (auto* d = qobject_cast<QDialog*>(guarded.data()))
                d->reject();
            else
                guarded->close();
        });
        return false;
    }
};

// The program as it starts, with a saved project of three pages (the third a popup page, the
// first with a target) and the settings `ini`.
struct Session {
    // Members are built in the order they are declared: the folder exists before the constructor
    // body writes into it, and `st` is declared before `w` so that it outlives the window built on
    // it.
    std::string dir = helpauth_test::makeTempFolder();
    ProgramState st;
    std::unique_ptr<MainWindow> w;
    Watcher watcher;

    // The order matters: the application must exist before the screen is asked for, the settings
    // file must be written before it is read, and options and project must be ready before the
    // main window is built from them.
    explicit Session(const std::string& ini) {
        helpauth_test::app();
        // With an empty `ini` the file exists but has no sections, so no dialog finds a stored
        // place.
        helpauth_test::spit(dir + "/quendelhelp.ini", ini);
        st.ini = IniFile(dir + "/quendelhelp.ini");
        st.configFolder = dir;
        // The program is given the size of the real screen, the same one the tests measure
        // against, so both sides agree on where the edges are.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        st.screenWidth = screen.width();
        st.screenHeight = screen.height();
        st.programOptions.load(st.ini, false);
        // The runner is shared by the whole program and other tests may replace it. Here the link
        // dialogs must really run, or no Show event would reach the watcher.
        linkDialogRunner() = [](QDialog& d) { return d.exec(); };
        HelpProject& p = st.project;
        p.helpFileTitle = "Dialogs";
        // Two calls make three pages because a new project already holds one; pages 0 to 2 are
        // filled in below.
        p.createPage();
        p.createPage();
        p.pages[0].header = "One";
        // The doubled backslashes are C++ escapes: the page itself holds \{bmc pic.bmp\}. The
        // target named here is what the command for jumping to a target has to offer.
        p.pages[0].text = "<target>here</target> and a picture \\{bmc pic.bmp\\}\r\n";
        p.pages[1].header = "Two";
        p.pages[2].header = "Three";
        p.pages[2].popup = true;
        std::string err;
        // The call needs a list to write its events to; the test does not look at them.
        std::vector<std::string> events;
        p.addExistingPages(events);
        // An EXPECT and not an ASSERT, since fatal assertions return from the function and cannot
        // be used in a constructor. If writing fails, the error text is reported and the setup
        // goes on.
        EXPECT_TRUE(writeProjectFile(p, dir + "/dialogs.qdz", err)) << err;
        p.saveName = p.openName = dir + "/dialogs.qdz";
        w = std::make_unique<MainWindow>(st, WindowPlace{}, ViewOptions{});
        w->show();
        st.allWindowsCreated = true;
        // Done last, so only dialogs that come up after the setup are recorded. One that opened
        // while the main window was being built would be neither recorded nor closed.
        qApp->installEventFilter(&watcher);
    }
    // The filter goes first, so the watcher sees nothing of the main window being taken down. The
    // chooser must be put back because it outlives the session, and the replacement names a bitmap
    // in this session's folder.
    ~Session() {
        qApp->removeEventFilter(&watcher);
        w.reset();
        chooseBitmapFile() = defaultChooser;
    }
    // Copied while the members are being built, before openEveryDialog() puts its own function in
    // place, so the destructor can restore what was there.
    std::function<std::string(const std::string&)> defaultChooser = chooseBitmapFile();
    // The caption must match the action's text, ampersands and dots included. A failed ASSERT
    // leaves only this function, so the caller goes on with its next command. For a modal dialog
    // the call returns once the watcher has closed it.
    void trigger(const char* caption) {
        QAction* a = w->findAction(caption);
        ASSERT_NE(a, nullptr) << caption;
        a->trigger();
    }
    // Every dialog of the main window, each opened by its command (the image chosen for Insert
    // Image is a bitmap of the project's folder).
    void openEveryDialog() {
        // A new QImage has undefined pixels, so it is filled before it is saved. The file must be
        // on disk before the Insert Image command runs, because the chooser below answers with its
        // path without asking anyone.
        QImage picture(4, 4, QImage::Format_RGB888);
        picture.fill(0);
        picture.save(QString::fromStdString(dir + "/pic.bmp"), "BMP");
        const std::string bitmap = dir + "/pic.bmp";
        // The path is captured by value: the function is kept in a program-wide place and is
        // called after this local string could be gone.
        chooseBitmapFile() = [bitmap](const std::string&) { return bitmap; };
        // The Window Sizer has no command of its own in the list below; it is reached through a
        // button in form6. The click therefore has to happen while form6 is still open, which is
        // what `before` is for.
        watcher.before["form6"] = [](QWidget* d) {
            d->findChild<QAbstractButton*>("butWindowSizer")->click();
        };
        for (const char* c :
             {"&Project Options...", "Progr&am Options...", "&Text Color...", "Insert Ima&ge...",
              "Make &KLink...", "Insert E&xecute Macro...", "&About Quendel...", "Insert &Box...",
              "Insert &URL Link (web or E-mail address)...", "Sho&w Project Stats...",
              "Insert &Jump To Another Page...", "&Keyword Editor...", "&Header Editor...",
              "Page &Organizer...", "Configure &Snippets...", "Bitmap Information &List..."})
            trigger(c);
        // The popup link from the second page, the jump to the target with the target known.
        w->pageControl()->setCurrentIndex(1);
        // Index 1 is page Two, which is neither a popup page nor holds a target. What the two
        // commands have to offer lies on other pages: the popup page Three and the target on page
        // One.
        trigger("Insert &Popup Link...");
        trigger("Insert Jump To A &Target...");
        w->progressWindow()->step(" Loading file - 40 pages", "Loading page number", 3, 39);
        // No exec() loop is started here by a dialog command, so events are processed by hand.
        // That lets the watcher's timer record and close the progress window before the next step.
        QApplication::processEvents();
        w->progressWindow()->step("", "", 0, 0);
        trigger("&Find...");
        trigger("&Replace...");
        // Gives the timers of windows that do not run a loop of their own their turn, so their
        // records are complete before the caller reads `shown`.
        QApplication::processEvents();
    }
};

} // namespace

// Collects all differences in one string, so a single run lists each dialog that did not open and
// each missing control. The check goes one way: controls the dialog has beyond the documented ones
// do not fail it.
TEST(Dialogs, EveryDialogNamesItsControlsAsDocumented) {
    Session s("");
    s.openEveryDialog();
    std::string missing;
    for (const auto& [dialog, names] : documentedControls()) {
        auto it = s.watcher.shown.find(dialog);
        // A dialog that never came up gives one line, and its control names are skipped instead of
        // being listed one by one.
        if (it == s.watcher.shown.end()) {
            missing += "\n" + dialog + " did not open";
            continue;
        }
        // If form3 lacked Image1, the line added would read "form3: Image1".
        for (const std::string& n : names)
            if (!it->second.names.count(n)) missing += "\n" + dialog + ": " + n;
    }
    EXPECT_EQ(missing, "");
}

// No stored place: centred from the size the dialog is laid out to; a stored place off the
// screen, or one that leaves a dialog partly off it: pulled back onto the screen.
TEST(Dialogs, EveryDialogOpensInsideTheScreen) {
    struct Case {
        const char* name;
        std::string ini;
    };
    std::string farAway, halfOff;
    for (const char* s : {"form2", "form3", "form4", "form5", "form6", "form7", "form8", "form10",
                          "form11", "form12", "form13", "form14", "form15", "form16", "form17",
                          "form19", "form20", "form21"}) {
        // Each pass adds one section, such as [form2] with left=5000 and top=4000. Both values lie
        // beyond a 1920x1080 screen; on a screen larger than that point the place would be a valid
        // one and the case would prove nothing.
        farAway += std::string("[") + s + "]\r\nleft=5000\r\ntop=4000\r\n";
        // left=-300 puts the left edge outside the screen whatever its size. top=550 also pushes
        // the lower part out on a low screen: at a height of 600 only 50 pixels remain below it.
        halfOff += std::string("[") + s + "]\r\nleft=-300\r\ntop=550\r\n";
    }
    const Case cases[] = {{"no stored places", ""},
                          {"stored far off the screen", farAway},
                          {"stored partly off the screen", halfOff}};
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since the same dialogs are checked in each
        // round.
        SCOPED_TRACE(c.name);
        // A new session for each case brings its own folder, settings file, main window and
        // watcher, so a place remembered in one round cannot carry over to the next.
        Session session(c.ini);
        session.openEveryDialog();
        // geometry() is the full screen, including space a taskbar may take. The check below asks
        // for the entire frame to lie within it; touching an edge still passes.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Makes sure the loop below has dialogs to check, since it would pass on an empty map.
        // More than the documented number is fine: form9, for example, is opened but has no list
        // of controls.
        EXPECT_GE(session.watcher.shown.size(), documentedControls().size());
        for (const auto& [dialog, s] : session.watcher.shown)
            // The Window Sizer stands where the help window's fields put it.
            if (dialog != "form7")
                EXPECT_TRUE(screen.contains(s.frame))
                    << dialog << " at " << s.frame.x() << "," << s.frame.y() << " "
                    << s.frame.width() << "x" << s.frame.height() << " on a " << screen.width()
                    << "x" << screen.height() << " screen";
    }
}

// The windows whose frame the program's documents fix: the user cannot size them, their title
// bars have the buttons named, and where the documents give their client area they have it.
TEST(Dialogs, FixedWindowsKeepTheirDocumentedSizeAndButtons) {
    struct Case {
        const char* dialog;
        QSize client; // empty: the size the window's controls need
        bool minimise;
    };
    // A default QSize() is -1 by -1 and counts as empty. form2 and form6 thus skip the comparison
    // with a given size but must still pass the checks that they cannot be resized.
    const Case cases[] = {
        {"form5", QSize(365, 418), true},  // Text color configuration
        {"form9", QSize(397, 183), false}, // About
        {"form2", QSize(), true},          // Project options
        {"form6", QSize(), false},         // Program options
    };
    Session s("");
    s.openEveryDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const auto it = s.watcher.shown.find(c.dialog);
        // Fatal on purpose: the iterator is dereferenced next, which must not happen when the
        // dialog was not recorded.
        ASSERT_NE(it, s.watcher.shown.end());
        const Shown& w = it->second;
        if (!c.client.isEmpty()) EXPECT_EQ(w.client, c.client);
        // A window cannot be resized when its smallest and largest size both equal its present
        // one. For form5 all three must be 365 by 418.
        EXPECT_EQ(w.smallest, w.client);
        EXPECT_EQ(w.largest, w.client);
        // The flag test yields a set of flags, so it is turned into a bool before it is compared
        // with `minimise`. The maximise button has no column in the table because none of these
        // windows may have it.
        EXPECT_EQ(bool(w.flags & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_FALSE(w.flags & Qt::WindowMaximizeButtonHint);
    }
}
