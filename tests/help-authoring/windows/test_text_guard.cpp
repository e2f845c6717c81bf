// The guard on the text boxes judges only what a key would insert: shortcuts pass, whatever text
// the window system gives their key events.
#include "qt_app.hpp"

#include "help-authoring/windows/text_guard.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace korvid::quendel;

namespace {

using helpauth_test::app;

struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
};

// A key press as X delivers it: Ctrl with a letter carries the letter's control character.
Key xKey(int letter, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    const QChar c = ctrl ? QChar(char16_t(letter - Qt::Key_A + 1))
                         : QChar(char16_t((mods & Qt::ShiftModifier) ? letter : letter + 32));
    return {letter, mods, QString(c)};
}

void press(QWidget* w, const Key& k) {
    QKeyEvent down(QEvent::KeyPress, k.key, k.mods, k.text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, k.key, k.mods, k.text);
    QApplication::sendEvent(w, &up);
}

QString textOf(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    return static_cast<QPlainTextEdit*>(w)->toPlainText();
}

struct Guarded {
    std::vector<std::string> reports;
    std::unique_ptr<TextGuard> guard;
    Guarded() {
        app();
        guard = std::make_unique<TextGuard>(nullptr, [this](const std::string& r) {
            reports.push_back(r);
        });
        qApp->installEventFilter(guard.get());
    }
    ~Guarded() { qApp->removeEventFilter(guard.get()); }
};

} // namespace

TEST(TextGuard, CtrlZAndShiftCtrlZCarryingTheirControlCharacterUndoAndRedo) {
    for (const bool multiLine : {false, true}) {
        Guarded g;
        std::unique_ptr<QWidget> w(multiLine ? static_cast<QWidget*>(new QPlainTextEdit)
                                             : new QLineEdit);
        for (int letter : {Qt::Key_A, Qt::Key_B}) press(w.get(), xKey(letter, {}));
        ASSERT_EQ(textOf(w.get()), "ab");
        press(w.get(), xKey(Qt::Key_Z, Qt::ControlModifier));
        const QString undone = textOf(w.get());
        EXPECT_NE(undone, "ab") << "multi-line " << multiLine;
        press(w.get(), xKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
        EXPECT_EQ(textOf(w.get()), "ab") << "multi-line " << multiLine;
        EXPECT_TRUE(g.reports.empty()) << g.reports.front();
    }
}

// Over generated key presses, the guard refuses a key only when the box without the guard would
// have taken into its text a character a project cannot hold, and always then unless the key
// was held with Ctrl (a shortcut's key, which the save's own check covers); every other key does
// what the box does with it.
TEST(TextGuard, RefusesAKeyExactlyWhenTheBoxWouldInsertWhatAProjectCannotHold) {
    std::mt19937 rng(4711);
    std::vector<QString> texts = {QString()};
    for (char16_t c : {u'a', u'Z', u'1', u'\x1a', u'\x01', u'\t', u'\x7f', u'\u00e9', u'\u0142',
                       u'\u20ac', u'\u200c', u'\ue000'})
        texts.push_back(QString(QChar(c)));
    const std::vector<Qt::KeyboardModifiers> mods = {
        {},
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::ControlModifier | Qt::ShiftModifier,
        Qt::AltModifier,
        Qt::ControlModifier | Qt::AltModifier,
        Qt::KeypadModifier};
    const std::vector<int> keys = {Qt::Key_A, Qt::Key_Z, Qt::Key_Y, Qt::Key_Tab, Qt::Key_1,
                                   Qt::Key_unknown};
    int refused = 0, passed = 0;
    for (int n = 0; n < 600; ++n) {
        const Key k{keys[rng() % keys.size()], mods[rng() % mods.size()],
                    texts[rng() % texts.size()]};
        const bool multiLine = rng() % 2;
        auto make = [&] {
            QWidget* w = multiLine ? static_cast<QWidget*>(new QPlainTextEdit("xy"))
                                   : new QLineEdit("xy");
            return std::unique_ptr<QWidget>(w);
        };
        QString bare;
        {
            app();
            auto w = make();
            press(w.get(), k);
            bare = textOf(w.get());
        }
        Guarded g;
        auto w = make();
        press(w.get(), k);
        const bool wouldHoldBad = !unencodable(bare).isEmpty();
        const std::string what = "key " + std::to_string(k.key) + " mods " +
                                 std::to_string(int(k.mods)) + " text U+" +
                                 std::to_string(k.text.isEmpty() ? 0 : k.text[0].unicode()) +
                                 (multiLine ? " multi-line" : " line");
        const Qt::KeyboardModifiers ctrl[] = {Qt::ControlModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier};
        const bool shortcut = k.mods == ctrl[0] || k.mods == ctrl[1];
        if (!g.reports.empty()) EXPECT_TRUE(wouldHoldBad) << what;
        if (wouldHoldBad && !shortcut) EXPECT_FALSE(g.reports.empty()) << what;
        if (!g.reports.empty()) {
            EXPECT_EQ(textOf(w.get()), "xy") << what;
            ++refused;
        } else {
            EXPECT_EQ(textOf(w.get()), bare) << what;
            ++passed;
        }
    }
    EXPECT_GT(refused, 20);
    EXPECT_GT(passed, 200);
}
