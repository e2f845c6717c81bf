// Text between the windows and the program: the project file's code page and the system's UTF-8.
#include "help-authoring/windows/window_text.hpp"

#include "help-authoring/project/help_text.hpp"

#include <QStringDecoder>

#include <cstdio>

namespace korvid::quendel {

// Each byte becomes exactly one UTF-16 unit, so a position in the result equals the byte offset in
// the project text. The cast to unsigned char keeps bytes from 0x80 up from turning negative where
// char is signed.
QString toQ(const std::string& s) {
    QString q(qsizetype(s.size()), Qt::Uninitialized);
    for (size_t i = 0; i < s.size(); ++i)
        q[qsizetype(i)] = QChar(codePageChar((unsigned char)s[i]));
    return q;
}

std::string fromQ(const QString& s) {
    // Filled with "?" beforehand, so a unit without a byte needs no branch of its own and the
    // result keeps one byte per unit.
    std::string out(size_t(s.size()), '?');
    for (qsizetype i = 0; i < s.size(); ++i)
        if (const int b = codePageByte(s[i].unicode()); b >= 0) out[size_t(i)] = char(b);
    return out;
}

QString unencodable(const QString& s) {
    QString found;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Ctrl+Z is collected even if the code page has a byte for it.
        if (codePageByte(s[i].unicode()) >= 0 && s[i] != QChar(kEndOfFileChar)) continue;
        // A character beyond 16 bits comes as a pair.
        const qsizetype n = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QString c = s.mid(i, n);
        if (!found.contains(c)) found += c;
        // Together with the loop's ++i this steps over both halves of a pair.
        i += n - 1;
    }
    return found;
}

std::string unencodableReport(const QString& chars) {
    std::string names, report;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const qsizetype n = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
        const QString c = chars.mid(i, n);
        i += n - 1;
        // Ctrl+Z stays out of `names`: its sentence gives another reason and follows the code page
        // sentence, or stands alone.
        if (c == QChar(kEndOfFileChar)) {
            report = "A help project cannot hold the character Ctrl+Z (U+001A): reading the "
                     "project file ends at it.";
            continue;
        }
        char code[16];
        // toUcs4 joins a surrogate pair into one code point; %04X pads to four digits and lets
        // longer ones grow, as in U+0416 and U+1F600.
        std::snprintf(code, sizeof code, "U+%04X", unsigned(c.toUcs4().value(0)));
        names += (names.empty() ? "" : ", ") + ("'" + c.toStdString() + "' (" + code + ")");
    }
    if (names.empty()) return report;
    return "A help project holds its texts in the Windows code page 1252, which has no " +
           std::string(names.find(", ") != std::string::npos ? "characters " : "character ") +
           names + "." + (report.empty() ? "" : lineBreak + report);
}

bool isUtf8(const std::string& text) {
    // Stateless makes a sequence cut off at the end of the text an error instead of a remainder
    // kept for a next call. The converted string is dropped; only the error flag counts.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(QByteArrayView(text.data(), qsizetype(text.size()))));
    return !utf8.hasError();
}

QString messageQ(const std::string& text) { return isUtf8(text) ? pathQ(text) : toQ(text); }

} // namespace korvid::quendel
