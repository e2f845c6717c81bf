// Text between the page editors and the page model: Latin-1 texts, CR LF offsets, selections.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

#include <string>

namespace korvid::quendel {

inline QString toQ(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
inline std::string fromQ(const QString& s) { return s.toLatin1().toStdString(); }

// Editor text (LF) from a page text (CR LF), and back.
inline QString editorText(const std::string& pageText) {
    QString t = toQ(pageText);
    t.replace("\r\n", "\n");
    t.replace('\r', '\n');
    return t;
}
inline std::string pageText(const QString& editor) {
    QString t = editor;
    t.replace("\n", "\r\n");
    return fromQ(t);
}

// Offset in the CR LF text for an editor position (each earlier line break counts twice).
inline int crlfOffset(const QPlainTextEdit* e, int pos) {
    return pos + e->document()->findBlock(pos).blockNumber();
}

inline int editorPosition(const QPlainTextEdit* e, int offset) {
    const QString t = e->toPlainText();
    int pos = 0, off = 0;
    while (pos < t.size() && off < offset) {
        off += t[pos] == '\n' ? 2 : 1;
        ++pos;
    }
    return pos;
}

inline std::string selectedCrLf(const QTextCursor& c) {
    QString t = c.selectedText();
    t.replace(QChar(0x2029), '\n');
    return pageText(t);
}

// Replaces the selection (one undo step); returns the editor position where the text began.
inline int replaceSelection(QTextCursor& c, const std::string& crlf) {
    const int start = c.selectionStart();
    c.insertText(editorText(crlf));
    return start;
}

inline void selectRange(QPlainTextEdit* e, int anchor, int position) {
    QTextCursor c = e->textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

} // namespace korvid::quendel
