// Tintora's window, offscreen: layout, placeholder, Convert onto the clipboard, message boxes.
#include "source-colouring/tintora_form.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace korvid::tintora;

namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_tintora_form";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down among the static destructors at exit crashes.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// What a message box showed, and the button pressed on it.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Answers the modal message boxes that come up, in order, with the given buttons.
class BoxAnswers {
  public:
    explicit BoxAnswers(std::vector<QMessageBox::StandardButton> answers)
        : answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    std::vector<BoxSeen> seen;

  private:
    std::vector<QMessageBox::StandardButton> answers_;
    QTimer timer_;

    // A box hides as soon as it is answered, so a visible one is always a new showing.
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || seen.size() >= answers_.size()) return;
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        box->button(answers_[seen.size() - 1])->click();
    }
};

struct FormFixture : ::testing::Test {
    std::unique_ptr<frmTintora> form;
    QPlainTextEdit* txt = nullptr;
    QPushButton* convert = nullptr;
    QCheckBox* braces = nullptr;

    void SetUp() override {
        app();
        form = std::make_unique<frmTintora>();
        form->show();
        txt = form->findChild<QPlainTextEdit*>("txtInput");
        convert = form->findChild<QPushButton*>("cmdConvert");
        braces = form->findChild<QCheckBox*>("chkAddBraces");
        ASSERT_TRUE(txt && convert && braces);
        QGuiApplication::clipboard()->setText("before");
    }
};

const QString kQuitText =
    "The text has been converted and pasted into the clipboard.\n\nQuit this program?";

} // namespace

TEST_F(FormFixture, LaidOutInTwipsWithThePlaceholderSelected) {
    EXPECT_EQ(form->windowTitle(), "Tintora");
    EXPECT_EQ(form->size(), QSize(319, 300));
    EXPECT_EQ(txt->geometry(), QRect(9, 27, 298, 220));
    EXPECT_EQ(convert->geometry(), QRect(117, 258, 79, 34));
    // The design's place; wider where the installed font needs it for the whole caption.
    EXPECT_EQ(braces->geometry().topLeft(), QPoint(9, 6));
    EXPECT_EQ(braces->height(), 19);
    EXPECT_GE(braces->width(), std::max(241, braces->sizeHint().width()));
    EXPECT_EQ(convert->text(), "Convert");
    EXPECT_EQ(braces->text(), "Add backslashes to braces and backslashes");
    EXPECT_TRUE(braces->isChecked());

    // Tab order: text box, Convert, check box.
    std::vector<QWidget*> order;
    for (QWidget* w = txt; order.size() < 3; w = w->nextInFocusChain())
        if (w == txt || w == convert || w == braces) order.push_back(w);
    EXPECT_EQ(order, (std::vector<QWidget*>{txt, convert, braces}));
    EXPECT_TRUE(txt->tabChangesFocus());

    const std::u16string placeholder = form->inputText();
    EXPECT_EQ(placeholder, kPlaceholderText);
    EXPECT_TRUE(placeholder.starts_with(
        u"<Replace this text with the Visual Basic code that you wish to \r\n"
        u"be converted to the correct colour for Quendel\r\n\r\n"));
    EXPECT_TRUE(placeholder.ends_with(u">\r\n"));
    QTextCursor cursor = txt->textCursor();
    EXPECT_EQ(cursor.selectionStart(), 0);
    EXPECT_EQ(cursor.selectionEnd(), txt->document()->characterCount() - 1);

    QApplication::processEvents();
    form->grab().save(QString::fromStdString(
        (korvid::test::picture_folder("tintora") / "tintora_form.png").string()));
}

TEST_F(FormFixture, ConvertPutsTheMarkupOnTheClipboardAndAsksWhetherToQuit) {
    txt->setPlainText("Sub Foo(ByVal x As Long)\n    p = \"C:\\{1}\" ' note _\nmore\n");
    {
        BoxAnswers answers({QMessageBox::No});
        convert->click();
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_EQ(answers.seen[0].title, "Conversion complete.  Quit?");
        EXPECT_EQ(answers.seen[0].text, kQuitText);
        EXPECT_EQ(answers.seen[0].icon, QMessageBox::Information);
        EXPECT_EQ(answers.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "<color=10>Sub</color> Foo(ByVal x <color=10>As</color> <color=10>Long</color>)\r\n"
              "    p = \"C:\\\\\\{1\\}\" <color=7>' note _</color>\r\n"
              "<color=7>more</color>\r\n\r\n");
    EXPECT_TRUE(form->isVisible()) << "No keeps the program running";

    // Again, with the check box off; Yes ends the program.
    braces->setChecked(false);
    BoxAnswers answers({QMessageBox::Yes});
    convert->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "<color=10>Sub</color> Foo(ByVal x <color=10>As</color> <color=10>Long</color>)\r\n"
              "    p = \"C:\\{1}\" <color=7>' note _</color>\r\n"
              "<color=7>more</color>\r\n\r\n");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormFixture, EmptyTextGivesAnEmptyClipboardText) {
    txt->clear();
    BoxAnswers answers({QMessageBox::No});
    convert->click();
    EXPECT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// The line that overflows shows its error box and gives an empty line; the conversion goes on
// and the result, with the lines around it, reaches the clipboard.
TEST_F(FormFixture, FailedLineIsReportedAndTheOthersConverted) {
    txt->setPlainText("Dim a\n" + QString(16384, '{') + "\nDim b");
    BoxAnswers answers({QMessageBox::Help, QMessageBox::Ok, QMessageBox::No});
    convert->click();
    ASSERT_EQ(answers.seen.size(), 3u);
    // The error box stays up after Help (the overflow names no help file), then OK.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(answers.seen[i].title, "Error 6");
        EXPECT_EQ(answers.seen[i].text, "Overflow");
        EXPECT_EQ(answers.seen[i].buttons, QMessageBox::Ok | QMessageBox::Help);
    }
    EXPECT_EQ(answers.seen[2].title, "Conversion complete.  Quit?");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "<color=10>Dim</color> a\r\n\r\n<color=10>Dim</color> b\r\n");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormFixture, TextOverTheLimitIsRefused) {
    txt->setPlainText(QString(kMaxPosition + 1, 'x'));
    BoxAnswers answers({QMessageBox::Ok});
    convert->click();
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(answers.seen[0].text.startsWith("The text holds more than 32767 characters"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}
