// Splitting the text into lines and colouring one line: comments, keywords, backslashes.
#include "source-colouring/colouring.hpp"

#include <algorithm>
#include <array>

namespace korvid::tintora {

namespace {

// Every sum or position taken into a 16-bit value goes through here, so that passing
// kMaxPosition is a failure and never a wrap-around.
int16_t to16(int64_t v) {
    if (v > kMaxPosition || v < -kMaxPosition - 1) throw overflowFailure();
    return static_cast<int16_t>(v);
}

// The character at 1-based position pos; beyond either end of the text it is empty.
TextView charAt(const Text& s, int32_t pos) {
    if (pos < 1 || pos > static_cast<int64_t>(s.size())) return {};
    return TextView(s).substr(static_cast<size_t>(pos - 1), 1);
}

bool isChar(const Text& s, int32_t pos, char16_t c) {
    TextView v = charAt(s, pos);
    return !v.empty() && v[0] == c;
}

// 1-based position of the first match of what at or after start, 0 when there is none.
int16_t inStr(int16_t start, TextView s, TextView what) {
    size_t from = start < 1 ? 0 : static_cast<size_t>(start - 1);
    size_t at = from <= s.size() ? s.find(what, from) : TextView::npos;
    return at == TextView::npos ? int16_t(0) : to16(static_cast<int64_t>(at) + 1);
}

// Leading and trailing blanks removed; only character 32 counts as a blank.
Text trimBlanks(TextView s) {
    size_t b = s.find_first_not_of(u' ');
    if (b == TextView::npos) return {};
    size_t e = s.find_last_not_of(u' ');
    return Text(s.substr(b, e - b + 1));
}

const std::array<TextView, 51> kKeywords = {
    u"ALIAS",    u"ANY",      u"AS",      u"BOOLEAN",     u"BYTE",     u"BYREF", u"BYVAL",
    u"CLOSE",    u"CONST",    u"DATE",    u"DEBUG.PRINT", u"DECLARE",  u"DIM",   u"DOUBLE",
    u"ELSE",     u"ELSEIF",   u"END",     u"ERROR",       u"EXPLICIT", u"FALSE", u"FOR",
    u"FUNCTION", u"GOTO",     u"IF",      u"IS",          u"INTEGER",  u"LIB",   u"LONG",
    u"LOOP",     u"NEXT",     u"NEW",     u"NOTHING",     u"OBJECT",   u"ON",    u"OPEN",
    u"OPTION",   u"OPTIONAL", u"PRIVATE", u"PUBLIC",      u"RESUME",   u"SET",   u"SINGLE",
    u"STOP",     u"STRING",   u"SUB",     u"THEN",        u"TO",       u"TRUE",  u"TYPE",
    u"UNTIL",    u"WITH"};

const TextView kCommentOpen = u"<color=7>";
const TextView kKeywordOpen = u"<color=10>";
const TextView kColourClose = u"</color>";

// Replaces the line by its characters before k, "<color=7>", the rest and "</color>".
void wrapComment(Text& line, int16_t k) {
    size_t at = std::min(line.size(), static_cast<size_t>(k - 1));
    line.insert(at, kCommentOpen);
    line.append(kColourClose);
}

// The comment goes on into the next line exactly when this one ends with "_".
void setContinuation(bool& flag, const Text& line) { flag = !line.empty() && line.back() == u'_'; }

} // namespace

Failure overflowFailure() { return Failure(6, u"Overflow"); }

bool IsAtEndOfWord(TextView sChar) {
    return sChar.empty() || sChar == u")" || sChar == u"(" || sChar == u"," || sChar == u" ";
}

bool IsKeyword(TextView word) {
    Text upper(word);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return std::find(kKeywords.begin(), kKeywords.end(), TextView(upper)) != kKeywords.end();
}

int16_t CountCSWords(TextView sString, Text& sDelimiter) {
    if (sDelimiter.empty()) sDelimiter = u",";
    if (sString.empty()) return 0;
    int16_t count = 1;
    int16_t start = 1;
    for (;;) {
        int16_t at = inStr(start, sString, sDelimiter);
        if (at == 0) return count;
        count = to16(count + 1);
        // The next search begins one past the start of the match, not past its end.
        start = to16(at + 1);
    }
}

std::optional<Text> GetCSWord(TextView sString, int16_t Indx, Text& sDelimiter) {
    if (sDelimiter.empty()) sDelimiter = u",";
    int16_t n = CountCSWords(sString, sDelimiter);
    if (Indx < 1 || Indx > n) return std::nullopt;
    int16_t start = 1;
    // For a two-character separator, parts 2 and later begin with its second character.
    for (int32_t k = 2; k <= Indx; ++k) start = to16(inStr(start, sString, sDelimiter) + 1);
    int16_t end = to16(inStr(start, sString, sDelimiter) - 1);
    if (end == -1) end = to16(static_cast<int64_t>(sString.size()));
    if (end < start) return Text{};
    return trimBlanks(
        sString.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1)));
}

