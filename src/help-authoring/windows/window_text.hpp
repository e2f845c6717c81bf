// Text between the windows and the program: project texts in the project file's code page,
// paths in the system's encoding, CR LF offsets, selections.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

#include <string>

namespace korvid::quendel {

// Project texts in their code page (codePageChar, help_text.hpp): one character per byte.
QString toQ(const std::string& projectText);
// A character the code page cannot hold becomes "?": callers that take a user's text check it
// with unencodable() first and report it.
std::string fromQ(const QString& s);
// The characters of `s` that a project text cannot hold, each once; empty when there are none:
// those the code page has no byte for, and Ctrl+Z, at which the project file's reading ends.
QString unencodable(const QString& s);
// The report for such characters, naming them and their code points.
std::string unencodableReport(const QString& chars);

// Paths, and the texts of the system (file names chosen in dialogs): UTF-8.
inline QString pathQ(const std::string& path) {
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}
inline std::string fromPathQ(const QString& path) { return path.toUtf8().toStdString(); }

// Messages, captions, status texts and log lines join paths and project texts: read as UTF-8
// when they are valid UTF-8 (a path, plain ASCII), else in the project's code page.
QString messageQ(const std::string& text);
bool isUtf8(const std::string& text);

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
