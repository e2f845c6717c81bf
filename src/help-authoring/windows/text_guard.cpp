// Characters the project file's code page cannot hold are refused where they come in.
#include "help-authoring/windows/text_guard.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korvid::quendel {

bool takesProjectText(const QObject* o) {
    const QWidget* w = qobject_cast<const QWidget*>(o);
    if (!w) return false;
    // A text box's own viewport receives the drops and the input method.
    const QWidget* box = w;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QFileDialog*>(p)) return false;
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
            qobject_cast<const QTextEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            box = p;
    }
    return qobject_cast<const QLineEdit*>(box) || qobject_cast<const QPlainTextEdit*>(box) ||
           qobject_cast<const QTextEdit*>(box);
}

QString textTyped(const QObject* o, const QKeyEvent* k) {
    // A text box inserts a key's text on the same terms: a key held with Ctrl (Shift or not) is
    // a shortcut, and a control character is never inserted, though on X the key Ctrl+Z carries
    // U+001A as its text. Only what would land in the box is judged. (A format character that
    // some keyboards type with Ctrl held gets past here; the save refuses it with its report.)
    const QString text = k->text();
    if (text.isEmpty()) return {};
    const QChar c = text.front();
    const Qt::KeyboardModifiers mods = k->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return {};
    if (c.category() == QChar::Other_Format) return text;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse) return text;
    if (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) return text;
    const bool multiLine =
        qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
        (o && (qobject_cast<const QPlainTextEdit*>(o->parent()) ||
               qobject_cast<const QTextEdit*>(o->parent())));
    if (multiLine && c == u'\t') return text;
    return {};
}

TextGuard::TextGuard(QObject* parent, std::function<void(const std::string&)> report)
    : QObject(parent), report_(std::move(report)) {}

bool TextGuard::refuse(const QString& text, const char* what) {
    const QString bad = unencodable(text);
    if (bad.isEmpty()) return false;
    report_(unencodableReport(bad) + lineBreak + what);
    return true;
}

bool TextGuard::pasteAllowed(const QString& text) {
    return !refuse(text, "The text was not pasted.");
}

bool TextGuard::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        if (!takesProjectText(o)) break;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Paste))
            return !pasteAllowed(QApplication::clipboard()->text());
        return refuse(textTyped(o, k), "It was not typed.");
    }
    case QEvent::InputMethod:
        return takesProjectText(o) &&
               refuse(static_cast<QInputMethodEvent*>(e)->commitString(), "It was not typed.");
    case QEvent::Drop: {
        const QMimeData* m = static_cast<QDropEvent*>(e)->mimeData();
        return takesProjectText(o) && m && m->hasText() &&
               refuse(m->text(), "The text was not dropped.");
    }
    default:
        break;
    }
    return false;
}

} // namespace korvid::quendel
