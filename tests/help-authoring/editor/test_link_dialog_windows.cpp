// The link dialogs driven through the Tools menu without showing them.
#include "helpauth_fixture.hpp"
#include "link_dialogs_test_app.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

using namespace korvid::quendel;

namespace {

// Drives the keyword, page, target, URL and macro link dialogs through their menu rows on a
// project of four pages. The fixture fills the model before the window opens; run() then replaces
// the dialog runner, triggers a row and lets the test work the dialog it gets. The selection in
// the page's memo matters, since it becomes the hotspot text and marks where the tag goes. Tags
// are checked in the model, refusals in the collected messages.
struct LinkDialogs : linkdlg_test::LinkWindowTest {
    // Page 1 normal "Intro", page 2 popup "Pop", page 3 normal "Files" with keywords,
    // page 4 normal with a target written in capitals.
    void SetUp() override {
        LinkWindowTest::SetUp();
        for (int i = 0; i < 3; ++i) st.project.createPage();
        st.project.pages[0].header = "Intro";
        st.project.pages[0].text = "see here";
        st.project.pages[1].popup = true;
        st.project.pages[1].header = "Pop";
        st.project.pages[2].header = "Files";
        st.project.pages[2].keywords = "open;save,as;close";
        st.project.pages[3].text = "a\r\n<TARGET>Setup</TARGET> b <target>Setup</target>";
        open();
    }
    // Runs the menu item; `drive` works the dialog in place of the user.
    template <class D> void run(const char* caption, std::function<void(D&)> drive) {
        bool shown = false;
        linkDialogRunner() = [&](QDialog& d) {
            shown = true;
            // A dialog of the wrong type fails the test here and drive is skipped, so no null
            // pointer reaches the steps.
            auto* dd = dynamic_cast<D*>(&d);
            EXPECT_NE(dd, nullptr);
            if (dd) drive(*dd);
            return d.result();
        };
        w->findAction(caption)->trigger();
        EXPECT_TRUE(shown) << caption;
    }
    void selectAll(int page) {
        w->pageControl()->setCurrentIndex(page);
        w->pageMemo(page)->selectAll();
    }
    // Moving to the end also drops the selection, so the hotspot starts out empty and the new tag
    // is added after the page's text.
    void selectNone(int page) {
        w->pageControl()->setCurrentIndex(page);
        QTextCursor c = w->pageMemo(page)->textCursor();
        c.movePosition(QTextCursor::End);
        w->pageMemo(page)->setTextCursor(c);
    }
    // Reads the model, not the memo. Line breaks are \r\n there even where the memo was given \n.
    std::string text(int page) const { return st.project.pages[size_t(page)].text; }
};

} // namespace

TEST_F(LinkDialogs, MakeKLinkBuildsTheTagFromTheChosenKeywords) {
    selectAll(0);
    run<KLinkDialog>("Make &KLink...", [&](KLinkDialog& d) {
        EXPECT_EQ(d.hotspotEdit()->text(), "see here");
        // Targets first, then header and keyword rows of the normal pages.
        ASSERT_EQ(d.rows().size(), 2u + 1 + 4 + 1);
        // OK with an empty keyword list gives a message and leaves the dialog usable, so the steps
        // go on.
        d.okClicked();
        EXPECT_EQ(messages.back(), " Please add one or more keywords to the list!  ");
        for (int r = 0; r < int(d.rows().size()); ++r) {
            // Three rows match, because "Setup" is the name of two targets, but the list must end
            // up with two entries: a name already there isn't added again.
            if (d.rows()[size_t(r)].col2 == "save,as" || d.rows()[size_t(r)].col2 == "Setup") {
                d.selectRow(r);
                d.addSelected();
            }
        }
        ASSERT_EQ(d.klinkList()->count(), 2);
        d.actionBox(2)->setChecked(true);
        d.okClicked();
    });
    // The list comes up sorted by page: page 3's keyword precedes page 4's target.
    EXPECT_EQ(text(0), "<klink=\"save,as;Setup\",5>see here</klink>");
    // The same dialog object stays with the window and is used again, so closing must empty its
    // fields or the next link would start with old entries.
    auto* d = w->findChild<KLinkDialog*>("form4");
    EXPECT_EQ(d->hotspotEdit()->text(), ""); // emptied on closing
    EXPECT_EQ(d->klinkList()->count(), 0);
}