Text SourceColourer::ColourAsQDXText(Text& strLine, bool bAddBraces) {
    try {
        iPos = 1;
        if (!strLine.empty()) scan(strLine);
        if (bAddBraces) addBackslashes(strLine);
        return strLine;
    } catch (const Failure& f) {
        if (reportFailure) reportFailure(f);
        return {};
    }
}

// The scan over one non-empty line: string literals are stepped over, the first comment is
// wrapped in colour 7 and ends the scan, keywords are wrapped in colour 10.
void SourceColourer::scan(Text& strLine) {
    int16_t wordStart = 1; // keeps its value from word to word
    int16_t wordEnd = 0;
    auto length = [&] { return static_cast<int64_t>(strLine.size()); };
    for (;;) {
        // (a) A line that arrives while a comment goes on is wrapped whole.
        if (bContinuedComment) {
            setContinuation(bContinuedComment, strLine);
            wrapComment(strLine, iPos);
            return;
        }
        // (b) A string literal runs to the next double quote.
        if (isChar(strLine, iPos, u'"')) {
            iPos = inStr(to16(iPos + 1), strLine, u"\"");
            if (iPos == 0 || iPos == length()) return;
            iPos = to16(iPos + 1);
        }
        // (c) A comment.
        if (isChar(strLine, iPos, u'\'')) {
            setContinuation(bContinuedComment, strLine);
            wrapComment(strLine, iPos);
            return;
        }
        // (d) Blanks begin no word.
        if (!isChar(strLine, iPos, u' ')) {
            // (e) A new word begins only at the line's start or after a blank.
            if (iPos == 1 || isChar(strLine, to16(iPos - 1), u' ')) wordStart = iPos;
            // (e2) The word ends before ")", "(", ",", a blank or the line's end.
            for (;;) {
                int16_t next = to16(iPos + 1);
                if (IsAtEndOfWord(charAt(strLine, next))) {
                    wordEnd = iPos;
                    iPos = next;
                    break;
                }
                if (next == length()) {
                    wordEnd = next;
                    iPos = next;
                    break;
                }
                iPos = next;
            }
            // (e3) A "(" after a blank and tabs of indentation are not part of the word.
            if (isChar(strLine, wordStart, u'(') &&
                !IsAtEndOfWord(charAt(strLine, to16(wordStart + 1))))
                wordStart = to16(wordStart + 1);
            while (isChar(strLine, wordStart, u'\t')) wordStart = to16(wordStart + 1);
            TextView word;
            if (wordStart <= wordEnd && wordStart <= length())
                word = TextView(strLine).substr(static_cast<size_t>(wordStart - 1),
                                                static_cast<size_t>(wordEnd - wordStart + 1));
            // (f) Any apostrophe of the line, even one inside a literal, starts the comment.
            int16_t apostrophe = inStr(1, strLine, u"'");
            if (apostrophe != 0) {
                setContinuation(bContinuedComment, strLine);
                wrapComment(strLine, apostrophe);
                return;
            }
            if (IsKeyword(word)) {
                Text coloured(kKeywordOpen);
                coloured.append(word);
                coloured.append(kColourClose);
                strLine.replace(static_cast<size_t>(wordStart - 1), word.size(), coloured);
                // With the advance below, the scan comes to the character that ended the word.
                iPos = to16(iPos + 17);
            }
        }
        // (g)
        if (iPos >= length()) return;
        iPos = to16(iPos + 1);
    }
}

// One backslash before every "\", "{" and "}", over the line as it grows; the backslashes put
// in are stepped over.
void SourceColourer::addBackslashes(Text& strLine) {
    iPos = 1;
    while (iPos <= static_cast<int64_t>(strLine.size())) {
        char16_t c = strLine[static_cast<size_t>(iPos - 1)];
        if (c == u'\\' || c == u'{' || c == u'}') {
            strLine.insert(static_cast<size_t>(iPos - 1), 1, u'\\');
            iPos = to16(iPos + 2);
        } else {
            iPos = to16(iPos + 1);
        }
    }
}

} // namespace korvid::tintora
