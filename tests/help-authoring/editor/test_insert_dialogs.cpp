// The Insert Box and Insert image dialogs: their texts, the copy, and the Tools menu rows.
#include "helpauth_fixture.hpp"
#include "link_dialogs_test_app.hpp"

#include "help-authoring/windows/insert_box_dialog.hpp"
#include "help-authoring/windows/insert_image_dialog.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>

using namespace korvid::quendel;

namespace {

// Checks inserting boxes and images in two layers. The text builders and the file copy are called
// directly with small tables of cases. The dialogs are then started by triggering their menu rows
// on a window with two pages, while a replaced runner works the dialog in code and hands back its
// result. What came of it is read from the first page's memo, the project model, the stored
// settings and the collected messages.
TEST(InsertBoxText, WrapsSelectionAndPlacesCaret) {
    struct Case {
        int button;
        std::string selected, text;
        // Characters the caret steps back from the end of the new text. An empty selection gives
        // 6, the length of "</box>", so typing goes on between the tags; after wrapping it stays
        // behind the closing tag.
        int back;
    } cases[] = {{0, "", "<boxl></box>", 6},
                 {1, "x\r\ny", "<boxc>x\r\ny</box>", 0},
                 {2, "abc", "<boxr>abc</box>", 0}};
    for (const Case& c : cases) {
        const BoxWrap b = wrapInBox(c.button, c.selected);
        EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(b.caretBack, c.back);
    }
    // Captions are compared exactly, ampersand included. That tells the two uses of the dialog
    // apart, since button 0 reads "&Left" for boxes and "&Yes" for the topic ID question.
    EXPECT_TRUE(isBoxCaption(1, "&Center"));
    EXPECT_FALSE(isBoxCaption(1, "&center")); // case counts
    EXPECT_FALSE(isBoxCaption(0, "&Yes"));
}

// Alignments 0 to 2 put the image in a paragraph of its own and end with \par\ql, which sets the
// following text left again; 3 and 5 stay in the line. Transparency adds a t, so bmc becomes bmct.
// With -1 just the name after a space comes back.
TEST(InsertImageText, ReferenceByAlignmentAndTransparency) {
    struct Case {
        int alignment;
        bool transparent;
        const char* ref;
    } cases[] = {{1, true, R"(\par\qc\{bmct logo.bmp\}\par\ql)"},
                 {3, false, R"(\{bmc logo.bmp\})"},
                 {2, true, R"(\par\qr\{bmrt logo.bmp\}\par\ql)"},
                 {0, false, R"(\par\ql\{bml logo.bmp\}\par\ql)"},
                 {5, true, R"(\{bmrt logo.bmp\})"},
                 {-1, false, " logo.bmp"}};
    for (const Case& c : cases)
        EXPECT_EQ(imageReference(c.alignment, c.transparent, "logo.bmp"), c.ref) << c.alignment;
    // A kb is 1000 bytes here, with two decimals: 1234567 / 1000 = 1234.567 gives 1,234.57.
    EXPECT_EQ(imageFileSizeText(1234567), "File size: 1,234.57 kb");
    EXPECT_EQ(imageFileSizeText(50), "File size: 0.05 kb");
}

TEST(InsertImageCopy, ReplacesAndAcceptsEitherFolderForm) {
    const std::string root = helpauth_test::makeTempFolder();
    namespace fs = std::filesystem;
    fs::create_directories(root + "/img");
    fs::create_directories(root + "/proj");
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // copy reads them.
    std::ofstream(root + "/img/a.bmp") << "new";
    std::ofstream(root + "/proj/a.bmp") << "old";
    std::string msg;
    // The source folder ends in a backslash and the target has no separator at all; both must
    // still lead to a.bmp.
    EXPECT_TRUE(copyImageToFolder(root + "/img\\", root + "/proj", "a.bmp", msg));
    EXPECT_EQ(helpauth_test::slurp(root + "/proj/a.bmp"), "new");
    EXPECT_TRUE(copyImageToFolder(root + "/img", root + "/proj/", "a.bmp", msg));
    EXPECT_FALSE(copyImageToFolder(root + "/img", root + "/proj", "missing.bmp", msg));
    EXPECT_FALSE(msg.empty());
}

struct InsertDialogs : linkdlg_test::LinkWindowTest {
    void SetUp() override {
        LinkWindowTest::SetUp();
        st.project.pages[0].text = "abc def";
        st.project.createPage();
        st.project.pages[1].text = "QDX_contents7";
        open();
    }
    QPlainTextEdit* memo() { return w->pageMemo(0); }
    // Runs the menu row; `drive` answers in place of the user. False when nothing was shown.
    template <class D> bool run(const char* caption, const std::function<void(D&)>& drive) {
        bool shown = false;
        // The lambda refers to locals of run(), so it serves this one call and the next run()
        // installs its own. A dialog of another type still counts as shown, but drive is skipped.
        linkDialogRunner() = [&](QDialog& d) {
            shown = true;
            if (auto* dd = dynamic_cast<D*>(&d)) drive(*dd);
            return d.result();
        };
        w->findAction(caption)->trigger();
        return shown;
    }
    void key(QWidget& d, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&d, &e);
    }
};