TEST_F(LinkDialogs, MakeKLinkRefusesABlankHotspotAndRemovesEntries) {
    selectNone(0);
    run<KLinkDialog>("Make &KLink...", [&](KLinkDialog& d) {
        d.hotspotEdit()->setText("   ");
        for (int r = 0; r < 3; ++r) {
            d.selectRow(r + 2);
            d.addSelected();
        }
        // The list has entries, so this gets past the keyword check and fails on the hotspot.
        // Spaces alone count as blank, and the field is cleared.
        d.okClicked();
        EXPECT_EQ(messages.back(), "     Please enter a hotspot text!     ");
        EXPECT_EQ(d.hotspotEdit()->text(), "");
        // Starts at the last entry. After a removal the entry above becomes current, so repeated
        // calls empty the list without a new selection.
        d.klinkList()->setCurrentRow(2);
        d.removeSelected();
        EXPECT_EQ(d.klinkList()->currentRow(), 1);
        d.removeSelected();
        d.removeSelected();
        EXPECT_EQ(d.klinkList()->count(), 0);
        EXPECT_TRUE(d.klinkList()->selectedItems().isEmpty());
        d.reject();
    });
    EXPECT_EQ(text(0), "see here");
}

TEST_F(LinkDialogs, JumpToAnotherPageTakesTheHeaderForAnEmptyHotspot) {
    selectNone(0);
    run<PageLinkDialog>("Insert &Jump To Another Page...", [&](PageLinkDialog& d) {
        ASSERT_EQ(d.rows().size(), 3u); // normal pages only
        // Row 1 is page 3, because the popup page in between isn't listed; hence QDX_contents0003
        // in the tag.
        d.selectRow(1);
        d.okClicked();
        EXPECT_EQ(d.hotspotEdit()->text(), "Files");
    });
    EXPECT_EQ(text(0), "see here<jump=QDX_contents0003>Files</jump>");
}

TEST_F(LinkDialogs, JumpListKeepsItsSortBetweenUses) {
    run<PageLinkDialog>("Insert &Jump To Another Page...", [&](PageLinkDialog& d) {
        d.columnClick(1); // by header, ascending
        d.columnClick(1); // descending
        // The sort must be kept even though the dialog is cancelled.
        d.reject();
    });
    EXPECT_EQ(st.ini.readInteger("form14", "lviewLastSortedColumn", -1), 1);
    // The default is true, so false can only come from a stored value.
    EXPECT_FALSE(st.ini.readBool("form14", "lviewAscending", true));
    run<PageLinkDialog>("Insert &Jump To Another Page...", [&](PageLinkDialog& d) {
        // Descending by header gives "Intro", "Files" and "[No header]"; the stored sort is
        // applied again without a click.
        EXPECT_EQ(d.rows()[0].col2, "Intro");
        EXPECT_EQ(d.rows()[2].col2, "[No header]");
        d.reject();
    });
}

TEST_F(LinkDialogs, PopupLinkWithoutPopupPages) {
    // Changed in the model after the window has opened: the rows are gathered when the menu row is
    // triggered, so the list is empty.
    st.project.pages[1].popup = false;
    selectNone(0);
    run<PageLinkDialog>("Insert &Popup Link...", [&](PageLinkDialog& d) {
        EXPECT_TRUE(d.rows().empty());
        d.okClicked();
        EXPECT_EQ(messages.back(), "Select a popup page, please!");
        // Once a hotspot is typed, OK goes through without a selected page and the tag's target
        // stays empty.
        d.hotspotEdit()->setText("See");
        d.okClicked();
    });
    EXPECT_EQ(text(0), "see here<pop=>See</pop>");
}