TEST_F(InsertDialogs, BoxWrapsSelectionOrLeavesCaretInsideEmptyBox) {
    QTextCursor c = memo()->textCursor();
    c.setPosition(0);
    // The anchor stays at 0, which selects "abc". The cursor is a copy, so nothing changes in the
    // memo until it is set back.
    c.setPosition(3, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    EXPECT_TRUE(run<InsertBoxDialog>("Insert &Box...", [](InsertBoxDialog& d) {
        EXPECT_EQ(d.windowTitle(), " Insert Box");
        d.button(2)->click();
    }));
    EXPECT_EQ(memo()->toPlainText(), "<boxr>abc</box> def");
    // 6 for "<boxr>", 3 for "abc" and 6 for "</box>" make 15, right behind the closing tag.
    EXPECT_EQ(memo()->textCursor().position(), 15);

    c = memo()->textCursor();
    c.movePosition(QTextCursor::End);
    memo()->setTextCursor(c);
    run<InsertBoxDialog>("Insert &Box...", [](InsertBoxDialog& d) { d.button(0)->click(); });
    EXPECT_EQ(memo()->toPlainText(), "<boxr>abc</box> def<boxl></box>");
    // The old text has 19 characters and the empty box 12; 31 less the 6 of "</box>" is 25.
    EXPECT_EQ(memo()->textCursor().position(), 25);
    EXPECT_FALSE(memo()->textCursor().hasSelection());
}

TEST_F(InsertDialogs, BoxTopicIdUseThenBoxUseAgain) {
    bool helpOpened = false;
    run<InsertBoxDialog>("Insert &Box...", [&](InsertBoxDialog& d) {
        // The switch happens after the menu row has opened the dialog for a box, so the row's own
        // code must notice it and leave the memo alone.
        d.setTopicIdUse();
        EXPECT_EQ(d.label()->text(), "Change topic ID numbers?");
        d.button(2)->click(); // help file missing: message, question stays open
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.button(1)->click(); // No
        EXPECT_EQ(st.project.pages[1].text, "QDX_contents7");
        d.button(0)->click(); // Yes
        helpOpened = true;
    });
    EXPECT_TRUE(helpOpened);
    EXPECT_EQ(st.project.pages[1].text, "QDX_contents0008");
    EXPECT_EQ(memo()->toPlainText(), "abc def"); // the topic-id use never wraps
    // The next box showing has the box captions again, and Esc changes nothing.
    run<InsertBoxDialog>("Insert &Box...", [&](InsertBoxDialog& d) {
        EXPECT_EQ(d.button(0)->text(), "&Left");
        // Preset to Rejected so that Accepted can come only from the Esc handling. The result
        // alone therefore doesn't tell whether a box was chosen.
        d.setResult(QDialog::Rejected);
        key(d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(memo()->toPlainText(), "abc def");
}

TEST_F(InsertDialogs, ImageOkInsertsAndStoresAlignmentCancelLeavesAll) {
    const std::string root = helpauth_test::makeTempFolder();
    st.project.saveName = root + "/proj/help.qdz";
    std::filesystem::create_directories(root + "/proj");
    QImage(4, 3, QImage::Format_RGB32).save(QString::fromStdString(root + "/pic.bmp"), "BMP");
    chooseBitmapFile() = [&](const std::string&) { return root + "/pic.bmp"; };
    QTextCursor c = memo()->textCursor();
    c.setPosition(4);
    // Selects "def", which the image reference replaces.
    c.setPosition(7, QTextCursor::KeepAnchor);
    memo()->setTextCursor(c);
    EXPECT_TRUE(run<InsertImageDialog>("Insert Ima&ge...", [&](InsertImageDialog& d) {
        EXPECT_EQ(d.alignment(), 1); // Center the first time
        EXPECT_TRUE(d.copyGroup()->isEnabled());
        EXPECT_EQ(d.infoLabel(1)->text(), "Width: 4 pixels");
        // Alignment 3 keeps the image in the line, so the expected text is \{bmct pic.bmp\}
        // without any \par.
        d.setAlignment(3);
        d.transparentBox()->setChecked(true);
        d.okClicked();
        EXPECT_EQ(d.infoLabel(0)->text(), "Number of colors: ?");
    }));
    EXPECT_EQ(memo()->toPlainText(), "abc \\{bmct pic.bmp\\}");
    EXPECT_TRUE(st.project.projectModified);
    // The default of -1 differs from the expected 3, so an unstored setting can't pass.
    EXPECT_EQ(st.ini.readInteger("form3", "RGroupAlignment", -1), 3);

    st.project.projectModified = false;
    run<InsertImageDialog>("Insert Ima&ge...", [&](InsertImageDialog& d) {
        EXPECT_EQ(d.alignment(), 3);
        EXPECT_FALSE(d.transparentBox()->isChecked());
        // A different alignment followed by Esc shows that the choice is stored on OK and not when
        // it changes.
        d.setAlignment(0);
        key(d, Qt::Key_Escape);
    });
    EXPECT_EQ(memo()->toPlainText(), "abc \\{bmct pic.bmp\\}");
    EXPECT_FALSE(st.project.projectModified);
    EXPECT_EQ(st.ini.readInteger("form3", "RGroupAlignment", -1), 3);
}

// Both refusals come before a dialog is shown, so run() returns false and the empty drive merely
// names the dialog type.
TEST_F(InsertDialogs, ImageRefusedUnsavedOrNotBitmap) {
    EXPECT_FALSE(run<InsertImageDialog>("Insert Ima&ge...", [](InsertImageDialog&) {}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Please save your project before inserting images. ");
    st.project.saveName = "/tmp/x/help.qdz";
    chooseBitmapFile() = [](const std::string&) { return std::string("/tmp/pic.png"); };
    EXPECT_FALSE(run<InsertImageDialog>("Insert Ima&ge...", [](InsertImageDialog&) {}));
    EXPECT_EQ(messages.back(), "Only .bmp image files can be used!");
}

} // namespace