TEST_F(LinkDialogs, TargetJumpGoToAndEdit) {
    st.project.pages[3].text = "a";
    // The memos don't follow a direct change to the model, so they are rebuilt before the menu row
    // looks for targets.
    w->rebuildFromModel();
    w->findAction("Insert Jump To A &Target...")->trigger();
    EXPECT_EQ(messages.back(),
              "You must insert a target before you can insert\r\na jump to a target!");
    w->pageMemo(3)->setPlainText("a\n<TARGET>Setup</TARGET> b <target>Setup</target>");
    selectNone(0);
    run<PageLinkDialog>("Insert Jump To A &Target...", [&](PageLinkDialog& d) {
        // Tag names are matched in either case, and two targets of the same name get a row each.
        ASSERT_EQ(d.rows().size(), 2u);
        EXPECT_EQ(d.rows()[0].caption, "Pg 4");
        d.selectRow(0);
        d.goToSelectedTarget();
    });
    EXPECT_EQ(w->pageControl()->currentIndex(), 3);
    EXPECT_EQ(w->pageMemo(3)->textCursor().selectedText(), "<TARGET>Setup</TARGET>");

    // Stands in for the input prompt: the answer goes into v, and true means it was confirmed. The
    // spaces around " Set up " must be trimmed off.
    st.ui.inputText = [](const std::string& caption, const std::string&, std::string& v) {
        EXPECT_EQ(caption, " Edit target");
        v = " Set up ";
        return true;
    };
    // Going to the target left page 4 current, so page 1 is chosen again to receive the link.
    selectNone(0);
    run<PageLinkDialog>("Insert Jump To A &Target...", [&](PageLinkDialog& d) {
        d.selectRow(1);
        d.editTarget();
        EXPECT_EQ(d.rows()[1].col2, "Set up");
        // With the hotspot emptied, OK uses the target's new name for it.
        d.hotspotEdit()->clear();
        d.okClicked();
    });
    // Only the first tag of the page is renamed, its tag names in lower case.
    EXPECT_EQ(text(3), "a\r\n<target>Set up</target> b <target>Setup</target>");
    EXPECT_EQ(text(0), "see here<jump=Set up>Set up</jump>");
}

TEST_F(LinkDialogs, UrlAndExecuteMacroDialogs) {
    st.programOptions.linkColour = 2;
    selectAll(0);
    run<MacroDialog>("Insert &URL Link (web or E-mail address)...", [&](MacroDialog& d) {
        d.okClicked();
        EXPECT_EQ(messages.back(), "URL is required!");
        d.targetEdit()->setText("x.org");
        d.addHttp();
        // The prefix is added without a look at what is there, so a second call doubles it. The
        // caret ends up behind the text.
        d.addHttp();
        EXPECT_EQ(d.targetEdit()->text(), "http://http://x.org");
        EXPECT_EQ(d.targetEdit()->cursorPosition(), int(d.targetEdit()->text().size()));
        d.targetEdit()->setText("http://x.org");
        // With no display state chosen, its place in the macro stays empty, which gives the three
        // commas in a row. The example further down fills it with 9.
        d.displayState()->setCurrentIndex(-1);
        // Row 0 is the popup page, page 2, so the macro ends in QDX_contents0002.
        d.selectRow(0);
        d.okClicked();
    });
    EXPECT_EQ(text(0), "{\\uldb see here}{\\v %!ExecFile(http://x.org,,,QDX_contents0002)}");
    selectNone(0);
    run<MacroDialog>("Insert E&xecute Macro...", [&](MacroDialog& d) {
        // The same dialog class served the URL link just before, and its address must not carry
        // over.
        EXPECT_TRUE(d.targetEdit()->text().isEmpty());
        d.showExample();
        d.okClicked();
    });
    // Only the end is compared, since the URL link from the first half still stands before it.
    EXPECT_TRUE(endsWith(text(0), "\\{bmc shortcut.bmp\\} {\\uldb Run Calculator}{\\v "
                                  "%!ExecFile(calc.exe,,9,QDX_contents0002)}"));
}

TEST_F(LinkDialogs, BrowseForImageNeedsASavedProjectAndCopiesTheBitmap) {
    const std::string dir = helpauth_test::makeTempFolder();
    run<PageLinkDialog>("Insert &Jump To Another Page...", [&](PageLinkDialog& d) {
        d.findChild<QPushButton*>("ButBrowseForImage")->click();
        EXPECT_EQ(messages.back(), "Please save your project before inserting images. ");
        d.reject();
    });
    st.project.saveName = dir + "/proj/p.qdz";
    std::filesystem::create_directories(dir + "/proj");
    std::filesystem::create_directories(dir + "/pics");
    { std::ofstream(dir + "/pics/Logo.BMP") << "BM"; }
    { std::ofstream(dir + "/pics/a.png") << "x"; }
    std::string pick = dir + "/pics/a.png";
    // Holds pick by reference, so a later change to pick alters the chosen file without a new
    // chooser.
    chooseBitmapFile() = [&](const std::string&) { return pick; };
    run<PageLinkDialog>("Insert &Jump To Another Page...", [&](PageLinkDialog& d) {
        auto* browse = d.findChild<QPushButton*>("ButBrowseForImage");
        browse->click();
        EXPECT_EQ(messages.back(), "Only .bmp image files can be used!");
        // The extension is accepted in capitals, and the name keeps its spelling in the reference
        // and in the copy.
        pick = dir + "/pics/Logo.BMP";
        browse->click();
        EXPECT_EQ(d.hotspotEdit()->text(), "\\{bmc Logo.BMP\\}");
        EXPECT_EQ(messages.back(), "Logo.BMP copied to project folder.");
        d.reject();
    });
    // The bitmap is copied while browsing, so it stays in the project folder although the dialog
    // was cancelled.
    EXPECT_TRUE(std::filesystem::exists(dir + "/proj/Logo.BMP"));
}

TEST_F(LinkDialogs, NoPagesNoDialog) {
    st.project.pages.clear();
    w->rebuildFromModel();
    bool shown = false;
    // The comma expression notes the call and returns 0, the value of QDialog::Rejected, so a
    // dialog opened by mistake would count as cancelled.
    linkDialogRunner() = [&](QDialog&) { return shown = true, 0; };
    for (const char* c :
         {"Make &KLink...", "Insert &Popup Link...", "Insert Jump To A &Target...",
          "Insert &Jump To Another Page...", "Insert &URL Link (web or E-mail address)...",
          "Insert E&xecute Macro...", "&Keyword Editor..."})
        w->findAction(c)->trigger();
    EXPECT_FALSE(shown);
}

TEST_F(LinkDialogs, KeysAndAddAllKeywordsContaining) {
    st.project.pages[0].keywords = "Save now";
    st.ui.inputText = [](const std::string& caption, const std::string& prompt, std::string& v) {
        EXPECT_EQ(caption, " Add Keywords Containing...");
        EXPECT_EQ(prompt, "Enter word:");
        v = "SAVE";
        return true;
    };
    run<KLinkDialog>("Make &KLink...", [&](KLinkDialog& d) {
        d.addKeywordsContaining(); // one keyword per page: "Save now" of page 1, "save,as" of 3
        ASSERT_EQ(d.klinkList()->count(), 2);
        EXPECT_EQ(d.klinkList()->item(0)->text(), "Save now");
        EXPECT_EQ(d.klinkList()->item(1)->text(), "save,as");
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // Keys are sent straight to the list they are meant for: Delete takes an entry out of the
        // keyword list, and Space adds the row selected in the upper one.
        QApplication::sendEvent(d.klinkList(), &del);
        EXPECT_EQ(d.klinkList()->count(), 1);
        d.selectRow(0);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(d.list(), &space);
        EXPECT_EQ(d.klinkList()->count(), 2);
        d.reject();
    });
    // Gives the pages with index 0, 3 and 2 the same header; the popup page at index 1 is left out
    // because the jump dialog doesn't list it.
    for (int i = 0; i < 3; ++i) w->pageTitle(i == 1 ? 3 : i)->setText("Intro");
    run<PageLinkDialog>("Insert &Jump To Another Page...", [&](PageLinkDialog& d) {
        // F3 looks for the hotspot text, ignoring case, from the row after the selected one. With
        // three "Intro" rows and row 0 selected, it stops at row 1.
        d.hotspotEdit()->setText("intro");
        d.selectRow(0);
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(&d, &f3); // the selection is the next-to-last row or earlier
        EXPECT_EQ(d.selectedRow(), 1);
        d.reject();
    });
}
